/*
 * Starts the simulator, reads its first printed line as the device, and ends it with SIGINT, as
 * Ctrl+C would.
 */
#include "support/checker_sim_process.h"

#include "support/patience.h"

#include <csignal>

CheckerSimProcess::CheckerSimProcess(const QStringList& args) {
    process_.start(QStringLiteral(CHECKER_SIM_EXE), args);
    if (!process_.waitForStarted(patience::kWaitMs))
        return;
    device_ = QString::fromLocal8Bit(patience::FirstLineOf(process_)).trimmed();
}

CheckerSimProcess::~CheckerSimProcess() {
    if (process_.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process_.processId()), SIGINT);
    // Killed outright when SIGINT has not ended it within the wait.
    if (!process_.waitForFinished(patience::kWaitMs))
        process_.kill();
}

QString CheckerSimProcess::errors() {
    return QString::fromLocal8Bit(process_.readAllStandardError());
}
