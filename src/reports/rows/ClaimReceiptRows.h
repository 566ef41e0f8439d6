// The claim and receipt side of the estimate documents: which claims fill the payer slots of a
// document (a claim's filter of the settings file), and the one row of the workers' accident
// letter of acceptance (請書).
#pragma once

#include "reports/rows/EstimateDocumentRows.h"

namespace ClaimReceiptRows {

// Fills the writer's payer slots from the claims (insOf their 法別 rows, in the same order): on
// a claim (Kind 4) whose settings-file key Ins/InsDisp is "off" only the 児童福祉 (13) and
// 身体障害者 (11) claims and, beside one of them, the self-paying (99) one, the self-paying slot
// named only when such a claim is listed; every claim otherwise.
void FillPayers(EstimateDocumentRows::Writer &print, int32_t Kind, const QList<clsCsEstAsk> &claims,
                const QList<clsIns> &insOf);

// The one row of the letter of acceptance (請書, repCsEstReceipt): AskNo the 請求No of the claim
// at the position (from 1) of the first entry of AskNo (later entries are not read), EstName,
// CustNm (JoinName), Total (合計), TaxRate (合計加算), Tax (見積総合計 − 合計) and EstSum
// (見積総合計). The kind and the line collections are not read; nothing is read from the
// database. No first entry, a position outside the claims, an amount or rate that is no number
// fail as error 0x80040201, source "GetCsEstA4Data", with rs as far as it was built.
void BuildLetter(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs);

} // namespace ClaimReceiptRows
