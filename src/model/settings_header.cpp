#include "model/settings_header.h"

#include "model/app_state.h"
#include "platform/numeric.h"

namespace gw {

void TakeSlot1HeaderIntoSettings(AppState& s) {
    ChannelRecord& h = s.Store.at(SlotMain, 1);
    OptionsRecord& o = s.Options;
    h.SampleTimeIdx = ValidSampleTimeIdx(h.SampleTimeIdx);
    h.SampleCountIdx = ValidSampleCountIdx(h.SampleCountIdx);
    if (!ChannelMaskInRange(h.ChannelMask.text()))
        h.ChannelMask = QStringLiteral("11111111");
    o.SampleTimeIdx = h.SampleTimeIdx;
    o.SampleCountIdx = h.SampleCountIdx;
    o.ChannelMask = h.ChannelMask;
    o.Customer = h.Customer;
    o.JobNo = h.JobNo;
    o.BatchNo = h.BatchNo;
    o.MachineNo = h.MachineNo;
    o.SolderType = h.SolderType;
    h.LineSpeed = ValidLineSpeed(h.LineSpeed);
    h.ZoneCountMinus1 = ValidZoneCountMinus1(h.ZoneCountMinus1);
    h.LineLength = ValidLineLength(h.LineLength);
    o.LineSpeed = h.LineSpeed;
    o.ZoneCountMinus1 = h.ZoneCountMinus1;
    o.LineLength = h.LineLength;
    s.ProfileMaxIntTemp = h.MaxIntTempX10;
    s.ProfileBatteryMv = h.BatteryMilliVolt;
    o.AddInform = h.AddInform;
    o.UniformZoneLength = h.UniformZoneLength;
    for (int k = 1; k <= 24; ++k) {
        o.ZoneLowerTemp[k] = h.ZoneLowerTemp[k];
        o.ZoneUpperTemp[k] = h.ZoneUpperTemp[k];
        o.ZoneLength[k] = h.ZoneLength[k];
    }
}

void PutSettingsIntoSlot1Header(AppState& s) {
    ChannelRecord& h = s.Store.at(SlotMain, 1);
    OptionsRecord& o = s.Options;
    h.SampleTimeIdx = o.SampleTimeIdx;
    h.SampleCountIdx = o.SampleCountIdx;
    h.ChannelMask = o.ChannelMask;
    h.Customer = o.Customer;
    h.JobNo = o.JobNo;
    h.BatchNo = o.BatchNo;
    h.MachineNo = o.MachineNo;
    h.SolderType = o.SolderType;
    o.LineSpeed = ValidLineSpeed(o.LineSpeed);
    o.ZoneCountMinus1 = ValidZoneCountMinus1(o.ZoneCountMinus1);
    o.LineLength = ValidLineLength(o.LineLength);
    h.LineSpeed = o.LineSpeed;
    h.ZoneCountMinus1 = o.ZoneCountMinus1;
    h.LineLength = o.LineLength;
    for (int k = 1; k <= o.ZoneCountMinus1 + 1; ++k) {
        h.ZoneLowerTemp[k] = o.ZoneLowerTemp[k];
        h.ZoneUpperTemp[k] = o.ZoneUpperTemp[k];
        h.ZoneLength[k] = o.ZoneLength[k];
        h.FanTop[k] = o.FanTop[k];
        h.FanBottom[k] = o.FanBottom[k];
    }
    h.AddInform = o.AddInform;
    h.UniformZoneLength = o.UniformZoneLength;
}

PcbModelRow PcbModelRowOf(int model) {
    const DeviceModelInfo& m = DeviceModelTable(model);
    return {QString::fromLatin1(m.mask), m.channelCount, m.tempChannelCount, m.hasAcceleration};
}

int TavoChannelCountOf(int model) {
    // The Tavo logger comes as the first three models only.
    return DeviceModelTable(model >= 0 && model <= 2 ? model : 0).channelCount;
}

QString StartTempText(int16_t tempX10) {
    return QString::number(tempX10 / 10.0);
}

StartTempEntry StartTempFromBox(const QString& text) {
    // Tenths of a degree in a 16-bit field.
    const num::BoxEntry e =
        num::scaledBoxEntry(text, QStringLiteral("Start Temp"), 10, -32768, 32767,
                            QStringLiteral("'C"));
    if (!e.value)
        return {std::nullopt, e.refusal};
    return {int16_t(*e.value), {}};
}

int16_t StartTempX10ForShutDown(const QString& text, int16_t stored) {
    const auto v = num::exactNumber(text);
    return v ? num::toInt16Clamped(*v * 10.0) : stored;
}

std::optional<int16_t> EntryToInt16(const QString& text, double scale) {
    return num::toInt16(num::Val(text) * scale);
}

} // namespace gw
