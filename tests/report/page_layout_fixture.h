#pragma once
// The printed page read as a reader reads it: the page filled with the widest values its fields
// take, and the check that no two texts share any ink and no mark strikes through a text.

#include "report_fixture.h"

#include <QString>
#include <algorithm>

using namespace report;

namespace page_layout {

// Whether a segment passes through the inside of a box (Liang-Barsky clipping).
inline bool crosses(const PageItem& l, const QRectF& box) {
    const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    double t0 = 0, t1 = 1;
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.x1 - r.left(), r.right() - l.x1, l.y1 - r.top(), r.bottom() - l.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

inline QString describe(const PageItem& t, const QRectF& b) {
    return QStringLiteral("\"%1\" at (%2, %3)-(%4, %5)")
        .arg(t.text)
        .arg(b.left(), 0, 'f', 0)
        .arg(b.top(), 0, 'f', 0)
        .arg(b.right(), 0, 'f', 0)
        .arg(b.bottom(), 0, 'f', 0);
}

} // namespace page_layout

class PageLayout : public ReportFixture {
  protected:
    // Everything that takes the most room: 24 zones of four-digit lengths, 1000-degree values,
    // negative percentages, full product texts, six shown sets, six cursors (two close together,
    // one on a labelled time), limit lines through the acceleration scale.
    void fillWidest(int pcbModel) {
        auto& o = s.Options;
        o.PcbModel = int16_t(pcbModel);
        s.DataModel = pcbModel; // the shown sets are profiles of this board
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = pcbModel <= 1 ? 6 : 8;
        o.SampleTimeIdx = 0;
        o.SampleCountIdx = 0;
        o.Customer = QString(20, u'W');
        o.JobNo = QString(20, u'M');
        o.BatchNo = QString(20, u'8');
        o.SolderType = QString(20, u'S');
        o.MachineNo = QString(20, u'N');
        o.LineSpeed = 200;
        o.LineLength = 32767;
        o.ZoneCountMinus1 = 23;
        for (int z = 1; z <= 24; ++z) {
            o.ZoneLength[z] = int16_t(z % 2 ? 1000 : 1010);
            o.ZoneUpperTemp[z] = 1000.4f;
            o.ZoneLowerTemp[z] = -100;
        }
        s.Tavo.ZoneNgFlags[5] = true;
        s.ProfileMaxIntTemp = 9999;
        s.ProfileBatteryMv = 32767;
        // The curves are data; what is checked is the page's own ink. The active set's channels
        // are drawn (the vibration ones carry the acceleration scale) but hold no sample.
        s.SlotFileName[1] = QStringLiteral("/data/AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
        for (int c = 1; c <= 8; ++c)
            s.Store.at(1, c).fillSamples(SampleNone);
        s.ShownSlotMask = QStringLiteral("111111111");
        s.Report.Window.FileName = QStringLiteral("/data/AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
        s.Report.Window.StartTemp = QStringLiteral("1000");
        s.Report.Window.SolderPaste = QStringLiteral("#10 ") + QString(10, u'P');

        auto& g = s.Graph;
        g.ViewTimeStart = 0;
        g.ViewTimeEnd = 800;
        g.ViewTempMin = 0;
        g.ViewTempMax = 10000;
        const double cursor[] = {0, 100, 110, 160, 400, 700, 795};
        for (int k = 1; k <= 6; ++k) {
            g.CursorX[k] = 100.0f * k;
            g.CursorTime[k] = float(cursor[k]);
        }
        const int low[] = {0, 100, 150, 300, 217, 700};
        const int high[] = {0, 150, 200, 500, 260, 100};
        for (int k = 1; k <= 5; ++k) {
            o.TempRangeLow[k] = int16_t(low[k]);
            o.TempRangeHigh[k] = int16_t(high[k]);
        }
        o.PeakTempLow = 900;
        o.PeakTempHigh = 1000;

        auto& r = g.Readouts;
        for (size_t c = 0; c < 10; ++c) {
            r.MaxTemp[c] = c < 8 ? QStringLiteral("1000.0") : QStringLiteral("-10.92");
            r.MaxSec[c] = QStringLiteral("7999.9");
        }
        for (size_t k = 0; k < 6; ++k) {
            r.CursorTime[k] = QStringLiteral("7999.9");
            for (size_t c = 0; c < 8; ++c)
                r.CursorTemp[k][c] = QStringLiteral("1000.0");
        }
        for (size_t k = 0; k < 5; ++k) {
            r.CursorSpan[k] = QStringLiteral("7999.9");
            for (size_t c = 0; c < 8; ++c)
                r.CursorSlope[k][c] = QStringLiteral("-99.99");
        }

        auto& a = s.Analysis.Texts;
        for (size_t k = 0; k < 6; ++k) {
            a.TempA[k] = a.PwiTempA[k] = QStringLiteral("1000");
            a.TempB[k] = a.PwiTempB[k] = QStringLiteral("1000");
        }
        for (size_t k = 0; k < 5; ++k) {
            a.TimeLengthA[k] = QStringLiteral("9999");
            a.TimeLengthB[k] = QStringLiteral("9999");
            for (size_t c = 0; c < 8; ++c) {
                a.ZoneSec[k][c] = QStringLiteral("7999.9");
                a.ZoneSlope[k][c] = QStringLiteral("-99.99");
            }
        }
        for (size_t item = 0; item < 8; ++item)
            for (size_t c = 0; c < 8; ++c) {
                a.PwiValue[item][c] = item < 5 ? QStringLiteral("7999.9") : QStringLiteral("-99.9");
                a.Pwi[item][c] = QStringLiteral("-1000");
                a.PwiColor[item][c] = Rgb(255, 0, 0);
            }
        for (size_t c = 0; c < 8; ++c) {
            a.PeakT[c] = QStringLiteral("1000.0");
            a.MaxRise[c] = QStringLiteral("-99.99");
            a.MaxFall[c] = QStringLiteral("-99.99");
        }
        a.MaxRiseLow = a.MaxRiseHigh = QStringLiteral("+99.9");
        a.MaxFallLow = a.MaxFallHigh = QStringLiteral("-99.9");
        a.PeakTLow = a.PeakTHigh = QStringLiteral("1000");
        a.TavoMaxPwi = QStringLiteral("-1000");
        a.TavoPwiOkNg = QStringLiteral("NG");
        s.Specs[10].MaxPwi = 32767;
        o.SolderPasteIdx = 9;

        for (size_t i = 0; i < 6; ++i)
            tavo.FileName[i] = QStringLiteral("AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
        for (size_t c = 0; c < 10; ++c) {
            tavo.OkNg[c] = QStringLiteral("NG");
            tavo.OkNgColor[c] = Rgb(255, 0, 0);
        }
        tavo.TotalOkNg = QStringLiteral("NG");
        tavo.RefGraph = tavo.TargetGraph = tavo.TolGraph = true;
        tavo.RefPcb = tavo.TargetPcb = tavo.TolPcb = true;
    }

    // Prints the page; every text against every other, and every line and dot of the graph half
    // against every text. The frames of the head's tables are drawn around texts by design. A
    // line that runs into a text (the limit lines through the acceleration scale, a cursor line
    // through a time label) stops half a blank of the body face before it and starts again as far
    // behind it, so the gap shows on paper.
    void expectClearPage(const char* what) {
        page.setFontSize(10);
        const double gap = page.textWidth(QStringLiteral(" ")) / 2;
        PrintPageHead(page, s, tavo);
        const size_t framesEnd = page.items.size();
        PrintPageGraph(page, s, tavo);
        PrintProfileCurves(page, s);

        std::vector<const PageItem*> texts;
        std::vector<QRectF> boxes;
        for (const PageItem& it : page.items)
            if (it.kind == PageItem::Text) {
                texts.push_back(&it);
                boxes.push_back(page.boxOf(it));
            }
        ASSERT_GT(texts.size(), 300u) << what;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const QRectF& b = boxes[i];
            EXPECT_GE(b.left(), -300 - 0.5)
                << what << ": " << page_layout::describe(*texts[i], b).toStdString();
            EXPECT_LE(b.right(), page.ScaleWidth() - 300 + 0.5)
                << what << ": " << page_layout::describe(*texts[i], b).toStdString();
            EXPECT_LE(b.bottom(), page.ScaleHeight() + 0.5)
                << what << ": " << page_layout::describe(*texts[i], b).toStdString();
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(b.adjusted(0.5, 0.5, -0.5, -0.5).intersects(boxes[j]))
                    << what << ": " << page_layout::describe(*texts[i], b).toStdString() << " and "
                    << page_layout::describe(*texts[j], boxes[j]).toStdString();
        }
        int marks = 0;
        for (size_t n = framesEnd; n < page.items.size(); ++n) {
            const PageItem& it = page.items[n];
            if (it.kind != PageItem::Line && it.kind != PageItem::Point)
                continue;
            ++marks;
            const bool horizontal = it.kind == PageItem::Line && it.y1 == it.y2;
            const bool vertical = it.kind == PageItem::Line && it.x1 == it.x2;
            for (size_t i = 0; i < boxes.size(); ++i) {
                // Along its way a line keeps the gap; across it the box alone counts.
                const QRectF kept =
                    boxes[i].adjusted(horizontal ? -gap + 0.5 : 0, vertical ? -gap + 0.5 : 0,
                                      horizontal ? gap - 0.5 : 0, vertical ? gap - 0.5 : 0);
                const bool hit =
                    it.kind == PageItem::Line
                        ? page_layout::crosses(it, kept)
                        : boxes[i].adjusted(0.5, 0.5, -0.5, -0.5).contains(it.x1, it.y1);
                EXPECT_FALSE(hit) << what << ": mark (" << it.x1 << ", " << it.y1 << ")-(" << it.x2
                                  << ", " << it.y2 << ") on "
                                  << page_layout::describe(*texts[i], boxes[i]).toStdString();
            }
        }
        EXPECT_GT(marks, 2000) << what;
        EXPECT_GT(s.Report.PrintGraphHeight, 2500) << what;
    }
};
