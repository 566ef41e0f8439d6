// The one road of every message box, modal screen, file dialog and desktop "open" of the
// program. Each has a hook: when a hook is installed (tests), it receives the call instead of
// a real window and gives the answer. Modal screens go through ShowModal, which the file layer
// holds (platform/os/ModalDialogs.h), so that the dialogs of the layers below (the preview's
// PDF save and print dialog) take the same road.
#pragma once

#include "platform/os/ModalDialogs.h"

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QMessageBox;
class QPushButton;
class QWidget;

// Message-box style numbers and answers, as the message catalogue speaks of them.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

struct MsgBoxRequest {
    QString Prompt;
    QString Title;    // the program's title when the caller gives none
    int Style = 0;    // buttons + icon + default button
    int MsgCode = -1; // the catalogue code when the box comes from ShowMsg, else -1

    int Buttons() const { return Style & 0x0F; }
    int Icon() const { return Style & 0xF0; }
    int DefaultButton() const { return Style & 0xF00; }
    // The answer the default button gives (vbOK, vbYes, vbNo, vbRetry, ...).
    int DefaultAnswer() const;
};

// Shows a modal message box and returns the answer (vbOK, vbCancel, vbYes, vbNo, vbRetry, ...).
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());
int MsgBox(const MsgBoxRequest &request);
// Fills the box as MsgBox shows it (title, text, icon, buttons, default and escape button) and
// answers the answers of its buttons in the order added (the buttons themselves into added).
QList<int> SetUpMessageBox(QMessageBox &box, const MsgBoxRequest &request, QList<QPushButton *> *added = nullptr);

// A file dialog. Filter in the Windows form "text|pattern|text|pattern"; FilterIndex from 1.
// Directory chooses an existing folder (Title is its prompt; Filter and FileName play no part).
struct FileDialogRequest {
    enum Mode { Save, Open, Directory };
    Mode DialogMode = Save;
    QString Title;
    // The kind of file the dialog is for: the dialog starts in the folder last used for the
    // kind when Folder is empty or missing, else in the user's home. "" counts the Title.
    QString Kind;
    QString Folder;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;
    bool ConfirmOverwrite = true;
    // A cancel raises AppError 32755 instead of answering "".
    bool CancelError = false;
};
// The chosen file's (or folder's) full path; "" when the user cancelled (or AppError 32755 with CancelError).
// A hook answers the path, "" for a cancel.
QString ShowFileDialog(const FileDialogRequest &request, QWidget *parent = nullptr);

// Opens a file with the program the desktop associates with it; errors are ignored.
void DesktopOpen(const QString &path);

// ---- hooks ----
using MsgBoxHook = std::function<int(const MsgBoxRequest &)>;
using FileDialogHook = std::function<QString(const FileDialogRequest &)>;
using DesktopOpenHook = std::function<void(const QString &)>;

// Each setter installs a hook (an empty function removes it) and returns the previous one.
MsgBoxHook SetMsgBoxHook(MsgBoxHook hook);
FileDialogHook SetFileDialogHook(FileDialogHook hook);
DesktopOpenHook SetDesktopOpenHook(DesktopOpenHook hook);
