// The printed report page of a shown eight-channel, 8000-sample profile: every part of the page
// and the curves, on the recording page and as a PDF file.

#include "model/app_state.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "report/ui/painter_page.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {
// Fills one shown slot of eight channels over 8008 samples, with twelve zones, every curve shown
// and coloured, a fixed view, grid and six cursors, and the report window's file name and start
// temperature.
std::unique_ptr<AppState> benchState(const QString& dir) {
    auto s = MakeAppState(dir);
    FillSampleTables(*s);
    auto& o = s->Options;
    o.SampleTimeIdx = 2; // 0.5 s
    o.SampleCountIdx = 0;
    o.ChannelMask = QStringLiteral("11111111");
    o.LineSpeed = 60;
    o.LineLength = 4000;
    // Twelve zones of 330 make 3960, inside the line length of 4000.
    o.ZoneCountMinus1 = 11;
    for (int z = 1; z <= 12; ++z)
        o.ZoneLength[z] = 330;
    for (int r = 1; r <= 7; ++r)
        for (int l = 1; l <= 10; ++l) {
            o.CurveShow(r, l) = -1;
            o.CurveColor(r, l) = 0x1F3F7F * l;
        }
    s->PcbChannelCount = 8;
    s->PcbTempChannelCount = 6;
    s->TavoChannelCount = 8;
    // Only slot 1 is shown, and it is the only slot filled below.
    s->ShownSlotMask = QStringLiteral("100000000");
    s->SlotFileName[1] = QStringLiteral("/data/bench.qpx");
    for (int ch = 1; ch <= 8; ++ch) {
        auto& rec = s->Store.at(1, ch);
        rec.SampleTimeIdx = 2;
        for (int i = 1; i <= 8008; ++i) {
            // Channels 1 to 6 follow the graph benchmark's half-sine with ripple; channels 7 and 8
            // swing 300 ± 100.
            const double v = 250 + 2000 * std::sin(3.14159 * i / 8000.0) + 40 * ch +
                             15 * std::sin(i * 0.37 + ch);
            rec.Samples[i] = int16_t(ch <= 6 ? v : 300 + 100 * std::sin(i * 0.05));
        }
    }
    auto& g = s->Graph;
    // The view spans 0 to 4000 in time and 0 to 3000 in temperature. Its 55 grid divisions with a
    // major line every 5 give 11 major lines.
    g.ViewTimeStart = 0;
    g.ViewTimeEnd = 4000;
    g.ViewTempMin = 0;
    g.ViewTempMax = 3000;
    g.TempGridDivisions = 55;
    g.TempGridMajorEvery = 5;
    // Cursor k sits at x = 100·k and time 500·k, so the six run to 600 and 3000.
    for (int k = 1; k <= 6; ++k) {
        g.CursorX[k] = 100.0f * k;
        g.CursorTime[k] = 500.0f * k;
    }
    s->Report.Window.FileName = QStringLiteral("/data/bench.qpx");
    s->Report.Window.StartTemp = QStringLiteral("30");
    return s;
}
} // namespace

static void BM_ReportPageOnTheRecordingPage(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = benchState(dir.path());
    for (auto _ : st) {
        // Each iteration lays out the page twice, once for each view, each time on a fresh
        // recording page.
        for (GraphView v : {GraphView::TimeAnalysis, GraphView::TempZone}) {
            s->Report.Window.View = v;
            report::RecordingPage page;
            report::PrintRuroderUeport(page, *s, {});
            report::PrintProfileCurves(page, *s);
            // The page is ended before its item count is taken, so the count covers the finished
            // page.
            page.endDoc();
            benchmark::DoNotOptimize(page.items.size());
        }
    }
}
BENCHMARK(BM_ReportPageOnTheRecordingPage)->Unit(benchmark::kMillisecond);

static void BM_ReportPageAsPdf(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = benchState(dir.path());
    s->Report.Window.View = GraphView::TempZone;
    for (auto _ : st) {
        // A new printer and page each iteration write over the same PDF file; if the page cannot
        // be opened, the run stops with an error.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        report::PainterPage page(printer);
        if (!page.begin()) {
            st.SkipWithError("the PDF could not be opened");
            break;
        }
        report::PrintRuroderUeport(page, *s, {});
        report::PrintProfileCurves(page, *s);
        page.endDoc();
    }
}
BENCHMARK(BM_ReportPageAsPdf)->Unit(benchmark::kMillisecond);
