// The columns of the estimate documents' rows as the column table declares them (names and
// types), so that a test of a family's rows keeps by hand only what the family adds to the
// shared columns or leaves out of them: a new column fails no test on a count.
#pragma once

#include "reports/rows/EstimateColumns.h"

#include <QHash>
#include <QStringList>

namespace EstimateColumnTable {

// The columns every family's rows share, in their order.
inline QStringList Shared()
{
    QStringList out;
#define KELMORA_TEST_COLUMN_NAME(name, type, width, fill, from) out << QStringLiteral(#name);
    KELMORA_ESTIMATE_COLUMNS(KELMORA_TEST_COLUMN_NAME)
#undef KELMORA_TEST_COLUMN_NAME
    return out;
}

// The declared type of a column, shared or added (adVarWChar, adCurrency...); -1 for a name the
// table does not declare.
inline int TypeOf(const QString &name)
{
    static const QHash<QString, int> types = [] {
        QHash<QString, int> t;
#define KELMORA_TEST_COLUMN_TYPE(name, type, width, fill, from) t.insert(QStringLiteral(#name), type);
        KELMORA_ESTIMATE_COLUMNS(KELMORA_TEST_COLUMN_TYPE)
        KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_TEST_COLUMN_TYPE)
#undef KELMORA_TEST_COLUMN_TYPE
        return t;
    }();
    return types.value(name, -1);
}

// The declared width of a text column (adVarWChar), shared or added, in characters: the longest
// value its record set takes; 0 for a name the table does not declare as text.
inline int TextWidthOf(const QString &name)
{
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> t;
#define KELMORA_TEST_COLUMN_WIDTH(name, type, width, fill, from)                                                       \
    if (type == adVarWChar)                                                                                            \
        t.insert(QStringLiteral(#name), width);
        KELMORA_ESTIMATE_COLUMNS(KELMORA_TEST_COLUMN_WIDTH)
        KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_TEST_COLUMN_WIDTH)
#undef KELMORA_TEST_COLUMN_WIDTH
        return t;
    }();
    return widths.value(name, 0);
}

// Every text column (adVarWChar), shared or added, in the table's order.
inline QStringList TextColumns()
{
    QStringList out;
#define KELMORA_TEST_TEXT_COLUMN(name, type, width, fill, from)                                                        \
    if (type == adVarWChar)                                                                                            \
        out << QStringLiteral(#name);
    KELMORA_ESTIMATE_COLUMNS(KELMORA_TEST_TEXT_COLUMN)
    KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_TEST_TEXT_COLUMN)
#undef KELMORA_TEST_TEXT_COLUMN
    return out;
}

} // namespace EstimateColumnTable
