// Runs every registered case twice: with the other workstation's write between the screen's read
// and its save (refused, every table as the other workstation left it), and without it (stored).
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basDataAccess.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"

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

namespace {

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

TEST_P(StaleSaveTest, UnchangedElsewhereStores)
{
    const StaleSaveCase &c = GetParam();
    auto screen = c.Make();
    screen->Open(*this);
    const QString read = DatabaseText(Conn());
    screen->EditAndSave(*this, StaleSaveOutcome::Stored, c.Refusal);
    Msgs().Verify();
    EXPECT_NE(DatabaseText(Conn()), read);
}

INSTANTIATE_TEST_SUITE_P(EveryWritingScreen, StaleSaveTest, ::testing::ValuesIn(StaleSaveCases()),
                         [](const ::testing::TestParamInfo<StaleSaveCase> &info) { return info.param.Name; });

} // namespace
