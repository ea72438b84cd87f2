#include "device/remote_control.h"
#include "device/serial_protocol.h"
#include "link_fixture.h"

using FK = CheckerSim::FaultKind;

// On the clock the tests control: a wait ends because the checker was silent for it, never
// because the machine was busy.
class RemoteControlTest : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        useManualClock();
    }
};

TEST_F(RemoteControlTest, AcknowledgedStopSendsOneFrameAndClosesPort) {
    EXPECT_EQ(RemoteStop(s()), RemoteResult::Done);
    ASSERT_EQ(sim.frames().size(), 1u);
    EXPECT_EQ(sim.frames()[0].text, "E");
    EXPECT_EQ(proto::FrameCommand("E"), QByteArray::fromHex("0245343503"));
    EXPECT_EQ(sim.programmed().stops, 1);
    EXPECT_FALSE(link().isOpen());
    EXPECT_TRUE(ts.dialogs->asked().empty());
}

TEST_F(RemoteControlTest, SixNaksStartANewCycleUntilAck) {
    sim.setFault('B', {FK::Nak, 6});
    EXPECT_EQ(RemoteStart(s()), RemoteResult::Done);
    EXPECT_EQ(sim.framesWith('B'), 7);
    EXPECT_TRUE(sim.programmed().running);
}

TEST_F(RemoteControlTest, SilentCheckerIsGivenUpAfterBoundedCyclesAndSaysItDidNotAnswer) {
    sim.setFault('B', {FK::Silence, -1});
    d().RemoteMaxCycles = 2;
    EXPECT_EQ(RemoteStart(s()), RemoteResult::Failed);
    EXPECT_EQ(sim.framesWith('B'), 12);
    EXPECT_FALSE(link().isOpen());
    auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    // What to check follows: the checker switched on, its cable, the port it is on.
    EXPECT_EQ(m[0].text, silentCheckerMessage("B"));
    EXPECT_EQ(m[0].title, "Error Message");
}

TEST_F(RemoteControlTest, DoesNothingWhileAnotherOperationHoldsThePort) {
    ASSERT_TRUE(openFast());
    EXPECT_EQ(RemoteStart(s()), RemoteResult::PortBusy);
    EXPECT_TRUE(sim.frames().empty());
    EXPECT_TRUE(link().isOpen());
}

TEST_F(RemoteControlTest, PortThatWillNotOpenIsReportedAsSuch) {
    // COM7 is pinned to a device that does not exist.
    ASSERT_TRUE(QFile::link(ts.path(QStringLiteral("no-such-device")),
                            ts.path(QStringLiteral("ports/COM7"))));
    s().Options.CommPortIdx = 6;
    EXPECT_EQ(RemoteStart(s()), RemoteResult::PortOpenError);
    auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "RS-232 Port 7 Open Error !\n\nCOM7 is " + ts.path("no-such-device") +
                             ": no such device.");
}

// A Remote Start acknowledged after its time-out, once "B" had gone out again, took the
// checker's answer to the second "B" for the next command's: a Remote Stop the checker never
// heard was reported done.
TEST_F(RemoteControlTest, ALateAcknowledgementIsNeverTakenForTheNextCommand) {
    sim.setFault('B', {FK::Late, 1, 2050});
    EXPECT_EQ(RemoteStart(s()), RemoteResult::Done);
    EXPECT_EQ(sim.framesWith('B'), 2);
    sim.setFault('E', {FK::Silence, -1});
    d().RemoteMaxCycles = 1;
    EXPECT_EQ(RemoteStop(s()), RemoteResult::Failed);
    EXPECT_EQ(sim.framesWith('E'), 6);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, silentCheckerMessage("E"));
}
