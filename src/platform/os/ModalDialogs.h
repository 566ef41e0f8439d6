// The one road of every modal window the program opens: its screens, the standard dialogs it
// opens itself (file, print) and their questions. A hook, when one is installed (tests), receives
// the window instead of showing it and gives the answer, so that a test can answer every dialog
// the program opens without a window.
#pragma once

#include <functional>

class QDialog;

// Shows a window modally (exec) and returns its result code; a hook answers in its place.
int ShowModal(QDialog *dialog);

using ModalHook = std::function<int(QDialog *)>;
// Installs the hook (an empty function removes it) and returns the previous one.
ModalHook SetModalHook(ModalHook hook);
