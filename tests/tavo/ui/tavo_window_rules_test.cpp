// The Tavo workflow's windows stay with the window that opened them and read whole.

#include "support/ui/window_checks.h"
#include "tavo/tavo_fixture.h"
#include "tavo/ui/frmLoadProject.h"
#include "tavo/ui/frmRegisterModel.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/frmTavoOptions.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

TEST(TavoWindowRules, EachWindowStaysWithItsOpenerAndReadsWhole) {
    // Each case names a window for SCOPED_TRACE and builds it from the state and its opener.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(AppState&, QWidget*)> make;
    };
    const Case cases[] = {
        {"Tavo Options",
         [](AppState& s, QWidget* p) { return std::make_unique<frmTavoOptions>(s, p); }},
        {"Load Project",
         [](AppState& s, QWidget* p) { return std::make_unique<frmLoadProject>(s, p); }},
        {"Register Project",
         [](AppState& s, QWidget* p) { return std::make_unique<frmRegisterModel>(s, p); }},
        {"picker, Ref PCB",
         [](AppState& s, QWidget* p) {
             // The file picker cases raise the role flags before building, so the picker opens in
             // that role. The bool passed tells the Orig PCB picker apart from the other two.
             s.Tavo.PcbRole = s.Tavo.RefPcbRole = true;
             return std::make_unique<frmTavoFileLoad>(s, false, p);
         }},
        {"picker, Cur PCB",
         [](AppState& s, QWidget* p) {
             s.Tavo.PcbRole = true;
             return std::make_unique<frmTavoFileLoad>(s, false, p);
         }},
        {"picker, Orig PCB",
         [](AppState& s, QWidget* p) {
             s.Tavo.PcbRole = true;
             return std::make_unique<frmTavoFileLoad>(s, true, p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps one factory's role flags from reaching the next
        // case.
        TavoFixture f;
        // A last data folder as long as the settings keep one, as the windows must show it.
        f.s.Options.DataDir = f.t.dir.makeLongestRecordFolder();
        // A shown plain widget, named as the graph window, acts as the opener.
        QWidget graph;
        graph.setObjectName(QStringLiteral("frmGraph"));
        graph.show();
        // Declared after graph, so it is destroyed first and leaves its parent before the parent
        // goes.
        const std::unique_ptr<QDialog> w = c.make(f.s, &graph);
        w->show();
        EXPECT_TRUE(StaysWith(*w, graph));
        EXPECT_TRUE(ReadsCleanly(*w));
    }
}
