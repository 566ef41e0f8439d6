// The claims of many estimates read at once and found by 見積ID.
#include "support/app/ListFixture.h"

#include "platform/db/Connection.h"
#include "reports/ClaimSlots.h"

namespace {

using ClaimsByEstimateTest = ListFixture;

// An estimate's claims are found in 請求No order whether the estimates are asked for in 見積ID
// order (as the ledger walks them), backwards, again or not at all; 見積ID sort as texts ("10"
// before "9"), whatever their characters.
TEST_F(ClaimsByEstimateTest, FindsEachEstimatesClaimsInAnyOrder)
{
    Conn()->Execute(QStringLiteral("DELETE FROM [顧客見積請求]"));
    const QList<std::pair<QString, int>> rows{{"9", 1},  {"10", 2},  {"10", 1},          {"甲", 3},
                                              {"甲", 1}, {"甲", 2},  {"0000000001", 1}, {"ｱ", 1}};
    for (const auto &[id, no] : rows)
        Conn()->Execute(QStringLiteral("INSERT INTO [顧客見積請求] ([見積ID],[請求No]) VALUES ('%1',%2)").arg(id).arg(no));

    const ClaimsByEstimate claims{QString()};
    const auto of = [&](const QString &id) {
        QStringList found;
        for (const clsCsEstAsk &c : claims.Of(id))
            found << c.EstId + "/" + c.AskNo;
        return found.join(',');
    };
    const QList<std::pair<QString, QString>> asked{
        {"0000000001", "0000000001/1"}, {"10", "10/1,10/2"}, {"9", "9/1"}, {"ｱ", "ｱ/1"},
        {"甲", "甲/1,甲/2,甲/3"},       {"10", "10/1,10/2"}, {"ｱ", "ｱ/1"}, {"9", "9/1"},
        {"0000000001", "0000000001/1"}, {"11", ""},          {"", ""},     {"乙", ""},
        {"0000000002", ""},             {"甲", "甲/1,甲/2,甲/3"},
    };
    for (const auto &[id, expected] : asked)
        EXPECT_EQ(of(id), expected) << qPrintable(id);

    const ClaimsByEstimate none{QStringLiteral("[見積ID] = 'x'")};
    EXPECT_TRUE(none.Of(QStringLiteral("9")).empty());
}

} // namespace
