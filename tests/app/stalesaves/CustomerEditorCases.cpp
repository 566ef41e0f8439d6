// The customer editor and its 削除 (which the customer list's 削除 opens): the customer's row or
// its charts as another workstation changed, added or removed them since the screen read them.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/basMessage.h"
#include "core/clsReadStamp.h"
#include "customers/frmCustomer.h"
#include "platform/widgets/ImText.h"
#include "support/app/ScreenDriving.h"

#include <QPushButton>

namespace {

// The customer the cases open: stored with the rows given, then shown in the mode given.
void OpenCustomer(StaleSaveFixture &fx, std::unique_ptr<frmCustomer> &form, int mode, const QStringList &rows = {})
{
    fx.Exec(
        QStringList{"INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[フリガナ2],"
                    "[性別],[生年月日],[郵便番号],[都道府県],[市区郡],[住所1],[電話],[価格区分],[本人区分],[編集者No]) "
                    "VALUES ('00000007',1,'202500012','北村','誠司','ｷﾀﾑﾗ','ｾｲｼﾞ','男',#1958/07/21#,'060-0042',"
                    "'北海道','札幌市中央区','大通西10丁目','011-231-4455','大人','本人',1)"} +
        rows);
    form = std::make_unique<frmCustomer>();
    form->SetEditMode(mode);
    form->SetCustId(QStringLiteral("00000007"));
    form->SetCustSubId(1);
    ASSERT_TRUE(form->Loaded());
    ScreenDriving::Activate(form.get());
}

class CustomerEditor : public StaleSaveScreen {
public:
    explicit CustomerEditor(int mode = 1, bool closing = false) : m_mode(mode), m_closing(closing) {}

    QString Action() const override { return QStringLiteral("frmCustomer::SaveCustomer"); }

    void Open(StaleSaveFixture &fx) override { OpenCustomer(fx, m_form, m_mode); }

    // The clerk's 住所2 and e-mail besides the change of 住所1.
    void TypeAside(StaleSaveFixture &) override
    {
        ScreenDriving::Visit(m_form->txtAddr2, m_form->txtTelNo,
                             [&] { m_form->txtAddr2->SetText(QStringLiteral("北村ビル2階")); });
        ScreenDriving::Visit(m_form->txtEmail, m_form->txtTelNo,
                             [&] { m_form->txtEmail->SetText(QStringLiteral("kitamura@example.jp")); });
    }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(m_form->txtAddr1->Text(), QStringLiteral("北一条西3丁目"));
        EXPECT_EQ(m_form->txtAddr2->Text(), QStringLiteral("北村ビル2階"));
        EXPECT_EQ(m_form->txtEmail->Text(), QStringLiteral("kitamura@example.jp"));
        EXPECT_EQ(m_form->txtTelNo->Text(), QStringLiteral("011-231-4455")); // as read, not as changed elsewhere
        EXPECT_TRUE(m_form->IsEdited());
    }

    // Saved with 反映, or by closing the screen and answering the save question with yes.
    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        m_form->txtAddr1->SetText(QStringLiteral("北一条西3丁目"));
        if (m_closing)
            ExpectSaveQuestion(fx, QStringLiteral("顧客情報"));
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(QStringLiteral("顧客 00000007-1（北村　誠司）")));
        else if (!m_closing)
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        if (m_closing)
            CloseToSave(m_form.get(), outcome);
        else
            m_form->cmdExec[0]->click();
    }

protected:
    std::unique_ptr<frmCustomer> m_form;

private:
    int m_mode;
    bool m_closing;
};

// 削除 of the customer shown.
class CustomerDelete : public CustomerEditor {
public:
    CustomerDelete() : CustomerEditor(2) {}

    QString Action() const override { return QStringLiteral("frmCustomer::cmdDel_Click"); }

    // Nothing can be typed on the screen of a deletion: it still shows the customer as read.
    void TypeAside(StaleSaveFixture &) override { ASSERT_FALSE(m_form->txtAddr1->isEnabled()); }
    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(m_form->txtAddr1->Text(), QStringLiteral("大通西10丁目"));
        EXPECT_EQ(m_form->txtTelNo->Text(), QStringLiteral("011-231-4455"));
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        fx.Msgs().ExpectMsg(202, QStringLiteral("顧客を削除しますか？"), vbYes);
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(QStringLiteral("顧客 00000007-1（北村　誠司）")));
        else
            fx.Msgs().ExpectMsg(902, QStringLiteral("削除しました。"));
        m_form->cmdDel->click();
        EXPECT_EQ(m_form->Updated(), outcome == StaleSaveOutcome::Stored);
    }
};

// 反映 of a customer whose chart names an institution and a doctor another workstation changed
// since the screen read them: the save registers the chart's institution by its code and its
// doctor by name inside its own transaction, finds their rows as the other workstation left them,
// refreshes only their order and valid mark, and the chart names those rows.
class CustomerEditorMasters : public KeptScreen {
public:
    QString Action() const override { return QStringLiteral("frmCustomer::SaveCustomer"); }

    void Open(StaleSaveFixture &fx) override
    {
        OpenCustomer(fx, m_form, 1,
                     {"INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先],[順番],[有効Flg]) "
                      "VALUES (951,'J951','北大病院','20250101000000',0)",
                      "INSERT INTO [主治医] ([主治医No],[主治医コード],[主治医],[順番],[受注先No],[有効Flg]) "
                      "VALUES (951,'D951','山田医師','20250101000000',951,0)",
                      "INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因],[受注先No],[受注先],"
                      "[主治医No],[主治医]) VALUES ('00000007',1,1,'右大腿切断',951,'北大病院',951,'山田医師')"});
    }

    void Run(StaleSaveFixture &fx) override
    {
        m_form->txtAddr1->SetText(QStringLiteral("北一条西3丁目"));
        fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        m_form->cmdExec[0]->click();
    }

    void ExpectKept(StaleSaveFixture &fx, const QString &, const QString &) override
    {
        EXPECT_EQ(fx.One("SELECT [受注先コード] & '|' & [受注先] & '|' & [電話] FROM [受注先] WHERE [受注先No] = 951"),
                  "J951|北大病院|011-000-0000");
        EXPECT_EQ(fx.One("SELECT [主治医コード] & '|' & [主治医] & '|' & [受注先No] FROM [主治医] "
                         "WHERE [主治医No] = 951"),
                  "D952|山田医師|951");
        EXPECT_EQ(fx.One("SELECT COUNT(*) FROM [主治医] WHERE [主治医] = '山田医師'"), "1");
        EXPECT_EQ(fx.One("SELECT [受注先No] & '|' & [主治医No] & '|' & [病名原因] FROM [顧客カルテ] "
                         "WHERE [顧客ID] = '00000007'"),
                  "951|951|右大腿切断");
        EXPECT_EQ(fx.One("SELECT [住所1] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), "北一条西3丁目");
    }

private:
    std::unique_ptr<frmCustomer> m_form;
};

std::unique_ptr<StaleSaveScreen> MakeCustomerEditor() { return std::make_unique<CustomerEditor>(); }
std::unique_ptr<StaleSaveScreen> MakeCustomerDelete() { return std::make_unique<CustomerDelete>(); }

KELMORA_STALE_SAVE_CASE({"CustomerEditor_PhoneChanged",
                         MakeCustomerEditor,
                         {"UPDATE [顧客情報] SET [電話] = '011-000-0000' WHERE [顧客ID] = '00000007'"}});
KELMORA_STALE_SAVE_CASE({"CustomerEditor_CustomerDeleted",
                         MakeCustomerEditor,
                         {"DELETE FROM [顧客情報] WHERE [顧客ID] = '00000007'"}});
// The save writes the customer's charts and insurance rows back as the screen shows them.
KELMORA_STALE_SAVE_CASE({"CustomerEditor_ChartAdded",
                         MakeCustomerEditor,
                         {"INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因]) "
                          "VALUES ('00000007',1,1,'右大腿切断')"}});
KELMORA_STALE_SAVE_CASE({"CustomerEditor_InsuranceAdded",
                         MakeCustomerEditor,
                         {"INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000007',1,1,2)"}});
// Closing the screen with the change unsaved runs the same save after the question.
KELMORA_STALE_SAVE_CASE({"CustomerEditorClosing_PhoneChanged",
                         [] { return std::make_unique<CustomerEditor>(1, true); },
                         {"UPDATE [顧客情報] SET [電話] = '011-000-0000' WHERE [顧客ID] = '00000007'"}});
KELMORA_STALE_SAVE_CASE({"CustomerDelete_PhoneChanged",
                         MakeCustomerDelete,
                         {"UPDATE [顧客情報] SET [電話] = '011-000-0000' WHERE [顧客ID] = '00000007'"}});
KELMORA_STALE_SAVE_CASE({"CustomerDelete_ChartAdded",
                         MakeCustomerDelete,
                         {"INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因]) "
                          "VALUES ('00000007',1,1,'右大腿切断')"}});

// The institution and the doctor the chart names, changed by the other workstation.
KELMORA_STALE_SAVE_KEPT_CASE({"CustomerEditor_InstitutionAndDoctorChangedElsewhere",
                              [] { return std::make_unique<CustomerEditorMasters>(); },
                              {"UPDATE [受注先] SET [電話] = '011-000-0000' WHERE [受注先No] = 951",
                               "UPDATE [主治医] SET [主治医コード] = 'D952' WHERE [主治医No] = 951"}});

} // namespace
