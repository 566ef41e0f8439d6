// Answers the program's message boxes, modal screens, file dialogs and desktop "open" calls in
// tests, without a window. Expectations are met in the order they were queued; a box, screen or
// dialog that no expectation waits for fails the running test (with its text) and gets the
// default answer (a screen: Rejected; a file dialog: cancel). Expectations still waiting when the
// object goes (or at Verify) fail the test too, and so does a question the program asks while a
// maintenance task holds the database (which the program refuses).
#pragma once

#include "core/ModalHost.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

class MessageExpectations {
public:
    // Installs the hooks (the previous ones come back when the object goes).
    MessageExpectations();
    ~MessageExpectations();
    MessageExpectations(const MessageExpectations &) = delete;
    MessageExpectations &operator=(const MessageExpectations &) = delete;

    // A catalogued message (ShowMsg) of the code, answered with answer (0: the default button).
    // A non-empty text must equal the whole message.
    MessageExpectations &ExpectMsg(int code, const QString &text = QString(), int answer = 0);
    // The same; whileShown runs while the box would be up (another workstation at work meanwhile).
    MessageExpectations &ExpectMsgWhile(int code, const QString &text, std::function<void()> whileShown);
    // A message box whose text is exactly text (from ShowMsg or a box of its own).
    MessageExpectations &ExpectBox(const QString &text, int answer = 0);
    // A modal screen; objectName, when given, must match. The handler gets the screen before it
    // would be shown, may drive it, and returns the result code (QDialog::Accepted/Rejected).
    MessageExpectations &ExpectModal(const QString &objectName, std::function<int(QDialog *)> handler);
    // A file dialog, answered with the path ("" cancels). check, when given, looks at the request.
    MessageExpectations &ExpectFileDialog(const QString &answer,
                                          std::function<void(const FileDialogRequest &)> check = {});

    // Every message box shown so far (expected or not), in order.
    const QList<MsgBoxRequest> &Shown() const { return m_shown; }
    // Saves the last box shown as the program would have shown it, a PNG under build/artifacts.
    void SaveLastPng(const QString &fileName) const;
    // Files handed to the desktop to open.
    const QStringList &OpenedFiles() const { return m_opened; }
    // Fails the test for every expectation still waiting, and forgets them.
    void Verify();
    bool AllMet() const { return m_queue.empty(); }

private:
    struct Expectation {
        enum Kind { Msg, Box, Modal, File } kind;
        explicit Expectation(Kind k) : kind(k) {}
        int code = -1;
        QString text;
        int answer = 0;
        std::function<int(QDialog *)> modal;
        std::function<void(const FileDialogRequest &)> fileCheck;
        std::function<void()> whileShown;
        QString Describe() const;
    };

    int OnMsgBox(const MsgBoxRequest &r);
    int OnModal(QDialog *dlg);
    QString OnFileDialog(const FileDialogRequest &r);

    std::deque<Expectation> m_queue;
    QList<MsgBoxRequest> m_shown;
    QStringList m_opened;
    MsgBoxHook m_prevMsg;
    ModalHook m_prevModal;
    FileDialogHook m_prevFile;
    DesktopOpenHook m_prevOpen;
    std::function<void(const QString &)> m_prevHeldQuestion;
};
