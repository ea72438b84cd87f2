/*
 * Checks the typed entries of the product-information window and stores them. CheckProductEntries
 * runs every box through a Checker that keeps only the first refusal, and turns the rest into
 * ProductValues; StoreProductValues then spreads those values over the settings record, the header
 * of slot 1 and, when it exists, the factory window. RunShown takes a copy of slot 1 when the
 * window opens. On "OK", CheckOpenedFile compares the data file and slot 1 against that copy to
 * decide where the entries may go. The two file writers then rewrite the file only over the
 * identity that check recorded.
 */
#include "app/product_inform.h"

#include "device/factory_fields.h"
#include "model/app_state.h"
#include "model/settings_header.h"
#include "platform/bytes.h"
#include "platform/numeric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace inform {

namespace {

// The largest int16_t; it bounds the fans, the zone lengths and the uniform zone length, and the
// refusals quote it.
constexpr double FieldMax = 32767; // a 16-bit field
// A zone's set temperature, as the zone grids and the page show it: three digits.
constexpr double SetPointMin = 0;
constexpr double SetPointMax = ZoneSetTempMax;
const QString Mm = QStringLiteral("mm");
const QString Degrees = QStringLiteral("'C");

// Gives the box name a zone's refusal quotes: zoneBox("Top Fan", 3) is "Top Fan of Z3".
QString zoneBox(const char* name, int z) {
    return QStringLiteral("%1 of Z%2").arg(QLatin1String(name)).arg(z);
}

// Formats with the factory window's "##0" pattern; callers read the number back from this text, so
// what they keep is what the window shows.
QString shownWhole(double v) {
    return num::format(v, QStringLiteral("##0"));
}

// Index 1 gives "%" and 2 gives "rpm"; 0, and any other index, fall to "Hz".
QString fanUnit(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("%");
    case 2:
        return QStringLiteral("rpm");
    default:
        return QStringLiteral("Hz");
    }
}

// Collects the first refusal; each check after it is skipped.
struct Checker {
    // Once set, it is never overwritten, and every check below returns at once, so the caller sees
    // the box that comes first in window order.
    std::optional<ProductRefusal> refusal;

    bool refuse(ProductBox box, int zone, const QString& message) {
        if (!refusal)
            refusal = ProductRefusal{box, zone, message};
        return false;
    }
    // A text as its single-byte field takes it.
    void text(ProductBox box, const QString& typed, const QString& name) {
        // Checks only; the text itself is copied into the values later, unchanged.
        if (refusal)
            return;
        if (const QString unheld = bytes::unheldTextRefusal(name, typed); !unheld.isEmpty())
            refuse(box, 0, unheld);
    }
    // A number in a 16-bit field, to the nearest whole number (halves to even), within lo..hi.
    std::optional<int16_t> whole(ProductBox box, int zone, const QString& text, const QString& name,
                                 double lo, double hi, const QString& unit) {
        if (refusal)
            return std::nullopt;
        const num::BoxEntry e = num::boxEntry(text, name, lo, hi, true, unit);
        if (!e.value)
            return refuse(box, zone, e.refusal), std::nullopt;
        // The cast cannot wrap, because every caller's lo..hi lies within 0..32767.
        return int16_t(*e.value);
    }
    // Degrees typed with up to one decimal, stored in tenths.
    std::optional<int16_t> tenths(ProductBox box, const QString& text, const QString& name) {
        if (refusal)
            return std::nullopt;
        // Scaled by 10, so a typed 21.5 would come back as 215.
        const num::BoxEntry e = num::scaledBoxEntry(text, name, 10, -32768, FieldMax, Degrees);
        if (!e.value)
            return refuse(box, 0, e.refusal), std::nullopt;
        return int16_t(*e.value);
    }
    // Any number, one too large for a double held at the largest, so that its own range
    // refuses it; nothing when the box holds none.
    std::optional<double> number(ProductBox box, int zone, const QString& text,
                                 const QString& name) {
        if (refusal)
            return std::nullopt;
        // Unlike whole(), this applies no range, so the caller can hold a value or range-check it
        // after its own rounding.
        const auto v = num::heldNumber(text);
        if (!v)
            return refuse(box, zone, name + QStringLiteral(" is not a number !")), std::nullopt;
        return v;
    }
};

} // namespace

ProductCheck CheckProductEntries(const ProductEntries& t) {
    Checker c;
    c.text(ProductBox::Customer, t.customer, QStringLiteral("Customer Name"));
    c.text(ProductBox::JobNo, t.jobNo, QStringLiteral("Job No."));
    c.text(ProductBox::BatchNo, t.batchNo, QStringLiteral("Batch No."));
    c.text(ProductBox::SolderType, t.solderType, QStringLiteral("Solder Type"));
    c.text(ProductBox::MachineNo, t.machineNo, QStringLiteral("Machine No."));
    c.text(ProductBox::AddInform, t.addInform, QStringLiteral("Additional Informations"));
    ProductValues v;
    v.customer = t.customer;
    v.jobNo = t.jobNo;
    v.batchNo = t.batchNo;
    v.solderType = t.solderType;
    v.machineNo = t.machineNo;
    v.addInform = t.addInform.left(200);
    // The list index is held to 0..23, so count is 1..24: an index of 30 becomes 23 and count 24.
    v.zoneCountMinus1 = int16_t(std::clamp(t.zoneCountMinus1, 0, ProductZones - 1));
    const int count = v.zoneCountMinus1 + 1;

    // The conveyor runs at up to 200 cm/min: a faster entry is held there; 0 stands for the
    // usual 100.
    const QString speedName = QStringLiteral("Line Speed");
    // Reads the number before the ranged check, so that "250" is held at 200 instead of refused;
    // "0" becomes 100; a negative entry falls to whole(), which refuses it.
    if (const auto typed = c.number(ProductBox::LineSpeed, 0, t.lineSpeed, speedName)) {
        if (*typed > 200)
            v.lineSpeed = 200;
        else if (const auto speed = c.whole(ProductBox::LineSpeed, 0, t.lineSpeed, speedName, 0,
                                            200, QStringLiteral("cm/min")))
            v.lineSpeed = *speed == 0 ? int16_t(100) : *speed;
    }
    if (const auto uniform = c.whole(ProductBox::ZoneLength, 0, t.uniformZoneLength,
                                     QStringLiteral("Zone Length"), 0, FieldMax, Mm))
        v.uniformZoneLength = *uniform;

    int16_t lineLength = 0;
    // Zones past count, and zones after a refusal, keep their default values; on a refusal the
    // values are thrown away at the end anyway.
    for (int z = 1; z <= count && !c.refusal; ++z) {
        const size_t i = size_t(z - 1);
        // One unit for all zones, taken from the window's single fan-unit choice.
        const QString fan = fanUnit(t.fanKindIdx);
        if (const auto top = c.whole(ProductBox::TopFan, z, t.topFan[i], zoneBox("Top Fan", z), 0,
                                     FieldMax, fan))
            v.fanTop[i] = *top;
        // Set temperatures are kept in whole degrees, as the factory window shows them, and
        // only those the zone grids and the page show whole (three digits).
        auto setPoint = [&](ProductBox box, const QString& typed, const char* name,
                            QString& shown, float& kept) {
            const QString boxName = zoneBox(name, z);
            const auto value = c.number(box, z, typed, boxName);
            if (!value)
                return;
            // The range check runs on the value read back from the shown text, so a stored set
            // point always equals what the grids show.
            const QString whole = shownWhole(*value);
            const double stored = num::Val(whole);
            if (stored < SetPointMin || stored > SetPointMax) {
                c.refuse(box, z, num::rangeRefusal(boxName, SetPointMin, SetPointMax, Degrees));
                return;
            }
            shown = whole;
            kept = float(stored);
        };
        // Top before bottom, as in the window, so the first refusal names the upper box.
        setPoint(ProductBox::Upper, t.upper[i], "Top('C)", v.upperShown[i], v.upper[i]);
        setPoint(ProductBox::Lower, t.lower[i], "Bottom('C)", v.lowerShown[i], v.lower[i]);
        if (const auto bottom = c.whole(ProductBox::BottomFan, z, t.bottomFan[i],
                                        zoneBox("Bottom Fan", z), 0, FieldMax, fan))
            v.fanBottom[i] = *bottom;

        const QString name = zoneBox("Length(mm)", z);
        // Breaking skips the sum for a zone that has no number.
        const auto length = c.number(ProductBox::Length, z, t.length[i], name);
        if (!length)
            break;
        // The length is stored as the factory window shows it.
        v.lengthShown[i] = shownWhole(*length);
        // Kept from the formatted text, like the set points, so the factory window and the record
        // agree.
        const double stored = num::Val(v.lengthShown[i]);
        if (stored < 0 || stored > FieldMax) {
            c.refuse(ProductBox::Length, z, num::rangeRefusal(name, 0, FieldMax, Mm));
            break;
        }
        v.length[i] = int16_t(stored);
        // The line length adds the lengths as typed; it is a 16-bit field too, so the zone that
        // takes the sum past it is refused with what it may still take.
        const auto sum = num::toInt16(lineLength + *length);
        if (!sum || *sum < 0) {
            c.refuse(ProductBox::Length, z,
                     num::rangeRefusal(name, 0, FieldMax - lineLength, Mm) +
                         QStringLiteral("\nThe zone lengths add up to the Line Length, which "
                                        "is at most 32767 mm."));
            break;
        }
        lineLength = *sum;
    }
    // Covers only the zones checked; after a refusal the values are discarded anyway.
    v.lineLength = lineLength;

    if (const auto air = c.tenths(ProductBox::StartMeasAirTemp, t.startMeasAirTemp,
                                  QStringLiteral("Start Measuring Air Temp")))
        v.startMeasAirTempX10 = *air;
    if (const auto internal = c.tenths(ProductBox::StartMeasIntTemp, t.startMeasIntTemp,
                                       QStringLiteral("Start Measuring Internal Temp")))
        v.startMeasIntTempX10 = *internal;
    // Guarded by hand, because StartTempFromBox does not go through the Checker's skip.
    if (!c.refusal) {
        const settings::StartTempEntry start = settings::StartTempFromBox(t.startTemp);
        if (start.x10)
            v.startTempX10 = *start.x10;
        else
            c.refuse(ProductBox::StartTemp, 0, start.refusal);
    }

    if (c.refusal)
        return {std::nullopt, c.refusal};
    return {v, std::nullopt};
}

namespace {
// The entries that describe a profile, into a settings record.
void takeProductValues(OptionsRecord& o, const ProductValues& v) {
    o.Customer = v.customer;
    o.JobNo = v.jobNo;
    o.BatchNo = v.batchNo;
    o.SolderType = v.solderType;
    o.MachineNo = v.machineNo;
    o.LineSpeed = v.lineSpeed;
    o.ZoneCountMinus1 = v.zoneCountMinus1;
    o.LineLength = v.lineLength;
    o.UniformZoneLength = v.uniformZoneLength;
    // ProductValues keeps 200 characters; the record takes only the first 170.
    o.AddInform = v.addInform.left(170); // the factory window keeps all of it
    const int count = v.zoneCountMinus1 + 1;
    for (int z = 1; z <= count; ++z) {
        const size_t i = size_t(z - 1);
        o.ZoneLowerTemp[z] = v.lower[i];
        o.ZoneUpperTemp[z] = v.upper[i];
        o.ZoneLength[z] = v.length[i];
        o.FanTop[z] = v.fanTop[i];
        o.FanBottom[z] = v.fanBottom[i];
    }
}
} // namespace

void StoreProductValues(AppState& s, const ProductValues& v, FactoryFields* f) {
    OptionsRecord& o = s.Options;
    // The settings record takes the entries; the header of the measured profile then takes
    // them from the settings record, all but the fans, which it keeps.
    takeProductValues(o, v);
    // Must come after takeProductValues, since the header is copied from the record just updated.
    settings::CopySettingsToHeader(o, s.Store.at(SlotMain, 1), settings::ProductInformCopy);

    // The factory window may not exist; the records are stored either way.
    if (f) {
        const int count = v.zoneCountMinus1 + 1;
        f->lblCustomer = v.customer;
        f->lblJobNo = v.jobNo;
        f->lblBatchNo = v.batchNo;
        f->lblSolderType = v.solderType;
        f->lblMachineNo = v.machineNo;
        // Formatted from the record, so the label shows the held speed (200, or 100 for 0) rather
        // than the typed text.
        f->lblLineSpeed = num::format(o.LineSpeed, QStringLiteral("##0"));
        f->lblLineLength = num::format(o.LineLength, QStringLiteral("###0"));
        f->txtAddInform = v.addInform;
        // Zones beyond the count: the labels are hidden, the settings keep their values.
        for (int z = 1; z <= ProductZones; ++z) {
            const size_t i = size_t(z - 1);
            f->zoneValueVisible[i] = z <= count;
            if (z > count)
                continue;
            f->lblLower[i] = v.lowerShown[i];
            f->lblUpper[i] = v.upperShown[i];
            f->lblLength[i] = v.lengthShown[i];
        }
    }
    // Stored last; it is also called alone for the values that belong to the program rather than
    // to a profile.
    StoreProgramValues(o, v);
}

void StoreProgramValues(OptionsRecord& o, const ProductValues& v) {
    o.StartTempX10 = v.startTempX10;
    o.StartMeasAirTempX10 = v.startMeasAirTempX10;
    o.StartMeasIntTempX10 = v.startMeasIntTempX10;
}

OpenedRun RunShown(const AppState& s) {
    OpenedRun r;
    r.path = s.SlotFileName[SlotMain];
    // Held to 0..8, the most channel records the file reads below take.
    r.records = std::clamp<int>(s.SlotFileRecords, 0, 8);
    // A const copy of slot 1 as it stands now, so later loads into slot 1 do not change it.
    r.samples = std::make_shared<const ProfileSet>(s.Store[SlotMain]);
    return r;
}

namespace {
// Whether the first `records` channels of two sets hold the same samples.
bool sameRun(const ProfileSet& a, const ProfileSet& b, int records) {
    // Channels are 1-based; with 0 records, any two sets count as the same run.
    for (int ch = 1; ch <= records; ++ch)
        if (a[ch].Samples != b[ch].Samples)
            return false;
    return true;
}
} // namespace

FileCheck CheckOpenedFile(const AppState& s, const OpenedRun& opened) {
    const ProfileSet& shown = s.Store[SlotMain];
    const int shownRecords = std::clamp<int>(s.SlotFileRecords, 0, 8);
    const bool sameName = s.SlotFileName[SlotMain] == opened.path;
    // Slot 1 still holds the samples the window was opened for, over the records both read.
    const bool stillShown = sameName && opened.samples &&
                            sameRun(shown, *opened.samples, std::min(shownRecords, opened.records));
    FileCheck c;
    c.shown = stillShown;
    c.identity = files::identityOf(opened.path);
    // A missing file holds no other run: "OK" may write it anew while slot 1 still shows the run.
    if (!c.identity.there) {
        c.holds = stillShown ? FileHolds::RunShown : FileHolds::RunAside;
        return c;
    }
    auto file = std::make_unique<ProfileSet>();
    const DataFileResult read = ReadProfileDataFile(opened.path, *file, 8);
    if (!read.ok) {
        c.holds = FileHolds::Unreadable;
        c.error = read.error;
        return c;
    }
    c.identity = read.identity;
    auto holds = [&](const ProfileSet& run, int records) {
        // A file with fewer whole records than the run needs does not hold that run.
        return read.recordsRead >= records && sameRun(*file, run, records);
    };
    if (!opened.samples || !holds(*opened.samples, opened.records)) {
        c.holds = FileHolds::OtherRun;
        // The advice steps down. If slot 1 still shows the opened run, save it under another name.
        // Else, if slot 1 under the same name matches the file, reopen the window. Else, open the
        // file.
        c.advice = stillShown                               ? FileCheck::SaveShownElsewhere
                   : sameName && holds(shown, shownRecords) ? FileCheck::OpenAgain
                                                            : FileCheck::OpenIt;
        return c;
    }
    // Even when the file holds the opened run, RunShown needs slot 1, under the same name, to
    // match the file too.
    c.holds = sameName && holds(shown, shownRecords) ? FileHolds::RunShown : FileHolds::RunAside;
    return c;
}

QString OtherRunText(const QString& path, FileCheck::Advice advice) {
    const QString text = QStringLiteral("%1\nholds another run than the one Product Informations "
                                        "was opened for: it was written since that run was "
                                        "opened or saved.\nNothing of the entries was stored.\n")
                             .arg(QDir::toNativeSeparators(path));
    switch (advice) {
    case FileCheck::SaveShownElsewhere:
        // Only this advice repeats the file name, without its folder; the opening line gives the
        // full path in native separators.
        return text + QStringLiteral("To keep both runs, save the run shown under another name "
                                     "(File, Save As); then open %1 and Product Informations "
                                     "again for the run it holds.")
                          .arg(QFileInfo(path).fileName());
    case FileCheck::OpenAgain:
        return text + QStringLiteral("Open Product Informations again for the run it holds, "
                                     "which is the run shown now.");
    case FileCheck::OpenIt:
        break;
    }
    return text + QStringLiteral("To enter the informations of the run it holds, open it, then "
                                 "Product Informations.");
}

DataFileResult StoreProductValuesInFile(const AppState& s, const ProductValues& v,
                                        const QString& path, const FileCheck& file) {
    auto set = std::make_unique<ProfileSet>();
    DataFileResult read = ReadProfileDataFile(path, *set, 8);
    if (!read.ok)
        return read;
    // The file is read again; if it is no longer the one the check saw, nothing is written and the
    // result says `changed`.
    if (read.identity != file.identity) {
        DataFileResult other;
        other.changed = true;
        other.error = files::changedSinceReadText();
        return other;
    }
    if (read.recordsRead == 0) {
        DataFileResult none;
        none.error = QStringLiteral("no whole channel record in the file");
        return none;
    }
    // Works on a copy of the settings, so the state stays as it was until the write succeeds.
    OptionsRecord as = s.Options;
    takeProductValues(as, v);
    settings::CopySettingsToHeader(as, (*set)[1], settings::ProductInformCopy);
    return RewriteProfileDataFile(path, *set, 1, file.identity, s.DataFileSaveCalls);
}

DataFileResult StoreProductValuesWithRunShown(const AppState& s, const ProductValues& v,
                                              const QString& path, const FileCheck& file) {
    // A copy of slot 1, so the state is not changed; only its first header takes the entries.
    auto set = std::make_unique<ProfileSet>(s.Store[SlotMain]);
    OptionsRecord as = s.Options;
    takeProductValues(as, v);
    settings::CopySettingsToHeader(as, (*set)[1], settings::ProductInformCopy);
    return RewriteProfileDataFile(path, *set, s.SlotFileRecords, file.identity,
                                  s.DataFileSaveCalls);
}

// Each partial sum must fit in an int16_t: 20000 then 20000 gives 40000 and so nothing, even if a
// later negative entry would bring it back. No entries give 0.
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

} // namespace inform
