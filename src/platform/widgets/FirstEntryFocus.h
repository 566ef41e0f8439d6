// A screen opens with the caret in its first entry box: the first box, list or editable grid of
// its reading order (the order Enter walks, EnterMovesOn::ReadingOrder), never a button or the
// row of a tab strip, so that the clerk's first keys type into the screen and the first Enter
// presses nothing.
#pragma once

class QWidget;

namespace FirstEntryFocus {

// Installs it for every screen of the application (once; again is harmless): a dialog of the
// program shown for the first time gets the focus in its first entry (FirstEntry) unless its
// load step put the focus somewhere itself. Qt's own dialogs (message boxes, file dialogs) keep
// theirs.
void Install();
// Removes it again.
void Remove();

// The window's first entry in reading order: a box that takes typing (not a read-only one), a
// combo box, a spin box, a text area or an editable grid; failing that the first control that is
// no button (a list, a calendar). nullptr when the window has only buttons and choices.
QWidget *FirstEntry(QWidget *window);
// The same within one area of its window (a tab's page): only its shown, enabled controls; on a
// page of choices its first check box or option, never a push button; nullptr when it has none.
QWidget *FirstEntryIn(QWidget *area);

} // namespace FirstEntryFocus
