// The report data builder's frame (errors, era dates, print options, tax) and its two template
// members: the document rows of a template and the rows of the template list.
#include "support/app/PriceFixture.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"
#include "support/app/StoreChecks.h"
#include "templates/TemplateSeed.h"

namespace {

// The builder's shared private routines, opened for the tests.
class Probe : public clsReportManager {
public:
    using clsReportManager::CalcTax;
    using clsReportManager::FormatEraDate;
    using clsReportManager::GetPrintOptions;
};

const QStringList kDocColumns{"ProductId", "ProductCd", "ProductNm",  "Elmt",        "Item",    "PickKbn",  "Name",
                              "PickStyle", "Materials", "PartsForm",  "MakerNm",     "PartsCd", "SumTitle", "Suryo",
                              "Unit",      "Price",     "PriceSmall", "PriceMiddle", "PriceBig"};

class TemplateRowsTest : public PriceFixture {
protected:
    void SetUp() override
    {
        PriceFixture::SetUp();
        SetSetting(2, "8");
    }
    void SetSetting(int no, const QString &value)
    {
        Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = %2").arg(value).arg(no));
    }
    QList<QStringList> DocRows(const QString &where, const QStringList &columns = kDocColumns,
                               const QString &order = QString())
    {
        Recordset rs;
        clsReportManager().GetMstEstimateData(where, rs, order);
        return RecordsetRows(rs, columns);
    }
};

// One row of the document: the template's three columns, then the line columns.
QStringList Doc(const QStringList &line, const QStringList &totals = {"377500", "384800", "389000"})
{
    return QStringList{"00000001", "L-100", "長下肢装具・大腿義足セット"} + line + totals;
}

TEST_F(TemplateRowsTest, DocumentRowsOfATwoItemTemplateColumnByColumn)
{
    TemplateSeed::ProductTemplate(Conn());
    const QString e;
    //                 Elmt        Item        PickKbn       Name          Style   Materials  Form   Maker  Code  SumTitle  Suryo Unit Price
    const QList<QStringList> expected{
        Doc({"基本価格", "下肢装具", "長下肢装具", "長下肢装具", "採型", e, e, e, e, e, "1", "60000", "60000"}),
        Doc({"加算", e, e, e, e, "膝継手（遊動式）", e, e, e, e, "1", "12000", "12000"}),
        Doc({"支柱", e, e, e, e, "両側金属支柱", e, e, e, e, "2", "20000", "40000"}),
        Doc({"半月", e, e, e, e, "金属", e, e, e, e, "1", "5000", "5000"}),
        Doc({"基本価格", "殻構造義足", "大腿義足", "大腿義足", e, e, e, e, e, e, "1", "150000", "150000"}),
        Doc({"ソケット", e, e, e, e, "熱硬化性樹脂", e, e, e, e, "1", "40000", "40000"}),
        Doc({e, e, e, e, e, e, e, e, e, "小　　　計", "0", "0", "307000"}),
        Doc({"完成用部品", e, e, e, e, e, e, e, e, e, "0", "0", "0"}),
        Doc({"足継手", e, e, e, e, e, "遊動", "サンプル製作所", "A-1", e, "2", "6000", "12000"}),
        Doc({"膝継手", e, e, e, e, e, "単軸", "架空工業", "K-100", e, "1", "50000", "50000"}),
        Doc({"足部", e, e, e, e, e, "SACH足", "サンプル製作所", e, e, "1", "20000", "20000"}),
        Doc({e, e, e, e, e, e, e, e, e, "小　　　計", "0", "0", "82000"}),
        // Tax of 389000 at 8 %; on the grand total each class total has the tax of its own price.
        Doc({e, e, e, e, e, e, e, e, e, "消費税相当額", "0", "0", "31120"}),
        Doc({e, e, e, e, e, e, e, e, e, "合　　　計", "0", "0", "420120"}, {"407700", "415584", "420120"}),
    };
    const QList<QStringList> rows = DocRows("[製品ID] = '00000001'");
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;

    // The set comes back on its last row, with the columns' types and sizes.
    Recordset rs;
    clsReportManager().GetMstEstimateData(QString(), rs);
    EXPECT_EQ(rs.AbsolutePosition(), rs.RecordCount() - 1);
    ASSERT_EQ(rs.FieldCount(), kDocColumns.size());
    // Texts as wide as the stored columns that fill them.
    const int sizes[] = {12, 12, 50, 100, 40, 100, 100, 50, 100, 100, 50, 30, 10};
    for (int c = 0; c < rs.FieldCount(); ++c) {
        EXPECT_EQ(rs.FieldAt(c).Name, kDocColumns[c]);
        if (c < 13) {
            EXPECT_EQ(rs.FieldAt(c).Type, adVarWChar);
            EXPECT_EQ(rs.FieldAt(c).DefinedSize, sizes[c]);
        } else {
            EXPECT_EQ(rs.FieldAt(c).Type, c == 13 ? adInteger : adCurrency) << c;
        }
    }
}

TEST_F(TemplateRowsTest, LineKindsAndTheirEdgeCases)
{
    Connection *c = Conn();
    // A wheelchair, an orthosis with a lone full-width asterisk as 名称 and a 採型採寸 code no
    // code list has, and one whose 名称 only contains an asterisk.
    TemplateSeed::Header(c, "00000002", "W-1", "車椅子", "100", "100", "100");
    TemplateSeed::Item(c, "00000002", 1, "車椅子", "普通型", "普通型", "標準", "1");
    TemplateSeed::Item(c, "00000002", 2, "下肢装具", "＊", "＊", "両側支柱", "9");
    TemplateSeed::Item(c, "00000002", 3, "下肢装具", "短下肢装具", "短下肢*装具", "*", "2");
    TemplateSeed::Mk(c, "00000002", 1, 1, "基本価格", "レディメイド", "1", "72000", "80000", "80000");
    TemplateSeed::Mk(c, "00000002", 2, 1, "基本価格", "", "2", "1001", "1001", "1001");
    TemplateSeed::Mk(c, "00000002", 2, 2, "支柱", "両側金属支柱", "3", "1000", "1000", "1000");
    TemplateSeed::Mk(c, "00000002", 3, 1, "基本価格", "", "0", "0", "0", "0");
    TemplateSeed::Mk(c, "00000002", 3, 2, "足部", "足部覆い", "", "500", "500", "500");
    TemplateSeed::Cp(c, "00000002", 1, 1, "ブレーキ", "＊", "見本機器", "B-1", "0", "0");
    const QStringList cols{"Elmt", "Item", "PickKbn", "Name", "PickStyle", "Materials", "PartsForm", "Suryo", "Unit"};
    const QString e;
    EXPECT_EQ(DocRows("[製品ID] = '00000002'", cols),
              (QList<QStringList>{
                  // the wheelchair's base price names its material under 採型区分, nothing more
                  {"基本価格", "車椅子", "レディメイド", e, e, e, e, "1", "80000"},
                  // asterisks alone print nothing; a code without a code-list row no 採型採寸;
                  // 1001 / 2 = 500.5 goes to the even 500
                  {"基本価格", "下肢装具", e, e, e, e, e, "2", "500"},
                  // an element other than the base price never names its item
                  {"支柱", e, e, e, e, "両側金属支柱", e, "3", "333"},
                  {"基本価格", "下肢装具", "短下肢装具", "短下肢*装具", "採寸", e, e, "0", "0"},
                  // a line stored without a quantity prints 0 and no unit price
                  {"足部", e, e, e, e, "足部覆い", e, "0", "0"},
                  {e, e, e, e, e, e, e, "0", "0"},
                  {"完成用部品", e, e, e, e, e, e, "0", "0"},
                  {"ブレーキ", e, e, e, e, e, e, "0", "0"},
                  {e, e, e, e, e, e, e, "0", "0"},
                  {e, e, e, e, e, e, e, "0", "0"},
                  {e, e, e, e, e, e, e, "0", "0"},
              }));
}

TEST_F(TemplateRowsTest, SumsTaxAndTemplatesWithoutLinesOfAKind)
{
    Connection *c = Conn();
    // Elements 10,000 and parts 2,345 at 8 %: tax 987, total 13,332.
    TemplateSeed::Header(c, "00000003", "A-2", "部品あり", "12000", "12200", "12345");
    TemplateSeed::Mk(c, "00000003", 1, 1, "ソケット", "熱可塑性樹脂", "1", "9000", "9500", "10000");
    TemplateSeed::Cp(c, "00000003", 1, 1, "足部", "SACH足", "サンプル製作所", "", "1", "2345");
    // No element lines; then no part lines.
    TemplateSeed::Header(c, "00000004", "A-1", "部品だけ", "500", "500", "500");
    TemplateSeed::Cp(c, "00000004", 1, 1, "足部", "SACH足", "サンプル製作所", "", "1", "500");
    TemplateSeed::Header(c, "00000005", "A-3", "要素だけ", "700", "700", "700");
    TemplateSeed::Mk(c, "00000005", 1, 1, "ソケット", "熱可塑性樹脂", "1", "700", "700", "700");

    const QStringList cols{"ProductCd", "Elmt", "SumTitle", "Price", "PriceBig"};
    const QString e;
    EXPECT_EQ(DocRows(QString(), cols),
              (QList<QStringList>{
                  {"A-1", e, "小　　　計", "0", "500"},       {"A-1", "完成用部品", e, "0", "500"},
                  {"A-1", "足部", e, "500", "500"},           {"A-1", e, "小　　　計", "500", "500"},
                  {"A-1", e, "消費税相当額", "40", "500"},    {"A-1", e, "合　　　計", "540", "540"},
                  {"A-2", "ソケット", e, "10000", "12345"},   {"A-2", e, "小　　　計", "10000", "12345"},
                  {"A-2", "完成用部品", e, "0", "12345"},     {"A-2", "足部", e, "2345", "12345"},
                  {"A-2", e, "小　　　計", "2345", "12345"},  {"A-2", e, "消費税相当額", "987", "12345"},
                  {"A-2", e, "合　　　計", "13332", "13332"}, {"A-3", "ソケット", e, "700", "700"},
                  {"A-3", e, "小　　　計", "700", "700"},     {"A-3", "完成用部品", e, "0", "700"},
                  {"A-3", e, "小　　　計", "0", "700"},       {"A-3", e, "消費税相当額", "56", "700"},
                  {"A-3", e, "合　　　計", "756", "756"},
              }));

    // The order text decides the order of the templates; a missing rate is no tax at all.
    Conn()->Execute("DELETE FROM [システム設定] WHERE [No] = 2");
    const QList<QStringList> byName = DocRows(QString(), {"ProductCd", "SumTitle", "Price"}, "[製品名称] DESC");
    EXPECT_EQ(byName.first().first(), "A-1");
    EXPECT_EQ(byName.last(), (QStringList{"A-3", "合　　　計", "700"}));
    // A condition that selects nothing gives an open, empty set.
    Recordset none;
    clsReportManager().GetMstEstimateData("[製品コード] = 'none'", none);
    EXPECT_TRUE(none.IsOpen());
    EXPECT_EQ(none.RecordCount(), 0);
}

TEST_F(TemplateRowsTest, TextsAsLongAsTheirStoredColumnsPrint)
{
    // Every text of a template at the full width of its stored column: a maker name longer
    // than 16 characters or a 名称 longer than 20 once stopped the whole print.
    Connection *c = Conn();
    auto wide = [&](const QString &table, const QString &column) {
        for (const ColumnInfo &info : c->Columns(table))
            if (info.Name == column)
                return QString(info.DefinedSize, QChar(u'幅'));
        ADD_FAILURE() << column.toStdString();
        return QString();
    };
    const QString head = "マスタ見積情報", item = "マスタ見積種目", mk = "マスタ見積基本製作要素",
                  cp = "マスタ見積完成要素";
    c->Execute(QStringLiteral("INSERT INTO [補助設定] ([分類], [設定値], [表示名]) VALUES (1, '7', '%1')")
                   .arg(wide("補助設定", "表示名")));
    TemplateSeed::Header(c, wide(head, "製品ID"), wide(head, "製品コード"), wide(head, "製品名称"), "100", "100",
                         "100");
    const QString id = wide(head, "製品ID");
    TemplateSeed::Item(c, id, 1, "下肢装具", wide(item, "採型区分"), wide(item, "名称"), wide(item, "形式"), "7");
    TemplateSeed::Item(c, id, 2, "車椅子", "普通型", "自走式", "", "1");
    TemplateSeed::Item(c, id, 3, wide(item, "種目"), "採型区分", "名称", "", "1");
    TemplateSeed::Mk(c, id, 1, 1, "基本価格", "", "1", "100", "100", "100");
    TemplateSeed::Mk(c, id, 1, 2, wide(mk, "製作要素"), wide(mk, "原材料等"), "1", "100", "100", "100");
    TemplateSeed::Mk(c, id, 2, 1, "基本価格", wide(mk, "原材料等"), "1", "100", "100", "100");
    TemplateSeed::Mk(c, id, 3, 1, "基本価格", "", "1", "100", "100", "100");
    TemplateSeed::Cp(c, id, 1, 1, wide(cp, "部品名称"), wide(cp, "形式等"), wide(cp, "メーカー名"),
                     wide(cp, "部品コード"), "1", "100");

    const QList<QStringList> rows = DocRows(QString());
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{id, wide(head, "製品コード"), wide(head, "製品名称")}));
    EXPECT_EQ(rows[0].mid(5, 3), (QStringList{wide(item, "採型区分"), wide(item, "名称"), wide("補助設定", "表示名")}));
    EXPECT_EQ(rows[1][3], wide(mk, "製作要素"));
    EXPECT_EQ(rows[1][8], wide(mk, "原材料等"));
    EXPECT_EQ(rows[2][5], wide(mk, "原材料等"));
    EXPECT_EQ(rows[3][4], wide(item, "種目"));
    EXPECT_EQ(rows[6].mid(9, 3), (QStringList{wide(cp, "形式等"), wide(cp, "メーカー名"), wide(cp, "部品コード")}));
    EXPECT_EQ(rows[6][3], wide(cp, "部品名称"));

    Recordset list;
    clsReportManager().GetMstEstListData(QString(), list);
    EXPECT_EQ(RecordsetRows(list, {"ProductCd", "ProductNm"}),
              (QList<QStringList>{{wide(head, "製品コード"), wide(head, "製品名称")}}));
}

TEST_F(TemplateRowsTest, ListRowsAddToEachPriceTheTaxOfItsOwn)
{
    Connection *c = Conn();
    TemplateSeed::Header(c, "00000001", "B", "二番", "300", "400", "500");
    TemplateSeed::Header(c, "00000002", "A", "一番", "12000", "12200", "12345");
    TemplateSeed::Header(c, "00000003", "C", "三番", "0", "0", "0");
    const QStringList cols{"ProductCd", "ProductNm", "PriceBig", "PriceMiddle", "PriceSmall"};
    Recordset rs;
    clsReportManager().GetMstEstListData(QString(), rs);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_EQ(RecordsetRows(rs, cols), (QList<QStringList>{{"A", "一番", "13332", "13176", "12960"},
                                                           {"B", "二番", "540", "432", "324"},
                                                           {"C", "三番", "0", "0", "0"}}));
    // The caller's order, and a rate of 5 that leaves 1 yen untaxed.
    SetSetting(2, "5");
    Conn()->Execute("UPDATE [マスタ見積情報] SET [大人価格] = 1 WHERE [製品コード] = 'B'");
    clsReportManager().GetMstEstListData("[製品コード] <> 'C'", rs, "[マスタ見積情報].[製品名称] DESC");
    EXPECT_EQ(RecordsetRows(rs, cols),
              (QList<QStringList>{{"B", "二番", "1", "420", "315"}, {"A", "一番", "12962", "12810", "12600"}}));
}

TEST_F(TemplateRowsTest, FailuresReachTheCallerAsTheProgramsErrorWithTheMembersName)
{
    Connection *c = Conn();
    TemplateSeed::Header(c, "00000001", "A", "正常", "100", "100", "100");
    TemplateSeed::Header(c, "00000002", "B", "価格なし", "", "100", "100");
    TemplateSeed::Mk(c, "00000002", 1, 1, "ソケット", "熱可塑性樹脂", "1", "100", "100", "100");

    struct Case {
        const char *what;
        std::function<void(Recordset &)> call;
        QString source;
        int rowsKept;
    } cases[] = {
        {"document: a header price that is no number",
         [](Recordset &rs) { clsReportManager().GetMstEstimateData(QString(), rs); }, "GetMstEstimateData", 6},
        {"list: an empty price", [](Recordset &rs) { clsReportManager().GetMstEstListData(QString(), rs); },
         "GetMstEstListData", 2},
        {"document: a malformed condition",
         [](Recordset &rs) { clsReportManager().GetMstEstimateData("[製品コード] =", rs); }, "GetMstEstimateData", 0},
    };
    for (const Case &k : cases) {
        Recordset rs;
        const AppError err = RaisedError([&] { k.call(rs); });
        EXPECT_EQ(err.Number(), ERR_APP) << k.what;
        EXPECT_EQ(err.Source(), k.source) << k.what;
        EXPECT_FALSE(err.Description().isEmpty()) << k.what;
        // What was built before the failure stays in the set, the row begun when it failed too.
        EXPECT_EQ(rs.RecordCount(), k.rowsKept) << k.what;
    }
    EXPECT_EQ(RaisedError([&] {
                  Recordset rs;
                  clsReportManager().GetMstEstListData(QString(), rs);
              }).Description(),
              AppError::PlatformDescription(ERR_TYPE_MISMATCH));
}

TEST_F(TemplateRowsTest, EraDatesOfTheDocuments)
{
    // Today is 2026/04/01 (the fixture's clock): a blank date shows the era of today.
    struct Case {
        QString date;
        int mode;
        bool blankEra;
        QString expected;
    } cases[] = {
        {"2020/03/05", 1, false, "令和　２年　３月　５日"},
        {"2020/03/05", 2, false, "令和　２年　３月　　日"},
        {"2020/03/05", 3, false, "令和　２年　　月　　日"},
        {"2020/03/05", 0, false, "令和　　年　　月　　日"},
        {"2020/03/05", 4, true, "令和　　年　　月　　日"},
        {"2018/12/25", 1, false, "平成３０年１２月２５日"},
        {"2019/05/01", 1, false, "令和　１年　５月　１日"},
        {"2019/04/30", 1, false, "平成３１年　４月３０日"},
        {"", 1, true, "令和　　年　　月　　日"},
        {"", 1, false, ""},
        {"2020/13/01", 1, false, ""},
    };
    for (const Case &k : cases)
        EXPECT_EQ(Probe::FormatEraDate(k.date, k.mode, k.blankEra), k.expected)
            << k.date.toStdString() << " " << k.mode;
}

TEST_F(TemplateRowsTest, PrintOptionsReadTheirSettingsAndCountAMissingOneAsOne)
{
    SetSetting(24, "3");
    SetSetting(7, "2");
    SetSetting(8, "2.6");
    int32_t date = 0, sex = 0, birth = 0, insured = 0, address = 0, tel = 0;
    Probe::GetPrintOptions(2, date, sex, birth, insured, address, tel);
    EXPECT_EQ((std::vector<int32_t>{date, sex, birth, insured, address, tel}),
              (std::vector<int32_t>{3, 2, 3, 1, 1, 1}));

    Conn()->Execute("DELETE FROM [システム設定] WHERE [No] IN (7, 8, 9, 10, 11, 28)");
    Probe::GetPrintOptions(4, date, sex, birth, insured, address, tel);
    EXPECT_EQ((std::vector<int32_t>{date, sex, birth, insured, address, tel}),
              (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
    // A kind outside 1 to 5 has no date setting.
    SetSetting(22, "4");
    Probe::GetPrintOptions(9, date, sex, birth, insured, address, tel);
    EXPECT_EQ(date, 1);
    Probe::GetPrintOptions(1, date, sex, birth, insured, address, tel);
    EXPECT_EQ(date, 4);
}

TEST_F(TemplateRowsTest, TaxIsRoundedToEvenThenCutToWholeYen)
{
    EXPECT_EQ(Probe::CalcTax("123456", "8"), 9876);
    EXPECT_EQ(Probe::CalcTax("10001", "8"), 800);
    EXPECT_EQ(Probe::CalcTax("12345", "8"), 987);
    EXPECT_EQ(Probe::CalcTax("1", "5"), 0);
    // The leading numbers of the texts count; none counts 0.
    EXPECT_EQ(Probe::CalcTax("62.5", "8"), 5);
    EXPECT_EQ(Probe::CalcTax("abc", "8"), 0);
}

} // namespace
