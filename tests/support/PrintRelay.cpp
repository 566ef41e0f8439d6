/*
 * Runs one background thread that accepts the program's connections on a local socket, opens a
 * partner connection to the print system for each and moves bytes between the two with poll.
 * Requests go on at once; answers are first gathered in the pair's Held and leave it only when the
 * test's rules allow. The constructor has the socket listening and the thread running before it
 * points the client library there, and the destructor undoes this in reverse. The test's thread
 * and the relay's thread share two atomic flags and a pipe that ends the loop.
 */
#include "support/PrintRelay.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace PrintRelay_detail {

// A local socket's address; false when the path does not fit.
bool AddressOf(const QByteArray &path, sockaddr_un &at)
{
    at = sockaddr_un{};
    at.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, so that at least one zero byte from the clearing
    // above stays behind it as its end.
    if (path.size() >= qsizetype(sizeof at.sun_path))
        return false;
    std::memcpy(at.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Writes all the bytes (a peer gone ends the writing, never the process).
void SendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        // send may take only part of the data: of 1000 bytes it may take 600, and the next round
        // sends the other 400.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

// One connection of the program's, and the relay's own to the print system.
struct Pair {
    int Client = -1, Server = -1;
    int Index = 0;
    bool SawJob = false;       // the program sent a request carrying a PDF document
    QByteArray Seen;           // the end of what the program sent, to find the document's type across reads
    QByteArray Held;           // the print system's bytes not yet passed
    qint64 JobAnsweredAt = -1; // when the print system began its answer to the job
    qint64 LastByteAt = -1;    // when a byte of an answer passed last (answers passed byte by byte)
    // Kept apart from Closed, since held bytes may still have to go out after the print system has
    // hung up.
    bool ServerEnded = false;
    bool Closed = false;
};

} // namespace PrintRelay_detail

struct PrintRelay::State {
    Holds Rules;
    QByteArray Upstream;
    int Listen = -1;
    int Wake[2] = {-1, -1};
    std::atomic<bool> JobAnswered{false};
    std::atomic<bool> Silent{false};
    std::thread Thread;

    // Body of the relay's thread. It alone touches the pairs, so they need no lock.
    void Run()
    {
        using PrintRelay_detail::Pair;
        using PrintRelay_detail::SendAll;
        QElapsedTimer clock;
        clock.start();
        std::vector<Pair> pairs;
        int opened = 0;
        for (;;) {
            // Built anew each round: pair i sits at 2 + 2i (program) and 3 + 2i (print system).
            // Pairs are therefore removed and added only after the results have been read.
            std::vector<pollfd> fds{{Wake[0], POLLIN, 0}, {Listen, POLLIN, 0}};
            for (const Pair &p : pairs) {
                fds.push_back({p.Client, POLLIN, 0});
                // poll skips a negative descriptor; an ended connection would otherwise report
                // itself ready in every round.
                fds.push_back({p.ServerEnded ? -1 : p.Server, POLLIN, 0});
            }
            ::poll(fds.data(), nfds_t(fds.size()), 20);
            if (fds[0].revents != 0)
                break;
            char buffer[65536];
            for (size_t i = 0; i < pairs.size(); ++i) {
                Pair &p = pairs[i];
                if (fds[2 + 2 * i].revents != 0) {
                    const ssize_t n = ::read(p.Client, buffer, sizeof buffer);
                    if (n <= 0) {
                        p.Closed = true;
                        continue;
                    }
                    SendAll(p.Server, buffer, size_t(n));
                    if (!p.SawJob) {
                        // The last 32 bytes are carried over because the type may be split between
                        // reads, "applica" in one and "tion/pdf" in the next.
                        p.Seen = p.Seen.right(32) + QByteArray(buffer, int(n));
                        p.SawJob = p.Seen.contains("application/pdf");
                    }
                }
                if (fds[3 + 2 * i].revents != 0) {
                    const ssize_t n = ::read(p.Server, buffer, sizeof buffer);
                    if (n <= 0) {
                        p.ServerEnded = true;
                    } else {
                        p.Held += QByteArray(buffer, int(n));
                        // The first bytes after the document was seen start the delay, even while
                        // the rules hold them back.
                        if (p.SawJob && p.JobAnsweredAt < 0) {
                            p.JobAnsweredAt = clock.elapsed();
                            JobAnswered = true;
                        }
                    }
                }
            }
            for (Pair &p : pairs) {
                // Indexes count from 0: with AnsweredConnections = 2, connections 0 and 1 get
                // answers and connection 2 waits.
                bool pass = !Silent && (Rules.AnsweredConnections < 0 || p.Index < Rules.AnsweredConnections);
                // An answer begun at 400 ms with a delay of 1500 passes from 1900 ms on.
                if (pass && p.JobAnsweredAt >= 0)
                    pass = Rules.JobAnswerDelayMs >= 0 && clock.elapsed() >= p.JobAnsweredAt + Rules.JobAnswerDelayMs;
                if (!pass)
                    continue;
                // With 100 ms a byte, an answer of 300 bytes takes about 30 s. In quiet times the
                // loop wakes every 20 ms, so shorter steps come out coarser.
                if (Rules.ByteEveryMs > 0) {
                    if (!p.Held.isEmpty() &&
                        (p.LastByteAt < 0 || clock.elapsed() >= p.LastByteAt + Rules.ByteEveryMs)) {
                        SendAll(p.Client, p.Held.constData(), 1);
                        p.Held.remove(0, 1);
                        p.LastByteAt = clock.elapsed();
                    }
                } else {
                    SendAll(p.Client, p.Held.constData(), size_t(p.Held.size()));
                    p.Held.clear();
                }
                // While bytes are held the program's side stays open, so it sees a slow server and
                // not a closed connection.
                if (p.ServerEnded && p.Held.isEmpty())
                    p.Closed = true;
            }
            for (auto it = pairs.begin(); it != pairs.end();) {
                if (!it->Closed) {
                    ++it;
                    continue;
                }
                ::close(it->Client);
                ::close(it->Server);
                it = pairs.erase(it);
            }
            if (fds[1].revents & POLLIN) {
                Pair p;
                p.Client = ::accept4(Listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (p.Client < 0)
                    continue;
                // The number is used up even when the connection to the print system fails below.
                p.Index = opened++;
                p.Server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un at;
                if (!PrintRelay_detail::AddressOf(Upstream, at) ||
                    ::connect(p.Server, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
                    ::close(p.Client);
                    ::close(p.Server);
                    continue;
                }
                pairs.push_back(p);
            }
        }
        // Answers still held at the end are dropped with their connections.
        for (const Pair &p : pairs) {
            ::close(p.Client);
            ::close(p.Server);
        }
    }
};

PrintRelay::PrintRelay(const Holds &holds) : m_state(std::make_shared<State>())
{
    State &s = *m_state;
    s.Rules = holds;
    s.Upstream = qgetenv("CUPS_SERVER");
    if (!s.Upstream.startsWith('/'))
        ADD_FAILURE() << "the relay passes on to a print system on a local socket, not '" << s.Upstream.toStdString()
                      << "'";
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("cups.sock")));
    sockaddr_un at;
    s.Listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_TRUE(PrintRelay_detail::AddressOf(path, at));
    EXPECT_EQ(::bind(s.Listen, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    EXPECT_EQ(::listen(s.Listen, 64), 0);
    EXPECT_EQ(::pipe2(s.Wake, O_CLOEXEC), 0);
    // The thread holds its own share of the state, which thus lasts as long as Run does.
    s.Thread = std::thread([state = m_state] { state->Run(); });
    cupsSetServer(path.constData());
}

PrintRelay::~PrintRelay()
{
    cupsSetServer(nullptr); // the print system CUPS_SERVER names, as before
    (void)!::write(m_state->Wake[1], "x", 1);
    // The join comes before the closing, because the thread polls these descriptors until the byte
    // in the pipe wakes it.
    m_state->Thread.join();
    ::close(m_state->Listen);
    ::close(m_state->Wake[0]);
    ::close(m_state->Wake[1]);
}

bool PrintRelay::JobAnswered() const { return m_state->JobAnswered; }

// Takes effect at the loop's next look at the flag; answers are still read and held, and the
// connections stay open.
void PrintRelay::FallSilent() { m_state->Silent = true; }
