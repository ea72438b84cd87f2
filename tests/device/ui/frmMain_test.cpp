/*
 * Tests open the factory window through ShowFactoryWindow on a TestState whose options the fixture
 * fills, then check the labels, channel boxes, zone columns, menus and toolbar it shows. They also
 * check which toolbar keys call hooks in the device state, which open child windows under the
 * owner, and which report themselves missing through the scripted dialogs. The window shares its
 * FactoryFields with the state. Fields written while it is hidden show when it opens, and
 * FactoryFieldsWritten pushes later writes. Closing clears the fields, so a reopen loads from the
 * options again.
 */
#include "device/factory_fields.h"
#include "device/ui/frmCalib.h"
#include "device/ui/frmChecker.h"
#include "device/ui/frmMain.h"
#include "device/ui/frmRS232.h"
#include "model/app_state.h"
#include "support/test_state.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// Every test starts from model 1 with six channels and one zone, so the labels expected below
// follow from these values.
struct FactoryWindow : ::testing::Test {
    TestState t;
    QWidget owner; // stands for the graph window
    AppState& s() { return t.s(); }
    void SetUp() override {
        OptionsRecord& o = s().Options;
        o.PcbModel = 1;
        s().PcbChannelCount = 6;
        o.ChannelMask = QStringLiteral("11111100");
        o.SampleTimeIdx = 2;
        o.SampleCountIdx = 0;
        // The blanks after the name are dropped on the label, which reads "ACME".
        o.Customer = QStringLiteral("ACME      ");
        o.AddInform = QStringLiteral("note");
        // A speed of 0 is shown as 100 and written back to the options as 100.
        o.LineSpeed = 0;
        o.LineLength = 2400;
        o.ZoneCountMinus1 = 0; // one zone
        // Zone 1 of the array feeds the window's first upper label, rounded: 245.6 is shown as
        // "246".
        o.ZoneUpperTemp[1] = 245.6f;
    }
    // Deletes the factory window and the windows it opened under the owner, so no test sees
    // another's windows through findChildren.
    void TearDown() override {
        for (QWidget* w : owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete w;
    }
    QStringList menuTexts(QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << a->text();
        return out;
    }
};
} // namespace

TEST_F(FactoryWindow, ShowsTheSettingsAsTheFieldsHoldThem) {
    frmMain* w = ShowFactoryWindow(s(), &owner);
    EXPECT_EQ(w->windowTitle(), "Tavo Ruroderu                      *** Factory Informations  ***");
    EXPECT_EQ(w->lblCustomer->text(), "ACME");
    EXPECT_EQ(w->txtAddInform->toPlainText().size(), 170); // kept as stored
    EXPECT_EQ(w->lblLineSpeed->text(), "100");
    EXPECT_EQ(s().Options.LineSpeed, 100);
    EXPECT_EQ(w->lblLineLength->text(), "2400");
    EXPECT_EQ(w->lblSampleTime->text(), "0.5s");
    EXPECT_EQ(w->lblTotalSamples->text(), "8000");
    // Six channels enabled by the mask tick six boxes, 0 to 3 and then 8 and 9, so a box index is
    // not the channel number alone.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(w->sschkChannel[size_t(k)]->isChecked(), k < 4 || k >= 8) << k;
    EXPECT_EQ(w->lblUpper[0]->text(), "246");
    EXPECT_TRUE(w->lblUpper[0]->isVisible());
    // With ZoneCountMinus1 at 0, only the first zone's value labels are visible.
    EXPECT_FALSE(w->lblUpper[1]->isVisible());
    EXPECT_FALSE(w->lblLength[23]->isVisible());
    EXPECT_TRUE(w->lblSensor[23]->isVisible()); // the zone heads stay
    EXPECT_FALSE(w->Timer1.isActive());
}

TEST_F(FactoryWindow, MenusAndToolbarAsDesigned) {
    frmMain* w = ShowFactoryWindow(s(), &owner);
    const QList<QAction*> bar = w->menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), "User-Options");
    EXPECT_EQ(menuTexts(bar[0]->menu()), QStringList({"Product Informations", "Exit"}));
    EXPECT_EQ(bar[1]->text(), "System-Options");
    EXPECT_EQ(menuTexts(bar[1]->menu()), QStringList({"Program Checker", "Calibration Setting"}));
    EXPECT_EQ(bar[2]->text(), "Configurations");
    EXPECT_EQ(menuTexts(bar[2]->menu()), QStringList({"Serial Port"}));
    // The calibration entry is greyed, while the checker entry stays usable.
    EXPECT_FALSE(w->mnuOptionsCalib->isEnabled());
    EXPECT_TRUE(w->mnuOptionsChecker->isEnabled());

    QStringList keys, tips;
    for (QAction* a : w->Toolbar1->actions()) {
        keys << a->objectName();
        tips << a->toolTip();
    }
    EXPECT_EQ(keys, QStringList({"btnProductInform", "btnProgChecker", "btnConfig", "btnExit"}));
    EXPECT_EQ(tips,
              QStringList({"Product Informations", "Program Checker", "Serial Port", "Exit"}));
}

// Each key passes the factory window to its hook as the opener.
TEST_F(FactoryWindow, KeysOpenTheirWindowsOrSayTheyAreMissing) {
    frmMain* w = ShowFactoryWindow(s(), &owner);
    int inform = 0, spec = 0;
    // Every key names the factory window as the opener its window stays with.
    s().Device.FactoryHooks.showProductInform = [&inform, w](QWidget* opener) {
        EXPECT_EQ(opener, w);
        ++inform;
    };
    s().Device.FactoryHooks.showPwiOptions = [&spec, w](QWidget* opener) {
        EXPECT_EQ(opener, w);
        ++spec;
    };
    w->Toolbar1_ButtonClick("btnProductInform");
    w->mnuOptionsInform->trigger();
    EXPECT_EQ(inform, 2);
    // The btnSpec key goes to the showPwiOptions hook.
    w->Toolbar1_ButtonClick("btnSpec");
    EXPECT_EQ(spec, 1);

    w->Toolbar1_ButtonClick("btnProgChecker");
    // Windows opened by the keys are looked up under the owner rather than under the factory
    // window.
    auto checkers = owner.findChildren<frmChecker*>();
    ASSERT_EQ(checkers.size(), 1);
    EXPECT_TRUE(checkers[0]->isVisible());
    // The menu entry finds the open checker window instead of creating a second one.
    w->mnuOptionsChecker->trigger(); // brings the same window forward
    EXPECT_EQ(owner.findChildren<frmChecker*>().size(), 1);

    w->Toolbar1_ButtonClick("btnConfig");
    ASSERT_EQ(owner.findChildren<frmRS232*>().size(), 1);
    // The serial port window opens modeless.
    EXPECT_FALSE(owner.findChildren<frmRS232*>()[0]->isModal());

    // Calibration is reachable only through its (greyed) entry's command.
    EXPECT_TRUE(owner.findChildren<frmCalib*>().isEmpty());
    w->mnuOptionsCalib_Click();
    EXPECT_EQ(owner.findChildren<frmCalib*>().size(), 1);

    // Until the hooks below are set, the Excel and Tavo keys only post a message each.
    EXPECT_TRUE(t.dialogs->asked().empty());
    w->Toolbar1_ButtonClick("btnExcelConv");
    w->Toolbar1_ButtonClick("btnTavo");
    auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "Convert to Excel Data is not available in this version !");
    EXPECT_EQ(m[1].text, "Tavo Options is not available in this version !");

    int excel = 0, tavo = 0;
    s().Device.FactoryHooks.showExcelConvert = [&excel, w](QWidget* opener) {
        EXPECT_EQ(opener, w);
        ++excel;
    };
    s().Device.FactoryHooks.showTavoOptions = [&tavo, w](QWidget* opener) {
        EXPECT_EQ(opener, w);
        ++tavo;
    };
    // With their hooks set, the same keys call them instead of posting messages.
    w->Toolbar1_ButtonClick("btnExcelConv");
    w->Toolbar1_ButtonClick("btnTavo");
    EXPECT_EQ(excel, 1);
    EXPECT_EQ(tavo, 1);
}

// Keys are compared exactly: a lowercase or uppercase form, an unknown key, an empty one or a
// trailing blank all leave the window open and ask nothing.
TEST_F(FactoryWindow, OtherKeysDoNothingAndCaseCounts) {
    QPointer<frmMain> w = ShowFactoryWindow(s(), &owner);
    for (const char* key : {"btnexit", "BTNEXIT", "btnFactory", "", "btnExit "})
        w->Toolbar1_ButtonClick(QString::fromLatin1(key));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(t.dialogs->asked().empty());
    w->Toolbar1_ButtonClick("btnExit");
    EXPECT_FALSE(w->isVisible());
}

// The save, save-as and open keys each raise their dialog, in the order clicked.
TEST_F(FactoryWindow, OlderFileKeysRunTheirCommands) {
    frmMain* w = ShowFactoryWindow(s(), &owner);
    w->Toolbar1_ButtonClick("btnSave");
    w->Toolbar1_ButtonClick("btnSaveAs");
    w->Toolbar1_ButtonClick("btnOpen"); // cancelled
    const auto asked = t.dialogs->asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].message.title, "File Save");
    EXPECT_EQ(asked[1].message.title, "File Save As");
    EXPECT_EQ(asked[2].kind, ScriptedDialogService::Kind::OpenFile);
}

// A second call returns the open window and does not reload it, so the changed customer is not
// shown.
TEST_F(FactoryWindow, ReopeningBringsTheSameWindowForwardWithoutLoadingAgain) {
    frmMain* w = ShowFactoryWindow(s(), &owner);
    s().Options.Customer = QStringLiteral("Other");
    EXPECT_EQ(ShowFactoryWindow(s(), &owner), w);
    EXPECT_EQ(w->lblCustomer->text(), "ACME");
}

TEST_F(FactoryWindow, FieldsWrittenWhileHiddenAreShownAsWritten) {
    // The fields can be written before the window exists, and those written values win over what
    // the options would give.
    FactoryFields& f = FactoryWindowFields(s()); // a download wrote before the window opened
    f.lblTotalSamples = QStringLiteral("500");
    s().Options.SampleCountIdx = 1;
    frmMain* w = ShowFactoryWindow(s(), &owner);
    EXPECT_EQ(w->lblTotalSamples->text(), "500");
    // Later writes show at once.
    f.lblTotalSamples = QStringLiteral("1000");
    // A write to the fields reaches an open window only through this call.
    FactoryFieldsWritten(s());
    EXPECT_EQ(w->lblTotalSamples->text(), "1000");
}

TEST_F(FactoryWindow, ClosingDiscardsTheFields) {
    QPointer<frmMain> w = ShowFactoryWindow(s(), &owner);
    FactoryWindowFields(s()).lblCustomer = QStringLiteral("Written");
    w->mnuExit->trigger();
    EXPECT_FALSE(s().Device.Factory.Loaded);
    EXPECT_FALSE(s().Device.FactoryViewRefresh);
    // Closing deletes the window later, so posted deletions are flushed before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    frmMain* again = ShowFactoryWindow(s(), &owner);
    EXPECT_EQ(again->lblCustomer->text(), "ACME");
}

TEST_F(FactoryWindow, Timer1TickOnlyMarksATimeOut) {
    frmMain* w = ShowFactoryWindow(s(), &owner);
    w->Timer1.start();
    // Emits the timer's timeout signal at once, so the test does not wait for a real interval.
    QMetaObject::invokeMethod(&w->Timer1, "timeout"); // what a tick would do
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_TRUE(s().Device.ReplyTimedOut);
}
