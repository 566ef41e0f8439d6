/*
 * Carries out the row buttons on a grid's current row and reports how the rows were renumbered, so
 * that data filed by row number can follow. Each operation tests its conditions and asks its
 * question before painting goes off, so a refusal leaves the grid untouched. RunGridRowOp notes
 * the current and last row before it dispatches, because an operation may change the current row,
 * and builds its map from those numbers.
 */
#include "templates/basGridRows.h"

#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"

namespace {

int LastRow(const FlexGrid *grid) { return grid->Rows() - 1; }

bool IsDataRow(const FlexGrid *grid, int row) { return row >= 1 && row <= LastRow(grid); }

// Painting stays off while an operation rewrites the grid.
class NoRedraw {
public:
    explicit NoRedraw(FlexGrid *grid) : m_grid(grid) { m_grid->SetRedraw(false); }
    ~NoRedraw() { m_grid->SetRedraw(true); }
    NoRedraw(const NoRedraw &) = delete;
    NoRedraw &operator=(const NoRedraw &) = delete;

private:
    FlexGrid *m_grid;
};

void MakeCurrent(FlexGrid *grid, int row)
{
    grid->SetRow(row);
    grid->ShowCell(row, grid->Col());
}

} // namespace

bool GridRowUsed(const FlexGrid *grid, int row)
{
    for (int c = 1; c < grid->Cols(); ++c)
        if (!IsEmptyText(grid->TextMatrix(row, c)))
            return true;
    return false;
}

bool MoveGridRow(FlexGrid *grid, int step)
{
    const int c = grid->Row();
    const int t = c + step;
    if (!IsDataRow(grid, c) || !IsDataRow(grid, t))
        return false;
    NoRedraw off(grid);
    grid->SwapRows(c, t);
    MakeCurrent(grid, t);
    return true;
}

bool InsertGridRow(FlexGrid *grid)
{
    const int c = grid->Row();
    if (!IsDataRow(grid, c))
        return false;
    // The last row's texts would be lost, so it has to be blank; this also refuses an insert when
    // the current row is itself a used last row.
    if (GridRowUsed(grid, LastRow(grid))) {
        ShowMsg(902, QStringLiteral("行を挿入できません。"));
        return false;
    }
    NoRedraw off(grid);
    grid->InsertRowKeepCount(c);
    return true;
}

bool CopyGridRow(FlexGrid *grid, int *target)
{
    const int c = grid->Row();
    if (!IsDataRow(grid, c) || !GridRowUsed(grid, c))
        return false;
    int t = LastRow(grid);
    // The search runs up from the bottom, so gaps stay unfilled: with rows 1, 2 and 4 in use, t
    // stops at 4 and the copy goes to 5. It stops at c at the latest, as that row is in use.
    while (t >= 1 && !GridRowUsed(grid, t))
        --t;
    ++t;
    if (t > LastRow(grid)) {
        ShowMsg(902, QStringLiteral("行をコピー(張付け)できません。"));
        return false;
    }
    NoRedraw off(grid);
    for (int col = 1; col < grid->Cols(); ++col)
        grid->SetTextMatrix(t, col, grid->TextMatrix(c, col));
    MakeCurrent(grid, t);
    if (target)
        *target = t;
    return true;
}

bool DeleteGridRow(FlexGrid *grid)
{
    const int c = grid->Row();
    if (!IsDataRow(grid, c))
        return false;
    if (GridRowUsed(grid, c) && ShowMsg(202, QString::number(c) + QStringLiteral("行目")) != vbYes)
        return false;
    NoRedraw off(grid);
    grid->RemoveRowKeepCount(c);
    return true;
}

bool ClearGridRows(FlexGrid *grid)
{
    if (ShowMsg(202, QStringLiteral("全行")) != vbYes)
        return false;
    NoRedraw off(grid);
    grid->ClearData();
    return true;
}

bool RunGridRowOp(FlexGrid *grid, GridRowOp op, std::function<int(int)> *moved)
{
    const int c = grid->Row();
    const int last = LastRow(grid);
    bool changed = false;
    std::function<int(int)> map = [](int n) { return n; };
    switch (op) {
    case GridRowOp::Up:
    case GridRowOp::Down: {
        const int t = c + (op == GridRowOp::Up ? -1 : 1);
        changed = MoveGridRow(grid, t - c);
        map = [c, t](int n) { return n == c ? t : n == t ? c : n; };
        break;
    }
    case GridRowOp::Insert:
        changed = InsertGridRow(grid);
        // With c = 2 and last = 5, row 1 stays, 2 becomes 3, 4 becomes 5 and the blank 5 gives 0.
        map = [c, last](int n) { return n < c ? n : n + 1 > last ? 0 : n + 1; };
        break;
    case GridRowOp::Copy: {
        // The copy starts afresh: nothing that was filed under its row comes with it.
        int t = 0;
        changed = CopyGridRow(grid, &t);
        // Built after the call, since t is captured by value and known only then.
        map = [t](int n) { return n == t ? 0 : n; };
        break;
    }
    case GridRowOp::Delete:
        changed = DeleteGridRow(grid);
        // With c = 2, row 1 stays, 2 gives 0 and 3 becomes 2.
        map = [c](int n) { return n < c ? n : n == c ? 0 : n - 1; };
        break;
    case GridRowOp::ClearAll:
        changed = ClearGridRows(grid);
        map = [](int) { return 0; };
        break;
    }
    // A refused operation leaves moved as it was, so its content counts only when the answer is
    // true.
    if (changed && moved)
        *moved = std::move(map);
    return changed;
}
