// The five grids of the price browser on their own: the filter texts' conditions and the rows
// they match, the column layouts and what each cell shows, reloads that reuse rows, the price
// format, 有効/無効, and a header sort undone by a reload.
#include "pricescreens/PriceBrowserFixture.h"

namespace {

std::unique_ptr<FlexGrid> MakeGrid(int tab) { return std::unique_ptr<FlexGrid>(PriceGrid::OfTab(tab).Create(nullptr)); }

TEST_F(PriceBrowserTest, FilterTextsBecomeContainsConditionsOnTheTabsColumns)
{
    const struct {
        int Tab;
        QStringList Texts;
        QString Where;
    } cases[] = {
        {0, {"", "", "", "", ""}, ""},
        {0, {"ab'c"}, "[種目] LIKE '%ab''c%'"},
        {0, {"10%_[A]-1"}, "[種目] LIKE '%10[%][_][[]A][-]1%'"},
        // trailing blanks go, a leading blank stays, blanks alone set no condition
        {0, {"義足  ", "   ", "大腿 "}, "[種目] LIKE '%義足%' AND [名称] LIKE '%大腿%'"},
        {0, {" 義足"}, "[種目] LIKE '% 義足%'"},
        // a text that shows nothing (full-width blank, no-break space, Hangul filler, Braille blank)
        // sets no condition, as every search reads one
        {0, {"　", "\u00A0", "\u3164", "\u2800"}, ""},
        {1, {"　　", "b"}, "[採型区分] LIKE '%b%'"},
        {0, {"", "", "", "", "K-1"}, ""},
        {1, {"", "b", "", "d", "e"}, "[採型区分] LIKE '%b%' AND [形式] LIKE '%d%'"},
        {2, {"a", "b", "c", "d", "e"}, "[種目] LIKE '%a%' AND [採型区分] LIKE '%b%' AND [加算要素] LIKE '%c%'"},
        {3, {"", "", "c", "d", "e"}, "[製作要素] LIKE '%c%' AND [原材料] LIKE '%d%'"},
        {4,
         {"a", "b", "c", "d", "e"},
         "[種目] LIKE '%a%' AND [名称] LIKE '%b%' AND [形式] LIKE '%c%' AND [メーカ名] LIKE '%d%'"
         " AND [部品コード] LIKE '%e%'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Texts.join('|').toStdString());
        EXPECT_EQ(PriceGrid::OfTab(c.Tab).FilterWhere(c.Texts), c.Where);
    }
}

// Quotes and LIKE's own characters match themselves only.
TEST_F(PriceBrowserTest, FilterTextsMatchLiterally)
{
    const struct {
        int Id;
        const char *Item;
    } rows[] = {{20, "10%_[A]-1"}, {21, "10x_[A]-1"}, {22, "10%a[A]-1"}, {23, "10%_A-1"},
                {24, "ab'c"},      {25, "xab'cx"},    {26, "abc"}};
    for (const auto &r : rows)
        Conn()->Execute(QString("INSERT INTO [価格種目] ([ID], [種目], [有効Flg]) VALUES (%1, '%2', 0)")
                            .arg(r.Id)
                            .arg(EscapeSql(QString::fromUtf8(r.Item), false)));
    auto g = MakeGrid(0);
    const struct {
        QString Text;
        QStringList Ids;
    } cases[] = {
        {"10%_[A]-1", {"20"}},
        {"ab'c", {"24", "25"}},
        {"10%", {"20", "22", "23"}},
        {"_[A]", {"20", "21"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        PriceGrid::OfTab(0).Load(g.get(), {c.Text});
        EXPECT_EQ(GridColumn(g.get(), PriceGrid::ColId), c.Ids);
    }
}

// Each grid's fixed columns, and a fixture row read into each: every field in its column.
TEST_F(PriceBrowserTest, GridsShowTheirTablesInIdOrderColumnByColumn)
{
    const QString d = "2024/04/01 00:00:00";
    const struct {
        int Tab;
        QString Name;
        QStringList Headers;
        QList<int> Shown;
        int PriceCol; // the "#,###" column, 0 for none
        int Row;
        QStringList Cells;
    } cases[] = {
        {0,
         "flxItem",
         {"ID", "種目", "採型区分", "名称", "型式", "登録日", "有効/無効", "更新日"},
         {2, 3, 4, 5, 7, 8},
         0,
         10,
         {"10", "10", "体幹装具", "軟性", "ダーメンコルセット", "軟性", d, "無効", d}},
        {1,
         "flxBase",
         {"ID", "順番", "種目", "採型区分", "名称", "型式", "適用", "採型採寸区分", "新価格1", "新価格2", "新価格3",
          "旧価格1", "旧価格2", "旧価格3", "登録日", "有効/無効", "更新日"},
         {3, 4, 5, 6, 9, 16, 17},
         9,
         4,
         {"4", "201", "4", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "", "1", "60000", "58000", "55000",
          "59000", "57000", "54000", d, "有効", d}},
        {2,
         "flxAdd",
         {"ID", "順番", "種目", "採型区分", "加算要素", "交付修理区分", "新価格", "旧価格", "登録日", "有効/無効",
          "更新日"},
         {3, 4, 5, 7, 10, 11},
         7,
         5,
         {"5", "505", "5", "下肢装具", "長下肢装具", "膝継手（遊動式）", "2", "6000", "5900", d, "有効", d}},
        {3,
         "flxElmt",
         {"ID", "順番", "種目", "採型区分", "製作要素", "原材料", "新価格1", "新価格2", "新価格3", "旧価格1", "旧価格2",
          "旧価格3", "登録日", "有効/無効", "更新日"},
         {3, 4, 5, 6, 7, 14, 15},
         7,
         2,
         {"2", "602", "2", "下肢装具", "長下肢装具", "半月", "金属", "5000", "4800", "4500", "4900", "4700", "4400", d,
          "有効", d}},
        {4,
         "flxParts",
         {"ID", "種目", "名称", "型式", "メーカ名", "部品コード", "仕様設定", "仕様設定文字列", "仕様設定ダミー",
          "備考", "新価格", "旧価格", "登録日", "有効/無効", "更新日"},
         {2, 3, 4, 5, 6, 11, 14, 15},
         11,
         7,
         {"7", "707", "殻構造義足", "膝継手", "油圧", "架空工業", "K-300", "1", "使用", "", "廃止", "120000", "118000",
          d, "無効", d}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        const PriceGrid &grid = PriceGrid::OfTab(c.Tab);
        EXPECT_EQ(grid.Name(), c.Name);
        auto g = MakeGrid(c.Tab);
        EXPECT_EQ(g->objectName(), c.Name);
        EXPECT_EQ(Headers(g.get()), c.Headers);
        for (int col = 1; col < g->Cols(); ++col) {
            EXPECT_EQ(g->ColHidden(col), !c.Shown.contains(col)) << col;
            EXPECT_EQ(g->ColFormat(col), col == c.PriceCol ? "#,###" : "") << col;
        }
        EXPECT_EQ(g->ColWidth(0), 900);
        EXPECT_EQ(g->font().family(), "IPAPGothic");
        EXPECT_EQ(g->font().pointSize(), 9);

        grid.Load(g.get(), {});
        EXPECT_EQ(GridColumn(g.get(), PriceGrid::ColId),
                  Column("SELECT [ID] FROM [" + grid.Table() + "] ORDER BY [ID]"));
        EXPECT_EQ(GridColumn(g.get(), 0).last(), QString::number(g->Rows() - 1));
        EXPECT_EQ(GridRow(g.get(), c.Row), c.Cells);
        EXPECT_EQ(g->Row(), 1);
    }
}

// "#,###": digit groups, no decimals, 0 and an empty price empty; the cell keeps the value.
TEST_F(PriceBrowserTest, NewPricesShowGroupedAndZeroEmpty)
{
    Conn()->Execute("UPDATE [価格基本] SET [新価格１] = 0 WHERE [ID] = 101");
    Conn()->Execute("UPDATE [価格基本] SET [新価格１] = 1234567 WHERE [ID] = 102");
    Conn()->Execute("UPDATE [価格基本] SET [新価格１] = NULL WHERE [ID] = 103");
    auto g = MakeGrid(1);
    PriceGrid::OfTab(1).Load(g.get(), {});
    const int col = 9;
    EXPECT_EQ(g->DisplayText(1, col), "");
    EXPECT_EQ(g->TextMatrix(1, col), "0");
    EXPECT_EQ(g->DisplayText(2, col), "1,234,567");
    EXPECT_EQ(g->DisplayText(3, col), "");
    EXPECT_EQ(g->DisplayText(4, col), "60,000");
}

// A reload reuses the grid's rows: fewer records leave no stale row or cell, more records fill
// the new rows whole. A 有効Flg that is neither 0 nor 1 shows an empty cell, in a reused row as
// in a new one.
TEST_F(PriceBrowserTest, ReloadsRewriteEveryCellOfTheRowsTheyReuse)
{
    const PriceGrid &parts = PriceGrid::OfTab(4);
    auto g = MakeGrid(4);
    parts.Load(g.get(), {});
    ASSERT_EQ(g->Rows(), 8);
    const QStringList row7 = GridRow(g.get(), 7);
    EXPECT_EQ(g->TextMatrix(1, 14), "有効");

    // 703 alone, into the row 701 stood in: its empty 部品コード and 備考 are empty there.
    parts.Load(g.get(), {"", "足部"});
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(GridRow(g.get(), 1),
              (QStringList{"1", "703", "殻構造義足", "足部", "SACH足", "サンプル製作所", "", "1", "使用", "",
                           "コードなし", "20000", "19500", "2024/04/01 00:00:00", "有効", "2024/04/01 00:00:00"}));
    parts.Load(g.get(), {});
    ASSERT_EQ(g->Rows(), 8);
    EXPECT_EQ(GridRow(g.get(), 7), row7);

    Conn()->Execute("UPDATE [価格部品] SET [有効Flg] = 2 WHERE [ID] = 701");
    Conn()->Execute(
        "INSERT INTO [価格部品] ([ID], [種目], [名称], [有効Flg]) VALUES (708, '下肢装具', '膝継手', NULL)");
    parts.Load(g.get(), {});
    ASSERT_EQ(g->Rows(), 9);
    EXPECT_EQ(g->TextMatrix(1, 14), "");
    EXPECT_EQ(g->TextMatrix(8, 14), "");
    EXPECT_EQ(g->TextMatrix(8, 1), "708");
}

// A header sort takes each row's number along; a reload returns to [ID] order without a mark.
// Nothing matching: the header row alone, no current data row.
TEST_F(PriceBrowserTest, ReloadUndoesAHeaderSort)
{
    const PriceGrid &items = PriceGrid::OfTab(0);
    auto g = MakeGrid(0);
    items.Load(g.get(), {});
    ClickHeader(g.get(), 5); // 型式
    EXPECT_EQ(g->TextMatrix(0, 5), "型式 ▲");
    EXPECT_EQ(g->TextMatrix(1, 5), "PTB式");
    EXPECT_EQ(g->TextMatrix(1, 0), "3");
    EXPECT_EQ(g->TextMatrix(1, 1), "3");

    items.Load(g.get(), {"義足"});
    EXPECT_EQ(GridColumn(g.get(), 1), (QStringList{"1", "2", "3", "11"}));
    EXPECT_EQ(GridColumn(g.get(), 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Headers(g.get()),
              (QStringList{"ID", "種目", "採型区分", "名称", "型式", "登録日", "有効/無効", "更新日"}));

    ClickHeader(g.get(), 2);
    items.Load(g.get(), {"存在しない"});
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_LT(g->Row(), 1);
    EXPECT_EQ(g->TextMatrix(0, 2), "種目");
}

} // namespace
