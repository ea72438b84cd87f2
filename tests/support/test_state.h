#pragma once
// A fresh application state in its own temporary program folder, with scripted dialogs. The
// folder's path is short (ShortTemporaryDir): the tests keep their runs in it and store it as the
// last data folder.

#include "model/app_state.h"
#include "support/scripted_dialogs.h"
#include "support/short_temporary_dir.h"

#include <memory>

struct TestState {
    ShortTemporaryDir dir;
    std::unique_ptr<AppState> state;
    std::shared_ptr<ScriptedDialogService> dialogs;

    TestState();
    AppState& s() { return *state; }
    QString path(const QString& name) const;
    // Writes raw bytes to a file in the program folder.
    void writeFile(const QString& name, const QByteArray& data) const;
    QByteArray readFile(const QString& name) const;
};
