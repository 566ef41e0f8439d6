// Runs every registered case twice: with the other workstation's write between the screen's read
// and its save (refused, every table as the other workstation left it), and without it (stored).
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basDataAccess.h"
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

bool RegisterStaleSaveCase(StaleSaveCase c)
{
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

bool RegisterKeptCase(StaleSaveCase c)
{
    KeptCases().push_back(std::move(c));
    return true;
}

std::vector<StaleSaveCase> EveryStaleSaveCase()
{
    std::vector<StaleSaveCase> all = StaleSaveCases();
    all.insert(all.end(), KeptCases().begin(), KeptCases().end());
    return all;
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

void ExpectRowsKept(StaleSaveFixture &fx, const QString &read, const QString &left, const QStringList &replacedTables)
{
    const QStringList lost = LinesNotKept(read, left, DatabaseText(fx.Conn()), replacedTables);
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
}

void StaleSaveScreen::ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left)
{
    ExpectRowsKept(fx, read, left);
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
        if (QFileInfo(w.File).canonicalFilePath() == m_file)
            m_tables[w.Action].insert(w.Table);
    });
}

ActionWrites::~ActionWrites() { Connection::SetWriteWatch(std::move(m_before)); }

namespace {

// The tables the other workstation writes in any case of the screen whose save runs action:
// where that save is checked against a change made elsewhere.
QSet<QString> LookedAt(const std::vector<StaleSaveCase> &cases, const QString &screen, const QString &action)
{
    static const QRegularExpression table(
        QStringLiteral("(?:UPDATE|INSERT\\s+INTO|DELETE\\s+FROM)\\s+\\[?([^\\]\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> looked;
    for (const StaleSaveCase &c : cases) {
        if (StaleSaveScreenOf(c) != screen || c.Make()->Action() != action)
            continue;
        for (const QString &sql : c.Elsewhere)
            for (auto m = table.globalMatch(sql); m.hasNext();)
                looked.insert(m.next().captured(1));
    }
    return looked;
}

// Tables a save writes that hold nothing a screen read: the numbering table (a number is drawn
// inside the save that uses it).
const QSet<QString> kNothingRead = {QStringLiteral("採番")};

// Masters a screen's save registers what the clerk typed in (AutoSave): the code is looked up
// inside the save's own transaction and the row found there is written (its order, or a new
// row), so nothing written was read by the screen before.
const QMap<QString, QSet<QString>> kRegisteredTyped = {
    {QStringLiteral("CustomerEditor"), {QStringLiteral("都道府県")}},
    {QStringLiteral("EstimateEditor"),
     {QStringLiteral("主治医"), QStringLiteral("受注先"), QStringLiteral("法別請求対応"), QStringLiteral("製作担当者"),
      QStringLiteral("請求先"), QStringLiteral("都道府県")}},
};

} // namespace

QStringList UnlookedWrites(const std::vector<StaleSaveCase> &cases, const QString &screen,
                           const QMap<QString, QSet<QString>> &written)
{
    QStringList findings;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        QStringList unlooked = (it.value() - kNothingRead - kRegisteredTyped.value(screen)).values();
        if (it.key().isEmpty()) {
            unlooked.sort();
            if (!unlooked.isEmpty())
                findings << QStringLiteral("a save of %1 writes %2 outside any transaction")
                                .arg(screen, unlooked.join(QStringLiteral(", ")));
            continue;
        }
        unlooked = (QSet<QString>(unlooked.begin(), unlooked.end()) - LookedAt(cases, screen, it.key())).values();
        unlooked.sort();
        if (!unlooked.isEmpty())
            findings << QStringLiteral("%1 on %2 writes %3 where no case of that action changes a row elsewhere")
                            .arg(it.key(), screen, unlooked.join(QStringLiteral(", ")));
    }
    return findings;
}

QSet<QString> WriterRegistry(const QString &file)
{
    QSet<QString> lines;
    QFile registry(file);
    if (!registry.open(QIODevice::ReadOnly))
        return lines;
    for (const QString &line : QString::fromUtf8(registry.readAll()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() < 3 || parts[0].startsWith(QLatin1Char('#')))
            continue;
        if (parts[0] == QLatin1String("runner"))
            lines.insert(parts[1] + QStringLiteral("\t*"));
        else if (parts[0] != QLatin1String("ignore"))
            lines.insert(parts[1] + QLatin1Char('\t') + parts[2]);
    }
    return lines;
}

QStringList ActionsWithoutCase(const std::vector<StaleSaveCase> &cases, const QSet<QString> &registry,
                               const QMap<QString, WriteLog::Action> &written)
{
    QSet<QString> run;
    for (const StaleSaveCase &c : cases)
        run.insert(c.Make()->Action());
    QStringList findings;
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const QString &file = it.value().File;
        // The registry names a function of an anonymous namespace as its file defines it.
        const QString defined = QString(it.key()).remove(QStringLiteral("{anonymous}::"));
        if (run.contains(it.key()) || registry.contains(file + QLatin1Char('\t') + defined) ||
            registry.contains(file + QStringLiteral("\t*")))
            continue;
        QStringList tables = it.value().Tables.values();
        tables.sort();
        findings << QStringLiteral("%1 (%2) writes %3 and no stale-save case runs it")
                        .arg(it.key(), file, tables.join(QStringLiteral(", ")));
    }
    return findings;
}

namespace {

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
    screen->EditAndSave(*this, StaleSaveOutcome::Refused, c.Refusal);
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
    QMap<QString, QSet<QString>> written;
    {
        ActionWrites noted(DbPath());
        screen->EditAndSave(*this, StaleSaveOutcome::Stored, c.Refusal);
        written = WithoutWorkTables(noted.Tables(), Conn());
    }
    Msgs().Verify();
    EXPECT_NE(DatabaseText(Conn()), read);
    EXPECT_TRUE(written.contains(screen->Action()))
        << "the save runs " << QStringList(written.keys()).join(QStringLiteral(", ")).toStdString() << ", not "
        << screen->Action().toStdString();
    const QStringList findings = UnlookedWrites(EveryStaleSaveCase(), StaleSaveScreenOf(c), written);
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
    QMap<QString, QSet<QString>> written;
    {
        ActionWrites noted(DbPath());
        screen->EditAndSave(*this, StaleSaveOutcome::Kept, 0);
        written = WithoutWorkTables(noted.Tables(), Conn());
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
    const QStringList findings = UnlookedWrites(EveryStaleSaveCase(), StaleSaveScreenOf(c), written);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKeepingAction, StaleSaveKeptTest, ::testing::ValuesIn(KeptCases()),
                         [](const ::testing::TestParamInfo<StaleSaveCase> &info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(EveryWritingScreen, StaleSaveTest, ::testing::ValuesIn(StaleSaveCases()),
                         [](const ::testing::TestParamInfo<StaleSaveCase> &info) { return info.param.Name; });

// After the whole run (the cleanup of the write log's fixture, tests/CMakeLists.txt): every user
// action any test program ran that wrote the program's database has a case here.
TEST(StaleSaveSuiteWrites, EveryActionThatWroteHasACase)
{
    const QString folder = qEnvironmentVariable("KELMORA_WRITE_LOG");
    if (qEnvironmentVariableIsEmpty("KELMORA_WRITE_LOG_CHECK") || folder.isEmpty())
        GTEST_SKIP() << "run after the others when the run keeps a write log (KELMORA_WRITE_LOG)";
    const QMap<QString, WriteLog::Action> written = WriteLog::Read(folder);
    // (A run of tests that write nothing, ctest -R: nothing to check.)
    if (written.isEmpty())
        GTEST_SKIP() << "nothing in the write log of " << folder.toStdString();
    const QSet<QString> registry =
        WriterRegistry(QStringLiteral(KELMORA_SOURCE_DIR "/tests/app/stalesaves/writers.txt"));
    ASSERT_FALSE(registry.isEmpty());
    const QStringList findings = ActionsWithoutCase(EveryStaleSaveCase(), registry, written);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
