// The receivables ledger: an estimate it lists changed elsewhere since its search read it (a
// 値引額 or 品名 stored by another ledger, a bulk payment, a claim removed in the editor, a claim's
// date the ledger does not show).
#include "app/stalesaves/ListCases.h"
#include "app/stalesaves/StaleSaveCase.h"

#include "billing/basUrikakeLedger.h"
#include "support/app/LedgerScreen.h"
#include "support/app/ScreenDriving.h"

namespace {

const QString kEst8 = QStringLiteral("'0000000008'");

class LedgerList : public StaleSaveScreen {
public:
    explicit LedgerList(bool closing = false) : m_closing(closing) {}

    QString Action() const override { return QStringLiteral("SaveUrikake"); }

    void Open(StaleSaveFixture &fx) override
    {
        ListWorld::SeedListData(fx.Conn());
        m_form = OpenLedgerList(QStringLiteral("1900/01/01"), QStringLiteral("2099/12/31"));
        FlexGrid *g = m_form->flxEstList;
        m_row = RowOfEstimate(g, frmCsUrikakeList::ColEstId, QStringLiteral("0000000008"));
        ASSERT_GT(m_row, 0);
    }

    // The ledger stores the rows that did not change elsewhere: what the clerk types besides the
    // refused change goes on the same row, its 入金方法 chosen.
    void TypeAside(StaleSaveFixture &) override
    {
        ASSERT_TRUE(
            ScreenDriving::EditCell(m_form->flxEstList, m_row, frmCsUrikakeList::ColPayment, QStringLiteral("振込")));
    }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        FlexGrid *g = m_form->flxEstList;
        EXPECT_EQ(g->TextMatrix(m_row, frmCsUrikakeList::ColPayment), QStringLiteral("振込"));
        EXPECT_EQ(g->TextMatrix(m_row, frmCsUrikakeList::ColArticles), QStringLiteral("特注"));
        EXPECT_TRUE(g->Checked(m_row, frmCsUrikakeList::ColUpdate));
        EXPECT_TRUE(m_form->DataChanged());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        FlexGrid *g = m_form->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, m_row, frmCsUrikakeList::ColArticles, QStringLiteral("特注")));
        // Saved with 反映, or by closing the ledger and answering the save question with yes.
        if (m_closing)
            ExpectSaveQuestion(fx, QStringLiteral("売掛台帳処理"));
        if (outcome == StaleSaveOutcome::Refused) {
            UrikakeEdit edit;
            edit.EstNo = g->TextMatrix(m_row, frmCsUrikakeList::ColEstNo);
            edit.CustNm = g->TextMatrix(m_row, frmCsUrikakeList::ColCustNm);
            fx.Msgs().ExpectMsg(refusal, UrikakeChangedText({edit}, false));
        } else if (!m_closing) {
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        }
        if (m_closing)
            CloseToSave(m_form.get(), outcome);
        else
            m_form->cmdExec->click();
    }

private:
    bool m_closing;
    std::unique_ptr<frmCsUrikakeList> m_form;
    int m_row = 0;
};

std::unique_ptr<StaleSaveScreen> MakeLedgerList() { return std::make_unique<LedgerList>(); }

KELMORA_STALE_SAVE_CASE({"Ledger_DiscountStoredElsewhere",
                         MakeLedgerList,
                         {"UPDATE [顧客見積情報] SET [値引額] = 3000 WHERE [見積ID] = " + kEst8}});
// Closing the ledger with the change unsaved runs the same save after the question.
KELMORA_STALE_SAVE_CASE({"LedgerClosing_DiscountStoredElsewhere",
                         [] { return std::make_unique<LedgerList>(true); },
                         {"UPDATE [顧客見積情報] SET [値引額] = 3000 WHERE [見積ID] = " + kEst8}});
KELMORA_STALE_SAVE_CASE({"Ledger_ArticlesStoredElsewhere",
                         MakeLedgerList,
                         {"UPDATE [顧客見積情報] SET [品名] = '別の品名' WHERE [見積ID] = " + kEst8}});
KELMORA_STALE_SAVE_CASE(
    {"Ledger_PaidInBulkElsewhere",
     MakeLedgerList,
     {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/08/27# WHERE [見積ID] = " + kEst8,
      "UPDATE [顧客見積請求] SET [入金日] = #2026/08/27#, [領収金額] = 45800 WHERE [見積ID] = " + kEst8}});
// A claim's date counts though the ledger does not show it (a memo or a time stamp does not:
// UrikakeListTest.MemoOrTimeStampStoredElsewhereIsNoReasonToRefuse).
KELMORA_STALE_SAVE_CASE({"Ledger_ClaimDateStoredElsewhere",
                         MakeLedgerList,
                         {"UPDATE [顧客見積請求] SET [請求日] = #2026/09/01# WHERE [見積ID] = " + kEst8}});
KELMORA_STALE_SAVE_CASE({"Ledger_ClaimsRemovedElsewhere",
                         MakeLedgerList,
                         {"DELETE FROM [顧客見積請求] WHERE [見積ID] = " + kEst8}});

} // namespace
