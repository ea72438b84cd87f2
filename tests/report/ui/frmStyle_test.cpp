/*
 * Drives the window that sets the print line styles and the white-black switch, through its
 * controls, and checks both the in-memory options and options.cfg. Each TestState gives the window
 * its own state and folder. storedOptions reads options.cfg back into a record so that a test can
 * compare what OK wrote with what memory holds. Control row k shows and sets PrintLineStyle[k +
 * 1], so cboStyle[3] carries slot 4.
 */
#include "model/app_state.h"
#include "model/options_record.h"
#include "platform/ui/picture_box.h"
#include "report/ui/frmStyle.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// A missing file or one shorter than a record leaves a default-built record, so a test that
// expects nothing written can still call this.
OptionsRecord storedOptions(const TestState& t) {
    const QByteArray b = t.readFile(QStringLiteral("options.cfg"));
    OptionsRecord o;
    if (b.size() >= OptionsRecord::RecordSize)
        decodeOptions(std::span(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())),
                      o);
    return o;
}
} // namespace

TEST(frmStyle, OpensWithTheStoredStylesAndTheirSamples) {
    TestState t;
    auto& o = t.s().Options;
    // Row 3 of the window shows this slot; style 3 is drawn dotted at width 1.
    o.PrintLineStyle[4] = 3;
    // The list has only six entries, 0 to 5, so 7 cannot be shown.
    o.PrintLineStyle[9] = 7;
    // -1 is the stored form of a ticked switch.
    o.PrintWhiteBlack = -1;
    frmStyle w(t.s(), nullptr);
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Tavo Ruroderu    *** Set White-Black for Printing ***"));
    EXPECT_EQ(w.cboStyle[3]->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w.picStyle[3]->DrawStyle, PictureBox::Dot);
    EXPECT_EQ(w.picStyle[3]->DrawWidth, 1);
    EXPECT_EQ(w.cboStyle[8]->currentText(), QStringLiteral("0"));
    EXPECT_EQ(o.PrintLineStyle[9], 0); // read as 0 and set back in memory
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_EQ(w.cboStyle[0]->count(), 6);
    // Sample widths by style index; style 3 drops back to width 1.
    const int widths[] = {1, 2, 3, 1, 4, 5};
    for (int st = 0; st < 6; ++st)
        EXPECT_EQ(w.picSample[st]->DrawWidth, widths[st]) << st;
    EXPECT_EQ(w.lblSensor[8]->text(), QStringLiteral("X-v"));
}

TEST(frmStyle, ChoosingAStyleRedrawsItsSampleAndCloseStoresNothing) {
    TestState t;
    t.s().Options.PrintLineStyle[10] = 1;
    frmStyle w(t.s(), nullptr);
    // Index 5 lands on slot 10, whose stored value must stay 1 because Close writes nothing.
    w.cboStyle[9]->setCurrentIndex(5);
    EXPECT_EQ(w.picStyle[9]->DrawWidth, 5);
    EXPECT_EQ(w.picStyle[9]->DrawStyle, PictureBox::Solid);
    w.sscmdExit->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(t.s().Options.PrintLineStyle[10], 1);
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("options.cfg"))));
}

TEST(frmStyle, OkStoresStylesSwitchAndStartTemperatureInOptionsCfg) {
    TestState t;
    t.s().Options.PrintLineStyle[9] = 7;
    t.s().Report.Window.StartTemp = QStringLiteral("235.5");
    frmStyle w(t.s(), nullptr);
    // Row 1 is slot 2, so 4 must appear in PrintLineStyle[2].
    w.cboStyle[1]->setCurrentIndex(4);
    w.Check1->setChecked(true);
    w.sscmdStore->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const OptionsRecord stored = storedOptions(t);
    EXPECT_EQ(stored.PrintLineStyle[2], 4);
    EXPECT_EQ(stored.PrintLineStyle[9], 0);
    EXPECT_EQ(stored.PrintWhiteBlack, -1);
    // The start temperature is kept in tenths: "235.5" becomes 2355.
    EXPECT_EQ(stored.StartTempX10, 2355);
    // After OK, memory and file hold the same record, including the 7 that was set back to 0.
    EXPECT_EQ(t.s().Options, stored);

    // A second window on the same state checks that an unticked switch is stored as 0.
    frmStyle again(t.s(), nullptr);
    again.Check1->setChecked(false);
    again.sscmdStore->click();
    EXPECT_EQ(storedOptions(t).PrintWhiteBlack, 0);
}

TEST(frmStyle, OkRefusesAStartTemperatureBeyondItsFieldAndStoresNothing) {
    TestState t;
    // The field holds -32768 to 32767 tenths, which is the range the message quotes.
    t.s().Report.Window.StartTemp = QStringLiteral("4000"); // 40000 tenths do not fit 16 bits
    const OptionsRecord before = t.s().Options;
    frmStyle w(t.s(), nullptr);
    w.cboStyle[0]->setCurrentIndex(2);
    w.sscmdStore->click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text,
              QStringLiteral("Start Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C"));
    EXPECT_EQ(t.s().Options, before);
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("options.cfg"))));
}

TEST(frmStyle, AFailedSettingsWriteIsReportedAndTheRecordKept) {
    TestState t;
    // A folder where options.cfg should be: the file cannot be replaced.
    ASSERT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("options.cfg")));
    const OptionsRecord before = t.s().Options;
    frmStyle w(t.s(), nullptr);
    w.cboStyle[0]->setCurrentIndex(2);
    w.sscmdStore->click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].icon, dlg::Icon::Critical);
    EXPECT_EQ(t.s().Options, before);
}

// REPORT_SHOT_OUT names a folder that keeps a picture of the window for a look.
TEST(frmStyle, RendersEveryRowWithItsSample) {
    TestState t;
    t.s().Options.PrintLineStyle[4] = 3;
    t.s().Options.PrintLineStyle[10] = 5;
    frmStyle w(t.s(), nullptr);
    // The image size is in device pixels, hence the scaling by the pixel ratio.
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), w.size() * w.devicePixelRatio());
    const QString keep = qEnvironmentVariable("REPORT_SHOT_OUT");
    if (!keep.isEmpty())
        shot.save(QDir(keep).filePath(QStringLiteral("frmStyle.png")));
    // Every sample and list lies inside the window.
    for (int k = 0; k < 10; ++k) {
        // Ten rows, one for each of slots 1 to 10.
        EXPECT_TRUE(w.rect().contains(w.picStyle[k]->geometry()));
        EXPECT_TRUE(w.rect().contains(w.cboStyle[k]->geometry()));
    }
}
