// The widest pages on a real printer page.

#include "report/page_layout_fixture.h"
#include "report/ui/painter_page.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

// The same pages on a real printer page (PDF), A4 as the print command's printer offers it.
// REPORT_PDF_OUT names a folder that keeps them for a look.
TEST_F(PageLayout, TheWidestPagesPrintOnA4) {
    const GraphView views[] = {GraphView::TimeAnalysis, GraphView::TempZone, GraphView::TavoPwi,
                               GraphView::FullTavo};
    const char* names[] = {"Time Analysis", "Temp Zone", "Tavo PWI", "Full Tavo"};
    for (int v = 0; v < 4; ++v) {
        fillWidest(0);
        s.Report.Window.View = views[v];
        const QString pdf = ts.path(QStringLiteral("widest.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        PainterPage p(printer);
        ASSERT_TRUE(p.begin());
        EXPECT_DOUBLE_EQ(p.typeScale(), page.typeScale());
        PrintRuroderUeport(p, s, tavo);
        PrintProfileCurves(p, s);
        ASSERT_TRUE(p.endDoc());
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
        const QString keep = qEnvironmentVariable("REPORT_PDF_OUT");
        if (!keep.isEmpty()) {
            const QString target = QDir(keep).filePath(
                QStringLiteral("widest ") + QString::fromLatin1(names[v]) + QStringLiteral(".pdf"));
            QFile::remove(target);
            QFile::copy(pdf, target);
        }
    }
}
