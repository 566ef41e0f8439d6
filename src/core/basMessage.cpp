/*
 * Turns a message code and a subject into a message box, with the wording, buttons and use of the
 * answer taken from one catalogue. While a HeldMessages scope is open, notices and actions collect
 * in a shared queue and run in their order once the outermost scope is released. A question cannot
 * wait, since its caller needs the answer, so it raises an error instead. The same ShowMsg serves
 * both states, and the release goes back through it.
 */
#include "basMessage.h"

#include "core/ModalHost.h"
#include "platform/runtime/AppError.h"

#include <vector>

namespace {

struct MsgRow {
    int code;
    const char *wording; // UTF-8; nullptr for the free texts
    int style;
    bool answers; // returns the answer (else 0)
};

const int OkExcl = vbOKOnly | vbExclamation;                     // 48
const int YesNo = vbYesNo | vbQuestion;                          // 36
// 4 + 32 + 256: the second button is No, so pressing Enter at once does not confirm a deletion or
// a recalculation.
const int YesNoSecond = vbYesNo | vbQuestion | vbDefaultButton2; // 292
const int YesNoCancel = vbYesNoCancel | vbQuestion;              // 35
const int RetryCancel = vbRetryCancel | vbQuestion;              // 37

const MsgRow kCatalogue[] = {
    {101, "を入力して下さい。", OkExcl, false},
    {102, "を選択して下さい。", OkExcl, false},
    {111, "が無効です。", OkExcl, false},
    {112, "が重複しています。", OkExcl, false},
    {121, "が見つかりません。", OkExcl, false},
    {122, "がありません。", OkExcl, false},
    {123, "がオーバーフローします。", OkExcl, false},
    {124, "が設定されていません。", OkExcl, false},
    {201, "は変更されています。保存しますか？", YesNoCancel, true},
    {202, "を削除しますか？", YesNoSecond, true},
    {203, "印刷を開始しますか？", YesNo, true},
    {204, "をクリアしますか？\r\n\r\n※クリアすると現在の消費税相当額で金額を再計算します。", YesNoSecond, true},
    {205, "を実行します。よろしいですか？\r\n\r\n※実行すると現在の消費税相当額で金額を再計算します。", YesNoSecond,
     true},
    {301, "を保存した後、実行して下さい。", OkExcl, false},
    {302, "の編集を取り消します。よろしいですか？", YesNo, true},
    {901, nullptr, OkExcl, false},
    {902, nullptr, vbOKOnly | vbInformation, false},
    {904, nullptr, YesNo, true},
    {905, nullptr, YesNoSecond, true},
    {908, nullptr, RetryCancel, true},
    {909, nullptr, YesNoCancel, true},
    {991, nullptr, vbOKOnly | vbCritical, false},
    {992, nullptr, YesNo, true},
};

const MsgRow *Find(int code)
{
    for (const MsgRow &r : kCatalogue)
        if (r.code == code)
            return &r;
    return nullptr;
}

} // namespace

void CurrentErrorInfo(QString &description, long &number)
{
    description.clear();
    number = 0;
    // With no exception being handled, the outputs keep their cleared values, and message 991
    // reads " (0)".
    std::exception_ptr e = std::current_exception();
    if (!e)
        return;
    try {
        std::rethrow_exception(e);
    } catch (const AppError &err) {
        description = err.Description();
        number = err.Number();
    } catch (const std::exception &err) {
        description = QString::fromLocal8Bit(err.what());
        number = ERR_APP;
    } catch (...) {
        number = ERR_APP;
    }
}

QString GetMsgText(int code, const QString &subject)
{
    const MsgRow *row = Find(code);
    if (!row)
        return QStringLiteral("未定義ｴﾗｰ");
    // The text comes from the exception being handled; the subject is not used.
    if (code == 991) {
        QString description;
        long number = 0;
        CurrentErrorInfo(description, number);
        return description + QStringLiteral(" (") + QString::number(number) + QStringLiteral(")");
    }
    if (!row->wording)
        return subject;
    // The subject comes first: code 101 with 氏名 gives 氏名を入力して下さい。
    return subject + QString::fromUtf8(row->wording);
}

int GetMsgStyle(int code)
{
    const MsgRow *row = Find(code);
    return row ? row->style : OkExcl;
}

int ShowMsg(int code, const QString &subject) { return ShowMsg(code, subject, QString()); }

namespace {

// What waits while a maintenance task holds the database: a message or an action, in order.
struct HeldStep {
    int Code = 0;
    QString Subject, Note;
    std::function<void()> Action;
};
int gHoldDepth = 0; // the scopes open now
bool gHolding = false;
// A function-local static is built on first use, so the queue does not depend on the order of
// static initialisation.
std::vector<HeldStep> &Held()
{
    static std::vector<HeldStep> held;
    return held;
}
std::function<void(const QString &)> &HeldQuestionHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

HeldMessages::HeldMessages()
{
    // An outer scope's notices stay where they are.
    if (gHoldDepth++ == 0)
        Held().clear();
    gHolding = true;
}

HeldMessages::~HeldMessages() { Release(); }

bool HeldMessages::Active() { return gHolding; }

// Can be called before the scope ends; m_open makes the destructor's later call do nothing, so the
// depth drops once per scope. An inner scope only lowers the depth, and its notices wait for the
// outermost one.
void HeldMessages::Release()
{
    if (!m_open)
        return;
    m_open = false;
    if (--gHoldDepth > 0)
        return;
    gHoldDepth = 0;
    // Must be off before the loop, or ShowMsg would queue each notice again instead of showing it.
    gHolding = false;
    std::vector<HeldStep> steps;
    // The steps move to a local list because an action may open a new scope, which clears the
    // shared queue while this loop is still running.
    steps.swap(Held());
    for (HeldStep &step : steps) {
        try {
            if (step.Action)
                step.Action();
            else
                ShowMsg(step.Code, step.Subject, step.Note);
        } catch (...) {
            // A notice that cannot be shown keeps none of the others from being shown.
        }
    }
}

// Returns the hook that was set before, so that a caller can put it back afterwards.
std::function<void(const QString &)> SetHeldQuestionHook(std::function<void(const QString &)> hook)
{
    std::function<void(const QString &)> previous = std::move(HeldQuestionHook());
    HeldQuestionHook() = std::move(hook);
    return previous;
}

// Runs the action at once when nothing is held; otherwise it takes its place among the waiting
// notices, after those queued earlier.
void AfterHeldMessages(std::function<void()> action)
{
    if (gHolding)
        Held().push_back(HeldStep{0, QString(), QString(), std::move(action)});
    else if (action)
        action();
}

int ShowMsg(int code, const QString &subject, const QString &note)
{
    const MsgRow *row = Find(code);
    const bool question = row && row->answers;
    // The caller gets 0 immediately and goes on before the notice has been seen. A code without a
    // catalogue row counts as a notice too.
    if (gHolding && !question) {
        Held().push_back(HeldStep{code, subject, note, {}});
        return 0;
    }
    MsgBoxRequest r;
    r.Prompt = GetMsgText(code, subject);
    if (!note.isEmpty())
        r.Prompt += QStringLiteral("\n\n") + note;
    if (gHolding) {
        // The box would keep the database held until the clerk answers: refused, the caller's
        // handler rolls back and reports it once nothing is held.
        if (const auto &hook = HeldQuestionHook())
            hook(r.Prompt);
        AppError::RaiseApp(QStringLiteral("保守作業がデータベースを使用している間は確認を表示できないため、"
                                          "作業を中止しました。（") +
                           r.Prompt + QStringLiteral("）"));
    }
    r.Style = GetMsgStyle(code);
    r.MsgCode = code;
    const int answer = MsgBox(r);
    // A notice returns 0 whichever button closed it; only catalogue rows marked as answering pass
    // the button on.
    return question ? answer : 0;
}
