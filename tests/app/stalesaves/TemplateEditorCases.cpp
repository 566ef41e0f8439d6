// The template estimate editor: the template's header, items or lines as another workstation
// changed or removed them since the editor read them.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/clsReadStamp.h"
#include "platform/widgets/ImText.h"
#include "support/app/ScreenDriving.h"
#include "templates/frmMsEstimate.h"

#include <QPushButton>

namespace {

class TemplateEditor : public StaleSaveScreen {
public:
    void Open(StaleSaveFixture &fx) override
    {
        fx.Exec({"INSERT INTO [マスタ見積情報] ([製品ID], [製品コード], [製品名称], [価格設定年度], [小人価格], "
                 "[中人価格], [大人価格], [備考]) VALUES ('000000000901', 'P-901', '長下肢装具採型', '2024', 6000, "
                 "6000, 6000, NULL)",
                 "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称], [形式]) "
                 "VALUES ('000000000901', 1, '下肢装具', '長下肢装具', '長下肢装具', '両側支柱')",
                 "INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], [価格], "
                 "[単価]) VALUES ('000000000901', 1, 1, '足継手', 1, 6000, 6000)"});
        m_form = std::make_unique<frmMsEstimate>();
        m_form->SetEditMode(1);
        m_form->SetProductId(QStringLiteral("000000000901"));
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        m_form->txtMemo->SetText(QStringLiteral("両側"));
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal,
                                clsReadStamp::ChangedText(QStringLiteral("製品コード P-901（長下肢装具採型）")));
        else
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        m_form->cmdExec->click();
    }

private:
    std::unique_ptr<frmMsEstimate> m_form;
};

std::unique_ptr<StaleSaveScreen> MakeTemplateEditor() { return std::make_unique<TemplateEditor>(); }

KELMORA_STALE_SAVE_CASE({"TemplateEditor_HeaderChanged",
                         MakeTemplateEditor,
                         {"UPDATE [マスタ見積情報] SET [備考] = '片側' WHERE [製品ID] = '000000000901'"}});
KELMORA_STALE_SAVE_CASE({"TemplateEditor_ItemChanged",
                         MakeTemplateEditor,
                         {"UPDATE [マスタ見積種目] SET [形式] = '片側支柱' WHERE [製品ID] = '000000000901'"}});
KELMORA_STALE_SAVE_CASE({"TemplateEditor_LineDeleted",
                         MakeTemplateEditor,
                         {"DELETE FROM [マスタ見積完成要素] WHERE [製品ID] = '000000000901'"}});

} // namespace
