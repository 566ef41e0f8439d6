/*
 * Stands in for the user by hooking the places where the program would show a box, screen or file
 * dialog. The Expect calls fill one queue shared by all kinds, and each hook compares what the
 * program shows with the front entry alone. A match removes the entry and gives its answer; a
 * mismatch fails the test and leaves the entry waiting. Desktop opens are just recorded and need
 * no expectation.
 */
#include "support/app/MessageExpectations.h"

#include "core/basMessage.h"
#include "support/TempProgramFolder.h"

#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

// text has a different meaning for each kind: the message, the screen's object name, or the path a
// file dialog returns.
QString MessageExpectations::Expectation::Describe() const
{
    switch (kind) {
    case Msg: return QStringLiteral("message %1 \"%2\"").arg(code).arg(text);
    case Box: return QStringLiteral("message box \"%1\"").arg(text);
    case Modal: return QStringLiteral("modal screen %1").arg(text);
    case File: return QStringLiteral("file dialog (answer \"%1\")").arg(text);
    }
    return QString();
}

// The hooks hold this object's address, so it must stay alive while they are installed; the
// destructor takes them out.
MessageExpectations::MessageExpectations()
{
    m_prevMsg = SetMsgBoxHook([this](const MsgBoxRequest &r) { return OnMsgBox(r); });
    m_prevModal = SetModalHook([this](QDialog *d) { return OnModal(d); });
    m_prevFile = SetFileDialogHook([this](const FileDialogRequest &r) { return OnFileDialog(r); });
    m_prevOpen = SetDesktopOpenHook([this](const QString &path) { m_opened << path; });
    // A question while a maintenance task holds the database is the program's fault, whatever
    // the test expected.
    m_prevHeldQuestion = SetHeldQuestionHook([](const QString &prompt) {
        ADD_FAILURE() << "a question asked while the database is held: " << prompt.toStdString();
    });
}

// When two of these objects are nested, the inner one must go first, since each puts back the
// hooks it found.
MessageExpectations::~MessageExpectations()
{
    Verify();
    SetMsgBoxHook(m_prevMsg);
    SetModalHook(m_prevModal);
    SetFileDialogHook(m_prevFile);
    SetDesktopOpenHook(m_prevOpen);
    SetHeldQuestionHook(m_prevHeldQuestion);
}

MessageExpectations &MessageExpectations::ExpectMsg(int code, const QString &text, int answer)
{
    Expectation e{Expectation::Msg};
    e.code = code;
    e.text = text;
    e.answer = answer;
    m_queue.push_back(std::move(e));
    return *this;
}

// Queues the message first, then completes the entry just added at the back.
MessageExpectations &MessageExpectations::ExpectMsgWhile(int code, const QString &text,
                                                         std::function<void()> whileShown)
{
    ExpectMsg(code, text);
    m_queue.back().whileShown = std::move(whileShown);
    return *this;
}

// Leaves the code unchecked. The text must not be empty: an empty one matches a catalogued
// message, but no box.
MessageExpectations &MessageExpectations::ExpectBox(const QString &text, int answer)
{
    Expectation e{Expectation::Box};
    e.text = text;
    e.answer = answer;
    m_queue.push_back(std::move(e));
    return *this;
}

MessageExpectations &MessageExpectations::ExpectModal(const QString &objectName, std::function<int(QDialog *)> handler)
{
    Expectation e{Expectation::Modal};
    e.text = objectName;
    e.modal = std::move(handler);
    m_queue.push_back(std::move(e));
    return *this;
}

MessageExpectations &MessageExpectations::ExpectFileDialog(const QString &answer,
                                                           std::function<void(const FileDialogRequest &)> check)
{
    Expectation e{Expectation::File};
    e.text = answer;
    e.fileCheck = std::move(check);
    m_queue.push_back(std::move(e));
    return *this;
}

// Clearing the queue keeps the destructor from reporting the same entries again.
void MessageExpectations::Verify()
{
    for (const Expectation &e : m_queue)
        ADD_FAILURE() << "expected but not shown: " << e.Describe().toStdString();
    m_queue.clear();
}

int MessageExpectations::OnMsgBox(const MsgBoxRequest &r)
{
    // Recorded before matching, so Shown() and SaveLastPng also cover unexpected boxes.
    m_shown << r;
    if (!m_queue.empty()) {
        const Expectation &e = m_queue.front();
        const bool kindOk = e.kind == Expectation::Msg || e.kind == Expectation::Box;
        const bool codeOk = e.kind != Expectation::Msg || e.code == r.MsgCode;
        const bool textOk = e.text.isEmpty() ? e.kind == Expectation::Msg : e.text == r.Prompt;
        if (kindOk && codeOk && textOk) {
            const int answer = e.answer != 0 ? e.answer : r.DefaultAnswer();
            // Copied because e refers into the queue and is gone after pop_front. Running it after
            // the removal lets boxes it causes meet the next expectations.
            const std::function<void()> whileShown = e.whileShown;
            m_queue.pop_front();
            if (whileShown)
                whileShown();
            return answer;
        }
        ADD_FAILURE() << "message box (code " << r.MsgCode << ") \"" << r.Prompt.toStdString()
                      << "\" shown while waiting for " << e.Describe().toStdString();
        return r.DefaultAnswer();
    }
    ADD_FAILURE() << "unexpected message box (code " << r.MsgCode << "): \"" << r.Prompt.toStdString() << "\"";
    return r.DefaultAnswer();
}

int MessageExpectations::OnModal(QDialog *dlg)
{
    const QString name = dlg ? dlg->objectName() : QString();
    if (!m_queue.empty() && m_queue.front().kind == Expectation::Modal &&
        (m_queue.front().text.isEmpty() || m_queue.front().text == name)) {
        // Taken out before the call, so that a box or screen the handler brings up is matched
        // against the next entry. An empty handler answers Rejected.
        auto handler = std::move(m_queue.front().modal);
        m_queue.pop_front();
        return handler ? handler(dlg) : int(QDialog::Rejected);
    }
    ADD_FAILURE() << "unexpected modal screen \"" << name.toStdString() << "\""
                  << (m_queue.empty() ? std::string()
                                      : " while waiting for " + m_queue.front().Describe().toStdString());
    return QDialog::Rejected;
}

// The entry is removed before its check runs, and the returned path is not tested for existence.
QString MessageExpectations::OnFileDialog(const FileDialogRequest &r)
{
    if (!m_queue.empty() && m_queue.front().kind == Expectation::File) {
        Expectation e = std::move(m_queue.front());
        m_queue.pop_front();
        if (e.fileCheck)
            e.fileCheck(r);
        return e.text;
    }
    ADD_FAILURE() << "unexpected file dialog \"" << r.Title.toStdString() << "\"";
    return QString();
}

// Builds the box anew from the last request, as no real one was shown. With none recorded, the
// assertion fails the test and leaves this method, not the test body.
void MessageExpectations::SaveLastPng(const QString &fileName) const
{
    ASSERT_FALSE(m_shown.isEmpty()) << "no message box to save";
    QMessageBox box;
    SetUpMessageBox(box, m_shown.last());
    box.show();
    EXPECT_TRUE(box.grab().save(ArtifactPath(fileName))) << fileName.toStdString();
}
