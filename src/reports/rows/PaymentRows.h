// The rows of the payment lists (the unpaid list, the paid list and its export) and the
// estimate, customer and chart collections that the payment and ledger files are written from.
// Each runs its queries on the connection it is given and writes nothing.
#pragma once

#include "reports/rows/PaymentQueries.h"
#include "reports/rows/RowBuilder.h"

#include <functional>
#include <memory>

class Connection;
class clsChart;
class RowReader;

namespace PaymentRows {

using PaymentQueries::LedgerSearch;
using PaymentQueries::PaymentSearch;

// Which list a payment record set is. PaidFile: the paid export's rows as its file and text
// write them: without reading the claims, the payer slots and their totals left empty.
enum class Kind { Unpaid, Paid, PaidExport, PaidFile };

// The record set of a list: one row per estimate in query order with the estimate's columns and
// its four payer slots (ClaimSlots.h), and the totals over the filled slots; the unpaid list also
// with the amount received so far over every claim, the balance and the per-row amounts the
// layout adds up. RecordCount counts the rows. Failures leave as error 0x80040201, source
// "GetStNoPaymentData", with the rows built so far in rs.
// With window, the rows are handed to it kWindowRows at a time in list order (the last window
// with the rest), the record set emptied after each: a long file's rows are written as they are
// built, never held all at once. With prints as well (not for PaidFile, which reads no claim),
// each window's prints of its rows' estimates and claims beside it (WindowPrints).
using Window = RowWindows::Window;
constexpr int kWindowRows = RowWindows::kRows;
void Build(Connection *conn, Kind kind, const PaymentSearch &Search, int32_t &RecordCount, Recordset &rs,
           const Window *window = nullptr, WindowPrints *prints = nullptr);
// The rows Build would make, counted by the database.
int32_t Count(Connection *conn, Kind kind, const PaymentSearch &Search);

// The collections behind the list files: per listed estimate, in query order, one estimate, one
// customer and one chart record, each holding only the columns of its query (NULL as ""); the
// stage name stands in ProcKbnNo. The three lists are replaced once the query has run. No trap:
// errors reach the caller unchanged.
struct Collections {
    QList<clsCsEstimate> &Ests;
    QList<clsCustomer> &Custs;
    QList<clsChart> &Charts;
};
// The unpaid list's estimates (Kind Unpaid) or the paid estimates (Kind Paid).
void ReadList(Connection *conn, Kind kind, const PaymentSearch &Search, const Collections &to);
// The receivables ledger's estimates of a ledger query (UriKake or UriKakePaid), with the ledger
// columns, the chart's 主治医 included.
void ReadLedger(Connection *conn, const PaymentQueries::ListQuery &Query, const Collections &to);

// The estimates of a list read one at a time (for a long file): the rows of its query counted,
// then the query opened, each row's fields read into records the caller keeps, as the
// collections hold them.
class RecordReader {
public:
    RecordReader(RecordReader &&) noexcept;
    ~RecordReader();
    // The paid estimates (Kind Paid) or the unpaid list's (Kind Unpaid).
    static RecordReader List(Connection *conn, Kind kind, const PaymentSearch &Search);
    // The receivables ledger's estimates of the ledger search.
    static RecordReader Ledger(Connection *conn, const LedgerSearch &Search);
    // The rows found when it was opened.
    qsizetype Count() const { return m_count; }
    bool Next();
    void Read(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart) const;

    // The statement and where the records' columns stand in its rows.
    struct Data;

private:
    explicit RecordReader(std::unique_ptr<Data> data, qsizetype count);
    std::unique_ptr<Data> d;
    qsizetype m_count = 0;
};

// The query of the ledger search: UriKakePaid for SearchDateMode 0, UriKake otherwise.
PaymentQueries::ListQuery LedgerQuery(const LedgerSearch &Search);

} // namespace PaymentRows
