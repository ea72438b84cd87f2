// "Convert to Excel Data" of the graph window's File menu and toolbar.

#include "app/frmGraph.h"
#include "report/frmExcelConvert.h"
#include "support/test_state.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
std::unique_ptr<frmGraph> startedGraph(TestState& t) {
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    return g;
}

// Answers the next modal window with a press of OK in the convert window.
void pressOk(TestState& t) {
    t.dialogs->answerModal([](QDialog& d) {
        auto& f = dynamic_cast<frmExcelConvert&>(d);
        f.sscmdOK->click();
        return f.result();
    });
}
} // namespace

TEST(GraphWindowExcel, MenuAndToolbarKeyOpenTheWindowWithTheShownDate) {
    TestState t;
    auto g = startedGraph(t);
    t.s().SlotFileName[1] = t.path("oven.qpx");
    g->lblFileTime->setText(QStringLiteral("2019-03-07  14:05:09"));
    ASSERT_TRUE(g->mnuFileExcelConv->isEnabled());
    pressOk(t);
    g->mnuFileExcelConv->trigger();
    const XlsxSheet sheet = ReadXlsxFirstSheet(t.path("oven.xlsx"));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    ASSERT_TRUE(sheet.cell("C3"));
    EXPECT_EQ(sheet.cell("C3")->text, "2019-03-");

    // No date shown: the window refuses.
    g->lblFileTime->clear();
    pressOk(t);
    g->Toolbar1_ButtonClick(QStringLiteral("btnFileExcelConv"));
    int modals = 0;
    for (const auto& a : t.dialogs->asked())
        modals += a.kind == ScriptedDialogService::Kind::Modal && a.windowName == "frmExcelConvert";
    EXPECT_EQ(modals, 2);
    const auto msgs = t.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "No loaded data files !");
}
