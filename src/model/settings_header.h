#pragma once
// Rules between the settings record and the measurement header of the loaded profile: the copies
// each way and the typed numbers that go into 16-bit settings fields.

#include <QString>
#include <cstdint>
#include <optional>

struct AppState;
struct ChannelRecord;
struct OptionsRecord;
class QWidget;

namespace settings {

// ---- copies between the settings record and a measurement header ----------------------------
// Every copy names the fields it carries, so that what one copy takes and another leaves stands
// where the copy is made and is checked in one test.
enum HeaderField : unsigned {
    CopySampling = 1u << 0,          // SampleTimeIdx, SampleCountIdx
    CopyChannelMask = 1u << 1,       // ChannelMask
    CopyProductTexts = 1u << 2,      // Customer, JobNo, BatchNo, MachineNo
    CopySolderType = 1u << 3,        // SolderType
    CopyLine = 1u << 4,              // LineSpeed, LineLength
    CopyZoneCount = 1u << 5,         // ZoneCountMinus1
    CopyUniformZoneLength = 1u << 6, // UniformZoneLength
    CopyAddInform = 1u << 7,         // AddInform
    CopyZones = 1u << 8,             // ZoneLowerTemp, ZoneUpperTemp, ZoneLength of the zones copied
    CopyFans = 1u << 9,              // FanTop, FanBottom of the zones copied
};
// Which zones the zone fields cover.
enum class ZoneRange {
    All,   // all 24
    InUse, // 1 .. the source's ZoneCountMinus1 + 1 (none for a count below 1, 24 at most)
    Older, // header zones 1..12 into the settings' older 12-zone table (a copy into the settings)
};
struct HeaderCopy {
    unsigned fields = 0;
    ZoneRange zones = ZoneRange::InUse;
};

void CopyHeaderToSettings(const ChannelRecord& h, OptionsRecord& o, HeaderCopy c);
void CopySettingsToHeader(const OptionsRecord& o, ChannelRecord& h, HeaderCopy c);

// The copies the program makes.
// The redraw tick takes the whole 24-zone table; the fan tables are not taken over.
inline constexpr HeaderCopy RedrawTickCopy{CopySampling | CopyChannelMask | CopyProductTexts |
                                               CopySolderType | CopyLine | CopyZoneCount |
                                               CopyUniformZoneLength | CopyAddInform | CopyZones,
                                           ZoneRange::All};
// A loaded profile keeps the channel mask its loader chose; its zones in use come with their fans.
inline constexpr HeaderCopy LoadedProfileCopy{CopySampling | CopyProductTexts | CopySolderType |
                                                  CopyLine | CopyZoneCount | CopyUniformZoneLength |
                                                  CopyAddInform | CopyZones | CopyFans,
                                              ZoneRange::InUse};
// The older data-file commands take no solder type, zone count or uniform zone length, and put
// twelve zones into the older table; the mask is the one they read from the data.
inline constexpr HeaderCopy OlderDataFileCopy{CopySampling | CopyChannelMask | CopyProductTexts |
                                                  CopyLine | CopyAddInform | CopyZones,
                                              ZoneRange::Older};
// The first-time set-up writes everything the settings say of the run into the header.
inline constexpr HeaderCopy FirstSetUpCopy{
    CopySampling | CopyChannelMask | CopyProductTexts | CopySolderType | CopyLine | CopyZoneCount |
        CopyUniformZoneLength | CopyAddInform | CopyZones | CopyFans,
    ZoneRange::InUse};
// The start window prepares what the first drawing needs: sampling, mask, line and zones.
inline constexpr HeaderCopy StartupCopy{CopySampling | CopyChannelMask | CopyLine | CopyZones,
                                        ZoneRange::InUse};
// Product information: the sampling and the mask are the checker's; the header keeps its fans.
inline constexpr HeaderCopy ProductInformCopy{CopyProductTexts | CopySolderType | CopyLine |
                                                  CopyZoneCount | CopyUniformZoneLength |
                                                  CopyAddInform | CopyZones,
                                              ZoneRange::InUse};
// A stored simulation: sampling, mask and texts of the settings; line, zones and fans are the
// simulated recipe's.
inline constexpr HeaderCopy SimulatedProfileCopy{CopySampling | CopyChannelMask | CopyProductTexts |
                                                     CopySolderType | CopyAddInform,
                                                 ZoneRange::InUse};
// What the checker says of a run (a download, the start of a live run): its sampling time,
// record length and channel mask, the same in the settings and in the run's header.
inline constexpr HeaderCopy CheckerRunCopy{CopySampling | CopyChannelMask, ZoneRange::InUse};
// The channel mask alone: the one a live run ends with, and the one the curve settings take from
// the channels that hold samples.
inline constexpr HeaderCopy ChannelMaskCopy{CopyChannelMask, ZoneRange::InUse};

// Out-of-range values of a header that is taken into the settings are replaced in the header
// itself: sampling codes by 0, a mask outside "00000000".."11111111" by "11111111", the line
// speed by 100, the zone count by 0 and the line length by `lineLengthDefault`.
void CheckHeaderForSettings(ChannelRecord& h, int16_t lineLengthDefault);
// Its first checks alone, of what the curves of a profile need: the sampling codes and the mask.
void CheckHeaderSampling(ChannelRecord& h);
// The line length the checks put in: the settings' own default for the redraw tick, 1000 mm for
// a profile just loaded.
inline constexpr int16_t TickLineLengthDefault = 100;
inline constexpr int16_t LoadedLineLengthDefault = 1000;

// What File Open tells of a data file whose header holds a sampling-time or record-length code
// outside the checker's tables, before the check replaces it: the file, each such field with the
// code found, and what the run is shown with instead (the tables' first entries, 0.1s and 8000
// samples), so that the times shown are not taken for the run's. Empty when both are in the
// tables.
QString SamplingOutsideTablesText(const AppState& s, const QString& path, const ChannelRecord& h);

// Tells the user what SamplingOutsideTablesText found (File Open's title, an exclamation), once
// the file is loaded and drawn; nothing when it found nothing. Every load of a data file the user
// picks (File Open, a comparison row, the Tavo pickers, a project) tells it by this one box.
void TellSamplingOutsideTables(const AppState& s, const QString& text, QWidget* parent);

// Takes the header of slot 1, channel 1 into the settings record, checking the header's
// sampling, mask, line and zone fields on the way (replaced values are written back into the
// header). Also leaves the header's logger read-outs in ProfileMaxIntTemp / ProfileBatteryMv.
void TakeSlot1HeaderIntoSettings(AppState& s);

// The first-time set-up's copy of the settings into the header of slot 1, channel 1 (sampling,
// mask, product texts, line and zone fields with fans, additional text, uniform length). Line
// speed, zone count and line length are checked in the settings first.
void PutSettingsIntoSlot1Header(AppState& s);

// The start temperature as the box shows it: tenths in their shortest decimal form (150 -> "15",
// 155 -> "15.5").
QString StartTempText(int16_t tempX10);
// The start-temperature box ("Start Temp", degrees) as tenths in the 16-bit field, or the
// refusal that names the box: its text is not a number, or the number does not fit the field.
// Every window that stores the box takes it through here.
struct StartTempEntry {
    std::optional<int16_t> x10;
    QString refusal;
};
StartTempEntry StartTempFromBox(const QString& text);
// The same for the shut-down, which must always complete and cannot ask: a number is clamped
// into the field's range; a text that is no number leaves the stored value as it is.
int16_t StartTempX10ForShutDown(const QString& text, int16_t stored);

} // namespace settings
