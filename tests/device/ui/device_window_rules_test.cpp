// The factory window and the windows it opens stay with their opener on screen and read whole.

#include "device/ui/frmCalib.h"
#include "device/ui/frmChecker.h"
#include "device/ui/frmMain.h"
#include "device/ui/frmNormalDisplay.h"
#include "device/ui/frmRS232.h"
#include "support/test_state.h"
#include "support/ui/window_checks.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct DeviceWindowRules : ::testing::Test {
    TestState t;
    QWidget graph; // stands for the graph window, which keeps the windows alive
    AppState& s() { return t.s(); }
    void SetUp() override {
        graph.setObjectName(QStringLiteral("frmGraph"));
        graph.resize(1000, 700);
        graph.show();
    }
    void TearDown() override {
        for (QWidget* w : graph.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete w;
    }
    template <class W> W* shown() {
        for (W* w : graph.findChildren<W*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                return w;
        return nullptr;
    }
};

struct FactoryCommand {
    const char* name;
    std::function<void(frmMain&)> run;
    std::function<QWidget*(DeviceWindowRules&)> opened;
};
} // namespace

TEST_F(DeviceWindowRules, TheFactoryWindowStaysAboveTheGraphWindowAndReadsWhole) {
    frmMain* factory = ShowFactoryWindow(s(), &graph);
    EXPECT_TRUE(StaysWith(*factory, graph));
    EXPECT_TRUE(ReadsCleanly(*factory));
    // A second "Factory" brings the same window forward, still with the graph window.
    EXPECT_EQ(ShowFactoryWindow(s(), &graph), factory);
    EXPECT_TRUE(StaysWith(*factory, graph));
}

TEST_F(DeviceWindowRules, WindowsOpenedFromTheFactoryWindowStayWithItAndReadWhole) {
    const FactoryCommand commands[] = {
        {"Program Checker", [](frmMain& f) { f.mnuOptionsChecker->trigger(); },
         [](DeviceWindowRules& r) -> QWidget* { return r.shown<frmChecker>(); }},
        {"Serial Port", [](frmMain& f) { f.mnuConfigRS232->trigger(); },
         [](DeviceWindowRules& r) -> QWidget* { return r.shown<frmRS232>(); }},
        {"Calibration Setting (greyed in the menu)", [](frmMain& f) { f.mnuOptionsCalib_Click(); },
         [](DeviceWindowRules& r) -> QWidget* { return r.shown<frmCalib>(); }},
    };
    for (const FactoryCommand& c : commands) {
        SCOPED_TRACE(c.name);
        frmMain* factory = ShowFactoryWindow(s(), &graph);
        c.run(*factory);
        QWidget* w = c.opened(*this);
        ASSERT_NE(w, nullptr);
        // The graph window keeps it alive (an operation may outlast the factory window), but on
        // screen it stays with the factory window that opened it.
        EXPECT_EQ(w->parentWidget(), &graph);
        EXPECT_TRUE(StaysWith(*w, *factory));
        EXPECT_TRUE(ReadsCleanly(*w));
        w->close();
    }
}

TEST_F(DeviceWindowRules, AWindowOpenedAgainFromANewFactoryWindowMovesToIt) {
    QPointer<frmMain> first = ShowFactoryWindow(s(), &graph);
    first->mnuOptionsChecker->trigger();
    frmChecker* checker = shown<frmChecker>();
    ASSERT_NE(checker, nullptr);
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    // The factory window's close leaves the programming window open, and a new factory window
    // that asks for it again gets the same window, now with itself.
    ASSERT_TRUE(checker->isVisible());
    frmMain* second = ShowFactoryWindow(s(), &graph);
    second->mnuOptionsChecker->trigger();
    EXPECT_EQ(shown<frmChecker>(), checker);
    EXPECT_TRUE(checker->isVisible());
    EXPECT_TRUE(StaysWith(*checker, *second));
}

TEST_F(DeviceWindowRules, TheDownloadWindowBelongsToItsOpenerAndReadsWhole) {
    bool checked = false;
    t.dialogs->answerModal([&](QDialog& d) {
        EXPECT_TRUE(OpenedByAndReadsCleanly(d, graph));
        // The widest texts the download's status line shows.
        auto& w = static_cast<frmNormalDisplay&>(d);
        for (const char* status : {"Rx... 100%", "Store End!", "Rx End!"}) {
            w.lblStatus->setText(QString::fromLatin1(status));
            EXPECT_TRUE(ReadsCleanly(d)) << status;
        }
        checked = true;
        return int(QDialog::Rejected);
    });
    ShowMemoryStore(s(), &graph);
    EXPECT_TRUE(checked);
}
