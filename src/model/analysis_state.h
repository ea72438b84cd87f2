#pragma once
// State of the profile analyses shared with the graph window: the stored PWI grids, the marked
// largest-PWI cell and the working arrays that the PWI and temperature-zone analyses share.

#include "platform/bytes.h"
#include "platform/palette.h"

#include <QString>
#include <array>
#include <cstdint>

// PWI grid items, numbered as ShownMaxPwiItem and PwiResultRecord use them.
enum PwiItem : int {
    PwiItemT1 = 1,
    PwiItemT2 = 2,
    PwiItemT3 = 3,
    PwiItemT4 = 4,
    PwiItemT5 = 5,
    PwiItemPeak = 6,
    PwiItemMaxRise = 7,
    PwiItemMaxFall = 8,
};

// Index of PwiResults = element number of the reference options OptPWIRef.
enum PwiRecordIndex : int {
    PwiRecRefPcb = 0,
    PwiRecCurPcb = 1,
    PwiRecOrigPcb = 3,
    PwiRecSimPcb = 4,
};

// One stored PWI grid, kept in memory for the run only. Cells are indexed (channel, item).
struct PwiResultRecord {
    std::array<std::array<float, 8>, 8> ItemValue{};
    std::array<std::array<int16_t, 8>, 8> ItemPwi{};
    std::array<std::array<uint32_t, 8>, 8> ItemPwiColor{}; // RGB of the PWI text; 0 black
    int16_t MaxPwi = 0;
    int16_t PwiNg = 0; // -1 when the verdict read "NG"
    int16_t MaxPwiItem = 0;
    int16_t MaxPwiChannel = 0;
    // A grid was stored here since the records were last cleared; until then there is nothing
    // computed to show.
    bool Stored = false;
    // Where the grid was measured: the data file's name (without folder) and the temperature
    // channels of the model it was measured with. It is shown, and printed, under that name and
    // with those channels, whatever profile or model is chosen since.
    QString SourceName;
    int16_t Channels = 0;
    // The spread line ("d") as it stood over these rows, item 1..8 at 0..7: a grid shown again
    // comes with the spreads of its own rows, never those of the grid shown before it.
    std::array<QString, 8> Spread;
    // Channel c at c - 1: its row holds a figure judged beyond the paste's limit (shown red, or
    // too large to show), so that the verdict of fewer rows than stored can be told again.
    std::array<bool, 8> RowNg{};
    // (channel, item): the cell's value or PWI label was empty when stored (a channel not
    // analysed, a figure without a range or too large to show); it is shown again empty, not as
    // a 0 nothing measured.
    std::array<std::array<bool, 8>, 8> ValueBlank{};
    std::array<std::array<bool, 8>, 8> PwiBlank{};

    float& value(int channel, int item) { return ItemValue.at(channel - 1).at(item - 1); }
    int16_t& pwi(int channel, int item) { return ItemPwi.at(channel - 1).at(item - 1); }
    uint32_t& color(int channel, int item) { return ItemPwiColor.at(channel - 1).at(item - 1); }
    bool operator==(const PwiResultRecord&) const = default;
};

// The analysis panels' boxes and labels as shown (the printed page copies them verbatim).
// Grids are [item - 1][channel - 1] (PwiItem) or [window - 1][channel - 1].
struct AnalysisTexts {
    std::array<QString, 6> TempA; // txtTempA: lower limit of windows T1..T5 and the peak
    std::array<QString, 6> TempB;
    // txtTempAP, txtTempBP: the paste's windows the PWI is judged against.
    std::array<QString, 6> PwiTempA;
    std::array<QString, 6> PwiTempB;
    std::array<std::array<QString, 8>, 8> PwiValue;
    std::array<std::array<QString, 8>, 8> Pwi;
    std::array<std::array<Rgb, 8>, 8> PwiColor;
    std::array<QString, 5> TimeLengthA;
    std::array<QString, 5> TimeLengthB;
    QString MaxRiseLow, MaxRiseHigh, MaxFallLow, MaxFallHigh, PeakTLow, PeakTHigh;
    QString TavoMaxPwi;
    Rgb TavoMaxPwiColor;
    QString TavoPwiOkNg;
    std::array<std::array<QString, 8>, 5> ZoneSec;
    std::array<std::array<QString, 8>, 5> ZoneSlope;
    std::array<QString, 8> PeakT;
    std::array<QString, 8> MaxRise;
    std::array<QString, 8> MaxFall;
    // The selected PWI reference option (OptPWIRef index).
    int ShownPwiRef = 0;
};

struct AnalysisState {
    // Set while code selects a PWI reference option, so that the option's click shows nothing.
    bool SuppressPwiRefClick = false;

    // 0-based slot the PWI analysis works on; every caller sets 0.
    int16_t AnalysisSlot = 0;

    // Stored grids: 0 Ref PCB, 1 Cur PCB, 2 unused, 3 OrigPCB, 4 SimPCB.
    std::array<PwiResultRecord, 5> PwiResults{};

    // The largest-PWI cell of the grid on screen (item 1..8, channel 1..8; item 0 = none).
    int16_t ShownMaxPwiItem = 0;
    int16_t ShownMaxPwiChannel = 0;

    // Working arrays of the last PWI or temperature-zone analysis, by window k = 1..6 and channel
    // 1..8: TempWindowCount1..6, TempWindowEntry1..6, TempWindowExit1..6. Window 6 is never
    // written; it keeps the family complete.
    OneBased<OneBased<int16_t, 8>, 6> TempWindowCount;
    OneBased<OneBased<int16_t, 8>, 6> TempWindowEntry;
    OneBased<OneBased<int16_t, 8>, 6> TempWindowExit;
    // Steepest rise before and fall after the peak, degrees per second, per channel.
    OneBased<float, 8> MaxRiseSlope;
    OneBased<float, 8> MaxFallSlope;
    // End sample of the slope window measured last.
    int16_t ScratchSampleIndex = 0;

    AnalysisTexts Texts;
};
