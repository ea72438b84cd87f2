#include "app/graphical_session.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace session {

Environment Environment::current() {
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_RUNTIME_DIR")};
}

bool SocketAnswers(const QString& address, bool abstract) {
    const QByteArray name = QFile::encodeName(address);
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    const size_t room = sizeof(to.sun_path) - (abstract ? 1 : 0) - 1;
    if (name.isEmpty() || size_t(name.size()) > room)
        return false;
    std::memcpy(to.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                  size_t(name.size()) + (abstract ? 0 : 1));
    // Never blocking: a server whose queue of connections is full still answers.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), length) == 0 ||
                         errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

namespace {

QString quoted(const QString& name, const QString& value) {
    return name + QStringLiteral("=\"") + value + u'"';
}

// The local socket of an X display (":0", ":0.0", "unix:0"); empty for a display on another host
// or by a path, which are not tried here.
QString localXSocket(const QString& display) {
    QString d = display;
    if (const auto slash = d.indexOf(u'/'); slash > 0)
        d = d.mid(slash + 1); // "unix/:0": the transport
    const auto colon = d.lastIndexOf(u':');
    if (colon < 0)
        return {};
    const QString host = d.left(colon);
    if (!host.isEmpty() && host != QLatin1String("unix"))
        return {};
    const QString number = d.mid(colon + 1).section(u'.', 0, 0);
    bool ok = false;
    number.toUInt(&ok);
    return ok ? QStringLiteral("/tmp/.X11-unix/X") + number : QString();
}

QString xLine(const Environment& env, const SocketProbe& answers) {
    if (env.display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    const QString what = quoted(QStringLiteral("DISPLAY"), env.display);
    const QString socket = localXSocket(env.display);
    if (socket.isEmpty())
        return what + QStringLiteral(": that display could not be opened (a display over the "
                                     "network is not checked here)");
    if (!answers(socket, true) && !answers(socket, false))
        return what + QStringLiteral(": that display cannot be reached (no X server answers at ") +
               socket + u')';
    return what + QStringLiteral(": that display answers, but refused the connection (this user "
                                 "may not be allowed on it: see xauth and xhost)");
}

QString waylandLine(const Environment& env, const SocketProbe& answers) {
    if (env.waylandDisplay.isEmpty())
        return QStringLiteral("WAYLAND_DISPLAY is not set");
    const QString what = quoted(QStringLiteral("WAYLAND_DISPLAY"), env.waylandDisplay);
    QString socket = env.waylandDisplay;
    if (!QDir::isAbsolutePath(socket)) {
        if (env.runtimeDir.isEmpty())
            return what + QStringLiteral(": that display cannot be reached (XDG_RUNTIME_DIR, "
                                         "the folder it is in, is not set)");
        socket = QDir(env.runtimeDir).filePath(socket);
    }
    if (!answers(socket, false))
        return what +
               QStringLiteral(": that display cannot be reached (no Wayland desktop answers at ") +
               socket + u')';
    return what + QStringLiteral(": that display answers, but could not be used (without Qt's "
                                 "Wayland support, the Debian package qt6-wayland, the program "
                                 "reaches a Wayland desktop through its X server, DISPLAY)");
}

} // namespace

QString FailureText(const Environment& env, const SocketProbe& answers) {
    QStringList lines;
    bool x = true;
    bool wayland = true;
    if (!env.platform.isEmpty()) {
        // A window system asked for by name is the only one the toolkit tries.
        x = env.platform.contains(QLatin1String("xcb"));
        wayland = env.platform.contains(QLatin1String("wayland"));
        lines << quoted(QStringLiteral("QT_QPA_PLATFORM"), env.platform) +
                     QStringLiteral(" asks for a window system that could not be started");
    }
    if (x)
        lines << xLine(env, answers);
    if (wayland)
        lines << waylandLine(env, answers);
    QString text = QStringLiteral("tavo-ruroderu needs a graphical session (an X11 or Wayland "
                                  "desktop), and none could be opened:");
    for (const QString& line : lines)
        text += QStringLiteral("\n  ") + line + u';';
    text.chop(1);
    text += QStringLiteral(".\n");
    if (!env.platform.isEmpty())
        text += QStringLiteral("Without QT_QPA_PLATFORM the toolkit chooses the session's own.\n");
    text +=
        QStringLiteral("Start it from the desktop (its terminals have DISPLAY set), or over ssh "
                       "with X forwarding (ssh -X).\n");
    return text;
}

namespace {

// What the toolkit said while the application object was made: given out again, as it came,
// once the window system is there.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
// The toolkit's message handler takes no context of its own, so what the guard holds lives
// here, for the one guard the program makes before its application object. The toolkit's own
// threads may log while it is held or given out again: every use takes the lock.
struct Held {
    std::mutex lock;
    std::vector<HeldMessage> messages;
};
Held& held() {
    static Held h;
    return h;
}
QtMessageHandler before = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The toolkit gives up: no window system could be started, and it is about to abort.
        const QByteArray said = FailureText(Environment::current()).toLocal8Bit();
        std::fwrite(said.constData(), 1, size_t(said.size()), stderr);
        std::fflush(stderr);
        std::_Exit(kNoSessionStatus);
    }
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    h.messages.push_back(
        {type, context.file, context.function, context.category, context.line, text});
}

} // namespace

StartGuard::StartGuard() {
    {
        Held& h = held();
        const std::lock_guard<std::mutex> guard(h.lock);
        h.messages.clear();
    }
    before = qInstallMessageHandler(holdMessage);
}

StartGuard::~StartGuard() {
    qInstallMessageHandler(before);
    // Given out from a copy taken under the lock: a message that still comes to the holder
    // meanwhile never changes the list being walked, and the output is written without holding the
    // lock.
    std::vector<HeldMessage> replay;
    {
        Held& h = held();
        const std::lock_guard<std::mutex> guard(h.lock);
        replay.swap(h.messages);
    }
    for (const HeldMessage& m : replay) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace session
