#pragma once
// A start without a graphical session. The toolkit ends a program whose window system it cannot
// reach with an abort and the advice to reinstall the program, which is no help: the program
// says instead that it needs a graphical session, which variable is missing or names a display
// that cannot be reached, and ends with status 1. Qt Core and POSIX only.

#include <QString>
#include <functional>

namespace session {

// The variables the toolkit picks its window system by.
struct Environment {
    QString platform;       // QT_QPA_PLATFORM: the window system a user or a test asked for
    QString display;        // DISPLAY: an X display
    QString waylandDisplay; // WAYLAND_DISPLAY: a Wayland display, by name or by path
    QString runtimeDir;     // XDG_RUNTIME_DIR, where a Wayland display named alone is

    static Environment current();
};

// Whether something listens on a local socket: its path, or its name in the abstract namespace
// (where X servers listen first).
using SocketProbe = std::function<bool(const QString& address, bool abstract)>;
bool SocketAnswers(const QString& address, bool abstract);

// What an X server said to a connection made as the toolkit makes one (the user's XAUTHORITY
// and all): it took it, and has this many screens; it refused it; or it was not asked, as the X
// library cannot be loaded (`why` says what the loader said).
struct XServerAnswer {
    enum Kind { Took, Refused, NotAsked } kind = NotAsked;
    int screens = 0;
    QString why;
};
using XServerProbe = std::function<XServerAnswer(const QString& display)>;
XServerAnswer AskXServer(const QString& display);

// What the program says when no window system could be started with `env`: that it needs a
// graphical session, then, for each display variable the toolkit tried, that it is not set, that
// it names no display, that nothing answers where it points, or that it answers but could not be
// used, and why.
QString FailureText(const Environment& env, const SocketProbe& answers = SocketAnswers,
                    const XServerProbe& xServer = AskXServer);

// What the program says, before the toolkit starts, of a DISPLAY the toolkit would try that names
// a display or screen number too large for it (the X library takes 4294967296 for display or
// screen 0, and a screen of 2147483648 or more for a negative one, on which the toolkit crashes),
// or a negative screen number ("-1", and "-0" too): that it names no display, and why. Empty when
// the toolkit may be started.
QString RefusalBeforeStart(const Environment& env);

constexpr int kNoSessionStatus = 1;

// Held while the application object is made, which is where the toolkit connects to its window
// system. Should that fail, the program writes FailureText to the error output and ends with
// kNoSessionStatus instead of the toolkit's abort. The toolkit's messages meanwhile are held back
// (on a failure they would only repeat it in the toolkit's words) and go out as they would have
// once the window system is there.
class StartGuard {
  public:
    StartGuard();
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;
};

} // namespace session
