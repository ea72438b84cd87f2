/*
 * Copies fields between the settings record and a measurement header, validates a header before
 * the settings take it, words the File Open warning for sampling codes outside the checker's
 * tables, and converts the start-temperature box to and from tenths. A HeaderCopy's bit set picks
 * the fields outside the zone table, which are moved by name, and its ZoneRange picks how many
 * zones the loops visit. The slot-1 helpers always check the values before copying, so the
 * receiving record only ever gets corrected values.
 */
#include "model/settings_header.h"

#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace settings {

namespace {
// Last zone index the copy loops visit, with zone 1 as the first. For InUse with ZoneCountMinus1 =
// 7, zones 1..8 are visited. A count of -3 clamps to 0, so no zone is visited, and 30 clamps to
// 24. An enum value the switch does not list returns 0.
int lastZone(int zoneCountMinus1, ZoneRange r) {
    switch (r) {
    case ZoneRange::All:
        return 24;
    case ZoneRange::InUse:
        return std::clamp(zoneCountMinus1 + 1, 0, 24);
    case ZoneRange::Older:
        return 12;
    }
    return 0;
}

// The fields outside the zone table, from one record to the other.
template <class From, class To> void copyFields(const From& f, To& t, HeaderCopy c) {
    if (c.fields & CopySampling) {
        t.SampleTimeIdx = f.SampleTimeIdx;
        t.SampleCountIdx = f.SampleCountIdx;
    }
    if (c.fields & CopyChannelMask)
        t.ChannelMask = f.ChannelMask;
    if (c.fields & CopyProductTexts) {
        t.Customer = f.Customer;
        t.JobNo = f.JobNo;
        t.BatchNo = f.BatchNo;
        t.MachineNo = f.MachineNo;
    }
    if (c.fields & CopySolderType)
        t.SolderType = f.SolderType;
    if (c.fields & CopyLine) {
        t.LineSpeed = f.LineSpeed;
        t.LineLength = f.LineLength;
    }
    if (c.fields & CopyZoneCount)
        t.ZoneCountMinus1 = f.ZoneCountMinus1;
    if (c.fields & CopyUniformZoneLength)
        t.UniformZoneLength = f.UniformZoneLength;
    if (c.fields & CopyAddInform)
        t.AddInform = f.AddInform;
}
} // namespace

void CopyHeaderToSettings(const ChannelRecord& h, OptionsRecord& o, HeaderCopy c) {
    copyFields(h, o, c);
    // The zone count comes from the header, which is the source here, so InUse covers the zones
    // the header says are in use.
    const int last = lastZone(h.ZoneCountMinus1, c.zones);
    for (int k = 1; k <= last; ++k) {
        if (c.fields & CopyZones) {
            // Older writes header zones 1..12 into the settings' separate 12-zone table and leaves
            // the 24-zone table untouched.
            if (c.zones == ZoneRange::Older) {
                o.Zone12LowerTemp[k] = h.ZoneLowerTemp[k];
                o.Zone12UpperTemp[k] = h.ZoneUpperTemp[k];
                o.Zone12Length[k] = h.ZoneLength[k];
            } else {
                o.ZoneLowerTemp[k] = h.ZoneLowerTemp[k];
                o.ZoneUpperTemp[k] = h.ZoneUpperTemp[k];
                o.ZoneLength[k] = h.ZoneLength[k];
            }
        }
        // The older 12-zone table has no fan columns, so an Older copy takes no fans even when
        // CopyFans is set.
        if ((c.fields & CopyFans) && c.zones != ZoneRange::Older) {
            o.FanTop[k] = h.FanTop[k];
            o.FanBottom[k] = h.FanBottom[k];
        }
    }
}

void CopySettingsToHeader(const OptionsRecord& o, ChannelRecord& h, HeaderCopy c) {
    copyFields(o, h, c);
    // The older 12-zone table is the settings' own: no header zone is written from it.
    const int last = c.zones == ZoneRange::Older ? 0 : lastZone(o.ZoneCountMinus1, c.zones);
    // With Older, last is 0 and the loop body never runs, so only the fields chosen by copyFields
    // reach the header.
    for (int k = 1; k <= last; ++k) {
        if (c.fields & CopyZones) {
            h.ZoneLowerTemp[k] = o.ZoneLowerTemp[k];
            h.ZoneUpperTemp[k] = o.ZoneUpperTemp[k];
            h.ZoneLength[k] = o.ZoneLength[k];
        }
        if (c.fields & CopyFans) {
            h.FanTop[k] = o.FanTop[k];
            h.FanBottom[k] = o.FanBottom[k];
        }
    }
}

void CheckHeaderSampling(ChannelRecord& h) {
    h.SampleTimeIdx = ValidSampleTimeIdx(h.SampleTimeIdx);
    h.SampleCountIdx = ValidSampleCountIdx(h.SampleCountIdx);
    // Only the mask is checked here. Any text that ChannelMaskInRange rejects becomes all eight
    // channels on.
    if (!ChannelMaskInRange(h.ChannelMask.text()))
        h.ChannelMask = QStringLiteral("11111111");
}

void CheckHeaderForSettings(ChannelRecord& h, int16_t lineLengthDefault) {
    CheckHeaderSampling(h);
    h.LineSpeed = ValidLineSpeed(h.LineSpeed);
    h.ZoneCountMinus1 = ValidZoneCountMinus1(h.ZoneCountMinus1);
    // A length outside 1..10000 takes the caller's default. TakeSlot1HeaderIntoSettings passes the
    // tick default of 100.
    if (h.LineLength < 1 || h.LineLength > 10000)
        h.LineLength = lineLengthDefault;
    // The range-for visits every element of both temperature arrays, not just the zones in use.
    for (float& v : h.ZoneLowerTemp)
        v = ValidZoneSetTemp(v);
    for (float& v : h.ZoneUpperTemp)
        v = ValidZoneSetTemp(v);
}

QString SamplingOutsideTablesText(const AppState& s, const QString& path, const ChannelRecord& h) {
    QStringList fields;
    // The name tables are indexed from 1, so code c is named at index c + 1. Code 0 is [1] and
    // code 6 is [7]. The last argument names the code the check puts in its place.
    if (ValidSampleTimeIdx(h.SampleTimeIdx) != h.SampleTimeIdx)
        fields << QStringLiteral("Its sampling time (code %1) is none of the checker's (0 to 6: %2 "
                                 "to %3): the run is shown at %4 a sample, and its times may not "
                                 "be the run's.")
                      .arg(h.SampleTimeIdx)
                      .arg(s.SampleTimeName[1], s.SampleTimeName[7],
                           s.SampleTimeName[ValidSampleTimeIdx(h.SampleTimeIdx) + 1]);
    if (ValidSampleCountIdx(h.SampleCountIdx) != h.SampleCountIdx)
        fields << QStringLiteral("Its record length (code %1) is none of the checker's (0 to 5: %2 "
                                 "to %3 samples): the run is shown as %4 samples.")
                      .arg(h.SampleCountIdx)
                      .arg(s.SampleCountName[1], s.SampleCountName[6],
                           s.SampleCountName[ValidSampleCountIdx(h.SampleCountIdx) + 1]);
    // An empty result means both codes are in the tables, and TellSamplingOutsideTables shows
    // nothing for it.
    if (fields.isEmpty())
        return {};
    return QStringLiteral("Data file header is out of range !\n") + QDir::toNativeSeparators(path) +
           u'\n' + fields.join(u'\n');
}

void TellSamplingOutsideTables(const AppState& s, const QString& text, QWidget* parent) {
    // Without a dialog service nothing is shown, even when text holds a warning.
    if (!text.isEmpty() && s.Dialogs)
        s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                          QStringLiteral("File Open"), parent);
}

void TakeSlot1HeaderIntoSettings(AppState& s) {
    ChannelRecord& h = s.Store.at(SlotMain, 1);
    // The check writes its corrections into the stored header first, so the copy and the read-outs
    // below come from the corrected record.
    CheckHeaderForSettings(h, TickLineLengthDefault);
    CopyHeaderToSettings(h, s.Options, RedrawTickCopy);
    s.ProfileMaxIntTemp = h.MaxIntTempX10;
    s.ProfileBatteryMv = h.BatteryMilliVolt;
}

void PutSettingsIntoSlot1Header(AppState& s) {
    OptionsRecord& o = s.Options;
    // The settings are corrected in place before the copy, so both the settings and the header
    // keep the same checked values.
    o.LineSpeed = ValidLineSpeed(o.LineSpeed);
    o.ZoneCountMinus1 = ValidZoneCountMinus1(o.ZoneCountMinus1);
    o.LineLength = ValidLineLength(o.LineLength);
    CopySettingsToHeader(o, s.Store.at(SlotMain, 1), FirstSetUpCopy);
}

QString StartTempText(int16_t tempX10) {
    // Divides by 10.0 so that tenths survive, e.g. 155 becomes 15.5.
    return QString::number(tempX10 / 10.0);
}

StartTempEntry StartTempFromBox(const QString& text) {
    // Tenths of a degree in a 16-bit field.
    const num::BoxEntry e =
        num::scaledBoxEntry(text, QStringLiteral("Start Temp"), 10, -32768, 32767,
                            QStringLiteral("'C"));
    // With no value, the entry carries no number and passes on the refusal from scaledBoxEntry.
    if (!e.value)
        return {std::nullopt, e.refusal};
    return {int16_t(*e.value), {}};
}

int16_t StartTempX10ForShutDown(const QString& text, int16_t stored) {
    const auto v = num::exactNumber(text);
    // "12.3" gives 123. A number outside the 16-bit range is passed through toInt16Clamped, and
    // text that is no number keeps the stored tenths.
    return v ? num::toInt16Clamped(*v * 10.0) : stored;
}

} // namespace settings
