// 都道府県一覧 (frmPrefectureData): pairs of two cells in prefecture order, rows ticked 削除 and
// deleted on 反映, the findings of a pair (both empty, duplicate pair, either cell too long),
// the checks of 反映 wherever the cursor stands, display order newest first and ▲/▼.
#include "MasterListFixture.h"

#include "masterscreens/frmPrefectureData.h"
#include "ui/clsIME.h"

#include <QHeaderView>

namespace {

class PrefectureDataTest : public MasterListFixture {
protected:
    // Four pairs; in prefecture order the keys run 2 (北海道), 3 (大阪府), 4 (東京都), 1 (福岡県).
    void SetUp() override
    {
        MasterListFixture::SetUp();
        Exec("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) VALUES "
             "(1, '福岡県', '福岡市', '20250101000001'), (2, '北海道', '札幌市', '20250101000002'),"
             "(3, '大阪府', '大阪市', '20250101000003'), (4, '東京都', '千代田区', '20250101000004')");
    }
    std::unique_ptr<frmPrefectureData> OpenIt()
    {
        auto f = Open<frmPrefectureData>();
        g = GridOf(*f);
        return f;
    }
    QStringList Stored()
    {
        return Rows("SELECT [管理No], [都道府県], [市区郡], [順番] FROM [都道府県] ORDER BY [管理No]");
    }
    void TypePair(int row, const QString &pref, const QString &city)
    {
        ASSERT_TRUE(Type(g, row, 3, pref));
        ASSERT_TRUE(Type(g, row, 4, city));
    }
    static QString TooLong(int n) { return QString("入力できる最大数(%1)を超えています。").arg(n); }
    static const QString kEmpty, kDuplicate;

    FlexGrid *g = nullptr;
};

const QString PrefectureDataTest::kEmpty = "都道府県と市区郡が入力されていません。適切なデータを入力してください。";
const QString PrefectureDataTest::kDuplicate = "既に同じ都道府県と市区郡が存在しています｡";

// The pairs in prefecture order with a 削除 box each. Space, the input method's key and a click
// flip the tick, mark the row "×" and grey it; a new row has no box. A ticked row blocks both
// sorts and makes closing ask 201; 反映 deletes it, also when it was changed before the tick,
// and keeps a row unticked again.
TEST_F(PrefectureDataTest, RowsTickedForDeletion)
{
    auto f = OpenIt();
    EXPECT_EQ(f->windowTitle(), "都道府県一覧");
    EXPECT_EQ(f->Label_top[6]->text(), "都道府県情報一覧");
    const QStringList headers = {"", "ID", "表示順", "都道府県", "市区郡", "削除", "フラグ", "有効Flg"};
    for (int c = 0; c < headers.size(); ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
        EXPECT_EQ(g->ColHidden(c), c == 1 || c == 2 || c == 6 || c == 7) << c;
    }
    EXPECT_EQ(Column(g, 1), QStringList({"2", "3", "4", "1", ""}));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "4", "*"}));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 3); // the first text cell, never the tick
    EXPECT_FALSE(UpDown(*f, 0)->isVisible());

    g->setFocus();
    Go(g, 1, 5);
    Space(g);
    EXPECT_TRUE(Ticked(g, 1, 5));
    EXPECT_EQ(g->TextMatrix(1, 0), "×1");
    EXPECT_EQ(g->CellBackColor(1, 3), QColor(230, 230, 230));
    EXPECT_EQ(g->CellBackColor(1, 4), QColor(230, 230, 230));
    EXPECT_EQ(g->TextMatrix(1, 6), ""); // a tick sets no row state
    ImeSpace(g);
    EXPECT_FALSE(Ticked(g, 1, 5));
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    EXPECT_EQ(g->CellBackColor(1, 4), QColor(255, 255, 255));
    Go(g, 1, 4);
    EXPECT_FALSE(Type(g, 5, 5, "x"));
    Go(g, 5, 5);
    Space(g); // the new-entry row has no box
    EXPECT_EQ(g->CellCheckState(5, 5), int(FlexGrid::NoCheckbox));
    EXPECT_EQ(g->TextMatrix(5, 0), "*");

    Click(g, 1, 5); // 北海道 ticked
    ASSERT_TRUE(Type(g, 2, 4, "堺市"));
    Go(g, 2, 5);
    Click(g, 2, 5); // 大阪府, changed, then ticked
    EXPECT_EQ(g->TextMatrix(2, 6), "5");
    EXPECT_EQ(g->TextMatrix(2, 0), "×2");
    EXPECT_FALSE(Type(g, 2, 3, "大阪")); // the cells of a ticked row are not edited
    Go(g, 3, 5);
    Space(g);
    Space(g); // 東京都 ticked and unticked again

    QHeaderView *h = g->horizontalHeader();
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Column(g, 1), QStringList({"2", "3", "4", "1", ""}));
    Msgs().ExpectMsg(201, "都道府県マスタは変更されています。保存しますか？", vbCancel);
    f->close();
    EXPECT_TRUE(f->isVisible());

    Write(*f);
    EXPECT_EQ(Stored(), QStringList({"1|福岡県|福岡市|20250101000001", "4|東京都|千代田区|20250101000004"}));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "*"}));
    EXPECT_FALSE(Ticked(g, 1, 5));
}

// Leaving a changed row for another: both cells empty, a pair equal to another row's (ticked or
// not), 都道府県 over 8 and 市区郡 over 12 characters give findings 1, 2, 3 and 4; one cell
// filled passes, and a blank, letter case or width makes another pair.
TEST_F(PrefectureDataTest, FindingsWhenAPairIsLeft)
{
    Exec("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) VALUES (5, 'Tokyo', 'Chiyoda', "
         "'20250101000005')");
    struct Case {
        QString pref, city;
        QString message; // "" none
        QString state;
    };
    const Case cases[] = {
        {"", "", kEmpty, "1"},
        {"福岡県", "福岡市", kDuplicate, "2"},
        {"東京都", "千代田区", kDuplicate, "2"}, // that row is ticked: still a duplicate
        {"Tokyo", "Chiyoda", kDuplicate, "2"},
        {"あいうえおかきく", "市", "", "5"},
        {"あいうえおかきくけ", "市", TooLong(8), "3"},
        {"県", "あいうえおかきくけこさし", "", "5"},
        {"県", "あいうえおかきくけこさしす", TooLong(12), "4"},
        {"東京都", "", "", "5"},
        {"", "千代田区", "", "5"},
        {"東京都", "港区", "", "5"},
        {"東京都", "千代田区 ", "", "5"},
        {"tokyo", "Chiyoda", "", "5"},
        {"Ｔｏｋｙｏ", "Chiyoda", "", "5"},
    };
    // Rows: Tokyo, 北海道 (edited), 大阪府, 東京都 (ticked), 福岡県.
    for (const Case &c : cases) {
        SCOPED_TRACE((c.pref + "/" + c.city).toStdString());
        auto f = OpenIt();
        g->setFocus();
        Go(g, 4, 5);
        Space(g);
        TypePair(2, c.pref, c.city);
        if (!c.message.isEmpty())
            Msgs().ExpectMsg(901, c.message);
        Go(g, 3, 3);
        EXPECT_EQ(g->TextMatrix(2, 6), c.state);
        if (c.message.isEmpty())
            EXPECT_EQ(g->Row(), 3);
        else
            EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(2, 4)); // back to the cell left
        Msgs().ExpectMsg(201, QString(), vbNo);
        f->close();
    }
}

// A pair with one cell filled is stored with the other empty (NULL), also where the other shows
// nothing but a blank, full-width or no-break. A typed pair equal to a stored one the grid does
// not show updates that row. The pair of a ticked row typed into the new-entry row
// and written at once replaces it. A new row emptied again is dropped.
TEST_F(PrefectureDataTest, WritingPairs)
{
    auto f = OpenIt();
    ASSERT_TRUE(Type(g, 5, 3, "沖縄県"));
    ASSERT_TRUE(Type(g, 5, 4, "　"));
    Go(g, 5, 4);
    EXPECT_EQ(g->TextMatrix(5, 0), "○5");
    EXPECT_EQ(g->TextMatrix(5, 6), "4");
    EXPECT_EQ(g->TextMatrix(6, 0), "*");
    ASSERT_TRUE(Type(g, 6, 3, "\u00A0"));
    ASSERT_TRUE(Type(g, 6, 4, "那覇市"));
    Go(g, 6, 3);
    ASSERT_TRUE(Type(g, 7, 3, "仮"));
    Go(g, 7, 4);
    ASSERT_TRUE(Type(g, 7, 3, ""));
    Go(g, 8, 3);
    EXPECT_EQ(g->TextMatrix(7, 0), "7");
    EXPECT_EQ(g->TextMatrix(7, 6), "");
    // Stored meanwhile from another workstation.
    Exec("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) VALUES (9, '京都府', '京都市', "
         "'20240101000000')");
    TypePair(8, "京都府", "京都市");
    Go(g, 1, 5);
    Space(g);
    TypePair(9, "北海道", "札幌市");
    Write(*f);
    const QString s = clock.Stamp();
    EXPECT_EQ(Stored(),
              QStringList({"1|福岡県|福岡市|20250101000001", "3|大阪府|大阪市|20250101000003",
                           "4|東京都|千代田区|20250101000004", "9|京都府|京都市|20260401090002", "10|沖縄県||" + s,
                           "11||那覇市|20260401090001", "12|北海道|札幌市|20260401090003"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [都道府県] WHERE [市区郡] IS NULL"), QStringList({"1"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [都道府県] WHERE [都道府県] IS NULL"), QStringList({"1"}));
    EXPECT_EQ(Column(g, 3).first(), ""); // the pair without 都道府県 sorts first
    EXPECT_EQ(Column(g, 6), QStringList(8, QString()));
}

// An empty table: only the new-entry row, current on its first text cell; 反映 and closing find
// nothing to do, and a pair typed into the new-entry row is stored by 反映.
TEST_F(PrefectureDataTest, AnEmptyTable)
{
    Exec("DELETE FROM [都道府県]");
    auto f = OpenIt();
    EXPECT_EQ(Column(g, 0), QStringList({"*"}));
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, 3));
    Named(*f, "cbExec")->click();
    TypePair(1, "沖縄県", "那覇市");
    Write(*f);
    EXPECT_EQ(Stored(), QStringList({"5|沖縄県|那覇市|" + clock.Stamp()}));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "*"}));
    f->close();
    EXPECT_FALSE(f->isVisible());
}

// The checks of 反映 run over every unticked row also while the cursor stands on a ticked row:
// a row left for a ticked one (and so not checked then) is refused on 反映, and nothing is
// written.
TEST_F(PrefectureDataTest, 反映ChecksWhileTheCursorIsOnATickedRow)
{
    struct Case {
        QString pref, city, message;
    };
    const Case cases[] = {
        {"", "", kEmpty},
        {"福岡県", "福岡市", kDuplicate},
        {"北海道", "あいうえおかきくけこさしす", TooLong(12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto f = OpenIt();
        const QString before = Snapshot("都道府県");
        g->setFocus();
        Go(g, 3, 5);
        Space(g);
        TypePair(1, c.pref, c.city);
        Go(g, 3, 5); // onto the ticked row: no check
        EXPECT_EQ(g->TextMatrix(1, 6), "5");
        Msgs().ExpectMsg(901, c.message);
        Named(*f, "cbExec")->click();
        EXPECT_EQ(Snapshot("都道府県"), before);
        EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(3, 5));
        Msgs().Verify();
        Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(901, c.message);
        f->close();
        EXPECT_TRUE(f->isVisible());
        Msgs().ExpectMsg(201, QString(), vbNo);
        f->close();
    }
}

// 表示順 lists the newest 順番 first with ▲/▼; a move exchanges the two rows' 順番 in the table at
// once; キャンセル returns to prefecture order.
TEST_F(PrefectureDataTest, DisplayOrderNewestFirstAndMoves)
{
    auto f = OpenIt();
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Named(*f, "cmdSort")->text(), "表示順▼");
    EXPECT_TRUE(UpDown(*f, 0)->isVisible());
    EXPECT_EQ(Column(g, 1), QStringList({"4", "3", "2", "1", ""}));
    Go(g, 1, 3);
    UpDown(*f, 1)->click();
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(Column(g, 1), QStringList({"3", "4", "2", "1", ""}));
    EXPECT_EQ(Rows("SELECT [管理No], [順番] FROM [都道府県] WHERE [管理No] IN (3, 4) ORDER BY [管理No]"),
              QStringList({"3|20250101000004", "4|20250101000003"}));
    Go(g, 4, 5);
    Space(g); // a ticked row moves with its tick and mark
    UpDown(*f, 0)->click();
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "×3", "4", "*"}));
    EXPECT_TRUE(Ticked(g, 3, 5));
    EXPECT_EQ(Column(g, 1), QStringList({"3", "4", "1", "2", ""}));
    Msgs().ExpectMsg(302, "都道府県マスタの編集を取り消します。よろしいですか？", vbYes);
    Named(*f, "cbEsc")->click();
    EXPECT_EQ(Column(g, 1), QStringList({"2", "3", "4", "1", ""}));
    EXPECT_FALSE(UpDown(*f, 0)->isVisible());
}

// The screen with a year's learned addresses, one pair ticked for deletion and one new.
TEST_F(PrefectureDataTest, ScreenWithRealisticPairs)
{
    Exec("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) VALUES "
         "(5, '東京都', '世田谷区', '20250102000000'), (6, '神奈川県', '横浜市港北区', '20250103000000'),"
         "(7, '神奈川県', '川崎市中原区', '20250104000000'), (8, '埼玉県', 'さいたま市浦和区', '20250105000000'),"
         "(9, '千葉県', '船橋市', '20250106000000'), (10, '愛知県', '名古屋市中区', '20250107000000'),"
         "(11, '北海道', '虻田郡倶知安町', '20250108000000'), (12, '京都府', '京都市左京区', '20250109000000')");
    auto f = OpenIt();
    g->setFocus();
    Go(g, 6, 5);
    Space(g);
    ASSERT_TRUE(Type(g, 13, 3, "沖縄県"));
    ASSERT_TRUE(Type(g, 13, 4, "那覇市"));
    Go(g, 14, 3);
    clsIME ime;
    ime.SetTarget(g);
    EXPECT_TRUE(ime.IMEOpen()); // the cells' editors opened it in full-width hiragana
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmPrefectureData.png")));
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

} // namespace
