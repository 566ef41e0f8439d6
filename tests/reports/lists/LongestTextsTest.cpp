// Every layout of resources/reports printed with the longest texts and the largest amounts its
// rows can carry, on the paper of the installed page set-up (the B5 layouts on B5): each layout
// gets the rows its data builder makes for the samples (the estimate documents from the sample
// estimates, the template printout from a template of its own, the lists from the list fixture),
// every name, address, date and line text rewritten to the longest value its column holds and
// every amount raised to the largest the form accepts, so that the lists' totals reach ten
// digits. No text of the pages may be marked as not fitting its box, print over another, touch
// its neighbour or a rule, or have its glyphs cut by its box (PageCheck::Clashes), and no
// data field of a layout may stay empty. The PDFs go to build/artifacts/<layout>_longest.pdf for people to read.
#include "ListLayoutFixture.h"
#include "reports/workers_accident/WorkSamples.h"
#include "templates/TemplateSeed.h"
#include "support/EstimateColumnTable.h"

#include "core/SharedInstances.h"
#include "masters/clsOfficeManager.h"
#include "platform/report/PageCheck.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/TextFitting.h"
#include "platform/report/TextMeasure.h"
#include "reports/ReportLayoutBase.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "reports/claims/repCsEstAskA4.h"
#include "reports/claims/repCsEstAskB5.h"
#include "reports/claims/repCsEstPayA4.h"
#include "reports/claims/repCsEstPayB5.h"
#include "reports/clsReportManager.h"
#include "reports/estimates/repCsEstItemA4.h"
#include "reports/estimates/repCsEstItemB5.h"
#include "reports/estimates/repCsEstimateA4.h"
#include "reports/estimates/repCsEstimateB5.h"
#include "reports/lists/repCsEstList.h"
#include "reports/lists/repStMoneyEnd.h"
#include "reports/lists/repStNoPayment.h"
#include "reports/lists/repStNoPayment2.h"
#include "reports/lists/repStOrderSales.h"
#include "reports/lists/repStWorkPlanTD.h"
#include "reports/lists/repStWorkPlanTD2.h"
#include "reports/lists/repStWorkPlanTDB5.h"
#include "reports/lists/repStWorkPlanTO.h"
#include "reports/lists/repStWorkPlanTO2.h"
#include "reports/lists/repStWorkPlanTOB5.h"
#include "reports/opinions/repCsEstOpinionT1.h"
#include "reports/opinions/repCsEstOpinionT145.h"
#include "reports/opinions/repCsEstOpinionT2.h"
#include "reports/templates/repMstEstList.h"
#include "reports/templates/repMstEstimate.h"
#include "reports/workers_accident/repCsEstReceipt.h"
#include "reports/workers_accident/repCsEstWorkAskA4.h"
#include "reports/workers_accident/repCsEstWorkEquip.h"
#include "reports/workers_accident/repCsEstWorkProsthesis.h"
#include "reports/workers_accident/repCsEstWorkWheelchair.h"
#include "reports/workers_accident/repCsEstWorkimateA4.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Every text column of the estimate documents' rows is tried at the width the column table
// declares for it (KELMORA_ESTIMATE_COLUMNS and the columns the families add,
// EstimateColumnTable::TextWidthOf), so a new column prints at its longest without an edit here.
// Kept by hand: the columns whose longest value is narrower than their record set's width (a name
// kept in the masters holds at most what its list screen accepts: billing party 40, ordering
// institution 25, production staff 25, doctor 15; the estimate's name (見積名称) at most the 50
// characters of the documents' EstName wherever it is printed; the line texts what the price
// tables hold; a caption and its value sharing a column count as the value), the columns of the
// lists and the opinion, which the table does not declare, and the half-width ones (codes,
// numbers). A payer slot's column counts by its kind ("Claim3" as "Claim"). Columns neither
// table nor list gives take their widest value (WidestValues, dates, amounts) or keep the
// builder's value (BuilderWritten).
struct Longest {
    int chars;
    bool halfWidth = false;
};
const QHash<QString, Longest> &LongestColumns()
{
    static const QHash<QString, Longest> t{
        // the estimate documents and the workers' accident forms, narrower than declared
        {"ClaimNm", {40}},
        {"Claim", {40}},
        {"EstName", {50}},
        {"CustNm", {31}},
        {"Zip", {9, true}},
        {"Pref", {8}},
        {"City", {12}},
        {"Addr1", {40}},
        {"Addr2", {40}},
        {"Tel", {30, true}},
        {"Insured", {30}},
        {"Elmt", {20}},
        {"Item", {18}},
        {"PickKbn", {12}},
        {"Name", {20}},
        {"Materials", {50}},
        {"PartsForm", {34}},
        {"MakerNm", {16}},
        {"PartsCd", {16, true}},
        {"Charge1Nm", {40}},
        {"EstNoExt", {11, true}},
        // the opinion
        {"EstNm", {50}},
        {"DiseaseNm", {60}},
        {"Doctor", {15}},
        {"Order", {25}},
        // the lists
        {"Addr", {80}},
        {"Producer", {25}},
        {"ProductCd", {12, true}},
        {"ProductNm", {50}},
        {"CustNo", {10, true}},
        {"EstNo", {12, true}},
    };
    return t;
}

// A text of n characters that shows its first and last character: a place name run on, ending in
// 末 (or, half-width, digits ending in 9).
QString LongText(int n, bool halfWidth)
{
    static const QString full = QStringLiteral("東京都千代田区霞が関労働局労災補償課義肢装具製作所");
    QString s;
    for (int i = 0; i < n - 1; ++i)
        s += halfWidth ? QChar(u'0' + (i % 9)) : full.at(i % full.size());
    return s + (halfWidth ? QChar(u'9') : QChar(u'末'));
}

// The largest price of a line: the price tables and the line editor take up to 9,999,999.
const QString kMaxLinePrice = QStringLiteral("9999999");

// The widest value of the columns that are not names: dates (a two-digit era year and month),
// the 法別 (the longest of the categories the program ships: 身体障害者), the payment lists'
// 備考 (the builder writes 未入金), and on the element lines the 採型採寸 code list's names and
// a three-digit quantity. The subtotal lines' titles and discount formulas stay as the document
// rows write them for the sample's discounts.
const QHash<QString, QString> &WidestValues()
{
    static const QHash<QString, QString> t{
        {"Ins", QStringLiteral("身体障害者")},
        {"Biko", QStringLiteral("未入金")},
        {"PickStyle", QStringLiteral("採寸")},
        {"Suryo", QStringLiteral("999")},
    };
    return t;
}
const QString kWidestDate = QStringLiteral("2028/12/28");
// Text columns of the table that the row builder writes itself from a choice of a few texts, and
// that the layouts print as written: the issue date and birth date in 和暦, the sex and family
// captions, the subtotal lines' titles and formulas, the eras of the workers' accident forms.
bool BuilderWritten(const QString &column)
{
    static const QSet<QString> t{"PrtDate", "Birthday", "Sex",     "FamilyType", "SumTitle",
                                 "SumCal",  "JuryoEra", "IninEra", "SeikyuEra",  "MitumoriEra"};
    return t.contains(column);
}
// The longest value a text column is tried at: the hand-kept width, else the table's declared
// one; none for a column filled otherwise.
std::optional<Longest> LongestOf(const QString &kind)
{
    if (LongestColumns().contains(kind))
        return LongestColumns().value(kind);
    if (WidestValues().contains(kind) || BuilderWritten(kind))
        return std::nullopt;
    if (const int width = EstimateColumnTable::TextWidthOf(kind); width > 0)
        return Longest{width};
    return std::nullopt;
}
// Text columns that carry a date (the estimate list's 採型 and 納品): filled like the date columns.
bool DateText(const QString &column)
{
    return column == QLatin1String("PickPtnDate") || column == QLatin1String("DelvFinDate");
}
// The columns of an element line (the documents fill them on those rows only).
bool LineOnly(const QString &column)
{
    return column == QLatin1String("PickStyle") || column == QLatin1String("Suryo") || column == QLatin1String("Name");
}

// Columns a run (a layout's label) prints that the program always leaves empty: the work plans'
// 備考 and the workers' accident forms' 備考 (left for writing by hand); the subtotal lines'
// title and formula of the workers' accident rows, which carry none.
bool AlwaysEmpty(const QString &label, const QString &column)
{
    if (column == QLatin1String("Biko"))
        return label.startsWith(QLatin1String("repStWorkPlan")) || label.startsWith(QLatin1String("repCsEstWork"));
    if (column == QLatin1String("SumTitle") || column == QLatin1String("SumCal"))
        return label.endsWith(QLatin1String("_work")) || label.startsWith(QLatin1String("repCsEstWork"));
    return false;
}

// The name of a column without the number of its slot ("Claim3" → "Claim", "PIns2" → "Ins").
QString ColumnKind(const QString &name)
{
    static const QRegularExpression slot(QStringLiteral("^[MP]?(Claim|Ins|Biko|PayDate)\\d$"));
    const auto m = slot.match(name);
    return m.hasMatch() ? m.captured(1) : name;
}

// A column of a payer slot (a claim's 法別, billing party, amounts and date): filled in every
// document too.
bool Slot(const QString &column) { return ColumnKind(column) != column; }

// Rewrites every row: every text column a layout prints at its longest value (in the lists also
// where the sample leaves it empty: a second billing party, a payment date, the first rows'
// 受注先; the documents' rows keep empty what their kind of line leaves empty), every amount at
// the largest one (a line's unit price and price at the largest line price), amounts kept as text
// too, and the work plans' running totals at the sum of the rows so far. Keeps at most maxRows
// rows (the lists' totals reach the form's ten digits and stay within them).
// times: texts that many times their longest (stored longer than their columns hold, before the
// columns were measured).
Recordset Lengthened(const Recordset &source, const QString &maxAmount, const QString &layout, bool fillEmpty,
                     int maxRows = 1000, int times = 1)
{
    Recordset rs;
    for (int c = 0; c < source.FieldCount(); ++c) {
        const FieldInfo &f = source.FieldAt(c);
        const std::optional<Longest> longest = LongestOf(ColumnKind(f.Name));
        rs.AppendField(f.Name, f.Type, std::max(f.DefinedSize, longest ? times * longest->chars : 0));
    }
    rs.Open();
    Recordset from = source;
    if (from.RecordCount() > 0)
        from.MoveFirst();
    for (int row = 0; row < maxRows && !from.Eof(); ++row, from.MoveNext()) {
        rs.AddNew();
        // A row of an element line: it names its item or its element, and no part.
        const auto has = [&](const char *column) {
            return from.HasField(QLatin1String(column)) && !from.Value(QLatin1String(column)).isEmpty();
        };
        const bool lineRow = (has("Item") || has("Name")) && !has("MakerNm") && !has("PartsCd");
        for (int c = 0; c < from.FieldCount(); ++c) {
            const FieldInfo &f = from.FieldAt(c);
            const Field value = from.Fields(c);
            const QString kind = ColumnKind(f.Name);
            const bool empty = value.IsNull() || value.Value().isEmpty();
            if (AlwaysEmpty(layout, f.Name) || (empty && !fillEmpty && !Slot(f.Name) && !(lineRow && LineOnly(kind)))) {
                if (!value.IsNull())
                    rs.Fields(c).SetValue(value.Value());
            } else if (const std::optional<Longest> l = LongestOf(kind); l && !DateText(f.Name)) {
                rs.Fields(c).SetValue(LongText(times * l->chars, l->halfWidth));
            } else if (WidestValues().contains(kind) && (!LineOnly(kind) || lineRow || fillEmpty)) {
                rs.Fields(c).SetValue(WidestValues().value(kind));
            } else if (f.Type == adDBTimeStamp || f.Type == adDate || DateText(f.Name)) {
                rs.Fields(c).SetValue(kWidestDate);
            } else if (f.Name.startsWith(QLatin1String("All")) && f.Name.endsWith(QLatin1String("Total")) &&
                       layout.startsWith(QLatin1String("repStWorkPlan"))) {
                // The work plans carry the running totals; the payment lists add up each row's.
                rs.Fields(c).SetValue(QString::number(maxAmount.toLongLong() * (row + 1)));
            } else if (f.Type == adCurrency || f.Name == QLatin1String("EstTotal") ||
                       f.Name == QLatin1String("EstBalance") || f.Name == QLatin1String("Utikin") ||
                       (f.Name.startsWith(QLatin1String("All")) && f.Name.endsWith(QLatin1String("Total")))) {
                const bool line = f.Name == QLatin1String("Unit") || f.Name == QLatin1String("Price");
                rs.Fields(c).SetValue(line && kMaxLinePrice.size() < maxAmount.size() ? kMaxLinePrice : maxAmount);
            } else if (!value.IsNull()) {
                rs.Fields(c).SetValue(value.Value());
            }
        }
        rs.Update();
    }
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return rs;
}

// The records of a sample estimate with every name of the estimate's own records at its longest,
// so that what the layouts compute from them (the opinion's texts, the claim forms' company and
// payer rows) is long too.
SampleEstimate LongRecords(SampleEstimate s)
{
    s.Est.EstNm = LongText(50, false);
    // The patient's address as the opinion forms compose it from the customer record.
    s.Cust.Zip = QStringLiteral("999-9999");
    s.Cust.Pref = LongText(LongestColumns().value("Pref").chars, false);
    s.Cust.City = LongText(LongestColumns().value("City").chars, false);
    s.Cust.Addr1 = LongText(LongestColumns().value("Addr1").chars, false);
    s.Cust.Addr2 = LongText(LongestColumns().value("Addr2").chars, false);
    // Both discounts on the elements and one on the parts: the subtotal lines with the longest
    // formulas.
    s.Est.Discount1 = QStringLiteral("95");
    s.Est.Discount2 = QStringLiteral("90");
    s.Est.Discount3 = QStringLiteral("85");
    return s;
}

// The workshop's company record with its names and addresses as long as the company screen takes
// them (names 40 characters, address lines 48), for the company block of the documents.
void StoreLongCompany()
{
    clsOffice o = SampleCompany();
    o.TradeNm = LongText(40, false);
    o.office = LongText(40, false);
    o.UserNm = LongText(40, false);
    o.Addr1 = LongText(48, false);
    o.Addr2 = LongText(48, false);
    Shared<clsOfficeManager>().SaveData(o);
}

// The data fields of the layout (shown fields bound to a column or a summary) that print no text
// on any page of the run, but for the columns the program always leaves empty.
QStringList EmptyFields(const Report &r, const QString &layout)
{
    QStringList empty;
    for (const ReportSection &s : r.Layout().Sections)
        for (const ReportControl &c : s.Controls) {
            if (c.Kind != ControlKind::Field || !c.Visible || AlwaysEmpty(layout, c.DataField) ||
                (c.DataField.isEmpty() && c.Summary == SummaryKind::None))
                continue;
            bool printed = false;
            for (const Page &p : r.Pages().pages)
                for (const QString &t : p.TextsOf(c.Name))
                    printed = printed || !t.trimmed().isEmpty();
            if (!printed)
                empty << QStringLiteral("%1 (%2, %3)").arg(c.Name, s.Name, c.DataField);
        }
    return empty;
}

using Make = std::function<std::unique_ptr<ReportLayoutBase>()>;
template <class L>
Make MakeOf()
{
    return [] { return std::unique_ptr<ReportLayoutBase>(new L); };
}

// One run: the layout (its file's name), how to make it and how to build its rows; the label of
// the PDF; what the layout needs set besides its rows.
struct LongestCase {
    QString layout;
    QString label;
    Make make;
    std::function<Recordset()> rows;
    QString maxAmount;
    std::function<void(ReportLayoutBase &)> prepare = nullptr;
};

// The largest amount of the estimate documents (a claim's amount box takes up to 999,999,999)
// and of the workers' accident forms (seven digit boxes: 9,999,999).
const QString kMaxAmount = QStringLiteral("999999999");
const QString kMaxWorkAmount = QStringLiteral("9999999");

Recordset DocumentRows(CsRowBuilder builder, int kind, int copies, const SampleEstimate &s)
{
    CsPrintJob job;
    job.Rows = builder;
    job.Kind = kind;
    job.Copies = copies;
    job.AskNo = s.AskNos();
    Recordset rs;
    BuildCsDocumentRows(job, s, rs);
    return rs;
}

class LongestTextsTest : public ListLayoutFixture {
protected:
    // The installed settings file: the B5 layouts print on B5 paper.
    QByteArray IniText() const override { return ShippedIniText(); }

    // The cases with the longest texts, or (longest false) with the samples' own data.
    // times: the lists' texts that many times their longest.
    std::vector<LongestCase> Cases(bool longest = true, int times = 1)
    {
        std::vector<LongestCase> cases;
        const auto doc = [&]<class L>(const char *layout, L *, CsRowBuilder builder, int kind, int copies,
                                      const SampleEstimate &s, int prtType = 0, const QString &max = kMaxAmount,
                                      const char *label = nullptr) {
            LongestCase c{QString::fromLatin1(layout), QString::fromLatin1(label ? label : layout), MakeOf<L>(),
                          [=] {
                              Recordset rows = DocumentRows(builder, kind, copies, s);
                              return longest ? Lengthened(rows, max, QString::fromLatin1(label ? label : layout), false)
                                             : rows;
                          },
                          max};
            if constexpr (requires(L & l) { l.SetPrtType(int32_t{1}); }) {
                if (prtType != 0)
                    c.prepare = [prtType](ReportLayoutBase &r) { static_cast<L &>(r).SetPrtType(prtType); };
            }
            cases.push_back(std::move(c));
        };
        const auto sample = [longest](const SampleEstimate &s) { return longest ? LongRecords(s) : s; };
        const SampleEstimate est = sample(MakeSampleEstimate());
        const SampleEstimate brace = sample(LongLegBrace());
        const SampleEstimate chair = sample(Wheelchair());
        using B = CsRowBuilder;
        doc("repCsEstimateA4", static_cast<repCsEstimateA4 *>(nullptr), B::EstimateData, 1, 1, est);
        doc("repCsEstimate2A4", static_cast<repCsEstimate2A4 *>(nullptr), B::EstimateData, 1, 1, est);
        doc("repCsEstimateB5", static_cast<repCsEstimateB5 *>(nullptr), B::EstimateData, 1, 1, est);
        doc("repCsEstItemA4", static_cast<repCsEstItemA4 *>(nullptr), B::EstimateData, 2, 1, est, 1);
        doc("repCsEstItemA4", static_cast<repCsEstItemA4 *>(nullptr), B::EstimateData, 3, 1, est, 2, kMaxAmount,
            "repCsEstItemA4_detail");
        doc("repCsEstItemA4", static_cast<repCsEstItemA4 *>(nullptr), B::WorkOther, 2, 1, chair, 1, kMaxWorkAmount,
            "repCsEstItemA4_work");
        doc("repCsEstItemB5", static_cast<repCsEstItemB5 *>(nullptr), B::EstimateData, 2, 1, est, 1);
        doc("repCsEstAskA4OnM", static_cast<repCsEstAskA4OnM *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstAskA4NoM", static_cast<repCsEstAskA4NoM *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstAskA4NoM2", static_cast<repCsEstAskA4NoM2 *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstAskB5", static_cast<repCsEstAskB5 *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstPayA4", static_cast<repCsEstPayA4 *>(nullptr), B::EstimateData, 5, 2, est);
        doc("repCsEstPay2A4", static_cast<repCsEstPay2A4 *>(nullptr), B::EstimateData, 5, 2, est);
        doc("repCsEstPayB5", static_cast<repCsEstPayB5 *>(nullptr), B::EstimateData, 5, 2, est);
        doc("repCsEstWorkimateA4", static_cast<repCsEstWorkimateA4 *>(nullptr), B::EstimateData, 1, 1, est, 0,
            kMaxWorkAmount);
        doc("repCsEstReceipt", static_cast<repCsEstReceipt *>(nullptr), B::ReceiptData, 1, 1, est, 0, kMaxWorkAmount);
        doc("repCsEstWorkAskA4", static_cast<repCsEstWorkAskA4 *>(nullptr), B::EstimateData, 4, 1, est, 0,
            kMaxWorkAmount);
        doc("repCsEstWorkAsk2A4", static_cast<repCsEstWorkAsk2A4 *>(nullptr), B::EstimateData, 4, 1, est, 0,
            kMaxWorkAmount);
        doc("repCsEstWorkKara1", static_cast<repCsEstWorkKara1 *>(nullptr), B::WorkData, 2, 1, est, 1, kMaxWorkAmount);
        doc("repCsEstWorkKara2", static_cast<repCsEstWorkKara2 *>(nullptr), B::WorkData, 2, 1, est, 1, kMaxWorkAmount);
        doc("repCsEstWorkFrame1", static_cast<repCsEstWorkFrame1 *>(nullptr), B::WorkData, 2, 1, est, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkFrame2", static_cast<repCsEstWorkFrame2 *>(nullptr), B::WorkData, 2, 1, est, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkEquip1", static_cast<repCsEstWorkEquip1 *>(nullptr), B::WorkEquip, 2, 1, brace, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkEquip2", static_cast<repCsEstWorkEquip2 *>(nullptr), B::WorkEquip, 2, 1, brace, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkWheelchair1", static_cast<repCsEstWorkWheelchair1 *>(nullptr), B::WorkOther, 2, 1, chair, 0,
            kMaxWorkAmount);
        doc("repCsEstWorkWheelchair3", static_cast<repCsEstWorkWheelchair3 *>(nullptr), B::WorkOther, 2, 1, chair, 0,
            kMaxWorkAmount);
        doc("repCsEstOpinionA4T1", static_cast<repCsEstOpinionA4T1 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionA4T141", static_cast<repCsEstOpinionA4T141 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionA4T145", static_cast<repCsEstOpinionA4T145 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionA4T2", static_cast<repCsEstOpinionA4T2 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T1", static_cast<repCsEstOpinionB5T1 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T141", static_cast<repCsEstOpinionB5T141 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T145", static_cast<repCsEstOpinionB5T145 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T2", static_cast<repCsEstOpinionB5T2 *>(nullptr), B::OpinionData, 0, 1, est);

        // The lists on the list fixture's rows: three rows each, so that the totals reach ten
        // digits and stay within them.
        // The template printout is a document: all its lines, each of its own kind.
        const auto list = [&](const char *layout, Make make, std::function<Recordset()> rows, bool document = false) {
            cases.push_back({QString::fromLatin1(layout), QString::fromLatin1(layout), std::move(make),
                             [rows, layout, document, longest, times] {
                                 return longest ? Lengthened(rows(), kMaxAmount, QString::fromLatin1(layout), !document,
                                                             document ? 1000 : 3, times)
                                                : rows();
                             },
                             kMaxAmount,
                             [longest](ReportLayoutBase &r) {
                                 if (auto *l = dynamic_cast<ListLayoutBase *>(&r)) {
                                     l->SetOrder(longest ? LongText(25, false) : QStringLiteral("港南中央病院"));
                                     l->SetProducer(longest ? LongText(25, false) : QStringLiteral("技師"));
                                     l->SetDateFrom(QStringLiteral("2026/01/01"));
                                     l->SetDateTo(QStringLiteral("2026/12/31"));
                                     l->SetProcKbn(longest ? LongText(10, false) : QStringLiteral("完成"));
                                 }
                             }});
        };
        Connection *conn = Conn();
        const auto noPayment = [conn] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t n = 0;
            Recordset rs;
            rm.GetStNoPaymentData("", "", "", "", "9", false, false, false, false, n, rs);
            return rs;
        };
        const auto paid = [conn] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t n = 0;
            Recordset rs;
            rm.GetStPaymentData("", "", n, rs);
            return rs;
        };
        const auto workPlan = [conn](int prtType, int pricePrt) {
            return [=] {
                clsReportManager rm;
                rm.Prepare(conn);
                int32_t n = 0;
                Recordset rs;
                rm.GetStWorkPlanData(prtType, pricePrt, QString(), QString(), QString(), QString(), QString(), n, rs);
                return rs;
            };
        };
        list("repCsEstList", MakeOf<repCsEstList>(), [conn] {
            QList<clsCsEstimate> ests;
            QList<clsCustomer> custs;
            QList<clsChart> charts;
            Recordset rs;
            clsReportManager rm;
            rm.Prepare(conn);
            rm.GetCsEstimateListData(ests, custs, charts, rs, QString(), true, 0,
                                     "[顧客カルテ].[受注先] ASC, [顧客見積情報].[見積ID] ASC");
            return rs;
        });
        list("repStNoPayment", MakeOf<repStNoPayment>(), noPayment);
        list("repStNoPayment2", MakeOf<repStNoPayment2>(), noPayment);
        list("repStMoneyEnd", MakeOf<repStMoneyEnd>(), paid);
        list("repStOrderSales", MakeOf<repStOrderSales>(), [conn] {
            clsReportManager rm;
            rm.Prepare(conn);
            Recordset rs;
            int32_t n = 0;
            rm.GetStOrderSalesData(QString(), QString(), QString(), QString(), n, rs);
            return rs;
        });
        list("repStWorkPlanTD", MakeOf<repStWorkPlanTD>(), workPlan(1, 0));
        list("repStWorkPlanTD2", MakeOf<repStWorkPlanTD2>(), workPlan(1, 1));
        list("repStWorkPlanTDB5", MakeOf<repStWorkPlanTDB5>(), workPlan(1, 0));
        list("repStWorkPlanTO", MakeOf<repStWorkPlanTO>(), workPlan(0, 0));
        list("repStWorkPlanTO2", MakeOf<repStWorkPlanTO2>(), workPlan(0, 1));
        list("repStWorkPlanTOB5", MakeOf<repStWorkPlanTOB5>(), workPlan(0, 0));
        list("repMstEstList", MakeOf<repMstEstList>(), [] {
            Recordset rs;
            clsReportManager().GetMstEstListData(QString(), rs);
            return rs;
        });
        // The template printout: a template of two items with element and part lines.
        list(
            "repMstEstimate", MakeOf<repMstEstimate>(),
            [conn] {
                TemplateSeed::ProductTemplate(conn, QStringLiteral("00000009"), QStringLiteral("L-999"));
                Recordset rs;
                clsReportManager().GetMstEstimateData(QStringLiteral("[製品ID] = '00000009'"), rs);
                return rs;
            },
            true);
        return cases;
    }
};

// The layout of a case run on its rows; empty (with the failure added) where it does not run.
std::unique_ptr<ReportLayoutBase> RunCase(const LongestCase &c)
{
    const Recordset rows = c.rows();
    EXPECT_GT(rows.RecordCount(), 0) << "no rows";
    std::unique_ptr<ReportLayoutBase> r = c.make();
    r->SetRecordset(rows);
    if (c.prepare)
        c.prepare(*r);
    if (!r->Run() || r->Pages().PageCount() == 0) {
        ADD_FAILURE() << c.label.toStdString() << " does not run: " << r->ErrorText().toStdString();
        return nullptr;
    }
    EXPECT_FALSE(r->EndedByReportedError());
    return r;
}

// What prints badly on the pages of a run (PageCheck::Clashes), each named with its page.
void ExpectNoClashes(const Report &r, const QString &label)
{
    for (const Page &p : r.Pages().pages)
        for (const QString &pair : PageCheck::Clashes(p))
            ADD_FAILURE() << label.toStdString() << " page " << p.number << ": " << pair.toStdString();
}

TEST_F(LongestTextsTest, EveryLayoutKeepsItsLongestTextsWhole)
{
    StoreLongCompany();
    const std::vector<LongestCase> cases = Cases();
    QSet<QString> covered;
    for (const LongestCase &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        covered << c.layout;
        const std::unique_ptr<ReportLayoutBase> r = RunCase(c);
        ASSERT_TRUE(r);
        // A layout drawn for B5 prints on B5 sheets (the installed page set-up).
        for (const Page &p : r->Pages().pages) {
            if (r->Layout().PaperSize == 13) {
                EXPECT_EQ(QSize(std::min(p.width, p.height), std::max(p.width, p.height)),
                          ReportRenderer::PaperTwips(13));
            }
        }
        QDir().mkpath(QStringLiteral(KELMORA_ARTIFACTS_DIR));
        r->SavePdf(QStringLiteral(KELMORA_ARTIFACTS_DIR "/%1_longest.pdf").arg(c.label));
        for (const PageItem *it : r->Pages().Overflowing())
            ADD_FAILURE() << c.label.toStdString() << ": " << it->name.toStdString() << " ("
                          << it->section.toStdString() << ") does not fit its box: \"" << it->text.toStdString()
                          << "\" at " << it->size << " pt";
        ExpectNoClashes(*r, c.label);
        // The billing party of the A4 estimates, claims and item lists stays above its underline.
        static const QHash<QString, QString> underlines{
            {"repCsEstimateA4", "linNoUsed2"},  {"repCsEstimate2A4", "linNoUsed2"}, {"repCsEstItemA4", "linNoUsed2"},
            {"repCsEstAskA4OnM", "linNoUsed2"}, {"repCsEstAskA4NoM", "linNoUsed2"}, {"repCsEstAskA4NoM2", "linClaim"},
        };
        if (underlines.contains(c.layout))
            for (const Page &p : r->Pages().pages) {
                const auto claims = p.ItemsOf(QStringLiteral("txtClaim"));
                const auto lines = p.ItemsOf(underlines.value(c.layout));
                ASSERT_EQ(claims.size(), 1u);
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_FALSE(claims[0]->text.isEmpty());
                EXPECT_LE(TextMeasure::TextBounds(*claims[0]).bottom(),
                          lines[0]->line.y1() - TextFitting::kClearance + 1)
                    << c.label.toStdString() << " page " << p.number;
            }
        // The estimate list dates every row's 採型 and 納品.
        for (const Page &p : r->Pages().pages) {
            for (const char *date : {"txtPickPtnDate", "txtDelvFinDate"}) {
                for (const QString &text : p.TextsOf(QString::fromLatin1(date))) {
                    EXPECT_FALSE(text.isEmpty()) << date << " page " << p.number;
                }
            }
        }
        // Every data field of the layout prints at its longest somewhere in the run.
        for (const QString &field : EmptyFields(*r, c.label))
            ADD_FAILURE() << c.label.toStdString() << ": " << field.toStdString() << " stays empty";
    }
    // Every layout the program has is among them.
    const QStringList files = QDir(QStringLiteral(KELMORA_SOURCE_DIR "/resources/reports"))
                                  .entryList({QStringLiteral("*.layout")}, QDir::Files);
    for (const QString &file : files)
        EXPECT_TRUE(covered.contains(file.chopped(7)))
            << file.toStdString() << " is not printed with its longest texts";
}

// Stored texts longer than their columns hold (twice their longest, stored before the columns were
// measured) print on the estimate list and the work plans cut with a mark within their boxes, at
// no size below the floors: nothing runs over the next row or its rules, nothing is marked as not
// fitting, and each cut text is the head of the stored one.
TEST_F(LongestTextsTest, ListTextsLongerThanTheirColumnsAreCutWithAMark)
{
    StoreLongCompany();
    int cut = 0;
    for (const LongestCase &c : Cases(true, 2)) {
        if (!c.layout.startsWith(QLatin1String("repCsEstList")) && !c.layout.startsWith(QLatin1String("repStWorkPlan")))
            continue;
        SCOPED_TRACE(c.label.toStdString());
        const std::unique_ptr<ReportLayoutBase> r = RunCase(c);
        ASSERT_TRUE(r);
        r->SavePdf(QStringLiteral(KELMORA_ARTIFACTS_DIR "/%1_past_columns.pdf").arg(c.label));
        for (const PageItem *it : r->Pages().Overflowing())
            ADD_FAILURE() << it->name.toStdString() << " does not fit its box: \"" << it->text.toStdString() << "\"";
        ExpectNoClashes(*r, c.label);
        for (const Page &p : r->Pages().pages)
            for (const PageItem &i : p.items) {
                if (i.kind != PageItem::Text || !i.cut)
                    continue;
                ++cut;
                EXPECT_TRUE(i.text.endsWith(QChar(PageItem::kCutMark))) << i.name.toStdString();
                EXPECT_TRUE(LongText(400, false).startsWith(i.text.chopped(1)) ||
                            LongText(400, true).startsWith(i.text.chopped(1)))
                    << i.name.toStdString() << ": " << i.text.toStdString();
                EXPECT_GE(i.size, TextFitting::kSizeFloor);
                EXPECT_GE(i.condense, TextFitting::kCondenseFloor - 1e-9);
            }
    }
    EXPECT_GT(cut, 0) << "no text was cut";
}

// Every layout with the samples' own data (the sample company with its names, phone, fax and
// account, the estimates and list rows as they come): nothing prints badly
// (PageCheck::Clashes: an addressee on its underline, an amount touching the 円 in its
// cell's corner, a glyph cut by its box), and a text of a row prints at one size wherever the
// same text stands in that column of the page with no other text close beside it.
TEST_F(LongestTextsTest, EveryLayoutPrintsItsOrdinaryDataClear)
{
    StoreSampleCompany();
    for (const LongestCase &c : Cases(false)) {
        SCOPED_TRACE(c.label.toStdString());
        const std::unique_ptr<ReportLayoutBase> r = RunCase(c);
        ASSERT_TRUE(r);
        r->SavePdf(QStringLiteral(KELMORA_ARTIFACTS_DIR "/%1_ordinary.pdf").arg(c.label));
        ExpectNoClashes(*r, c.label);
        for (const Page &p : r->Pages().pages) {
            // A text with another within an em of it on its line may take a smaller size to keep a
            // word gap to it (two 法別 side by side), and one that fills its box's height to keep its
            // glyphs whole where a rule or the next row stands close; the others print at one size.
            const auto crowded = [&p](const PageItem &i) {
                if (TextMeasure::TextExtent(i).height() + 2 * TextFitting::kClearance > i.TextRect().height())
                    return true;
                const QRectF mine = TextMeasure::TextBounds(i);
                for (const PageItem &o : p.items)
                    if (&o != &i && o.kind == PageItem::Text &&
                        TextMeasure::TextsTooClose(mine, TextMeasure::TextBounds(o), i.size * 20.0))
                        return true;
                return false;
            };
            QHash<QString, double> sizes;
            for (const PageItem &i : p.items) {
                if (i.kind != PageItem::Text || i.section != QLatin1String("Detail") || i.text.isEmpty() || crowded(i))
                    continue;
                const QString key = i.name + QLatin1Char('\n') + i.text;
                if (!sizes.contains(key)) {
                    sizes.insert(key, i.size);
                    continue;
                }
                EXPECT_EQ(i.size, sizes.value(key)) << c.label.toStdString() << " page " << p.number << ": "
                                                    << i.name.toStdString() << " \"" << i.text.toStdString() << "\"";
            }
        }
    }
}

} // namespace
