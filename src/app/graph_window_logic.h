#pragma once
// The arithmetic behind the graph window's redraw tick, model choices and typed entries, kept
// free of widgets so each rule can be checked on its own.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct AppState;
struct OptionsRecord;

namespace gw {

// One maximum label of the legend: channel (1..8) shown on label index 0..9, as a temperature
// in degrees or as acceleration in g.
struct MaxLabelSlot {
    int channel = 0;
    int label = 0;
    bool temperature = true;
};

// Which legend label shows the maximum of each channel of a PCB profile. On the vibration
// models (K42HXZ, K44HXZ) the last two channels are X-v and Z-v and land on labels 8 and 9.
// The layout follows the PCB model's own channel plan, so a Tavo model with another channel
// count can never push an index past the ten labels or let two channels share one.
std::vector<MaxLabelSlot> MaxLabelPlan(int pcbModel, int pcbChannelCount, int pcbTempChannelCount);

// "##0.0" degrees for a temperature (tenths stored), "##0.00" g for acceleration (1/3000 g).
QString FormatMaxValue(int raw, bool temperature);
// Peak time: whole seconds for intervals of 1 s and more (code above 2), else one decimal.
QString FormatMaxTime(float seconds, int sampleTimeIdx);

// Last-write time as the graph window shows it: 2019-03-07  14:05:09 (two blanks).
QString FormatFileTime(const QDateTime& t);

// Logger read-outs of the slot-1 header, with the label colours (text, background).
struct Readout {
    QString text;
    bool recolour = false; // false: the label keeps its colours
    QColor fore;
    QColor back;
};
// Battery: volts with "0.00"; below 3.5 V white on red. 0 mV blanks the text, colours kept.
Readout BatteryReadout(int milliVolt);
// Highest internal temperature: degrees with "##0.0" (blank for 0); above 60.0 white on red.
Readout IntTempReadout(int tempX10);

// Takes the header of slot 1, channel 1 into the settings record, checking the header's
// sampling, mask, line and zone fields on the way (replaced values are written back into the
// header). Also leaves the header's logger read-outs in ProfileMaxIntTemp / ProfileBatteryMv.
void TakeSlot1HeaderIntoSettings(AppState& s);

// The first-time set-up's copy of the settings into the header of slot 1, channel 1 (sampling,
// mask, product texts, line and zone fields with fans, additional text, uniform length). Line
// speed, zone count and line length are checked in the settings first.
void PutSettingsIntoSlot1Header(AppState& s);

// Checker-model rows of the two model option groups.
struct PcbModelRow {
    QString mask;
    int channelCount;
    int tempChannelCount;
    bool vibration; // X-v and Z-v on the last two channels
};
PcbModelRow PcbModelRowOf(int model); // 0..3, an unknown code gives row 0
int TavoChannelCountOf(int model);    // 0..2 -> 8, 6, 8

// The start temperature as the box shows it: tenths in their shortest decimal form (150 -> "15",
// 155 -> "15.5").
QString StartTempText(int16_t tempX10);
// The box's number times ten into the 16-bit field; out of range gives nothing.
std::optional<int16_t> StartTempX10FromText(const QString& text);
// The same for the shut-down, which must always complete: clamped into the field's range.
int16_t StartTempX10ForShutDown(const QString& text);

// A typed number stored into a 16-bit field after scaling (value x scale, rounded half to even);
// nothing when it does not fit.
std::optional<int16_t> EntryToInt16(const QString& text, double scale = 1.0);

// Line speed of the product dialog: above 200 is held at 200, 0 becomes 100; nothing when the
// entry lies below the 16-bit range.
std::optional<int16_t> LineSpeedFromEntry(const QString& text);

// Sum of the typed zone lengths, each partial sum kept as a 16-bit value; nothing when a partial
// sum leaves the range.
std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries);

// Conveyor-speed change list: "+30" .. "+01", "0", "-01" .. "-30" (index i means 30 - i).
QString CvDeltaEntry(int index);

} // namespace gw
