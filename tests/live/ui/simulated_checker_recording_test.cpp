// Recording a run from the simulated checker as the README tells a new user to: the built
// checker-sim started with the README's own arguments on a real pseudo-terminal, its device
// linked as ports/COM1 in the program folder, COM1 chosen in the Serial Port window, the checker's
// model in the graph window, and a run recorded in the live-run window up to a saved data file.

#include "app/ui/frmGraph.h"
#include "device/serial_link.h"
#include "device/ui/frmMain.h"
#include "device/ui/frmRS232.h"
#include "device/ui/serial_port.h"
#include "live/ui/frmRealDisplay.h"
#include "model/app_state.h"
#include "model/device_models.h"
#include "model/profile_store.h"
#include "support/checker_sim_process.h"
#include "support/manual_clock.h"
#include "support/patience.h"
#include "support/test_state.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The arguments the README's "Record a run from the simulated checker" gives checker-sim.
QStringList readmeCheckerSimArguments() {
    QFile f(QStringLiteral(RURODERU_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&f);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(u'#'))
            inSection = line == QStringLiteral("### Record a run from the simulated checker");
        const QString command = line.trimmed().section(u'#', 0, 0).trimmed();
        if (inSection && command.startsWith(QStringLiteral("./build/checker-sim ")))
            return command.split(u' ', Qt::SkipEmptyParts).mid(1);
    }
    return {};
}

TEST(RecordingFromTheSimulatedChecker, TheReadmesStepsRecordAndSaveARun) {
    const QStringList args = readmeCheckerSimArguments();
    ASSERT_FALSE(args.isEmpty()) << "the README names no checker-sim command";
    CheckerSimProcess checker(args);
    ASSERT_FALSE(checker.device().isEmpty()) << checker.errors().toStdString();
    const int model = args[0].toInt();
    ASSERT_TRUE(IsKnownDeviceModel(model));

    TestState ts;
    AppState& s = ts.s();
    UseSystemSerialPort(s);
    // The program's time moves only once the checker has answered what it was asked, however long
    // the checker (which samples on the machine's clock) and the machine take.
    ManualClock& clock = UseManualClock(s);
    clock.beforeTimeMoves = [&s] {
        const SerialLink& link = DeviceLink(s);
        const QDeadlineTimer deadline(patience::kWaitMs);
        while (link.inTransaction() && !s.Device.ReplyComplete && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        QCoreApplication::processEvents();
    };

    // mkdir -p .../ports; ln -sfn DEVICE .../ports/COM1
    ASSERT_TRUE(QDir(ts.dir.path()).mkpath(QStringLiteral("ports")));
    ASSERT_TRUE(QFile::link(checker.device(), ts.path(QStringLiteral("ports/COM1"))));

    // The program as it starts: its graph window, from a fresh installation's settings.
    frmGraph g(s);
    g.Timer1.stop();
    g.show();
    QApplication::processEvents();
    g.Timer2_Timer();

    // 1. Factory > Configurations > Serial Port: COM1, OK.
    g.mnuFactory->trigger();
    frmMain* factory = g.findChild<frmMain*>();
    ASSERT_NE(factory, nullptr);
    factory->mnuConfigRS232->trigger();
    frmRS232* ports = g.findChild<frmRS232*>();
    if (!ports)
        ports = factory->findChild<frmRS232*>();
    ASSERT_NE(ports, nullptr);
    ports->optPort[0]->setChecked(true);
    ports->sscmdOK_Click();
    EXPECT_EQ(s.Options.CommPortIdx, 0);
    factory->close();

    // 2. The checker's model in the graph window's "Ref PCB" box.
    g.OptPCBProfile[size_t(model)]->click();
    EXPECT_EQ(s.Options.PcbModel, model);

    // 3. Measure > Real Display: a name, Start, a few samples, Stop; the run saved.
    bool started = false, recorded = false;
    ts.dialogs->answerModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmRealDisplay&>(d);
        w.txtFileName->setText(QStringLiteral("BOARD1"));
        w.sscmdStart_Click();
        started = w.lastStart() == live::StartResult::Started;
        if (!started)
            return int(QDialog::Rejected);
        recorded = patience::WaitUntil([&] { return s.Live.LiveSampleCount >= 4; });
        w.sscmdStop_Click();
        patience::WaitUntil(
            [&] { return w.closed() || (s.Live.LiveRunEnded && w.sscmdStart->isEnabled()); });
        // A view of the Tavo workflow saves the run at its end; any other leaves Save to the user.
        if (!w.closed()) {
            EXPECT_EQ(w.sscmdSave_Click(), live::SaveResult::Saved);
            w.sscmdCancel_Click();
        }
        return int(QDialog::Accepted);
    });
    g.mnuMeasureReal->trigger();
    ASSERT_TRUE(started) << (ts.dialogs->messages().empty()
                                 ? std::string("no message")
                                 : ts.dialogs->messages()[0].text.toStdString());
    ASSERT_TRUE(recorded);

    // The run is in its data file, named by the model, every channel of it a temperature the
    // checker sent, rising as a reflow profile does at its start.
    const QString saved = s.Live.LastSavedFile;
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(QFileInfo(saved).fileName().startsWith(
        "BOARD1_" + QString::fromLatin1(DeviceModelTable(model).tag) + "_PCB_Ref_"))
        << saved.toStdString();
    auto file = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(saved, *file).ok);
    const DeviceModelInfo& info = DeviceModelTable(model);
    int samples = 0;
    while (samples < SamplesPerChannel && file->Channels[1].Samples[samples + 1] != SampleNone)
        ++samples;
    EXPECT_GE(samples, 4);
    for (int c = 1; c <= info.tempChannelCount; ++c)
        for (int k = 1; k <= samples; ++k) {
            const int16_t v = file->Channels[c].Samples[k];
            EXPECT_GT(v, 0) << "channel " << c << " sample " << k;
            EXPECT_LT(v, 3500) << "channel " << c << " sample " << k;
            if (k > 1) {
                EXPECT_GT(v, file->Channels[c].Samples[k - 1])
                    << "channel " << c << " sample " << k;
            }
        }
    // Nothing went wrong with the checker, its line or its battery. (The comparison a Tavo view
    // carries the run on to may find so short a run too short for it: that is no fault here.)
    for (const dlg::Message& m : ts.dialogs->messages())
        for (const char* fault : {"checker", "RS-232", "Com Port", "Battery"})
            EXPECT_FALSE(m.text.contains(QString::fromLatin1(fault), Qt::CaseInsensitive))
                << m.text.toStdString();
}

} // namespace
