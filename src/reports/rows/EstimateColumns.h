// The columns of the estimate documents' rows (the 見積書 and its sister documents, the claims and
// receipts, the workers' accident forms), each declared once: its name, its type and width in
// the record set, and how a layout field of its name is filled unless the layout says otherwise
// (a CsDocumentFrame::Fill), and where its value comes from: Header(field), the field of the
// estimate's header (clsCsEstimate) copied as stored into every row, or Rows, worked out by the
// row writer. The enumerator is the column's name, so a misspelt column does not compile; the row
// builders make their columns from this table, the row writer keeps one position per enumerator
// and copies the Header columns itself, and the layouts take their field lists from it (a layout
// control bound to a column's name prints it: CsDocumentFrame offers the columns of its rows).
#pragma once

#include "reports/rows/RowSet.h"

#include <QString>
#include <cstddef>

// X(name, type, width, fill, from), in the order of the record set. Text columns are as wide as what
// fills them: the stored column, or the stored column and the caption put before it
// ("電話番号：" and 電話 30 = 35 under Tel; 〒 and 郵便番号 10 = 11 under Zip; "-" and a 法別 name
// under EstNoExt; 名前1, a full-width space and 名前2 under CustNm; ColumnWidthsTest holds each
// width to the database's columns). The line texts Elmt to SumTitle are as wide as the
// stored texts that fill them: 部品名称 (100) or 製作要素 (50) under Elmt, 種目 (40), 採型区分
// (20) or a wheelchair's 原材料等 (100) under PickKbn, 名称 (100), the 表示名 of a 採型採寸 code
// (50), 原材料等 (100), 形式等 (100), メーカー名 (50), 部品コード (30); the layouts clip at their
// boxes. SumCal holds a formula with both basic discounts as stored numbers.
// A stored field of the estimate a document prints is one line at the end, Header(its field).
#define KELMORA_ESTIMATE_COLUMNS(X)                                                                                    \
    X(AskNo, adInteger, 0, Copy, Rows)                                                                                 \
    X(Copy, adInteger, 0, Copy, Rows)                                                                                  \
    X(EstNo, adVarWChar, 12, Copy, Header(EstNo))                                                                      \
    X(EstNoExt, adVarWChar, 41, Copy, Rows)                                                                            \
    X(PrtDate, adVarWChar, 30, Copy, Rows)                                                                             \
    X(PrtPrice, adCurrency, 0, Copy, Rows)                                                                             \
    X(ClaimNm, adVarWChar, 80, Copy, Rows)                                                                             \
    X(EstName, adVarWChar, 255, Copy, Header(EstNm))                                                                   \
    X(CustNm, adVarWChar, 61, Copy, Rows)                                                                              \
    X(CustNo, adVarWChar, 12, Copy, Rows)                                                                              \
    X(Zip, adVarWChar, 11, Copy, Rows)                                                                                 \
    X(Pref, adVarWChar, 20, Copy, Rows)                                                                                \
    X(City, adVarWChar, 40, Copy, Rows)                                                                                \
    X(Addr1, adVarWChar, 100, Copy, Rows)                                                                              \
    X(Addr2, adVarWChar, 100, Copy, Rows)                                                                              \
    X(Tel, adVarWChar, 35, Copy, Rows)                                                                                 \
    X(Sex, adVarWChar, 13, Copy, Rows)                                                                                 \
    X(Birthday, adVarWChar, 30, Copy, Rows)                                                                            \
    X(FamilyType, adVarWChar, 15, Copy, Rows)                                                                          \
    X(Insured, adVarWChar, 56, Copy, Rows)                                                                             \
    X(Total, adCurrency, 0, Yen, Rows)                                                                                 \
    X(TaxRate, adDouble, 0, Copy, Header(Tax))                                                                         \
    X(Tax, adCurrency, 0, Yen, Rows)                                                                                   \
    X(EstSum, adCurrency, 0, Yen, Rows)                                                                                \
    X(Elmt, adVarWChar, 100, Copy, Rows)                                                                               \
    X(Item, adVarWChar, 40, Copy, Rows)                                                                                \
    X(PickKbn, adVarWChar, 100, Copy, Rows)                                                                            \
    X(Name, adVarWChar, 100, Copy, Rows)                                                                               \
    X(PickStyle, adVarWChar, 50, Copy, Rows)                                                                           \
    X(Materials, adVarWChar, 100, Copy, Rows)                                                                          \
    X(PartsForm, adVarWChar, 100, Copy, Rows)                                                                          \
    X(MakerNm, adVarWChar, 50, Copy, Rows)                                                                             \
    X(PartsCd, adVarWChar, 30, Copy, Rows)                                                                             \
    X(SumTitle, adVarWChar, 10, Copy, Rows)                                                                            \
    X(SumCal, adVarWChar, 64, Copy, Rows)                                                                              \
    X(Suryo, adInteger, 0, NonZero, Rows)                                                                              \
    X(Unit, adCurrency, 0, NonZero, Rows)                                                                              \
    X(Price, adCurrency, 0, NonZero, Rows)                                                                             \
    X(Ins1, adVarWChar, 40, Copy, Rows)                                                                                \
    X(Ins2, adVarWChar, 40, Copy, Rows)                                                                                \
    X(Ins3, adVarWChar, 40, Copy, Rows)                                                                                \
    X(Ins4, adVarWChar, 40, Copy, Rows)                                                                                \
    X(AskPrice1, adCurrency, 0, Copy, Rows)                                                                            \
    X(AskPrice2, adCurrency, 0, Copy, Rows)                                                                            \
    X(AskPrice3, adCurrency, 0, Copy, Rows)                                                                            \
    X(AskPrice4, adCurrency, 0, Copy, Rows)

// The columns a family adds after those: the estimate documents Kazu, Charge1Nm and the four
// era columns, the other items' breakdown Charge1Nm, the workers' accident sheets the item's
// 形式 (Form) after PickKbn.
#define KELMORA_ESTIMATE_ADDED_COLUMNS(X)                                                                              \
    X(Kazu, adInteger, 0, Copy, Rows)                                                                                  \
    X(Charge1Nm, adVarWChar, 50, Copy, Header(Charge1Nm))                                                              \
    X(JuryoEra, adVarWChar, 10, Copy, Rows)                                                                            \
    X(IninEra, adVarWChar, 10, Copy, Rows)                                                                             \
    X(SeikyuEra, adVarWChar, 10, Copy, Rows)                                                                           \
    X(MitumoriEra, adVarWChar, 10, Copy, Rows)                                                                         \
    X(Form, adVarWChar, 100, Copy, Rows)

enum class EstimateColumn {
#define KELMORA_ESTIMATE_COLUMN_ENUMERATOR(name, type, width, fill, from) name,
    KELMORA_ESTIMATE_COLUMNS(KELMORA_ESTIMATE_COLUMN_ENUMERATOR)
        KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_ESTIMATE_COLUMN_ENUMERATOR)
#undef KELMORA_ESTIMATE_COLUMN_ENUMERATOR
};

// How many columns every family shares, and how many the two lists declare together.
#define KELMORA_ESTIMATE_COLUMN_ONE(name, type, width, fill, from) +1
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
