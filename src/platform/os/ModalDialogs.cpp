#include "platform/os/ModalDialogs.h"

#include <QDialog>
#include <QPointer>

namespace ModalDialogs_detail {

ModalHook &Hook()
{
    static ModalHook hook;
    return hook;
}

} // namespace ModalDialogs_detail

int ShowModal(QDialog *dialog)
{
    if (ModalDialogs_detail::Hook())
        return ModalDialogs_detail::Hook()(dialog);
    // The window the dialog was shown over takes the keys back as it closes. The window manager
    // gives it the focus back as a rule, but a busy one can leave the focus on no window at all,
    // and then no key the clerk types reaches the program until a click: the window asks for it.
    const QPointer<QWidget> over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const int result = dialog->exec();
    if (over && over->isVisible() && !over->isActiveWindow())
        over->activateWindow();
    return result;
}

ModalHook SetModalHook(ModalHook hook) { return std::exchange(ModalDialogs_detail::Hook(), std::move(hook)); }
