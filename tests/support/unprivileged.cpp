#include "support/unprivileged.h"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;

bool dropRoot() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}
} // namespace

std::optional<QByteArray> RunUnprivileged(const std::function<QByteArray()>& work) {
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(out[0]);
        if (!dropRoot())
            ::_exit(2);
        const QByteArray bytes = work();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n =
                ::write(out[1], bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno != EINTR)
                ::_exit(3);
            done += n > 0 ? n : 0;
        }
        // No destructor of the parent's objects may run here.
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return got;
}
