// Deleting an estimate (削除 of the estimate editor, which the estimate list's 削除 opens): the
// estimate or its claims as another workstation changed them since the editor read them, a
// payment above all.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/clsReadStamp.h"
#include "core/basMessage.h"
#include "estimates/frmCsEstimate.h"
#include "platform/widgets/ImText.h"
#include "support/app/EstimateFixture.h"
#include "support/app/ScreenDriving.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Presses 削除 on an estimate whose rows another workstation may have altered, and expects either a
// refusal naming the estimate or its deletion, as the outcome says. Open stores a sample estimate,
// builds the name a refusal must carry and shows the editor. TypeAside keeps the texts on display
// and ExpectTypingKept compares the screen with them, so TypeAside has to run first. The cases
// share one factory and differ only in the SQL run as the other workstation.
class EstimateDelete : public StaleSaveScreen {
public:
    QString Action() const override { return QStringLiteral("DeleteCsEstimate"); }

    // Nothing can be typed on the screen of a deletion: it still shows the estimate as read.
    void TypeAside(StaleSaveFixture &) override
    {
        m_shown = {m_form->txtEstName->Text(), m_form->txtEstMemo->Text(), m_form->lblEstTotal[0]->text()};
    }
    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(QStringList({m_form->txtEstName->Text(), m_form->txtEstMemo->Text(), m_form->lblEstTotal[0]->text()}),
                  m_shown);
    }

    void Open(StaleSaveFixture &fx) override
    {
        SampleEstimate e = MakeSampleEstimate();
        StoreSampleEstimate(e);
        // The query has no WHERE, so it counts on the sample being the only estimate stored.
        m_whose = QStringLiteral("見積番号 ") + fx.One("SELECT [見積番号] FROM [顧客見積情報]") +
                  QStringLiteral("（見本　太郎）");
        m_form = std::make_unique<frmCsEstimate>();
        // Mode 2 shows the estimate for deletion; the editor's save cases use mode 1.
        m_form->SetEditMode(2);
        m_form->SetEstId(e.Est.EstId);
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        // The answers are queued before the click, because the question and the result both come
        // up while the click is handled.
        fx.Msgs().ExpectMsg(202, QStringLiteral("見積を削除しますか？"), vbYes);
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(m_whose));
        else
            fx.Msgs().ExpectMsg(902, QStringLiteral("削除しました。"));
        m_form->cmdDel->click();
        // A refused deletion must leave Updated() false, even though the clerk answered yes.
        EXPECT_EQ(m_form->Updated(), outcome == StaleSaveOutcome::Stored);
    }

private:
    std::unique_ptr<frmCsEstimate> m_form;
    QString m_whose;
    QStringList m_shown;
};

std::unique_ptr<StaleSaveScreen> MakeEstimateDelete() { return std::make_unique<EstimateDelete>(); }

KELMORA_STALE_SAVE_CASE({"EstimateDelete_PaidInBulk",
                         MakeEstimateDelete,
                         {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/04/05#",
                          "UPDATE [顧客見積請求] SET [入金日] = #2026/04/05#, [領収金額] = [請求金額]"}});
// The estimate's own row stays as read here, so comparing that row alone would miss the change.
KELMORA_STALE_SAVE_CASE({"EstimateDelete_ClaimRemoved",
                         MakeEstimateDelete,
                         {"DELETE FROM [顧客見積請求] WHERE [請求No] = 2"}});
KELMORA_STALE_SAVE_CASE({"EstimateDelete_LineChanged",
                         MakeEstimateDelete,
                         {"UPDATE [顧客見積完成要素] SET [数量] = 2 WHERE [要素No] = 1"}});
KELMORA_STALE_SAVE_CASE({"EstimateDelete_ItemChanged",
                         MakeEstimateDelete,
                         {"UPDATE [顧客見積種目] SET [形式] = '片側支柱' WHERE [見積種目No] = 2"}});
KELMORA_STALE_SAVE_CASE({"EstimateDelete_ElementLineRemoved",
                         MakeEstimateDelete,
                         {"DELETE FROM [顧客見積基本製作要素] WHERE [見積種目No] = 1 AND [要素No] = 6"}});
// The reverse: only the estimate's own row differs, its claims and lines do not.
KELMORA_STALE_SAVE_CASE({"EstimateDelete_LedgerDiscountStored",
                         MakeEstimateDelete,
                         {"UPDATE [顧客見積情報] SET [値引額] = 3000"}});

} // namespace
