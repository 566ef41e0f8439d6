// What a screen read compared with what is stored now, over a real SQLite file: which changes a
// fingerprint tells apart, keys read many at a time, and taking the reads again.
#include "core/clsReadStamp.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"
#include "support/app/StoreChecks.h"

#include <gtest/gtest.h>

#include <utility>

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

// Every key changed elsewhere is named once, in the order the reads meet them, however many
// changed and however many reads hold them: a whole read by key and a read of many keys, both of
// twenty thousand rows, each row changed.
TEST_F(ReadStampTest, ManyChangedKeysAreEachNamedOnce)
{
    conn.Execute(QStringLiteral("DELETE FROM t"));
    conn.ExecuteScript(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                                      " INSERT INTO t SELECT printf('k%05d', i), i, 'a', NULL FROM n;"));
    QStringList keys;
    for (int i = 1; i <= 20000; ++i)
        keys << QStringLiteral("k%1").arg(i, 5, 10, QLatin1Char('0'));
    clsReadStamp read;
    read.Take(&conn, QStringLiteral("SELECT * FROM t ORDER BY k"), QStringLiteral("k"));
    read.TakeKeys(&conn, kMany, QStringLiteral("k"), keys);
    EXPECT_TRUE(read.ChangedKeys(&conn, keys).isEmpty());
    conn.Execute(QStringLiteral("UPDATE t SET a = 'b'"));
    EXPECT_EQ(read.ChangedKeys(&conn, keys), keys);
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

// What one query answers is fingerprinted by every byte of every text, whatever its length, by
// each field's kind, and by the rows' order: each pair answers rows that differ in one of them.
TEST_F(ReadStampTest, FingerprintsTellApartKindsBytesAndOrder)
{
    const auto print = [this](const QString &sql) { return clsReadStamp::Fingerprints(&conn, sql).value(QString()); };
    const std::pair<const char *, const char *> differ[] = {
        {"SELECT 1", "SELECT '1'"},
        {"SELECT NULL", "SELECT ''"},
        {"SELECT 1", "SELECT 1.0"},
        {"SELECT 'ab', 'c'", "SELECT 'a', 'bc'"},
        {"SELECT 'a' UNION ALL SELECT 'b'", "SELECT 'b' UNION ALL SELECT 'a'"},
        {"SELECT 'a' UNION ALL SELECT 'a'", "SELECT 'a'"},
        {"SELECT 'a' FROM t WHERE 1 = 0", "SELECT ''"},
    };
    for (const auto &[a, b] : differ) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_EQ(print(QString::fromUtf8(a)), print(QString::fromUtf8(a)));
        EXPECT_NE(print(QString::fromUtf8(a)), print(QString::fromUtf8(b)));
    }
    // No rows: the empty print, as a key without rows reads.
    EXPECT_EQ(print(QStringLiteral("SELECT 'a' FROM t WHERE 1 = 0")), clsReadStamp::Print());
    // One byte changed anywhere in a text of any length (the last few bytes are read together),
    // one character made wider, or one byte added.
    for (int length = 1; length <= 19; ++length) {
        const QString text(length, QLatin1Char('a'));
        const auto quoted = [](const QString &t) { return QStringLiteral("SELECT '%1'").arg(t); };
        const clsReadStamp::Print was = print(quoted(text));
        for (int at = 0; at < length; ++at) {
            SCOPED_TRACE(QStringLiteral("length %1, at %2").arg(length).arg(at).toStdString());
            EXPECT_NE(print(quoted(QString(text).replace(at, 1, QLatin1Char('b')))), was);
            EXPECT_NE(print(quoted(QString(text).replace(at, 1, QStringLiteral("あ")))), was);
        }
        EXPECT_NE(print(quoted(text + QLatin1Char('a'))), was);
    }
}

// Keys read many at a time over several statements: a key asked for twice (in one statement or
// in two) reads as once, a change under a key of a later statement is that key's alone, a list
// of keys taken by one query after another is compared per query, and a key field that holds
// numbers is compared by its text.
TEST_F(ReadStampTest, ManyKeysOverSeveralStatements)
{
    conn.ExecuteScript(QStringLiteral("CREATE TABLE m (k VARCHAR(10), v INTEGER);"
                                      "CREATE TABLE n (k INTEGER, v VARCHAR(10));"
                                      "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 1199) "
                                      "INSERT INTO m SELECT 'k' || i, i FROM c;"
                                      "INSERT INTO m SELECT k, v + 1 FROM m WHERE v % 3 = 0;"
                                      "INSERT INTO n VALUES (7, 'a'), (8, 'b');"));
    QStringList keys;
    for (int i = 0; i < 1200; ++i)
        keys << QStringLiteral("k%1").arg(i);
    keys << QStringLiteral("k3") << QStringLiteral("k900") << QStringLiteral("k3") << QStringLiteral("none");
    const QString byKey = QStringLiteral("SELECT * FROM m WHERE k IN (%1) ORDER BY k, v");
    const QString byValue = QStringLiteral("SELECT * FROM m WHERE k IN (%1) ORDER BY v DESC");
    clsReadStamp read;
    read.TakeKeys(&conn, byKey, QStringLiteral("k"), keys);
    read.TakeKeys(&conn, byValue, QStringLiteral("k"), keys);
    read.TakeKeys(&conn, QStringLiteral("SELECT * FROM n WHERE k IN (%1) ORDER BY k"), QStringLiteral("k"), {"7", "8"});
    const QStringList some{"k3", "k900", "k1199", "none", "7", "8"};
    EXPECT_TRUE(read.ChangedKeys(&conn, keys).isEmpty());
    EXPECT_TRUE(read.ChangedKeys(&conn, some).isEmpty());
    conn.Execute(QStringLiteral("UPDATE m SET v = 5000 WHERE k = 'k900' AND v = 901"));
    conn.Execute(QStringLiteral("UPDATE n SET v = 'c' WHERE k = 8"));
    EXPECT_EQ(read.ChangedKeys(&conn, some), (QStringList{"k900", "8"}));
    read.Renew(&conn, {"k900", "8"});
    EXPECT_TRUE(read.ChangedKeys(&conn, keys).isEmpty());
    // A copy keeps what was read when it is cleared and takes other keys.
    clsReadStamp other = read;
    other.Clear();
    other.TakeKeys(&conn, byKey, QStringLiteral("k"), {"k900"});
    conn.Execute(QStringLiteral("DELETE FROM m WHERE k = 'k3' AND v = 4"));
    EXPECT_EQ(read.ChangedKeys(&conn, some), QStringList{"k3"});
    EXPECT_TRUE(other.ChangedKeys(&conn, {"k900"}).isEmpty());
}

// A stamp that took no query checks nothing: a store or delete over stored rows given one is
// refused in the house's words, naming whose rows they are, while a stamp whose query answered
// no rows (a key read and found empty) is a read like any other; a change is still told as one.
TEST_F(ReadStampTest, AStampThatReadNothingRefusesTheWriteOverStoredRows)
{
    clsReadStamp none;
    clsReadStamp noRows;
    noRows.Take(&conn, QStringLiteral("SELECT * FROM t WHERE k = 'z'"));
    clsReadStamp rows;
    rows.Take(&conn, kAll);
    const auto refusal = [](auto &&check) { return RaisedError(check).Description(); };
    const QString whose = QStringLiteral("顧客 00000007-1（山田 太郎）");
    const QString storeText =
        whose +
        "は、この画面で読み込んでいないため、何も保存していません。\r\n画面を開き直してから入力し直してください。";
    const QString deleteText =
        whose + "は、この画面で読み込んでいないため、何も削除していません。\r\n画面を開き直してから削除してください。";
    EXPECT_EQ(clsReadStamp::UnreadText(whose), storeText);
    EXPECT_EQ(clsReadStamp::DeleteUnreadText(whose), deleteText);
    const struct {
        const char *what;
        const clsReadStamp &read;
        QString store, remove, required;
    } cases[] = {
        {"took no query", none, storeText, deleteText, clsReadStamp::UnreadText(whose, "検索し直してください。")},
        {"a query that answered no rows", noRows, {}, {}, {}},
        {"rows read", rows, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal([&] { c.read.Verify(&conn, whose); }), c.store);
        EXPECT_EQ(refusal([&] { c.read.VerifyBeforeDelete(&conn, whose); }), c.remove);
        EXPECT_EQ(refusal([&] { c.read.RequireRead(whose, "検索し直してください。"); }), c.required);
    }
    conn.Execute(QStringLiteral("UPDATE t SET a = 'z' WHERE k = 'x' AND n = 1"));
    EXPECT_EQ(refusal([&] { rows.Verify(&conn, whose); }), clsReadStamp::ChangedText(whose));
    EXPECT_EQ(refusal([&] { rows.VerifyBeforeDelete(&conn, whose); }), clsReadStamp::ChangedText(whose));
}

} // namespace
