/*
 * Fills the factory window's value fields from the settings record and ties their life to the
 * window. FactoryWindowFields loads them on first access, and closing resets them so Loaded is
 * false again. A settings change reloads them only while they are loaded, then notifies the view
 * through FactoryViewRefresh when one is set.
 */
#include "device/factory_fields.h"

#include "model/app_state.h"
#include "platform/numeric.h"

int ChannelBoxIndex(int model, int channelCount, int c) {
    return VibrationLineOf(model, channelCount, c) - 1;
}

void ShowChannelBoxes(FactoryFields& f, const QString& mask, int model, int channelCount) {
    f.sschkChannel.fill(false);
    for (int c = 1; c <= channelCount && c <= 8; ++c) {
        const int box = ChannelBoxIndex(model, channelCount, c);
        // A box index outside 0..9, or a mask shorter than c, leaves the box unticked.
        if (box >= 0 && box < 10)
            f.sschkChannel[size_t(box)] = mask.size() >= c && mask[c - 1] == u'1';
    }
}

void FactoryFieldsLoad(AppState& s) {
    FactoryFields& f = s.Device.Factory;
    const OptionsRecord& o = s.Options;
    f = FactoryFields{};
    f.Loaded = true;
    // The name tables are one-based, so code 0 reads entry 1. An invalid code leaves the label
    // empty, as the reset above left it.
    if (s.SampleTimeName.valid(o.SampleTimeIdx + 1))
        f.lblSampleTime = s.SampleTimeName[o.SampleTimeIdx + 1];
    if (s.SampleCountName.valid(o.SampleCountIdx + 1))
        f.lblTotalSamples = s.SampleCountName[o.SampleCountIdx + 1];

    ShowChannelBoxes(f, o.ChannelMask.text(), o.PcbModel, s.PcbChannelCount);

    f.lblCustomer = o.Customer.trimmed();
    f.lblJobNo = o.JobNo.trimmed();
    f.lblBatchNo = o.BatchNo.trimmed();
    f.lblSolderType = o.SolderType.trimmed();
    f.lblMachineNo = o.MachineNo.trimmed();
    // This writes into the record itself, so the settings keep 100 after the load; o refers to the
    // same record.
    if (o.LineSpeed == 0)
        s.Options.LineSpeed = 100;
    f.lblLineSpeed = num::format(s.Options.LineSpeed, QStringLiteral("##0"));
    f.lblLineLength = num::format(o.LineLength, QStringLiteral("###0"));
    // As stored, blanks and all; a text box shows no zero bytes, which end the text.
    const QString addInform = o.AddInform.text();
    // With no zero byte, indexOf gives -1 and left then returns the whole text.
    f.txtAddInform = addInform.left(addInform.indexOf(QChar(0)));

    int zones = o.ZoneCountMinus1 + 1;
    // An out-of-range count shows a single zone. Hidden zones keep the empty labels from the
    // reset.
    if (zones < 1 || zones > 24)
        zones = 1;
    for (int k = 1; k <= 24; ++k) {
        const bool shown = k <= zones;
        f.zoneValueVisible[size_t(k - 1)] = shown;
        if (!shown)
            continue;
        f.lblLower[size_t(k - 1)] = num::format(o.ZoneLowerTemp[k], QStringLiteral("###0"));
        f.lblUpper[size_t(k - 1)] = num::format(o.ZoneUpperTemp[k], QStringLiteral("###0"));
        f.lblLength[size_t(k - 1)] = num::format(o.ZoneLength[k], QStringLiteral("###0"));
    }
}

FactoryFields& FactoryWindowFields(AppState& s) {
    if (!s.Device.Factory.Loaded)
        FactoryFieldsLoad(s);
    return s.Device.Factory;
}

void FactoryWindowClosed(AppState& s) {
    s.Device.Factory = FactoryFields{};
}

void FactoryFieldsWritten(AppState& s) {
    if (s.Device.FactoryViewRefresh)
        s.Device.FactoryViewRefresh();
}

void FactoryFieldsFollowSettings(AppState& s) {
    if (!s.Device.Factory.Loaded)
        return;
    FactoryFieldsLoad(s);
    FactoryFieldsWritten(s);
}
