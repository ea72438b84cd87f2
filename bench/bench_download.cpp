// A full eight-channel, 8000-sample download from the simulated checker over a pseudo-terminal,
// which has no baud limit: what is left is the program's own time per exchange, to be set
// against the 4 ms one exchange takes on the wire at 115200 baud.

#include "model/app_state.h"
#include "device/memory_download.h"
#include "device/serial_link.h"
#include "platform/dialogs.h"
#include "support/checker_sim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_FullDownload8Channels8000Samples(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = MakeAppState(dir.path());
    s->Dialogs = std::make_shared<ScriptedDialogService>();
    FillSampleTables(*s);
    s->PcbChannelCount = 8;

    CheckerSim sim;
    if (!sim.start()) {
        st.SkipWithError("no pseudo-terminal");
        return;
    }
    CheckerSim::Run run;
    run.countCode = 0; // 8008 samples, 1001 blocks per series
    for (size_t k = 0; k < 10; ++k)
        for (int n = 0; n < 8008; ++n)
            run.series[k].push_back(k < 2 ? 300 : 250 + (n * 7 + int(k) * 13) % 2200);
    sim.setRun(run);
    QDir(dir.path()).mkpath(QStringLiteral("ports"));
    QFile::link(QString::fromStdString(sim.slavePath()),
                dir.filePath(QStringLiteral("ports/COM1")));

    SerialLink& link = DeviceLink(*s);
    long long exchanges = 0;
    for (auto _ : st) {
        const long long before = link.sendsMade();
        MemoryDownload dl(*s);
        if (dl.run(dir.path(), QStringLiteral("bench")) != MemoryDownload::Result::Done) {
            st.SkipWithError("download failed");
            break;
        }
        exchanges += link.sendsMade() - before;
    }
    st.counters["exchanges"] =
        benchmark::Counter(double(exchanges), benchmark::Counter::kAvgIterations);
    st.counters["exchanges_per_s"] =
        benchmark::Counter(double(exchanges), benchmark::Counter::kIsRate);
    st.counters["us_per_exchange"] = benchmark::Counter(
        double(exchanges), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    link.close();
    sim.stop();
}
BENCHMARK(BM_FullDownload8Channels8000Samples)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
