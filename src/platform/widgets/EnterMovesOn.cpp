#include "platform/widgets/EnterMovesOn.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

// A window whose default button answers Enter (a standard dialog's OK, Open or Save).
bool HasDefaultButton(const QWidget *window)
{
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (const QPushButton *b : buttons)
        if (b->isDefault() && b->isVisible() && b->isEnabled())
            return true;
    return false;
}

// A single-line box that moves on, not one that lives inside a grid, a list or the calendar.
bool IsSingleLineBox(const QWidget *w)
{
    if (!qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w) &&
        !qobject_cast<const QAbstractSpinBox *>(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QCalendarWidget *>(p))
            return false;
        if (p->isWindow())
            break;
    }
    return !HasDefaultButton(w->window());
}

// The box that an Enter pressed in w moves on from: the box itself, or the combo box whose open
// list w is; nullptr where Enter keeps its own meaning.
QWidget *MovingBox(QWidget *w)
{
    if (IsSingleLineBox(w))
        return w;
    if (qobject_cast<QAbstractItemView *>(w) && w->window()->windowType() == Qt::Popup) {
        auto *combo = qobject_cast<QComboBox *>(w->window()->parentWidget());
        if (combo && combo->view() == w && IsSingleLineBox(combo))
            return combo;
    }
    return nullptr;
}

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_sending.contains(event))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target)
            return false;
        QPointer<QWidget> box = MovingBox(target);
        if (!box)
            return false;
        // The box's own handling first, as the key would have reached it.
        m_sending.append(event);
        QCoreApplication::sendEvent(target, event);
        m_sending.removeOne(event);
        if (box && box->hasFocus() && box->isEnabled() && !QApplication::activePopupWidget()) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &tab);
        }
        return true;
    }

private:
    QList<QEvent *> m_sending;
};

QPointer<EnterFilter> &Filter()
{
    static QPointer<EnterFilter> filter;
    return filter;
}

} // namespace

namespace EnterMovesOn {

void Install()
{
    if (Filter() || !qApp)
        return;
    Filter() = new EnterFilter(qApp);
    qApp->installEventFilter(Filter());
}

void Remove() { delete Filter().data(); }

} // namespace EnterMovesOn
