/*
 * Sets up an application state rooted in the test's own folder, with scripted dialogs and filled
 * sample tables, and reads and writes files by name inside that folder.
 */
#include "support/test_state.h"

#include <QDir>
#include <QFile>

TestState::TestState()
    : state(MakeAppState(QDir::toNativeSeparators(dir.path()))),
      dialogs(std::make_shared<ScriptedDialogService>()) {
    state->Dialogs = dialogs;
    state->FixedFolderRoot = dir.path();
    FillSampleTables(*state);
}

QString TestState::path(const QString& name) const { return QDir(dir.path()).filePath(name); }

void TestState::writeFile(const QString& name, const QByteArray& data) const {
    QFile f(path(name));
    // When the file cannot be opened, nothing is written and no error is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

QByteArray TestState::readFile(const QString& name) const {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
