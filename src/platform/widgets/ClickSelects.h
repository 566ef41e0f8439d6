// How a box selects its text when the clerk clicks into it, as entering it by Tab does.
#pragma once

class QFocusEvent;
class QLineEdit;
class QMouseEvent;

// Entered by a press of the left button, the box selects its text once the click ends, never while
// the button is down: the release would make the box's text the X selection in place of what the
// clerk selected elsewhere, and the next middle click would put the box's own text in.
class ClickSelects {
public:
    // From the box's focusInEvent: whether the box (where it selects on a click at all) was entered
    // by a press of the left button, its text to be selected as the click ends.
    bool Entered(const QFocusEvent *e, bool selects = true);
    // From its focusOutEvent.
    void Left() { m_pending = false; }
    // From its mouseReleaseEvent: the click that entered the box ends, and the text is selected (a
    // part the clerk selected by dragging stays as chosen).
    void Released(QLineEdit *box, const QMouseEvent *e);

private:
    bool m_pending = false;
};
