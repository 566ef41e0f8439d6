// What the attending doctors' screen adds: each doctor's ordering institution, shown by matching
// its number at load, typed by its code or chosen from a drop-down list, looked up when the edit
// ends, and stored as the institution's number.
#include "MasterListFixture.h"

#include "masterscreens/frmDoctorData.h"
#include "ui/clsIME.h"

namespace {

constexpr int No = frmDoctorData::ColOrderNo, Cd = frmDoctorData::ColOrderCd, Nm = frmDoctorData::ColOrderNm;
constexpr int State = 9;
const QColor Blue(0, 0, 255), White(255, 255, 255);

class DoctorScreenTest : public MasterListFixture {
protected:
    // Institutions 1 H001, 2 H002, 3 H003 (invalid) and 4 K'01; doctors D01 at H001, D02 at an
    // institution that is gone, D03 without one, D04 (invalid) at the invalid H003.
    void SetUp() override
    {
        MasterListFixture::SetUp();
        Exec("INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [有効Flg]) VALUES "
             "(1, 'H001', '北総合病院', '20250101000001', 0), (2, 'H002', '南整形外科クリニック', '20250101000002', 0),"
             "(3, 'H003', '旧東病院', '20250101000009', 1), (4, 'K''01', '小林整形外科', '20250101000003', 0)");
        Exec("INSERT INTO [主治医] ([主治医No], [主治医コード], [主治医], [順番], [受注先No], [有効Flg]) VALUES "
             "(1, 'D01', '伊藤 直樹', '20250101000001', 1, 0), (2, 'D02', '渡辺 由美', '20250101000002', 99, 0),"
             "(3, 'D03', '中村 浩', '20250101000003', NULL, 0), (4, 'D04', '小林 誠', '20250101000004', 3, 1)");
    }
    static QStringList Institution(FlexGrid *g, int row)
    {
        return {g->TextMatrix(row, No), g->TextMatrix(row, Cd), g->TextMatrix(row, Nm)};
    }
    QStringList StoredInstitutions() { return Rows("SELECT [主治医No], [受注先No] FROM [主治医] ORDER BY [主治医No]"); }
};

// At load each doctor shows the institution whose number it stores, an invalid one too; a
// number that matches none shows nothing. The list offers an empty entry, the valid
// institutions (highest 順番 first), then the invalid ones. The institution's name is never
// edited, and nothing of the institution on a ticked row.
TEST_F(DoctorScreenTest, InstitutionsShownAndOffered)
{
    auto f = Open<frmDoctorData>();
    FlexGrid *g = GridOf(*f);
    EXPECT_EQ(Institution(g, 1), QStringList({"1", "H001", "北総合病院"}));
    EXPECT_EQ(Institution(g, 2), QStringList({"", "", ""}));
    EXPECT_EQ(Institution(g, 3), QStringList({"", "", ""}));
    EXPECT_EQ(Institution(g, 4), QStringList({"3", "H003", "旧東病院"}));
    EXPECT_EQ(g->CellBackColor(4, Nm), QColor(230, 230, 230));

    EXPECT_EQ(ScreenDriving::CellChoices(g, 3, Cd), QStringList({"", "K'01", "H002", "H001", "H003"}));
    Exec("UPDATE [受注先] SET [順番] = '20250201000000' WHERE [受注先No] = 1"); // read anew at each edit
    EXPECT_EQ(ScreenDriving::CellChoices(g, 3, Cd), QStringList({"", "H001", "K'01", "H002", "H003"}));
    for (int row : {1, 5})
        EXPECT_FALSE(g->EditCell(row, Nm)) << row;
    EXPECT_FALSE(g->EditCell(4, Cd));
    Msgs().Verify();
    f->close();
}

// A typed code is looked up without its trailing blanks and exactly otherwise; the cells show
// what was found (the stored code) or nothing, without a message. A code with an apostrophe is
// looked up as typed, and so is one kept with a trailing blank ("K02 "), which the list offers
// too. The row is marked when the cell's text differs from what it held.
TEST_F(DoctorScreenTest, TypedInstitutionCodes)
{
    Exec("INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [有効Flg]) VALUES "
         "(5, 'K02 ', '港整形外科', '20250101000004', 0)");
    struct Case {
        int row;
        QString typed;
        QStringList cells;
        QString state;
    };
    const QStringList none = {"", "", ""}, h001 = {"1", "H001", "北総合病院"};
    const Case cases[] = {
        {3, "H001  ", h001, "6"},
        {1, "H001 ", h001, ""},
        {3, " H001", none, ""},
        {1, " H001", none, "6"}, // an unknown code over a known one removes the institution
        {3, "h001", none, ""},
        {3, "Ｈ001", none, ""},
        {3, "K'01", {"4", "K'01", "小林整形外科"}, "6"},
        {3, "H001' OR '1'='1", none, ""},
        {3, "H003", {"3", "H003", "旧東病院"}, "6"}, // an invalid institution can be typed
        {3, "K02 ", {"5", "K02 ", "港整形外科"}, "6"},
        {3, "K02   ", none, ""}, // another code: trailing blanks count where the stored code has one
        {3, "K02", none, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto f = Open<frmDoctorData>();
        FlexGrid *g = GridOf(*f);
        ASSERT_TRUE(Type(g, c.row, Cd, c.typed));
        EXPECT_EQ(Institution(g, c.row), c.cells);
        Go(g, 2, 3);
        EXPECT_EQ(g->TextMatrix(c.row, State), c.state);
        Msgs().Verify();
        if (!c.state.isEmpty())
            Msgs().ExpectMsg(201, "主治医マスタは変更されています。保存しますか？", vbNo);
        f->close();
    }
}

// Choosing the empty entry removes a doctor's institution, choosing an invalid one sets it; the
// name cell looks like the code cell left; a doctor whose institution is gone is written
// without one. The institution code cell takes at most 20 characters, the input method closed.
TEST_F(DoctorScreenTest, InstitutionChangesAreStored)
{
    auto f = Open<frmDoctorData>();
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, 1, Cd, ""));
    EXPECT_EQ(Institution(g, 1), QStringList({"", "", ""}));
    Go(g, 2, 3);
    EXPECT_EQ(g->TextMatrix(1, State), "6");
    for (int c : {3, 4, Cd, Nm})
        EXPECT_EQ(g->CellBackColor(1, c), c == Cd || c == Nm ? Blue : White) << c;
    EXPECT_EQ(g->CellForeColor(1, Nm), White);

    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, 3, Cd, "H003"));
    Go(g, 3, 4);
    EXPECT_EQ(g->TextMatrix(3, State), "6");
    EXPECT_EQ(g->CellBackColor(3, Nm), White);
    EXPECT_EQ(g->CellForeColor(3, Nm), Blue);
    EXPECT_TRUE(g->CellFontBold(3, Nm));

    ASSERT_TRUE(Type(g, 2, 4, "渡辺 由美子")); // the name's editor opens the input method
    ASSERT_TRUE(g->EditCell(2, Cd));
    EXPECT_EQ(g->EditMaxLength(), 20);
    clsIME ime;
    ime.SetTarget(g);
    EXPECT_FALSE(ime.IMEOpen());
    g->FinishEdit(false);
    Write(*f);
    EXPECT_EQ(StoredInstitutions(), QStringList({"1|", "2|", "3|3", "4|3"}));
    EXPECT_EQ(Institution(g, 3), QStringList({"3", "H003", "旧東病院"}));
}

// A new row with an institution alone is no blank row: it is refused with finding 1 when it is
// left, and on 反映 or closing while the cursor is still in its cell.
TEST_F(DoctorScreenTest, AnInstitutionAloneIsNoDoctor)
{
    const QString finding1 = "主治医コードが入力されていません。適切なデータを入力してください。";
    auto f = Open<frmDoctorData>();
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, 5, Cd, "H002"));
    Msgs().ExpectMsg(901, finding1);
    Go(g, 1, 3);
    EXPECT_EQ(g->TextMatrix(5, State), "1");
    EXPECT_EQ(g->TextMatrix(5, 0), "○5");
    EXPECT_EQ(g->Row(), 5);
    Msgs().Verify();
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();

    for (bool closing : {false, true}) {
        auto again = Open<frmDoctorData>();
        g = GridOf(*again);
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, 5, Cd, "H002"));
        if (closing) {
            Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(901, finding1);
            Named(*again, "cbClose")->click();
            EXPECT_TRUE(again->isVisible());
        } else {
            Msgs().ExpectMsg(901, finding1);
            Named(*again, "cbExec")->click();
            EXPECT_EQ(g->TextMatrix(5, State), "5");
        }
        Msgs().Verify();
        Msgs().ExpectMsg(201, QString(), vbNo);
        again->close();
    }
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [主治医]"), QStringList{"4"});
}

// A failing lookup or list is reported; the cell keeps the code it had and nothing is marked.
TEST_F(DoctorScreenTest, InstitutionFailuresAreReported)
{
    auto f = Open<frmDoctorData>();
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(g->EditCell(1, Cd));
    qobject_cast<QComboBox *>(g->Editor())->lineEdit()->setText("H002");
    Exec("DROP TABLE [受注先]");
    Msgs().ExpectMsg(901);
    g->FinishEdit(true);
    Msgs().Verify();
    EXPECT_EQ(Institution(g, 1), QStringList({"1", "H001", "北総合病院"}));
    Go(g, 2, Cd);
    EXPECT_EQ(g->TextMatrix(1, State), "");
    Msgs().ExpectMsg(901);
    EXPECT_FALSE(g->EditCell(2, Cd));
    Msgs().Verify();
    f->close(); // nothing changed: no question
    EXPECT_FALSE(f->isVisible());
}

// The screen with realistic data in display order and the institution list open.
TEST_F(DoctorScreenTest, ScreenWithTheInstitutionListOpen)
{
    Exec("DELETE FROM [主治医]");
    Exec("INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [有効Flg]) VALUES "
         "(5, 'H005', '札幌中央リハビリテーション病院', '20250101000005', 0), (6, 'H006', '西区こども発達センター', "
         "'20250101000006', 0)");
    Exec("INSERT INTO [主治医] ([主治医コード], [主治医], [順番], [受注先No], [有効Flg]) VALUES "
         "('D001', '伊藤 直樹', '20240401090000', 1, 0), ('D002', '渡辺 由美', '20240401090100', 2, 0),"
         "('D003', '中村 浩', '20240401090200', 5, 0), ('D004', '小林 誠', '20240401090300', 4, 0),"
         "('D005', '加藤 恵子', '20240401090400', 6, 0), ('D006', '吉田 亮', '20240401090500', 1, 0),"
         "('D007', '山本 大輔', '20240401090600', NULL, 0), ('D008', '佐々木 裕子', '20240401090700', 3, 1)");
    auto f = Open<frmDoctorData>();
    FlexGrid *g = GridOf(*f);
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Column(g, 3).first(), "D007");
    EXPECT_EQ(Column(g, 3).mid(7), QStringList({"D008", ""}));
    ASSERT_TRUE(Type(g, 9, 3, "D009"));
    ASSERT_TRUE(Type(g, 9, 4, "松本 陽子"));
    ASSERT_TRUE(g->EditCell(9, Cd));
    auto *cb = qobject_cast<QComboBox *>(g->Editor());
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(ScreenDriving::GrabWithOpenList(f.get(), cb).save(ArtifactPath("frmDoctorData.png")));
    g->FinishEdit(false);
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

} // namespace
