// The message catalogue: every catalogued message box of the program goes through ShowMsg.
// 1xx validation messages, 201-205 and 302 confirmations, 301 a warning, 901 an error text,
// 902 information, 904/905/908/909/992 free questions, 991 the current error.
#pragma once

#include "core/ModalHost.h" // the answers vbYes, vbNo, vbCancel, vbRetry and the style numbers

#include <QString>
#include <exception>
#include <functional>

// The message of the code: the subject followed by the code's wording, the subject alone for
// the free texts, "未定義ｴﾗｰ" for a code outside the catalogue. Shows nothing.
QString GetMsgText(int code, const QString &subject = QString());

// The message-box style of the code (icon + buttons + default button).
int GetMsgStyle(int code);

// Shows the message in a modal box titled with the program's title. Returns the answer
// (Yes 6, No 7, Cancel 2, Retry 4) for the questions and 0 for the boxes with OK only.
int ShowMsg(int code, const QString &subject = QString());
// The same message with a note on the lines below its wording (none when the note is empty).
int ShowMsg(int code, const QString &subject, const QString &note);

// While a maintenance task holds the database (its mark made, its write transaction open), no
// message box is put up: a box left open by the clerk would keep every other workstation from
// saving. Inside the scope, ShowMsg of a notice (a code without an answer, ShowError among them)
// and the actions given to AfterHeldMessages (opening a log) wait, in the order they came, until
// the scope is released once the caller has committed or rolled back. A question cannot wait for
// the answer it needs: it is asked before the scope begins, and one asked inside is refused (the
// program's error is raised, nothing is shown; the hook below is told first). A scope begun
// inside another adds to what the outer one holds: its release shows nothing while the outer
// scope still holds the database.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages(); // releases what is still held
    HeldMessages(const HeldMessages &) = delete;
    HeldMessages &operator=(const HeldMessages &) = delete;
    // Ends the scope. The outermost one shows the held messages and runs the held actions, in
    // order; nothing is held then.
    void Release();
    // Whether a scope holds the messages now.
    static bool Active();

private:
    bool m_open = true;
};

// Told of every question asked inside a held scope (its whole text) before it is refused; the
// tests install one that fails the running test. Returns the previous hook.
std::function<void(const QString &prompt)> SetHeldQuestionHook(std::function<void(const QString &prompt)> hook);

// Runs the action after the held messages are shown (at once when no scope holds them).
void AfterHeldMessages(std::function<void()> action);

// The error that the caller's handler is handling (inside a catch block): its description and
// number; "" and 0 when there is none. Code 991 shows it.
void CurrentErrorInfo(QString &description, long &number);
