#pragma once
// How the values of a memory download become samples: end of a series or channel, compression
// of the two auxiliary series (internal temperature, reference), the range correction and the
// reference compensation of channel values, and the per-channel sums and averages. All values
// are tenths of a degree; 4095 marks a sample that holds nothing.

#include "model/profile_store.h"

#include <QByteArray>
#include <cstdint>

namespace decode {

constexpr int SeriesEndValue = 3500;
constexpr int CompensationThreshold = 50; // 5.0 degrees: below this the sensor is not compensated

// The checker stores its auxiliary readings on a compressed scale above 57.0 degrees.
int CompressAux(int v);
// Amount the range table adds to a raw channel value below 3500.
int StandardCorrection(int v);
// Corrected value v compensated by the internal temperature r0 and reference r1 at the same
// sample: r0 x 1.05 + v - r1 x 0.95, nearest with halves to even.
int ReferenceCompensation(int v, int r0, int r1);

} // namespace decode

using SampleSeries = OneBased<int16_t, SamplesPerChannel>;

// Decodes one download block by block, in the order the download reads them: series 0, series 1,
// then each enabled channel. Everything it writes goes into the series and channel arrays it is
// given, so a download can decode into a scratch set and keep it only when complete.
class DownloadDecoder {
  public:
    // blocksPerSeries: the checker's samples per channel divided by 8.
    explicit DownloadDecoder(int blocksPerSeries);

    int blocks() const { return blocks_; }

    // Auxiliary series (0 internal temperature, 1 reference). True when the series ended within
    // this block: no further block of it is to be read.
    bool auxBlock(int series, int block, const QByteArray& payload, SampleSeries& into);
    // After the series' last block or the block it ended in.
    void finishAux(int series, SampleSeries& into);
    // Highest compressed internal temperature stored so far.
    int16_t maxIntTemp() const { return maxIntTemp_; }

    struct ChannelBlock {
        bool ended = false;
        bool notConnected = false; // ended at its very first value
    };
    // Before the first channel: the auxiliary series as they stand after their end rules.
    void setAux(const SampleSeries& intTemp, const SampleSeries& refTemp);
    void startChannel();
    ChannelBlock channelBlock(int block, const QByteArray& payload, SampleSeries& samples);
    // After the channel's last block or the block it ended in: the average (0 when nothing was
    // summed) and the last-block rule.
    int16_t finishChannel(SampleSeries& samples);
    int32_t channelSum() const { return sum_; }

  private:
    int blocks_;
    int16_t maxIntTemp_ = 0;
    int32_t sum_ = 0;
    int lastSummed_ = 0; // sample index of the last value summed
    // The auxiliary values used to compensate sample n: the series' own value, or where the
    // series holds nothing at n, its last stored value before n; -1 when there is none.
    std::vector<int16_t> compInt_, compRef_;
};
