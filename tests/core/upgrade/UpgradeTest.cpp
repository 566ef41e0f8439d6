// The schema upgrade the menu runs at every start, on real databases made from the installed
// script and turned into older ones.
#include "app/basStartup.h"
#include "core/basMain.h"
#include "core/basSchemaUpgrade.h"
#include "app/MainWindow.h"
#include "core/ModalHost.h"
#include "core/DatabaseInstaller.h"
#include "core/SharedInstances.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/app/AppFixture.h"

#include <QMainWindow>
#include <QMap>
#include <algorithm>
#include <optional>

namespace {

const QString Start = QStringLiteral("テーブルメンテナンスの開始");
const QString End = QStringLiteral("テーブルメンテナンスの終了");

class UpgradeTest : public AppFixture {
protected:
    // The table as versions before 2.1.5 had it: [No] a 16-bit number that may be empty, no
    // key, and neither row 44 nor row 99.
    void MakeOldTable()
    {
        Conn()->ExecuteScript(
            QStringLiteral("ALTER TABLE [システム設定] RENAME TO [旧設定];"
                           "CREATE TABLE [システム設定] ([No] SMALLINT, [設定項目] VARCHAR(50), [設定値] VARCHAR(255), "
                           "[備考] VARCHAR(255));"
                           "INSERT INTO [システム設定] SELECT * FROM [旧設定] WHERE [No] NOT IN (44, 99);"
                           "DROP TABLE [旧設定];"));
    }
    // Stores row 99 with the value (nullopt: NULL).
    void PutVersion(const std::optional<QString> &value)
    {
        Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = 99"));
        Conn()->Execute(
            QStringLiteral(
                "INSERT INTO [システム設定] ([No], [設定項目], [設定値], [備考]) VALUES (99, 'ＤＢバージョン', ") +
            (value ? QStringLiteral("'") + *value + QStringLiteral("'") : QStringLiteral("NULL")) +
            QStringLiteral(", 'ＤＢのバージョン番号')"));
    }
    int Count(int no)
    {
        return Conn()
            ->OpenRecordset(QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = ") + QString::number(no))
            .RecordCount();
    }
    QString Value(int no)
    {
        Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = ") +
                                             QString::number(no));
        return rs.Eof() ? QStringLiteral("<none>") : rs.Value(0);
    }
    ColumnInfo NoColumn()
    {
        for (const ColumnInfo &c : Conn()->Columns(QStringLiteral("システム設定")))
            if (c.Name == QStringLiteral("No"))
                return c;
        return {};
    }
    QString Dump()
    {
        Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT * FROM [システム設定] ORDER BY [No]"));
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs.Value(0) + QLatin1Char('|') + rs.Value(1) + QLatin1Char('|') + rs.Value(2) + QLatin1Char('|') +
                        rs.Value(3);
        return rows.join(QLatin1Char('\n'));
    }
    QStringList UpgradeLines()
    {
        QStringList out;
        for (const QString &l : LogMessages())
            if (l == Start || l == End)
                out << l;
        return out;
    }
};

TEST(ProgramVersionText, TwoDigitsPerPart) { EXPECT_EQ(ProgramVersionText(), QStringLiteral("020206")); }

TEST_F(UpgradeTest, OlderDatabasesAreBroughtToTheProgramVersion)
{
    const struct {
        const char *name;
        bool oldTable;
        bool hasRow99;
        std::optional<QString> stored;
        bool altered;
    } cases[] = {
        // before versions were recorded: row 99 inserted, column altered, row 44 added, raised
        {"no row 99", true, false, std::nullopt, true},
        {"020104", true, true, QStringLiteral("020104"), true},
        {"020105 needs no alteration", true, true, QStringLiteral("020105"), false},
        // a row left by an earlier run that failed after inserting it, and rows without a value:
        // each reads as no version and is updated in place, never inserted a second time
        {"000000 left by a failed run", true, true, QStringLiteral("000000"), true},
        {"NULL value", true, true, std::nullopt, true},
        {"empty value", true, true, QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EndApp();
        CopyInstalledDatabase();
        InitApp();
        MakeOldTable();
        if (c.hasRow99)
            PutVersion(c.stored);
        ASSERT_EQ(NoColumn().Type, adSmallInt);

        UpgradeDatabaseSchema();

        EXPECT_EQ(Count(99), 1);
        EXPECT_EQ(Value(99), QStringLiteral("020206"));
        EXPECT_EQ(Count(44), 1);
        EXPECT_EQ(Value(44), QStringLiteral("0"));
        Recordset r44 = Conn()->OpenRecordset(QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = 44"));
        EXPECT_EQ(r44.Value(QStringLiteral("設定項目")), QStringLiteral("マスタ見積名称利用"));
        EXPECT_EQ(r44.Value(QStringLiteral("備考")), QStringLiteral("0：なし、1：あり"));
        EXPECT_EQ(NoColumn().Type, c.altered ? adInteger : adSmallInt);
        if (c.altered) {
            EXPECT_TRUE(NoColumn().NotNull);
        }
        // the other rows survive the alteration
        EXPECT_EQ(Value(20), QStringLiteral("2024"));
        EXPECT_EQ(UpgradeLines().mid(UpgradeLines().size() - 2), (QStringList{Start, End}));
        EXPECT_TRUE(Msgs().Shown().isEmpty());
    }
}

TEST_F(UpgradeTest, NoRow99InsertsItWithTheProgramVersionAndKeepsTheKey)
{
    // the installed table (a key on [No]) without row 99
    Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = 99"));
    UpgradeDatabaseSchema();
    EXPECT_EQ(Count(99), 1);
    EXPECT_EQ(Value(99), QStringLiteral("020206"));
    Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = 99"));
    EXPECT_EQ(rs.Value(QStringLiteral("設定項目")), QStringLiteral("ＤＢバージョン"));
    EXPECT_EQ(rs.Value(QStringLiteral("備考")), QStringLiteral("ＤＢのバージョン番号"));
    // a second row 99 is still refused by the table
    EXPECT_THROW(Conn()->Execute(QStringLiteral("INSERT INTO [システム設定] ([No]) VALUES (99)")), AppError);
}

TEST_F(UpgradeTest, NewerDatabaseAndRow44AreLeftAlone)
{
    PutVersion(QStringLiteral("030001"));
    Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '1' WHERE [No] = 44"));
    const QString before = Dump();
    UpgradeDatabaseSchema();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Value(99), QStringLiteral("030001"));
    EXPECT_EQ(Value(44), QStringLiteral("1"));
}

TEST_F(UpgradeTest, SecondRunChangesNothingButTheLog)
{
    Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] IN (44, 99)"));
    UpgradeDatabaseSchema();
    const QString after = Dump();
    UpgradeDatabaseSchema();
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(UpgradeLines(), (QStringList{Start, End, Start, End}));
}

// A database whose lines do not keep a unit price of their own yet (its version already the
// program's): the upgrade adds the columns, a stored line reads them empty (it follows the tables as
// before), the stores prepared before the upgrade write and read them, and a second run adds
// nothing.
TEST_F(UpgradeTest, LineTablesGetTheirOwnUnitPriceColumns)
{
    const std::pair<QString, QStringList> added[] = {
        {"マスタ見積基本製作要素", {"小人単価", "中人単価", "大人単価"}},
        {"マスタ見積完成要素", {"単価"}},
        {"顧客見積基本製作要素", {"単価"}},
        {"顧客見積完成要素", {"単価"}},
    };
    const auto typeOf = [this](const QString &table, const QString &column) {
        for (const ColumnInfo &c : Conn()->Columns(table))
            if (c.Name == column)
                return c.Type;
        return -1;
    };
    for (const auto &[table, columns] : added)
        for (const QString &column : columns)
            Conn()->ExecuteScript(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\";").arg(table, column));
    Conn()->Execute("INSERT INTO [顧客見積基本製作要素] ([見積ID],[見積種目No],[要素No],[製作要素],[数量],[価格]) "
                    "VALUES ('E1', 1, 1, '基本価格', 2, 24690)");
    ASSERT_EQ(typeOf("顧客見積基本製作要素", "単価"), -1);

    UpgradeDatabaseSchema();
    EXPECT_TRUE(Msgs().Shown().isEmpty());
    for (const auto &[table, columns] : added)
        for (const QString &column : columns)
            EXPECT_EQ(typeOf(table, column), adDouble) << table.toStdString() << column.toStdString();
    QList<clsCsMakeElmt> lines;
    Shared<clsCsMakeElmtManager>().GetList(lines, "[見積ID] = 'E1'", "[要素No]");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Price, "24690");
    EXPECT_EQ(lines[0].HandUnit, "");

    lines[0].HandUnit = "6172.5";
    Shared<clsCsMakeElmtManager>().SaveData(lines, "E1");
    Shared<clsCsMakeElmtManager>().GetList(lines, "[見積ID] = 'E1'", "[要素No]");
    EXPECT_EQ(lines.value(0).HandUnit, "6172.5");
    EXPECT_EQ(Conn()->OpenRecordset("SELECT typeof([単価]) FROM [顧客見積基本製作要素]").Value(0), "real");

    const int count = Conn()->Columns("顧客見積基本製作要素").size();
    UpgradeDatabaseSchema();
    EXPECT_EQ(Conn()->Columns("顧客見積基本製作要素").size(), count);
}

TEST_F(UpgradeTest, MissingTableShowsTheCriticalBoxAndTheMenuStillOpens)
{
    Conn()->Execute(QStringLiteral("DROP TABLE [システム設定]"));
    Msgs().ExpectMsg(-1);
    ASSERT_TRUE(OpenMainWindow());
    ASSERT_EQ(Msgs().Shown().size(), 1);
    const MsgBoxRequest box = Msgs().Shown().first();
    EXPECT_FALSE(box.Prompt.isEmpty());
    EXPECT_NE(box.Prompt.indexOf(QStringLiteral("システム設定")), -1) << box.Prompt.toStdString();
    EXPECT_EQ(box.Icon(), vbCritical);
    EXPECT_EQ(box.Buttons(), vbOKOnly);
    EXPECT_EQ(box.Title, QStringLiteral("Kelmora"));
    EXPECT_EQ(UpgradeLines(), (QStringList{Start, End}));
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(MainWindow()->isVisible());
}

} // namespace

// A database made when the estimate header ended at 担当義肢装具士名: the program opens it (no
// column it requires is missing), the upgrade adds every header column declared since with its
// declared type, a stored estimate reads them empty, and a second run adds nothing. A column
// that came later but is not marked Added is named, as the file's refusal or the upgrade's gap.
TEST_F(UpgradeTest, OldEstimateHeaderGetsTheColumnsDeclaredSince)
{
    using CsEstimateHeader::kColumns;
    const auto last = std::find_if(kColumns.begin(), kColumns.end(), [](const CsEstimateHeader::Column &c) {
        return c.ColumnName() == QStringLiteral("担当義肢装具士名");
    });
    ASSERT_NE(last, kColumns.end());
    for (auto c = last + 1; c != kColumns.end(); ++c)
        Conn()->ExecuteScript(QStringLiteral("ALTER TABLE \"顧客見積情報\" DROP COLUMN \"%1\";").arg(c->ColumnName()));
    Conn()->Execute("INSERT INTO [顧客見積情報] ([見積ID],[見積番号]) VALUES ('E1','202400001')");

    DatabaseFile::Schema present;
    for (const QString &table : Conn()->Tables()) {
        DatabaseFile::TableColumns t{table, {}};
        for (const ColumnInfo &c : Conn()->Columns(table))
            t.Columns << c.Name;
        present << t;
    }
    EXPECT_EQ(DatabaseFile::MissingFrom(DatabaseInstaller::RequiredSchema(), present), "");

    UpgradeDatabaseSchema();
    EXPECT_TRUE(Msgs().Shown().isEmpty());
    QMap<QString, QString> types;
    for (Recordset rs = Conn()->OpenRecordset("PRAGMA table_info(\"顧客見積情報\")"); !rs.Eof(); rs.MoveNext())
        types[rs.Value(QStringLiteral("name"))] = rs.Value(QStringLiteral("type"));
    for (const CsEstimateHeader::Column &c : kColumns)
        EXPECT_EQ(types.value(c.ColumnName(), QStringLiteral("<missing>")), QString::fromUtf8(c.Type))
            << "column [" << c.Name << "] after the upgrade";

    clsCsEstimate stored;
    ASSERT_TRUE(Shared<clsCsEstimateManager>().GetData("E1", stored));
    for (auto c = last + 1; c != kColumns.end(); ++c)
        EXPECT_EQ(stored.*(CsEstimateHeader::kFields[std::size_t(c - kColumns.begin())]), "") << c->Name;

    const int count = Conn()->Columns("顧客見積情報").size();
    UpgradeDatabaseSchema();
    EXPECT_EQ(Conn()->Columns("顧客見積情報").size(), count);
}
