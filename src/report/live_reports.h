#pragma once
// The two text exports of a recorded or predicted profile: the Tavo sample table (every sample a
// row of four-digit values, each row written five times) and the TAB-separated "Test Results"
// report. Both go to fixed folders under a root folder (the user's home by default), are built
// whole in memory and written through a temporary file renamed over the target.

#include "model/profile_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace live_reports {

// Fixed folder names. The live run spells the sample-table folder "Vordanex" and the prediction
// "VORDANEX"; both reach the one folder, created in capitals.
inline constexpr const char* SampleTableFolderName = "VORDANEX";
inline constexpr const char* ReportFolderName = "VORDANEX_QRX";

// The folder `name` directly under `root`, matched without regard to case. With `create` a
// missing folder is made (with its parents) in capitals. Empty with a reason when it is missing
// and may not or cannot be made.
QString FixedFolder(const QString& root, const QString& name, bool create = true,
                    QString* error = nullptr);

// Writes `data` as the whole file `fileName` in the fixed folder `folderName` under `root`,
// replacing a file of that name. A failed write makes the folder once more and tries once again;
// a second failure is returned with its reason. `writtenPath` receives the path either way.
bool WriteFixedFolderFile(const QString& root, const QString& folderName, const QString& fileName,
                          const QByteArray& data, QString* error = nullptr,
                          QString* writtenPath = nullptr);

// ---- Tavo sample table ----------------------------------------------------------------------

struct SampleTableColumn {
    int channel = 1;        // channel of the profile set, 1..8
    bool vibration = false; // written as hundredths of a g instead of tenths of a degree
};

struct SampleTableLayout {
    int columnCount = 0; // the figure of line 1
    std::vector<SampleTableColumn> columns;
};

// Columns of a live Tavo run, by the Tavo model (a code that names no fixture logger counts as
// the first model), and of a predicted PCB profile, by the PCB model: six columns, the first six
// of the `channelCount` channels; on a model of six channels with the vibration pair (K44HXZ) the
// last two are X-v and Z-v in g.
SampleTableLayout SampleTableLayoutForTavoRun(int tavoModel, int dataChannelCount);
SampleTableLayout SampleTableLayoutForPcb(int pcbModel, int pcbChannelCount);

// The table for samples 1..rows of `set` (rows beyond one record are not written). Line 1 holds
// the column count, nine blanks, 5 × rows as at least four digits and six blanks; then each
// sample's row five times. Lines end in CR LF.
QByteArray FormatSampleTable(const ProfileSet& set, const SampleTableLayout& layout, int rows);

bool WriteSampleTableFile(const QString& root, const QString& fileName, const ProfileSet& set,
                          const SampleTableLayout& layout, int rows, QString* error = nullptr,
                          QString* writtenPath = nullptr);

// ---- Test Results report --------------------------------------------------------------------

struct TestResultsInput {
    int pcbModel = 0;          // title, channel columns and the channels that end the rows
    int pcbChannelCount = 8;   // channel columns
    double sampleInterval = 0; // seconds per sample of the profile's sampling code
    int totalSamples = 0;      // record length of the profile's record-length code
    int lastSample = 0;        // sample rows run from 1 up to this sample at most
    QDateTime checkedAt;       // time of writing
};

// The whole report; the header fields come from channel 1 of `set`.
QByteArray FormatTestResults(const ProfileSet& set, const TestResultsInput& in);

bool WriteTestResultsFile(const QString& root, const QString& fileName, const ProfileSet& set,
                          const TestResultsInput& in, QString* error = nullptr,
                          QString* writtenPath = nullptr);

} // namespace live_reports
