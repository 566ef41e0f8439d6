// The rebuild of the production-element pick list 基本要素選択 from the price tables.
#include "RevisionTestBase.h"

#include "prices/basKakakuSelect.h"

namespace {

using SelectionRebuildTest = RevisionTest;

// Each entry is one row as text, its fields in column order from the ID and each closed by a bar.
// These five take IDs 1 to 5 whatever the price tables hold, so the first row derived from a price
// table is number 6.
const QStringList kFixedRows = {
    "1|車椅子|＊|基本価格|オーダーメイド|",
    "2|車椅子|＊|基本価格|レディメイド|",
    "3|車椅子|＊|加算|調整加算（オーダーメイド）|",
    "4|車椅子|＊|加算|調整加算（レディメイド）|",
    "5|電動車椅子|＊|加算|調整加算|",
};

// SkipEmptyParts drops the empty piece after a final line break, and turns an empty table into an
// empty list instead of a list with one empty text.
QStringList SelectionRows(Connection *conn)
{
    return TableRowsText(conn, "基本要素選択").split('\n', Qt::SkipEmptyParts);
}

TEST_F(SelectionRebuildTest, EmptyPriceTablesGiveTheFiveFixedRows)
{
    for (const QString &t : QStringList{"価格基本", "価格加算", "価格要素"})
        Conn()->Execute("DELETE FROM [" + t + "]");
    RecordingProgress progress;
    EXPECT_TRUE(setKakakuSelect(progress));
    EXPECT_EQ(SelectionRows(Conn()), kFixedRows);
    // The total is announced once, before or beside five counts, and each bar value is count
    // divided by total, such as 1 / 5 = 0.2 and 5 / 5 = 1.0.
    EXPECT_EQ(progress.Totals[clsPriceProgress::BsElm], QList<long>({5}));
    EXPECT_EQ(progress.Counts[clsPriceProgress::BsElm], QList<long>({1, 2, 3, 4, 5}));
    EXPECT_EQ(progress.Bars[clsPriceProgress::BsElm], QList<double>({0.2, 0.4, 0.6, 0.8, 1.0}));
    EXPECT_EQ(progress.Yields, 6);

    // The element list of a wheelchair line starts with 基本価格 and 加算.
    QList<clsBaseElmtSelect> list;
    // Fixed rows 1 to 4 match this pair. They collapse to two elements, each with the lowest ID of
    // its rows: 1 out of 1 and 2 for 基本価格, 3 out of 3 and 4 for 加算.
    selects().GetListSumMakeElmt(list, "車椅子", "＊");
    EXPECT_EQ(Fields(list, &clsBaseElmtSelect::MakeElmt), QStringList({"基本価格", "加算"}));
    EXPECT_EQ(Fields(list, &clsBaseElmtSelect::ID), QStringList({"1", "3"}));
}

TEST_F(SelectionRebuildTest, PriceTablesGiveTheirBlocksInOrderTheSameEachTime)
{
    // The IDs run on through the blocks without a gap: 5 fixed rows, 6 from 価格基本 (6 to 11), 4 from
    // 価格加算 (12 to 15) and 4 from 価格要素 (16 to 19).
    const QStringList expected =
        kFixedRows + QStringList{
                         // 価格基本: one row per 種目 and 採型区分, in text order.
                         "6|下肢装具|短下肢装具|基本価格|＊|",
                         "7|下肢装具|長下肢装具|基本価格|＊|",
                         "8|殻構造義足|大腿義足|基本価格|＊|",
                         "9|車椅子|普通型|基本価格|＊|",
                         "10|電動車椅子|普通型|基本価格|＊|",
                         "11|骨格構造義足|下腿義足|基本価格|＊|",
                         // 価格加算: one row per 種目, 採型区分 and 加算要素 (501 and 505 share theirs).
                         "12|下肢装具|短下肢装具|加算|足継手（遊動式）|",
                         "13|下肢装具|長下肢装具|加算|膝継手（遊動式）|",
                         "14|殻構造義足|大腿義足|加算|ソフトインサート|",
                         "15|車椅子|普通型|加算|ブレーキ延長|",
                         // 価格要素 as it stands.
                         "16|下肢装具|長下肢装具|半月|金属|",
                         "17|下肢装具|長下肢装具|支柱|両側金属支柱|",
                         "18|殻構造義足|大腿義足|ソケット|熱硬化性樹脂|",
                         "19|骨格構造義足|下腿義足|ソケット|熱可塑性樹脂|",
                     };
    RecordingProgress progress;
    EXPECT_TRUE(setKakakuSelect(progress));
    EXPECT_EQ(SelectionRows(Conn()), expected);
    EXPECT_EQ(progress.Totals[clsPriceProgress::BsElm], QList<long>({19}));
    EXPECT_EQ(progress.Counts[clsPriceProgress::BsElm].last(), 19);
    EXPECT_DOUBLE_EQ(progress.Bars[clsPriceProgress::BsElm].last(), 1.0);

    // The comparison includes the IDs, so the second run must replace the old rows and number
    // again from 1.
    EXPECT_TRUE(setKakakuSelect(progress));
    EXPECT_EQ(SelectionRows(Conn()), expected);

    // Inside the caller's transaction: its rollback brings the old table back.
    Conn()->Execute("INSERT INTO [価格基本] ([ID], [種目], [採型区分]) VALUES (900, '義手', '前腕')");
    // The price row 900 goes in before the transaction starts, so the rollback undoes the rebuild
    // alone. Its new pair 義手 and 前腕 makes the rebuilt table 19 + 1 = 20 rows.
    Conn()->BeginTrans();
    EXPECT_TRUE(setKakakuSelect(progress));
    EXPECT_EQ(SelectionRows(Conn()).size(), 20);
    Conn()->RollbackTrans();
    EXPECT_EQ(SelectionRows(Conn()), expected);
}

TEST_F(SelectionRebuildTest, WithdrawnRowsMissingValuesAndCombinationsOfTwoBlocksEachGiveRows)
{
    for (const QString &t : QStringList{"価格基本", "価格加算", "価格要素"})
        Conn()->Execute("DELETE FROM [" + t + "]");
    // Rows 2 and 3 differ only in ID and 有効Flg and become one entry, because the flag neither
    // filters nor separates rows. Row 1 has no 採型区分 and still keeps an entry of its own.
    Conn()->ExecuteScript("INSERT INTO [価格基本] ([ID], [種目], [採型区分], [有効Flg]) VALUES (1, '義手', NULL, 0), "
                          "(2, '義手', '前腕', 1), (3, '義手', '前腕', 0);"
                          "INSERT INTO [価格要素] ([ID], [種目], [採型区分], [製作要素], [原材料], [有効Flg]) VALUES "
                          "(4, '義手', '前腕', '基本価格', '＊', 1);"
                          "INSERT INTO [価格加算] ([ID], [種目], [採型区分], [加算要素]) VALUES (5, '車椅子', '＊', "
                          "'調整加算（レディメイド）');");
    RecordingProgress progress;
    EXPECT_TRUE(setKakakuSelect(progress));
    // Repeats are dropped within a block but not between blocks: row 8 has the same texts as fixed
    // row 4, and row 9 the same as row 7.
    const QStringList expected = kFixedRows + QStringList{
                                                  "6|義手|<null>|基本価格|＊|",
                                                  "7|義手|前腕|基本価格|＊|",
                                                  "8|車椅子|＊|加算|調整加算（レディメイド）|",
                                                  "9|義手|前腕|基本価格|＊|",
                                              };
    EXPECT_EQ(SelectionRows(Conn()), expected);
}

TEST_F(SelectionRebuildTest, AFailureHalfWayKeepsTheOldTableAndReportsIt)
{
    const QStringList before = SelectionRows(Conn());
    // The trigger stops the eighth insert, after the five fixed rows and two rows of 価格基本 are in,
    // so there is written work to undo.
    Conn()->ExecuteScript("CREATE TRIGGER [止める] BEFORE INSERT ON [基本要素選択] WHEN NEW.[ID] = 8"
                          " BEGIN SELECT RAISE(ABORT, '書き込めません'); END;");
    Msgs().ExpectMsg(901, "書き込めません");
    RecordingProgress progress;
    EXPECT_FALSE(setKakakuSelect(progress));
    EXPECT_EQ(SelectionRows(Conn()), before);
    // The count moves only after a row is stored, so it stops at 7.
    EXPECT_EQ(progress.Counts[clsPriceProgress::BsElm].last(), 7);
    EXPECT_EQ(LogMessages().last(), "書き込めません (Kelmora)");
    // The rebuild must also end the transaction it opened when it fails, or later work on this
    // connection would stay uncommitted.
    EXPECT_EQ(Conn()->TransLevel(), 0);
}

} // namespace
