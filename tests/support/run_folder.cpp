#include "support/run_folder.h"

#include <QDir>
#include <QFile>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folders to remove, each with the process that made it: a forked child of a test inherits
// the list and the handlers, and its end must not take its parent's folders. Fixed slots, as a
// signal handler may read them and may not allocate.
struct Slot {
    enum State : int { Free, Busy, Held };
    std::atomic<int> state{Free};
    pid_t owner = 0;
    std::array<char, PATH_MAX> path{};
};
std::array<Slot, 64> endFolders;

// Empties the folder open at `folder`, sub-folders first, staying on the file system `device` (a
// mount inside is not the run's to empty), with the calls a signal handler may make. A folder a
// test left without write or search permission is given it back first.
void emptyFolder(int folder, dev_t device) {
    ::fchmod(folder, 0700);
    alignas(dirent64) char entries[4096];
    // Removing entries while reading may hide others from this reading: read again until a pass
    // removes nothing.
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(folder, 0, SEEK_SET);
        ssize_t n;
        while ((n = ::getdents64(folder, entries, sizeof entries)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                    continue;
                if (::unlinkat(folder, name, 0) == 0) {
                    removed = true;
                    continue;
                }
                struct stat st {};
                if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !S_ISDIR(st.st_mode) || st.st_dev != device)
                    continue;
                constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
                int sub = ::openat(folder, name, flags);
                if (sub < 0 && ::fchmodat(folder, name, 0700, 0) == 0)
                    sub = ::openat(folder, name, flags);
                if (sub >= 0) {
                    emptyFolder(sub, device);
                    ::close(sub);
                }
                if (::unlinkat(folder, name, AT_REMOVEDIR) == 0)
                    removed = true;
            }
        }
    }
}

void removeFolder(const char* path) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat st {};
    if (::fstat(folder, &st) == 0)
        emptyFolder(folder, st.st_dev);
    ::close(folder);
    ::rmdir(path);
}

// Removes this process's folders. Called from exit, from a signal handler and from the
// sanitizer's end, on whatever thread ends the program.
void removeOwnFolders() {
    const pid_t self = ::getpid();
    for (Slot& slot : endFolders) {
        int held = Slot::Held;
        if (slot.owner != self || !slot.state.compare_exchange_strong(held, Slot::Busy))
            continue;
        removeFolder(slot.path.data());
        slot.state = Slot::Free;
    }
}

// A fatal or terminating signal: the folders go, then the signal ends the program as it would
// have (the handler was set to run once; the signal raised again is held until it returns).
void onEndingSignal(int signal) {
    const int saved = errno;
    removeOwnFolders();
    ::raise(signal);
    errno = saved;
}

// A sanitizer's runtime calls the function given to its __sanitizer_set_death_callback before it
// ends the process after a report. Each runtime loaded keeps its own: GCC links the address and
// the undefined-behaviour sanitizers as two libraries, and the second ends the process its own way.
void removeAtTheSanitizersEnd() {
    dl_iterate_phdr(
        [](dl_phdr_info* object, size_t, void*) {
            void* loaded =
                ::dlopen(object->dlpi_name && *object->dlpi_name ? object->dlpi_name : nullptr,
                         RTLD_NOW | RTLD_NOLOAD);
            if (!loaded)
                return 0;
            using SetDeathCallback = void (*)(void (*)());
            if (const auto set = reinterpret_cast<SetDeathCallback>(
                    ::dlsym(loaded, "__sanitizer_set_death_callback")))
                set(removeOwnFolders);
            ::dlclose(loaded);
            return 0;
        },
        nullptr);
}

void removeAtEveryEnd() {
    static std::atomic<bool> done{false};
    if (done.exchange(true))
        return;
    std::atexit(removeOwnFolders);
    removeAtTheSanitizersEnd();
    // Only where nothing else answers the signal: a sanitizer's own handler (which reports, then
    // ends through the callback above) and a handler a test sets stay.
    for (const int signal :
         {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGHUP, SIGINT, SIGPIPE, SIGTERM}) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL ||
            (now.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction ending {};
        ending.sa_handler = onEndingSignal;
        sigemptyset(&ending.sa_mask);
        ending.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &ending, nullptr);
    }
}

} // namespace

void RemoveAtAnyEnd(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return;
    removeAtEveryEnd();
    for (Slot& slot : endFolders) {
        int free = Slot::Free;
        if (!slot.state.compare_exchange_strong(free, Slot::Busy))
            continue;
        slot.owner = ::getpid();
        std::memcpy(slot.path.data(), path.constData(), size_t(path.size()) + 1);
        slot.state = Slot::Held;
        return;
    }
    std::fprintf(stderr,
                 "Too many temporary folders to remove at the end: %s stays if the "
                 "program ends early\n",
                 path.constData());
}

void ForgetAtTheEnd(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    const pid_t self = ::getpid();
    for (Slot& slot : endFolders) {
        int held = Slot::Held;
        if (slot.owner != self || std::strcmp(slot.path.data(), path.constData()) != 0 ||
            !slot.state.compare_exchange_strong(held, Slot::Busy))
            continue;
        slot.state = Slot::Free;
        return;
    }
}

TestRunFolder::TestRunFolder() {
    // Others may pass through, as they may through the temporary folder it stands in: a test
    // that needs a folder another user reaches makes it here when the folder above lets them.
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/ruroderu-test-XXXXXX";
    if (!::mkdtemp(name.data()) || ::chmod(name.constData(), 0711) != 0) {
        std::perror("No temporary folder of its own for the test program");
        return;
    }
    path_ = name;
    RemoveAtAnyEnd(QFile::decodeName(path_));
    // mkdir makes it readable by its owner alone, as a runtime folder must be.
    const QByteArray runtime = path_ + "/runtime";
    if (::mkdir(runtime.constData(), 0700) == 0)
        qputenv("XDG_RUNTIME_DIR", runtime);
    else
        std::perror("No runtime folder of its own for the test program");
    qputenv("TMPDIR", path_);
    // The toolkit keeps its own settings (the file dialog's history of folders, QtProject.conf)
    // in the user's configuration folder: the tests' go into the run's folder and with it.
    const QByteArray config = path_ + "/config";
    if (::mkdir(config.constData(), 0700) == 0)
        qputenv("XDG_CONFIG_HOME", config);
    else
        std::perror("No configuration folder of its own for the test program");
}

TestRunFolder::~TestRunFolder() {
    if (path_.isEmpty())
        return;
    ForgetAtTheEnd(QFile::decodeName(path_));
    removeFolder(path_.constData());
}

QString TestRunFolder::path() const {
    return QFile::decodeName(path_);
}

TemporaryDirRemovedAtAnyEnd::TemporaryDirRemovedAtAnyEnd(const QString& templatePath)
    : QTemporaryDir(templatePath) {
    if (isValid())
        RemoveAtAnyEnd(path());
}

TemporaryDirRemovedAtAnyEnd::~TemporaryDirRemovedAtAnyEnd() {
    if (isValid())
        ForgetAtTheEnd(path());
}
