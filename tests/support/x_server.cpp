/*
 * Starts Xvfb with one 320x240 24-bit screen per requested screen and TCP listening off. With
 * keyed, it also writes an authorization file holding one random key into its own temporary
 * folder. The display name is set only once the server prints a number on the descriptor given by
 * -displayfd and is still running. The destructor terminates the server and kills it if it
 * outlasts the wait.
 */
#include "support/x_server.h"

#include "support/patience.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

namespace {
// One record of an authorization file: a key for any display on any host.
QByteArray keyRecord() {
    const auto field = [](const QByteArray& bytes) {
        QByteArray f(2, '\0');
        qToBigEndian(quint16(bytes.size()), f.data());
        return f + bytes;
    };
    QByteArray key(16, '\0');
    for (char& c : key)
        c = char(QRandomGenerator::global()->bounded(256));
    QByteArray family(2, '\0');
    qToBigEndian(quint16(0xFFFF), family.data()); // any host
    // The record is a two-byte big-endian family followed by address, display, scheme name and
    // key, each as a two-byte big-endian length and its bytes; address and display stay empty.
    return family + field({}) + field({}) + field("MIT-MAGIC-COOKIE-1") + field(key);
}
} // namespace

XServer::XServer(int screens, bool keyed) {
    QStringList args{"-displayfd", "1", "-nolisten", "tcp"};
    for (int s = 0; s < screens; ++s)
        args << "-screen" << QString::number(s) << "320x240x24";
    if (keyed) {
        const QString file = folder_.filePath("keys");
        QFile keys(file);
        if (!keys.open(QIODevice::WriteOnly) || keys.write(keyRecord()) <= 0)
            return;
        args << "-auth" << file;
    }
    process_.start(QStringLiteral("Xvfb"), args);
    if (!process_.waitForStarted(patience::kWaitMs))
        return;
    // It writes its number once it listens.
    const QByteArray out = patience::FirstLineOf(process_).trimmed();
    bool number = false;
    out.toInt(&number);
    if (number && process_.state() == QProcess::Running)
        display_ = u':' + QString::fromLatin1(out);
}

XServer::~XServer() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(patience::kWaitMs))
        process_.kill();
    process_.waitForFinished();
}
