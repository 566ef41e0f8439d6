// A named pipe that tells whether the program opened it to read, without ever letting a test
// hang on it. A thread of its own waits to open the pipe for writing, which the system lets
// happen only once a reader has opened it: each time the program opens the pipe (and would then
// wait for a writer for ever), the thread's open returns, the thread notes it, writes a line and
// closes, so the program's read ends at once with that line. When the test is done with the
// program, Release opens the pipe to read itself (noting that the program did not), which lets
// the thread end. Nothing here waits on time.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class WatchedPipe {
public:
    // The line the thread writes into the pipe once a reader opened it.
    static QByteArray Line() { return QByteArrayLiteral("watched pipe\n"); }

    explicit WatchedPipe(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        // The pipe itself, whatever later stands under its name (a program that replaced it):
        // reopened through the descriptor of its own, which neither reads nor writes.
        if (::mkfifo(name.constData(), 0600) == 0)
            m_pipe = ::open(name.constData(), O_PATH | O_CLOEXEC);
        m_made = m_pipe >= 0;
        if (m_made) {
            m_path = "/proc/self/fd/" + QByteArray::number(m_pipe);
            m_thread = std::thread([this] { Watch(); });
        }
    }
    ~WatchedPipe()
    {
        Release();
        if (m_pipe >= 0)
            ::close(m_pipe);
    }
    WatchedPipe(const WatchedPipe &) = delete;
    WatchedPipe &operator=(const WatchedPipe &) = delete;

    bool Made() const { return m_made; }
    // Ends the watch (the program is done with the pipe) and answers whether the program opened
    // it to read meanwhile.
    bool Release()
    {
        if (m_thread.joinable()) {
            m_released = true;
            // The test's own reader lets the thread's open return; it stays open until the thread
            // has written and closed, so that the write meets a reader.
            const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_thread.join();
            if (reader >= 0)
                ::close(reader);
        }
        return m_openedByProgram;
    }

private:
    void Watch()
    {
        // A reader that went before the line is written makes the write fail, not the process end.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Every opening of the program's is answered, until the test's own one.
        for (;;) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            const bool released = m_released;
            if (!released)
                m_openedByProgram = true;
            const QByteArray line = Line();
            [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
            ::close(fd);
            if (released)
                return;
        }
    }

    int m_pipe = -1;
    QByteArray m_path; // the pipe through its own descriptor
    bool m_made = false;
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_openedByProgram{false};
    std::thread m_thread;
};
