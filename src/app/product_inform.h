#pragma once
// What "OK" of the product-information window does with the typed entries, free of widgets:
// every box is checked (a refusal names the box and what it takes) before anything is stored,
// and the checked values are then spread over the settings record, the header of the measured
// profile (slot 1, channel 1) and the factory window's read-outs.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct AppState;
struct DataFileResult;
struct FactoryFields;
struct OptionsRecord;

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
// allowed range and unit. The line speed is held at 200 above it, and 0 stands for 100.
ProductCheck CheckProductEntries(const ProductEntries& typed);

// Stores checked values: the settings record and, with `intoSlot1Header`, the header of slot 1
// (fans in the settings only), and the factory window's read-outs when that window exists
// (factory not null).
void StoreProductValues(AppState& s, const ProductValues& v, FactoryFields* factory,
                        bool intoSlot1Header = true);

// The values of the program itself, whatever profile is loaded: the start temperature and the
// start-measuring temperatures.
void StoreProgramValues(OptionsRecord& o, const ProductValues& v);

// The window writes into the data file slot 1 held when it opened, and only into it. While slot
// 1 still holds that profile the entries go wherever they describe it (settings, slot-1 header,
// file); once another profile has been loaded, into that file alone.
bool OpenedForProfileShown(const AppState& s, const QString& openedFor);

// What a data file holds, to tell whether another command wrote it while the window was open
// (a prediction put over it, a run saved under its name): its size and bytes, or that it is not
// there (nor a regular file).
struct HeldFile {
    bool there = false;
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const HeldFile&) const = default;
};
HeldFile HeldFileOf(const QString& path);

// Writes the entries into the header of a data file that slot 1 no longer holds: its records
// are read back and only the first one's header takes the entries, as the settings would give
// them to it (texts, line, zone count and the zones in use; the fans stay). The rest of the file
// is written back as it stands, the whole replaced in one step.
DataFileResult StoreProductValuesInFile(const AppState& s, const ProductValues& v,
                                        const QString& path);

// The window's zone-count button adds the zone lengths up into the line length: each partial
// sum kept as a 16-bit value; nothing when a partial sum leaves the range.
std::optional<int16_t> SumZoneLengths(const std::vector<QString>& entries);

} // namespace inform
