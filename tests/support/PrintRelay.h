// A relay between the program and the print system, for the print tests: a local socket of its
// own that the program's print connections are pointed at while the object lives (this thread's
// client library, and so the print's workers, which ask the server this thread asks), passing
// every connection on to the run's private print system (CUPS_SERVER) and holding back the print
// system's answers as the test asks. Nothing else changes: the print system's queues and its
// state stay as they are, and tools the test runs (lpstat) reach the print system itself.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class PrintRelay {
public:
    struct Holds {
        // The connections whose answers pass, in the order the program opens them; the answers
        // of later connections never come. -1: every connection's.
        int AnsweredConnections = -1;
        // The answer to a job (a request carrying a PDF document) comes this long after the print
        // system gave it; -1: never.
        int JobAnswerDelayMs = 0;
        // The print system's answers pass one byte each this long (each wait of the program's a
        // short one, the whole answer a long one); 0: as they come.
        int ByteEveryMs = 0;
    };
    explicit PrintRelay(const Holds &holds);
    ~PrintRelay(); // ends every connection and points the program at the print system again
    PrintRelay(const PrintRelay &) = delete;
    PrintRelay &operator=(const PrintRelay &) = delete;

    // Whether the print system answered a job through the relay (its answer held or passed).
    bool JobAnswered() const;
    // From now on no answer of the print system passes, on any connection: it falls silent.
    void FallSilent();

private:
    struct State;
    QTemporaryDir m_dir;
    std::shared_ptr<State> m_state;
};
