// The one road of every modal window the program opens: its screens, the standard dialogs it
// opens itself (file, print) and their questions. A hook, when one is installed (tests), receives
// the window instead of showing it and gives the answer, so that a test can answer every dialog
// the program opens without a window. The print dialog lives here too: the file layer decides
// which files leave the program, and the print dialog offers no file of its own.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// Shows a window modally (exec) and returns its result code; a hook answers in its place.
int ShowModal(QDialog *dialog);

using ModalHook = std::function<int(QDialog *)>;
// Installs the hook (an empty function removes it) and returns the previous one.
ModalHook SetModalHook(ModalHook hook);

namespace PrintDialog {

// The print dialog over parent (the active window when none is given), through ShowModal: the
// machine's printers with their settings, and no file output (Qt's own "print to file" entry is
// not offered; the preview's PDF save writes files, through the checked replace). True when the
// clerk chose to print. A file name that a dialog sets on the printer all the same is taken off
// it, so that nothing prints into a file behind the program's back, and answered in *fileOutput
// ("" when printing goes to the printer): the caller writes that file through the checked
// replace, with the rules of a name the clerk chose, or writes nothing. The page set-up shows the
// orientation the printer was given (the report's layout) and offers no other.
bool Choose(QPrinter &printer, QString *fileOutput, QWidget *parent = nullptr);

} // namespace PrintDialog
