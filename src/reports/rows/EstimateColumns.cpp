/*
 * Looks up estimate columns in one table built from the same macro lists, in the same order, as
 * the enumerators, so an enumerator's value is its index; names and record-set positions are
 * derived from that entry.
 */
#include "reports/rows/EstimateColumns.h"

#include <iterator>

RowColumn DeclaredColumn(EstimateColumn Column)
{
    static const RowColumn kDeclared[] = {
#define KELMORA_ESTIMATE_COLUMN_DECLARED(name, type, width, fill, from) {u"" #name, type, width},
        KELMORA_ESTIMATE_COLUMNS(KELMORA_ESTIMATE_COLUMN_DECLARED)
            KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_ESTIMATE_COLUMN_DECLARED)
#undef KELMORA_ESTIMATE_COLUMN_DECLARED
    };
    // Stops the build if the table and the enumeration differ in length, which the unchecked index
    // below relies on.
    static_assert(std::size(kDeclared) == kEstimateColumnCount);
    return kDeclared[static_cast<std::size_t>(Column)];
}

QString EstimateColumnName(EstimateColumn Column) { return QString::fromUtf16(DeclaredColumn(Column).Name); }

int ColumnIn(const RowSet &rows, EstimateColumn Column) { return rows.Column(EstimateColumnName(Column)); }
