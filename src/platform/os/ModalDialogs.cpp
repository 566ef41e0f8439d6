#include "platform/os/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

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

namespace {

// A report's pages keep the orientation of their layout: the print dialog's page set-up (a window
// of its own, made when the clerk opens it) shows that orientation and offers no other.
class KeepsOrientation : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                for (const char *name : {"portrait", "landscape", "reverseLandscape", "reversePortrait"})
                    if (auto *choice = child->findChild<QRadioButton *>(QLatin1String(name)))
                        choice->setEnabled(false);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool PrintDialog::Choose(QPrinter &printer, QString *fileOutput, QWidget *parent)
{
    fileOutput->clear();
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    KeepsOrientation keeps;
    dialog.installEventFilter(&keeps);
    // The dialog's field for a list of pages ("1,3-4") refuses every list typed into it (Qt 6.4
    // says "2-4 does not follow the correct syntax"), so it is not offered: the range from–to
    // chooses the pages. A list the dialog hands on all the same prints as chosen.
    for (const char *name : {"pagesRadioButton", "pagesLineEdit"})
        if (auto *field = dialog.findChild<QWidget *>(QLatin1String(name)))
            field->hide();
    if (ShowModal(&dialog) != QDialog::Accepted)
        return false;
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty()) {
        *fileOutput = printer.outputFileName();
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    return true;
}
