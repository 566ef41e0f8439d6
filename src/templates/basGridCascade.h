// The cascading choices on the estimate editors' grids: after a value to the left changed, the
// rows the price tables still offer settle the next column of a grid row, and a row picked as a
// whole (一括選択) is forgotten once the line's values are no longer its own; moving down into
// 一括選択 offers the ID of the row above.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/basControlUtil.h"

#include <QList>
#include <QString>
#include <algorithm>

// With exactly one row, the column takes that row's value and the answer is true (the caller
// goes on to the next step). Otherwise a value in the cell that is none of the rows' values
// (exact comparison of the right-trimmed text) is cleared together with the columns up to
// lastCol; the answer is false.
template <class Row>
bool SettleGridColumn(FlexGrid *grid, int row, int col, int lastCol, const QList<Row> &rows, QString Row::*field)
{
    if (rows.size() == 1) {
        grid->SetTextMatrix(row, col, rows.front().*field);
        return true;
    }
    const QString current = RTrim(grid->TextMatrix(row, col));
    if (std::none_of(rows.cbegin(), rows.cend(), [&](const Row &r) { return r.*field == current; }))
        ClearGridCells(grid, row, col, row, lastCol);
    return false;
}

// Empties the 一括選択 cell selCol of the row unless the price-table row its ID names (the
// numeric value of the cell) still meets the conditions: idTerm is "[ID] = " as the table
// writes it, conditions follow the ID (" AND ..."). store is the table's data-access class.
template <class Row, class Store>
void CheckGridPick(FlexGrid *grid, int row, int selCol, Store &store, const QString &idTerm, const QString &conditions)
{
    const QString s = RTrim(grid->TextMatrix(row, selCol));
    if (s.isEmpty())
        return;
    QList<Row> rows;
    store.GetList(rows, idTerm + CStr(Val(s)) + conditions, QStringLiteral("[ID]"));
    if (rows.isEmpty())
        grid->SetTextMatrix(row, selCol, QString());
}

// The current cell moved to (row, col): when that is the 一括選択 cell selCol of data row 2 or
// below and the row above holds an ID there, the ID is copied over the cell's text. Nothing is
// looked up until the user edits the cell.
inline void CopyPickFromRowAbove(FlexGrid *grid, int row, int col, int selCol)
{
    if (col != selCol || row < grid->FixedRows() + 1 || row >= grid->Rows())
        return;
    const QString above = grid->TextMatrix(row - 1, selCol);
    if (!above.isEmpty())
        grid->SetTextMatrix(row, selCol, above);
}
