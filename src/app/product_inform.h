#pragma once
// What "OK" of the product-information window does with the typed entries, free of widgets:
// every box is checked (a refusal names the box and what it takes) before anything is stored,
// and the checked values are then spread over the settings record, the header of the measured
// profile (slot 1, channel 1) and the factory window's read-outs.

#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct AppState;
struct DataFileResult;
struct FactoryFields;
struct OptionsRecord;
struct ProfileSet;

namespace inform {

inline constexpr int ProductZones = 24;

// The texts of the window's boxes when "OK" is pressed. Zone z's boxes are at index z - 1.
struct ProductEntries {
    QString customer, jobNo, batchNo, solderType, machineNo;
    QString lineSpeed;         // cm/min
    int zoneCountMinus1 = 0;   // the list index of "Total Zones"
    QString uniformZoneLength; // mm
    QString addInform;
    std::array<QString, ProductZones> topFan, upper, lower, bottomFan, length;
    int fanKindIdx = 0; // 0 "Hz", 1 "%", 2 "rpm": the unit of the fan values
    QString startTemp;  // the graph window's start temperature, 'C
    QString startMeasAirTemp, startMeasIntTemp; // 'C
};

// The box a refusal is about, so the window can put the caret there.
enum class ProductBox {
    Customer,
    JobNo,
    BatchNo,
    SolderType,
    MachineNo,
    AddInform,
    LineSpeed,
    ZoneLength,
    TopFan,
    Upper,
    Lower,
    BottomFan,
    Length,
    StartTemp,
    StartMeasAirTemp,
    StartMeasIntTemp,
};

struct ProductRefusal {
    ProductBox box;
    int zone = 0; // 1..24 for the zone boxes
    QString message;
};

// The entries as the records take them. Zones 1..zone count are filled.
struct ProductValues {
    QString customer, jobNo, batchNo, solderType, machineNo;
    int16_t lineSpeed = 0;
    int16_t zoneCountMinus1 = 0;
    int16_t lineLength = 0; // the typed zone lengths added up
    int16_t uniformZoneLength = 0;
    QString addInform; // up to 200 characters, as the factory window keeps it
    // The zone texts as the factory window shows them ("##0"), and the values read back from them.
    std::array<QString, ProductZones> lowerShown, upperShown, lengthShown;
    std::array<float, ProductZones> lower{}, upper{};
    std::array<int16_t, ProductZones> length{}, fanTop{}, fanBottom{};
    int16_t startTempX10 = 0, startMeasAirTempX10 = 0, startMeasIntTempX10 = 0;
};

struct ProductCheck {
    std::optional<ProductValues> values;
    std::optional<ProductRefusal> refusal; // set when values is not
};

// Checks every box in the window's order, top to bottom and zone by zone, and gives the values
// or the first refusal. A text box holding a character the records cannot hold (they keep one
// byte a character) is refused naming the characters; a box that holds no number as "<box> is
// not a number !"; a number outside what its field takes as "<box> is out of range !" with the
// allowed range and unit. The line speed is held at 200 above it, and 0 stands for 100. A zone's
// set temperatures take 0 to 999 'C, what the zone grids and the page show whole.
ProductCheck CheckProductEntries(const ProductEntries& typed);

// Stores checked values: the settings record, the header of slot 1 (fans in the settings only),
// and the factory window's read-outs when that window exists (factory not null).
void StoreProductValues(AppState& s, const ProductValues& v, FactoryFields* factory);

// The values of the program itself, whatever profile is loaded: the start temperature and the
// start-measuring temperatures.
void StoreProgramValues(OptionsRecord& o, const ProductValues& v);

// The run the window was opened for: the data file slot 1 came from and the samples of the
// records slot 1 read from it, as they stood when the window opened. A run is its samples: what
// Product Informations stores and what the loader corrects in a header (a line length of 0) leave
// it the same run, and a save of it by the program writes the same samples back.
struct OpenedRun {
    QString path; // empty: no file
    int records = 0;
    std::shared_ptr<const ProfileSet> samples;
};
OpenedRun RunShown(const AppState& s);

// What the data file the window was opened for holds when "OK" is pressed, and so where the
// entries may go. The window writes into that file only while it holds the run it was opened
// for, and writes slot 1 there only while slot 1 is that file's run.
enum class FileHolds {
    RunShown,  // that run, which slot 1 shows: the entries go wherever they describe it
    RunAside,  // that run, but slot 1 shows another: into that file's header alone
    OtherRun,  // another run, written since (another program, a run saved under its name):
               // nothing of the entries is stored in it nor in the settings
    Unreadable // the file cannot be read: nothing is written into it
};
struct FileCheck {
    FileHolds holds = FileHolds::RunShown;
    QString error;     // why it cannot be read
    bool shown = true; // slot 1 still shows the run the window was opened for, under its name
    // Which advice OtherRunText gives.
    enum Advice { SaveShownElsewhere, OpenAgain, OpenIt } advice = OpenIt;
    // The file looked at (none when nothing was there): the write goes only over that file.
    files::FileIdentity identity;
};
// A file that is not there holds no other run: while slot 1 still shows the run, "OK" writes it
// there anew.
FileCheck CheckOpenedFile(const AppState& s, const OpenedRun& opened);

// What the user is told of a file that holds another run now: its name, that nothing was stored
// of the entries, and what to do that keeps both runs.
QString OtherRunText(const QString& path, FileCheck::Advice advice);

// Writes the entries into the header of a data file that slot 1 no longer holds: its records
// are read back and only the first one's header takes the entries, as the settings would give
// them to it (texts, line, zone count and the zones in use; the fans stay). The rest of the file
// is written back as it stands, the whole replaced in one step, and only over the file the check
// looked at (`file.identity`): another put there since is left as it is (the result says
// `changed`).
DataFileResult StoreProductValuesInFile(const AppState& s, const ProductValues& v,
                                        const QString& path, const FileCheck& file);

// What "OK" writes into the file the window was opened for while that file holds the run shown:
// slot 1 as StoreProductValues leaves it (its first header taking the entries), the records read
// and the file's bytes after them, only over the file the check looked at. Nothing of the state
// is changed: the window stores the entries once the file took them.
DataFileResult StoreProductValuesWithRunShown(const AppState& s, const ProductValues& v,
                                              const QString& path, const FileCheck& file);

// The window's zone-count button adds the zone lengths up into the line length: each partial
// sum kept as a 16-bit value; nothing when a partial sum leaves the range.
std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries);

} // namespace inform
