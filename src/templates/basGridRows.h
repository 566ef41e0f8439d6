// Row operations of the editor grids (the row buttons ▲ ▼ 行挿入 行複写 行削除 全行削除).
//
// A grid here has one fixed caption row and a fixed column 0 with the row numbers; its data
// rows are 1 to Rows() - 1 and its data columns 1 to Cols() - 1. The grid keeps its number of
// rows: only cell texts move, so the row numbers and the back colours stay where they are. A
// cell is blank when its right-trimmed text is empty. Each operation works on the current row
// and answers whether it changed the grid; the questions and refusals go through ShowMsg.
#pragma once

#include <functional>

class FlexGrid;

// Swaps the current row with the one step rows away (1 or -1) and makes that row current.
// Nothing moves when either row is not a data row.
bool MoveGridRow(FlexGrid *grid, int step);

// Inserts an empty row at the current row; the rows below move down and the (empty) last row
// drops out. Refused with 902 "行を挿入できません。" when the last row is in use.
bool InsertGridRow(FlexGrid *grid);

// Copies the texts of the current row into the row after the last row in use, which becomes
// current (target receives its number). A blank current row copies nothing; with no free row
// left, 902 "行をコピー(張付け)できません。".
bool CopyGridRow(FlexGrid *grid, int *target = nullptr);

// Removes the current row, asking 202 "<n>行目を削除しますか？" unless it is blank; the rows
// below move up and the last row becomes empty.
bool DeleteGridRow(FlexGrid *grid);

// Empties every data row after 202 "全行を削除しますか？".
bool ClearGridRows(FlexGrid *grid);

// True when any data cell of the row is not blank.
bool GridRowUsed(const FlexGrid *grid, int row);

// The six row buttons.
enum class GridRowOp { Up, Down, Insert, Copy, Delete, ClearAll };

// Runs a row button's operation on the grid and answers whether the grid changed. When it did,
// moved (when given) receives where the texts of each row stand now: the new row number of an old
// one, or 0 for texts that are gone (a copy moves nothing; what was filed under the row it lands
// in is gone).
bool RunGridRowOp(FlexGrid *grid, GridRowOp op, std::function<int(int)> *moved = nullptr);
