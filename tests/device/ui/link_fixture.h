#pragma once
// A state whose port COM1 is the slave side of a simulated checker, through the system's serial
// port and the ports/COM1 link in the program folder, with the reply time-out shortened.

#include "device/serial_link.h"
#include "device/ui/serial_port.h"
#include "model/app_state.h"
#include "support/checker_sim.h"
#include "support/manual_clock.h"
#include "support/patience.h"
#include "support/test_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

class LinkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start());
        UseSystemSerialPort(s());
        QDir(ts.dir.path()).mkpath(QStringLiteral("ports"));
        ASSERT_TRUE(QFile::link(QString::fromStdString(sim.slavePath()),
                                ts.path(QStringLiteral("ports/COM1"))));
        s().Options.CommPortIdx = 0;
        link().replyTimeoutMs = 200;
        link().stopPollMs = 5;
        link().setPortNumber(1);
    }
    void TearDown() override {
        link().close();
        sim.stop();
    }
    AppState& s() { return ts.s(); }
    SerialLink& link() { return DeviceLink(s()); }
    DeviceState& d() { return s().Device; }

    // Frames and transacts one command on the open port.
    SerialLink::Outcome transact(const QByteArray& text) {
        d().TransmitBuffer = text;
        link().FrameCommand();
        return link().TransactCommand();
    }
    // Puts the link on a manual clock with the checker's own reply time-out (2 s), so that
    // time-outs and the give-up bound are exact however busy the machine is. The time moves only
    // once the simulated checker has handled every frame sent and the program has read all it
    // sent back: over silence, never over an answer still on its way. Held replies go out on
    // this clock, in the checker's order: each as late as it is after the checker got to its
    // frame (at its arrival, or once the reply before it went out).
    ManualClock& useManualClock() {
        link().close();
        d().Link.reset();
        ManualClock& clock = UseManualClock(s());
        link().setPortNumber(1);
        sim.releaseLateRepliesByHand(true);
        const long long handledBefore = sim.framesHandled();
        clock.beforeTimeMoves = [this, handledBefore, &clock] {
            auto settled = [&] {
                return sim.framesHandled() - handledBefore >= link().sendsMade() &&
                       sim.lineDrained() && link().line().io().bytesAvailable() == 0;
            };
            const QDeadlineTimer deadline(patience::kWaitMs);
            while (!settled() && !deadline.hasExpired()) {
                QCoreApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            QCoreApplication::processEvents(); // what the last read brought is handled now
            for (const CheckerSim::HeldReply& h : sim.takeNewHeldReplies()) {
                const qint64 now = clock.nowMs();
                const qint64 from = h.afterPrevious ? std::max(now, lastHeldDueMs_) : now;
                lastHeldDueMs_ = from + h.delayMs;
                clock.at(lastHeldDueMs_ - now, [this, id = h.id] { sim.releaseHeldReply(id); });
            }
        };
        return clock;
    }
    // What the messages about a silent checker advise to check, naming the simulator's device.
    QString silentCheckerHint() const {
        return QStringLiteral("Check that the checker is switched on, that its cable is plugged in "
                              "at both ends, and that COM1 (") +
               QString::fromStdString(sim.slavePath()) +
               QStringLiteral(
                   ") is the port that cable is on (the Serial Port window chooses it).");
    }
    // "Checker on RS-232 Port 1 does not answer !" about `command`, with that advice.
    QString silentCheckerMessage(const char* command) const {
        return QStringLiteral("Checker on RS-232 Port 1 does not answer !\n\nNothing comes back "
                              "from the checker when it is asked for \"") +
               QString::fromLatin1(command) + QStringLiteral("\". ") + silentCheckerHint();
    }
    bool openFast() {
        link().setSettings(QStringLiteral("115200,n,8,2"));
        return link().open();
    }

    TestState ts;
    CheckerSim sim;

  private:
    qint64 lastHeldDueMs_ = 0; // when the last reply the checker held is due, on the test clock
};
