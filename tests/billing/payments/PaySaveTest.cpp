// Storing the ticked rows of the bulk payment list: what each kind of row writes, and a failing
// row that leaves the database as it was.
#include "PayListFixture.h"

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
};

// Per ticked row: claim 1's 領収金額 becomes 見積総合計; with a date 処理区分 1 and 入金完了日, the
// claims without 入金日 get the date and the others keep theirs; 未回収 without a date 処理区分
// 99 and no 入金完了日; neither only clears 入金完了日; 編集者No always. Unticked rows stay.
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
        {7, true, false, "2026/04/10", "1", "2026/04/10", "7", {"2026/04/10/210500", "2025/12/20/"}},
        {8, true, true, "", "99", "", "7", {"/45800"}},
        {9, true, false, "", "3", "", "7", {"/156000"}},
        {5, true, false, "20260402", "1", "2026/04/02", "7", {"2026/04/02/143000", "2026/04/02/"}},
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

} // namespace
