/*
 * Turns the checker's reply fields into samples. The free functions rescale auxiliary readings,
 * correct channel values and compensate them, and DownloadDecoder applies them block by block.
 * Auxiliary blocks fill the two series and track the highest internal temperature. setAux then
 * turns both series into per-sample lookup tables. Each channel runs startChannel, then its blocks
 * from block 1 in order, then finishChannel, because the running sum and last summed index carry
 * across that channel's blocks.
 */
#include "device/download_decode.h"

#include "device/serial_protocol.h"
#include "platform/numeric.h"

#include <array>

namespace decode {

// The scale is piecewise and continuous: values below 570 are unchanged, values up to 720 get a
// slope of 8/15, and values above that are shifted down by 70. For example, 645 gives (75 x 8) /
// 15 + 570 = 610, and 720 gives 650 by either formula.
int CompressAux(int v) {
    if (v < 570)
        return v;
    if (v < 720)
        return static_cast<int>(num::roundHalfEven(double((v - 570) * 8) / 15.0 + 570.0));
    return v - 70;
}

int StandardCorrection(int v) {
    struct Row {
        int below;
        int add;
    };
    static constexpr std::array<Row, 17> rows{{{550, 4},
                                               {650, 2},
                                               {750, 0},
                                               {900, -2},
                                               {1100, -5},
                                               {1500, -7},
                                               {1700, -5},
                                               {1850, -1},
                                               {1950, 0},
                                               {2100, 3},
                                               {2300, 6},
                                               {2700, 8},
                                               {2900, 6},
                                               {3050, 4},
                                               {3150, 0},
                                               {3300, -1},
                                               {3500, -6}}};
    // The rows ascend, so the first bound above v picks the amount. For example, 600 passes 550
    // and matches 650, which adds 2; 3500 or more matches no row and adds 0.
    for (const Row& r : rows)
        if (v < r.below)
            return r.add;
    return 0;
}

int ReferenceCompensation(int v, int r0, int r1) {
    // For example, v 1000 with r0 300 and r1 300 gives 315 + 1000 - 285 = 1030.
    return static_cast<int>(num::roundHalfEven(double(r0) * 1.05 + double(v) - double(r1) * 0.95));
}

} // namespace decode

DownloadDecoder::DownloadDecoder(int blocksPerSeries) : blocks_(blocksPerSeries) {}

bool DownloadDecoder::auxBlock(int series, int block, const QByteArray& payload,
                               SampleSeries& into) {
    for (int j = 1; j <= 8; ++j) {
        const int v = proto::ReplyField(payload, j);
        // A zero or end value stops the series without being stored, so later indices keep
        // whatever the caller filled them with.
        if (v == 0 || v >= decode::SeriesEndValue)
            return true;
        const int n = 8 * (block - 1) + j;
        if (!SampleSeries::valid(n))
            return true;
        const auto c = static_cast<int16_t>(decode::CompressAux(v));
        into[n] = c;
        // Only series 0 feeds the maximum, and since it starts at 0, values at or below 0 never
        // raise it.
        if (series == 0 && c > maxIntTemp_)
            maxIntTemp_ = c;
    }
    return false;
}

void DownloadDecoder::finishAux(int, SampleSeries& into) {
    into[1] = into[2];
}

void DownloadDecoder::setAux(const SampleSeries& intTemp, const SampleSeries& refTemp) {
    auto carry = [](const SampleSeries& s, std::vector<int16_t>& out) {
        // Index 0 is unused so that index n matches sample n. Entries before the first stored
        // value stay -1; for example, none, 400, none becomes -1, 400, 400.
        out.assign(SamplesPerChannel + 1, -1);
        int16_t last = -1;
        for (int n = 1; n <= SamplesPerChannel; ++n) {
            if (s[n] != SampleNone)
                last = s[n];
            out[size_t(n)] = last;
        }
    };
    carry(intTemp, compInt_);
    carry(refTemp, compRef_);
}

void DownloadDecoder::startChannel() {
    sum_ = 0;
    lastSummed_ = 0;
}

DownloadDecoder::ChannelBlock DownloadDecoder::channelBlock(int block, const QByteArray& payload,
                                                            SampleSeries& samples) {
    ChannelBlock r;
    for (int j = 1; j <= 8; ++j) {
        const int n = 8 * (block - 1) + j;
        if (!SampleSeries::valid(n)) {
            r.ended = true;
            return r;
        }
        int v = proto::ReplyField(payload, j);
        if (v == 0 || v >= decode::SeriesEndValue) {
            // The end marker itself is stored, clamped to 16 bits, but it is not summed.
            samples[n] = static_cast<int16_t>(std::min(v, 32767));
            r.ended = true;
            r.notConnected = n == 1;
            return r;
        }
        v += decode::StandardCorrection(v);
        // The threshold is tested on the corrected value. If setAux was never called, both tables
        // are empty and nothing is compensated.
        if (v > decode::CompensationThreshold) {
            const int r0 = compInt_.empty() ? -1 : compInt_[size_t(n)];
            const int r1 = compRef_.empty() ? -1 : compRef_[size_t(n)];
            // Without a stored auxiliary reading the value stays uncompensated rather than being
            // shifted by the 4095 "nothing" marker.
            if (r0 >= 0 && r1 >= 0)
                v = decode::ReferenceCompensation(v, r0, r1);
        }
        samples[n] = num::toInt16Clamped(v);
        sum_ += samples[n];
        // Because blocks arrive from block 1 onward, the last summed index equals the count of
        // summed samples, which finishChannel divides by.
        lastSummed_ = n;
    }
    return r;
}

int16_t DownloadDecoder::finishChannel(SampleSeries& samples) {
    int16_t average = 0;
    if (lastSummed_ != 0)
        average = num::toInt16Clamped(num::roundHalfEven(double(sum_) / double(lastSummed_)));
    // This is the first index of the last block: with 4 blocks it is 25, which takes sample 24's
    // value.
    const int first = (blocks_ - 1) * 8 + 1;
    if (blocks_ > 1 && SampleSeries::valid(first))
        samples[first] = samples[first - 1];
    return average;
}
