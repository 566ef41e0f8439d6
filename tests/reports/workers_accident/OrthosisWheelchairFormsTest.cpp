// The workers' accident breakdown forms of an orthosis (repCsEstWorkEquip1 様式第８号(4),
// repCsEstWorkEquip2 様式第５号の４, on the rows of GetCsEstWorkEquip) and of a wheelchair
// (repCsEstWorkWheelchair1 and 3, 様式第８号(別紙), on the rows of GetCsEstimateWorkOther): the
// font fits, the pages with their blank rows and rules, the texts of a record row, each form's
// heading and notes where they print, the rows that fit the paper, the preview, the estimate
// screen's print routines, and all four on paper.
#include "reports/workers_accident/WorkForms.h"

#include "platform/report/TextMeasure.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "reports/workers_accident/WorkSamples.h"
#include "reports/workers_accident/repCsEstWorkEquip.h"
#include "reports/workers_accident/repCsEstWorkWheelchair.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

struct AidForm {
    const char *name;
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    bool cost; // the cost breakdown, the first of its pair
};

const AidForm kOrthosis[] = {
    {"repCsEstWorkEquip1", [] { return std::make_unique<repCsEstWorkEquip1>(); }, true},
    {"repCsEstWorkEquip2", [] { return std::make_unique<repCsEstWorkEquip2>(); }, false},
};
const AidForm kWheelchair[] = {
    {"repCsEstWorkWheelchair1", [] { return std::make_unique<repCsEstWorkWheelchair1>(); }, true},
    {"repCsEstWorkWheelchair3", [] { return std::make_unique<repCsEstWorkWheelchair3>(); }, false},
};

// The default page set-up: 10 mm at the top, the 183.9 mm wide form centred on A4.
const int kAidLeft = Tw(13.05), kAidTop = Tw(10);

Recordset OrthosisRows(const SampleEstimate &s)
{
    Recordset rs;
    clsReportManager().GetCsEstWorkEquip(2, 1, {1}, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
    return rs;
}

Recordset WheelchairRows(const SampleEstimate &s, const QList<int32_t> &askNo = {1})
{
    Recordset rs;
    clsReportManager().GetCsEstimateWorkOther(2, 1, askNo, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
    return rs;
}

// Rows with the columns of `sample`, the header columns of its first row, and the columns each
// row sets ("<null>" for Null).
Recordset HandRows(Recordset sample, const std::vector<QMap<QString, QString>> &rows)
{
    sample.MoveFirst();
    Recordset rs;
    for (int c = 0; c < sample.FieldCount(); ++c)
        rs.AppendField(sample.FieldAt(c).Name, sample.FieldAt(c).Type, sample.FieldAt(c).DefinedSize);
    rs.Open();
    for (const auto &values : rows) {
        rs.AddNew();
        for (int c = 0; c < sample.FieldCount(); ++c) {
            const QString &name = sample.FieldAt(c).Name;
            if (!sample.IsNull(name))
                rs.Fields(name).SetValue(sample.Fields(name).Value());
        }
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

// Text of n bytes in Shift JIS: full-width characters, a half-width one for an odd count.
QString OfBytes(int n) { return QString(n / 2, QChar(u'幅')) + (n % 2 ? QStringLiteral("A") : QString()); }

// No text of the page runs past its box (condensed where the layout allows it).
void ExpectTextsInsideTheirBoxes(const Page &p)
{
    for (const PageItem &it : p.items) {
        if (it.kind == PageItem::Text && !it.wrap) {
            EXPECT_LE(TextMeasure::TextWidth(it) * it.condense, it.TextRect().width() + 1) << it.name.toStdString();
        }
    }
}

class OrthosisWheelchairFormsTest : public DocumentTest {};

// The orthosis materials by half their byte length: 33 bytes 8 pt (code 2), 34 and 41 7 pt, 42
// 6 pt (code 1); the wheelchair's part form by its bytes (29 8 pt code 2, 30 7 pt code 1) and
// maker (18 8 pt, 19 and 20 6 pt code 1; 8 pt keeps the code the row before left). Blank rows
// keep the last size and code.
TEST_F(OrthosisWheelchairFormsTest, FontFitsByByteLength)
{
    SetSetting(13, "10");
    const struct Fit {
        int bytes;
        double size;
        int code;
    } materials[] = {{33, 8, 2}, {34, 7, 1}, {41, 7, 1}, {42, 6, 1}, {0, 8, 2}, {60, 6, 1}};
    std::vector<QMap<QString, QString>> rows;
    for (const Fit &f : materials)
        rows.push_back({{"Materials", OfBytes(f.bytes)}});
    for (const AidForm &form : kOrthosis) {
        SCOPED_TRACE(form.name);
        const auto r = Laid(form, HandRows(OrthosisRows(LongLegBrace()), rows));
        const Page &p = r->Pages().pages.at(0);
        for (size_t i = 0; i < 10; ++i) {
            const Fit &f = materials[std::min(i, std::size(materials) - 1)];
            const PageItem *cell = p.ItemsOf("txtMaterials").at(i);
            EXPECT_EQ(std::pair(cell->size, cell->alignmentCode), std::pair(f.size, f.code)) << i;
        }
        // The longest fits its column condensed.
        const PageItem *longest = p.ItemsOf("txtMaterials").at(5);
        EXPECT_LT(longest->condense, 1.0);
        EXPECT_LE(TextMeasure::TextWidth(*longest) * longest->condense, longest->TextRect().width() + 1);
    }

    const struct Row {
        int form, maker;
        Fit formFit, makerFit;
    } parts[] = {
        {29, 18, {0, 8, 2}, {0, 8, 2}}, {30, 19, {0, 7, 1}, {0, 6, 1}}, {29, 18, {0, 8, 2}, {0, 8, 1}},
        {0, 20, {0, 8, 2}, {0, 6, 1}},  {60, 0, {0, 7, 1}, {0, 8, 1}},  {14, 9, {0, 8, 2}, {0, 8, 1}},
    };
    rows.clear();
    for (const Row &row : parts)
        // Part lines as the builder makes them: no base-price line's item, pick-up or name beside them.
        rows.push_back({{"PartsForm", OfBytes(row.form)},
                        {"MakerNm", OfBytes(row.maker)},
                        {"Item", QString()},
                        {"PickKbn", QString()},
                        {"Name", QString()},
                        {"Materials", QString()},
                        {"PickStyle", QString()}});
    for (const AidForm &form : kWheelchair) {
        SCOPED_TRACE(form.name);
        const auto r = Laid(form, HandRows(WheelchairRows(Wheelchair()), rows));
        const Page &p = r->Pages().pages.at(0);
        for (size_t i = 0; i < 10; ++i) {
            const Row &row = parts[std::min(i, std::size(parts) - 1)];
            const PageItem *f = p.ItemsOf("txtPartsForm").at(i);
            const PageItem *m = p.ItemsOf("txtMakerNm").at(i);
            EXPECT_EQ(std::pair(f->size, f->alignmentCode), std::pair(row.formFit.size, row.formFit.code)) << i;
            EXPECT_EQ(std::pair(m->size, m->alignmentCode), std::pair(row.makerFit.size, row.makerFit.code)) << i;
        }
        const PageItem *longest = p.ItemsOf("txtPartsForm").at(4);
        EXPECT_LE(TextMeasure::TextWidth(*longest) * longest->condense, longest->TextRect().width() + 1);
    }
}

// 20 rows a page: 26 orthosis rows (one claim) give two pages, rows 21 to 26 and 14 blank rows
// without rules on the second; the header, the footer's labels on both, the totals on the last.
TEST_F(OrthosisWheelchairFormsTest, OrthosisPagesAndTheirRules)
{
    SetSetting(13, "20");
    const SampleEstimate s = LongLegBrace(11);
    ASSERT_EQ(OrthosisRows(s).RecordCount(), 26);
    for (const AidForm &form : kOrthosis) {
        SCOPED_TRACE(form.name);
        const auto r = Laid(form, OrthosisRows(s));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            const bool last = page == 1;
            ExpectTexts(p, {
                               {"txtEstName", {"長下肢装具（両側支柱）"}},
                               {"txtForm", {"両側支柱"}},
                               {"txtPickKbn", {"長下肢装具"}},
                               {"txtPickStyle", {"採型"}},
                               {"txtCustNm", {"見本　太郎様分"}},
                               {"txtTaxRate", {last ? "10.00" : ""}},
                               {"txtTax", {last ? "17,400円" : ""}},
                               {"txtEstSum", {last ? "191,400円" : ""}},
                           });
            EXPECT_EQ(p.ItemsOf("txtElmt").size(), 20u);
        }
        const Page &p2 = r->Pages().pages[1];
        const auto prices = p2.ItemsOf("txtPrice");
        for (size_t i = 0; i < 20; ++i) {
            const bool blank = i >= 6;
            EXPECT_EQ(prices.at(i)->text.isEmpty(), blank) << i;
            if (!blank)
                continue;
            for (const char *box :
                 {"txtElmt", "txtMaterials", "txtPartsCd", "txtSuryo", "txtUnit", "txtPrice", "txtBiko"}) {
                EXPECT_EQ(p2.ItemsOf(box).at(i)->border[EdgeTop], BorderStyle::None) << box << i;
            }
        }
        // Rules above the titles only: ニ．基本価格 on row 1, ホ．継手 on row 4 of page 1.
        const auto first = r->Pages().pages[0].ItemsOf("txtElmt");
        EXPECT_EQ(first.at(0)->text, "ニ．基本価格");
        EXPECT_EQ(first.at(0)->border[EdgeTop], BorderStyle::Solid);
        EXPECT_EQ(first.at(1)->border[EdgeTop], BorderStyle::None);
        EXPECT_EQ(first.at(3)->text, "ホ．継手");
        EXPECT_EQ(first.at(3)->border[EdgeTop], BorderStyle::Solid);
    }
}

// A record row's texts on the orthosis forms: 123,456円 and 0円 after the yen sign, the rate,
// numbers "#,###" and empty for 0.
TEST_F(OrthosisWheelchairFormsTest, OrthosisRecordRowTexts)
{
    SetSetting(13, "1");
    const auto rows = HandRows(
        OrthosisRows(LongLegBrace()),
        {{{"Suryo", "0"},
          {"Unit", "0"},
          {"Price", "0"},
          {"TaxRate", "10"},
          {"Tax", "0"},
          {"EstSum", "123456"},
          {"PickStyle", "採寸"}},
         {{"Suryo", "1"}, {"Unit", "12000"}, {"Price", "12000"}, {"TaxRate", "8"}, {"Tax", "1234"}, {"EstSum", "0"}}});
    const auto r = Laid(kOrthosis[0], rows);
    ASSERT_EQ(r->Pages().PageCount(), 2);
    const QList<QStringList> expected{{"", "", "", "10.00", "0円", "123,456円", "採寸"},
                                      {"1", "12,000", "12,000", "8.00", "1,234円", "0円", "採型"}};
    for (int i = 0; i < 2; ++i) {
        const Page &p = r->Pages().pages[static_cast<size_t>(i)];
        QStringList texts;
        for (const char *c : {"txtSuryo", "txtUnit", "txtPrice", "txtTaxRate", "txtTax", "txtEstSum", "txtPickStyle"})
            texts << p.TextsOf(c).join("|");
        EXPECT_EQ(texts, expected[i]) << i;
    }
}

// A wheelchair of three element lines and two parts: 7 rows and 23 blank rows at 30 a page, key
// "1001"; nothing in the number columns of the separator, the heading and the blank rows; a rule
// above every row; both forms print the same rows. Two claims: the second on a new page.
TEST_F(OrthosisWheelchairFormsTest, WheelchairRowsAndPages)
{
    SetSetting(13, "30");
    const QString b;
    for (const AidForm &form : kWheelchair) {
        SCOPED_TRACE(form.name);
        std::unique_ptr<CsDocumentFrame> r;
        if (form.cost) {
            auto rec = std::make_unique<Recorded<repCsEstWorkWheelchair1>>();
            rec->SetRecordset(WheelchairRows(Wheelchair()));
            ASSERT_TRUE(rec->Run());
            EXPECT_EQ(Runs(rec->keys), QStringList{"1001×30"});
            EXPECT_EQ(Runs(rec->rows), (QStringList{"r×7", "b×23"}));
            r = std::move(rec);
        } else {
            r = Laid(form, WheelchairRows(Wheelchair()));
        }
        ASSERT_EQ(r->Pages().PageCount(), 1);
        const Page &p = r->Pages().pages[0];
        const QStringList blanks(23, b);
        ExpectTexts(p, {
                           {"txtElmt",
                            QStringList{"基本価格", "座席", "ブレーキ", b, "完成用部品", "クッション", "転倒防止装置"} +
                                blanks},
                           {"txtItem", QStringList{"車椅子", b, b, b, b, b, b} + blanks},
                           {"txtPickKbn", QStringList{"アルミニウム合金", b, b, b, b, b, b} + blanks},
                           {"txtMaterials", QStringList{b, "張り調整式", "延長レバー", b, b, b, b} + blanks},
                           {"txtPartsForm", QStringList{b, b, b, b, b, "ウレタンフォーム", b} + blanks},
                           {"txtMakerNm", QStringList{b, b, b, b, b, "架空工業", "サンプル製作所"} + blanks},
                           {"txtPartsCd", QStringList{b, b, b, b, b, "C-40", "T-2"} + blanks},
                           {"txtSuryo", QStringList{"1", "1", "2", b, b, "1", "2"} + blanks},
                           {"txtUnit", QStringList{"100,000", "8,000", "1,500", b, b, "15,000", "450"} + blanks},
                           {"txtPrice", QStringList{"100,000", "8,000", "3,000", b, b, "15,000", "900"} + blanks},
                           {"txtCustNm", {"見本　太郎"}},
                           {"txtTaxRate", {"10.00"}},
                           {"txtTax", {"12,690"}},
                           {"txtEstSum", {"139,590"}},
                       });
        // The grid: a rule along the top of every row and the six column rules.
        const int detail = kAidTop + Tw(40.6);
        EXPECT_EQ(p.ItemsOf("linRow").size(), 30u);
        EXPECT_EQ(p.ItemsOf("linRow").at(29)->line,
                  QLine(kAidLeft, detail + 29 * Tw(5.3), kAidLeft + Tw(179.9), detail + 29 * Tw(5.3)));
        for (const char *col : {"linCol0", "linCol1", "linCol2", "linCol3", "linCol4", "linCol5"})
            EXPECT_EQ(p.ItemsOf(col).size(), 30u) << col;
        ExpectRule(p, "linCol1", kAidLeft, detail, 130.5, 0, 130.5, 5.3);
    }

    // Two chosen claims: each its own page, keyed by its claim.
    Recorded<repCsEstWorkWheelchair3> r;
    r.SetRecordset(WheelchairRows(Wheelchair(), {1, 2}));
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(Runs(r.keys), (QStringList{"1001×30", "2002×30"}));
    EXPECT_EQ(Runs(r.rows), (QStringList{"r×7", "b×23", "r×7", "b×23"}));
}

// What each form prints where: the form number, the title (購入 above 修理 on the cost
// breakdowns), the subtitle, the column heads, the footer's labels and notes, the 物品番号 on the
// orthosis estimate breakdown; the fields, the captions and document names. PDFs of all four.
TEST_F(OrthosisWheelchairFormsTest, EachFormsHeadingAndNotesWhereTheyPrint)
{
    SetSetting(13, "20");
    auto opt = [](bool on, const char *text) { return on ? QStringList{text} : QStringList{}; };
    const QString note4 =
        "4.　備考欄には、加算又は減額がある場合にその旨と加減額を記入し、金額欄には加減額を含めた金額を記入すること。";
    for (const AidForm &form : kOrthosis) {
        SCOPED_TRACE(form.name);
        const auto r = Laid(form, OrthosisRows(LongLegBrace()));
        EXPECT_EQ(r->Caption, form.cost ? "労災内訳書" : "労災見積内訳書");
        EXPECT_EQ(r->DocumentName, r->Caption);
        EXPECT_EQ(r->FieldNames(), QStringLiteral("GrpKey EstNo PrtDate PrtPrice EstName ClaimNm CustNm Total TaxRate "
                                                  "Tax EstSum Elmt Item PickKbn Name Form PickStyle Materials "
                                                  "PartsForm MakerNm PartsCd SumTitle SumCal Suryo Unit Price Biko")
                                       .split(' '));
        const Page &p = r->Pages().pages.at(0);
        ExpectTexts(
            p,
            {
                {"Label21", {form.cost ? "様式第８号(4)" : "様式第５号の４"}},
                {"lblTitle", {form.cost ? "義肢等補装具" : "見　積　内　訳　書"}},
                {"Label9", opt(form.cost, "購入")},
                {"Label10", opt(form.cost, "修理")},
                {"Label11", opt(form.cost, "費用内訳書")},
                {"Label5", {"（　装　　具　　用　）"}},
                {"Label15", {"①"}},
                {"Label14", {"装具の区分、名称等"}},
                {"Label2", {"イ．名　　　称"}},
                {"Label3", {"ロ．型　　　式"}},
                {"Label4", {"ハ．採型区分"}},
                {"Label23", {"採型・採寸"}},
                {"txtPickStyle", {"採型"}},
                {"Label16", {"②"}},
                {"Label6", {"価　格　内　訳"}},
                {"Label7", {form.cost ? "使用材料・部品、型式等の種別" : "名称、種類等の種別"}},
                {"Label8", {"製　品　名"}},
                {"lblFixed9", {"数量"}},
                {"lblFixed10", {"単価(円)"}},
                {"lblFixed11", {"金額(円)"}},
                {"Label12", {"備　考"}},
                {"Label22", {"％加算額"}},
                {"Label18", {"\\"}},
                {"Label17", {"③"}},
                {"Label13", {"合　　計　　金　　額"}},
                {"Label19", {"注)"}},
                {"txtMsg",
                 {form.cost
                      ? "1.　この内訳書は、装具の購入又は修理に要した費用の請求の場合に、様式第８号(１)に添付すること。"
                      : "1.　この内訳書は、装具の製作又は修理に係る見積りの場合に、様式第５号に添付すること。"}},
                {"Field1",
                 {form.cost ? "2.　使用材料・部品、型式等の種別は、別表２の(３)又は別表３の(３)により記入すること。"
                            : "2.　名称、種類等の種別は、別表の１の(3)又は別表の２の(3)により記入すること。"}},
                {"Field2",
                 {form.cost ? "3.　製品名は、チ．完成用部品についてのみ、別表２－２の３により記入すること。"
                            : "3.　製品名は、チ．完成用部品についてのみ、別表の１の(3)の備考欄により記入すること。"}},
                {"Field3", {note4}},
                {"Label20", opt(!form.cost, "(物品番号　66135) 8.8")},
            });
        const int rows = static_cast<int>(p.ItemsOf("txtElmt").size());
        const int footer = kAidTop + Tw(67.0) + rows * Tw(4.6);
        std::vector<Place> places{
            MmPlace("Label21", kAidTop, 3.5, 2.6, 28.8, 7.1, 10),
            form.cost ? MmPlace("lblTitle", kAidTop, 35.0, 7.1, 47.6, 7.1, 20.5, HAlign::Left, true)
                      : MmPlace("lblTitle", kAidTop, 58.0, 12.3, 70.5, 7.1, 20.5, HAlign::Left, true),
            MmPlace("Label5", kAidTop, 58.5, 22.9, 71.5, 5.0, 10, HAlign::Center),
            MmPlace("txtCustNm", kAidTop, 135.8, 21.2, 44.1, 8.8, 10, HAlign::Right),
            MmPlace("txtEstName", kAidTop, 61.7, 31.8, 118.2, 8.8, 10),
            MmPlace("txtForm", kAidTop, 61.7, 40.6, 118.2, 8.8, 11.5),
            MmPlace("txtPickKbn", kAidTop, 61.7, 49.4, 61.8, 8.8, 11.5),
            MmPlace("Label23", kAidTop, 123.5, 49.4, 26.4, 8.8, 10, HAlign::Center),
            MmPlace("txtPickStyle", kAidTop, 149.9, 49.4, 30.0, 8.8, 11.5),
            MmPlace("Label7", kAidTop, 35.3, 58.2, 52.9, 8.8, 9, HAlign::Center),
            MmPlace("txtTaxRate", footer, 90.0, 0.0, 13.2, 5.8, 10, HAlign::Right),
            MmPlace("Label22", footer, 105.8, 0.0, 15.1, 5.8, 9),
            MmPlace("txtTax", footer, 135.8, 0.0, 17.7, 5.8, 10, HAlign::Right),
            MmPlace("txtEstSum", footer, 105.8, 7.1, 35.3, 5.8, 12, HAlign::Right),
            MmPlace("Label13", footer, 17.6, 8.8, 43.1, 5.0, 11.5),
            MmPlace("Field3", footer, 8.8, 37.0, 172.8, 4.5, 9),
        };
        if (form.cost) {
            places.push_back(MmPlace("Label9", kAidTop, 85.0, 1.8, 17.6, 7.1, 20.5));
            places.push_back(MmPlace("Label10", kAidTop, 85.0, 10.6, 17.6, 7.1, 20.5));
            places.push_back(MmPlace("Label11", kAidTop, 104.0, 7.1, 44.1, 7.1, 20.5));
        } else {
            places.push_back(MmPlace("Label20", footer, 131.2, 43.1, 43.1, 5.3, 9));
        }
        ExpectPlaces(p, kAidLeft, places);
        ExpectRule(p, "Line4", kAidLeft, footer, 97.0, 13.2, 149.9, 13.2);
        ExpectTextsInsideTheirBoxes(p);
        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(form.name) + ".pdf")));
    }

    const QStringList notes{
        "1.　この内訳書は、装具の購入又は修理に要した費用の請求の場合に、様式第８号(１)に添付すること。",
        "2.　種別欄の名称、型式等の種別は、別表２の(５)又は別表３の(５)により記入すること。",
        "3.　備考欄には、加算又は減額がある場合にその旨と加減額を記入し、金額欄には加減額を含めた金額を記入すること。"};
    for (const AidForm &form : kWheelchair) {
        SCOPED_TRACE(form.name);
        const auto r = Laid(form, WheelchairRows(Wheelchair()));
        EXPECT_EQ(r->Caption, "見積書");
        EXPECT_EQ(
            r->FieldNames(),
            QStringLiteral("GrpKey EstNo PrtDate PrtPrice ClaimNm EstName CustNm CustNo Zip Pref City Addr1 Addr2 "
                           "Tel Sex Birthday FamilyType Insured Total TaxRate Tax EstSum Elmt Item PickKbn Name "
                           "PickStyle Materials PartsForm MakerNm PartsCd SumTitle SumCal Suryo Unit Price")
                .split(' '));
        const Page &p = r->Pages().pages.at(0);
        ExpectTexts(p, {
                           {"Label21", {"様式第８号(別紙)"}},
                           {"lblTitle", {form.cost ? "義肢等補装具" : "見　積　内　訳　書"}},
                           {"Label9", opt(form.cost, "購入")},
                           {"Label10", opt(form.cost, "修理")},
                           {"Label11", opt(form.cost, "費用内訳書")},
                           {"Label5", {"（　車 椅 子 ・ 電 動 車 椅 子　）"}},
                           {"Label6", {"種　　　　　別"}},
                           {"lblFixed9", {"数量"}},
                           {"lblFixed10", {"単価"}},
                           {"lblFixed11", {"金額(円)"}},
                           {"Label12", {"備考"}},
                           {"Label22", {"％ 加算額"}},
                           {"Label18", {"\\"}},
                           {"Label13", {"合　　計　　金　　額"}},
                           {"Label19", {"注)"}},
                           {"txtMsg", {notes[0]}},
                           {"Field1", {notes[1]}},
                           {"Field2", {notes[2]}},
                       });
        const int footer = kAidTop + Tw(40.6) + 20 * Tw(5.3);
        std::vector<Place> places{
            MmPlace("Label21", kAidTop, 3.5, 2.6, 31.0, 5.3, 10),
            form.cost ? MmPlace("lblTitle", kAidTop, 35.3, 7.1, 47.6, 7.1, 20.5, HAlign::Left, true)
                      : MmPlace("lblTitle", kAidTop, 58.2, 7.1, 70.5, 7.1, 20.5, HAlign::Left, true),
            MmPlace("Label5", kAidTop, 58.5, 22.9, 71.7, 5.0, 10, HAlign::Center),
            MmPlace("txtCustNm", kAidTop, 135.8, 21.2, 44.1, 8.8, 10, HAlign::Right),
            MmPlace("Label6", kAidTop, 0.0, 31.8, 130.5, 8.8, 9, HAlign::Center),
            MmPlace("lblFixed9", kAidTop, 130.5, 31.8, 7.1, 8.8, 9, HAlign::Center),
            MmPlace("Label12", kAidTop, 167.6, 31.8, 12.3, 8.8, 9, HAlign::Center),
            MmPlace("txtItem", kAidTop + Tw(40.6), 31.8, 0.0, 97.3, 5.3, 8.5),
            MmPlace("txtPickStyle", kAidTop + Tw(40.6), 110.6, 0.0, 18.8, 5.3, 8.5),
            MmPlace("txtPartsCd", kAidTop + Tw(40.6), 111.1, 0.0, 19.4, 5.3, 8.5),
            MmPlace("txtPrice", kAidTop + Tw(40.6), 152.6, 0.0, 15.0, 5.3, 10, HAlign::Right),
            MmPlace("txtTaxRate", footer, 118.2, 0.0, 13.2, 5.8, 10, HAlign::Right),
            MmPlace("Label22", footer, 132.3, 0.0, 16.8, 5.8, 9),
            MmPlace("txtTax", footer, 149.9, 0.0, 17.7, 5.8, 10, HAlign::Right),
            MmPlace("txtEstSum", footer, 105.8, 7.1, 35.3, 5.8, 12, HAlign::Right),
            MmPlace("Label18", footer, 98.8, 7.1, 6.6, 5.8, 12),
            MmPlace("Label13", footer, 17.6, 8.8, 43.1, 5.0, 11.5),
            MmPlace("Label19", footer, 1.8, 21.2, 7.0, 4.5, 10),
            MmPlace("Field2", footer, 8.8, 31.8, 172.8, 4.5, 9),
        };
        if (form.cost) {
            places.push_back(MmPlace("Label9", kAidTop, 84.7, 1.8, 17.6, 7.1, 20.5));
            places.push_back(MmPlace("Label10", kAidTop, 84.7, 10.6, 17.6, 7.1, 20.5));
            places.push_back(MmPlace("Label11", kAidTop, 104.1, 7.1, 44.1, 7.1, 20.5));
        }
        ExpectPlaces(p, kAidLeft, places);
        ExpectRule(p, "Line4", kAidLeft, footer, 97.0, 13.2, 149.9, 13.2);
        ExpectRule(p, "linNoUsed", kAidLeft, footer, 0.0, 0.0, 179.9, 0.0);
        ExpectTextsInsideTheirBoxes(p);
        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(form.name) + ".pdf")));
    }
}

// Header, rows and footer must fit the paper: the orthosis forms take 34 rows of 4.6 mm on A4
// with 10 mm margins, the wheelchair forms 35 of 5.3 mm; more is refused with message 901 and
// nothing printed. Each form follows the page set-up of its own section.
TEST_F(OrthosisWheelchairFormsTest, RowsThatFitThePaperAndEachFormsOwnPageSetUp)
{
    for (const AidForm &form : kOrthosis) {
        SCOPED_TRACE(form.name);
        ExpectRowsFitPaper(form.make, OrthosisRows(LongLegBrace()), "34", 0);
        ExpectRowsFitPaper(form.make, OrthosisRows(LongLegBrace()), "35", 34);
    }
    for (const AidForm &form : kWheelchair) {
        SCOPED_TRACE(form.name);
        ExpectRowsFitPaper(form.make, WheelchairRows(Wheelchair()), "35", 0);
        ExpectRowsFitPaper(form.make, WheelchairRows(Wheelchair()), "36", 35);
    }
    SetSetting(13, "20");
    ExpectOwnPageSetUp(
        kOrthosis, [] { return OrthosisRows(LongLegBrace()); }, "Label6", 0.0, 58.2, kAidLeft, kAidTop);
    ExpectOwnPageSetUp(
        kWheelchair, [] { return WheelchairRows(Wheelchair()); }, "Label6", 0.0, 31.8, kAidLeft, kAidTop);
}

// The estimate screen's print routines: the orthosis pair with rows of GetCsEstWorkEquip and
// PrtType 1 (print job "内訳書"), the wheelchair pair and the other items' breakdown
// (repCsEstItemA4, PrtType 1) with rows of GetCsEstimateWorkOther; printed at once or previewed,
// each preview with its caption, the print tool printing without a dialog.
TEST_F(OrthosisWheelchairFormsTest, TheScreensPrintRoutines)
{
    SetSetting(13, "20");
    QStringList jobs;
    Report::SetPrintHook([&](Report &r, const PageModel &m) {
        jobs << QStringLiteral("%1 %2 %3").arg(r.Layout().Name, r.DocumentName).arg(m.PageCount());
    });
    SampleEstimate other = Wheelchair(QStringLiteral("歩行器"));
    const struct {
        const char *layout;
        CsRowBuilder rows;
        int32_t prtType;
        SampleEstimate s;
    } runs[] = {
        {"repCsEstWorkEquip1", CsRowBuilder::WorkEquip, 1, LongLegBrace()},
        {"repCsEstWorkEquip2", CsRowBuilder::WorkEquip, 1, LongLegBrace()},
        {"repCsEstWorkWheelchair1", CsRowBuilder::WorkOther, 0, Wheelchair()},
        {"repCsEstWorkWheelchair3", CsRowBuilder::WorkOther, 0, Wheelchair()},
        {"repCsEstItemA4", CsRowBuilder::WorkOther, 1, other},
    };
    for (const auto &run : runs)
        RunCsPrintRoutine(CsPrintJob{CsLayoutOfName(QString::fromLatin1(run.layout)).value(),
                                     run.rows,
                                     2,
                                     1,
                                     {1},
                                     run.prtType,
                                     false,
                                     false},
                          run.s);
    EXPECT_EQ(jobs, (QStringList{"repCsEstWorkEquip1 内訳書 1", "repCsEstWorkEquip2 内訳書 1",
                                 "repCsEstWorkWheelchair1 見積書 1", "repCsEstWorkWheelchair3 見積書 1",
                                 "repCsEstItemA4 内訳書 1"}));

    Report::SetPrintHook([this](Report &, const PageModel &m) { printed += m.PageCount(); });
    QStringList titles;
    for (const auto &run : runs) {
        SCOPED_TRACE(run.layout);
        Msgs().ExpectModal("ReportPreview", [&](QDialog *d) {
            auto *pv = static_cast<ReportPreview *>(d);
            titles << pv->windowTitle();
            pv->ToolAction(ToolPrint)->trigger();
            EXPECT_TRUE(pv->IsClosed());
            return int(QDialog::Accepted);
        });
        RunCsPrintRoutine(
            CsPrintJob{
                CsLayoutOfName(QString::fromLatin1(run.layout)).value(), run.rows, 2, 1, {1}, run.prtType, false, true},
            run.s);
    }
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"労災内訳書", "労災見積内訳書", "見積書", "見積書"}));
    EXPECT_EQ(printed, 5);
    Msgs().Verify();
}

TEST_F(OrthosisWheelchairFormsTest, AllFourOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "25");
    ExpectPrintsOnPaper<repCsEstWorkEquip1>(OrthosisRows(LongLegBrace()), {"様式第８号(4)", "太郎様分", "採型・採寸"});
    ExpectPrintsOnPaper<repCsEstWorkEquip2>(OrthosisRows(LongLegBrace()), {"66135", "181,500円"});
    ExpectPrintsOnPaper<repCsEstWorkWheelchair1>(WheelchairRows(Wheelchair()),
                                                 {"様式第８号(別紙)", "費用内訳書", "139,590"});
    ExpectPrintsOnPaper<repCsEstWorkWheelchair3>(WheelchairRows(Wheelchair()), {"様式第８号(別紙)", "転倒防止装置"});
}

} // namespace
