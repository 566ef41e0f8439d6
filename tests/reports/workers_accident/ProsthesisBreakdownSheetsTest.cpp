// The workers' accident breakdown sheets of a prosthesis (repCsEstWorkKara1/2 for 殻構造,
// repCsEstWorkFrame1/2 for 骨格構造) on the rows of GetCsEstWorkData: the font of the materials
// and the rule above the rows, the paging as one claim with its tax and total on the last page
// only, the texts of a record row, each sheet's heading and notes where they print, PrtType,
// the rows that fit the paper, each sheet's own page set-up, the preview, the pair the first
// item's 種目 chooses, and all four on paper.
#include "reports/claims/CopyDocuments.h"

#include "platform/report/ReportRenderer.h"
#include "platform/report/TextMeasure.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "reports/workers_accident/repCsEstWorkProsthesis.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

// Who a sheet is: its class, its pair and whether it is the cost breakdown (the first sheet).
struct Sheet {
    const char *name;
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    bool endoskeletal;
    bool cost;
};

const Sheet kSheets[] = {
    {"repCsEstWorkKara1", [] { return std::make_unique<repCsEstWorkKara1>(); }, false, true},
    {"repCsEstWorkKara2", [] { return std::make_unique<repCsEstWorkKara2>(); }, false, false},
    {"repCsEstWorkFrame1", [] { return std::make_unique<repCsEstWorkFrame1>(); }, true, true},
    {"repCsEstWorkFrame2", [] { return std::make_unique<repCsEstWorkFrame2>(); }, true, false},
};

// The default page set-up: 10 mm at the top, the 183.9 mm wide sheet centred on A4.
const int kSheetLeft = Tw(13.05), kSheetTop = Tw(10);
const int kHeader = Tw(67.0), kSheetRow = Tw(4.6);

const QString kContinuation = QStringLiteral("　　び義足懸垂用部品");

// The sample estimate with the given first item, lines and parts.
SampleEstimate Estimate(const clsCsItem &item, const QList<clsCsMakeElmt> &lines, const QList<clsCsCmpltElmt> &parts)
{
    SampleEstimate s = MakeSampleEstimate({.Discount1 = "100"});
    s.Items = {item};
    s.MkElms = lines;
    s.CpElms = parts;
    return s;
}

// 殻構造 上腕義手: a line in five sections (the harness one in チ), three parts; 21 rows.
SampleEstimate UpperArm()
{
    return Estimate(
        SampleItem("1", "殻構造義手", "上腕義手", "上腕義手", "能動式", "1"),
        {
            SampleElement("1", "1", "基本価格", "", "1", "180000"),
            SampleElement("1", "2", "ソケット", "熱硬化性樹脂", "1", "45000"),
            SampleElement("1", "3", "ソフトインサート", "シリコーン", "1", "12000"),
            SampleElement("1", "4", "ハーネス", "８字ハーネス", "1", "9000"),
            SampleElement("1", "5", "外装", "塩化ビニール", "1", "6000"),
        },
        {
            SamplePart("1", "1", "肘継手", "能動単軸ヒンジ", "架空工業", "E-210", "1", "38000"),
            SamplePart("1", "2", "手先具", "能動フック（ステンレス製・ラバーライニング付き）", "サンプル製作所", "H-33",
                       "1", "52000"),
            SamplePart("1", "3", "コントロールケーブル", "ボーデンケーブル一式", "架空工業", "C-5", "2", "4500"),
        });
}

// 骨格構造 大腿義足: lines in four sections, ten parts running from row 19 to 28.
SampleEstimate AboveKnee()
{
    QList<clsCsCmpltElmt> parts{
        SamplePart("1", "1", "膝継手", "４節リンク油圧制御膝（イールディング機能付き）", "架空工業", "K-400", "1",
                   "480000"),
        SamplePart("1", "2", "足部", "カーボン製エネルギー蓄積型足部", "サンプル製作所", "F-80", "1", "210000"),
    };
    const char *more[][3] = {{"チューブアダプター", "チタン製", "A-30"},
                             {"ソケットアダプター", "回旋式", "A-12"},
                             {"ターンテーブル", "ロック付き", "T-7"},
                             {"パイプ", "φ30", "P-30"},
                             {"シリコーンライナー", "ロッキング式", "L-2"},
                             {"ロック", "シャトルロック", "L-5"},
                             {"膝カバー", "フォーム", "C-1"},
                             {"足部カバー", "24cm", "C-24"}};
    int no = 3;
    for (const auto &m : more) {
        parts << SamplePart("1", QString::number(no), m[0], m[1], "架空工業", m[2], "1", QString::number(no * 4000));
        ++no;
    }
    return Estimate(SampleItem("1", "骨格構造義足", "大腿義足", "大腿義足", "吸着式", "1"),
                    {
                        SampleElement("1", "1", "基本価格", "", "1", "320000"),
                        SampleElement("1", "2", "ソケット", "熱可塑性樹脂（チェックソケット）", "1", "38000"),
                        SampleElement("1", "3", "ソケット", "吸着式ソケット", "1", "64000"),
                        SampleElement("1", "4", "懸垂用部品", "シリコーンライナー", "1", "52000"),
                        SampleElement("1", "5", "外装", "フォームカバー", "1", "24000"),
                    },
                    parts);
}

// A prosthesis without any line: 21 rows.
SampleEstimate NoLines()
{
    return Estimate(SampleItem("1", "殻構造義足", "下腿義足", "下腿義足", "PTB式", "1"), {}, {});
}

// A prosthesis with a base price, a socket and so many parts: 19 + parts rows (21 without).
SampleEstimate WithParts(int parts)
{
    QList<clsCsCmpltElmt> list;
    for (int i = 1; i <= parts; ++i)
        list << SamplePart("1", QString::number(i), QStringLiteral("部品%1").arg(i), "", "架空工業",
                           QStringLiteral("P-%1").arg(i), "1", "1000");
    return Estimate(SampleItem("1", "殻構造義足", "下腿義足", "下腿義足", "PTB式", "1"),
                    {SampleElement("1", "1", "基本価格", "", "1", "150000"),
                     SampleElement("1", "2", "ソケット", "熱硬化性樹脂", "1", "40000")},
                    list);
}

Recordset SheetRows(const SampleEstimate &s)
{
    Recordset rs;
    clsReportManager().GetCsEstWorkData(2, 1, {1}, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
    return rs;
}

// Rows of the builder's columns with the header of the sheet of an estimate without lines, and
// the columns each row sets ("<null>" for Null).
Recordset SheetHandRows(const std::vector<QMap<QString, QString>> &rows)
{
    Recordset sample = SheetRows(NoLines());
    sample.MoveFirst();
    Recordset rs;
    for (int c = 0; c < sample.FieldCount(); ++c)
        rs.AppendField(sample.FieldAt(c).Name, sample.FieldAt(c).Type, sample.FieldAt(c).DefinedSize);
    rs.Open();
    for (const auto &values : rows) {
        rs.AddNew();
        for (const char *header : {"CustNm", "EstName", "PickKbn", "Form"})
            rs.Fields(header).SetValue(sample.Fields(header).Value());
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.value() == QLatin1String("<null>"))
                rs.Fields(it.key()).SetNull();
            else
                rs.Fields(it.key()).SetValue(it.value());
        }
        rs.Update();
    }
    return rs;
}

class ProsthesisBreakdownSheetsTest : public DocumentTest {};

// The materials print in 8 pt up to 16 full-width characters (33 bytes; an empty text too), 7 pt
// from 17 and 6 pt from 21, the small sizes condensed (code 1); the blank rows keep what the
// last record left. A rule runs above every row whose 価格内訳 text is not empty, and not above
// the second line of section チ, the rows without a text and the blank rows; the column rules
// stay on every row.
TEST_F(ProsthesisBreakdownSheetsTest, MaterialsFitAndTheRuleAboveRows)
{
    SetSetting(13, "12");
    const QString full = QStringLiteral("熱");
    const struct Row {
        QString elmt, materials;
        double size;
        int code;
        bool ruled;
    } rows[] = {
        {"ニ．基本価格", "", 8, 2, true},
        {"", full.repeated(16), 8, 2, false},
        {"", full.repeated(17), 7, 1, false},
        {"ホ．ソケット", full.repeated(20), 7, 1, true},
        {"", full.repeated(21), 6, 1, false},
        {"チ．義手用ハーネス及", QString(33, QLatin1Char('F')), 8, 2, true},
        {kContinuation, QString(34, QLatin1Char('F')), 7, 1, false},
        {"ヌ．完成用部品", "<null>", 8, 2, true},
        {"　", full.repeated(40), 6, 1, true}, // a full-width blank is a text
        // Blank rows: no rule, the last size and code.
        {"", "", 6, 1, false},
        {"", "", 6, 1, false},
        {"", "", 6, 1, false},
    };
    std::vector<QMap<QString, QString>> records;
    for (size_t i = 0; i + 3 < std::size(rows); ++i)
        records.push_back({{"Elmt", rows[i].elmt}, {"Materials", rows[i].materials}});
    for (const Sheet &sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        const auto r = Laid(sheet, SheetHandRows(records));
        ASSERT_EQ(r->Pages().PageCount(), 1);
        const Page &p = r->Pages().pages[0];
        const char *boxes[] = {"txtElmt", "txtMaterials", "txtPartsCd", "txtSuryo", "txtUnit", "txtPrice", "txtBiko"};
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(i + 1);
            const PageItem *materials = p.ItemsOf("txtMaterials").at(i);
            EXPECT_EQ(materials->size, rows[i].size);
            EXPECT_EQ(materials->alignmentCode, rows[i].code);
            for (const char *box : boxes) {
                const PageItem *cell = p.ItemsOf(box).at(i);
                const auto top = rows[i].ruled ? BorderStyle::Solid : BorderStyle::None;
                const auto right = QLatin1String(box) == "txtBiko" ? BorderStyle::Solid : BorderStyle::None;
                EXPECT_EQ(cell->border, (std::array{top, BorderStyle::Solid, BorderStyle::None, right})) << box;
            }
        }
        // A long text stays inside its column, off its rules.
        const PageItem *longest = p.ItemsOf("txtMaterials").at(8);
        EXPECT_LT(longest->condense, 1.0);
        EXPECT_NEAR(TextMeasure::TextWidth(*longest) * longest->condense, longest->TextRect().width(), 1);
        EXPECT_LT(longest->TextRect().width(), Tw(52.9));
    }
}

// The sheet prints as one claim (the rows have no claim number): keys "0001", "0002", ...;
// every page holds the rows per page, the last one filled up with blank rows; header and
// footer on every page, the tax line and the total (on the builder's last row only) on the
// last page, empty before. Rows of different claims (never from the builder) break as the
// frame does.
TEST_F(ProsthesisBreakdownSheetsTest, OneClaimPagedWithItsTotalsOnTheLastPage)
{
    const struct Case {
        const char *name;
        const char *rowsPerPage;
        std::function<Recordset()> rows;
        QStringList keys, kinds;
    } cases[] = {
        {"an estimate without lines: 21 rows", "30", [] { return SheetRows(NoLines()); }, {"0001×30"}, {"r×21", "b×9"}},
        {"30 rows: one page, no blank row", "30", [] { return SheetRows(WithParts(11)); }, {"0001×30"}, {"r×30"}},
        {"31 rows: two pages", "30", [] { return SheetRows(WithParts(12)); }, {"0001×30", "0002×30"}, {"r×31", "b×29"}},
        {"two claims",
         "10",
         [] {
             return SheetHandRows(
                 {{{"AskNo", "1"}}, {{"AskNo", "1"}}, {{"AskNo", "1"}}, {{"AskNo", "2"}}, {{"AskNo", "2"}}});
         },
         {"1001×10", "2002×10"},
         {"r×3", "b×7", "r×2", "b×8"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(13, c.rowsPerPage);
        Recorded<repCsEstWorkKara1> r;
        r.SetRecordset(c.rows());
        ASSERT_TRUE(r.Run());
        EXPECT_EQ(Runs(r.keys), c.keys);
        EXPECT_EQ(Runs(r.rows), c.kinds);
    }

    // The 31 rows on both sheets of each pair: the same header and footer on both pages, the
    // totals on the second only.
    SetSetting(13, "30");
    for (const Sheet &sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        const auto r = Laid(sheet, SheetRows(WithParts(12)));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            const bool last = page == 1;
            ExpectTexts(p, {
                               {"txtEstName", {"大腿義足・長下肢装具"}},
                               {"txtForm", {"PTB式"}},
                               {"txtPickKbn", {"下腿義足"}},
                               {"txtCustNm", {"見本　太郎様分"}},
                               {"Label6", {"価　格　内　訳"}},
                               {"txtTaxRate", {last ? "10.00" : ""}},
                               {"Label22", {"％加算額"}},
                               {"txtTax", {last ? "20,200円" : ""}},
                               {"Label18", {"\\"}},
                               {"txtEstSum", {last ? "222,200円" : ""}},
                               {"Label13", {"合　　計　　金　　額"}},
                           });
            EXPECT_EQ(p.ItemsOf("txtElmt").size(), 30u);
            // The table closed under the last row by the footer's top rule.
            const int footer = kSheetTop + kHeader + 30 * kSheetRow;
            EXPECT_EQ(First(p, "linNoUsed")->line, QLine(kSheetLeft, footer, kSheetLeft + Tw(179.9), footer));
        }
        EXPECT_EQ(r->Pages().pages[1].TextsOf("txtElmt").mid(0, 2), (QStringList{"", ""}));
        EXPECT_EQ(r->Pages().pages[1].TextsOf("txtMaterials").at(0), "部品12 ");
    }
}

// A record row's texts: the patient's name with 様分 (alone without a name), quantities, unit
// prices and prices "#,###" and empty for 0 or no value, the tax and the total "#,##0" and 円
// (nothing without a value), the rate "#,##0.00"; the 備考 column always empty. One row a page.
TEST_F(ProsthesisBreakdownSheetsTest, TextsOfARecordRow)
{
    SetSetting(13, "1");
    const struct Case {
        QMap<QString, QString> row;
        QStringList texts; // txtCustNm, txtSuryo, txtUnit, txtPrice, txtTaxRate, txtTax, txtEstSum, txtBiko
    } cases[] = {
        {{{"Suryo", "0"}, {"Unit", "0"}, {"Price", "0"}, {"TaxRate", "10"}, {"Tax", "1234"}, {"EstSum", "0"}},
         {"見本　太郎様分", "", "", "", "10.00", "1,234円", "0円", ""}},
        {{{"CustNm", ""},
          {"Suryo", "1234"},
          {"Unit", "12345"},
          {"Price", "-500"},
          {"TaxRate", "8"},
          {"Tax", "0"},
          {"EstSum", "12345"}},
         {"様分", "1,234", "12,345", "-500", "8.00", "0円", "12,345円", ""}},
        {{{"Suryo", "<null>"},
          {"Unit", "<null>"},
          {"Price", "1234567"},
          {"TaxRate", "<null>"},
          {"Tax", "<null>"},
          {"EstSum", "<null>"}},
         {"見本　太郎様分", "", "", "1,234,567", "", "", "", ""}},
    };
    std::vector<QMap<QString, QString>> rows;
    for (const Case &c : cases)
        rows.push_back(c.row);
    const auto r = Laid(kSheets[0], SheetHandRows(rows));
    ASSERT_EQ(r->Pages().PageCount(), 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        const Page &p = r->Pages().pages[i];
        QStringList texts;
        for (const char *c :
             {"txtCustNm", "txtSuryo", "txtUnit", "txtPrice", "txtTaxRate", "txtTax", "txtEstSum", "txtBiko"})
            texts << p.TextsOf(c).join("|");
        EXPECT_EQ(texts, cases[i].texts);
    }
}

// What each sheet prints where: its form number, 購入 and 修理 with 費用内訳書 on the cost
// breakdowns only, the heading, the class (殻構造 or 骨格構造) above イ．名称 and as the caption of
// box ①, the column heads with 製　品　名, 製品名 or 使用部品名, the notes with note 1's two
// spellings, the 物品番号 line on the estimate breakdowns only; the fields, caption, document
// name and window. PDFs: the 殻構造 上腕義手 pair and the 骨格構造 大腿義足 pair, whose parts run
// over two pages.
TEST_F(ProsthesisBreakdownSheetsTest, EachSheetsHeadingAndNotesWhereTheyPrint)
{
    SetSetting(13, "25");
    struct Texts {
        const char *form, *title, *klass, *box, *materials, *product, *note1, *note2, *note3, *article;
    };
    const Texts kara1{
        "様式第８号(2)",
        "義肢等補装具",
        "（　殻　構　造　義　肢　用　）",
        "殻構造義肢の名称・型式等",
        "使用材料・部品、型式等の種別",
        "製　品　名",
        "1.　この内訳書は、殻構造義肢の購入又は修理に要した費用の請求の場合に、様式第８号(１)に添付すること。",
        "2.　使用材料・部品、型式等の種別は、別表２の(１)又は別表３の(１)により記入すること。",
        "3.　製品名は、ヌ．完成用部品についてのみ、別表２－２の１により記入すること。",
        nullptr};
    const Texts kara2{"様式第５号の３",
                      "見　積　内　訳　書",
                      kara1.klass,
                      kara1.box,
                      "使用材料・部品、部位等の種別",
                      "製　品　名",
                      "1. この内訳書は、殻構造義肢の製作又は修理に係る見積りの場合に、様式第５号に添付すること。",
                      "2.　使用材料・部品、部位等の種別は、別表の１の(1)又は別表の２の(1)により記入すること。",
                      "3.　製品名は、ヌ．完成用部品についてのみ、別表の１の(1)の備考欄により記入すること。",
                      "(物品番号　66134) 7.10"};
    const Texts frame1{
        "様式第８号(3)",
        "義肢等補装具",
        "（　骨　格　構　造　義　肢　用　）",
        "骨格構造義肢の名称・型式等",
        "使用材料・部品、型式等の種別",
        "製品名",
        "1.　この内訳書は、骨格構造義肢の購入又は修理に要した費用の請求の場合に、様式第８号(１)に添付すること。",
        "2.　使用材料・部品、型式等の種別は、別表２の(２)又は別表３の(２)により記入すること。",
        "3.　製品名は、ヌ．完成用部品についてのみ、別表２－２の２により記入すること。",
        nullptr};
    const Texts frame2{"様式第５号の２",
                       "見　積　内　訳　書",
                       frame1.klass,
                       frame1.box,
                       "使用材料・部品、型式等の種別",
                       "使用部品名",
                       "1. この内訳書は、骨格構造義肢の製作又は修理に係る見積りの場合に、様式第５号に添付すること。",
                       "2.　使用材料・部品、型式等の種別は、別表の１の(2)又は別表の２の(2)により記入すること。",
                       "3.　使用部品名は、ヌ．完成用部品についてのみ、別表の１の(2)の備考欄により記入すること。",
                       "(物品番号　66130) 8.8"};
    const Texts *texts[] = {&kara1, &kara2, &frame1, &frame2};
    const QString note4 =
        "4.　備考欄には、加算又は減額がある場合にその旨と加減額を記入し、金額欄には加減額を含めた金額を記入すること。";

    for (size_t i = 0; i < std::size(kSheets); ++i) {
        const Sheet &sheet = kSheets[i];
        const Texts &t = *texts[i];
        SCOPED_TRACE(sheet.name);
        const auto r = Laid(sheet, SheetRows(sheet.endoskeletal ? AboveKnee() : UpperArm()));
        EXPECT_EQ(r->Caption, sheet.cost ? "労災内訳書" : "労災見積内訳書");
        EXPECT_EQ(r->DocumentName, r->Caption);
        EXPECT_EQ(r->WindowState, 2);
        EXPECT_EQ(r->FieldNames(), QStringLiteral("GrpKey EstNo PrtDate PrtPrice EstName ClaimNm CustNm Total TaxRate "
                                                  "Tax EstSum Elmt Item PickKbn Name Form PickStyle Materials "
                                                  "PartsForm MakerNm PartsCd SumTitle SumCal Suryo Unit Price Biko")
                                       .split(' '));
        ASSERT_EQ(r->Pages().PageCount(), sheet.endoskeletal ? 2 : 1);
        auto opt = [](bool on, const char *text) { return on ? QStringList{text} : QStringList{}; };
        for (const Page &p : r->Pages().pages) {
            SCOPED_TRACE(p.number);
            EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));
            ExpectTexts(p, {
                               {"Label21", {t.form}},
                               {"lblTitle", {t.title}},
                               {"Label9", opt(sheet.cost, "購入")},
                               {"Label10", opt(sheet.cost, "修理")},
                               {"Label11", opt(sheet.cost, "費用内訳書")},
                               {"txtCustNm", {"見本　太郎様分"}},
                               {"Label5", {t.klass}},
                               {"Label1", {""}},
                               {"Label15", {"①"}},
                               {"Label14", {t.box}},
                               {"Label2", {"イ．名　　　称"}},
                               {"txtEstName", {"大腿義足・長下肢装具"}},
                               {"Label3", {"ロ．型　　　式"}},
                               {"txtForm", {sheet.endoskeletal ? "吸着式" : "能動式"}},
                               {"Label4", {"ハ．採型区分"}},
                               {"txtPickKbn", {sheet.endoskeletal ? "大腿義足" : "上腕義手"}},
                               {"Label16", {"②"}},
                               {"Label6", {"価　格　内　訳"}},
                               {"Label7", {t.materials}},
                               {"Label8", {t.product}},
                               {"lblFixed9", {"数量"}},
                               {"lblFixed10", {"単価(円)"}},
                               {"lblFixed11", {"金額(円)"}},
                               {"Label12", {"備　考"}},
                               // The yen mark as stored, a backslash, which the gothic face draws as ¥.
                               {"Label22", {"％加算額"}},
                               {"Label18", {"\\"}},
                               {"Label17", {"③"}},
                               {"Label13", {"合　　計　　金　　額"}},
                               {"Label19", {"注)"}},
                               {"txtMsg", {t.note1}},
                               {"Field1", {t.note2}},
                               {"Field2", {t.note3}},
                               {"Field3", {note4}},
                               {"Label20", opt(t.article != nullptr, t.article)},
                           });
        }

        // Places in the sheet's millimetres.
        const Page &p = r->Pages().pages[0];
        const int detail = kSheetTop + kHeader, footer = detail + 25 * kSheetRow;
        const bool wide = sheet.endoskeletal; // the box caption of 骨格構造 is a character longer
        std::vector<Place> places{
            sheet.cost && !sheet.endoskeletal ? MmPlace("Label21", kSheetTop, 3.4, 2.6, 32.5, 9.3, 10)
                                              : MmPlace("Label21", kSheetTop, 3.5, 2.6, 28.8, 7.1, 10),
            sheet.cost ? MmPlace("lblTitle", kSheetTop, 35.3, 7.1, 47.6, 7.1, 20.5, HAlign::Left, true)
                       : MmPlace("lblTitle", kSheetTop, 58.2, 12.3, 70.5, 7.1, 20.5, HAlign::Left, true),
            MmPlace("txtCustNm", kSheetTop, 135.8, 21.2, 44.1, 8.8, 10, HAlign::Right),
            MmPlace("Label5", kSheetTop, 58.5, 22.9, 71.7, 5.0, 10, HAlign::Center),
            MmPlace("Label14", kSheetTop, 7.9, 38.8, wide ? 26.5 : 24.1, 12.7, 10),
            MmPlace("txtForm", kSheetTop, 61.7, 40.6, 118.2, 8.8, 11.5),
            MmPlace("Label8", kSheetTop, 88.2, 58.2, 17.6, 8.8, 9, HAlign::Center),
            MmPlace("txtElmt", detail, 0.0, 0.0, 35.3, 4.6, 8.5),
            MmPlace("txtBiko", detail, 153.4, 0.0, 26.5, 4.6, 8.5, HAlign::Right),
            MmPlace("txtTaxRate", footer, 89.9, 0.0, 13.2, 5.8, 10, HAlign::Right),
            MmPlace("txtEstSum", footer, 105.8, 7.1, 35.3, 5.8, 12, HAlign::Right),
            MmPlace("txtMsg", footer, 8.8, 21.2, sheet.cost && wide ? 164.0 : 160.6, 4.5, 9),
            MmPlace("Field3", footer, 8.8, 37.0, 172.8, 4.5, 9),
        };
        if (sheet.cost) {
            places.push_back(MmPlace("Label9", kSheetTop, 84.7, 1.8, 17.6, 7.1, 20.5));
            places.push_back(MmPlace("Label10", kSheetTop, 84.7, 10.6, 17.6, 7.1, 20.5));
            places.push_back(MmPlace("Label11", kSheetTop, 104.1, 7.1, 44.1, 7.1, 20.5));
        } else {
            places.push_back(MmPlace("Label20", footer, 131.2, 43.1, 43.1, 5.3, 9));
        }
        ExpectPlaces(p, kSheetLeft, places);
        EXPECT_TRUE(First(p, "Label14")->wrap);
        // No text runs past its box, the long notes included.
        for (const PageItem &it : p.items) {
            if (it.kind == PageItem::Text && !it.wrap) {
                EXPECT_LE(TextMeasure::TextWidth(it) * it.condense, it.TextRect().width() + 1) << it.name.toStdString();
            }
        }
        // The table of the header drawn by its cells' borders.
        using B = BorderStyle;
        EXPECT_EQ(First(p, "Label1")->border, (std::array{B::Solid, B::Solid, B::None, B::None}));
        EXPECT_EQ(First(p, "Label2")->border, (std::array{B::Solid, B::Solid, B::None, B::Solid}));
        EXPECT_EQ(First(p, "txtPickKbn")->border, (std::array{B::Solid, B::None, B::None, B::Solid}));
        EXPECT_EQ(First(p, "Label7")->border, (std::array{B::Solid, B::Solid, B::Solid, B::None}));
        EXPECT_EQ(First(p, "Label12")->border, (std::array{B::Solid, B::Solid, B::Solid, B::Solid}));
        // Their texts clear of the rules.
        EXPECT_EQ(First(p, "Label2")->padding, Tw(0.7));
        EXPECT_EQ(First(p, "txtPrice")->padding, Tw(0.7));
        // The box of the tax line and the total.
        EXPECT_EQ(First(p, "Line2")->line,
                  QLine(kSheetLeft, footer + Tw(17.6), kSheetLeft + Tw(179.9), footer + Tw(17.6)));
        EXPECT_EQ(First(p, "Line4")->line,
                  QLine(kSheetLeft + Tw(97.0), footer + Tw(13.2), kSheetLeft + Tw(149.9), footer + Tw(13.2)));

        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(sheet.name) + ".pdf")));
    }
}

// The 21 rows of an estimate without lines, as both sheets of a pair print them: the six
// section titles with their rows, チ continued on its second row, one empty row, ヌ．完成用部品
// and one empty row, then blank rows; a rule above each title but the continuation.
TEST_F(ProsthesisBreakdownSheetsTest, AnEstimateWithoutLinesPrintsTheSectionsAlone)
{
    SetSetting(13, "25");
    const QString e;
    const QStringList titles{"ニ．基本価格",
                             e,
                             e,
                             "ホ．ソケット",
                             e,
                             e,
                             "ヘ．ソフトインサート",
                             e,
                             e,
                             "ト．支持部",
                             e,
                             e,
                             "チ．義手用ハーネス及",
                             kContinuation,
                             e,
                             "リ．外装",
                             e,
                             e,
                             e,
                             "ヌ．完成用部品",
                             e,
                             e,
                             e,
                             e,
                             e};
    for (const Sheet &sheet : {kSheets[2], kSheets[3]}) {
        SCOPED_TRACE(sheet.name);
        const auto r = Laid(sheet, SheetRows(NoLines()));
        const Page &p = r->Pages().pages.at(0);
        EXPECT_EQ(p.TextsOf("txtElmt"), titles);
        const auto cells = p.ItemsOf("txtPrice");
        for (int i = 0; i < titles.size(); ++i) {
            const bool ruled = !titles[i].isEmpty() && titles[i] != kContinuation;
            EXPECT_EQ(cells.at(i)->border[EdgeTop], ruled ? BorderStyle::Solid : BorderStyle::None) << i;
            EXPECT_EQ(p.TextsOf("txtPrice").at(i), "") << i;
        }
        EXPECT_EQ(p.TextsOf("txtEstSum"), QStringList{""});
    }
}

// PrtType names the print job only: 1 "内訳書", 2 "明細書", any other type leaves the stored
// name; the pages and the preview's title stay as they are.
TEST_F(ProsthesisBreakdownSheetsTest, PrtTypeNamesThePrintJobOnly)
{
    SetSetting(13, "25");
    const struct {
        int type;
        const char *document;
    } cases[] = {{1, "内訳書"}, {2, "明細書"}, {3, "労災見積内訳書"}, {0, "労災見積内訳書"}};
    QStringList firstTexts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        repCsEstWorkFrame2 r;
        r.SetPrtType(c.type);
        r.SetRecordset(SheetRows(UpperArm()));
        ASSERT_TRUE(r.Run());
        EXPECT_EQ(r.DocumentName, c.document);
        EXPECT_EQ(r.Caption, "労災見積内訳書");
        QStringList texts;
        for (const PageItem &it : r.Pages().pages.at(0).items)
            texts << it.text;
        if (firstTexts.isEmpty())
            firstTexts = texts;
        EXPECT_EQ(texts, firstTexts);
    }
}

// Header, rows and footer must fit the paper: 67.0 + 49.4 mm and 4.6 mm a row take 34 rows on
// A4 with 10 mm margins; more is refused with message 901 and nothing printed. A run that ends
// on a trapped error (no rows per page) prints nothing either.
TEST_F(ProsthesisBreakdownSheetsTest, RowsThatDoNotFitThePaperAndTrappedErrorsPrintNothing)
{
    for (const Sheet &sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        ExpectRowsFitPaper(sheet.make, SheetRows(NoLines()), "34", 0);
        ExpectRowsFitPaper(sheet.make, SheetRows(NoLines()), "35", 34);
    }
    SetSetting(13, "0");
    Msgs().ExpectMsg(901, "0 で除算しました。");
    repCsEstWorkKara2 r;
    r.SetRecordset(SheetRows(NoLines()));
    const int before = printed;
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(printed, before);
    Msgs().Verify();
}

// Each sheet takes its page set-up from the section of its own name only.
TEST_F(ProsthesisBreakdownSheetsTest, EachSheetFollowsThePageSetUpOfItsOwnSection)
{
    SetSetting(13, "20");
    ExpectOwnPageSetUp(
        kSheets, [] { return SheetRows(NoLines()); }, "Label6", 0.0, 58.2, kSheetLeft, kSheetTop);
}

TEST_F(ProsthesisBreakdownSheetsTest, PreviewCaptionAndPrintTool)
{
    SetSetting(13, "20");
    for (const Sheet &sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        auto r = sheet.make();
        r->SetRecordset(SheetRows(AboveKnee()));
        PreviewAndPressPrint(*r, sheet.cost ? "労災内訳書" : "労災見積内訳書");
        EXPECT_EQ(printed, 2);
        printed = 0;
        Msgs().Verify();
    }
}

// The estimate screen's print of the sheets through the routines start-up registers (the screen
// chooses the pair by the first item's 種目): each sheet gets rows of its own from the claims
// chosen and PrtType 1 (print job "内訳書"), printed at once or shown as a preview.
TEST_F(ProsthesisBreakdownSheetsTest, TheScreensPrintRoutinesOfTheFourSheets)
{
    SetSetting(13, "20");
    QStringList jobs;
    Report::SetPrintHook([&](Report &r, const PageModel &m) {
        jobs << QStringLiteral("%1 %2 %3").arg(r.Layout().Name, r.DocumentName).arg(m.PageCount());
    });
    const auto print = [](const QString &layout, const SampleEstimate &s, bool preview) {
        RunCsPrintRoutine(
            CsPrintJob{CsLayoutOfName(layout).value(), CsRowBuilder::WorkData, 2, 1, {1}, 1, false, preview}, s);
    };
    for (const char *layout : {"repCsEstWorkKara1", "repCsEstWorkKara2", "repCsEstWorkFrame1", "repCsEstWorkFrame2"})
        print(QString::fromLatin1(layout), AboveKnee(), false);
    EXPECT_EQ(jobs, (QStringList{"repCsEstWorkKara1 内訳書 2", "repCsEstWorkKara2 内訳書 2",
                                 "repCsEstWorkFrame1 内訳書 2", "repCsEstWorkFrame2 内訳書 2"}));

    // From the preview button: the preview of each, in order.
    QStringList titles;
    for (int i = 0; i < 2; ++i)
        Msgs().ExpectModal("ReportPreview", [&](QDialog *d) {
            titles << d->windowTitle();
            return int(QDialog::Accepted);
        });
    const SampleEstimate s = UpperArm();
    print(QStringLiteral("repCsEstWorkKara1"), s, true);
    print(QStringLiteral("repCsEstWorkKara2"), s, true);
    EXPECT_EQ(titles, (QStringList{"労災内訳書", "労災見積内訳書"}));
    Msgs().Verify();
}

TEST_F(ProsthesisBreakdownSheetsTest, AllFourOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "25");
    const QStringList texts{"太郎様分", "ニ．基本価格", "注)"};
    ExpectPrintsOnPaper<repCsEstWorkKara1>(SheetRows(UpperArm()), texts + QStringList{"様式第８号(2)", "費用内訳書"});
    ExpectPrintsOnPaper<repCsEstWorkKara2>(SheetRows(UpperArm()), texts + QStringList{"66134", "381,150円"});
    ExpectPrintsOnPaper<repCsEstWorkFrame1>(SheetRows(AboveKnee()), texts + QStringList{"様式第８号(3)"});
    ExpectPrintsOnPaper<repCsEstWorkFrame2>(SheetRows(AboveKnee()), texts + QStringList{"66130", "使用部品名"});
}

} // namespace
