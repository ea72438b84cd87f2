/*
 * Holds the four checker models in one constant table and derives from it names, masks, file tags
 * and where the vibration pair sits. Most lookups take an unknown code as the first model; the
 * predicates, DeviceModelName and DeviceKindTag give false or empty for it instead.
 */
#include "model/device_models.h"

#include <algorithm>
#include <array>

namespace {
const std::array<DeviceModelInfo, DeviceModelCount> kModels{{
    {"QLN-K42HXZ", "K42HXZ", "11111111", 8, 6, true, true},
    {"QLN-K44HXZ", "K44HXZ", "11111100", 6, 4, true, true},
    {"QLN-K48HX", "K48HX", "11111111", 8, 8, false, true},
    {"QLN-K42", "K42", "11111100", 6, 6, false, false},
}};
} // namespace

bool IsKnownDeviceModel(int model) {
    return model >= 0 && model < int(kModels.size());
}

const DeviceModelInfo& DeviceModelTable(int model) {
    // The code is checked before indexing, so a negative or too large code reads entry 0 and never
    // leaves the array.
    return kModels[IsKnownDeviceModel(model) ? size_t(model) : 0];
}

int KnownDeviceModel(int model) {
    return IsKnownDeviceModel(model) ? model : int(ModelK42HXZ);
}

bool IsTavoModel(int model) {
    return IsKnownDeviceModel(model) && DeviceModelTable(model).fixture;
}

int KnownTavoModel(int model) {
    return IsTavoModel(model) ? model : int(ModelK42HXZ);
}

int TavoChannelCountOf(int model) {
    return DeviceModelTable(KnownTavoModel(model)).channelCount;
}

QString DeviceModelName(int model) {
    return IsKnownDeviceModel(model) ? QString::fromLatin1(DeviceModelTable(model).name)
                                     : QString();
}

QString DeviceModelMask(int model) {
    return QString::fromLatin1(DeviceModelTable(model).mask);
}

QString DeviceKindTag(int model, FileKind kind) {
    // The PCB tags are given for every known model; the Tavo tag is refused for a model that is no
    // fixture logger, such as the K42.
    if (!IsKnownDeviceModel(model) || (kind == FileKind::Tavo && !IsTavoModel(model)))
        return {};
    const QString tag = u'_' + QString::fromLatin1(DeviceModelTable(model).tag);
    switch (kind) {
    case FileKind::RefPcb:
        return tag + QStringLiteral("_PCB_Ref_");
    case FileKind::Pcb:
        return tag + QStringLiteral("_PCB_");
    case FileKind::Tavo:
        return tag + QStringLiteral("_Tavo_");
    }
    return {};
}

bool HasVibration(int model) {
    return IsKnownDeviceModel(model) && DeviceModelTable(model).hasAcceleration;
}

int TempChannelsOf(int model, int channelCount) {
    // The max keeps the count from going below zero when fewer than two channels are given.
    return HasVibration(model) ? std::max(0, channelCount - 2) : channelCount;
}

bool IsVibrationChannel(int model, int channelCount, int c) {
    return HasVibration(model) && channelCount >= 2 && c > channelCount - 2 && c <= channelCount;
}

int VibrationLineOf(int model, int channelCount, int c) {
    // The pair is the last two of the count: X-v the one before last.
    const int line =
        IsVibrationChannel(model, channelCount, c) ? XvLine + c - (channelCount - 1) : c;
    return line >= 1 && line <= 10 ? line : 0;
}

bool IsAccelerationChannel(int model, int channel) {
    return IsVibrationChannel(model, DeviceModelTable(model).channelCount, channel);
}

int LegendLineOf(int model, int channel) {
    return VibrationLineOf(model, DeviceModelTable(model).channelCount, channel);
}

ProfileChannels ModelChannels(int model, int channelCount) {
    return {channelCount, TempChannelsOf(model, channelCount), DeviceModelMask(model), model};
}

ProfileChannels BoardChannelsWithoutVibration(int model, int temperatureChannels) {
    ProfileChannels p = ModelChannels(model, temperatureChannels);
    // ModelChannels would count the pair off again (6 channels of the K42HXZ would give 4), so
    // every channel is set back to a temperature.
    p.tempChannelCount = temperatureChannels;
    if (HasVibration(model)) {
        // The pair is the model's last two channels: their mask characters go off.
        const int n = DeviceModelTable(model).channelCount;
        for (int c = n - 1; c <= n; ++c)
            p.mask[c - 1] = u'0';
    }
    return p;
}
