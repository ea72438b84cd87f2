/*
 * Times writing and reading an eight-channel profile data file, and a settings write followed by a
 * read. Each runs against a file in its own temporary folder.
 */
#include "model/app_state.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
ProfileSet fullSet() {
    ProfileSet set;
    for (int ch = 1; ch <= 8; ++ch)
        for (int s = 1; s <= 8008; ++s)
            set[ch].Samples[s] = int16_t((s + ch) % 2500);
    return set;
}
} // namespace

static void BM_WriteDataFile8Channels(benchmark::State& st) {
    QTemporaryDir dir;
    const ProfileSet set = fullSet();
    const QString path = dir.filePath("bench.qpx");
    for (auto _ : st)
        benchmark::DoNotOptimize(WriteProfileDataFile(path, set).ok);
}
BENCHMARK(BM_WriteDataFile8Channels)->Unit(benchmark::kMicrosecond);

static void BM_ReadDataFile8Channels(benchmark::State& st) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.qpx");
    // The file is written once, untimed; each iteration then reads that same file into the same
    // set, replacing what the last read left.
    WriteProfileDataFile(path, fullSet());
    ProfileSet into;
    for (auto _ : st)
        benchmark::DoNotOptimize(ReadProfileDataFile(path, into).ok);
}
BENCHMARK(BM_ReadDataFile8Channels)->Unit(benchmark::kMicrosecond);

static void BM_SettingsWriteRead(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = MakeAppState(dir.path());
    for (auto _ : st) {
        // Each iteration times a write and the read of what was just written.
        benchmark::DoNotOptimize(WriteSettingsFile(*s));
        benchmark::DoNotOptimize(ReadSettingsFile(*s));
    }
}
BENCHMARK(BM_SettingsWriteRead)->Unit(benchmark::kMicrosecond);
