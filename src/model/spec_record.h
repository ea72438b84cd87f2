#pragma once
// Solder-paste specifications and specs.cfg: ten records of 86 bytes in the program folder.

#include "platform/bytes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

struct SpecRecord {
    FixedText<10> SolderPasteName;
    float MaxRisingLow = 0;
    float MaxRisingHigh = 0;
    float MaxFallingLow = 0;
    float MaxFallingHigh = 0;
    int16_t DeltaTIdx = 0;
    OneBased<int16_t, 6> TempRangeLow;
    OneBased<int16_t, 6> TempRangeHigh;
    OneBased<int16_t, 5> TimeLengthLow;
    OneBased<int16_t, 5> TimeLengthHigh;
    int16_t MaxPwi = 0;
    OneBased<int16_t, 6> WindowSelect; // 0 or -1

    static constexpr int RecordSize = 86;

    SpecRecord() { SolderPasteName = QString(); }
    bool operator==(const SpecRecord&) const = default;
};

using SpecTable = OneBased<SpecRecord, 10>;

void encodeSpec(const SpecRecord& s, std::span<uint8_t> out); // 86 bytes
void decodeSpec(std::span<const uint8_t> in, SpecRecord& s);  // 86 bytes

struct AppState;

QString SpecsFilePath(const AppState& s);

// Keeps a record within what the analyses and the editor rely on: a slope-window choice of
// 1..5 (above 5 becomes 5, 0 or less becomes 3, the editor's own corrections), temperature limits
// whose tenfold value fits a 16-bit sample (clamped to -3276..3276) and finite slope limits (a
// value that is not a number becomes 0).
void ValidateSpecRecord(SpecRecord& s);

// Windows T2, T4 and T6 selected for the PWI analysis, T1, T3 and T5 not, in every record.
void ResetWindowSelect(SpecTable& specs);

// Reads specs.cfg into s.Specs (a missing file is created empty) and validates every record.
// Records the file does not wholly hold are blank. False when the file could not be created or
// read; Specs then keeps what it held.
bool ReadSpecsFile(AppState& s);

// Writes the ten records (bytes past them are kept). Never leaves a half-written file.
bool WriteSpecsFile(const AppState& s, QString* error = nullptr);

struct AppState;

// The start-up's reading of the specifications, in its order: specs.cfg into Specs, a
// SolderPasteIdx outside 0..9 becomes 0 (the paste list then selects item SolderPasteIdx, built
// from PasteListItems), every record's window selection reset, the selected specification's
// windows copied into the settings. False when specs.cfg could not be opened or read; the rest is
// done all the same, so the list and the judged paste agree.
bool LoadSpecsAtStartup(AppState& s);

// Item n - 1 of the paste list: "#", n, a blank and the name with its trailing blanks.
QString PasteListItemText(const SpecRecord& s, int n);
QStringList PasteListItems(const SpecTable& specs);
// The paste the analyses judge, as the paste list and the printed report show it.
QString SelectedPasteText(const AppState& s);

// The selected specification, or nothing when SolderPasteIdx selects none.
const SpecRecord* SelectedSpec(const AppState& s);

// A specification whose six temperature windows (the five and the peak) are all 0~0: nothing
// has been set in it yet (a fresh specs.cfg holds zeros).
bool SpecHasNoLimits(const SpecRecord& spec);
// What the Temp Zone and PWI views say while the selected paste has no limits: which paste and
// where its limits are set; empty while it has some.
QString NoLimitsNotice(const AppState& s);
// Its first part, which paste has no limits ("Solder paste #1 has no limits yet"), for a place
// too narrow for the whole; empty while the paste has some.
QString NoLimitsStatement(const AppState& s);

// Takes the selected specification's windows into the settings record. False (nothing copied)
// when no specification is selected.
bool CopySelectedSpecToOptions(AppState& s);
