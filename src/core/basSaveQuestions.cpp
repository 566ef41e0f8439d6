#include "core/basSaveQuestions.h"

#include "core/basDataAccess.h"
#include "core/clsReadStamp.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <optional>

namespace {

struct Given {
    QString Basis;
    QString Whose;
    int Answer = 0;
};

// A question reached in an attempt and not answered yet.
struct PendingQuestion {
    QString Key;
    QString Basis;
    QString Whose;
    std::function<int()> Ask;
};

// The answers of the save in progress, how often the attempt has reached each key so far (a key
// reached again in one attempt is a question of its own: two chart rows naming one institution)
// and the question the attempt reached first; none outside SaveTransaction. The pending question
// is kept here, not only in what leaves the body: a step that catches everything between the
// body and the question cannot lose it, since the transaction looks here whatever the body did.
struct Book {
    QHash<QString, Given> Answers;
    QHash<QString, int> Reached;
    std::optional<PendingQuestion> Pending;
};
Book *gBook = nullptr;

// What ends the attempt when a question is reached: not an error (nothing derived from
// std::exception, so no step's own error handling takes it for one); the question is in the book.
struct QuestionReached {};

} // namespace

int SaveQuestion(const QString &key, const QString &basis, const QString &whose, const std::function<int()> &ask)
{
    if (!gBook)
        return ask();
    // Once a question waits, the attempt is over whatever the step that caught it does next.
    if (gBook->Pending)
        throw QuestionReached{};
    const QString asked = key + QStringLiteral("#") + QString::number(gBook->Reached[key]++);
    const auto given = gBook->Answers.constFind(asked);
    if (given == gBook->Answers.cend()) {
        gBook->Pending = PendingQuestion{asked, basis, whose, ask};
        throw QuestionReached{};
    }
    if (given->Basis != basis)
        DataAccess::RaiseError(clsReadStamp::ChangedText(whose), QStringLiteral("SaveQuestion"));
    return given->Answer;
}

namespace {

// An answer the attempt did not reach again was given over rows that changed since so much that
// the question no longer comes up (the stored customer it named was changed or deleted): the
// save would store what no question was answered for. Raises the refusal naming its rows.
void RefuseUnreached(const Book &book)
{
    for (auto it = book.Answers.cbegin(); it != book.Answers.cend(); ++it) {
        const qsizetype hash = it.key().lastIndexOf(QLatin1Char('#'));
        const int reached = book.Reached.value(it.key().left(hash));
        if (it.key().mid(hash + 1).toInt() >= reached)
            DataAccess::RaiseError(
                clsReadStamp::ChangedText(it->Whose.isEmpty() ? QStringLiteral("確認した内容") : it->Whose),
                QStringLiteral("SaveQuestion"));
    }
}

// Asks the pending question with nothing held and keeps its answer for the next attempt.
void AskPending(Book &book, Book *outer, const std::function<void(bool)> &asking)
{
    const PendingQuestion pending = std::move(*book.Pending);
    book.Pending.reset();
    gBook = outer;
    if (asking)
        asking(true);
    int answer = 0;
    try {
        answer = pending.Ask();
    } catch (...) {
        if (asking)
            asking(false);
        throw;
    }
    if (asking)
        asking(false);
    book.Answers.insert(pending.Key, {pending.Basis, pending.Whose, answer});
}

} // namespace

bool SaveTransaction(Connection *conn, const std::function<bool()> &body, const std::function<void(bool)> &asking,
                     std::source_location where)
{
    Book book;
    Book *const outer = gBook;
    struct Restore {
        Book *outer;
        ~Restore() { gBook = outer; }
    } restore{outer};
    for (;;) {
        book.Reached.clear();
        gBook = &book;
        conn->BeginTrans(where);
        bool done = false;
        try {
            done = body();
        } catch (...) {
            // A failure after a question was reached is the question's doing: the attempt
            // ends and the question is asked.
            if (!book.Pending) {
                DataAccess::RollbackQuietly(conn);
                throw;
            }
        }
        if (!book.Pending) {
            try {
                if (done) {
                    RefuseUnreached(book);
                    conn->CommitTrans();
                } else
                    DataAccess::RollbackQuietly(conn);
            } catch (...) {
                DataAccess::RollbackQuietly(conn);
                throw;
            }
            return done;
        }
        // Nothing is held now: the question is the clerk's for as long as it takes.
        DataAccess::RollbackQuietly(conn);
        AskPending(book, outer, asking);
    }
}
