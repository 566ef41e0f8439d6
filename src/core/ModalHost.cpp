#include "ModalHost.h"

#include "platform/os/AppInfo.h"
#include "platform/os/FileDialogs.h"
#include "platform/runtime/AppError.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QPushButton>
#include <QUrl>

namespace {
MsgBoxHook &msgHook()
{
    static MsgBoxHook h;
    return h;
}
FileDialogHook &fileHook()
{
    static FileDialogHook h;
    return h;
}
DesktopOpenHook &openHook()
{
    static DesktopOpenHook h;
    return h;
}

// The answers of each button set, in button order.
QList<int> AnswersOf(int buttons)
{
    switch (buttons) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

QString ButtonText(int answer)
{
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("キャンセル");
    case vbAbort: return QStringLiteral("中止(&A)");
    case vbRetry: return QStringLiteral("再試行(&R)");
    case vbIgnore: return QStringLiteral("無視(&I)");
    case vbYes: return QStringLiteral("はい(&Y)");
    case vbNo: return QStringLiteral("いいえ(&N)");
    }
    return QString();
}

QMessageBox::ButtonRole RoleOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::AcceptRole;
    case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    case vbRetry: return QMessageBox::AcceptRole;
    case vbIgnore: return QMessageBox::AcceptRole;
    default: return QMessageBox::RejectRole;
    }
}

// "a|*.a|b|*.b|" -> ["a (*.a)" ...]; entries whose text already names the pattern keep it.
QStringList QtFilters(const QString &filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString named = QStringLiteral("(") + pattern + QStringLiteral(")");
        out << (text.endsWith(named) ? text : text + QLatin1Char(' ') + named);
    }
    return out;
}
} // namespace

int MsgBoxRequest::DefaultAnswer() const
{
    const QList<int> answers = AnswersOf(Buttons());
    int index = DefaultButton() / 256;
    if (index < 0 || index >= answers.size())
        index = 0;
    return answers[index];
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    MsgBoxRequest r;
    r.Prompt = prompt;
    r.Style = style;
    r.Title = title;
    return MsgBox(r);
}

namespace {
// Where a line that is too wide may go on on the next one: after a blank, a path separator or a
// Japanese punctuation mark, so that a file name breaks between its folders and a sentence after
// its 「、」.
bool LineMayBreakAfter(QChar c)
{
    static const QString after = QStringLiteral(" 　/\\、。，．」』）】〕,)]");
    return after.contains(c);
}

// The line cut into lines no wider than room: each as long as fits, broken after the last place
// LineMayBreakAfter allows in its second half, else between any two characters (never inside one).
QStringList WrapLine(const QString &line, const QFontMetrics &metrics, int room)
{
    QStringList out;
    QString rest = line;
    while (metrics.horizontalAdvance(rest) > room) {
        QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, rest);
        qsizetype fits = 0;   // the longest start of rest that fits
        qsizetype broken = 0; // where it may break
        for (qsizetype at = chars.toNextBoundary(); at > 0; at = chars.toNextBoundary()) {
            const int width = metrics.horizontalAdvance(rest.left(at));
            if (width > room)
                break;
            fits = at;
            if (LineMayBreakAfter(rest.at(at - 1)) && width * 2 > room)
                broken = at;
        }
        if (fits == 0) // not even one character fits: it goes alone
            fits = std::max<qsizetype>(1, chars.toNextBoundary());
        const qsizetype cut = broken > 0 ? broken : fits;
        out << rest.left(cut);
        rest = rest.mid(cut);
    }
    out << rest;
    return out;
}

// The room the box gives its text: the box is never wider than the screen less 480 px (1,000 px at
// most; the whole screen where it is 1,024 px or less), and the icon and the margins take their
// part of that.
int TextRoom(QMessageBox &box, const QLabel *label)
{
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int width = screen ? screen->availableGeometry().width() : 800;
    const int boxWidth = width <= 1024 ? width : std::min(width - 480, 1000);
    int besides = 0;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        const int spacing = grid->horizontalSpacing() >= 0
                                ? grid->horizontalSpacing()
                                : box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box);
        besides = margins.left() + margins.right() + std::max(0, spacing);
    }
    if (const auto *icon = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
        besides += icon->sizeHint().width();
    const QMargins own = label->contentsMargins();
    return std::max(200, boxWidth - besides - own.left() - own.right() - 2 * label->margin() -
                             QFontMetrics(label->font()).averageCharWidth());
}

// The box wraps a line longer than half the screen (500 px at most) wherever it likes, which in
// Japanese text without blanks cuts a word (「下さ」「い。」), and a line it cannot break (a long
// file name) runs past its edge: a line that fits the box keeps its width, and a longer one is
// wrapped here, within the box's room on the screen, so that every line, a file's name and the
// cause after it, is read whole.
void KeepLinesWhole(QMessageBox &box, const QString &text)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    const int room = TextRoom(box, label);
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << WrapLine(line, metrics, room);
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const QString wrapped = lines.join(QLatin1Char('\n'));
    if (wrapped != text)
        box.setText(wrapped);
    if (widest > 0)
        label->setMinimumWidth(widest + metrics.averageCharWidth());
}
} // namespace

QList<int> SetUpMessageBox(QMessageBox &box, const MsgBoxRequest &request, QList<QPushButton *> *added)
{
    MsgBoxRequest r = request;
    if (r.Title.isEmpty())
        r.Title = AppInfo::Title();
    box.setWindowTitle(r.Title);
    const QString text = QString(r.Prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // As written: a name or a file's name in a message is never read as markup ("<b>" would vanish
    // and take the line breaks with it).
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (r.Icon()) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const QList<int> answers = AnswersOf(r.Buttons());
    QList<QPushButton *> buttons;
    for (int a : answers)
        buttons << box.addButton(ButtonText(a), RoleOf(a));
    const int def = answers.indexOf(r.DefaultAnswer());
    box.setDefaultButton(buttons.value(def, buttons.first()));
    // Escape answers Cancel where there is one, else the only button.
    const int cancel = answers.indexOf(vbCancel);
    if (cancel >= 0)
        box.setEscapeButton(buttons[cancel]);
    else if (answers.size() == 1)
        box.setEscapeButton(buttons.first());
    // Once the icon is there, whose room it takes.
    KeepLinesWhole(box, text);
    if (added)
        *added = buttons;
    return answers;
}

int MsgBox(const MsgBoxRequest &request)
{
    MsgBoxRequest r = request;
    if (r.Title.isEmpty())
        r.Title = AppInfo::Title();
    if (msgHook())
        return msgHook()(r);

    QMessageBox box(QApplication::activeWindow());
    QList<QPushButton *> buttons;
    const QList<int> answers = SetUpMessageBox(box, r, &buttons);
    const int cancel = answers.indexOf(vbCancel);
    ShowModal(&box);
    const int pressed = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    if (pressed < 0)
        return cancel >= 0 ? vbCancel : answers.first();
    return answers[pressed];
}

namespace {
QString KindOf(const FileDialogRequest &request) { return request.Kind.isEmpty() ? request.Title : request.Kind; }

// The pattern of a filter in the Windows form ("text|pattern|..."), by index from 1.
QString FilterPattern(const QString &filter, int index)
{
    return filter.split(QLatin1Char('|')).value(2 * (index - 1) + 1);
}

struct FileDialogAnswer {
    QString Path;        // "" for a cancel
    int FilterIndex = 1; // the filter chosen, from 1
};

FileDialogAnswer RunFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    // A hook answers the path; the filter is the one the request chose.
    if (fileHook())
        return {fileHook()(request), request.FilterIndex};

    const std::unique_ptr<QFileDialog> made =
        FileDialogs::NewDialog(parent ? parent : QApplication::activeWindow(), request.Title);
    QFileDialog &dlg = *made;
    dlg.setAcceptMode(request.DialogMode == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                    : QFileDialog::AcceptOpen);
    switch (request.DialogMode) {
    case FileDialogRequest::Save: dlg.setFileMode(QFileDialog::AnyFile); break;
    case FileDialogRequest::Open: dlg.setFileMode(QFileDialog::ExistingFile); break;
    case FileDialogRequest::Directory:
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!request.ConfirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = QtFilters(request.Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const QString chosen = filters.value(request.FilterIndex - 1, filters.first());
        dlg.selectNameFilter(chosen);
        // A name typed without an extension takes the chosen filter's inside the dialog, so
        // that the dialog asks before replacing the file of that name.
        if (request.DialogMode == FileDialogRequest::Save) {
            dlg.setDefaultSuffix(FileDialogs::FilterSuffix(chosen));
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString &filter) {
                dlg.setDefaultSuffix(FileDialogs::FilterSuffix(filter));
            });
        }
    }
    dlg.setDirectory(FileDialogs::StartFolder(KindOf(request), request.Folder));
    if (!request.FileName.isEmpty())
        dlg.selectFile(request.FileName);
    if (ShowModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return {dlg.selectedFiles().first(), int(filters.indexOf(dlg.selectedNameFilter())) + 1};
}

// The save dialog's answer with the chosen filter's extension when the name was typed without
// one. The dialog asked about replacing the name it was given; a file of the completed name is
// asked about here, and a No opens the dialog again on that name.
QString RunSaveDialog(const FileDialogRequest &request, QWidget *parent)
{
    FileDialogRequest again = request;
    for (;;) {
        const FileDialogAnswer answer = RunFileDialog(again, parent);
        if (answer.Path.isEmpty())
            return QString();
        const QString path = FileDialogs::WithFilterSuffix(
            answer.Path, FilterPattern(request.Filter, answer.FilterIndex > 0 ? answer.FilterIndex : 1));
        if (path == answer.Path || !request.ConfirmOverwrite || !QFileInfo::exists(path))
            return path;
        if (MsgBox(FileDialogs::ReplaceQuestion(path), vbYesNo | vbExclamation | vbDefaultButton2) == vbYes)
            return path;
        const QFileInfo file(path);
        again.Folder = file.absolutePath();
        again.FileName = file.fileName();
        again.FilterIndex = answer.FilterIndex;
    }
}
} // namespace

QString ShowFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    const QString chosen = request.DialogMode == FileDialogRequest::Save ? RunSaveDialog(request, parent)
                                                                         : RunFileDialog(request, parent).Path;
    if (request.DialogMode == FileDialogRequest::Directory)
        FileDialogs::RememberFolder(KindOf(request), chosen);
    else
        FileDialogs::RememberFile(KindOf(request), chosen);
    if (chosen.isEmpty() && request.CancelError)
        AppError::Raise(ERR_CANCEL, AppError::PlatformDescription(ERR_CANCEL));
    return chosen;
}

void DesktopOpen(const QString &path)
{
    if (openHook()) {
        openHook()(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

MsgBoxHook SetMsgBoxHook(MsgBoxHook hook) { return std::exchange(msgHook(), std::move(hook)); }

FileDialogHook SetFileDialogHook(FileDialogHook hook) { return std::exchange(fileHook(), std::move(hook)); }

DesktopOpenHook SetDesktopOpenHook(DesktopOpenHook hook) { return std::exchange(openHook(), std::move(hook)); }
