// A save's questions over a real SQLite file: asked between attempts with nothing held, refused
// when the rows they were answered over changed, and never lost to a step that catches everything.
#include "core/basSaveQuestions.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

namespace {

class SaveQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.FilePath(QStringLiteral("work.mdb"));
        Connection::CreateDatabase(path);
        conn.Open(path);
        conn.ExecuteScript(QStringLiteral("CREATE TABLE t (k VARCHAR(10), v VARCHAR(10));"
                                          "INSERT INTO t VALUES ('price', '100');"));
        other.Open(path, 0);
    }
    QString Price(Connection &c)
    {
        return c.OpenRecordset(QStringLiteral("SELECT v FROM t WHERE k = 'price'")).Value(0);
    }
    int Saved(Connection &c)
    {
        return c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM t WHERE k = 'saved'")).Value(0).toInt();
    }
    void Store() { conn.Execute(QStringLiteral("INSERT INTO t VALUES ('saved', '1')")); }

    TempProgramFolder folder;
    QString path;
    Connection conn;
    Connection other; // another workstation; it waits for no lock
};

// The question is asked after the attempt's writes are rolled back: another workstation may
// write meanwhile; the save then runs again with the answer, and stores once.
TEST_F(SaveQuestionsTest, QuestionIsAskedWithNothingHeld)
{
    int asked = 0;
    QStringList busy;
    const bool stored = SaveTransaction(
        &conn,
        [&] {
            Store();
            return SaveQuestion(QStringLiteral("q"), Price(conn), QStringLiteral("価格"), [&] {
                       ++asked;
                       EXPECT_EQ(conn.TransLevel(), 0);
                       EXPECT_EQ(Saved(other), 0);
                       other.Execute(QStringLiteral("INSERT INTO t VALUES ('other', '1')"));
                       return 6;
                   }) == 6;
        },
        [&](bool on) { busy << (on ? QStringLiteral("on") : QStringLiteral("off")); });
    EXPECT_TRUE(stored);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(busy, (QStringList{QStringLiteral("on"), QStringLiteral("off")}));
    EXPECT_EQ(Saved(other), 1);
    // Outside a save the question is asked at once.
    EXPECT_EQ(SaveQuestion(QStringLiteral("q"), QString(), QString(), [] { return 7; }), 7);
}

// An answer holds over what the question showed: another workstation changing it while the
// question is on screen makes the save store nothing and say whose rows changed.
TEST_F(SaveQuestionsTest, AnswerOverRowsThatChangedIsRefused)
{
    try {
        SaveTransaction(&conn, [&] {
            Store();
            SaveQuestion(QStringLiteral("q"), Price(conn), QStringLiteral("価格"), [&] {
                other.Execute(QStringLiteral("UPDATE t SET v = '120' WHERE k = 'price'"));
                return 6;
            });
            return true;
        });
        FAIL() << "stored over a changed price";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("価格"))) << e.Description().toStdString();
    }
    EXPECT_EQ(conn.TransLevel(), 0);
    EXPECT_EQ(Saved(other), 0);
}

// A step that catches everything between the body and the question (and goes on, or fails in a
// way of its own) still has the question asked, and what it did meanwhile is not stored.
TEST_F(SaveQuestionsTest, CatchAllBetweenBodyAndQuestionStillAsks)
{
    const struct {
        const char *what;
        bool rethrowOwn;
        bool secondQuestion;
    } cases[] = {
        {"swallowed, the body goes on", false, false},
        {"turned into an error of its own", true, false},
        {"swallowed, and a second question reached", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn.Execute(QStringLiteral("DELETE FROM t WHERE k = 'saved'"));
        QStringList asked;
        int answer = 0;
        const bool stored = SaveTransaction(&conn, [&] {
            Store();
            try {
                answer = SaveQuestion(QStringLiteral("first"), QString(), QString(), [&] {
                    asked << QStringLiteral("first");
                    return 6;
                });
            } catch (...) {
                if (c.rethrowOwn)
                    throw std::runtime_error("step failed");
            }
            if (c.secondQuestion)
                SaveQuestion(QStringLiteral("second"), QString(), QString(), [&] {
                    asked << QStringLiteral("second");
                    return 7;
                });
            return true;
        });
        EXPECT_TRUE(stored);
        EXPECT_EQ(answer, 6);
        EXPECT_EQ(asked, c.secondQuestion ? (QStringList{QStringLiteral("first"), QStringLiteral("second")})
                                          : QStringList{QStringLiteral("first")});
        EXPECT_EQ(Saved(other), 1);
    }
}

} // namespace
