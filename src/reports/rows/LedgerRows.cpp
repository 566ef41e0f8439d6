#include "reports/rows/LedgerRows.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/ClaimSlots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <vector>

using namespace RowBuilder;

namespace LedgerRows {
namespace {

// The ledger's columns.
RowColumns Columns()
{
    // Texts as wide as what they copy: 顧客番号 (12), two names of 30 and the blank between them,
    // 見積名称 (255), the chart's 受注先 (80), 品名 and 装具名 (80), and four 法別 names of 40
    // with the three "/" between them.
    return {
        {u"EstId", adVarWChar, 12},       {u"CmpltDate", adDBTimeStamp, 0}, {u"CustNo", adVarWChar, 12},
        {u"CustNm", adVarWChar, 61},      {u"EstNo", adVarWChar, 12},       {u"EstNm", adVarWChar, 255},
        {u"Order", adVarWChar, 80},       {u"Producer", adVarWChar, 50},    {u"EstPrice", adCurrency, 0},
        {u"PayDate", adVarWChar, 10},     {u"AskPrice", adCurrency, 0},     {u"PayPrice", adCurrency, 0},
        {u"PayPrice1", adCurrency, 0},    {u"PayPrice2", adCurrency, 0},    {u"PayPrice3", adCurrency, 0},
        {u"PayPrice4", adCurrency, 0},    {u"PayDate1", adVarWChar, 10},    {u"PayDate2", adVarWChar, 10},
        {u"PayDate3", adVarWChar, 10},    {u"PayDate4", adVarWChar, 10},    {u"AllEstTotal", adVarWChar, 20},
        {u"RecvDate", adVarWChar, 10},    {u"AskFinDate", adVarWChar, 10},  {u"TmpSetPlnDate", adVarWChar, 10},
        {u"DelvPlnDate", adVarWChar, 10}, {u"TickRsvDate", adVarWChar, 10}, {u"DelvFinDate", adVarWChar, 10},
        {u"DoctorNm", adVarWChar, 60},    {u"Articles", adVarWChar, 80},    {u"EquipMent", adVarWChar, 80},
        {u"Payment", adVarWChar, 20},     {u"Discount", adCurrency, 0},     {u"Urikake", adVarWChar, 10},
        {u"Ins", adVarWChar, 4 * 40 + 3},
    };
}

// What the claims that filled the slots received.
double Received(const FilledSlots &filled)
{
    double received = 0;
    for (const ClaimSlot &slot : filled)
        received = CCur(received + slot.Received);
    return received;
}

// What the claims that filled the slots ask.
double Asked(const FilledSlots &filled)
{
    double asked = 0;
    for (const ClaimSlot &slot : filled)
        asked = CCur(asked + slot.Asked);
    return asked;
}

// Runs a ledger query and adds the rows BalanceMode keeps, reading the claims that claimsWhere
// selects in one query: alongside the rows when the query gives them in 見積ID order
// (inEstimateOrder), else all of them first; through windows (RowWindows).
void AddRows(Connection *conn, const QString &sql, const QString &claimsWhere, bool inEstimateOrder,
             int16_t BalanceMode, int32_t &RecordCount, RowWindows &windows, const RowSet &rows)
{
    const ClaimSlotFiller filler;
    std::optional<ClaimWalk> walk;
    std::optional<ClaimsByEstimate> byEstimate;
    if (inEstimateOrder)
        walk.emplace(claimsWhere);
    else
        byEstimate.emplace(claimsWhere);
    // The rows are read one at a time: those the balance filter drops read two columns only.
    RowReader q = DataAccess::OpenRows(conn, sql);

    const auto in = [&q](const char16_t *name) { return ColumnOf(q, QString::fromUtf16(name)); };
    const auto out = [&rows](const char *name) { return rows.Column(QString::fromLatin1(name)); };
    const int estId = in(u"見積ID"), name1 = in(u"名前1"), name2 = in(u"名前2"), total = in(u"見積総合計"),
              discount = in(u"値引額");
    // The columns copied as texts and those copied as days.
    const std::vector<std::pair<int, int>> texts{
        {in(u"顧客番号"), out("CustNo")},  {in(u"見積番号"), out("EstNo")},      {in(u"見積名称"), out("EstNm")},
        {in(u"受注先"), out("Order")},     {in(u"製作担当者"), out("Producer")}, {in(u"主治医"), out("DoctorNm")},
        {in(u"品名"), out("Articles")},    {in(u"装具名"), out("EquipMent")},    {in(u"支払法名"), out("Payment")},
        {in(u"売掛区分"), out("Urikake")},
    };
    const std::vector<std::pair<int, int>> days{
        {in(u"入金完了日"), out("PayDate")},     {in(u"請求完了日"), out("AskFinDate")},
        {in(u"受付日"), out("RecvDate")},        {in(u"仮合予定日"), out("TmpSetPlnDate")},
        {in(u"納品予定日"), out("DelvPlnDate")}, {in(u"券受日"), out("TickRsvDate")},
        {in(u"納品実績日"), out("DelvFinDate")},
    };
    std::array<std::pair<int, int>, ClaimSlotFiller::kSlots> slotAt; // PayPriceN, PayDateN
    for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
        const QString k = QString::number(n + 1);
        slotAt[n] = {rows.Column(QStringLiteral("PayPrice") + k), rows.Column(QStringLiteral("PayDate") + k)};
    }
    const int outEstId = out("EstId"), outName = out("CustNm"), outPrice = out("EstPrice"),
              outDiscount = out("Discount"), outAsked = out("AskPrice"), outReceived = out("PayPrice"),
              outWhole = out("AllEstTotal"), outIns = out("Ins");
    const QString zero = QStringLiteral("0");

    while (q.Next()) {
        const QString id = q.Value(estId);
        const FilledSlots filled = filler.Fill(walk ? walk->Of(id) : byEstimate->Of(id));
        const double asked = Asked(filled);
        const double received = Received(filled);
        const double discounted = Val(q.Value(discount));
        // A row the balance filter drops is not built at all.
        if (!KeepsRow(BalanceMode, asked, received, discounted))
            continue;
        // An empty (NULL) total counts 0.
        const double estTotal = Val(q.Value(total));
        const double whole = RoundHalfEven(estTotal);

        windows.BeforeRow();
        ++RecordCount;
        rows.AddRow();
        rows.Set(outEstId, id);
        for (const auto &[from, to] : texts)
            rows.Set(to, q.Value(from));
        for (const auto &[from, to] : days)
            rows.Set(to, DataAccess::StoredDay(q.Value(from)));
        rows.Set(outName, JoinName(q.Value(name1), q.Value(name2)));
        rows.Set(outPrice, CStr(estTotal));
        rows.Set(outDiscount, CStr(discounted));
        QString ins;
        for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
            if (n < filled.size()) {
                const ClaimSlot &slot = filled.at(n);
                ins += (ins.isEmpty() ? QString() : QStringLiteral("/")) + slot.InsNm;
                // A claim without 領収金額 shows 0 in its slot.
                rows.Set(slotAt[n].first, CStr(slot.Received));
                rows.Set(slotAt[n].second, DataAccess::StoredDay(slot.Ask->PayDate));
            } else {
                rows.Set(slotAt[n].first, zero);
                rows.Set(slotAt[n].second, QString());
            }
        }
        rows.Set(outIns, ins);
        rows.Set(outAsked, CStr(asked));
        rows.Set(outReceived, CStr(received));
        rows.Set(outWhole, CStr(whole));
    }
}

// How many estimates one statement of the kept estimates' rows names.
constexpr qsizetype kKeptPerStatement = 500;

// The estimates of a ledger query in 見積ID order whose balance BalanceMode keeps, read through
// the 値引額 and the claims alone (the claims that claimsWhere selects, walked alongside).
QStringList KeptEstimates(Connection *conn, const PaymentQueries::ListQuery &query, const QString &claimsWhere,
                          int16_t BalanceMode)
{
    const ClaimSlotFiller filler;
    ClaimWalk walk(claimsWhere);
    RowReader q = DataAccess::OpenRows(conn, QStringLiteral(" SELECT [顧客見積情報].[見積ID] AS 見積ID, "
                                                            "[顧客見積情報].[値引額] AS 値引額 FROM [顧客見積情報]") +
                                                 query.Where + query.Order);
    QStringList kept;
    QString id;
    while (q.Next()) {
        id = q.Value(0);
        const FilledSlots filled = filler.Fill(walk.Of(id));
        if (KeepsRow(BalanceMode, Asked(filled), Received(filled), Val(q.Value(1))))
            kept << id;
    }
    return kept;
}

// The estimates from..from+kKeptPerStatement of the kept ones.
std::span<const QString> KeptPart(const QStringList &estIds, qsizetype from)
{
    return std::span<const QString>(estIds.constData() + from,
                                    size_t(std::min(from + kKeptPerStatement, estIds.size()) - from));
}

} // namespace

bool KeepsRow(int16_t BalanceMode, double asked, double received, double discount)
{
    // Each amount as its cell shows it ("#,##0" rounds half away from zero), the balance as the
    // 売掛額 cell computes it from them.
    const double balance = std::round(asked) - std::round(received) - std::round(discount);
    switch (BalanceMode) {
    case 0: return true;
    case 1: return balance > 0;
    case 2: return balance <= 0;
    default: return false;
    }
}

void BuildByDate(Connection *conn, const LedgerSearch &Search, int32_t &RecordCount, Recordset &rs,
                 const RowWindows::Window *window)
{
    RecordCount = 0;
    const RowSet rows(rs, Columns());
    RowWindows windows(rows, window);
    Trapped(QStringLiteral("GetUriKakeData"), [&] {
        const PaymentQueries::ListQuery query = PaymentQueries::UriKake(Search);
        AddRows(conn, query.Text(), query.ClaimsOfListed(), false, Search.BalanceMode, RecordCount, windows, rows);
        windows.Finish();
    });
}

void BuildByPayment(Connection *conn, const LedgerSearch &Search, int32_t &RecordCount, Recordset &rs,
                    const RowWindows::Window *window)
{
    RecordCount = 0;
    const RowSet rows(rs, Columns());
    RowWindows windows(rows, window);
    Trapped(QStringLiteral("GetUriKakeData2"), [&] {
        const PaymentQueries::ListQuery query = PaymentQueries::UriKakePaid(Search);
        // Walked alongside the estimates, the claims of those not listed are passed over unread:
        // without dates every claim is walked rather than looking up each claim's estimate.
        const bool dated = !Search.DateFrom.isEmpty() || !Search.DateTo.isEmpty();
        const QString claimsWhere = dated ? query.ClaimsOfListed() : QString();
        if (Search.BalanceMode == 0) {
            AddRows(conn, query.Text(), claimsWhere, true, 0, RecordCount, windows, rows);
            windows.Finish();
            return;
        }
        // A balance filter keeps few of many estimates (the opening search: those with a
        // balance): the kept ones are found through their totals and claims first, and only
        // their rows are read with every column, a few hundred a statement in 見積ID order.
        const QStringList kept = KeptEstimates(conn, query, claimsWhere, Search.BalanceMode);
        for (qsizetype from = 0; from < kept.size(); from += kKeptPerStatement) {
            PaymentQueries::ListQuery part = query;
            part.Where += QStringLiteral("   AND ") + EstIdsIn(QStringLiteral("[顧客見積情報]."), KeptPart(kept, from));
            AddRows(conn, part.Text(), EstIdsIn(QString(), KeptPart(kept, from)), true, Search.BalanceMode, RecordCount,
                    windows, rows);
        }
        windows.Finish();
    });
}

void CopyKept(int16_t BalanceMode, Recordset &from, int32_t &RecordCount, Recordset &rs)
{
    const int asked = from.FieldIndex(QStringLiteral("AskPrice"));
    const int received = from.FieldIndex(QStringLiteral("PayPrice"));
    const int discount = from.FieldIndex(QStringLiteral("Discount"));
    for (from.MoveFirst(); !from.Eof(); from.MoveNext()) {
        if (!KeepsRow(BalanceMode, Val(from.Value(asked)), Val(from.Value(received)), Val(from.Value(discount))))
            continue;
        ++RecordCount;
        CopyRow(from, rs);
    }
}

void CopyRow(const Recordset &from, Recordset &rs)
{
    rs.AddNew();
    for (int i = 0; i < from.FieldCount(); ++i) {
        const QString &name = from.FieldAt(i).Name;
        if (name == QLatin1String("CmpltDate"))
            continue;
        const Field value = from.Fields(i);
        const Field to = rs.Fields(name);
        if (value.IsNull())
            to.SetNull();
        else
            to.SetValue(value.Value());
    }
    rs.Update();
}

} // namespace LedgerRows
