// Runs every registered case twice: with the other workstation's write between the screen's read
// and its save (refused, every table as the other workstation left it), and without it (stored).
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basDataAccess.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

namespace {

// The tables a connection writes while the object lives, as the engine reports every row it
// inserts, updates or deletes.
class WrittenTables {
public:
    explicit WrittenTables(Connection *conn) : m_handle(conn->Handle())
    {
        sqlite3_update_hook(m_handle, &WrittenTables::Note, this);
    }
    ~WrittenTables() { sqlite3_update_hook(m_handle, nullptr, nullptr); }
    WrittenTables(const WrittenTables &) = delete;
    WrittenTables &operator=(const WrittenTables &) = delete;
    const QSet<QString> &Tables() const { return m_tables; }

private:
    static void Note(void *self, int, const char *, const char *table, sqlite3_int64)
    {
        static_cast<WrittenTables *>(self)->m_tables.insert(QString::fromUtf8(table));
    }
    sqlite3 *m_handle;
    QSet<QString> m_tables;
};

// A screen's cases by their name's first part ("PrefectureList" of "PrefectureList_RowDeleted").
QString ScreenOf(const StaleSaveCase &c)
{
    const QString name = QString::fromStdString(c.Name);
    return name.section(QLatin1Char('_'), 0, 0);
}

// The tables the other workstation writes in any case of the screen: where a save of that screen
// is checked against a change made elsewhere.
QSet<QString> LookedAt(const QString &screen)
{
    static const QRegularExpression table(
        QStringLiteral("(?:UPDATE|INSERT\\s+INTO|DELETE\\s+FROM)\\s+\\[?([^\\]\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> looked;
    for (const StaleSaveCase &c : StaleSaveCases()) {
        if (ScreenOf(c) != screen)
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

class StaleSaveTest : public StaleSaveFixture, public ::testing::WithParamInterface<StaleSaveCase> {};

TEST_P(StaleSaveTest, ChangedElsewhereStoresNothing)
{
    const StaleSaveCase &c = GetParam();
    auto screen = c.Make();
    screen->Open(*this);
    OnSecondWorkstation(DbPath(), c.Elsewhere);
    const QString stored = DatabaseText(Conn());
    screen->EditAndSave(*this, StaleSaveOutcome::Refused, c.Refusal);
    Msgs().Verify();
    EXPECT_EQ(DatabaseText(Conn()), stored);
}

// The same change stores when nothing changed elsewhere; and every table it writes is one that a
// case of the screen changes elsewhere (so that a change there is shown to be refused).
TEST_P(StaleSaveTest, UnchangedElsewhereStores)
{
    const StaleSaveCase &c = GetParam();
    auto screen = c.Make();
    screen->Open(*this);
    const QString read = DatabaseText(Conn());
    QSet<QString> written;
    {
        WrittenTables noted(Conn());
        screen->EditAndSave(*this, StaleSaveOutcome::Stored, c.Refusal);
        written = noted.Tables();
    }
    Msgs().Verify();
    EXPECT_NE(DatabaseText(Conn()), read);
    QStringList unlooked =
        (written - LookedAt(ScreenOf(c)) - kNothingRead - kRegisteredTyped.value(ScreenOf(c))).values();
    unlooked.sort();
    EXPECT_TRUE(unlooked.isEmpty()) << "the save of " << ScreenOf(c).toStdString() << " writes "
                                    << unlooked.join(QStringLiteral(", ")).toStdString()
                                    << " where no case of that screen changes a row elsewhere";
}

INSTANTIATE_TEST_SUITE_P(EveryWritingScreen, StaleSaveTest, ::testing::ValuesIn(StaleSaveCases()),
                         [](const ::testing::TestParamInfo<StaleSaveCase> &info) { return info.param.Name; });

} // namespace
