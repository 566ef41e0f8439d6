// The common design of the price-table stores: lists, group lists, single rows, numbering,
// saving, loading and deleting, over the fixture's price tables.
#include "../PriceTestBase.h"

#include "core/clsDbManager.h"

namespace {

// ID stays empty, which makes SaveData insert a new row; tests that load a row with SaveInit set
// the ID themselves. The old prices stay empty too, and price1 fills all three new prices.
clsPriceBase NewBase(const QString &item, const QString &form, const QString &price1)
{
    clsPriceBase b;
    b.Seq = "99";
    b.Item = item;
    b.PickKbn = "大腿義足";
    b.Name = "大腿義足";
    b.Form = form;
    b.NewPrice1 = price1;
    b.NewPrice2 = price1;
    b.NewPrice3 = price1;
    b.AddDate = "2026/04/01 10:00:00";
    b.UpdDate = "2026/04/01 10:00:00";
    b.UpdUserNo = "1";
    b.UseFlg = "0";
    return b;
}

using PriceStoreTest = PriceTest;

TEST_F(PriceStoreTest, GetListReadsEveryColumnInTheCallersOrderAndCondition)
{
    QList<clsPriceBase> list;
    bases().GetList(list, "", "[ID]");
    EXPECT_EQ(Fields(list, &clsPriceBase::ID),
              QStringList({"101", "102", "103", "201", "202", "203", "301", "302", "303", "304", "401", "402"}));

    // A blank condition adds no WHERE; the order text is used as given.
    bases().GetList(list, "   ", "[ID] DESC");
    EXPECT_EQ(list.size(), 12);
    EXPECT_EQ(list.first().ID, "402");

    // The blanks after the condition must do no harm. Of the fixture's rows only 302 meets both
    // parts.
    bases().GetList(list, "[種目] = '車椅子' AND [適用] = 2  ", "[ID]");
    ASSERT_EQ(list.size(), 1);
    // This reference points into the list, so it may be used only until the list is changed
    // further down.
    const clsPriceBase &b = list.first();
    EXPECT_EQ(
        QStringList({b.ID, b.Seq, b.Item, b.PickKbn, b.Name, b.Form, b.Apply, b.PickStyle, b.NewPrice1, b.NewPrice2,
                     b.NewPrice3, b.OldPrice1, b.OldPrice2, b.OldPrice3, b.AddDate, b.UpdDate, b.UpdUserNo, b.UseFlg}),
        QStringList({"302", "8", "車椅子", "普通型", "普通型", "標準", "2", "", "80000", "80000", "72000", "79000",
                     "79000", "71000", "2024/04/01 00:00:00", "2024/04/01 00:00:00", "1", "0"}));

    // The list is replaced, not appended to; a statement the database refuses (no order text)
    // reaches the caller.
    list.append(clsPriceBase());
    // The record appended just before makes the list non-empty with certainty, so an empty result
    // proves that GetList clears it even when no row matches.
    bases().GetList(list, "[種目] = 'なし'", "[ID]");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_NE(ErrorOf([&] { bases().GetList(list, "", ""); }).Number, 0);
}

TEST_F(PriceStoreTest, GetDataFillsOneRowOrLeavesAFreshEmptyRecord)
{
    clsPriceElmt e;
    ASSERT_TRUE(elmts().GetData(603, e));
    EXPECT_EQ(QStringList({e.Item, e.PickKbn, e.MakeElmt, e.Materials, e.NewPrice1, e.NewPrice3}),
              QStringList({"殻構造義足", "大腿義足", "ソケット", "熱硬化性樹脂", "40000", "38000"}));

    // The marker shows that a failed lookup resets the record. Otherwise a caller that ignores the
    // result would go on with the values of the row read before.
    e.Item = "stale";
    EXPECT_FALSE(elmts().GetData(999, e));
    EXPECT_TRUE(e.Item.isEmpty() && e.ID.isEmpty());

    clsPriceAdd a;
    ASSERT_TRUE(adds().GetData(503, a));
    EXPECT_EQ(QStringList({a.AddElmt, a.GrantRepair, a.NewPrice, a.OldPrice}),
              QStringList({"ブレーキ延長", "1", "1500", "1500"}));
    clsPriceItem i;
    ASSERT_TRUE(items().GetData(10, i));
    EXPECT_EQ(QStringList({i.Item, i.Form, i.UseFlg}), QStringList({"体幹装具", "軟性", "1"}));
    clsPriceParts p;
    ASSERT_TRUE(parts().GetData(703, p));
    EXPECT_EQ(QStringList({p.MakerNm, p.PartsCd, p.UseSet, p.UseChar, p.UseDmmy, p.Memo, p.NewPrice}),
              QStringList({"サンプル製作所", "", "1", "使用", "", "コードなし", "20000"}));
}

TEST_F(PriceStoreTest, SingleColumnGroupListsAscendWithTheHighestIdAndOneEntryForNull)
{
    // Rows without 形式 form one entry with an empty text, carrying the highest of their IDs.
    clsPriceBase noForm = NewBase("殻構造義足", "", "1000");
    // One record serves for both rows: SaveInit stores it under the ID it carries, so changing the
    // ID and saving again gives a second row.
    noForm.ID = "150";
    bases().SaveInit(noForm);
    noForm.ID = "160";
    bases().SaveInit(noForm);

    QList<clsPriceBase> list;
    bases().GetFormGrpList(list, "", "[ID] DESC"); // the order text is ignored
    EXPECT_EQ(Fields(list, &clsPriceBase::Form), QStringList({"", "PTB式", "両側支柱", "吸着式", "差込式", "標準"}));
    // The ID is the highest in each group: the entry without 形式 covers rows 150 and 160 and
    // reports 160.
    EXPECT_EQ(Fields(list, &clsPriceBase::ID), QStringList({"160", "103", "203", "102", "101", "402"}));
    // Only the grouped column and the ID are filled in these lists; the other fields stay empty.
    EXPECT_TRUE(list.first().Item.isEmpty());

    // The condition picks rows before they are grouped. The two rows added above have 有効Flg 0, so
    // they pass, and 殻構造義足 reports 160.
    bases().GetItemGrpList(list, "[有効Flg] = 0", "");
    EXPECT_EQ(Fields(list, &clsPriceBase::Item),
              QStringList({"下肢装具", "殻構造義足", "車椅子", "電動車椅子", "骨格構造義足"}));
    EXPECT_EQ(Fields(list, &clsPriceBase::ID), QStringList({"203", "160", "304", "402", "103"}));

    QList<clsPriceParts> codes;
    parts().GetPartsCdGrpList(codes, "", "");
    EXPECT_EQ(Fields(codes, &clsPriceParts::PartsCd),
              QStringList({"", "A-1", "A-2", "K-100", "K-101", "K-200", "K-300"}));
    // Part 703 has no 部品コード, so it forms the empty entry, which sorts first.
    EXPECT_EQ(codes.first().ID, "703");
    parts().GetMakerNmGrpList(codes, "[種目] = '下肢装具'", "");
    EXPECT_EQ(Fields(codes, &clsPriceParts::MakerNm), QStringList({"サンプル製作所"}));
    EXPECT_EQ(Fields(codes, &clsPriceParts::ID), QStringList({"705"}));

    QList<clsPriceElmt> elements;
    elmts().GetMakeElmtGrpList(elements, "", "");
    EXPECT_EQ(Fields(elements, &clsPriceElmt::MakeElmt), QStringList({"ソケット", "半月", "支柱"}));
    // ソケット occurs in rows 603 and 604, and the higher ID stands for both.
    EXPECT_EQ(Fields(elements, &clsPriceElmt::ID), QStringList({"604", "602", "601"}));
}

TEST_F(PriceStoreTest, CombinedGroupListsGiveEachDistinctTupleOnceWithoutId)
{
    QList<clsPriceBase> pairs;
    bases().GetItemPickKbnGrpList(pairs, "", "");
    QStringList texts;
    for (const clsPriceBase &b : pairs) {
        texts << b.Item + "/" + b.PickKbn;
        // A tuple can stand for several rows, and these lists name none of them. A caller cannot
        // use an entry to load or delete a row by ID.
        EXPECT_TRUE(b.ID.isEmpty());
    }
    EXPECT_EQ(texts, QStringList({"下肢装具/短下肢装具", "下肢装具/長下肢装具", "殻構造義足/大腿義足", "車椅子/普通型",
                                  "電動車椅子/普通型", "骨格構造義足/下腿義足"}));

    // 501 and 505 share 種目, 採型区分 and 加算要素.
    QList<clsPriceAdd> adds3;
    // At least three rows meet this condition, but 501 and 505 merge, which leaves two entries.
    adds().GetItemPickKbnAddElmtGrpList(adds3, "[種目] = '下肢装具'", "");
    ASSERT_EQ(adds3.size(), 2);
    EXPECT_EQ(adds3[1].Item + "/" + adds3[1].PickKbn + "/" + adds3[1].AddElmt, "下肢装具/長下肢装具/膝継手（遊動式）");
    EXPECT_TRUE(adds3[1].ID.isEmpty());

    QList<clsPriceElmt> elmts4;
    elmts().GetItemPickKbnMakeElmtMaterialsGrpList(elmts4, "", "");
    // The table's four rows differ in at least one of the four columns, so none of them merge
    // here.
    ASSERT_EQ(elmts4.size(), 4);
    EXPECT_EQ(elmts4[0].Item + "/" + elmts4[0].PickKbn + "/" + elmts4[0].MakeElmt + "/" + elmts4[0].Materials,
              "下肢装具/長下肢装具/半月/金属");
}

TEST_F(PriceStoreTest, SaveDataOfANewRowNumbersItFromItsOwnRowOfTheNumberingTable)
{
    // Moving this one number away from the others shows up a store that reads the wrong row of 採番:
    // 価格加算 must continue at 9000042 while 価格基本 starts at 9000001.
    Conn()->Execute("UPDATE [採番] SET [最終値] = '9000041' WHERE [項目名] = '価格加算ID'");

    clsPriceBase b = NewBase("殻構造義足", "新型", "123456");
    bases().SaveData(b);
    // The fixture's last value is 9000000, and the new row takes that plus one. SaveData also puts
    // the number into the caller's record.
    EXPECT_EQ(b.ID, "9000001");
    EXPECT_EQ(LastValue("価格基本ID"), "9000001");
    // 最終値 is a text column, so the number has to be written back as text and not as an integer.
    EXPECT_EQ(One("SELECT typeof([最終値]) FROM [採番] WHERE [項目名] = '価格基本ID'"), "text");
    clsPriceBase stored;
    ASSERT_TRUE(bases().GetData(9000001, stored));
    EXPECT_EQ(QStringList({stored.Form, stored.NewPrice1, stored.AddDate, stored.UpdUserNo, stored.OldPrice1}),
              QStringList({"新型", "123456", "2026/04/01 10:00:00", "1", ""}));

    clsPriceBase second = NewBase("殻構造義足", "新型2", "1");
    // The second save reads the number that the first one wrote back, so consecutive saves never
    // share an ID.
    bases().SaveData(second);
    EXPECT_EQ(second.ID, "9000002");

    clsPriceAdd a;
    a.Item = "下肢装具";
    a.AddElmt = "独自加算";
    a.NewPrice = "500";
    adds().SaveData(a);
    EXPECT_EQ(a.ID, "9000042");
    EXPECT_EQ(LastValue("価格加算ID"), "9000042");
    EXPECT_EQ(LastValue("価格基本ID"), "9000002");

    clsPriceItem i;
    i.Item = "車椅子";
    items().SaveData(i);
    clsPriceElmt e;
    e.Item = "車椅子";
    elmts().SaveData(e);
    clsPriceParts p;
    p.Item = "車椅子";
    parts().SaveData(p);
    // Each table counts for itself, so the same ID in three tables is no conflict.
    EXPECT_EQ(QStringList({i.ID, e.ID, p.ID}), QStringList({"9000001", "9000001", "9000001"}));
    EXPECT_EQ(QStringList({LastValue("価格種目ID"), LastValue("価格要素ID"), LastValue("価格部品ID")}),
              QStringList({"9000001", "9000001", "9000001"}));
}

TEST_F(PriceStoreTest, SaveDataWithAnIdRewritesEveryColumnAndBlanksBecomeNull)
{
    clsPriceBase b;
    // The loaded record carries its ID, and that alone makes the later SaveData an update instead
    // of an insert.
    ASSERT_TRUE(bases().GetData(101, b));
    b.NewPrice1 = "151000";
    b.OldPrice1 = "";
    // A text of blanks only is stored as NULL, just like an empty one.
    b.OldPrice2 = "  ";
    b.AddDate = "";
    b.UseFlg = "1";
    bases().SaveData(b);
    EXPECT_EQ(b.ID, "101");
    EXPECT_EQ(One("SELECT [新価格１] FROM [価格基本] WHERE [ID] = 101"), "151000");
    EXPECT_EQ(One("SELECT [旧価格１] FROM [価格基本] WHERE [ID] = 101"), "<null>");
    EXPECT_EQ(One("SELECT [旧価格２] FROM [価格基本] WHERE [ID] = 101"), "<null>");
    EXPECT_EQ(One("SELECT [登録日] FROM [価格基本] WHERE [ID] = 101"), "<null>");
    EXPECT_EQ(One("SELECT [有効Flg] FROM [価格基本] WHERE [ID] = 101"), "1");
    // An update takes no number, so the last value stays where the fixture set it.
    EXPECT_EQ(LastValue("価格基本ID"), "9000000");

    // A value that does not fit its column is refused as the program's error.
    b.NewPrice1 = "abc";
    const Raised r = ErrorOf([&] { bases().SaveData(b); });
    EXPECT_EQ(r.Number, ERR_APP);
    // The number ERR_APP with an empty source marks an error raised as the program's own, in place
    // of the database's number and source.
    EXPECT_TRUE(r.Source.isEmpty());
}

TEST_F(PriceStoreTest, AFailedInsertLeavesNoRowNoNumberAndAnEmptyId)
{
    // The next number is already taken by a loaded row: the insert fails.
    clsPriceBase taken = NewBase("殻構造義足", "既存", "1");
    // This is the last value 9000000 plus one. SaveInit does not advance 採番, so the next SaveData
    // picks the same ID and collides.
    taken.ID = "9000001";
    bases().SaveInit(taken);

    clsPriceBase b = NewBase("殻構造義足", "新型", "2");
    const Raised r = ErrorOf([&] { bases().SaveData(b); });
    EXPECT_EQ(r.Number, ERR_APP);
    EXPECT_TRUE(r.Source.isEmpty());
    // The ID has to be empty again after the failure. If the record kept 9000001, the next save
    // would count as an update and overwrite the row 既存.
    EXPECT_TRUE(b.ID.isEmpty());
    EXPECT_EQ(LastValue("価格基本ID"), "9000000");
    EXPECT_EQ(One("SELECT [形式] FROM [価格基本] WHERE [ID] = 9000001"), "既存");
    // SaveData opened its own transaction here, and must close it on the failure path as well.
    EXPECT_EQ(Conn()->TransLevel(), 0);

    // Pressing save again after the conflict is cleared inserts; it never updates a row.
    Conn()->Execute("UPDATE [採番] SET [最終値] = '9000001' WHERE [項目名] = '価格基本ID'");
    // The record still has no ID, so this is a fresh insert, numbered from the corrected last
    // value: 9000001 + 1 = 9000002.
    bases().SaveData(b);
    EXPECT_EQ(b.ID, "9000002");
    EXPECT_EQ(One("SELECT [形式] FROM [価格基本] WHERE [ID] = 9000002"), "新型");
}

TEST_F(PriceStoreTest, AFailedWriteBackTakesTheInsertedRowBackToo)
{
    // The trigger blocks every update of 採番 but leaves 価格部品 alone, so the row can be inserted and
    // only storing its number fails.
    Conn()->ExecuteScript("CREATE TRIGGER [採番_固定] BEFORE UPDATE ON [採番] "
                          "BEGIN SELECT RAISE(ABORT, '採番を更新できません'); END;");
    clsPriceParts p;
    p.Item = "殻構造義足";
    p.Name = "新部品";
    const Raised r = ErrorOf([&] { parts().SaveData(p); });
    EXPECT_EQ(r.Number, ERR_APP);
    EXPECT_TRUE(r.Description.contains("採番を更新できません")) << r.Description.toStdString();
    EXPECT_TRUE(p.ID.isEmpty());
    // The fixture's parts have IDs far below 9000000, so this counts only rows numbered by a save.
    EXPECT_EQ(One("SELECT COUNT(*) FROM [価格部品] WHERE [ID] > 9000000"), "0");
    EXPECT_EQ(Conn()->TransLevel(), 0);
}

TEST_F(PriceStoreTest, NumberingFailuresWriteNothing)
{
    // The same record goes through both failures below. Its ID must stay empty after the first, or
    // the second save would be an update and would not ask for a number.
    clsPriceElmt e;
    e.Item = "下肢装具";

    // 最終値 NULL.
    Conn()->Execute("UPDATE [採番] SET [最終値] = NULL WHERE [項目名] = '価格要素ID'");
    Raised r = ErrorOf([&] { elmts().SaveData(e); });
    EXPECT_EQ(r.Number, ERR_APP);
    EXPECT_FALSE(r.Description.isEmpty());
    EXPECT_TRUE(e.ID.isEmpty());

    // No numbering row at all.
    Conn()->Execute("DELETE FROM [採番] WHERE [項目名] = '価格要素ID'");
    r = ErrorOf([&] { elmts().SaveData(e); });
    EXPECT_EQ(r.Number, ERR_APP);
    EXPECT_TRUE(e.ID.isEmpty());
    // The fixture's four rows are all there is, so neither attempt left a row behind.
    EXPECT_EQ(elmts().GetCount(), 4);

    // Leading digits count; a text without any gives 1.
    QString next;
    Conn()->Execute("UPDATE [採番] SET [最終値] = '9000123abc' WHERE [項目名] = '価格種目ID'");
    // Despite its name, GetLastID gives the next number to use, not the stored one: the digits
    // 9000123 plus one.
    items().GetLastID(next);
    EXPECT_EQ(next, "9000124");
    Conn()->Execute("UPDATE [採番] SET [最終値] = 'x' WHERE [項目名] = '価格種目ID'");
    items().GetLastID(next);
    // Text without leading digits counts as 0, and 0 + 1 = 1.
    EXPECT_EQ(next, "1");
    // An ID past the Long column's top is refused with a message.
    Conn()->Execute("UPDATE [採番] SET [最終値] = '2147483647' WHERE [項目名] = '価格種目ID'");
    EXPECT_EQ(ErrorOf([&] { items().GetLastID(next); }).Description,
              "価格種目ID が上限の 2147483647 に達しているため、新しい価格データを登録できません。");

    // UpdateID writes the text as given, quoted.
    items().UpdateID("9000500");
    EXPECT_EQ(LastValue("価格種目ID"), "9000500");
    // The apostrophes must stay part of the stored text. Unquoted, they would end the literal
    // early and make the condition true for every row of 採番, which the check of 価格基本ID below would
    // show.
    items().UpdateID("1' OR '1'='1");
    EXPECT_EQ(LastValue("価格種目ID"), "1' OR '1'='1");
    EXPECT_EQ(LastValue("価格基本ID"), "9000000");
}

TEST_F(PriceStoreTest, SaveDataJoinsTheCallersTransaction)
{
    Connection *conn = Conn();

    // Rolled back by the caller: row and number go back.
    conn->BeginTrans();
    clsPriceBase b = NewBase("殻構造義足", "仮", "1");
    bases().SaveData(b);
    EXPECT_EQ(b.ID, "9000001");
    // The level is still 1 after the save: SaveData must not commit or roll back the transaction
    // the caller opened.
    EXPECT_EQ(conn->TransLevel(), 1);
    conn->RollbackTrans();
    // Row and number are undone together. If only the row went back, the sequence would have a
    // gap; if only the number did, the next save would collide.
    EXPECT_EQ(LastValue("価格基本ID"), "9000000");
    EXPECT_EQ(bases().GetCount(), 12);

    // A save failing inside the caller's transaction undoes only its own work.
    conn->BeginTrans();
    clsPriceBase kept = NewBase("殻構造義足", "残す", "1");
    // This save takes 9000001, so the next number is 9000002, the ID that the row loaded below
    // occupies.
    bases().SaveData(kept);
    clsPriceBase taken = NewBase("殻構造義足", "既存", "1");
    taken.ID = "9000002";
    bases().SaveInit(taken);
    clsPriceBase failing = NewBase("殻構造義足", "失敗", "1");
    EXPECT_EQ(ErrorOf([&] { bases().SaveData(failing); }).Number, ERR_APP);
    EXPECT_TRUE(failing.ID.isEmpty());
    // A full rollback on failure would end the caller's transaction and lose both rows saved
    // before it, so the level has to stay at 1.
    EXPECT_EQ(conn->TransLevel(), 1);
    conn->CommitTrans();
    EXPECT_EQ(One("SELECT [形式] FROM [価格基本] WHERE [ID] = 9000001"), "残す");
    EXPECT_EQ(One("SELECT [形式] FROM [価格基本] WHERE [ID] = 9000002"), "既存");
    // The failed save's number 9000002 was not kept, while the number of the successful save was
    // committed with its row.
    EXPECT_EQ(LastValue("価格基本ID"), "9000001");
}

TEST_F(PriceStoreTest, SaveInitKeepsTheRecordsIdAndLeavesTheNumberingAlone)
{
    clsPriceItem i;
    i.ID = "123";
    i.Item = "車椅子";
    i.PickKbn = "普通型";
    // The apostrophe checks that texts are quoted properly on the way into the database and come
    // back unchanged.
    i.Name = "O'Brien型";
    i.UseFlg = "0";
    items().SaveInit(i);
    clsPriceItem stored;
    ASSERT_TRUE(items().GetData(123, stored));
    EXPECT_EQ(stored.Name, "O'Brien型");
    // Loaded rows bring their own IDs, so 採番 is not touched, and whoever loads rows must keep them
    // clear of the numbers still to be given out.
    EXPECT_EQ(LastValue("価格種目ID"), "9000000");

    // A second load of the same ID fails as the program's error.
    const Raised r = ErrorOf([&] { items().SaveInit(i); });
    EXPECT_EQ(r.Number, ERR_APP);
    EXPECT_TRUE(r.Source.isEmpty());
}

TEST_F(PriceStoreTest, DeleteDataTakesOneRowAndNeverEmptiesATableByAccident)
{
    // An empty ID deletes nothing.
    bases().DeleteData();
    // A missing and an empty ID are treated alike. Without this rule, a delete with no usable
    // condition could clear the whole table.
    bases().DeleteData("");
    EXPECT_EQ(bases().GetCount(), 12);

    bases().DeleteData("101");
    EXPECT_EQ(bases().GetCount(), 11);
    clsPriceBase b;
    EXPECT_FALSE(bases().GetData(101, b));

    // An ID that is not a whole number is refused.
    EXPECT_EQ(ErrorOf([&] { bases().DeleteData("102 OR 1=1"); }).Number, ERR_APP);
    // The text names the existing row 102 and a condition that is true for every row. All 11 rows
    // remain, so neither part of it was carried out.
    EXPECT_EQ(bases().GetCount(), 11);

    // Emptying is its own member.
    bases().DeleteAllData();
    EXPECT_EQ(bases().GetCount(), 0);
    parts().DeleteAllData();
    adds().DeleteAllData();
    elmts().DeleteAllData();
    items().DeleteAllData();
    EXPECT_EQ(parts().GetCount() + adds().GetCount() + elmts().GetCount() + items().GetCount(), 0);
    // Emptying the tables does not reset the numbering, so new rows do not get the IDs of deleted
    // ones again.
    EXPECT_EQ(LastValue("価格基本ID"), "9000000");
}

TEST_F(PriceStoreTest, AnInstanceRebindsToAnotherConnection)
{
    // The price revision prepares the instances with an archive and then with the shared
    // connection again.
    const QString path = Folder().FilePath("archive.mdb");
    Connection::CreateDatabase(path);
    Connection archive;
    archive.Open(path);
    archive.ExecuteScript(
        "CREATE TABLE [価格加算] ([ID] INTEGER NOT NULL PRIMARY KEY, [順番] VARCHAR(10), [種目] VARCHAR(40),"
        " [採型区分] VARCHAR(20), [加算要素] VARCHAR(100), [交付修理区分] VARCHAR(10), [新価格] CURRENCY,"
        " [旧価格] CURRENCY, [登録日] DATETIME, [更新日] DATETIME, [編集者No] INTEGER, [有効Flg] SMALLINT)");
    // The instance now works on a connection that lives only in this test, so it has to be bound
    // to the shared one again before that connection is closed and destroyed.
    adds().Prepare(&archive);
    clsPriceAdd a;
    a.ID = "1";
    a.Item = "下肢装具";
    adds().SaveInit(a);
    // The counts tell the two databases apart: 1 is the row just saved in the archive, and 5 after
    // the next Prepare are the fixture's own rows.
    EXPECT_EQ(adds().GetCount(), 1);
    adds().Prepare(Conn());
    EXPECT_EQ(adds().GetCount(), 5);
    archive.Close();
}

} // namespace
