/*
 * Builds the rows that estimate documents, claims and receipts print from. A Writer finds each
 * column's position and prepares the patient texts when it is made. The payer slots (FillPayers or
 * AddPayer) and any recomputed amounts (SetWorkedAmounts) must be in place before the first
 * AddRow, since a row takes them as they stand at that moment. AddRow begins a row with blank line
 * columns, and ElementLine or PartLine then fills those on the current row.
 */
#include "reports/rows/EstimateRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basReportUtil.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"

#include <algorithm>
#include <iterator>

namespace EstimateRows {
using namespace RowBuilder;

namespace {

// Matched against a claim's 法別 name to tell the self-paying party from an insurer, and also
// printed as the fourth slot's name. FillPayers holds the same text on its own; the two must stay
// equal.
const QString kSelfPaying = QStringLiteral("自己負担");

// FillPayers tests for a claim with the bare number 4, so kClaim must keep that value.
enum DocumentKind : int32_t { kEstimate = 1, kBreakdown = 2, kDetail = 3, kClaim = 4, kReceipt = 5 };

// The issue date a document kind prints.
QString IssueDate(int32_t kind, const clsCsEstimate &est, const clsCsEstAsk &ask)
{
    switch (kind) {
    case kEstimate: return est.EstPrtDate;
    case kBreakdown: return est.ItmPrtDate;
    case kDetail: return est.DtlPrtDate;
    case kClaim: return ask.AskPrtDate;
    case kReceipt: return ask.PayPrtDate;
    default: return QString();
    }
}

// The amount in the header of a document kind: the claimed or received amount on claims and
// receipts, the estimate's total otherwise (and on a receipt the caller asks to show it on).
QString HeaderAmount(int32_t kind, const clsCsEstimate &est, const clsCsEstAsk &ask, bool simple)
{
    if (kind == kClaim)
        return ask.AskPrice;
    if (kind == kReceipt && !simple)
        return ask.PayPrice;
    return est.EstSum;
}

} // namespace

RowColumns Columns()
{
    RowColumns columns;
    for (size_t i = 0; i < kSharedEstimateColumnCount; ++i)
        columns.push_back(DeclaredColumn(EstimateColumn(i)));
    return columns;
}

RowColumns ColumnsWith(std::initializer_list<EstimateColumn> added)
{
    RowColumns columns = Columns();
    for (const EstimateColumn column : added)
        columns.push_back(DeclaredColumn(column));
    return columns;
}

QString clsCsEstimate::*HeaderSource(EstimateColumn column)
{
// The last argument of each column declaration is pasted onto the FROM prefix: Rows turns into
// nullptr, Header(field) into a pointer to that member of clsCsEstimate.
#define KELMORA_ESTIMATE_FROM_Rows nullptr
#define KELMORA_ESTIMATE_FROM_Header(field) &clsCsEstimate::field
#define KELMORA_ESTIMATE_COLUMN_SOURCE(name, type, width, fill, from) KELMORA_ESTIMATE_FROM_##from,
    static constexpr QString clsCsEstimate::*kSources[] = {KELMORA_ESTIMATE_COLUMNS(
        KELMORA_ESTIMATE_COLUMN_SOURCE) KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_ESTIMATE_COLUMN_SOURCE)};
#undef KELMORA_ESTIMATE_COLUMN_SOURCE
#undef KELMORA_ESTIMATE_FROM_Header
#undef KELMORA_ESTIMATE_FROM_Rows
    // The table is indexed by the enum's value, so a length that differs from the number of
    // columns stops the build.
    static_assert(std::size(kSources) == kEstimateColumnCount);
    return kSources[static_cast<size_t>(column)];
}

// Positions are looked up by name because a set may hold the added columns in another order or
// lack some, so the enum's value need not be the position.
ColumnPositions::ColumnPositions(const RowSet &rows)
{
    for (size_t i = 0; i < kEstimateColumnCount; ++i)
        m_at[i] = rows.Rows().FieldIndex(EstimateColumnName(EstimateColumn(i)));
}

// Adds one entry per claim, even when two claims share an insurer, so that entry i belongs to
// claim i, as FillPayers needs.
QList<clsIns> ClaimInsurers(const QList<clsCsEstAsk> &asks)
{
    QList<clsIns> insOf;
    for (const clsCsEstAsk &ask : asks) {
        clsIns ins;
        Shared<clsInsManager>().GetData(CLng(ask.InsNo), ins);
        insOf << ins;
    }
    return insOf;
}

// Compares the claim's own number, where ChosenClaim takes a chosen number as a position. An empty
// choice matches no claim.
bool IsChosen(const QList<int32_t> &AskNo, const clsCsEstAsk &ask)
{
    const double askNo = Val(ask.AskNo);
    return std::any_of(AskNo.begin(), AskNo.end(), [&](int32_t n) { return n == askNo; });
}

// rows and records are held by reference and must outlive the writer. The patient texts are worked
// out once here, so a later change to those customer fields does not reach the rows, whereas
// AddRow reads the customer's name and number afresh.
Writer::Writer(const RowSet &rows, const EstimateRecords &records, int32_t kind, bool simple)
    : m_rows(rows), m_records(records), m_line(rows), m_at(rows), m_kind(kind), m_simple(simple)
{
    // The kind, its date mode and the patient texts by the print options of the kind.
    const PrintOptions o = ReadPrintOptions(kind);
    m_dateMode = o.DateMode;
    const clsCustomer &cust = records.Cust;
    QString birth;
    // Without a birth date, or under a mode other than 1 or 2, the column gets an empty text with
    // no label.
    if (!cust.Birth.isEmpty()) {
        if (o.BirthMode == 1)
            birth = QStringLiteral("生年月日：") + FormatWareki(cust.Birth, QStringLiteral("ggg e 年 m 月 d 日"));
        else if (o.BirthMode == 2)
            birth = QStringLiteral("生年：") + FormatWareki(cust.Birth, QStringLiteral("ggg e 年"));
    }
    const bool address = o.ShowAddress == 1;
    using C = EstimateColumn;
    m_patient = {{
        {m_at[C::Zip], address ? QStringLiteral("〒") + cust.Zip : QString()},
        {m_at[C::Pref], address ? cust.Pref : QString()},
        {m_at[C::City], address ? cust.City : QString()},
        {m_at[C::Addr1], address ? cust.Addr1 : QString()},
        {m_at[C::Addr2], address ? cust.Addr2 : QString()},
        {m_at[C::Tel], o.ShowTel == 1 ? QStringLiteral("電話番号：") + cust.Tel : QString()},
        {m_at[C::Sex], o.ShowSex == 1 ? QStringLiteral("性別：") + cust.Sex : QString()},
        {m_at[C::Birthday], birth},
        {m_at[C::FamilyType], cust.FamilyType.isEmpty() ? QString() : QStringLiteral("本人区分：") + cust.FamilyType},
        {m_at[C::Insured], o.ShowInsured == 1 ? QStringLiteral("被保険者名：") + cust.Insured : QString()},
    }};
    // The self-paying name stands in the fourth slot from the start, even with no such claim and
    // an amount of 0, until ClearSelfPayingName removes it.
    m_payerNames = {QString(), QString(), QString(), kSelfPaying};
    for (size_t i = 0; i < kEstimateColumnCount; ++i) {
        const auto column = EstimateColumn(i);
        if (QString clsCsEstimate::*field = HeaderSource(column); field && m_at[column] >= 0)
            m_copied.emplace_back(m_at[column], field);
    }
}

// Insurers are not merged: two claims of the same one take two slots. Self-paying claims are
// summed, so 3000 and 2000 leave 5000 in the fourth slot.
void Writer::AddPayer(const clsCsEstAsk &ask, const QString &insNm)
{
    if (insNm != kSelfPaying) {
        if (m_insurers < 3) {
            m_payerNames[m_insurers] = insNm;
            m_payerAmounts[m_insurers] = CCur(ask.AskPrice);
            ++m_insurers;
        }
    } else {
        m_payerAmounts[3] = CCur(m_payerAmounts[3] + CCur(ask.AskPrice));
    }
    // Counted outside the branches, so a paid claim that found no free slot still counts towards
    // the receipt suffix.
    if (Val(ask.PayPrice) > 0)
        ++m_paidCount;
}

void Writer::SetWorkedAmounts(const QString &total, const QString &tax, const QString &estSum)
{
    m_worked = LineAmounts{total, tax, estSum};
}

void Writer::AddRow(const clsCsEstAsk &ask, const QString &insNm, int32_t copy) const
{
    using C = EstimateColumn;
    const clsCsEstimate &est = m_records.Est;
    const clsCustomer &cust = m_records.Cust;
    m_rows.AddRow();
    m_rows.Set(m_at[C::AskNo], ask.AskNo);
    m_rows.Set(m_at[C::Copy], CStr(copy));
    for (const auto &[column, field] : m_copied)
        m_rows.Set(column, est.*field);
    // Once two claims are paid, each receipt carries its payer after the estimate number, "-" and
    // the 法別 name or "-自費"; with a single paid claim the suffix is empty.
    QString ext;
    if (m_kind == kReceipt && m_paidCount >= 2)
        ext = insNm != kSelfPaying ? QStringLiteral("-") + insNm : QStringLiteral("-自費");
    m_rows.Set(m_at[C::EstNoExt], ext);
    m_rows.Set(m_at[C::PrtDate], FormatEraDate(IssueDate(m_kind, est, ask), m_dateMode, true));
    m_rows.Set(m_at[C::PrtPrice], m_worked ? m_worked->EstSum : HeaderAmount(m_kind, est, ask, m_simple));
    m_rows.Set(m_at[C::ClaimNm], ask.ClaimNm);
    m_rows.Set(m_at[C::CustNm], JoinName(cust.CustNm1, cust.CustNm2));
    m_rows.Set(m_at[C::CustNo], cust.CustNo);
    for (const auto &[column, text] : m_patient)
        m_rows.Set(column, text);
    m_rows.Set(m_at[C::Total], m_worked ? m_worked->Total : est.Total);
    // The tax is derived, not read: an EstSum of 11000 over a Total of 10000 gives 1000.
    m_rows.Set(m_at[C::Tax], m_worked ? m_worked->Tax : CStr(CCur(est.EstSum) - CCur(est.Total)));
    m_rows.Set(m_at[C::EstSum], m_worked ? m_worked->EstSum : est.EstSum);
    // Steps from Ins1 and AskPrice1 by adding the slot number, so the four names, and likewise the
    // four amounts, must stay consecutive in the enum.
    for (int slot = 0; slot < 4; ++slot) {
        m_rows.Set(m_at[EstimateColumn(int(C::Ins1) + slot)], m_payerNames[slot]);
        m_rows.Set(m_at[EstimateColumn(int(C::AskPrice1) + slot)], CStr(m_payerAmounts[slot]));
    }
    for (const int column : {m_line.Elmt, m_line.Item, m_line.PickKbn, m_line.Name, m_line.PickStyle, m_line.Materials,
                             m_line.PartsForm, m_line.MakerNm, m_line.PartsCd, m_line.SumTitle, m_at[C::SumCal]})
        m_rows.Set(column, QString());
    const QString zero = QStringLiteral("0");
    for (const int column : {m_line.Suryo, m_line.Unit, m_line.Price})
        m_rows.Set(column, zero);
    // A set with worked amounts has no era columns; their positions are -1 and must not reach Set.
    if (m_worked)
        return;
    const QString era = QStringLiteral("ggg");
    m_rows.Set(m_at[C::JuryoEra], FormatWareki(est.DelvFinDate, era));
    m_rows.Set(m_at[C::IninEra], FormatWareki(est.DelvFinDate, era));
    m_rows.Set(m_at[C::SeikyuEra], FormatWareki(ask.AskPrtDate, era));
    m_rows.Set(m_at[C::MitumoriEra], FormatWareki(est.EstPrtDate, era));
}

void Writer::ElementLine(const clsCsMakeElmt &e) const
{
    m_rows.Set(m_line.Elmt, e.MakeElmt);
    if (e.MakeElmt == QStringLiteral("基本価格")) {
        // The search does not stop at the first match, so a later item with the same number writes
        // to the same row again. With no match the item columns stay as AddRow blanked them.
        for (const clsCsItem &item : m_records.Items)
            if (item.EstItemNo == e.EstItemNo)
                SetBasePriceItem(m_rows, m_line, item.Item, item.PickKbn, item.Name, item.PickStyle, e.Materials);
    } else {
        m_rows.Set(m_line.Materials, e.Materials);
    }
    SetLineAmounts(m_rows, m_line, e.Price, e.Suryo);
}

void Writer::PartLine(const clsCsCmpltElmt &p) const
{
    m_rows.Set(m_line.Elmt, p.PartsNm);
    // For an asterisk the column keeps the empty text AddRow gave it.
    if (!IsAsterisk(p.Form))
        m_rows.Set(m_line.PartsForm, p.Form);
    m_rows.Set(m_line.MakerNm, p.MakerNm);
    m_rows.Set(m_line.PartsCd, p.PartsCd);
    SetLineAmounts(m_rows, m_line, p.Price, p.Suryo);
}

void FillPayers(Writer &print, int32_t Kind, const QList<clsCsEstAsk> &claims, const QList<clsIns> &insOf)
{
    const QString selfPayingName = QStringLiteral("自己負担");
    // When true, the claims are narrowed, despite the name. Case does not matter in the setting,
    // and any value but "off" lists every claim.
    const bool filterOff =
        Kind == 4 &&
        GetIniValue(QStringLiteral("Ins"), QStringLiteral("InsDisp"), QString()).toLower() == QStringLiteral("off");
    // Worked out over all claims before the loop, because a 99 claim may stand ahead of the 13 or
    // 11 claim that lets it in. Under "off", 99, 13, 01 lists the first two; 99 alone lists
    // nothing.
    const bool welfare = std::any_of(insOf.begin(), insOf.end(), [](const clsIns &ins) {
        return ins.InsNo == QStringLiteral("13") || ins.InsNo == QStringLiteral("11");
    });
    // A fourth insurer finds no slot but still prints its own block.
    bool selfPaying = false;
    for (int i = 0; i < claims.size(); ++i) {
        const QString &no = insOf[i].InsNo;
        const bool listed = !filterOff || no == QStringLiteral("13") || no == QStringLiteral("11") ||
                            (no == QStringLiteral("99") && welfare);
        if (!listed)
            continue;
        print.AddPayer(claims[i], insOf[i].InsNm);
        selfPaying = selfPaying || insOf[i].InsNm == selfPayingName;
    }
    // Without the filter the name stays even when no claim is self-paying.
    if (filterOff && !selfPaying)
        print.ClearSelfPayingName();
}

// The result refers into CsEstAsks, so that list must outlive it and stay unchanged while it is
// used.
const clsCsEstAsk &ChosenClaim(const QList<int32_t> &AskNo, const QList<clsCsEstAsk> &CsEstAsks)
{
    // Checked before indexing: with three claims 1 to 3 pass, and 3 reads index 2. Chosen numbers
    // after the first are ignored.
    if (AskNo.isEmpty() || AskNo.first() < 1 || AskNo.first() > CsEstAsks.size())
        AppError::Raise(ERR_OUT_OF_RANGE, QString());
    return CsEstAsks[AskNo.first() - 1];
}

} // namespace EstimateRows
