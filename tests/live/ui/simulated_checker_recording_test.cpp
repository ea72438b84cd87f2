// Recording a run from the simulated checker as the README tells a new user to, in a fresh
// installation: the built checker-sim started with the README's own arguments on a real
// pseudo-terminal, its device linked as ports/COM1 in a program folder that holds nothing else,
// the program started from there, COM1 chosen in the Serial Port window, the view and the
// checker's model in the graph window, and a run recorded in the live-run window up to the data
// file its Save writes.

#include "app/startup.h"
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
#include "support/readme.h"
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
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The arguments the README's "Record a run from the simulated checker" gives checker-sim.
QStringList readmeCheckerSimArguments() {
    for (const QString& line :
         ReadmeSection(QStringLiteral("### Record a run from the simulated checker"))) {
        const QString command = line.trimmed().section(u'#', 0, 0).trimmed();
        if (command.startsWith(QStringLiteral("./build/checker-sim ")))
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

    // A fresh installation: its program folder holds no settings, no runs, nothing.
    ASSERT_TRUE(
        QDir(ts.dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // mkdir -p .../ports; ln -sfn DEVICE .../ports/COM1
    ASSERT_TRUE(QDir(ts.dir.path()).mkpath(QStringLiteral("ports")));
    ASSERT_TRUE(QFile::link(checker.device(), ts.path(QStringLiteral("ports/COM1"))));

    // The program as it starts: the start window's preparation, then the graph window with its
    // own timers, its deferred start-up and its first picture.
    PrepareStartupState(s);
    frmGraph g(s);
    g.show();
    ASSERT_TRUE(patience::WaitUntil([&] { return s.GraphInitDone && !g.Timer1.isActive(); }));
    // It opens in the view the README says it does.
    EXPECT_TRUE(g.OptPWI->isChecked());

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

    // 2. The view the README names, and the checker's model in the graph window's "Ref PCB" box.
    const QStringList steps = ReadmeSection(QStringLiteral("### Record a run"));
    ASSERT_TRUE(steps.join(u' ').contains(u'"' + g.OptCursorInform->text() + u'"'))
        << "the README's steps name another view than " << g.OptCursorInform->text().toStdString();
    g.OptCursorInform->click();
    g.OptPCBProfile[size_t(model)]->click();
    EXPECT_EQ(s.Options.PcbModel, model);

    // 3. Measure > Real Display: a name, Start, a few samples, Stop, and Save.
    bool started = false, recorded = false, ended = false, stayedOpen = false;
    live::SaveResult saveResult = live::SaveResult::NotRecorded;
    ts.dialogs->answerModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmRealDisplay&>(d);
        w.txtFileName->setText(QStringLiteral("BOARD1"));
        w.sscmdStart_Click();
        started = w.lastStart() == live::StartResult::Started;
        if (!started)
            return int(QDialog::Rejected);
        recorded = patience::WaitUntil([&] { return s.Live.LiveSampleCount >= 4; });
        w.sscmdStop_Click();
        ended = patience::WaitUntil(
            [&] { return w.closed() || (s.Live.LiveRunEnded && w.sscmdStart->isEnabled()); });
        // The run waits for the user's Save, in the window.
        stayedOpen = !w.closed();
        if (stayedOpen) {
            saveResult = w.sscmdSave_Click();
            w.sscmdCancel_Click();
        }
        return int(QDialog::Accepted);
    });
    g.mnuMeasureReal->trigger();
    ASSERT_TRUE(started) << (ts.dialogs->messages().empty()
                                 ? std::string("no message")
                                 : ts.dialogs->messages()[0].text.toStdString());
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(stayedOpen) << "the run was not left for Save: "
                            << (ts.dialogs->messages().empty()
                                    ? std::string("no message")
                                    : ts.dialogs->messages()[0].text.toStdString());
    EXPECT_EQ(saveResult, live::SaveResult::Saved);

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
    // Nothing was said on the way: no fault of the checker, its line or its battery, and no step
    // of another workflow.
    for (const dlg::Message& m : ts.dialogs->messages())
        ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
}

} // namespace
