#include "platform/os/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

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
    return dialog->exec();
}

ModalHook SetModalHook(ModalHook hook) { return std::exchange(ModalDialogs_detail::Hook(), std::move(hook)); }

bool PrintDialog::Choose(QPrinter &printer, QString *fileOutput, QWidget *parent)
{
    fileOutput->clear();
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (ShowModal(&dialog) != QDialog::Accepted)
        return false;
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty()) {
        *fileOutput = printer.outputFileName();
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
    }
    return true;
}
