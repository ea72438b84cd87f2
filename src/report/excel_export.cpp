#include "report/excel_export.h"

#include "graph/legend_format.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "report/xlsx_sheet_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <algorithm>
#include <memory>

namespace {

// Sheet rows of the blocks.
constexpr int RowTitle = 1;
constexpr int RowCheckedAt = 3;
constexpr int RowZoneTitle = 15;
constexpr int RowZoneNames = 16;
constexpr int RowSamplingTitle = 20;
constexpr int RowHeadings = 21; // sample i lands in row i + RowHeadings

// Why the workbook cannot be built in its scratch folder. The lock keeps the system's reason to
// itself; a small file written beside it meets the same fault and tells it, with where: a full
// temporary folder is "no space left on device". `otherwise` when that file can be written.
QString scratchFailure(const QString& folder, const QString& otherwise) {
    const QString probe = QDir(folder).filePath(QStringLiteral("probe"));
    QString reason;
    if (files::writeFileAtomically(probe, QByteArrayLiteral("probe"), &reason)) {
        QFile::remove(probe);
        return otherwise;
    }
    return QStringLiteral("The workbook cannot be built in the temporary folder %1: %2")
        .arg(QDir::toNativeSeparators(QDir::tempPath()), reason);
}

void progressTo(const ExcelProgress& progress, int percent) {
    if (progress)
        progress(percent);
}

// A value as the pattern shows it: the number that text reads, in the pattern as the cell's
// number format, so the cell shows exactly that text. A pattern that shows nothing ("####" for
// 0) leaves the cell empty. Where only optional decimals follow the point and none shows
// ("##0.#" gives "42."), spreadsheet programs differ on showing the bare point: it is then a
// literal of the format.
void numberCell(SheetWriter& out, int row, int column, double value, const char* pattern) {
    QString format = QString::fromLatin1(pattern);
    const QString shown = num::format(value, format);
    if (shown.isEmpty())
        return;
    const auto v = num::exactNumber(shown);
    if (!v) {
        out.text(row, column, shown);
        return;
    }
    if (shown.endsWith(u'.'))
        format = format.left(format.indexOf(u'.')) + QStringLiteral("\".\"");
    out.number(row, column, *v, format);
}

// The column plan of the sample rows: which channels there are and which are accelerations.
struct Channels {
    int model = 0;
    int count = 0;  // PcbChannelCount, kept within the eight channels of a set
    int tested = 0; // temperature channels that decide where the rows end
    // The last two channels of a model with vibration are X-v and Z-v.
    bool isAccel(int k) const { return IsVibrationChannel(model, count, k); }
};

Channels channelsOf(const ExcelSheetSource& src) {
    Channels c;
    c.model = src.pcbModel;
    c.count = std::clamp(src.pcbChannelCount, 0, 8);
    if (IsKnownDeviceModel(src.pcbModel))
        c.tested = DeviceModelTable(src.pcbModel).tempChannelCount;
    return c;
}

void writeHeader(const ExcelSheetSource& src, const ChannelRecord& h, SheetWriter& out,
                 const ExcelProgress& progress) {
    out.text(RowTitle, 2,
             IsKnownDeviceModel(src.pcbModel)
                 ? QStringLiteral("*** ") + DeviceModelName(src.pcbModel) +
                       QStringLiteral(" Test Results ***")
                 : QString());

    // The date goes into C3 and the time into D3, which runs on over the empty cells to its
    // right. The run's date is written out in full ("2024-03-15"): it is cut at the blanks
    // between date and time, never at a count of characters.
    const QString when = src.fileTime.trimmed();
    const qsizetype blank = when.indexOf(u' ');
    out.text(RowCheckedAt, 1, QStringLiteral("Checked at "));
    out.text(RowCheckedAt, 3, blank < 0 ? when : when.left(blank));
    out.text(RowCheckedAt, 4, blank < 0 ? QString() : when.mid(blank).trimmed());

    const std::pair<const char*, QString> rows[] = {
        {"Customer Name: ", h.Customer.text()}, {"Job No: ", h.JobNo.text()},
        {"Batch No: ", h.BatchNo.text()},       {"Solder Type: ", h.SolderType.text()},
        {"Machine No: ", h.MachineNo.text()},
    };
    int row = 4;
    for (const auto& [caption, value] : rows) {
        out.text(row, 1, QString::fromLatin1(caption));
        out.text(row, 3, value);
        ++row;
    }
    out.text(9, 1, QStringLiteral("Line Speed(cm/min): "));
    numberCell(out, 9, 3, h.LineSpeed, "##0");
    out.text(10, 1, QStringLiteral("Line Length(mm): "));
    numberCell(out, 10, 3, h.LineLength, "####");
    progressTo(progress, 2);

    out.text(11, 1, QStringLiteral("Sampling Time(sec): "));
    if (src.sampleInterval)
        out.number(11, 3, *src.sampleInterval, QString());
    out.text(12, 1, QStringLiteral("Total Samples: "));
    if (src.totalSamples)
        out.number(12, 3, *src.totalSamples, QString());
    progressTo(progress, 3);

    // A reading the checker did not give leaves its cell empty, as the screen and the page do.
    out.text(13, 1, QStringLiteral("Highest Int Temp('C): "));
    if (const auto degrees = graph::IntTempDegrees(h.MaxIntTempX10))
        numberCell(out, 13, 3, *degrees, "##0.#");
    out.text(14, 1, QStringLiteral("Battery Volt(V): "));
    if (const auto volts = graph::BatteryVolts(h.BatteryMilliVolt))
        numberCell(out, 14, 3, *volts, "0.0##");
    progressTo(progress, 4);
}

// The zone table has as many columns as the settings record has zones; the values come from
// the profile's own header.
void writeZones(const ExcelSheetSource& src, const ChannelRecord& h, SheetWriter& out) {
    const int zones = std::clamp(src.zoneCountMinus1, 0, 23) + 1;
    out.text(RowZoneTitle, 2, QStringLiteral("--- Zone Setting ---"));
    for (int z = 1; z <= zones; ++z)
        out.text(RowZoneNames, z + 2, u'Z' + num::format(z, QStringLiteral("#0")));
    struct ZoneRow {
        const char* caption;
        std::function<double(int)> value;
    };
    const ZoneRow rows[] = {
        {"TOP('C)", [&](int z) { return double(h.ZoneUpperTemp[z]); }},
        {"BOT('C)", [&](int z) { return double(h.ZoneLowerTemp[z]); }},
        {"Length(mm)", [&](int z) { return double(h.ZoneLength[z]); }},
    };
    int row = RowZoneNames + 1;
    for (const ZoneRow& r : rows) {
        out.text(row, 1, QString::fromLatin1(r.caption));
        for (int z = 1; z <= zones; ++z)
            numberCell(out, row, z + 2, r.value(z), "##0");
        ++row;
    }
}

void writeHeadings(const Channels& ch, SheetWriter& out) {
    out.text(RowSamplingTitle, 2, QStringLiteral("--- Sampling Data ---"));
    out.text(RowHeadings, 1, QStringLiteral("Sample No"));
    out.text(RowHeadings, 2, QStringLiteral("Time(sec)"));
    for (int k = 1; k <= ch.count; ++k) {
        QString heading = QStringLiteral("Ch") + num::format(k, QStringLiteral("0"));
        if (ch.isAccel(k))
            heading = k == ch.count ? QStringLiteral("Z-v") : QStringLiteral("X-v");
        out.text(RowHeadings, k + 2, heading);
    }
}

// A sample row is written while some tested temperature channel still holds a reading.
bool rowHasReading(const ProfileSet& p, const Channels& ch, int i) {
    for (int k = 1; k <= ch.tested; ++k) {
        const int v = p[k].Samples[i];
        if (v != 0 && IsValidSample(v))
            return true;
    }
    return false;
}

void writeSamples(const ExcelSheetSource& src, const Channels& ch, SheetWriter& out,
                  const ExcelProgress& progress) {
    const ProfileSet& p = *src.profile;
    const int count = std::min(src.profileSampleCount, SamplesPerChannel);
    // The time column steps by the number the sampling name starts with ("0.5s" gives 0.5).
    const double step = num::Val(src.sampleTimeName);
    int shown = -1;
    for (int i = 1; i <= count; ++i) {
        if (!rowHasReading(p, ch, i))
            break;
        const int row = i + RowHeadings;
        bool started = false;
        for (int k = 1; k <= ch.count; ++k) {
            const int v = p[k].Samples[i];
            if (!IsValidSample(v))
                continue;
            if (!started) {
                numberCell(out, row, 1, i, "###0");
                if (!src.sampleTimeName.isEmpty())
                    numberCell(out, row, 2, (i - 1) * step, "###0.0");
                started = true;
            }
            if (ch.isAccel(k))
                numberCell(out, row, k + 2, v / VibrationUnitsPerG, "0.00");
            else
                numberCell(out, row, k + 2, v / 10.0, "###.0");
        }
        const int percent = int(num::roundHalfEven(i * 95.0 / count)) + 5;
        if (percent != shown) {
            progressTo(progress, percent);
            shown = percent;
        }
    }
}

} // namespace

ExcelSheetSource ExcelSheetSourceOf(const AppState& s, const QString& fileTime) {
    ExcelSheetSource src;
    src.profile = &s.Store[SlotMain];
    src.pcbModel = s.Options.PcbModel;
    src.pcbChannelCount = s.PcbChannelCount;
    src.zoneCountMinus1 = s.Options.ZoneCountMinus1;
    src.profileSampleCount = s.ProfileSampleCount;
    src.fileTime = fileTime;
    const ChannelRecord& h = s.Store.at(SlotMain, 1);
    if (s.SampleTimeName.valid(h.SampleTimeIdx + 1)) {
        src.sampleTimeName = s.SampleTimeName[h.SampleTimeIdx + 1];
        src.sampleInterval = s.SampleTimeValue[h.SampleTimeIdx + 1];
    }
    if (s.SampleCountValue.valid(h.SampleCountIdx + 1))
        src.totalSamples = s.SampleCountValue[h.SampleCountIdx + 1];
    return src;
}

void WriteExcelDataSheet(const ExcelSheetSource& src, SheetWriter& out,
                         const ExcelProgress& progress) {
    progressTo(progress, 1);
    out.setColumnWidth(8);
    if (!src.profile)
        return;
    const ChannelRecord& h = (*src.profile)[1];
    const Channels ch = channelsOf(src);
    writeHeader(src, h, out, progress);
    writeZones(src, h, out);
    writeHeadings(ch, out);
    progressTo(progress, 5);
    writeSamples(src, ch, out, progress);
}

QString WorkbookPathFor(const QString& dataFile) {
    const qsizetype slash = std::max(dataFile.lastIndexOf(u'/'), dataFile.lastIndexOf(u'\\'));
    const qsizetype dot = dataFile.lastIndexOf(u'.');
    if (dot > slash)
        return dataFile.left(dot + 1) + QStringLiteral("xlsx");
    return dataFile + QStringLiteral(".xlsx");
}

bool IsOpenDataFile(const AppState& s, const QString& path) {
    const QString folder = datafolder::NamedFilesFolder(s.Options.DataDir.text(), s.ProgramDir);
    for (int slot = 1; slot <= 9; ++slot) {
        const QString name = s.SlotFileName[slot].trimmed();
        if (name.isEmpty())
            continue;
        if (files::sameFile(QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name), path))
            return true;
    }
    return false;
}

namespace {

QString scratchLockOf(const QString& folder) {
    return folder + QString::fromLatin1(ExportScratchLockSuffix);
}

// Takes a scratch lock that no running export holds (one left by a killed export is taken over);
// false while an export holds it.
bool takeOver(QLockFile& lock) {
    lock.setStaleLockTime(0); // stale only when its export is gone, however long it ran
    return lock.tryLock(0);
}

// The folder the workbook is built in, with its lock: the lock is taken first and let go of
// last, so the folder never stands without it while the export runs.
class Scratch {
  public:
    // Made in `tempDir`; `error` says why not when it could not be (path() is then empty).
    Scratch(const QString& tempDir, QString& error) {
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString name = QString::fromLatin1(ExportScratchPrefix);
            for (int i = 0; i < 6; ++i)
                name += letters[int(QRandomGenerator::global()->bounded(letters.size()))];
            const QString folder = QDir(tempDir).filePath(name);
            auto lock = std::make_unique<QLockFile>(scratchLockOf(folder));
            if (!takeOver(*lock)) {
                if (lock->error() == QLockFile::LockFailedError)
                    continue; // another export's name
                error =
                    scratchFailure(tempDir, QStringLiteral("The scratch folder cannot be locked."));
                return;
            }
            if (QFileInfo::exists(folder))
                continue; // a name in use: the lock goes with this attempt
            if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
                error =
                    scratchFailure(tempDir, QStringLiteral("The scratch folder cannot be made."));
                return;
            }
            lock_ = std::move(lock);
            folder_ = folder;
            return;
        }
        error = scratchFailure(tempDir, QStringLiteral("The scratch folder cannot be named."));
    }
    ~Scratch() {
        if (!folder_.isEmpty())
            QDir(folder_).removeRecursively();
        // The lock goes after the folder.
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const QString& path() const { return folder_; }
    QString filePath(const QString& name) const { return QDir(folder_).filePath(name); }

  private:
    std::unique_ptr<QLockFile> lock_;
    QString folder_;
};

} // namespace

void RemoveStaleExportScratch(const QString& tempDir) {
    const QDir temp(tempDir);
    const QString prefix = QString::fromLatin1(ExportScratchPrefix);
    const QString lockSuffix = QString::fromLatin1(ExportScratchLockSuffix);
    for (const QFileInfo& f : temp.entryInfoList(
             {prefix + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (f.isSymLink())
            continue;
        const bool lockFile = f.isFile() && f.fileName().endsWith(lockSuffix);
        if (!f.isDir() && !lockFile)
            continue;
        const QString folder = lockFile ? f.filePath().chopped(lockSuffix.size()) : f.filePath();
        if (lockFile && QFileInfo(folder).isDir())
            continue; // seen with its folder
        const QString lockPath = scratchLockOf(folder);
        // An export killed as it made its lock leaves it empty: no export can be read from it,
        // and none ever takes it over. One that stayed empty a minute is no export's in the
        // making; it goes, after its folder.
        const QFileInfo lockInfo(lockPath);
        if (lockInfo.isFile() && !lockInfo.isSymLink() && lockInfo.size() == 0 &&
            lockInfo.lastModified().secsTo(QDateTime::currentDateTime()) > 60) {
            if (f.isDir())
                QDir(folder).removeRecursively();
            QFile::remove(lockPath);
            continue;
        }
        // An export makes its folder only once it holds its lock: a folder without a lock was
        // left by an export killed as it ended, or had its lock taken away. A lock still held is
        // a running export's, its folder made or about to be.
        QLockFile lock(lockPath);
        if (QFileInfo::exists(lockPath) && !takeOver(lock))
            continue;
        if (f.isDir())
            QDir(folder).removeRecursively();
        // The lock taken over goes with the folder.
    }
}

ExcelExportResult ExportExcelWorkbook(const ExcelSheetSource& src, const QString& path,
                                      const ExcelProgress& progress) {
    ExcelExportResult r;
    RemoveStaleExportScratch(QDir::tempPath());
    // The library writes the whole file itself; it is built aside and then copied over the
    // target in one step, so a failure never leaves a broken or half-written workbook there.
    // The folder's lock tells a later export that this one is still running.
    QString failed;
    const Scratch scratch(QDir::tempPath(), failed);
    if (scratch.path().isEmpty()) {
        r.error = failed;
        return r;
    }
    const QString built = scratch.filePath(QStringLiteral("sheet.xlsx"));
    {
        XlsxSheetWriter book(built, QStringLiteral("Sampling Data"));
        WriteExcelDataSheet(src, book, progress);
        if (!book.close()) {
            r.error = scratchFailure(scratch.path(), book.error());
            return r;
        }
    }
    const files::ReadResult bytes = files::readFile(built);
    if (!bytes.ok) {
        r.error = bytes.error;
        return r;
    }
    r.ok = files::writeFileAtomically(path, bytes.data, &r.error);
    return r;
}
