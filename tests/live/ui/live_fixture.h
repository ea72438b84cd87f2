#pragma once
// A live run against the simulated checker: COM1 is the checker's pseudo-terminal, the timers of
// the live-run window are short and the checker samples a known profile. Reply time-outs, pauses
// and silence are measured on a clock the test controls, which moves only while the checker is
// silent: however busy the machine, a reply is never late and a silence is exactly as long as
// the checker keeps it.

#include "device/ui/link_fixture.h"
#include "graph/ui/graph_ui.h"
#include "live/live_decode.h"
#include "live/ui/frmRealDisplay.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ui/picture_box.h"
#include "support/patience.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <functional>

class LiveFixture : public LinkFixture {
  protected:
    // Raw value the checker sends for channel c (1..8) at poll index i.
    static int rawTemp(int i) { return i <= 100 ? 600 + 14 * i : 2000 - 14 * (i - 100); }
    static constexpr int kVibrationRaw = 100; // 1724 after scaling
    static constexpr int kLength = 200;       // indexes the checker answers before its "E"

    void SetUp() override {
        LinkFixture::SetUp();
        clock = &useManualClock();
        // What the test does while the program waits for the checker, before the time moves.
        clock->beforeTimeMoves = [this, settle = clock->beforeTimeMoves] {
            settle();
            // By index: what a step does may wait for the checker again, and add a step.
            for (size_t k = 0; k < whileWaiting_.size(); ++k)
                if (!whileWaiting_[k].done && whileWaiting_[k].context && whileWaiting_[k].when()) {
                    whileWaiting_[k].done = true;
                    const std::function<void()> act = whileWaiting_[k].act;
                    act();
                }
        };
        AppState& st = s();
        st.Options.PcbModel = 0;
        st.Options.TavoModel = 0;
        st.PcbChannelCount = 8;
        st.PcbTempChannelCount = 6;
        st.TavoChannelCount = 8;
        st.Options.StartMeasAirTempX10 = 700;
        st.Options.StartMeasIntTempX10 = 600;
        st.Options.TavoStartTemp = 100;
        st.Options.TavoEndTemp = 100;
        st.Options.FullRunTime = 0;
        st.Options.DataDir = ts.dir.path();
        for (int l = 1; l <= 10; ++l) {
            st.Options.CurveColor(1, l) = 0x0000FF * l;
            for (int row = 1; row <= 7; ++row)
                st.Options.CurveShow(row, l) = -1;
        }
        st.Live.LoopIntervalMs = 1;
        st.Live.SecondsIntervalMs = 50;
        st.Live.CalibIntervalMs = 1;
        st.Live.MaxCommandCycles = 2;
        st.Live.SilenceLimitMs = 1000;
        link().replyTimeoutMs = 100;
        st.clock.setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
        setProfile(kLength);
    }

    void setProfile(int length, int intTemp = 250, int battery = 3600, bool vibration = true) {
        CheckerSim::Run r;
        r.sampleCode = 2; // 0.5 s
        r.countCode = 5;  // 500 samples
        r.mask = "11111111";
        r.battery = battery;
        r.series[0].assign(size_t(length), intTemp);
        r.series[1].assign(size_t(length), 1430);
        for (int c = 2; c <= 9; ++c)
            for (int i = 0; i < length; ++i)
                r.series[size_t(c)].push_back(c >= 8 && vibration ? kVibrationRaw : rawTemp(i));
        sim.setRun(r);
        sim.setLive('Q', length);
    }

    // Spins the event loop until `done`; the limit only ends a wait that would hang.
    bool waitFor(const std::function<bool()>& done) { return patience::WaitUntil(done); }

    // `act` is done once, the first time the program waits for the checker with time about to
    // pass while `when` holds, as long as `context` (the window it works) lives: a user's click
    // lands there, as the program waits for the checker most of the time.
    void whileWaiting(QObject& context, std::function<bool()> when, std::function<void()> act) {
        whileWaiting_.push_back({&context, std::move(when), std::move(act)});
    }
    // `act` is done while the program waits for the checker's answer to the poll of `index`,
    // which the checker leaves unanswered the first time: the program asks again after its reply
    // time-out and records on.
    void atIndex(QObject& context, int index, std::function<void()> act) {
        sim.setFaultsOn("Q" + std::string(4 - std::to_string(index).size(), '0') +
                            std::to_string(index),
                        {{CheckerSim::FaultKind::Silence, 1}});
        whileWaiting(
            context,
            [this, index] { return s().Live.LiveRunActive && s().Live.LivePollIndex >= index; },
            std::move(act));
    }
    // The run has ended and its end is over.
    bool runEnded(frmRealDisplay& w) {
        return waitFor([&] {
            return w.closed() ||
                   (s().Live.LiveRunEnded && !s().Live.LiveRunActive && !w.Timer2.isActive());
        });
    }

    // Opens the window in a role, with the flags its opener sets, and the name of the run.
    std::unique_ptr<frmRealDisplay> openWindow(LiveRole role = LiveRole::RefPcb,
                                               const QString& name = "BOARD7.qpx",
                                               QWidget* opener = nullptr) {
        s().Tavo.TavoMode = role != LiveRole::RefPcb;
        s().Tavo.CurTavoRole = role == LiveRole::CurTavo;
        auto w = std::make_unique<frmRealDisplay>(s(), opener);
        w->txtFileName->setText(name);
        w->show();
        return w;
    }
    // Opens the window in a role, presses Start and waits for the run and its after-run chain
    // to finish.
    std::unique_ptr<frmRealDisplay> record(LiveRole role, const QString& name = "BOARD7.qpx") {
        auto w = openWindow(role, name);
        w->sscmdStart_Click();
        runEnded(*w);
        return w;
    }

    // The graph window's part a run draws on and writes its end-of-run labels into: the graph
    // inside a plain window that also holds the shell's labels it reads by name.
    GraphUi* attachGraph() {
        graphWindow = std::make_unique<QWidget>();
        for (const char* name :
             {"lblSampleTime", "lblTotalSamples", "lblMaxIntTemp", "lblBatVolt", "lblFileTime"}) {
            auto* l = new QLabel(graphWindow.get());
            l->setObjectName(QString::fromLatin1(name));
        }
        auto* ui = new GraphUi(s(), graphWindow.get());
        ui->picGraph->resize(1040, 530);
        s().Live.Hooks.graph = ui;
        return ui;
    }
    QLabel* shellLabel(const char* name) const {
        return graphWindow->findChild<QLabel*>(QString::fromLatin1(name));
    }

    // Sample n of the saved run, decoded as the run decodes what the checker sends at index
    // trigger + n - 1.
    static int16_t expectedSample(int channel, int index) {
        return int16_t(channel >= 7 ? live::VibrationScaling(kVibrationRaw)
                                    : live::StandardCorrection(int16_t(rawTemp(index))) + 25);
    }
    // Saves the ended run and checks that the data file holds every sample the checker took,
    // from the start trigger at index `trigger` to its end before index `length`, and nothing
    // after: no sample lost, none twice.
    void expectEverySampleSaved(frmRealDisplay& w, int trigger, int length) {
        ASSERT_EQ(w.sscmdSave_Click(), live::SaveResult::Saved);
        expectSavedFileHoldsEverySample(trigger, length);
    }
    // The same of the file the run was last saved to.
    void expectSavedFileHoldsEverySample(int trigger, int length) {
        auto set = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(s().Live.LastSavedFile, *set).ok);
        for (int c = 1; c <= 8; ++c) {
            const ChannelRecord& ch = set->Channels[c];
            for (int i = trigger; i < length; ++i)
                ASSERT_EQ(ch.Samples[i - trigger + 1], expectedSample(c, i))
                    << "channel " << c << " index " << i;
            EXPECT_EQ(ch.Samples[length - trigger + 1], SampleNone) << "channel " << c;
        }
    }

    std::vector<QString> messages() const {
        std::vector<QString> out;
        for (const dlg::Message& m : ts.dialogs->messages())
            out.push_back(m.text);
        return out;
    }

    std::unique_ptr<QWidget> graphWindow;
    ManualClock* clock = nullptr;

  private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<bool()> when;
        std::function<void()> act;
        bool done = false;
    };
    std::vector<Waiting> whileWaiting_;
};
