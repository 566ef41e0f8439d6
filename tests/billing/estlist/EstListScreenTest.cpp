// The estimate list screen driven by control name: its three modes (management from the menu,
// selection for the estimate editor, detail from the record picker's 見積詳細), the tabs that read
// the lists on arrival, the customer ticks, the rows and counts, the header sort with its ORDER BY
// text, the code boxes with their pickers, the prefecture and date pairs, and pictures of the
// three tabs.
#include "EstListFixture.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/SharedInstances.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/db/Connection.h"
#include "ui/basControlUtil.h"
#include "ui/frmSelectList.h"

#include <QLabel>

namespace {

using L = frmCsEstimateList;

class EstListScreenTest : public EstListFixture {
protected:
    // The row of an estimate in the estimate list (0 when not listed).
    static int RowOf(frmCsEstimateList &f, const QString &estNo) { return int(ListedEstNos(f).indexOf(estNo)) + 1; }
};

const QStringList kOpenStages = {"5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14",
                                 "15", "16", "17", "18", "19", "20", "21", "24", "25"};

// A list of hundreds of rows fills the grid as it is read, every row in 見積ID order and
// numbered, the grid cut to the rows read; an empty list leaves the heading alone.
TEST_F(EstListScreenTest, ManyRowsFillTheGridInOrder)
{
    // Copies of estimate 5 (入金待) as 1001 to 1300.
    Connection *c = Conn();
    c->BeginTrans();
    c->Execute("CREATE TEMP TABLE [copy] AS SELECT * FROM [顧客見積情報] WHERE [見積ID] = '0000000005'");
    for (int n = 1001; n <= 1300; ++n) {
        c->Execute(QStringLiteral("UPDATE [copy] SET [見積ID] = '%1'").arg(n, 10, 10, QLatin1Char('0')));
        c->Execute("INSERT INTO [顧客見積情報] SELECT * FROM [copy]");
    }
    c->CommitTrans();
    auto f = Open(1);
    f->tabEstList->SetTab(L::TabEstimates);
    QStringList want = kOpenStages;
    for (int n = 1001; n <= 1300; ++n)
        want << QString::number(n);
    EXPECT_EQ(ListedEstNos(*f), want);
    EXPECT_EQ(f->flxEstList->Rows(), want.size() + 1);
    EXPECT_EQ(f->flxEstList->TextMatrix(want.size(), 0), QString::number(want.size()));
    EXPECT_EQ(f->flxEstList->TextMatrix(want.size(), L::EcCustNo), f->flxEstList->TextMatrix(1, L::EcCustNo));
    EXPECT_EQ(f->txtEstCnt->text(), "319件");

    f->tabEstList->SetTab(L::TabConditions);
    f->txtName1->SetText("該当なし");
    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_EQ(f->flxEstList->Rows(), 1);
    EXPECT_EQ(f->txtEstCnt->text(), "0件");
}

// Management mode: tab 0 at first with nothing read; each tab enables its own frame; the
// estimate list shows its columns as specified; the management buttons only on tab 2.
TEST_F(EstListScreenTest, ManagementModeTabsRowsAndButtons)
{
    auto f = Open(1);
    EXPECT_EQ(f->windowTitle(), "顧客見積一覧");
    EXPECT_EQ(f->lblTitle->text(), "顧　客　見　積　一　覧");
    EXPECT_EQ(f->tabEstList->Caption(0), "　　条件設定　→　");
    EXPECT_EQ(f->tabEstList->Caption(1), "　　顧客一覧　→　");
    EXPECT_EQ(f->tabEstList->Caption(2), "　　見積一覧　　");
    EXPECT_EQ(f->tabEstList->Tab(), L::TabConditions);
    EXPECT_EQ(f->flxEstList->Rows(), 1);
    EXPECT_EQ(f->EstId(), "");
    EXPECT_TRUE(f->Cancel());

    // Initial conditions.
    for (const auto &[stage, box] : f->chkProcKbn)
        EXPECT_EQ(box->isChecked(), stage >= 2 && stage <= 9) << stage;
    EXPECT_EQ(f->chkProcKbn[99]->text(), "未回収");
    EXPECT_EQ(f->cboIns->currentText(), "（全て）");
    EXPECT_EQ(f->cboIns->count(), 16);
    EXPECT_FALSE(f->cmdCustSelect->isEnabled());
    EXPECT_EQ(f->cboPref->count(), 3);
    EXPECT_EQ(f->cboCity->count(), 5);
    EXPECT_EQ(f->cboDoctor->count(), 6);   // the valid doctors
    EXPECT_EQ(f->cboProducer->count(), 2); // the valid staff
    for (QComboBox *c : {f->cboPref, f->cboCity, f->cboDoctor, f->cboProducer})
        EXPECT_EQ(c->currentText(), "");
    for (QPushButton *b : {f->cmdSelect, f->cmdEdit, f->cmdDelete, f->cmdCsv, f->cmdPrint[0], f->cmdPrint[3]})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f->cmdClose->isEnabled());

    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_TRUE(f->fraData[2]->isEnabled());
    EXPECT_FALSE(f->fraData[0]->isEnabled());
    EXPECT_FALSE(f->fraData[1]->isEnabled());
    EXPECT_EQ(ListedEstNos(*f), kOpenStages);
    EXPECT_EQ(f->txtEstCnt->text(), "19件");
    for (QPushButton *b :
         {f->cmdEdit, f->cmdDelete, f->cmdCsv, f->cmdPrint[0], f->cmdPrint[1], f->cmdPrint[2], f->cmdPrint[3]})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f->cmdSelect->isEnabled());
    EXPECT_EQ(f->flxEstList->Row(), 1);

    const QStringList headers = {"",       "見積ID",     "顧客番号", "氏名", "見積番号", "採型日",
                                 "納品日", "製品コード", "見積名称", "金額", "受注先",   "作業状況"};
    for (int c = 0; c < L::EcCount; ++c)
        EXPECT_EQ(f->flxEstList->TextMatrix(0, c), headers[c]);
    for (int c : {1, 2, 4})
        EXPECT_TRUE(f->flxEstList->ColHidden(c));
    FlexGrid *g = f->flxEstList;
    const int r5 = RowOf(*f, "5");
    const QStringList row5 = {"1",
                              "0000000005",
                              "202400001",
                              "山田 太郎",
                              "202500005",
                              "25/09/15",
                              "25/10/09",
                              "AFOX1",
                              "短下肢装具（両側支柱）",
                              "143000",
                              "北斗リハビリテーション病院",
                              "入金待"};
    for (int c = 0; c < L::EcCount; ++c)
        EXPECT_EQ(g->TextMatrix(r5, c), row5[c]) << c;
    EXPECT_EQ(g->DisplayText(r5, L::EcEstSum), "143,000");
    // No customer row; no chart; a zero and a missing total; a stage not yet sampled.
    const int r24 = RowOf(*f, "24"), r25 = RowOf(*f, "25"), r20 = RowOf(*f, "20"), r21 = RowOf(*f, "21");
    EXPECT_EQ(g->TextMatrix(r24, L::EcName), " ");
    EXPECT_EQ(g->TextMatrix(r24, L::EcOrder), "");
    EXPECT_EQ(g->TextMatrix(r25, L::EcOrder), "");
    EXPECT_EQ(g->TextMatrix(r25, L::EcStage), "完成後");
    EXPECT_EQ(g->DisplayText(r20, L::EcEstSum), "");
    EXPECT_EQ(g->DisplayText(r21, L::EcEstSum), "");
    EXPECT_EQ(g->TextMatrix(r20, L::EcPickPtnDate), "");

    // Back on tab 0 nothing is read and the management buttons go off again.
    f->tabEstList->SetTab(L::TabConditions);
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_EQ(f->flxEstList->Rows(), 20);

    EXPECT_FALSE(f->lblEstHint->isVisibleTo(f.get()));

    // A search without a match: header row only, no current row, "0件", no message; beside the
    // count a line says that the preset stages leave 入金済 out (on both lists), and goes when
    // 入金済 is ticked.
    f->txtName1->SetText("該当者なし");
    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_EQ(f->flxEstList->Rows(), 1);
    EXPECT_EQ(f->txtEstCnt->text(), "0件");
    EXPECT_LT(f->flxEstList->Row(), 1);
    const QString hint = "※作業状況：「入金済」にチェックがないため、入金済の見積は含みません";
    EXPECT_TRUE(f->lblEstHint->isVisibleTo(f.get()));
    EXPECT_EQ(f->lblEstHint->text(), hint);
    f->show();
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimateList_EmptyHint.png")));
    f->tabEstList->SetTab(L::TabCustomers);
    EXPECT_TRUE(f->lblCustHint->isVisibleTo(f.get()));
    EXPECT_EQ(f->lblCustHint->text(), hint);
    f->tabEstList->SetTab(L::TabConditions);
    f->chkProcKbn[1]->setChecked(true);
    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_EQ(f->txtEstCnt->text(), "0件");
    EXPECT_FALSE(f->lblEstHint->isVisibleTo(f.get()));
}

// Ticks on tab 1 narrow tab 2; tab 1 lists only customers having a matching estimate, and each
// arrival reads it again with its ticks cleared.
TEST_F(EstListScreenTest, CustomerTicksNarrowTheEstimateList)
{
    auto f = Open(1);
    f->txtName1->SetText("山田");
    f->tabEstList->SetTab(L::TabCustomers);
    FlexGrid *c = f->flxCustList;
    EXPECT_EQ(f->txtCustCnt->text(), "3件");
    EXPECT_EQ(Col(c, L::CcName), (QStringList{"山田 太郎", "山田 太郎", "山田 花子"}));
    EXPECT_EQ(c->TextMatrix(3, L::CcKana), "ﾔﾏﾀﾞ ﾊﾅｺ");
    EXPECT_EQ(c->TextMatrix(3, L::CcTel), "03-3706-1234");
    EXPECT_TRUE(c->ColCheckBox(L::CcCheck));
    // Only the tick is edited.
    EXPECT_FALSE(c->EditCell(1, L::CcName));
    c->SetChecked(3, L::CcCheck, true);

    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_EQ(ListedEstNos(*f), (QStringList{"8", "14", "21"}));
    EXPECT_EQ(f->txtEstCnt->text(), "3件");

    f->tabEstList->SetTab(L::TabCustomers);
    EXPECT_FALSE(c->Checked(3, L::CcCheck));
    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_EQ(f->txtEstCnt->text(), "7件");
}

// Sorting the estimate list by its headers: marks, renumbering, the ORDER BY text of the history
// (newest first, 名前2 with 名前1, 見積ID last), which runs on the database in the grid's order;
// leaving the tab empties the history.
TEST_F(EstListScreenTest, HeaderSortAndItsOrderText)
{
    auto f = Open(1);
    f->tabEstList->SetTab(L::TabEstimates);
    FlexGrid *g = f->flxEstList;
    EXPECT_EQ(f->EstOrderText(), "");
    ScreenDriving::ClickHeader(g, L::EcEstSum);
    ScreenDriving::ClickHeader(g, L::EcName);
    EXPECT_EQ(f->EstOrderText(), "[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC ,[顧客見積情報].[見積総合計] ASC, "
                                 "[顧客見積情報].[見積ID] ASC");
    ScreenDriving::ClickHeader(g, L::EcEstSum);
    ScreenDriving::ClickHeader(g, L::EcEstSum);
    EXPECT_EQ(f->LastSortedCol(), L::EcEstSum);
    EXPECT_EQ(f->EstOrderText(), "[顧客見積情報].[見積総合計] DESC,[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC , "
                                 "[顧客見積情報].[見積ID] ASC");
    EXPECT_EQ(g->TextMatrix(0, L::EcEstSum), "金額 ▼");
    EXPECT_EQ(Col(g, 0).first(), "1");
    EXPECT_EQ(Col(g, L::EcEstSum).mid(0, 3), (QStringList{"980000", "365000", "210500"}));

    // The text orders the stored rows as the grid shows them.
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    Shared<clsCsEstimateManager>().GetListWithMst(ests, custs, charts, f->MakeWhereCust(), f->EstOrderText());
    QStringList ordered;
    for (const clsCsEstimate &e : ests)
        ordered << e.EstId;
    EXPECT_EQ(ordered, Col(g, L::EcEstId));

    f->tabEstList->SetTab(L::TabConditions);
    f->tabEstList->SetTab(L::TabEstimates);
    EXPECT_EQ(f->LastSortedCol(), 0);
    EXPECT_EQ(f->EstOrderText(), "");
    EXPECT_EQ(g->TextMatrix(0, L::EcEstSum), "金額");

    // The customer list sorts with its ticks and renumbers, and keeps no history.
    f->tabEstList->SetTab(L::TabCustomers);
    FlexGrid *c = f->flxCustList;
    const int mary = Col(c, L::CcCustId).indexOf("00000005") + 1;
    c->SetChecked(mary, L::CcCheck, true);
    ScreenDriving::ClickHeader(c, L::CcKana);
    EXPECT_EQ(c->TextMatrix(1, L::CcKana), "ｵﾆｰﾙ ﾒｱﾘｰ");
    EXPECT_TRUE(c->Checked(1, L::CcCheck));
    EXPECT_EQ(c->TextMatrix(0, L::CcKana), "フリガナ ▲");
    EXPECT_EQ(c->TextMatrix(1, 0), "1");
}

// The history itself, as the estimate list configures it.
TEST_F(EstListScreenTest, SortHistoryTable)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> sorts;
        QString order;
    };
    const QString id = ", [顧客見積情報].[見積ID] ASC";
    const Case cases[] = {
        {"no sort", {}, ""},
        {"one column", {{9, 1}}, "[顧客見積情報].[見積総合計] ASC" + id},
        {"a, b, a: a first, then b",
         {{9, 1}, {8, 2}, {9, 2}},
         "[顧客見積情報].[見積総合計] DESC,[顧客見積情報].[見積名称] DESC" + id},
        {"the name column brings 名前2 in its direction",
         {{3, 2}},
         "[顧客情報].[名前1] DESC , [顧客情報].[名前2] DESC " + id},
        {"columns without a field are left out", {{4, 1}, {10, 1}, {2, 2}}, "[顧客カルテ].[受注先] ASC" + id},
        {"only columns without a field: no order", {{4, 1}}, ""},
        {"stage by number, dates and code",
         {{11, 2}, {5, 1}, {6, 2}, {7, 1}},
         "[顧客見積情報].[製品コード] ASC,[顧客見積情報].[納品実績日] DESC,[顧客見積情報].[採型日] ASC,"
         "[顧客見積情報].[処理区分] DESC" +
             id},
        {"a 12th column is not recorded",
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 2}},
         "[顧客見積情報].[処理区分] ASC,[顧客カルテ].[受注先] ASC,[顧客見積情報].[見積総合計] ASC,"
         "[顧客見積情報].[見積名称] ASC,[顧客見積情報].[製品コード] ASC,[顧客見積情報].[納品実績日] ASC,"
         "[顧客見積情報].[採型日] ASC,[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC " +
             id},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clsSortHistory h = frmCsEstimateList::NewEstSortHistory();
        for (const auto &[col, order] : c.sorts)
            h.Add(col, order);
        EXPECT_EQ(h.OrderText(), c.order);
        EXPECT_EQ(h.Slots().size(), 11);
        for (const auto &slot : h.Slots())
            EXPECT_NE(slot[0], "12");
    }
}

// Selection mode (the estimate editor's 顧客見積検索): only 選択 on tab 2; an empty list chooses
// nothing; a chosen row closes the screen with its 見積ID.
TEST_F(EstListScreenTest, SelectionModeChoosesOneEstimate)
{
    {
        auto f = Open(0);
        f->txtName1->SetText("該当者なし");
        f->tabEstList->SetTab(L::TabEstimates);
        EXPECT_TRUE(f->cmdSelect->isEnabled());
        EXPECT_FALSE(f->cmdEdit->isEnabled());
        EXPECT_FALSE(f->cmdPrint[1]->isEnabled());
        f->cmdSelect->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->Cancel());
        EXPECT_EQ(f->EstId(), "");
    }

    Msgs().ExpectModal("frmCsEstimateList", [](QDialog *d) {
        auto *f = static_cast<frmCsEstimateList *>(d);
        EXPECT_EQ(f->OpenMode(), 0);
        EXPECT_EQ(f->tabEstList->Tab(), L::TabConditions);
        f->tabEstList->SetTab(L::TabEstimates);
        f->flxEstList->SetRow(RowOf(*f, "12"));
        f->cmdSelect->click();
        EXPECT_FALSE(f->Cancel());
        EXPECT_EQ(f->EditMode(), 1);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(frmCsEstimateList::OpenForSelection(nullptr), "0000000012");

    Msgs().ExpectModal("frmCsEstimateList", [](QDialog *d) {
        static_cast<frmCsEstimateList *>(d)->cmdClose->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(frmCsEstimateList::OpenForSelection(nullptr), "");
}

// Detail mode from the customer picker's 見積詳細: the names of the estimate editor, every stage
// ticked, tab 2 current with tabs 0 and 1 disabled; a double-click chooses, 閉じる does not.
TEST_F(EstListScreenTest, DetailModeFromTheRecordPicker)
{
    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        static_cast<frmSelectList *>(d)->cbEstDetail->click();
        return int(QDialog::Rejected);
    });
    Msgs().ExpectModal("frmCsEstimateList", [](QDialog *d) {
        auto *f = static_cast<frmCsEstimateList *>(d);
        EXPECT_EQ(f->txtName1->Text(), "山田");
        EXPECT_EQ(f->txtName2->Text(), "");
        for (const auto &[stage, box] : f->chkProcKbn)
            EXPECT_TRUE(box->isChecked()) << stage;
        EXPECT_EQ(f->tabEstList->Tab(), L::TabEstimates);
        EXPECT_FALSE(f->tabEstList->TabEnabled(L::TabConditions));
        EXPECT_FALSE(f->tabEstList->TabEnabled(L::TabCustomers));
        EXPECT_TRUE(f->cmdSelect->isEnabled());
        EXPECT_EQ(f->MakeWhere(),
                  " [顧客情報].[名前1] LIKE '%山田%' AND  [顧客見積情報].[処理区分] IN (99,9,8,7,6,5,4,3,2,1)");
        EXPECT_EQ(ListedEstNos(*f), (QStringList{"1", "2", "5", "8", "10", "14", "15", "19", "21", "23"}));
        EXPECT_EQ(f->txtEstCnt->text(), "10件");
        emit f->flxEstList->DblClick(RowOf(*f, "15"), L::EcEstNm);
        return int(QDialog::Accepted);
    });
    Recordset rs = Shared<clsCustomerManager>().GetSelectList("[名前1] = '山田'", "[顧客番号]");
    QStringList values;
    bool cancel = false;
    QString estId;
    EXPECT_TRUE(ShowSelectList("顧客", rs, values, cancel, estId, 2, true, "山田", ""));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(estId, "0000000015");

    Msgs().ExpectModal("frmCsEstimateList", [](QDialog *d) {
        static_cast<frmCsEstimateList *>(d)->cmdClose->click();
        return int(QDialog::Rejected);
    });
    estId = "before";
    EXPECT_FALSE(frmCsEstimateList::OpenForDetail(nullptr, "山田", "太郎", estId));
    EXPECT_EQ(estId, "before");
}

// The 受注先, 請求先 and 製品コード boxes: an unchanged box opens nothing; one match fills both
// boxes; several open the picker; an emptied box keeps the name; ▼ on an empty box lists every
// valid row; a code with "_" matches literally; the doctors follow the 受注先 code.
TEST_F(EstListScreenTest, CodeBoxesPickersAndDoctors)
{
    auto f = Open(1);
    QWidget *away = f->txtDiseaseNm;
    ScreenDriving::Visit(f->txtOrderCd, away, [] {});
    f->cboDoctor->setEditText("中");
    Type(f->txtOrderCd, away, "B2");
    EXPECT_EQ(f->txtOrderCd->Text(), "B200");
    EXPECT_EQ(f->txtOrderNm->Text(), "桜ヶ丘整形外科クリニック");
    ASSERT_EQ(f->cboDoctor->count(), 1);
    EXPECT_EQ(f->cboDoctor->itemText(0), "中村 陽子");
    EXPECT_EQ(f->cboDoctor->currentText(), "中");
    ScreenDriving::Visit(f->txtOrderCd, away, [] {}); // the picked code left as it is: nothing more

    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        auto *p = static_cast<frmSelectList *>(d);
        EXPECT_EQ(p->TblName(), "受注先");
        EXPECT_EQ(p->flxData->Rows(), 3);
        EXPECT_TRUE(p->flxData->ColHidden(1));
        EXPECT_EQ(p->flxData->TextMatrix(1, 2), "A100"); // descending display order
        p->flxData->SetRow(2);
        p->cbSelect->click();
        return int(QDialog::Accepted);
    });
    Type(f->txtOrderCd, away, "A1");
    Msgs().Verify();
    EXPECT_EQ(f->txtOrderCd->Text(), "A110");
    EXPECT_EQ(f->txtOrderNm->Text(), "北斗リハビリテーション病院");
    EXPECT_EQ(f->cboDoctor->count(), 1);

    Type(f->txtOrderCd, away, "");
    EXPECT_EQ(f->txtOrderNm->Text(), "北斗リハビリテーション病院");
    EXPECT_EQ(f->cboDoctor->count(), 6);
    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        auto *p = static_cast<frmSelectList *>(d);
        EXPECT_EQ(p->flxData->Rows(), 6); // five valid institutions
        p->cbClose->click();
        return int(QDialog::Rejected);
    });
    f->cmdOrderSelect->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtOrderCd->Text(), "");

    Type(f->txtOrderCd, away, "C_");
    EXPECT_EQ(f->txtOrderCd->Text(), "C_01");
    EXPECT_EQ(f->txtOrderNm->Text(), "港南中央病院");
    Type(f->txtOrderCd, away, "ZZ"); // nothing to pick: the typed code stays
    EXPECT_EQ(f->txtOrderCd->Text(), "ZZ");
    EXPECT_EQ(f->txtOrderNm->Text(), "港南中央病院");

    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        auto *p = static_cast<frmSelectList *>(d);
        EXPECT_EQ(p->TblName(), "請求先");
        EXPECT_EQ(p->flxData->Rows(), 3); // K001, K002; not the invalid K900
        p->flxData->SetRow(2);
        p->cbSelect->click();
        return int(QDialog::Accepted);
    });
    Type(f->txtClaimCd, away, "K");
    Msgs().Verify();
    EXPECT_EQ(f->txtClaimCd->Text(), "K002");
    EXPECT_EQ(f->txtClaimNm->Text(), "横浜市中区役所 福祉保健課");

    f->txtProductNm->SetText("長下肢");
    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        auto *p = static_cast<frmSelectList *>(d);
        EXPECT_EQ(p->TblName(), "製作マスタ");
        EXPECT_EQ(p->flxData->Rows(), 3); // AFOX1 and AFO_1, by code
        EXPECT_EQ(p->flxData->TextMatrix(1, 2), "AFOX1");
        p->flxData->SetRow(1);
        p->cbSelect->click();
        return int(QDialog::Accepted);
    });
    Type(f->txtProductCd, away, "AFO");
    Msgs().Verify();
    EXPECT_EQ(f->txtProductCd->Text(), "AFOX1");
    EXPECT_EQ(f->txtProductNm->Text(), "長下肢");
}

// Leaving the prefecture with another text refills the cities of it and empties the city; an
// unchanged prefecture keeps the city. A from date fills an empty to date only.
TEST_F(EstListScreenTest, PrefectureCitiesAndDatePairs)
{
    auto f = Open(1);
    QWidget *away = f->txtTelNo;
    f->cboCity->setEditText("世田谷");
    Type(f->cboPref, away, "神奈川県");
    EXPECT_EQ(f->cboCity->currentText(), "");
    ASSERT_EQ(f->cboCity->count(), 2);
    f->cboCity->setEditText("横浜");
    Type(f->cboPref, away, "神奈川県");
    EXPECT_EQ(f->cboCity->currentText(), "横浜");
    Type(f->cboPref, away, "");
    EXPECT_EQ(f->cboCity->count(), 5);

    Type(f->idtRecvDate[0], away, "2026/03/01");
    EXPECT_EQ(f->idtRecvDate[1]->Value(), "2026/03/01");
    f->idtRecvDate[1]->SetValue("2026/03/31");
    Type(f->idtRecvDate[0], away, "20260410"); // later than the to date: accepted as it is
    EXPECT_EQ(f->idtRecvDate[0]->Value(), "2026/04/10");
    EXPECT_EQ(f->idtRecvDate[1]->Value(), "2026/03/31");
    // Typing passes through dates on its way ("2026/5/1" before "2026/5/15"): only the date the
    // box is left with counts.
    ScreenDriving::Visit(f->idtLifeEnd[0], away, [&] {
        f->idtLifeEnd[0]->setText("2026/5/1");
        f->idtLifeEnd[0]->setText("2026/5/15");
    });
    EXPECT_EQ(f->idtLifeEnd[1]->Value(), "2026/05/15");
}

// A stage number that table 処理区分 does not hold shows no name, also when a row showing a
// name is written again.
TEST_F(EstListScreenTest, UnknownStageShowsNoName)
{
    Conn()->Execute("UPDATE [顧客見積情報] SET [処理区分] = 50 WHERE [見積ID] = '0000000003'");
    auto f = Open(1);
    for (auto &[stage, box] : f->chkProcKbn)
        box->setChecked(false);
    f->tabEstList->SetTab(L::TabEstimates);
    FlexGrid *g = f->flxEstList;
    EXPECT_EQ(g->TextMatrix(RowOf(*f, "3"), L::EcStage), "");
    const int r = RowOf(*f, "4");
    EXPECT_EQ(g->TextMatrix(r, L::EcStage), "入金済");
    clsCsEstimate e;
    e.EstId = "0000000004";
    e.ProcKbnNo = "50";
    f->SetEstRow(r, e, clsCustomer(), clsChart());
    EXPECT_EQ(g->TextMatrix(r, L::EcStage), "");
    EXPECT_EQ(g->TextMatrix(r, 0), QString::number(r));
}

// The menu's 顧客見積管理 opens the list in management mode.
TEST_F(EstListScreenTest, MenuButtonOpensTheList)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    menu->cbSelectMenu[0]->click();
    auto *button = menu->findChild<QPushButton *>("cbCsEstimateList");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    bool shown = false;
    Msgs().ExpectModal("frmCsEstimateList", [&](QDialog *d) {
        auto *l = static_cast<frmCsEstimateList *>(d);
        EXPECT_TRUE(l->Loaded());
        EXPECT_EQ(l->OpenMode(), 1);
        l->tabEstList->SetTab(L::TabEstimates);
        EXPECT_TRUE(l->cmdPrint[1]->isEnabled());
        shown = true;
        return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_TRUE(shown);
}

// The three tabs as the user sees them.
TEST_F(EstListScreenTest, ScreenShots)
{
    auto f = Open(1);
    f->txtName1->SetText("山田");
    f->txtKana1->SetText("ﾔﾏﾀﾞ");
    Type(f->txtOrderCd, f->txtDiseaseNm, "A100");
    f->idtRecvDate[0]->SetValue("2025/04/01");
    f->idtRecvDate[1]->SetValue("2026/03/31");
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimateList_tab0_conditions.png")));
    Type(f->txtOrderCd, f->txtDiseaseNm, "");
    f->txtOrderNm->SetText("");
    f->txtName1->SetText("");
    f->txtKana1->SetText("");
    f->tabEstList->SetTab(L::TabCustomers);
    f->flxCustList->SetChecked(1, L::CcCheck, true);
    f->flxCustList->SetChecked(3, L::CcCheck, true);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimateList_tab1_customers.png")));
    f->flxCustList->SetChecked(1, L::CcCheck, false);
    f->flxCustList->SetChecked(3, L::CcCheck, false);
    f->tabEstList->SetTab(L::TabEstimates);
    ScreenDriving::ClickHeader(f->flxEstList, L::EcOrder);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimateList_tab2_estimates.png")));
}

} // namespace
