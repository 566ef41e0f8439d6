// The screens' "got focus" and "validate on leaving" events. A handler runs when the control
// (or, for an editable combo box, its own line edit) takes the focus from another control of
// the program, and when the focus moves on to another control. Focus that only passes to the
// control's own popup (a drop-down list, a calendar, a completer's list, a context menu), a
// message box or another window is no move: the user has not left the box, and the return
// from there is no new entry. A control whose window closes (hides, or goes as it is destroyed)
// runs no leaving handler.
#pragma once

#include <functional>

class QWidget;

void OnGotFocus(QWidget *control, std::function<void()> handler);
void OnLostFocus(QWidget *control, std::function<void()> handler);
