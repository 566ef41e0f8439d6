#include "reports/rows/WorkAccidentRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsAssistManager.h"
#include "masters/clsIns.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"
#include "reports/rows/EstimateRows.h"

namespace WorkAccidentRows {
using namespace RowBuilder;

namespace {

// The section rules a sheet sorts its element lines by.
enum : int16_t { kProsthesis = 1, kOrthosis = 2 };
// The section of a line that fits none.
constexpr int16_t kNoSection = 7;

const QString kBasePrice = QStringLiteral("基本価格");

bool Contains(const QString &name, const char16_t *literal) { return name.contains(QString::fromUtf16(literal)); }

// The name (表示名) of a 採型採寸 code: the first row of the code list, in the order of the
// codes, whose code is the text; "" when none is.
QString PickStyleName(const QString &code)
{
    QList<clsAssist> styles;
    Shared<clsAssistManager>().GetList(styles, QStringLiteral("[分類] = 1"), QStringLiteral("[設定値]"));
    for (const clsAssist &s : styles)
        if (s.AsstData == code)
            return s.AsstView;
    return QString();
}

// The titles and form of one kind of breakdown sheet.
struct WorkSheet {
    int16_t Kind;         // the section rules: kProsthesis or kOrthosis
    QStringList Titles;   // by section, section 1 first; the highest section is their count
    QString Continuation; // the second row of section 2 ("" when the sheet has none)
    QString PartsTitle;   // the parts section
    bool ItemStyle;       // every row names the first item's 採型採寸 code
    // The plainer form: the title on every line of its section, the block ending with the last
    // line, parts under their title and lines of no section under their own names, nothing
    // printed for an empty block or parts section.
    bool Plain;
};

const WorkSheet &SheetOf(WorkAccidentRows::Sheet kind)
{
    static const WorkSheet prosthesis{
        .Kind = kProsthesis,
        .Titles = {QStringLiteral("リ．外装"), QStringLiteral("チ．義手用ハーネス及"), QStringLiteral("ト．支持部"),
                   QStringLiteral("ヘ．ソフトインサート"), QStringLiteral("ホ．ソケット"),
                   QStringLiteral("ニ．基本価格")},
        .Continuation = QStringLiteral("　　び義足懸垂用部品"),
        .PartsTitle = QStringLiteral("ヌ．完成用部品"),
        .ItemStyle = false,
        .Plain = false,
    };
    static const WorkSheet orthosis{
        .Kind = kOrthosis,
        .Titles = {QStringLiteral("　　付属品等の加算要素"), QStringLiteral("ト．その他の加算要素"),
                   QStringLiteral("ヘ．支持部"), QStringLiteral("ホ．継手"), QStringLiteral("ニ．基本価格")},
        .Continuation = QString(),
        .PartsTitle = QStringLiteral("チ．完成用部品"),
        .ItemStyle = true,
        .Plain = false,
    };
    static const WorkSheet wheelchair{
        .Kind = kOrthosis,
        .Titles = {QStringLiteral("付属品等の加算要素"), QStringLiteral("その他の加算要素"), QStringLiteral("支持部"),
                   QStringLiteral("継手"), QStringLiteral("基本価格")},
        .Continuation = QString(),
        .PartsTitle = QStringLiteral("完成用部品"),
        .ItemStyle = true,
        .Plain = true,
    };
    switch (kind) {
    case WorkAccidentRows::Sheet::Prosthesis: return prosthesis;
    case WorkAccidentRows::Sheet::Orthosis: return orthosis;
    default: return wheelchair;
    }
}

} // namespace

int16_t ProsthesisSection(const QString &MakeElmt)
{
    const QString &n = MakeElmt;
    if (Contains(n, u"複製") || (Contains(n, u"基本") && !Contains(n, u"ハーネス") && !Contains(n, u"懸垂用部品")))
        return 6;
    if (Contains(n, u"外装"))
        return 1;
    if (Contains(n, u"ハーネス") || Contains(n, u"懸垂用部品"))
        return 2;
    if (Contains(n, u"支持部"))
        return 3;
    if (Contains(n, u"ソフトインサート"))
        return 4;
    if (Contains(n, u"ソケット"))
        return 5;
    return kNoSection;
}

int16_t OrthosisSection(const QString &MakeElmt)
{
    const QString &n = MakeElmt;
    if (Contains(n, u"基本") || Contains(n, u"複製"))
        return 5;
    if (Contains(n, u"その他の加算要素"))
        return 2;
    if (Contains(n, u"支持部"))
        return 3;
    if (Contains(n, u"継手"))
        return 4;
    if (Contains(n, u"付属品等の加算要素"))
        return 1;
    return kNoSection;
}

QList<const clsCsMakeElmt *> SortedLines(const QList<clsCsMakeElmt> &Elmts, int16_t Kind)
{
    const auto rule = Kind == kProsthesis ? ProsthesisSection : OrthosisSection;
    QList<int16_t> sections;
    for (const clsCsMakeElmt &e : Elmts)
        sections << rule(e.MakeElmt);
    QList<const clsCsMakeElmt *> sorted;
    for (int16_t s = 6; s >= 1; --s)
        for (qsizetype i = 0; i < Elmts.size(); ++i)
            if (sections[i] == s)
                sorted << &Elmts[i];
    return sorted;
}

QList<const clsCsMakeElmt *> UnsortedLines(const QList<clsCsMakeElmt> &Elmts, int16_t Kind)
{
    const auto rule = Kind == kProsthesis ? ProsthesisSection : OrthosisSection;
    QList<const clsCsMakeElmt *> unsorted;
    for (const clsCsMakeElmt &e : Elmts)
        if (rule(e.MakeElmt) == kNoSection)
            unsorted << &e;
    return unsorted;
}

namespace {

// Writes a work sheet's rows: every row begun with what each row shows, the section block, the
// parts block and the sheet's tax and total from its own lines.
class SheetWriter {
public:
    using C = EstimateColumn;
    SheetWriter(const WorkSheet &sheet, const EstimateRecords &Records, const RowSet &rows)
        : m_sheet(sheet), m_records(Records), m_rows(rows), m_at(rows), m_line(rows), m_first(Records.Items.first()),
          m_style(sheet.ItemStyle ? PickStyleName(m_first.PickStyle) : QString()),
          m_custNm(JoinName(Records.Cust.CustNm1, Records.Cust.CustNm2)),
          m_sectionOf(sheet.Kind == kProsthesis ? ProsthesisSection : OrthosisSection)
    {}

    // The section block, the highest section first. Each section begins with its title and takes
    // three rows at least (section 1 of the full form four when it has no line).
    void SectionBlock()
    {
        const QList<const clsCsMakeElmt *> sorted = SortedLines(m_records.Elements, m_sheet.Kind);
        qsizetype next = 0;
        for (int16_t s = int16_t(m_sheet.Titles.size()); s >= 1; --s) {
            if (m_sheet.Plain && next == sorted.size())
                break; // the plain block ends with its last line
            const QString &title = m_sheet.Titles[s - 1];
            int count = 0;
            auto elmtOfRow = [&](bool withLine) {
                if (count == 0 || (m_sheet.Plain && withLine))
                    return title;
                return count == 1 && s == 2 ? m_sheet.Continuation : QString();
            };
            for (; next < sorted.size() && m_sectionOf(sorted[next]->MakeElmt) == s; ++next, ++count) {
                AddRow(elmtOfRow(true));
                LineValues(*sorted[next], m_elmtSum);
            }
            if (m_sheet.Plain && next == sorted.size())
                break; // nor is its last section filled up
            for (const int least = s == 1 && count == 0 ? 4 : 3; count < least; ++count)
                AddRow(elmtOfRow(false));
        }
    }

    // The parts section: the part lines, then the element lines of no section.
    void PartsBlock()
    {
        int count = 0;
        auto partsRow = [&](const QString &plainElmt) {
            AddRow(m_sheet.Plain ? plainElmt : count == 0 ? m_sheet.PartsTitle : QString());
            ++count;
        };
        for (const clsCsCmpltElmt &p : m_records.Parts) {
            partsRow(m_sheet.PartsTitle);
            // Its name, a blank and its 形式等; a 形式等 that is only "*" leads, so the name still
            // prints.
            m_rows.Set(m_line.Materials, IsAsterisk(p.Form) ? p.Form + QStringLiteral(" ") + p.PartsNm
                                                            : p.PartsNm + QStringLiteral(" ") + p.Form);
            m_rows.Set(m_line.PartsCd, p.PartsCd);
            SetLineAmounts(m_rows, m_line, p.Price, p.Suryo);
            m_rows.Set(m_line.MakerNm, p.MakerNm);
            AddToSheetSum(m_partsSum, p.Price);
        }
        for (const clsCsMakeElmt *e : UnsortedLines(m_records.Elements, m_sheet.Kind)) {
            partsRow(e->MakeElmt);
            LineValues(*e, m_partsSum); // discounted with the parts
        }
        if (!m_sheet.Plain && count == 0) {
            partsRow(QString());
            partsRow(QString());
        }
    }

    // The sheet's tax and total from its own lines, on its last row.
    void Totals(Recordset &rs)
    {
        if (m_elmtSum < 1 && m_partsSum < 1)
            return;
        const clsCsEstimate &CsEst = m_records.Est;
        int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
        CalcEstimateTotal(m_elmtSum, m_partsSum, CLng(CsEst.Discount1), CLng(CsEst.Discount2), CLng(CsEst.Discount3),
                          CsEst.Tax, sub1, sub2, tax, total);
        rs.MoveLast();
        m_rows.Set(m_at[C::TaxRate], CsEst.Tax);
        m_rows.Set(m_at[C::Tax], CStr(tax));
        m_rows.Set(m_at[C::EstSum], CStr(total));
    }

private:
    // Begins a row: the customer's and the estimate's names, the stored 合計, the item texts, Elmt
    // and Item empty, the amounts 0; every other column Null.
    void AddRow(const QString &elmt)
    {
        m_rows.AddRow();
        m_rows.Set(m_at[C::CustNm], m_custNm);
        m_rows.Set(m_at[C::EstName], m_records.Est.EstNm);
        m_rows.Set(m_at[C::Total], m_records.Est.Total);
        m_rows.Set(m_line.Elmt, QString());
        m_rows.Set(m_line.Item, QString());
        m_rows.Set(m_line.PickKbn, m_first.PickKbn);
        m_rows.Set(m_at[C::Form], m_first.Form);
        m_rows.Set(m_line.PickStyle, m_style);
        for (const int number : {m_line.Suryo, m_line.Unit, m_line.Price})
            m_rows.Set(number, m_zero);
        if (!elmt.isEmpty())
            m_rows.Set(m_line.Elmt, elmt);
    }
    // An element line's values in its row; its price joins the sum. A base-price line (never one
    // of no section) prints its item's 形式 and names.
    void LineValues(const clsCsMakeElmt &e, int32_t &sum)
    {
        if (e.MakeElmt == kBasePrice) {
            for (const clsCsItem &item : m_records.Items) {
                if (item.EstItemNo != e.EstItemNo)
                    continue;
                m_rows.Set(m_line.Materials, item.Form);
                SetBasePriceNames(m_rows, m_line, item.Item, item.PickKbn, item.Name, item.PickStyle, e.Materials);
            }
        } else {
            m_rows.Set(m_line.Materials, e.Materials);
        }
        SetLineAmounts(m_rows, m_line, e.Price, e.Suryo);
        AddToSheetSum(sum, e.Price);
    }

    const WorkSheet &m_sheet;
    const EstimateRecords &m_records;
    const RowSet &m_rows;
    const EstimateRows::ColumnPositions m_at;
    const LineColumns m_line;
    const clsCsItem &m_first;
    const QString m_style;
    const QString m_custNm;
    const QString m_zero = QStringLiteral("0");
    int16_t (*const m_sectionOf)(const QString &);
    int32_t m_elmtSum = 0;
    int32_t m_partsSum = 0;
};

} // namespace

void BuildSheet(Sheet kind, const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs)
{
    const WorkSheet &sheet = SheetOf(kind);
    // The estimate documents' columns with the item's 形式 after PickKbn. Text columns are as
    // wide as what fills them: Form the item's 形式 (100); Materials also a part's name, a
    // blank and its 形式等 (100 + 1 + 100).
    using C = EstimateColumn;
    RowColumns columns = EstimateRows::Columns();
    columns[size_t(C::Materials)].Size = 201;
    columns.insert(columns.begin() + int(C::PickKbn) + 1, DeclaredColumn(C::Form));
    const RowSet rows(rs, columns);

    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        EstimateRows::ChosenClaim(Choice.AskNo, Records.Claims); // must exist; nothing of it prints
        if (Records.Items.isEmpty())
            AppError::Raise(ERR_OUT_OF_RANGE, QString());
        SheetWriter writer(sheet, Records, rows);
        writer.SectionBlock();
        writer.PartsBlock();
        writer.Totals(rs);
    });
}

void BuildOther(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs)
{
    // The chosen claims print once: the copies are not read.
    const RowSet rows(rs, EstimateRows::ColumnsWith({EstimateColumn::Charge1Nm}));
    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        if (Choice.AskNo.isEmpty())
            return;
        const clsCsEstimate &CsEst = Records.Est;
        const QList<clsCsMakeElmt> &CsMkElms = Records.Elements;
        const QList<clsCsCmpltElmt> &CsCpElms = Records.Parts;
        const QList<clsCsEstAsk> &CsEstAsks = Records.Claims;
        EstimateRows::Writer print(rows, Records, Choice.Kind, false);

        // Every claim of the estimate takes its payer slot.
        const QList<clsIns> insOf = EstimateRows::ClaimInsurers(CsEstAsks);
        for (int i = 0; i < CsEstAsks.size(); ++i)
            print.AddPayer(CsEstAsks[i], insOf[i].InsNm);

        // The amounts from the lines: the total undiscounted, the tax and the grand total with
        // the estimate's discounts.
        int32_t elmtSum = 0, partsSum = 0;
        for (const clsCsMakeElmt &e : CsMkElms)
            AddToSheetSum(elmtSum, e.Price);
        for (const clsCsCmpltElmt &p : CsCpElms)
            AddToSheetSum(partsSum, p.Price);
        int32_t elmtNet = 0, partsNet = 0, tax = 0, total = 0;
        CalcEstimateTotal(elmtSum, partsSum, CLng(CsEst.Discount1), CLng(CsEst.Discount2), CLng(CsEst.Discount3),
                          CsEst.Tax, elmtNet, partsNet, tax, total);
        print.SetWorkedAmounts(CStr(static_cast<double>(elmtSum) + partsSum), CStr(tax), CStr(total));

        for (int i = 0; i < CsEstAsks.size(); ++i) {
            const clsCsEstAsk &ask = CsEstAsks[i];
            if (!EstimateRows::IsChosen(Choice.AskNo, ask))
                continue;
            auto addRow = [&] { print.AddRow(ask, insOf[i].InsNm, 0); };
            for (const clsCsMakeElmt &e : CsMkElms) {
                addRow();
                print.ElementLine(e);
            }
            if (!CsCpElms.isEmpty()) {
                addRow(); // a blank line before the parts
                addRow();
                rows.Set(print.Line().Elmt, QStringLiteral("完成用部品"));
            }
            for (const clsCsCmpltElmt &p : CsCpElms) {
                addRow();
                print.PartLine(p);
            }
        }
    });
}

} // namespace WorkAccidentRows
