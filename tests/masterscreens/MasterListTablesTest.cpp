// What each of the two one-column screens adds: the number a new row gets from its store, its
// captions, its look with realistic data in display order (PNGs), and its window position.
#include "MasterListFixture.h"

#include "masterscreens/frmCsEquipment.h"
#include "masterscreens/frmIns.h"

namespace {

using MasterListTablesTest = MasterListFixture;

// The shipped categories run to 14 and 99: new ones get 15 and 16, never 99.
TEST_F(MasterListTablesTest, NewCategoriesAreNumberedBelow99)
{
    auto f = Open<frmIns>();
    EXPECT_EQ(f->windowTitle(), "法別一覧");
    EXPECT_EQ(f->Label_top[6]->text(), "法別情報一覧");
    FlexGrid *g = GridOf(*f);
    EXPECT_EQ(g->Rows(), 17);
    EXPECT_EQ(g->TextMatrix(15, 1), "99");
    ASSERT_TRUE(Type(g, 16, 3, "公害健康被害"));
    Go(g, 17, 3);
    ASSERT_TRUE(Type(g, 17, 3, "特定疾患"));
    Write(*f);
    EXPECT_EQ(Rows("SELECT [法別No], [法別] FROM [法別] WHERE [法別No] > 14 ORDER BY [法別No]"),
              QStringList({"15|公害健康被害", "16|特定疾患", "99|自己負担"}));
    EXPECT_EQ(Column(g, 1).mid(14), QStringList({"15", "16", "99", ""}));
}

// A new device gets the highest number plus one, also when lower numbers are free.
TEST_F(MasterListTablesTest, NewDevicesFollowTheHighestNumber)
{
    Exec("INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) VALUES "
         "(3, '下肢装具', '20250101000000', 0), (7, '義足', '20250102000000', 0)");
    auto f = Open<frmCsEquipment>();
    EXPECT_EQ(f->windowTitle(), "装具名一覧");
    EXPECT_EQ(f->Label_top[6]->text(), "装具情報一覧");
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(Type(g, 3, 3, "座位保持装置"));
    Write(*f);
    EXPECT_EQ(Rows("SELECT [装具No], [装具] FROM [装具] ORDER BY [装具No]"),
              QStringList({"3|下肢装具", "7|義足", "8|座位保持装置"}));
}

// A list that cannot be read is reported; the window still opens, with nothing to edit.
TEST_F(MasterListTablesTest, AListThatCannotBeReadIsReported)
{
    Exec("DROP TABLE [装具]");
    Msgs().ExpectMsg(901);
    auto f = Open<frmCsEquipment>();
    EXPECT_EQ(GridOf(*f)->Rows(), 1);
    f->close();
}

// Both screens in display order with realistic data, one row invalid and one just edited; and
// each reopens where it was closed.
TEST_F(MasterListTablesTest, ScreensInDisplayOrderAndTheirPlace)
{
    Exec("UPDATE [法別] SET [有効Flg] = 1 WHERE [法別No] IN (6, 12)");
    Exec("INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) VALUES "
         "(1, '下肢装具（長下肢装具）', '20240401090000', 0), (2, '下肢装具（短下肢装具）', '20240401090100', 0),"
         "(3, '体幹装具（コルセット）', '20240401090200', 0), (4, '上肢装具', '20240401090300', 0),"
         "(5, '靴型装具', '20240401090400', 0), (6, '大腿義足', '20240401090500', 0),"
         "(7, '下腿義足', '20240401090600', 0), (8, '前腕義手', '20240401090700', 1),"
         "(9, '座位保持装置', '20240401090800', 0), (10, '頭部保護帽', '20240401090900', 0)");
    {
        auto f = Open<frmIns>();
        Named(*f, "cmdSort")->click();
        FlexGrid *g = GridOf(*f);
        EXPECT_EQ(Column(g, 3).first(), "自己負担");                            // the lowest 順番 first
        EXPECT_EQ(Column(g, 3).mid(13), QStringList({"戦傷病者", "船員", ""})); // invalid ones last
        Go(g, 4, 3);
        EXPECT_TRUE(f->grab().save(ArtifactPath("frmIns.png")));
        f->move(f->pos() + QPoint(40, 30));
        const QPoint at = f->pos();
        f->close();
        auto again = Open<frmIns>();
        EXPECT_EQ(again->pos(), at);
        again->close();
    }
    auto f = Open<frmCsEquipment>();
    Named(*f, "cmdSort")->click();
    FlexGrid *g = GridOf(*f);
    EXPECT_EQ(Column(g, 1), QStringList({"1", "2", "3", "4", "5", "6", "7", "9", "10", "8", ""}));
    ASSERT_TRUE(Type(g, 5, 3, "靴型装具（整形靴）"));
    Go(g, 6, 3);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEquipment.png")));
    Msgs().ExpectMsg(201, "装具は変更されています。保存しますか？", vbNo);
    f->close();
}

// The menu's 装具登録 and 法別 buttons open their screens through the screen protocol.
TEST_F(MasterListTablesTest, MenuButtonsOpenTheScreens)
{
    EXPECT_EQ(OpenedFromMenu({{-1, "cmdEquip"}, {1, "cbIns"}}), QStringList({"frmCsEquipment:2", "frmIns:17"}));
}

} // namespace
