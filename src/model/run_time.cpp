/*
 * Gives a run's date and time from a tag in its data-file name, and falls back on the file's
 * last-write time.
 */
#include "model/run_time.h"

#include "platform/files.h"

#include <QDateTime>

std::optional<QString> RunTimeFromName(const QString& path) {
    for (const QString& tag :
         {QStringLiteral("_Ref_"), QStringLiteral("_Tavo_"), QStringLiteral("_PCB_")}) {
        // Every position from the first to the fourth-last character.
        const qsizetype last = path.size() - 4;
        // Tags are tried in order, and the first occurrence found decides: when its text is no
        // date, nothing is returned and later tags are not tried.
        for (qsizetype i = 0; i <= last; ++i) {
            if (path.mid(i, tag.size()) != tag)
                continue;
            const qsizetype d = i + tag.size();
            // Six digits, one skipped character, then four more: "201231_1530" becomes "2020-12-31
            // 15:30".
            const QString text = QStringLiteral("20") + path.mid(d, 2) + u'-' + path.mid(d + 2, 2) +
                                 u'-' + path.mid(d + 4, 2) + u' ' + path.mid(d + 7, 2) + u':' +
                                 path.mid(d + 9, 2);
            // "2099-13-99 99:99" is no date: the name then carries none.
            if (!QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm")).isValid())
                return std::nullopt;
            return text;
        }
    }
    return std::nullopt;
}

QString RunTimeOf(const QString& path) {
    if (path.trimmed().isEmpty())
        return {};
    if (auto fromName = RunTimeFromName(path))
        return *fromName;
    // With no readable write time, the result is empty.
    const auto written = files::lastWriteTime(path);
    return written ? written->toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")) : QString();
}
