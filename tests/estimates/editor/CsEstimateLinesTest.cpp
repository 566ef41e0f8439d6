// The element and parts tabs of the estimate screen over the price fixture, driven as a clerk
// drives them: lines chosen, typed and priced for the customer's class, the number keys, the row
// buttons of the three grids, the lines following their items through the item grid's buttons,
// an estimate composed from the price tables line by line, and pictures of both tabs.
#include "CsEstimateFixture.h"

#include "core/SharedInstances.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basControlUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

namespace {

using F = frmCsEstimate;
using P = CsEstimateProbe;

const QColor kGrey(0xE0, 0xE0, 0xE0);

class CsEstimateLinesTest : public CsEstimatePriceFixture {
protected:
    // Writes an item row: 種目, 採型区分, 名称, 形式 and the 採型/採寸 code.
    static void SetItem(frmCsEstimate &f, int row, const QStringList &values)
    {
        for (int k = 0; k < values.size(); ++k)
            f.flxItem->SetTextMatrix(row, F::IcItem + k, values[k]);
    }
    // A new estimate whose item 1 stands on view on the line tab.
    std::unique_ptr<frmCsEstimate> OpenWithItem(int tab, const QStringList &item)
    {
        auto f = Open(0);
        SetItem(*f, 1, item);
        f->tabCsEst->SetTab(tab);
        EXPECT_EQ(f->lblItemIdx[tab]->text(), "1");
        return f;
    }
    static QPushButton *Button(frmCsEstimate &f, int index, GridRowOp op)
    {
        QPushButton *const buttons[] = {f.cmdUp[index],   f.cmdDown[index],    f.cmdAdd[index],
                                        f.cmdCopy[index], f.cmdLineDel[index], f.cmdAllDel[index]};
        return buttons[static_cast<int>(op)];
    }
};

// An element line as the clerk composes it, edit by edit, for a customer of each class; each row
// of the table is one edit and the line it leaves (一括選択, 製作要素, 原材料等, 数量, ﾏｽﾀ価格, 価格).
TEST_F(CsEstimateLinesTest, ElementLineEdits)
{
    auto f = OpenWithItem(F::TabMkElm, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    FlexGrid *mk = f->flxMkElm;
    // 支柱 has one material: it fills and the line is priced for the class, with 数量 1 (an
    // empty class prices as 大人).
    const std::pair<QString, QString> classes[] = {
        {"大人", "20000"}, {"中人", "19000"}, {"小人", "18000"}, {"", "20000"}};
    for (int i = 0; i < 4; ++i) {
        const auto &[cls, price] = classes[i];
        f->lblPriceKbn->setText(cls);
        ASSERT_TRUE(Edit(mk, i + 1, F::McMakeElmt, "支柱"));
        EXPECT_EQ(ScreenDriving::RowTexts(mk, i + 1, F::McSel, F::McPrice),
                  (QStringList{"", "支柱", "両側金属支柱", "1", price, price}))
            << cls.toStdString();
    }

    f->lblPriceKbn->setText("中人");
    constexpr int Move = -1; // the current cell moves into 一括選択 of the row; nothing is edited
    struct Step {
        int row;
        int col;
        QString text;
        QStringList line;
        const char *what;
    };
    const Step steps[] = {
        {2, F::McSuryo, "3", {"", "支柱", "両側金属支柱", "3", "19000", "57000"}, "数量 3: three times ﾏｽﾀ価格"},
        {5, F::McSel, "4", {"4", "半月", "金属", "1", "4800", "4800"}, "一括選択 fills and prices"},
        {5,
         F::McMakeElmt,
         "支柱",
         {"", "支柱", "両側金属支柱", "1", "19000", "19000"},
         "another element forgets the ID"},
        {6, F::McSel, "99", {"99", "", "", "", "", ""}, "an unknown ID empties the line and stays"},
        {7, F::McMakeElmt, "半月", {"", "半月", "金属", "1", "4800", "4800"}, "半月"},
        {7,
         F::McMakeElmt,
         "特注部品",
         {"", "特注部品", "", "", "", ""},
         "a typed element that does not fit empties the rest"},
        {7, F::McMaterials, "手作り", {"", "特注部品", "手作り", "1", "0", "0"}, "a line the tables do not price is 0"},
        {7, F::McPrice, "12345", {"", "特注部品", "手作り", "1", "0", "12345"}, "a typed 価格 stays"},
        {7, F::McMaterials, "手作り２", {"", "特注部品", "手作り２", "1", "0", "0"}, "until the line is priced again"},
        {8, F::McSel, "3", {"3", "支柱", "両側金属支柱", "1", "19000", "19000"}, "ID 3"},
        {9, Move, "", {"3", "", "", "", "", ""}, "moving down copies the ID above"},
        {9, F::McSel, "3", {"3", "", "", "", "", ""}, "the copied ID unchanged fills nothing"},
        {8, F::McSel, " ", {"", "", "", "", "", ""}, "emptying 一括選択 empties the line"},
    };
    for (const Step &s : steps) {
        if (s.col == Move)
            mk->SetCurrentCell(s.row, F::McSel);
        else
            ASSERT_TRUE(Edit(mk, s.row, s.col, s.text)) << s.what;
        EXPECT_EQ(ScreenDriving::RowTexts(mk, s.row, F::McSel, F::McPrice), s.line) << s.what;
    }
    // The lists: the item's 基本要素選択 rows, the materials of 加算, none for a line without
    // element (typed only).
    EXPECT_EQ(ScreenDriving::CellChoices(mk, 10, F::McSel).size(), 5);
    ASSERT_TRUE(Edit(mk, 10, F::McMakeElmt, "加算"));
    EXPECT_EQ(ScreenDriving::CellChoices(mk, 10, F::McMaterials), (QStringList{" ", "膝継手（遊動式）"}));
    EXPECT_EQ(ScreenDriving::CellChoices(mk, 11, F::McMaterials), QStringList());
    ASSERT_TRUE(Edit(mk, 10, F::McMakeElmt, " "));

    // An edit that changes nothing still shows the sum, runs the totals and marks the estimate.
    P::SetEdited(*f, false);
    f->lblSumPrice[F::TabMkElm]->setText("?");
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "支柱"));
    EXPECT_EQ(f->lblSumPrice[F::TabMkElm]->text(), "134,000");
    EXPECT_EQ(f->lblSubtotal1[F::TabMkElm]->text(), "134,000");
    EXPECT_TRUE(f->IsEdited());

    // Only lines with an element and a price are kept; the ID is not.
    QStringList kept;
    for (const clsCsMakeElmt &m : P::MakeElmtLines(*f))
        kept << m.EstItemNo + ":" + m.MakeElmt + ":" + m.Materials + ":" + m.Suryo + ":" + m.Price;
    EXPECT_EQ(kept,
              (QStringList{"1:支柱:両側金属支柱:1:20000", "1:支柱:両側金属支柱:3:57000", "1:支柱:両側金属支柱:1:18000",
                           "1:支柱:両側金属支柱:1:20000", "1:支柱:両側金属支柱:1:19000", "1:特注部品:手作り２:1:0"}));

    // Without an item on view nothing can be edited.
    auto g = Open(0);
    g->tabCsEst->SetTab(F::TabMkElm);
    EXPECT_FALSE(g->flxMkElm->EditCell(1, F::McMakeElmt));
    EXPECT_FALSE(g->flxCpElm->EditCell(1, F::CcPartsNm));
}

// A part line through the cascade of 価格部品 (a second maker under K-100 added), edit by edit
// (一括選択, 部品名称, 部品型式, 部品ｺｰﾄﾞ, ﾒｰｶｰ名, 数量, マスタ価格, 価格).
TEST_F(CsEstimateLinesTest, PartLineEdits)
{
    Conn()->Execute("INSERT INTO [価格部品] "
                    "([ID],[種目],[名称],[形式],[メーカ名],[部品コード],[使用設定],[新価格],[有効Flg]) VALUES "
                    "(708,'殻構造義足','膝継手','単軸','別工業','K-100',1,51000,0)");
    auto f = OpenWithItem(F::TabCpElm, {"殻構造義足", "大腿義足", "大腿義足", "差込式", "0"});
    FlexGrid *cp = f->flxCpElm;
    struct Step {
        int row;
        int col;
        QString text;
        QStringList line;
        const char *what;
    };
    const Step steps[] = {
        {1,
         F::CcPartsNm,
         "足部",
         {"", "足部", "SACH足", "", "サンプル製作所", "1", "20000", "20000"},
         "one form and code complete the line"},
        {2, F::CcPartsNm, "膝継手", {"", "膝継手", "", "", "", "1", "", ""}, "two forms: the cascade stops"},
        {2, F::CcForm, "単軸", {"", "膝継手", "単軸", "", "", "1", "", ""}, "two codes: stops"},
        {2,
         F::CcPartsCd,
         "K-100",
         {"", "膝継手", "単軸", "K-100", "", "1", "", ""},
         "a code with two makers stops there"},
        {2,
         F::CcMaker,
         "別工業",
         {"", "膝継手", "単軸", "K-100", "別工業", "1", "", ""},
         "a typed maker prices nothing"},
        {2, F::CcPrice, "51000", {"", "膝継手", "単軸", "K-100", "別工業", "1", "", "51000"}, "the price typed"},
        {3,
         F::CcSel,
         "704",
         {"704", "足継手", "遊動", "A-1", "サンプル製作所", "1", "6000", "6000"},
         "an ID of another 種目 fills"},
        {4, F::CcSel, "999", {"999", "", "", "", "", "", "", ""}, "an unknown ID empties the line and stays"},
        {4, F::CcSel, "707", {"707", "", "", "", "", "", "", ""}, "so does a withdrawn one"},
        {5, F::CcSel, "701", {"701", "膝継手", "単軸", "K-100", "架空工業", "1", "50000", "50000"}, "ID 701"},
        {5, F::CcSuryo, "3", {"701", "膝継手", "単軸", "K-100", "架空工業", "3", "50000", "150000"}, "数量 3"},
        {5,
         F::CcPartsNm,
         "特注ナット",
         {"", "特注ナット", "", "", "", "1", "", ""},
         "a new name resets 数量 though no form matches"},
        {6, F::CcPartsNm, "足部", {"", "足部", "SACH足", "", "サンプル製作所", "1", "20000", "20000"}, "足部"},
    };
    for (const Step &s : steps) {
        ASSERT_TRUE(Edit(cp, s.row, s.col, s.text)) << s.what;
        EXPECT_EQ(ScreenDriving::RowTexts(cp, s.row, F::CcSel, F::CcPrice), s.line) << s.what;
    }
    // An empty code confirmed prices the part without a code.
    ClearGridCells(cp, 6, F::CcMaker, 6, F::CcPrice);
    ASSERT_TRUE(Edit(cp, 6, F::CcPartsCd, ""));
    EXPECT_EQ(ScreenDriving::RowTexts(cp, 6, F::CcPartsCd, F::CcPrice),
              (QStringList{"", "サンプル製作所", "1", "20000", "20000"}));
    // The code list shows maker, price and remark; the form list the forms of the name.
    EXPECT_EQ(ScreenDriving::CellChoices(cp, 2, F::CcPartsCd), (QStringList{" ", "K-100", "K-100", "K-101"}));
    EXPECT_EQ(ScreenDriving::CellChoices(cp, 2, F::CcForm), (QStringList{" ", "単軸", "多軸"}));
    EXPECT_EQ(f->lblSumPrice[F::TabCpElm]->text(), "97,000");

    QStringList kept;
    for (const clsCsCmpltElmt &c : P::CmpltElmtLines(*f))
        kept << c.PartsNm + ":" + c.MakerNm + ":" + c.Price;
    EXPECT_EQ(kept, (QStringList{"足部:サンプル製作所:20000", "膝継手:別工業:51000", "足継手:サンプル製作所:6000",
                                 "足部:サンプル製作所:20000"}));
}

// 数量 and 価格 typed into either grid are read, the moment the cell is left, as the numbers they
// show ("12,345", full-width, blanks around) and shown in the column's format; text that is no
// number is refused at the cell with a message naming row and column. A line priced by hand
// keeps its unit price when 数量 changes; a line the tables price takes 数量 × ﾏｽﾀ価格.
TEST_F(CsEstimateLinesTest, TypedAmountsAndHandPricedQuantities)
{
    Conn()->Execute("INSERT INTO [価格部品] "
                    "([ID],[種目],[名称],[形式],[メーカ名],[部品コード],[使用設定],[新価格],[有効Flg]) VALUES "
                    "(708,'殻構造義足','膝継手','単軸','別工業','K-100',1,51000,0)");
    auto f = OpenWithItem(F::TabMkElm, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    f->lblPriceKbn->setText("大人");
    FlexGrid *mk = f->flxMkElm;
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "特注部品"));
    ASSERT_TRUE(Edit(mk, 1, F::McMaterials, "手作り"));
    ASSERT_TRUE(Edit(mk, 2, F::McMakeElmt, "支柱"));
    struct Step {
        int row, col;
        QString typed;
        QStringList line; // 数量, ﾏｽﾀ価格, 価格 of the row
        QString sum;      // the page sum afterwards
        QString refused;  // the message of a refused entry
    };
    const Step mkSteps[] = {
        {1, F::McPrice, "12,345", {"1", "0", "12345"}, "32,345", ""},
        {1, F::McPrice, "１０，０００", {"1", "0", "10000"}, "30,000", ""},
        {1, F::McPrice, " 12345 ", {"1", "0", "12345"}, "32,345", ""},
        {1, F::McPrice, "1-2", {"1", "0", "12345"}, "32,345", "1行目の「価格」に整数を入力して下さい。"},
        {1, F::McPrice, "1,23", {"1", "0", "12345"}, "32,345", "1行目の「価格」に整数を入力して下さい。"},
        {1, F::McSuryo, "2", {"2", "0", "24690"}, "44,690", ""},
        {1, F::McSuryo, "３", {"3", "0", "37035"}, "57,035", ""},
        {2, F::McSuryo, "2", {"2", "20000", "40000"}, "77,035", ""},
        {2, F::McSuryo, "+", {"2", "20000", "40000"}, "77,035", "2行目の「数量」に整数を入力して下さい。"},
    };
    for (const Step &s : mkSteps) {
        SCOPED_TRACE(s.typed.toStdString());
        if (!s.refused.isEmpty())
            Msgs().ExpectMsg(101, s.refused);
        ASSERT_TRUE(ScreenDriving::TypeInCell(mk, s.row, s.col, s.typed));
        Msgs().Verify();
        EXPECT_EQ(ScreenDriving::RowTexts(mk, s.row, F::McSuryo, F::McPrice), s.line);
        EXPECT_EQ(f->lblSumPrice[F::TabMkElm]->text(), s.sum);
    }
    EXPECT_EQ(mk->DisplayText(1, F::McPrice), "37,035");
    EXPECT_EQ(f->lblEstTotal[0]->text(), f->lblEstTotal[F::TabMkElm]->text());

    f->tabCsEst->SetTab(F::TabCpElm);
    FlexGrid *cp = f->flxCpElm;
    ASSERT_TRUE(Edit(cp, 1, F::CcPartsNm, "特注ナット"));
    ASSERT_TRUE(Edit(cp, 2, F::CcSel, "704")); // priced by the tables: 6,000
    const Step cpSteps[] = {
        {1, F::CcPrice, "1,500", {"1", "", "1500"}, "7,500", ""},
        {1, F::CcSuryo, "4", {"4", "", "6000"}, "12,000", ""},
        {1, F::CcPrice, "abc", {"4", "", "6000"}, "12,000", "1行目の「価格」に整数を入力して下さい。"},
        {2, F::CcSuryo, "2", {"2", "6000", "12000"}, "18,000", ""},
    };
    for (const Step &s : cpSteps) {
        SCOPED_TRACE(s.typed.toStdString());
        if (!s.refused.isEmpty())
            Msgs().ExpectMsg(101, s.refused);
        ASSERT_TRUE(ScreenDriving::TypeInCell(cp, s.row, s.col, s.typed));
        Msgs().Verify();
        EXPECT_EQ(ScreenDriving::RowTexts(cp, s.row, F::CcSuryo, F::CcPrice), s.line);
        EXPECT_EQ(f->lblSumPrice[F::TabCpElm]->text(), s.sum);
    }
}

// A price typed by hand is the line's unit price and survives every 数量, 0 and none included, an
// item switch and the save: 価格 is always 数量 × that unit price. A line the tables price
// follows ﾏｽﾀ価格 until a price is typed; a new element or material prices it from the tables
// again.
TEST_F(CsEstimateLinesTest, HandPriceSurvivesEveryQuantity)
{
    auto f = OpenWithItem(F::TabMkElm, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    f->lblPriceKbn->setText("大人");
    FlexGrid *mk = f->flxMkElm;
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "特注部品"));
    ASSERT_TRUE(Edit(mk, 1, F::McMaterials, "手作り"));
    ASSERT_TRUE(Edit(mk, 2, F::McMakeElmt, "支柱")); // 20,000 from the tables
    struct Step {
        int row, col;
        QString typed;
        QStringList line; // 数量, ﾏｽﾀ価格, 価格
    };
    const Step steps[] = {
        {1, F::McPrice, "10,000", {"1", "0", "10000"}},
        {1, F::McSuryo, "0", {"0", "0", "0"}},
        {1, F::McSuryo, "2", {"2", "0", "20000"}},
        {1, F::McSuryo, "", {"", "0", "0"}},
        {1, F::McSuryo, "1", {"1", "0", "10000"}},
        {1, F::McSuryo, "3", {"3", "0", "30000"}},
        // Typed at 数量 3: 10,001 for three, the unit price a third of it; 6 gives twice as much.
        {1, F::McPrice, "10,001", {"3", "0", "10001"}},
        {1, F::McSuryo, "6", {"6", "0", "20002"}},
        {1, F::McSuryo, "1", {"1", "0", "3334"}},
        // The tables' line: 数量 × ﾏｽﾀ価格 until a price is typed for it.
        {2, F::McSuryo, "2", {"2", "20000", "40000"}},
        {2, F::McPrice, "36,000", {"2", "20000", "36000"}},
        {2, F::McSuryo, "0", {"0", "20000", "0"}},
        {2, F::McSuryo, "3", {"3", "20000", "54000"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE((QString::number(s.row) + ":" + s.typed).toStdString());
        ASSERT_TRUE(ScreenDriving::TypeInCell(mk, s.row, s.col, s.typed));
        EXPECT_EQ(ScreenDriving::RowTexts(mk, s.row, F::McSuryo, F::McPrice), s.line);
    }
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, 1, F::McSuryo, "0"));

    // The hand prices go with the lines when the tab is left and entered again.
    f->tabCsEst->SetTab(F::TabItem);
    EXPECT_NEAR(P::HeldMakeElmts(*f).value(0).HandUnit.toDouble() * 3, 10001.0, 1e-6);
    f->tabCsEst->SetTab(F::TabMkElm);
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, 1, F::McSuryo, "3"));
    EXPECT_EQ(ScreenDriving::RowTexts(mk, 1, F::McSuryo, F::McPrice), (QStringList{"3", "0", "10001"}));
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, 2, F::McSuryo, "1"));
    EXPECT_EQ(ScreenDriving::RowTexts(mk, 2, F::McSuryo, F::McPrice), (QStringList{"1", "20000", "18000"}));
    // Another material and back prices the line from the tables again.
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, 2, F::McMaterials, "樹脂"));
    ASSERT_TRUE(Edit(mk, 2, F::McMaterials, "両側金属支柱"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, 2, F::McSuryo, "2"));
    EXPECT_EQ(ScreenDriving::RowTexts(mk, 2, F::McSuryo, F::McPrice), (QStringList{"2", "20000", "40000"}));

    // Parts: a part no table lists, priced by hand, through 0 and none.
    f->tabCsEst->SetTab(F::TabCpElm);
    FlexGrid *cp = f->flxCpElm;
    ASSERT_TRUE(Edit(cp, 1, F::CcPartsNm, "特注ナット"));
    const Step partSteps[] = {
        {1, F::CcPrice, "1,500", {"1", "", "1500"}}, {1, F::CcSuryo, "0", {"0", "", "0"}},
        {1, F::CcSuryo, "4", {"4", "", "6000"}},     {1, F::CcSuryo, "", {"", "", "0"}},
        {1, F::CcSuryo, "2", {"2", "", "3000"}},
    };
    for (const Step &s : partSteps) {
        SCOPED_TRACE(("part:" + s.typed).toStdString());
        ASSERT_TRUE(ScreenDriving::TypeInCell(cp, s.row, s.col, s.typed));
        EXPECT_EQ(ScreenDriving::RowTexts(cp, s.row, F::CcSuryo, F::CcPrice), s.line);
    }
    f->tabCsEst->SetTab(F::TabItem);
    ASSERT_EQ(P::HeldCmpltElmts(*f).size(), 1);
    EXPECT_EQ(P::HeldCmpltElmts(*f).front().HandUnit, "1500");
    f->tabCsEst->SetTab(F::TabCpElm);
    ASSERT_TRUE(ScreenDriving::TypeInCell(cp, 1, F::CcSuryo, "0"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(cp, 1, F::CcSuryo, "3"));
    EXPECT_EQ(ScreenDriving::RowTexts(cp, 1, F::CcSuryo, F::CcPrice), (QStringList{"3", "0", "4500"}));
}

// A stored line the tables do not price (the sample's 仕上げ, 7,000 × 1) takes its unit price from
// its amount at the first change of 数量, and keeps it through 0.
TEST_F(CsEstimateLinesTest, StoredLineWithoutTablePriceKeepsItsUnitPrice)
{
    auto f = Open(1, StoreEstimate());
    f->tabCsEst->SetTab(F::TabMkElm);
    ChooseItem(*f, F::TabMkElm, "1");
    FlexGrid *mk = f->flxMkElm;
    const int row = ScreenDriving::RowReading(mk, F::McMakeElmt, "仕上げ");
    ASSERT_GT(row, 0);
    ASSERT_EQ(mk->TextMatrix(row, F::McMstPrice), "0");
    const QString amount = mk->TextMatrix(row, F::McPrice);
    const QString qty = mk->TextMatrix(row, F::McSuryo);
    ASSERT_EQ(qty, "1");
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, row, F::McSuryo, "0"));
    EXPECT_EQ(mk->TextMatrix(row, F::McPrice), "0");
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, row, F::McSuryo, "2"));
    EXPECT_EQ(mk->TextMatrix(row, F::McPrice), QString::number(amount.toInt() * 2));
}

// 数量 and 価格 of both grids take the keys of digits, "+", "-", "," and the point only (a fraction
// typed whole is refused whole as the cell is left, never read as its digits); a paste goes in
// whole, a number or not ("3.5円" is refused whole with the cell's message as the cell is left),
// and the clipboard stays as it was.
TEST_F(CsEstimateLinesTest, NumberCellsTakeNumberKeysOnly)
{
    auto f = OpenWithItem(F::TabMkElm, {"車椅子", "普通型", "普通型", "標準", "0"});
    const struct {
        int tab;
        int col;
        QString typed;
        QString shown;
        QString pasted; // after "3.5" is pasted at the end
    } cells[] = {
        {F::TabMkElm, F::McSuryo, "a1.x2", "1.2", "1.23.5"},
        {F::TabMkElm, F::McPrice, "1,2a.3-+ ", "1,2.3-+", "1,2.3-+3.5"},
        {F::TabCpElm, F::CcSuryo, "ｱ9９8", "998", "9983.5"}, // a full-width digit key is its digit
        {F::TabCpElm, F::CcPrice, "5e3", "53", "533.5"},
    };
    QClipboard *clip = QApplication::clipboard();
    for (const auto &c : cells) {
        f->tabCsEst->SetTab(c.tab);
        FlexGrid *g = c.tab == F::TabMkElm ? f->flxMkElm : f->flxCpElm;
        ASSERT_TRUE(g->EditCell(1, c.col));
        auto *edit = qobject_cast<QLineEdit *>(g->Editor());
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        Type(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.col;
        clip->setText("3.5\n");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.pasted) << c.col;
        EXPECT_EQ(clip->text(), "3.5\n");
        clip->setText("3.5円");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.pasted + "3.5円") << c.col;
        EXPECT_EQ(clip->text(), "3.5円");
        g->FinishEdit(false);
    }
}

// The six row buttons as one table over the three grids: the item grid (5 rows) and the two
// line grids (50 rows, a wheelchair on view, every used line priced 1,000).
TEST_F(CsEstimateLinesTest, RowButtonsOfTheThreeGrids)
{
    struct Case {
        int index;
        int copyUsed;  // rows in use before 行複写 of row 3
        int deleteRow; // the used row deleted
        int nameCol, priceCol, greyCol;
    };
    const Case cases[] = {
        {F::TabItem, 4, 3, F::IcItem, 0, 0},
        {F::TabMkElm, 7, 12, F::McMakeElmt, F::McPrice, F::McPrice},
        {F::TabCpElm, 7, 12, F::CcPartsNm, F::CcPrice, F::CcMaker},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        auto f = OpenWithItem(F::TabMkElm, {"車椅子", "普通型", "普通型", "標準", "0"});
        f->tabCsEst->SetTab(c.index);
        FlexGrid *g = c.index == F::TabItem ? f->flxItem : c.index == F::TabMkElm ? f->flxMkElm : f->flxCpElm;
        const int last = g->Rows() - 1;
        auto fill = [&](int rows) {
            for (int r = 1; r <= rows; ++r) {
                g->SetTextMatrix(r, c.nameCol, QString("E%1").arg(r));
                g->SetTextMatrix(r, c.nameCol + 1, "x");
                if (c.priceCol)
                    g->SetTextMatrix(r, c.priceCol, "1000");
            }
        };
        auto name = [&](int r) { return g->TextMatrix(r, c.nameCol); };
        auto click = [&](GridRowOp op, int row) {
            g->SetCurrentCell(row, c.nameCol);
            Button(*f, c.index, op)->click();
        };
        // The page sum and the estimate's subtotal of the page (elements or parts).
        auto sums = [&]() -> QStringList {
            if (c.index == F::TabItem)
                return {};
            QLabel *sub = c.index == F::TabMkElm ? f->lblSubtotal1[c.index] : f->lblSubtotal2[c.index];
            return {f->lblSumPrice[c.index]->text(), sub->text()};
        };
        auto amount = [&](int lines) -> QStringList {
            if (c.index == F::TabItem)
                return {};
            const QString a = Format(lines * 1000.0, "#,##0");
            return {a, a};
        };

        fill(c.copyUsed);
        P::SetEdited(*f, false);
        click(GridRowOp::Up, 1);
        EXPECT_EQ(name(1), "E1");
        EXPECT_FALSE(f->IsEdited()) << "▲ on row 1";
        click(GridRowOp::Down, last);
        EXPECT_TRUE(f->IsEdited()) << "▼ on the last row";
        click(GridRowOp::Down, 1);
        EXPECT_EQ((QStringList{name(1), name(2), name(3)}), (QStringList{"E2", "E1", "E3"}));
        EXPECT_EQ(g->Row(), 2);
        click(GridRowOp::Up, 2);
        EXPECT_EQ(name(1), "E1");

        click(GridRowOp::Copy, 3);
        EXPECT_EQ(g->Row(), c.copyUsed + 1);
        EXPECT_EQ(name(c.copyUsed + 1), "E3");
        EXPECT_EQ(sums(), amount(c.copyUsed + 1));
        EXPECT_TRUE(g->hasFocus());

        // A full grid takes no copy and no inserted row.
        fill(last);
        Msgs().ExpectMsg(902, "行をコピー(張付け)できません。");
        click(GridRowOp::Copy, 3);
        Msgs().ExpectMsg(902, "行を挿入できません。");
        click(GridRowOp::Insert, 3);
        Msgs().Verify();
        EXPECT_EQ(name(3), "E3");

        // With the last row free a row goes in; row numbers and grey columns stay.
        ClearGridCells(g, last, 1, last, g->Cols() - 1);
        click(GridRowOp::Insert, 3);
        EXPECT_EQ((QStringList{name(3), name(4), name(last)}), (QStringList{"", "E3", QString("E%1").arg(last - 1)}));
        EXPECT_EQ(g->TextMatrix(last, 0), QString::number(last));
        if (c.greyCol) {
            EXPECT_EQ(g->CellBackColor(3, c.greyCol), kGrey);
        }
        click(GridRowOp::Delete, 3); // an empty row goes without a question
        EXPECT_EQ(name(3), "E3");

        const QString question = QString("%1行目を削除しますか？").arg(c.deleteRow);
        Msgs().ExpectMsg(202, question, vbNo);
        click(GridRowOp::Delete, c.deleteRow);
        EXPECT_EQ(name(c.deleteRow), QString("E%1").arg(c.deleteRow));
        Msgs().ExpectMsg(202, question, vbYes);
        click(GridRowOp::Delete, c.deleteRow);
        Msgs().Verify();
        EXPECT_EQ((QStringList{name(c.deleteRow), name(last - 1), name(last)}),
                  (QStringList{QString("E%1").arg(c.deleteRow + 1), "", ""}));
        EXPECT_EQ(sums(), amount(last - 2));
        if (c.greyCol) {
            EXPECT_EQ(g->CellBackColor(last, c.greyCol), kGrey);
        }

        Msgs().ExpectMsg(202, "全行を削除しますか？", vbNo);
        click(GridRowOp::ClearAll, 1);
        EXPECT_EQ(name(1), "E1");
        EXPECT_EQ(sums(), amount(last - 2));
        Msgs().ExpectMsg(202, "全行を削除しますか？", vbYes);
        click(GridRowOp::ClearAll, 1);
        Msgs().Verify();
        EXPECT_EQ(name(1), "");
        EXPECT_EQ(g->TextMatrix(last, 0), QString::number(last));
        if (c.greyCol) {
            EXPECT_EQ(g->CellBackColor(1, c.greyCol), kGrey);
        }
        EXPECT_EQ(sums(), amount(0));
    }
}

// "row:kind=..." items numbered 1 to n in their order.
QString Compacted(const QString &layout)
{
    QStringList out;
    for (const QString &item : layout.split(' ', Qt::SkipEmptyParts))
        out << QString::number(out.size() + 1) + item.mid(item.indexOf(':'));
    return out.join(' ');
}

// The stored items of an estimate, each with the sums of its stored element and part lines.
QString Stored(const QString &estId)
{
    const QString where = "[見積ID] = '" + estId + "'";
    QList<clsCsItem> items;
    QList<clsCsMakeElmt> mk;
    QList<clsCsCmpltElmt> cp;
    Shared<clsCsItemManager>().GetList(items, where, "[見積種目No]");
    Shared<clsCsMakeElmtManager>().GetList(mk, where, "[見積種目No],[要素No]");
    Shared<clsCsCmpltElmtManager>().GetList(cp, where, "[見積種目No],[要素No]");
    QStringList out;
    for (const clsCsItem &i : items) {
        double e = 0, p = 0;
        for (const clsCsMakeElmt &m : mk)
            e += m.EstItemNo == i.EstItemNo ? m.Price.toDouble() : 0;
        for (const clsCsCmpltElmt &c : cp)
            p += c.EstItemNo == i.EstItemNo ? c.Price.toDouble() : 0;
        out << i.EstItemNo + ":" + i.Item + "=" + QString::number(e, 'f', 0) + "/" + QString::number(p, 'f', 0);
    }
    return out.join(' ');
}

// The lines follow their item through every row button of the item grid, those held and those
// of the item last on view on each line tab; the collected lines (as the save takes them) and
// the totals follow, and they are saved so. Items: 1 殻構造義足 (elements 241,000, parts 70,000), 2 下肢装具 (132,000 and
// 12,000), 3 骨格構造義足 (235,000, no parts); discount 95 %.
TEST_F(CsEstimateLinesTest, LinesFollowTheirItems)
{
    SampleEstimate s = MakeSampleEstimate({.ThirdItem = true});
    StoreSampleEstimate(s);
    const QString estId = s.Est.EstId;
    const QString before = "1:殻構造義足=241000/70000 2:下肢装具=132000/12000 3:骨格構造義足=235000/0";
    struct Op {
        const char *what;
        int row;
        GridRowOp op;
        int answer;     // to the question 202, 0 when none is asked
        QString layout; // each item row with the sums of the lines collected under its number
        int shown;      // the item the element tab shows next (it showed item 2)
        QString subtotal1;
    };
    const Op ops[] = {
        {"down", 1, GridRowOp::Down, 0, "1:下肢装具=132000/12000 2:殻構造義足=241000/70000 3:骨格構造義足=235000/0", 1,
         "577,600"},
        {"up", 3, GridRowOp::Up, 0, "1:殻構造義足=241000/70000 2:骨格構造義足=235000/0 3:下肢装具=132000/12000", 3,
         "577,600"},
        {"insert", 2, GridRowOp::Insert, 0, "1:殻構造義足=241000/70000 3:下肢装具=132000/12000 4:骨格構造義足=235000/0",
         3, "577,600"},
        {"copy", 1, GridRowOp::Copy, 0, before + " 4:殻構造義足=0/0", 2, "577,600"},
        {"delete", 2, GridRowOp::Delete, vbYes, "1:殻構造義足=241000/70000 2:骨格構造義足=235000/0", 1, "452,200"},
        {"delete refused", 2, GridRowOp::Delete, vbNo, before, 2, "577,600"},
        {"clear", 1, GridRowOp::ClearAll, vbYes, "", 0, "0"},
    };
    for (const Op &op : ops) {
        SCOPED_TRACE(op.what);
        // The stored items and lines as they were before the last op saved.
        Shared<clsCsItemManager>().SaveData(s.Items);
        Shared<clsCsMakeElmtManager>().SaveData(s.MkElms, estId);
        Shared<clsCsCmpltElmtManager>().SaveData(s.CpElms, estId);
        auto f = Open(1, estId);
        auto layout = [&] {
            QStringList out;
            const QList<clsCsMakeElmt> mk = P::MakeElmtLines(*f);
            const QList<clsCsCmpltElmt> cp = P::CmpltElmtLines(*f);
            for (int r = 1; r <= F::ItemRows; ++r) {
                const QString no = QString::number(r);
                double e = 0, p = 0;
                for (const clsCsMakeElmt &m : mk)
                    e += m.EstItemNo == no ? m.Price.toDouble() : 0;
                for (const clsCsCmpltElmt &c : cp)
                    p += c.EstItemNo == no ? c.Price.toDouble() : 0;
                const QString kind = f->flxItem->TextMatrix(r, F::IcItem);
                if (!kind.isEmpty() || e || p)
                    out << no + ":" + kind + "=" + QString::number(e, 'f', 0) + "/" + QString::number(p, 'f', 0);
            }
            return out.join(' ');
        };
        // Item 2 was last on view on the element tab, item 1 on the parts tab.
        f->tabCsEst->SetTab(F::TabMkElm);
        ChooseItem(*f, F::TabMkElm, "2");
        f->tabCsEst->SetTab(F::TabCpElm);
        f->tabCsEst->SetTab(F::TabItem);
        ASSERT_EQ(layout(), before);

        f->flxItem->SetCurrentCell(op.row, F::IcItem);
        if (op.answer)
            Msgs().ExpectMsg(202, QString(), op.answer);
        Button(*f, F::TabItem, op.op)->click();
        Msgs().Verify();
        EXPECT_EQ(layout(), op.layout);
        EXPECT_EQ(f->lblSubtotal1[F::TabItem]->text(), op.subtotal1);

        // On view again: the element tab comes back to item 2 wherever it went (to the first
        // item when it is gone), and the lines collected with it on view are the same.
        f->tabCsEst->SetTab(F::TabMkElm);
        EXPECT_EQ(f->lblItemIdx[F::TabMkElm]->text(), op.shown ? QString::number(op.shown) : QString());
        if (op.shown && op.layout.contains(QString::number(op.shown) + ":下肢装具")) {
            EXPECT_EQ(f->lblSumPrice[F::TabMkElm]->text(), "132,000");
        }
        EXPECT_EQ(layout(), op.layout);

        // Saved, the items are numbered 1 to n in their order and their lines stay with them.
        if (op.layout.isEmpty())
            continue;
        // The sample is paid: with an item gone more is received than owed, which is confirmed.
        const auto [received, total] = ReceivedAndTotal(*f);
        if (received > total)
            Msgs().ExpectBox(ReceivedOverTotalQuestion(received, total), vbYes);
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(Stored(estId), Compacted(op.layout));
    }
}

// An estimate composed from the price tables, line by line, as in the running program: items
// through the item cascade, element lines by 一括選択 and by name, a part through its cascade.
TEST_F(CsEstimateLinesTest, EstimateComposedFromThePriceTables)
{
    auto f = Open(0);
    f->lblPriceKbn->setText("大人");
    f->tabCsEst->SetTab(F::TabItem);
    ASSERT_TRUE(Edit(f->flxItem, 1, F::IcSel, "4"));
    ASSERT_TRUE(Edit(f->flxItem, 1, F::IcPickStyle, "採型"));
    ASSERT_TRUE(Edit(f->flxItem, 2, F::IcSel, "7"));

    f->tabCsEst->SetTab(F::TabMkElm);
    FlexGrid *mk = f->flxMkElm;
    ASSERT_TRUE(Edit(mk, 1, F::McSel, "3"));
    ASSERT_TRUE(Edit(mk, 2, F::McMakeElmt, "半月"));
    ASSERT_TRUE(Edit(mk, 2, F::McSuryo, "2"));
    ChooseItem(*f, F::TabMkElm, "2");
    ASSERT_TRUE(Edit(mk, 1, F::McMakeElmt, "基本価格"));
    ASSERT_TRUE(Edit(mk, 1, F::McMaterials, "オーダーメイド"));
    EXPECT_EQ(f->lblSumPrice[F::TabMkElm]->text(), "100,000");

    f->tabCsEst->SetTab(F::TabCpElm);
    ChooseItem(*f, F::TabCpElm, "1");
    ASSERT_TRUE(Edit(f->flxCpElm, 1, F::CcPartsNm, "足継手"));
    EXPECT_EQ(ScreenDriving::RowTexts(f->flxCpElm, 1, F::CcForm, F::CcPrice),
              (QStringList{"遊動", "A-1", "サンプル製作所", "1", "6000", "6000"}));
    // 20,000 + 2 × 5,000 + 100,000 and 6,000, tax 10 %.
    EXPECT_EQ((QStringList{f->lblSubtotal1[3]->text(), f->lblSubtotal2[3]->text(), f->lblTax[3]->text(),
                           f->lblEstTotal[3]->text()}),
              (QStringList{"130,000", "6,000", "13,600", "149,600"}));
    EXPECT_TRUE(f->IsEdited());
}

// Pictures of the element and parts tabs of the stored estimate, each with a list open: the
// 一括選択 list of the prosthesis's elements and the code list of its knee joint.
TEST_F(CsEstimateLinesTest, PicturesOfTheLineTabs)
{
    auto f = Open(1, StoreEstimate());
    f->tabCsEst->SetTab(F::TabMkElm);
    ASSERT_TRUE(f->flxMkElm->EditCell(7, F::McSel));
    auto *cb = qobject_cast<QComboBox *>(f->flxMkElm->Editor());
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(ScreenDriving::GrabWithOpenList(f.get(), cb).save(ArtifactPath("frmCsEstimate_elements_list.png")));
    f->flxMkElm->FinishEdit(false);

    f->tabCsEst->SetTab(F::TabCpElm);
    ASSERT_TRUE(f->flxCpElm->EditCell(1, F::CcPartsCd));
    cb = qobject_cast<QComboBox *>(f->flxCpElm->Editor());
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(ScreenDriving::GrabWithOpenList(f.get(), cb).save(ArtifactPath("frmCsEstimate_parts_list.png")));
    f->flxCpElm->FinishEdit(false);
}

} // namespace
