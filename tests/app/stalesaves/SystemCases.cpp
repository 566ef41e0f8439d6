// システム情報: the company row and the settings as another workstation (or a price revision on
// it) changed them since the dialog read them. Settings the dialog never writes may change
// meanwhile.
#include "app/stalesaves/StaleSaveCase.h"

#include "admin/frmSystem.h"
#include "core/clsReadStamp.h"
#include "platform/widgets/ImText.h"
#include "support/app/ScreenDriving.h"
#include "support/app/SecondWorkstation.h"

namespace {

class SystemDialog : public StaleSaveScreen {
public:
    QString Action() const override { return QStringLiteral("frmSystem::SaveSystemData"); }

    // Besides the FAX, the e-mail address.
    void TypeAside(StaleSaveFixture &) override
    {
        ScreenDriving::Visit(m_form->txtEmail, m_form->txtFax,
                             [&] { m_form->txtEmail->SetText(QStringLiteral("office@example.jp")); });
    }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        EXPECT_EQ(m_form->txtEmail->Text(), QStringLiteral("office@example.jp"));
        EXPECT_EQ(m_form->txtFax->Text(), QStringLiteral("011-231-9999"));
        EXPECT_TRUE(m_form->IsEdited());
    }

    void Open(StaleSaveFixture &) override
    {
        m_form = std::make_unique<frmSystem>();
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    // Saved with 実行, or by closing the window with the change unsaved and answering 201 with yes
    // (閉じる: a refused save keeps the window open).
    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        SetFax();
        if (m_closing)
            ExpectSaveQuestion(fx, QStringLiteral("システム情報"));
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(m_whose));
        else if (!m_closing)
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        if (m_closing)
            CloseToSave(m_form.get(), outcome, m_form->cmdClose);
        else
            m_form->cmdExec->click();
    }

    void SetFax()
    {
        ScreenDriving::Visit(m_form->txtFax, m_form->txtEmail,
                             [&] { m_form->txtFax->SetText(QStringLiteral("011-231-9999")); });
        ASSERT_TRUE(m_form->IsEdited());
    }

    std::unique_ptr<frmSystem> m_form;
    QString m_whose;
    bool m_closing = false;
};

std::function<std::unique_ptr<StaleSaveScreen>()> Naming(const QString &whose, bool closing = false)
{
    return [whose, closing] {
        auto s = std::make_unique<SystemDialog>();
        s->m_whose = whose;
        s->m_closing = closing;
        return s;
    };
}

KELMORA_STALE_SAVE_CASE({"System_CompanyFieldChanged",
                         Naming(QStringLiteral("自社情報")),
                         {"UPDATE [企業情報] SET [電話番号] = '011-000-0000' WHERE [番号] = 1"}});
// The company row holds NULLs as installed: an empty text written over one is a change.
KELMORA_STALE_SAVE_CASE({"System_CompanyNullBecameEmpty",
                         Naming(QStringLiteral("自社情報")),
                         {"UPDATE [企業情報] SET [URL] = '' WHERE [番号] = 1"}});
KELMORA_STALE_SAVE_CASE({"System_TaxChanged",
                         Naming(QStringLiteral("システム設定 No 3（消費税）")),
                         {"UPDATE [システム設定] SET [設定値] = '12' WHERE [No] = 3"}});
// A price revision on another workstation writes the price year, which the dialog shows and
// writes back as read.
KELMORA_STALE_SAVE_CASE({"System_PriceYearWrittenByARevision",
                         Naming(QStringLiteral("システム設定 No 3（消費税）、No 20（価格年度）")),
                         {"UPDATE [システム設定] SET [設定値] = '2099' WHERE [No] = 20",
                          "UPDATE [システム設定] SET [設定値] = '12' WHERE [No] = 3"}});
// Closing the window with the change unsaved runs the same save after the question.
KELMORA_STALE_SAVE_CASE({"SystemClosing_TaxChanged",
                         Naming(QStringLiteral("システム設定 No 3（消費税）"), true),
                         {"UPDATE [システム設定] SET [設定値] = '12' WHERE [No] = 3"}});
KELMORA_STALE_SAVE_CASE({"System_SettingRowDeleted",
                         Naming(QStringLiteral("自社情報、システム設定 No 2（仕入れ消費税）")),
                         {"DELETE FROM [システム設定] WHERE [No] = 2",
                          "UPDATE [企業情報] SET [FAX] = '011-231-4456' WHERE [番号] = 1"}});

// Settings the dialog never writes (the schema version, a row it does not bind) may change
// meanwhile: the save stores the clerk's change and leaves theirs, and a second save from the
// same dialog is not refused by its own first one.
TEST_F(StaleSaveFixture, SystemDialogLeavesTheSettingsItNeverWrites)
{
    SystemDialog screen;
    screen.Open(*this);
    OnSecondWorkstation(DbPath(), {"UPDATE [システム設定] SET [設定値] = '9.9.9' WHERE [No] = 99",
                                   "UPDATE [システム設定] SET [設定値] = 'x' WHERE [No] = 16"});
    screen.SetFax();
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    screen.m_form->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [FAX] FROM [企業情報] WHERE [番号] = 1"), "011-231-9999");
    EXPECT_EQ(One("SELECT [設定値] FROM [システム設定] WHERE [No] = 99"), "9.9.9");
    EXPECT_EQ(One("SELECT [設定値] FROM [システム設定] WHERE [No] = 16"), "x");

    ScreenDriving::Visit(screen.m_form->txtTel, screen.m_form->txtFax,
                         [&] { screen.m_form->txtTel->SetText(QStringLiteral("011-231-4455")); });
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    screen.m_form->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [電話番号] FROM [企業情報] WHERE [番号] = 1"), "011-231-4455");
}

} // namespace
