// The recording page measures texts from the page face's own figures; the painter page prints
// in the face itself. Both must place every text alike, at every size the report uses.

#include "report/ui/painter_page.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace report;

TEST(PageFace, FiguresAreThoseThePrinterFaceMeasures) {
    ASSERT_EQ(QFontInfo(pageFont(PageFont{})).family(), QString::fromLatin1(PageFontFamily))
        << "the page face is not installed";
    const QString sample = QStringLiteral("Peak Temp. 245.3 -12.50 %");
    for (double typeScale : {1.0, PageTypeScale, 0.73})
        for (int points = 6; points <= 24; ++points)
            for (bool bold : {false, true}) {
                const PageFont f{points, bold, false, typeScale};
                const QFontMetricsF qt(pageFont(f));
                const PageFaceMetrics page = pageFaceMetrics(f.pixelSize());
                const std::string at = std::to_string(f.pixelSize()) + (bold ? " px bold" : " px");
                EXPECT_DOUBLE_EQ(page.pitch, qt.averageCharWidth()) << at;
                EXPECT_DOUBLE_EQ(page.ascent, qt.ascent()) << at;
                EXPECT_DOUBLE_EQ(page.height, qt.height()) << at;
                EXPECT_DOUBLE_EQ(page.width(sample), qt.horizontalAdvance(sample)) << at;
            }
}
