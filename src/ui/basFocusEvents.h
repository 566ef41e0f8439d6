// The screens' "got focus" and "validate on leaving" events. A handler runs when the control
// (or, for an editable combo box, its own line edit) takes the focus from another control of
// the program, and when the focus moves on to another control. Focus that only passes to a
// drop-down list, a message box or another window is no move: the user has not left the box.
#pragma once

#include <functional>

class QWidget;

void OnGotFocus(QWidget *control, std::function<void()> handler);
void OnLostFocus(QWidget *control, std::function<void()> handler);
