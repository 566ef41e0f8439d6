// The Enter key as workshop clerks use it: in a single-line input box, a combo box (also from
// its open list) or a spin box, Enter first does what the box does with it (commits the value,
// chooses the entry of the open list, reports the Enter to the screen) and then moves the focus
// on to the next field in the screen's reading order; on a radio button or a check box it moves
// on as well. The reading order is the order of the screen's layouts: row by row, left to right
// and top to bottom, a block of rows (a column of a two-column form, a frame) read whole before
// the next. Enter passes over buttons (the ▼, 〒 and . . . buttons beside a box, a frame's own
// buttons): Tab reaches them, Enter goes from field to field, and only after the last field of
// the window to the window's own command buttons (反映 and its row), else back to the first
// field. On a push or tool button that has the focus Enter presses it. In an editable grid
// without an open editor Enter moves from cell to cell (along the row, then on the next row) and
// on from the grid to the next field from its last cell or from a row with nothing in it (a
// sheet, a master list's grid, to where Tab leaves it: 反映). Enter keeps its own meaning in a
// cell editor (it ends the edit), in a grid that only lists, in multi-line boxes, the calendar
// and in a window with a default button (a standard dialog's OK or Save).
#pragma once

#include <QList>

class QWidget;

namespace EnterMovesOn {

// Installs the behaviour for every window of the application (once; again is harmless).
void Install();
// Removes it again.
void Remove();

// The controls of the window that take the focus by Tab, in reading order (what Enter walks).
QList<QWidget *> ReadingOrder(QWidget *window);
// Where Enter moves on to from the control; nullptr where nothing can take the focus.
QWidget *NextField(QWidget *from);
// Called while the box handles an Enter (a refused entry): that Enter leaves the focus in the
// box instead of moving on. Outside an Enter it has no effect.
void StayInBox(QWidget *box);

} // namespace EnterMovesOn
