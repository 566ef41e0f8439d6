// The template estimate editor and its 削除 (which the template list's 削除 opens): the template's
// header, items or lines as another workstation changed, added or removed them since the editor
// read them.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basMessage.h"
#include "core/clsReadStamp.h"
#include "platform/widgets/ImText.h"
#include "support/app/ScreenDriving.h"
#include "templates/frmMsEstimate.h"

#include <QPushButton>

namespace {

// Drives the template editor through a save, a save on closing and a deletion, each against a
// template that another workstation has changed. Open stores template 901 and loads the editor on
// it, EditAndSave acts and expects either the refusal or the stored outcome, and TypeAside with
// ExpectTypingKept shows that a refusal leaves the screen's text alone. TemplateDelete shares Open
// and the form but replaces the other steps. Open has to come first, since those steps use the
// form it makes.
class TemplateEditor : public StaleSaveScreen {
public:
    // Mode 1 edits the template and mode 2 deletes it; closing picks the way of saving and matters
    // only to this class's own EditAndSave.
    explicit TemplateEditor(int mode = 1, bool closing = false) : m_mode(mode), m_closing(closing) {}

    QString Action() const override { return QStringLiteral("frmMsEstimate::SaveMstEstimate"); }

    // Besides the 備考, the template's name.
    void TypeAside(StaleSaveFixture &) override
    {
        m_form->txtProductNm->SetText(QStringLiteral("長下肢装具採型（両側）"));
    }

    // Needs both TypeAside, for the name, and EditAndSave, for the 備考, to have run. IsEdited()
    // must still be true, so the kept text counts as unsaved.
    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(m_form->txtProductNm->Text(), QStringLiteral("長下肢装具採型（両側）"));
        EXPECT_EQ(m_form->txtMemo->Text(), QStringLiteral("両側"));
        EXPECT_TRUE(m_form->IsEdited());
    }

    void Open(StaleSaveFixture &fx) override
    {
        // No row goes into マスタ見積基本製作要素, so the element-line cases can add 要素No 1 there without a
        // clash.
        fx.Exec({"INSERT INTO [マスタ見積情報] ([製品ID], [製品コード], [製品名称], [価格設定年度], [小人価格], "
                 "[中人価格], [大人価格], [備考]) VALUES ('000000000901', 'P-901', '長下肢装具採型', '2024', 6000, "
                 "6000, 6000, NULL)",
                 "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称], [形式]) "
                 "VALUES ('000000000901', 1, '下肢装具', '長下肢装具', '長下肢装具', '両側支柱')",
                 "INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], [価格], "
                 "[単価]) VALUES ('000000000901', 1, 1, '足継手', 1, 6000, 6000)"});
        m_form = std::make_unique<frmMsEstimate>();
        m_form->SetEditMode(m_mode);
        m_form->SetProductId(QStringLiteral("000000000901"));
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    // Saved with 反映, or by closing the editor and answering the save question with yes.
    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        // The 備考 was stored as NULL, so this is a real change; the closing route needs one for the
        // save question to come up.
        m_form->txtMemo->SetText(QStringLiteral("両側"));
        if (m_closing)
            ExpectSaveQuestion(fx, QStringLiteral("マスタ見積"));
        // Stored by 反映, the save reports 902; stored on closing, no such message is expected. The
        // refusal text carries the name Open stored, not the one TypeAside types.
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal,
                                clsReadStamp::ChangedText(QStringLiteral("製品コード P-901（長下肢装具採型）")));
        else if (!m_closing)
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        if (m_closing)
            CloseToSave(m_form.get(), outcome);
        else
            m_form->cmdExec->click();
    }

protected:
    std::unique_ptr<frmMsEstimate> m_form;

private:
    int m_mode;
    bool m_closing;
};

// 削除 of the template shown.
class TemplateDelete : public TemplateEditor {
public:
    TemplateDelete() : TemplateEditor(2) {}

    // The deletion is an action of its own: the write check holds the tables it writes to the
    // delete cases, not to those of the save.
    QString Action() const override { return QStringLiteral("frmMsEstimate::cmdDel_Click"); }

    // Nothing can be typed on the screen of a deletion: it still shows the template as read.
    void TypeAside(StaleSaveFixture &) override { ASSERT_FALSE(m_form->txtMemo->isEnabled()); }
    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(m_form->txtProductNm->Text(), QStringLiteral("長下肢装具採型"));
        // A NULL 備考 shows as empty text, and stays so even where the other workstation has written
        // 片側.
        EXPECT_EQ(m_form->txtMemo->Text(), QString());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        fx.Msgs().ExpectMsg(202, QStringLiteral("マスタ見積を削除しますか？"), vbYes);
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal,
                                clsReadStamp::ChangedText(QStringLiteral("製品コード P-901（長下肢装具採型）")));
        else
            fx.Msgs().ExpectMsg(902, QStringLiteral("削除しました。"));
        m_form->cmdDel->click();
        EXPECT_EQ(m_form->Updated(), outcome == StaleSaveOutcome::Stored);
    }
};

std::unique_ptr<StaleSaveScreen> MakeTemplateEditor() { return std::make_unique<TemplateEditor>(); }
std::unique_ptr<StaleSaveScreen> MakeTemplateDelete() { return std::make_unique<TemplateDelete>(); }

KELMORA_STALE_SAVE_CASE({"TemplateEditor_HeaderChanged",
                         MakeTemplateEditor,
                         {"UPDATE [マスタ見積情報] SET [備考] = '片側' WHERE [製品ID] = '000000000901'"}});
// The clerk edits only the header, yet a change to an item refuses the save: the template is
// checked as a whole.
KELMORA_STALE_SAVE_CASE({"TemplateEditor_ItemChanged",
                         MakeTemplateEditor,
                         {"UPDATE [マスタ見積種目] SET [形式] = '片側支柱' WHERE [製品ID] = '000000000901'"}});
// The template's only part line goes, so the check has to notice a missing row and not just
// altered values.
KELMORA_STALE_SAVE_CASE({"TemplateEditor_LineDeleted",
                         MakeTemplateEditor,
                         {"DELETE FROM [マスタ見積完成要素] WHERE [製品ID] = '000000000901'"}});
KELMORA_STALE_SAVE_CASE({"TemplateEditor_ElementLineAdded",
                         MakeTemplateEditor,
                         {"INSERT INTO [マスタ見積基本製作要素] ([製品ID], [製品種目No], [要素No], [製作要素], [数量]) "
                          "VALUES ('000000000901', 1, 1, '基本価格', 1)"}});
// Closing the editor with the change unsaved runs the same save after the question.
KELMORA_STALE_SAVE_CASE({"TemplateEditorClosing_ItemChanged",
                         [] { return std::make_unique<TemplateEditor>(1, true); },
                         {"UPDATE [マスタ見積種目] SET [形式] = '片側支柱' WHERE [製品ID] = '000000000901'"}});
KELMORA_STALE_SAVE_CASE({"TemplateDelete_RemarksChanged",
                         MakeTemplateDelete,
                         {"UPDATE [マスタ見積情報] SET [備考] = '片側' WHERE [製品ID] = '000000000901'"}});
KELMORA_STALE_SAVE_CASE({"TemplateDelete_PartLineAdded",
                         MakeTemplateDelete,
                         {"INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], "
                          "[価格], [単価]) VALUES ('000000000901', 1, 2, '膝継手', 1, 2000, 2000)"}});
// The template had no element line when read, so the deletion must notice a first row in a table
// that gave it none.
KELMORA_STALE_SAVE_CASE({"TemplateDelete_ElementLineAdded",
                         MakeTemplateDelete,
                         {"INSERT INTO [マスタ見積基本製作要素] ([製品ID], [製品種目No], [要素No], [製作要素], [数量]) "
                          "VALUES ('000000000901', 1, 1, '基本価格', 1)"}});
KELMORA_STALE_SAVE_CASE({"TemplateDelete_ItemChanged",
                         MakeTemplateDelete,
                         {"UPDATE [マスタ見積種目] SET [形式] = '片側支柱' WHERE [製品ID] = '000000000901'"}});

} // namespace
