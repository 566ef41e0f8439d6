// The rows of the workers' accident (労災) breakdown sheets the report data builder makes from
// the estimate editor's records: the section rules of the prosthesis and orthosis sheets, the
// section block and parts section of each sheet, the line values, the sheet's own totals on
// its last row, and failures.
#include "support/EstimateColumnTable.h"
#include "support/app/EstimateFixture.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"
#include "support/app/StoreChecks.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

const QString N = QStringLiteral("<null>");
const QString e;

using Builder = void (clsReportManager::*)(int32_t, int32_t, const QList<int32_t> &, const clsCsEstimate &,
                                           const clsCustomer &, const QList<clsCsItem> &, const QList<clsCsMakeElmt> &,
                                           const QList<clsCsCmpltElmt> &, const QList<clsCsEstAsk> &, Recordset &);
const Builder kProsthesisRows = &clsReportManager::GetCsEstWorkData;
const Builder kOrthosisRows = &clsReportManager::GetCsEstWorkEquip;
const Builder kWheelchairRows = &clsReportManager::GetCsEstWorkWheelchair;

// The section rules and the sort, reached from a test.
class Sections : public clsReportManager {
public:
    using clsReportManager::GetUnsortedWorkElmts;
    using clsReportManager::GetWorkDataSection;
    using clsReportManager::GetWorkEquipSection;
    using clsReportManager::SortWorkElmts;
};

// The columns a sheet writes on its rows, in this order in the row tables below.
const QStringList kRow{"Elmt",    "PickKbn", "Form", "Name",  "PickStyle", "Materials", "PartsCd",
                       "MakerNm", "Suryo",   "Unit", "Price", "TaxRate",   "Tax",       "EstSum"};

class BreakdownRowsTest : public EstimateFixture {
protected:
    // The sample estimate with the given items and lines (a parts discount of 90 %, so that
    // lines discounted with the parts show in the totals).
    static SampleEstimate Sample(const QList<clsCsItem> &items, const QList<clsCsMakeElmt> &lines,
                                 const QList<clsCsCmpltElmt> &parts = {})
    {
        SampleEstimate s = MakeSampleEstimate({.Discount3 = "90"});
        s.Items = items;
        s.MkElms = lines;
        s.CpElms = parts;
        return s;
    }
    static Recordset Build(Builder b, const SampleEstimate &s, const QList<int32_t> &askNo = {1})
    {
        Recordset rs;
        (clsReportManager().*b)(2, 1, askNo, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
        return rs;
    }
    static QList<QStringList> Rows(const Recordset &rs, const QStringList &columns = kRow)
    {
        return RecordsetRows(rs, columns, N);
    }
    // Every row as "Elmt|Materials" (Null as "~").
    static QStringList Outline(const Recordset &rs)
    {
        QStringList out;
        for (QStringList r : Rows(rs, {"Elmt", "Materials"}))
            out << r.replaceInStrings(N, "~").join("|");
        return out;
    }
    // The one value a column holds on every row ("<differs>" when rows disagree, "<none>"
    // without rows).
    static QString Same(const Recordset &rs, const QString &column) { return SameInEveryRow(rs, column, N); }
};

const clsCsItem kLeg = SampleItem("1", "殻構造義足", "大腿義足", "大腿義足", "差込式", "1");
const clsCsItem kBrace = SampleItem("1", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "2");

TEST_F(BreakdownRowsTest, SectionRulesOfBothSheets)
{
    struct Case {
        QString name;
        int16_t prosthesis;
        int16_t orthosis;
    } cases[] = {
        {"基本価格", 6, 5},
        {"ソケット複製", 6, 5},
        {"義手ハーネス基本", 2, 5}, // rule 1 leaves out names with ハーネス
        {"基本懸垂用部品", 2, 5},
        {"義足懸垂用部品", 2, 7},
        {"外装", 1, 7},
        {"外装ハーネス", 1, 7}, // the first rule that matches decides
        {"外装基本", 6, 5},
        {"ソフトインサート付ソケット", 4, 7},
        {"支持部ソケット", 3, 3},
        {"ソケット", 5, 7},
        {"ｿｹｯﾄ", 7, 7}, // half-width is another text
        {"そけっと", 7, 7},
        {"支持部継手", 3, 3},
        {"膝継手", 7, 4},
        {"付属品等の加算要素", 7, 1},
        {"付属品等の加算要素・その他の加算要素", 7, 2},
        {" 基本", 6, 5}, // not trimmed, found anywhere
        {"", 7, 7},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Sections::GetWorkDataSection(c.name), c.prosthesis) << c.name.toStdString();
        EXPECT_EQ(Sections::GetWorkEquipSection(c.name), c.orthosis) << c.name.toStdString();
    }
}

TEST_F(BreakdownRowsTest, SortKeepsEqualSectionsInInputOrderAndReturnsTheLinesThemselves)
{
    const QList<clsCsMakeElmt> lines{
        SampleElement("1", "1", "ソケットA", "", "1", "1"), // 5 | 7
        SampleElement("1", "2", "外装", "", "1", "1"),      // 1 | 7
        SampleElement("1", "3", "継手", "", "1", "1"),      // 7 | 4
        SampleElement("1", "4", "基本価格", "", "1", "1"),  // 6 | 5
        SampleElement("1", "5", "ソケットB", "", "1", "1"), // 5 | 7
        SampleElement("1", "6", "複製", "", "1", "1"),      // 6 | 5
        SampleElement("1", "7", "足部", "", "1", "1"),      // 7 | 7
    };
    auto numbers = [&](const QList<const clsCsMakeElmt *> &sorted) {
        QStringList out;
        for (const clsCsMakeElmt *p : sorted) {
            EXPECT_GE(p, &lines.first());
            EXPECT_LE(p, &lines.last());
            out << p->ElmtNo;
        }
        return out.join(",");
    };
    EXPECT_EQ(numbers(Sections::SortWorkElmts(lines, 1)), "4,6,1,5,2");
    EXPECT_EQ(numbers(Sections::GetUnsortedWorkElmts(lines, 1)), "3,7");
    EXPECT_EQ(numbers(Sections::SortWorkElmts(lines, 2)), "4,6,3");
    EXPECT_EQ(numbers(Sections::GetUnsortedWorkElmts(lines, 2)), "1,2,5,7");
}

TEST_F(BreakdownRowsTest, ColumnsAndWhatEveryRowCarries)
{
    SampleEstimate s = Sample({kLeg}, {SampleElement("1", "1", "基本価格", "", "1", "150000")},
                              {SamplePart("1", "1", "膝継手", "単軸", "架空工業", "K-100", "1", "50000")});
    s.Est.Total = "999999"; // the stored 合計, whatever the lines say
    // The shared columns with the item's 形式 added after 採型区分.
    QStringList all = EstimateColumnTable::Shared();
    all.insert(all.indexOf("PickKbn") + 1, "Form");
    // What the sheets leave Null on every row.
    QStringList unwritten = all;
    for (const QString &c : kRow + QStringList{"CustNm", "EstName", "Total", "Item"})
        unwritten.removeAll(c);
    for (Builder b : {kProsthesisRows, kOrthosisRows, kWheelchairRows}) {
        const Recordset rs = Build(b, s);
        ASSERT_EQ(rs.FieldCount(), all.size());
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const FieldInfo &f = rs.FieldAt(c);
            EXPECT_EQ(f.Name, all[c]);
            EXPECT_EQ(f.Type, EstimateColumnTable::TypeOf(f.Name)) << f.Name.toStdString();
        }
        // Back on its last row.
        ASSERT_GT(rs.RecordCount(), 0);
        EXPECT_EQ(rs.AbsolutePosition(), rs.RecordCount() - 1);
        EXPECT_EQ(Same(rs, "CustNm"), "見本　太郎");
        EXPECT_EQ(Same(rs, "EstName"), "大腿義足・長下肢装具");
        EXPECT_EQ(Same(rs, "Total"), "999999");
        EXPECT_EQ(Same(rs, "Item"), e);
        for (const QString &c : unwritten)
            EXPECT_EQ(Same(rs, c), N) << c.toStdString();
    }
}

TEST_F(BreakdownRowsTest, ProsthesisSheetRowByRow)
{
    // Base price, four socket lines, a finish: the sections as the sheet prints them (rows 1
    // to 19), then the parts and, after them, a joint that fits no section of a prosthesis.
    const SampleEstimate s = Sample({kLeg},
                                    {
                                        SampleElement("1", "1", "ソケット", "熱硬化性樹脂", "1", "40000"),
                                        SampleElement("1", "2", "基本価格", "", "1", "150000"),
                                        SampleElement("1", "3", "ソケット加算", "ｼﾘｺｰﾝ", "2", "10001"),
                                        SampleElement("1", "4", "外装", "発泡", "1", "7000"),
                                        SampleElement("1", "5", "継手", "単軸膝", "3", "10000"),
                                        SampleElement("1", "6", "内ソケット", "軟性", "1", "5000"),
                                        SampleElement("1", "7", "ソケット調整", "", "", "3000"),
                                    },
                                    {
                                        SamplePart("1", "1", "膝継手", "単軸", "架空工業", "K-100", "1", "50000"),
                                        SamplePart("1", "2", "足部", "＊", "サンプル製作所", "F-20", "1", "20000"),
                                    });
    auto blank = [](const QString &elmt = e) {
        return QStringList{elmt, "大腿義足", "差込式", N, e, N, N, N, "0", "0", "0", N, N, N};
    };
    // Columns as kRow: Elmt, PickKbn, Form, Name, PickStyle, Materials, PartsCd, MakerNm, Suryo,
    // Unit, Price, TaxRate, Tax, EstSum.
    const QList<QStringList> expected{
        // the base price names its item, its 形式 under Materials
        {"ニ．基本価格", "大腿義足", "差込式", "大腿義足", e, "差込式", N, N, "1", "150000", "150000", N, N, N},
        blank(),
        blank(),
        {"ホ．ソケット", "大腿義足", "差込式", N, e, "熱硬化性樹脂", N, N, "1", "40000", "40000", N, N, N},
        // 10001 / 2 = 5000.5 goes to the even 5000
        {e, "大腿義足", "差込式", N, e, "ｼﾘｺｰﾝ", N, N, "2", "5000", "10001", N, N, N},
        {e, "大腿義足", "差込式", N, e, "軟性", N, N, "1", "5000", "5000", N, N, N},
        // an empty quantity prints as 0 without a unit price
        {e, "大腿義足", "差込式", N, e, e, N, N, "0", "0", "3000", N, N, N},
        blank("ヘ．ソフトインサート"),
        blank(),
        blank(),
        blank("ト．支持部"),
        blank(),
        blank(),
        blank("チ．義手用ハーネス及"),
        blank("　　び義足懸垂用部品"),
        blank(),
        {"リ．外装", "大腿義足", "差込式", N, e, "発泡", N, N, "1", "7000", "7000", N, N, N},
        blank(),
        blank(),
        {"ヌ．完成用部品", "大腿義足", "差込式", N, e, "膝継手 単軸", "K-100", "架空工業", "1", "50000", "50000", N, N,
         N},
        // a 形式等 of "＊" leads the part's name
        {e, "大腿義足", "差込式", N, e, "＊ 足部", "F-20", "サンプル製作所", "1", "20000", "20000", N, N, N},
        // the joint counts with the parts: elements 215001 × 95 % = 204251, parts 80000 × 90 % =
        // 72000, tax 10 % 27625, total 303876 (with the joint among the elements: 304426)
        {e, "大腿義足", "差込式", N, e, "単軸膝", N, N, "3", "3333", "10000", "10", "27625", "303876"},
    };
    const QList<QStringList> rows = Rows(Build(kProsthesisRows, s));
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
}

// The sheet's tax and total against the estimate's own (the sample: 基本割引１ 95 %, parts 100 %,
// 436,350 + 43,635 = 479,985). Lines whose names fit no section of the sheet print among the
// parts and are priced with them, undiscounted; once every line fits a section, all three sheets
// agree with the estimate to the yen.
TEST_F(BreakdownRowsTest, SheetTotalsBesideTheEstimatesOwn)
{
    const SampleEstimate stored = MakeSampleEstimate();
    ASSERT_EQ(QStringList({stored.Est.Total, stored.Est.EstSum}), QStringList({"436350", "479985"}));
    SampleEstimate fitting = stored;
    for (clsCsMakeElmt &line : fitting.MkElms)
        if (line.MakeElmt != "基本価格")
            line.MakeElmt = "支持部"; // a section of both rule sets
    const struct {
        const char *name;
        Builder builder;
        const SampleEstimate &s;
        QStringList totals; // TaxRate, Tax, EstSum of the last row
    } cases[] = {
        // elements of no section: 懸垂装置 膝継手 足部 仕上げ 加算 支柱 半月 足部 ベルト, 123,000;
        // (250,000 × 95 % + 82,000 + 123,000) × 10 %
        {"prosthesis, as stored", kProsthesisRows, stored, {"10", "44250", "486750"}},
        // here 膝継手 fits ホ．継手 and ソケット fits nothing: 133,000 undiscounted
        {"orthosis, as stored", kOrthosisRows, stored, {"10", "44300", "487300"}},
        {"prosthesis, every line in a section", kProsthesisRows, fitting, {"10", "43635", "479985"}},
        {"orthosis, every line in a section", kOrthosisRows, fitting, {"10", "43635", "479985"}},
        {"wheelchair form, every line in a section", kWheelchairRows, fitting, {"10", "43635", "479985"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> rows = Rows(Build(c.builder, c.s), {"TaxRate", "Tax", "EstSum"});
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last(), c.totals);
    }
}

TEST_F(BreakdownRowsTest, LoneBasePriceAndEmptySheets)
{
    // Rows as "Elmt|Materials"; the totals checked on the last row and Null above it.
    const QString sections6 = "ホ．ソケット|~,|~,|~,ヘ．ソフトインサート|~,|~,|~,ト．支持部|~,|~,|~,"
                              "チ．義手用ハーネス及|~,　　び義足懸垂用部品|~,|~,リ．外装|~,|~,|~,|~";
    const QString sections5 = "ホ．継手|~,|~,|~,ヘ．支持部|~,|~,|~,ト．その他の加算要素|~,|~,|~,"
                              "　　付属品等の加算要素|~,|~,|~,|~";
    struct Case {
        const char *what;
        Builder builder;
        clsCsItem item;
        bool basePrice;
        QString outline;
        QStringList totals; // TaxRate, Tax, EstSum of the last row
    } cases[] = {
        {"prosthesis, a lone base price: 3 + 12 + 4 + 2 = 21 rows",
         kProsthesisRows,
         kLeg,
         true,
         "ニ．基本価格|差込式,|~,|~," + sections6 + ",ヌ．完成用部品|~,|~",
         {"10", "14250", "156750"}},
        {"prosthesis without lines: 19 + 2 rows, no totals",
         kProsthesisRows,
         kLeg,
         false,
         "ニ．基本価格|~,|~,|~," + sections6 + ",ヌ．完成用部品|~,|~",
         {N, N, N}},
        {"orthosis, a lone base price: 18 rows",
         kOrthosisRows,
         kBrace,
         true,
         "ニ．基本価格|両側支柱,|~,|~," + sections5 + ",チ．完成用部品|~,|~",
         {"10", "14250", "156750"}},
        {"orthosis without lines: 16 + 2 rows, no totals",
         kOrthosisRows,
         kBrace,
         false,
         "ニ．基本価格|~,|~,|~," + sections5 + ",チ．完成用部品|~,|~",
         {N, N, N}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<clsCsMakeElmt> lines;
        if (c.basePrice)
            lines << SampleElement("1", "1", "基本価格", "", "1", "150000");
        const Recordset rs = Build(c.builder, Sample({c.item}, lines));
        EXPECT_EQ(Outline(rs).join(","), c.outline);
        QList<QStringList> totals = Rows(rs, {"TaxRate", "Tax", "EstSum"});
        ASSERT_FALSE(totals.isEmpty());
        EXPECT_EQ(totals.takeLast(), c.totals);
        for (const QStringList &t : totals)
            EXPECT_EQ(t, (QStringList{N, N, N}));
    }
}

TEST_F(BreakdownRowsTest, SectionBlocksAndPartsSections)
{
    auto line = [](const QString &elmt, const QString &materials) {
        return SampleElement("1", "1", elmt, materials, "1", "100");
    };
    const QList<clsCsCmpltElmt> part{SamplePart("1", "1", "足継手", "遊動", "架空工業", "A-1", "1", "100")};
    const QStringList six{"ニ．基本価格|~", "|~", "|~"};
    const QStringList five{"ホ．ソケット|~", "|~", "|~"};
    const QStringList four{"ヘ．ソフトインサート|~", "|~", "|~"};
    const QStringList three{"ト．支持部|~", "|~", "|~"};
    const QStringList one{"リ．外装|~", "|~", "|~", "|~"};
    const QStringList eq5{"ニ．基本価格|~", "|~", "|~"};
    const QStringList eq4{"ホ．継手|~", "|~", "|~"};
    const QStringList eq3{"ヘ．支持部|~", "|~", "|~"};
    struct Case {
        const char *what;
        Builder builder;
        QList<clsCsMakeElmt> lines;
        QList<clsCsCmpltElmt> parts;
        QStringList expected;
    } cases[] = {
        {"section 2 with one line: the line on the title row, the second title line below",
         kProsthesisRows,
         {line("肩ハーネス", "8字")},
         {},
         six + five + four + three + QStringList{"チ．義手用ハーネス及|8字", "　　び義足懸垂用部品|~", "|~"} + one +
             QStringList{"ヌ．完成用部品|~", "|~"}},
        {"section 2 with two lines: the second title line beside the second line",
         kProsthesisRows,
         {line("肩ハーネス", "8字"), line("義足懸垂用部品", "ベルト")},
         {},
         six + five + four + three + QStringList{"チ．義手用ハーネス及|8字", "　　び義足懸垂用部品|ベルト", "|~"} +
             one + QStringList{"ヌ．完成用部品|~", "|~"}},
        {"three lines fill a section; a finish line closes the block without an extra row",
         kProsthesisRows,
         {line("ソケット", "a"), line("外装", "d"), line("ソケット", "b"), line("ソケット", "c")},
         part,
         six + QStringList{"ホ．ソケット|a", "|b", "|c"} + four + three +
             QStringList{"チ．義手用ハーネス及|~", "　　び義足懸垂用部品|~", "|~", "リ．外装|d", "|~", "|~",
                         "ヌ．完成用部品|足継手 遊動"}},
        {"orthosis: 付属品等 after その他; a socket after the parts",
         kOrthosisRows,
         {line("付属品等の加算要素", "f"), line("ソケット", "s"), line("その他の加算要素", "o")},
         part,
         eq5 + eq4 + eq3 +
             QStringList{"ト．その他の加算要素|o", "|~", "|~", "　　付属品等の加算要素|f", "|~", "|~",
                         "チ．完成用部品|足継手 遊動", "|s"}},
        {"orthosis: lines of no section alone make the parts section",
         kOrthosisRows,
         {line("ソケット", "s"), line("", "x")},
         {},
         eq5 + eq4 + eq3 +
             QStringList{"ト．その他の加算要素|~", "|~", "|~", "　　付属品等の加算要素|~", "|~", "|~", "|~",
                         "チ．完成用部品|s", "|x"}},
        // the plainer form
        {"wheelchair form: nothing at all", kWheelchairRows, {}, {}, {}},
        {"wheelchair form: lines only under 支持部",
         kWheelchairRows,
         {line("支持部", "a"), line("支持部", "b")},
         {},
         {"基本価格|~", "|~", "|~", "継手|~", "|~", "|~", "支持部|a", "支持部|b"}},
        {"wheelchair form: two base lines, then 支持部",
         kWheelchairRows,
         {line("基本", "a"), line("支持部", "c"), line("複製", "b")},
         {},
         {"基本価格|a", "基本価格|b", "|~", "継手|~", "|~", "|~", "支持部|c"}},
        {"wheelchair form: parts under their title, lines of no section under their names",
         kWheelchairRows,
         {line("ソケット", "s")},
         part + part,
         {"完成用部品|足継手 遊動", "完成用部品|足継手 遊動", "ソケット|s"}},
        {"wheelchair form: a lone 付属品等 line",
         kWheelchairRows,
         {line("付属品等の加算要素", "f")},
         {},
         {"基本価格|~", "|~", "|~", "継手|~", "|~", "|~", "支持部|~", "|~", "|~", "その他の加算要素|~", "|~", "|~",
          "付属品等の加算要素|f"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Outline(Build(c.builder, Sample({kLeg}, c.lines, c.parts))), c.expected);
    }
}

TEST_F(BreakdownRowsTest, BasePriceLinesNameTheirItems)
{
    // Items: 1 the prosthesis, 2 a wheelchair, 3 an orthosis with asterisks, 4 an orthosis whose
    // code has no name; base-price lines of items 2, 3, 4 and of no item, on each sheet.
    const SampleEstimate s = Sample({kLeg, SampleItem("2", "車いす", "普通型", "自走式", "標準形", "1"),
                                     SampleItem("3", "下肢装具", "*", "＊", "両側支柱", "2"),
                                     SampleItem("4", "体幹装具", "軟性", "腰椎", "胸腰仙椎", "9")},
                                    {SampleElement("2", "1", "基本価格", "レディメイド", "1", "100"),
                                     SampleElement("3", "1", "基本価格", "", "0", "100"),
                                     SampleElement("4", "1", "基本価格", "", "1", "100"),
                                     SampleElement("9", "1", "基本価格", "", "1", "100")});
    const QStringList cols{"Elmt", "Item", "PickKbn", "Name", "PickStyle", "Materials", "Suryo", "Unit"};
    struct Case {
        const char *what;
        Builder builder;
        QString style; // the first item's 採型採寸 name, on every row the base price keeps
    } cases[] = {
        {"prosthesis: no 採型採寸 name on its rows", kProsthesisRows, e},
        {"orthosis: the first item's 採型採寸 name", kOrthosisRows, "採型"},
        {"wheelchair form", kWheelchairRows, "採型"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QStringList> rows = Rows(Build(c.builder, s), cols);
        ASSERT_GE(rows.size(), 4);
        const QString title = c.builder == kWheelchairRows ? "基本価格" : "ニ．基本価格";
        const QString later = c.builder == kWheelchairRows ? title : e;
        const QList<QStringList> expected{
            // a wheelchair: the line's material under PickKbn, the item's 形式 under Materials
            {title, e, "レディメイド", N, c.style, "標準形", "1", "100"},
            // asterisks: PickKbn keeps the first item's, Name stays Null; a quantity of 0
            {later, e, "大腿義足", N, "採寸", "両側支柱", "0", "0"},
            // a code without a name keeps the sheet's text
            {later, e, "軟性", "腰椎", c.style, "胸腰仙椎", "1", "100"},
            // no item of that number: the row as begun, Materials Null
            {later, e, "大腿義足", N, c.style, N, "1", "100"},
        };
        EXPECT_EQ(rows.mid(0, 4), expected);
        // The rows after them (the full sheets' blank rows) carry the sheet's text.
        for (const QStringList &r : rows.mid(4))
            EXPECT_EQ(r[4], c.style);
    }
}

TEST_F(BreakdownRowsTest, PickStyleOfTheFirstItemsCode)
{
    // The first item's code: its name on every row; a code without a row in the list prints
    // nothing, except on the base-price row of an item whose own code has one.
    // Item 2 owns the one base-price line, which comes first.
    struct Case {
        QString first;
        QString second;
        QStringList styles; // per row
    } cases[] = {
        {"2", "1", QStringList{"採型"} + QStringList(17, "採寸")},
        {"9", "1", QStringList{"採型"} + QStringList(17, e)},
        // a code with quotes is looked up as the text it is, in both look-ups
        {"1' OR '1'='1", "1' OR '1'='1", QStringList(18, e)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        clsCsItem first = kBrace;
        first.PickStyle = c.first;
        clsCsItem second = kBrace;
        second.EstItemNo = "2";
        second.PickStyle = c.second;
        const Recordset rs =
            Build(kOrthosisRows, Sample({first, second}, {SampleElement("2", "1", "基本価格", "", "1", "1")}));
        QStringList styles;
        for (const QStringList &r : Rows(rs, {"PickStyle"}))
            styles << r.first();
        EXPECT_EQ(styles, c.styles);
    }
}

TEST_F(BreakdownRowsTest, TextsAsLongAsTheirStoredColumnsPrint)
{
    auto wide = [&](const QString &table, const QString &column, char16_t fill = u'長') {
        for (const ColumnInfo &c : Conn()->Columns(table))
            if (c.Name == column)
                return QString(c.DefinedSize, QChar(fill));
        ADD_FAILURE() << column.toStdString();
        return QString();
    };
    const QString item = "顧客見積種目", cp = "顧客見積完成要素", mk = "顧客見積基本製作要素";
    Conn()->Execute(QStringLiteral("INSERT INTO [補助設定] ([分類], [設定値], [表示名]) VALUES (1, '7', '%1')")
                        .arg(wide("補助設定", "表示名")));
    const clsCsItem longItem =
        SampleItem("1", "下肢装具", wide(item, "採型区分"), wide(item, "名称"), wide(item, "形式"), "7");
    clsCsMakeElmt base = SampleElement("1", "1", "基本価格", "", "1", "100");
    clsCsMakeElmt other = SampleElement("1", "2", wide(mk, "製作要素"), wide(mk, "原材料等", u'材'), "1", "100");
    // A description of 51 characters, and one of the longest name and form.
    const clsCsCmpltElmt part51 =
        SamplePart("1", "1", QString(25, u'部'), QString(25, u'形'), "架空工業", "K-1", "1", "1");
    const clsCsCmpltElmt longest = SamplePart("1", "2", wide(cp, "部品名称"), wide(cp, "形式等"),
                                              wide(cp, "メーカー名"), wide(cp, "部品コード"), "1", "1");
    SampleEstimate s = Sample({longItem}, {base, other}, {part51, longest});
    s.Est.EstNm = wide("顧客見積情報", "見積名称");
    s.Cust.CustNm1 = wide("顧客情報", "名前1");
    s.Cust.CustNm2 = wide("顧客情報", "名前2");
    for (Builder b : {kProsthesisRows, kOrthosisRows, kWheelchairRows}) {
        Recordset rs;
        const AppError err = RaisedError(
            [&] { (clsReportManager().*b)(2, 1, {1}, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs); });
        ASSERT_EQ(err.Number(), 0) << err.Description().toStdString();
        EXPECT_EQ(Same(rs, "EstName"), s.Est.EstNm);
        EXPECT_EQ(Same(rs, "CustNm"), s.Cust.CustNm1 + "　" + s.Cust.CustNm2);
        EXPECT_EQ(Same(rs, "Form"), longItem.Form);
        const QList<QStringList> rows = Rows(rs, {"PickKbn", "Name", "PickStyle", "Materials", "MakerNm", "PartsCd"});
        EXPECT_EQ(rows.first(),
                  (QStringList{longItem.PickKbn, longItem.Name, wide("補助設定", "表示名"), longItem.Form, N, N}));
        QStringList materials;
        for (const QStringList &r : rows)
            if (r[3] != N && r[3] != longItem.Form)
                materials << r[3];
        EXPECT_EQ(materials, (QStringList{part51.PartsNm + " " + part51.Form, longest.PartsNm + " " + longest.Form,
                                          other.Materials}));
        EXPECT_EQ(materials[0].size(), 51);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QStringList &r) {
            return r[4] == longest.MakerNm && r[5] == longest.PartsCd;
        }));
    }
}

TEST_F(BreakdownRowsTest, FailuresReachTheCallerAsTheProgramsErrorFromGetCsEstA4Data)
{
    const QString mismatch = AppError::PlatformDescription(ERR_TYPE_MISMATCH);
    const QString range = AppError::PlatformDescription(ERR_OUT_OF_RANGE);
    // A base price and a socket line (section 5 of a prosthesis, no section of an orthosis).
    auto sample = [] {
        return Sample({kLeg}, {SampleElement("1", "1", "基本価格", "", "1", "150000"),
                               SampleElement("1", "2", "ソケット", "", "1", "40000")});
    };
    struct Case {
        const char *what;
        std::function<void(SampleEstimate &)> change;
        QList<int32_t> askNo;
        QString description;
        std::array<int, 3> rowsKept; // prosthesis, orthosis, wheelchair form
    } cases[] = {
        {"no item", [](SampleEstimate &s) { s.Items.clear(); }, {1}, range, {0, 0, 0}},
        {"no chosen claim", nullptr, {}, range, {0, 0, 0}},
        {"a claim position of 0", nullptr, {0}, range, {0, 0, 0}},
        {"a claim position past the claims", nullptr, {4, 1}, range, {0, 0, 0}},
        // every row is built when the totals are worked out
        {"a discount that is no number",
         [](SampleEstimate &s) { s.Est.Discount1 = "abc"; },
         {3},
         mismatch,
         {21, 17, 2}},
        {"a parts discount that is no number",
         [](SampleEstimate &s) { s.Est.Discount3 = ""; },
         {1},
         mismatch,
         {21, 17, 2}},
        {"a tax rate that is no number", [](SampleEstimate &s) { s.Est.Tax = "x"; }, {1}, mismatch, {21, 17, 2}},
        // the socket's row stays
        {"a quantity that is text", [](SampleEstimate &s) { s.MkElms[1].Suryo = "二"; }, {1}, mismatch, {4, 17, 2}},
        {"a price that is no number", [](SampleEstimate &s) { s.MkElms[1].Price = "abc"; }, {1}, mismatch, {4, 17, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = sample();
        if (c.change)
            c.change(s);
        int sheet = 0;
        for (Builder b : {kProsthesisRows, kOrthosisRows, kWheelchairRows}) {
            Recordset rs;
            const AppError err = RaisedError([&] {
                (clsReportManager().*b)(2, 1, c.askNo, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
            });
            EXPECT_EQ(err.Number(), ERR_APP) << sheet;
            EXPECT_EQ(err.Source(), "GetCsEstA4Data") << sheet;
            EXPECT_EQ(err.Description(), c.description) << sheet;
            EXPECT_EQ(rs.RecordCount(), c.rowsKept[sheet]) << sheet;
            ++sheet;
        }
    }
    // Without any price the totals are not worked out, so the discount is never read.
    SampleEstimate free = sample();
    free.MkElms[0].Price = free.MkElms[1].Price = "0";
    free.Est.Discount1 = "abc";
    const Recordset rs = Build(kWheelchairRows, free);
    EXPECT_EQ(Rows(rs, {"TaxRate", "Tax", "EstSum"}), (QList<QStringList>(2, {N, N, N})));
}

} // namespace
