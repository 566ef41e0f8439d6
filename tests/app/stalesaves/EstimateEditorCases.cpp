// The estimate editor: the estimate's own rows, and the customer and chart rows it shows, as
// another workstation changed them since the editor read them. A change made elsewhere to a field
// the clerk left alone is stored over without a word (the estimate tests); these rows are those the
// save refuses: the estimate's rows, and a field of the customer or the chart that both changed.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basMessage.h"
#include "core/clsReadStamp.h"
#include "customers/frmCsUpdConf.h"
#include "estimates/frmCsEstimate.h"
#include "platform/widgets/ImText.h"
#include "support/app/EstimateFixture.h"
#include "support/app/ScreenDriving.h"

#include <QPushButton>

namespace {

// What the clerk changes on the editor before 反映.
enum class Typed { EstimateMemo, CustomerPhone, ChartDisease };
// How the change is saved: 反映; closing the editor; or 顧客見積検索 choosing an estimate to show in
// its place. The last two ask the save question first and save on yes.
enum class Saving { Exec, Closing, OpeningAnother };

class EstimateEditor : public StaleSaveScreen {
public:
    explicit EstimateEditor(Typed typed, Saving saving = Saving::Exec) : m_typed(typed), m_saving(saving) {}

    QString Action() const override { return QStringLiteral("clsCsEstimateSaver::Save"); }

    void Open(StaleSaveFixture &fx) override
    {
        SampleEstimate e = MakeSampleEstimate();
        StoreSampleEstimate(e);
        const QString customer =
            QStringLiteral("顧客 ") + fx.One("SELECT [顧客ID] FROM [顧客情報]") + QStringLiteral("-1（見本　太郎）");
        switch (m_typed) {
        case Typed::EstimateMemo:
            m_whose = QStringLiteral("見積番号 ") + fx.One("SELECT [見積番号] FROM [顧客見積情報]") +
                      QStringLiteral("（見本　太郎）");
            break;
        case Typed::CustomerPhone: m_whose = customer; break;
        case Typed::ChartDisease:
            m_whose = customer + QStringLiteral("のカルテNo ") + fx.One("SELECT [カルテNo] FROM [顧客見積情報]");
            break;
        }
        m_form = std::make_unique<frmCsEstimate>();
        m_form->SetEditMode(1);
        m_form->SetEstId(e.Est.EstId);
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    // Besides the change, the estimate's name (its memo where the memo is the change).
    void TypeAside(StaleSaveFixture &) override { Aside()->SetText(kAside); }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(Aside()->Text(), kAside);
        EXPECT_EQ(Changed()->Text(), m_changed);
        EXPECT_TRUE(m_form->IsEdited());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        const bool refused = outcome == StaleSaveOutcome::Refused;
        switch (m_typed) {
        case Typed::EstimateMemo: m_form->txtEstMemo->SetText(QStringLiteral("再採型の予定")); break;
        case Typed::CustomerPhone:
            m_form->txtTelNo->SetText(QStringLiteral("03-3000-1111"));
            // Stored over unchanged rows: the clerk's own change is asked about and overwrites.
            if (!refused)
                fx.Msgs().ExpectModal(QStringLiteral("frmCsUpdConf"), [](QDialog *d) {
                    static_cast<frmCsUpdConf *>(d)->cmdUpdMode[frmCsUpdConf::SelUpdate]->click();
                    return int(QDialog::Accepted);
                });
            break;
        case Typed::ChartDisease:
            m_form->txtDiseaseNm->SetText(QStringLiteral("右大腿切断（再手術）"));
            if (!refused)
                fx.Msgs().ExpectMsg(904, QString(), vbNo);
            break;
        }
        if (m_saving != Saving::Exec)
            ExpectSaveQuestion(fx, QStringLiteral("見積"));
        if (refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(m_whose));
        else if (m_saving == Saving::Exec)
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        m_changed = Changed()->Text();
        switch (m_saving) {
        case Saving::Exec: m_form->cmdExec->click(); break;
        // The opener refreshes after yes whatever the save did.
        case Saving::Closing:
            CloseToSave(m_form.get(), outcome);
            EXPECT_TRUE(m_form->Updated());
            return;
        case Saving::OpeningAnother: {
            // The list chooses the estimate shown (the next test's start installs the real list).
            const QString shown = m_form->EstId();
            frmCsEstimate::SetEstimateListOpener([shown](QWidget *) { return shown; });
            m_form->cmdEstList->click();
            // A refused save keeps the estimate on the screen as typed; one stored shows it again.
            EXPECT_EQ(m_form->IsEdited(), refused);
            break;
        }
        }
        EXPECT_EQ(m_form->Updated(), !refused);
    }

private:
    inline static const QString kAside = QStringLiteral("両側長下肢装具（再製作）");
    ImText *Aside() const { return m_typed == Typed::EstimateMemo ? m_form->txtEstName : m_form->txtEstMemo; }
    ImText *Changed() const
    {
        switch (m_typed) {
        case Typed::EstimateMemo: return m_form->txtEstMemo;
        case Typed::CustomerPhone: return m_form->txtTelNo;
        case Typed::ChartDisease: break;
        }
        return m_form->txtDiseaseNm;
    }

    Typed m_typed;
    Saving m_saving;
    QString m_changed;
    std::unique_ptr<frmCsEstimate> m_form;
    QString m_whose;
};

// 反映 of an estimate that bills a 法別 its customer no longer holds, while another workstation
// gives the customer another 法別: the save registers the estimate's 法別 with the customer inside
// its own transaction, numbered after the rows stored then, and the other workstation's row stays.
class EstimateEditorCustomerLaw : public KeptScreen {
public:
    QString Action() const override { return QStringLiteral("clsCsEstimateSaver::Save"); }

    void Open(StaleSaveFixture &fx) override
    {
        SampleEstimate e = MakeSampleEstimate();
        StoreSampleEstimate(e);
        fx.Exec({"DELETE FROM [顧客保険] WHERE [法別No] = 10"});
        m_form = std::make_unique<frmCsEstimate>();
        m_form->SetEditMode(1);
        m_form->SetEstId(e.Est.EstId);
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void Run(StaleSaveFixture &fx) override
    {
        m_form->txtEstMemo->SetText(QStringLiteral("再採型の予定"));
        fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        m_form->cmdExec->click();
    }

    void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left) override
    {
        StaleSaveScreen::ExpectKept(fx, read, left);
        EXPECT_EQ(fx.One("SELECT COUNT(*) & '|' & MAX([項番]) FROM [顧客保険] WHERE [法別No] = 10"), "1|10");
    }

private:
    std::unique_ptr<frmCsEstimate> m_form;
};

std::unique_ptr<StaleSaveScreen> MakeMemo() { return std::make_unique<EstimateEditor>(Typed::EstimateMemo); }
std::unique_ptr<StaleSaveScreen> MakePhone() { return std::make_unique<EstimateEditor>(Typed::CustomerPhone); }
std::unique_ptr<StaleSaveScreen> MakeDisease() { return std::make_unique<EstimateEditor>(Typed::ChartDisease); }

KELMORA_STALE_SAVE_CASE({"EstimateEditor_PaidInBulk",
                         MakeMemo,
                         {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/04/05#",
                          "UPDATE [顧客見積請求] SET [入金日] = #2026/04/05#, [領収金額] = [請求金額]"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_ItemRemoved",
                         MakeMemo,
                         {"DELETE FROM [顧客見積種目] WHERE [見積種目No] = 2"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_ElementLineChanged",
                         MakeMemo,
                         {"UPDATE [顧客見積基本製作要素] SET [数量] = 2 WHERE [見積種目No] = 1 AND [要素No] = 2"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_PartLineChanged",
                         MakeMemo,
                         {"UPDATE [顧客見積完成要素] SET [数量] = 2 WHERE [要素No] = 1"}});
// Closing the editor, or choosing an estimate to show in its place, with the change unsaved runs
// the same save after the question.
KELMORA_STALE_SAVE_CASE({"EstimateEditorClosing_PaidInBulk",
                         [] { return std::make_unique<EstimateEditor>(Typed::EstimateMemo, Saving::Closing); },
                         {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/04/05#",
                          "UPDATE [顧客見積請求] SET [入金日] = #2026/04/05#, [領収金額] = [請求金額]"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditorOpeningAnother_ItemRemoved",
                         [] { return std::make_unique<EstimateEditor>(Typed::EstimateMemo, Saving::OpeningAnother); },
                         {"DELETE FROM [顧客見積種目] WHERE [見積種目No] = 2"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_CustomerPhoneChangedToo",
                         MakePhone,
                         {"UPDATE [顧客情報] SET [電話] = '03-3999-0000'"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_CustomerDeleted", MakePhone, {"DELETE FROM [顧客情報]"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_ChartDiseaseChangedToo",
                         MakeDisease,
                         {"UPDATE [顧客カルテ] SET [病名原因] = '左大腿切断'"}});
KELMORA_STALE_SAVE_CASE({"EstimateEditor_ChartDeleted", MakeDisease, {"DELETE FROM [顧客カルテ]"}});

// The customer's 法別 2, given by the other workstation under 項番 9.
KELMORA_STALE_SAVE_KEPT_CASE({"EstimateEditor_CustomerLawAddedElsewhere",
                              [] { return std::make_unique<EstimateEditorCustomerLaw>(); },
                              {"INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) "
                               "SELECT [顧客ID], [顧客枝番], 9, 2 FROM [顧客情報]"}});

} // namespace
