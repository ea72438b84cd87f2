#pragma once
// The settings record and options.cfg: one packed record of 1772 bytes in the program folder.

#include "platform/bytes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

using Boolean16 = int16_t; // 0 false, -1 true; any non-zero value reads as true

// Curve colours and show flags, indexed (row, line): rows 1..7, lines 1..10, stored line by
// line so that element (r, l) is entry (r - 1) + 7 * (l - 1).
template <class T> class CurveGrid {
  public:
    static constexpr int Rows = 7;
    static constexpr int Lines = 10;
    T& operator()(int row, int line) { return flat_[index(row, line)]; }
    const T& operator()(int row, int line) const { return flat_[index(row, line)]; }
    // Flat entry 1..70 in file order.
    T& flat(int i) { return flat_[i]; }
    const T& flat(int i) const { return flat_[i]; }
    static bool valid(int row, int line) {
        return row >= 1 && row <= Rows && line >= 1 && line <= Lines;
    }
    bool operator==(const CurveGrid&) const = default;

  private:
    static long long index(int row, int line) {
        if (!valid(row, line))
            throw std::out_of_range("curve grid index");
        return 1 + (row - 1) + Rows * (line - 1);
    }
    OneBased<T, 70> flat_;
};

struct OptionsRecord {
    int16_t SampleTimeIdx = 0;
    int16_t SampleCountIdx = 0;
    FixedText<8> ChannelMask;
    FixedText<20> Customer;
    FixedText<20> JobNo;
    FixedText<20> BatchNo;
    FixedText<20> MachineNo;
    int16_t LineSpeed = 0;
    int16_t LineLength = 0;
    FixedText<170> AddInform;
    OneBased<float, 12> Zone12LowerTemp;
    OneBased<float, 12> Zone12UpperTemp;
    OneBased<int16_t, 12> Zone12Length;
    int16_t CommPortIdx = 0;
    CurveGrid<int32_t> CurveColor;
    OneBased<int16_t, 10> PrintLineStyle;
    CurveGrid<Boolean16> CurveShow;
    Boolean16 PrintWhiteBlack = 0;
    FixedText<100> DataDir;
    int16_t ZoneCountMinus1 = 0;
    OneBased<int16_t, 13> StdTime;
    OneBased<int16_t, 13> StdTemp;
    OneBased<int16_t, 13> StdUpper;
    OneBased<int16_t, 13> StdLower;
    Boolean16 RfLink = 0;
    int16_t UniformZoneLength = 0;
    FixedText<20> SolderType;
    OneBased<int16_t, 5> TempRangeLow;
    OneBased<int16_t, 5> TempRangeHigh;
    FixedText<100> StdDir;
    OneBased<float, 24> ZoneLowerTemp;
    OneBased<float, 24> ZoneUpperTemp;
    OneBased<int16_t, 24> ZoneLength;
    OneBased<int16_t, 24> ReservedZone1;
    OneBased<int16_t, 24> ReservedZone2;
    OneBased<int16_t, 24> ReservedZone3;
    OneBased<int16_t, 24> ReservedZone4;
    int16_t CaldroTempX10 = 0;
    int16_t StartTempX10 = 0;
    int16_t PeakTempLow = 0;
    int16_t PeakTempHigh = 0;
    int16_t SolderPasteIdx = 0;
    int16_t TimeBeforePT = 0;
    int16_t TimeAfterPT = 0;
    int16_t TolBeforePT = 0;
    int16_t TolAfterPT = 0;
    int16_t TolPT = 0;
    int16_t FullRunTime = 0;
    float XvLimit = 0;
    float ZvLimit = 0;
    int16_t FanKindIdx = 0;
    OneBased<int16_t, 24> FanTop;
    OneBased<int16_t, 24> FanBottom;
    int16_t Reserved1 = 0;
    int16_t Reserved2 = 0;
    int16_t CvDeltaIdx = 0;
    int16_t Reserved3 = 0;
    int16_t Reserved4 = 0;
    int16_t PcbModel = 0;
    int16_t TavoModel = 0;
    int16_t StartMeasAirTempX10 = 0;
    int16_t StartMeasIntTempX10 = 0;
    int16_t TavoStartTemp = 0;
    int16_t TavoEndTemp = 0;
    int16_t Reserved5 = 0;
    int16_t Reserved6 = 0;
    int16_t Reserved7 = 0;
    int16_t Reserved8 = 0;
    Boolean16 BondMode = 0;

    static constexpr int RecordSize = 1772;

    bool operator==(const OptionsRecord&) const = default;
};

// Byte-exact conversion of the record. decode needs RecordSize bytes.
QByteArray encodeOptions(const OptionsRecord& o);
void decodeOptions(std::span<const uint8_t> bytes, OptionsRecord& o);

struct AppState;

// Path of options.cfg in the program folder of the state.
QString SettingsFilePath(const AppState& s);

// What the program knows of its options.cfg beyond the record.
struct SettingsFileState {
    // What a read found wrong with the file, for the user, until it has been shown; empty when
    // the file was read or was missing.
    QString damage;
};

// Reads options.cfg into s.Options. A missing file leaves Options as it was and applies the
// failure defaults; the file is then made, holding FreshSettings(), so that the next read finds
// a whole record even when this run ends before its first save. A file that cannot be read or
// holds less than a whole record (empty included) also leaves Options as it was and applies the
// failure defaults; it is damaged: it is kept under another name beside it (options.cfg.damaged),
// before any save can replace it, and s.SettingsFile.damage says so. Returns false when the
// failure defaults were applied.
bool ReadSettingsFile(AppState& s);

// The settings a fresh installation starts with, as a record: all zero and blank but for the
// failure defaults, and the measured profile's curves shown (as the graph window shows them).
OptionsRecord FreshSettings();
// The graph window's curves at its loading: every line of the measured profile shown, none of
// the other sets.
void ShowMainCurvesOnly(OptionsRecord& o);

// Name beside `path` under which a damaged file is kept: path + ".damaged", or ".damaged-2",
// ".damaged-3" ... when that is taken.
QString DamagedFileName(const QString& path);

// Writes s.Options as record 1 of options.cfg (bytes past the record are kept). Never leaves a
// half-written file; false with a reason on failure.
bool WriteSettingsFile(const AppState& s, QString* error = nullptr);

// The start-up's whole failure handling: 0.5 s, 8000 samples, all channels on.
void ApplyFailureDefaults(OptionsRecord& o);

// The program's own curve colours, as the record keeps them (0x00BBGGRR), for colour row 1..7
// and line 1..10 (S1..S8, X-v, Z-v): the measured and current sets in distinct bright colours,
// the reference sets in darker ones of the same hues, the High/Low bands in grey.
int32_t DefaultCurveColor(int row, int line);
// A colour table that was never set (a fresh options.cfg holds zeros, every curve black) takes
// the default colours; a table with any colour set is the user's and stays. True when replaced.
bool UseDefaultColorsWhenUnset(OptionsRecord& o);

// Channel mask that the PCB checker model implies.
QString ChannelMaskForModel(int model);

// The redraw tick's rules shared with the slot-1 header check, each returning the kept or
// replaced value.
int16_t ValidSampleTimeIdx(int16_t v);
int16_t ValidSampleCountIdx(int16_t v);
bool ChannelMaskInRange(const QString& mask);
int16_t ValidLineSpeed(int16_t v);
int16_t ValidZoneCountMinus1(int16_t v);
int16_t ValidLineLength(int16_t v);
// A zone's set temperature as Product Informations takes it, 0 to 999 'C: one a file brings from
// outside that range, or no number at all, is 0, a zone not set (the zone grids and the page show
// a set temperature whole, in three digits).
float ValidZoneSetTemp(float v);
constexpr double ZoneSetTempMax = 999;

// The first-time set-up's validation of the record, in its order. copySpec runs between the
// paste index and the sampling index (it takes the selected specification's windows).
template <class CopySpec> void ValidateSettings(OptionsRecord& o, CopySpec&& copySpec);
void ValidateSettingsAfterSpec(OptionsRecord& o);
// Its first part, which the graph window's first tick runs before applying the checker models:
// sampling indexes, channel mask, PCB and Tavo model.
void ValidateSamplingAndModels(OptionsRecord& o);
int16_t ValidCommPortIdx(int16_t v);
int16_t ValidSolderPasteIdx(int16_t v);

// The Tavo comparison's limits, which a fresh installation leaves at 0: the High-Low band (all
// three tolerances 0 would make the band the reference profile itself) and each vibration limit
// (a limit of 0 or less makes every sample NG). Nothing is judged against a limit not set.
bool TavoBandSet(double tolBefore, double tolPt, double tolAfter);
bool TavoBandSet(const OptionsRecord& o);
bool VibrationLimitSet(float limit);
// Which of them are not set, for the limits the Tavo model's comparison uses ("Tavo has no
// High-Low, X-v or Z-v limits yet"); empty when all are set.
QString TavoNoLimitsStatement(const OptionsRecord& o);
// ... and where to set it (or them), for the panel.
QString TavoNoLimitsNotice(const OptionsRecord& o);

template <class CopySpec> void ValidateSettings(OptionsRecord& o, CopySpec&& copySpec) {
    o.SolderPasteIdx = ValidSolderPasteIdx(o.SolderPasteIdx);
    copySpec();
    ValidateSettingsAfterSpec(o);
}
