// 法別-請求先対応一覧 (frmInsuranceData): the pairs in 法別-name order, the 法別 chosen or typed
// as its number, the 請求先 typed as its code or chosen, the names looked up at once; each row
// checked when the cursor leaves it; 反映 refusing half pairs; rows ticked 削除; display order
// with ▲/▼. And the menu's buttons of both screens of this kind.
#include "MasterListFixture.h"

#include "masterscreens/frmInsuranceData.h"

#include <QComboBox>
#include <QHeaderView>

namespace {

class InsuranceDataTest : public MasterListFixture {
protected:
    // Four billing parties (one with an apostrophe in its code, one invalid) and three pairs; in
    // 法別-name order the pairs run 3 (労災/R13), 2 (国保/K13), 1 (社保/S01).
    void SetUp() override
    {
        MasterListFixture::SetUp();
        Exec("INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) VALUES "
             "(1, 'S01', '社会保険診療報酬支払基金', '20250101000001', 0),"
             "(2, 'K13', '東京都国民健康保険団体連合会', '20250101000002', 0),"
             "(3, 'R13', '東京労働局', '20250101000003', 0),"
             "(4, 'O''1', '共済組合連合会', '20250101000004', 0),"
             "(5, 'X99', '旧請求先', '20250101000005', 1)");
        Exec("INSERT INTO [法別請求対応] ([法別請求先No], [法別No], [請求先No], [順番]) VALUES "
             "(1, 1, 1, '20250201000001'), (2, 2, 2, '20250201000002'), (3, 14, 3, '20250201000003')");
    }
    std::unique_ptr<frmInsuranceData> OpenIt()
    {
        auto f = Open<frmInsuranceData>();
        g = GridOf(*f);
        return f;
    }
    QStringList Stored()
    {
        return Rows("SELECT [法別請求先No], [法別No], [請求先No], [順番] FROM [法別請求対応] ORDER BY [法別請求先No]");
    }

    // Chooses the list entry showing text (meanwhile runs while the list is open); the list text
    // of that edit is kept in lastList.
    bool Choose(int row, int col, const QString &text, const std::function<void()> &meanwhile = {})
    {
        if (!g->EditCell(row, col))
            return false;
        lastList = g->ComboList();
        if (meanwhile)
            meanwhile();
        auto *cb = qobject_cast<QComboBox *>(g->Editor());
        const int i = cb ? cb->findText(text) : -1;
        EXPECT_GE(i, 0) << text.toStdString();
        if (i < 0) {
            g->FinishEdit(false);
            return false;
        }
        cb->setCurrentIndex(i);
        g->FinishEdit(true);
        return true;
    }
    QStringList RowText(int row)
    {
        QStringList out;
        for (int c = 3; c <= 7; ++c)
            out << g->TextMatrix(row, c);
        return out;
    }

    static const QString kInsMissing, kClaimMissing, kDuplicate;
    FlexGrid *g = nullptr;
    QString lastList;
};

const QString InsuranceDataTest::kInsMissing = "法別が入力されていません。適切なデータを入力してください。";
const QString InsuranceDataTest::kClaimMissing = "請求先ｺｰﾄﾞが入力されていません。適切なデータを入力してください。";
const QString InsuranceDataTest::kDuplicate = "既に同じ法別、請求先が存在しています｡";

// The 法別 typed as its number (its leading number) shows its name; other text, a number no 法別
// has and the blank entry empty it. A choice from the list (every 法別 by number) hands its
// number over.
TEST_F(InsuranceDataTest, The法別TypedOrChosen)
{
    auto f = OpenIt();
    EXPECT_EQ(f->windowTitle(), "法別-請求先対応一覧");
    EXPECT_EQ(f->Label_top[6]->text(), "法別－請求先対応");
    const QStringList headers = {"",         "ID",           "表示順", "法別No", "法別",
                                 "請求先No", "請求先コード", "請求先", "削除",   "フラグ"};
    for (int c = 0; c < headers.size(); ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
        EXPECT_EQ(g->ColHidden(c), c == 1 || c == 2 || c == 3 || c == 5 || c == 9) << c;
    }
    EXPECT_EQ(Column(g, 1), QStringList({"3", "2", "1", ""}));
    EXPECT_EQ(RowText(1), QStringList({"14", "労災", "3", "R13", "東京労働局"}));
    EXPECT_EQ(g->CellCheckState(4, 8), int(FlexGrid::NoCheckbox));

    struct Case {
        QString typed, no, name;
    };
    const Case cases[] = {
        {"14", "14", "労災"}, {" 2", "2", "国保"}, {"2号", "2", "国保"}, {"abc", "", ""},
        {"50", "", ""},       {"3.5", "", ""},     {"", "", ""},
    };
    ASSERT_TRUE(Type(g, 4, 4, "99"));
    EXPECT_EQ(g->TextMatrix(4, 4), "自己負担");
    EXPECT_EQ(g->TextMatrix(4, 0), "○4"); // a new row, with a new "*" row below
    EXPECT_EQ(g->TextMatrix(4, 9), "4");
    EXPECT_EQ(g->TextMatrix(5, 0), "*");
    EXPECT_TRUE(g->CellFontBold(4, 4));
    EXPECT_EQ(g->CellForeColor(4, 4), QColor(0, 0, 255));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(Type(g, 4, 4, c.typed));
        EXPECT_EQ(g->TextMatrix(4, 3), c.no);
        EXPECT_EQ(g->TextMatrix(4, 4), c.name);
    }
    ASSERT_TRUE(Choose(4, 4, "国保"));
    EXPECT_EQ(RowText(4).mid(0, 2), QStringList({"2", "国保"}));
    EXPECT_TRUE(lastList.startsWith("| |#1*1;社保|#2*1;国保|#3*1;共済|"));
    EXPECT_TRUE(lastList.endsWith("|#14*1;労災|#99*1;自己負担"));
    ASSERT_TRUE(Choose(4, 4, "児童福祉", [&] { Exec("DELETE FROM [法別] WHERE [法別No] = 13"); }));
    EXPECT_EQ(RowText(4).mid(0, 2), QStringList({"", ""})); // deleted while the list was open
    ASSERT_TRUE(Choose(4, 4, "社保"));
    ASSERT_TRUE(Choose(4, 4, " "));
    EXPECT_EQ(RowText(4).mid(0, 2), QStringList({"", ""}));
    Msgs().ExpectMsg(201, "法別－請求先マスタは変更されています。保存しますか？", vbNo);
    f->close();
}

// The 請求先 typed as its code (trailing blanks dropped, an apostrophe as typed) or chosen (valid
// ones first, newest first) shows its number and name; an unknown code empties all three without
// a message, and leaving the row then reports the missing code with the cursor on 法別.
TEST_F(InsuranceDataTest, The請求先TypedOrChosen)
{
    auto f = OpenIt();
    ASSERT_TRUE(Choose(4, 4, "社保"));
    struct Case {
        QString typed;
        QStringList claim; // 請求先No, code, name
    };
    const Case cases[] = {
        {"K13", {"2", "K13", "東京都国民健康保険団体連合会"}},
        {"K13  ", {"2", "K13", "東京都国民健康保険団体連合会"}},
        {"O'1", {"4", "O'1", "共済組合連合会"}},
        {" K13", {"", "", ""}},
        {"k13", {"", "", ""}},
        {"X99", {"5", "X99", "旧請求先"}},
        {"ZZZ", {"", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(Type(g, 4, 6, c.typed));
        EXPECT_EQ(RowText(4).mid(2), c.claim);
    }
    ASSERT_TRUE(Choose(4, 6, "S01"));
    EXPECT_EQ(RowText(4), QStringList({"1", "社保", "1", "S01", "社会保険診療報酬支払基金"}));
    EXPECT_EQ(lastList, "| |O'1\t共済組合連合会|R13\t東京労働局|K13\t東京都国民健康保険団体連合会"
                        "|S01\t社会保険診療報酬支払基金|X99\t旧請求先");
    // A code kept with a trailing blank is found as typed, and without it only by its own row.
    Exec("INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) VALUES "
         "(6, 'K14 ', '千葉県国民健康保険団体連合会', '20250101000001', 0)");
    ASSERT_TRUE(Type(g, 4, 6, "K14 "));
    EXPECT_EQ(RowText(4).mid(2), QStringList({"6", "K14 ", "千葉県国民健康保険団体連合会"}));
    ASSERT_TRUE(Type(g, 4, 6, "K14"));
    EXPECT_EQ(RowText(4).mid(2), QStringList({"", "", ""}));
    ASSERT_TRUE(Type(g, 4, 6, "ZZZ"));
    Msgs().ExpectMsg(901, kClaimMissing);
    Go(g, 1, 7);
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(4, 4));
    EXPECT_EQ(g->TextMatrix(4, 9), "2");
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// Leaving a row: a 法別 missing gives code 1, a pair equal to another unticked row's gives code 3
// (the 法別 name and the code compared as shown) and 反映 reports it again until the row's own
// cell changes; a pair equal to a ticked row's passes, and 反映 then replaces that row; a new row
// emptied again is reset silently and not written; the new-entry row is never tested.
TEST_F(InsuranceDataTest, ChecksWhenARowIsLeft)
{
    auto f = OpenIt();
    ASSERT_TRUE(Type(g, 4, 6, "R13"));
    Msgs().ExpectMsg(901, kInsMissing);
    Go(g, 2, 6);
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(4, 4));
    EXPECT_EQ(g->TextMatrix(4, 9), "1");

    ASSERT_TRUE(Type(g, 4, 4, "14"));
    Msgs().ExpectMsg(901, kDuplicate);
    Go(g, 2, 6);
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(4, 4));
    EXPECT_EQ(g->TextMatrix(4, 9), "3");
    Msgs().ExpectMsg(901, kDuplicate);
    Named(*f, "cbExec")->click();
    ASSERT_TRUE(Type(g, 4, 6, "R13")); // typed again the same: nothing changes
    EXPECT_EQ(g->TextMatrix(4, 9), "3");
    ASSERT_TRUE(Type(g, 4, 6, "K13"));
    EXPECT_EQ(g->TextMatrix(4, 9), "4");
    Go(g, 2, 4);

    g->setFocus();
    Go(g, 1, 8);
    Space(g); // 労災/R13 ticked
    ASSERT_TRUE(Type(g, 5, 4, "14"));
    ASSERT_TRUE(Type(g, 5, 6, "R13"));
    Go(g, 2, 4);
    EXPECT_EQ(g->TextMatrix(5, 9), "4");

    ASSERT_TRUE(Type(g, 6, 4, "1"));
    ASSERT_TRUE(Type(g, 6, 4, ""));
    EXPECT_EQ(g->TextMatrix(6, 0), "○6");
    Go(g, 2, 4);
    EXPECT_EQ(g->TextMatrix(6, 0), "6");
    EXPECT_EQ(g->TextMatrix(6, 9), "");
    EXPECT_EQ(g->CellBackColor(6, 4), QColor(255, 255, 255));
    Go(g, 7, 4);
    Go(g, 2, 4); // the new-entry row is not tested

    Write(*f);
    EXPECT_EQ(Stored(), QStringList({"1|1|1|20250201000001", "2|2|2|20250201000002", "4|14|2|" + clock.Stamp(),
                                     "5|14|3|20260401090001"}));
    EXPECT_EQ(Column(g, 7), QStringList({"東京都国民健康保険団体連合会", "東京労働局", "東京都国民健康保険団体連合会",
                                         "社会保険診療報酬支払基金", ""}));
}

// A lookup or a list that cannot be read is reported: the cell keeps its text, or the edit does
// not open.
TEST_F(InsuranceDataTest, LookupsAndListsThatFail)
{
    auto f = OpenIt();
    Msgs().ExpectMsg(901);
    ASSERT_TRUE(Choose(1, 4, "社保", [&] { Exec("DROP TABLE [法別]"); }));
    EXPECT_EQ(RowText(1), QStringList({"14", "労災", "3", "R13", "東京労働局"}));
    EXPECT_EQ(g->TextMatrix(1, 9), "");
    Exec("DROP TABLE [請求先]");
    Msgs().ExpectMsg(901);
    EXPECT_FALSE(g->EditCell(1, 6));
}

// 反映 stores no half pair: a new row still holding the cursor with only its 法別 (or only its
// 請求先) is refused with code 2 (or 1), and nothing is written.
TEST_F(InsuranceDataTest, 反映StoresNoHalfPair)
{
    struct Case {
        int col;
        QString typed, message;
    };
    const Case cases[] = {{4, "2", kClaimMissing}, {6, "S01", kInsMissing}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto f = OpenIt();
        ASSERT_TRUE(Type(g, 4, c.col, c.typed));
        Msgs().ExpectMsg(901, c.message);
        Named(*f, "cbExec")->click();
        EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(4, c.col));
        EXPECT_EQ(Stored().size(), 3);
        Msgs().Verify();
        Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(901, c.message);
        f->close();
        EXPECT_TRUE(f->isVisible());
        Msgs().ExpectMsg(201, QString(), vbNo);
        f->close();
    }
}

// A stored pair whose 請求先 was deleted shows an empty code and name: 反映 reports code 2 for it
// (also while the cursor stands on a ticked row), and so does leaving it. Once mended it is
// written, the ticked pair is deleted, and the list returns to 法別-name order without ▲/▼.
TEST_F(InsuranceDataTest, APairWhose請求先WasDeleted)
{
    Exec("DELETE FROM [請求先] WHERE [請求先No] = 2");
    auto f = OpenIt();
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Named(*f, "cmdSort")->text(), "表示順▼");
    EXPECT_TRUE(UpDown(*f, 1)->isVisible());
    EXPECT_EQ(Column(g, 1), QStringList({"1", "2", "3", ""}));
    EXPECT_EQ(RowText(2), QStringList({"2", "国保", "2", "", ""}));

    g->setFocus();
    Go(g, 1, 8);
    Space(g);
    EXPECT_EQ(g->TextMatrix(1, 0), "×1");
    Msgs().ExpectMsg(901, kClaimMissing);
    Named(*f, "cbExec")->click();
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, 8));

    Go(g, 2, 4);
    Msgs().ExpectMsg(901, kClaimMissing);
    Go(g, 3, 4);
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(2, 4));
    EXPECT_EQ(g->TextMatrix(2, 9), "2");
    ASSERT_TRUE(Type(g, 2, 6, "R13"));
    EXPECT_EQ(g->TextMatrix(2, 9), "5");
    EXPECT_EQ(g->TextMatrix(2, 0), "2"); // a changed stored row has no mark
    Write(*f);
    EXPECT_EQ(Stored(), QStringList({"2|2|3|20250201000002", "3|14|3|20250201000003"}));
    EXPECT_EQ(Named(*f, "cmdSort")->text(), "表示順");
    EXPECT_FALSE(UpDown(*f, 1)->isVisible());
    EXPECT_EQ(Column(g, 4), QStringList({"労災", "国保", ""}));
}

// A ticked row greys and shows "×"; its 法別 and code cannot be changed (the text comes back);
// it blocks both sorts; a header sort otherwise runs in the grid.
TEST_F(InsuranceDataTest, TickedRows)
{
    auto f = OpenIt();
    QHeaderView *h = g->horizontalHeader();
    const auto clickHeader = [&](int col) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col - 1) + 5, h->height() / 2));
    };
    clickHeader(6);
    EXPECT_EQ(Column(g, 6), QStringList({"K13", "R13", "S01", ""}));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "*"}));

    Click(g, 2, 8);
    EXPECT_TRUE(Ticked(g, 2, 8));
    EXPECT_EQ(g->TextMatrix(2, 0), "×2");
    for (int c : {4, 6, 7, 8})
        EXPECT_EQ(g->CellBackColor(2, c), QColor(230, 230, 230)) << c;
    for (int col : {4, 6}) {
        Msgs().ExpectMsg(901, "削除されるデータのため編集することができません。");
        ASSERT_TRUE(Type(g, 2, col, "1"));
    }
    EXPECT_EQ(RowText(2), QStringList({"14", "労災", "3", "R13", "東京労働局"}));
    EXPECT_EQ(g->TextMatrix(2, 9), "");
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    clickHeader(4);
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Column(g, 6), QStringList({"K13", "R13", "S01", ""}));
    Go(g, 2, 8);
    Click(g, 2, 8);
    EXPECT_EQ(g->TextMatrix(2, 0), "2");
    EXPECT_EQ(g->CellBackColor(2, 7), QColor(255, 255, 255));
    Named(*f, "cbExec")->click(); // nothing to write
    EXPECT_EQ(Stored().size(), 3);
}

// ▲/▼ in display order exchange the two pairs and their 順番 in the table; the bold face of a
// changed cell stays where it was.
TEST_F(InsuranceDataTest, MovesLeaveTheBoldFaceInPlace)
{
    auto f = OpenIt();
    Named(*f, "cmdSort")->click();
    ASSERT_TRUE(Type(g, 1, 6, "O'1"));
    EXPECT_TRUE(g->CellFontBold(1, 6));
    UpDown(*f, 1)->click();
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(Column(g, 6), QStringList({"K13", "O'1", "R13", ""}));
    EXPECT_TRUE(g->CellFontBold(1, 6));
    EXPECT_FALSE(g->CellFontBold(2, 6));
    EXPECT_EQ(g->CellForeColor(2, 6), QColor(0, 0, 255)); // the colour moves with the pair
    EXPECT_EQ(Column(g, 9), QStringList({"", "5", "", ""}));
    EXPECT_EQ(Stored(), QStringList({"1|1|1|20250201000002", "2|2|2|20250201000001", "3|14|3|20250201000003"}));
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// The screen with a workshop's pairs, one ticked for deletion and one new.
TEST_F(InsuranceDataTest, ScreenWithRealisticPairs)
{
    Exec("INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) VALUES "
         "(6, 'K14', '神奈川県国民健康保険団体連合会', '20250101000006', 0),"
         "(7, 'F13', '東京都福祉保健局', '20250101000007', 0),"
         "(8, 'J13', '世田谷区役所障害福祉課', '20250101000008', 0)");
    Exec("INSERT INTO [法別請求対応] ([法別請求先No], [法別No], [請求先No], [順番]) VALUES "
         "(4, 2, 6, '20250201000004'), (5, 10, 7, '20250201000005'), (6, 11, 8, '20250201000006'),"
         "(7, 5, 2, '20250201000007'), (8, 3, 4, '20250201000008'), (9, 4, 1, '20250201000009')");
    auto f = OpenIt();
    Click(g, 3, 8);
    ASSERT_TRUE(Choose(10, 4, "後期高齢"));
    ASSERT_TRUE(Type(g, 10, 6, "K14"));
    Go(g, 5, 4);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmInsuranceData.png")));
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// The menu's 都道府県 and 法別－請求先 buttons open their screens through the screen protocol.
TEST_F(InsuranceDataTest, MenuButtonsOpenTheScreens)
{
    EXPECT_EQ(OpenedFromMenu({{1, "cbPrefecture"}, {1, "cbInsurance"}}),
              QStringList({"frmPrefectureData:2", "frmInsuranceData:5"}));
}

} // namespace
