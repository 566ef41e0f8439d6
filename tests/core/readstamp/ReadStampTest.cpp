// What a screen read compared with what is stored now, over a real SQLite file: which changes a
// fingerprint tells apart, keys read many at a time, and taking the reads again.
#include "core/clsReadStamp.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class ReadStampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.FilePath(QStringLiteral("work.mdb"));
        Connection::CreateDatabase(path);
        conn.Open(path);
        conn.ExecuteScript(QStringLiteral("CREATE TABLE t (k VARCHAR(10), n INTEGER, a VARCHAR(10), b VARCHAR(10));"
                                          "INSERT INTO t VALUES ('x', 1, 'ab', 'c');"
                                          "INSERT INTO t VALUES ('x', 2, '', NULL);"
                                          "INSERT INTO t VALUES ('y', 1, 'q', 'r');"));
    }
    static const QString kAll;
    static const QString kMany;
    TempProgramFolder folder;
    QString path;
    Connection conn;
};
const QString ReadStampTest::kAll = QStringLiteral("SELECT * FROM t WHERE k = 'x' ORDER BY n");
const QString ReadStampTest::kMany = QStringLiteral("SELECT * FROM t WHERE k IN (%1) ORDER BY k, n");

// Each change is seen, the ones that keep every character and the row count too; writing back
// what was there is no change.
TEST_F(ReadStampTest, EveryChangeOfTheRowsIsSeen)
{
    const struct {
        const char *what;
        const char *change;
        bool seen;
    } cases[] = {
        {"a text moved into the next field", "UPDATE t SET a = 'a', b = 'bc' WHERE n = 1 AND k = 'x'", true},
        {"NULL became an empty text", "UPDATE t SET b = '' WHERE n = 2 AND k = 'x'", true},
        {"an empty text became NULL", "UPDATE t SET a = NULL WHERE n = 2 AND k = 'x'", true},
        {"a number changed", "UPDATE t SET n = 4 WHERE n = 2 AND k = 'x'", true},
        {"one character of a text changed", "UPDATE t SET a = 'あb' WHERE n = 1 AND k = 'x'", true},
        {"a row added", "INSERT INTO t VALUES ('x', 3, '', NULL)", true},
        {"a row removed", "DELETE FROM t WHERE n = 2 AND k = 'x'", true},
        {"another key's row", "UPDATE t SET a = 'z' WHERE k = 'y'", false},
        {"the same value written again", "UPDATE t SET a = 'ab' WHERE n = 1 AND k = 'x'", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn.BeginTrans();
        clsReadStamp read;
        read.Take(&conn, kAll);
        EXPECT_TRUE(read.ChangedKeys(&conn).isEmpty());
        conn.Execute(QString::fromUtf8(c.change));
        EXPECT_EQ(!read.ChangedKeys(&conn).isEmpty(), c.seen);
        if (c.seen) {
            try {
                read.Verify(&conn, QStringLiteral("表 x"));
                ADD_FAILURE() << "no refusal";
            } catch (const AppError &e) {
                EXPECT_EQ(e.Description(), clsReadStamp::ChangedText(QStringLiteral("表 x")));
                EXPECT_TRUE(e.Description().startsWith(QStringLiteral("表 xは、")));
            }
        }
        read.Renew(&conn);
        EXPECT_TRUE(read.ChangedKeys(&conn).isEmpty());
        conn.RollbackTrans();
    }
}

// Keys read many at a time answer for the keys asked about only; a key without rows that gains
// one is changed; renewed keys compare with what they hold now.
TEST_F(ReadStampTest, ManyKeysAreComparedKeyByKey)
{
    clsReadStamp read;
    read.TakeKeys(&conn, kMany, QStringLiteral("k"), {"x", "y", "w"});
    EXPECT_TRUE(read.ChangedKeys(&conn, {"x", "y", "w"}).isEmpty());
    conn.Execute(QStringLiteral("UPDATE t SET a = 'z' WHERE k = 'y'"));
    conn.Execute(QStringLiteral("INSERT INTO t VALUES ('w', 1, NULL, NULL)"));
    EXPECT_EQ(read.ChangedKeys(&conn, {"x", "y", "w"}), (QStringList{"y", "w"}));
    EXPECT_TRUE(read.ChangedKeys(&conn, {"x"}).isEmpty());
    // A whole-query comparison leaves the reads of many keys alone.
    EXPECT_TRUE(read.ChangedKeys(&conn).isEmpty());
    read.Renew(&conn, {"y"});
    EXPECT_EQ(read.ChangedKeys(&conn, {"x", "y", "w"}), QStringList{"w"});
    // A key never read counts as changed once it has rows.
    EXPECT_EQ(read.ChangedKeys(&conn, {"v", "w"}), QStringList{"w"});
}

// A list read a window at a time takes the keys of each window with the same query: they make one
// read, so that a key of one window is compared with what was read of it alone.
TEST_F(ReadStampTest, KeysTakenWindowByWindowAreOneRead)
{
    clsReadStamp read;
    read.TakeKeys(&conn, kMany, QStringLiteral("k"), {"x"});
    read.TakeKeys(&conn, kMany, QStringLiteral("k"), {"y", "w"});
    EXPECT_TRUE(read.ChangedKeys(&conn, {"x", "y", "w"}).isEmpty());
    conn.Execute(QStringLiteral("UPDATE t SET a = 'z' WHERE k = 'y'"));
    EXPECT_EQ(read.ChangedKeys(&conn, {"x", "y", "w"}), QStringList{"y"});
    read.Renew(&conn, {"y"});
    EXPECT_TRUE(read.ChangedKeys(&conn, {"x", "y", "w"}).isEmpty());
}

// A whole read with a key field renews the given keys only: what changed elsewhere under the
// other keys is still seen.
TEST_F(ReadStampTest, RenewingSomeKeysOfAWholeReadKeepsTheOthers)
{
    clsReadStamp read;
    read.Take(&conn, QStringLiteral("SELECT * FROM t ORDER BY k, a"), QStringLiteral("k"));
    conn.Execute(QStringLiteral("UPDATE t SET a = 'z' WHERE k = 'y'"));
    conn.Execute(QStringLiteral("DELETE FROM t WHERE k = 'x'"));
    conn.Execute(QStringLiteral("INSERT INTO t VALUES ('w', 1, NULL, NULL)"));
    EXPECT_EQ(read.ChangedKeys(&conn), (QStringList{"w", "x", "y"}));
    read.Renew(&conn, {"y", "w"});
    EXPECT_EQ(read.ChangedKeys(&conn), QStringList{"x"});
}

} // namespace
