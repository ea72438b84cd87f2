/*
 * Reads the README in the source folder and returns the lines under one exact heading, up to the
 * next heading.
 */
#include "support/readme.h"

#include <QFile>
#include <QTextStream>

QStringList ReadmeSection(const QString& heading) {
    QFile f(QStringLiteral(RURODERU_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&f);
    QStringList lines;
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Every '#' line, of any level, ends the section unless it matches the heading exactly.
        if (line.startsWith(u'#'))
            inSection = line == heading;
        else if (inSection)
            lines << line;
    }
    return lines;
}
