#pragma once
// A state with a known eight-channel K42HXZ profile in slot 1 (1 s sampling, 500 samples), the
// view window 0..500 s and 0..300 degrees, and a recording page to print it on.

#include "model/app_state.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/test_state.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

class ReportFixture : public ::testing::Test {
  protected:
    TestState ts;
    AppState& s = ts.s();
    report::RecordingPage page;
    report::TavoPanelTexts tavo;

    // Record colours (0x00BBGGRR) of S1..S8, X-v, Z-v in row 1.
    static int32_t lineColor(int line) {
        static const int32_t c[] = {0x0000FF, 0x00C000, 0xFF0000, 0x008080, 0x800080,
                                    0x808000, 0x004080, 0x408000, 0x0080FF, 0xFF8000};
        return c[line - 1];
    }

    void SetUp() override {
        auto& o = s.Options;
        o.SampleTimeIdx = 3;  // 1 s
        o.SampleCountIdx = 5; // 500 samples
        o.ChannelMask = QStringLiteral("11111111");
        o.PcbModel = 0;
        o.TavoModel = 0;
        o.Customer = QStringLiteral("ACME");
        o.JobNo = QStringLiteral("J-7");
        o.BatchNo = QStringLiteral("B12");
        o.MachineNo = QStringLiteral("Oven 3");
        o.SolderType = QStringLiteral("SAC305");
        o.LineSpeed = 60;
        o.LineLength = 3000;
        o.ZoneCountMinus1 = 2;
        for (int z = 1; z <= 3; ++z) {
            o.ZoneLength[z] = 500;
            o.ZoneUpperTemp[z] = float(150 + 50 * z);
            o.ZoneLowerTemp[z] = float(140 + 50 * z);
        }
        for (int r = 1; r <= 7; ++r)
            for (int l = 1; l <= 10; ++l) {
                o.CurveShow(r, l) = -1;
                o.CurveColor(r, l) = lineColor(l);
            }
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = 6;
        s.TavoChannelCount = 8;
        s.DataModel = 0;
        s.ShownSlotMask = QStringLiteral("100000000");
        s.SlotFileName[1] = QStringLiteral("/data/run.qpx");
        s.ProfileMaxIntTemp = 455;
        s.ProfileBatteryMv = 3900;
        s.Graph.Readouts.IntTemp = QStringLiteral("45.5");
        s.Graph.Readouts.Battery = QStringLiteral("3.90");
        fillProfile(1);

        auto& g = s.Graph;
        g.ViewTimeStart = 0;
        g.ViewTimeEnd = 500;
        g.ViewTempMin = 0;
        g.ViewTempMax = 3000;
        g.TempGridDivisions = 55;
        g.TempGridMajorEvery = 5;

        s.Report.Window.FileName = QStringLiteral("/data/run.qpx");
        s.Report.Window.FileTime = QStringLiteral("2026-12-01 10:20");
        s.Report.Window.StartTemp = QStringLiteral("0");
        s.Report.Window.SolderPaste = QStringLiteral("Paste A");
        s.Specs[1].MaxPwi = 80;
        // Paste #1 has limits: the tables print the windows the panels show.
        for (int k = 1; k <= 6; ++k) {
            s.Specs[1].TempRangeLow[k] = int16_t(100 + 20 * k);
            s.Specs[1].TempRangeHigh[k] = int16_t(110 + 20 * k);
        }
        s.clock.setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    }

    // Channel c rises from 25 + c degrees by one degree a second to 225 + c at sample 201,
    // then falls by half a degree a second; samples past the record are "no sample".
    void fillProfile(int slot) {
        for (int c = 1; c <= 8; ++c) {
            ChannelRecord& r = s.Store.at(slot, c);
            r.SampleTimeIdx = 3;
            r.SampleCountIdx = 5;
            r.fillSamples(SampleNone);
            for (int i = 1; i <= 500; ++i) {
                const int up = std::min(i, 201) - 1;
                const int down = std::max(0, i - 201) / 2;
                r.Samples[i] = int16_t((25 + c + up - down) * 10);
            }
        }
    }

    int col(const report::PageItem& it) const { return page.columnOf(it.x1, it.fontSize, it.bold); }

    // The first text item equal to t, or null.
    const report::PageItem* find(const QString& t) const {
        for (const auto& it : page.items)
            if (it.kind == report::PageItem::Text && it.text == t)
                return &it;
        return nullptr;
    }
    const report::PageItem& get(const QString& t) const {
        const report::PageItem* it = find(t);
        if (!it)
            throw std::runtime_error(("no text " + t).toStdString());
        return *it;
    }
    int count(const QString& t) const {
        return int(std::count_if(page.items.begin(), page.items.end(), [&](const auto& it) {
            return it.kind == report::PageItem::Text && it.text == t;
        }));
    }

    // The printed lines: the text items of each line joined in order of x.
    QStringList printedLines() const {
        std::map<long, std::vector<const report::PageItem*>> byY;
        for (const auto& it : page.items)
            if (it.kind == report::PageItem::Text)
                byY[std::lround(it.y1 * 10)].push_back(&it);
        QStringList out;
        for (auto& [y, items] : byY) {
            std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x1 < b->x1; });
            QString line;
            for (auto* it : items)
                line += it->text;
            out << line;
        }
        return out;
    }
    // The printed line that contains t.
    QString lineWith(const QString& t) const {
        for (const QString& l : printedLines())
            if (l.contains(t))
                return l;
        return QString();
    }
    double x(int column) const { return page.columnX(column); }
};
