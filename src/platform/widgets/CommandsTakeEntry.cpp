#include "platform/widgets/CommandsTakeEntry.h"

#include "platform/widgets/AppEventFilter.h"
#include "platform/widgets/EntryRefusals.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTimer>

namespace {

// Whether the button belongs to another control, whose own part it is.
bool PartOfAControl(const QWidget *button)
{
    for (const QWidget *w = button->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QTabBar *>(w) || qobject_cast<const QCalendarWidget *>(w) ||
            qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
            qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The command button the event is for, or null.
QAbstractButton *CommandButton(QObject *watched)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !button->isEnabled() || !button->isVisible() || PartOfAControl(button))
        return nullptr;
    return button;
}

// Whether the event presses the button (before the button has seen it).
bool Presses(QAbstractButton *button, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // An ambiguous letter only moves the focus to the button: leaving the box reads it.
        return !static_cast<QShortcutEvent *>(event)->isAmbiguous();
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press that took the focus onto the button has left the box and read its entry already
        // (refused, the focus goes back and the button is let up): only a press that left the
        // focus where it was reads it here.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && button->focusPolicy() != Qt::NoFocus &&
               !button->hasFocus();
    case QEvent::MouseButtonRelease:
        // The release of a press whose leaving was refused, before the focus has gone back.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && button->hasFocus() && button->isDown();
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat() || !button->hasFocus() || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Select;
    }
    default: return false;
    }
}

class CommandFilter : public AppEventFilter {
public:
    using AppEventFilter::AppEventFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Shortcut && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
            return false;
        QAbstractButton *button = CommandButton(watched);
        if (!button || !Presses(button, event))
            return false;
        if (type == QEvent::Shortcut) {
            // The letter's press is over before the entry is read, as a click's is: what the
            // reading says comes after the key, and the button is pressed only when it took it.
            QTimer::singleShot(0, button, [button] {
                if (button->isEnabled() && button->isVisible() && EntryRefusals::TakeBeforeLeaving(button->window()))
                    button->animateClick();
            });
            event->accept();
            return true;
        }
        // Refused, the command does not start: the event goes no further.
        if (EntryRefusals::TakeBeforeLeaving(button->window()))
            return false;
        if (type == QEvent::MouseButtonRelease)
            button->setDown(false);
        event->accept();
        return true;
    }
};

} // namespace

namespace CommandsTakeEntry {

void Install() { AppEventFilters::Install<CommandFilter>(); }

void Remove() { AppEventFilters::Remove<CommandFilter>(); }

} // namespace CommandsTakeEntry
