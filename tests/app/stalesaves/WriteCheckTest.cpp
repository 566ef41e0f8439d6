// The check behind every case's stored run, shown on a fixture action: a table the action writes
// that no case of that action looks at is named, and so is a write outside any transaction. And
// the check after the whole run (SuiteWrites.h), shown on the fixture screen of
// tests/fixtures/writelog, whose buttons write the way a new screen could.
#include "app/stalesaves/StaleSaveCase.h"

#include "app/stalesaves/SuiteWrites.h"
#include "billing/basListedEstimates.h"
#include "billing/basUrikakeLedger.h"
#include "billing/clsPayListStore.h"
#include "core/basDataAccess.h"
#include "core/basError.h"
#include "core/clsReadStamp.h"
#include "estimates/basCsEstimateDraft.h"
#include "estimates/clsCsEstimateDraft.h"
#include "estimates/clsCsEstimateSaver.h"
#include "fixturescreens/WriteFixtureInline.h"
#include "fixturescreens/frmWriteFixture.h"
#include "platform/runtime/AppError.h"
#include "support/app/EstimateFixture.h"
#include "support/WriteLog.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <source_location>

void WriteWithoutLineTables(Connection *conn);
void SaveSettingsWithoutLineTables(frmWriteFixture &screen);
void MarkFromTestsFolder(Connection *conn);
void SaveSettingsFromTestsFolder(frmWriteFixture &screen);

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

// The check after the run, on the writes of the fixture screen's buttons (its file is a
// program's to the check): every action is named by its file and function with what it wrote,
// and held to the cases that ran it.
class SuiteWriteCheckTest : public StaleSaveFixture {
protected:
    // The findings of the writes made by run, logged apart from the run's own log; each without
    // the tests it names ("(test_app_stalesaves …)").
    QStringList Findings(const std::function<void(frmWriteFixture &)> &run, const std::vector<StaleSaveCase> &cases,
                         const QList<SuiteWrites::Registry::Covered> &covered = {},
                         const QHash<QString, QString> &exempt = {})
    {
        QTemporaryDir folder;
        EXPECT_TRUE(folder.isValid());
        Connection::WriteWatch suite = Connection::SetWriteWatch({});
        WriteLog::Install(folder.path());
        frmWriteFixture screen(Conn());
        run(screen);
        Connection::SetWriteWatch(std::move(suite));
        QList<WriteLog::Write> writes = WriteLog::Read(folder.path());
        if (m_edit)
            m_edit(writes);
        SuiteWrites::Registry registry =
            SuiteWrites::ReadRegistry(QStringLiteral(KELMORA_SOURCE_DIR "/tests/app/stalesaves/writers.txt"));
        registry.Path = QStringLiteral("writers.txt");
        registry.Stores.insert(QStringLiteral("src/fixturescreens/clsWriteFixtureStore.cpp")); // as a store
        registry.CoveredLines = covered;
        registry.Exempt.insert(exempt);
        SuiteWrites::Places places;
        places.Load(writes, QStringLiteral(KELMORA_SOURCE_DIR "/tests/scripts/stale_save_writers.py"));
        QStringList findings =
            SuiteWrites::Findings(writes, registry, cases, places,
                                  {"法別", "装具", "請求先", "価格部品", "価格基本", "採番", "顧客見積情報"});
        m_whole = findings;
        for (QString &f : findings)
            if (!f.startsWith(QLatin1String("a write of ")))
                f = f.section(QStringLiteral(" (test_app_stalesaves"), 0, 0);
        return findings;
    }
    // The last findings as the check words them, with the tests and what to add.
    QStringList m_whole;
    // Changes the log before the check reads it (the tests it names).
    std::function<void(QList<WriteLog::Write> &)> m_edit;

    void SetUp() override
    {
        StaleSaveFixture::SetUp();
        Exec({"INSERT INTO [法別] ([法別No], [法別], [順番], [有効Flg]) VALUES (951, '見本', '1', 0)",
              "INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番]) VALUES (951, 'C951', '見本', '1')"});
    }
};

// A case of the fixture screen: its buttons run inside the case's action.
StaleSaveCase FixtureCase(const char *name, const char *file, QStringList elsewhere)
{
    return StaleSaveCase{name, MakeFixtureScreen, std::move(elsewhere), 901, file};
}

// Each hole of a check by bare names: a store's member as the action, writes outside a
// transaction, one action for every price table, a file-local function passing for the ledger's
// save, two file-local functions of one name taken as one.
TEST_F(SuiteWriteCheckTest, NamesEveryActionByItsFileAndFunction)
{
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            s.cmdNewLaw_Click();
            s.cmdRenameLaw_Click();
            s.cmdMark_Click();
            s.cmdNewPart_Click();
            s.cmdNewBase_Click();
            s.cmdLedger_Click();
            s.cmdRowsHere_Click();
            {
                WriteLog::CaseScope running(QStringLiteral("Fixture_RowsThere"));
                s.cmdRowsThere_Click();
            }
        },
        {FixtureCase("Fixture_RowsThere", "FixtureCases", {"UPDATE [装具] SET [順番] = '3' WHERE [装具No] = 951"})});
    const QString screen = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp ");
    EXPECT_EQ(findings,
              QStringList({
                  screen + "frmWriteFixture::cmdMark_Click() writes 装具 outside any transaction",
                  screen + "frmWriteFixture::cmdRenameLaw_Click() writes 法別 outside any transaction",
                  screen + "SaveUrikake(Connection*) writes 顧客見積情報 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdLedger_Click() writes 顧客見積情報 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdMark_Click() writes 装具 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdNewBase_Click() writes 価格基本, 採番 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdNewLaw_Click() writes 法別 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdNewPart_Click() writes 価格部品, 採番 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdRenameLaw_Click() writes 法別 and no stale-save case runs it",
                  screen + "frmWriteFixture::cmdRowsHere_Click() writes 装具 and no stale-save case runs it",
                  screen + "{anonymous}::SaveRows(Connection*) (in writers.txt SaveRows) writes 装具 and no stale-save "
                           "case runs it",
              }))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A table the action wrote that no case of it looks at is named; a covered line holds only where
// a case of the file it names ran the function.
TEST_F(SuiteWriteCheckTest, HoldsTablesAndCoveredLinesToTheCasesThatRan)
{
    const auto run = [](frmWriteFixture &s) {
        WriteLog::CaseScope running(QStringLiteral("Fixture_ClaimChanged"));
        s.cmdTwoTables_Click();
    };
    const std::vector<StaleSaveCase> cases{
        FixtureCase("Fixture_ClaimChanged", "FixtureCases",
                    {"UPDATE [請求先] SET [電話] = '1' WHERE [請求先No] = 951"}),
        FixtureCase("Other_DeviceChanged", "OtherCases", {"DELETE FROM [装具] WHERE [装具No] = 951"})};
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp");
    const QList<SuiteWrites::Registry::Covered> covered{
        {file, "frmWriteFixture::cmdTwoTables_Click", {"OtherCases"}, 7},
        {file, "frmWriteFixture::cmdTwoTables_Click", {"FixtureCases"}, 8}};
    EXPECT_EQ(Findings(run, cases, covered),
              QStringList({file + " frmWriteFixture::cmdTwoTables_Click() writes 装具 where none of its cases "
                                  "(Fixture_ClaimChanged) has another workstation change a row, nor names the table "
                                  "as replaced by design, nor reads it first inside its own transaction",
                           "writers.txt:7: covered " + file +
                               " frmWriteFixture::cmdTwoTables_Click names OtherCases, but no case there ran it in "
                               "this run: run it in a case of that file under tests/app/stalesaves, or name the case "
                               "file that does (docs/house-checks.md, the whole run's writes)"}));

    // A second case of it that looks at 装具, run too: nothing left of it.
    std::vector<StaleSaveCase> more = cases;
    more.push_back(FixtureCase("Fixture_DeviceChanged", "FixtureCases", {"DELETE FROM [装具] WHERE [装具No] = 951"}));
    EXPECT_EQ(Findings(
                  [&run](frmWriteFixture &s) {
                      run(s);
                      WriteLog::CaseScope running(QStringLiteral("Fixture_DeviceChanged"));
                      s.cmdTwoTables_Click();
                  },
                  more, {covered[1]}),
              QStringList());
}

// Writers written in a header (an inline function, a store's member through a member pointer, a
// class template's members written in the class) that a test calls are the program's, named by
// the header: the test's copy of them has line tables of its own.
TEST_F(SuiteWriteCheckTest, NamesAWriterWrittenInAHeader)
{
    const QStringList findings = Findings(
        [this](frmWriteFixture &s) {
            MarkDeviceInline(Conn());
            NewLawInline(Conn());
            NewLawThroughPointer(Conn());
            FixtureRowWriter<int>().Mark(Conn());
            FixtureRowWriter<int>().Save(Conn());
            s.cmdMarkInline_Click();
        },
        {});
    const QString header = QStringLiteral("src/fixturescreens/WriteFixtureInline.h ");
    EXPECT_EQ(
        findings,
        QStringList({
            header + "FixtureRowWriter<int>::Mark(Connection*) (in writers.txt Mark) writes 装具 outside any "
                     "transaction",
            header + "MarkDeviceInline(Connection*) writes 装具 outside any transaction",
            header + "FixtureRowWriter<int>::Mark(Connection*) (in writers.txt Mark) writes 装具 and no stale-save "
                     "case runs it",
            header + "FixtureRowWriter<int>::Save(Connection*) (in writers.txt Save) writes 装具 and no stale-save "
                     "case runs it",
            header + "MarkDeviceInline(Connection*) writes 装具 and no stale-save case runs it",
            header + "NewLawInline(Connection*) writes 法別 and no stale-save case runs it",
            header + "NewLawThroughPointer(Connection*) writes 法別 and no stale-save case runs it",
            QStringLiteral("src/fixturescreens/frmWriteFixture.cpp frmWriteFixture::cmdMarkInline_Click() writes "
                           "装具 and no stale-save case runs it"),
        }))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A function is its definition, named with its class and signature: an overload beside the save a
// case runs, a timer's lambda written inside that save (writing later, in a transaction of its
// own), and a member written in its class beside another class's member of the same name are
// actions of their own.
TEST_F(SuiteWriteCheckTest, NamesAFunctionBySignatureAndALambdaByItsLine)
{
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            {
                WriteLog::CaseScope running(QStringLiteral("Fixture_Settings"));
                s.SaveSettings();
                s.cmdNotes_Click();
            }
            QCoreApplication::processEvents();
            s.SaveSettings(QStringLiteral("別名"));
            s.cmdMemo_Click();
        },
        {FixtureCase("Fixture_Settings", "FixtureCases",
                     {"UPDATE [法別] SET [順番] = '9' WHERE [法別No] = 951",
                      "UPDATE [装具] SET [順番] = '9' WHERE [装具No] = 951"})},
        {{"src/fixturescreens/frmWriteFixture.cpp", "frmWriteFixture::SaveSettings", {"FixtureCases"}, 1},
         {"src/fixturescreens/frmWriteFixture.h", "Save", {"FixtureCases"}, 2}});
    const QString source = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp ");
    const QString header = QStringLiteral("src/fixturescreens/frmWriteFixture.h ");
    EXPECT_EQ(
        findings,
        QStringList({
            source + "frmWriteFixture::SaveSettings() lambda at line 111 writes 法別 and no stale-save case runs it",
            source + "frmWriteFixture::SaveSettings(QString const&) writes 法別 and no stale-save case runs it",
            source + "frmWriteFixture::cmdMemo_Click() writes 装具 and no stale-save case runs it",
            header +
                "clsFixtureMemo::Save(Connection*) (in writers.txt Save) writes 装具 and no stale-save case runs it",
        }))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A table counts as read inside the save's own transaction where the log shows the save's query
// of it before the write, whatever the case is named and whether the query was read whole or row by
// row: a rename that reads nothing first is named.
TEST_F(SuiteWriteCheckTest, TakesATableAsReadFirstOnlyWhereTheLogShowsTheRead)
{
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            WriteLog::CaseScope running(QStringLiteral("EstimateEditor_FixtureClaims"));
            s.cmdRenameClaim_Click();
            s.cmdRegisterClaim_Click();
            s.cmdRegisterClaimByRows_Click();
        },
        {FixtureCase("EstimateEditor_FixtureClaims", "FixtureCases",
                     {"UPDATE [装具] SET [順番] = '9' WHERE [装具No] = 951"})});
    EXPECT_EQ(findings, QStringList({"src/fixturescreens/frmWriteFixture.cpp frmWriteFixture::cmdRenameClaim_Click() "
                                     "writes 請求先 where none of its cases (EstimateEditor_FixtureClaims) has another "
                                     "workstation change a row, nor names the table as replaced by design, nor reads "
                                     "it first inside its own transaction"}))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A write made while a transaction another function began stays open (an edit held open until its
// save) is not the beginner's, whose case ran: it is named as its own function's, with the
// function that left the transaction open.
TEST_F(SuiteWriteCheckTest, NamesAWriteInATransactionAnotherFunctionLeftOpen)
{
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            {
                WriteLog::CaseScope running(QStringLiteral("Fixture_Edit"));
                s.cmdBeginEdit_Click();
            }
            s.cmdMarkWhileOpen_Click();
            s.cmdEndEdit_Click();
        },
        {FixtureCase("Fixture_Edit", "FixtureCases", {"UPDATE [装具] SET [順番] = '9' WHERE [装具No] = 951"})});
    const QString source = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp ");
    EXPECT_EQ(findings,
              QStringList({
                  source +
                      "frmWriteFixture::cmdMarkWhileOpen_Click() writes 装具 inside a transaction "
                      "that " +
                      source + "frmWriteFixture::cmdBeginEdit_Click() began and left open",
                  source + "frmWriteFixture::cmdMarkWhileOpen_Click() writes 装具 and no stale-save case runs it",
              }))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A column dropped is a write of every row of its table; a column added writes none.
TEST_F(SuiteWriteCheckTest, NamesAColumnDroppedAsAWriteOfItsTable)
{
    const QStringList findings = Findings(
        [this](frmWriteFixture &s) {
            DataAccess::Run(Conn(), "ALTER TABLE [装具] ADD COLUMN [メモ] VARCHAR(10)");
            s.cmdDropColumn_Click();
        },
        {});
    const QString source = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp ");
    EXPECT_EQ(findings,
              QStringList({
                  source + "frmWriteFixture::cmdDropColumn_Click() writes 装具 outside any transaction",
                  source + "frmWriteFixture::cmdDropColumn_Click() writes 装具 and no stale-save case runs it",
              }))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A store's write the event loop or a thread of the store's own makes has no action of the program
// above it, and no test called it: the run fails, naming the test that ran and saying what to do.
TEST_F(SuiteWriteCheckTest, FailsOnAStoresWriteNoActionIsAbove)
{
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            s.cmdMarkLater_Click();
            QCoreApplication::processEvents();
            s.cmdMarkInThread_Click();
        },
        {});
    ASSERT_EQ(findings.size(), 2) << findings.join(QLatin1Char('\n')).toStdString();
    for (const QString &f : findings)
        EXPECT_TRUE(
            f.startsWith("a write of 装具 (test_app_stalesaves SuiteWriteCheckTest.FailsOnAStoresWriteNoActionIsAbove) "
                         "is run by the event loop or a thread with no function of the program above it but the "
                         "stores and the database layer: the action behind it cannot be told: ") &&
            f.contains("; make the write from a function of the program") &&
            f.contains("a case under tests/app/stalesaves or an exempt line in tests/app/stalesaves/writers.txt") &&
            f.endsWith("the whole run's writes)"))
            << f.toStdString();
}

// A write through code without line tables cannot be laid to a function: the run fails, naming
// the test that made it and saying what to do.
TEST_F(SuiteWriteCheckTest, FailsOnAWriteItCannotPlace)
{
    const QStringList findings = Findings([this](frmWriteFixture &) { WriteWithoutLineTables(Conn()); }, {});
    ASSERT_EQ(findings.size(), 1) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].startsWith(
        "a write of 装具 (test_app_stalesaves SuiteWriteCheckTest.FailsOnAWriteItCannotPlace) passes through code "
        "without line tables between the test and the write: which function of the program it is, the writer's or a "
        "caller's, cannot be told: "))
        << findings[0].toStdString();
    EXPECT_TRUE(findings[0].contains("WriteWithoutLineTables")) << findings[0].toStdString();
    // What to do about it, and where the house explains it.
    EXPECT_TRUE(findings[0].contains("; build the program's libraries and the tests with line tables") &&
                findings[0].endsWith("the whole run's writes)"))
        << findings[0].toStdString();
}

// A new caller of a covered save that begins its own transaction, compiled without line tables:
// the check cannot tell which function of the program called, so the run fails as on a write it
// cannot place (before, the frames above the placed save were dropped and the caller passed).
TEST_F(SuiteWriteCheckTest, FailsOnACallerItCannotPlace)
{
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            {
                WriteLog::CaseScope running(QStringLiteral("Fixture_Settings"));
                s.SaveSettings(QStringLiteral("見本"));
            }
            SaveSettingsWithoutLineTables(s);
        },
        {FixtureCase("Fixture_Settings", "FixtureCases", {"UPDATE [法別] SET [順番] = '9' WHERE [法別No] = 951"})},
        {{"src/fixturescreens/frmWriteFixture.cpp", "frmWriteFixture::SaveSettings", {"FixtureCases"}, 1}});
    ASSERT_EQ(findings.size(), 1) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].startsWith(
        "a write of 法別 (test_app_stalesaves SuiteWriteCheckTest.FailsOnACallerItCannotPlace) passes through code "
        "without line tables between the test and the write"))
        << findings[0].toStdString();
    EXPECT_TRUE(findings[0].contains("SaveSettingsWithoutLineTables") &&
                findings[0].contains("; build the program's libraries and the tests with line tables"))
        << findings[0].toStdString();
}

// A source is the program's by the target that compiles it: one in a folder named tests below the
// fixture's src/ (compiled into the fixture's library) writing outside a transaction, and calling
// the covered save, is named as the program's (before, the innermost folder's name made it a
// test's, and both passed). A source of a test's target is the test's, and a file the build made
// (moc's) nobody's.
TEST_F(SuiteWriteCheckTest, TakesASourceForTheProgramsByItsTargetNotItsFolder)
{
    const QString checks = QStringLiteral("src/fixturescreens/tests/clsFixtureSelfChecks.cpp");
    const QStringList findings = Findings(
        [this](frmWriteFixture &s) {
            {
                WriteLog::CaseScope running(QStringLiteral("Fixture_Settings"));
                s.SaveSettings(QStringLiteral("見本"));
            }
            MarkFromTestsFolder(Conn());
            SaveSettingsFromTestsFolder(s);
        },
        {FixtureCase("Fixture_Settings", "FixtureCases", {"UPDATE [法別] SET [順番] = '9' WHERE [法別No] = 951"})},
        {{"src/fixturescreens/frmWriteFixture.cpp", "frmWriteFixture::SaveSettings", {"FixtureCases"}, 1}});
    EXPECT_EQ(findings, QStringList({
                            checks + " MarkFromTestsFolder(Connection*) writes 装具 outside any transaction",
                            checks + " MarkFromTestsFolder(Connection*) writes 装具 and no stale-save case runs it",
                            checks + " SaveSettingsFromTestsFolder(frmWriteFixture&) writes 法別 and no stale-save "
                                     "case runs it",
                        }))
        << findings.join(QLatin1Char('\n')).toStdString();
    const QString fixture = QStringLiteral(KELMORA_SOURCE_DIR "/tests/fixtures/writelog/");
    EXPECT_EQ(WriteLog::SourceOf(fixture + checks).Owner, WriteLog::Source::Of::Program);
    EXPECT_EQ(WriteLog::SourceOf(fixture + checks).Name, checks);
    EXPECT_EQ(WriteLog::SourceOf(QStringLiteral(KELMORA_SOURCE_DIR "/src/core/basDataAccess.h")).Name,
              QStringLiteral("src/core/basDataAccess.h"));
    EXPECT_EQ(WriteLog::SourceOf(QStringLiteral(KELMORA_SOURCE_DIR "/tests/app/stalesaves/WriteCheckTest.cpp")).Owner,
              WriteLog::Source::Of::Test);
    EXPECT_EQ(WriteLog::SourceOf(QStringLiteral("/usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h")).Owner,
              WriteLog::Source::Of::Other);
    EXPECT_TRUE(WriteLog::SourcesError().isEmpty()) << WriteLog::SourcesError().toStdString();
}

// A lambda the program's own deferring template runs once the event loop runs again (a button that
// only asks for a later save, exempt) is an action of its own, named by its line; the template's
// member on its path is named as a line of writers.txt names it. Each finding is answered by the
// line it names: the template's member by its name, the lambda by its tag.
TEST_F(SuiteWriteCheckTest, NamesALambdaAProgramTemplateRunsByItsLine)
{
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp");
    const QString later = QStringLiteral("src/fixturescreens/WriteFixtureLater.h");
    const auto run = [](frmWriteFixture &s) {
        s.cmdLawDeferred_Click();
        QCoreApplication::processEvents();
    };
    QHash<QString, QString> exempt{{file + "\tfrmWriteFixture::cmdLawDeferred_Click", "a button that only asks for a "
                                                                                      "later save"}};
    QStringList findings = Findings(run, {}, {}, exempt);
    ASSERT_EQ(findings.size(), 2) << findings.join(QLatin1Char('\n')).toStdString();
    // The template's member by the name its line takes, beside the compiler's where the line tables
    // give it whole (the lambda among its arguments).
    EXPECT_TRUE(
        QRegularExpression("^" + QRegularExpression::escape(later) +
                           " (event|FixtureLater<frmWriteFixture::cmdLawDeferred_Click\\(\\)::\\{lambda\\(\\)#1\\}>"
                           "::event\\(QEvent\\*\\) \\(in writers.txt event\\)) writes 法別 and no stale-save "
                           "case runs it$")
            .match(findings[0])
            .hasMatch())
        << findings[0].toStdString();
    EXPECT_EQ(findings[1], file + " frmWriteFixture::cmdLawDeferred_Click() lambda at line 222 writes 法別 and no "
                                  "stale-save case runs it");
    exempt.insert(later + "\tevent", "calls the function it was handed: the fixture's deferring helper");
    findings = Findings(run, {}, {}, exempt);
    EXPECT_EQ(findings, QStringList({file + " frmWriteFixture::cmdLawDeferred_Click() lambda at line 222 writes 法別 "
                                            "and no stale-save case runs it"}))
        << findings.join(QLatin1Char('\n')).toStdString();
    exempt.insert(file + "\tfrmWriteFixture::cmdLawDeferred_Click[RunLater]", "a later save no case can wait for");
    findings = Findings(run, {}, {}, exempt);
    EXPECT_EQ(findings, QStringList()) << findings.join(QLatin1Char('\n')).toStdString();
}

// A constructor whose initialisers write is named by its name: the line tables place that code
// between the constructor's name and its body (before, it was named "(line 246)", which no line of
// writers.txt can name).
TEST_F(SuiteWriteCheckTest, NamesAConstructorWritingInItsInitialisers)
{
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp ");
    const QStringList findings = Findings([](frmWriteFixture &s) { s.cmdOpen_Click(); }, {});
    ASSERT_EQ(findings.size(), 3) << findings.join(QLatin1Char('\n')).toStdString();
    // By its signature too where the line tables give it (not where GCC inlined it into the button).
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(file) +
                                   "clsFixtureOpener::clsFixtureOpener(\\(Connection\\*\\))? writes 装具 and no "
                                   "stale-save case runs it$")
                    .match(findings[0])
                    .hasMatch())
        << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(findings.mid(1),
              QStringList({
                  file + "frmWriteFixture::cmdOpen_Click() writes 装具 and no stale-save case runs it",
                  file + "{anonymous}::MarkOnOpen(Connection*) (in writers.txt MarkOnOpen) writes 装具 and no "
                         "stale-save case runs it",
              }))
        << findings.join(QLatin1Char('\n')).toStdString();
}

// A table no case of the action looks at is said with the tests that wrote that table, not every
// test of the action.
TEST_F(SuiteWriteCheckTest, NamesTheTestsThatWroteTheTableItHolds)
{
    m_edit = [](QList<WriteLog::Write> &writes) {
        // The same action wrote 請求先 in another test too.
        for (qsizetype i = writes.size() - 1; i >= 0; --i)
            if (writes[i].Table == QStringLiteral("請求先")) {
                WriteLog::Write elsewhere = writes[i];
                elsewhere.Test = QStringLiteral("ClaimSuite.WritesTheClaim");
                writes << elsewhere;
            }
    };
    Findings(
        [](frmWriteFixture &s) {
            WriteLog::CaseScope running(QStringLiteral("Fixture_ClaimChanged"));
            s.cmdTwoTables_Click();
        },
        {FixtureCase("Fixture_ClaimChanged", "FixtureCases",
                     {"UPDATE [請求先] SET [電話] = '1' WHERE [請求先No] = 951"})});
    ASSERT_EQ(m_whole.size(), 1) << m_whole.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(m_whole[0].contains(" writes 装具 where none of its cases (Fixture_ClaimChanged) ") &&
                m_whole[0].contains("(test_app_stalesaves SuiteWriteCheckTest.NamesTheTestsThatWroteTheTableItHolds)"))
        << m_whole[0].toStdString();
    EXPECT_FALSE(m_whole[0].contains("ClaimSuite")) << m_whole[0].toStdString();
}

// A lambda the event loop runs (a timer's, a signal's through connect) is an action of its own,
// named by its line: neither the exempt button it is written in nor the covered save stands for
// it, also where the store it calls begins the transaction.
TEST_F(SuiteWriteCheckTest, NamesALambdaTheEventLoopRunsByItsLine)
{
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp");
    const auto run = [](frmWriteFixture &s) {
        {
            WriteLog::CaseScope running(QStringLiteral("Fixture_Follow"));
            s.SaveAndFollow();
        }
        s.cmdLawLater_Click();
        QCoreApplication::processEvents();
    };
    const std::vector<StaleSaveCase> cases{
        FixtureCase("Fixture_Follow", "FixtureCases", {"UPDATE [法別] SET [順番] = '9' WHERE [法別No] = 951"})};
    const QList<SuiteWrites::Registry::Covered> covered{{file, "frmWriteFixture::SaveAndFollow", {"FixtureCases"}, 1}};
    const QStringList findings =
        Findings(run, cases, covered,
                 {{file + "\tfrmWriteFixture::cmdLawLater_Click", "a button that only asks for a later save"}});
    EXPECT_EQ(findings, QStringList({
                            file + " frmWriteFixture::SaveAndFollow() lambda at line 199 writes 法別 and no "
                                   "stale-save case runs it",
                            file + " frmWriteFixture::cmdLawLater_Click() lambda at line 184 writes 法別 and no "
                                   "stale-save case runs it",
                        }))
        << findings.join(QLatin1Char('\n')).toStdString();
    // An exempt line names a lambda by its function and a word its statement alone holds before it,
    // whatever line it stands on: the timer's lambda passes; one tagging the other lambda of the
    // covered save stands not for the connection's.
    const QStringList tagged =
        Findings(run, cases, covered,
                 {{file + "\tfrmWriteFixture::cmdLawLater_Click[singleShot]", "a later save no case can wait for"},
                  {file + "\tfrmWriteFixture::SaveAndFollow[InTransaction]", "the save's own statement"}});
    EXPECT_EQ(tagged, QStringList({file + " frmWriteFixture::SaveAndFollow() lambda at line 199 writes 法別 and no "
                                          "stale-save case runs it"}))
        << tagged.join(QLatin1Char('\n')).toStdString();
}

// Every function of the program between the test and a write is held to a case that ran it: a new
// subclass's override written into a covered save's transaction, and the new button that calls
// it, are named beside the save their case ran.
TEST_F(SuiteWriteCheckTest, NamesAnOverrideAndANewCallerInsideACoveredSave)
{
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp");
    const QStringList findings = Findings(
        [](frmWriteFixture &s) {
            {
                WriteLog::CaseScope running(QStringLiteral("Fixture_Device"));
                s.cmdSaveDevice_Click();
            }
            s.cmdSaveDevicePlus_Click();
        },
        {FixtureCase("Fixture_Device", "FixtureCases", {"UPDATE [装具] SET [順番] = '9' WHERE [装具No] = 951"})},
        {{file, "clsFixtureSaver::Save", {"FixtureCases"}, 1}});
    // The override is named by its class and signature where the line tables give them (GCC names
    // code it inlined by its bare name, as the registry does a member written in its class).
    ASSERT_EQ(findings.size(), 2) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings.contains(file + " frmWriteFixture::cmdSaveDevicePlus_Click() writes 装具 and no stale-save "
                                         "case runs it"))
        << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(findings
                  .filter(QRegularExpression(
                      "^" + QRegularExpression::escape(file) +
                      " (\\{anonymous\\}::clsFixtureSaverPlus::WriteMore\\(Connection\\*\\) \\(in "
                      "writers.txt WriteMore\\)|WriteMore) writes 装具 and no stale-save case runs it$"))
                  .size(),
              1)
        << findings.join(QLatin1Char('\n')).toStdString();
    // Each says what to add, and where the house explains which.
    for (const QString &f : m_whole)
        EXPECT_TRUE(f.contains("add a case that runs it under tests/app/stalesaves") &&
                    f.contains("docs/house-checks.md"))
            << f.toStdString();
}

// A new button calling the covered delete with a read stamp it took, the delete's own case run:
// the check held the path from the delete down and passed the button; it holds every function of
// the program from the test's call down to the write, so the button is named, and an exempt line
// naming it stands for it.
TEST_F(SuiteWriteCheckTest, NamesANewCallerOfACoveredDelete)
{
    SampleEstimatesOfOneCustomer stored;
    SampleEstimate cased = MakeSampleEstimate(), other = MakeSampleEstimate();
    stored.Store(cased);
    stored.Store(other);
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixtureOther.cpp");
    const auto run = [&](frmWriteFixture &s) {
        {
            WriteLog::CaseScope running(QStringLiteral("Fixture_Delete"));
            clsReadStamp read;
            read.Take(Conn(), "SELECT * FROM [顧客見積情報] WHERE [見積ID] = " + DataAccess::Quoted(cased.Est.EstId));
            DeleteCsEstimate(Conn(), cased.Est.EstId, read, QStringLiteral("見本"));
        }
        s.cmdDeleteRead_Click(other.Est.EstId);
    };
    const std::vector<StaleSaveCase> cases{FixtureCase(
        "Fixture_Delete", "FixtureCases", {"UPDATE [顧客見積情報] SET [売掛区分] = '1' WHERE [見積ID] = '00000951'"})};
    const QList<SuiteWrites::Registry::Covered> covered{
        {"src/estimates/basCsEstimateDraft.cpp", "DeleteCsEstimate", {"FixtureCases"}, 1}};
    QStringList findings = Findings(run, cases, covered);
    ASSERT_EQ(findings.size(), 1) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].startsWith(file + " frmWriteFixture::cmdDeleteRead_Click(QString const&) writes ") &&
                findings[0].contains("顧客見積情報") && findings[0].endsWith(" and no stale-save case runs it"))
        << findings[0].toStdString();
    EXPECT_TRUE(m_whole[0].contains("add a case that runs it under tests/app/stalesaves") &&
                m_whole[0].contains("docs/house-checks.md"))
        << m_whole[0].toStdString();
    // Both estimates are gone: the button's delete went through.
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("0"));

    // An exempt line naming the caller, with its reason, stands for it.
    SampleEstimate again = MakeSampleEstimate(), more = MakeSampleEstimate();
    stored.Store(again);
    stored.Store(more);
    cased = again;
    other = more;
    findings = Findings(run, cases, covered,
                        {{file + "\tfrmWriteFixture::cmdDeleteRead_Click", "calls DeleteCsEstimate: a button of the "
                                                                           "fixture no case can open"}});
    EXPECT_EQ(findings, QStringList()) << findings.join(QLatin1Char('\n')).toStdString();
}

// An exempt line whose reason says the function writes nothing, in any of the ways a reason says
// it, is held to the log.
TEST_F(SuiteWriteCheckTest, HoldsAnExemptLineThatSaysNothingIsWrittenToTheLog)
{
    const QString file = QStringLiteral("src/fixturescreens/frmWriteFixture.cpp");
    for (const char *reason : {"runs the focus handlers of a list, no statement", "the search: stores nothing",
                               "writes no rows, reads the list again", "a look at the settings, never writes"}) {
        SCOPED_TRACE(reason);
        const QStringList findings = Findings([](frmWriteFixture &s) { s.cmdQuiet_Click(); }, {}, {},
                                              {{file + "\tfrmWriteFixture::cmdQuiet_Click", reason}});
        EXPECT_EQ(findings, QStringList({file +
                                         " frmWriteFixture::cmdQuiet_Click() writes 装具, where its exempt "
                                         "line says it writes nothing (" +
                                         reason + ")"}))
            << findings.join(QLatin1Char('\n')).toStdString();
    }
}

// A new button calling the covered delete of an estimate with a read stamp that read nothing: the
// delete would check nothing another workstation did, so it is refused before anything goes,
// naming the estimate, whatever case ran the delete; the estimate stays whole.
TEST_F(SuiteWriteCheckTest, RefusesACoveredDeleteGivenAReadStampThatReadNothing)
{
    SampleEstimate e = MakeSampleEstimate();
    StoreSampleEstimate(e);
    const QString estId = e.Est.EstId;
    const QString rows = "SELECT (SELECT COUNT(*) FROM [顧客見積情報] WHERE [見積ID] = '" + estId +
                         "') || '/' || (SELECT COUNT(*) FROM [顧客見積種目] WHERE [見積ID] = '" + estId + "')";
    const QString before = One(rows);
    ASSERT_NE(before.left(2), QStringLiteral("0/"));
    QString refusal;
    frmWriteFixture screen(Conn());
    try {
        screen.cmdDeleteUnread_Click(estId);
    } catch (const AppError &error) {
        refusal = error.Description();
    }
    EXPECT_EQ(refusal, clsReadStamp::DeleteUnreadText("見積 " + estId));
    EXPECT_EQ(One(rows), before);
}

// A stamp that read another estimate checks nothing of this one: a delete or a store over an
// estimate another workstation changed meanwhile, handed the stamp of the estimate read before,
// is refused before anything goes, naming the estimate it was asked to write; both stay as
// stored.
TEST_F(SuiteWriteCheckTest, RefusesACoveredDeleteOrStoreGivenAnotherEstimatesReadStamp)
{
    SampleEstimatesOfOneCustomer stored;
    SampleEstimate read = MakeSampleEstimate(), asked = MakeSampleEstimate();
    stored.Store(read);
    stored.Store(asked);
    const QString estId = asked.Est.EstId;
    clsCsEstimateDraft shown;
    ASSERT_TRUE(ReadStoredCsEstimate(estId, shown));
    const clsReadStamp other = CsEstimateReads(Conn(), read.Est.EstId);
    // Another workstation stores a payment on the estimate asked for.
    DataAccess::Run(Conn(), "UPDATE [顧客見積情報] SET [売掛区分] = '1' WHERE [見積ID] = " + DataAccess::Quoted(estId));
    const clsReadStamp now = CsEstimateReads(Conn(), estId);
    const clsReadStamp before = CsEstimateReads(Conn(), read.Est.EstId);

    QString refusal;
    try {
        DeleteCsEstimate(Conn(), estId, other, QStringLiteral("見本"));
    } catch (const AppError &error) {
        refusal = error.Description();
    }
    EXPECT_EQ(refusal, clsReadStamp::DeleteUnreadText(QStringLiteral("見本")));
    EXPECT_TRUE(now.ChangedKeys(Conn()).isEmpty());

    shown.Read = other;
    Msgs().ExpectMsg(901, clsReadStamp::UnreadText(CsEstimateName(shown)));
    EXPECT_FALSE(clsCsEstimateSaver(Conn()).Save(shown));
    Msgs().Verify();
    EXPECT_TRUE(now.ChangedKeys(Conn()).isEmpty());
    EXPECT_TRUE(before.ChangedKeys(Conn()).isEmpty());
}

// New callers of the covered stores over a stored estimate, each handing a read stamp that read
// nothing: the store would check nothing another workstation did, so it is refused before
// anything goes, said as a failure naming the estimate (never 「保存しました。」); every row of
// the estimate stays as stored.
TEST_F(SuiteWriteCheckTest, RefusesACoveredStoreGivenAReadStampThatReadNothing)
{
    SampleEstimate e = MakeSampleEstimate();
    StoreSampleEstimate(e);
    const QString estId = e.Est.EstId;
    clsCsEstimateDraft shown;
    ASSERT_TRUE(ReadStoredCsEstimate(estId, shown));
    const QString listed = ListedEstimateName(e.Est.EstNo, e.Cust.CustNm1);
    const struct {
        const char *what;
        QString refusal;
        std::function<bool(frmWriteFixture &)> store; // whether the store said it stored
    } cases[] = {
        {"the estimate editor's save", clsReadStamp::UnreadText(CsEstimateName(shown)),
         [&](frmWriteFixture &s) { return s.cmdSaveUnread_Click(estId); }},
        {"the ledger's save", clsReadStamp::UnreadText(listed, "売掛台帳を検索し直してから入力し直してください。"),
         [&](frmWriteFixture &) {
             clsReadStamp none;
             return SaveUrikake({{estId, "改めた装具", "", "振込", "", "Ⅰ", e.Est.EstNo, e.Cust.CustNm1}}, none);
         }},
        {"the bulk payment list's store", clsReadStamp::UnreadText(listed, clsPayListStore::kReopenAdvice),
         [&](frmWriteFixture &) {
             clsPayListStore store;
             store.Remember(clsReadStamp());
             try {
                 DataAccess::InTransaction(Conn(), [&] {
                     store.Store({{estId, e.Est.EstNo, e.Cust.CustNm1, "2026/09/01", false}}, "1");
                 });
             } catch (...) {
                 ShowError();
                 return false;
             }
             return true;
         }},
    };
    const clsReadStamp stored = CsEstimateReads(Conn(), estId);
    frmWriteFixture screen(Conn());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Msgs().ExpectMsg(901, c.refusal);
        EXPECT_FALSE(c.store(screen));
        Msgs().Verify();
        EXPECT_TRUE(stored.ChangedKeys(Conn()).isEmpty());
    }
}

// The frames as addr2line reads them under GCC and under clang (-O2 -g1) are read alike: binutils
// names the innermost code inlined at an address by the function all of it was inlined into
// (a program template's member run with a lambda, "FixtureLater<…::$_0>::event(QEvent*)"), clang
// names the functions the code was inlined into bare ("event", "cmdNewLaw_Click") and its
// standard headers by a path of its own. A lambda the program's deferring template ran is named by
// its line (the exempt button it is written in stands not for it), and a button whose call of the
// store is inlined std::invoke code is named (before, under clang the lambda passed by the
// button's exempt line, and its name was cut at the lambda: "FixtureLater<frmWriteFixture::…").
TEST_F(SuiteWriteCheckTest, ReadsClangsFramesAsGccs)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString built = QString::number(QFileInfo(program).lastModified().toMSecsSinceEpoch());
    const QString fixture = QStringLiteral(KELMORA_SOURCE_DIR "/tests/fixtures/writelog/src/fixturescreens/");
    const QString screen = fixture + "frmWriteFixture.cpp", later = fixture + "WriteFixtureLater.h";
    const QString store = QStringLiteral(KELMORA_SOURCE_DIR "/src/masters/clsInsManager.cpp");
    const auto write = [&](const QStringList &addresses) {
        return WriteLog::Write{program,
                               built,
                               "Frames.Read",
                               "",
                               "法別",
                               true,
                               true,
                               "clsInsManager::SaveData2",
                               store,
                               123,
                               "void clsInsManager::SaveData2(int32_t, const clsIns&)",
                               {},
                               addresses};
    };
    const QList<WriteLog::Write> writes{write({"a1", "a2", "-", "-", "t1"}), write({"a1", "b2", "t1"})};
    const SuiteWrites::Frame saved{store, 125, "clsInsManager::SaveData2(int, clsIns const&)"};
    const SuiteWrites::Frame test{QStringLiteral(KELMORA_SOURCE_DIR "/tests/app/stalesaves/WriteCheckTest.cpp"), 60,
                                  "SuiteWriteCheckTest_ReadsClangsFramesAsGccs_Test::TestBody()"};
    const QString gccStd = QStringLiteral("/usr/include/c++/12/bits/invoke.h");
    const QString clangStd =
        QStringLiteral("/usr/bin/../lib/gcc/x86_64-linux-gnu/12/../../../../include/c++/12/bits/invoke.h");
    const struct {
        const char *compiler;
        QList<SuiteWrites::Frame> deferred, invoked;
    } compilers[] = {
        {"gcc",
         {{screen, 227, "FixtureLater<frmWriteFixture::cmdLawDeferred_Click()::{lambda()#1}>::event(QEvent*)"},
          {later, 21, "event"}},
         {{gccStd, 61, "void std::__invoke_impl<void, void (clsInsManager::*)(int, clsIns const&)>()"},
          {gccStd, 96, "__invoke<void (clsInsManager::*)(int, clsIns const&), clsInsManager&, int, clsIns&>"},
          {screen, 50, "cmdNewLaw_Click"}}},
        {"clang",
         {{screen, 227, "FixtureLater<frmWriteFixture::cmdLawDeferred_Click()::$_0>::event(QEvent*)"},
          {later, 21, "event"}},
         {{clangStd, 61, "void std::__invoke_impl<void, void (clsInsManager::*)(int, const clsIns &)>()"},
          {clangStd, 96, "__invoke<void (clsInsManager::*)(int, clsIns const &), clsInsManager &, int, clsIns &>"},
          {screen, 50, "cmdNewLaw_Click"}}},
    };
    SuiteWrites::Registry registry =
        SuiteWrites::ReadRegistry(QStringLiteral(KELMORA_SOURCE_DIR "/tests/app/stalesaves/writers.txt"));
    registry.CoveredLines.clear();
    registry.Exempt.insert("src/fixturescreens/frmWriteFixture.cpp\tfrmWriteFixture::cmdLawDeferred_Click",
                           "a button that only asks for a later save");
    for (const auto &c : compilers) {
        SCOPED_TRACE(c.compiler);
        SuiteWrites::Places::Frames frames;
        frames[program] = {{"a1", {saved}}, {"a2", c.deferred}, {"b2", c.invoked}, {"t1", {test}}};
        SuiteWrites::Places places;
        places.Load(writes, QStringLiteral(KELMORA_SOURCE_DIR "/tests/scripts/stale_save_writers.py"), frames);
        QStringList findings = SuiteWrites::Findings(writes, registry, {}, places, {"法別"});
        for (QString &f : findings)
            f = f.section(QStringLiteral(" (test_app_stalesaves Frames.Read)"), 0, 0);
        EXPECT_EQ(findings,
                  QStringList({
                      "src/fixturescreens/WriteFixtureLater.h event writes 法別 and no stale-save case runs it",
                      "src/fixturescreens/frmWriteFixture.cpp frmWriteFixture::cmdLawDeferred_Click() lambda at line "
                      "222 writes 法別 and no stale-save case runs it",
                      "src/fixturescreens/frmWriteFixture.cpp frmWriteFixture::cmdNewLaw_Click writes 法別 and no "
                      "stale-save case runs it",
                  }))
            << findings.join(QLatin1Char('\n')).toStdString();
    }
}

// A log kept and empty is a finding, not a run that passes; so is a log whose program was built
// again since it wrote (its addresses name other code now).
TEST(SuiteWriteCheck, AnEmptyLogOrARebuiltProgramFails)
{
    EXPECT_EQ(SuiteWrites::Findings({}, {}, {}, {}, {}),
              QStringList({"the write log holds no write: the run wrote nothing into a program's database, or no test "
                           "program kept the log"}));
    const QString program = QCoreApplication::applicationFilePath();
    const QList<WriteLog::Write> writes{{program, "1", "T.T", "", "装具", true, false, "", "", 0, "", {}, {"1234"}}};
    SuiteWrites::Places places;
    places.Load(writes, QStringLiteral(KELMORA_SOURCE_DIR "/tests/scripts/stale_save_writers.py"));
    EXPECT_EQ(SuiteWrites::Findings(writes, {}, {}, places, {}),
              QStringList({program + " was built again after it wrote to the log: its writes are not read (run the "
                                     "tests again)"}));
}

} // namespace
