#pragma once
// Each test program runs with a runtime folder of its own (XDG_RUNTIME_DIR), made before the
// application object looks for one and removed when the program ends. Without one set, the
// toolkit warns and falls back on a folder of the user's in /tmp that nothing removes; with the
// user's own, a lock the tests take there could meet a running copy's of the program, and the
// test programs that run side by side would meet each other's. The programs the tests start
// inherit it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

class OwnRuntimeFolder {
  public:
    OwnRuntimeFolder() {
        // mkdtemp makes it readable by its owner alone, as a runtime folder must be.
        QByteArray name = QFile::encodeName(QDir::tempPath()) + "/runtime-XXXXXX";
        if (::mkdtemp(name.data())) {
            path_ = name;
            qputenv("XDG_RUNTIME_DIR", path_);
        } else {
            std::perror("No runtime folder of its own for the test program");
        }
    }
    ~OwnRuntimeFolder() {
        if (!path_.isEmpty())
            QDir(QFile::decodeName(path_)).removeRecursively();
    }
    OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
    OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

  private:
    QByteArray path_;
};
