// マスタ見積へ登録 of the estimate editor: the registration makes a new template, never one stored
// under the typed code by another workstation (its header, items and lines stay as they are).
// Refused, the estimate on the screen keeps what the clerk typed and shows no new product.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basMessage.h"
#include "estimates/frmCsEstimate.h"
#include "platform/widgets/ImText.h"
#include "support/app/EstimateFixture.h"
#include "support/app/ScreenDriving.h"
#include "templates/frmMstEstimateDialog.h"

#include <QLabel>
#include <QPushButton>

namespace {

class TemplateRegistration : public StaleSaveScreen {
public:
    QString Action() const override { return QStringLiteral("RegisterCsEstimateTemplate"); }

    void Open(StaleSaveFixture &) override
    {
        SampleEstimate e = MakeSampleEstimate();
        StoreSampleEstimate(e);
        m_form = std::make_unique<frmCsEstimate>();
        m_form->SetEditMode(1);
        m_form->SetEstId(e.Est.EstId);
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    // Typed on the estimate's name, which the registration neither stores nor reads again.
    void TypeAside(StaleSaveFixture &) override { m_form->txtEstName->SetText(kAside); }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(m_form->txtEstName->Text(), kAside);
        EXPECT_EQ(m_form->txtEstMemo->Text(), QStringLiteral("型として登録"));
        EXPECT_TRUE(m_form->IsEdited());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        const bool refused = outcome == StaleSaveOutcome::Refused;
        // Typed on the estimate, which the registration does not store.
        m_form->txtEstMemo->SetText(QStringLiteral("型として登録"));
        const QString productCd = m_form->txtProductCd->Text();
        fx.Msgs().ExpectModal(QStringLiteral("frmMstEstimateDialog"), [refused](QDialog *d) {
            auto *dlg = static_cast<frmMstEstimateDialog *>(d);
            dlg->txtProductCd->SetText(QStringLiteral("NEW-01"));
            dlg->txtProductNm->SetText(QStringLiteral("見本の型"));
            dlg->cmdInsert->click();
            // Refused, the dialog stays open on the code; the clerk gives up.
            if (refused)
                dlg->cmdClose->click();
            return dlg->result();
        });
        if (refused)
            fx.Msgs().ExpectMsg(refusal, QStringLiteral("製品コードが重複しています。"));
        else
            fx.Msgs().ExpectMsg(902, QStringLiteral("登録しました。"));
        m_form->cmdInsEstMst->click();
        EXPECT_EQ(m_form->txtEstMemo->Text(), QStringLiteral("型として登録"));
        EXPECT_EQ(m_form->txtProductCd->Text(), refused ? productCd : QStringLiteral("NEW-01"));
    }

private:
    inline static const QString kAside = QStringLiteral("両側長下肢装具（型の元）");
    std::unique_ptr<frmCsEstimate> m_form;
};

std::unique_ptr<StaleSaveScreen> MakeTemplateRegistration() { return std::make_unique<TemplateRegistration>(); }

// Another workstation stores a template of the code: header with its 備考, two items, an element
// line and two part lines.
KELMORA_STALE_SAVE_CASE(
    {"TemplateRegistration_CodeStoredElsewhere",
     MakeTemplateRegistration,
     {"INSERT INTO [マスタ見積情報] ([製品ID], [製品コード], [製品名称], [価格設定年度], [小人価格], [中人価格], "
      "[大人価格], [備考]) VALUES ('000000000951', 'NEW-01', '他端末の型', '2024', 9000, 9000, 9000, '他端末の備考')",
      "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称], [形式]) VALUES "
      "('000000000951', 1, '下肢装具', '長下肢装具', '長下肢装具', '両側支柱'), "
      "('000000000951', 2, '下肢装具', '短下肢装具', '短下肢装具', '片側支柱')",
      "INSERT INTO [マスタ見積基本製作要素] ([製品ID], [製品種目No], [要素No], [製作要素], [原材料等], [数量]) "
      "VALUES ('000000000951', 1, 1, '支柱', '両側金属支柱', 1)",
      "INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], [価格], [単価]) "
      "VALUES ('000000000951', 1, 1, '足継手', 1, 6000, 6000), ('000000000951', 2, 1, '膝継手', 1, 3000, 3000)"},
     112});

} // namespace
