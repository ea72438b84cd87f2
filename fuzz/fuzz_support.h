#pragma once
// What the fuzz targets share: a program folder of their own for the file readers, which read
// from a path, and a hard stop for a broken rule, so that the corpus replay of the normal test run
// fails on it too (there without sanitizers).

#include "model/app_state.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

// One state over one temporary program folder for the whole run.
inline AppState& state() {
    static QTemporaryDir dir;
    static std::unique_ptr<AppState> s = MakeAppState(dir.path());
    return *s;
}

// Puts the input into a file of the program folder and returns its path.
inline QString writeFile(const QString& name, const uint8_t* data, size_t size) {
    const QString path = QDir(state().ProgramDir).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(reinterpret_cast<const char*>(data), qint64(size));
        f.close();
    }
    return path;
}

[[noreturn]] inline void broken(const char* rule) {
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}
inline void require(bool ok, const char* rule) {
    if (!ok)
        broken(rule);
}

} // namespace fuzz
