// The check behind every case's stored run, shown on a fixture action: a table the action writes
// that no case of that action looks at is named, and so is a write outside any transaction. And
// the check after the whole run: an action of the program that wrote and that no case runs.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basDataAccess.h"
#include "core/basSchemaUpgrade.h"
#include "support/WriteLog.h"

#include <QTemporaryDir>

#include <source_location>

namespace {

// The fixture's user action: the statements in one transaction it begins (none without a
// connection). Answers the action's name as the write watch gives it.
QString WriteFixtureRows(Connection *conn, const QStringList &statements)
{
    if (conn)
        DataAccess::InTransaction(conn, [&] {
            for (const QString &sql : statements)
                DataAccess::Run(conn, sql);
        });
    return Connection::ActionName(std::source_location::current());
}

class FixtureScreen : public StaleSaveScreen {
public:
    QString Action() const override { return WriteFixtureRows(nullptr, {}); }
    void Open(StaleSaveFixture &) override {}
    void TypeAside(StaleSaveFixture &) override {}
    void EditAndSave(StaleSaveFixture &, StaleSaveOutcome, int) override {}
    void ExpectTypingKept(StaleSaveFixture &) override {}
};

// A screen of another action than the fixture's.
class OtherActionScreen : public FixtureScreen {
public:
    QString Action() const override { return QStringLiteral("frmOther::Save"); }
};

// A screen whose action is the schema upgrade.
class UpgradeScreen : public FixtureScreen {
public:
    QString Action() const override { return QStringLiteral("UpgradeDatabaseSchema"); }
};

std::unique_ptr<StaleSaveScreen> MakeUpgradeScreen() { return std::make_unique<UpgradeScreen>(); }
std::unique_ptr<StaleSaveScreen> MakeFixtureScreen() { return std::make_unique<FixtureScreen>(); }
std::unique_ptr<StaleSaveScreen> MakeOtherActionScreen() { return std::make_unique<OtherActionScreen>(); }

TEST_F(StaleSaveFixture, CheckNamesATableAnActionWritesThatNoCaseOfItLooksAt)
{
    const QString action = WriteFixtureRows(nullptr, {});
    QMap<QString, QSet<QString>> written;
    {
        ActionWrites noted(DbPath());
        WriteFixtureRows(Conn(), {"INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番]) "
                                  "VALUES (951, 'C951', '見本', '1')",
                                  "INSERT INTO [装具] ([装具No], [装具], [順番]) VALUES (951, '見本', '1')"});
        written = noted.Tables();
    }
    ASSERT_EQ(written.keys(), QStringList({action}));
    EXPECT_EQ(written.value(action), QSet<QString>({"請求先", "装具"}));

    // The fixture's cases look at 請求先 only; a case of another action and one of another screen
    // that look at 装具 count for nothing.
    std::vector<StaleSaveCase> cases{
        {"Fixture_ClaimChanged", MakeFixtureScreen, {"UPDATE [請求先] SET [電話] = '1' WHERE [請求先No] = 951"}},
        {"Fixture_DeviceOfAnotherAction", MakeOtherActionScreen, {"DELETE FROM [装具] WHERE [装具No] = 951"}},
        {"Other_DeviceChanged", MakeFixtureScreen, {"DELETE FROM [装具] WHERE [装具No] = 951"}},
    };
    EXPECT_EQ(UnlookedWrites(cases, QStringLiteral("Fixture"), written),
              QStringList({action + " on Fixture writes 装具 where no case of that action changes a row elsewhere"}));

    // A case of the action that looks at 装具 too: nothing is left.
    cases.push_back(
        {"Fixture_DeviceChanged", MakeFixtureScreen, {"UPDATE [装具] SET [装具] = '別' WHERE [装具No] = 951"}});
    EXPECT_TRUE(UnlookedWrites(cases, QStringLiteral("Fixture"), written).isEmpty());

    // A write outside any transaction has no action behind it, whatever the cases look at.
    {
        ActionWrites noted(DbPath());
        Conn()->Execute("UPDATE [装具] SET [装具] = '別' WHERE [装具No] = 951");
        written = noted.Tables();
    }
    EXPECT_EQ(UnlookedWrites(cases, QStringLiteral("Fixture"), written),
              QStringList({"a save of Fixture writes 装具 outside any transaction"}));
}

// The write log records the program's own actions only (the schema upgrade here, not the test's
// fixture action), each table once; the check names an action of the log that no case runs, and
// nothing once a case runs it.
TEST_F(StaleSaveFixture, RunLogNamesAnActionThatWroteWithoutACase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Connection::WriteWatch before = WriteLog::Install(folder.path());
    WriteFixtureRows(Conn(), {"INSERT INTO [装具] ([装具No], [装具], [順番]) VALUES (951, '見本', '1')"});
    Exec({"UPDATE [システム設定] SET [設定値] = '020104' WHERE [No] = 99"});
    UpgradeDatabaseSchema();
    UpgradeDatabaseSchema();
    Connection::SetWriteWatch(std::move(before));
    const QMap<QString, WriteLog::Action> written = WriteLog::Read(folder.path());
    ASSERT_EQ(written.keys(), QStringList({"UpgradeDatabaseSchema"}));
    EXPECT_EQ(written.value("UpgradeDatabaseSchema").File, "src/core/basSchemaUpgrade.cpp");
    EXPECT_TRUE(written.value("UpgradeDatabaseSchema").Tables.contains("システム設定"));

    // Neither a case of the action nor a line of the registry for it or its file: named.
    std::vector<StaleSaveCase> cases{
        {"Fixture_ClaimChanged", MakeFixtureScreen, {"UPDATE [請求先] SET [電話] = '1' WHERE [請求先No] = 951"}}};
    QSet<QString> registry{"src/core/basSchemaUpgrade.cpp\tRunSteps", "src/core/other.cpp\tUpgradeDatabaseSchema"};
    const QStringList findings = ActionsWithoutCase(cases, registry, written);
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings[0].startsWith("UpgradeDatabaseSchema (src/core/basSchemaUpgrade.cpp) writes "))
        << findings[0].toStdString();
    EXPECT_TRUE(findings[0].endsWith(" and no stale-save case runs it")) << findings[0].toStdString();
    // A case that runs it, a registry line for it, or for its whole file (a store): nothing.
    cases.push_back({"Fixture_Upgrade", MakeUpgradeScreen, {}});
    EXPECT_TRUE(ActionsWithoutCase(cases, registry, written).isEmpty());
    cases.pop_back();
    EXPECT_TRUE(ActionsWithoutCase(
                    cases, registry + QSet<QString>{"src/core/basSchemaUpgrade.cpp\tUpgradeDatabaseSchema"}, written)
                    .isEmpty());
    EXPECT_TRUE(
        ActionsWithoutCase(cases, registry + QSet<QString>{"src/core/basSchemaUpgrade.cpp\t*"}, written).isEmpty());
    // A function of an anonymous namespace is listed by its own name.
    const QMap<QString, WriteLog::Action> install{
        {"{anonymous}::Install", {"src/core/DatabaseInstaller.cpp", {"採番"}}}};
    EXPECT_EQ(ActionsWithoutCase(cases, registry, install).size(), 1);
    EXPECT_TRUE(ActionsWithoutCase(cases, registry + QSet<QString>{"src/core/DatabaseInstaller.cpp\tInstall"}, install)
                    .isEmpty());

    // The registry as the file gives it: every kind of line but ignore, runners as whole files.
    const QSet<QString> listed = WriterRegistry(KELMORA_SOURCE_DIR "/tests/app/stalesaves/writers.txt");
    EXPECT_TRUE(listed.contains("src/core/basSchemaUpgrade.cpp\tUpgradeDatabaseSchema"));
    EXPECT_TRUE(listed.contains("src/masters/clsClaimManager.cpp\t*"));
    EXPECT_TRUE(listed.contains("src/platform/db/Connection.cpp\t*"));
    EXPECT_FALSE(listed.contains("SaveValue\tthe"));

    EXPECT_EQ(WriteLog::ProgramSource("/work/kelmora/src/core/basSchemaUpgrade.cpp"), "src/core/basSchemaUpgrade.cpp");
    EXPECT_EQ(WriteLog::ProgramSource("../../src/core/basSchemaUpgrade.cpp"), "src/core/basSchemaUpgrade.cpp");
    EXPECT_EQ(WriteLog::ProgramSource("src/core/basSchemaUpgrade.cpp"), "src/core/basSchemaUpgrade.cpp");
    EXPECT_EQ(WriteLog::ProgramSource("/work/kelmora/tests/app/stalesaves/WriteCheckTest.cpp"), "");
    EXPECT_EQ(WriteLog::ProgramSource("/work/src/kelmora/tests/app/WriteCheckTest.cpp"), "");
    EXPECT_EQ(WriteLog::ProgramSource(""), "");
}

} // namespace
