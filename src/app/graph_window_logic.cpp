#include "app/graph_window_logic.h"

#include "app/app_state.h"
#include "platform/numeric.h"

#include <limits>
#include <set>

namespace gw {

std::vector<MaxLabelSlot> MaxLabelPlan(int pcbModel, int pcbChannelCount, int pcbTempChannelCount) {
    std::vector<MaxLabelSlot> plan;
    const bool vibration = pcbModel == 0 || pcbModel == 1;
    const int channels = std::clamp(pcbChannelCount, 0, 8);
    std::set<int> used;
    for (int i = 0; i < channels; ++i) {
        MaxLabelSlot slot;
        slot.channel = i + 1;
        if (vibration && i >= pcbTempChannelCount) {
            // The vibration pair always takes the last two labels, X-v and Z-v.
            slot.label = i + 10 - channels;
            slot.temperature = false;
        } else {
            slot.label = i;
            slot.temperature = i < pcbTempChannelCount;
        }
        if (slot.label < 0 || slot.label > 9 || !used.insert(slot.label).second)
            continue;
        plan.push_back(slot);
    }
    return plan;
}

QString FormatMaxValue(int raw, bool temperature) {
    return temperature ? num::format(raw / 10.0, QStringLiteral("##0.0"))
                       : num::format(raw / 3000.0, QStringLiteral("##0.00"));
}

QString FormatMaxTime(float seconds, int sampleTimeIdx) {
    return num::format(seconds,
                       sampleTimeIdx > 2 ? QStringLiteral("####0") : QStringLiteral("####0.0"));
}

QString FormatFileTime(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

Readout BatteryReadout(int milliVolt) {
    Readout r;
    if (milliVolt == 0)
        return r;
    r.text = num::format(milliVolt / 1000.0, QStringLiteral("0.00"));
    r.recolour = true;
    if (milliVolt < 3500) {
        r.fore = QColor(255, 255, 255);
        r.back = QColor(255, 0, 0);
    } else {
        r.fore = QColor(0, 0, 0);
        r.back = QColor(255, 255, 255);
    }
    return r;
}

Readout IntTempReadout(int tempX10) {
    Readout r;
    if (tempX10 != 0)
        r.text = num::format(tempX10 / 10.0, QStringLiteral("##0.0"));
    r.recolour = true;
    if (tempX10 > 600) {
        r.fore = QColor(255, 255, 255);
        r.back = QColor(255, 0, 0);
    } else {
        r.fore = QColor(0, 0, 0);
        r.back = QColor(255, 255, 255);
    }
    return r;
}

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

std::optional<int16_t> StartTempX10FromText(const QString& text) {
    return EntryToInt16(text, 10.0);
}

int16_t StartTempX10ForShutDown(const QString& text) {
    return num::toInt16Clamped(num::Val(text) * 10.0);
}

std::optional<int16_t> EntryToInt16(const QString& text, double scale) {
    return num::toInt16(num::Val(text) * scale);
}

std::optional<int16_t> LineSpeedFromEntry(const QString& text) {
    const double v = num::Val(text);
    std::optional<int16_t> speed = v > 200 ? std::optional<int16_t>(200) : num::toInt16(v);
    if (speed && *speed == 0)
        speed = 100;
    return speed;
}

std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries) {
    int16_t sum = 0;
    for (const QString& e : entries) {
        auto next = num::toInt16(sum + num::Val(e));
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

QString CvDeltaEntry(int index) {
    const int delta = 30 - index;
    if (delta == 0)
        return QStringLiteral("0");
    return (delta > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral("%1").arg(std::abs(delta), 2, 10, QLatin1Char('0'));
}

} // namespace gw
