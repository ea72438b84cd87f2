/*
 * Tests the serial-port window, the memory-store download window and the fields the factory window
 * loads from the settings. The window tests build each window on the fixture's state and call its
 * click handlers directly, checking what they write back into the options. The memory-store tests
 * run on a manual clock, so actions scheduled with clock->at fire during a download's own waits.
 * The factory-field tests show that FactoryWindowFields loads once and hands back the same record
 * until FactoryWindowClosed clears it.
 */
#include "device/factory_fields.h"
#include "device/ui/frmNormalDisplay.h"
#include "device/ui/frmRS232.h"
#include "link_fixture.h"
#include "platform/files.h"
#include "platform/ui/file_picker.h"
#include "support/ui/window_checks.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <array>

// Takes its state s(), simulated checker sim and test services ts from LinkFixture.
class PortChoiceWindow : public LinkFixture {};

TEST_F(PortChoiceWindow, OpensOnStoredPortAndOkStoresTheChoice) {
    // Port indexes count from zero while the labels count from one: index 15 shows as "COM16".
    s().Options.CommPortIdx = 15;
    frmRS232 w(s());
    EXPECT_EQ(w.windowTitle(), "Tavo Ruroderu    *** Serial Port ***");
    EXPECT_TRUE(w.optPort[15]->isChecked());
    EXPECT_EQ(w.optPort[15]->text(), "COM16");
    EXPECT_EQ(w.lblDevice[0]->text(), QString::fromStdString(sim.slavePath()));
    // OK with nothing changed stores the index the window opened on.
    w.sscmdOK_Click();
    EXPECT_EQ(s().Options.CommPortIdx, 15);

    // A second window opens on the stored 15; ticking index 2 and pressing OK stores 2.
    frmRS232 w2(s());
    w2.optPort[2]->setChecked(true);
    w2.sscmdOK_Click();
    EXPECT_EQ(s().Options.CommPortIdx, 2);
}

TEST_F(PortChoiceWindow, CloseAfterChangingLeavesThePortAsItWas) {
    s().Options.CommPortIdx = 4;
    frmRS232 w(s());
    w.optPort[7]->setChecked(true);
    // Exit drops the tick on 7, so the stored index stays 4.
    w.SScmdExit_Click();
    EXPECT_EQ(s().Options.CommPortIdx, 4);
}

// On the clock the tests control: a wait ends because the checker was silent for it, never
// because the machine was busy.
class MemoryStoreWindow : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // The clock pointer is kept so each test can schedule actions at given milliseconds on it.
        clock = &useManualClock();
        s().PcbChannelCount = 8;
        folder = ts.path(QStringLiteral("data"));
        QDir().mkpath(folder);
        s().Options.DataDir = folder;
        // The simulated run gives ten series of 512 samples, each sample 1000.
        CheckerSim::Run run;
        run.countCode = 5;
        for (int k = 0; k < 10; ++k)
            run.series[size_t(k)].assign(512, 1000);
        sim.setRun(run);
    }
    QString folder;
    ManualClock* clock = nullptr;
};

TEST_F(MemoryStoreWindow, LoadsInDataFolderWithWildcardNameAndReady) {
    files::writeFileAtomically(files::join(folder, QStringLiteral("B.QPX")), "x");
    files::writeFileAtomically(files::join(folder, QStringLiteral("a.qpx")), "x");
    files::writeFileAtomically(files::join(folder, QStringLiteral("c.txt")), "x");
    frmNormalDisplay w(s());
    EXPECT_EQ(w.windowTitle(), "Tavo Ruroderu *** Memory Store ***");
    EXPECT_EQ(w.picker->folder(), folder);
    EXPECT_EQ(w.txtFileName->text(), "*.qpx");
    EXPECT_EQ(w.lblStatus->text(), "Ready");
    // Only the .qpx names are listed, whatever their case, and a.qpx comes before B.QPX; c.txt is
    // left out.
    ASSERT_EQ(w.File1->count(), 2);
    EXPECT_EQ(w.File1->item(0)->text(), "a.qpx");
    w.File1->setCurrentRow(1);
    // Clicking a listed file copies its name into the name box.
    w.File1_Click();
    EXPECT_EQ(w.txtFileName->text(), "B.QPX");
}

TEST_F(MemoryStoreWindow, DriveListHoldsEveryDriveWithTheDataFoldersChosen) {
    frmNormalDisplay w(s());
    EXPECT_TRUE(ListsTheDrives(*w.Drive1, folder, [&] { return w.picker->folder(); }));
}

TEST_F(MemoryStoreWindow, ReceiveDataDownloadsAndClosesTheWindow) {
    frmNormalDisplay w(s());
    w.txtFileName->setText(QStringLiteral("line3"));
    w.show();
    w.sscmdRxData_Click();
    EXPECT_EQ(w.lastResult(), MemoryDownload::Result::Done);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The bare name "line3" is stored with .qpx added.
    EXPECT_TRUE(QFileInfo::exists(files::join(folder, QStringLiteral("line3.qpx"))));
    EXPECT_EQ(w.lblStatus->text(), "Store End!");
    // 1000 corrected to 995, both auxiliary series 1000 compressed to 930: 995 + 930 x 0.10
    EXPECT_EQ(s().Store[SlotMain][1].Samples[1], 1088);
}

// The checker's silence on "R2003" holds the download in a wait, during which the scheduled
// presses run.
TEST_F(MemoryStoreWindow, CloseDuringDownloadEndsSilentlyAndSecondPressIsIgnored) {
    // The presses come while the checker leaves a block of channel 1 unanswered.
    sim.setFaultsOn("R2003", {{CheckerSim::FaultKind::Silence, -1}});
    frmNormalDisplay w(s());
    w.txtFileName->setText(QStringLiteral("line3"));
    w.show();
    // Fires inside the first download's wait, so it tests a second press while one is running.
    clock->at(500, [&] { w.sscmdRxData_Click(); }); // while the first one runs
    clock->at(1000, [&] { w.sscmdCancel_Click(); });
    w.sscmdRxData_Click();
    EXPECT_EQ(w.lastResult(), MemoryDownload::Result::Stopped);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // Closing ends the download with no message box.
    EXPECT_TRUE(ts.dialogs->asked().empty());
    EXPECT_FALSE(QFileInfo::exists(files::join(folder, QStringLiteral("line3.qpx"))));
    EXPECT_FALSE(s().ProfileLoaded);
    // Only one frame carrying 's' went out, so the press at 500 started nothing more.
    EXPECT_EQ(sim.framesWith('s'), 1);
}

TEST_F(MemoryStoreWindow, MenuCommandShowsWindowModally) {
    // The callback stands in for the modal run: it presses Close and returns the result the window
    // then holds.
    ts.dialogs->answerModal([](QDialog& d) {
        auto& w = static_cast<frmNormalDisplay&>(d);
        w.sscmdCancel_Click();
        return int(d.result());
    });
    ShowMemoryStore(s());
    // Close before "Receive Data" only closes the window.
    ASSERT_EQ(ts.dialogs->asked().size(), 1u);
    EXPECT_EQ(ts.dialogs->asked()[0].windowName, "frmNormalDisplay");
    // Closing before "Receive Data" sends no frame to the checker.
    EXPECT_TRUE(sim.frames().empty());
}

TEST_F(MemoryStoreWindow, TitleBarCloseDuringDownloadActsAsClose) {
    sim.setFaultsOn("R2003", {{CheckerSim::FaultKind::Silence, -1}});
    frmNormalDisplay w(s());
    w.txtFileName->setText(QStringLiteral("line3"));
    w.show();
    clock->at(1000, [&] { w.close(); });
    w.sscmdRxData_Click();
    EXPECT_EQ(w.lastResult(), MemoryDownload::Result::Stopped);
    EXPECT_TRUE(ts.dialogs->asked().empty());
    // After the title-bar close the device link is left closed.
    EXPECT_FALSE(DeviceLink(s()).isOpen());
}

// A checker that fell silent once left "Rx..." and an empty bar for 36 s, and "Rx... 47%" after
// the download had given up: the bar says how long the window has waited, whole on the bar, and
// the status that no reply came.
TEST_F(MemoryStoreWindow, AWaitForTheCheckerShowsHowLongAndGivingUpSaysSo) {
    sim.setFaultsOn("R2003", {{CheckerSim::FaultKind::Silence, -1}});
    frmNormalDisplay w(s());
    w.txtFileName->setText(QStringLiteral("line3"));
    w.show();
    // Bar texts are sampled at 0.5 s, 1.5 s and 35.5 s; a hidden bar text counts as empty.
    QStringList shown;
    QString status;
    for (int at : {500, 1500, 35500})
        clock->at(at, [&] {
            shown << (w.ProgressBar1->isTextVisible() ? w.ProgressBar1->text() : QString());
            status = w.lblStatus->text();
        });
    w.sscmdRxData_Click();
    EXPECT_EQ(w.lastResult(), MemoryDownload::Result::NoAnswer);
    EXPECT_EQ(shown,
              (QStringList{"", "Waiting for the checker: 1 s", "Waiting for the checker: 35 s"}));
    // Read at the last sample, the status still shows the step the download had reached, 24%.
    EXPECT_EQ(status, "Rx... 24%"); // the step reached stays beside the bar
    EXPECT_FALSE(w.ProgressBar1->isTextVisible());
    EXPECT_EQ(w.lblStatus->text(), "No reply!");
    EXPECT_EQ(w.ProgressBar1->value(), 24);
    // The longest wait the bar says reads whole on it.
    EXPECT_LE(w.ProgressBar1->fontMetrics().horizontalAdvance(
                  QStringLiteral("Waiting for the checker: 36 s")),
              w.ProgressBar1->width() - 8);
    EXPECT_TRUE(w.isVisible()); // left open for another attempt
}

// Factory-window fields.

struct FactoryCase {
    const char* name;
    int model;
    const char* mask;
    // The expected states of the ten channel boxes, in box order.
    std::array<bool, 10> ticked;
};

TEST(FactoryFieldsLoad, ChannelBoxesFollowTheModelsChannelPlan) {
    const FactoryCase cases[] = {
        {"K44HXZ six channels", 1, "11111100", {1, 1, 1, 1, 0, 0, 0, 0, 1, 1}},
        {"K42HXZ eight channels", 0, "11111111", {1, 1, 1, 1, 1, 1, 0, 0, 1, 1}},
        {"K48HX half on", 2, "11110000", {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"K42 six channels", 3, "11111100", {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const FactoryCase& c : cases) {
        TestState ts;
        ts.s().Options.PcbModel = int16_t(c.model);
        // The channel count is taken from the model table, so each case follows that model's plan.
        ts.s().PcbChannelCount = int16_t(DeviceModelTable(c.model).channelCount);
        ts.s().Options.ChannelMask = QString(c.mask);
        const FactoryFields& f = FactoryWindowFields(ts.s());
        // Model 1 with mask "11111100" ticks boxes 1 to 4 and 9 to 10 but leaves 5 and 6 off,
        // though the mask sets them.
        EXPECT_EQ(f.sschkChannel, c.ticked) << c.name;
    }
}

// A fresh settings file holds zero bytes in its text fields: the additional text once showed
// them as a box of 170 unknown characters. The text ends where its zero bytes begin.
TEST(FactoryFieldsLoad, AFreshAdditionalTextShowsNoZeroBytes) {
    TestState ts;
    // The rest of the 170 bytes stays zero, so the text is read only up to the first zero.
    std::array<uint8_t, 170> raw{};
    raw[0] = 'a';
    raw[1] = 'b';
    ts.s().Options.AddInform.load(raw, 0);
    const FactoryFields& f = FactoryWindowFields(ts.s());
    EXPECT_EQ(f.txtAddInform, "ab");
}

TEST(FactoryFieldsLoad, TextsSpeedAndZonesAreShownAsTheSettingsHoldThem) {
    TestState ts;
    OptionsRecord& o = ts.s().Options;
    // The trailing spaces are trimmed when the customer is shown.
    o.Customer = QStringLiteral("ACME   ");
    o.AddInform = QStringLiteral("note");
    o.LineSpeed = 0;
    o.LineLength = 4321;
    o.SampleTimeIdx = 3;
    o.SampleCountIdx = 2;
    o.ZoneCountMinus1 = 0;
    o.ZoneUpperTemp[1] = 245.6f;
    o.ZoneLength[1] = 350;
    const FactoryFields& f = FactoryWindowFields(ts.s());
    EXPECT_EQ(f.lblCustomer, "ACME");
    // The additional text is shown padded with spaces to its full 170 characters.
    EXPECT_EQ(f.txtAddInform.size(), 170);
    EXPECT_TRUE(f.txtAddInform.startsWith("note "));
    EXPECT_EQ(f.lblLineSpeed, "100");
    // A line speed of 0 is shown as 100 and is also written back into the settings.
    EXPECT_EQ(o.LineSpeed, 100);
    EXPECT_EQ(f.lblLineLength, "4321");
    EXPECT_EQ(f.lblSampleTime, "1s");
    // Sample-count index 2 shows 4000; the last test shows index 0 as 8000.
    EXPECT_EQ(f.lblTotalSamples, "4000");
    // Settings zones count from 1 and label slots from 0: zone 1's 245.6 shows as "246" in slot 0.
    EXPECT_EQ(f.lblUpper[0], "246");
    EXPECT_EQ(f.lblLength[0], "350");
    // A ZoneCountMinus1 of 0 leaves only the first zone's values visible.
    EXPECT_TRUE(f.zoneValueVisible[0]);
    EXPECT_FALSE(f.zoneValueVisible[1]);
    EXPECT_FALSE(f.zoneValueVisible[23]);
}

TEST(FactoryFieldsLoad, FieldsWrittenBeforeTheWindowIsShownAreKept) {
    TestState ts;
    // Writes through the reference the first load hands back.
    FactoryWindowFields(ts.s()).lblTotalSamples = QStringLiteral("500");
    ts.s().Options.SampleCountIdx = 0;
    EXPECT_EQ(FactoryWindowFields(ts.s()).lblTotalSamples, "500"); // no second load
    FactoryWindowClosed(ts.s());
    // Once closed, the next call loads again and picks up the count index 0 set above.
    EXPECT_EQ(FactoryWindowFields(ts.s()).lblTotalSamples, "8000");
}
