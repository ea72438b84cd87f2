#include "app/graphical_session.h"
#include "support/short_temporary_dir.h"
#include "support/x_server.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Sockets that answer, by address; abstract ones marked with a leading "@"; and what the X
// server behind them says to a connection. Every address asked is kept, in order, and so is
// every display the server was asked about ("server :7").
struct Probe {
    std::set<QString> answering;
    session::XServerAnswer server;
    QStringList asked;
    session::SocketProbe fn() {
        return [this](const QString& address, bool abstract) {
            const QString key = abstract ? u'@' + address : address;
            asked << key;
            return answering.count(key) > 0;
        };
    }
    session::XServerProbe serverFn() {
        return [this](const QString& display) {
            asked << "server " + display;
            return server;
        };
    }
};

// A Unix socket that listens (and never accepts) for as long as it lives.
struct Listener {
    int fd = -1;
    Listener(const QString& address, bool abstract) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(address);
        std::memcpy(at.sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + size_t(name.size()));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&at), length) != 0 || ::listen(fd, 1) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Listener() {
        if (fd >= 0)
            ::close(fd);
    }
};

struct Case {
    const char* name;
    session::Environment env;
    std::set<QString> answering;
    QStringList lines; // each line the text must hold
    QStringList notSaid;
    QStringList asked; // the sockets tried, in order
    // What an X server that answers says to a connection.
    session::XServerAnswer server{session::XServerAnswer::Refused, 0, {}};
};

} // namespace

// The text names each display variable the toolkit tried, and what is wrong with it: not set,
// no display's name, nothing answers where it points, or it answers but refused the connection,
// lacks the screen asked for, or could not be used. Only the sockets of the displays tried are
// looked at, and an X server only once its socket answers.
TEST(GraphicalSession, TheFailureNamesTheVariableThatIsMissingOrUnreachable) {
    const QString xSocket = "/tmp/.X11-unix/X7";
    const Case cases[] = {
        {"no display at all",
         {},
         {},
         {"needs a graphical session", "\n  DISPLAY is not set;", "\n  WAYLAND_DISPLAY is not set.",
          "ssh -X"},
         {"QT_QPA_PLATFORM"},
         {}},
        {"an X display nothing answers",
         {{}, ":7", {}, {}},
         {},
         {"DISPLAY=\":7\": that display cannot be reached (no X server answers at " + xSocket},
         {},
         {"@" + xSocket, xSocket}},
        {"an X display by its screen and transport",
         {{}, "unix/unix:7.0", {}, {}},
         {},
         {"DISPLAY=\"unix/unix:7.0\": that display cannot be reached (no X server answers at " +
          xSocket},
         {},
         {"@" + xSocket, xSocket}},
        {"an X display that answers in the abstract namespace",
         {{}, ":7", {}, {}},
         {"@" + xSocket},
         {"DISPLAY=\":7\": that display answers, but refused the connection"},
         {"cannot be reached"},
         {"@" + xSocket, "server :7"}},
        {"an X display that answers at its file",
         {{}, ":7", {}, {}},
         {xSocket},
         {"DISPLAY=\":7\": that display answers, but refused the connection"},
         {"cannot be reached"},
         {"@" + xSocket, xSocket, "server :7"}},
        // A server that takes the connection refused nothing: the screen asked for is not
        // there, or the toolkit could not use what is.
        {"a screen the X server does not have",
         {{}, ":86.7", {}, {}},
         {"@/tmp/.X11-unix/X86"},
         {"DISPLAY=\":86.7\": that display answers, but has no screen 7 (its one screen is "
          ":86.0);"},
         {"refused", "xauth", "could not use"},
         {"@/tmp/.X11-unix/X86", "server :86.7"},
         {session::XServerAnswer::Took, 1, {}}},
        {"a screen past those of an X server with several",
         {{}, "unix:7.3", {}, {}},
         {xSocket},
         {"DISPLAY=\"unix:7.3\": that display answers, but has no screen 3 (its screens are "
          "unix:7.0 to unix:7.2);"},
         {"refused", "xauth"},
         {"@" + xSocket, xSocket, "server unix:7.3"},
         {session::XServerAnswer::Took, 3, {}}},
        {"a screen the X server has",
         {{}, ":7.1", {}, {}},
         {"@" + xSocket},
         {"DISPLAY=\":7.1\": that display answers and took a connection, but the toolkit could "
          "not use it (QT_DEBUG_PLUGINS=1"},
         {"refused", "no screen"},
         {"@" + xSocket, "server :7.1"},
         {session::XServerAnswer::Took, 2, {}}},
        {"an X server that could not be asked",
         {{}, ":7", {}, {}},
         {"@" + xSocket},
         {"DISPLAY=\":7\": that display answers, but the X library could not be loaded "
          "(libxcb.so.1: cannot open shared object file);"},
         {"refused"},
         {"@" + xSocket, "server :7"},
         {session::XServerAnswer::NotAsked, 0, "libxcb.so.1: cannot open shared object file"}},
        // Names that no X display has are said to be so, whatever host they name.
        {"a name without a display number",
         {{}, "foo", {}, {}},
         {},
         {"DISPLAY=\"foo\": that is no display's name (an X display is named as :0, :0.1 or "
          "host:0);"},
         {"network", "cannot be reached", "answers"},
         {}},
        {"a display number too large for any display",
         {{}, ":99999999999", {}, {}},
         {},
         {"DISPLAY=\":99999999999\": that is no display's name (the display number "
          "99999999999 is too large);"},
         {"network", "cannot be reached", "answers"},
         {}},
        {"a screen number too large for any display",
         {{}, ":0.99999999999", {}, {}},
         {},
         {"DISPLAY=\":0.99999999999\": that is no display's name (the screen number "
          "99999999999 is too large);"},
         {"network", "cannot be reached", "answers"},
         {}},
        // Not tried here: no local socket stands for it, and the network is not asked.
        {"an X display on another host",
         {{}, "far.example:10.0", {}, {}},
         {},
         {"DISPLAY=\"far.example:10.0\": that display could not be opened (a display over the "
          "network is not checked here);"},
         {"X11-unix", "cannot be reached"},
         {}},
        {"an X display forwarded over ssh",
         {{}, "localhost:10.0", {}, {}},
         {},
         {"DISPLAY=\"localhost:10.0\": that display could not be opened (a display over the "
          "network is not checked here);"},
         {"X11-unix", "cannot be reached"},
         {}},
        {"a name whose display number is no number",
         {{}, "far.example:ten", {}, {}},
         {},
         {"DISPLAY=\"far.example:ten\": that is no display's name (an X display is named as"},
         {"network"},
         {}},
        {"a name with an empty screen number",
         {{}, ":0.", {}, {}},
         {},
         {"DISPLAY=\":0.\": that is no display's name (an X display is named as"},
         {"cannot be reached"},
         {}},
        {"a name with more than a screen after the display number",
         {{}, ":0.1.2", {}, {}},
         {},
         {"DISPLAY=\":0.1.2\": that is no display's name (an X display is named as"},
         {"cannot be reached"},
         {}},
        {"a name whose number has a sign",
         {{}, ":-1", {}, {}},
         {},
         {"DISPLAY=\":-1\": that is no display's name (an X display is named as"},
         {"cannot be reached"},
         {}},
        {"a Wayland display by name",
         {{}, {}, "wayland-7", "/run/user/1000"},
         {},
         {"WAYLAND_DISPLAY=\"wayland-7\": that display cannot be reached (no Wayland desktop "
          "answers at /run/user/1000/wayland-7)",
          "DISPLAY is not set"},
         {},
         {"/run/user/1000/wayland-7"}},
        {"a Wayland display by path",
         {{}, {}, "/srv/wl-0", "/run/user/1000"},
         {},
         {"WAYLAND_DISPLAY=\"/srv/wl-0\": that display cannot be reached (no Wayland desktop "
          "answers at /srv/wl-0)"},
         {},
         {"/srv/wl-0"}},
        {"a Wayland display without its runtime folder",
         {{}, {}, "wayland-0", {}},
         {},
         {"WAYLAND_DISPLAY=\"wayland-0\": that display cannot be reached (XDG_RUNTIME_DIR"},
         {},
         {}},
        {"a Wayland desktop the toolkit cannot use",
         {{}, {}, "wayland-0", "/run/user/1000"},
         {"/run/user/1000/wayland-0"},
         {"WAYLAND_DISPLAY=\"wayland-0\": that display answers, but could not be used",
          "qt6-wayland"},
         {},
         {"/run/user/1000/wayland-0"}},
        {"a window system asked for by name",
         {"xcb", ":7", "wayland-0", "/run/user/1000"},
         {},
         {"QT_QPA_PLATFORM=\"xcb\" asks for a window system that could not be started",
          "DISPLAY=\":7\": that display cannot be reached",
          "Without QT_QPA_PLATFORM the toolkit chooses"},
         {"WAYLAND_DISPLAY"},
         {"@" + xSocket, xSocket}},
        {"a window system that is no display",
         {"nowhere", ":7", {}, {}},
         {},
         {"QT_QPA_PLATFORM=\"nowhere\" asks for a window system that could not be started."},
         {"DISPLAY=", "DISPLAY is not set"},
         {}},
    };
    for (const Case& c : cases) {
        Probe probe;
        probe.answering = c.answering;
        probe.server = c.server;
        const QString text = session::FailureText(c.env, probe.fn(), probe.serverFn());
        for (const QString& line : c.lines)
            EXPECT_TRUE(text.contains(line))
                << c.name << ": no \"" << line.toStdString() << "\" in\n"
                << text.toStdString();
        for (const QString& line : c.notSaid)
            EXPECT_FALSE(text.contains(line)) << c.name << ": \"" << line.toStdString() << "\" in\n"
                                              << text.toStdString();
        EXPECT_FALSE(text.contains("Reinstall")) << c.name;
        EXPECT_TRUE(text.endsWith(u'\n')) << c.name;
        EXPECT_EQ(probe.asked.join(", ").toStdString(), c.asked.join(", ").toStdString()) << c.name;
    }
}

// The probe asks the system: a socket listening at a path or in the abstract namespace answers,
// a path where nothing listens does not.
TEST(GraphicalSession, ASocketAnswersOnlyWhereSomethingListens) {
    // A socket's path holds 107 bytes at the most, whatever the temporary folder's length.
    ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("display");
    EXPECT_FALSE(session::SocketAnswers(path, false));
    {
        Listener listening(path, false);
        ASSERT_GE(listening.fd, 0);
        EXPECT_TRUE(session::SocketAnswers(path, false));
    }
    // The name was taken by a socket that is gone: nothing answers there now.
    EXPECT_FALSE(session::SocketAnswers(path, false));

    const QString abstract = path + "-abstract";
    EXPECT_FALSE(session::SocketAnswers(abstract, true));
    Listener listening(abstract, true);
    ASSERT_GE(listening.fd, 0);
    EXPECT_TRUE(session::SocketAnswers(abstract, true));
    EXPECT_FALSE(session::SocketAnswers(abstract, false));
}

// A real X server asked as the toolkit asks it, by a user who holds no key (an empty
// authorization file): one that lets every local user in takes the connection and says how many
// screens it has, whatever screen the name asks for; one that lets in only the holders of its
// key refuses it. The text then says which: a screen it lacks was once called a refusal ("see
// xauth and xhost"), though the server refused nothing.
TEST(GraphicalSession, AnXServerSaysWhetherItRefusedOrLacksTheScreen) {
    QTemporaryDir home;
    const QString noKeys = home.filePath("no-keys");
    {
        QFile empty(noKeys);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QByteArray authority = qgetenv("XAUTHORITY");
    const bool hadAuthority = qEnvironmentVariableIsSet("XAUTHORITY");
    qputenv("XAUTHORITY", QFile::encodeName(noKeys));

    const XServer one(1), two(2), keyed(1, true);
    ASSERT_FALSE(one.display().isEmpty());
    ASSERT_FALSE(two.display().isEmpty());
    ASSERT_FALSE(keyed.display().isEmpty());
    const struct {
        QString display;
        session::XServerAnswer::Kind kind;
        int screens;
        QString line;
    } cases[] = {
        {one.display() + ".7", session::XServerAnswer::Took, 1,
         ": that display answers, but has no screen 7 (its one screen is " + one.display() + ".0)"},
        {two.display() + ".2", session::XServerAnswer::Took, 2,
         ": that display answers, but has no screen 2 (its screens are " + two.display() +
             ".0 to " + two.display() + ".1)"},
        {keyed.display(), session::XServerAnswer::Refused, 0,
         ": that display answers, but refused the connection (this user may not be allowed on "
         "it: see xauth and xhost)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display.toStdString());
        const session::XServerAnswer answer = session::AskXServer(c.display);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.screens, c.screens);
        const QString text = session::FailureText({{}, c.display, {}, {}});
        EXPECT_TRUE(text.contains("DISPLAY=\"" + c.display + '"' + c.line)) << text.toStdString();
    }

    if (hadAuthority)
        qputenv("XAUTHORITY", authority);
    else
        qunsetenv("XAUTHORITY");
}

namespace {
std::mutex outputLock;
QStringList output;
void keepOutput(QtMsgType, const QMessageLogContext&, const QString& text) {
    const std::lock_guard<std::mutex> guard(outputLock);
    output << text;
}
} // namespace

// The toolkit's threads may log while the application object is made: every message held back
// from several threads at once still comes out afterwards, once, each thread's in its order.
TEST(GraphicalSession, MessagesFromSeveralThreadsAreAllGivenOutOnce) {
    constexpr int threads = 4;
    constexpr int each = 3000;
    output.clear();
    const QtMessageHandler earlier = qInstallMessageHandler(keepOutput);
    {
        const session::StartGuard guard;
        std::vector<std::thread> loggers;
        for (int t = 0; t < threads; ++t)
            loggers.emplace_back([t] {
                for (int i = 0; i < each; ++i)
                    qWarning("%d %d", t, i);
            });
        for (std::thread& logger : loggers)
            logger.join();
        const std::lock_guard<std::mutex> lock(outputLock);
        EXPECT_TRUE(output.isEmpty()); // held while the guard is
    }
    qInstallMessageHandler(earlier);
    ASSERT_EQ(output.size(), threads * each);
    std::map<int, int> next;
    for (const QString& line : output) {
        const int t = line.section(u' ', 0, 0).toInt();
        EXPECT_EQ(line.section(u' ', 1, 1).toInt(), next[t]++) << line.toStdString();
    }
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(next[t], each) << t;
}

// A display or screen number no int holds, or a negative screen, is refused before the toolkit
// starts, where the toolkit would try an X display: the X library took 4294967296 for display or
// screen 0, and the toolkit crashed on a screen of 2147483648 and more, and on -1. Every other name is left to the toolkit, whose
// failure is then said as above; and so is DISPLAY when a window system is asked for that is
// no X display.
TEST(GraphicalSession, ANumberTooLargeIsRefusedBeforeTheToolkitStarts) {
    struct Case {
        const char* name;
        session::Environment env;
        QString said; // the reason in parentheses; empty: nothing refused
    };
    const Case cases[] = {
        {"a screen past an int",
         {{}, ":94.2147483648", {}, {}},
         "the screen number 2147483648 is too large"},
        {"a screen that wraps to a negative one",
         {{}, ":94.3000000000", {}, {}},
         "the screen number 3000000000 is too large"},
        {"a screen that wraps to -1",
         {{}, ":94.4294967295", {}, {}},
         "the screen number 4294967295 is too large"},
        {"a screen that wraps to 0",
         {{}, "unix/:94.4294967296", {}, {}},
         "the screen number 4294967296 is too large"},
        {"a display that wraps to 0",
         {{}, "far.example:4294967296.0", {}, {}},
         "the display number 4294967296 is too large"},
        {"the X display asked for by name",
         {"xcb", ":0.4294967296", {}, {}},
         "the screen number 4294967296 is too large"},
        // The toolkit crashed on a negative screen, and took "-0" for screen 0.
        {"a screen of -1", {{}, ":94.-1", {}, {}}, "the screen number -1 is negative"},
        {"a screen of -2", {{}, ":94.-2", {}, {}}, "the screen number -2 is negative"},
        {"the most negative screen an int holds",
         {{}, ":94.-2147483648", {}, {}},
         "the screen number -2147483648 is negative"},
        {"a negative screen of this host", {{}, "unix:94.-1", {}, {}},
         "the screen number -1 is negative"},
        {"a screen of -0", {{}, ":94.-0", {}, {}}, "the screen number -0 is negative"},
        {"the largest screen an int holds", {{}, ":94.2147483647", {}, {}}, {}},
        {"a plain display", {{}, ":0", {}, {}}, {}},
        {"a name that is no display's", {{}, "foo", {}, {}}, {}},
        {"no display", {{}, {}, "wayland-0", "/run/user/1000"}, {}},
        {"a window system that is no X display", {"offscreen", ":0.4294967296", {}, {}}, {}},
        {"a Wayland desktop asked for by name", {"wayland", ":0.4294967296", {}, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = session::RefusalBeforeStart(c.env);
        if (c.said.isEmpty()) {
            EXPECT_EQ(text.toStdString(), "");
            continue;
        }
        EXPECT_EQ(text.toStdString(),
                  ("tavo-ruroderu needs a graphical session (an X11 or Wayland desktop), and "
                   "DISPLAY names none it can open:\n  DISPLAY=\"" +
                   c.env.display + "\": that is no display's name (" + c.said +
                   ").\nStart it from the desktop (its terminals have DISPLAY set), or over ssh "
                   "with X forwarding (ssh -X).\n")
                      .toStdString());
    }
}
