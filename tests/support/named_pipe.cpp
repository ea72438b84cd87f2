#include "support/named_pipe.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NamedPipe::NamedPipe(const QString& path) : path_(path) {
    const QByteArray name = QFile::encodeName(path);
    made_ = ::mkfifo(name.constData(), 0600) == 0;
    if (!made_)
        return;
    watchdog_ = std::thread([this, name] {
        using namespace std::chrono;
        const auto until = steady_clock::now() + seconds(10);
        while (!stop_ && steady_clock::now() < until)
            std::this_thread::sleep_for(milliseconds(20));
        // Only a reader waiting in open() lets a writer open without waiting. Each reader that
        // waits from then on is let go, so a code path that opens the pipe again ends too.
        while (!stop_) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                waited_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
    });
}

NamedPipe::~NamedPipe() {
    stop_ = true;
    if (watchdog_.joinable())
        watchdog_.join();
}
