// Every window the program opens, opened as a user opens it: it stays on screen with the window
// whose command opened it, its texts read whole, no button looks like its default and Enter in its
// boxes presses none of them, Enter and a double-click in its lists do what a click does, its
// lists keep the ends of names in sight, a box that takes no typing looks so and Escape closes it
// (Factory Informations, Product Informations, Program Checker, Calibration and the graph's pop-up
// once stayed open). These cases run again on screens of 1366x768 and 1920x1080
// (tests/CMakeLists.txt).

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "device/ui/frmMain.h"
#include "live/live_run.h"
#include "live/ui/frmRealDisplay.h"
#include "platform/ui/panel_widgets.h"
#include "support/test_state.h"
#include "support/ui/window_checks.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

// Enter in each text box `window` shows, as a user presses it after typing, presses none of its
// buttons: Qt gives a dialog a default button (its first), which Enter in a box would press, such
// as "Set Default Value(#1)" over the figures just typed, or Start beside the file name.
::testing::AssertionResult EnterInABoxPressesNoButton(QWidget& window) {
    QStringList pressed;
    QList<QMetaObject::Connection> watching;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        watching << QObject::connect(b, &QPushButton::clicked, b,
                                     [&pressed, b] { pressed << b->text(); });
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
            continue;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        if (!pressed.isEmpty())
            break;
    }
    for (const QMetaObject::Connection& c : watching)
        QObject::disconnect(c);
    if (pressed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "Enter in a box pressed " << pressed.join(QStringLiteral(", ")).toStdString();
}

QStringList boxTexts(const QWidget& window) {
    QStringList texts;
    for (const QLineEdit* box : window.findChildren<QLineEdit*>())
        texts << box->objectName() + u'=' + box->text();
    return texts;
}

// Enter on a row of a list, and a double-click on it, do at least what a click on it does: each
// leaves the window's boxes as a click on that row leaves them (a list whose click gives a name
// gives it on Enter too, for a user who moves along it with the arrow keys), and neither presses
// a button. The folder lists are left out: Enter there enters the folder.
::testing::AssertionResult ListsTakeEnterAndDoubleClickAsAClick(QWidget& window) {
    QStringList faults;
    QStringList pressed;
    QList<QMetaObject::Connection> watching;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        watching << QObject::connect(b, &QPushButton::clicked, b,
                                     [&pressed, b] { pressed << b->text(); });
    const auto click = [](QListWidget& list, int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualItemRect(list.item(row)).center());
    };
    for (QListWidget* list : window.findChildren<QListWidget*>()) {
        if (!list->isVisible() || !list->isEnabled() || list->count() < 2 ||
            list->objectName() == QLatin1String("Dir1"))
            continue;
        const int last = list->count() - 1;
        const std::pair<const char*, void (*)(QListWidget&, int)> gestures[] = {
            {"Enter", PressEnterOn}, {"a double-click", DoubleClickOn}};
        for (const auto& [gesture, on] : gestures) {
            if (!window.isVisible() || list->count() <= last)
                break;
            click(*list, 0);
            on(*list, last);
            const QStringList after = boxTexts(window);
            if (!window.isVisible() || list->count() <= last)
                break;
            click(*list, last);
            if (boxTexts(window) != after)
                faults << QStringLiteral("%1 on %2 in %3 leaves %4, a click %5")
                              .arg(QString::fromLatin1(gesture), list->item(last)->text(),
                                   list->objectName(), after.join(u' '),
                                   boxTexts(window).join(u' '));
        }
    }
    for (const QMetaObject::Connection& c : watching)
        QObject::disconnect(c);
    if (!pressed.isEmpty())
        faults << QStringLiteral("pressed ") + pressed.join(QStringLiteral(", "));
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QStringLiteral("; ")).toStdString();
}

// What every window is held to as the user meets it.
void expectWindowRules(QWidget& w) {
    EXPECT_TRUE(ReadsCleanly(w));
    EXPECT_TRUE(EnterInABoxPressesNoButton(w));
    EXPECT_TRUE(NoButtonLooksDefault(w));
    EXPECT_TRUE(BoxesThatTakeNoTypingLookSo(w));
    EXPECT_TRUE(ListNamesKeepTheirEnds(w));
    EXPECT_TRUE(ListsTakeEnterAndDoubleClickAsAClick(w));
}

struct Opening {
    const char* command;
    const char* window;
    bool fromFactory; // opened by the factory window's command, else by the graph window's
    std::function<void(frmGraph&, frmMain*)> run;
};

struct WindowRules : ::testing::Test {
    TestState t;
    std::unique_ptr<frmGraph> g;
    const Opening* opening = nullptr; // the row being checked
    QWidget* opener = nullptr;
    bool modalSeen = false;

    void SetUp() override {
        // A last data folder as long as the settings keep one, as the windows must show it, with
        // runs and projects for their lists: names that differ at their ends alone among them.
        const QString folder = t.dir.makeLongestRecordFolder();
        t.s().Options.DataDir = folder;
        for (const char* name :
             {"TV01_K42HXZ_PCB_Ref_240311_0915.qpx", "TV01_K42HXZ_PCB_Ref_240311_0915_Sim.qpx",
              "TV02_K42HXZ_PCB_Ref_240312_1010.qpx", "TV01_K42HXZ_Tavo_240311_0920.qpx",
              "TV02_K42HXZ_Tavo_240312_1020.qpx", "Line3.prj", "Line4.prj"})
            QFile(QDir(folder).filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
        g = std::make_unique<frmGraph>(t.s());
        g->Timer1.stop();
        g->Timer2_Timer();
        g->showMaximized();
        // A modal window is checked while it is up, as the user sees it.
        for (int i = 0; i < 64; ++i)
            t.dialogs->answerModal([this](QDialog& d) {
                d.show();
                if (opening) {
                    EXPECT_EQ(d.objectName(), QString::fromLatin1(opening->window));
                }
                if (opener) {
                    EXPECT_TRUE(StaysWith(d, *opener));
                }
                expectWindowRules(d);
                // The live-run window's status changes as a run goes on: every text it shows
                // reads whole.
                if (auto* live = dynamic_cast<frmRealDisplay*>(&d))
                    for (const char* text : live::status::All) {
                        live->status(QString::fromLatin1(text));
                        EXPECT_TRUE(ReadsCleanly(d)) << text;
                    }
                EXPECT_TRUE(ClosesOnEscape(d));
                modalSeen = true;
                return int(QDialog::Rejected);
            });
    }
    // Opens a window as the row says; a non-modal one is checked once its command has returned.
    void check(const Opening& o) {
        SCOPED_TRACE(o.command);
        frmMain* factory = o.fromFactory ? ShowFactoryWindow(t.s(), g.get()) : nullptr;
        opening = &o;
        opener = factory ? static_cast<QWidget*>(factory) : g.get();
        modalSeen = false;
        o.run(*g, factory);
        if (!modalSeen) {
            QWidget* w = shownWindow(QString::fromLatin1(o.window));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(StaysWith(*w, *opener));
            expectWindowRules(*w);
            // Escape closes every window as its close box does: a dialog's Cancel.
            const QPointer<QWidget> open(w);
            EXPECT_TRUE(ClosesOnEscape(*w));
            if (open)
                open->close();
        }
        if (factory)
            factory->close();
        opening = nullptr;
        opener = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(WindowRules, TheGraphWindowReadsWhole) {
    EXPECT_TRUE(ReadsCleanly(*g));
}

// Its buttons too: none looks like a default, and one with the focus takes Enter.
TEST_F(WindowRules, NoButtonOfTheGraphWindowLooksDefault) {
    for (QAbstractButton* view : std::initializer_list<QAbstractButton*>{g->OptTavo, g->OptPWI}) {
        view->click();
        EXPECT_TRUE(NoButtonLooksDefault(*g));
    }
}

// Each view, and the PWI panel laid over the two views that show it on request: no caption is
// left half covered.
TEST_F(WindowRules, EveryViewReadsWholeWithAndWithoutThePwiPanel) {
    struct View {
        const char* name;
        std::function<QAbstractButton*(frmGraph&)> option;
        std::function<QPushButton*(frmGraph&)> viewPwi; // null: the view has no such toggle
    };
    const View views[] = {
        {"Time Analysis", [](frmGraph& w) { return w.OptCursorInform; }, nullptr},
        {"Full Tavo", [](frmGraph& w) { return w.OptTavo; },
         [](frmGraph& w) { return w.ssframeTavo->sscmdViewPWI; }},
        {"Tavo PWI", [](frmGraph& w) { return w.OptPWI; }, nullptr},
        {"Temp Zone", [](frmGraph& w) { return w.OptTempZone; }, nullptr},
        {"Simulation", [](frmGraph& w) { return w.OptSimulation; },
         [](frmGraph& w) { return w.ssframeSimulation->sscmdSimViewPWI; }},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        v.option(*g)->click();
        EXPECT_TRUE(ReadsCleanly(*g));
        if (!v.viewPwi)
            continue;
        v.viewPwi(*g)->click();
        EXPECT_TRUE(ReadsCleanly(*g)) << "with the PWI panel shown";
        v.viewPwi(*g)->click();
    }
}

// The Temp Zone table shows its widest figures whole in every column: a caldro time of four
// digits (a long soak, or a slow sampling) was once cut in its column, narrower than the others
// for the upper box it hides.
TEST_F(WindowRules, TheTempZoneTableShowsItsWidestFiguresWhole) {
    // The window as the smallest screen it is laid out for shows it, on a smaller one too.
    const QSize screen = QApplication::primaryScreen()->size();
    if (screen.width() < 1366 || screen.height() < 768) {
        g->setWindowState(Qt::WindowNoState);
        g->resize(1366, 740);
    }
    g->OptTempZone->click();
    TempZonePanel& z = *g->ssframeTempZone;
    for (size_t c = 0; c < 8; ++c) {
        for (size_t k = 0; k < 5; ++k) {
            z.lblTSec[k][c]->setText(QStringLiteral("8888.8"));
            z.lblTSlope[k][c]->setText(QStringLiteral("+88.8"));
        }
        z.lblMaxRise[c]->setText(QStringLiteral("+88.88"));
        z.lblMaxFall[c]->setText(QStringLiteral("-88.88"));
        z.lblPeakT[c]->setText(QStringLiteral("888.8"));
    }
    QApplication::processEvents();
    EXPECT_TRUE(ReadsCleanly(*g));
}

// The Simulation view's grid shows every fan value a recipe can hold whole, in every column: the
// settings keep a fan in 16 bits, and Product Informations takes up to 32767, which the boxes once
// showed as "2767". The grid still leaves the speed change and the commands their room.
TEST_F(WindowRules, TheSimulationGridShowsEveryFanValueWhole) {
    const QSize screen = QApplication::primaryScreen()->size();
    if (screen.width() < 1366 || screen.height() < 768) {
        g->setWindowState(Qt::WindowNoState);
        g->resize(1366, 740);
    }
    OptionsRecord& o = t.s().Options;
    o.ZoneCountMinus1 = 15;
    for (int z = 1; z <= 16; ++z) {
        o.FanTop[z] = 32767;
        o.FanBottom[z] = -32768;
        o.ZoneUpperTemp[z] = 999;
        o.ZoneLowerTemp[z] = 999;
    }
    g->OptSimulation->click();
    QApplication::processEvents();
    tavo::SimulationView& v = *g->ssframeSimulation;
    for (size_t z = 0; z < 16; ++z) {
        SCOPED_TRACE(z + 1);
        ASSERT_EQ(v.txtFanTopSZ[z]->text(), "32767");
        ASSERT_EQ(v.txtFanBotSZ[z]->text(), "-32768");
        for (const QLineEdit* box :
             {v.txtFanTopSZ[z], v.txtTopSZ[z + 16], v.txtBotSZ[z + 16], v.txtFanBotSZ[z]}) {
            EXPECT_TRUE(ShowsItsTextWhole(*box));
            const QRect at(box->mapTo(&v, QPoint(0, 0)), box->size());
            EXPECT_TRUE(v.rect().contains(at)) << box->objectName().toStdString();
        }
    }
    EXPECT_TRUE(ReadsCleanly(*g));
    // "View PWI" lays the PWI panel over the whole recipe, not over a part of a box.
    v.sscmdSimViewPWI->click();
    EXPECT_TRUE(ReadsCleanly(*g)) << "with the PWI panel shown";
    const QRect pwi(g->ssframePWI->mapTo(g.get(), QPoint(0, 0)), g->ssframePWI->size());
    for (const QLineEdit* box : v.findChildren<QLineEdit*>()) {
        const QRect at(box->mapTo(g.get(), QPoint(0, 0)), box->size());
        if (box->isVisibleTo(&v) && !box->objectName().isEmpty()) {
            EXPECT_TRUE(pwi.contains(at)) << box->objectName().toStdString();
        }
    }
}

TEST_F(WindowRules, EveryWindowStaysWithItsOpenerAndReadsWhole) {
    const Opening openings[] = {
        {"Factory", "frmMain", false, [](frmGraph& w, frmMain*) { w.mnuFactory->trigger(); }},
        {"Set Color", "frmColor", false,
         [](frmGraph& w, frmMain*) { w.mnuGraphCompare->trigger(); }},
        {"Set Print White-Black", "frmStyle", false,
         [](frmGraph& w, frmMain*) { w.mnuLineStyle->trigger(); }},
        {"Convert to Excel Data", "frmExcelConvert", false,
         [](frmGraph& w, frmMain*) { w.mnuFileExcelConv->trigger(); }},
        {"Real Display", "frmRealDisplay", false,
         [](frmGraph& w, frmMain*) { w.mnuMeasureReal->trigger(); }},
        {"Memory Store (hidden)", "frmNormalDisplay", false,
         [](frmGraph& w, frmMain*) { w.mnuMeasurememory_Click(); }},
        {"the graph's pop-up", "frmPopUpMenu", false,
         [](frmGraph& w, frmMain*) { w.mnuPopup_Click(); }},
        {"Zone Table (hidden)", "frmZoneDisplayX", false,
         [](frmGraph& w, frmMain*) { w.SSCommand1->click(); }},
        {"Tavo Options", "frmTavoOptions", false,
         [](frmGraph& w, frmMain*) { w.ssframeTavo->SSCommand12->click(); }},
        {"PWI Options", "frmSpec", false,
         [](frmGraph& w, frmMain*) { w.ssframeTavo->sscmdPWIOptions->click(); }},
        {"Project", "frmLoadProject", false,
         [](frmGraph& w, frmMain*) { w.ssframeTavo->sscmdLoadProject->click(); }},
        {"Register Project", "frmRegisterModel", false,
         [](frmGraph& w, frmMain*) { w.ssframeTavo->sscmdRegisterModel->click(); }},
        {"1. Load Ref PCB", "frmTavoFileLoad", false,
         [](frmGraph& w, frmMain*) { w.ssframeTavo->sscmdLoadPCB->click(); }},
        {"Load Original PCB Profile", "frmTavoFileLoad", false,
         [](frmGraph& w, frmMain*) { w.ssframeSimulation->sscmdLoadOrigPCB->click(); }},
        {"Run Ref PCB", "frmRealDisplay", false,
         [](frmGraph& w, frmMain*) { w.ssframeTavo->sscmdRunRefPCB->click(); }},
        {"Product Informations", "frmInform", true,
         [](frmGraph&, frmMain* f) { f->mnuOptionsInform->trigger(); }},
        {"Program Checker", "frmChecker", true,
         [](frmGraph&, frmMain* f) { f->mnuOptionsChecker->trigger(); }},
        {"Serial Port", "frmRS232", true,
         [](frmGraph&, frmMain* f) { f->mnuConfigRS232->trigger(); }},
        {"Calibration Setting (greyed)", "frmCalib", true,
         [](frmGraph&, frmMain* f) { f->mnuOptionsCalib_Click(); }},
        {"PWI Options key", "frmSpec", true,
         [](frmGraph&, frmMain* f) { f->Toolbar1_ButtonClick(QStringLiteral("btnSpec")); }},
        {"Tavo Options key", "frmTavoOptions", true,
         [](frmGraph&, frmMain* f) { f->Toolbar1_ButtonClick(QStringLiteral("btnTavo")); }},
        {"Convert to Excel key", "frmExcelConvert", true,
         [](frmGraph&, frmMain* f) { f->Toolbar1_ButtonClick(QStringLiteral("btnExcelConv")); }},
    };
    for (const Opening& o : openings)
        check(o);
}

TEST_F(WindowRules, AWindowOpenedByTheGraphWindowAndThenByTheFactoryWindowMovesToIt) {
    g->ssframeTavo->SSCommand12->click();
    QWidget* options = shownWindow(QStringLiteral("frmTavoOptions"));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(StaysWith(*options, *g));
    frmMain* factory = ShowFactoryWindow(t.s(), g.get());
    factory->Toolbar1_ButtonClick(QStringLiteral("btnTavo"));
    EXPECT_EQ(shownWindow(QStringLiteral("frmTavoOptions")), options);
    EXPECT_TRUE(StaysWith(*options, *factory));
}

// The rule itself: a text is cut as much by a panel's edge further out as by its own holder's.
// A grid larger than the frame that shows it once passed with its last row sliced in half by
// the frame, and the rows below hidden, since each text lay inside its own holder.
// The file line runs under the graph and the legend both, to the window's right edge: a long
// file name is not cut in its middle while the window has room to its right. On a 1366x768 screen
// a name of 56 characters, wide capitals among them, reads whole with the start of its folder.
TEST_F(WindowRules, ALongFileNameTakesTheWholeWidthOfTheWindow) {
    QApplication::processEvents();
    const QRect battery(g->lblBatVolt->mapTo(g.get(), QPoint(0, 0)), g->lblBatVolt->size());
    EXPECT_GE(battery.right(), g->width() - 16) << battery.right() << " of " << g->width();

    const QString name =
        QStringLiteral("MWMW_K42HXZ_PCB_Ref_200519_1000_MOUNT_WOODWARD_LINE_M.qpx");
    ASSERT_EQ(name.size(), 57); // 56 characters before the last of the extension
    const QString folder = t.path(QStringLiteral("line-three/runs-of-may"));
    QDir().mkpath(folder);
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch)
        set->Channels[ch].fillSamples(SampleNone);
    const QString path = QDir(folder).filePath(name);
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    t.dialogs->answerFile(path);
    g->mnuFileOpen_Click();
    QApplication::processEvents();
    if (g->width() >= 1300) {
        const QString shown = g->lblFileName->shownText();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/") + name)) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/"))) << shown.toStdString();
    }
}

TEST(TextRule, ATextSlicedOrHiddenByAPanelEdgeFurtherOutIsAFault) {
    QWidget window;
    window.resize(300, 200);
    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(10, 10, 200, 60);
    auto* grid = new QWidget(panel);
    grid->setGeometry(0, 0, 200, 120);
    auto* whole = new QLabel(QStringLiteral("TOP"), grid);
    whole->setGeometry(0, 10, 40, 20);
    auto* sliced = new QLabel(QStringLiteral("BOT"), grid);
    sliced->setGeometry(0, 50, 40, 20);
    auto* hidden = new QLabel(QStringLiteral("Cur PCB"), grid);
    hidden->setGeometry(0, 90, 80, 20);
    window.show();
    const std::vector<QString> faults = TextFaults(window);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "QLabel \"BOT\" runs out of panel \"\"");
    EXPECT_EQ(faults[1], "QLabel \"Cur PCB\" runs out of panel \"\"");
}
