#include "app/ui/frmGraph.h"
#include "graph/ui/graph_ui.h"
#include "platform/ui/picture_box.h"
#include "report/ui/frmStyle.h"
#include "report/ui/print_commands.h"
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
