#include "device/port_resolver.h"
#include "device/serial_protocol.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace proto;

namespace {
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}
} // namespace

TEST(CommandFrame, FramesTextWithTwoChecksumCharactersOrOneAndABlank) {
    struct Case {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"s", "0273373303"},
        {"C11111111", "02433131313131313131434203"},
        {"Q0001", "025130303031313203"},
        {"", "02302003"},
        {"AAAA", "0241414141303403"}, // sum 0x104: the last two digits, with their zero
        {"R21000", "02523231303030"
                   "3435"
                   "03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameCommand(c.text), hex(c.bytes)) << c.text;
}

TEST(CommandFrame, ChecksumKeepsTheLowByteOfTheSum) {
    Checksum c = ChecksumOf(QByteArray("C11111111"));
    EXPECT_EQ(c.sum, 0x1CB);
    EXPECT_EQ(c.text, "CB");
}

TEST(ReplyJudgement, EachReplyShapeIsJudgedByLeadLengthAndChecksum) {
    struct Case {
        const char* name;
        QByteArray reply;
        ReplyKind kind;
        QByteArray payload;
    } cases[] = {
        {"valid s2",
         hex("0273324135"
             "03"),
         ReplyKind::Data, "s2"},
        {"checksum off by one",
         hex("0273324136"
             "03"),
         ReplyKind::Invalid,
         {}},
        {"four characters", hex("02733203"), ReplyKind::Invalid, {}},
        {"ack", hex("06"), ReplyKind::AckNak, {}},
        {"nak", hex("15"), ReplyKind::AckNak, {}},
        {"noise before stx", QByteArray("zz") + FrameCommand("s2"), ReplyKind::Invalid, {}},
        {"empty", QByteArray(), ReplyKind::Invalid, {}},
        {"frame ended by nak",
         hex("0273324135"
             "15"),
         ReplyKind::Data, "s2"},
    };
    for (const Case& c : cases) {
        Judgement j = JudgeReply(c.reply);
        EXPECT_EQ(j.kind, c.kind) << c.name;
        EXPECT_EQ(j.payload, c.payload) << c.name;
    }
}

TEST(ReplyFields, FieldsAreReadOnlyWherePresentAndBlanksReadZero) {
    const QByteArray block = "R00010002000300040005000600070008";
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(ReplyField(block, k), k);
    EXPECT_TRUE(ReplyFieldsReadable(block, 8));
    EXPECT_EQ(ReplyField("R0012", 2), 0);     // past the end of a short reply
    EXPECT_EQ(ReplyField("R00", 1), 0);       // only part of the field
    EXPECT_EQ(ReplyField("R    0123", 1), 0); // blanks: no number, the end of a series
    EXPECT_EQ(ReplyField("R0001", 0), 0);     // no field 0
    EXPECT_EQ(ReplyNumber("s7", 2, 1), 7);
    EXPECT_EQ(ReplyNumber("s", 2, 1), 0);
}

// The checker writes its values as four digits; a sign, an exponent, a point or a blank beside
// digits is line damage that passed the checksum, never a number to compensate channels with.
TEST(ReplyFields, AFieldThatIsNotFourDigitsMakesTheReplyBad) {
    for (const char* field :
         {"-1E5", " 12 ", "1e3", "12.5", "+123", "9E99", "12ab", "0x1F", "12 3"}) {
        const QByteArray payload = QByteArray("R0100") + field + "0300";
        EXPECT_FALSE(ReplyNumberChecked(payload, 6, 4).has_value()) << field;
        EXPECT_EQ(ReplyField(payload, 2), 0) << field;
        EXPECT_FALSE(ReplyFieldsReadable(payload, 3)) << field;
        EXPECT_TRUE(ReplyFieldsReadable(payload, 1)) << field;
    }
    EXPECT_TRUE(ReplyFieldsReadable("R0100    0300", 3));
}

// A reply cut short once read its missing fields as 0 and a cut field as the digits it kept
// (channel 8 of a live sample stored as 17 instead of 1724): it is bad, and asked for again.
TEST(ReplyFields, AReplyCutShortIsBad) {
    // A live sample of eight channels: internal temperature, reference, six temperatures, X-v
    // and Z-v.
    const QByteArray whole = "Q02501430" + QByteArray("1000").repeated(6) + "17241724";
    ASSERT_EQ(whole.size(), 41);
    ASSERT_TRUE(ReplyFieldsReadable(whole, 10));
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const QByteArray shorter = whole.left(cut);
        EXPECT_FALSE(ReplyFieldsReadable(shorter, 10)) << cut;
        // The fields it does hold whole still read.
        const int wholeFields = int(std::max<qsizetype>(0, cut - 1) / 4);
        EXPECT_TRUE(ReplyFieldsReadable(shorter, wholeFields)) << cut;
    }
    EXPECT_FALSE(ReplyFieldsReadable("R0100", 8));
    EXPECT_FALSE(ReplyNumberChecked(whole.left(39), 38, 4)); // "17" of "1724"
    EXPECT_EQ(ReplyField(whole.left(39), 10), 0);
    EXPECT_EQ(ReplyField(whole, 10), 1724);
}

TEST(CommandTexts, BlockAndPollRequestsCarryZeroPaddedNumbers) {
    EXPECT_EQ(BlockRequest(0, 0), "R0000");
    EXPECT_EQ(BlockRequest(2, 1000), "R21000");
    EXPECT_EQ(BlockRequest(0, 63), "R0063");
    EXPECT_EQ(BlockRequest(5, 1000), "R51000");
    EXPECT_EQ(PollRequest(1), "Q0001");
}

TEST(CommandTexts, DeviceSampleCountCoversOnlyTheSixRecordLengthCodes) {
    EXPECT_EQ(DeviceSampleCount(0), 8008);
    EXPECT_EQ(DeviceSampleCount(1), 6144);
    EXPECT_EQ(DeviceSampleCount(5), 512);
    EXPECT_FALSE(DeviceSampleCount(6));
    EXPECT_FALSE(DeviceSampleCount(-1));
}

TEST(LineSettingsText, SettingsStringsParseAndNonsenseIsRefused) {
    EXPECT_EQ(ParseLineSettings("115200,n,8,2"), (LineSettings{115200, 'n', 8, 2}));
    EXPECT_EQ(ParseLineSettings("19200,N,8,1"), (LineSettings{19200, 'n', 8, 1}));
    EXPECT_FALSE(ParseLineSettings("115200,n,8"));
    EXPECT_FALSE(ParseLineSettings("fast,n,8,2"));
    EXPECT_FALSE(ParseLineSettings("9600,x,8,1"));
}

TEST(PortNumbering, UsbAdaptersComeFirstThenBuiltInPortsEachByName) {
    QStringList got = OrderSerialDevices(
        {"/dev/ttyS1", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyACM0", "/dev/ttyUSB0"});
    EXPECT_EQ(got, (QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0",
                                "/dev/ttyS1"}));
}
