// The cascading pick lists of items and parts and the production-element pick list, over the
// fixture's tables: valid rows only, order by the first row of each value, empty conditions.
#include "../PriceTestBase.h"

namespace {

using CascadeTest = PriceTest;

// "value@ID" of each entry.
template <class Rec>
QStringList Entries(const QList<Rec> &list, QString Rec::*field)
{
    // The ID tells which row supplied the value. Where a list leaves the ID blank, the entry ends
    // in a bare "@", as in 足部@ below.
    QStringList out;
    for (const Rec &r : list)
        out << r.*field + "@" + r.ID;
    return out;
}

// Stores one item row through the shared manager. The flag "0" makes a valid row that the cascades
// offer, "1" a withdrawn one that they skip.
void PutItem(int id, const QString &item, const QString &pickKbn, const QString &name, const QString &form,
             const QString &useFlg = "0")
{
    clsPriceItem i;
    i.ID = QString::number(id);
    i.Item = item;
    i.PickKbn = pickKbn;
    i.Name = name;
    i.Form = form;
    i.UseFlg = useFlg;
    Shared<clsPriceItemManager>().SaveInit(i);
}

// Stores one part row. The cascades offer it only with useSet "1" and useFlg "0"; the price plays
// no part in these lists, so it is fixed.
void PutPart(int id, const QString &item, const QString &name, const QString &form, const QString &useSet,
             const QString &useFlg = "0")
{
    clsPriceParts p;
    p.ID = QString::number(id);
    p.Item = item;
    p.Name = name;
    p.Form = form;
    p.UseSet = useSet;
    p.UseFlg = useFlg;
    p.NewPrice = "100";
    Shared<clsPricePartsManager>().SaveInit(p);
}

TEST_F(CascadeTest, ItemCascadeListsValidRowsInTheOrderOfTheirFirstRow)
{
    QList<clsPriceItem> list;
    QString where = "[有効Flg] = 0   ";
    items().GetListSumItem(list, where);
    EXPECT_EQ(where, "[有効Flg] = 0"); // the caller's text is trimmed too
    // Each 種目 appears once, with the ID of its first valid row: rows 1, 2 and 11 are all 殻構造義足, so
    // they give the single entry @1 and the next value starts at 3.
    EXPECT_EQ(Entries(list, &clsPriceItem::Item),
              QStringList({"殻構造義足@1", "骨格構造義足@3", "下肢装具@4", "車椅子@7", "電動車椅子@9"}));
    EXPECT_TRUE(list.first().Name.isEmpty() && list.first().PickKbn.isEmpty());

    // Without a condition the withdrawn 種目 comes too; GetList still reads withdrawn rows.
    items().GetListSumItem(list);
    // The five valid values above plus the withdrawn one; the 12 below counts rows, not distinct
    // values.
    EXPECT_EQ(list.size(), 6);
    items().GetList(list, "", "[ID]");
    EXPECT_EQ(list.size(), 12);

    items().GetListSumPickPtnKbn(list, "");
    EXPECT_EQ(Entries(list, &clsPriceItem::PickKbn),
              QStringList({"大腿義足@1", "下腿義足@3", "長下肢装具@4", "短下肢装具@5", "普通型@7"}));
    items().GetListSumPickPtnKbn(list, "殻構造義足");
    // The condition applies before the first row is picked: 下腿義足 was @3 over all items, but row 3
    // belongs to 骨格構造義足, so within 殻構造義足 its first row is 11.
    EXPECT_EQ(Entries(list, &clsPriceItem::PickKbn), QStringList({"大腿義足@1", "下腿義足@11"}));
    items().GetListSumPickPtnKbn(list, "体幹装具");
    // The list still held two entries from the call before, so this also shows that a call without
    // matches clears it.
    EXPECT_TRUE(list.isEmpty());

    items().GetListSumName(list, "下肢装具", "短下肢装具");
    EXPECT_EQ(Entries(list, &clsPriceItem::Name), QStringList({"短下肢装具@5"}));
    items().GetListSumName(list, "", "普通型");
    // An empty 種目 spans them all, so the 車椅子 row 7 and the 電動車椅子 row 9 both contribute.
    EXPECT_EQ(Entries(list, &clsPriceItem::Name), QStringList({"普通型@7", "普通型(4.5km/h)@9"}));

    // Forms follow ID order, not text order; withdrawn forms stay out.
    items().GetListSumForm(list, "殻構造義足", "大腿義足", "大腿義足");
    EXPECT_EQ(Entries(list, &clsPriceItem::Form), QStringList({"差込式@1", "吸着式@2"}));
    items().GetListSumForm(list, "下肢装具", "短下肢装具", "短下肢装具");
    EXPECT_EQ(Entries(list, &clsPriceItem::Form), QStringList({"両側支柱@5", "片側支柱@6"}));
    // An empty 採型区分 widens to every 採型区分.
    items().GetListSumForm(list, "殻構造義足", "", "下腿義足");
    EXPECT_EQ(Entries(list, &clsPriceItem::Form), QStringList({"PTB式@11"}));
}

TEST_F(CascadeTest, ItemCascadeGroupsAndQuotes)
{
    // The rows are saved out of ID order, so the results below cannot come from insertion order.
    // Row 20 has the lowest ID but is withdrawn, so モジュラー starts at 30.
    PutItem(40, "車椅子", "モジュラー", "O'Brien型", "標準");
    PutItem(30, "車椅子", "モジュラー", "O'Brien型", "");
    PutItem(35, "車椅子", "モジュラー", "O'Brien型", "");
    PutItem(20, "車椅子", "モジュラー", "O'Brien型", "旧型", "1");

    QList<clsPriceItem> list;
    items().GetListSumPickPtnKbn(list, "車椅子");
    EXPECT_EQ(Entries(list, &clsPriceItem::PickKbn), QStringList({"普通型@7", "モジュラー@30"}));
    // The name is passed raw, quote included; the condition given to GetFormGrpList below is SQL
    // text, in which the caller has to double the quote.
    items().GetListSumForm(list, "車椅子", "モジュラー", "O'Brien型");
    EXPECT_EQ(Entries(list, &clsPriceItem::Form), QStringList({"@30", "標準@40"}));

    // The group lists are not filtered on validity.
    items().GetFormGrpList(list, "[名称] = 'O''Brien型'", "[ID]");
    // The blank forms of rows 30 and 35 merge here as they do in the cascade, but the entry
    // carries 35 instead of 30, and the IDs 35, 20, 40 show that the entries are not in ID order.
    EXPECT_EQ(Entries(list, &clsPriceItem::Form), QStringList({"@35", "旧型@20", "標準@40"}));
}

TEST_F(CascadeTest, PartsCascadeListsUsableNamesDescendingAndFormsInIdOrder)
{
    QList<clsPriceParts> list;
    parts().GetListSumPartsNm(list, "殻構造義足");
    // The names come without an ID, since one name can cover several parts.
    EXPECT_EQ(Entries(list, &clsPriceParts::Name), QStringList({"足部@", "膝継手@"}));
    parts().GetListSumPartsNm(list, "下肢装具");
    EXPECT_EQ(Entries(list, &clsPriceParts::Name), QStringList({"足継手@"}));

    PutPart(695, "殻構造義足", "膝継手", "油圧X", "1");
    parts().GetListSumForm(list, "殻構造義足", "膝継手");
    // Row 695 was saved last yet leads, because its ID is the lowest.
    EXPECT_EQ(Entries(list, &clsPriceParts::Form), QStringList({"油圧X@695", "単軸@701", "多軸@702"}));
    parts().GetListSumForm(list, "下肢装具", "足継手");
    EXPECT_EQ(Entries(list, &clsPriceParts::Form), QStringList({"遊動@704"}));

    // The withdrawn part's values still reach the group lists.
    parts().GetFormGrpList(list, "[名称] = '膝継手'", "");
    EXPECT_TRUE(Entries(list, &clsPriceParts::Form).contains("油圧@707"));

    // A 種目 without usable rows; NULL forms; quotes.
    PutPart(800, "車椅子", "ブレーキ", "標準", "0");
    // Each of the two rows fails one condition only: 800 has 使用設定 0, 801 is withdrawn. Dropping
    // either filter would let ブレーキ into the list.
    PutPart(801, "車椅子", "ブレーキ", "延長", "1", "1");
    parts().GetListSumPartsNm(list, "車椅子");
    EXPECT_TRUE(list.isEmpty());
    PutPart(810, "O'Brien", "O'Neil継手", "", "1");
    PutPart(811, "O'Brien", "O'Neil継手", "", "1");
    parts().GetListSumPartsNm(list, "O'Brien");
    EXPECT_EQ(Entries(list, &clsPriceParts::Name), QStringList({"O'Neil継手@"}));
    parts().GetListSumForm(list, "O'Brien", "O'Neil継手");
    // Two parts with a blank form give one blank entry, under the lower ID.
    EXPECT_EQ(Entries(list, &clsPriceParts::Form), QStringList({"@810"}));
}

TEST_F(CascadeTest, ElementPickListKeepsTheRebuildsOrder)
{
    QList<clsBaseElmtSelect> list;
    selects().GetListSumMakeElmt(list, "下肢装具", "長下肢装具");
    EXPECT_EQ(Entries(list, &clsBaseElmtSelect::MakeElmt), QStringList({"基本価格@1", "加算@2", "支柱@3", "半月@4"}));
    selects().GetListSumMakeElmt(list, "車椅子", "普通型");
    // Rows 10 to 12 are all 加算 with different materials, so they collapse into 加算@10; the full
    // rows are read below.
    EXPECT_EQ(Entries(list, &clsBaseElmtSelect::MakeElmt), QStringList({"基本価格@8", "加算@10"}));
    EXPECT_TRUE(list.first().Materials.isEmpty());

    selects().GetList(list, "[種目] = '車椅子' AND [採型区分] = '普通型' AND [製作要素] = '加算'", "[ID]");
    EXPECT_EQ(Entries(list, &clsBaseElmtSelect::Materials),
              QStringList({"調整加算（オーダーメイド）@10", "調整加算（レディメイド）@11", "ブレーキ延長@12"}));

    // A blank 採型区分 is stored as NULL and matched by nothing; quotes are doubled.
    clsBaseElmtSelect s;
    s.ID = "41";
    s.Item = "O'Brien";
    s.PickKbn = "";
    s.MakeElmt = "基本価格";
    selects().SaveInit(s);
    // Unlike in GetListSumForm, an empty 採型区分 does not widen the search here, so even the row just
    // saved is not found.
    selects().GetListSumMakeElmt(list, "O'Brien", "");
    EXPECT_TRUE(list.isEmpty());
    // Read straight from the table, because GetData below returns the NULL as an empty text.
    EXPECT_EQ(One("SELECT [採型区分] FROM [基本要素選択] WHERE [ID] = 41"), "<null>");

    clsBaseElmtSelect row;
    ASSERT_TRUE(selects().GetData(41, row));
    EXPECT_EQ(QStringList({row.ID, row.Item, row.PickKbn, row.MakeElmt, row.Materials}),
              QStringList({"41", "O'Brien", "", "基本価格", ""}));
    // The row still holds record 41, so the empty fields checked next prove that a failed read
    // resets it.
    EXPECT_FALSE(selects().GetData(99, row));
    EXPECT_TRUE(row.ID.isEmpty() && row.Item.isEmpty());

    // A second row with the same ID fails as the program's error.
    EXPECT_EQ(ErrorOf([&] { selects().SaveInit(s); }).Number, ERR_APP);
}

TEST_F(CascadeTest, ElementPickListNumberingAndEmptying)
{
    QString next;
    selects().GetLastID(next);
    EXPECT_EQ(next, "13");
    clsBaseElmtSelect s;
    s.ID = "41";
    s.Item = "下肢装具";
    selects().SaveInit(s);
    selects().GetLastID(next);
    // The next number is the highest ID plus one, not the row count plus one: 13 rows with 41 as
    // the highest give 42, not 14.
    EXPECT_EQ(next, "42");

    // An empty ID deletes nothing: the fixture's 12 rows and row 41 are still there, 13 in all.
    selects().DeleteData("");
    QList<clsBaseElmtSelect> list;
    selects().GetList(list, "", "[ID]");
    EXPECT_EQ(list.size(), 13);
    selects().DeleteData("41");
    selects().GetList(list, "", "[ID]");
    EXPECT_EQ(list.size(), 12);

    selects().DeleteAllData();
    selects().GetList(list, "", "[ID]");
    EXPECT_TRUE(list.isEmpty());
    // An empty table starts at 1.
    selects().GetLastID(next);
    EXPECT_EQ(next, "1");
}

} // namespace
