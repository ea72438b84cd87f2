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
#include <string>
#include <thread>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

// A stray byte of line noise before the checker's reply to a frame: an ACK, a NAK or an ETX, as
// the frame reaches the checker (before the program waits for the reply) or some milliseconds
// after it (while it waits).
struct StrayByte {
    std::string name;
    CheckerSim::FaultKind kind;
    int strayMs;
    // The fault on one frame: the stray byte, then the checker's reply `replyMs` after the frame.
    CheckerSim::Fault fault(int replyMs) const { return {kind, 1, replyMs, 0, strayMs}; }
};
// Each stray byte before the wait, and `inTheWaitMs` after the frame.
inline std::vector<StrayByte> StrayBytes(int inTheWaitMs) {
    using FK = CheckerSim::FaultKind;
    std::vector<StrayByte> out;
    for (const auto& [kind, byte] : {std::pair{FK::StrayNak, "NAK"}, std::pair{FK::StrayEtx, "ETX"},
                                     std::pair{FK::StrayAck, "ACK"}})
        for (int ms : {0, inTheWaitMs})
            out.push_back(
                {std::string(byte) + (ms == 0 ? " before the wait" : " in the wait"), kind, ms});
    return out;
}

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
    // Between the cases of a table: no fault, no frame noted, no message, and a reply time-out of
    // quiet on `clock`, so that nothing of the case before is still on its way.
    void nextCase(ManualClock& clock) {
        sim.clearFaults();
        sim.clearFrames();
        ts.dialogs->clear();
        clock.advance(link().replyTimeoutMs);
    }
    // What a message says of `command` when the checker answered every send of it with NAK until
    // the bound of `seconds`.
    static QString refusedEverySendDetail(const char* command, int seconds) {
        return QStringLiteral("The checker refused the command \"") + QString::fromLatin1(command) +
               QStringLiteral("\" for ") + QString::number(seconds) +
               QStringLiteral(
                   " s: it answered every send with NAK, as it does a frame that reaches "
                   "it damaged. Check the cable and its plugs, or try another cable.");
    }
    // What the messages about a silent checker advise to check, naming the simulator's device.
    QString silentCheckerHint() const {
        return QStringLiteral("Check that the checker is switched on, that its cable is plugged in "
                              "at both ends, and that COM1 (") +
               QString::fromStdString(sim.slavePath()) +
               QStringLiteral(") is the port that cable is on (Factory \u203A Configurations "
                              "\u203A Serial Port chooses it).");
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
