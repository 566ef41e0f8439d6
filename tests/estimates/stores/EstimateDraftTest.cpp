// The customer estimate draft without widgets: the stage and the completion dates that the dates
// and claims give, and a stored estimate read back into a draft with its items in rows 1 to n and
// their lines following them.
#include "EstimateStoreFixture.h"

#include "estimates/basCsEstimateDraft.h"
#include "support/app/EstimateFixture.h"

#include <utility>
#include <vector>

namespace {

class EstimateDraftTest : public EstimateStoreFixture {};

using DateField = QString clsCsEstimate::*;

clsCsEstimateDraft DraftOf(const std::vector<std::pair<DateField, QString>> &dates, const QStringList &payDates)
{
    clsCsEstimateDraft d;
    for (const auto &[field, value] : dates)
        d.Header.*field = value;
    for (const QString &pay : payDates) {
        clsCsEstAsk claim;
        claim.PayDate = pay;
        d.Claims << claim;
    }
    return d;
}

// The last stage given decides whatever the order the dates were typed in; planned dates never
// count; every claim paid makes the estimate 入金済 (1), a draft without claims never is.
TEST(EstimateDraftStage, FollowsTheLastStageGivenThenThePayments)
{
    const QString day = QStringLiteral("2024/04/01 00:00:00");
    struct Case {
        const char *name;
        std::vector<std::pair<DateField, QString>> dates;
        QStringList payDates;
        int32_t stage;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 9},
        {"received", {{&clsCsEstimate::RecvDate, day}}, {}, 8},
        {"estimated", {{&clsCsEstimate::RecvDate, day}, {&clsCsEstimate::EstDate, day}}, {}, 7},
        {"ticket", {{&clsCsEstimate::TickRsvDate, day}}, {}, 6},
        {"cast before reception", {{&clsCsEstimate::PickPtnDate, day}, {&clsCsEstimate::RecvDate, ""}}, {}, 5},
        {"fitted", {{&clsCsEstimate::TmpSetFinDate, day}}, {}, 4},
        {"completed", {{&clsCsEstimate::CmpltFinDate, day}, {&clsCsEstimate::RecvDate, day}}, {}, 3},
        {"delivered", {{&clsCsEstimate::DelvFinDate, day}, {&clsCsEstimate::PickPtnDate, day}}, {}, 2},
        {"planned dates only",
         {{&clsCsEstimate::TmpSetPlnDate, day},
          {&clsCsEstimate::CmpltPlnDate, day},
          {&clsCsEstimate::DelvPlnDate, day},
          {&clsCsEstimate::AskFinDate, day},
          {&clsCsEstimate::PayInFinDate, day}},
         {},
         9},
        {"every claim paid", {{&clsCsEstimate::RecvDate, day}}, {"2024/05/01", "2024/05/02"}, 1},
        {"paid without any date", {}, {"2024/05/01"}, 1},
        {"one claim unpaid", {{&clsCsEstimate::DelvFinDate, day}}, {"2024/05/01", ""}, 2},
    };
    for (const Case &c : cases) {
        clsCsEstimateDraft d = DraftOf(c.dates, c.payDates);
        EXPECT_EQ(CsEstimateStage(d), c.stage) << c.name;
        CompleteCsEstimateHeader(d);
        EXPECT_EQ(d.Header.ProcKbnNo, QString::number(c.stage)) << c.name;
    }
}

// 請求実績日 and 入金実績日 left empty take the latest date of the claims once every claim has one;
// a date typed stays as typed.
TEST(EstimateDraftStage, EmptyCompletionDatesFollowTheClaims)
{
    const auto claims = [](std::initializer_list<std::pair<const char *, const char *>> dates) {
        clsCsEstimateDraft d;
        for (const auto &[asked, paid] : dates) {
            clsCsEstAsk claim;
            claim.AskPrtDate = QString::fromUtf8(asked);
            claim.PayDate = QString::fromUtf8(paid);
            d.Claims << claim;
        }
        return d;
    };
    clsCsEstimateDraft d = claims({{"2024/05/10", "2024/06/01"}, {"2024/05/12", "2024/05/30"}});
    CompleteCsEstimateHeader(d);
    EXPECT_EQ(d.Header.AskFinDate, "2024/05/12");
    EXPECT_EQ(d.Header.PayInFinDate, "2024/06/01");

    d = claims({{"2024/05/10", ""}, {"2024/05/12", "2024/05/30"}});
    CompleteCsEstimateHeader(d);
    EXPECT_EQ(d.Header.AskFinDate, "2024/05/12");
    EXPECT_EQ(d.Header.PayInFinDate, "");

    d = claims({{"2024/05/10", "2024/06/01"}});
    d.Header.AskFinDate = QStringLiteral("2024/04/30 00:00:00");
    d.Header.PayInFinDate = QStringLiteral("2024/07/01 00:00:00");
    CompleteCsEstimateHeader(d);
    EXPECT_EQ(d.Header.AskFinDate, "2024/04/30 00:00:00");
    EXPECT_EQ(d.Header.PayInFinDate, "2024/07/01 00:00:00");

    d = claims({});
    CompleteCsEstimateHeader(d);
    EXPECT_EQ(d.Header.AskFinDate, "");
    EXPECT_EQ(d.Header.PayInFinDate, "");
}

// Which stored claim each billing row is (SameClaims): the one match the print tab lines the claim
// rows up by and the save keeps, asks about and drops the stored claims by: the claim a row
// carries first, while the row is its payer; a row that carries none takes a claim no row carries.
// A claim is written "row:法別No:請求先No:請求先", row the 請求No the billing row was read with
// (below 0 a number of the row's own). Stored: 社保 by the party No 1, 生活保護 by No 2 and 自己負担
// 見本 太郎 by name.
TEST(EstimateDraftClaims, EachRowIsTheStoredClaimOfItsPayer)
{
    const auto claims = [](const QStringList &texts) {
        QList<clsCsEstAsk> out;
        for (const QString &text : texts) {
            const QStringList f = text.split(':');
            clsCsEstAsk a;
            a.AskNo = f[0];
            a.InsNo = f[1];
            a.ClaimNo = f[2];
            a.ClaimNm = f[3];
            out << a;
        }
        return out;
    };
    const QString social = QStringLiteral("1:1:1:架空市社会保険事務所"),
                  welfare = QStringLiteral("2:10:2:架空市福祉事務所");
    const QList<clsCsEstAsk> stored = claims({social, welfare, "3:99:0:見本 太郎"});
    const struct {
        const char *name;
        QStringList rows;
        QList<qsizetype> same;
    } cases[] = {
        {"as read", {social, welfare, "3:99:0:見本 太郎"}, {0, 1, 2}},
        {"the payers moved to other rows", {"-1:99:0:見本 太郎", social}, {2, 0}},
        {"a self-paying name corrected on its own row", {social, welfare, "3:99:0:見本 花子"}, {0, 1, 2}},
        {"its row emptied, the name read typed back", {social, welfare, "-1:99:0:見本 太郎"}, {0, 1, 2}},
        {"its row emptied, the corrected name typed back", {social, welfare, "-1:99:0:見本 花子"}, {0, 1, -1}},
        // The row's own claim decides first, whichever row is above.
        {"the name read in another row while its own shows the correction",
         {social, welfare, "3:99:0:見本 花子", "-1:99:0:見本 太郎"},
         {0, 1, 2, -1}},
        {"the name read in a row above while its own shows the correction",
         {"-1:99:0:見本 太郎", social, "3:99:0:見本 花子"},
         {-1, 0, 2}},
        {"a party's code in another row while its own name is typed over",
         {"-1:1:1:架空市社会保険事務所", "1:1:1:架空市社会保険事務所（東）", welfare},
         {-1, 0, 1}},
        {"a second party's name typed over the party's code, the stored name in another row",
         {"1:1:1:第二社会保険事務所", "-1:1:5:架空市社会保険事務所"},
         {0, -1}},
        {"the party's row given another party's code: its claim free for a row that carries none",
         {"1:1:5:第二社会保険事務所", "-1:1:1:架空市社会保険事務所"},
         {-1, 0}},
        {"a row ended and filled again with the name another row corrected away",
         {social, welfare, "3:99:0:見本 花子", "-2:99:0:見本 太郎", "-3:99:0:見本 太郎"},
         {0, 1, 2, -1, -1}},
        {"a party's name typed over, its code left", {"1:1:1:架空市社会保険事務所（東）", welfare}, {0, 1}},
        {"another party of the same 法別", {"1:1:5:第二社会保険事務所", welfare}, {-1, 1}},
        {"the party's code under another 法別", {"1:3:1:架空市社会保険事務所", welfare}, {-1, 1}},
        {"F0001 over the self-paying party", {social, welfare, "3:99:2:架空市福祉事務所"}, {0, 1, -1}},
        // A party of the master is its number, whatever its name: never a claim of a name, nor of
        // another party of that name.
        {"F0001 with the self-paying name typed back", {social, "3:99:2:見本 太郎"}, {0, -1}},
        {"another party named as the party, in its row", {"1:1:5:架空市社会保険事務所", welfare}, {-1, 1}},
        {"another party named as the party in a row that carries none, the party's row emptied",
         {welfare, "-1:1:5:架空市社会保険事務所"},
         {1, -1}},
        {"the party's code cleared, its name left", {"1:1::架空市社会保険事務所", welfare}, {-1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameClaims(stored, claims(c.rows)), c.same);
    }
    // Two parties of one name (No 1 and 5) and a 社保 claim stored under a typed name: the codes
    // swapped, each party keeps its own claim; the typed name corrected on its own row keeps its
    // claim, of any 法別, and is no claim once its row names a party.
    const QList<clsCsEstAsk> twoOfOneName =
        claims({"1:1:1:架空市社会保険事務所", "2:1:5:架空市社会保険事務所", "3:3:0:共済組合（東）"});
    const struct {
        const char *name;
        QStringList rows;
        QList<qsizetype> same;
    } more[] = {
        {"the two codes swapped",
         {"1:1:5:架空市社会保険事務所", "2:1:1:架空市社会保険事務所", "3:3:0:共済組合（東）"},
         {1, 0, 2}},
        {"one code given the other's, the other row emptied",
         {"1:1:5:架空市社会保険事務所", "3:3:0:共済組合（東）"},
         {1, 2}},
        {"the typed name corrected", {"1:1:1:架空市社会保険事務所", "3:3:0:共済組合（西）"}, {0, 2}},
        {"the typed name given a party's code", {"1:1:1:架空市社会保険事務所", "3:3:7:共済組合（東）"}, {0, -1}},
    };
    for (const auto &c : more) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameClaims(twoOfOneName, claims(c.rows)), c.same);
    }
}

// A stored estimate whose items were stored as 3 and 7 reads back with them in rows 1 and 2 and
// every line under its own item's row; the claims in their order, the customer and chart it
// names, the keys naming it. An ID not stored reads nothing and leaves the draft as it was.
TEST_F(EstimateDraftTest, StoredEstimateReadsBackWithItemsInRowOrder)
{
    SampleEstimate s = MakeSampleEstimate({.TwoClaims = true});
    const QHash<QString, QString> renumber{{"1", "3"}, {"2", "7"}};
    for (clsCsItem &i : s.Items)
        i.EstItemNo = renumber.value(i.EstItemNo);
    for (clsCsMakeElmt &m : s.MkElms)
        m.EstItemNo = renumber.value(m.EstItemNo);
    for (clsCsCmpltElmt &p : s.CpElms)
        p.EstItemNo = renumber.value(p.EstItemNo);
    StoreSampleEstimate(s);

    clsCsEstimateDraft d;
    ASSERT_TRUE(ReadStoredCsEstimate(s.Est.EstId, d));
    EXPECT_EQ(d.EstId, s.Est.EstId);
    EXPECT_EQ(d.OpenedEstId, s.Est.EstId);
    EXPECT_EQ(d.Header.EstNo, s.Est.EstNo);
    EXPECT_EQ(d.Customer.CustNm1, s.Cust.CustNm1);
    EXPECT_EQ(d.Chart.DiseaseNm, s.Chart.DiseaseNm);
    ASSERT_EQ(d.Items.size(), 2);
    EXPECT_EQ(d.Items[0].Item, s.Items[0].Item);
    EXPECT_EQ(d.Items[1].Item, s.Items[1].Item);
    ASSERT_EQ(d.MkElms.size(), s.MkElms.size());
    for (qsizetype k = 0; k < d.MkElms.size(); ++k)
        EXPECT_EQ(d.MkElms[k].EstItemNo, s.MkElms[k].EstItemNo == "3" ? "1" : "2") << k;
    ASSERT_EQ(d.CpElms.size(), s.CpElms.size());
    for (qsizetype k = 0; k < d.CpElms.size(); ++k)
        EXPECT_EQ(d.CpElms[k].EstItemNo, s.CpElms[k].EstItemNo == "3" ? "1" : "2") << k;
    ASSERT_EQ(d.Claims.size(), s.Asks.size());
    for (qsizetype k = 0; k < d.Claims.size(); ++k) {
        EXPECT_EQ(d.Claims[k].AskNo, QString::number(k + 1));
        EXPECT_EQ(d.Claims[k].ClaimNm, s.Asks[k].ClaimNm);
    }

    clsCsEstimateDraft untouched;
    untouched.EstId = QStringLiteral("kept");
    EXPECT_FALSE(ReadStoredCsEstimate(QStringLiteral("no such estimate"), untouched));
    EXPECT_EQ(untouched.EstId, "kept");
    EXPECT_TRUE(untouched.Items.isEmpty());
}

} // namespace
