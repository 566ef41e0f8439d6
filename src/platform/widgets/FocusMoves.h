// Where the keyboard focus went, as the controls' enter and leave events need it. A control's
// own popup (the list of a combo box, a calendar, a completer's list, a context menu) takes the
// focus while it is open, and on a desktop with a window manager the focus events around it do
// not always say so by their reason: whether the user left a control is read from where the
// focus is, never from the reason alone.
#pragma once

class QWidget;

namespace FocusMoves {

// True while a popup is open, or when the widget lies in a popup window.
bool InPopup(const QWidget *w);
// True when w is the control or belongs to it: its children and the popups it owns (Qt makes
// a combo box the parent of its list's window), across window borders.
bool Within(const QWidget *control, const QWidget *w);
// True when the focus has moved from the control to another control of the program: there is a
// focus widget, it is neither inside the control nor in a popup, and no popup is open. A window
// that only lost the activation (no focus widget) is no move.
bool LeftFor(const QWidget *control, const QWidget *now);

} // namespace FocusMoves
