// What a start writes beside another workstation: the schema upgrade of a database an older
// program made, the tables of a first start's empty file, the indexes an older program built on
// the program's own functions. Each reads what it writes over inside its own transaction, so the
// other workstation's rows written meanwhile are kept.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/DatabaseInstaller.h"
#include "core/basSchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"

#include <QFile>

namespace {

// The upgrade as the menu runs it at every start, on a database an older program left: its
// version row says 020104 (the settings table's number column is altered, every row carried
// over) and the row 44 is missing.
class SchemaUpgrade : public KeptScreen {
public:
    QString Action() const override { return QStringLiteral("UpgradeDatabaseSchema"); }

    void Open(StaleSaveFixture &fx) override
    {
        fx.Exec({"UPDATE [システム設定] SET [設定値] = '020104' WHERE [No] = 99",
                 "DELETE FROM [システム設定] WHERE [No] = 44"});
    }

    void Run(StaleSaveFixture &) override { UpgradeDatabaseSchema(); }

    void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left) override
    {
        StaleSaveScreen::ExpectKept(fx, read, left);
        EXPECT_EQ(fx.One("SELECT [設定値] FROM [システム設定] WHERE [No] = 99"), ProgramVersionText());
        EXPECT_EQ(fx.One("SELECT COUNT(*) FROM [システム設定] WHERE [No] = 44"), "1");
    }
};

KELMORA_STALE_SAVE_KEPT_CASE({"StartUp_SettingsWrittenElsewhere",
                              [] { return std::make_unique<SchemaUpgrade>(); },
                              {"UPDATE [システム設定] SET [設定値] = '他端末' WHERE [No] = 12",
                               "INSERT INTO [システム設定] ([No], [設定項目], [設定値]) VALUES (77, '他端末', '1')"}});

// Two first starts on one empty file: the other workstation's start fills it after this one
// found it empty; this start's install finds the tables there and writes nothing over its rows.
TEST_F(StaleSaveFixture, FirstStartKeepsWhatAnotherStartInstalledMeanwhile)
{
    const QString path = Folder().FilePath(QStringLiteral("data/Empty.mdb"));
    {
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    Connection conn;
    conn.Open(path);
    const QString script = DatabaseInstaller::InstalledScript();
    ASSERT_FALSE(script.isEmpty());
    {
        Connection other;
        other.Open(path, 0);
        other.ExecuteScript(script);
        other.Execute("INSERT INTO [装具] ([装具No], [装具], [順番]) VALUES (951, '他端末', '1')");
        other.Close();
    }
    QMap<QString, QSet<QString>> written;
    {
        ActionWrites noted(path);
        DatabaseInstaller::CheckOpened(conn, {path, QString(), true});
        written = noted.Tables();
    }
    EXPECT_TRUE(written.isEmpty()) << QStringList(written.keys()).join(QStringLiteral(", ")).toStdString();
    Recordset rs = conn.OpenRecordset("SELECT [装具] FROM [装具] WHERE [装具No] = 951");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value(), QStringLiteral("他端末"));
    rs.Close();
    conn.Close();
}

// An older program's index on the program's own function is built again at the start; a row the
// other workstation stored after the start listed the indexes is kept and found through it.
TEST_F(StaleSaveFixture, IndexRebuildKeepsRowsWrittenElsewhere)
{
    Exec({"DROP INDEX IDX_TOWN", "CREATE INDEX IDX_TOWN ON [郵便番号簿] (jet_trim([町域名]))"});
    OnSecondWorkstation(DbPath(), {"INSERT INTO [郵便番号簿] VALUES ('1500001', '東京都', '渋谷区', '神宮前')"});
    const QString left = DatabaseText(Conn());
    QMap<QString, QSet<QString>> written;
    {
        ActionWrites noted(DbPath());
        DatabaseInstaller::CheckOpened(*Conn(), {DbPath(), QString(), false});
        written = noted.Tables();
    }
    EXPECT_TRUE(written.isEmpty()) << QStringList(written.keys()).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(DatabaseText(Conn()), left);
    EXPECT_EQ(One("SELECT sql FROM sqlite_master WHERE name = 'IDX_TOWN'"),
              "CREATE INDEX IDX_TOWN ON [郵便番号簿] ([町域名])");
    EXPECT_EQ(One("SELECT [郵便番号] FROM [郵便番号簿] WHERE [町域名] = '神宮前'"), "1500001");
}

} // namespace
