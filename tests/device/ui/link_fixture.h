#pragma once
// A state whose port COM1 is the slave side of a simulated checker, through the system's serial
// port and the ports/COM1 link in the program folder, with the reply time-out shortened.

#include "device/serial_link.h"
#include "device/ui/serial_port.h"
#include "model/app_state.h"
#include "support/checker_sim.h"
#include "support/test_state.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
    bool openFast() {
        link().setSettings(QStringLiteral("115200,n,8,2"));
        return link().open();
    }

    TestState ts;
    CheckerSim sim;
};
