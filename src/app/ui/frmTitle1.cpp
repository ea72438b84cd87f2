/*
 * Shows a borderless splash with the wait cursor and runs start-up in two stages. The constructor
 * starts Timer1, whose tick sets SplashTimeUp; the first show queues Form_Activate, which spins
 * short nested event loops until that flag is set, then prepares the state, restores the cursor,
 * runs the open-graph callback and closes. abandon() can cut in before done_: it either quits the
 * running nested loop, so that Form_Activate finishes the abandonment, or finishes at once when
 * activation has not begun.
 */
#include "app/ui/frmTitle1.h"

#include "app/startup.h"
#include "app/ui/artwork.h"
#include "model/app_state.h"
#include "platform/twips.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QScreen>

frmTitle1::frmTitle1(AppState& state, std::function<void()> openGraphWindow, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), s_(state),
      openGraph_(std::move(openGraphWindow)) {
    setObjectName(QStringLiteral("frmTitle1"));
    setWindowTitle(QStringLiteral("Title"));
    setFixedSize(twips::px(6930), twips::px(7860));

    auto* panel = new QLabel(QStringLiteral("Tavo Ruroderu"), this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setGeometry(twips::rect(1200, 360, 4215, 735));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    QFont big(QStringLiteral("Tahoma"), 16, QFont::Bold);
    panel->setFont(big);

    QFont tahoma(QStringLiteral("Tahoma"), 12, QFont::Bold);
    auto* label1 = new QLabel(QStringLiteral("V3.10"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(twips::rect(3000, 1680, 2055, 255));
    label1->setFont(tahoma);
    auto* label2 = new QLabel(QStringLiteral("2020. 5. 19"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(twips::rect(2640, 2040, 1575, 375));
    label2->setFont(tahoma);

    // Form load: hourglass, centred on the screen.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // Centres within the available area, so a taskbar does not push the window off-centre.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }

    // The timer repeats every 2000 ms until Form_Activate stops it; only the first tick matters.
    Timer1.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, &frmTitle1::Timer1_Timer);
    Timer1.start();
}

void frmTitle1::Timer1_Timer() {
    s_.SplashTimeUp = true;
}

void frmTitle1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // showEvent fires again on each re-show; activation must run once.
    if (!started_) {
        started_ = true;
        // Activation runs once the window is on the screen.
        QTimer::singleShot(0, this, &frmTitle1::Form_Activate);
    }
}

void frmTitle1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    artwork::drawIcon(p, twips::rect(600, 480, 540, 540));
    artwork::drawSplash(p, twips::rect(840, 2520, 5175, 5175));
}

void frmTitle1::abandon() {
    if (done_ || abandoned_)
        return;
    abandoned_ = true;
    // wait_ set means Form_Activate sits in loop.exec(); quitting returns there, where abandoned_
    // is seen and finishAbandoned runs once.
    if (wait_)
        wait_->quit();
    else if (!started_) {
        // Marking started_ stops a later first show from queuing activation.
        started_ = true; // activation never runs its steps now
        finishAbandoned();
    }
}

void frmTitle1::finishAbandoned() {
    Timer1.stop();
    QApplication::restoreOverrideCursor();
    close();
    emit abandoned();
}

void frmTitle1::Form_Activate() {
    if (abandoned_) {
        finishAbandoned();
        return;
    }
    // Wait for the splash timer, letting the event loop paint and tick meanwhile.
    s_.SplashTimeUp = false;
    while (!s_.SplashTimeUp && !abandoned_) {
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Timer1_Timer was connected first, so on a tick the flag is set before this quit returns
        // to the loop test.
        connect(&Timer1, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The 50 ms poll makes each nested loop return regularly, so both flags are re-tested even
        // when no tick comes.
        poll.start(50);
        wait_ = &loop;
        loop.exec();
        // Cleared before the loop is destroyed, so abandon() never quits a dead loop.
        wait_ = nullptr;
    }
    if (abandoned_) {
        finishAbandoned();
        return;
    }
    s_.SplashTimeUp = false;

    PrepareStartupState(s_);

    QApplication::restoreOverrideCursor();
    if (openGraph_)
        openGraph_();
    Timer1.stop();
    // Set before close() so a later abandon() does nothing.
    done_ = true;
    close();
}
