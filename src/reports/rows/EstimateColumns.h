// The columns of the estimate documents' rows (the 見積書 and its sister documents, the claims and
// receipts, the workers' accident forms), each declared once: its name, its type and width in
// the record set, and how a layout field of its name is filled unless the layout says otherwise
// (a CsDocumentFrame::Fill). The enumerator is the column's name, so a misspelt column does not
// compile; the row builders make their columns from this table, the row writer keeps one
// position per enumerator, and the layouts take their field lists from it.
#pragma once

#include "reports/rows/RowSet.h"

#include <QString>
#include <cstddef>

// X(name, type, width, fill), in the order of the record set. Text columns are as wide as what
// fills them: the stored column, or the stored column and the caption put before it
// ("電話番号：" and 電話 30 = 35 under Tel; "-" and a 法別 name under EstNoExt; 名前1, a
// full-width space and 名前2 under CustNm). The line texts Elmt to SumTitle are as wide as the
// stored texts that fill them: 部品名称 (100) or 製作要素 (50) under Elmt, 種目 (40), 採型区分
// (20) or a wheelchair's 原材料等 (100) under PickKbn, 名称 (100), the 表示名 of a 採型採寸 code
// (50), 原材料等 (100), 形式等 (100), メーカー名 (50), 部品コード (30); the layouts clip at their
// boxes. SumCal holds a formula with both basic discounts as stored numbers.
#define KELMORA_ESTIMATE_COLUMNS(X)                                                                                    \
    X(AskNo, adInteger, 0, Copy)                                                                                       \
    X(Copy, adInteger, 0, Copy)                                                                                        \
    X(EstNo, adVarWChar, 12, Copy)                                                                                     \
    X(EstNoExt, adVarWChar, 41, Copy)                                                                                  \
    X(PrtDate, adVarWChar, 30, Copy)                                                                                   \
    X(PrtPrice, adCurrency, 0, Copy)                                                                                   \
    X(ClaimNm, adVarWChar, 80, Copy)                                                                                   \
    X(EstName, adVarWChar, 255, Copy)                                                                                  \
    X(CustNm, adVarWChar, 61, Copy)                                                                                    \
    X(CustNo, adVarWChar, 12, Copy)                                                                                    \
    X(Zip, adVarWChar, 15, Copy)                                                                                       \
    X(Pref, adVarWChar, 20, Copy)                                                                                      \
    X(City, adVarWChar, 40, Copy)                                                                                      \
    X(Addr1, adVarWChar, 100, Copy)                                                                                    \
    X(Addr2, adVarWChar, 100, Copy)                                                                                    \
    X(Tel, adVarWChar, 35, Copy)                                                                                       \
    X(Sex, adVarWChar, 13, Copy)                                                                                       \
    X(Birthday, adVarWChar, 30, Copy)                                                                                  \
    X(FamilyType, adVarWChar, 15, Copy)                                                                                \
    X(Insured, adVarWChar, 56, Copy)                                                                                   \
    X(Total, adCurrency, 0, Yen)                                                                                       \
    X(TaxRate, adDouble, 0, Copy)                                                                                      \
    X(Tax, adCurrency, 0, Yen)                                                                                         \
    X(EstSum, adCurrency, 0, Yen)                                                                                      \
    X(Elmt, adVarWChar, 100, Copy)                                                                                     \
    X(Item, adVarWChar, 40, Copy)                                                                                      \
    X(PickKbn, adVarWChar, 100, Copy)                                                                                  \
    X(Name, adVarWChar, 100, Copy)                                                                                     \
    X(PickStyle, adVarWChar, 50, Copy)                                                                                 \
    X(Materials, adVarWChar, 100, Copy)                                                                                \
    X(PartsForm, adVarWChar, 100, Copy)                                                                                \
    X(MakerNm, adVarWChar, 50, Copy)                                                                                   \
    X(PartsCd, adVarWChar, 30, Copy)                                                                                   \
    X(SumTitle, adVarWChar, 10, Copy)                                                                                  \
    X(SumCal, adVarWChar, 64, Copy)                                                                                    \
    X(Suryo, adInteger, 0, NonZero)                                                                                    \
    X(Unit, adCurrency, 0, NonZero)                                                                                    \
    X(Price, adCurrency, 0, NonZero)                                                                                   \
    X(Ins1, adVarWChar, 40, Copy)                                                                                      \
    X(Ins2, adVarWChar, 40, Copy)                                                                                      \
    X(Ins3, adVarWChar, 40, Copy)                                                                                      \
    X(Ins4, adVarWChar, 40, Copy)                                                                                      \
    X(AskPrice1, adCurrency, 0, Copy)                                                                                  \
    X(AskPrice2, adCurrency, 0, Copy)                                                                                  \
    X(AskPrice3, adCurrency, 0, Copy)                                                                                  \
    X(AskPrice4, adCurrency, 0, Copy)

// The columns a family adds after those: the estimate documents Kazu, Charge1Nm and the four
// era columns, the other items' breakdown Charge1Nm, the workers' accident sheets the item's
// 形式 (Form) after PickKbn.
#define KELMORA_ESTIMATE_ADDED_COLUMNS(X)                                                                              \
    X(Kazu, adInteger, 0, Copy)                                                                                        \
    X(Charge1Nm, adVarWChar, 50, Copy)                                                                                 \
    X(JuryoEra, adVarWChar, 10, Copy)                                                                                  \
    X(IninEra, adVarWChar, 10, Copy)                                                                                   \
    X(SeikyuEra, adVarWChar, 10, Copy)                                                                                 \
    X(MitumoriEra, adVarWChar, 10, Copy)                                                                               \
    X(Form, adVarWChar, 100, Copy)

enum class EstimateColumn {
#define KELMORA_ESTIMATE_COLUMN_ENUMERATOR(name, type, width, fill) name,
    KELMORA_ESTIMATE_COLUMNS(KELMORA_ESTIMATE_COLUMN_ENUMERATOR)
        KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_ESTIMATE_COLUMN_ENUMERATOR)
#undef KELMORA_ESTIMATE_COLUMN_ENUMERATOR
};

// How many columns every family shares, and how many the two lists declare together.
#define KELMORA_ESTIMATE_COLUMN_ONE(name, type, width, fill) +1
inline constexpr std::size_t kSharedEstimateColumnCount = 0 KELMORA_ESTIMATE_COLUMNS(KELMORA_ESTIMATE_COLUMN_ONE);
inline constexpr std::size_t kEstimateColumnCount =
    kSharedEstimateColumnCount KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_ESTIMATE_COLUMN_ONE);
#undef KELMORA_ESTIMATE_COLUMN_ONE

// The column as the table declares it (name, type, width).
RowColumn DeclaredColumn(EstimateColumn Column);
// The column's name ("AskNo").
QString EstimateColumnName(EstimateColumn Column);
// The column's position in a set that has it (RowSet::Column of its name).
int ColumnIn(const RowSet &rows, EstimateColumn Column);
