// Runs every registered case twice: with the other workstation's write between the screen's read
// and its save (refused, every table as the other workstation left it), and without it (stored).
#include "app/stalesaves/StaleSaveCase.h"

#include "app/stalesaves/SuiteWrites.h"
#include "core/DatabaseInstaller.h"
#include "core/basDataAccess.h"
#include "core/basMessage.h"
#include "platform/db/DatabaseFile.h"
#include "support/WriteLog.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

std::vector<StaleSaveCase> &StaleSaveCases()
{
    static std::vector<StaleSaveCase> cases;
    return cases;
}

namespace {

// The case file a case's source is, as the registry names it: "LedgerCases".
std::string CaseFileOf(const char *file) { return QFileInfo(QString::fromUtf8(file)).completeBaseName().toStdString(); }

} // namespace

bool RegisterStaleSaveCase(StaleSaveCase c, const char *file)
{
    c.File = CaseFileOf(file);
    StaleSaveCases().push_back(std::move(c));
    return true;
}

void StaleSaveFixture::Exec(const QStringList &statements)
{
    for (const QString &sql : statements)
        Conn()->Execute(sql);
}

QString StaleSaveFixture::One(const QString &sql)
{
    Recordset rs = Conn()->OpenRecordset(sql);
    return rs.Eof() ? QString() : rs.Fields(0).Value();
}

std::vector<StaleSaveCase> &KeptCases()
{
    static std::vector<StaleSaveCase> cases;
    return cases;
}

bool RegisterKeptCase(StaleSaveCase c, const char *file)
{
    c.File = CaseFileOf(file);
    KeptCases().push_back(std::move(c));
    return true;
}

std::vector<StaleSaveCase> EveryStaleSaveCase()
{
    std::vector<StaleSaveCase> all = StaleSaveCases();
    all.insert(all.end(), KeptCases().begin(), KeptCases().end());
    return all;
}

void ExpectSaveQuestion(StaleSaveFixture &fx, const QString &subject)
{
    fx.Msgs().ExpectMsg(201, subject + QStringLiteral("は変更されています。保存しますか？"), vbYes);
}

void CloseToSave(QWidget *form, StaleSaveOutcome outcome, QAbstractButton *closeButton)
{
    if (closeButton)
        closeButton->click();
    else
        EXPECT_EQ(form->close(), outcome != StaleSaveOutcome::Refused);
    EXPECT_EQ(form->isVisible(), outcome == StaleSaveOutcome::Refused);
}

QStringList LinesNotKept(const QString &read, const QString &left, const QString &after,
                         const QStringList &replacedTables)
{
    // The table of each line: the "[name]" line heading its rows.
    const auto tableOf = [](const QString &text) {
        QHash<QString, QString> table;
        QString current;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
                current = line.mid(1, line.size() - 2);
            else
                table.insert(line, current);
        }
        return table;
    };
    const QHash<QString, QString> tablesRead = tableOf(read), tablesLeft = tableOf(left);
    const QStringList afterLines = after.split(QLatin1Char('\n'));
    const QSet<QString> now(afterLines.begin(), afterLines.end());
    QStringList lost;
    for (const QString &changed : ChangedRowLines(read, left)) {
        const QString line = changed.mid(1);
        const bool added = changed.startsWith(QLatin1Char('+'));
        if (replacedTables.contains(added ? tablesLeft.value(line) : tablesRead.value(line)))
            continue;
        if (added != now.contains(line))
            lost << (added ? QStringLiteral("gone: ") : QStringLiteral("back: ")) + line;
    }
    return lost;
}

void StaleSaveScreen::ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left)
{
    const QStringList lost = LinesNotKept(read, left, DatabaseText(fx.Conn()), Replaced());
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
}

QString StaleSaveScreenOf(const StaleSaveCase &c)
{
    const QString name = QString::fromStdString(c.Name);
    return name.section(QLatin1Char('_'), 0, 0);
}

ActionWrites::ActionWrites(const QString &dbPath) : m_file(QFileInfo(dbPath).canonicalFilePath())
{
    // The watch set before (the whole run's write log) is told too, and put back at the end.
    m_before = Connection::SetWriteWatch([this](const Connection::Write &w) {
        if (m_before)
            m_before(w);
        if (w.Table == QLatin1String("*") || QFileInfo(w.File).canonicalFilePath() != m_file)
            return;
        m_tables[w.Action].insert(w.Table);
        if (!w.ReadBefore.contains(w.Table))
            m_unread[w.Action].insert(w.Table);
    });
}

QMap<QString, QSet<QString>> ActionWrites::ReadFirst() const
{
    QMap<QString, QSet<QString>> read;
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it)
        if (!it.key().isEmpty())
            read.insert(it.key(), it.value() - m_unread.value(it.key()));
    return read;
}

ActionWrites::~ActionWrites() { Connection::SetWriteWatch(std::move(m_before)); }

QSet<QString> TablesLookedAt(const StaleSaveCase &c)
{
    static const QRegularExpression table(
        QStringLiteral("(?:UPDATE|INSERT\\s+INTO|DELETE\\s+FROM)\\s+\\[?([^\\]\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> looked;
    for (const QString &sql : c.Elsewhere)
        for (auto m = table.globalMatch(sql); m.hasNext();)
            looked.insert(m.next().captured(1));
    const QStringList replaced = c.Make()->Replaced();
    return looked + QSet<QString>(replaced.begin(), replaced.end());
}

QStringList UnlookedWrites(const std::vector<StaleSaveCase> &cases, const QString &screen,
                           const QMap<QString, QSet<QString>> &written, const QMap<QString, QSet<QString>> &readFirst)
{
    QStringList findings;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (it.key().isEmpty()) {
            QStringList unlooked = it.value().values();
            unlooked.sort();
            if (!unlooked.isEmpty())
                findings << QStringLiteral("a save of %1 writes %2 outside any transaction")
                                .arg(screen, unlooked.join(QStringLiteral(", ")));
            continue;
        }
        // The tables any case of the screen whose save runs the action looks at.
        QSet<QString> looked = readFirst.value(it.key());
        for (const StaleSaveCase &c : cases)
            if (StaleSaveScreenOf(c) == screen && c.Make()->Action() == it.key())
                looked |= TablesLookedAt(c);
        QStringList unlooked = (it.value() - looked).values();
        unlooked.sort();
        if (!unlooked.isEmpty())
            findings << QStringLiteral("%1 on %2 writes %3 where no case of that action changes a row elsewhere")
                            .arg(it.key(), screen, unlooked.join(QStringLiteral(", ")));
    }
    return findings;
}

namespace {

// The tables of the installed database.
QSet<QString> InstalledTables()
{
    QSet<QString> tables;
    for (const DatabaseFile::TableColumns &t : DatabaseFile::SchemaOfScript(DatabaseInstaller::InstalledScript()))
        tables.insert(t.Table);
    return tables;
}

// Leaves out the tables an action made and dropped again inside its own transaction (the price
// revision's work tables): no other workstation ever saw them.
QMap<QString, QSet<QString>> WithoutWorkTables(QMap<QString, QSet<QString>> written, Connection *conn)
{
    const QStringList tables = conn->Tables();
    const QSet<QString> there(tables.begin(), tables.end());
    for (auto it = written.begin(); it != written.end(); ++it)
        it.value() &= there;
    return written;
}

class StaleSaveTest : public StaleSaveFixture, public ::testing::WithParamInterface<StaleSaveCase> {};

TEST_P(StaleSaveTest, ChangedElsewhereStoresNothing)
{
    const StaleSaveCase &c = GetParam();
    auto screen = c.Make();
    screen->Open(*this);
    screen->TypeAside(*this);
    OnSecondWorkstation(DbPath(), c.Elsewhere);
    const QString stored = DatabaseText(Conn());
    {
        WriteLog::CaseScope running(QString::fromStdString(c.Name));
        screen->EditAndSave(*this, StaleSaveOutcome::Refused, c.Refusal);
    }
    Msgs().Verify();
    EXPECT_EQ(DatabaseText(Conn()), stored);
    screen->ExpectTypingKept(*this);
}

// The same change stores when nothing changed elsewhere, through the action the case names; and
// every table the save writes is one that a case of that screen and action changes elsewhere (so
// that a change there is shown to be refused).
TEST_P(StaleSaveTest, UnchangedElsewhereStores)
{
    const StaleSaveCase &c = GetParam();
    auto screen = c.Make();
    screen->Open(*this);
    const QString read = DatabaseText(Conn());
    QMap<QString, QSet<QString>> written, readFirst;
    {
        ActionWrites noted(DbPath());
        WriteLog::CaseScope running(QString::fromStdString(c.Name));
        screen->EditAndSave(*this, StaleSaveOutcome::Stored, c.Refusal);
        written = WithoutWorkTables(noted.Tables(), Conn());
        readFirst = noted.ReadFirst();
    }
    Msgs().Verify();
    EXPECT_NE(DatabaseText(Conn()), read);
    EXPECT_TRUE(written.contains(screen->Action()))
        << "the save runs " << QStringList(written.keys()).join(QStringLiteral(", ")).toStdString() << ", not "
        << screen->Action().toStdString();
    const QStringList findings = UnlookedWrites(EveryStaleSaveCase(), StaleSaveScreenOf(c), written, readFirst);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

class StaleSaveKeptTest : public StaleSaveFixture, public ::testing::WithParamInterface<StaleSaveCase> {};

// An action that reads nothing it writes over, run after the other workstation wrote rows of the
// tables it writes: those rows are kept (or what the action makes is made from them), and every
// table the action writes is one a case of that action has the other workstation write.
TEST_P(StaleSaveKeptTest, ChangedElsewhereIsKept)
{
    const StaleSaveCase &c = GetParam();
    auto screen = c.Make();
    screen->Open(*this);
    const QString read = DatabaseText(Conn());
    OnSecondWorkstation(DbPath(), c.Elsewhere);
    const QString left = DatabaseText(Conn());
    ASSERT_NE(left, read) << "the other workstation changed nothing";
    QMap<QString, QSet<QString>> written, readFirst;
    {
        ActionWrites noted(DbPath());
        WriteLog::CaseScope running(QString::fromStdString(c.Name));
        screen->EditAndSave(*this, StaleSaveOutcome::Kept, 0);
        written = WithoutWorkTables(noted.Tables(), Conn());
        readFirst = noted.ReadFirst();
    }
    Msgs().Verify();
    EXPECT_EQ(Conn()->TransLevel(), 0);
    screen->ExpectKept(*this, read, left);
    if (screen->WritesRows())
        EXPECT_TRUE(written.contains(screen->Action()))
            << "the action runs " << QStringList(written.keys()).join(QStringLiteral(", ")).toStdString() << ", not "
            << screen->Action().toStdString();
    else
        EXPECT_FALSE(written.contains(screen->Action()));
    const QStringList findings = UnlookedWrites(EveryStaleSaveCase(), StaleSaveScreenOf(c), written, readFirst);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKeepingAction, StaleSaveKeptTest, ::testing::ValuesIn(KeptCases()),
                         [](const ::testing::TestParamInfo<StaleSaveCase> &info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(EveryWritingScreen, StaleSaveTest, ::testing::ValuesIn(StaleSaveCases()),
                         [](const ::testing::TestParamInfo<StaleSaveCase> &info) { return info.param.Name; });

// After the whole run (the cleanup of the write log's fixture, tests/CMakeLists.txt): every
// action of the program any test program ran that wrote the program's database has a case here
// that runs it and looks at every table it wrote (SuiteWrites.h says what is checked). A run that
// keeps the log has written something; a log with nothing in it fails.
TEST(StaleSaveSuiteWrites, EveryActionThatWroteHasACase)
{
    const QString folder = qEnvironmentVariable("KELMORA_WRITE_LOG");
    if (qEnvironmentVariableIsEmpty("KELMORA_WRITE_LOG_CHECK") || folder.isEmpty())
        GTEST_SKIP() << "run after the others when the run keeps a write log (KELMORA_WRITE_LOG)";
    int unread = 0;
    const QList<WriteLog::Write> writes = WriteLog::Read(folder, &unread);
    EXPECT_EQ(unread, 0) << "lines of the write log in " << folder.toStdString() << " do not read as writes";
    const SuiteWrites::Registry registry =
        SuiteWrites::ReadRegistry(QStringLiteral(KELMORA_SOURCE_DIR "/tests/app/stalesaves/writers.txt"));
    ASSERT_FALSE(registry.Stores.isEmpty());
    SuiteWrites::Places places;
    places.Load(writes, QStringLiteral(KELMORA_SOURCE_DIR "/tests/scripts/stale_save_writers.py"));
    const QStringList findings =
        SuiteWrites::Findings(writes, registry, EveryStaleSaveCase(), places, InstalledTables());
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " finding(s) in the write log of " << folder.toStdString()
                                    << ":\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
