/*
 * Reads and writes the DataDir settings field: trims its padding, picks where dialogs start, and
 * takes a folder into the field only when it fits whole.
 */
#include "model/data_folder.h"

#include "model/options_record.h"
#include "platform/bytes.h"

#include <QDir>
#include <QFileInfo>

namespace datafolder {

QString WithoutPadding(const QString& field) {
    qsizetype n = field.size();
    // Blanks and zero bytes both count as padding, so a never-written field of zero bytes trims to
    // empty text, which StartFolder turns into the program folder.
    while (n > 0 && (field[n - 1] == u' ' || field[n - 1] == QChar(0)))
        --n;
    return field.left(n);
}

QString UpToBlankPair(const QString& field) {
    // The text is cut at the first double blank, so "C:\My  Runs" gives "C:\My".
    const qsizetype pair = field.indexOf(QStringLiteral("  "));
    return WithoutPadding(pair < 0 ? field : field.left(pair));
}

QString StartFolder(const QString& folder, const QString& programDir) {
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) ? folder : programDir;
}

QString ExistingStartFolder(const QString& folder, const QString& programDir) {
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir()
               ? folder
               : programDir;
}

QString NamedFilesFolder(const QString& field, const QString& programDir) {
    return StartFolder(WithoutPadding(field), programDir);
}

std::optional<QString> FieldFor(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    // The length is measured in one-byte characters against the field's capacity; a path too long
    // or with an unheld character is refused rather than stored cut or garbled.
    if (bytes::toLatin1(native).size() > qsizetype(decltype(OptionsRecord::DataDir)::size()) ||
        !bytes::unheldCharacters(native).isEmpty())
        return std::nullopt;
    return native;
}

bool Remember(OptionsRecord& o, const QString& folder) {
    const auto field = FieldFor(folder);
    if (field)
        o.DataDir = *field;
    return field.has_value();
}

bool RememberFolderOf(OptionsRecord& o, const QString& filePath) {
    return Remember(o, QFileInfo(filePath).absolutePath());
}

} // namespace datafolder
