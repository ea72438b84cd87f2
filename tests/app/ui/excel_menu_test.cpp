// "Convert to Excel Data" of the graph window's File menu and toolbar.

#include "app/ui/frmGraph.h"
#include "report/ui/frmExcelConvert.h"
#include "support/test_state.h"
#include "support/ui/started_graph.h"
#include "support/xlsx_reader.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Answers the next modal window with a press of OK in the convert window.
void pressOk(TestState& t) {
    // The callback waits for the next modal window; the dynamic_cast throws std::bad_cast if that
    // window is not the convert window, and result() becomes the modal's return code.
    t.dialogs->answerModal([](QDialog& d) {
        auto& f = dynamic_cast<frmExcelConvert&>(d);
        f.sscmdOK->click();
        return f.result();
    });
}
} // namespace

TEST(GraphWindowExcel, MenuAndToolbarKeyOpenTheWindowWithTheShownDate) {
    TestState t;
    auto g = StartedGraphWindow(t);
    t.s().SlotFileName[1] = t.path("oven.qpx");
    g->lblFileTime->setText(QStringLiteral("2019-03-07  14:05:09"));
    ASSERT_TRUE(g->mnuFileExcelConv->isEnabled());
    // The answer is queued before the menu is triggered, so it is waiting when the convert window
    // opens.
    pressOk(t);
    g->mnuFileExcelConv->trigger();
    // The workbook is written beside the data file under the same base name, .xlsx in place of
    // .qpx.
    const XlsxSheet sheet = ReadXlsxFirstSheet(t.path("oven.xlsx"));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    ASSERT_TRUE(sheet.cell("C3"));
    EXPECT_EQ(sheet.cell("C3")->text, "2019-03-07");

    // No date shown: the window refuses.
    g->lblFileTime->clear();
    pressOk(t);
    g->Toolbar1_ButtonClick(QStringLiteral("btnFileExcelConv"));
    int modals = 0;
    for (const auto& a : t.dialogs->asked())
        modals += a.kind == ScriptedDialogService::Kind::Modal && a.windowName == "frmExcelConvert";
    // Both the menu and the toolbar opened the convert window, including the refused second time,
    // so exactly two modals of that name were asked for.
    EXPECT_EQ(modals, 2);
    const auto msgs = t.dialogs->messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, "The End !\n" + QDir::toNativeSeparators(t.path("oven.xlsx")));
    EXPECT_EQ(msgs[1].text, "No loaded data files !");
}

TEST(GraphWindowExcel, AnOpenedDataFileExportsItsSamplesBesideIt) {
    TestState t;
    auto g = StartedGraphWindow(t);
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        set->Channels[ch].fillSamples(SampleNone);
        for (int i = 1; i <= 30; ++i)
            set->Channels[ch].Samples[i] = int16_t(250 + 10 * i + ch);
        set->Channels[ch].SampleTimeIdx = 3;  // 1 s
        set->Channels[ch].SampleCountIdx = 5; // 500 samples
        set->Channels[ch].ChannelMask = QStringLiteral("11111111");
        set->Channels[ch].Customer = QStringLiteral("Oven line 2");
    }
    // The name carries what the sheet shows: 201231_1530 gives 2020-12-31 in C3 and 15:30 in D3,
    // and K42HXZ appears in B1's title.
    const QString path = t.path("AB12_K42HXZ_PCB_Ref_201231_1530.qpx");
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    t.dialogs->answerFile(path);
    g->mnuFileOpen->trigger();
    ASSERT_TRUE(t.dialogs->messages().empty());

    pressOk(t);
    g->mnuFileExcelConv->trigger();
    const XlsxSheet sheet = ReadXlsxFirstSheet(t.path("AB12_K42HXZ_PCB_Ref_201231_1530.xlsx"));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // Row 51 holds sample 30: 29.0 s at 1 s a sample counting from 0, and channel 1's 250 + 10*30
    // + 1 = 551 tenths is shown as 55.1 in C.
    const std::pair<const char*, const char*> cells[] = {
        {"B1", "*** QLN-K42HXZ Test Results ***"},
        {"C3", "2020-12-31"},
        {"D3", "15:30"},
        {"C4", "Oven line 2         "},
        {"A51", "30"},
        {"B51", "29.0"},
        {"C51", "55.1"},
        {"I51", "0.19"}, // X-v: 557 / 3000 g
    };
    for (const auto& [ref, want] : cells) {
        const XlsxCell* c = sheet.cell(QString::fromLatin1(ref));
        ASSERT_TRUE(c) << ref;
        EXPECT_EQ(c->shown(), want) << ref;
    }
    ASSERT_TRUE(sheet.cell("C12"));
    // C12 is compared as a number: SampleCountIdx 5 gives a count of 500.
    EXPECT_EQ(sheet.cell("C12")->value, 500);
    // Sample 31 reads 4095 everywhere: the rows end there.
    EXPECT_EQ(sheet.cell("A52"), nullptr);
}
