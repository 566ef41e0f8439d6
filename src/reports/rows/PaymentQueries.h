// The SELECT texts of the payment and receivables lists: the unpaid list, the paid list, the
// paid export and the receivables ledger, each in its parts, with the condition that selects the
// claims of the estimates it lists.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace PaymentQueries {

// What a payment list searches for. Dates are "yyyy/mm/dd" or empty (no bound), inserted
// between # marks; ProcKbn is a stage number; OrderCd must begin and OrderNm occur in the chart's
// ordering institution (both made literal for LIKE); a set flag drops every estimate of a
// customer holding 法別 14 (InsWork), 10 (InsLife), 9 (InsAccident) or 11 (InsDisability) on any
// branch. Order, when not empty, is put ahead of the list's own keys (its date, stage
// descending, 顧客番号, 顧客ID and branch descending).
struct PaymentSearch {
    QString OrderCd;
    QString OrderNm;
    QString DateFrom;
    QString DateTo;
    QString ProcKbn;
    bool InsWork = false;
    bool InsLife = false;
    bool InsAccident = false;
    bool InsDisability = false;
    QString Order;
};

// What the receivables ledger searches for: SearchDateMode 0 the estimates with a claim paid
// (入金日) in the range (the one estimate EstId for its SELECT text), 1 by 納品実績日, 2 by
// 請求完了日, 3 by 受付日; LedgerMode 1 only 売掛区分 Ⅰ, 2 only Ⅱ; BalanceMode 1 the rows with a
// balance, 2 the others (applied after the query).
struct LedgerSearch {
    int16_t SearchDateMode = 0;
    QString DateFrom;
    QString DateTo;
    int16_t LedgerMode = 0;
    int16_t BalanceMode = 0;
    QString Order;
    QString EstId;
};

// A list query in its parts: the column list, FROM, WHERE (empty or beginning with its own
// WHERE) and ORDER BY; and a WHERE on [顧客見積情報] alone that every listed estimate meets.
// What the names of the columns a list's fingerprint is made of begin with (PrintedText).
extern const QString kPrintedPrefix;

struct ListQuery {
    QString Columns;
    QString From;
    QString Where;
    QString Order;
    QString EstimateWhere;

    QString Text() const { return QStringLiteral(" SELECT ") + Columns + From + Where + Order; }
    // The same rows and columns with the estimate's columns its list's save depends on after them
    // (clsCsEstimateManager::ListedColumns, named kPrintedPrefix + the column): a list that
    // fingerprints its estimates reads them from its own rows (RowBuilder::EstimatePrint). Only
    // what the list reads is selected, so that the rows the database sorts stay narrow.
    QString PrintedText() const;
    // The same rows with the given columns ("[顧客情報].[名前1] AS 名前1") first, the estimate's
    // row whole after them ([顧客見積情報].*, whose columns bear the names the lists' own columns
    // give them), and last the columns PrintedText ends with. A leading column that bears the
    // name of one of the estimate's goes by its table's name before it ("処理区分.処理区分").
    QString PrintedRowText(std::span<const char16_t *const> leading) const;
    // The condition on [顧客見積請求] that selects the claims of the listed estimates (and of the
    // few estimates the list leaves out for their customer, chart, institution or insurance).
    // Every claim when no condition narrows the estimates.
    QString ClaimsOfListed() const;
};

// Unpaid estimates: with ProcKbn "99" the 未回収 ones, else those of stages 2 to ProcKbn; by
// 完成実績日.
ListQuery NoPay(const PaymentSearch &s);
// Paid estimates (stage 1) by 入金完了日 (the dates and Order only).
ListQuery Pay(const PaymentSearch &s);
// The paid estimates of the paid export: Pay narrowed like the unpaid list, with 納品実績日 as a
// thirteenth column. ProcKbn has no effect.
ListQuery Paid(const PaymentSearch &s);
// The receivables ledger by SearchDateMode 0 (the one estimate EstId) to 3; another mode has no
// date column: a date then makes a text the database refuses.
ListQuery UriKake(const LedgerSearch &s);
// The ledger of the estimates with a claim paid in the range (every estimate with a claim row
// without dates), of the ledger class, in 見積ID order.
ListQuery UriKakePaid(const LedgerSearch &s);

} // namespace PaymentQueries
