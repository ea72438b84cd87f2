#pragma once
// Reads back a workbook the program wrote, as a spreadsheet program would see it: the archive's
// entries, the first sheet's name, column widths and cells (inline or shared strings, numbers)
// with the number format of each cell's style.

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// One entry of a zip archive, unpacked; nothing when the archive or the entry cannot be read.
std::optional<QByteArray> ReadZipEntry(const QString& archive, const QString& entry);

struct XlsxCell {
    bool number = false;
    QString text; // the text of a text cell, the stored form of a number
    double value = 0;
    // The number format of the cell's style: its code ("###.0"), or "General".
    QString format = QStringLiteral("General");
    // What the cell shows: a text as it is, a number in its format (whose codes "#", "0" and "."
    // read as the program's display patterns do).
    QString shown() const;
};

struct XlsxColumns {
    int min = 0;
    int max = 0;
    double width = 0;
};

struct XlsxSheet {
    bool ok = false;
    QString error;
    QString name;
    std::vector<XlsxColumns> columns;
    std::map<QString, XlsxCell> cells; // by reference, "B1"
    // The raw XML of the sheet, for checks on how a text is stored.
    QByteArray xml;

    const XlsxCell* cell(const QString& ref) const {
        const auto it = cells.find(ref);
        return it == cells.end() ? nullptr : &it->second;
    }
};

XlsxSheet ReadXlsxFirstSheet(const QString& path);

// A number as a number format shows it: "General" as its shortest form, a code of "#", "0" and
// "." as the program's display patterns read it, followed by any quoted literal ("##0\".\"").
QString ShowNumber(double value, const QString& format);
