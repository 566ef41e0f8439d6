// The bulk payment list: an estimate it lists changed elsewhere since its search read it (paid by
// another list, a ledger 値引額, a claim's amount, a claim's date the list does not show).
#include "app/stalesaves/ListCases.h"
#include "app/stalesaves/StaleSaveCase.h"

#include "billing/basListedEstimates.h"
#include "billing/frmCsPayList.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "reports/clsReportManager.h"
#include "platform/widgets/ImValueBox.h"
#include "support/app/ScreenDriving.h"

namespace {

const QString kPaidEst8 = QStringLiteral("'0000000008'");

class PayList : public StaleSaveScreen {
public:
    explicit PayList(bool closing = false) : m_closing(closing) {}

    QString Action() const override { return QStringLiteral("frmCsPayList::SavePayments"); }

    void Open(StaleSaveFixture &fx) override
    {
        ListWorld::SeedListData(fx.Conn());
        // The unpaid search of stage 3 (完成後) as its screen runs it: a window at a time, the prints
        // of its estimates made from the rows read.
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        m_form = std::make_unique<frmCsPayList>();
        m_form->SetProcKbn(QStringLiteral("3"));
        m_form->ReadList(builder);
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
        FlexGrid *g = m_form->flxEstList;
        m_row = RowOfEstimate(g, frmCsPayList::ColEstId, QStringLiteral("0000000008"));
        ASSERT_GT(m_row, 0);
    }

    // The list stores the rows that did not change elsewhere and a row holds one typed date: what
    // the clerk types besides is the bulk date of the rows ticked next.
    void TypeAside(StaleSaveFixture &) override { ASSERT_TRUE(m_form->imBulkPayDate->SetValue("2026/09/30")); }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        FlexGrid *g = m_form->flxEstList;
        EXPECT_EQ(m_form->imBulkPayDate->Value(), QStringLiteral("2026/09/30"));
        EXPECT_EQ(g->TextMatrix(m_row, frmCsPayList::ColPayDate), QStringLiteral("2026/09/01"));
        EXPECT_TRUE(g->Checked(m_row, frmCsPayList::ColUpdate));
        EXPECT_TRUE(m_form->DataChanged());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        FlexGrid *g = m_form->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, m_row, frmCsPayList::ColPayDate, QStringLiteral("2026/09/01")));
        // Saved with 反映, or by closing the list and answering the save question with yes.
        if (m_closing)
            ExpectSaveQuestion(fx, QStringLiteral("入金情報"));
        if (outcome == StaleSaveOutcome::Refused) {
            const clsPayListStore::Row row{g->TextMatrix(m_row, frmCsPayList::ColEstId),
                                           g->TextMatrix(m_row, frmCsPayList::ColEstNo),
                                           g->TextMatrix(m_row, frmCsPayList::ColCustNm),
                                           {},
                                           false};
            // An estimate paid elsewhere is no longer listed: the editor is where it shows.
            const bool paidNow = fx.One("SELECT [処理区分] FROM [顧客見積情報] WHERE [見積ID] = " + kPaidEst8) == "1";
            fx.Msgs().ExpectMsg(refusal, clsPayListStore::ChangedText(
                                             {row}, paidNow ? QSet<QString>{row.EstId} : QSet<QString>(), false));
        } else if (!m_closing) {
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        }
        if (m_closing)
            CloseToSave(m_form.get(), outcome, m_form->cmdClose);
        else
            m_form->cmdExec->click();
    }

private:
    bool m_closing;
    std::unique_ptr<frmCsPayList> m_form;
    int m_row = 0;
};

std::unique_ptr<StaleSaveScreen> MakePayList() { return std::make_unique<PayList>(); }

// A claim's date counts though the list does not show it (a memo or a time stamp does not:
// PayListRefusalTest.MemoOrTimeStampStoredElsewhereIsNoReasonToRefuse).
KELMORA_STALE_SAVE_CASE({"PayList_ClaimDateStoredElsewhere",
                         MakePayList,
                         {"UPDATE [顧客見積請求] SET [請求日] = #2026/09/01# WHERE [見積ID] = " + kPaidEst8}});
KELMORA_STALE_SAVE_CASE(
    {"PayList_PaidElsewhere",
     MakePayList,
     {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/08/27# WHERE [見積ID] = " + kPaidEst8,
      "UPDATE [顧客見積請求] SET [入金日] = #2026/08/27#, [領収金額] = 45800 WHERE [見積ID] = " + kPaidEst8}});
// Closing the list with the dates unsaved runs the same save after the question.
KELMORA_STALE_SAVE_CASE(
    {"PayListClosing_PaidElsewhere",
     [] { return std::make_unique<PayList>(true); },
     {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/08/27# WHERE [見積ID] = " + kPaidEst8,
      "UPDATE [顧客見積請求] SET [入金日] = #2026/08/27#, [領収金額] = 45800 WHERE [見積ID] = " + kPaidEst8}});
KELMORA_STALE_SAVE_CASE({"PayList_LedgerDiscountElsewhere",
                         MakePayList,
                         {"UPDATE [顧客見積情報] SET [値引額] = 3000 WHERE [見積ID] = " + kPaidEst8}});
KELMORA_STALE_SAVE_CASE({"PayList_ClaimAmountChangedElsewhere",
                         MakePayList,
                         {"UPDATE [顧客見積請求] SET [領収金額] = 20000 WHERE [見積ID] = " + kPaidEst8}});

} // namespace
