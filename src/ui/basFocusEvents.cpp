#include "ui/basFocusEvents.h"

#include "platform/widgets/FocusMoves.h"
#include "platform/widgets/WidgetKit.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// One per control: whether the user is in the control, and its enter and leave handlers. The
// state moves only on a real entry or departure, so that the focus events a popup causes (on a
// desktop with a window manager their reason is not always the popup's) run no handler.
class FocusTracker : public QObject {
public:
    static FocusTracker *Of(QWidget *control)
    {
        // The class has no meta-object of its own: the tracker is found by its name.
        if (QObject *t = control->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly))
            return static_cast<FocusTracker *>(t);
        return new FocusTracker(control);
    }

    std::vector<std::function<void()>> entered;
    std::vector<std::function<void()>> left;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            Enter();
        else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window taking the activation (a message box, another program) is no move.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Leave(QApplication::focusWidget());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static inline const QString kName = QStringLiteral("basFocusEvents.tracker");

    explicit FocusTracker(QWidget *control) : QObject(control), m_control(control)
    {
        setObjectName(kName);
        m_inside = control->hasFocus();
        control->installEventFilter(this);
        // The focus can pass from the control's open list straight on to another control,
        // without coming back to the control first: that is a departure too.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (m_inside && m_control && !m_control->hasFocus() && now && now->window() == m_control->window())
                Leave(now);
        });
    }

    void Enter()
    {
        if (m_inside)
            return; // back from the control's own popup or another window
        m_inside = true;
        Run(entered);
    }

    void Leave(QWidget *now)
    {
        if (!m_inside || !FocusMoves::LeftFor(m_control, now))
            return;
        m_inside = false;
        // A window that closes reads nothing as the focus leaves its control.
        if (!WidgetKit::WindowClosing(m_control))
            Run(left);
    }

    void Run(const std::vector<std::function<void()>> &list)
    {
        const std::vector<std::function<void()>> handlers = list; // a handler may add handlers
        QPointer<FocusTracker> alive(this);
        for (const auto &h : handlers) {
            if (!alive)
                return;
            if (h)
                h();
        }
    }

    QPointer<QWidget> m_control;
    bool m_inside = false;
};

} // namespace

void OnGotFocus(QWidget *control, std::function<void()> handler)
{
    if (control)
        FocusTracker::Of(control)->entered.push_back(std::move(handler));
}

void OnLostFocus(QWidget *control, std::function<void()> handler)
{
    if (control)
        FocusTracker::Of(control)->left.push_back(std::move(handler));
}
