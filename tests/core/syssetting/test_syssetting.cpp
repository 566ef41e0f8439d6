// The system settings table over a real SQLite file: reading one row, lists with their where and
// order texts, a missing row, saving one row and a list of rows, NULL for an empty value.
#include "core/clsSysSettingManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class SysSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.FilePath(QStringLiteral("work.mdb"));
        Connection::CreateDatabase(path);
        conn.Open(path);
        QString script =
            QStringLiteral("CREATE TABLE システム設定 (No INTEGER NOT NULL, 設定項目 VARCHAR(50), 設定値 VARCHAR(255), "
                           "備考 VARCHAR(255));"
                           "INSERT INTO システム設定 VALUES (2, '消費税率', '8', '％');"
                           "INSERT INTO システム設定 VALUES (3, '消費税率２', '10', NULL);"
                           "INSERT INTO システム設定 VALUES (1, '年度初めの月', '4', NULL);"
                           "INSERT INTO システム設定 VALUES (99, 'ＤＢバージョン', '020206', 'ＤＢのバージョン番号');");
        conn.ExecuteScript(script);
        mgr.Prepare(&conn);
    }

    QString Stored(int no)
    {
        Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT 設定値 FROM システム設定 WHERE No = %1").arg(no));
        if (rs.Eof())
            return QStringLiteral("(none)");
        return rs.IsNull(QStringLiteral("設定値")) ? QStringLiteral("(null)") : rs.Value(QStringLiteral("設定値"));
    }

    static QStringList Nos(const QList<clsSysSetting> &list)
    {
        QStringList nos;
        for (const clsSysSetting &s : list)
            nos << s.No;
        return nos;
    }

    TempProgramFolder folder;
    Connection conn;
    clsSysSettingManager mgr;
};

clsSysSetting Setting(const QString &no, const QString &value)
{
    clsSysSetting s;
    s.No = no;
    s.SetValue = value;
    return s;
}

} // namespace

TEST_F(SysSettingTest, GetDataReadsOneRowOrAnEmptyRecord)
{
    clsSysSetting s;
    ASSERT_TRUE(mgr.GetData(2, s));
    EXPECT_EQ(s.No, QStringLiteral("2"));
    EXPECT_EQ(s.SetItem, QStringLiteral("消費税率"));
    EXPECT_EQ(s.SetValue, QStringLiteral("8"));
    EXPECT_EQ(s.Memo, QStringLiteral("％"));

    ASSERT_TRUE(mgr.GetData(3, s));
    EXPECT_EQ(s.Memo, QString()); // NULL reads as the empty text

    // A missing row is no error: false, and the record is emptied (readers then take "" / 0).
    s = Setting(QStringLiteral("7"), QStringLiteral("left over"));
    EXPECT_FALSE(mgr.GetData(7, s));
    EXPECT_TRUE(s.No.isEmpty() && s.SetItem.isEmpty() && s.SetValue.isEmpty() && s.Memo.isEmpty());
}

TEST_F(SysSettingTest, GetListWhereAndOrder)
{
    QList<clsSysSetting> list{Setting(QStringLiteral("x"), QStringLiteral("y"))};
    mgr.GetList(list, QString(), QStringLiteral("[No]"));
    EXPECT_EQ(Nos(list), (QStringList{"1", "2", "3", "99"}));
    EXPECT_EQ(list.at(3).SetValue, QStringLiteral("020206"));

    // The tax-rate list: ordered as text, so 10 comes before 8.
    mgr.GetList(list, QStringLiteral("[No] IN (2,3)  "), QStringLiteral("[設定値] "));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).SetValue, QStringLiteral("10"));
    EXPECT_EQ(list.at(1).SetValue, QStringLiteral("8"));

    mgr.GetList(list, QStringLiteral("[No] = 55"), QStringLiteral("[No]"));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(SysSettingTest, SaveDataWritesTheValueOfOneRow)
{
    mgr.SaveData(Setting(QStringLiteral("2"), QStringLiteral("10")));
    EXPECT_EQ(Stored(2), QStringLiteral("10"));
    EXPECT_EQ(Stored(3), QStringLiteral("10"));
    EXPECT_EQ(Stored(1), QStringLiteral("4"));

    mgr.SaveData(Setting(QStringLiteral("1"), QStringLiteral("O'Neil  ")));
    EXPECT_EQ(Stored(1), QStringLiteral("O'Neil"));

    // An empty value is stored as NULL and read back as the empty text.
    mgr.SaveData(Setting(QStringLiteral("3"), QString()));
    EXPECT_EQ(Stored(3), QStringLiteral("(null)"));
    clsSysSetting s;
    ASSERT_TRUE(mgr.GetData(3, s));
    EXPECT_EQ(s.SetValue, QString());
}

TEST_F(SysSettingTest, SaveDataFailuresRaiseTheProgramsError)
{
    // A number that is not one never reaches the statement; nothing is written.
    try {
        mgr.SaveData(Setting(QStringLiteral("2 OR 1=1"), QStringLiteral("0")));
        FAIL() << "key refused";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Description(), QStringLiteral("「No」に数値以外の値は設定できません。"));
    }
    EXPECT_EQ(Stored(2), QStringLiteral("8"));
    EXPECT_EQ(Stored(1), QStringLiteral("4"));

    // A database failure reaches the caller as the program's error with the engine's text.
    conn.ExecuteScript(QStringLiteral("DROP TABLE システム設定;"));
    try {
        mgr.SaveData(Setting(QStringLiteral("2"), QStringLiteral("5")));
        FAIL() << "missing table";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_FALSE(e.Description().isEmpty());
    }
}

TEST_F(SysSettingTest, SaveDataSWritesEveryRowInOrder)
{
    QString script = QStringLiteral("DELETE FROM システム設定;");
    for (int no = 1; no <= 42; ++no)
        script += QStringLiteral("INSERT INTO システム設定 VALUES (%1, '項目%1', '0', NULL);").arg(no);
    conn.ExecuteScript(script);

    QList<clsSysSetting> list;
    for (int no = 1; no <= 42; ++no)
        list << Setting(QString::number(no), QString::number(no * 10));
    mgr.SaveDataS(list);
    for (int no = 1; no <= 42; ++no)
        EXPECT_EQ(Stored(no), QString::number(no * 10)) << no;

    // It stops at the first failing row; the rows before it stay written.
    list = {Setting(QStringLiteral("1"), QStringLiteral("a")), Setting(QStringLiteral("x"), QStringLiteral("b")),
            Setting(QStringLiteral("3"), QStringLiteral("c"))};
    EXPECT_THROW(mgr.SaveDataS(list), AppError);
    EXPECT_EQ(Stored(1), QStringLiteral("a"));
    EXPECT_EQ(Stored(3), QStringLiteral("30"));
}
