/*
 * Keeps one process-wide plan of another writer and hands out the system's save calls with close
 * replaced: after closing the save's temporary file it writes the plan's bytes to a sibling file
 * and renames that over the target.
 */
#include "support/other_writer.h"

#include <QFile>
#include <unistd.h>

namespace {
struct OtherWriter {
    QString path;
    QByteArray bytes;
    int writes = 0;
};
OtherWriter& other() {
    static OtherWriter w;
    return w;
}

int closeThenWrite(int fd) {
    const int closed = ::close(fd);
    OtherWriter& w = other();
    const QString staged = w.path + QStringLiteral(".other");
    {
        QFile f(staged);
        if (f.open(QIODevice::WriteOnly))
            f.write(w.bytes);
    }
    // Counted only when the rename succeeded.
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(w.path).constData()) ==
        0)
        ++w.writes;
    return closed;
}
} // namespace

files::SaveCalls OtherWriterAtReplace(const QString& path, const QByteArray& bytes) {
    other() = {path, bytes, 0};
    files::SaveCalls calls = files::systemSaveCalls();
    calls.close = closeThenWrite;
    return calls;
}

int OtherWrites() {
    return other().writes;
}
