// The unpaid search by control name: its opening state, the remembered insurance ticks, the
// search opening the bulk payment list (or message 122), and the menu's 一括入金処理.
#include "PayListFixture.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "billing/frmCsPaySearch.h"
#include "core/basReportUtil.h"
#include "core/clsProfile.h"
#include "ui/basControlUtil.h"
#include "platform/widgets/ImText.h"
#include "support/TempProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class PaySearchTest : public PayListFixture {
protected:
    std::unique_ptr<frmCsPaySearch> OpenSearch()
    {
        auto f = std::make_unique<frmCsPaySearch>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    static QStringList Items(QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

// 入金待 is selected among every stage but 入金済; "1x0" ticks 労災, unticks 交事 and leaves 生保
// and 身障 as designed (ticked); closing writes the four ticks back.
TEST_F(PaySearchTest, OpeningStateAndRememberedTicks)
{
    clsProfile().SaveValue("PaySearch", "PayChkIns", "1x0");
    auto f = OpenSearch();
    EXPECT_EQ(f->windowTitle(), "未入金検索");
    EXPECT_EQ(f->lblTitle->text(), "未入金検索");
    EXPECT_EQ(f->cboStatus->currentText(), "入金待");
    EXPECT_EQ(GetCboItemData(f->cboStatus), 2);
    EXPECT_EQ(Items(f->cboStatus).first(), "入金待");
    EXPECT_EQ(Items(f->cboStatus).last(), "未回収");
    EXPECT_FALSE(Items(f->cboStatus).contains("入金済"));
    const std::array<bool, 4> ticks{f->chkIns[0]->isChecked(), f->chkIns[1]->isChecked(), f->chkIns[2]->isChecked(),
                                    f->chkIns[3]->isChecked()};
    EXPECT_EQ(ticks, (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(f->cmdSearch->text(), "検索(&S)");

    f->chkIns[1]->setChecked(false);
    f->cmdClose->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(GetIniValue("PaySearch", "PayChkIns", ""), "1001");
}

// 検索 opens the list with the rows of the conditions (the ticked kinds left out) and the search
// values it prints with; the search screen stays. Nothing found: 122 and no list.
TEST_F(PaySearchTest, SearchOpensTheList)
{
    clsProfile().SaveValue("PaySearch", "PayChkIns", "1101");
    auto f = OpenSearch();
    SetCboItemData(f->cboStatus, 3);
    // 労災 leaves out 6 (14), 生保 9 (10), 身障 5 (11); 交事 is not ticked, so 7 (9) stays.
    bool shown = false;
    Msgs().ExpectModal("frmCsPayList", [&](QDialog *d) {
        auto *l = static_cast<frmCsPayList *>(d);
        EXPECT_TRUE(l->Loaded());
        EXPECT_EQ(Ids(l->flxEstList), (QStringList{"7", "8"}));
        EXPECT_EQ(l->lblRecCnt->text(), "2件");
        EXPECT_TRUE(l->grab().save(ArtifactPath("frmCsPayList.png")));
        shown = true;
        return int(QDialog::Rejected);
    });
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(f->isVisible());

    // Nothing found: the message names the stage and the insurance kinds left out, which the
    // screen preset or remembered.
    f->idtDateFrom->SetValue("2030/01/01");
    Msgs().ExpectMsg(
        122, "対象データがありません。\n\n次の条件でも絞り込んでいます。見つからないときは条件を変えてください。\n"
             "・作業状況：" +
                 f->cboStatus->currentText() + "\n・検索対象外の保険種類：" + f->chkIns[0]->text() + "、" +
                 f->chkIns[1]->text() + "、" + f->chkIns[3]->text());
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    Msgs().SaveLastPng("frmCsPaySearch_NoData.png");

    // The preset stage alone.
    for (QCheckBox *c : f->chkIns)
        c->setChecked(false);
    SetCboItemData(f->cboStatus, 2);
    Msgs().ExpectMsg(
        122, "対象データがありません。\n\n次の条件でも絞り込んでいます。見つからないときは条件を変えてください。\n"
             "・作業状況：入金待");
    f->cmdSearch->click();
    Msgs().Verify();
}

// The menu's 一括入金処理 opens the unpaid search.
TEST_F(PaySearchTest, MenuOpensTheSearch)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    menu->cbSelectMenu[0]->click();
    auto *button = menu->findChild<QPushButton *>("cbCsPayment");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    bool shown = false;
    Msgs().ExpectModal("frmCsPaySearch", [&](QDialog *d) {
        auto *s = static_cast<frmCsPaySearch *>(d);
        EXPECT_TRUE(s->Loaded());
        s->txtOrderCd->SetText("A1");
        s->txtOrderNm->SetText("北斗");
        s->idtDateFrom->SetValue("2025/10/01");
        s->idtDateTo->SetValue("2026/01/31");
        EXPECT_TRUE(s->grab().save(ArtifactPath("frmCsPaySearch.png")));
        shown = true;
        return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_TRUE(shown);
}

} // namespace
