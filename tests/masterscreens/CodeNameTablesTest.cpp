// What the production staff, billing party and ordering institution screens add: the address
// and contact columns a save keeps, their look with realistic data (PNGs), and the menu buttons
// of all four code-and-name screens.
#include "MasterListFixture.h"

#include "masterscreens/frmChargeData.h"
#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmOrderData.h"

namespace {

using CodeNameTablesTest = MasterListFixture;

// The nine address and contact columns are not shown: a changed or ticked row is written with
// the values stored before, a new row without any.
TEST_F(CodeNameTablesTest, SavesKeepTheContactColumns)
{
    const QString contacts =
        "[郵便番号], [住所１], [住所２], [代表者氏名], [担当者氏名], [電話], [FAX], [EMAIL], [URL]";
    for (const QString table : {"請求先", "受注先"}) {
        SCOPED_TRACE(table.toStdString());
        Exec(QString("INSERT INTO [%1] ([%1No], [%1コード], [%1], [順番], %2, [有効Flg]) VALUES "
                     "(1, 'C001', '札幌市保健福祉局', '20250101000001', '060-8611', '北海道札幌市中央区北1条西2丁目', "
                     "'札幌市役所本庁舎', '札幌 太郎', '福祉 花子', '011-211-2111', '011-218-5181', "
                     "'fukushi@example.jp', 'https://www.example.jp/', 0), "
                     "(2, 'C002', '旭川市福祉保険部', '20250101000002', '070-8525', '北海道旭川市6条通9丁目', "
                     "'総合庁舎3階', '旭川 次郎', '保険 一郎', '0166-26-1111', '0166-23-2001', "
                     "'hoken@example.jp', 'https://www.example.org/', 0)")
                 .arg(table, contacts));
        const QString select = QString("SELECT %1 FROM [%2] ORDER BY [%2No]").arg(contacts, table);
        const QStringList before = Rows(select);
        std::unique_ptr<frmMasterList> f;
        if (table == "請求先")
            f = Open<frmClaimData>();
        else
            f = Open<frmOrderData>();
        FlexGrid *g = GridOf(*f);
        ASSERT_TRUE(Type(g, 1, 4, "札幌市保健福祉局 障がい保健福祉部"));
        g->setFocus();
        Go(g, 2, 5);
        Space(g);
        ASSERT_TRUE(Type(g, 3, 3, "C003"));
        Write(*f);
        EXPECT_EQ(Rows(select), before + QStringList{"||||||||"});
        EXPECT_EQ(Rows(QString("SELECT [%1], [有効Flg] FROM [%1] ORDER BY [%1No]").arg(table)),
                  QStringList({"札幌市保健福祉局 障がい保健福祉部|0", "旭川市福祉保険部|1", "|0"}));
    }
}

// The three screens in display order with realistic data: one row invalid, one just edited.
TEST_F(CodeNameTablesTest, ScreensWithRealisticData)
{
    Exec("INSERT INTO [製作担当者] ([製作担当者コード], [製作担当者], [順番], [有効Flg]) VALUES "
         "('T001', '佐藤 健一', '20240401090000', 0), ('T002', '鈴木 美咲', '20240401090100', 0),"
         "('T003', '高橋 誠', '20240401090200', 0), ('T004', '田中 由紀子', '20240401090300', 1),"
         "('T005', '伊藤 翔太', '20240401090400', 0), ('T006', '渡辺 恵', '20240401090500', 0)");
    Exec("INSERT INTO [請求先] ([請求先コード], [請求先], [順番], [有効Flg]) VALUES "
         "('C001', '札幌市保健福祉局', '20240401090000', 0), ('C002', '北海道国民健康保険団体連合会', "
         "'20240401090100', 0),"
         "('C003', '全国健康保険協会 北海道支部', '20240401090200', 0), ('C004', '北海道労働局 労災補償課', "
         "'20240401090300', 0),"
         "('C005', '旭川市福祉保険部', '20240401090400', 1), ('C006', '函館市保健福祉部', '20240401090500', 0)");
    Exec("INSERT INTO [受注先] ([受注先コード], [受注先], [順番], [有効Flg]) VALUES "
         "('H001', '北総合病院', '20240401090000', 0), ('H002', '南整形外科クリニック', '20240401090100', 0),"
         "('H003', '札幌中央リハビリテーション病院', '20240401090200', 0), ('H004', '旧東病院', '20240401090300', 1),"
         "('H005', '西区こども発達センター', '20240401090400', 0), ('H006', '小林整形外科', '20240401090500', 0)");
    struct Shot {
        std::function<std::unique_ptr<frmMasterList>()> open;
        QString file, edited;
    };
    const Shot shots[] = {
        {[this] { return Open<frmChargeData>(); }, "frmChargeData.png", "渡辺 恵美"},
        {[this] { return Open<frmClaimData>(); }, "frmClaimData.png", "函館市保健福祉部 福祉課"},
        {[this] { return Open<frmOrderData>(); }, "frmOrderData.png", "小林整形外科医院"},
    };
    for (const Shot &s : shots) {
        auto f = s.open();
        FlexGrid *g = GridOf(*f);
        Named(*f, "cmdSort")->click();
        EXPECT_TRUE(Ticked(g, 6, 5)); // the invalid row last
        ASSERT_TRUE(Type(g, 1, 4, s.edited));
        Go(g, 3, 3);
        EXPECT_TRUE(f->grab().save(ArtifactPath(s.file)));
        Msgs().ExpectMsg(201, QString(), vbNo);
        f->close();
    }
}

// The menu's 製作担当者, 請求先, 受注先 and 主治医 buttons open their screens.
TEST_F(CodeNameTablesTest, MenuButtonsOpenTheScreens)
{
    EXPECT_EQ(OpenedFromMenu({{1, "cbCharge"}, {1, "cbClaim"}, {1, "cbOrder"}, {1, "cbDoctor"}}),
              QStringList({"frmChargeData:2", "frmClaimData:2", "frmOrderData:2", "frmDoctorData:2"}));
}

} // namespace
