// The commands of the estimate screen's frame: 全クリア, 見積クリア, 未払, キャンセル, the tab change,
// leaving the side and technician boxes, 顧客見積検索, and the question on closing that the
// edited state decides.
#include "estimates/editor/CsEstimateFixture.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basControlUtil.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kClearQuestion = QStringLiteral("顧客見積情報をクリアします。よろしいですか？");
const QString kSaveQuestion = QStringLiteral("見積は変更されています。保存しますか？");

class CsEstimateCommandsTest : public CsEstimateFixture {
protected:
    // Some of everything 見積クリア empties, and the customer and chart it keeps.
    static void FillEstimate(frmCsEstimate &f)
    {
        f.txtName1->SetText(QStringLiteral("北村"));
        f.txtFax->SetText(QStringLiteral("0465-81-0001"));
        f.txtDiseaseNm->SetText(QStringLiteral("左大腿骨頸部骨折"));
        f.flxIns->SetTextMatrix(1, frmCsEstimate::BcInsNo, QStringLiteral("2"));
        f.txtEstName->SetText(QStringLiteral("長下肢装具"));
        f.txtProductCd->SetText(QStringLiteral("KA-01"));
        f.lblProductNm->setText(QStringLiteral("長下肢装具 両側支柱"));
        f.cboProducer->setEditText(QStringLiteral("製作 一郎"));
        f.cboCharge1->setEditText(QStringLiteral("装具 花子"));
        f.numLifeYear->SetValue(3.0);
        f.idtLifeEnd->SetValue(QStringLiteral("2029/04/01"));
        f.lblCategory->setText(QStringLiteral("1"));
        f.lblFrame->setText(QStringLiteral("殻"));
        f.cboDiscount1->setEditText(QStringLiteral("95"));
        f.cboDiscount3->setEditText(QStringLiteral("70"));
        f.txtEstMemo->SetText(QStringLiteral("至急"));
        f.numPartialPayment->SetValue(30000.0);
        f.flxItem->SetTextMatrix(2, frmCsEstimate::IcItem, QStringLiteral("下肢装具"));
        f.flxMkElm->SetTextMatrix(3, frmCsEstimate::McMakeElmt, QStringLiteral("基本価格"));
        f.flxCpElm->SetTextMatrix(4, frmCsEstimate::CcPartsNm, QStringLiteral("足継手"));
        f.cboSelectItem[2]->addItem(QStringLiteral("2"));
        f.lblItemIdx[2]->setText(QStringLiteral("2"));
        f.lblItemName[3]->setText(QStringLiteral("下肢装具"));
        f.idtRecvDate->SetValue(QStringLiteral("2026/03/30"));
        f.idtPayInFinDate->SetValue(QStringLiteral("2026/05/30"));
        f.idtEstPrtDate->SetValue(QStringLiteral("2026/03/31"));
        f.flxPrint->SetTextMatrix(1, frmCsEstimate::PcInsNo, QStringLiteral("2"));
        f.numAskPrice[1]->SetValue(5000.0);
        f.numPayPrice[3]->SetValue(700.0);
        f.idtPayDate[0]->SetValue(QStringLiteral("2026/04/20"));
        f.lblAskPrice->setText(QStringLiteral("5,000"));
        f.lblEstTotal[0]->setText(QStringLiteral("98,900"));
        f.lblSumPrice[2]->setText(QStringLiteral("72,000"));
        SetCboItemData(f.cboTax, 3);
    }
};

TEST_F(CsEstimateCommandsTest, ClosingAsksOnlyAfterAnEdit)
{
    // Untouched, the screen closes without a question.
    {
        auto f = Open(0);
        EXPECT_TRUE(TryClose(*f));
    }
    // One tracked edit: 201; Cancel keeps the screen, No closes it unsaved.
    auto f = Open(0);
    Type(f->txtEstName, QStringLiteral("x"));
    Msgs().ExpectMsg(201, kSaveQuestion, vbCancel);
    EXPECT_FALSE(TryClose(*f));
    Msgs().Verify();
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("x"));
    Msgs().ExpectMsg(201, kSaveQuestion, vbNo);
    EXPECT_TRUE(TryClose(*f));
    EXPECT_FALSE(f->Updated());
}

// Yes to the question saves; while the save does not go through, the screen stays open, and the
// opener is told to refresh all the same. 全クリア then takes that back.
TEST_F(CsEstimateCommandsTest, FailedClosingSaveKeepsTheScreenUntilClearAll)
{
    auto f = Open(0);
    f->tabCsEst->SetTab(frmCsEstimate::TabCpElm);
    f->txtEstMemo->SetText(QStringLiteral("至急"));
    Msgs().ExpectMsg(201, kSaveQuestion, vbYes);
    Msgs().ExpectMsg(124, QStringLiteral("見積明細(基本・製作要素／完成要素)が設定されていません。"));
    EXPECT_FALSE(TryClose(*f));
    Msgs().Verify();
    EXPECT_TRUE(f->Updated());

    // No leaves everything as it is.
    Msgs().ExpectMsg(904, kClearQuestion, vbNo);
    f->cmdNew->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtEstMemo->Text(), QStringLiteral("至急"));
    EXPECT_TRUE(f->Updated());
    EXPECT_EQ(f->tabCsEst->Tab(), frmCsEstimate::TabCpElm);

    Msgs().ExpectMsg(904, kClearQuestion, vbYes);
    f->cmdNew->click();
    Msgs().Verify();
    EXPECT_TRUE(f->txtEstMemo->Text().isEmpty());
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(f->tabCsEst->Tab(), frmCsEstimate::TabBasic);
    EXPECT_TRUE(f->fraData[frmCsEstimate::TabBasic]->isEnabled());
    EXPECT_EQ(f->txtEra->Text(), QStringLiteral("和暦入力_例_h010401"));
    EXPECT_TRUE(TryClose(*f));
}

// 全クリア turns an opened estimate into an empty new one.
TEST_F(CsEstimateCommandsTest, ClearAllMakesANewEstimate)
{
    const QString stored = StoreEstimate();
    auto f = Open(1, stored);
    FillEstimate(*f);
    f->lblEra->setText(QStringLiteral("昭和33年07月23日"));
    Msgs().ExpectMsg(904, kClearQuestion, vbYes);
    f->cmdNew->click();
    Msgs().Verify();
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_TRUE(f->EstId().isEmpty());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（追加）"));
    EXPECT_EQ(f->lblCsNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_EQ(f->lblEstNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_TRUE(f->txtName1->Text().isEmpty());
    EXPECT_TRUE(f->txtFax->Text().isEmpty());
    EXPECT_TRUE(f->flxIns->TextMatrix(1, frmCsEstimate::BcInsNo).isEmpty());
    EXPECT_TRUE(f->lblEra->text().isEmpty());
    EXPECT_EQ(f->cboDiscount1->currentText(), QStringLiteral("100"));
    EXPECT_EQ(f->cboTax->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(Shown(f->cmdReCome));
    EXPECT_TRUE(TryClose(*f));
}

// 見積クリア empties the estimate and keeps the customer, the chart and the billing parties;
// the mode stays, and the next save makes a new estimate.
TEST_F(CsEstimateCommandsTest, ClearEstimateEmptiesTheEstimateOnly)
{
    const QString stored = StoreEstimate();
    auto f = Open(1, stored);
    f->lblEstId->setText(stored);
    f->lblEstNo->setText(QStringLiteral("2026-00001"));
    f->lblPriceBase->setText(QStringLiteral("2023"));
    FillEstimate(*f);

    Msgs().ExpectMsg(204, QString(), vbNo);
    f->cmdClear->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("長下肢装具"));
    EXPECT_EQ(GetCboItemData(f->cboTax), 3);

    Msgs().ExpectMsg(
        204, QStringLiteral("見積をクリアしますか？\r\n\r\n※クリアすると現在の消費税相当額で金額を再計算します。"),
        vbYes);
    f->cmdClear->click();
    Msgs().Verify();
    // Kept: customer, chart, billing parties, mode.
    EXPECT_EQ(f->txtName1->Text(), QStringLiteral("北村"));
    EXPECT_EQ(f->txtFax->Text(), QStringLiteral("0465-81-0001"));
    EXPECT_EQ(f->txtDiseaseNm->Text(), QStringLiteral("左大腿骨頸部骨折"));
    EXPECT_EQ(f->flxIns->TextMatrix(1, frmCsEstimate::BcInsNo), QStringLiteral("2"));
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（編集）"));
    EXPECT_TRUE(Shown(f->cmdReCome));
    // Emptied or reset.
    EXPECT_TRUE(f->lblEstId->text().isEmpty());
    EXPECT_EQ(f->lblEstNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_EQ(f->lblPriceBase->text(), QStringLiteral("2024"));
    EXPECT_EQ(f->lblStNo->text(), QStringLiteral("9"));
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("受付前"));
    EXPECT_EQ(GetCboItemData(f->cboTax), 2);
    for (ImText *t : {f->txtEstName, f->txtProductCd, f->txtEstMemo})
        EXPECT_TRUE(t->Text().isEmpty()) << t->objectName().toStdString();
    for (QLabel *l : {f->lblProductNm, f->lblCategory, f->lblFrame, f->lblItemIdx[2], f->lblItemName[3]})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    EXPECT_TRUE(f->cboProducer->currentText().isEmpty());
    EXPECT_TRUE(f->cboCharge1->currentText().isEmpty());
    EXPECT_EQ(f->numLifeYear->Number(), 0);
    EXPECT_TRUE(f->idtLifeEnd->IsNull());
    for (QComboBox *c : {f->cboDiscount1, f->cboDiscount2, f->cboDiscount3})
        EXPECT_EQ(c->currentText(), QStringLiteral("100"));
    EXPECT_EQ(f->numPartialPayment->Number(), 0);
    EXPECT_TRUE(f->flxItem->TextMatrix(2, frmCsEstimate::IcItem).isEmpty());
    EXPECT_TRUE(f->flxMkElm->TextMatrix(3, frmCsEstimate::McMakeElmt).isEmpty());
    EXPECT_TRUE(f->flxCpElm->TextMatrix(4, frmCsEstimate::CcPartsNm).isEmpty());
    EXPECT_EQ(f->cboSelectItem[2]->count(), 0);
    EXPECT_TRUE(f->idtRecvDate->IsNull());
    EXPECT_TRUE(f->idtPayInFinDate->IsNull());
    EXPECT_EQ(f->idtEstPrtDate->Value(), QStringLiteral("2026/04/01"));
    // The print tab is rebuilt from the billing row that stays, without ticks or amounts.
    EXPECT_EQ(f->flxPrint->TextMatrix(1, frmCsEstimate::PcInsNo), QStringLiteral("2"));
    EXPECT_EQ(f->numAskPrice[0]->Number(), 0);
    EXPECT_EQ(f->numAskPrice[1]->Number(), 0);
    EXPECT_EQ(f->numPayPrice[3]->Number(), 0);
    EXPECT_TRUE(f->idtPayDate[0]->IsNull());
    for (QLabel *l : {f->lblAskPrice, f->lblPayPrice, f->lblEstTotal[0], f->lblEstTotal[3], f->lblSumPrice[2]})
        EXPECT_EQ(l->text(), QStringLiteral("0")) << l->objectName().toStdString();
    // What was typed is still unsaved.
    Msgs().ExpectMsg(201, kSaveQuestion, vbCancel);
    EXPECT_FALSE(TryClose(*f));
}

TEST_F(CsEstimateCommandsTest, PayNoMarksTheEstimateUncollectedOnce)
{
    auto f = Open(0);
    Msgs().ExpectMsg(904, QStringLiteral("作業状況を未回収に変更してよろしいでしょうか。"), vbNo);
    f->cmdPayNo->click();
    Msgs().Verify();
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("受付前"));
    EXPECT_TRUE(TryClose(*f));

    f = Open(0);
    Msgs().ExpectMsg(904, QStringLiteral("作業状況を未回収に変更してよろしいでしょうか。"), vbYes);
    f->cmdPayNo->click();
    Msgs().Verify();
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("未回収"));
    EXPECT_EQ(f->lblStNo->text(), QStringLiteral("9"));
    // A second press only tells why nothing changes.
    Msgs().ExpectMsg(902, QStringLiteral("作業状況が未回収となっているため変更できません。"));
    f->cmdPayNo->click();
    Msgs().Verify();
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("未回収"));
    // The mark is a change of the estimate.
    Msgs().ExpectMsg(201, kSaveQuestion, vbCancel);
    EXPECT_FALSE(TryClose(*f));
}

TEST_F(CsEstimateCommandsTest, CancelReturnsToTheStoredOrEmptyEstimate)
{
    const QString stored = StoreEstimate();
    for (const QString &id : {QString(), stored}) {
        SCOPED_TRACE(id.toStdString());
        auto f = Open(id.isEmpty() ? 0 : 1, id);
        // The stored estimate's name, or none on a new estimate.
        const QString shown = f->txtEstName->Text();
        EXPECT_EQ(shown, id.isEmpty() ? QString() : QStringLiteral("大腿義足・長下肢装具"));
        f->txtEstName->end(false);
        Type(f->txtEstName, QStringLiteral("x"));
        Msgs().ExpectMsg(302, QStringLiteral("顧客見積の編集を取り消します。よろしいですか？"), vbNo);
        f->cmdCancel->click();
        Msgs().Verify();
        EXPECT_EQ(f->txtEstName->Text(), shown + QStringLiteral("x"));

        Msgs().ExpectMsg(302, QString(), vbYes);
        f->cmdCancel->click();
        Msgs().Verify();
        EXPECT_EQ(f->txtEstName->Text(), shown);
        EXPECT_EQ(f->EditMode(), id.isEmpty() ? 0 : 1);
        EXPECT_EQ(f->windowTitle(),
                  id.isEmpty() ? QStringLiteral("顧客見積作成（追加）") : QStringLiteral("顧客見積作成（編集）"));
        EXPECT_EQ(f->txtEra->Text(), QStringLiteral("和暦入力_例_h010401"));
        EXPECT_TRUE(TryClose(*f));
    }
}

// Only the frame of the tab in front is enabled; in delete mode none is, whatever tab is
// chosen. The item switches take clicks only on their own tab.
TEST_F(CsEstimateCommandsTest, TabChangeEnablesTheFrameInFront)
{
    const QString stored = StoreEstimate();
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        auto f = Open(mode, mode == 0 ? QString() : stored);
        for (int t : {3, 5, 2, 0, 4, 1}) {
            f->tabCsEst->SetTab(t);
            for (int i = 0; i < frmCsEstimate::TabCount; ++i)
                EXPECT_EQ(f->fraData[i]->isEnabled(), mode != 2 && i == t) << t << " " << i;
            EXPECT_EQ(WidgetKit::OwnEnabled(f->cboSelectItem[2]), t == 2);
            EXPECT_EQ(WidgetKit::OwnEnabled(f->cboSelectItem[3]), t == 3);
        }
        // Looking at the tabs changes nothing of the estimate.
        EXPECT_TRUE(TryClose(*f));
    }
}

// Leaving 左右 puts its side into the disease text; leaving 製作担当者 copies it to
// 担当義肢装具士, whatever that held.
TEST_F(CsEstimateCommandsTest, LeavingSideAndTechnicianBoxes)
{
    auto f = Open(0);
    f->txtDiseaseNm->SetText(QStringLiteral("右大腿切断"));
    ScreenDriving::Visit(f->cboLR, f->txtChartCd,
                         [&] { f->cboLR->setCurrentIndex(f->cboLR->findText(QStringLiteral("左"))); });
    EXPECT_EQ(f->txtDiseaseNm->Text(), QStringLiteral("左大腿切断"));

    f->cboCharge1->setEditText(QStringLiteral("装具 花子"));
    ScreenDriving::Visit(EditOf(f->cboProducer), f->txtProductCd,
                         [&] { Type(EditOf(f->cboProducer), QStringLiteral("新人 三郎")); });
    EXPECT_EQ(f->cboCharge1->currentText(), QStringLiteral("新人 三郎"));
}

// Leaving the birth date shows the age on the working date and the era date; emptied, neither.
TEST_F(CsEstimateCommandsTest, LeavingTheBirthDateShowsAgeAndEra)
{
    auto f = Open(0);
    ScreenDriving::Visit(f->idtBirth, f->txtZip, [&] { f->idtBirth->SetValue(QStringLiteral("1958/07/23")); });
    EXPECT_EQ(f->lblAge->text(), QStringLiteral("67"));
    EXPECT_EQ(f->lblEra->text(), QStringLiteral("昭和33年07月23日"));
    ScreenDriving::Visit(f->idtBirth, f->txtZip, [&] { f->idtBirth->SetValue(QString()); });
    EXPECT_TRUE(f->lblAge->text().isEmpty());
    EXPECT_TRUE(f->lblEra->text().isEmpty());
}

// 顧客見積検索 waits for the estimate list; the estimate it returns replaces the screen in edit
// mode, and unsaved changes are not lost without asking.
TEST_F(CsEstimateCommandsTest, EstimateSearchOpensTheChosenEstimate)
{
    const QString stored = StoreEstimate();
    // Start-up installs the estimate list's opener; without one the button cannot be used.
    EXPECT_TRUE(frmCsEstimate::HasEstimateListOpener());
    frmCsEstimate::SetEstimateListOpener({});
    {
        auto f = Open(0);
        EXPECT_FALSE(f->cmdEstList->isEnabled());
    }
    QString answer;
    int opened = 0;
    frmCsEstimate::SetEstimateListOpener([&](QWidget *) {
        ++opened;
        return answer;
    });
    auto f = Open(0);
    EXPECT_TRUE(f->cmdEstList->isEnabled());

    // No estimate chosen: nothing changes.
    Type(f->txtEstName, QStringLiteral("x"));
    f->cmdEstList->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("x"));

    // Unsaved changes: Cancel keeps the screen as it is.
    answer = stored;
    Msgs().ExpectMsg(201, kSaveQuestion, vbCancel);
    f->cmdEstList->click();
    Msgs().Verify();
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_TRUE(f->EstId().isEmpty());
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("x"));

    // No drops them and opens the estimate.
    Msgs().ExpectMsg(201, kSaveQuestion, vbNo);
    f->cmdEstList->click();
    Msgs().Verify();
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_EQ(f->EstId(), stored);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（編集）"));
    EXPECT_TRUE(Shown(f->cmdNewPrice));
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("大腿義足・長下肢装具"));
    EXPECT_EQ(f->lblEstId->text(), stored);

    // Without changes the estimate is replaced without a question, and the screen is unchanged.
    f->cmdEstList->click();
    EXPECT_EQ(opened, 4);
    EXPECT_TRUE(TryClose(*f));
}

// Yes to the question saves the estimate on the screen first: a save that is refused keeps the
// screen; one that goes through stores the changes, and the chosen estimate replaces them.
TEST_F(CsEstimateCommandsTest, EstimateSearchSavesFirstOnYes)
{
    const auto [first, second] = StoreTwoEstimates();
    frmCsEstimate::SetEstimateListOpener([&](QWidget *) { return second.Est.EstId; });

    {
        auto f = Open(0);
        Type(f->txtEstName, QStringLiteral("x"));
        Msgs().ExpectMsg(201, kSaveQuestion, vbYes);
        Msgs().ExpectMsg(124);
        f->cmdEstList->click();
        Msgs().Verify();
        EXPECT_EQ(f->EditMode(), 0);
        EXPECT_TRUE(f->EstId().isEmpty());
        EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("x"));
        EXPECT_FALSE(f->Updated());
    }

    auto f = Open(1, first.Est.EstId);
    Type(f->txtEstMemo, QStringLiteral("追記"));
    Msgs().ExpectMsg(201, kSaveQuestion, vbYes);
    f->cmdEstList->click();
    Msgs().Verify();
    EXPECT_EQ(f->EstId(), second.Est.EstId);
    EXPECT_EQ(f->lblEstId->text(), second.Est.EstId);
    EXPECT_TRUE(f->Updated());
    EXPECT_FALSE(f->IsEdited());
    Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [備考] FROM [顧客見積情報] WHERE [見積ID] = '") +
                                         first.Est.EstId + QStringLiteral("'"));
    EXPECT_EQ(rs.Value(0), first.Est.Memo + QStringLiteral("追記"));
}

} // namespace
