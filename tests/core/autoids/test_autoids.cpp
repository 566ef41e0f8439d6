// Number allocation over a real SQLite file: counting on, zero fill, the yearly restart, missing
// sequences, bad rows, the caller's transaction and a second writer taking the number first.
#include "core/basMain.h"
#include "core/clsAutoIdsManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

const char *kScript = R"(
CREATE TABLE 採番 (項目名 VARCHAR(50), 最終値 VARCHAR(20), 桁 SMALLINT, 年度 VARCHAR(4));
INSERT INTO 採番 VALUES ('顧客番号', '0041', 4, '2019');
INSERT INTO 採番 VALUES ('見積ID', '99', 2, NULL);
INSERT INTO 採番 VALUES ('製品ID', '7', 0, '');
INSERT INTO 採番 VALUES ('顧客ID', '000123', 6, '2019 ');
INSERT INTO 採番 VALUES ('主治医コード', 'abc', 3, NULL);
INSERT INTO 採番 VALUES ('製作担当者コード', '5', NULL, NULL);
INSERT INTO 採番 VALUES ('It''s', '1', 3, NULL);
)";

class AutoIdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.FilePath(QStringLiteral("work.mdb"));
        Connection::CreateDatabase(path);
        conn.Open(path);
        conn.ExecuteScript(QString::fromUtf8(kScript));
        gYYYY = QStringLiteral("2019");
    }
    void TearDown() override { gYYYY.clear(); }

    // 最終値 and 年度 of a row as "最終値/年度".
    QString Row(const QString &name)
    {
        Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT * FROM 採番 WHERE 項目名 = '%1'").arg(name));
        if (rs.Eof())
            return QStringLiteral("(none)");
        return rs.Value(QStringLiteral("最終値")) + QStringLiteral("/") + rs.Value(QStringLiteral("年度"));
    }

    TempProgramFolder folder;
    QString path;
    Connection conn;
};

} // namespace

TEST_F(AutoIdsTest, CountsOnZeroFillsAndRestartsYearly)
{
    clsAutoIdsManager ids;
    ids.Prepare(&conn);

    struct Step {
        const char *year;
        const char *name;
        const char *expected;
        const char *row; // 最終値/年度 afterwards
    };
    const QList<Step> steps = {
        {"2019", "顧客番号", "0042", "0042/2019"}, // same year counts on
        {"2019", "顧客番号", "0043", "0043/2019"},
        {"2020", "顧客番号", "0001", "0001/2020"}, // a new working year restarts
        {"2020", "顧客番号", "0002", "0002/2020"},
        {"2019", "顧客番号", "0001", "0001/2019"},    // any other year restarts too
        {"2019", "見積ID", "100", "100/"},            // wider than 桁: not cut
        {"2031", "見積ID", "101", "101/"},            // no 年度: never restarts
        {"2031", "製品ID", "8", "8/"},                // 桁 0: no zero fill; empty 年度
        {"2019", "顧客ID", "000124", "000124/2019 "}, // trailing space of 年度 ignored
        {"2019", "It's", "002", "002/"},              // the name is escaped
    };
    for (const Step &s : steps) {
        gYYYY = QString::fromUtf8(s.year);
        const QString name = QString::fromUtf8(s.name);
        EXPECT_EQ(ids.GetNewId(name), QString::fromUtf8(s.expected)) << s.name << " in " << s.year;
        EXPECT_EQ(Row(QString(name).replace(QStringLiteral("'"), QStringLiteral("''"))), QString::fromUtf8(s.row))
            << s.name;
    }
}

TEST_F(AutoIdsTest, MissingSequenceGivesEmptyAndChangesNothing)
{
    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    EXPECT_EQ(ids.GetNewId(QStringLiteral("無い番号")), QString());
    EXPECT_EQ(ids.GetNewId(QStringLiteral("顧客番号' OR '1'='1")), QString());
    EXPECT_EQ(Row(QStringLiteral("顧客番号")), QStringLiteral("0041/2019"));
    EXPECT_EQ(Row(QStringLiteral("見積ID")), QStringLiteral("99/"));
}

TEST_F(AutoIdsTest, BadRowsRaiseTheTypeError)
{
    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    for (const char *name : {"主治医コード", "製作担当者コード"}) {
        try {
            ids.GetNewId(QString::fromUtf8(name));
            ADD_FAILURE() << name;
        } catch (const AppError &e) {
            EXPECT_EQ(e.Number(), ERR_TYPE_MISMATCH) << name;
        }
    }
    EXPECT_EQ(Row(QStringLiteral("主治医コード")), QStringLiteral("abc/"));
}

TEST_F(AutoIdsTest, TheCallersRollbackUndoesTheNumber)
{
    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    conn.BeginTrans();
    EXPECT_EQ(ids.GetNewId(QStringLiteral("顧客番号")), QStringLiteral("0042"));
    conn.RollbackTrans();
    EXPECT_EQ(Row(QStringLiteral("顧客番号")), QStringLiteral("0041/2019"));
    EXPECT_EQ(ids.GetNewId(QStringLiteral("顧客番号")), QStringLiteral("0042"));
}

namespace {

// Another copy of the program draws from the same sequence between our read and our write.
class RacedAutoIds : public clsAutoIdsManager {
public:
    RacedAutoIds(const QString &dbPath, const QString &newLast, const QString &newYear)
        : m_path(dbPath), m_last(newLast), m_year(newYear)
    {}

protected:
    void RowRead(const QString &IDName) override
    {
        Connection other;
        other.Open(m_path);
        other.Execute(QStringLiteral("UPDATE [採番] SET [最終値] = '%1', [年度] = '%2' WHERE [項目名] = '%3'")
                          .arg(m_last, m_year, IDName));
        other.Close();
    }

private:
    QString m_path, m_last, m_year;
};

} // namespace

TEST_F(AutoIdsTest, ASecondWriterNeverGetsTheSameNumber)
{
    // The other writer drew 0042 first: we must not hand 0042 out again nor overwrite its row.
    RacedAutoIds raced(path, QStringLiteral("0042"), QStringLiteral("2019"));
    raced.Prepare(&conn);
    EXPECT_EQ(raced.GetNewId(QStringLiteral("顧客番号")), QString());
    EXPECT_EQ(Row(QStringLiteral("顧客番号")), QStringLiteral("0042/2019"));

    // A restart raced the same way: the other writer already restarted the year.
    gYYYY = QStringLiteral("2020");
    RacedAutoIds restarted(path, QStringLiteral("0001"), QStringLiteral("2020"));
    restarted.Prepare(&conn);
    EXPECT_EQ(restarted.GetNewId(QStringLiteral("顧客番号")), QString());
    EXPECT_EQ(Row(QStringLiteral("顧客番号")), QStringLiteral("0001/2020"));

    // Undisturbed, the next draw goes on from the other writer's number.
    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    EXPECT_EQ(ids.GetNewId(QStringLiteral("顧客番号")), QStringLiteral("0002"));
}

// Where 最終値 is a numeric column the guard compares it as a number.
TEST_F(AutoIdsTest, NumericLastValueColumn)
{
    conn.ExecuteScript(
        QStringLiteral("DROP TABLE 採番;"
                       "CREATE TABLE 採番 (項目名 VARCHAR(50), 最終値 INTEGER, 桁 SMALLINT, 年度 VARCHAR(4));"
                       "INSERT INTO 採番 VALUES ('見積ID', 41, 0, NULL);"));
    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    EXPECT_EQ(ids.GetNewId(QStringLiteral("見積ID")), QStringLiteral("42"));
    EXPECT_EQ(Row(QStringLiteral("見積ID")), QStringLiteral("42/"));

    RacedAutoIds raced(path, QStringLiteral("43"), QString());
    raced.Prepare(&conn);
    EXPECT_EQ(raced.GetNewId(QStringLiteral("見積ID")), QString());
}

// Every sequence the program draws is installed with the database and hands out its first number.
TEST(AutoIdsInstalled, EverySequenceOfTheInstalledDatabaseDraws)
{
    TempProgramFolder folder;
    const QString path = folder.FilePath(QStringLiteral("installed.mdb"));
    QFile script(QStringLiteral(":/db/Kelmora.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    Connection::CreateDatabase(path);
    Connection conn;
    conn.Open(path);
    conn.ExecuteScript(QString::fromUtf8(script.readAll()));
    gYYYY = QStringLiteral("2024");

    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    for (const char *name :
         {"顧客ID", "顧客番号", "見積ID", "見積番号", "製品ID", "主治医コード", "製作担当者コード"}) {
        const QString first = ids.GetNewId(QString::fromUtf8(name));
        EXPECT_FALSE(first.isEmpty()) << name;
        EXPECT_EQ(first.toLongLong(), 1) << name << " " << first.toStdString();
        EXPECT_EQ(ids.GetNewId(QString::fromUtf8(name)).toLongLong(), 2) << name;
    }
    gYYYY.clear();
}
