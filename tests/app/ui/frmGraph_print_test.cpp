#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/spec_record.h"
#include "platform/ui/picture_box.h"
#include "report/ui/frmStyle.h"
#include "report/ui/print_commands.h"
#include "support/reflow_run.h"
#include "support/test_state.h"
#include "support/ui/started_graph.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {
QAction* toolKey(frmGraph& g, const QString& key) {
    for (QAction* a : g.Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}
} // namespace

TEST(GraphWindowPrinting, PrintSaveGraphAndLineStyleAreReachable) {
    TestState t;
    auto g = StartedGraphWindow(t);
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
    auto g = StartedGraphWindow(t);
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

namespace {

// A paste whose Temp Rising window is 100~110 'C: over the run of WriteReflowRun, rising
// 0.6 'C a second on channel 1, it counts 17 s; typed up to 125 'C, 42 s.
SpecRecord risingPaste() {
    SpecRecord paste;
    paste.SolderPasteName = QStringLiteral("SAC305");
    paste.TempRangeLow[1] = 100;
    paste.TempRangeHigh[1] = 110;
    return paste;
}

// The run open in the Temp Zone view of a window shown on the screen, its page printed into a
// PDF file.
std::unique_ptr<frmGraph> tempZoneViewOfARun(TestState& t) {
    auto g = StartedGraphWindow(t);
    g->show();
    t.s().Specs[1] = risingPaste();
    g->analysis->cboSolderPaste_Click(0);
    t.dialogs->answerFile(WriteReflowRun(t, 0, 0));
    g->mnuFileOpen_Click();
    g->OptTempZone->click();
    g->cmndlgPrint().setOutputFormat(QPrinter::PdfFormat);
    g->cmndlgPrint().setOutputFileName(t.path(QStringLiteral("page.pdf")));
    return g;
}

} // namespace

// A limit typed into a Temp Zone box and not yet entered (the toolbar's buttons take no focus, so
// the box is never left) counts before any output, as leaving the box makes it count: the table,
// the lines on the graph and the page, the workbook's and the bitmap's window all hold 100~125
// as the window then shows it. The toolbar's Print once printed 100~110 under a window that
// showed 100~125.
TEST(GraphWindowPrinting, EveryOutputTakesTheLimitTypedIntoABoxFirst) {
    struct Route {
        const char* name;
        std::function<void(TestState&, frmGraph&)> run;
    };
    const Route routes[] = {
        {"toolbar Print",
         [](TestState&, frmGraph& g) { g.Toolbar1_ButtonClick(QStringLiteral("btnPrint")); }},
        {"File Print", [](TestState&, frmGraph& g) { g.mnuFilePrint->trigger(); }},
        {"Printer Setting",
         [](TestState& t, frmGraph& g) {
             t.dialogs->answerPrinter(true);
             g.mnuFilePrinterSetting->trigger();
         }},
        {"toolbar Save Graph",
         [](TestState& t, frmGraph& g) {
             t.dialogs->answerFile(t.path(QStringLiteral("graph.bmp")));
             g.Toolbar1_ButtonClick(QStringLiteral("btnSave"));
         }},
        {"toolbar Convert to Excel",
         [](TestState& t, frmGraph& g) {
             t.dialogs->answerModal([&t](QDialog&) {
                 // The window opens once the limit typed counts.
                 EXPECT_EQ(t.s().Options.TempRangeHigh[1], 125);
                 return int(QDialog::Rejected);
             });
             g.Toolbar1_ButtonClick(QStringLiteral("btnFileExcelConv"));
         }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        TestState t;
        auto g = tempZoneViewOfARun(t);
        TempZonePanel& z = *g->ssframeTempZone;
        ASSERT_EQ(z.txtTempB[0]->text(), "110");
        const QString before = z.lblTSec[0][0]->text();
        z.txtTempB[0]->setText(QStringLiteral("125"));
        t.dialogs->clear();
        r.run(t, *g);

        EXPECT_EQ(t.s().Options.TempRangeHigh[1], 125);
        EXPECT_EQ(z.txtTempB[0]->text(), "125");
        EXPECT_NE(z.lblTSec[0][0]->text(), before);
        const auto& lines = t.s().Graph.ZoneLineTemp;
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), 125) != lines.end());
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), 110) == lines.end());
        if (QString(r.name).contains(QStringLiteral("Print"))) {
            const AnalysisTexts& page = t.s().Analysis.Texts;
            EXPECT_EQ(page.TempB[0], "125");
            EXPECT_EQ(page.ZoneSec[0][0], z.lblTSec[0][0]->text());
            EXPECT_TRUE(QFile::exists(t.path(QStringLiteral("page.pdf"))));
        }
        if (QString(r.name).contains(QStringLiteral("Save Graph"))) {
            QImage saved;
            ASSERT_TRUE(saved.load(t.path(QStringLiteral("graph.bmp")), "BMP"));
            EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
                      g->graph->picGraph->image().convertToFormat(QImage::Format_RGB32));
        }
    }
}

// A typed limit that cannot be stored is refused by its name before anything is printed or
// written, the box shows the limit in use again, selected for a new value, and the output waits:
// nothing is asked or printed after the refusal.
TEST(GraphWindowPrinting, ALimitTypedThatCannotBeStoredStopsTheOutput) {
    for (const char* key : {"btnPrint", "btnSave", "btnFileExcelConv"}) {
        SCOPED_TRACE(key);
        TestState t;
        auto g = tempZoneViewOfARun(t);
        TempZonePanel& z = *g->ssframeTempZone;
        z.txtTempB[0]->setText(QStringLiteral("12x"));
        t.dialogs->clear();
        g->Toolbar1_ButtonClick(QString::fromLatin1(key));
        ASSERT_EQ(t.dialogs->asked().size(), 1u);
        EXPECT_EQ(t.dialogs->messages()[0].text, "Temp Rising upper limit is not a number !");
        EXPECT_EQ(z.txtTempB[0]->text(), "110");
        EXPECT_TRUE(z.txtTempB[0]->hasSelectedText());
        EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("page.pdf"))));
    }
}

// The start temperature typed and not entered counts before any output as the limits do: a value
// the box takes lines the curves up at it first, so the page and the bitmap show the window as
// it stands once the box is left; one it refuses is named, the box shows the stored value again,
// and nothing is asked, printed or written.
TEST(GraphWindowPrinting, EveryOutputTakesTheStartTemperatureTypedIntoItsBoxFirst) {
    const struct Route {
        const char* key;
        const char* output; // what it writes
    } routes[] = {{"btnPrint", "page.pdf"}, {"btnSave", "graph.bmp"}};
    for (const Route& r : routes)
        for (const char* typed : {"100", "12x"}) {
            SCOPED_TRACE(std::string(r.key) + ", " + typed);
            const bool taken = std::string(typed) != "12x";
            TestState t;
            auto g = tempZoneViewOfARun(t);
            const QString stored = g->txtStartTemp->text();
            const int offsetBefore = t.s().Graph.StartSampleOffset;
            g->txtStartTemp->setText(QString::fromLatin1(typed));
            t.dialogs->clear();
            t.dialogs->answerFile(t.path(QStringLiteral("graph.bmp")));
            g->Toolbar1_ButtonClick(QString::fromLatin1(r.key));

            const QString output = t.path(QString::fromLatin1(r.output));
            if (!taken) {
                // The refusal is all that is asked: no printer question, no file name.
                EXPECT_EQ(t.dialogs->asked().size(), 1u);
                const auto m = t.dialogs->messages();
                ASSERT_EQ(m.size(), 1u);
                EXPECT_EQ(m[0].text, "Start Temp is not a number !");
                EXPECT_EQ(g->txtStartTemp->text(), stored);
                EXPECT_EQ(t.s().Graph.StartSampleOffset, offsetBefore);
                EXPECT_FALSE(QFile::exists(output));
                continue;
            }
            for (const auto& m : t.dialogs->messages())
                EXPECT_FALSE(m.text.startsWith(QStringLiteral("Start Temp"))) << m.text.toStdString();
            ASSERT_TRUE(QFile::exists(output));
            // The curves start where the run reaches 100 'C, as leaving the box lines them up:
            // leaving it now changes nothing of what was put out.
            const int offset = t.s().Graph.StartSampleOffset;
            EXPECT_GT(offset, offsetBefore);
            const QImage shown = g->graph->picGraph->image();
            const QString zoneTime = g->ssframeTempZone->lblTSec[0][0]->text();
            emit g->txtStartTemp->editingFinished();
            EXPECT_EQ(t.s().Graph.StartSampleOffset, offset);
            EXPECT_TRUE(g->graph->picGraph->image() == shown);
            EXPECT_EQ(g->ssframeTempZone->lblTSec[0][0]->text(), zoneTime);
            if (std::string(r.key) == "btnSave") {
                QImage saved;
                ASSERT_TRUE(saved.load(output, "BMP"));
                EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
                          shown.convertToFormat(QImage::Format_RGB32));
            } else {
                EXPECT_EQ(t.s().Report.Window.StartTemp, "100");
            }
        }
}
