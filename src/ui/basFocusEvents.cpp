#include "ui/basFocusEvents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {

class FocusFilter : public QObject {
public:
    FocusFilter(QWidget *control, QEvent::Type type, std::function<void()> handler)
        : QObject(control), m_type(type), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type && m_handler) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_handler();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

} // namespace

void OnGotFocus(QWidget *control, std::function<void()> handler)
{
    if (control)
        new FocusFilter(control, QEvent::FocusIn, std::move(handler));
}

void OnLostFocus(QWidget *control, std::function<void()> handler)
{
    if (control)
        new FocusFilter(control, QEvent::FocusOut, std::move(handler));
}
