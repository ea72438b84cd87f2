// The live poll reply as the run takes it: the letter, the four-digit fields, the corrections,
// the open-channel rule and the start trigger, once while the run waits for its start
// temperature and once while it records. A reply the run cannot use changes nothing; a sample
// it takes stays within the range the corrections give.

#include "device/serial_protocol.h"
#include "fuzz_support.h"
#include "live/live_run.h"
#include "support/scripted_dialogs.h"
#include "support/recording_live_view.h"

#include <QFile>

namespace {

AppState& runState() {
    AppState& s = fuzz::state();
    static bool ready = false;
    if (!ready) {
        ready = true;
        FillSampleTables(s);
        auto dialogs = std::make_shared<ScriptedDialogService>();
        s.Dialogs = dialogs;
        // The run's port leads nowhere, so that a reply that ends the run opens no real device.
        QDir(s.ProgramDir).mkpath(QStringLiteral("ports"));
        QFile::link(QStringLiteral("/nonexistent/checker"),
                    QDir(s.ProgramDir).filePath(QStringLiteral("ports/COM16")));
        s.Options.CommPortIdx = 15;
        s.Options.PcbModel = 0;
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = 6;
        s.TavoChannelCount = 8;
        s.Options.ChannelMask = QStringLiteral("11111111");
        s.Options.SampleTimeIdx = 2;
        s.Options.StartMeasAirTempX10 = 700;
        s.Options.StartMeasIntTempX10 = 600;
        s.ProfileSampleCount = 500;
    }
    return s;
}

void prepare(AppState& s, bool recording) {
    LiveState& L = s.Live;
    L.LiveRunActive = true;
    L.LiveRunEnded = false;
    L.LiveStopRequest = false;
    L.LiveRecordingStarted = recording;
    L.LiveSampleCount = recording ? 10 : 0;
    L.LivePollIndex = recording ? 20 : 3;
    L.LowReadingCount.fill(0);
    L.LegendOpen.fill(false);
    for (int c = 1; c <= 8; ++c) {
        s.Store.at(SlotMain, c).fillSamples(SampleNone);
        for (int n = 1; n <= 10; ++n)
            s.Store.at(SlotMain, c).Samples[n] = int16_t(c <= 6 ? 1000 : 1724);
    }
    if (auto* d = dynamic_cast<ScriptedDialogService*>(s.Dialogs.get()))
        d->clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    AppState& s = runState();
    RecordingLiveView view; // a long run time and no file name
    for (bool recording : {false, true}) {
        prepare(s, recording);
        const LiveState before = s.Live;
        live::HandleLiveReply(s, view, reply);
        const LiveState& L = s.Live;
        const bool sample = !reply.isEmpty() && (reply[0] == 'Q' || reply[0] == 'q');
        if (!(sample && proto::ReplyFieldsReadable(reply, 10)) && !reply.startsWith('E'))
            fuzz::require(L.LiveSampleCount == before.LiveSampleCount &&
                              L.LivePollIndex == before.LivePollIndex,
                          "a reply of other fields than digits is asked again, not taken");
        if (!recording || L.LiveSampleCount != before.LiveSampleCount + 1)
            continue;
        const int n = before.LiveSampleCount + 1;
        for (int c = 1; c <= 8; ++c) {
            const int v = s.Store.at(SlotMain, c).Samples[n];
            if (c <= 6)
                fuzz::require(v == 0 || (v >= 51 && v <= 4999 + 20),
                              "a recorded temperature is open (0) or corrected within range");
            else
                fuzz::require(v >= 0 && v <= 3000, "an acceleration is scaled within 0..3000");
        }
        const int it = s.Device.IntTempSeries[n];
        fuzz::require(it > 0 && it < SampleInvalidMin,
                      "a recorded internal temperature is one the checker can read");
    }
    return 0;
}
