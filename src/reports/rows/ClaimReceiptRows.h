// The one row of the workers' accident letter of acceptance (請書).
#pragma once

#include "reports/rows/RowBuilder.h"

namespace ClaimReceiptRows {

// The one row of the letter of acceptance (請書, repCsEstReceipt): AskNo the 請求No of the claim
// at the position (from 1) of the first entry of AskNo (later entries are not read), EstName,
// CustNm (JoinName), Total (合計), TaxRate (合計加算), Tax (見積総合計 − 合計) and EstSum
// (見積総合計). The kind and the line collections are not read; nothing is read from the
// database. No first entry, a position outside the claims, an amount or rate that is no number
// fail as error 0x80040201, source "GetCsEstA4Data", with rs as far as it was built.
void BuildLetter(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs);

} // namespace ClaimReceiptRows
