// Deleting a template estimate (削除 of the template editor, which the template list's 削除
// opens): the template's header or lines as another workstation changed them since the editor
// read them.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basMessage.h"
#include "core/clsReadStamp.h"
#include "support/app/ScreenDriving.h"
#include "templates/frmMsEstimate.h"

#include <QPushButton>

namespace {

// Checks that 削除 is refused once another workstation has changed the template since it was read,
// and goes through otherwise. Open stores template 902 with one item and one part line and loads
// the editor on it; EditAndSave needs that form, queues the expected messages and clicks the
// button. The registered cases pair this screen with the SQL of the other workstation.
class TemplateDelete : public StaleSaveScreen {
public:
    void Open(StaleSaveFixture &fx) override
    {
        // 備考 starts as NULL and the only part line is 要素No 1, which the cases below build on: one
        // fills the 備考, another adds 要素No 2.
        fx.Exec({"INSERT INTO [マスタ見積情報] ([製品ID], [製品コード], [製品名称], [価格設定年度], [小人価格], "
                 "[中人価格], [大人価格], [備考]) VALUES ('000000000902', 'P-902', '短下肢装具採型', '2024', 4000, "
                 "4000, 4000, NULL)",
                 "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称], [形式]) "
                 "VALUES ('000000000902', 1, '下肢装具', '短下肢装具', '短下肢装具', '両側支柱')",
                 "INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], [価格], "
                 "[単価]) VALUES ('000000000902', 1, 1, '足継手', 1, 4000, 4000)"});
        m_form = std::make_unique<frmMsEstimate>();
        m_form->SetEditMode(2);
        m_form->SetProductId(QStringLiteral("000000000902"));
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        // Queued before the click, which raises them: the question first, answered yes, then the
        // refusal or 902.
        fx.Msgs().ExpectMsg(202, QStringLiteral("マスタ見積を削除しますか？"), vbYes);
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal,
                                clsReadStamp::ChangedText(QStringLiteral("製品コード P-902（短下肢装具採型）")));
        else
            fx.Msgs().ExpectMsg(902, QStringLiteral("削除しました。"));
        m_form->cmdDel->click();
        // A refused delete must leave Updated() false.
        EXPECT_EQ(m_form->Updated(), outcome == StaleSaveOutcome::Stored);
    }

private:
    std::unique_ptr<frmMsEstimate> m_form;
};

std::unique_ptr<StaleSaveScreen> MakeTemplateDelete() { return std::make_unique<TemplateDelete>(); }

KELMORA_STALE_SAVE_CASE({"TemplateDelete_RemarksChanged",
                         MakeTemplateDelete,
                         {"UPDATE [マスタ見積情報] SET [備考] = '片側' WHERE [製品ID] = '000000000902'"}});
// No stored row changes here; the delete must notice that the item has gained a line.
KELMORA_STALE_SAVE_CASE({"TemplateDelete_PartLineAdded",
                         MakeTemplateDelete,
                         {"INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], "
                          "[価格], [単価]) VALUES ('000000000902', 1, 2, '膝継手', 1, 2000, 2000)"}});
KELMORA_STALE_SAVE_CASE({"TemplateDelete_ItemChanged",
                         MakeTemplateDelete,
                         {"UPDATE [マスタ見積種目] SET [形式] = '片側支柱' WHERE [製品ID] = '000000000902'"}});

} // namespace
