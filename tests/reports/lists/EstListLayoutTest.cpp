// The printed estimate list (repCsEstList) laid out from record sets of the data builder's
// columns: the creation line, the amounts with and without prices, the 保険 font by length, the
// dates as MM/DD, the double rule above each further 受注先 of a list sorted by it, the paging;
// the PDFs of the list fixture for people to look at, and the list printed on paper.
#include "ListLayoutFixture.h"
#include "support/app/RealPrint.h"
#include "support/TempProgramFolder.h"

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repCsEstList.h"

namespace {

// One record of the builder's columns; an empty sum or sort is written as no value.
struct Row {
    QString order, addr, custNm, estName, productCd, estSum, ins, pick, delv, sort;
};

Recordset ListRows(const std::vector<Row> &rows)
{
    Recordset rs;
    for (const char *n : {"Order", "Addr", "CustNm", "EstName", "ProductCd"})
        rs.AppendField(n, adVarWChar, 255);
    rs.AppendField("EstSum", adCurrency);
    for (const char *n : {"Ins", "PickPtnDate", "DelvFinDate", "Sort"})
        rs.AppendField(n, adVarWChar, 50);
    rs.Open();
    for (const Row &r : rows) {
        rs.AddNew();
        const QString values[] = {r.order,  r.addr, r.custNm, r.estName, r.productCd,
                                  r.estSum, r.ins,  r.pick,   r.delv,    r.sort};
        for (int c = 0; c < 10; ++c)
            if (!values[c].isEmpty())
                rs.Fields(c).SetValue(values[c]);
        rs.Update();
    }
    return rs;
}

// The twelve cells of a detail row, left to right.
const QStringList kCells = {"txtOrder", "txtAddr", "txtCustNm", "txtEstName", "txtProductCd",   "txtTmp",
                            "txtTmp2",  "Field4",  "Field3",    "txtIns",     "txtPickPtnDate", "txtDelvFinDate"};

class EstListLayoutTest : public ListLayoutFixture {
protected:
    // A working date apart from the computer's clock (2026/04/01), the list's page set-up as
    // the installed settings file has it.
    QByteArray IniText() const override { return DefaultIniText("2004/04/05") + "\n[repCsEstList]\nOrientation=2\n"; }
    // The report laid out from the rows.
    std::unique_ptr<repCsEstList> Laid(const Recordset &rs)
    {
        auto r = std::make_unique<repCsEstList>();
        r->SetRecordset(rs);
        EXPECT_TRUE(r->Run());
        return r;
    }
    // The text items of a cell on a page, one per row.
    static std::vector<const PageItem *> Cells(const Page &p, const QString &cell) { return p.ItemsOf(cell); }
    // The list fixture's estimates as the estimate list prints them.
    static Recordset FixtureRows(bool sortedByOrder, int16_t index)
    {
        QList<clsCsEstimate> ests;
        QList<clsCustomer> custs;
        QList<clsChart> charts;
        Recordset rs;
        clsReportManager().GetCsEstimateListData(
            ests, custs, charts, rs, QString(), sortedByOrder, index,
            sortedByOrder ? "[顧客カルテ].[受注先] ASC, [顧客見積情報].[見積ID] ASC" : QString());
        return rs;
    }
};

const std::vector<Row> kFiveRows = {
    {"北斗総合病院", "世田谷区桜新町1-2-3", "山田　太郎", "短下肢装具（プラスチック）", "AFO_1", "98450", "身体,自己",
     "2004/04/05", "2004/05/18", ""},
    {"北斗総合病院", "船橋市本町7-1-1ハイツ船橋202", "O'Neil　Mary", "頸椎装具", "", "0", "社保,自己負担", "", "", "0"},
    {"港南中央病院", "渋谷区渋谷2-15-1", "佐藤　健", "大腿義足（吸着式）", "", "980000", "労災,生保,交事", "2004/12/01",
     "", "1"},
    {"港南中央病院", "渋谷区渋谷2-15-1", "佐藤　健", "義足 ライナー交換", "", "-1", "", "", "", "0"},
    {"桜ヶ丘整形外科クリニック", "世田谷区桜新町1-2-3", "山田　花子", "歩行器", "", "", "後期", "2004/01/31",
     "2004/02/01", "1"},
};

// Each row as it prints: the creation line without leading zeros, the price (¥0 for 0, empty for
// -1 and for no amount), the 保険 font (8 pt up to 7 characters, 6 pt from 8, for that row only),
// the dates as MM/DD, the three unbound cells empty.
TEST_F(EstListLayoutTest, RowsAsTheyPrint)
{
    const auto r = Laid(ListRows(kFiveRows));
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2004年4月5日　作成"});
    EXPECT_EQ(p.TextsOf("lblTitle"), QStringList{"見積データ一覧"});
    EXPECT_EQ(p.TextsOf("txtPage"), QStringList{"1"});
    EXPECT_EQ(p.TextsOf("txtOrder"), (QStringList{"北斗総合病院", "北斗総合病院", "港南中央病院", "港南中央病院",
                                                  "桜ヶ丘整形外科クリニック"}));
    EXPECT_EQ(p.TextsOf("txtCustNm")[1], "O'Neil　Mary");
    EXPECT_EQ(p.TextsOf("txtAddr")[1], "船橋市本町7-1-1ハイツ船橋202");
    EXPECT_EQ(p.TextsOf("Field3"), (QStringList{"¥98,450", "¥0", "¥980,000", "", ""}));
    EXPECT_EQ(p.TextsOf("txtPickPtnDate"), (QStringList{"04/05", "", "12/01", "", "01/31"}));
    EXPECT_EQ(p.TextsOf("txtDelvFinDate"), (QStringList{"05/18", "", "", "", "02/01"}));
    for (const QString &unbound : QStringList{"txtTmp", "txtTmp2", "Field4"})
        EXPECT_EQ(p.TextsOf(unbound), (QStringList{"", "", "", "", ""})) << unbound.toStdString();

    const auto ins = Cells(p, "txtIns");
    ASSERT_EQ(ins.size(), 5u);
    const double sizes[] = {8, 8, 6, 8, 8}; // 5, 7, 8, 0 and 2 characters
    for (size_t i = 0; i < ins.size(); ++i)
        EXPECT_EQ(ins[i]->size, sizes[i]) << i;
    EXPECT_EQ(Cells(p, "Field3")[0]->halign, HAlign::Right);
    EXPECT_EQ(Cells(p, "txtPickPtnDate")[0]->halign, HAlign::Center);

    // A 受注先 wider than its cell is condensed to fit it rather than losing its last character.
    const auto orders = Cells(p, "txtOrder");
    EXPECT_EQ(orders[0]->condense, 1.0);
    EXPECT_LT(orders[4]->condense, 1.0);
}

// Sorted by 受注先 (A, A, B, B, C): a double rule above the first B and the first C, a dashed rule
// above the other rows (the first row too), on all twelve cells; the cells' other edges as designed.
// Sorted by another column (no marks), no double rule even where the 受注先 changes.
TEST_F(EstListLayoutTest, DoubleRuleAboveEachFurtherOrderingInstitution)
{
    const auto r = Laid(ListRows(kFiveRows));
    const Page &p = r->Pages().pages[0];
    const BorderStyle expected[] = {BorderStyle::Dashed, BorderStyle::Dashed, BorderStyle::Double, BorderStyle::Dashed,
                                    BorderStyle::Double};
    for (const QString &cell : kCells) {
        const auto items = Cells(p, cell);
        ASSERT_EQ(items.size(), 5u) << cell.toStdString();
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->border[EdgeTop], expected[i]) << cell.toStdString() << " row " << i;
            EXPECT_EQ(items[i]->border[EdgeLeft], BorderStyle::Solid);
            EXPECT_EQ(items[i]->border[EdgeBottom], BorderStyle::Solid);
            EXPECT_EQ(items[i]->border[EdgeRight], cell == "txtDelvFinDate" ? BorderStyle::Solid : BorderStyle::None);
        }
    }

    std::vector<Row> unsorted = kFiveRows;
    for (Row &row : unsorted)
        row.sort.clear();
    const auto plain = Laid(ListRows(unsorted));
    for (const QString &cell : kCells)
        for (const PageItem *item : Cells(plain->Pages().pages[0], cell))
            EXPECT_EQ(item->border[EdgeTop], BorderStyle::Dashed) << cell.toStdString();
}

// A long list runs over pages with the heading on each; an empty record set prints the heading
// alone. Everything lies on the A4 landscape sheet, which the installed settings file gives.
TEST_F(EstListLayoutTest, PagesAndTheEmptyList)
{
    WriteIni(ShippedIniText());
    std::vector<Row> many;
    for (int i = 1; i <= 40; ++i)
        many.push_back({"北斗総合病院", "世田谷区桜新町" + QString::number(i), "山田　太郎", "整形靴", "SHOE1",
                        QString::number(i * 1000), "身体", "2004/04/05", "", i > 1 ? "0" : ""});
    const auto r = Laid(ListRows(many));
    ASSERT_EQ(r->Pages().PageCount(), 2);
    const Page &p1 = r->Pages().pages[0], &p2 = r->Pages().pages[1];
    EXPECT_GT(p1.width, p1.height);
    const int first = int(p1.TextsOf("txtAddr").size());
    EXPECT_GE(first, 30);
    EXPECT_EQ(first + p2.TextsOf("txtAddr").size(), 40);
    EXPECT_EQ(p2.TextsOf("txtPage"), QStringList{"2"});
    EXPECT_EQ(p2.TextsOf("lblFixed3"), QStringList{"住所"});
    EXPECT_EQ(p2.TextsOf("txtAddr").front(), "世田谷区桜新町" + QString::number(first + 1));
    ExpectAllOnPaper(*r);

    const auto empty = Laid(ListRows({}));
    ASSERT_EQ(empty->Pages().PageCount(), 1);
    EXPECT_EQ(empty->Pages().pages[0].TextsOf("lblFixed2"), QStringList{"受注先"});
    EXPECT_TRUE(empty->Pages().pages[0].TextsOf("txtOrder").isEmpty());
}

// The list fixture as the estimate list prints it, sorted by 受注先 with amounts and without: PDFs
// for people to look at.
TEST_F(EstListLayoutTest, FixtureListAsPdf)
{
    const auto withAmounts = Laid(FixtureRows(true, 0));
    const Page &p = withAmounts->Pages().pages[0];
    EXPECT_EQ(p.TextsOf("txtOrder").size(), 25);
    EXPECT_TRUE(p.TextsOf("Field3").contains("¥980,000"));
    EXPECT_TRUE(withAmounts->SavePdf(ArtifactPath("repCsEstList.pdf")));

    const auto without = Laid(FixtureRows(true, 2));
    for (const QString &price : without->Pages().pages[0].TextsOf("Field3"))
        EXPECT_EQ(price, "");
    EXPECT_EQ(without->Pages().pages[0].TextsOf("txtEstName"), p.TextsOf("txtEstName"));
    EXPECT_TRUE(without->SavePdf(ArtifactPath("repCsEstList_without_amounts.pdf")));
}

TEST_F(EstListLayoutTest, ListOnPaper)
{
    InstallReportHooks();
    ExpectPrintsOnPaper<repCsEstList>(FixtureRows(true, 0),
                                      {"見積データ一覧", "2004年4月5日", "¥980,000", "桜ヶ丘整形外科クリニック"},
                                      {"Orientation=2"});
}

} // namespace
