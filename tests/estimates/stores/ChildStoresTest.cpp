// The item, element-line, part-line and claim stores of the customer estimates: replace-all saves
// by the records' 見積ID, reads by condition and key, claims numbered by position, and the two
// payment updates of the claims.
#include "EstimateStoreFixture.h"

namespace {

clsCsItem Item(const QString &estId, int no, const QString &name)
{
    clsCsItem r;
    r.EstId = estId;
    r.EstItemNo = QString::number(no);
    r.Item = "下肢装具";
    r.PickKbn = "長下肢装具";
    r.Name = name;
    r.Form = "両側支柱";
    r.PickStyle = "1";
    r.GrantRepair = "2";
    r.MkElmTotal = "0";
    r.CpElmTotal = "0";
    return r;
}

clsCsMakeElmt MkElm(const QString &estId, int item, int no, const QString &price)
{
    clsCsMakeElmt r;
    r.EstId = estId;
    r.EstItemNo = QString::number(item);
    r.ElmtNo = QString::number(no);
    r.MakeElmt = "基本価格";
    r.Materials = "オーダーメイド";
    r.Suryo = "2";
    r.Price = price;
    return r;
}

clsCsCmpltElmt CpElm(const QString &estId, int item, int no)
{
    clsCsCmpltElmt r;
    r.EstId = estId;
    r.EstItemNo = QString::number(item);
    r.ElmtNo = QString::number(no);
    r.PartsNm = "足継手";
    r.Form = "遊動";
    r.MakerNm = "サンプル製作所";
    r.PartsCd = "A-1";
    r.Suryo = "1";
    r.Price = "12000";
    return r;
}

clsCsEstAsk Ask(const QString &estId, const QString &askNo, const QString &insNo, const QString &amount)
{
    clsCsEstAsk r;
    r.EstId = estId;
    r.AskNo = askNo;
    r.InsNo = insNo;
    r.ClaimNo = "3";
    r.ClaimNm = "市役所";
    r.AskDate = "2024/05/01";
    r.AskPrice = amount;
    r.AskPrtDate = "2024/05/01";
    r.PayPrice = "";
    return r;
}

} // namespace

class ChildStoresTest : public EstimateStoreFixture {
protected:
    QStringList ItemNames(const QString &estId)
    {
        QList<clsCsItem> list;
        items().GetList(list, "[見積ID] = '" + estId + "'", "[見積ID],[見積種目No]");
        QStringList out;
        for (const auto &r : list)
            out << r.EstItemNo + ":" + r.Name;
        return out;
    }
};

// Three items replace five; an empty list keeps what is stored; the rows of another estimate stay.
TEST_F(ChildStoresTest, ItemsReplaceAllOfTheFirstRecordsEstimate)
{
    QList<clsCsItem> five, other;
    for (int i = 1; i <= 5; ++i)
        five << Item("E1", i, QString("旧%1").arg(i));
    other << Item("E2", 1, "他");
    items().SaveData(five);
    items().SaveData(other);

    items().SaveData({Item("E1", 1, "A"), Item("E1", 2, "B"), Item("E1", 3, "C")});
    EXPECT_EQ(ItemNames("E1"), (QStringList{"1:A", "2:B", "3:C"}));
    items().SaveData({});
    EXPECT_EQ(ItemNames("E1"), (QStringList{"1:A", "2:B", "3:C"}));
    EXPECT_EQ(ItemNames("E2"), QStringList{"1:他"});

    clsCsItem r;
    ASSERT_TRUE(items().GetData("E1", 2, r));
    EXPECT_EQ((QStringList{r.EstId, r.EstItemNo, r.Item, r.PickKbn, r.Name, r.Form, r.PickStyle, r.GrantRepair,
                           r.MkElmTotal, r.CpElmTotal}),
              (QStringList{"E1", "2", "下肢装具", "長下肢装具", "B", "両側支柱", "1", "2", "0", "0"}));

    // A NULL code reads as an empty text; a missing item gives an empty record.
    Exec("UPDATE [顧客見積種目] SET [採型採寸] = NULL WHERE [見積ID] = 'E1' AND [見積種目No] = 3");
    ASSERT_TRUE(items().GetData("E1", 3, r));
    EXPECT_EQ(r.PickStyle, "");
    EXPECT_FALSE(items().GetData("E1", 4, r));
    EXPECT_TRUE(r.EstId.isEmpty() && r.Name.isEmpty() && r.MkElmTotal.isEmpty());
    EXPECT_FALSE(items().GetData("E1' OR '1'='1", 1, r));

    items().DeleteData("E1");
    EXPECT_TRUE(ItemNames("E1").isEmpty());
    EXPECT_EQ(ItemNames("E2"), QStringList{"1:他"});
}

// The lines are saved under the records' 見積ID: the EstId argument changes nothing. Prices and
// quantities read back as the digits written.
TEST_F(ChildStoresTest, LinesFollowTheRecordsNotTheArgument)
{
    mkElms().SaveData({MkElm("E2", 1, 1, "500")}, "E2");
    cpElms().SaveData({CpElm("E2", 1, 1)}, "E2");
    mkElms().SaveData({MkElm("E1", 1, 1, "12500"), MkElm("E1", 1, 2, "3000"), MkElm("E1", 2, 1, "")}, "E2");
    cpElms().SaveData({CpElm("E1", 1, 1), CpElm("E1", 2, 1)}, "E2");

    QList<clsCsMakeElmt> mks;
    mkElms().GetList(mks, "", "[見積ID],[見積種目No],[要素No]");
    QStringList got;
    for (const auto &r : mks)
        got << QStringList{r.EstId, r.EstItemNo, r.ElmtNo, r.MakeElmt, r.Materials, r.Suryo, r.Price}.join('|');
    EXPECT_EQ(got, (QStringList{"E1|1|1|基本価格|オーダーメイド|2|12500", "E1|1|2|基本価格|オーダーメイド|2|3000",
                                "E1|2|1|基本価格|オーダーメイド|2|", "E2|1|1|基本価格|オーダーメイド|2|500"}));

    clsCsCmpltElmt cp;
    ASSERT_TRUE(cpElms().GetData("E1", 2, 1, cp));
    EXPECT_EQ((QStringList{cp.EstId, cp.EstItemNo, cp.ElmtNo, cp.PartsNm, cp.Form, cp.MakerNm, cp.PartsCd, cp.Suryo,
                           cp.Price}),
              (QStringList{"E1", "2", "1", "足継手", "遊動", "サンプル製作所", "A-1", "1", "12000"}));
    EXPECT_FALSE(cpElms().GetData("E1", 2, 2, cp));
    clsCsMakeElmt mk;
    EXPECT_FALSE(mkElms().GetData("E1", 1, 3, mk));

    // Nothing given: nothing changes, so the editor deletes a kind it has no line of.
    mkElms().SaveData({}, "E1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積基本製作要素] WHERE [見積ID] = 'E1'"), "3");
    mkElms().DeleteData("E1");
    cpElms().DeleteData("E1");
    EXPECT_EQ(Rows("SELECT [見積ID] FROM [顧客見積基本製作要素] UNION ALL SELECT [見積ID] FROM [顧客見積完成要素]"),
              (QStringList{"E2", "E2"}));

    // No order: the database's error, and a new empty list.
    const AppError e = RaisedError([&] { mkElms().GetList(mks, "[見積ID] = 'E2'", " "); });
    EXPECT_NE(e.Number(), 0);
    EXPECT_NE(e.Number(), ERR_APP);
    EXPECT_TRUE(mks.isEmpty());
}

// A failing write comes back as the program's error without a source; the caller's rollback
// undoes what the store wrote before.
TEST_F(ChildStoresTest, FailedSaveRaisesTheProgramsError)
{
    items().SaveData({Item("E1", 1, "A")});
    Conn()->BeginTrans();
    const AppError e = RaisedError([&] { items().SaveData({Item("E1", 1, "B"), Item("E1", 1, "C")}); });
    EXPECT_EQ(e.Number(), ERR_APP);
    EXPECT_EQ(e.Source(), "");
    EXPECT_FALSE(e.Description().isEmpty());
    Conn()->RollbackTrans();
    EXPECT_EQ(ItemNames("E1"), QStringList{"1:A"});
}

// Claims are numbered by their position, whatever their AskNo holds; an empty list keeps them.
TEST_F(ChildStoresTest, ClaimsAreNumberedByPosition)
{
    asks().SaveData(
        {Ask("E1", "7", "1", "1"), Ask("E1", "8", "1", "2"), Ask("E1", "9", "1", "3"), Ask("E1", "9", "1", "4")});
    asks().SaveData({Ask("E1", "3", "1", "30000"), Ask("E1", "1", "99", "5000"), Ask("E1", "4", "10", "")});
    asks().SaveData({});
    QList<clsCsEstAsk> list;
    asks().GetList(list, "[見積ID] = 'E1'", "[見積ID],[請求No]");
    QStringList got;
    for (const auto &a : list)
        got << QStringList{a.EstId,    a.AskNo,      a.InsNo,   a.ClaimNo,  a.ClaimNm,   a.AskDate,
                           a.AskPrice, a.AskPrtDate, a.PayDate, a.PayPrice, a.PayPrtDate}
                   .join('|');
    EXPECT_EQ(got, (QStringList{"E1|1|1|3|市役所|2024/05/01|30000|2024/05/01|||",
                                "E1|2|99|3|市役所|2024/05/01|5000|2024/05/01|||",
                                "E1|3|10|3|市役所|2024/05/01||2024/05/01|||"}));
    clsCsEstAsk a;
    ASSERT_TRUE(asks().GetData("E1", 2, a));
    EXPECT_EQ(a.InsNo, "99");
    EXPECT_FALSE(asks().GetData("E1", 4, a));
    EXPECT_TRUE(a.EstId.isEmpty() && a.AskNo.isEmpty());
    asks().GetList(list, "[見積ID] = 'E9'", "[見積ID],[請求No]");
    EXPECT_TRUE(list.isEmpty());
}

// The payment date fills only the claims without one, of the one estimate; an empty date changes
// nothing. A payment in full gives each open claim its own open amount and the difference to the
// total to the lowest-numbered claim (claim 1 or not), taking nothing a claim already held.
TEST_F(ChildStoresTest, PaymentUpdatesOfTheClaims)
{
    asks().SaveData({Ask("E1", "", "1", "30000"), Ask("E1", "", "99", "5000"), Ask("E1", "", "10", "100")});
    asks().SaveData({Ask("E2", "", "1", "8000"), Ask("E2", "", "99", "800")});
    asks().SaveData({Ask("E3", "", "1", "100")});
    Exec("UPDATE [顧客見積請求] SET [入金日] = #2020/04/01#, [領収金額] = 111 WHERE [請求No] = 1");
    Exec("DELETE FROM [顧客見積請求] WHERE [見積ID] = 'E3' AND [請求No] = 1");
    Exec("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[領収金額]) VALUES ('E3',2,5)");
    const auto State = [&] {
        return Rows("SELECT [見積ID],[請求No],Nz([入金日],'-'),Nz([領収金額],'-') FROM [顧客見積請求] "
                    "ORDER BY [見積ID],[請求No]");
    };

    asks().UpdPayDate("E1", "");
    asks().UpdPayDate("E1", "2024/06/30");
    asks().UpdPayDate2("E1", "35000"); // asks 35,100: claim 1 gives back 100
    asks().UpdPayDate2("E2", "");      // a total of nothing: no claim gives back what it held
    asks().UpdPayDate2("E3", "999");   // no claim 1: claim 2 takes it
    EXPECT_EQ(State(), (QStringList{"E1|1|2020/04/01|29900", "E1|2|2024/06/30|5000", "E1|3|2024/06/30|100",
                                    "E2|1|2020/04/01|111", "E2|2|-|-", "E3|2|-|999"}));
    EXPECT_FALSE(One("SELECT [更新日] FROM [顧客見積請求] WHERE [見積ID] = 'E1' AND [請求No] = 2").isEmpty());

    Exec("UPDATE [顧客見積請求] SET [領収金額] = 4000 WHERE [見積ID] = 'E1' AND [請求No] = 2");
    Exec("UPDATE [顧客見積請求] SET [領収金額] = 500.5 WHERE [見積ID] = 'E1' AND [請求No] = 3");
    Exec("UPDATE [顧客見積請求] SET [領収金額] = 9000 WHERE [見積ID] = 'E2' AND [請求No] = 2");
    asks().UpdPayDate2("E1", "35000");
    asks().UpdPayDate2("E2", "8000");
    EXPECT_EQ(Rows("SELECT [見積ID],[請求No],[領収金額] FROM [顧客見積請求] WHERE [見積ID] <> 'E3' "
                   "ORDER BY [見積ID],[請求No]"),
              (QStringList{"E1|1|29900", "E1|2|4599.5", "E1|3|500.5", "E2|1|111", "E2|2|9000"}));

    // Taking a payment back puts both columns back as they were read.
    QList<clsCsEstAsk> before;
    asks().GetList(before, "[見積ID] = 'E3'", "[見積ID],[請求No]");
    asks().UpdPayDate("E3", "2024/07/01");
    asks().UpdPayDate2("E3", "2000");
    asks().RestorePayments(before);
    EXPECT_EQ(Rows("SELECT [請求No],Nz([入金日],'-'),[領収金額] FROM [顧客見積請求] WHERE [見積ID] = 'E3'"),
              QStringList{"2|-|999"});
}

// The amounts of a payment in full, claim by claim (請求金額/領収金額 before, "" NULL).
TEST(ReceivedInFull, EachClaimItsOwnShare)
{
    struct Case {
        const char *what;
        QStringList claims;
        double total;
        QList<double> paid;
        double discount = 0;
    };
    const Case cases[] = {
        {"claims ask the total", {"189450/", "21050/"}, 210500, {189450, 21050}},
        {"a 内金 on claim 1", {"45800/10000"}, 45800, {45800}},
        {"claims ask less: the first takes the rest", {"90000/5000", "5000/"}, 98450, {93450, 5000}},
        {"claims ask more: the first gives back", {"100000/", "50000/"}, 140000, {90000, 50000}},
        {"the first cannot give back all", {"10000/10000", "200000/"}, 150000, {10000, 140000}},
        {"a claim holds more than it asks", {"100/120", "50/"}, 150, {120, 30}},
        {"more than the total held: nothing taken", {"128700/", "14300/150000"}, 143000, {0, 150000}},
        {"no claims", {}, 1000, {}},
        // The ledger's discount is left unpaid, the last claims' shares first.
        {"a discount beside a 内金", {"45800/10000"}, 45800, {40800}, 5000},
        {"the last claim gives up its share first", {"189450/", "21050/"}, 210500, {180500, 0}, 30000},
        {"a claim that held its share keeps it", {"189450/", "21050/21050"}, 210500, {188450, 21050}, 1000},
        {"a discount above what is open", {"45800/40000"}, 45800, {40000}, 9000},
        {"a discount below 0 counts nothing", {"45800/"}, 45800, {45800}, -500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<clsCsEstAsk> asks;
        for (const QString &claim : c.claims) {
            asks << Ask("E", "", "1", claim.section('/', 0, 0));
            asks.last().PayPrice = claim.section('/', 1);
        }
        EXPECT_EQ(clsCsEstAskManager::ReceivedInFull(asks, c.total, c.discount), c.paid);
    }
}
