// Downloads from the simulated checker over a pseudo-terminal, which has no baud limit: what is
// left is the program's own time per exchange, to be set against the 4 ms one exchange takes on
// the wire at 115200 baud.

#include "device/memory_download.h"
#include "device/serial_link.h"
#include "device/ui/frmNormalDisplay.h"
#include "device/ui/serial_port.h"
#include "model/app_state.h"
#include "platform/ui/file_picker.h"
#include "support/scripted_dialogs.h"
#include "support/checker_sim.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// A program state whose COM1 is a simulated checker holding an eight-channel run.
struct SimulatedChecker {
    QTemporaryDir dir;
    std::unique_ptr<AppState> s = MakeAppState(dir.path());
    CheckerSim sim;
    bool ok = false;

    SimulatedChecker(int countCode, int samples) {
        s->Dialogs = std::make_shared<ScriptedDialogService>();
        UseSystemSerialPort(*s); // COM1 is the ports/COM1 link to the simulator below
        FillSampleTables(*s);
        s->PcbChannelCount = 8;
        if (!sim.start())
            return;
        CheckerSim::Run run;
        run.countCode = countCode;
        for (size_t k = 0; k < 10; ++k)
            for (int n = 0; n < samples; ++n)
                run.series[k].push_back(k < 2 ? 300 : 250 + (n * 7 + int(k) * 13) % 2200);
        sim.setRun(run);
        QDir(dir.path()).mkpath(QStringLiteral("ports"));
        ok = QFile::link(QString::fromStdString(sim.slavePath()),
                         dir.filePath(QStringLiteral("ports/COM1")));
    }
    ~SimulatedChecker() {
        DeviceLink(*s).close();
        sim.stop();
    }
    bool download() {
        MemoryDownload dl(*s);
        return dl.run(dir.path(), QStringLiteral("bench")) == MemoryDownload::Result::Done;
    }
};

} // namespace

// A full 8000-sample download.
static void BM_FullDownload8Channels8000Samples(benchmark::State& st) {
    SimulatedChecker c(0, 8008); // 1001 blocks per series
    if (!c.ok) {
        st.SkipWithError("no pseudo-terminal");
        return;
    }
    SerialLink& link = DeviceLink(*c.s);
    long long exchanges = 0;
    for (auto _ : st) {
        const long long before = link.sendsMade();
        if (!c.download()) {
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
}
BENCHMARK(BM_FullDownload8Channels8000Samples)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The program's own turnaround per exchange, with a checker that answers every frame after a
// fixed 2 ms: from a reply's last byte to the next request written, as the program sees it
// (turnaround_*), and from the checker writing its reply to the next request reaching it, which
// adds the pseudo-terminal's delivery both ways (line_turnaround_*). On a real line this time
// adds to the wire time of every exchange. A 1000-sample run: 1285 exchanges.
namespace {

enum class Through { Download, Window };

void downloadTurnaround(benchmark::State& st, Through through) {
    SimulatedChecker c(4, 1024); // 128 blocks per series
    if (!c.ok) {
        st.SkipWithError("no pseudo-terminal");
        return;
    }
    c.sim.setReplyDelay(std::chrono::milliseconds(2));
    std::vector<double> us, own;
    own.reserve(4000);
    DeviceLink(*c.s).onTurnaround = [&own](std::chrono::nanoseconds t) {
        own.push_back(double(t.count()) / 1000);
    };
    for (auto _ : st) {
        c.sim.clearFrames();
        bool done = false;
        if (through == Through::Window) {
            frmNormalDisplay w(*c.s);
            w.show();
            w.picker->setFolder(c.dir.path());
            w.txtFileName->setText(QStringLiteral("bench"));
            w.sscmdRxData_Click();
            done = w.lastResult() == MemoryDownload::Result::Done;
        } else {
            done = c.download();
        }
        if (!done) {
            st.SkipWithError("download failed");
            break;
        }
        const auto frames = c.sim.frames();
        for (size_t k = 1; k < frames.size(); ++k)
            us.push_back(std::chrono::duration<double, std::micro>(frames[k].received -
                                                                   frames[k - 1].replied)
                             .count());
    }
    DeviceLink(*c.s).onTurnaround = nullptr;
    if (us.empty() || own.empty())
        return;
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto p95 = [](const std::vector<double>& sorted) {
        return sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    };
    st.counters["turnaround_median_us"] = median(own);
    st.counters["turnaround_p95_us"] = p95(own);
    st.counters["line_turnaround_median_us"] = median(us);
    st.counters["line_turnaround_p95_us"] = p95(us);
    st.counters["exchanges"] =
        benchmark::Counter(double(us.size()), benchmark::Counter::kAvgIterations);
}

} // namespace

static void BM_DownloadTurnaround2msChecker(benchmark::State& st) {
    downloadTurnaround(st, Through::Download);
}
BENCHMARK(BM_DownloadTurnaround2msChecker)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The same through the Memory Store window with its progress bar and status caption.
static void BM_DownloadTurnaround2msCheckerInWindow(benchmark::State& st) {
    downloadTurnaround(st, Through::Window);
}
BENCHMARK(BM_DownloadTurnaround2msCheckerInWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
