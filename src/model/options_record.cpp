/*
 * Converts the settings record between its fixed 1772-byte file layout and OptionsRecord, keeps
 * options.cfg in the program folder, corrects out-of-range fields and words the notice about unset
 * Tavo limits. One layout template drives both bytes::Writer and bytes::Reader, so encoding and
 * decoding share the same offsets. ReadSettingsFile writes fresh settings where no file exists. A
 * file of the wrong size is renamed aside and its message stored in s.SettingsFile.damage.
 * WriteSettingsFile keeps any bytes a longer file holds past the record.
 */
#include "model/options_record.h"

#include "model/app_state.h"
#include "model/device_models.h"
#include "platform/files.h"
#include "platform/record_codec.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

using namespace bytes;

namespace {

// The file layout: every field with its offset in the 1772-byte record.
template <class C, class Record> void layout(C& c, Record& o) {
    // The same calls serve encoding and decoding, so moving a field's offset here moves it for
    // both directions at once.
    c.i16(0, o.SampleTimeIdx);
    c.i16(2, o.SampleCountIdx);
    c.text(4, o.ChannelMask);
    c.text(12, o.Customer);
    c.text(32, o.JobNo);
    c.text(52, o.BatchNo);
    c.text(72, o.MachineNo);
    c.i16(92, o.LineSpeed);
    c.i16(94, o.LineLength);
    c.text(96, o.AddInform);
    c.f32s(266, o.Zone12LowerTemp);
    c.f32s(314, o.Zone12UpperTemp);
    c.i16s(362, o.Zone12Length);
    c.i16(386, o.CommPortIdx);
    // The 70 curve colours take 4 bytes each, 388 + 4 * 70 = 668, where PrintLineStyle begins; the
    // 70 show flags below take 2 bytes each, 688 + 2 * 70 = 828.
    for (int i = 1; i <= 70; ++i)
        c.i32(388 + 4 * (i - 1), o.CurveColor.flat(i));
    c.i16s(668, o.PrintLineStyle);
    for (int i = 1; i <= 70; ++i)
        c.i16(688 + 2 * (i - 1), o.CurveShow.flat(i));
    c.i16(828, o.PrintWhiteBlack);
    c.text(830, o.DataDir);
    c.i16(930, o.ZoneCountMinus1);
    c.i16s(932, o.StdTime);
    c.i16s(958, o.StdTemp);
    c.i16s(984, o.StdUpper);
    c.i16s(1010, o.StdLower);
    c.i16(1036, o.RfLink);
    c.i16(1038, o.UniformZoneLength);
    c.text(1040, o.SolderType);
    c.i16s(1060, o.TempRangeLow);
    c.i16s(1070, o.TempRangeHigh);
    c.text(1080, o.StdDir);
    c.f32s(1180, o.ZoneLowerTemp);
    c.f32s(1276, o.ZoneUpperTemp);
    c.i16s(1372, o.ZoneLength);
    c.i16s(1420, o.ReservedZone1);
    c.i16s(1468, o.ReservedZone2);
    c.i16s(1516, o.ReservedZone3);
    c.i16s(1564, o.ReservedZone4);
    c.i16(1612, o.CaldroTempX10);
    c.i16(1614, o.StartTempX10);
    c.i16(1616, o.PeakTempLow);
    c.i16(1618, o.PeakTempHigh);
    c.i16(1620, o.SolderPasteIdx);
    c.i16(1622, o.TimeBeforePT);
    c.i16(1624, o.TimeAfterPT);
    c.i16(1626, o.TolBeforePT);
    c.i16(1628, o.TolAfterPT);
    c.i16(1630, o.TolPT);
    c.i16(1632, o.FullRunTime);
    c.f32(1634, o.XvLimit);
    c.f32(1638, o.ZvLimit);
    c.i16(1642, o.FanKindIdx);
    c.i16s(1644, o.FanTop);
    c.i16s(1692, o.FanBottom);
    c.i16(1740, o.Reserved1);
    c.i16(1742, o.Reserved2);
    c.i16(1744, o.CvDeltaIdx);
    c.i16(1746, o.Reserved3);
    c.i16(1748, o.Reserved4);
    c.i16(1750, o.PcbModel);
    c.i16(1752, o.TavoModel);
    c.i16(1754, o.StartMeasAirTempX10);
    c.i16(1756, o.StartMeasIntTempX10);
    c.i16(1758, o.TavoStartTemp);
    c.i16(1760, o.TavoEndTemp);
    c.i16(1762, o.Reserved5);
    c.i16(1764, o.Reserved6);
    c.i16(1766, o.Reserved7);
    c.i16(1768, o.Reserved8);
    c.i16(1770, o.BondMode); // last field: 1770 + 2 = 1772
}

} // namespace

QByteArray encodeOptions(const OptionsRecord& o) {
    // The buffer starts zero-filled, so any byte of the record that no field writes is written as
    // zero.
    QByteArray out(OptionsRecord::RecordSize, '\0');
    std::span<uint8_t> b(reinterpret_cast<uint8_t*>(out.data()), size_t(out.size()));
    bytes::Writer c(b);
    layout(c, o);
    return out;
}

void decodeOptions(std::span<const uint8_t> b, OptionsRecord& o) {
    // Only a short input is refused; bytes past RecordSize are never read, since the layout
    // reaches no further than offset 1772.
    if (b.size() < size_t(OptionsRecord::RecordSize))
        throw std::length_error("options record too short");
    bytes::Reader c(b);
    layout(c, o);
}

QString SettingsFilePath(const AppState& s) {
    return files::join(s.ProgramDir, QStringLiteral("options.cfg"));
}

// Only the sampling indices and the channel mask are reset (index 2, index 0, all eight channels
// on); every other field keeps its value.
void ApplyFailureDefaults(OptionsRecord& o) {
    o.SampleTimeIdx = 2;
    o.SampleCountIdx = 0;
    o.ChannelMask = QStringLiteral("11111111");
}

// Row 1 of each of the 10 lines is shown (-1) and rows 2..7 hidden (0).
void ShowMainCurvesOnly(OptionsRecord& o) {
    for (int line = 1; line <= 10; ++line) {
        o.CurveShow(1, line) = -1;
        for (int row = 2; row <= 7; ++row)
            o.CurveShow(row, line) = 0;
    }
}

OptionsRecord FreshSettings() {
    OptionsRecord o;
    ApplyFailureDefaults(o);
    ShowMainCurvesOnly(o);
    return o;
}

int32_t DefaultCurveColor(int row, int line) {
    struct Rgb8 {
        int r, g, b;
    };
    // S1..S8, X-v, Z-v.
    // Colours of their own: none is the frame's black, the grid's grey or the window's white.
    static const Rgb8 bright[10] = {{255, 0, 0},   {0, 160, 0},   {0, 0, 255},  {255, 0, 255},
                                    {255, 128, 0}, {0, 160, 160}, {128, 64, 0}, {128, 0, 192},
                                    {0, 128, 255}, {160, 160, 0}};
    if (line < 1 || line > 10)
        return 0;
    Rgb8 c = bright[line - 1];
    if (row == 4 || row == 5)
        c = {160, 160, 160}; // the High/Low bands, lighter than the grid
    else if (row == 3 || row == 6)
        c = {c.r / 2, c.g / 2, c.b / 2}; // the reference sets
    return int32_t(c.r | (c.g << 8) | (c.b << 16));
}

// Defaults are filled in only when all 70 colours are zero; a single non-zero colour leaves the
// whole table as it is. Returns whether the defaults were applied.
bool UseDefaultColorsWhenUnset(OptionsRecord& o) {
    for (int i = 1; i <= 70; ++i)
        if (o.CurveColor.flat(i) != 0)
            return false;
    for (int row = 1; row <= 7; ++row)
        for (int line = 1; line <= 10; ++line)
            o.CurveColor(row, line) = DefaultCurveColor(row, line);
    return true;
}

// Tries "path.damaged", then "path.damaged-2", "-3" and so on. A dangling symlink counts as taken
// as well, since QFileInfo::exists follows links and reports it missing.
QString DamagedFileName(const QString& path) {
    QString name = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = path + QStringLiteral(".damaged-%1").arg(n);
    return name;
}

namespace {
// Where there is no settings file, the start leaves the settings a fresh installation starts
// with, whole and on the disk, rather than an empty file: a first run that never reaches its
// shut-down (killed, a power cut) leaves a file the next start reads as it is, where an empty one
// would be taken for a damaged file. One that cannot be written (a full disk) leaves nothing, and
// the next start finds no file again.
void writeFreshSettings(const QString& path) {
    // Whether the write succeeded is not checked; a failed write leaves no file, and the next
    // start takes this path again.
    files::writeFileAtomically(path, encodeOptions(FreshSettings()));
}

// A settings file that holds no whole record is put aside under a name of its own, so that the
// record the program writes later never replaces what the user may still recover from it.
void keepDamagedSettings(AppState& s, const QString& path, const QString& what) {
    QString text = QStringLiteral("options.cfg could not be read: ") + what +
                   QStringLiteral(".\nThe program starts with its default settings.");
    // The file is renamed only when files::kindOfNonFile returns an empty string for the path;
    // otherwise the message goes without any line about a kept file.
    if (files::kindOfNonFile(path).isEmpty()) {
        const QString kept = DamagedFileName(path);
        if (QFile::rename(path, kept)) {
            text += QStringLiteral("\nThe damaged file is kept as ") + QFileInfo(kept).fileName() +
                    u'.';
            // Fresh settings are written only after the rename succeeded, so the damaged bytes are
            // never overwritten.
            writeFreshSettings(path);
        } else {
            text += QStringLiteral("\nThe damaged file could not be kept under another name; "
                                   "saving the settings will replace it.");
        }
    }
    // The message is stored whichever branch ran.
    s.SettingsFile.damage = text;
}
} // namespace

bool ReadSettingsFile(AppState& s) {
    const QString path = SettingsFilePath(s);
    // A symlink counts as present even when its target is gone, so it is never replaced by fresh
    // settings.
    const bool missing = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    if (missing) {
        writeFreshSettings(path);
        ApplyFailureDefaults(s.Options);
        return false;
    }
    auto r = files::readFile(path, OptionsRecord::RecordSize);
    // Returns true only for a read of exactly RecordSize bytes; every other outcome leaves the
    // failure defaults and returns false.
    if (r.ok && r.data.size() == OptionsRecord::RecordSize) {
        decodeOptions({reinterpret_cast<const uint8_t*>(r.data.constData()), size_t(r.data.size())},
                      s.Options);
        return true;
    }
    ApplyFailureDefaults(s.Options);
    // Picks the reason shown: the read's own error, "it is empty", or a count such as "it holds
    // 1000 of the 1772 bytes of the settings record".
    const QString what = !r.ok ? r.error
                         : r.data.isEmpty()
                             ? QStringLiteral("it is empty")
                             : QStringLiteral("it holds %1 of the %2 bytes of the settings record")
                                   .arg(r.data.size())
                                   .arg(OptionsRecord::RecordSize);
    keepDamagedSettings(s, path, what);
    return false;
}

bool WriteSettingsFile(const AppState& s, QString* error) {
    const QString path = SettingsFilePath(s);
    QByteArray content = encodeOptions(s.Options);
    // A longer file keeps what lies past the record.
    auto existing = files::readFile(path);
    // An existing file of 1800 bytes keeps its last 28 bytes after the new record. An unreadable
    // or shorter file gets the record alone.
    if (existing.ok && existing.data.size() > content.size())
        content += existing.data.mid(content.size());
    return files::writeFileAtomically(path, content, error);
}

QString ChannelMaskForModel(int model) {
    return DeviceModelMask(model);
}

// Each validator passes an in-range value through unchanged and replaces anything else with a
// fixed fallback; for example, ValidLineSpeed turns both 0 and 250 into 100.
int16_t ValidSolderPasteIdx(int16_t v) {
    return (v < 0 || v > 9) ? 0 : v;
}
int16_t ValidSampleTimeIdx(int16_t v) {
    return (v < 1 || v > 6) ? 0 : v;
}
int16_t ValidSampleCountIdx(int16_t v) {
    return (v < 0 || v > 5) ? 0 : v;
}
// The comparison is lexicographic, so a shorter text such as "1" counts as in range, while "2"
// does not.
bool ChannelMaskInRange(const QString& mask) {
    // Whole-text comparison by character codes, as the record's mask was always checked.
    return !(mask < QStringLiteral("00000000") || mask > QStringLiteral("11111111"));
}
int16_t ValidLineSpeed(int16_t v) {
    return (v < 1 || v > 200) ? 100 : v;
}
int16_t ValidZoneCountMinus1(int16_t v) {
    return (v < 0 || v > 23) ? 0 : v;
}
int16_t ValidLineLength(int16_t v) {
    return (v < 1 || v > 10000) ? 100 : v;
}

// NaN, infinities, negatives and values above ZoneSetTempMax all become 0.
float ValidZoneSetTemp(float v) {
    return std::isfinite(v) && v >= 0 && v <= ZoneSetTempMax ? v : 0.0f;
}

int16_t ValidCommPortIdx(int16_t v) {
    return (v < 0 || v > 15) ? 0 : v;
}

// An unknown PCB model or a non-Tavo Tavo model both fall back to ModelK42HXZ.
void ValidateSamplingAndModels(OptionsRecord& o) {
    o.SampleTimeIdx = ValidSampleTimeIdx(o.SampleTimeIdx);
    o.SampleCountIdx = ValidSampleCountIdx(o.SampleCountIdx);
    if (!ChannelMaskInRange(o.ChannelMask.text()))
        o.ChannelMask = QStringLiteral("11111111");
    if (!IsKnownDeviceModel(o.PcbModel))
        o.PcbModel = ModelK42HXZ;
    if (!IsTavoModel(o.TavoModel))
        o.TavoModel = ModelK42HXZ;
}

void ValidateSettingsAfterSpec(OptionsRecord& o) {
    ValidateSamplingAndModels(o);
    UseDefaultColorsWhenUnset(o);
    // The mask is overwritten from the PCB model, which has already been validated, so the mask
    // always matches a known model whatever the file held.
    o.ChannelMask = ChannelMaskForModel(o.PcbModel);
    o.CommPortIdx = ValidCommPortIdx(o.CommPortIdx);
    o.LineSpeed = ValidLineSpeed(o.LineSpeed);
    o.ZoneCountMinus1 = ValidZoneCountMinus1(o.ZoneCountMinus1);
    o.LineLength = ValidLineLength(o.LineLength);
    for (float& v : o.ZoneLowerTemp)
        v = ValidZoneSetTemp(v);
    for (float& v : o.ZoneUpperTemp)
        v = ValidZoneSetTemp(v);
    for (float& v : o.Zone12LowerTemp)
        v = ValidZoneSetTemp(v);
    for (float& v : o.Zone12UpperTemp)
        v = ValidZoneSetTemp(v);
}

// A band exists as soon as any one of the three tolerances is non-zero; all three zero means no
// band.
bool TavoBandSet(double tolBefore, double tolPt, double tolAfter) {
    return tolBefore != 0 || tolPt != 0 || tolAfter != 0;
}

bool TavoBandSet(const OptionsRecord& o) {
    return TavoBandSet(o.TolBeforePT, o.TolPT, o.TolAfterPT);
}

// Zero, negative and NaN limits all count as unset, since NaN > 0 is false.
bool VibrationLimitSet(float limit) {
    return limit > 0;
}

namespace {
// The Tavo limits not set, by the names the panel gives them.
QStringList tavoLimitsNotSet(const OptionsRecord& o) {
    QStringList none;
    if (!TavoBandSet(o))
        none << QStringLiteral("High-Low");
    // The X-v and Z-v limits are checked only for a Tavo model that has vibration channels.
    if (HasVibration(o.TavoModel)) {
        if (!VibrationLimitSet(o.XvLimit))
            none << QStringLiteral("X-v");
        if (!VibrationLimitSet(o.ZvLimit))
            none << QStringLiteral("Z-v");
    }
    return none;
}
} // namespace

// With "High-Low", "X-v" and "Z-v" unset, the statement reads "Tavo has no High-Low, X-v or Z-v
// limits yet"; with only "X-v" unset, it reads "Tavo has no X-v limit yet". When nothing is unset,
// the result is an empty string.
QString TavoNoLimitsStatement(const OptionsRecord& o) {
    QStringList none = tavoLimitsNotSet(o);
    if (none.isEmpty())
        return {};
    const QString last = none.takeLast();
    const QString listed =
        none.isEmpty() ? last : none.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
    return QStringLiteral("Tavo has no %1 limit%2 yet").arg(listed, none.isEmpty() ? "" : "s");
}

// The list is built again because the statement does not return its count.
QString TavoNoLimitsNotice(const OptionsRecord& o) {
    const QString statement = TavoNoLimitsStatement(o);
    if (statement.isEmpty())
        return statement;
    // One limit named is set as "it", several as "them".
    return statement + (tavoLimitsNotSet(o).size() == 1
                            ? QStringLiteral(": set it in Tavo Options")
                            : QStringLiteral(": set them in Tavo Options"));
}
