// The rows of the receivables ledger (売掛台帳): one row per estimate with its dates, its
// receivables fields, its four payer slots and the amounts over them (see
// clsReportManager::GetUriKakeData). Each runs its queries on the connection it is given.
#pragma once

#include "reports/rows/PaymentQueries.h"
#include "reports/rows/RowBuilder.h"

class Connection;

namespace LedgerRows {

using PaymentQueries::LedgerSearch;

// By one of the estimate's dates (SearchDateMode 1 to 3), in the query's order; failures leave
// under the source "GetUriKakeData".
// With window, the rows kept are handed to it a few hundred at a time (RowWindows); with prints
// as well, their estimates' and claims' prints beside them (WindowPrints).
void BuildByDate(Connection *conn, const LedgerSearch &Search, int32_t &RecordCount, Recordset &rs,
                 const RowWindows::Window *window = nullptr, WindowPrints *prints = nullptr);
// The estimates with a claim paid in the range (every estimate with a claim row without dates),
// each once, in 見積ID order; failures leave under the source "GetUriKakeData2".
void BuildByPayment(Connection *conn, const LedgerSearch &Search, int32_t &RecordCount, Recordset &rs,
                    const RowWindows::Window *window = nullptr, WindowPrints *prints = nullptr);

// Whether BalanceMode keeps a ledger row of those amounts claimed (請求金額), received (入金額) and
// taken off (値引額): by its 売掛額 as the ledger shows it, 請求 − 入金 − 値引 over the amounts
// rounded to the yen as shown (LedgerBalance: a negative 値引額 counts 0); 1 keeps it above 0, 2
// at 0 or below.
bool KeepsRow(int16_t BalanceMode, double asked, double received, double discount);

// Copies the rows of a ledger record set (from its first row) that BalanceMode keeps into rs,
// adding 1 to RecordCount for each (it is not reset first).
void CopyKept(int16_t BalanceMode, Recordset &from, int32_t &RecordCount, Recordset &rs);
// Adds to rs a copy of the current row of a ledger record set, CmpltDate left Null.
void CopyRow(const Recordset &from, Recordset &rs);

} // namespace LedgerRows
