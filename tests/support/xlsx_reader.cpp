/*
 * Reads zip entries straight from the archive's bytes and builds the first worksheet of a workbook
 * from them. ReadZipEntry finds the end record, walks the central records to the named entry and
 * returns it either stored or raw-inflated. ReadXlsxFirstSheet uses it for the workbook, sheet1,
 * shared strings and styles. It then maps each cell's style index to a format code and each shared
 * index to its text. ShowNumber renders a number as its format code shows it, with num::format
 * reading the pattern.
 */
#include "support/xlsx_reader.h"

#include "platform/numeric.h"

#include <QFile>
#include <QXmlStreamReader>
#include <zlib.h>

namespace {

// Little-endian unsigned value of `bytes` bytes from `at`, built from the last byte down: bytes
// 0x34 0x12 give 0x1234.
uint32_t le(const QByteArray& b, qsizetype at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Negative window bits make zlib read raw deflate with no header. The output is sized in advance
// to the entry's stated unpacked size, and Z_FINISH inflates it in one call. Stopping short of the
// stream's end, or producing a different byte count, yields nullopt.
std::optional<QByteArray> inflateRaw(const QByteArray& packed, qsizetype size) {
    QByteArray out(size, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (rc != Z_STREAM_END || qsizetype(z.total_out) != size)
        return std::nullopt;
    return out;
}

// Text of every <t> inside the current element, which the reader stands on.
QString collectText(QXmlStreamReader& x) {
    QString text;
    // The element's own name is remembered so the loop stops at its matching end tag; several <t>
    // elements inside it are joined in document order, and other text is skipped.
    const QString end = x.name().toString();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"t")
            text += x.readElementText();
        else if (x.isEndElement() && x.name() == end)
            break;
    }
    return text;
}

// Shared strings in table order, so a cell of type s indexes this vector by position; empty when
// the entry is missing.
std::vector<QString> sharedStrings(const QString& path) {
    std::vector<QString> out;
    const auto xml = ReadZipEntry(path, QStringLiteral("xl/sharedStrings.xml"));
    if (!xml)
        return out;
    QXmlStreamReader x(*xml);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
            out.push_back(collectText(x));
    return out;
}

// The format code of each cell style (cellXfs, by index): built-in ids by the codes the format
// gives them, custom ones from numFmts.
std::vector<QString> styleFormats(const QString& path) {
    std::vector<QString> out;
    const auto xml = ReadZipEntry(path, QStringLiteral("xl/styles.xml"));
    if (!xml)
        return out;
    // Built-in ids are preset, and numFmt elements read later add or override ids. An id found in
    // neither becomes "#" and the id: id 14 gives "#14".
    std::map<int, QString> codes = {{0, QStringLiteral("General")},  {1, QStringLiteral("0")},
                                    {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
                                    {4, QStringLiteral("#,##0.00")}, {49, QStringLiteral("@")}};
    QXmlStreamReader x(*xml);
    // Only xf elements inside cellXfs are collected, so this vector's index matches a cell's s
    // attribute.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt") {
            const auto a = x.attributes();
            codes[a.value(QLatin1String("numFmtId")).toInt()] =
                a.value(QLatin1String("formatCode")).toString();
        } else if (x.isStartElement() && x.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (x.isEndElement() && x.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && x.isStartElement() && x.name() == u"xf") {
            const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
            const auto code = codes.find(id);
            out.push_back(code == codes.end() ? QStringLiteral("#%1").arg(id) : code->second);
        }
    }
    return out;
}

} // namespace

QString ShowNumber(double value, const QString& format) {
    // 'g' with 15 significant digits, so 0.1 shows as "0.1" and 1234.5 as "1234.5".
    if (format == u"General")
        return QString::number(value, 'g', 15);
    // Everything from the first quote on is literal text with its quotes removed: for ##0"." the
    // value is formatted by "##0" and "." is appended.
    const qsizetype quote = format.indexOf(u'"');
    if (quote < 0)
        return num::format(value, format);
    QString literal = format.mid(quote);
    literal.remove(u'"');
    return num::format(value, format.left(quote)) + literal;
}

QString XlsxCell::shown() const {
    return number ? ShowNumber(value, format) : text;
}

std::optional<QByteArray> ReadZipEntry(const QString& archive, const QString& entry) {
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zip = f.readAll();
    // The end record sits at the very end, behind a comment of at most 64 KiB.
    qsizetype end = -1;
    // Scans backwards from the last offset where a 22-byte end record could start, over at most
    // 65535 comment bytes; a file under 22 bytes finds none.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at)
        if (le(zip, at, 4) == 0x06054b50u) {
            end = at;
            break;
        }
    if (end < 0)
        return std::nullopt;
    // The entry count sits at offset 10 of the end record, and the first central record's offset
    // at offset 16.
    const int entries = int(le(zip, end + 10, 2));
    qsizetype at = qsizetype(le(zip, end + 16, 4));
    for (int e = 0; e < entries; ++e) {
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50u)
            return std::nullopt;
        const int method = int(le(zip, at + 10, 2));
        const qsizetype packedSize = le(zip, at + 20, 4);
        const qsizetype size = le(zip, at + 24, 4);
        const int nameLen = int(le(zip, at + 28, 2));
        const int extraLen = int(le(zip, at + 30, 2));
        const int commentLen = int(le(zip, at + 32, 2));
        const qsizetype local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        // Steps past this record's fixed 46 bytes and its name, extra and comment fields before
        // the name test, so a skipped entry still lands on the next record.
        at += 46 + nameLen + extraLen + commentLen;
        if (name != entry)
            continue;
        if (local + 30 > zip.size() || le(zip, local, 4) != 0x04034b50u)
            return std::nullopt;
        // The data follows the local header's 30 fixed bytes and its own name and extra lengths,
        // read from the local header itself.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        const QByteArray packed = zip.mid(data, packedSize);
        // Method 0 returns the bytes as stored, 8 is inflated, and any other method gives nullopt.
        if (method == 0)
            return packed;
        if (method == 8)
            return inflateRaw(packed, size);
        return std::nullopt;
    }
    return std::nullopt;
}

XlsxSheet ReadXlsxFirstSheet(const QString& path) {
    XlsxSheet sheet;
    const auto book = ReadZipEntry(path, QStringLiteral("xl/workbook.xml"));
    const auto xml = ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Both the workbook and sheet1 must exist; otherwise ok stays false and error names the path.
    if (!book || !xml) {
        sheet.error = QStringLiteral("not a workbook: ") + path;
        return sheet;
    }
    QXmlStreamReader b(*book);
    // Only the first sheet element's name is taken; reading stops once a name is found.
    while (!b.atEnd() && sheet.name.isEmpty())
        if (b.readNext() == QXmlStreamReader::StartElement && b.name() == u"sheet")
            sheet.name = b.attributes().value(QLatin1String("name")).toString();

    const std::vector<QString> shared = sharedStrings(path);
    const std::vector<QString> formats = styleFormats(path);
    sheet.xml = *xml;
    QXmlStreamReader x(*xml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = x.attributes();
        if (x.name() == u"col") {
            sheet.columns.push_back({a.value(QLatin1String("min")).toInt(),
                                     a.value(QLatin1String("max")).toInt(),
                                     a.value(QLatin1String("width")).toDouble()});
        } else if (x.name() == u"c") {
            const QString ref = a.value(QLatin1String("r")).toString();
            const QString type = a.value(QLatin1String("t")).toString();
            XlsxCell c;
            // A cell without s reads as style 0, and an index past the style list leaves format at
            // General.
            const auto style = size_t(a.value(QLatin1String("s")).toInt());
            if (style < formats.size())
                c.format = formats[style];
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") {
                    c.text = x.readElementText();
                } else if (x.isStartElement() && x.name() == u"is") {
                    c.text = collectText(x);
                } else if (x.isEndElement() && x.name() == u"c") {
                    break;
                }
            }
            // Type s looks the stored index up in the shared strings, with an index out of range
            // giving empty text. No type, or n, parses the stored text as a number. Any other type
            // keeps the text as read.
            if (type == u"s") {
                const auto i = size_t(c.text.toULongLong());
                c.text = i < shared.size() ? shared[i] : QString();
            } else if (type.isEmpty() || type == u"n") {
                c.number = true;
                c.value = c.text.toDouble();
            }
            sheet.cells[ref] = c;
        }
    }
    // A parse error returns what was read before it, with ok left false.
    if (x.hasError()) {
        sheet.error = x.errorString();
        return sheet;
    }
    sheet.ok = true;
    return sheet;
}
