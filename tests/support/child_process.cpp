/*
 * Runs the work in a forked child and carries its bytes back over a pipe: the parent reads to end
 * of file, reaps the child, and keeps the bytes only on exit status zero.
 */
#include "support/child_process.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

std::optional<QByteArray> RunInAChild(const std::function<QByteArray()>& work) {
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
    // End of file comes only when the child exits, since the parent closed its own write end just
    // before.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    // Interrupted waits are retried; the child's exit 3 after a failed write yields nullopt.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return got;
}
