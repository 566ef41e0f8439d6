// The record picker and ShowSelectList: listing a record set, the template and customer lists,
// confirming, sorting, 見積詳細, and the single-record shortcut.
#include "core/basCommon.h"
#include "core/basMain.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"
#include "support/app/AppFixture.h"
#include "ui/basControlUtil.h"
#include "ui/frmSelectList.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Describes one field for MakeSet. The picker takes its column widths from the size: in an
// ordinary list size 12 gives at least 1200 twips, and size 50 already meets the cap of 2400.
struct Col {
    QString name;
    int type;
    int size;
};

// An in-memory record set; a row's null cells are written as "<null>".
Recordset MakeSet(const QList<Col> &cols, const QList<QStringList> &rows)
{
    // Cells are set by position, so a row's values must follow the order of cols. A shorter row
    // leaves its last fields unset; a longer one would ask for a field that was not appended.
    Recordset rs;
    for (const Col &c : cols)
        rs.AppendField(c.name, c.type, c.size);
    rs.Open();
    for (const QStringList &row : rows) {
        rs.AddNew();
        for (int i = 0; i < row.size(); ++i) {
            if (row[i] == QStringLiteral("<null>"))
                rs.Fields(i).SetNull();
            else
                rs.Fields(i).SetValue(row[i]);
        }
        rs.Update();
    }
    // Goes back to the first record for whoever reads the set next. This also runs when no row was
    // added, as ShowSelectListOutcomes asks for an empty set.
    rs.MoveFirst();
    return rs;
}

// The template-estimate pick list's fields.
Recordset MasterSet(const QString &adultPrice)
{
    // In the grid these fields start at column 1, because column 0 holds the row number: 大人価格 is
    // field 5 here and column 6 in the tests. Its null in the second row serves the check for an
    // empty price cell.
    return MakeSet({{QStringLiteral("製品ID"), adVarWChar, 12},
                    {QStringLiteral("製品コード"), adVarWChar, 12},
                    {QStringLiteral("製品名称"), adVarWChar, 50},
                    {QStringLiteral("小人価格"), adCurrency, 8},
                    {QStringLiteral("中人価格"), adCurrency, 8},
                    {QStringLiteral("大人価格"), adCurrency, 8}},
                   {{QStringLiteral("1"), QStringLiteral("M-001"), QStringLiteral("長下肢装具"), QStringLiteral("50"),
                     QStringLiteral("70"), adultPrice},
                    {QStringLiteral("2"), QStringLiteral("M-002"), QStringLiteral("短下肢装具"), QStringLiteral("1"),
                     QStringLiteral("2"), QStringLiteral("<null>")}});
}

Recordset CustomerSet()
{
    // The records are out of order on purpose (3, 1, 2), so a sort by 顧客番号 visibly moves them. The
    // birth dates cover an older era, a null, and 2019/05/01, the first day of 令和.
    return MakeSet({{QStringLiteral("顧客ID"), adVarWChar, 12},
                    {QStringLiteral("顧客枝番"), adSmallInt, 2},
                    {QStringLiteral("顧客番号"), adVarWChar, 12},
                    {QStringLiteral("氏名"), adVarWChar, 60},
                    {QStringLiteral("生年月日"), adDate, 8}},
                   {{QStringLiteral("000000000003"), QStringLiteral("0"), QStringLiteral("2025-0003"),
                     QStringLiteral("山田　太郎"), QStringLiteral("1950/03/04")},
                    {QStringLiteral("000000000001"), QStringLiteral("1"), QStringLiteral("2025-0001"),
                     QStringLiteral("佐藤　花子"), QStringLiteral("<null>")},
                    {QStringLiteral("000000000002"), QStringLiteral("0"), QStringLiteral("2025-0002"),
                     QStringLiteral("鈴木　一郎"), QStringLiteral("2019/05/01")}});
}

class PickerTest : public AppFixture {
protected:
    void TearDown() override
    {
        // The opener is static and outlives the picker and the test that set it. One of the tests
        // installs a lambda holding its own locals by reference, which must not be reachable once
        // that test has returned.
        frmSelectList::SetEstimateDetailOpener({});
        AppFixture::TearDown();
    }
    // Stores the rate as text, so a value that is no number can be put there too. Call it before
    // Load: the picker works out the taxed price while it fills the list.
    void SetTaxRate(const QString &rate)
    {
        Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '") + rate +
                        QStringLiteral("' WHERE [No] = 2"));
    }
    static void DoubleClickCell(FlexGrid *g, int row, int col)
    {
        QRect r;
        if (row == 0)
            r = QRect(g->horizontalHeader()->sectionViewportPosition(col), 0, g->horizontalHeader()->sectionSize(col),
                      g->horizontalHeader()->height());
        // Row 0 is drawn by the header view and the other rows by the grid itself. Both are scroll
        // areas that take mouse events on their viewport, so the click is sent there and not to
        // the widget.
        QWidget *target = row == 0 ? g->horizontalHeader()->viewport() : g->viewport();
        // Grid rows and columns count the fixed ones, the model's do not. With one fixed row, grid
        // row 2 is model row 1.
        if (row > 0)
            r = g->visualRect(g->model()->index(row - g->FixedRows(), col - g->FixedCols()));
        QTest::mouseDClick(target, Qt::LeftButton, {}, r.center());
    }
};

TEST_F(PickerTest, ListsEveryRecordWithCountNumbersAndEraDates)
{
    QList<QStringList> rows;
    // More than a thousand records, to tell the two number formats apart: the count label groups
    // digits (1,234件), while the row number in column 0 stays plain (1234).
    for (int i = 1; i <= 1234; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("名前%1").arg(i)};
    frmSelectList f;
    f.SetTblName(QStringLiteral("受注先"));
    f.SetRecordset(
        MakeSet({{QStringLiteral("受注先No"), adInteger, 4}, {QStringLiteral("受注先名  "), adVarWChar, 50}}, rows));
    f.SetHideCols(1);
    f.Load();
    ASSERT_TRUE(f.Loaded());
    // Cancel is true from the start and turns false only when a row is confirmed, so a picker
    // closed in any other way counts as cancelled.
    EXPECT_TRUE(f.Cancel());
    EXPECT_EQ(f.Label_Title->text(), QStringLiteral("受注先 選択"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("マスタ選択"));
    EXPECT_EQ(f.lblRecCnt->text(), QStringLiteral("1,234件"));
    EXPECT_EQ(f.flxData->Rows(), 1235);
    EXPECT_EQ(f.flxData->TextMatrix(0, 0), QStringLiteral("No"));
    EXPECT_EQ(f.flxData->TextMatrix(0, 2), QStringLiteral("受注先名")); // trailing blanks dropped
    EXPECT_EQ(f.flxData->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(f.flxData->TextMatrix(1234, 0), QStringLiteral("1234"));
    EXPECT_TRUE(f.flxData->ColHidden(1));
    EXPECT_EQ(f.flxData->ColWidth(2), 2400); // size 50 x 100 twips, capped
    // The picker has not been shown yet, so isVisible would be false for every child; isVisibleTo
    // tells whether the button would appear along with the window.
    EXPECT_FALSE(f.cbEstDetail->isVisibleTo(&f));

    // Start-up installs the estimate list's opener; without one 見積詳細 cannot be pressed.
    EXPECT_TRUE(frmSelectList::HasEstimateDetailOpener());
    // Cleared before the next picker loads, which then has the button on view for 顧客 but disabled.
    frmSelectList::SetEstimateDetailOpener({});
    frmSelectList c;
    c.SetTblName(QStringLiteral("顧客"));
    c.SetRecordset(CustomerSet());
    c.SetHideCols(2);
    c.Load();
    ASSERT_TRUE(c.Loaded());
    // The three dates are a normal one, a null that must give an empty cell instead of some
    // default date, and one that has to fall into the new era.
    EXPECT_EQ(c.flxData->TextMatrix(1, 5), FormatWareki(QStringLiteral("1950/03/04"), QStringLiteral("ggge年m月d日")));
    EXPECT_EQ(c.flxData->TextMatrix(2, 5), QString());
    EXPECT_TRUE(c.flxData->TextMatrix(3, 5).startsWith(QStringLiteral("令和")))
        << c.flxData->TextMatrix(3, 5).toStdString();
    EXPECT_GE(c.flxData->ColWidth(3), 1200); // size 12 gives at least 1200 twips
    EXPECT_TRUE(c.cbEstDetail->isVisibleTo(&c));
    EXPECT_FALSE(c.cbEstDetail->isEnabled());
}

TEST_F(PickerTest, TemplateListShowsTheAdultPriceWithTax)
{
    // The tax is added and the fraction dropped: 95 at 10% is 104.5 and shows 104, 99 at 8% is
    // 106.92 and shows 106, where rounding would give 107. A rate that is not a number adds no
    // tax, so 1000 stays 1000.
    const struct {
        const char *rate;
        const char *price;
        const char *shown;
    } cases[] = {{"10", "95", "104"}, {"8", "99", "106"}, {"10", "0", "0"}, {"abc", "1000", "1000"}};
    for (const auto &c : cases) {
        SetTaxRate(QString::fromUtf8(c.rate));
        frmSelectList f;
        f.SetTblName(QStringLiteral("製作マスタ"));
        f.SetRecordset(MasterSet(QString::fromUtf8(c.price)));
        f.SetHideCols(1);
        f.Load();
        ASSERT_TRUE(f.Loaded());
        EXPECT_EQ(f.flxData->TextMatrix(1, 6), QString::fromUtf8(c.shown)) << c.rate << " " << c.price;
        EXPECT_EQ(f.flxData->TextMatrix(2, 6), QString()); // no adult price: an empty cell
        // SetHideCols(1) accounts for column 1 only; the two smaller price columns are hidden
        // because this is the template list.
        EXPECT_TRUE(f.flxData->ColHidden(4));
        EXPECT_TRUE(f.flxData->ColHidden(5));
        EXPECT_FALSE(f.flxData->ColHidden(6));
        // The name field has size 50, which an ordinary list caps at 2400 twips; the template list
        // gives it a width of its own.
        EXPECT_EQ(f.flxData->ColWidth(3), 4500);
    }
    // in another list the column shows what is stored
    frmSelectList other;
    // The same fields under another table name: tax and hidden price columns depend on the name
    // given to SetTblName, not on the field names.
    other.SetTblName(QStringLiteral("請求先"));
    other.SetRecordset(MasterSet(QStringLiteral("95")));
    other.Load();
    EXPECT_EQ(other.flxData->TextMatrix(1, 6), QStringLiteral("95"));
    EXPECT_FALSE(other.flxData->ColHidden(4));
}

TEST_F(PickerTest, LoadingFailureIsReportedAndNothingShows)
{
    // The template list needs the tax rate from this table, so dropping it makes Load fail. Each
    // failing load reports once, which is why message 901 is expected again before ShowSelectList.
    Conn()->Execute(QStringLiteral("DROP TABLE [システム設定]"));
    Msgs().ExpectMsg(901);
    frmSelectList f;
    f.SetTblName(QStringLiteral("製作マスタ"));
    f.SetRecordset(MasterSet(QStringLiteral("95")));
    f.Load();
    EXPECT_FALSE(f.Loaded());
    // ShowSelectList shows nothing then and reports nothing picked
    Msgs().ExpectMsg(901);
    QStringList values;
    bool cancel = false;
    QString estId;
    // The result is true even though nothing could be picked: it says that there were records, and
    // cancel says whether one was chosen.
    EXPECT_TRUE(
        ShowSelectList(QStringLiteral("製作マスタ"), MasterSet(QStringLiteral("95")), values, cancel, estId, 1));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(PickerTest, ConfirmingSortingAndHiddenColumns)
{
    frmSelectList f;
    f.SetTblName(QStringLiteral("顧客カルテ"));
    f.SetRecordset(CustomerSet());
    f.SetHideCols(2);
    f.Load();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // a double click on the header confirms nothing
    DoubleClickCell(f.flxData, 0, 4);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Cancel());

    // sort by 顧客番号 ascending: the numbers run 1, 2, 3 from the top again
    f.flxData->horizontalHeader()->sectionClicked(3 - f.flxData->FixedCols());
    EXPECT_EQ(f.flxData->TextMatrix(1, 3), QStringLiteral("2025-0001"));
    // The numbers belong to the place and not to the record: 2025-0003 was row 1 before the sort
    // and is row 3 now.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(f.flxData->TextMatrix(r, 0), QString::number(r));
    EXPECT_EQ(f.flxData->TextMatrix(0, 3), QStringLiteral("顧客番号 ▲"));
    // Counts the sort marks over all headings but the number column, so a mark left behind on
    // another column would show up here.
    int marks = 0;
    for (int c = 1; c < f.flxData->Cols(); ++c)
        marks += f.flxData->TextMatrix(0, c).contains(QStringLiteral("▲")) ? 1 : 0;
    EXPECT_EQ(marks, 1);

    // After the sort row 2 holds 2025-0002, which was the third record of the set. A confirm that
    // still went by the original order would return 2025-0001.
    f.flxData->SetRow(2);
    DoubleClickCell(f.flxData, 2, 4);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Cancel());
    QStringList values;
    // The values cover the two hidden columns as well, leave out the row number, and give the date
    // as the grid shows it, in era form.
    f.Selected(values);
    EXPECT_EQ(values, (QStringList{QStringLiteral("000000000002"), QStringLiteral("0"), QStringLiteral("2025-0002"),
                                   QStringLiteral("鈴木　一郎"), f.flxData->TextMatrix(2, 5)}));
}

TEST_F(PickerTest, CloseAndEscapeCancel)
{
    for (int how = 0; how < 2; ++how) {
        frmSelectList f;
        f.SetTblName(QStringLiteral("受注先"));
        f.SetRecordset(CustomerSet());
        f.Load();
        f.show();
        // A row is made current first, so the test shows that leaving by the button or by Escape
        // cancels even with a row marked.
        f.flxData->SetRow(1);
        if (how == 0)
            f.cbClose->click();
        else
            QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(f.Cancel());
        EXPECT_EQ(f.EstId(), QString());
    }
}

TEST_F(PickerTest, EstimateDetailTakesTheNamesFromTheOpener)
{
    QStringList asked;
    bool pick = false;
    // Both locals are held by reference: setting pick later changes what the installed opener
    // answers, and asked collects the names from each click.
    frmSelectList::SetEstimateDetailOpener([&](QWidget *, const QString &n1, const QString &n2, QString &estId) {
        asked << n1 + QLatin1Char('/') + n2;
        if (pick)
            estId = QStringLiteral("000000000123");
        return pick;
    });
    frmSelectList f;
    f.SetTblName(QStringLiteral("顧客"));
    f.SetRecordset(CustomerSet());
    f.SetHideCols(2);
    f.SetCustName1(QStringLiteral("山田"));
    f.SetCustName2(QStringLiteral("太郎"));
    f.Load();
    f.show();
    ASSERT_TRUE(f.cbEstDetail->isEnabled());

    // cancelled in the estimate list: the picker stays as it was
    f.cbEstDetail->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.EstId(), QString());

    pick = true;
    f.cbEstDetail->click();
    EXPECT_FALSE(f.isVisible());
    // No customer row was confirmed, so Cancel stays true although the picker closed with a
    // result; that result is in EstId.
    EXPECT_TRUE(f.Cancel());
    EXPECT_EQ(f.EstId(), QStringLiteral("000000000123"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("山田/太郎"), QStringLiteral("山田/太郎")}));
}

TEST_F(PickerTest, WindowSizeLimits)
{
    // a narrow list opens at the smallest width; a wide one at no more than 11900 twips
    frmSelectList narrow;
    narrow.SetTblName(QStringLiteral("郵便番号"));
    narrow.SetRecordset(
        MakeSet({{QStringLiteral("No"), adInteger, 4}}, {{QStringLiteral("1")}, {QStringLiteral("2")}}));
    narrow.Load();
    // At 15 twips a pixel, 6500 twips are 433.3 pixels; cut to 433 they read back as 6495. The
    // height limit of 4995 is 333 pixels in the same way.
    EXPECT_EQ(WidgetKit::PxToTwips(narrow.width()), 6495); // 6500 twips in whole pixels
    // The smallest size must also hold against a later resize, not just when the window opens.
    narrow.resize(10, 10);
    EXPECT_GE(WidgetKit::PxToTwips(narrow.width()), 6495);
    EXPECT_GE(WidgetKit::PxToTwips(narrow.height()), 4995);

    QList<Col> cols;
    QStringList row;
    // Eight columns at the 2400 twips cap would need 19200 twips, far more than the window may
    // take, so the upper limit is what decides the width.
    for (int i = 0; i < 8; ++i) {
        cols << Col{QStringLiteral("項目%1").arg(i), adVarWChar, 100};
        row << QStringLiteral("x");
    }
    frmSelectList wide;
    wide.SetTblName(QStringLiteral("受注先"));
    wide.SetRecordset(MakeSet(cols, {row, row}));
    wide.Load();
    EXPECT_LE(WidgetKit::PxToTwips(wide.width()), 11900);
    // 11900 twips cut to whole pixels are 793 pixels, or 11895 twips; the lower bound leaves room
    // for one pixel less.
    EXPECT_GE(WidgetKit::PxToTwips(wide.width()), 11880);
}

TEST_F(PickerTest, ShowSelectListOutcomes)
{
    // The same three variables run through all the calls below, so the order of the steps matters.
    // The marker texts show which outputs a call leaves alone.
    QStringList values{QStringLiteral("untouched")};
    bool cancel = false;
    QString estId = QStringLiteral("untouched");

    // nothing to pick: an empty set and no set at all
    EXPECT_FALSE(ShowSelectList(QStringLiteral("受注先"), MakeSet({{QStringLiteral("a"), adVarWChar, 5}}, {}), values,
                                cancel, estId));
    EXPECT_TRUE(cancel);
    // A set that was never opened is treated like an empty one: the result is false, cancel is
    // set, and values and estId keep what they held.
    EXPECT_FALSE(ShowSelectList(QStringLiteral("受注先"), Recordset(), values, cancel, estId));
    EXPECT_EQ(values, QStringList{QStringLiteral("untouched")});
    EXPECT_EQ(estId, QStringLiteral("untouched"));

    // one record: its stored values without the picker (no era date, no tax)
    Recordset one =
        MakeSet({{QStringLiteral("ID"), adVarWChar, 12},
                 {QStringLiteral("日付"), adDate, 8},
                 {QStringLiteral("大人価格"), adCurrency, 8},
                 {QStringLiteral("空"), adVarWChar, 5}},
                {{QStringLiteral("7"), QStringLiteral("2019/05/01"), QStringLiteral("95"), QStringLiteral("<null>")}});
    // The table name is the one that adds tax in the picker, yet the price comes back as 95: the
    // shortcut skips all display formatting. The null field becomes an empty string.
    EXPECT_TRUE(ShowSelectList(QStringLiteral("製作マスタ"), one, values, cancel, estId));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(values,
              (QStringList{QStringLiteral("7"), QStringLiteral("2019/05/01"), QStringLiteral("95"), QString()}));
    EXPECT_EQ(estId, QStringLiteral("untouched"));

    // forced: the picker shows; closing it picks nothing
    Msgs().ExpectModal(QStringLiteral("frmSelectList"), [](QDialog *d) {
        auto *f = static_cast<frmSelectList *>(d);
        // One heading row and the single record, which the call before had already read from the
        // same set.
        EXPECT_EQ(f->flxData->Rows(), 2);
        f->cbClose->click();
        return int(QDialog::Rejected);
    });
    estId.clear();
    EXPECT_TRUE(ShowSelectList(QStringLiteral("受注先"), one, values, cancel, estId, 0, true));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(estId, QString());

    // several records: the row the user confirms comes back as shown
    Msgs().ExpectModal(QStringLiteral("frmSelectList"), [](QDialog *d) {
        auto *f = static_cast<frmSelectList *>(d);
        // Row 3 is 鈴木's record in the order of the set. The names handed to ShowSelectList do not
        // narrow the list, or there would be no third row to choose.
        f->flxData->SetRow(3);
        f->cbSelect->click();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ShowSelectList(QStringLiteral("顧客"), CustomerSet(), values, cancel, estId, 2, false,
                               QStringLiteral("鈴木"), QStringLiteral("一郎")));
    EXPECT_FALSE(cancel);
    // All five fields come back although two columns are hidden, so callers can take the ID from
    // the first value.
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[0], QStringLiteral("000000000002"));
    EXPECT_TRUE(values[4].startsWith(QStringLiteral("令和")));

    // the customer pick that ends in an estimate
    frmSelectList::SetEstimateDetailOpener([](QWidget *, const QString &n1, const QString &n2, QString &id) {
        EXPECT_EQ(n1, QStringLiteral("鈴木"));
        EXPECT_EQ(n2, QStringLiteral("一郎"));
        id = QStringLiteral("000000000555");
        return true;
    });
    Msgs().ExpectModal(QStringLiteral("frmSelectList"), [](QDialog *d) {
        static_cast<frmSelectList *>(d)->cbEstDetail->click();
        return int(QDialog::Rejected);
    });
    // Refilled so the check at the end can tell values left alone from values cleared.
    values = QStringList{QStringLiteral("before")};
    EXPECT_TRUE(ShowSelectList(QStringLiteral("顧客"), CustomerSet(), values, cancel, estId, 2, true,
                               QStringLiteral("鈴木"), QStringLiteral("一郎")));
    EXPECT_TRUE(cancel);
    // Cancel is true here as well, so a caller has to look at estId before it takes a cancelled
    // pick to mean that nothing came back.
    EXPECT_EQ(estId, QStringLiteral("000000000555"));
    EXPECT_EQ(values, QStringList{QStringLiteral("before")});
}

TEST_F(PickerTest, ScreenShot)
{
    // Fixes the rate so the picture always shows the same prices: 125400 with 10% tax reads
    // 137940.
    SetTaxRate(QStringLiteral("10"));
    Recordset rs = MakeSet({{QStringLiteral("製品ID"), adVarWChar, 12},
                            {QStringLiteral("製品コード"), adVarWChar, 12},
                            {QStringLiteral("製品名称"), adVarWChar, 50},
                            {QStringLiteral("小人価格"), adCurrency, 8},
                            {QStringLiteral("中人価格"), adCurrency, 8},
                            {QStringLiteral("大人価格"), adCurrency, 8}},
                           {{"1", "A-0101", "長下肢装具（両側支柱）", "98000", "112000", "125400"},
                            {"2", "A-0102", "短下肢装具（片側支柱）", "41000", "46500", "52300"},
                            {"3", "B-0201", "膝装具（硬性）", "38500", "43000", "47800"},
                            {"4", "C-0301", "大腿義足（吸着式ソケット）", "0", "0", "486000"},
                            {"5", "C-0302", "下腿義足（PTBソケット）", "0", "0", "312500"},
                            {"6", "D-0401", "体幹装具（軟性コルセット）", "22000", "26000", "29400"}});
    frmSelectList f;
    f.SetTblName(QStringLiteral("製作マスタ"));
    f.SetRecordset(rs);
    f.SetHideCols(1);
    f.Load();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.flxData->SetRow(2);
    // Only the saving is checked, not the look of the picture. Row 2 was made current beforehand
    // so that the image includes a marked row.
    EXPECT_TRUE(f.grab().save(ArtifactPath(QStringLiteral("frmSelectList.png"))));

    frmSelectList c;
    c.SetTblName(QStringLiteral("顧客"));
    c.SetRecordset(CustomerSet());
    c.SetHideCols(2);
    c.Load();
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    EXPECT_TRUE(c.grab().save(ArtifactPath(QStringLiteral("frmSelectList_customer.png"))));
}

} // namespace
