#include "app/ui/frmGraph.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "report/report_sections.h"
#include "report/ui/frmStyle.h"
#include "report/ui/print_commands.h"
#include "support/test_state.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <gtest/gtest.h>
#include <set>

namespace {
std::unique_ptr<frmGraph> startedWindow(TestState& t) {
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    return g;
}

// A run of 600 samples at 1 s rising to `peak` tenths of a degree on six channels.
QString writeRun(TestState& t, const QString& name, int peak) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 3;
        r.SampleCountIdx = 4;
        r.ChannelMask = QStringLiteral("11111100");
        r.LineSpeed = 60;
        for (int i = 1; i <= 600; ++i)
            r.Samples[i] = ch <= 6 ? int16_t(250 + (peak - 250) * std::min(i, 300) / 300 + ch)
                                   : SampleNone;
    }
    const QString path = t.path(name);
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}

QAction* toolKey(frmGraph& g, const QString& key) {
    for (QAction* a : g.Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}
} // namespace

TEST(GraphWindowPrinting, PrintSaveGraphAndLineStyleAreReachable) {
    TestState t;
    auto g = startedWindow(t);
    for (QAction* a :
         {g->mnuFilePrint, g->mnuFilePrinterSetting, g->mnuFileSaveGraph, g->mnuLineStyle})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (const char* key : {"btnPrint", "btnSave", "btnStyle"})
        EXPECT_TRUE(toolKey(*g, QString::fromLatin1(key))->isEnabled()) << key;

    // "btnPrint" asks first; "No" prints nothing.
    t.dialogs->answerMessage(dlg::Answer::No);
    g->Toolbar1_ButtonClick(QStringLiteral("btnPrint"));
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, QStringLiteral("Printer is ready ?"));

    // "btnSave" writes the graph picture as a bitmap.
    const QString path = t.path(QStringLiteral("graph"));
    t.dialogs->answerFile(path);
    g->Toolbar1_ButtonClick(QStringLiteral("btnSave"));
    QImage saved;
    ASSERT_TRUE(saved.load(path + QStringLiteral(".bmp"), "BMP"));
    EXPECT_EQ(saved.size(), g->graph->picGraph->image().size());

    // "btnStyle" shows the line-style window modally.
    t.dialogs->clear();
    g->Toolbar1_ButtonClick(QStringLiteral("btnStyle"));
    ASSERT_EQ(t.dialogs->asked().size(), 1u);
    EXPECT_EQ(t.dialogs->asked()[0].windowName, QStringLiteral("frmStyle"));
}

TEST(GraphWindowPrinting, PrintWritesTheWindowsViewIntoTheStateAndPrintsItToPdf) {
    TestState t;
    auto g = startedWindow(t);
    g->txtStartTemp->setText(QStringLiteral("42"));
    g->OptTempZone->click();
    const QString pdf = t.path(QStringLiteral("page.pdf"));
    g->cmndlgPrint().setOutputFormat(QPrinter::PdfFormat);
    g->cmndlgPrint().setOutputFileName(pdf);
    g->mnuFilePrint_Click();
    EXPECT_EQ(t.s().Report.Window.StartTemp, QStringLiteral("42"));
    EXPECT_EQ(t.s().Report.Window.View, GraphView::TempZone);
    ASSERT_EQ(t.dialogs->messages().size(), 2u);
    EXPECT_EQ(t.dialogs->messages()[1].text, report::PrintedMessage(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
}

// A comparison file added with the comparison window's File2 is drawn beside the profile: the
// legend beside the graph and the printed legend name both sets, the added one by its row and
// its file. Once nothing named it: the page's legend had the profile's row alone.
TEST(GraphWindowPrinting, EverySetDrawnIsNamedOnTheScreenAndThePage) {
    TestState t;
    auto g = startedWindow(t);
    AppState& s = t.s();
    const QString profile = writeRun(t, QStringLiteral("LINE1_run.qpx"), 2400);
    const QString compared = writeRun(t, QStringLiteral("LINE2_other_run.qpx"), 2300);
    t.dialogs->answerFile(profile);
    g->mnuFileOpen_Click();
    g->OptCursorInform->click();
    ASSERT_EQ(s.SlotFileName[1], profile);
    // The profile alone: the file caption names it, the legend lists no sets.
    EXPECT_TRUE(g->graph->lblSetRole[0]->isHidden());

    t.dialogs->answerFile(compared);
    t.dialogs->answerModal([](QDialog& d) {
        auto& c = dynamic_cast<frmColor&>(d);
        c.sscmdFile[1]->click();
        c.sscmdStore_Click();
        return c.result();
    });
    g->mnuGraphCompare->trigger();
    ASSERT_EQ(s.ShownSlotMask.left(2), "11");
    std::set<int> drawn;
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        drawn.insert(c.slot);
    ASSERT_EQ(drawn, (std::set<int>{1, 2}));

    const GraphUi& gu = *g->graph;
    EXPECT_FALSE(gu.lblSetRole[0]->isHidden());
    EXPECT_EQ(gu.lblSetRole[0]->text(), "Profile");
    EXPECT_EQ(gu.lblSetFile[0]->text(), "LINE1_run.qpx");
    EXPECT_FALSE(gu.lblSetRole[1]->isHidden());
    EXPECT_EQ(gu.lblSetRole[1]->text(), "Cur Tavo");
    EXPECT_EQ(gu.lblSetFile[1]->text(), "LINE2_other_run.qpx");
    EXPECT_EQ(gu.lblSetFile[1]->toolTip(), QDir::toNativeSeparators(compared));
    EXPECT_TRUE(gu.lblSetRole[2]->isHidden());
    // The colour sample of each set is its row's: the added set's first line in row 2.
    const QImage sample = g->graph->picSetLine[1]->image();
    EXPECT_EQ(sample.pixelColor(sample.width() / 2, sample.height() / 2),
              colorFromRecord(s.Options.CurveColor(2, 1)));

    g->KeepShownTexts();
    report::RecordingPage page;
    report::PrintRuroderUeport(page, s, report::TavoPanelTextsOf(s));
    QStringList texts;
    for (const report::PageItem& i : page.texts())
        texts << i.text;
    // A legend row per set, each named before its lines, and the added set's file.
    const qsizetype profileRow = texts.indexOf(QStringLiteral("Profile  "));
    const qsizetype addedRow = texts.indexOf(QStringLiteral("Cur Tavo "));
    ASSERT_GE(profileRow, 0) << texts.join(u'|').toStdString();
    ASSERT_GT(addedRow, profileRow) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.value(profileRow + 1), "S1");
    EXPECT_EQ(texts.value(addedRow + 1), "S1");
    EXPECT_EQ(texts.indexOf(QStringLiteral("LINE2_other_run.qpx"), addedRow),
              texts.indexOf(QStringLiteral("Cur Tavo: "), addedRow) + 1)
        << texts.join(u'|').toStdString();
}
