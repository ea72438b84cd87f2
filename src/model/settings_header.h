#pragma once
// Rules between the settings record and the measurement header of the loaded profile: the copies
// each way and the typed numbers that go into 16-bit settings fields.

#include <QString>
#include <cstdint>
#include <optional>

struct AppState;

namespace gw {

// Takes the header of slot 1, channel 1 into the settings record, checking the header's
// sampling, mask, line and zone fields on the way (replaced values are written back into the
// header). Also leaves the header's logger read-outs in ProfileMaxIntTemp / ProfileBatteryMv.
void TakeSlot1HeaderIntoSettings(AppState& s);

// The first-time set-up's copy of the settings into the header of slot 1, channel 1 (sampling,
// mask, product texts, line and zone fields with fans, additional text, uniform length). Line
// speed, zone count and line length are checked in the settings first.
void PutSettingsIntoSlot1Header(AppState& s);

// The start temperature as the box shows it: tenths in their shortest decimal form (150 -> "15",
// 155 -> "15.5").
QString StartTempText(int16_t tempX10);
// The start-temperature box ("Start Temp", degrees) as tenths in the 16-bit field, or the
// refusal that names the box: its text is not a number, or the number does not fit the field.
// Every window that stores the box takes it through here.
struct StartTempEntry {
    std::optional<int16_t> x10;
    QString refusal;
};
StartTempEntry StartTempFromBox(const QString& text);
// The same for the shut-down, which must always complete and cannot ask: a number is clamped
// into the field's range; a text that is no number leaves the stored value as it is.
int16_t StartTempX10ForShutDown(const QString& text, int16_t stored);

// A typed number stored into a 16-bit field after scaling (value x scale, rounded half to even);
// nothing when it does not fit.
std::optional<int16_t> EntryToInt16(const QString& text, double scale = 1.0);

} // namespace gw
