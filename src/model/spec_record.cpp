/*
 * Encodes and decodes the 86-byte solder-paste records, reads and writes the ten of them as
 * specs.cfg, and derives the paste list, the selected specification and its no-limits notice from
 * SolderPasteIdx. Records move through decodeSpec and ValidateSpecRecord into AppState::Specs, and
 * back through encodeSpec into the file. LoadSpecsAtStartup sets the start-up order: read the
 * file, bound the index, reset the window choices, then copy the selected windows into the
 * settings. SelectedSpec maps SolderPasteIdx 0..9 to Specs[1..10], and the other selection helpers
 * go through it.
 */
#include "model/spec_record.h"

#include "model/app_state.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>

using namespace bytes;

// The layout is: name in bytes 0..9, four floats at 10, 14, 18 and 22, DeltaTIdx at 26,
// TempRangeLow at 28..39, TempRangeHigh at 40..51, TimeLengthLow at 52..61, TimeLengthHigh at
// 62..71, MaxPwi at 72 and WindowSelect at 74..85, giving 86 bytes. For example, TempRangeHigh[3]
// is at 40 + 4 = 44.
void encodeSpec(const SpecRecord& s, std::span<uint8_t> b) {
    // A short buffer throws before any byte is written.
    if (b.size() < size_t(SpecRecord::RecordSize))
        throw std::length_error("spec record buffer too short");
    s.SolderPasteName.store(b, 0);
    putF32(b, 10, s.MaxRisingLow);
    putF32(b, 14, s.MaxRisingHigh);
    putF32(b, 18, s.MaxFallingLow);
    putF32(b, 22, s.MaxFallingHigh);
    putI16(b, 26, s.DeltaTIdx);
    for (int i = 1; i <= 6; ++i) {
        putI16(b, 28 + 2 * (i - 1), s.TempRangeLow[i]);
        putI16(b, 40 + 2 * (i - 1), s.TempRangeHigh[i]);
        putI16(b, 74 + 2 * (i - 1), s.WindowSelect[i]);
    }
    for (int i = 1; i <= 5; ++i) {
        putI16(b, 52 + 2 * (i - 1), s.TimeLengthLow[i]);
        putI16(b, 62 + 2 * (i - 1), s.TimeLengthHigh[i]);
    }
    putI16(b, 72, s.MaxPwi);
}

// Reads the same offsets as encodeSpec, so a round trip returns equal records.
void decodeSpec(std::span<const uint8_t> b, SpecRecord& s) {
    if (b.size() < size_t(SpecRecord::RecordSize))
        throw std::length_error("spec record too short");
    s.SolderPasteName.load(b, 0);
    s.MaxRisingLow = getF32(b, 10);
    s.MaxRisingHigh = getF32(b, 14);
    s.MaxFallingLow = getF32(b, 18);
    s.MaxFallingHigh = getF32(b, 22);
    s.DeltaTIdx = getI16(b, 26);
    for (int i = 1; i <= 6; ++i) {
        s.TempRangeLow[i] = getI16(b, 28 + 2 * (i - 1));
        s.TempRangeHigh[i] = getI16(b, 40 + 2 * (i - 1));
        s.WindowSelect[i] = getI16(b, 74 + 2 * (i - 1));
    }
    for (int i = 1; i <= 5; ++i) {
        s.TimeLengthLow[i] = getI16(b, 52 + 2 * (i - 1));
        s.TimeLengthHigh[i] = getI16(b, 62 + 2 * (i - 1));
    }
    s.MaxPwi = getI16(b, 72);
}

QString SpecsFilePath(const AppState& s) {
    return files::join(s.ProgramDir, QStringLiteral("specs.cfg"));
}

bool ReadSpecsFile(AppState& s) {
    const QString path = SpecsFilePath(s);
    // Creating a missing file first lets a fresh install go on to a read that yields ten blank
    // records.
    if (!files::createIfMissing(path))
        return false;
    // A read failure returns before Specs is touched, so it keeps the records it held.
    auto r = files::readFile(path, qint64(10) * SpecRecord::RecordSize);
    if (!r.ok)
        return false;
    const auto* base = reinterpret_cast<const uint8_t*>(r.data.constData());
    for (int n = 1; n <= 10; ++n) {
        SpecRecord rec; // blank unless the file holds the whole record
        const qsizetype off = qsizetype(n - 1) * SpecRecord::RecordSize;
        // Record n starts at (n - 1) * 86, so record 10 spans bytes 774..859. A record the data
        // does not hold in full stays blank, and no partial record is decoded.
        if (off + SpecRecord::RecordSize <= r.data.size())
            decodeSpec({base + off, size_t(SpecRecord::RecordSize)}, rec);
        // Even blank records are validated, which gives them a DeltaTIdx of 3.
        ValidateSpecRecord(rec);
        s.Specs[n] = rec;
    }
    return true;
}

bool WriteSpecsFile(const AppState& s, QString* error) {
    const QString path = SpecsFilePath(s);
    QByteArray out(10 * SpecRecord::RecordSize, '\0');
    auto* base = reinterpret_cast<uint8_t*>(out.data());
    for (int n = 1; n <= 10; ++n)
        encodeSpec(s.Specs[n],
                   {base + size_t(n - 1) * SpecRecord::RecordSize, size_t(SpecRecord::RecordSize)});
    auto existing = files::readFile(path);
    // Bytes past the 860 written here are appended from the existing file, so data after the ten
    // records survives a write.
    if (existing.ok && existing.data.size() > out.size())
        out += existing.data.mid(out.size());
    return files::writeFileAtomically(path, out, error);
}

void ValidateSpecRecord(SpecRecord& s) {
    // The order of the checks matters: 0 and negatives become 3, not 1.
    if (s.DeltaTIdx > 5)
        s.DeltaTIdx = 5;
    else if (s.DeltaTIdx < 1)
        s.DeltaTIdx = 3;
    for (float* f : {&s.MaxRisingLow, &s.MaxRisingHigh, &s.MaxFallingLow, &s.MaxFallingHigh})
        if (!std::isfinite(*f))
            *f = 0;
    for (int i = 1; i <= 6; ++i) {
        // 3276 is the largest limit whose tenfold value, 32760, stays within int16. For example,
        // 4000 becomes 3276.
        s.TempRangeLow[i] = std::clamp<int16_t>(s.TempRangeLow[i], -3276, 3276);
        s.TempRangeHigh[i] = std::clamp<int16_t>(s.TempRangeHigh[i], -3276, 3276);
    }
}

void ResetWindowSelect(SpecTable& specs) {
    for (SpecRecord& r : specs)
        for (int i = 1; i <= 6; ++i)
            r.WindowSelect[i] = (i % 2 == 0) ? -1 : 0;
}

bool LoadSpecsAtStartup(AppState& s) {
    const bool read = ReadSpecsFile(s);
    // The index is bounded before CopySelectedSpecToOptions, so that copy finds a record even when
    // the stored index was out of range.
    if (s.Options.SolderPasteIdx < 0 || s.Options.SolderPasteIdx > 9)
        s.Options.SolderPasteIdx = 0;
    ResetWindowSelect(s.Specs);
    CopySelectedSpecToOptions(s);
    return read;
}

QString PasteListItemText(const SpecRecord& s, int n) {
    // Record 3 named "ABC" gives "#3 ABC" followed by whatever blanks the fixed-width name keeps.
    return QStringLiteral("#") + QString::number(n) + QStringLiteral(" ") +
           s.SolderPasteName.text();
}

QStringList PasteListItems(const SpecTable& specs) {
    QStringList items;
    for (int n = 1; n <= 10; ++n)
        items << PasteListItemText(specs[n], n);
    return items;
}

QString SelectedPasteText(const AppState& s) {
    // SolderPasteIdx is zero-based, while the table is one-based, so index 0 names record 1.
    const int n = s.Options.SolderPasteIdx + 1;
    return SpecTable::valid(n) ? PasteListItemText(s.Specs[n], n) : QString();
}

bool SpecHasNoLimits(const SpecRecord& spec) {
    for (int k = 1; k <= 6; ++k)
        if (spec.TempRangeLow[k] != 0 || spec.TempRangeHigh[k] != 0)
            return false;
    return true;
}

QString NoLimitsStatement(const AppState& s) {
    const SpecRecord* spec = SelectedSpec(s);
    if (!spec || !SpecHasNoLimits(*spec))
        return {};
    // Trimming drops the fixed-width name's trailing blanks before the name goes into the
    // sentence.
    return QStringLiteral("Solder paste %1 has no limits yet").arg(SelectedPasteText(s).trimmed());
}

QString NoLimitsNotice(const AppState& s) {
    const QString statement = NoLimitsStatement(s);
    // The notice shows in views where PWI Options cannot be reached (the Tavo PWI view lays its
    // panel over the button): it names the view that has the button.
    return statement.isEmpty()
               ? statement
               : statement + QStringLiteral(": set in Full Tavo \u203A PWI Options");
}

const SpecRecord* SelectedSpec(const AppState& s) {
    const int n = s.Options.SolderPasteIdx + 1;
    if (!SpecTable::valid(n))
        return nullptr;
    // The pointer refers into s.Specs and reads that table's current contents.
    return &s.Specs[n];
}

bool CopySelectedSpecToOptions(AppState& s) {
    const SpecRecord* spec = SelectedSpec(s);
    if (!spec)
        return false;
    for (int k = 1; k <= 5; ++k) {
        s.Options.TempRangeLow[k] = spec->TempRangeLow[k];
        s.Options.TempRangeHigh[k] = spec->TempRangeHigh[k];
    }
    s.Options.PeakTempLow = spec->TempRangeLow[6];
    s.Options.PeakTempHigh = spec->TempRangeHigh[6];
    // Once a record is validated, its limit is at most 3276, so tenths stay within int16. For
    // example, 217 becomes 2170.
    s.Options.CaldroTempX10 = int16_t(spec->TempRangeLow[4] * 10);
    return true;
}
