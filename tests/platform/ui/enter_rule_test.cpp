// The rule of Enter every window of the program follows: no button is the window's default, nor
// looks like one; a button with the focus takes Enter as it takes Space; Enter in a box ends in
// the box. And of Escape: it closes a window of its own as it closes a dialog.

#include "platform/ui/window_rules.h"
#include "support/ui/window_checks.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window as the program's are: a box, then two buttons, the first of which Qt would make a
// dialog's default.
struct Window {
    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;

    explicit Window(std::unique_ptr<QWidget> w) : window(std::move(w)) {
        box = new QLineEdit(window.get());
        box->setGeometry(10, 10, 120, 24);
        EnterPressesNoDefaultButton(*window);
        first = new QPushButton(QStringLiteral("OK"), window.get());
        first->setGeometry(10, 50, 80, 30);
        second = new QPushButton(QStringLiteral("Close"), window.get());
        second->setGeometry(100, 50, 80, 30);
        window->resize(200, 100);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

struct Kind {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

const Kind kinds[] = {
    {"a dialog", [] { return std::make_unique<QDialog>(); }},
    {"a window of its own", [] { return std::make_unique<QWidget>(nullptr, Qt::Dialog); }},
};

} // namespace

// Serial Port, Tavo Options, PWI Options and the live window once drew a button framed as the
// default although Enter did not press it: Qt makes a dialog's buttons "auto default", the first
// one its default on showing, and frames whichever has the focus.
TEST(EnterRule, NoButtonIsOrLooksTheDefaultAfterShowingNorWithTheFocus) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Window w(k.make());
        EXPECT_TRUE(NoButtonLooksDefault(*w.window));
        // A button added once the window was built follows the rule from the next showing.
        auto* later = new QPushButton(QStringLiteral("Later"), w.window.get());
        w.window->hide();
        w.window->show();
        later->show();
        EXPECT_TRUE(NoButtonLooksDefault(*w.window));
    }
}

// Convert to Excel's focused OK and Close once ignored Enter, while the README said a focused
// button takes it: Enter presses the button with the focus once, as Space does, however long it
// is held.
TEST(EnterRule, AFocusedButtonTakesEnterAsSpaceOnce) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Window w(k.make());
        QSignalSpy first(w.first, &QPushButton::clicked);
        QSignalSpy second(w.second, &QPushButton::clicked);
        w.second->setFocus();
        QTest::keyClick(w.second, Qt::Key_Return);
        EXPECT_EQ(second.count(), 1);
        QTest::keyClick(w.second, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(second.count(), 2);
        // Held down: the key repeats, the button is pressed once.
        QTest::keyPress(w.second, Qt::Key_Return);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w.second, &repeat);
        QTest::keyRelease(w.second, Qt::Key_Return);
        EXPECT_EQ(second.count(), 3);
        EXPECT_EQ(first.count(), 0);
        w.second->setEnabled(false);
        w.first->setFocus();
        QTest::keyClick(w.first, Qt::Key_Return);
        EXPECT_EQ(first.count(), 1);
    }
}

// Enter in a box says the box's editing has finished, and presses no button.
TEST(EnterRule, EnterInABoxEndsInTheBox) {
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Window w(k.make());
        QSignalSpy first(w.first, &QPushButton::clicked);
        QSignalSpy second(w.second, &QPushButton::clicked);
        QSignalSpy finished(w.box, &QLineEdit::editingFinished);
        w.box->setFocus();
        QTest::keyClicks(w.box, QStringLiteral("25"));
        QTest::keyClick(w.box, Qt::Key_Return);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(w.box->text(), "25");
        EXPECT_EQ(first.count() + second.count(), 0);
        EXPECT_TRUE(w.window->isVisible());
    }
}

namespace {
// A window that may refuse to close, as one does while it waits for the checker.
class Refusing : public QWidget {
  public:
    Refusing() : QWidget(nullptr, Qt::Dialog) {}
    bool refuse = false;
    int asked = 0;

  protected:
    void closeEvent(QCloseEvent* e) override {
        ++asked;
        e->setAccepted(!refuse);
    }
};
} // namespace

// Factory Informations, Product Informations and Program Checker, windows of their own, stayed
// open on Escape while every dialog closed. Escape pressed in a box of such a window closes it as
// its close box does: the window's close runs, and a window that refuses to close stays.
TEST(EscapeRule, EscapeInABoxClosesAWindowOfItsOwnAsItsCloseBoxDoes) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refusing to close" : "closing");
        auto* own = new Refusing;
        own->refuse = refuse;
        Window w{std::unique_ptr<QWidget>(own)};
        EscapeClosesIt(*w.window);
        w.box->setFocus();
        QTest::keyClick(w.box, Qt::Key_A);
        EXPECT_TRUE(w.window->isVisible());
        EXPECT_EQ(own->asked, 0);
        QTest::keyClick(w.box, Qt::Key_Escape);
        EXPECT_EQ(own->asked, 1);
        EXPECT_EQ(w.window->isVisible(), refuse);
        EXPECT_EQ(w.box->text(), "a"); // what was typed stays in the box for a window left open
    }
}
