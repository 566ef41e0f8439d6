// Print rows of the estimate documents for the layout tests: the sample estimate's rows as the
// report data builder makes them, and rows of the builder's columns with claims and lines of a
// test's choosing (every header column as on the sample estimate's first row); and the fixture
// of the document tests.
#pragma once

#include "support/app/EstimateFixture.h"

#include "core/basReportUtil.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "reports/CsDocumentFrame.h"
#include "reports/clsReportManager.h"

#include <QAction>
#include <QFile>
#include <QMap>
#include <cmath>
#include <memory>
#include <vector>

// The rows of a document of the estimate (kind 1 the 見積書, 4 the 請求書) for the chosen claims,
// in so many copies.
inline Recordset BuiltRows(const SampleEstimate &s, const QList<int32_t> &claims, int kind = 1, int copies = 1)
{
    Recordset rs;
    clsReportManager().GetCsEstimateData(kind, copies, claims, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
    rs.MoveFirst();
    return rs;
}

// One row: its claim number and the columns it sets besides the sample's header ("<null>" for
// Null). Item is "<claim>-<n>" unless given, n counting the claim's rows from 1.
struct DocLine {
    int askNo;
    QMap<QString, QString> values = {};
};

// The rows in order; columns: the builder's (all of them, or without those in `without`).
inline Recordset DocumentRows(const std::vector<DocLine> &lines, const QStringList &without = {})
{
    const Recordset sample = BuiltRows(MakeSampleEstimate(), {1});
    Recordset rs;
    for (int c = 0; c < sample.FieldCount(); ++c) {
        const FieldInfo &f = sample.FieldAt(c);
        if (!without.contains(f.Name))
            rs.AppendField(f.Name, f.Type, f.DefinedSize);
    }
    rs.Open();
    QMap<int, int> counts;
    for (const DocLine &l : lines) {
        rs.AddNew();
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QString name = rs.FieldAt(c).Name;
            const Field from = sample.Fields(name);
            if (!from.IsNull())
                rs.Fields(name).SetValue(from.Value());
        }
        rs.Fields(QStringLiteral("AskNo")).SetValue(QString::number(l.askNo));
        rs.Fields(QStringLiteral("Item")).SetValue(QStringLiteral("%1-%2").arg(l.askNo).arg(++counts[l.askNo]));
        for (auto it = l.values.begin(); it != l.values.end(); ++it) {
            if (it.value() == QLatin1String("<null>"))
                rs.Fields(it.key()).SetNull();
            else
                rs.Fields(it.key()).SetValue(it.value());
        }
        rs.Update();
    }
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return rs;
}

// Claims of so many lines each, one after another: {{1, 25}, {2, 3}}.
inline Recordset ClaimLines(const std::vector<std::pair<int, int>> &claims)
{
    std::vector<DocLine> lines;
    for (const auto &[askNo, count] : claims)
        for (int i = 0; i < count; ++i)
            lines.push_back({askNo});
    return DocumentRows(lines);
}

// What a control prints on one page: a text per item, in the page's order.
struct ControlTexts {
    const char *control;
    QStringList texts;
};

// The company block of SampleCompany() as the documents print it.
inline std::vector<ControlTexts> SampleCompanyTexts()
{
    const clsOffice c = SampleCompany();
    return {{"lblTradeNm", {c.TradeNm}}, {"lblTradeNo", {c.TradeNo}},   {"lblOffice", {c.office}},
            {"lblUserNm", {c.UserNm}},   {"lblOfficeAddr1", {c.Addr1}}, {"lblOfficeAddr2", {c.Addr2}},
            {"lblFixed15", {"ＴＥＬ"}},  {"lblOfficeTel", {c.Tel}},     {"lblFixed16", {"ＦＡＸ"}},
            {"lblOfficeFax", {c.Fax}}};
}

// The 20 line cells of a page of the sample estimate, 20 rows a page: its 18 lines, then two
// blank rows. Zero quantities, unit prices and prices leave their cells empty.
inline std::vector<ControlTexts> SampleLineCells()
{
    const QString b;
    return {
        {"txtElmt",
         {"基本価格", "ソケット", "懸垂装置", "膝継手", "足部",       "仕上げ", "基本価格", "加算",   "支柱", "半月",
          "足部",     "ベルト",   b,          b,        "完成用部品", "膝継手", "足部",     "足継手", b,      b}},
        {"txtItem", {"殻構造義足", b, b, b, b, b, "下肢装具", b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"txtPickStyle", {b, b, b, b, b, b, "採型", b, b, b, b, b, b, b, b, b, b, b, b, b}},
        {"txtMaterials",
         {b,
          "熱硬化性樹脂",
          "シレジアバンド",
          "単軸遊動",
          "木製",
          "外装（発泡）",
          b,
          "膝継手（遊動式）",
          "両側金属支柱",
          "金属",
          "足部覆い",
          "膝当て",
          b,
          b,
          b,
          b,
          b,
          b,
          b,
          b}},
        {"txtSumTitle", {b, b, b, b, b, b, b, b, b, b, b, b, "小　　　計", b, b, b, b, b, b, b}},
        {"txtSumCal", {b, b, b, b, b, b, b, b, b, b, b, b, b, "( 小計 × 95/100 )", b, b, b, b, b, b}},
        {"txtPartsForm", {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, "単軸", "SACH足", "遊動", b, b}},
        {"txtMakerNm",
         {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, "架空工業", "サンプル製作所", "サンプル製作所", b, b}},
        {"txtPartsCd", {b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, "K-100", "F-20", "A-1", b, b}},
        {"txtSuryo", {"1", "1", "1", "1", "1", "1", "1", "1", "2", "2", "1", "3", b, b, b, "1", "1", "2", b, b}},
        {"txtUnit", {"150,000", "40,000", "8,000", "30,000", "6,000", "7,000",  "60,000", "12,000", "20,000", "5,000",
                     "5,500",   "1,500",  b,       b,        b,       "50,000", "20,000", "6,000",  b,        b}},
        {"txtPrice",
         {"150,000", "40,000", "8,000",   "30,000",  "6,000", "7,000",  "60,000", "12,000", "40,000", "10,000",
          "5,500",   "4,500",  "373,000", "354,350", b,       "50,000", "20,000", "12,000", b,        b}},
    };
}

// Each control's texts on the page.
inline void ExpectTexts(const Page &p, const std::vector<ControlTexts> &expected)
{
    for (const ControlTexts &t : expected)
        EXPECT_EQ(p.TextsOf(t.control), t.texts) << t.control;
}

// Where a control prints and in which font: its box (left from the section's left edge, top
// from the page's top), size in points, alignment, weight.
struct Place {
    const char *control;
    int left, top, width, height;
    double size;
    HAlign align;
    bool bold;
};

// The first item of each control on the page, at pageLeft + left, in the gothic face (or the
// installed family given).
inline void ExpectPlaces(const Page &p, int pageLeft, const std::vector<Place> &places,
                         const QString &family = QStringLiteral("IPAGothic"))
{
    for (const Place &at : places) {
        const auto items = p.ItemsOf(at.control);
        ASSERT_FALSE(items.empty()) << at.control;
        const PageItem *it = items.front();
        EXPECT_EQ(it->rect, QRect(pageLeft + at.left, at.top, at.width, at.height)) << at.control;
        EXPECT_EQ(it->size, at.size) << at.control;
        EXPECT_EQ(it->halign, at.align) << at.control;
        EXPECT_EQ(it->bold, at.bold) << at.control;
        EXPECT_EQ(it->family, family) << at.control;
    }
}

// The amounts of the rightmost column and of the totals end left of the table's right rule
// (at x on the page), clear of it, on every row that prints one.
inline void ExpectAmountsClearOfRule(const Page &p, int x)
{
    for (const char *box : {"txtPrice", "txtTotal", "txtTax", "txtTotalPrice"}) {
        const auto items = p.ItemsOf(box);
        ASSERT_FALSE(items.empty()) << box;
        for (const PageItem *it : items)
            EXPECT_LT(it->TextRect().right(), x - 15) << box;
    }
}

// A line of the fit tests: claim, addressee, person in charge, part form and maker name.
inline DocLine FitLine(int ask, const QString &claim, const QString &charge, const QString &form = QString(),
                       const QString &maker = QString())
{
    // A part line, as the builder makes it: none of a base-price line's item, pick-up or name
    // texts beside the part's form and maker.
    return DocLine{ask,
                   {{"ClaimNm", claim},
                    {"Charge1Nm", charge},
                    {"PartsForm", form},
                    {"MakerNm", maker},
                    {"Item", QString()},
                    {"PickKbn", QString()},
                    {"Name", QString()},
                    {"Materials", QString()},
                    {"PickStyle", QString()}}};
}

// A fitted box as a row printed it: font size and second setting.
struct FitCell {
    double size;
    int code;
};

// The part form and the maker name of the first rows of a page, row by row.
inline void ExpectLineFits(const Page &p, const std::vector<FitCell> &partForm, const std::vector<FitCell> &maker)
{
    for (size_t i = 0; i < partForm.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const PageItem *form = p.ItemsOf("txtPartsForm").at(i);
        const PageItem *name = p.ItemsOf("txtMakerNm").at(i);
        EXPECT_EQ(form->size, partForm[i].size);
        EXPECT_EQ(form->alignmentCode, partForm[i].code);
        EXPECT_EQ(name->size, maker.at(i).size);
        EXPECT_EQ(name->alignmentCode, maker.at(i).code);
    }
}

// A page's addressee size and its person in charge: caption shown or not, the name's size and text.
struct HeaderFit {
    double claim;
    bool chargeShown;
    double chargeSize;
    QString chargeText;
};

inline void ExpectHeaderFits(const PageModel &pages, const std::vector<HeaderFit> &expected)
{
    ASSERT_EQ(pages.PageCount(), static_cast<int>(expected.size()));
    for (size_t page = 0; page < expected.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const Page &p = pages.pages[page];
        const HeaderFit &e = expected[page];
        EXPECT_EQ(p.ItemsOf("txtClaim").at(0)->size, e.claim);
        EXPECT_EQ(p.ItemsOf("lblCharge").size(), e.chargeShown ? 1u : 0u);
        EXPECT_EQ(p.ItemsOf("txtCharge").at(0)->size, e.chargeSize);
        EXPECT_EQ(p.ItemsOf("txtCharge").at(0)->text, e.chargeText);
    }
}

// Text of n bytes: full-width characters, and a half-width one for an odd count.
inline QString Bytes(int n) { return QString(n / 2, QChar(u'膝')) + (n % 2 ? QStringLiteral("A") : QString()); }

// Millimetres in twips, as the layout reader and the page set-up convert them.
inline int Tw(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

// Runs of equal values: {"1001", "1001", "2003"} gives {"1001×2", "2003×1"}.
inline QStringList Runs(const QStringList &values)
{
    QStringList runs;
    for (int i = 0; i < values.size();) {
        int j = i;
        while (j < values.size() && values[j] == values[i])
            ++j;
        runs << QStringLiteral("%1×%2").arg(values[i]).arg(j - i);
        i = j;
    }
    return runs;
}

// EstimateFixture with the report engine connected as at start-up (previews through the modal
// road, errors as message 901) and the pages that reach the printer counted in place of a
// printer.
class DocumentTest : public EstimateFixture {
protected:
    void SetUp() override
    {
        EstimateFixture::SetUp();
        InstallReportHooks();
        Report::SetPrintHook([this](Report &, const PageModel &m) { printed += m.PageCount(); });
    }
    void TearDown() override
    {
        Report::SetPrintHook(nullptr);
        Report::SetPreviewHook(nullptr);
        Report::SetErrorHandler(nullptr);
        EstimateFixture::TearDown();
    }
    // The settings file as installed: the B5 layouts' sections name JIS B5.
    void UseShippedSettings()
    {
        QFile shipped(QStringLiteral(KELMORA_SOURCE_DIR "/resources/Kelmora.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        WriteIni(shipped.readAll());
    }
    // A system setting's value; a null text removes the row.
    void SetSetting(int no, const QString &value)
    {
        Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = %1").arg(no));
        if (!value.isNull())
            Conn()->Execute(
                QStringLiteral("INSERT INTO [システム設定] ([No], [設定値]) VALUES (%1, '%2')").arg(no).arg(value));
    }
    // The layout of a test's table of layouts (its member make() creates one) run on the rows,
    // which must end without an error of the layout's own.
    template <class Layout>
    static std::unique_ptr<CsDocumentFrame> Laid(const Layout &layout, const Recordset &rows)
    {
        auto r = layout.make();
        r->SetRecordset(rows);
        EXPECT_TRUE(r->Run());
        EXPECT_FALSE(r->EndedByReportedError());
        return r;
    }
    // Each layout of a test's table of layouts (rows with a name and make()) takes its page
    // set-up from the section of its own name only: a section giving 20 mm at the left and 30 mm
    // at the top moves `control` (x, y millimetres from the top left of the group header) on
    // that layout alone; the others keep the left and top (twips) of their own set-up. rows()
    // gives the record set of each run.
    template <class Layouts, class Rows>
    void ExpectOwnPageSetUp(const Layouts &layouts, Rows rows, const char *control, double x, double y, int left,
                            int top)
    {
        for (const auto &changed : layouts) {
            SCOPED_TRACE(changed.name);
            WriteIni(IniText() + "\n[" + changed.name + "]\nPageLeftMargin=20mm\nPageTopMargin=30mm\n");
            for (const auto &layout : layouts) {
                const auto r = Laid(layout, rows());
                const bool own = &layout == &changed;
                EXPECT_EQ(First(r->Pages().pages.at(0), control)->rect.topLeft(),
                          QPoint((own ? Tw(20) : left) + Tw(x), (own ? Tw(30) : top) + Tw(y)))
                    << layout.name;
            }
        }
    }
    // Shows the layout's preview (its window titled `caption`) and presses its print tool, which
    // must print without a dialog and close the preview.
    void PreviewAndPressPrint(Report &report, const QString &caption)
    {
        bool closed = false;
        Msgs().ExpectModal("ReportPreview", [&](QDialog *d) {
            auto *pv = static_cast<ReportPreview *>(d);
            EXPECT_EQ(pv->windowTitle(), caption);
            pv->ToolAction(ToolPrint)->trigger();
            closed = pv->IsClosed();
            return int(QDialog::Accepted);
        });
        report.Show();
        EXPECT_TRUE(closed);
    }
    // With setting 13 at `setting`, a layout that make() creates prints the rows at once when
    // its header, the rows and its footer fit the paper (fits 0); otherwise message 901 names
    // the `fits` rows it takes and nothing is printed.
    template <class Make>
    void ExpectRowsFitPaper(Make make, const Recordset &rows, const QString &setting, int fits)
    {
        SCOPED_TRACE(QStringLiteral("setting 13 = %1").arg(setting).toStdString());
        SetSetting(13, setting);
        if (fits)
            Msgs().ExpectMsg(
                901,
                QStringLiteral("明細行数（システム設定13）が用紙に収まりません。この帳票は %1 行までです。").arg(fits));
        auto r = make();
        r->SetRecordset(rows);
        const int before = printed;
        EXPECT_EQ(r->PrintReport(false), fits == 0);
        EXPECT_EQ(printed > before, fits == 0);
        Msgs().Verify();
    }
    // The first item a control made on the page, or null.
    static const PageItem *First(const Page &p, const QString &control)
    {
        const auto items = p.ItemsOf(control);
        return items.empty() ? nullptr : items.front();
    }

    int printed = 0; // pages printed
};
