#include "reports/rows/PaymentRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/basReceivedExcess.h"
#include "platform/db/Connection.h"
#include "platform/os/LargeMemory.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/ClaimSlots.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace PaymentRows {
using namespace RowBuilder;
namespace {

// Which query column fills which field of each of the three records.
template <class Rec>
using FieldColumns = std::vector<std::pair<const char16_t *, QString Rec::*>>;
struct RecordColumns {
    FieldColumns<clsCsEstimate> estimate;
    FieldColumns<clsCustomer> customer;
    FieldColumns<clsChart> chart;
};

// The ledger's 値引額, which the unpaid list reads beside the list's own columns for its balance.
const char16_t *const kDiscountName = u"値引額";
const QString kDiscountColumn = QStringLiteral("     , [顧客見積情報].[値引額]             AS 値引額");

// The customer of a list's row.
const FieldColumns<clsCustomer> kCustomer{
    {u"顧客番号", &clsCustomer::CustNo}, {u"名前1", &clsCustomer::CustNm1}, {u"名前2", &clsCustomer::CustNm2}};

// A payment query's row: the estimate, its customer and the chart's 受注先 (the stage name in
// ProcKbnNo).
const RecordColumns kPaymentRecords{
    {{u"見積ID", &clsCsEstimate::EstId},
     {u"完成実績日", &clsCsEstimate::CmpltFinDate},
     {u"処理区分", &clsCsEstimate::ProcKbnNo},
     {u"見積番号", &clsCsEstimate::EstNo},
     {u"見積名称", &clsCsEstimate::EstNm},
     {u"製作担当者", &clsCsEstimate::ProducerNm},
     {u"見積総合計", &clsCsEstimate::EstSum},
     {u"入金完了日", &clsCsEstimate::PayInFinDate}},
    kCustomer,
    {{u"受注先", &clsChart::OrderNm}},
};

// A ledger query's row: the estimate with its dates and receivables fields, its customer and
// the chart's 受注先 and 主治医 (its stage name is not copied).
const RecordColumns kLedgerRecords{
    {{u"見積ID", &clsCsEstimate::EstId},
     {u"見積番号", &clsCsEstimate::EstNo},
     {u"見積名称", &clsCsEstimate::EstNm},
     {u"受付日", &clsCsEstimate::RecvDate},
     {u"仮合予定日", &clsCsEstimate::TmpSetPlnDate},
     {u"納品予定日", &clsCsEstimate::DelvPlnDate},
     {u"券受日", &clsCsEstimate::TickRsvDate},
     {u"納品実績日", &clsCsEstimate::DelvFinDate},
     {u"製作担当者", &clsCsEstimate::ProducerNm},
     {u"見積総合計", &clsCsEstimate::EstSum},
     {u"入金完了日", &clsCsEstimate::PayInFinDate},
     {u"請求完了日", &clsCsEstimate::AskFinDate},
     {u"品名", &clsCsEstimate::Articles},
     {u"装具名", &clsCsEstimate::EquipMent},
     {u"支払法名", &clsCsEstimate::Payment},
     {u"値引額", &clsCsEstimate::Discount},
     {u"売掛区分", &clsCsEstimate::Urikake}},
    kCustomer,
    {{u"受注先", &clsChart::OrderNm}, {u"主治医", &clsChart::DoctorNm}},
};

// Where the columns of a record's fields stand in the query's rows.
template <class Rec>
std::vector<int> Positions(const RowReader &q, const FieldColumns<Rec> &fields)
{
    std::vector<int> at;
    for (const auto &f : fields)
        at.push_back(ColumnOf(q, QString::fromUtf16(f.first)));
    return at;
}
// Fills a record's fields from the current row.
template <class Rec>
void Fill(Rec &r, const RowReader &q, const FieldColumns<Rec> &fields, const std::vector<int> &at)
{
    for (size_t i = 0; i < fields.size(); ++i)
        r.*(fields[i].second) = q.Value(at[i]);
}

// The positions of the three records' columns in a query's rows, found once.
struct RecordPositions {
    RecordPositions(const RowReader &q, const RecordColumns &columns)
        : Columns(columns), Est(Positions(q, columns.estimate)), Cust(Positions(q, columns.customer)),
          Chart(Positions(q, columns.chart))
    {}
    void Read(const RowReader &q, clsCsEstimate &est, clsCustomer &cust, clsChart &chart) const
    {
        Fill(est, q, Columns.estimate, Est);
        Fill(cust, q, Columns.customer, Cust);
        Fill(chart, q, Columns.chart, Chart);
    }
    const RecordColumns &Columns;
    std::vector<int> Est, Cust, Chart;
};

// Runs the query and replaces the collections by the three records of each of its rows, read
// one at a time; a query that fails leaves them as they were. Room for rows records is taken
// beforehand.
void ReadRecords(Connection *conn, const QString &sql, const RecordColumns &columns, const Collections &to,
                 qsizetype rows = 0)
{
    RowReader q = DataAccess::OpenRows(conn, sql);
    const RecordPositions at(q, columns);
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    ests.reserve(rows);
    custs.reserve(rows);
    charts.reserve(rows);
    // A list of many thousands is written once, in huge pages where the system gives them.
    LargeMemory::PreferHugePages(ests);
    LargeMemory::PreferHugePages(custs);
    LargeMemory::PreferHugePages(charts);
    while (q.Next()) {
        at.Read(q, ests.emplace_back(), custs.emplace_back(), charts.emplace_back());
    }
    to.Ests = std::move(ests);
    to.Custs = std::move(custs);
    to.Charts = std::move(charts);
}

// The rows of a list query, counted by the database.
qsizetype Counted(Connection *conn, const PaymentQueries::ListQuery &query)
{
    Recordset counted = DataAccess::Open(conn, QStringLiteral(" SELECT COUNT(*) AS n") + query.From + query.Where);
    return counted.Value(0).toLongLong();
}

// The columns of a payment record set.
RowColumns PaymentColumns(Kind kind)
{
    // Texts as wide as what they copy: 処理区分 (20), 顧客番号 (12), two names of 30 and the
    // blank between them, 見積名称 (255), the chart's 受注先 (80), 製作担当者 (50), the 法別 name
    // (40) and 請求先 (80).
    RowColumns columns{
        {u"EstId", adVarWChar, 12},      {u"CmpltDate", adDBTimeStamp, 0}, {u"ProcKbn", adVarWChar, 20},
        {u"CustNo", adVarWChar, 12},     {u"CustNm", adVarWChar, 61},      {u"EstNo", adVarWChar, 12},
        {u"EstNm", adVarWChar, 255},     {u"Order", adVarWChar, 80},       {u"Producer", adVarWChar, 50},
        {u"EstPrice", adCurrency, 0},    {u"PayDate", adVarWChar, 10},     {u"Ins1", adVarWChar, 40},
        {u"Ins2", adVarWChar, 40},       {u"Ins3", adVarWChar, 40},        {u"Ins4", adVarWChar, 40},
        {u"Claim1", adVarWChar, 80},     {u"Claim2", adVarWChar, 80},      {u"Claim3", adVarWChar, 80},
        {u"Claim4", adVarWChar, 80},     {u"AskPrice", adCurrency, 0},     {u"AskPrice1", adCurrency, 0},
        {u"AskPrice2", adCurrency, 0},   {u"AskPrice3", adCurrency, 0},    {u"AskPrice4", adCurrency, 0},
        {u"PayPrice", adCurrency, 0},    {u"PayPrice1", adCurrency, 0},    {u"PayPrice2", adCurrency, 0},
        {u"PayPrice3", adCurrency, 0},   {u"PayPrice4", adCurrency, 0},    {u"PayDate1", adDBTimeStamp, 0},
        {u"PayDate2", adDBTimeStamp, 0}, {u"PayDate3", adDBTimeStamp, 0},  {u"PayDate4", adDBTimeStamp, 0},
        {u"Biko1", adVarWChar, 10},      {u"Biko2", adVarWChar, 10},       {u"Biko3", adVarWChar, 10},
        {u"Biko4", adVarWChar, 10},
    };
    if (kind == Kind::Unpaid)
        columns.insert(columns.end(), {
                                          {u"Utikin", adVarWChar, 20},
                                          {u"EstBalance", adVarWChar, 20},
                                          {u"AllEstBalanceTotal", adVarWChar, 20},
                                          {u"AllEstTotal", adVarWChar, 20},
                                          {u"AllUtikinTotal", adVarWChar, 20},
                                      });
    else if (kind == Kind::PaidExport || kind == Kind::PaidFile)
        columns.push_back({u"DeliveryDate", adDBTimeStamp, 0});
    return columns;
}

// The query columns a row is made from, as a window's record holds them: the 見積ID, the names,
// the total and the 入金完了日, then the columns copied as they are read.
enum : size_t { kEstId, kName1, kName2, kTotal, kPaidOn, kFirstCopied };

// A row's columns, with the print of its estimate's stored row where the list takes prints.
struct PaymentRecord : std::vector<QString> {
    RowPrint Estimate;
};

// Where a payment list's values are read from and written to, found once.
struct PaymentPlaces {
    std::vector<int> read;     // the query's columns of a record, in its order
    std::vector<int> copiedTo; // the record set's columns of those copied as read
    struct Slot {
        int ins, claim, ask, pay, date, biko;
    };
    std::array<Slot, ClaimSlotFiller::kSlots> payers{};
    int estId = -1, name = -1, price = -1, paidOn = -1, asked = -1, received = -1;
    // The unpaid list's own columns, and where its records hold the ledger's 値引額.
    int utikin = -1, balance = -1, allUtikin = -1, allTotal = -1, allBalance = -1;
    size_t discount = 0;
};

// The columns of the query and of the record set a list of the kind reads and writes.
PaymentPlaces FindPlaces(const RowReader &q, const RowSet &rows, Kind kind)
{
    PaymentPlaces at;
    const auto in = [&q](const char16_t *name) { return ColumnOf(q, QString::fromUtf16(name)); };
    const auto out = [&rows](const QString &name) { return rows.Column(name); };
    at.read = {in(u"見積ID"), in(u"名前1"), in(u"名前2"), in(u"見積総合計"), in(u"入金完了日")};
    const auto copy = [&](const char16_t *from, const QString &to) {
        at.read.push_back(in(from));
        at.copiedTo.push_back(out(to));
    };
    copy(u"完成実績日", QStringLiteral("CmpltDate"));
    copy(u"処理区分", QStringLiteral("ProcKbn")); // the stage's name
    copy(u"顧客番号", QStringLiteral("CustNo"));
    copy(u"見積番号", QStringLiteral("EstNo"));
    copy(u"見積名称", QStringLiteral("EstNm"));
    copy(u"受注先", QStringLiteral("Order"));
    copy(u"製作担当者", QStringLiteral("Producer"));
    if (kind == Kind::PaidExport || kind == Kind::PaidFile)
        copy(u"納品実績日", QStringLiteral("DeliveryDate"));
    for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
        const QString k = QString::number(n + 1);
        at.payers[size_t(n)] = {out(QStringLiteral("Ins") + k),      out(QStringLiteral("Claim") + k),
                                out(QStringLiteral("AskPrice") + k), out(QStringLiteral("PayPrice") + k),
                                out(QStringLiteral("PayDate") + k),  out(QStringLiteral("Biko") + k)};
    }
    at.estId = out(QStringLiteral("EstId"));
    at.name = out(QStringLiteral("CustNm"));
    at.price = out(QStringLiteral("EstPrice"));
    at.paidOn = out(QStringLiteral("PayDate"));
    at.asked = out(QStringLiteral("AskPrice"));
    at.received = out(QStringLiteral("PayPrice"));
    if (kind == Kind::Unpaid) {
        at.discount = at.read.size();
        at.read.push_back(in(kDiscountName));
        at.utikin = out(QStringLiteral("Utikin"));
        at.balance = out(QStringLiteral("EstBalance"));
        at.allUtikin = out(QStringLiteral("AllUtikinTotal"));
        at.allTotal = out(QStringLiteral("AllEstTotal"));
        at.allBalance = out(QStringLiteral("AllEstBalanceTotal"));
    }
    return at;
}

// Writes the rows of a payment list, a row at a time, into the current row of the set.
class PaymentRowWriter {
public:
    PaymentRowWriter(const RowSet &rows, const PaymentPlaces &at) : m_rows(rows), m_at(at) {}

    // The estimate's own columns; answers its total as Val reads it (an empty (NULL) total counts
    // 0, here and in the amounts below).
    double WriteEstimate(const PaymentRecord &r)
    {
        m_amounts.NextRow();
        m_rows.Set(m_at.estId, r[kEstId]);
        for (size_t i = 0; i < m_at.copiedTo.size(); ++i)
            m_rows.Set(m_at.copiedTo[i], r[kFirstCopied + i]);
        m_rows.Set(m_at.name, JoinName(r[kName1], r[kName2]));
        const QString &totalText = r[kTotal];
        const double estTotal = Val(totalText);
        m_rows.Set(m_at.price, m_amounts.Of(estTotal, totalText));
        m_rows.Set(m_at.paidOn, DataAccess::StoredDay(r[kPaidOn]));
        return estTotal;
    }
    // The payer slots and the sums of what they ask and received. A new row holds no values: a
    // slot without a claim stays so.
    void WriteSlots(const SlotsByEstimate::Estimate &found)
    {
        double asked = 0;
        double received = 0;
        size_t n = 0;
        for (const SlotsByEstimate::Slot &slot : found.Slots) {
            const PaymentPlaces::Slot &at = m_at.payers[n++];
            if (!slot.SelfPay)
                m_rows.Set(at.ins, slot.InsNm);
            m_rows.Set(at.claim, slot.Claim);
            if (slot.Asked != 0)
                m_rows.Set(at.ask, m_amounts.Of(slot.Asked, slot.AskPrice));
            if (slot.Received != 0)
                m_rows.Set(at.pay, m_amounts.Of(slot.Received, slot.PayPrice));
            m_rows.Set(at.date, slot.PayDate);
            if (slot.Unpaid)
                m_rows.Set(at.biko, ClaimSlotFiller::kUnpaid);
            asked = CCur(asked + slot.Asked);
            received = CCur(received + slot.Received);
        }
        m_rows.Set(m_at.asked, m_amounts.Of(asked));
        m_rows.Set(m_at.received, m_amounts.Of(received));
    }
    // The unpaid list's amounts: the amount received so far counts every claim, whether it took a
    // slot or not; the balance is what is still owed, by the rule the receivables ledger and the
    // bulk payment go by: the total less the ledger's 値引額 (one below 0 takes nothing off, as
    // OwedDiscount says), less what was received.
    void WriteUnpaid(double estTotal, const PaymentRecord &r, const SlotsByEstimate::Estimate &found)
    {
        const double utikin = found.ReceivedSoFar;
        const double whole = RoundHalfEven(estTotal);
        const double balance = CCur(whole - OwedDiscount(std::round(Val(r[m_at.discount]))) - utikin);
        m_rows.Set(m_at.utikin, m_amounts.Of(utikin));
        m_rows.Set(m_at.balance, m_amounts.Of(balance));
        m_rows.Set(m_at.allUtikin, m_amounts.Of(utikin));
        m_rows.Set(m_at.allTotal, m_amounts.Of(whole));
        m_rows.Set(m_at.allBalance, m_amounts.Of(balance));
    }

private:
    const RowSet &m_rows;
    const PaymentPlaces &m_at;
    AmountTexts m_amounts;
};

// Runs the list query sql and adds its rows with the payer slots: the rows are read a window at
// a time and the claims of each window's estimates in one query beside them (SlotWindow), so
// that what is held of the claims is what one window's rows show. With window, the rows are
// handed to it kWindowRows at a time (the last window with the rest), the record set emptied
// after each; with prints as well, each row's estimate's and claims' beside them (WindowPrints),
// made from the rows read (the query's printed text, PrintedText).
void AddRows(Connection *conn, Kind kind, const PaymentQueries::ListQuery &listed, int32_t &RecordCount,
             const RowSet &rows, const Window *window = nullptr, WindowPrints *prints = nullptr)
{
    // The unpaid list's balance takes the ledger's 値引額 off: its rows read it too.
    PaymentQueries::ListQuery query = listed;
    if (kind == Kind::Unpaid)
        query.Columns += kDiscountColumn;
    // The rows are read one at a time as they are built, not held twice.
    RowWindows windows(rows, window, prints);
    prints = windows.Prints();
    RowReader q = DataAccess::OpenRows(conn, prints ? query.PrintedText() : query.Text());
    // The paid export's file reads no claim.
    const bool withSlots = kind != Kind::PaidFile;
    const PaymentPlaces at = FindPlaces(q, rows, kind);
    PaymentRowWriter writer(rows, at);
    const auto next = [&](PaymentRecord &r) {
        if (!q.Next())
            return false;
        r.resize(at.read.size());
        for (size_t i = 0; i < at.read.size(); ++i)
            r[i] = q.Value(at.read[i]);
        if (prints)
            r.Estimate = EstimatePrint(q);
        return true;
    };
    const auto estId = [](const PaymentRecord &r) -> const QString & { return r[kEstId]; };
    const auto write = [&](const PaymentRecord &r, const SlotsByEstimate::Estimate &found) {
        windows.BeforeRow();
        ++RecordCount;
        if (prints)
            prints->Add(r.Estimate, found.Claims);
        rows.AddRow();
        const double estTotal = writer.WriteEstimate(r);
        if (!withSlots)
            return;
        writer.WriteSlots(found);
        if (kind == Kind::Unpaid)
            writer.WriteUnpaid(estTotal, r, found);
    };
    if (withSlots) {
        SlotWindow claims(kind == Kind::Unpaid, prints != nullptr);
        claims.ForEach<PaymentRecord>(next, estId, write);
    } else {
        for (PaymentRecord r; next(r);)
            write(r, SlotsByEstimate::Estimate());
    }
    windows.Finish();
}

} // namespace

namespace {
PaymentQueries::ListQuery QueryOf(Kind kind, const PaymentSearch &Search)
{
    return kind == Kind::Unpaid ? PaymentQueries::NoPay(Search)
           : kind == Kind::Paid ? PaymentQueries::Pay(Search)
                                : PaymentQueries::Paid(Search);
}
} // namespace

void Build(Connection *conn, Kind kind, const PaymentSearch &Search, int32_t &RecordCount, Recordset &rs,
           const Window *window, WindowPrints *prints)
{
    RecordCount = 0;
    const RowSet rows(rs, PaymentColumns(kind));
    // The paid lists report their failures under the unpaid list's name, as they always have.
    Trapped(QStringLiteral("GetStNoPaymentData"), [&] {
        AddRows(conn, kind, QueryOf(kind, Search), RecordCount, rows, window,
                kind == Kind::PaidFile ? nullptr : prints);
    });
}

int32_t Count(Connection *conn, Kind kind, const PaymentSearch &Search)
{
    return int32_t(Counted(conn, QueryOf(kind, Search)));
}

void ReadList(Connection *conn, Kind kind, const PaymentSearch &Search, const Collections &to)
{
    if (kind == Kind::Unpaid) {
        ReadRecords(conn, PaymentQueries::NoPay(Search).Text(), kPaymentRecords, to);
        return;
    }
    // The paid list holds every estimate of its condition on the estimate that has its customer
    // and chart: counted first through the estimates' own indexes, its records take their room
    // once instead of being moved again and again as a list of many thousands grows.
    const PaymentQueries::ListQuery query = PaymentQueries::Pay(Search);
    Recordset counted =
        DataAccess::Open(conn, QStringLiteral(" SELECT COUNT(*) AS n FROM [顧客見積情報]") + query.EstimateWhere);
    ReadRecords(conn, query.Text(), kPaymentRecords, to, qsizetype(counted.Value(0).toLongLong()));
}

PaymentQueries::ListQuery LedgerQuery(const LedgerSearch &Search)
{
    return Search.SearchDateMode == 0 ? PaymentQueries::UriKakePaid(Search) : PaymentQueries::UriKake(Search);
}

void ReadLedger(Connection *conn, const PaymentQueries::ListQuery &Query, const Collections &to)
{
    ReadRecords(conn, Query.Text(), kLedgerRecords, to);
}

struct RecordReader::Data {
    RowReader rows;
    RecordPositions at;
};

namespace {
// Counts the rows of the query and opens it.
std::pair<std::unique_ptr<RecordReader::Data>, qsizetype>
Opened(Connection *conn, const PaymentQueries::ListQuery &query, const RecordColumns &columns)
{
    const qsizetype count = Counted(conn, query);
    RowReader rows = DataAccess::OpenRows(conn, query.Text());
    const RecordPositions at(rows, columns);
    return {std::make_unique<RecordReader::Data>(RecordReader::Data{std::move(rows), at}), count};
}
} // namespace

RecordReader::RecordReader(std::unique_ptr<Data> data, qsizetype count) : d(std::move(data)), m_count(count) {}

RecordReader RecordReader::List(Connection *conn, Kind kind, const PaymentSearch &Search)
{
    auto [data, count] = Opened(conn, QueryOf(kind, Search), kPaymentRecords);
    return RecordReader(std::move(data), count);
}

RecordReader RecordReader::Ledger(Connection *conn, const LedgerSearch &Search)
{
    auto [data, count] = Opened(conn, LedgerQuery(Search), kLedgerRecords);
    return RecordReader(std::move(data), count);
}

RecordReader::RecordReader(RecordReader &&) noexcept = default;
RecordReader::~RecordReader() = default;

bool RecordReader::Next() { return d->rows.Next(); }

void RecordReader::Read(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart) const
{
    d->at.Read(d->rows, CsEst, Cust, Chart);
}

} // namespace PaymentRows
