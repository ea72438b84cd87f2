#include "app/graphical_session.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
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

XServerAnswer AskXServer(const QString& display) {
    // Loaded as the toolkit's X11 support loads it: where that support runs, so does this.
    void* library = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {XServerAnswer::NotAsked, 0, QString::fromLocal8Bit(::dlerror())};
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using GetSetup = const void* (*)(void*);
    using RootsLength = int (*)(const void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto setup = reinterpret_cast<GetSetup>(::dlsym(library, "xcb_get_setup"));
    const auto roots = reinterpret_cast<RootsLength>(::dlsym(library, "xcb_setup_roots_length"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    XServerAnswer answer;
    if (!connect || !hasError || !setup || !roots || !disconnect) {
        answer.why = QStringLiteral("libxcb.so.1 lacks the calls of a connection");
    } else {
        // The library writes a server's refusal to the error output itself; the toolkit's own
        // attempt has written it there already. Asked for no screen in particular, the server
        // takes the connection whatever screen the name asks for, and says how many it has.
        std::fflush(stderr);
        const int errors = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (errors >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        void* connection = connect(QFile::encodeName(display).constData(), nullptr);
        if (errors >= 0 && nowhere >= 0)
            ::dup2(errors, STDERR_FILENO);
        for (int fd : {errors, nowhere})
            if (fd >= 0)
                ::close(fd);
        if (hasError(connection) == 0) {
            answer.kind = XServerAnswer::Took;
            answer.screens = roots(setup(connection));
        } else {
            answer.kind = XServerAnswer::Refused;
        }
        disconnect(connection);
    }
    ::dlclose(library);
    return answer;
}

namespace {

QString quoted(const QString& name, const QString& value) {
    return name + QStringLiteral("=\"") + value + u'"';
}

// An X display's name taken apart as the X library takes it: "[transport/]host:number[.screen]".
struct XName {
    QString problem;       // why it names no display; empty when it names one
    bool tooLarge = false; // its display or screen number is beyond what the toolkit takes
    bool negative = false; // its screen number has a minus sign, which the toolkit takes too
    QString host;          // empty or "unix" for a display of this host
    int number = 0;
    int screen = 0;
    bool local() const { return host.isEmpty() || host == QLatin1String("unix"); }
    // The display's screen `n`, as DISPLAY names it.
    QString screenName(int n) const {
        return host + u':' + QString::number(number) + u'.' + QString::number(n);
    }
};

// Decimal digits only, as a display's or a screen's number is written.
bool digitsOnly(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

XName parseX(const QString& display) {
    XName n;
    QString d = display;
    if (const auto slash = d.indexOf(u'/'); slash > 0)
        d = d.mid(slash + 1); // "unix/:0": the transport
    const auto colon = d.lastIndexOf(u':');
    const QStringList parts = d.mid(colon + 1).split(u'.');
    // The X library reads a screen's number with its sign: the toolkit crashes on a negative
    // screen, and "-0" is screen 0 under a name that asks for none there is.
    if (colon >= 0 && parts.size() == 2 && digitsOnly(parts[0]) && parts[1].startsWith(u'-') &&
        digitsOnly(parts[1].mid(1))) {
        n.negative = true;
        n.problem = QStringLiteral("the screen number %1 is negative").arg(parts[1]);
        return n;
    }
    if (colon < 0 || parts.size() > 2 || !digitsOnly(parts[0]) ||
        (parts.size() == 2 && !digitsOnly(parts[1]))) {
        n.problem = QStringLiteral("an X display is named as :0, :0.1 or host:0");
        return n;
    }
    bool numberFits = false;
    bool screenFits = true;
    n.host = d.left(colon);
    n.number = parts[0].toInt(&numberFits);
    if (parts.size() == 2)
        n.screen = parts[1].toInt(&screenFits);
    // The X library keeps both numbers in an int: a larger one becomes another display or a
    // negative screen.
    n.tooLarge = !numberFits || !screenFits;
    if (!numberFits)
        n.problem = QStringLiteral("the display number %1 is too large").arg(parts[0]);
    else if (!screenFits)
        n.problem = QStringLiteral("the screen number %1 is too large").arg(parts[1]);
    return n;
}

// Whether the toolkit tries an X display: it does when no window system is asked for by name.
bool triesX(const Environment& env) {
    return env.platform.isEmpty() || env.platform.contains(QLatin1String("xcb"));
}

QString noDisplaysName(const Environment& env, const XName& name) {
    return quoted(QStringLiteral("DISPLAY"), env.display) +
           QStringLiteral(": that is no display's name (") + name.problem + u')';
}

// The first words of what the program says without a session, and its last line.
QString needsASession() {
    return QStringLiteral("tavo-ruroderu needs a graphical session (an X11 or Wayland desktop), "
                          "and ");
}
QString whereToStart() {
    return QStringLiteral("Start it from the desktop (its terminals have DISPLAY set), or over "
                          "ssh with X forwarding (ssh -X).\n");
}

QString xLine(const Environment& env, const SocketProbe& answers, const XServerProbe& xServer) {
    if (env.display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    const QString what = quoted(QStringLiteral("DISPLAY"), env.display);
    const XName name = parseX(env.display);
    if (!name.problem.isEmpty())
        return noDisplaysName(env, name);
    if (!name.local())
        return what + QStringLiteral(": that display could not be opened (a display over the "
                                     "network is not checked here)");
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::number(name.number);
    if (!answers(socket, true) && !answers(socket, false))
        return what + QStringLiteral(": that display cannot be reached (no X server answers at ") +
               socket + u')';
    const XServerAnswer server = xServer(env.display);
    switch (server.kind) {
    case XServerAnswer::Refused:
        return what + QStringLiteral(": that display answers, but refused the connection (this "
                                     "user may not be allowed on it: see xauth and xhost)");
    case XServerAnswer::NotAsked:
        return what +
               QStringLiteral(": that display answers, but the X library could not be "
                              "loaded (") +
               server.why + u')';
    case XServerAnswer::Took:
        break;
    }
    if (name.screen >= server.screens) {
        const QString screens =
            server.screens == 1 ? QStringLiteral("its one screen is ") + name.screenName(0)
                                : QStringLiteral("its screens are %1 to %2")
                                      .arg(name.screenName(0), name.screenName(server.screens - 1));
        return what +
               QStringLiteral(": that display answers, but has no screen %1 (").arg(name.screen) +
               screens + u')';
    }
    return what + QStringLiteral(": that display answers and took a connection, but the toolkit "
                                 "could not use it (QT_DEBUG_PLUGINS=1 in the environment shows "
                                 "why)");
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

QString FailureText(const Environment& env, const SocketProbe& answers,
                    const XServerProbe& xServer) {
    QStringList lines;
    bool x = true;
    bool wayland = true;
    if (!env.platform.isEmpty()) {
        // A window system asked for by name is the only one the toolkit tries.
        x = triesX(env);
        wayland = env.platform.contains(QLatin1String("wayland"));
        lines << quoted(QStringLiteral("QT_QPA_PLATFORM"), env.platform) +
                     QStringLiteral(" asks for a window system that could not be started");
    }
    if (x)
        lines << xLine(env, answers, xServer);
    if (wayland)
        lines << waylandLine(env, answers);
    QString text = needsASession() + QStringLiteral("none could be opened:");
    for (const QString& line : lines)
        text += QStringLiteral("\n  ") + line + u';';
    text.chop(1);
    text += QStringLiteral(".\n");
    if (!env.platform.isEmpty())
        text += QStringLiteral("Without QT_QPA_PLATFORM the toolkit chooses the session's own.\n");
    return text + whereToStart();
}

QString RefusalBeforeStart(const Environment& env) {
    if (env.display.isEmpty() || !triesX(env))
        return {};
    const XName name = parseX(env.display);
    if (!name.tooLarge && !name.negative)
        return {};
    return needsASession() + QStringLiteral("DISPLAY names none it can open:\n  ") +
           noDisplaysName(env, name) + QStringLiteral(".\n") + whereToStart();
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
