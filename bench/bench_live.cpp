// A live run: one poll step without the line (decoding a reply, storing it and drawing the new
// segments of eight channels), which must stay far below the 100 ms loop tick, and a whole
// 8000-sample run from the simulated checker with the tick shortened to nothing.

#include "device/serial_link.h"
#include "device/ui/serial_port.h"
#include "graph/ui/graph_ui.h"
#include "live/live_run.h"
#include "live/ui/frmRealDisplay.h"
#include "model/app_state.h"
#include "platform/ui/picture_box.h"
#include "support/checker_sim.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both live benchmarks start from this state: scripted dialogs, the folder as the fixed root,
// eight temperature channels on the board, the first sample time and count, and a colour for each
// of row 1's ten curves.
std::unique_ptr<AppState> liveState(const QString& dir) {
    auto s = MakeAppState(dir);
    s->Dialogs = std::make_shared<ScriptedDialogService>();
    s->FixedFolderRoot = dir;
    FillSampleTables(*s);
    s->Options.PcbModel = 2; // eight temperature channels
    s->PcbChannelCount = 8;
    s->PcbTempChannelCount = 8;
    s->TavoChannelCount = 8;
    s->Options.ChannelMask = QStringLiteral("11111111");
    s->Options.SampleTimeIdx = 0;
    s->Options.SampleCountIdx = 0;
    // The two start temperatures are in tenths of a degree: 30.0 for the air and 60.0 for the
    // internal one.
    s->Options.StartMeasAirTempX10 = 300;
    s->Options.StartMeasIntTempX10 = 600;
    for (int l = 1; l <= 10; ++l)
        s->Options.CurveColor(1, l) = 0x2040C0 + l;
    return s;
}

void BM_LivePollStepEightChannels(benchmark::State& st) {
    QTemporaryDir dir;
    auto s = liveState(dir.path());
    QWidget window;
    GraphUi ui(*s, &window);
    ui.picGraph->resize(1300, 520);
    // The run's graph hook points at this GraphUi, so the reply handler draws into its picture.
    s->Live.Hooks.graph = &ui;
    frmRealDisplay view(*s);
    ui.DrawLiveGraphFrame();
    LiveState& L = s->Live;
    // These flags put the run straight into recording, without going through its start.
    L.LiveRunActive = true;
    L.LiveRunEnded = false;
    L.LiveRecordingStarted = true;
    // The reply is the 'Q' header followed by eight four-digit fields, 1000, 1037, … up to 1259,
    // one for each channel: 41 bytes in all.
    QByteArray reply = "Q02501430";
    for (int c = 0; c < 8; ++c)
        reply += QByteArray::number(1000 + 37 * c).rightJustified(4, '0');
    for (auto _ : st) {
        // Before the count nears the end of the sample store, the count and poll index are reset
        // and the frame is redrawn. This is done with timing paused, so only HandleLiveReply is
        // measured.
        if (L.LiveSampleCount >= 7990) {
            st.PauseTiming();
            L.LiveSampleCount = 0;
            L.LivePollIndex = 0;
            ui.DrawLiveGraphFrame();
            st.ResumeTiming();
        }
        live::HandleLiveReply(*s, view, reply);
    }
    benchmark::DoNotOptimize(ui.picGraph->image().constBits());
}
BENCHMARK(BM_LivePollStepEightChannels)->Unit(benchmark::kMicrosecond);

void BM_LiveRun8000SamplesFromTheSimulatedChecker(benchmark::State& st) {
    for (auto _ : st) {
        // Only the run from start to end is timed; setting up the simulator, state and window
        // happens with timing paused.
        st.PauseTiming();
        QTemporaryDir dir;
        auto s = liveState(dir.path());
        CheckerSim sim;
        if (!sim.start()) {
            st.SkipWithError("no pseudo-terminal");
            return;
        }
        CheckerSim::Run r;
        r.sampleCode = 0;
        r.countCode = 0;
        r.mask = "11111111";
        r.battery = 3600;
        for (size_t k = 0; k < 10; ++k)
            for (int n = 0; n < 8000; ++n)
                r.series[k].push_back(k == 0 ? 250 : k == 1 ? 1430 : 400 + (n * 3 + int(k)) % 1800);
        sim.setRun(r);
        sim.setLive('Q', 8010);
        QDir(dir.path()).mkpath("ports");
        QFile::link(QString::fromStdString(sim.slavePath()), dir.filePath("ports/COM1"));
        UseSystemSerialPort(*s); // COM1 is the ports/COM1 link to the simulator
        // With no loop interval, the poll timer waits on the line alone.
        s->Live.LoopIntervalMs = 0;
        // A 500 ms reply timeout is set on the link.
        DeviceLink(*s).replyTimeoutMs = 500;
        QWidget window;
        GraphUi ui(*s, &window);
        ui.picGraph->resize(1300, 520);
        s->Live.Hooks.graph = &ui;
        frmRealDisplay w(*s);
        w.txtFileName->setText("bench");
        st.ResumeTiming();

        w.sscmdStart_Click();
        if (w.lastStart() != live::StartResult::Started) {
            st.SkipWithError("the run did not start");
            return;
        }
        // The loop waits until the run has ended and Timer2 has stopped too, handling events for
        // at most 5 ms per pass.
        while (!(s->Live.LiveRunEnded && !w.Timer2.isActive()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        st.PauseTiming();
        int recorded = 0;
        // The count stops at the first SampleNone on channel 1, or at 8000.
        while (recorded < 8000 && s->Store.at(SlotMain, 1).Samples[recorded + 1] != SampleNone)
            ++recorded;
        st.counters["samples"] = recorded;
        // The link is closed and released before the simulator is stopped, with timing paused.
        DeviceLink(*s).close();
        s->Device.Link.reset();
        sim.stop();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_LiveRun8000SamplesFromTheSimulatedChecker)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
