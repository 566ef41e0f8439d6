#include "core/basSaveQuestions.h"

#include "core/basDataAccess.h"
#include "core/clsReadStamp.h"
#include "platform/db/Connection.h"

#include <QHash>

namespace {

struct Given {
    QString Basis;
    QString Whose;
    int Answer = 0;
};

// The answers of the save in progress, and how often the attempt has reached each key so far (a
// key reached again in one attempt is a question of its own: two chart rows naming one
// institution); none outside SaveTransaction.
struct Book {
    QHash<QString, Given> Answers;
    QHash<QString, int> Reached;
};
Book *gBook = nullptr;

// A question reached inside the transaction: not an error (nothing derived from std::exception, so
// no step's own error handling takes it for one), it only carries the question out of the attempt.
struct PendingQuestion {
    QString Key;
    QString Basis;
    QString Whose;
    std::function<int()> Ask;
};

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

} // namespace

int SaveQuestion(const QString &key, const QString &basis, const QString &whose, const std::function<int()> &ask)
{
    if (!gBook)
        return ask();
    const QString asked = key + QStringLiteral("#") + QString::number(gBook->Reached[key]++);
    const auto given = gBook->Answers.constFind(asked);
    if (given == gBook->Answers.cend())
        throw PendingQuestion{asked, basis, whose, ask};
    if (given->Basis != basis)
        DataAccess::RaiseError(clsReadStamp::ChangedText(whose), QStringLiteral("SaveQuestion"));
    return given->Answer;
}

bool SaveTransaction(Connection *conn, const std::function<bool()> &body, const std::function<void(bool)> &asking)
{
    Book book;
    Book *const outer = gBook;
    struct Restore {
        Book *outer;
        ~Restore() { gBook = outer; }
    } restore{outer};
    for (;;) {
        PendingQuestion pending;
        book.Reached.clear();
        gBook = &book;
        conn->BeginTrans();
        try {
            const bool done = body();
            if (done) {
                RefuseUnreached(book);
                conn->CommitTrans();
            } else
                DataAccess::RollbackQuietly(conn);
            return done;
        } catch (PendingQuestion &q) {
            DataAccess::RollbackQuietly(conn);
            pending = std::move(q);
        } catch (...) {
            DataAccess::RollbackQuietly(conn);
            throw;
        }
        // Nothing is held now: the question is the clerk's for as long as it takes.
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
}
