// Storing the ticked rows of the bulk payment list: what each kind of row writes, and a failing
// row that leaves the database as it was.
#include "PayListFixture.h"

#include <QMap>
#include <random>

namespace {

class PaySaveTest : public PayListFixture {
protected:
    void SetUp() override
    {
        PayListFixture::SetUp();
        m_editor = gEditorNo;
        gEditorNo = 7;
    }
    void TearDown() override
    {
        gEditorNo = m_editor;
        PayListFixture::TearDown();
    }
    int32_t m_editor = 0;

    // What the lists read after a payment of 2026/04/10: the ledger, the 未回収 list, the paid
    // list of that day and the sales per ordering institution.
    struct Lists {
        Recordset ledger, unpaid, paid, sales;
    };
    static Lists ReadLists()
    {
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        int32_t count = 0;
        Lists l;
        builder.GetUriKakeData2(0, QString(), QString(), 0, 0, count, l.ledger);
        builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), "99", false, false, false, false, count,
                                   l.unpaid);
        builder.GetStPaymentData("2026/04/10", "2026/04/10", count, l.paid);
        builder.GetStOrderSalesData(QString(), QString(), QString(), QString(), count, l.sales);
        return l;
    }
    // The value of a column in the row whose key column holds key ("(none)" without such a row).
    static QString At(Recordset &rs, const QString &keyCol, const QString &key, const QString &col)
    {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Value(keyCol) == key)
                return rs.Value(col);
        return QStringLiteral("(none)");
    }
};

// Per ticked row: with a date each claim receives its own 請求金額 (the estimate fully received),
// 処理区分 1 and 入金完了日, the claims without 入金日 get the date and the others keep theirs;
// 未回収 without a date 処理区分 99 and no 入金完了日; neither only clears 入金完了日; a row without
// a date records no amount; 編集者No always. Unticked rows stay.
TEST_F(PaySaveTest, TickedRowsAreStored)
{
    Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = #2025/12/20# WHERE [見積ID] = '0000000007' AND [請求No] = 2");
    Conn()->Execute("UPDATE [顧客見積情報] SET [入金完了日] = #2026/01/31# WHERE [見積ID] = '0000000009'");
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    struct Row {
        int est;
        bool update, unpaid;
        const char *date;
        // expected
        const char *stage, *payDate, *editor;
        QStringList claims;
    };
    const Row rows[] = {
        {7, true, false, "2026/04/10", "1", "2026/04/10", "7", {"2026/04/10/189450", "2025/12/20/21050"}},
        {8, true, true, "", "99", "", "7", {"/"}},
        {9, true, false, "", "3", "", "7", {"/"}},
        {5, true, false, "20260402", "1", "2026/04/02", "7", {"2026/04/02/128700", "2026/04/02/14300"}},
        {6, false, false, "2026/04/10", "2", "", "1", {"/"}},
    };
    for (const Row &r : rows) {
        const int row = RowOf(g, r.est);
        g->SetChecked(row, P::ColUpdate, r.update);
        g->SetChecked(row, P::ColUnpaid, r.unpaid);
        g->SetTextMatrix(row, P::ColPayDate, r.date);
    }
    ASSERT_TRUE(f->SavePayments());
    for (const Row &r : rows) {
        SCOPED_TRACE(r.est);
        EXPECT_EQ(EstValue(r.est, "処理区分"), r.stage);
        EXPECT_EQ(EstValue(r.est, "入金完了日").left(10), r.payDate);
        EXPECT_EQ(EstValue(r.est, "編集者No"), r.editor);
        EXPECT_EQ(Claims(r.est), r.claims);
    }
    // The stored date is written back normalised.
    EXPECT_EQ(g->TextMatrix(RowOf(g, 5), P::ColPayDate), "2026/04/02");
}

// A 入金日 with a time of day (set past the cell's editor, which takes ten characters) is no date
// the column stores: the save refuses it naming the cell and stores nothing, never the time.
TEST_F(PaySaveTest, APayDateWithATimeIsRefusedNamingTheCell)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(g, 5);
    g->SetChecked(row, P::ColUpdate, true);
    g->SetTextMatrix(row, P::ColPayDate, "2026/04/01 12:00");
    Msgs().ExpectMsg(
        101, QStringLiteral("%1行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。")
                 .arg(row));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(5, "入金完了日"), "");
    EXPECT_EQ(Claims(5), (QStringList{"/", "/"}));
}

// A failing row (here an estimate deleted since the search) fails the whole save: message 901
// names its 見積番号, nothing of the rows before it is stored, and the grid keeps its ticks.
TEST_F(PaySaveTest, FailingRowLeavesTheDatabaseAsItWas)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    for (int est : {5, 6}) {
        g->SetChecked(RowOf(g, est), P::ColUpdate, true);
        g->SetTextMatrix(RowOf(g, est), P::ColPayDate, "2026/04/10");
    }
    Conn()->Execute("DELETE FROM [顧客見積情報] WHERE [見積ID] = '0000000006'");
    Msgs().ExpectMsg(901, "見積番号：【202500006】の見積が見つかりません。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(5, "処理区分"), "2");
    EXPECT_EQ(EstValue(5, "入金完了日"), "");
    EXPECT_EQ(EstValue(5, "編集者No"), "1");
    EXPECT_EQ(Claims(5), (QStringList{"/", "/"}));
    EXPECT_EQ(Conn()->TransLevel(), 0);
    EXPECT_TRUE(g->Checked(RowOf(g, 5), P::ColUpdate));
    EXPECT_EQ(g->TextMatrix(RowOf(g, 5), P::ColProcKbn), "入金待");
}

// A bulk payment records exactly what makes an estimate fully received: each open claim its own
// open amount, never more in total; a 未回収 row changes no received amount.
// The ledger, the unpaid and paid lists and the sales per ordering institution agree afterwards.
TEST_F(PaySaveTest, PaymentRecordsExactlyWhatWasReceived)
{
    struct Case {
        const char *what;
        int est;
        const char *before; // SQL run first on the estimate's claims ("" none)
        bool uncollected;
        // expected
        QStringList claims; // 領収金額 per claim
        int received;       // over every claim
    };
    const Case cases[] = {
        {"one claim", 6, "", false, {"98450"}, 98450},
        {"self-pay receipt on claim 2",
         5,
         "UPDATE [顧客見積請求] SET [領収金額] = 14300 WHERE [見積ID] = '0000000005' AND [請求No] = 2",
         false,
         {"128700", "14300"},
         143000},
        {"two public payers", 7, "", false, {"189450", "21050"}, 210500},
        {"partial 内金 on claim 1",
         8,
         "UPDATE [顧客見積請求] SET [領収金額] = 10000 WHERE [見積ID] = '0000000008'",
         false,
         {"45800"},
         45800},
        {"未回収 without a date",
         9,
         "UPDATE [顧客見積請求] SET [領収金額] = 20000 WHERE [見積ID] = '0000000009'",
         true,
         {"20000"},
         20000},
    };
    // What the claims held came so before the list read them.
    for (const Case &c : cases)
        if (*c.before)
            Conn()->Execute(QString::fromUtf8(c.before));
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    for (const Case &c : cases) {
        const int row = RowOf(g, c.est);
        g->SetChecked(row, P::ColUpdate, true);
        g->SetChecked(row, P::ColUnpaid, c.uncollected);
        g->SetTextMatrix(row, P::ColPayDate, c.uncollected ? "" : "2026/04/10");
    }
    ASSERT_TRUE(f->SavePayments());

    Lists lists = ReadLists();
    Recordset &ledger = lists.ledger, &unpaid = lists.unpaid, &paid = lists.paid, &sales = lists.sales;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString("%1").arg(c.est, 10, 10, QChar('0'));
        const QString no = QString("2025%1").arg(c.est, 5, 10, QChar('0'));
        const QString total = EstValue(c.est, "見積総合計");
        QStringList amounts;
        for (const QString &claim : Claims(c.est))
            amounts << claim.section('/', -1);
        EXPECT_EQ(amounts, c.claims);
        EXPECT_EQ(At(ledger, "EstId", id, "PayPrice"), QString::number(c.received));
        EXPECT_EQ(At(ledger, "EstId", id, "AllEstTotal"), total);
        if (c.uncollected) {
            EXPECT_EQ(EstValue(c.est, "処理区分"), "99");
            EXPECT_EQ(At(unpaid, "EstId", id, "Utikin"), QString::number(c.received));
            EXPECT_EQ(At(unpaid, "EstId", id, "EstBalance"), QString::number(total.toInt() - c.received));
            EXPECT_EQ(At(paid, "EstId", id, "PayPrice"), "(none)");
        } else {
            EXPECT_EQ(QString::number(c.received), total);
            EXPECT_EQ(At(paid, "EstId", id, "PayPrice"), total);
            EXPECT_EQ(At(sales, "EstNo", no, "DiffPrice"), "0");
            EXPECT_EQ(At(sales, "EstNo", no, "SumPrice"), total);
        }
    }
}

// The receivables ledger's 値引額 is what the customer does not pay: a full payment records the
// total less it (the last claims' shares first), so the ledger's 売掛額 reads 0 and the paid list
// and the sales per ordering institution show what was received; the take-back gives back what
// the claims held.
TEST_F(PaySaveTest, FullPaymentLeavesTheLedgerDiscount)
{
    Conn()->Execute("UPDATE [顧客見積請求] SET [領収金額] = 10000 WHERE [見積ID] = '0000000008'");
    struct Case {
        int est;
        const char *typed; // the 値引額 as the clerk types it
        double discount;
        QStringList paid, takenBack; // 入金日/領収金額 per claim
    };
    const Case cases[] = {
        {8, "5,000", 5000, {"2026/04/10/40800"}, {"/10000"}},
        {7, "30000", 30000, {"2026/04/10/180500", "2026/04/10/"}, {"/", "/"}},
    };
    for (const Case &c : cases) {
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        ASSERT_TRUE(EnterLedgerDiscount(c.est, c.typed));
        Msgs().Verify();
    }
    auto f = Open("9");
    FlexGrid *g = f->flxEstList;
    for (const Case &c : cases)
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, c.est), P::ColPayDate, "2026/04/10"));
    PressExec(f.get());

    Lists lists = ReadLists();
    Recordset &paid = lists.paid, &sales = lists.sales;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.est);
        EXPECT_EQ(Claims(c.est), c.paid);
        const double received = EstValue(c.est, "見積総合計").toDouble() - c.discount;
        EXPECT_EQ(LedgerCell(c.est, frmCsUrikakeList::ColBalance), "0");
        EXPECT_EQ(LedgerCell(c.est, frmCsUrikakeList::ColPayPrice), QString::number(received));
        const QString id = QString("%1").arg(c.est, 10, 10, QChar('0'));
        const QString no = QString("2025%1").arg(c.est, 5, 10, QChar('0'));
        EXPECT_EQ(At(paid, "EstId", id, "PayPrice").toDouble(), received);
        EXPECT_EQ(At(sales, "EstNo", no, "PPayPrice").toDouble() + At(sales, "EstNo", no, "MPayPrice").toDouble(),
                  received);
    }
    EXPECT_EQ(ListsDisagree({7, 8}), "");

    // Taken back: the claims as they were.
    for (const Case &c : cases) {
        Msgs().ExpectMsg(902, P::ClearedPaidText(QString("2025%1").arg(c.est, 5, 10, QChar('0'))));
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, c.est), P::ColPayDate, ""));
        Msgs().Verify();
        MarkUncollected(g, RowOf(g, c.est));
    }
    PressExec(f.get());
    for (const Case &c : cases)
        EXPECT_EQ(Claims(c.est), c.takenBack) << c.est;
    EXPECT_EQ(ListsDisagree({7, 8}), "");
}

// A probe over the list world: rounds of claim amounts written as the estimate editor stores
// them (a 内金 on claim 1, the estimate back to unpaid) and bulk payments with rows ticked at
// random as paid, 未回収 or left alone. After every round no estimate has received more than its
// total, a paid row has received exactly what is owed (its total less the ledger's discount), and
// a 未回収 row's amounts are unchanged.
TEST_F(PaySaveTest, ProbeReceivedNeverExceedsTheTotal)
{
    std::mt19937 rng(69);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const int withClaims[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 23, 25};
    const auto received = [&](int est) {
        return Conn()
            ->OpenRecordset(QString("SELECT Nz(Sum([領収金額]), 0) FROM [顧客見積請求] WHERE [見積ID] = '%1'")
                                .arg(est, 10, 10, QChar('0')))
            .Value(0)
            .toDouble();
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (int est : withClaims) {
            if (pick(3) != 0)
                continue;
            const QString id = QString("%1").arg(est, 10, 10, QChar('0'));
            const double total = EstValue(est, "見積総合計").toDouble();
            Conn()->Execute(
                QString("UPDATE [顧客見積請求] SET [入金日] = NULL, [領収金額] = NULL WHERE [見積ID] = '%1'").arg(id));
            Conn()->Execute(QString("UPDATE [顧客見積請求] SET [領収金額] = %1 WHERE [見積ID] = '%2' AND [請求No] = 1")
                                .arg(pick(2) ? QString::number(qint64(total) * pick(50) / 100) : QString("NULL"), id));
            Conn()->Execute(
                QString("UPDATE [顧客見積情報] SET [処理区分] = %1, [入金完了日] = NULL WHERE [見積ID] = '%2'")
                    .arg(pick(4) ? "2" : "99", id));
        }
        QMap<int, double> before;
        for (int est : withClaims)
            before[est] = received(est);
        auto f = Open(round % 2 ? "99" : "3");
        FlexGrid *g = f->flxEstList;
        QMap<int, int> ticked; // estimate → 1 paid, 2 未回収
        for (int row = 1; row < g->Rows(); ++row) {
            const int how = pick(3);
            if (how == 0)
                continue;
            const int est = g->TextMatrix(row, P::ColEstId).toInt();
            ticked[est] = how;
            g->SetChecked(row, P::ColUpdate, true);
            g->SetChecked(row, P::ColUnpaid, how == 2);
            g->SetTextMatrix(row, P::ColPayDate, how == 1 ? "2026/04/10" : "");
        }
        ASSERT_TRUE(f->SavePayments());
        for (int est : withClaims) {
            SCOPED_TRACE(est);
            const double total = EstValue(est, "見積総合計").toDouble();
            EXPECT_LE(received(est), total);
            // Paid: the total less the ledger's discount, unless the claims held more.
            if (ticked.value(est) == 1)
                EXPECT_EQ(received(est), std::max(before[est], total - EstValue(est, "値引額").toDouble()));
            else
                EXPECT_EQ(received(est), before[est]);
        }
    }
}

} // namespace
