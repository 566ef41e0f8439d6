/*
 * Carries one flag from the focusing press to the release, where the text is selected.
 */
#include "ClickSelects.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>

bool ClickSelects::Entered(const QFocusEvent *e, bool selects)
{
    // The focus event tells no button, so the application's current button state is asked.
    m_pending = selects && e->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    return m_pending;
}

void ClickSelects::Released(QLineEdit *box, const QMouseEvent *e)
{
    if (!m_pending || e->button() != Qt::LeftButton)
        return;
    m_pending = false;
    if (!box->hasSelectedText())
        box->selectAll();
}
