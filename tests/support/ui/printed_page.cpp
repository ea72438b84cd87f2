/*
 * Records the report and then the profile curves onto a fresh recording page, after the graph
 * window keeps the texts it now shows.
 */
#include "support/ui/printed_page.h"

#include "app/ui/frmGraph.h"
#include "model/app_state.h"
#include "report/report_sections.h"

std::unique_ptr<report::RecordingPage> PrintedPage(frmGraph& g, AppState& s) {
    g.KeepShownTexts();
    auto page = std::make_unique<report::RecordingPage>();
    report::PrintRuroderUeport(*page, s, report::TavoPanelTextsOf(s));
    report::PrintProfileCurves(*page, s);
    return page;
}
