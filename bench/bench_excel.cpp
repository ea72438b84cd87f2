/*
 * Times the spreadsheet export of a full eight-channel, 8000-sample run in two ways.
 * ExportExcelWorkbook writes a workbook file, while WriteExcelDataSheet writes into a sheet that
 * discards every cell. Both start from the same ExcelSheetSource, so the gap between the two
 * timings is what the workbook writing costs.
 */
#include "model/app_state.h"
#include "report/excel_export.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// A full eight-channel, 8000-sample run: about 80 000 cells.
std::unique_ptr<AppState> fullRun(const QString& dir) {
    auto s = MakeAppState(dir);
    FillSampleTables(*s);
    s->Options.PcbModel = 0;
    s->Options.ZoneCountMinus1 = 11;
    s->PcbChannelCount = 8;
    s->ProfileSampleCount = 8000;
    for (int ch = 1; ch <= 8; ++ch)
        for (int i = 1; i <= 8008; ++i)
            s->Store.at(1, ch).Samples[i] = int16_t(200 + (i + ch) % 2300);
    return s;
}
} // namespace

static void BM_ExcelExportFull8Channels(benchmark::State& st) {
    QTemporaryDir dir;
    const auto s = fullRun(dir.path());
    // A fixed time stamp gives every iteration the same source, and so the same cells.
    const ExcelSheetSource src = ExcelSheetSourceOf(*s, QStringLiteral("2019-03-07  14:05:09"));
    const QString path = dir.filePath("bench.xlsx");
    for (auto _ : st)
        benchmark::DoNotOptimize(ExportExcelWorkbook(src, path).ok);
}
BENCHMARK(BM_ExcelExportFull8Channels)->Unit(benchmark::kMillisecond);

namespace {
// Each cell callback passes its value to DoNotOptimize, so the layout code cannot be optimised
// away even though nothing is stored.
class NullSheet : public SheetWriter {
  public:
    void setColumnWidth(double) override {}
    void text(int, int, const QString& t) override { benchmark::DoNotOptimize(t.size()); }
    void number(int, int, double v, const QString&) override { benchmark::DoNotOptimize(v); }
};
} // namespace

// The cell layout alone, without the workbook library.
static void BM_ExcelLayoutFull8Channels(benchmark::State& st) {
    QTemporaryDir dir;
    const auto s = fullRun(dir.path());
    const ExcelSheetSource src = ExcelSheetSourceOf(*s, QStringLiteral("2019-03-07  14:05:09"));
    NullSheet sheet;
    for (auto _ : st)
        WriteExcelDataSheet(src, sheet);
}
BENCHMARK(BM_ExcelLayoutFull8Channels)->Unit(benchmark::kMillisecond);
