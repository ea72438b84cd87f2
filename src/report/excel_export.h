#pragma once
// The "Sampling Data" workbook: the profile of slot 1 as one spreadsheet sheet (header block,
// zone table, one row per sample) and the file it is saved in, named after the data file.

#include <QString>
#include <functional>
#include <optional>

struct AppState;
struct ProfileSet;

// Where the sheet's cells go: the workbook file or, in tests, a recorder. Rows and columns count
// from 1 (A = 1). Cells arrive row by row from the top and left to right within a row, so a back
// end may stream each finished row to disk.
class SheetWriter {
  public:
    virtual ~SheetWriter() = default;
    // Width of every column of the sheet, in characters of the standard font.
    virtual void setColumnWidth(double width) = 0;
    virtual void text(int row, int column, const QString& text) = 0;
    // A number cell; format is the spreadsheet's number format it is shown in ("##0.0"), empty
    // for the general one.
    virtual void number(int row, int column, double value, const QString& format) = 0;
};

// What the sheet is made of. The sampling and record-length codes come from channel 1's header;
// a code outside its table leaves the cells that depend on it empty.
struct ExcelSheetSource {
    const ProfileSet* profile = nullptr; // slot 1
    int pcbModel = 0;
    int pcbChannelCount = 0;
    int zoneCountMinus1 = 0; // of the settings record, not of the header
    int profileSampleCount = 0;
    QString sampleTimeName;               // "0.5s"
    std::optional<double> sampleInterval; // seconds
    std::optional<int> totalSamples;
    QString fileTime; // the date and time the graph window shows for the profile
};

// The source as the program's state holds it; fileTime is the graph window's date and time text.
ExcelSheetSource ExcelSheetSourceOf(const AppState& s, const QString& fileTime);

// Progress of a sheet being written, 1 to 100.
using ExcelProgress = std::function<void(int percent)>;

// Writes the whole sheet. Labels and product texts are text cells; every number is a number cell
// in the number format that shows it as the pattern formats it ("###.0" shows 24.5 as "24.5"
// and 0.5 as ".5"), so the sheet reads as before and can be summed and charted. Sample rows end
// at the first sample at which no tested temperature channel holds a reading.
void WriteExcelDataSheet(const ExcelSheetSource& src, SheetWriter& out,
                         const ExcelProgress& progress = {});

// The workbook's name: the data file's name up to its last "." followed by "xlsx"; a file name
// without a "." gets ".xlsx" appended.
QString WorkbookPathFor(const QString& dataFile);

// Whether a file is one the profile store has open: the data file of any slot. A slot's name
// without a folder names a file in the last data folder (or the program folder), where the
// workflow keeps such files. The workbook must never be written over one.
bool IsOpenDataFile(const AppState& s, const QString& path);

struct ExcelExportResult {
    bool ok = false;
    QString error; // reason when !ok
};

// Writes the sheet as a workbook file at `path`. An existing file is replaced only by a complete
// new one; on failure it is left as it was. The workbook is built in a scratch folder of the
// temporary folder first; the scratch folders that earlier exports left behind (a killed run)
// are removed on the way, never one that a running export still holds.
ExcelExportResult ExportExcelWorkbook(const ExcelSheetSource& src, const QString& path,
                                      const ExcelProgress& progress = {});

// The scratch folders of the export: their name pattern in the temporary folder, and the end of
// the name of the lock a running export holds beside its own ("tavo-ruroderu-xlsx-AbC123" and
// "tavo-ruroderu-xlsx-AbC123.lock"). An export takes its lock before it makes its folder, and
// removes its folder before it lets go of its lock: a folder whose lock no export holds, or that
// has none, is no running export's.
inline constexpr const char* ExportScratchPrefix = "tavo-ruroderu-xlsx-";
inline constexpr const char* ExportScratchLockSuffix = ".lock";
// Removes the scratch folders in `tempDir` that no running export holds, and their locks.
void RemoveStaleExportScratch(const QString& tempDir);
