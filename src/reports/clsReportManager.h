// The report data builder: turns what a screen prints into the in-memory record set a report
// layout reads, one row per printed line, with columns the member defines itself.
//
// A printing screen creates one instance per print, hands it the connection (Prepare) when the
// member it calls runs queries of its own (the lists and statistics), calls one data member and
// gives the record set to the layout. The document members read through the shared data-access
// instances and need no Prepare.
//
// This class is the front of the row builders under reports/rows, one per family: the estimate
// documents (EstimateDocumentRows, TemplateDocumentRows), the claims and receipts
// (ClaimReceiptRows), the workers' accident forms (WorkAccidentRows), the opinions (OpinionRows),
// the lists (EstimateListRows), the payments and the ledger (PaymentQueries, PaymentRows,
// LedgerRows) and the statistics (StatisticsRows). Each member hands its arguments to its builder
// as whole records.
//
// Every data member runs under one error trap: whatever fails inside it reaches the caller as
// error 0x80040201 with the member's name as the source and the first error's description; the
// record set then holds the rows built so far. Each builder defines its columns as a table and
// prepares every column's conversion once (reports/rows/RowSet.h).
#pragma once

#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

struct WindowPrints;

class Connection;
namespace PaymentRows {
class RecordReader;
}
class clsChart;
class clsCsEstAsk;
class clsCsEstimate;
class clsCsCmpltElmt;
class clsCsItem;
class clsCsMakeElmt;
class clsCustomer;

class clsReportManager {
public:
    // Keeps the connection for the members that query the database themselves.
    void Prepare(Connection *Conn);

    // --- The opinion and fitting certificate (rows/OpinionRows) ---
    // The one row the opinion layouts print, from the estimate header, the customer and the
    // chart as the caller hands them (no table is read, no Prepare needed): the address with
    // and without the postal code, the joined name, the era birth date ending in "日生" and the
    // age on the working date, the disease and device names, and the treatment start date
    // (half-width digits), the casting date and the delivery date (actual, else planned; both
    // full-width), each split into era name, era year, month and day. An empty casting or
    // delivery date leaves the working date's era name alone. Failures leave with the source
    // "GetCsEstOpinionData"; a text longer than its column is refused, never cut.
    void GetCsEstOpinionData(const clsCsEstimate &CsEst, const clsCustomer &Cust, const clsChart &Chart, Recordset &rs);

    // The template estimate document (repMstEstimate): per template, a row per production-element
    // line, the element subtotal, the heading "完成用部品", a row per part line, the parts
    // subtotal, the consumption tax and the grand total. Where selects the templates on
    // [マスタ見積情報] (all when empty); OrderString orders them ("[製品コード]" when empty).
    void GetMstEstimateData(const QString &Where, Recordset &rs, const QString &OrderString = QString());

    // The template estimate list (repMstEstList): a row per template with its code, its name and
    // its three class prices, each raised by the tax of the adult price.
    void GetMstEstListData(const QString &Where, Recordset &rs, const QString &OrderString = QString());

protected:
    // The small rules of the printed rows (rows/RowBuilder), for subclasses.
    // A date of the estimate documents in era form, in full-width characters, one-digit values
    // right-aligned in two places. Mode 1 the whole date, 2 without the day, 3 the year only,
    // any other the era alone with blank year, month and day. A text that is no date gives ""
    // or, with BlankEra, the era of today with blank year, month and day.
    static QString FormatEraDate(const QString &DateText, int32_t Mode, bool BlankEra);

    // The print options of a document kind (1 見積書 ... 5 領収書) from the system settings: the
    // date mode of the issue date (No 22, 24, 26, 28, 30 by kind), sex (7), birth date mode (8),
    // insured person (9), address (10), telephone (11). A missing setting counts as 1.
    static void GetPrintOptions(int32_t Kind, int32_t &DateMode, int32_t &ShowSex, int32_t &BirthMode,
                                int32_t &ShowInsured, int32_t &ShowAddress, int32_t &ShowTel);

    // The consumption tax of an amount at a rate in percent: the product rounded half to even,
    // divided by 100 and rounded down. Texts without a leading number count 0.
    static int32_t CalcTax(const QString &Amount, const QString &Rate);

    // ---- Customer estimate documents (rows/EstimateDocumentRows) ------------------------------
public:
    // The rows of one customer estimate document: PrtMode 1 見積書, 2 内訳書, 3 明細書, 4 請求書,
    // 5 領収書. For each copy (1 to CopyCnt) and within it each claim whose 請求No is listed in
    // AskNo, a block of rows: the element lines of all items, the element subtotal and discount
    // rows when a basic discount is set (else a blank separator before the parts), the heading
    // "完成用部品" and the part lines when there are any, the parts subtotal and discount rows
    // when the parts discount is set. Every row carries the estimate, the customer, its claim
    // and the four payers. blnSimpleFlg makes a receipt's amount the estimate's total. Reads
    // the records only; looks up 法別 names, 採型採寸 names, the print options and, for claims,
    // the settings-file key Ins/InsDisp. Failures leave as error 0x80040201, source
    // "GetCsEstA4Data", with the rows built so far in rs.
    void GetCsEstimateData(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                           const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                           const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                           const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs, bool blnSimpleFlg = false);

    // The workers' accident (労災) breakdown of an estimate whose first item has no sheet of its
    // own (wheelchairs and every item outside the prosthesis and orthosis kinds): the header,
    // patient and payer columns of GetCsEstimateData's rows and Charge1Nm, for each claim whose
    // 請求No is listed in AskNo once (Copy 0), the element lines, then, when there are parts, a
    // blank separator, the heading "完成用部品" and the part lines; no subtotal or discount rows.
    // Every claim of the estimate fills the payer slots (no InsDisp filter). Total is the sum of
    // the lines' prices, undiscounted; Tax and EstSum (and PrtPrice, whatever the kind) are the
    // tax and total CalcEstimateTotal gives for the element and part sums with the estimate's
    // discounts. CopyCnt is not read; no chosen claim gives an empty set. Failures leave as
    // error 0x80040201, source "GetCsEstA4Data", with the rows built so far in rs.
    void GetCsEstimateWorkOther(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                const clsCsEstimate &CsEst, const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs);

    // ---- end of the customer estimate documents ------------------------------------------------

    // ---- Workers' accident letter of acceptance (rows/ClaimReceiptRows) ------------------------
public:
    // The one row of the letter of acceptance (請書, repCsEstReceipt), positioned on it: AskNo
    // the 請求No of the claim at the position (from 1) of the first entry of AskNo (later
    // entries are not read), EstName, CustNm (JoinName), Total (合計), TaxRate (合計加算), Tax
    // (見積総合計 − 合計) and EstSum (見積総合計). PrtMode and the line collections are not read;
    // nothing is read from the database. No first entry, a position outside the claims, an
    // amount or rate that is no number fail as error 0x80040201, source "GetCsEstA4Data",
    // with rs as far as it was built.
    void GetCsEstReceiptData(int32_t PrtMode, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                             const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                             const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                             const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs);

    // ---- end of the workers' accident letter of acceptance -------------------------------------

    // ---- Workers' accident breakdown sheets (rows/WorkAccidentRows) ----------------------------
public:
    // The rows of one breakdown sheet of a prosthesis (殻構造/骨格構造 義手・義足): the element
    // lines under the sheet's lettered sections, ニ．基本価格 down to リ．外装, every section
    // printed with at least three rows; then ヌ．完成用部品 with the part lines and the element
    // lines that fit no section. Every row carries the customer's name, the estimate's name and
    // stored 合計, and the first item's 採型区分 and 形式; the last row carries the tax rate and
    // the tax and total worked out from the sheet's lines: the lines of the sections with the
    // basic discounts, the parts and the lines of no section with the parts discount (all three
    // Null when neither sum reaches 1).
    // PrtMode and CopyCnt are not read; the first entry of AskNo must give the position (from 1)
    // of a claim, of which nothing is printed; CsItems must hold an item. AskNo and Copy stay
    // Null on every row, and so does every column the sheet does not print. Failures leave as
    // error 0x80040201, source "GetCsEstA4Data", with the rows built so far in rs.
    void GetCsEstWorkData(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                          const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                          const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                          const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs);
    // The same for an orthosis (下肢装具, 靴型装具, 体幹装具, 上肢装具): sections ニ．基本価格 down
    // to 付属品等の加算要素, parts under チ．完成用部品, and on every row the name of the first
    // item's 採型採寸 code.
    void GetCsEstWorkEquip(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                           const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                           const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                           const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs);
    // The orthosis sheet in a plainer form: titles without letters on every row of their
    // section, the block ending with the last line (no block without lines), every part row
    // under 完成用部品 and every line of no section under its own name (no parts section
    // without them).
    void GetCsEstWorkWheelchair(int32_t PrtMode, int32_t CopyCnt, const QList<int32_t> &AskNo,
                                const clsCsEstimate &CsEst, const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs);

protected:
    // The claim at the position (from 1) the first chosen number gives; no first number or a
    // position outside the claims raises the run time's "out of range" error (9).
    static const clsCsEstAsk &ChosenClaim(const QList<int32_t> &AskNo, const QList<clsCsEstAsk> &CsEstAsks);

    // The section of an element line by its name (製作要素), matched exactly by substrings, the
    // first rule that matches deciding. Prosthesis: 6 基本価格 (複製, or 基本 without ハーネス
    // or 懸垂用部品), 1 外装, 2 ハーネス/懸垂用部品, 3 支持部, 4 ソフトインサート, 5 ソケット.
    // Orthosis: 5 基本/複製, 2 その他の加算要素, 3 支持部, 4 継手, 1 付属品等の加算要素. 7 is no
    // section.
    static int16_t GetWorkDataSection(const QString &MakeElmt);
    static int16_t GetWorkEquipSection(const QString &MakeElmt);
    // The lines of sections 6 down to 1 by Kind's rules (1 prosthesis, 2 orthosis), equal
    // sections in input order; the lines themselves, not copies.
    static QList<const clsCsMakeElmt *> SortWorkElmts(const QList<clsCsMakeElmt> &Elmts, int16_t Kind);
    // The lines of no section (7), in input order.
    static QList<const clsCsMakeElmt *> GetUnsortedWorkElmts(const QList<clsCsMakeElmt> &Elmts, int16_t Kind);

    // ---- end of the workers' accident breakdown sheets -----------------------------------------

    // ---- Payment and receivables lists (rows/PaymentQueries, PaymentRows, LedgerRows) ----------
    // The unpaid list, the paid list and its export, and the receivables ledger: their SELECT
    // texts, their record sets and the collections behind their files. Each runs its query on
    // the connection of Prepare and writes nothing.
public:
    // The SELECT texts. Dates are "yyyy/mm/dd" or empty (no bound), inserted between # marks;
    // ProcKbn is a stage number; OrderCd must begin and OrderNm occur in the chart's ordering
    // institution (both made literal for LIKE); a set flag drops every estimate of a customer
    // holding 法別 14 (InsWork), 10 (InsLife), 9 (InsAccident) or 11 (InsDisability) on any
    // branch. OrderString, when not empty, is put ahead of the list's own keys (its date, stage
    // descending, 顧客番号, 顧客ID and branch descending).
    // Unpaid estimates: with ProcKbn "99" the 未回収 ones, else those of stages 2 to ProcKbn; by
    // 完成実績日.
    static void MakeSQLNoPayList(const QString &ProcKbn, const QString &DateFrom, const QString &DateTo,
                                 const QString &OrderCd, const QString &OrderNm, bool InsWork, bool InsLife,
                                 bool InsAccident, bool InsDisability, QString &strSQL,
                                 const QString &OrderString = QString());
    // Paid estimates (stage 1) by 入金完了日.
    static void MakeSQLPayList(const QString &DateFrom, const QString &DateTo, QString &strSQL,
                               const QString &OrderString = QString());
    // The paid estimates of the paid export: MakeSQLPayList narrowed like the unpaid list, with
    // 納品実績日 as a thirteenth column. ProcKbn has no effect.
    static void MakeSQLPaidList(const QString &ProcKbn, const QString &DateFrom, const QString &DateTo,
                                const QString &OrderCd, const QString &OrderNm, bool InsWork, bool InsLife,
                                bool InsAccident, bool InsDisability, QString &strSQL,
                                const QString &OrderString = QString());
    // The receivables ledger: SearchDateMode 0 the one estimate strEstId, 1 by 納品実績日, 2 by
    // 請求完了日, 3 by 受付日 (another mode has no date column: a date then makes a text the
    // database refuses); LedgerMode 1 only 売掛区分 Ⅰ, 2 only Ⅱ. BalanceMode has no effect.
    static void MakeSQLUriKake(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                               int16_t LedgerMode, int16_t BalanceMode, const QString &strEstId, QString &strSQL,
                               const QString &OrderString = QString());

    // The record sets: one row per estimate in query order with the estimate's columns and its
    // four payer slots (ClaimSlots.h): Ins, Claim, AskPrice, PayPrice, PayDate and Biko 1 to 4,
    // and the totals AskPrice and PayPrice over the filled slots. RecordCount counts the rows.
    // Failures leave as error 0x80040201, source "GetStNoPaymentData", with the rows built so
    // far in rs.
    // With Window, the rows are handed to it a few hundred at a time in list order, in rs emptied
    // after each: a list screen fills its grid as the rows are read, never holding them all.
    using RowWindow = std::function<void(Recordset &rows)>;
    // The unpaid list (the query of MakeSQLNoPayList), also with the amount received so far
    // over every claim (Utikin), the balance (EstBalance: what is still owed, the whole total
    // less the receivables ledger's 値引額 as what is owed counts it, less Utikin, as the ledger
    // and the bulk payment reckon it) and the per-row amounts the layout adds up. With
    // Prints as well as Window, each window's prints of its rows' estimates and claims beside it
    // (WindowPrints).
    void GetStNoPaymentData(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                            const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife, bool InsAccident,
                            bool InsDisability, int32_t &RecordCount, Recordset &rs,
                            const QString &OrderString = QString(), const RowWindow *Window = nullptr,
                            WindowPrints *Prints = nullptr);
    // The paid list (MakeSQLPayList).
    void GetStPaymentData(const QString &DateFrom, const QString &DateTo, int32_t &RecordCount, Recordset &rs,
                          const QString &OrderString = QString(), const RowWindow *Window = nullptr);
    // The paid export (MakeSQLPaidList), also with the delivery date (DeliveryDate). Without
    // Slots, the rows as the export's file and text write them: the claims are not read, the
    // payer slots and their totals stay empty.
    void GetStPaymentDataSearch(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                bool InsAccident, bool InsDisability, int32_t &RecordCount, Recordset &rs,
                                const QString &OrderString = QString(), bool Slots = true);

    // The rows of the paid export's file (GetStPaymentDataSearch without Slots, ProcKbn having no
    // effect) for a long file: counted by the database, or handed to window a few hundred at a
    // time in list order, in a record set emptied after each window (RecordCount counts them).
    int32_t CountPaidFileRows(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                              const QString &DateTo, bool InsWork, bool InsLife, bool InsAccident, bool InsDisability);
    void ReadPaidFileRows(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                          const QString &DateTo, bool InsWork, bool InsLife, bool InsAccident, bool InsDisability,
                          int32_t &RecordCount, const std::function<void(Recordset &rows)> &window);

    // The collections behind the list files: per listed estimate, in query order, one estimate,
    // one customer and one chart record, each holding only the columns of its query (NULL as
    // ""); the stage name stands in ProcKbnNo. The three lists are replaced once the query has
    // run. No trap: errors reach the caller unchanged.
    // The unpaid list's estimates (MakeSQLNoPayList).
    void GetNoPayList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                      const QString &OrderCd, const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                      const QString &ProcKbn, bool InsWork, bool InsLife, bool InsAccident, bool InsDisability,
                      const QString &OrderString = QString());
    // The paid estimates (MakeSQLPayList).
    void GetPayList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                    const QString &DateFrom, const QString &DateTo, const QString &OrderString = QString());
    // The receivables ledger by one of the estimate's dates (SearchDateMode 1 to 3), with the
    // ledger columns, the chart's 主治医 included.
    void GetUrikakeList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                        const QString &DateFrom, const QString &DateTo, int16_t LedgerMode, int16_t BalanceMode,
                        int16_t SearchDateMode, const QString &OrderString = QString());
    // The receivables ledger of the estimates with a claim paid (入金日) in the range: every
    // estimate with a claim row when both dates are empty. Each estimate once, in 見積ID order,
    // read by one query (SearchDateMode and OrderString do not change it).
    void GetUrikakeList2(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                         const QString &DateFrom, const QString &DateTo, int16_t LedgerMode, int16_t BalanceMode,
                         int16_t SearchDateMode, const QString &OrderString = QString());

    // The receivables ledger (売掛台帳): one row per estimate with its dates, its receivables
    // fields (品名, 装具名, 支払法名, 値引額, 売掛区分), its four payer slots (PayPrice1-4 the
    // received amount, 0 for a slot no claim fills or one without 領収金額; PayDate1-4
    // "yyyy/mm/dd" or ""), Ins (the slots' 法別 names joined by "/"), AskPrice and PayPrice over
    // the slots and AllEstTotal (見積総合計 rounded half to even, digits; a NULL total counts 0).
    // Dates are "yyyy/mm/dd" texts, an empty date "", CmpltDate always Null; 34 columns, the texts
    // as wide as what fills them. LedgerMode 1 keeps 売掛区分 Ⅰ, 2 Ⅱ, 0 all; BalanceMode 1 keeps
    // the rows whose 売掛額 as the ledger shows it (AskPrice − PayPrice − Discount, each rounded
    // to the yen) is above 0, 2 the others, 0 all (LedgerRows::KeepsRow; a negative 値引額
    // counts 0). RecordCount counts the rows kept. An estimate without its customer or
    // chart is never listed. Failures leave as error 0x80040201 with the member's name as the
    // source and the rows kept so far.
    // By one of the estimate's dates: SearchDateMode 1 納品実績日, 2 請求完了日, 3 受付日; in
    // the query's order (OrderString first, then 完成実績日 ...).
    // With Window, the rows go to it a few hundred at a time (as GetStNoPaymentData's); with
    // Prints as well, each window's prints of its rows' estimates and claims beside it
    // (WindowPrints).
    void GetUriKakeData(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                        int16_t BalanceMode, int32_t &RecordCount, Recordset &rs,
                        const QString &OrderString = QString(), const RowWindow *Window = nullptr,
                        WindowPrints *Prints = nullptr);
    // The estimates with at least one claim paid (入金日) in the range, every estimate with a
    // claim row when both dates are empty; each once, in 見積ID order, its slots filled from all
    // its claims. SearchDateMode (0) and OrderString do not change the rows.
    void GetUriKakeData2(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                         int16_t BalanceMode, int32_t &RecordCount, Recordset &rs,
                         const QString &OrderString = QString(), const RowWindow *Window = nullptr,
                         WindowPrints *Prints = nullptr);
    // The estimates of a list read one at a time for a long file: Count (the rows found when it
    // was opened), Next (to the next row, the first at the first call; false after the last) and
    // Read (the current row's fields as the collections hold them, into records the caller
    // keeps). It must go before the connection.
    class ListRows {
    public:
        ListRows(ListRows &&) noexcept;
        ListRows &operator=(ListRows &&) noexcept;
        ~ListRows();
        qsizetype Count() const { return m_count; }
        bool Next();
        void Read(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart) const;

    private:
        friend class clsReportManager;
        struct Reader;
        ListRows(std::unique_ptr<Reader> reader, qsizetype count);
        std::unique_ptr<Reader> m_reader;
        qsizetype m_count = 0;
    };
    using UrikakeRows = ListRows;
    // The estimates of GetUrikakeList (SearchDateMode 1-3) or GetUrikakeList2 (0), counted and
    // opened; errors pass unchanged.
    UrikakeRows OpenUrikakeList(const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                                int16_t SearchDateMode, const QString &OrderString = QString());
    // The paid estimates of GetPayList, counted and opened; errors pass unchanged.
    ListRows OpenPayList(const QString &DateFrom, const QString &DateTo, const QString &OrderString = QString());
    // The condition on [顧客見積情報] and [顧客見積請求] that selects the claims of the estimates
    // the ledger lists (GetUrikakeList, GetUrikakeList2 and the two members above with the same
    // search values), to read them all in one query.
    static QString UriKakeClaimsWhere(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                      int16_t LedgerMode);
    // Copies the rows of a ledger record set (recADO2, from its first row) that BalanceMode keeps
    // into rs through SetData, adding 1 to RecordCount for each (it is not reset first).
    static void chkGetData(int16_t BalanceMode, Recordset &recADO2, int32_t &RecordCount, Recordset &rs);
    // Adds to rs a copy of the current row of recADO2 (a ledger record set), CmpltDate left Null.
    static void SetData(const Recordset &recADO2, Recordset &rs);

    // ---- end of the payment and receivables lists ----------------------------------------------

    // ---- Lists (rows/EstimateListRows) ---------------------------------------------------------
public:
    // The printed estimate list (repCsEstList): a row per estimate of the estimate store's list
    // (GetListWithMst) for WhereString in the order of OrderString ("[顧客見積情報].[見積ID]" when
    // empty), read through the shared stores (no Prepare needed), with the three collections
    // handed back whole. An estimate having a claim whose whole 法別 name occurs in strExcInsList
    // gets no row. Columns: Order (the chart's 受注先), Addr (市区郡, 住所1 and 住所2 run
    // together), CustNm (JoinName), EstName, ProductCd, EstSum (見積総合計 for intIndex 0 and 1,
    // -1 for any other; no value for an estimate without a total), Ins (the claims' 法別 names,
    // two characters each, joined by ","), PickPtnDate, DelvFinDate, and with blnSortFlg Sort:
    // "1" where the 受注先 differs from the one remembered last, "0" where it equals it; the
    // first estimate only remembers its 受注先 (an excluded one remembers nothing). The texts are
    // as wide as the stored values that fill them. Failures leave as error 0x80040201, source
    // "GetCsEstimateListData", with the rows built so far in rs.
    void GetCsEstimateListData(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                               Recordset &rs, const QString &strExcInsList, bool blnSortFlg, int16_t intIndex,
                               const QString &OrderString, const QString &WhereString = QString());
    // ---- end of the lists ----------------------------------------------------------------------

    // ---- Work plan (rows/StatisticsRows) --------------------------------------------------------
public:
    // The rows of the work plan (予定表): one per planned step of an estimate with a customer and
    // a chart, 仮合 (PlanCd 1, 仮合予定日), 完成 (2, 完成予定日) and 納品 (3, 納品予定日), from one
    // UNION of a SELECT per step on the connection of Prepare; each estimate's claims are read once. Conditions, each only when given:
    // the 受注先コード begins with OrderCd, the chart's 受注先 contains OrderNm, 製作担当者 contains
    // Producer (all three escaped for LIKE), the step's own date lies from DateFrom to DateTo
    // (inclusive; a text that is no date is refused). PrtType 0 orders by 受注先 then date, any
    // other by date then 受注先; then 製作担当者, 名前1, 名前2, 見積ID and the step (no date and no
    // 受注先 first). Columns: Order, PlanDate (no value without a date), PlanCd, PlanNm, Producer,
    // CustNm (JoinName), Ins1-Ins3 (the 法別 names of the first three claims in 請求No order whose
    // 法別No is given, not 99 and names a 法別 row with a name), EstNm, Doctor, EstTotal,
    // EstBalance, Biko (always empty), Utikin (the sum of 領収金額 over all the claims, an empty
    // one 0), and the running totals AllEstBalanceTotal, AllEstTotal, AllUtikinTotal over this
    // row and those before it, in 64 bits. A 見積総合計 without a value counts 0. PricePrt other
    // than 0 leaves the six amount columns empty. The texts are as wide as what fills them.
    // RecordCount counts the rows. Failures leave as error 0x80040201, source
    // "GetStWorkPlanData", with the rows built so far in rs.
    void GetStWorkPlanData(int32_t PrtType, int32_t PricePrt, const QString &OrderCd, const QString &OrderNm,
                           const QString &Producer, const QString &DateFrom, const QString &DateTo,
                           int32_t &RecordCount, Recordset &rs);

    // ---- end of the work plan ------------------------------------------------------------------

    // ---- Sales per ordering institution (rows/StatisticsRows) -----------------------------------
public:
    // The rows of the sales list per ordering institution (受注先別売上一覧): one per estimate in
    // process stages 1 to 3 with a customer and a chart that names a 受注先, in the order 受注先,
    // 完成実績日 (none first), 顧客番号, 見積番号. Conditions, each only when given: the 受注先コード
    // begins with OrderCd, the chart's 受注先 contains OrderNm (both escaped for LIKE), 完成実績日
    // from DateFrom to DateTo (inclusive; a text that is no date is refused). The estimate's
    // claims in 請求No order fill two sets of four slots: self-pay (法別No 99: MPayDate, MPayPrice)
    // and public (any other 法別No that names a 法別 row: PIns, PPayDate, PPayPrice), each numbered
    // from 1; a claim with no 法別 row, or of a kind whose four slots are taken, counts nowhere.
    // An amount of 0 leaves its slot's amount without a value. MPayPrice and PPayPrice sum the
    // slotted amounts, SumPrice is 見積総合計 (0 when it has none), DiffPrice = PPayPrice +
    // MPayPrice - SumPrice. The texts are as wide as what fills them. RecordCount counts the
    // rows. Failures leave as error 0x80040201, source "GetStOrderSalesData", with the rows built
    // so far in rs.
    void GetStOrderSalesData(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                             const QString &DateTo, int32_t &RecordCount, Recordset &rs);
    // ---- end of the sales per ordering institution ---------------------------------------------

private:
    static ListRows Opened(PaymentRows::RecordReader &&rows);

    Connection *m_conn = nullptr;
};
