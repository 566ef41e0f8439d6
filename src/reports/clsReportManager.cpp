// The front of the report data builder: each member hands its arguments to the row builder of
// its family as whole records.
#include "reports/clsReportManager.h"

#include "reports/rows/ClaimReceiptRows.h"
#include "reports/rows/EstimateDocumentRows.h"
#include "reports/rows/EstimateListRows.h"
#include "reports/rows/EstimateRows.h"
#include "reports/rows/LedgerRows.h"
#include "reports/rows/OpinionRows.h"
#include "reports/rows/PaymentQueries.h"
#include "reports/rows/PaymentRows.h"
#include "reports/rows/StatisticsRows.h"
#include "reports/rows/TemplateDocumentRows.h"
#include "reports/rows/WorkAccidentRows.h"

namespace {

// Gathers the ten search values of the payment lists into one record, so that the SQL texts, the
// row builders, the row count and the list readers below all describe a search in the same way.
PaymentQueries::PaymentSearch PaymentSearchOf(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                              const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                              bool InsAccident, bool InsDisability, const QString &OrderString)
{
    // The values are matched by position, not by name. OrderCd to ProcKbn are five texts in a row
    // and the four Ins flags are all bool, so two swapped values would still compile and search
    // the wrong column.
    return {OrderCd, OrderNm, DateFrom, DateTo, ProcKbn, InsWork, InsLife, InsAccident, InsDisability, OrderString};
}

// The short search of the paid list, which filters by dates alone. Used by MakeSQLPayList,
// GetStPaymentData, GetPayList and OpenPayList, so these four ask for the same records when given
// the same dates and order.
PaymentQueries::PaymentSearch DatesOf(const QString &DateFrom, const QString &DateTo, const QString &OrderString)
{
    // Starts from the defaults of PaymentSearch and sets three members by name; the orderer,
    // ProcKbn and the Ins flags keep whatever the struct gives them.
    PaymentQueries::PaymentSearch s;
    s.DateFrom = DateFrom;
    s.DateTo = DateTo;
    s.Order = OrderString;
    return s;
}

// Gathers the ledger search. The three modes are all int16_t, and several callers below take them
// in another order than this function does, so check the order at each call: date mode first, then
// ledger mode, then balance mode.
PaymentQueries::LedgerSearch LedgerSearchOf(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                            int16_t LedgerMode, int16_t BalanceMode, const QString &OrderString)
{
    // The closing empty text fills the last member by position. MakeSQLUriKake, which has an
    // estimate id to pass, sets EstId by name on the finished record.
    return {SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, OrderString, QString()};
}

} // namespace

// Stores the connection without taking ownership, so it must outlive its use here. Call this
// before the members that read payments, ledgers or statistics, since they hand m_conn on; the
// MakeSQL members and UriKakeClaimsWhere build text and do not use it.
void clsReportManager::Prepare(Connection *Conn) { m_conn = Conn; }

// ---- the small rules of the printed rows ------------------------------------------------------

QString clsReportManager::FormatEraDate(const QString &DateText, int32_t Mode, bool BlankEra)
{
    return RowBuilder::FormatEraDate(DateText, Mode, BlankEra);
}

// Unpacks one options record into six separate results. All six are overwritten at each call, so
// values the caller put there beforehand do not survive as defaults.
void clsReportManager::GetPrintOptions(int32_t Kind, int32_t &DateMode, int32_t &ShowSex, int32_t &BirthMode,
                                       int32_t &ShowInsured, int32_t &ShowAddress, int32_t &ShowTel)
{
    // The options are read once for the given Kind, so the six results belong to one reading.
    const RowBuilder::PrintOptions o = RowBuilder::ReadPrintOptions(Kind);
    DateMode = o.DateMode;
    ShowSex = o.ShowSex;
    BirthMode = o.BirthMode;
    ShowInsured = o.ShowInsured;
    ShowAddress = o.ShowAddress;
    ShowTel = o.ShowTel;
}

// Amount and Rate come as texts and the tax goes back as a whole int32_t. Parsing and rounding are
// left to RowBuilder, so change the rule there and not in this wrapper.
int32_t clsReportManager::CalcTax(const QString &Amount, const QString &Rate)
{
    return RowBuilder::CalcTax(Amount, Rate);
}

// ---- documents --------------------------------------------------------------------------------

void clsReportManager::GetCsEstOpinionData(const clsCsEstimate &CsEst, const clsCustomer &Cust, const clsChart &Chart,
                                           Recordset &rs)
{
    // The three records travel as one braced group, in the order estimate, customer, chart.
    OpinionRows::Build({CsEst, Cust, Chart}, rs);
}

// Where and OrderString go to the builder as one pair in that order. Both are texts, so swapping
// them would compile and put the condition in the place of the sort order.
void clsReportManager::GetMstEstimateData(const QString &Where, Recordset &rs, const QString &OrderString)
{
    TemplateDocumentRows::BuildDocument({Where, OrderString}, rs);
}

// Takes the same pair of condition and order as GetMstEstimateData but fills list rows instead of
// document rows.
void clsReportManager::GetMstEstListData(const QString &Where, Recordset &rs, const QString &OrderString)
{
    TemplateDocumentRows::BuildList({Where, OrderString}, rs);
}

// The row source of estimates, claims and receipts, told apart by PrtMode: the claims pass 4 and
// the receipts 5. With CopyCnt 2 and two chosen claims, the claim reports receive four documents:
// both claims as first copies, then both again as second copies.
void clsReportManager::GetCsEstimateData(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                         const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                         const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                         const QList<clsCsCmpltElmt> &CsCpElms, const QList<clsCsEstAsk> &CsEstAsks,
                                         Recordset &rs, bool blnSimpleFlg)
{
    // The first group says what to print, the second holds the records to print from. PrtMode and
    // CopyCnt are both int32_t and stand side by side, so a swap would go unnoticed by the
    // compiler. Of the document members here, this is the one that passes on a simple flag from
    // its caller.
    EstimateDocumentRows::Build({PrtMode, CopyCnt, AskNo, blnSimpleFlg},
                                {CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks}, rs);
}

// Takes the same print request and records as GetCsEstimateData but has no simple flag; the
// request always carries false in its place.
void clsReportManager::GetCsEstimateWorkOther(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                              const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                              const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                              const QList<clsCsCmpltElmt> &CsCpElms,
                                              const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    WorkAccidentRows::BuildOther({PrtMode, CopyCnt, AskNo, false},
                                 {CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks}, rs);
}

// The letter has no copy count among its parameters.
void clsReportManager::GetCsEstReceiptData(int32_t PrtMode, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                                           const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                           const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                           const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    // The fixed 1 stands where the other document members put CopyCnt, and false where
    // GetCsEstimateData puts blnSimpleFlg; both must stay in place because the request is filled
    // by position.
    ClaimReceiptRows::BuildLetter({PrtMode, 1, AskNo, false}, {CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks},
                                  rs);
}

// One of three members that differ only in the Sheet value they pass. BuildSheet does the work for
// all three, so a change made there reaches the prosthesis, orthosis and wheelchair sheets
// together.
void clsReportManager::GetCsEstWorkData(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                        const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                        const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                        const QList<clsCsCmpltElmt> &CsCpElms, const QList<clsCsEstAsk> &CsEstAsks,
                                        Recordset &rs)
{
    WorkAccidentRows::BuildSheet(WorkAccidentRows::Sheet::Prosthesis, {PrtMode, CopyCnt, AskNo, false},
                                 {CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks}, rs);
}

// The orthosis counterpart of GetCsEstWorkData, with the same arguments in the same order.
void clsReportManager::GetCsEstWorkEquip(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                         const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                         const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                         const QList<clsCsCmpltElmt> &CsCpElms, const QList<clsCsEstAsk> &CsEstAsks,
                                         Recordset &rs)
{
    WorkAccidentRows::BuildSheet(WorkAccidentRows::Sheet::Orthosis, {PrtMode, CopyCnt, AskNo, false},
                                 {CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks}, rs);
}

// The wheelchair counterpart of GetCsEstWorkData. GetWorkDataSection and GetWorkEquipSection below
// cover prostheses and orthoses; there is no such member here for wheelchairs.
void clsReportManager::GetCsEstWorkWheelchair(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                              const clsCsEstimate &CsEst, const clsCustomer &Cust,
                                              const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                              const QList<clsCsCmpltElmt> &CsCpElms,
                                              const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    WorkAccidentRows::BuildSheet(WorkAccidentRows::Sheet::Wheelchair, {PrtMode, CopyCnt, AskNo, false},
                                 {CsEst, Cust, CsItems, CsMkElms, CsCpElms, CsEstAsks}, rs);
}

// Hands back a reference, not a copy. Keep CsEstAsks alive and unchanged while the result is in
// use, and do not pass a temporary list.
const clsCsEstAsk &clsReportManager::ChosenClaim(const QList<int32_t> &AskNo, const QList<clsCsEstAsk> &CsEstAsks)
{
    return EstimateRows::ChosenClaim(AskNo, CsEstAsks);
}

// Looks up the section number for the prosthesis sheet. The same element text can be asked of
// GetWorkEquipSection, which follows the orthosis rule, so pick the member that matches the sheet.
int16_t clsReportManager::GetWorkDataSection(const QString &MakeElmt)
{
    return WorkAccidentRows::ProsthesisSection(MakeElmt);
}

int16_t clsReportManager::GetWorkEquipSection(const QString &MakeElmt)
{
    return WorkAccidentRows::OrthosisSection(MakeElmt);
}

// The result holds pointers to const lines rather than copies. The list given as Elmts must stay
// alive and must not be changed while they are used, because a QList that grows or detaches moves
// its elements.
QList<const clsCsMakeElmt *> clsReportManager::SortWorkElmts(const QList<clsCsMakeElmt> &Elmts, int16_t Kind)
{
    return WorkAccidentRows::SortedLines(Elmts, Kind);
}

// The companion of SortWorkElmts with the same Kind argument and the same pointer rule: the lines
// belong to the list, not to the result.
QList<const clsCsMakeElmt *> clsReportManager::GetUnsortedWorkElmts(const QList<clsCsMakeElmt> &Elmts, int16_t Kind)
{
    return WorkAccidentRows::UnsortedLines(Elmts, Kind);
}

// ---- payment and receivables lists ------------------------------------------------------------

void clsReportManager::MakeSQLNoPayList(const QString &ProcKbn, const QString &DateFrom, const QString &DateTo,
                                        const QString &OrderCd, const QString &OrderNm, bool InsWork, bool InsLife,
                                        bool InsAccident, bool InsDisability, QString &strSQL,
                                        const QString &OrderString)
{
    // The parameters arrive with ProcKbn and the dates first, while PaymentSearchOf wants the
    // orderer first. They are all texts, so this reordering is by hand and the compiler cannot
    // check it. No query runs here; strSQL is overwritten with the finished text.
    strSQL = PaymentQueries::NoPay(PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, ProcKbn, InsWork, InsLife,
                                                   InsAccident, InsDisability, OrderString))
                 .Text();
}

void clsReportManager::MakeSQLPayList(const QString &DateFrom, const QString &DateTo, QString &strSQL,
                                      const QString &OrderString)
{
    // Builds text without running it, from the same date search that GetStPaymentData and
    // GetPayList use.
    strSQL = PaymentQueries::Pay(DatesOf(DateFrom, DateTo, OrderString)).Text();
}

void clsReportManager::MakeSQLPaidList(const QString &ProcKbn, const QString &DateFrom, const QString &DateTo,
                                       const QString &OrderCd, const QString &OrderNm, bool InsWork, bool InsLife,
                                       bool InsAccident, bool InsDisability, QString &strSQL,
                                       const QString &OrderString)
{
    // The paid export always lists stage 1: ProcKbn has no effect.
    strSQL = PaymentQueries::Paid(PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, ProcKbn, InsWork, InsLife,
                                                  InsAccident, InsDisability, OrderString))
                 .Text();
}

void clsReportManager::MakeSQLUriKake(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                      int16_t LedgerMode, int16_t BalanceMode, const QString &strEstId, QString &strSQL,
                                      const QString &OrderString)
{
    // The callers filter by balance after the query.
    PaymentQueries::LedgerSearch search =
        LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, OrderString);
    // Has to come before the UriKake call, because the query is built from the search as it stands
    // at that moment.
    search.EstId = strEstId;
    strSQL = PaymentQueries::UriKake(search).Text();
}

// Window and Prints are passed on as they come, pointers included, so the caller keeps ownership
// of both.
void clsReportManager::GetStNoPaymentData(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                          const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                          bool InsAccident, bool InsDisability, int32_t &RecordCount, Recordset &rs,
                                          const QString &OrderString, const RowWindow *Window, WindowPrints *Prints)
{
    PaymentRows::Build(m_conn, PaymentRows::Kind::Unpaid,
                       PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, ProcKbn, InsWork, InsLife, InsAccident,
                                       InsDisability, OrderString),
                       RecordCount, rs, Window, Prints);
}

// Takes a window but no Prints, unlike GetStNoPaymentData, and filters by dates alone.
void clsReportManager::GetStPaymentData(const QString &DateFrom, const QString &DateTo, int32_t &RecordCount,
                                        Recordset &rs, const QString &OrderString, const RowWindow *Window)
{
    PaymentRows::Build(m_conn, PaymentRows::Kind::Paid, DatesOf(DateFrom, DateTo, OrderString), RecordCount, rs,
                       Window);
}

// Slots picks the row kind: true gives PaidExport, false gives PaidFile, the kind that
// CountPaidFileRows and ReadPaidFileRows also use. No window is passed here.
void clsReportManager::GetStPaymentDataSearch(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                              const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                              bool InsAccident, bool InsDisability, int32_t &RecordCount, Recordset &rs,
                                              const QString &OrderString, bool Slots)
{
    // The export lists paid estimates, stage 1: ProcKbn has no effect.
    PaymentRows::Build(m_conn, Slots ? PaymentRows::Kind::PaidExport : PaymentRows::Kind::PaidFile,
                       PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, ProcKbn, InsWork, InsLife, InsAccident,
                                       InsDisability, OrderString),
                       RecordCount, rs);
}

// Counts with the same kind and the same filters as ReadPaidFileRows. Change the two together, or
// a total taken here will no longer describe the rows read there.
int32_t clsReportManager::CountPaidFileRows(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                            const QString &DateTo, bool InsWork, bool InsLife, bool InsAccident,
                                            bool InsDisability)
{
    // The two empty texts stand for ProcKbn and the order, which this member does not take; they
    // keep the later values in their positions.
    return PaymentRows::Count(m_conn, PaymentRows::Kind::PaidFile,
                              PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, QString(), InsWork, InsLife,
                                              InsAccident, InsDisability, QString()));
}

// Reads the paid file rows for a caller that handles them through a callback instead of receiving
// one filled Recordset.
void clsReportManager::ReadPaidFileRows(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                        const QString &DateTo, bool InsWork, bool InsLife, bool InsAccident,
                                        bool InsDisability, int32_t &RecordCount,
                                        const std::function<void(Recordset &rows)> &window)
{
    // A working set that ends with this call. Nothing of it is returned, so the callback must take
    // what it needs from the rows before it comes back.
    Recordset rs;
    // Passing the address of window selects the Build that takes a callback. The pointer is good
    // for the length of this call, which is as long as the caller's function object is certain to
    // live.
    PaymentRows::Build(m_conn, PaymentRows::Kind::PaidFile,
                       PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, QString(), InsWork, InsLife, InsAccident,
                                       InsDisability, QString()),
                       RecordCount, rs, &window);
}

void clsReportManager::GetNoPayList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                    const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                    const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                    bool InsAccident, bool InsDisability, const QString &OrderString)
{
    // Same search as GetStNoPaymentData, but the results go into three lists of whole records
    // instead of printed rows. The braces tie the caller's lists together as the target.
    PaymentRows::ReadList(m_conn, PaymentRows::Kind::Unpaid,
                          PaymentSearchOf(OrderCd, OrderNm, DateFrom, DateTo, ProcKbn, InsWork, InsLife, InsAccident,
                                          InsDisability, OrderString),
                          {CsEsts, Custs, Chart});
}

void clsReportManager::GetPayList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                  const QString &DateFrom, const QString &DateTo, const QString &OrderString)
{
    PaymentRows::ReadList(m_conn, PaymentRows::Kind::Paid, DatesOf(DateFrom, DateTo, OrderString),
                          {CsEsts, Custs, Chart});
}

// The date mode comes after the balance mode in this signature but first in LedgerSearchOf. All
// three modes are int16_t, so keep the reordering in the call below when touching either list.
void clsReportManager::GetUrikakeList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                      const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                                      int16_t BalanceMode, int16_t SearchDateMode, const QString &OrderString)
{
    // The query is built first and handed over ready made; GetUrikakeList2 uses the same reader
    // with another query.
    PaymentRows::ReadLedger(
        m_conn,
        PaymentQueries::UriKake(LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, OrderString)),
        {CsEsts, Custs, Chart});
}

void clsReportManager::GetUrikakeList2(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                       const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                                       int16_t BalanceMode, int16_t SearchDateMode, const QString &OrderString)
{
    // The paid claims select, whatever the date kind; the estimates follow their 見積ID.
    PaymentRows::ReadLedger(m_conn,
                            PaymentQueries::UriKakePaid(
                                LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, OrderString)),
                            {CsEsts, Custs, Chart});
}

// Defined here so that the header needs no more than its name and RecordReader stays out of the
// header's interface.
struct clsReportManager::ListRows::Reader {
    PaymentRows::RecordReader rows;
};

// Takes over the reader, and with it the open result. The count is stored beside it, so it can be
// told without asking the reader again.
clsReportManager::ListRows::ListRows(std::unique_ptr<Reader> reader, qsizetype count)
    : m_reader(std::move(reader)), m_count(count)
{}
// The moves and the destructor are written out in this file because unique_ptr needs the complete
// Reader to delete it. Defaulting them in the header, where Reader is just declared, would not
// compile. A ListRows that has been moved from holds no reader, so do not call Next or Read on it.
clsReportManager::ListRows::ListRows(ListRows &&) noexcept = default;
clsReportManager::ListRows &clsReportManager::ListRows::operator=(ListRows &&) noexcept = default;
// Destroys the Reader and the RecordReader inside it; there is no separate close to call.
clsReportManager::ListRows::~ListRows() = default;

// The position is kept in the reader and not in ListRows, so after a move the new object carries
// on where the old one stood.
bool clsReportManager::ListRows::Next() { return m_reader->rows.Next(); }

// Overwrites the three records the caller passes in, so one set can be reused through a loop. It
// is const because the pointer itself does not change.
void clsReportManager::ListRows::Read(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart) const
{
    m_reader->rows.Read(CsEst, Cust, Chart);
}

// The common end of OpenUrikakeList and OpenPayList: turns an opened reader into the ListRows
// given to the caller.
clsReportManager::ListRows clsReportManager::Opened(PaymentRows::RecordReader &&rows)
{
    // Must be taken before the reader is moved. Inside the call below, the order in which the
    // arguments are evaluated is not fixed, and Count might be asked of a reader already emptied.
    const qsizetype count = rows.Count();
    return ListRows(std::make_unique<ListRows::Reader>(ListRows::Reader{std::move(rows)}), count);
}

// The ledger read record by record instead of into three full lists as in GetUrikakeList. There is
// no balance argument.
clsReportManager::UrikakeRows clsReportManager::OpenUrikakeList(const QString &DateFrom, const QString &DateTo,
                                                                int16_t LedgerMode, int16_t SearchDateMode,
                                                                const QString &OrderString)
{
    // The 0 stands in the balance position, between the ledger mode and the order. The reader
    // works on m_conn, so the connection must stay valid while the returned rows are being read.
    return Opened(PaymentRows::RecordReader::Ledger(
        m_conn, LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, 0, OrderString)));
}

// Asks for the same records as GetPayList, with the same kind and date search, but lets the caller
// step through them. The connection must last as long as the rows are read.
clsReportManager::ListRows clsReportManager::OpenPayList(const QString &DateFrom, const QString &DateTo,
                                                         const QString &OrderString)
{
    return Opened(
        PaymentRows::RecordReader::List(m_conn, PaymentRows::Kind::Paid, DatesOf(DateFrom, DateTo, OrderString)));
}

QString clsReportManager::UriKakeClaimsWhere(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                             int16_t LedgerMode)
{
    // Uses the same search values as OpenUrikakeList, again with balance 0 but without an order,
    // so that the condition speaks of the claims belonging to that list. Keep the two searches
    // alike. The result is text; no connection is used.
    return PaymentRows::LedgerQuery(LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, 0, QString()))
        .ClaimsOfListed();
}

// Fills printed ledger rows by date. The modes arrive here in the order LedgerSearchOf expects
// except for the dates between them, unlike in GetUrikakeList.
void clsReportManager::GetUriKakeData(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                      int16_t LedgerMode, int16_t BalanceMode, int32_t &RecordCount, Recordset &rs,
                                      const QString &OrderString, const RowWindow *Window, WindowPrints *Prints)
{
    LedgerRows::BuildByDate(m_conn,
                            LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, OrderString),
                            RecordCount, rs, Window, Prints);
}

void clsReportManager::GetUriKakeData2(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                       int16_t LedgerMode, int16_t BalanceMode, int32_t &RecordCount, Recordset &rs,
                                       const QString &OrderString, const RowWindow *Window, WindowPrints *Prints)
{
    // The paid claims select, whatever the date kind; the estimates follow their 見積ID.
    LedgerRows::BuildByPayment(m_conn,
                               LedgerSearchOf(SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, OrderString),
                               RecordCount, rs, Window, Prints);
}

// Copies from recADO2 to rs by way of CopyKept, with BalanceMode as the rule for what is kept.
// recADO2 is not const, so do not count on it standing at the same record afterwards.
void clsReportManager::chkGetData(int16_t BalanceMode, Recordset &recADO2, int32_t &RecordCount, Recordset &rs)
{
    LedgerRows::CopyKept(BalanceMode, recADO2, RecordCount, rs);
}

// The single-row step, without a balance test: the source is const here and is left as it was.
void clsReportManager::SetData(const Recordset &recADO2, Recordset &rs) { LedgerRows::CopyRow(recADO2, rs); }

// ---- lists and statistics ---------------------------------------------------------------------

void clsReportManager::GetCsEstimateListData(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs,
                                             QList<clsChart> &Chart, Recordset &rs, const QString &strExcInsList,
                                             bool blnSortFlg, int16_t intIndex, const QString &OrderString,
                                             const QString &WhereString)
{
    // The group lists the condition before the order, the reverse of the parameters above. Both
    // are texts, so the compiler would not notice if they were exchanged.
    EstimateListRows::Build({WhereString, OrderString, strExcInsList, blnSortFlg, intIndex}, CsEsts, Custs, Chart, rs);
}

void clsReportManager::GetStWorkPlanData(int32_t PrtType, int32_t PricePrt, const QString &OrderCd,
                                         const QString &OrderNm, const QString &Producer, const QString &DateFrom,
                                         const QString &DateTo, int32_t &RecordCount, Recordset &rs)
{
    // The first group holds the two print choices, the second the search, with the producer
    // between the orderer and the dates.
    StatisticsRows::BuildWorkPlan(m_conn, {PrtType, PricePrt}, {OrderCd, OrderNm, Producer, DateFrom, DateTo},
                                  RecordCount, rs);
}

void clsReportManager::GetStOrderSalesData(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                           const QString &DateTo, int32_t &RecordCount, Recordset &rs)
{
    // The empty text holds the producer's place, since this statistic has no such filter. Without
    // it DateFrom would slide into the third position and DateTo into the fourth.
    StatisticsRows::BuildOrderSales(m_conn, {OrderCd, OrderNm, QString(), DateFrom, DateTo}, RecordCount, rs);
}
