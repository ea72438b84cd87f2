#pragma once
// A fresh application state in its own temporary program folder, with scripted dialogs.

#include "model/app_state.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <memory>

struct TestState {
    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
    std::shared_ptr<ScriptedDialogService> dialogs;

    TestState();
    AppState& s() { return *state; }
    QString path(const QString& name) const;
    // Writes raw bytes to a file in the program folder.
    void writeFile(const QString& name, const QByteArray& data) const;
    QByteArray readFile(const QString& name) const;
};
