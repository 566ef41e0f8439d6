/*
 * Answers from parent links and open popups where the focus lies.
 */
#include "platform/widgets/FocusMoves.h"

#include <QApplication>
#include <QWidget>

namespace FocusMoves {

bool InPopup(const QWidget *w)
{
    if (QApplication::activePopupWidget())
        return true;
    return w && w->window() && w->window()->windowType() == Qt::Popup;
}

bool Within(const QWidget *control, const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == control)
            return true;
    return false;
}

// The null test comes first, because Within would find a missing focus widget outside the control
// and report a move.
bool LeftFor(const QWidget *control, const QWidget *now) { return now && !InPopup(now) && !Within(control, now); }

} // namespace FocusMoves
