/*
 * Builds both text exports as byte arrays in memory and writes each one into a fixed folder under
 * a root. FixedFolder finds that folder whatever its case, or makes it in capitals.
 * WriteFixedFolderFile resolves the folder and writes the file atomically, with one retry. The two
 * Format functions produce the bytes, and WriteSampleTableFile and WriteTestResultsFile pass them
 * on to WriteFixedFolderFile. Text goes through Latin-1, and fixed-width header fields are copied
 * byte for byte.
 */
#include "report/live_reports.h"

#include "graph/legend_format.h"
#include "model/device_models.h"
#include "model/profile_store.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/numeric.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace live_reports {

namespace {

// Both formats end every line with CR LF, including the table's header line and the report's last
// row.
const QByteArray kEol = "\r\n";

void appendText(QByteArray& out, const QString& text) {
    out += bytes::toLatin1(text);
}

// Copies all N stored bytes of the fixed-width field unconverted and untrimmed, so a report value
// keeps the field's full width.
template <size_t N> void appendRaw(QByteArray& out, const FixedText<N>& t) {
    out.append(reinterpret_cast<const char*>(t.raw().data()), qsizetype(N));
}

// "####": an integer without leading zeros, where zero shows as nothing.
QString formatOptionalWhole(double v) {
    // A result of "0" is turned into the empty string and anything else is passed through, so a
    // length of 0 leaves its cell blank while 1200 prints as "1200".
    QString s = num::format(v, "####");
    return s == u"0" ? QString() : s;
}

// Zero and anything at or above SampleInvalidMin count as no reading; the report writes "0" in
// those cells.
bool isValidTemperature(int v) {
    return v > 0 && v < SampleInvalidMin;
}

} // namespace

QString FixedFolder(const QString& root, const QString& name, bool create, QString* error) {
    QDir base(root);
    if (base.exists()) {
        // One folder per name whatever its spelling: an existing folder of any case is taken.
        const QStringList entries = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The first entry in the listing that matches wins, so of two folders that differ only in
        // case, whichever entryList lists first is used.
        for (const QString& e : entries)
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return QDir::toNativeSeparators(base.filePath(e));
    }
    // Reached only when no folder of that name exists, whatever its case: the new path is spelled
    // in capitals.
    const QString path = QDir::toNativeSeparators(QDir(root).filePath(name.toUpper()));
    if (!create) {
        if (error)
            *error = QStringLiteral("Folder %1 does not exist").arg(path);
        return {};
    }
    // mkpath also makes missing parents of the folder, and it succeeds if the folder has appeared
    // meanwhile.
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(path);
        return {};
    }
    return path;
}

bool WriteFixedFolderFile(const QString& root, const QString& folderName, const QString& fileName,
                          const QByteArray& data, QString* error, QString* writtenPath) {
    // Holds the reason of the latest failure, whether finding the folder or writing the file, and
    // this is what the caller gets.
    QString reason;
    // Two passes: the second after making the folder again, in case it went away meanwhile.
    for (int pass = 0; pass < 2; ++pass) {
        // A failure to find or make the folder uses up that pass too; when both passes fail here,
        // writtenPath is left untouched.
        const QString folder = FixedFolder(root, folderName, true, &reason);
        if (folder.isEmpty())
            continue;
        const QString path = files::join(folder, fileName);
        // Set before the write, so after a failed write it names the path that was last tried.
        if (writtenPath)
            *writtenPath = path;
        if (files::writeFileAtomically(path, data, &reason))
            return true;
    }
    if (error)
        *error = reason;
    return false;
}

// ---- Tavo sample table ----------------------------------------------------------------------

namespace {
// The table has six channel columns: a checker of eight channels leaves out its last two (the
// K42HXZ its vibration pair, the K48HX channels 7 and 8), one of six writes them all, its
// vibration pair in g.
constexpr int SampleTableChannels = 6;

SampleTableLayout layoutFor(int model, int channelCount) {
    SampleTableLayout l;
    // Drops the model's channels above six. An eight-channel model with 8 data channels gives 8 −
    // (8 − 6) = 6 columns, and with 7 it gives 5. A count at or below zero adds no columns.
    l.columnCount = channelCount - (DeviceModelTable(model).channelCount - SampleTableChannels);
    for (int c = 1; c <= l.columnCount; ++c)
        l.columns.push_back({c, IsVibrationChannel(model, channelCount, c)});
    return l;
}
} // namespace

SampleTableLayout SampleTableLayoutForTavoRun(int tavoModel, int dataChannelCount) {
    return layoutFor(KnownTavoModel(tavoModel), dataChannelCount);
}

SampleTableLayout SampleTableLayoutForPcb(int pcbModel, int pcbChannelCount) {
    return layoutFor(pcbModel, pcbChannelCount);
}

QByteArray FormatSampleTable(const ProfileSet& set, const SampleTableLayout& layout, int rows) {
    // A negative count yields only the header line; a count beyond one record stops at
    // SamplesPerChannel.
    rows = std::clamp(rows, 0, SamplesPerChannel);
    std::vector<SampleTableColumn> columns;
    for (const SampleTableColumn& c : layout.columns)
        if (c.channel >= 1 && c.channel <= 8)
            columns.push_back(c);

    QByteArray out;
    // Each cell is at least four digits plus six blanks, and each row adds CR LF; the row is
    // written five times, and 64 bytes are added for the header.
    out.reserve(qsizetype(rows) * 5 * qsizetype(columns.size() * 10 + 2) + 64);
    appendText(out, num::format(layout.columnCount, "0"));
    out += "         ";
    // The row count is 32-bit: a full 8000-sample run gives 40000 rows.
    appendText(out, num::format(5.0 * rows, "0000"));
    out += "      ";
    out += kEol;

    QByteArray row;
    for (int s = 1; s <= rows; ++s) {
        row.clear();
        for (const SampleTableColumn& c : columns) {
            // Samples are indexed from 1, matching the row number s.
            const int v = set[c.channel].Samples[s];
            double shown = 0;
            // Values at or above SampleInvalidMin are written as 0000. A vibration of 1500 (half a
            // g) becomes round(1500 / 30) = 50.
            if (v < SampleInvalidMin)
                // Acceleration is kept in 1/3000 g and written in hundredths of a g.
                shown = c.vibration ? std::round(v / 30.0) : v;
            row += bytes::toLatin1(num::format(shown, "0000"));
            row += "      ";
        }
        row += kEol;
        // The row is formatted once and then appended five times in a row.
        for (int k = 0; k < 5; ++k)
            out += row;
    }
    return out;
}

bool WriteSampleTableFile(const QString& root, const QString& fileName, const ProfileSet& set,
                          const SampleTableLayout& layout, int rows, QString* error,
                          QString* writtenPath) {
    return WriteFixedFolderFile(root, SampleTableFolderName, fileName,
                                FormatSampleTable(set, layout, rows), error, writtenPath);
}

// ---- Test Results report --------------------------------------------------------------------

QByteArray FormatTestResults(const ProfileSet& set, const TestResultsInput& in) {
    const DeviceModelInfo& model = DeviceModelTable(in.pcbModel);
    const ChannelRecord& head = set[1];
    // Clamped to 0..8 so the channel indexes stay inside the set.
    const int n = std::clamp(in.pcbChannelCount, 0, 8);

    // Channel columns: models with acceleration end with X-v and Z-v.
    struct Column {
        int channel;
        bool acceleration;
        QString name;
    };
    std::vector<Column> columns;
    // With the vibration pair and n = 8, the columns are Ch1..Ch6, then X-v from channel 7 and Z-v
    // from channel 8. With n below 2, no channel columns are made at all.
    const int tempColumns = model.hasAcceleration ? n - 2 : n;
    for (int c = 1; c <= tempColumns; ++c)
        columns.push_back({c, false, QStringLiteral("Ch") + num::format(c, "0")});
    if (model.hasAcceleration && n >= 2) {
        columns.push_back({n - 1, true, QStringLiteral("X-v")});
        columns.push_back({n, true, QStringLiteral("Z-v")});
    }

    QByteArray out;
    const char tab = '\t';
    auto line = [&](const QString& text) {
        appendText(out, text);
        out += kEol;
    };
    // The label keeps its own trailing blanks or colon, and a TAB separates it from the value.
    auto labelled = [&](const QString& label, const QString& value) {
        line(label + QChar(u'\t') + value);
    };
    auto labelledRaw = [&](const char* label, const FixedText<20>& value) {
        out += label;
        out += tab;
        appendRaw(out, value);
        out += kEol;
    };

    line(QStringLiteral("\t*** %1 Test Results ***").arg(QString::fromLatin1(model.name)));
    labelled(QStringLiteral("Checked at "), in.checkedAt.toString("yyyy-MM-dd  HH:mm:ss"));
    labelledRaw("Customer Name: ", head.Customer);
    labelledRaw("Job No: ", head.JobNo);
    labelledRaw("Batch No: ", head.BatchNo);
    labelledRaw("Solder Type: ", head.SolderType);
    labelledRaw("Machine No: ", head.MachineNo);
    labelled(QStringLiteral("Line Speed(cm/min): "), num::format(head.LineSpeed, "##0"));
    labelled(QStringLiteral("Line Length(mm): "), formatOptionalWhole(head.LineLength));
    labelled(QStringLiteral("Sampling Time(sec): "), num::format(in.sampleInterval, "0.0"));
    labelled(QStringLiteral("Total Samples: "), formatOptionalWhole(in.totalSamples));
    // A reading the checker did not give is left out, as the screen and the page leave it.
    const auto intTemp = graph::IntTempDegrees(head.MaxIntTempX10);
    const auto battery = graph::BatteryVolts(head.BatteryMilliVolt);
    labelled(QStringLiteral("Highest Int Temp('C):"),
             intTemp ? num::format(*intTemp, "##0.0") : QString());
    labelled(QStringLiteral("Battery Volt(V): "),
             battery ? num::format(*battery, "0.0##") : QString());
    line(QStringLiteral("\t--- Zone Setting ---"));

    // Each zone name is followed by a TAB, and each value row puts a TAB before every figure, so
    // zones 1..24 line up in columns under their labels.
    QString zones = QStringLiteral("\t");
    QString up = QStringLiteral("Up('C)"), lo = QStringLiteral("Lo('C)"),
            le = QStringLiteral("Le(mm)");
    for (int k = 1; k <= 24; ++k) {
        zones += QStringLiteral("Z") + num::format(k, "#0") + u'\t';
        up += u'\t' + num::format(head.ZoneUpperTemp[k], "##0");
        lo += u'\t' + num::format(head.ZoneLowerTemp[k], "##0");
        le += u'\t' + num::format(head.ZoneLength[k], "##0");
    }
    line(zones);
    line(up);
    line(lo);
    line(le);
    line(QStringLiteral("\t--- Sampling Data ---"));

    QString heading = QStringLiteral("Sample\tSec");
    for (const Column& c : columns)
        heading += u'\t' + c.name;
    line(heading);

    // Rows end at the first sample where no temperature channel of the model holds a reading.
    const int last = std::clamp(in.lastSample, 0, SamplesPerChannel);
    // The rows end according to the model's temperature channels, not pcbChannelCount, so a
    // shorter channel count can still keep rows going.
    const int endChannels = std::min(model.tempChannelCount, 8);
    for (int s = 1; s <= last; ++s) {
        bool any = false;
        for (int c = 1; c <= endChannels && !any; ++c) {
            const int v = set[c].Samples[s];
            // Any nonzero value below SampleInvalidMin counts as a reading here, a negative one
            // included, even though its cell is then written as "0".
            any = v != 0 && v < SampleInvalidMin;
        }
        if (!any)
            break;
        QString row =
            num::format(s, "###0") + u'\t' + num::format((s - 1) * in.sampleInterval, "###0.0");
        for (const Column& c : columns) {
            const int v = set[c.channel].Samples[s];
            row += u'\t';
            if (c.acceleration) {
                // An acceleration past the range keeps its cell, empty, so the columns stay put.
                if (v < SampleInvalidMin)
                    row += num::format(v / VibrationUnitsPerG, "0.00");
            } else {
                // Temperatures are kept in tenths of a degree, so 2450 prints as 245.0.
                row += isValidTemperature(v) ? num::format(v / 10.0, "###.0") : QStringLiteral("0");
            }
        }
        line(row);
    }
    return out;
}

bool WriteTestResultsFile(const QString& root, const QString& fileName, const ProfileSet& set,
                          const TestResultsInput& in, QString* error, QString* writtenPath) {
    return WriteFixedFolderFile(root, ReportFolderName, fileName, FormatTestResults(set, in), error,
                                writtenPath);
}

} // namespace live_reports
