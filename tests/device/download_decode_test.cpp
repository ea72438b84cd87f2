/*
 * Checks the decoder that turns the checker's reply blocks into stored samples. CompressAux,
 * StandardCorrection and ReferenceCompensation are tested as plain functions on worked values, and
 * DownloadDecoder is driven the way a download drives it. An auxiliary series goes through
 * auxBlock until it returns true, then finishAux. A channel needs setAux and startChannel before
 * its channelBlock calls, and ends with finishChannel. Every series starts from none(), so any
 * sample the decoder leaves alone reads SampleNone.
 */
#include "device/download_decode.h"

#include <gtest/gtest.h>

using namespace decode;

namespace {
// Builds a reply as the checker sends it: "R", then each value as a four-digit, zero-padded field,
// so {40, 3500} gives "R00403500".
QByteArray block(std::initializer_list<int> values) {
    QByteArray r = "R";
    for (int v : values)
        r += QByteArray::number(v).rightJustified(4, '0');
    return r;
}
SampleSeries none() {
    SampleSeries s;
    s.fill(SampleNone);
    return s;
}
} // namespace

TEST(AuxCompression, CompressesAbove57Degrees) {
    // Pairs of raw and compressed value: up to 570 a value is kept, 600 becomes 586, and from 720
    // on each value is 70 lower (1000 gives 930).
    const std::pair<int, int> cases[] = {{569, 569}, {570, 570},  {600, 586},
                                         {645, 610}, {700, 639},  {719, 649},
                                         {720, 650}, {1000, 930}, {3499, 3429}};
    for (auto [in, out] : cases)
        EXPECT_EQ(CompressAux(in), out) << in;
}

TEST(RangeCorrection, RowLimitsBelongToTheNextRow) {
    // Pairs of raw and corrected value: a value on a row's limit takes the next row's correction,
    // so 549 gains 4 while 550 gains 2, and 650 gains nothing.
    const std::pair<int, int> cases[] = {{549, 553},   {550, 552},   {649, 651},   {650, 650},
                                         {899, 897},   {1499, 1492}, {1500, 1495}, {1849, 1848},
                                         {2699, 2707}, {3149, 3149}, {3499, 3493}, {1, 5},
                                         {46, 50}};
    for (auto [in, out] : cases)
        EXPECT_EQ(in + StandardCorrection(in), out) << in;
}

TEST(Compensation, UsesBothAuxiliaryValuesAndRoundsHalvesToEven) {
    // The same 2000, 300 and 1400 as the channel test below, where a raw 1997 with those auxiliary
    // values is stored as 985.
    EXPECT_EQ(ReferenceCompensation(2000, 300, 1400), 985);
    // 10 x 1.05 + 100 - 10 x 0.95 = 101.0; 30 x 1.05 + 62 - 0 = 93.5 -> 94 (even)
    EXPECT_EQ(ReferenceCompensation(100, 10, 10), 101);
    EXPECT_EQ(ReferenceCompensation(62, 30, 0), 94);
}

TEST(AuxSeries, EndsAtZeroOrSeriesEndAndKeepsMaximumBeforeSampleOneCopy) {
    DownloadDecoder dec(64);
    SampleSeries s = none();
    // No end value in block 1, so auxBlock returns false; 700 goes into sample 1 as 639, and 600
    // into samples 2 to 8 as 586.
    EXPECT_FALSE(dec.auxBlock(0, 1, block({700, 600, 600, 600, 600, 600, 600, 600}), s));
    // 3500 in the second field ends the series: sample 9 gets 586, and nothing is written from
    // sample 10 on.
    EXPECT_TRUE(dec.auxBlock(0, 2, block({600, 3500, 600, 600, 600, 600, 600, 600}), s));
    // finishAux gives sample 1 sample 2's value, so sample 1 reads 586 while the maximum keeps the
    // 639 it already had.
    dec.finishAux(0, s);
    EXPECT_EQ(dec.maxIntTemp(), 639); // sample 1 before it took sample 2's value
    EXPECT_EQ(s[1], 586);
    EXPECT_EQ(s[9], 586);
    EXPECT_EQ(s[10], SampleNone);
}

TEST(AuxSeries, SeriesEndingAtSecondValueLeavesSampleOneEmpty) {
    DownloadDecoder dec(64);
    SampleSeries s = none();
    // The 0 in the second field ends the series after sample 1; finishAux then copies the empty
    // sample 2 over it.
    EXPECT_TRUE(dec.auxBlock(1, 1, block({500, 0, 1, 1, 1, 1, 1, 1}), s));
    dec.finishAux(1, s);
    EXPECT_EQ(s[1], SampleNone);
    EXPECT_EQ(s[2], SampleNone);
}

TEST(AuxSeries, FirstValueZeroStoresNothingAndMaximumIsZero) {
    DownloadDecoder dec(64);
    SampleSeries s = none();
    // A leading 0 ends the series before any value is taken, so neither a sample nor the maximum
    // is set.
    EXPECT_TRUE(dec.auxBlock(0, 1, block({0, 600, 600, 600, 600, 600, 600, 600}), s));
    EXPECT_EQ(dec.maxIntTemp(), 0);
    EXPECT_EQ(s[2], SampleNone);
}

TEST(ChannelDecoding, BlankFieldEndsTheChannel) {
    DownloadDecoder dec(64);
    SampleSeries aux = none();
    dec.setAux(aux, aux);
    dec.startChannel();
    SampleSeries s = none();
    // The fields are 0040, four blanks and 0040: the first is stored as 44, and the blank field
    // ends the channel and is stored as 0.
    auto r = dec.channelBlock(1, "R0040    0040", s);
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.notConnected);
    EXPECT_EQ(s[1], 44);
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(dec.finishChannel(s), 44);
}

TEST(ChannelDecoding, FirstValueEndMarkerMeansNotConnected) {
    DownloadDecoder dec(64);
    SampleSeries aux = none();
    dec.setAux(aux, aux);
    dec.startChannel();
    SampleSeries s = none();
    // 3500 as the first value marks the channel not connected: it stays in sample 1, nothing
    // follows it, and finishChannel returns 0.
    auto r = dec.channelBlock(1, block({3500, 1000, 1000, 1000, 1000, 1000, 1000, 1000}), s);
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(r.notConnected);
    EXPECT_EQ(s[1], 3500);
    EXPECT_EQ(s[2], SampleNone);
    EXPECT_EQ(dec.finishChannel(s), 0);
}

TEST(ChannelDecoding, MissingAuxiliaryValueIsNeverUsedAsCompensation) {
    // Both series stored only sample 1..2; the channel runs on past them.
    DownloadDecoder dec(64);
    SampleSeries it = none(), rt = none();
    it[1] = it[2] = 300;
    rt[1] = rt[2] = 1400;
    dec.setAux(it, rt);
    dec.startChannel();
    SampleSeries s = none();
    // Samples 3 to 8 have no auxiliary value of their own, yet each is compensated with the last
    // stored 300 and 1400.
    dec.channelBlock(1, block({1997, 1997, 1997, 1997, 1997, 1997, 1997, 1997}), s);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(s[n], 985) << n; // carried 300 / 1400, not 4095
}

TEST(ChannelDecoding, NoAuxiliaryReadingAtAllLeavesValueUncompensated) {
    DownloadDecoder dec(64);
    SampleSeries aux = none();
    dec.setAux(aux, aux);
    dec.startChannel();
    SampleSeries s = none();
    dec.channelBlock(1, block({2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000}), s);
    EXPECT_EQ(s[1], 2003);
}

TEST(ChannelDecoding, LastBlockRuleCopiesEndValueAfterAverage) {
    DownloadDecoder dec(64);
    SampleSeries aux = none();
    dec.setAux(aux, aux);
    dec.startChannel();
    SampleSeries s = none();
    for (int i = 1; i <= 62; ++i)
        dec.channelBlock(i, block({40, 40, 40, 40, 40, 40, 40, 40}), s);
    // The eighth value, 3600, lands in sample 504 and ends the channel; the decoder also writes it
    // into sample 505.
    auto r = dec.channelBlock(63, block({40, 40, 40, 40, 40, 40, 40, 3600}), s);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(dec.finishChannel(s), 44);
    EXPECT_EQ(s[504], 3600);
    EXPECT_EQ(s[505], 3600);
    EXPECT_EQ(s[506], SampleNone);
}

// The download asks again for a reply with a damaged field; handed one all the same, the decoder
// reads no number there (never a huge one) and ends the series or channel.
TEST(ChannelDecoding, DamagedFieldReadsAsNoNumberAndEndsSeriesAndChannel) {
    DownloadDecoder dec(64);
    SampleSeries aux = none();
    // Fields 0600, 9E99 and 0600: the first is stored as 586, the damaged second ends the series,
    // and the third is never stored.
    EXPECT_TRUE(dec.auxBlock(0, 1, "R06009E990600", aux));
    EXPECT_EQ(aux[1], 586);
    EXPECT_EQ(aux[2], SampleNone);
    dec.setAux(none(), none());
    dec.startChannel();
    SampleSeries s = none();
    // 1000 goes into sample 1; the damaged field ends the channel and is written as 0, as a blank
    // field is.
    auto r = dec.channelBlock(1, "R10009E99", s);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(s[3], SampleNone);
}

// The compensation starts above 5.0 degrees after the range correction: a raw 46 corrects to 50
// and stays as it is, a raw 47 corrects to 51 and is compensated (here by +100 for an internal
// and a reference reading of 100.0 degrees each).
TEST(ChannelDecoding, CompensationStartsAbove50AfterTheCorrection) {
    struct Row {
        int raw, stored;
    } rows[] = {{46, 50}, {47, 151}, {2000, 2103}};
    for (const Row& r : rows) {
        DownloadDecoder dec(64);
        SampleSeries it = none(), rt = none();
        it[1] = 1000;
        rt[1] = 1000;
        dec.setAux(it, rt);
        dec.startChannel();
        SampleSeries s = none();
        dec.channelBlock(1, block({r.raw, r.raw, r.raw, r.raw, r.raw, r.raw, r.raw, r.raw}), s);
        EXPECT_EQ(s[1], r.stored) << r.raw;
        EXPECT_EQ(s[8], r.stored) << r.raw;
    }
}
