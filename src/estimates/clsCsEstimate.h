// The header of one customer estimate, a row of 顧客見積情報 (key 見積ID). Every field is text:
// numbers as digits, dates as "yyyy/mm/dd" ("yyyy/mm/dd hh:nn:ss" with a time), NULL as "".
// The fields are the table's columns one to one, in the order and with the names of
// KELMORA_CS_ESTIMATE_HEADER_COLUMNS (core/CsEstimateHeaderColumns.h), from EstId (見積ID, from the
// sequence "見積ID", given on the first save and never changed) and EstNo (見積番号: working
// year "YYYY" and the sequence "見積番号") to the receivables ledger's Articles to Urikake (売掛区分
// "Ⅰ", "Ⅱ" or "") and the person in charge Charge1No and Charge1Nm. Discount1 to Discount3 are
// percents, Tax (合計加算) the consumption-tax rate in percent, Total (合計) the amount before tax and
// EstSum (見積総合計) the amount with it; AddDate and UpdDate are stamped by every write.
#pragma once

#include "core/CsEstimateHeaderColumns.h"

#include <QString>

class clsCsEstimate {
public:
#define KELMORA_CS_ESTIMATE_FIELD(field, name, type, use, since) QString field;
    KELMORA_CS_ESTIMATE_HEADER_COLUMNS(KELMORA_CS_ESTIMATE_FIELD)
#undef KELMORA_CS_ESTIMATE_FIELD
};
// Texts only: a list of estimates grows by moving its memory.
Q_DECLARE_TYPEINFO(clsCsEstimate, Q_RELOCATABLE_TYPE);

namespace CsEstimateHeader {

// The record's field of each column, in the order of kColumns.
inline constexpr std::array<QString clsCsEstimate::*, kColumns.size()> kFields{
#define KELMORA_CS_ESTIMATE_FIELD_POINTER(field, name, type, use, since) &clsCsEstimate::field,
    KELMORA_CS_ESTIMATE_HEADER_COLUMNS(KELMORA_CS_ESTIMATE_FIELD_POINTER)
#undef KELMORA_CS_ESTIMATE_FIELD_POINTER
};

} // namespace CsEstimateHeader
