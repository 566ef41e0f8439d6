// The write watch: every table a statement writes into, each time it runs, with the function that
// began the outermost open transaction.
#include "DbFixture.h"

#include <QStringList>
#include <source_location>

namespace {

class WriteWatchTest : public DbTest {
public:
    void SetUp() override
    {
        DbTest::SetUp();
        db.ExecuteScript(
            QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
                           "CREATE TABLE b (id INTEGER PRIMARY KEY, v TEXT);"
                           "CREATE TABLE log (v TEXT);"
                           "CREATE TRIGGER a_log AFTER UPDATE ON a BEGIN INSERT INTO log VALUES (new.v); END;"));
        Connection::SetWriteWatch([this](const Connection::Write &w) {
            told << w.Table + QLatin1Char('@') + w.Action + (w.File == path ? QString() : QStringLiteral(" elsewhere"));
        });
    }
    void TearDown() override
    {
        Connection::SetWriteWatch({});
        DbTest::TearDown();
    }
    // What the watch was told since the last call, each once, in order.
    QStringList Told()
    {
        QStringList out;
        for (const QString &t : std::as_const(told))
            if (!out.contains(t))
                out << t;
        told.clear();
        return out;
    }
    // Runs sql in a transaction this function begins.
    void InOwnTransaction(const QString &sql)
    {
        db.BeginTrans();
        db.Execute(sql);
        db.CommitTrans();
    }

    QStringList told;
};

TEST_F(WriteWatchTest, EveryWrittenTableWithTheFunctionThatBeganTheTransaction)
{
    const QString here = Connection::ActionName(std::source_location::current());
    EXPECT_EQ(here,
              "{anonymous}::WriteWatchTest_EveryWrittenTableWithTheFunctionThatBeganTheTransaction_Test::TestBody");
    // Outside a transaction: no action. Reads, temporary tables and the engine's own tables
    // (the AUTOINCREMENT counter) are never told.
    db.Execute("INSERT INTO a (v) VALUES ('x')");
    db.OpenRecordset("SELECT * FROM a");
    db.Execute("CREATE TEMP TABLE t (v TEXT)");
    db.Execute("INSERT INTO t VALUES ('y')");
    EXPECT_EQ(Told(), QStringList({"a@"}));
    // An update, with the trigger's insert; a delete that meets no row is told too; a savepoint
    // inside keeps the outermost beginner.
    db.BeginTrans();
    db.Execute("UPDATE a SET v = 'z'");
    db.BeginTrans();
    db.Execute("DELETE FROM b WHERE id = 99");
    db.CommitTrans();
    db.CommitTrans();
    EXPECT_EQ(Told(), QStringList({"a@" + here, "log@" + here, "b@" + here}));
    InOwnTransaction("DELETE FROM log");
    EXPECT_EQ(Told(), QStringList({"log@{anonymous}::WriteWatchTest::InOwnTransaction"}));
}

// A statement kept prepared (run a second time and after) is told each time it runs, and a
// statement prepared before the watch was set too.
TEST_F(WriteWatchTest, AStatementKeptPreparedIsToldEachTime)
{
    Connection::SetWriteWatch({});
    for (int i = 0; i < 3; ++i)
        db.Execute("INSERT INTO b (v) VALUES ('kept')");
    Connection::SetWriteWatch([this](const Connection::Write &w) { told << w.Table; });
    for (int i = 0; i < 2; ++i) {
        db.Execute("INSERT INTO b (v) VALUES ('kept')");
        EXPECT_EQ(told, QStringList({"b"}));
        told.clear();
    }
    // Rows appended through the connection's own statements.
    db.InsertRows(QStringLiteral("a"), {QStringLiteral("v")}, {{QStringLiteral("r")}});
    EXPECT_EQ(told, QStringList({"a"}));
}

// Nothing is told once the watch is taken away.
TEST_F(WriteWatchTest, NoWatchNothingTold)
{
    Connection::SetWriteWatch({});
    db.Execute("INSERT INTO a (v) VALUES ('x')");
    EXPECT_TRUE(told.isEmpty());
}

// The watch is told the source file of the function that began the transaction, and setting a
// watch hands back the one it replaces, to be put back.
TEST_F(WriteWatchTest, TellsTheBeginnersFileAndHandsBackTheWatchItReplaces)
{
    QStringList files;
    Connection::WriteWatch before =
        Connection::SetWriteWatch([&files](const Connection::Write &w) { files << w.ActionFile; });
    ASSERT_TRUE(before);
    InOwnTransaction("DELETE FROM log");
    db.Execute("DELETE FROM log");
    EXPECT_EQ(files, QStringList({QString::fromUtf8(std::source_location::current().file_name()), QString()}));
    Connection::SetWriteWatch(std::move(before));
    db.Execute("DELETE FROM b");
    EXPECT_EQ(Told(), QStringList({"b@"}));
}

} // namespace
