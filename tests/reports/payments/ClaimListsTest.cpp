// The claims read alongside estimates met in 見積ID order.
#include "support/app/ListFixture.h"

#include "platform/db/Connection.h"
#include "reports/rows/ClaimSlots.h"

namespace {

class ClaimListsTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // 見積ID sort as texts ("10" before "9"), whatever their characters.
        Conn()->Execute(QStringLiteral("DELETE FROM [顧客見積請求]"));
        const QList<std::pair<QString, int>> rows{{"9", 1},  {"10", 2}, {"10", 1},         {"甲", 3},
                                                  {"甲", 1}, {"甲", 2}, {"0000000001", 1}, {"ｱ", 1}};
        for (const auto &[id, no] : rows)
            Conn()->Execute(
                QStringLiteral("INSERT INTO [顧客見積請求] ([見積ID],[請求No]) VALUES ('%1',%2)").arg(id).arg(no));
    }

    // The claims found, as "見積ID/請求No" in the order given.
    static QString Found(Claims claims)
    {
        QStringList found;
        for (const clsCsEstAsk &c : claims)
            found << c.EstId + "/" + c.AskNo;
        return found.join(',');
    }
};

// Walked in 見積ID order, each estimate gets its own claims: those of estimates not asked for
// (before the first, between two, after the last) are passed over, an estimate without claims
// gets none, and the claims end with the condition's.
TEST_F(ClaimListsTest, WalkGivesEachEstimateMetInOrderItsClaims)
{
    ClaimWalk walk{QString()};
    const QList<std::pair<QString, QString>> asked{
        {"0", ""},    {"10", "10/1,10/2"},      {"10", "10/1,10/2"}, {"11", ""},
        {"9", "9/1"}, {"甲", "甲/1,甲/2,甲/3"}, {"乙", ""},
    };
    for (const auto &[id, expected] : asked)
        EXPECT_EQ(Found(walk.Of(id)), expected) << qPrintable(id);

    ClaimWalk some{QStringLiteral("[見積ID] IN ('9', 'ｱ')")};
    EXPECT_EQ(Found(some.Of(QStringLiteral("10"))), QString());
    EXPECT_EQ(Found(some.Of(QStringLiteral("9"))), QStringLiteral("9/1"));
    EXPECT_EQ(Found(some.Of(QStringLiteral("ｱ"))), QStringLiteral("ｱ/1"));
    EXPECT_EQ(Found(some.Of(QStringLiteral("甲"))), QString());
}

} // namespace
