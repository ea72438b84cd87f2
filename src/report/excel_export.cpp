#include "report/excel_export.h"

#include "model/app_state.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "report/xlsx_sheet_writer.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {

// Sheet rows of the blocks.
constexpr int RowTitle = 1;
constexpr int RowCheckedAt = 3;
constexpr int RowZoneTitle = 15;
constexpr int RowZoneNames = 16;
constexpr int RowSamplingTitle = 20;
constexpr int RowHeadings = 21; // sample i lands in row i + RowHeadings

// Accelerations are kept in units of 1/3000 g, temperatures in tenths of a degree.
constexpr double AccelUnitsPerG = 3000.0;

void progressTo(const ExcelProgress& progress, int percent) {
    if (progress)
        progress(percent);
}

// The column plan of the sample rows: which channels there are and which are accelerations.
struct Channels {
    int count = 0;      // PcbChannelCount, kept within the eight channels of a set
    int tested = 0;     // temperature channels that decide where the rows end
    bool accel = false; // the last two channels are X-v and Z-v
    bool isAccel(int k) const { return accel && k >= count - 1; }
};

Channels channelsOf(const ExcelSheetSource& src) {
    Channels c;
    c.count = std::clamp(src.pcbChannelCount, 0, 8);
    if (IsKnownDeviceModel(src.pcbModel)) {
        const DeviceModelInfo& m = DeviceModelTable(src.pcbModel);
        c.tested = m.tempChannelCount;
        c.accel = m.hasAcceleration;
    }
    return c;
}

void writeHeader(const ExcelSheetSource& src, const ChannelRecord& h, SheetWriter& out,
                 const ExcelProgress& progress) {
    auto fmt = [](double v, const char* pattern) {
        return num::format(v, QString::fromLatin1(pattern));
    };
    out.text(RowTitle, 2,
             IsKnownDeviceModel(src.pcbModel)
                 ? QStringLiteral("*** ") + QLatin1String(DeviceModelTable(src.pcbModel).name) +
                       QStringLiteral(" Test Results ***")
                 : QString());

    // The date goes into C3 and the rest of the text into D3, which runs on over the empty
    // cells to its right.
    out.text(RowCheckedAt, 1, QStringLiteral("Checked at "));
    out.text(RowCheckedAt, 3, src.fileTime.left(8));
    out.text(RowCheckedAt, 4, src.fileTime.size() > 8 ? src.fileTime.mid(8) : QString());

    const std::pair<const char*, QString> rows[] = {
        {"Customer Name: ", h.Customer.text()},
        {"Job No: ", h.JobNo.text()},
        {"Batch No: ", h.BatchNo.text()},
        {"Solder Type: ", h.SolderType.text()},
        {"Machine No: ", h.MachineNo.text()},
        {"Line Speed(cm/min): ", fmt(h.LineSpeed, "##0")},
        {"Line Length(mm): ", fmt(h.LineLength, "####")},
    };
    int row = 4;
    for (const auto& [caption, value] : rows) {
        out.text(row, 1, QString::fromLatin1(caption));
        out.text(row, 3, value);
        ++row;
    }
    progressTo(progress, 2);

    out.text(11, 1, QStringLiteral("Sampling Time(sec): "));
    if (src.sampleInterval)
        out.number(11, 3, *src.sampleInterval);
    out.text(12, 1, QStringLiteral("Total Samples: "));
    if (src.totalSamples)
        out.number(12, 3, *src.totalSamples);
    progressTo(progress, 3);

    out.text(13, 1, QStringLiteral("Highest Int Temp('C): "));
    out.text(13, 3, fmt(h.MaxIntTempX10 / 10.0, "##0.#"));
    out.text(14, 1, QStringLiteral("Battery Volt(V): "));
    out.text(14, 3, fmt(h.BatteryMilliVolt / 1000.0, "0.0##"));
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
            out.text(row, z + 2, num::format(r.value(z), QStringLiteral("##0")));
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
                out.text(row, 1, num::format(i, QStringLiteral("###0")));
                if (!src.sampleTimeName.isEmpty())
                    out.text(row, 2, num::format((i - 1) * step, QStringLiteral("###0.0")));
                started = true;
            }
            out.text(row, k + 2,
                     ch.isAccel(k) ? num::format(v / AccelUnitsPerG, QStringLiteral("0.00"))
                                   : num::format(v / 10.0, QStringLiteral("###.0")));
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

ExcelExportResult ExportExcelWorkbook(const ExcelSheetSource& src, const QString& path,
                                      const ExcelProgress& progress) {
    ExcelExportResult r;
    // The library writes the whole file itself; it is built aside and then copied over the
    // target in one step, so a failure never leaves a broken or half-written workbook there.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        r.error = scratch.errorString();
        return r;
    }
    const QString built = scratch.filePath(QStringLiteral("sheet.xlsx"));
    {
        XlsxSheetWriter book(built, QStringLiteral("Sampling Data"));
        WriteExcelDataSheet(src, book, progress);
        if (!book.close()) {
            r.error = book.error();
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
