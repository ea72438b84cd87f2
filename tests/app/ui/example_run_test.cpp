// The example run in examples/, for trying the program without a checker: it is what the
// program's own data-file writer makes of a reflow run of a K42HXZ (six thermocouples, X-v and
// Z-v), and File Open of a fresh installation loads it whole. After an intended change of the
// run or of the writer, RURODERU_UPDATE_EXAMPLE=1 ./build/tests/test_app_windows
// --gtest_filter=ExampleRun.* writes it again.

#include "app/ui/frmGraph.h"
#include "model/app_state.h"
#include "model/device_models.h"
#include "model/profile_store.h"
#include "platform/ui/panel_widgets.h"
#include "support/test_state.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kExample =
    QStringLiteral(RURODERU_SOURCE_DIR "/examples/EXAMPLE_K42HXZ_PCB_Ref_241215_1030.qpx");

constexpr double kInterval = 0.5; // s: sampling code 2
constexpr int kSamples = 720;     // a run of 6 minutes, stopped before its record of 1000 is full

// The board's temperature the oven aims at, in degrees at time t (s): a ramp, a soak, the
// reflow peak and the cooling.
double ovenProfile(double t) {
    struct Point {
        double t, temp;
    };
    static const Point points[] = {{0, 25},    {60, 120},  {150, 175}, {200, 240},
                                   {215, 246}, {230, 236}, {330, 62},  {360, 48}};
    for (size_t i = 1; i < std::size(points); ++i)
        if (t <= points[i].t) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            return a.temp + (b.temp - a.temp) * (t - a.t) / (b.t - a.t);
        }
    return points[std::size(points) - 1].temp;
}

// -1 .. 1 and back over each period.
double triangle(double t, double period) {
    const double phase = std::fmod(t, period) / period;
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

std::unique_ptr<ProfileSet> exampleRun() {
    auto set = std::make_unique<ProfileSet>();
    const DeviceModelInfo& model = DeviceModelTable(ModelK42HXZ);
    for (int c = 1; c <= 8; ++c) {
        ChannelRecord& r = (*set)[c];
        r.fillSamples(SampleNone);
        // Each thermocouple sits where the board heats at its own pace: a lag and a share of
        // the oven's rise of its own.
        const double lag = 3.0 + 1.6 * (c - 1);
        const double share = 1.0 - 0.012 * (c - 1);
        double temp = 25.0;
        for (int n = 1; n <= kSamples; ++n) {
            const double t = (n - 1) * kInterval;
            int16_t value = 0;
            if (c <= model.tempChannelCount) {
                temp += (25.0 + (ovenProfile(t) - 25.0) * share - temp) * kInterval / lag;
                value = int16_t(std::lround(temp * 10.0));
            } else {
                // The conveyor's vibration in 1/3000 g: a slow sway with the chain's beat on
                // it, each a triangle wave (no library function whose last bit could differ
                // between machines decides a sample).
                const double sway = c == 7 ? triangle(t, 7.5) : triangle(t + 1.0, 5.0);
                value = int16_t(std::lround(40.0 * sway + 12.0 * triangle(t, 1.5)));
            }
            r.Samples[n] = value;
        }
        r.SampleTimeIdx = 2;
        r.SampleCountIdx = 4;
        r.ChannelMask = QString::fromLatin1(model.mask);
        r.MaxIntTempX10 = 412;
        r.BatteryMilliVolt = 3620;
        r.Customer = QStringLiteral("EXAMPLE");
        r.JobNo = QStringLiteral("J-1024");
        r.BatchNo = QStringLiteral("B-07");
        r.MachineNo = QStringLiteral("Oven 2");
        r.LineSpeed = 80;
        r.LineLength = 3600; // mm, the zones together
        r.AddInform = QStringLiteral("An example run for trying the program without a checker.");
        r.ZoneCountMinus1 = 7;
        static const float setPoints[] = {150, 165, 175, 185, 195, 235, 260, 250};
        for (int z = 1; z <= 8; ++z) {
            r.ZoneUpperTemp[z] = setPoints[z - 1];
            r.ZoneLowerTemp[z] = setPoints[z - 1];
            r.ZoneLength[z] = 450; // mm
        }
        r.SolderType = QStringLiteral("SAC305");
    }
    return set;
}

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExampleRun, IsWhatTheProgramsWriterMakesOfTheRun) {
    TestState t;
    const QString written = t.path("example.qpx");
    ASSERT_TRUE(WriteProfileDataFile(written, *exampleRun(), 8).ok);
    if (qEnvironmentVariableIntValue("RURODERU_UPDATE_EXAMPLE") == 1) {
        QFile::remove(kExample);
        ASSERT_TRUE(QFile::copy(written, kExample));
    }
    const QByteArray example = contentOf(kExample);
    EXPECT_EQ(example.size(), 8 * ChannelRecord::RecordSize);
    EXPECT_TRUE(example == contentOf(written))
        << "examples/ no longer holds what the writer makes of the run";
}

// A newcomer's first File Open: the settings of a fresh installation (the K42HXZ chosen) read
// the whole run, with no message, and the window names the file and shows the run's product.
TEST(ExampleRun, OpensWholeInAFreshInstallation) {
    TestState t;
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->Timer2_Timer();
    t.dialogs->clear();
    t.dialogs->answerFile(kExample);
    g->mnuFileOpen_Click();
    EXPECT_TRUE(t.dialogs->messages().empty());
    EXPECT_EQ(t.s().SlotFileName[1], kExample);
    EXPECT_EQ(t.s().SlotFileRecords, 8);
    EXPECT_TRUE(g->lblFileName->text().contains(QFileInfo(kExample).fileName()));
    const ChannelRecord& first = t.s().Store.at(1, 1);
    EXPECT_EQ(first.Customer.text().trimmed(), "EXAMPLE");
    EXPECT_EQ(first.Samples[kSamples + 1], SampleNone);
    // The hottest thermocouple peaks in the reflow range, as a real run would.
    int peak = 0;
    for (int n = 1; n <= kSamples; ++n)
        peak = std::max<int>(peak, first.Samples[n]);
    EXPECT_GT(peak, 2300);
    EXPECT_LT(peak, 2500);
}
