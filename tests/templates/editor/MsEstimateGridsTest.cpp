// The template editor's three grids driven as a user drives them: the item cascade and the
// product name, element and part lines chosen through their lists and priced, the row buttons
// of every page (with the lines following their item), the totals, and stored templates with
// more lines than the grid's usual rows.
#include "MsEstimateFixture.h"

#include "platform/widgets/ImText.h"
#include "support/app/StoreChecks.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basControlUtil.h"

#include <QLabel>
#include <QPushButton>

namespace {

using F = frmMsEstimate;

class MsEstimateGridsTest : public MsEstimateFixture {
protected:
    // Each item row with the lines held under its number: "row:種目=element/.../part/...".
    static QString Layout(const frmMsEstimate &f)
    {
        QStringList out;
        for (int r = 1; r <= F::ItemRows; ++r) {
            const QString no = QString::number(r);
            QStringList names;
            for (const clsMstMakeElmt &m : f.MkElmStore())
                if (m.ProductItemNo == no)
                    names << m.MakeElmt;
            for (const clsMstCmpltElmt &c : f.CpElmStore())
                if (c.ProductItemNo == no)
                    names << c.PartsNm;
            const QString kind = f.flxItem->TextMatrix(r, F::IcItem);
            if (!kind.isEmpty() || !names.isEmpty())
                out << no + ":" + kind + "=" + names.join('/');
        }
        return out.join(' ');
    }
    // Three stored items, each with one element line; the prosthesis also has a part line.
    void StoreThreeItems()
    {
        StoreTemplate({"下肢装具|長下肢装具|長下肢装具|両側支柱|1", "殻構造義足|大腿義足|大腿義足|差込式|0",
                       "車椅子|普通型|普通型|標準|0"},
                      {"1|支柱|両側金属支柱|1|18000|19000|20000", "2|ソケット|熱硬化性樹脂|1|38000|40000|40000",
                       "3|基本価格|オーダーメイド|1|90000|100000|100000"},
                      {"2|膝継手|単軸|架空工業|K-100|1|50000"});
    }
};

// A template composed through the cascades of the price fixture, with a row moved on the item
// page, saved and read back: the same lines stand under the same items.
TEST_F(MsEstimateGridsTest, ComposeSaveAndReopen)
{
    auto f = Open(0);
    FlexGrid *it = f->flxItem;
    // Row 1 picked as a whole; an orthosis then waits for 採型 or 採寸.
    ASSERT_TRUE(Edit(it, 1, F::IcSel, "4"));
    EXPECT_EQ(RowTexts(it, 1, 1, 6), (QStringList{"4", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", ""}));
    ASSERT_TRUE(Edit(it, 1, F::IcPickStyle, "採型"));
    ASSERT_TRUE(Edit(it, 1, F::IcGrantRepair, "交付"));
    EXPECT_EQ(it->TextMatrix(1, F::IcPickStyle), "1");
    // Row 2 value by value: two 採型区分 and two 形式 to choose from.
    ASSERT_TRUE(Edit(it, 2, F::IcItem, "殻構造義足"));
    EXPECT_EQ(ScreenDriving::CellChoices(it, 2, F::IcPickKbn), (QStringList{" ", "大腿義足", "下腿義足"}));
    ASSERT_TRUE(Edit(it, 2, F::IcPickKbn, "大腿義足"));
    EXPECT_EQ(RowTexts(it, 2, 4, 6), (QStringList{"大腿義足", "", "0"}));
    ASSERT_TRUE(Edit(it, 2, F::IcForm, "吸着式"));
    // Row 3: a 種目 with one 採型区分 and one 名称 fills them at once.
    ASSERT_TRUE(Edit(it, 3, F::IcItem, "車椅子"));
    EXPECT_EQ(RowTexts(it, 3, 3, 5), (QStringList{"普通型", "普通型", ""}));
    ASSERT_TRUE(Edit(it, 3, F::IcForm, "標準"));
    EXPECT_EQ(f->txtProductNm->Text(), "長下肢装具採型および殻構造大腿義足吸着式および普通型標準車椅子");

    // Element lines of every item.
    f->tabMstEst->SetTab(F::PageMkElm);
    FlexGrid *mk = f->flxMkElm;
    EXPECT_EQ(f->lblItemName[1]->text(), "下肢装具 / 長下肢装具 / 長下肢装具 / 両側支柱 / 採型 / 交付");
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "支柱")); // one material: priced at once
    EXPECT_EQ(RowTexts(mk, 1, 3, 10),
              (QStringList{"両側金属支柱", "1", "18000", "18000", "19000", "19000", "20000", "20000"}));
    ASSERT_TRUE(Edit(mk, 1, F::McSuryo, "2"));
    EXPECT_EQ(RowTexts(mk, 1, 6, 10), (QStringList{"36000", "19000", "38000", "20000", "40000"}));
    ASSERT_TRUE(Edit(mk, 2, F::McSel, "2")); // 加算 膝継手（遊動式）
    EXPECT_EQ(RowTexts(mk, 2, 2, 4), (QStringList{"加算", "膝継手（遊動式）", "1"}));
    EXPECT_EQ(mk->TextMatrix(2, F::McPrice), "12000");
    EXPECT_EQ(f->lblSumPrice[1]->text(), "52,000");
    ChooseItem(*f, F::PageMkElm, "2");
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "ソケット"));
    ASSERT_TRUE(Edit(mk, 2, F::McMakeElmt, "加算"));
    EXPECT_EQ(RowTexts(mk, 2, 3, 10),
              (QStringList{"ソフトインサート", "1", "9000", "9000", "9000", "9000", "9000", "9000"}));
    ChooseItem(*f, F::PageMkElm, "3");
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "基本価格")); // two materials: the line waits
    EXPECT_EQ(RowTexts(mk, 1, 3, 4), (QStringList{"", ""}));
    EXPECT_EQ(ScreenDriving::CellChoices(mk, 1, F::McMaterials), (QStringList{" ", "オーダーメイド", "レディメイド"}));
    ASSERT_TRUE(Edit(mk, 1, F::McMaterials, "オーダーメイド"));
    EXPECT_EQ(RowTexts(mk, 1, 4, 10), (QStringList{"1", "90000", "90000", "100000", "100000", "100000", "100000"}));

    // Part lines.
    f->tabMstEst->SetTab(F::PageCpElm);
    FlexGrid *cp = f->flxCpElm;
    ChooseItem(*f, F::PageCpElm, "1");
    ASSERT_TRUE(Edit(cp, 1, F::CcSel, "704"));
    ASSERT_TRUE(Edit(cp, 1, F::CcSuryo, "2"));
    EXPECT_EQ(RowTexts(cp, 1, 2, 8), (QStringList{"足継手", "遊動", "A-1", "サンプル製作所", "2", "6000", "12000"}));
    ChooseItem(*f, F::PageCpElm, "2");
    EXPECT_EQ(ScreenDriving::CellChoices(cp, 1, F::CcPartsNm), (QStringList{" ", "足部", "膝継手"}));
    ASSERT_TRUE(Edit(cp, 1, F::CcPartsNm, "膝継手"));
    EXPECT_EQ(ScreenDriving::CellChoices(cp, 1, F::CcForm), (QStringList{" ", "単軸", "多軸"})); // 油圧 is withdrawn
    ASSERT_TRUE(Edit(cp, 1, F::CcForm, "単軸"));
    EXPECT_EQ(cp->TextMatrix(1, F::CcPartsCd), ""); // two makers' codes
    ASSERT_TRUE(cp->EditCell(1, F::CcPartsCd));
    auto *codes = qobject_cast<QComboBox *>(cp->Editor());
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->model()->index(1, 2).data().toString(), QString(QChar(0xA5)) + "50,000");
    cp->FinishEdit(false);
    ASSERT_TRUE(Edit(cp, 1, F::CcPartsCd, "K-100"));
    EXPECT_EQ(RowTexts(cp, 1, 4, 8), (QStringList{"K-100", "架空工業", "1", "50000", "50000"}));
    ASSERT_TRUE(Edit(cp, 2, F::CcPartsNm, "足部")); // one type, one part without a code
    EXPECT_EQ(RowTexts(cp, 2, 3, 8), (QStringList{"SACH足", "", "サンプル製作所", "1", "20000", "20000"}));
    EXPECT_EQ(f->lblSumPrice[2]->text(), "70,000");

    // Elements: adult 201000, middle 199000, child 185000; parts 82000; 消費税相当額 8% of 283000,
    // each class total with the tax of its own sum (267000, 281000, 283000).
    const QStringList totals{"201,000", "82,000", "22,640", "288,360", "303,480", "305,640"};
    EXPECT_EQ(Totals(*f), totals);

    // The wheelchair moves up to row 2; its lines go with it.
    f->tabMstEst->SetTab(F::PageItem);
    it->SetCurrentCell(3, F::IcItem);
    f->cmdUp[0]->click();
    EXPECT_EQ(it->Row(), 2);
    EXPECT_EQ(Layout(*f), "1:下肢装具=支柱/加算/足継手 2:車椅子=基本価格 3:殻構造義足=ソケット/加算/膝継手/足部");
    EXPECT_EQ(Totals(*f), totals);

    f->txtProductCd->SetText("T-100");
    Msgs().ExpectMsg(902, "製品コード:T-100 で新規登録しました。");
    f->cmdExec->click();
    const QString id = f->ProductId();
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積情報]", {"製品名称", "小人価格", "中人価格", "大人価格"}),
              (QList<QStringList>{
                  {"長下肢装具採型および殻構造大腿義足吸着式および普通型標準車椅子", "267000", "281000", "283000"}}));
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積基本製作要素] ORDER BY [製品種目No],[要素No]",
                   {"製品種目No", "要素No", "製作要素", "数量", "小人価格", "大人価格"}),
              (QList<QStringList>{{"1", "1", "支柱", "2", "36000", "40000"},
                                  {"1", "2", "加算", "1", "12000", "12000"},
                                  {"2", "1", "基本価格", "1", "90000", "100000"},
                                  {"3", "1", "ソケット", "1", "38000", "40000"},
                                  {"3", "2", "加算", "1", "9000", "9000"}}));
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積完成要素] ORDER BY [製品種目No],[要素No]",
                   {"製品種目No", "要素No", "部品名称", "部品コード", "メーカー名", "数量", "価格"}),
              (QList<QStringList>{{"1", "1", "足継手", "A-1", "サンプル製作所", "2", "12000"},
                                  {"3", "1", "膝継手", "K-100", "架空工業", "1", "50000"},
                                  {"3", "2", "足部", "", "サンプル製作所", "1", "20000"}}));

    auto g = Open(1, id);
    EXPECT_EQ(RowTexts(g->flxItem, 2, 2, 5), (QStringList{"車椅子", "普通型", "普通型", "標準"}));
    EXPECT_EQ(Totals(*g), totals);
    EXPECT_TRUE(g->grab().save(ArtifactPath("frmMsEstimate_page0_items.png")));
    g->tabMstEst->SetTab(F::PageMkElm);
    EXPECT_EQ(RowTexts(g->flxMkElm, 1, 2, 10),
              (QStringList{"支柱", "両側金属支柱", "2", "18000", "36000", "19000", "38000", "20000", "40000"}));
    EXPECT_EQ(g->lblSumPrice[1]->text(), "52,000");
    EXPECT_TRUE(g->grab().save(ArtifactPath("frmMsEstimate_page1_elements.png")));
    g->tabMstEst->SetTab(F::PageCpElm);
    ChooseItem(*g, F::PageCpElm, "3");
    EXPECT_EQ(g->lblItemName[2]->text(), "殻構造義足 / 大腿義足 / 大腿義足 / 吸着式 / なし / ");
    EXPECT_EQ(RowTexts(g->flxCpElm, 2, 2, 8),
              (QStringList{"足部", "SACH足", "", "サンプル製作所", "1", "20000", "20000"}));
    EXPECT_EQ(g->lblSumPrice[2]->text(), "70,000");
    EXPECT_TRUE(g->grab().save(ArtifactPath("frmMsEstimate_page2_parts.png")));
    EXPECT_FALSE(g->IsEdited());
}

TEST_F(MsEstimateGridsTest, ItemCascadeKeepsRowsConsistent)
{
    auto f = Open(0);
    FlexGrid *it = f->flxItem;
    // An edit that changes nothing still counts as a change.
    ASSERT_TRUE(Edit(it, 1, F::IcGrantRepair, " "));
    EXPECT_TRUE(f->IsEdited());
    // 採型区分 without 種目 offers only the empty choice.
    EXPECT_EQ(ScreenDriving::CellChoices(it, 1, F::IcPickKbn), QStringList{" "});

    // A withdrawn row's ID empties the values and stays as typed.
    ASSERT_TRUE(Edit(it, 1, F::IcSel, "12"));
    EXPECT_EQ(RowTexts(it, 1, 1, 5), (QStringList{"12", "", "", "", ""}));
    // An orthosis drops a 採型/採寸 other than 1 or 2 and keeps 採寸.
    ASSERT_TRUE(Edit(it, 1, F::IcPickStyle, "なし"));
    ASSERT_TRUE(Edit(it, 1, F::IcSel, "5"));
    EXPECT_EQ(RowTexts(it, 1, 1, 6), (QStringList{"5", "下肢装具", "短下肢装具", "短下肢装具", "両側支柱", ""}));
    ASSERT_TRUE(Edit(it, 1, F::IcPickStyle, "採寸"));
    ASSERT_TRUE(Edit(it, 1, F::IcSel, "6"));
    EXPECT_EQ(RowTexts(it, 1, 1, 6), (QStringList{"6", "下肢装具", "短下肢装具", "短下肢装具", "片側支柱", "2"}));
    // Another 種目: the pick no longer holds, and 短下肢装具 is no 採型区分 of it.
    ASSERT_TRUE(Edit(it, 1, F::IcItem, "殻構造義足"));
    EXPECT_EQ(RowTexts(it, 1, 1, 6), (QStringList{"", "殻構造義足", "", "", "", "0"}));

    // A 採型区分 still listed for the new 種目 stays, with 名称 and 型式 unchecked.
    ASSERT_TRUE(Edit(it, 2, F::IcSel, "3"));
    ASSERT_TRUE(Edit(it, 2, F::IcItem, "殻構造義足"));
    EXPECT_EQ(RowTexts(it, 2, 1, 6), (QStringList{"", "殻構造義足", "下腿義足", "下腿義足", "PTB式", "0"}));
    // A 形式 the picked row does not have empties the pick; one the row has keeps it.
    ASSERT_TRUE(Edit(it, 3, F::IcSel, "7"));
    ASSERT_TRUE(Edit(it, 3, F::IcForm, "標準"));
    EXPECT_EQ(it->TextMatrix(3, F::IcSel), "7");
    ASSERT_TRUE(Edit(it, 3, F::IcForm, "リクライニング"));
    EXPECT_EQ(it->TextMatrix(3, F::IcSel), "");

    // One 採型区分, 名称 and 形式 are filled at once.
    ASSERT_TRUE(Edit(it, 4, F::IcItem, "電動車椅子"));
    EXPECT_EQ(RowTexts(it, 4, 3, 6), (QStringList{"普通型", "普通型(4.5km/h)", "標準", "0"}));
    // Emptying 種目 keeps 一括選択; emptying 一括選択 empties the row.
    ASSERT_TRUE(Edit(it, 5, F::IcSel, "1"));
    ASSERT_TRUE(Edit(it, 5, F::IcGrantRepair, "修理"));
    ASSERT_TRUE(Edit(it, 5, F::IcItem, " "));
    EXPECT_EQ(RowTexts(it, 5, 1, 7), (QStringList{"1", "", "", "", "", "", ""}));
    ASSERT_TRUE(Edit(it, 5, F::IcSel, " "));
    EXPECT_EQ(RowTexts(it, 5, 1, 7), (QStringList{"", "", "", "", "", "", ""}));

    // A typed name lasts until the next edit of the item grid.
    ASSERT_TRUE(Edit(it, 3, F::IcItem, " "));
    f->txtProductNm->SetText("手入力の名称");
    ASSERT_TRUE(Edit(it, 4, F::IcGrantRepair, "交付"));
    EXPECT_EQ(f->txtProductNm->Text().toStdString(),
              "殻構造および殻構造下腿義足PTB式および普通型(4.5km/h)標準電動車椅子");
}

TEST_F(MsEstimateGridsTest, ProductNameFromTheItems)
{
    struct Case {
        QList<QStringList> rows; // 種目, 名称, 型式, stored 採型/採寸
        QString name;
    };
    const Case cases[] = {
        {{{"殻構造義足", "下腿義足", "PTB式", "0"}}, "殻構造下腿義足PTB式"},
        {{{"骨格構造義足", "大腿義足", "", "0"}}, "骨格構造大腿義足"},
        {{{"下肢装具", "短下肢装具", "両側支柱", "1"}}, "短下肢装具採型"},
        {{{"下肢装具", "長下肢装具", "両側支柱", "2"}, {"靴型装具", "短靴", "", "1"}},
         "長下肢装具採寸および短靴靴型装具採型"},
        {{{"座位保持装置", "", "", "2"}}, "座位保持装置採寸"},
        {{{"車椅子", "普通型", "", "0"}}, "普通型車椅子"},
        {{{"上肢装具", "＊肘装具", "", "1"}, {"体幹装具", "*軟性", "", "2"}}, "採型および採寸"},
        {{{"＊", "普通型", "", ""}, {"車椅子", "普通型", "標準", "0"}}, "普通型標準車椅子"},
        {{{"", "普通型", "", ""}}, ""},
    };
    const int cols[4] = {F::IcItem, F::IcName, F::IcForm, F::IcPickStyle};
    auto f = Open(0);
    for (const Case &c : cases) {
        f->flxItem->ClearData();
        for (int r = 0; r < c.rows.size(); ++r)
            for (int k = 0; k < 4; ++k)
                f->flxItem->SetTextMatrix(r + 1, cols[k], c.rows[r][k]);
        f->txtProductNm->SetText("手入力");
        f->cmdAutoName->click();
        EXPECT_EQ(f->txtProductNm->Text(), c.name) << c.name.toStdString();
    }
}

// A composed name longer than the column is cut to it in the box, and stored as shown.
TEST_F(MsEstimateGridsTest, LongComposedNameIsCutInTheBox)
{
    const QString item = "殻構造義足|大腿義足|大腿義足|差込式|0";
    StoreTemplate({item, item, item, item, item}, {"1|ソケット|熱硬化性樹脂|1|38000|40000|40000"});
    auto f = Open(1, "T1");
    f->cmdAutoName->click();
    const QString full = QStringList(5, "殻構造大腿義足差込式").join("および");
    ASSERT_EQ(full.size(), 62);
    EXPECT_EQ(f->txtProductNm->Text(), full.left(50));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    EXPECT_EQ(Rows("SELECT [製品名称] FROM [マスタ見積情報]", {"製品名称"}), (QList<QStringList>{{full.left(50)}}));
}

// The row buttons of the item page: lines follow their item, a copied row starts without
// lines, and the totals follow the lines.
TEST_F(MsEstimateGridsTest, ItemRowButtonsCarryTheLines)
{
    const QString before = "1:下肢装具=支柱 2:殻構造義足=ソケット/膝継手 3:車椅子=基本価格";
    struct Op {
        const char *what;
        int row;
        int button; // 0 ▲, 1 ▼, 2 行挿入, 3 行複写, 4 行削除, 5 全行削除
        int answer; // to the question 202, 0 when none is asked
        QString layout;
        QString subtotal1;
    };
    const Op ops[] = {
        {"down", 1, 1, 0, "1:殻構造義足=ソケット/膝継手 2:下肢装具=支柱 3:車椅子=基本価格", "160,000"},
        {"up", 3, 0, 0, "1:下肢装具=支柱 2:車椅子=基本価格 3:殻構造義足=ソケット/膝継手", "160,000"},
        {"insert", 2, 2, 0, "1:下肢装具=支柱 3:殻構造義足=ソケット/膝継手 4:車椅子=基本価格", "160,000"},
        {"copy", 1, 3, 0, "1:下肢装具=支柱 2:殻構造義足=ソケット/膝継手 3:車椅子=基本価格 4:下肢装具=", "160,000"},
        {"delete", 2, 4, vbYes, "1:下肢装具=支柱 2:車椅子=基本価格", "120,000"},
        {"delete refused", 2, 4, vbNo, before, "160,000"},
        {"clear", 1, 5, vbYes, "", "0"},
    };
    StoreThreeItems();
    for (const Op &op : ops) {
        SCOPED_TRACE(op.what);
        auto f = Open(1, "T1");
        ASSERT_EQ(Layout(*f), before);
        f->flxItem->SetCurrentCell(op.row, F::IcItem);
        if (op.answer)
            Msgs().ExpectMsg(202, QString(), op.answer);
        QPushButton *const buttons[] = {f->cmdUp[0],   f->cmdDown[0],    f->cmdAdd[0],
                                        f->cmdCopy[0], f->cmdLineDel[0], f->cmdAllDel[0]};
        buttons[op.button]->click();
        Msgs().Verify();
        EXPECT_EQ(Layout(*f), op.layout);
        EXPECT_EQ(f->lblSubtotal1->text(), op.subtotal1);
        // The element page shows the moved item's lines under its new row.
        f->tabMstEst->SetTab(F::PageMkElm);
        for (int n = 1; n <= F::ItemRows; ++n) {
            if (f->cboSelectItem[1]->findText(QString::number(n)) < 0)
                continue;
            ChooseItem(*f, F::PageMkElm, QString::number(n));
            const QString kind = f->flxItem->TextMatrix(n, F::IcItem);
            const QString first = f->flxMkElm->TextMatrix(1, F::McMakeElmt);
            EXPECT_TRUE(op.layout.contains(QString::number(n) + ":" + kind + "=" + first)) << n;
        }
    }
}

// Leaving the item grid drops the lines of rows that are no items; a row filled again later
// starts without them, also when they had been on view on a line page.
TEST_F(MsEstimateGridsTest, LinesOfRowsThatAreNoItemsGo)
{
    StoreThreeItems();
    auto f = Open(1, "T1");
    ScreenDriving::Activate(f.get());
    f->tabMstEst->SetTab(F::PageMkElm);
    EXPECT_EQ(f->flxMkElm->TextMatrix(1, F::McMakeElmt), "支柱");
    f->tabMstEst->SetTab(F::PageItem);

    f->flxItem->setFocus();
    ASSERT_TRUE(Edit(f->flxItem, 1, F::IcPickKbn, " "));
    EXPECT_EQ(f->lblSubtotal1->text(), "160,000"); // not yet: the grid still has the focus
    f->txtMemo->setFocus();
    EXPECT_EQ(Layout(*f), "1:下肢装具= 2:殻構造義足=ソケット/膝継手 3:車椅子=基本価格");
    EXPECT_EQ(f->lblSubtotal1->text(), "140,000");

    f->flxItem->setFocus();
    ASSERT_TRUE(Edit(f->flxItem, 1, F::IcPickKbn, "長下肢装具"));
    f->txtMemo->setFocus();
    EXPECT_EQ(f->lblSubtotal1->text(), "140,000");
    f->tabMstEst->SetTab(F::PageMkElm);
    EXPECT_EQ(f->cboSelectItem[1]->count(), 3);
    EXPECT_EQ(f->lblItemIdx[1]->text(), "1");
    EXPECT_EQ(f->flxMkElm->TextMatrix(1, F::McMakeElmt), "");

    // A row with 種目 but no 採型区分 is not offered on the line pages.
    f->tabMstEst->SetTab(F::PageItem);
    f->flxItem->SetTextMatrix(3, F::IcPickKbn, "");
    f->tabMstEst->SetTab(F::PageCpElm);
    EXPECT_EQ(f->cboSelectItem[2]->count(), 2);
}

TEST_F(MsEstimateGridsTest, ElementLineEdits)
{
    // The stored 支柱 line was priced 15000 when 20000 was the adult price.
    StoreTemplate({"下肢装具|長下肢装具|長下肢装具|両側支柱|1", "車椅子||普通型|標準|0"},
                  {"1|支柱|両側金属支柱|1|15000|15000|15000"});
    auto f = Open(1, "T1");
    f->tabMstEst->SetTab(F::PageMkElm);
    FlexGrid *mk = f->flxMkElm;
    EXPECT_EQ(f->cboSelectItem[1]->count(), 1); // row 2 has no 採型区分
    // New unit prices beside the stored amounts; a new quantity takes the new prices.
    EXPECT_EQ(RowTexts(mk, 1, 4, 10), (QStringList{"1", "18000", "15000", "19000", "15000", "20000", "15000"}));
    ASSERT_TRUE(Edit(mk, 1, F::McSuryo, "3"));
    EXPECT_EQ(RowTexts(mk, 1, 6, 10), (QStringList{"54000", "19000", "57000", "20000", "60000"}));
    EXPECT_EQ(mk->DisplayText(1, F::McPrice), "60,000");
    EXPECT_EQ(f->lblSumPrice[1]->text(), "60,000");
    // Only digits, signs, commas and points go into 数量, none cut (a third digit is refused whole
    // when the cell is left).
    ASSERT_TRUE(mk->EditCell(1, F::McSuryo));
    auto *qty = qobject_cast<QLineEdit *>(mk->Editor());
    ASSERT_TRUE(qty);
    qty->selectAll();
    QTest::keyClicks(qty, "a4x567");
    EXPECT_EQ(qty->text(), "4567");
    mk->FinishEdit(false);

    // An ID no row has empties the line and stays; a row's ID fills and prices it.
    ASSERT_TRUE(Edit(mk, 2, F::McSel, "99"));
    EXPECT_EQ(RowTexts(mk, 2, 1, 4), (QStringList{"99", "", "", ""}));
    ASSERT_TRUE(Edit(mk, 2, F::McSel, "3"));
    EXPECT_EQ(RowTexts(mk, 2, 1, 4), (QStringList{"3", "支柱", "両側金属支柱", "1"}));
    // An element the picked row does not have empties the pick and keeps the choice.
    ASSERT_TRUE(Edit(mk, 2, F::McMakeElmt, "半月"));
    EXPECT_EQ(RowTexts(mk, 2, 1, 10),
              (QStringList{"", "半月", "金属", "1", "4500", "4500", "4800", "4800", "5000", "5000"}));
    // An empty quantity gives amounts of 0; the line is kept.
    ASSERT_TRUE(Edit(mk, 2, F::McSuryo, ""));
    EXPECT_EQ(RowTexts(mk, 2, 6, 10), (QStringList{"0", "4800", "0", "5000", "0"}));
    // 基本価格 of an orthosis has no material in the pick list: no price, dropped on leaving.
    ASSERT_TRUE(Edit(mk, 3, F::McMakeElmt, "基本価格"));
    EXPECT_EQ(RowTexts(mk, 3, 2, 10), (QStringList{"基本価格", "", "", "", "", "", "", "", ""}));
    // Emptying 一括選択 empties the whole line.
    ASSERT_TRUE(Edit(mk, 4, F::McSel, "4"));
    ASSERT_TRUE(Edit(mk, 4, F::McSel, " "));
    EXPECT_EQ(RowTexts(mk, 4, 1, 10), QStringList(10, ""));
    // 数量 needs a 製作要素; amounts and prices are never typed.
    EXPECT_FALSE(mk->EditCell(4, F::McSuryo));
    EXPECT_FALSE(mk->EditCell(1, F::McPrice));

    f->tabMstEst->SetTab(F::PageItem);
    QStringList kept;
    for (const clsMstMakeElmt &m : f->MkElmStore())
        kept << m.MakeElmt + ":" + m.PriceBig;
    EXPECT_EQ(kept, (QStringList{"支柱:60000", "半月:0"}));

    // Without any item, every edit is refused.
    auto g = Open(0);
    g->tabMstEst->SetTab(F::PageMkElm);
    EXPECT_EQ(g->cboSelectItem[1]->count(), 0);
    EXPECT_EQ(g->lblSumPrice[1]->text(), "0");
    EXPECT_FALSE(g->flxMkElm->EditCell(1, F::McMakeElmt));
}

// Stored lines the tables do not price (an element and a part of their own) keep, for every
// class, the unit price their amounts give: through 数量 0 and none, and off the page and back.
TEST_F(MsEstimateGridsTest, LinesWithoutTablePricesKeepTheirUnitPrices)
{
    StoreTemplate({"下肢装具|長下肢装具|長下肢装具|両側支柱|1"}, {"1|特注部品|手作り|2|16000|18000|20000"},
                  {"1|特注ナット|M8|自社|N-8|3|4500"});
    auto f = Open(1, "T1");
    f->tabMstEst->SetTab(F::PageMkElm);
    FlexGrid *mk = f->flxMkElm;
    EXPECT_EQ(RowTexts(mk, 1, 4, 10), (QStringList{"2", "0", "16000", "0", "18000", "0", "20000"}));
    struct Step {
        QString qty;
        QStringList amounts; // 小人, 中人, 大人
    };
    const Step steps[] = {{"0", {"0", "0", "0"}},
                          {"3", {"24000", "27000", "30000"}},
                          {"", {"0", "0", "0"}},
                          {"1", {"8000", "9000", "10000"}}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.qty.toStdString());
        ASSERT_TRUE(Edit(mk, 1, F::McSuryo, s.qty));
        EXPECT_EQ(
            (QStringList{mk->TextMatrix(1, F::McSmall), mk->TextMatrix(1, F::McMiddle), mk->TextMatrix(1, F::McPrice)}),
            s.amounts);
    }
    ASSERT_TRUE(Edit(mk, 1, F::McSuryo, "0"));
    f->tabMstEst->SetTab(F::PageItem);
    f->tabMstEst->SetTab(F::PageMkElm);
    ASSERT_TRUE(Edit(mk, 1, F::McSuryo, "2"));
    EXPECT_EQ(RowTexts(mk, 1, 6, 10), (QStringList{"16000", "0", "18000", "0", "20000"}));
    EXPECT_EQ(f->lblSumPrice[1]->text(), "20,000");

    f->tabMstEst->SetTab(F::PageCpElm);
    FlexGrid *cp = f->flxCpElm;
    for (const auto &[qty, amount] : {std::pair<QString, QString>{"0", "0"}, {"", "0"}, {"2", "3000"}}) {
        SCOPED_TRACE(qty.toStdString());
        ASSERT_TRUE(Edit(cp, 1, F::CcSuryo, qty));
        EXPECT_EQ(cp->TextMatrix(1, F::CcPrice), amount);
    }
}

// The same lines saved at 数量 0 and the template re-opened: each class's unit price and the
// part's come back with the lines (stored as their 単価), so 数量 2 gives twice those prices.
TEST_F(MsEstimateGridsTest, UnitPricesOfTheirOwnSurviveSavingAndReopening)
{
    StoreTemplate({"下肢装具|長下肢装具|長下肢装具|両側支柱|1"}, {"1|特注部品|手作り|2|16000|18000|20000"},
                  {"1|特注ナット|M8|自社|N-8|3|4500"});
    {
        auto f = Open(1, "T1");
        f->tabMstEst->SetTab(F::PageMkElm);
        ASSERT_TRUE(Edit(f->flxMkElm, 1, F::McSuryo, "0"));
        f->tabMstEst->SetTab(F::PageCpElm);
        ASSERT_TRUE(Edit(f->flxCpElm, 1, F::CcSuryo, "0"));
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
    }
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積基本製作要素]", {"数量", "大人価格", "小人単価", "中人単価", "大人単価"}),
              (QList<QStringList>{{"0", "0", "8000", "9000", "10000"}}));
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積完成要素]", {"数量", "価格", "単価"}),
              (QList<QStringList>{{"0", "0", "1500"}}));

    auto f = Open(1, "T1");
    f->tabMstEst->SetTab(F::PageMkElm);
    ASSERT_TRUE(Edit(f->flxMkElm, 1, F::McSuryo, "2"));
    EXPECT_EQ(RowTexts(f->flxMkElm, 1, 6, 10), (QStringList{"16000", "0", "18000", "0", "20000"}));
    f->tabMstEst->SetTab(F::PageCpElm);
    ASSERT_TRUE(Edit(f->flxCpElm, 1, F::CcSuryo, "2"));
    EXPECT_EQ(f->flxCpElm->TextMatrix(1, F::CcPrice), "3000");
}

// A 数量 cell (the template's prices are the tables') that refuses what is typed in it as 反映 is
// clicked or pressed stops the save, on either line grid: the refusal once, the cell as it was
// with the focus and its editor open, the database as it was; the next 反映 saves. Enter after a
// refusal leaves the cursor on the cell.
TEST_F(MsEstimateGridsTest, RefusedCellStopsTheSave)
{
    StoreTemplate({"下肢装具|長下肢装具|長下肢装具|両側支柱|1"}, {"1|特注部品|手作り|2|16000|18000|20000"},
                  {"1|特注ナット|M8|自社|N-8|3|4500"});
    const struct {
        int page;
        int col;
        QString typed;
        QString message;
    } cases[] = {
        {F::PageMkElm, F::McSuryo, "100", "1行目の「数量」に99以内の整数を入力して下さい。"},
        {F::PageCpElm, F::CcSuryo, "1,00", "1行目の「数量」に整数を入力して下さい。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        for (ScreenDriving::CellLeftBy by : ScreenDriving::kEveryWayOfLeaving) {
            auto f = Open(1, "T1");
            ScreenDriving::Activate(f.get());
            f->tabMstEst->SetTab(c.page);
            const QString stored = DatabaseText(Conn());
            ScreenDriving::ExpectCellKeepsRefusal(Msgs(), c.page == F::PageMkElm ? f->flxMkElm : f->flxCpElm, 1, c.col,
                                                  c.typed, c.message, f->cmdExec, by);
            EXPECT_EQ(DatabaseText(Conn()), stored);
            Msgs().ExpectMsg(902, "保存しました。");
            f->cmdExec->click();
            Msgs().Verify();
        }
    }

    // Closed with changes and a refused cell still open: the same refusal before any question,
    // nothing stored, the screen stays.
    auto f = Open(1, "T1");
    ScreenDriving::Activate(f.get());
    f->tabMstEst->SetTab(F::PageCpElm);
    ASSERT_TRUE(Edit(f->flxCpElm, 1, F::CcSuryo, "2"));
    f->tabMstEst->SetTab(F::PageMkElm);
    const QString stored = DatabaseText(Conn());
    ASSERT_NE(ScreenDriving::KeyIntoOpenCell(f->flxMkElm, 1, F::McSuryo, "100"), nullptr);
    Msgs().ExpectMsg(101, "1行目の「数量」に99以内の整数を入力して下さい。");
    f->close();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(DatabaseText(Conn()), stored);
    f->flxMkElm->FinishEdit(false); // the screen goes without a cell to take in
}

TEST_F(MsEstimateGridsTest, PartLineEdits)
{
    // Two makers under one code, and a second type name shared by two part names.
    Conn()->Execute("INSERT INTO [価格部品] "
                    "([ID],[種目],[名称],[形式],[メーカ名],[部品コード],[使用設定],[新価格],[有効Flg]) VALUES "
                    "(708,'殻構造義足','膝継手','単軸','別工業','K-100',1,51000,0),"
                    "(709,'殻構造義足','足部','単軸','架空工業','F-1',1,15000,0)");
    StoreTemplate({"殻構造義足|大腿義足|大腿義足|差込式|0"}, {"1|ソケット|熱硬化性樹脂|1|38000|40000|40000"});
    auto f = Open(1, "T1");
    f->tabMstEst->SetTab(F::PageCpElm);
    FlexGrid *cp = f->flxCpElm;
    // A withdrawn or unknown ID empties the line and stays; a usable row of another 種目, or
    // a row not in use, is taken.
    for (const QString id : {"707", "999"}) {
        ASSERT_TRUE(Edit(cp, 1, F::CcSel, id));
        EXPECT_EQ(RowTexts(cp, 1, 1, 8), (QStringList{id, "", "", "", "", "", "", ""}));
    }
    ASSERT_TRUE(Edit(cp, 1, F::CcSel, "705"));
    EXPECT_EQ(RowTexts(cp, 1, 2, 8), (QStringList{"足継手", "固定", "A-2", "サンプル製作所", "1", "4000", "4000"}));
    // The same name keeps the pick; a name the picked row does not have empties it.
    ASSERT_TRUE(Edit(cp, 1, F::CcPartsNm, "膝継手"));
    EXPECT_EQ(cp->TextMatrix(1, F::CcSel), "");

    // Two makers under one code: no maker, no price.
    ASSERT_TRUE(Edit(cp, 2, F::CcPartsNm, "膝継手"));
    ASSERT_TRUE(Edit(cp, 2, F::CcForm, "単軸"));
    EXPECT_EQ(ScreenDriving::CellChoices(cp, 2, F::CcPartsCd), (QStringList{" ", "K-100", "K-100", "K-101"}));
    ASSERT_TRUE(Edit(cp, 2, F::CcPartsCd, "K-101"));
    EXPECT_EQ(RowTexts(cp, 2, 5, 8), (QStringList{"見本機器", "1", "52000", "52000"}));
    ASSERT_TRUE(Edit(cp, 2, F::CcPartsCd, "K-100"));
    EXPECT_EQ(RowTexts(cp, 2, 4, 8), (QStringList{"K-100", "", "", "", ""}));
    // Another name that has the same type keeps type and code.
    ASSERT_TRUE(Edit(cp, 3, F::CcSel, "701"));
    ASSERT_TRUE(Edit(cp, 3, F::CcPartsNm, "足部"));
    EXPECT_EQ(RowTexts(cp, 3, 1, 8), (QStringList{"", "足部", "単軸", "K-100", "架空工業", "1", "50000", "50000"}));
    // A part without a code: confirming the empty code finds it again.
    ASSERT_TRUE(Edit(cp, 4, F::CcPartsNm, "足部"));
    ASSERT_TRUE(Edit(cp, 4, F::CcForm, "SACH足"));
    ClearGridCells(cp, 4, F::CcMaker, 4, F::CcPrice);
    ASSERT_TRUE(Edit(cp, 4, F::CcPartsCd, ""));
    EXPECT_EQ(RowTexts(cp, 4, 4, 8), (QStringList{"", "サンプル製作所", "1", "20000", "20000"}));
    ASSERT_TRUE(Edit(cp, 4, F::CcSuryo, "3"));
    EXPECT_EQ(cp->TextMatrix(4, F::CcPrice), "60000");
    EXPECT_EQ(f->lblSumPrice[2]->text(), "110,000");
    // The maker is never typed, 数量 needs a name.
    EXPECT_FALSE(cp->EditCell(4, F::CcMaker));
    EXPECT_FALSE(cp->EditCell(5, F::CcSuryo));

    // Lines without a price stay behind when the page is left.
    f->tabMstEst->SetTab(F::PageItem);
    QStringList kept;
    for (const clsMstCmpltElmt &c : f->CpElmStore())
        kept << c.PartsNm + ":" + c.Price;
    EXPECT_EQ(kept, (QStringList{"足部:50000", "足部:60000"}));
}

// The row buttons of a line page.
TEST_F(MsEstimateGridsTest, LineRowButtons)
{
    StoreTemplate({"車椅子|普通型|普通型|標準|0"}, {});
    auto f = Open(1, "T1");
    f->tabMstEst->SetTab(F::PageMkElm);
    FlexGrid *mk = f->flxMkElm;
    auto fill = [&](int rows) {
        for (int r = 1; r <= rows; ++r) {
            mk->SetTextMatrix(r, F::McMakeElmt, QString("E%1").arg(r));
            mk->SetTextMatrix(r, F::McMaterials, "M");
            mk->SetTextMatrix(r, F::McPrice, "1000");
        }
    };
    auto names = [&](int from, int to) {
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << mk->TextMatrix(r, F::McMakeElmt);
        return out;
    };
    fill(7);
    // ▲ on the first row moves nothing and changes nothing; ▼ on the last row marks a change.
    mk->SetCurrentCell(1, F::McMakeElmt);
    f->cmdUp[1]->click();
    EXPECT_FALSE(f->IsEdited());
    mk->SetCurrentCell(F::LineRows, F::McMakeElmt);
    f->cmdDown[1]->click();
    EXPECT_TRUE(f->IsEdited());
    mk->SetCurrentCell(1, F::McMakeElmt);
    f->cmdDown[1]->click();
    EXPECT_EQ(names(1, 3), (QStringList{"E2", "E1", "E3"}));
    EXPECT_EQ(mk->Row(), 2);
    f->cmdUp[1]->click();

    mk->SetCurrentCell(2, F::McMakeElmt);
    f->cmdCopy[1]->click();
    EXPECT_EQ(mk->Row(), 8);
    EXPECT_EQ(names(7, 9), (QStringList{"E7", "E2", ""}));
    EXPECT_EQ(f->lblSumPrice[1]->text(), "8,000");
    EXPECT_EQ(f->lblSubtotal1->text(), "8,000");
    mk->SetCurrentCell(10, F::McMakeElmt);
    f->cmdCopy[1]->click(); // a blank row: nothing, no message
    EXPECT_EQ(names(9, 9), QStringList{""});

    mk->SetCurrentCell(3, F::McMakeElmt);
    f->cmdAdd[1]->click();
    EXPECT_EQ(names(2, 5), (QStringList{"E2", "", "E3", "E4"}));
    EXPECT_EQ(mk->CellBackColor(3, F::McPrice), QColor(0xE0, 0xE0, 0xE0));
    f->cmdLineDel[1]->click(); // blank: no question
    EXPECT_EQ(names(2, 4), (QStringList{"E2", "E3", "E4"}));
    Msgs().ExpectMsg(202, "3行目を削除しますか？", vbNo);
    f->cmdLineDel[1]->click();
    EXPECT_EQ(names(3, 3), QStringList{"E3"});
    Msgs().ExpectMsg(202, "3行目を削除しますか？", vbYes);
    f->cmdLineDel[1]->click();
    EXPECT_EQ(names(2, 8), (QStringList{"E2", "E4", "E5", "E6", "E7", "E2", ""}));
    EXPECT_EQ(f->lblSumPrice[1]->text(), "7,000");
    EXPECT_EQ(f->lblSubtotal1->text(), "7,000");

    Msgs().ExpectMsg(202, "全行を削除しますか？", vbNo);
    f->cmdAllDel[1]->click();
    EXPECT_EQ(f->lblSumPrice[1]->text(), "7,000");
    Msgs().ExpectMsg(202, "全行を削除しますか？", vbYes);
    f->cmdAllDel[1]->click();
    EXPECT_EQ(names(1, 2), (QStringList{"", ""}));
    EXPECT_EQ(mk->TextMatrix(50, 0), "50");
    EXPECT_EQ(f->lblSumPrice[1]->text(), "0");
    EXPECT_EQ(f->lblSubtotal1->text(), "0");

    // A full grid takes no inserted and no copied row.
    fill(F::LineRows);
    mk->SetCurrentCell(3, F::McMakeElmt);
    Msgs().ExpectMsg(902, "行を挿入できません。");
    f->cmdAdd[1]->click();
    Msgs().ExpectMsg(902, "行をコピー(張付け)できません。");
    f->cmdCopy[1]->click();
    EXPECT_EQ(names(3, 3), QStringList{"E3"});
}

// The totals' worked examples: running sums rounded half to even after each addition, 消費税相当額
// on the adult total of elements and parts, and each class total with the tax of its own sum.
TEST_F(MsEstimateGridsTest, TotalsOfTheLines)
{
    struct Case {
        QString rate;
        QStringList mk, cp;
        QStringList totals; // 小計1, 小計2, tax, 小人, 中人, 大人
    };
    const Case cases[] = {
        {"8",
         {"1|a|b|1|7000|8000|10000"},
         {"1|p|f|m|c|1|1000"},
         {"10,000", "1,000", "880", "8,640", "9,720", "11,880"}},
        {"10", {"1|a|b|1|999|999|999"}, {}, {"999", "0", "99", "1,098", "1,098", "1,098"}},
        {"8.5", {"1|a|b|1|1001|1001|1001"}, {}, {"1,001", "0", "85", "1,086", "1,086", "1,086"}},
        {"8", {"1|a|b|1|2.5|2.5|2.5", "1|c|d|1|2.5|2.5|2.5"}, {}, {"4", "0", "0", "4", "4", "4"}},
        {"8", {"1|a|b|1|1.5|0|0", "1|c|d|1|1|0|0"}, {"1|p|f|m|c|1|0.5"}, {"0", "0", "0", "3", "0", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mk.join(' ').toStdString());
        Conn()->Execute("DELETE FROM [マスタ見積情報]");
        Conn()->Execute("DELETE FROM [マスタ見積種目]");
        Conn()->Execute("DELETE FROM [マスタ見積基本製作要素]");
        Conn()->Execute("DELETE FROM [マスタ見積完成要素]");
        SetTaxRate(c.rate);
        StoreTemplate({"車椅子|普通型|普通型|標準|0"}, c.mk, c.cp);
        auto f = Open(1, "T1");
        EXPECT_EQ(Totals(*f), c.totals);
    }
    EXPECT_EQ(Totals(*Open(0)), QStringList(6, "0"));
}

// A sum beyond the 32-bit range is reported, the totals show 0, and no save gets past it.
TEST_F(MsEstimateGridsTest, OverflowingSumStopsTheSave)
{
    StoreTemplate({"車椅子|普通型|普通型|標準|0"}, {"1|a|b|1|1|1|2147483647", "1|c|d|1|1|1|1"});
    Msgs().ExpectMsg(901, "オーバーフローしました。");
    auto f = Open(1, "T1");
    EXPECT_EQ(Totals(*f), QStringList(6, "0"));
    f->txtMemo->SetText("x");
    Msgs().ExpectMsg(901, "オーバーフローしました。");
    f->cmdExec->click();
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(Rows("SELECT [備考] FROM [マスタ見積情報]", {"備考"}), (QList<QStringList>{{""}}));
}

// A stored item with more lines than the grid's 50 rows shows them all and keeps them all.
TEST_F(MsEstimateGridsTest, MoreLinesThanRowsAreKept)
{
    QStringList lines;
    for (int i = 1; i <= 55; ++i)
        lines << QString("1|E%1|M|1|100|100|100").arg(i);
    StoreTemplate({"車椅子|普通型|普通型|標準|0", "殻構造義足|大腿義足|大腿義足|差込式|0"}, lines);
    auto f = Open(1, "T1");
    f->tabMstEst->SetTab(F::PageMkElm);
    EXPECT_EQ(f->flxMkElm->Rows(), 56);
    EXPECT_EQ(f->flxMkElm->TextMatrix(55, 0), "55");
    EXPECT_EQ(f->flxMkElm->TextMatrix(55, F::McMakeElmt), "E55");
    EXPECT_EQ(f->flxMkElm->CellBackColor(55, F::McPrice), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(f->lblSumPrice[1]->text(), "5,500");
    EXPECT_EQ(f->lblSubtotal1->text(), "5,500");
    f->flxMkElm->SetCurrentCell(1, F::McMakeElmt);
    Msgs().ExpectMsg(902, "行を挿入できません。");
    f->cmdAdd[1]->click();
    // Another item shows in the usual 50 rows.
    ChooseItem(*f, F::PageMkElm, "2");
    EXPECT_EQ(f->flxMkElm->Rows(), 51);
    ChooseItem(*f, F::PageMkElm, "1");
    f->tabMstEst->SetTab(F::PageItem);
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    EXPECT_EQ(Rows("SELECT COUNT(*) AS N, MAX([要素No]) AS M FROM [マスタ見積基本製作要素]", {"N", "M"}),
              (QList<QStringList>{{"55", "55"}}));
}

} // namespace
