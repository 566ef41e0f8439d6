// The Enter key as workshop clerks use it: in a single-line input box, a combo box (also from
// its open list) or a spin box, Enter first does what the box does with it (commits the value,
// chooses the entry of the open list, reports the Enter to the screen) and then moves the focus
// on to the next control in tab order, as Tab does. Enter keeps its own meaning in grids and
// their cell editors, multi-line boxes, the calendar, on buttons and in a window with a default
// button (a standard dialog's OK or Save).
#pragma once

namespace EnterMovesOn {

// Installs the behaviour for every window of the application (once; again is harmless).
void Install();
// Removes it again.
void Remove();

} // namespace EnterMovesOn
