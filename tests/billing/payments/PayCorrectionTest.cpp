// The bulk payment list when the clerk corrects a row: a payment stored by mistake taken back,
// rows that have no claim to record a payment on, each payer's share recorded as that payer's,
// and claims that already hold more than the total. Driven as the clerk does it (dates typed
// into the cells, 未払 ticked, 反映 pressed, the messages answered); afterwards the claim rows
// and every list that reads them must agree.
#include "PayListFixture.h"

#include "billing/clsPayListStore.h"
#include "platform/report/PageModel.h"
#include "reports/lists/repStOrderSales.h"
#include "support/TempProgramFolder.h"
#include "support/app/EstimateFixture.h"
#include "support/app/ListClaims.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"

namespace {

class PayCorrectionTest : public PayListFixture {
protected:
    // Pays the row of the estimate with the date typed into its cell and 反映.
    void Pay(frmCsPayList *f, int est, const QString &date)
    {
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, est), P::ColPayDate, date));
        PressExec(f);
    }
    // Clears the row's date, ticks 未払 (answering Yes) and ticks 更新 that way.
    void ClearToUncollected(frmCsPayList *f, int est)
    {
        FlexGrid *g = f->flxEstList;
        const int row = RowOf(g, est);
        // A stored payment's date cleared: the list says to tick 未払.
        if (!g->TextMatrix(row, P::ColPayDate).isEmpty() && !EstValue(est, "入金完了日").isEmpty())
            Msgs().ExpectMsg(902, P::ClearedPaidText(g->TextMatrix(row, P::ColEstNo)));
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, P::ColPayDate, ""));
        Msgs().Verify();
        EXPECT_FALSE(g->Checked(row, P::ColUpdate));
        MarkUncollected(g, row);
        EXPECT_TRUE(g->Checked(row, P::ColUpdate));
    }
    static QString No(int est) { return QString("2025%1").arg(est, 5, 10, QChar('0')); }
};

// A payment stored by mistake and cleared again (未回収) gives the claims back exactly what they
// held before it, amounts and dates, and the 内金 really received stays; a date changed after
// 反映 is recorded as if typed first. A stored payment the list did not store itself, or whose
// claims were changed elsewhere since, is refused naming its 見積番号: nothing of the save is
// stored.
TEST_F(PayCorrectionTest, ClearedPaymentGivesBackWhatTheClaimsHeld)
{
    // 8: 45,800 with a 内金 of 10,000 on claim 1; 7: claim 2 paid on 2025/12/20 without an amount.
    Conn()->Execute("UPDATE [顧客見積請求] SET [領収金額] = 10000 WHERE [見積ID] = '0000000008'");
    Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = #2025/12/20# WHERE [見積ID] = '0000000007' AND [請求No] = 2");
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    Pay(f.get(), 8, "2026/04/10");
    EXPECT_EQ(Claims(8), QStringList{"2026/04/10/45800"});
    EXPECT_EQ(g->TextMatrix(RowOf(g, 8), P::ColProcKbn), "入金済");

    ClearToUncollected(f.get(), 8);
    PressExec(f.get());
    EXPECT_EQ(Claims(8), QStringList{"/10000"});
    EXPECT_EQ(EstValue(8, "処理区分"), "99");
    EXPECT_EQ(EstValue(8, "入金完了日"), "");
    EXPECT_EQ(ListsDisagree({8}), "");
    // Paid again on another day: as if that day had been typed first.
    Pay(f.get(), 8, "2026/04/15");
    EXPECT_EQ(Claims(8), QStringList{"2026/04/15/45800"});

    Pay(f.get(), 7, "2026/04/10");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 7), P::ColPayDate, "2026/04/12"));
    PressExec(f.get());
    EXPECT_EQ(Claims(7), (QStringList{"2026/04/12/189450", "2025/12/20/21050"}));
    EXPECT_EQ(EstValue(7, "入金完了日").left(10), "2026/04/12");
    EXPECT_EQ(ListsDisagree({7, 8}), "");

    struct Case {
        const char *what;
        int est;
        bool paidHere;   // paid in this list first
        const char *sql; // then makes the stored payment one the list cannot take back
        int other;       // another row ticked in the same save
    };
    const Case cases[] = {
        {"a payment the list did not store", 9, false,
         "UPDATE [顧客見積請求] SET [入金日] = #2026/01/31#, [領収金額] = 156000 WHERE [見積ID] = '0000000009'", 5},
        {"paid here, claims changed elsewhere since", 6, true,
         "UPDATE [顧客見積請求] SET [領収金額] = 20000 WHERE [見積ID] = '0000000006'", 5},
    };
    Conn()->Execute("UPDATE [顧客見積情報] SET [入金完了日] = #2026/01/31# WHERE [見積ID] = '0000000009'");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A payment stored before the list read the row: the list cannot take it back. One
        // changed after: the row changed since the list read it.
        if (!c.paidHere)
            Conn()->Execute(QString::fromUtf8(c.sql));
        auto w = Open("3");
        FlexGrid *wg = w->flxEstList;
        if (c.paidHere) {
            Pay(w.get(), c.est, "2026/04/20");
            Conn()->Execute(QString::fromUtf8(c.sql));
        }
        const QStringList claims = Claims(c.est), otherClaims = Claims(c.other);
        const QString stage = EstValue(c.est, "処理区分"), paidOn = EstValue(c.est, "入金完了日");
        ClearToUncollected(w.get(), c.est);
        ASSERT_TRUE(ScreenDriving::TypeInCell(wg, RowOf(wg, c.other), P::ColPayDate, "2026/04/10"));
        const int row = RowOf(wg, c.est);
        Msgs().ExpectMsg(
            901,
            c.paidHere
                ? clsPayListStore::ChangedText(
                      {{wg->TextMatrix(row, P::ColEstId), No(c.est), wg->TextMatrix(row, P::ColCustNm), {}, false}},
                      {wg->TextMatrix(row, P::ColEstId)}, true)
                : clsPayListStore::CannotTakeBackText(No(c.est)) + "\n" + clsPayListStore::kTakeBackAdvice);
        w->cmdExec->click();
        Msgs().Verify();
        Msgs().SaveLastPng("frmCsPayList_CannotTakeBack.png");
        EXPECT_EQ(Claims(c.est), claims);
        EXPECT_EQ(EstValue(c.est, "処理区分"), stage);
        EXPECT_EQ(EstValue(c.est, "入金完了日"), paidOn);
        if (c.paidHere) {
            // A row changed since the list read it is left out; the other row is stored.
            EXPECT_EQ(EstValue(c.other, "処理区分"), "1");
            EXPECT_EQ(EstValue(c.other, "入金完了日").left(10), "2026/04/10");
            EXPECT_FALSE(wg->Checked(RowOf(wg, c.other), P::ColUpdate));
        } else {
            EXPECT_EQ(EstValue(c.other, "処理区分"), "2");
            EXPECT_EQ(Claims(c.other), otherClaims);
        }
        EXPECT_TRUE(wg->Checked(RowOf(wg, c.est), P::ColUpdate));
        EXPECT_TRUE(w->DataChanged());
    }
}

// Two lists on the same search: another workstation's list pays an estimate (or its editor
// changes it) after this list read it. This list's 反映 of that row, paid on another day or
// cleared with 未払, stores nothing over it and names the estimate and the customer; what the
// other workstation stored stays. The other ticked row of the save is stored (of every table,
// only its estimate's rows change), and the message says so.
TEST_F(PayCorrectionTest, RowChangedElsewhereSinceTheSearchIsNeverStored)
{
    Conn()->Execute("UPDATE [顧客見積請求] SET [領収金額] = 10000 WHERE [見積ID] = '0000000008'");
    const QString key = "'0000000008'";
    const struct {
        const char *name;
        QStringList other;
        bool uncollected; // this list clears the row with 未払 instead of paying it
        int paid;         // the other row, paid in the same save
    } cases[] = {
        {"paid elsewhere, paid here on another day",
         {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/08/27# WHERE [見積ID] = " + key,
          "UPDATE [顧客見積請求] SET [入金日] = #2026/08/27#, [領収金額] = 45800 WHERE [見積ID] = " + key},
         false,
         5},
        {"paid elsewhere, cleared here", {}, true, 6},
        {"a claim's amount changed elsewhere",
         {"UPDATE [顧客見積請求] SET [領収金額] = 20000 WHERE [見積ID] = " + key},
         false,
         7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Conn()->Execute("UPDATE [顧客見積情報] SET [処理区分] = 3, [入金完了日] = NULL WHERE [見積ID] = " + key);
        Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = NULL, [領収金額] = 10000 WHERE [見積ID] = " + key);
        auto f = Open("3");
        FlexGrid *g = f->flxEstList;
        const int row = RowOf(g, 8);
        ASSERT_GT(row, 0);
        OnSecondWorkstation(DbPath(), c.other.isEmpty() ? cases[0].other : c.other);
        if (c.uncollected)
            ClearToUncollected(f.get(), 8);
        else
            ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, P::ColPayDate, "2026/09/01"));
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, c.paid), P::ColPayDate, "2026/09/01"));
        const QString stored = DatabaseText(Conn());
        // Paid elsewhere, the estimate is no longer listed: the editor is where it shows.
        const bool paidNow = EstValue(8, "処理区分") == "1";
        Msgs().ExpectMsg(901,
                         clsPayListStore::ChangedText(
                             {{g->TextMatrix(row, P::ColEstId), No(8), g->TextMatrix(row, P::ColCustNm), {}, false}},
                             paidNow ? QSet<QString>{g->TextMatrix(row, P::ColEstId)} : QSet<QString>(), true));
        f->cmdExec->click();
        Msgs().Verify();
        const QStringList changed = ChangedRowLines(stored, DatabaseText(Conn()));
        EXPECT_FALSE(changed.isEmpty());
        for (const QString &line : changed)
            EXPECT_TRUE(line.mid(1).startsWith(QString("%1|").arg(c.paid, 10, 10, QChar('0')))) << line.toStdString();
        EXPECT_EQ(EstValue(c.paid, "処理区分"), "1");
        EXPECT_TRUE(g->Checked(row, P::ColUpdate));
        EXPECT_FALSE(g->Checked(RowOf(g, c.paid), P::ColUpdate));
        EXPECT_TRUE(f->DataChanged());
    }
    Msgs().SaveLastPng("frmCsPayList_ChangedElsewhere.png");
}

// A paid row needs a claim: where claim 1 is missing the lowest-numbered claim records the
// payment (an old estimate's claims 2 and 3); an estimate without any claim is refused at 反映
// (and when saved through the closing question), every such row named in one message, before
// anything is stored.
TEST_F(PayCorrectionTest, PaymentGoesToTheLowestClaimOrIsRefused)
{
    // 7: the two payers as claims 2 and 3; 6: its only claim as 2, asking 90,000 of 98,450.
    Conn()->Execute("UPDATE [顧客見積請求] SET [請求No] = [請求No] + 10 WHERE [見積ID] = '0000000007'");
    Conn()->Execute("UPDATE [顧客見積請求] SET [請求No] = [請求No] - 9 WHERE [見積ID] = '0000000007'");
    Conn()->Execute("UPDATE [顧客見積請求] SET [請求No] = 2, [請求金額] = 90000 WHERE [見積ID] = '0000000006'");
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    for (int est : {6, 7})
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, est), P::ColPayDate, "2026/04/10"));
    PressExec(f.get());
    EXPECT_EQ(Claims(6), QStringList{"2026/04/10/98450"});
    EXPECT_EQ(Claims(7), (QStringList{"2026/04/10/189450", "2026/04/10/21050"}));
    EXPECT_EQ(ListsDisagree({6, 7}), "");

    // 10 (68,200) and 11 have no claim; 5 has two.
    auto w = Open("4");
    FlexGrid *wg = w->flxEstList;
    for (int est : {5, 10, 11})
        ASSERT_TRUE(ScreenDriving::TypeInCell(wg, RowOf(wg, est), P::ColPayDate, "2026/04/10"));
    const QString refusal = clsPayListStore::NoClaimsText("202600010") + "\n" +
                            clsPayListStore::NoClaimsText("202600011") + "\n" + clsPayListStore::kNoClaimsAdvice;
    Msgs().ExpectMsg(901, refusal);
    w->cmdExec->click();
    Msgs().Verify();
    Msgs().SaveLastPng("frmCsPayList_NoClaims.png");
    for (int est : {5, 10, 11}) {
        EXPECT_NE(EstValue(est, "処理区分"), "1") << est;
        EXPECT_EQ(EstValue(est, "入金完了日"), "") << est;
    }
    EXPECT_EQ(Claims(5), (QStringList{"/", "/"}));
    // Saving through the closing question is refused the same way: the window stays.
    Msgs().ExpectMsg(201, "入金情報は変更されています。保存しますか？", vbYes);
    Msgs().ExpectMsg(901, refusal);
    w->cmdClose->click();
    Msgs().Verify();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(EstValue(5, "入金完了日"), "");
    // Marked 未回収, an estimate without claims is stored: nothing is received.
    ASSERT_TRUE(ScreenDriving::TypeInCell(wg, RowOf(wg, 5), P::ColPayDate, ""));
    for (int est : {10, 11})
        ClearToUncollected(w.get(), est);
    PressExec(w.get());
    EXPECT_EQ(EstValue(10, "処理区分"), "99");
    EXPECT_EQ(ListsDisagree({5, 10, 11}), "");
}

// A row paid in full records each open claim's own open 請求金額, the difference to the total on
// the first claim: the lists show each payer's money in that payer's slot. Claims that already
// hold more than the total ask first (default No, naming the 見積番号 and the excess): No stores
// nothing, Yes stores the payment and takes nothing from the claims.
TEST_F(PayCorrectionTest, EachPayerReceivesItsShare)
{
    struct Case {
        const char *what;
        int est;
        QList<ListClaim> claims; // "" keeps the fixture's
        QStringList after;       // 領収金額 per claim
    };
    const Case cases[] = {
        {"two public payers", 7, {}, {"189450", "21050"}},
        {"self-pay already received",
         5,
         {{11, "横浜市中区役所 福祉保健課", "128700", "", ""}, {99, "山田　太郎", "14300", "2026/03/01", "14300"}},
         {"128700", "14300"}},
        {"claims ask less than the total",
         6,
         {{14, "渋谷労働基準監督署", "90000", "", "5000"}, {99, "鈴木　美咲", "5000", "", ""}},
         {"93450", "5000"}},
    };
    for (const Case &c : cases)
        if (!c.claims.isEmpty())
            SetListClaims(Conn(), c.est, c.claims);
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    for (const Case &c : cases)
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, c.est), P::ColPayDate, "2026/04/10"));
    PressExec(f.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList amounts;
        for (const QString &claim : Claims(c.est))
            amounts << claim.section('/', -1);
        EXPECT_EQ(amounts, c.after);
        EXPECT_EQ(ListsDisagree({c.est}), "");
    }
    // The printed sales per ordering institution show the two payers of 7 on their own lines.
    {
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        int32_t count = 0;
        Recordset rs;
        builder.GetStOrderSalesData(QString(), QStringLiteral("港南中央病院"), QString(), QString(), count, rs);
        repStOrderSales layout;
        layout.SetRecordset(rs);
        layout.SetOrder(QStringLiteral("港南中央病院"));
        ASSERT_TRUE(layout.Run());
        EXPECT_TRUE(layout.SavePdf(ArtifactPath("repStOrderSales_afterBulkPayment.pdf")));
        QStringList payers;
        for (const Page &p : layout.Pages().pages)
            for (const PageItem &item : p.items)
                if (item.name == "txtPPayPrice1" || item.name == "txtPPayPrice2")
                    payers << item.text;
        EXPECT_TRUE(payers.contains("¥189,450") && payers.contains("¥21,050")) << payers.join(' ').toStdString();
    }

    // 5: total 143,000, claim 2 holds 150,000.
    SetListClaims(Conn(), 5,
                  {{11, "横浜市中区役所 福祉保健課", "128700", "", ""}, {99, "山田　太郎", "14300", "", "150000"}});
    Conn()->Execute("UPDATE [顧客見積情報] SET [処理区分] = 2, [入金完了日] = NULL WHERE [見積ID] = '0000000005'");
    auto w = Open("2");
    FlexGrid *wg = w->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(wg, RowOf(wg, 5), P::ColPayDate, "2026/04/10"));
    const QString question = ReceivedOverTotalQuestion(150000, 143000, 0, "202500005");
    Msgs().ExpectMsg(905, question); // the default answer: No
    w->cmdExec->click();
    Msgs().Verify();
    Msgs().SaveLastPng("frmCsPayList_ClaimsHoldMore.png");
    EXPECT_EQ(Msgs().Shown().last().DefaultAnswer(), vbNo);
    EXPECT_EQ(EstValue(5, "処理区分"), "2");
    EXPECT_EQ(Claims(5), (QStringList{"/", "/150000"}));
    EXPECT_TRUE(wg->Checked(RowOf(wg, 5), P::ColUpdate));

    Msgs().ExpectMsg(905, question, vbYes);
    PressExec(w.get());
    EXPECT_EQ(EstValue(5, "処理区分"), "1");
    EXPECT_EQ(Claims(5), (QStringList{"2026/04/10/", "2026/04/10/150000"}));
    EXPECT_EQ(ListsDisagree({5}), "");
}

} // namespace
