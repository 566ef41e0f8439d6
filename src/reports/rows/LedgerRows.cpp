#include "reports/rows/LedgerRows.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "estimates/basReceivedExcess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/ClaimSlots.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace LedgerRows {
using namespace RowBuilder;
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

// What the claims that filled the slots received (ClaimSlot or SlotsByEstimate::Slot).
template <class Slots>
double Received(const Slots &filled)
{
    double received = 0;
    for (const auto &slot : filled)
        received = CCur(received + slot.Received);
    return received;
}

// What the claims that filled the slots ask.
template <class Slots>
double Asked(const Slots &filled)
{
    double asked = 0;
    for (const auto &slot : filled)
        asked = CCur(asked + slot.Asked);
    return asked;
}

// The query columns a row is made from, as a record of a window holds them: the 見積ID, the
// names and amounts, then the columns copied as texts and those copied as days.
enum : size_t { kEstId, kName1, kName2, kTotal, kDiscount, kFirstText };
constexpr const char16_t *kInColumns[] = {
    u"見積ID",     u"名前1",      u"名前2",      u"見積総合計", u"値引額", u"顧客番号",   u"見積番号", u"見積名称",
    u"受注先",     u"製作担当者", u"主治医",     u"品名",       u"装具名", u"支払法名",   u"売掛区分", u"入金完了日",
    u"請求完了日", u"受付日",     u"仮合予定日", u"納品予定日", u"券受日", u"納品実績日",
};
constexpr size_t kInCount = std::size(kInColumns);
constexpr const char *kTextsOut[] = {"CustNo",   "EstNo",    "EstNm",     "Order",   "Producer",
                                     "DoctorNm", "Articles", "EquipMent", "Payment", "Urikake"};
constexpr size_t kFirstDay = kFirstText + std::size(kTextsOut);
constexpr const char *kDaysOut[] = {"PayDate",     "AskFinDate",  "RecvDate",   "TmpSetPlnDate",
                                    "DelvPlnDate", "TickRsvDate", "DelvFinDate"};
static_assert(kFirstDay + std::size(kDaysOut) == kInCount);
// A row's columns, with the print of its estimate's stored row where the list takes prints.
struct QueryRecord : std::array<QString, kInCount> {
    RowPrint Estimate;
};

// The query's text; where the rows' prints are taken, the estimate's row whole after the
// customer's and chart's columns, so that the row the ledger reads is the one its print is made
// of, with no read of its own.
constexpr const char16_t *kPrintedLeading[] = {
    u"[顧客情報].[顧客番号] AS 顧客番号", u"[顧客情報].[名前1] AS 名前1",     u"[顧客情報].[名前2] AS 名前2",
    u"[顧客カルテ].[受注先] AS 受注先",   u"[顧客カルテ].[主治医] AS 主治医",
};
QString TextOf(const PaymentQueries::ListQuery &query, const RowWindows &windows)
{
    return windows.Prints() ? query.PrintedRowText(kPrintedLeading) : query.Text();
}

// The 法別 names of a row's filled slots joined by "/": a list of many rows meets the same few
// combinations over and over, each kept once and shared by every row that shows it.
class InsTexts {
public:
    template <class Slots>
    const QString &Of(const Slots &filled)
    {
        m_joined.resize(0);
        for (const auto &slot : filled) {
            if (!m_joined.isEmpty())
                m_joined += u'/';
            m_joined += slot.InsNm;
        }
        if (m_joined.isEmpty())
            return m_none;
        // Rows mostly follow others of the same combination.
        if (m_last && *m_last == m_joined)
            return *m_last;
        auto kept = m_kept.constFind(m_joined);
        if (kept == m_kept.cend()) {
            // More combinations than a workshop's 法別 rows make: the ones met so far go.
            if (m_kept.size() >= kMost) {
                m_kept.clear();
                m_last = nullptr;
            }
            // A copy of its own: the buffer is written again for the next row.
            kept = m_kept.insert(QString(m_joined.constData(), m_joined.size()));
        }
        m_last = &*kept;
        return *kept;
    }

private:
    static constexpr qsizetype kMost = 4096;
    QString m_joined;
    const QString m_none;
    QSet<QString> m_kept;
    const QString *m_last = nullptr; // the combination met last, kept in m_kept
};

// Where a ledger row's values are read from and written to, found once.
struct LedgerPlaces {
    std::array<int, kInCount> in{};
    std::array<size_t, std::size(kTextsOut)> textsOut{};
    std::array<size_t, std::size(kDaysOut)> daysOut{};
    std::array<std::pair<size_t, size_t>, ClaimSlotFiller::kSlots> slotAt{}; // PayPriceN, PayDateN
    size_t estId = 0, name = 0, price = 0, discount = 0, asked = 0, received = 0, whole = 0, ins = 0;

    LedgerPlaces(const RowReader &q, const RowSet &rows)
    {
        for (size_t i = 0; i < kInCount; ++i)
            in[i] = ColumnOf(q, QString::fromUtf16(kInColumns[i]));
        const auto out = [&rows](const QString &name) { return size_t(rows.Column(name)); };
        for (size_t i = 0; i < textsOut.size(); ++i)
            textsOut[i] = out(QString::fromLatin1(kTextsOut[i]));
        for (size_t i = 0; i < daysOut.size(); ++i)
            daysOut[i] = out(QString::fromLatin1(kDaysOut[i]));
        for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
            const QString k = QString::number(n + 1);
            slotAt[size_t(n)] = {out(QStringLiteral("PayPrice") + k), out(QStringLiteral("PayDate") + k)};
        }
        estId = out(QStringLiteral("EstId"));
        name = out(QStringLiteral("CustNm"));
        price = out(QStringLiteral("EstPrice"));
        discount = out(QStringLiteral("Discount"));
        asked = out(QStringLiteral("AskPrice"));
        received = out(QStringLiteral("PayPrice"));
        whole = out(QStringLiteral("AllEstTotal"));
        ins = out(QStringLiteral("Ins"));
    }
};

// What a ledger row's amounts come to.
struct LedgerAmounts {
    double asked = 0, received = 0, discounted = 0, estTotal = 0;
};

// Makes a ledger row's cells in the columns' order, each pointing at its text (none: no value,
// as CmpltDate stays), and keeps the texts a row makes of its own.
class LedgerRowWriter {
public:
    LedgerRowWriter(const RowSet &rows, const LedgerPlaces &at)
        : m_rows(rows), m_at(at), m_cells(size_t(rows.Rows().FieldCount()), nullptr)
    {}
    void Write(const QueryRecord &r, std::span<const SlotsByEstimate::Slot> filled, const LedgerAmounts &a)
    {
        WriteTexts(r);
        m_amounts.NextRow();
        m_convertedCount = 0;
        Amount(m_at.price, m_amounts.Of(a.estTotal, r[kTotal]));
        Amount(m_at.discount, m_amounts.Of(a.discounted, r[kDiscount]));
        WriteSlots(filled);
        m_cells[m_at.ins] = &m_insTexts.Of(filled);
        Amount(m_at.asked, m_amounts.Of(a.asked));
        Amount(m_at.received, m_amounts.Of(a.received));
        // A text column: the amount as CStr writes it.
        m_cells[m_at.whole] = &m_amounts.Of(RoundHalfEven(a.estTotal));
        m_rows.Rows().AddRow(m_cells);
    }

private:
    // The texts copied as read, the days and the name.
    void WriteTexts(const QueryRecord &r)
    {
        m_cells[m_at.estId] = &r[kEstId];
        for (size_t i = 0; i < m_at.textsOut.size(); ++i)
            m_cells[m_at.textsOut[i]] = &r[kFirstText + i];
        for (size_t i = 0; i < m_at.daysOut.size(); ++i) {
            m_days[i] = DataAccess::StoredDay(r[kFirstDay + i]);
            m_cells[m_at.daysOut[i]] = &m_days[i];
        }
        m_name = JoinName(r[kName1], r[kName2]);
        m_cells[m_at.name] = &m_name;
    }
    // A claim without 領収金額 shows 0 in its slot.
    void WriteSlots(std::span<const SlotsByEstimate::Slot> filled)
    {
        for (size_t n = 0; n < size_t(ClaimSlotFiller::kSlots); ++n) {
            if (n < filled.size()) {
                const SlotsByEstimate::Slot &slot = filled[n];
                Amount(m_at.slotAt[n].first, m_amounts.Of(slot.Received, slot.PayPrice));
                QString &day = m_days[std::size(kDaysOut) + n];
                day = DataAccess::StoredDay(slot.PayDate);
                m_cells[m_at.slotAt[n].second] = &day;
            } else {
                m_cells[m_at.slotAt[n].first] = &m_zero;
                m_cells[m_at.slotAt[n].second] = &m_none;
            }
        }
    }
    // An amount column takes a text that is no plain whole number through its conversion, as a
    // value set to it would.
    void Amount(size_t column, const QString &text)
    {
        if (IsPlainWholeNumber(text)) {
            m_cells[column] = &text;
            return;
        }
        QString &made = m_converted[m_convertedCount++];
        made = m_asAmount(text).Text;
        m_cells[column] = &made;
    }

    const RowSet &m_rows;
    const LedgerPlaces &m_at;
    std::vector<const QString *> m_cells;
    std::array<QString, std::size(kDaysOut) + ClaimSlotFiller::kSlots> m_days;
    QString m_name;
    const QString m_zero = QStringLiteral("0");
    const QString m_none;
    // The amounts mostly repeat the total (claimed and received whole) or 0: their texts are
    // those read or one another's, not written anew for every row.
    AmountTexts m_amounts;
    const ColumnConversion m_asAmount{adCurrency};
    std::array<QString, 4 + ClaimSlotFiller::kSlots> m_converted; // the amount columns
    size_t m_convertedCount = 0;
    InsTexts m_insTexts;
};

// Runs a ledger query and adds the rows BalanceMode keeps, in the query's order: the rows are
// read a window at a time and the claims of each window's estimates beside them (SlotWindow), so
// that what is held of the claims is what one window's rows show; through windows (RowWindows).
void AddRows(Connection *conn, const QString &sql, int16_t BalanceMode, int32_t &RecordCount, RowWindows &windows,
             const RowSet &rows)
{
    RowReader q = DataAccess::OpenRows(conn, sql);
    WindowPrints *const prints = windows.Prints();
    const LedgerPlaces at(q, rows);
    LedgerRowWriter writer(rows, at);
    const auto next = [&](QueryRecord &r) {
        if (!q.Next())
            return false;
        for (size_t i = 0; i < kInCount; ++i)
            r[i] = q.Value(at.in[i]);
        if (prints)
            r.Estimate = EstimatePrint(q);
        return true;
    };
    const auto estId = [](const QueryRecord &r) -> const QString & { return r[kEstId]; };
    SlotWindow claims(false, prints != nullptr);
    claims.ForEach<QueryRecord>(next, estId, [&](const QueryRecord &r, const SlotsByEstimate::Estimate &found) {
        const std::span<const SlotsByEstimate::Slot> filled = found.Slots;
        LedgerAmounts a;
        a.asked = Asked(filled);
        a.received = Received(filled);
        a.discounted = Val(r[kDiscount]);
        // A row the balance filter drops is not built at all.
        if (!KeepsRow(BalanceMode, a.asked, a.received, a.discounted))
            return;
        // An empty (NULL) total counts 0.
        a.estTotal = Val(r[kTotal]);
        windows.BeforeRow();
        ++RecordCount;
        if (prints)
            prints->Add(r.Estimate, found.Claims);
        writer.Write(r, filled, a);
    });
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
    const double balance = LedgerBalance(std::round(asked), std::round(received), std::round(discount));
    switch (BalanceMode) {
    case 0: return true;
    case 1: return balance > 0;
    case 2: return balance <= 0;
    default: return false;
    }
}

void BuildByDate(Connection *conn, const LedgerSearch &Search, int32_t &RecordCount, Recordset &rs,
                 const RowWindows::Window *window, WindowPrints *prints)
{
    RecordCount = 0;
    const RowSet rows(rs, Columns());
    RowWindows windows(rows, window, prints);
    Trapped(QStringLiteral("GetUriKakeData"), [&] {
        const PaymentQueries::ListQuery query = PaymentQueries::UriKake(Search);
        AddRows(conn, TextOf(query, windows), Search.BalanceMode, RecordCount, windows, rows);
        windows.Finish();
    });
}

void BuildByPayment(Connection *conn, const LedgerSearch &Search, int32_t &RecordCount, Recordset &rs,
                    const RowWindows::Window *window, WindowPrints *prints)
{
    RecordCount = 0;
    const RowSet rows(rs, Columns());
    RowWindows windows(rows, window, prints);
    Trapped(QStringLiteral("GetUriKakeData2"), [&] {
        const PaymentQueries::ListQuery query = PaymentQueries::UriKakePaid(Search);
        if (Search.BalanceMode == 0) {
            AddRows(conn, TextOf(query, windows), 0, RecordCount, windows, rows);
            windows.Finish();
            return;
        }
        // A balance filter keeps few of many estimates (the opening search: those with a
        // balance): the kept ones are found through their totals and claims first, and only
        // their rows are read with every column, a few hundred a statement in 見積ID order. The
        // claims are walked alongside the estimates, those of estimates not listed passed over
        // unread: without dates every claim is walked rather than looking up each claim's
        // estimate.
        const bool dated = !Search.DateFrom.isEmpty() || !Search.DateTo.isEmpty();
        const QString claimsWhere = dated ? query.ClaimsOfListed() : QString();
        const QStringList kept = KeptEstimates(conn, query, claimsWhere, Search.BalanceMode);
        for (qsizetype from = 0; from < kept.size(); from += kKeptPerStatement) {
            PaymentQueries::ListQuery part = query;
            part.Where += QStringLiteral("   AND ") + EstIdsIn(QStringLiteral("[顧客見積情報]."), KeptPart(kept, from));
            AddRows(conn, TextOf(part, windows), Search.BalanceMode, RecordCount, windows, rows);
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
