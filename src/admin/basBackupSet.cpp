#include "admin/basBackupSet.h"

#include "core/DatabaseSession.h"
#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/db/DatabaseFile.h"
#include "platform/os/AppInfo.h"
#include "platform/os/TextFile.h"
#include "platform/runtime/AppError.h"

#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basScreenKit.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace BackupSet {

QString FileName(const QString &stamp, const QString &extension)
{
    return QStringLiteral("Kelmora") + stamp + extension;
}

void Warn(const QString &text)
{
    MsgBox(text, vbOKOnly | vbExclamation, AppInfo::Title());
}

bool Ask(const QString &text)
{
    return MsgBox(text, vbOKCancel | vbQuestion, AppInfo::Title()) == vbOK;
}

void Inform(const QString &text)
{
    MsgBox(text, vbOKOnly | vbInformation, AppInfo::Title());
}

QString Lines(const QString &first, const QString &second)
{
    return first + QStringLiteral("\r\n") + second;
}

QHBoxLayout *MakeFolderRow(QWidget *parent, QLabel *&caption, ImText *&box, QPushButton *&browse)
{
    caption = new QLabel(QStringLiteral("バックアップ先："), parent);
    caption->setObjectName(QStringLiteral("lblFixed"));
    caption->setProperty("Index", 3);
    box = MakeImText(parent, QStringLiteral("txtDir"), 0, ImeMode::NoControl);
    box->setMinimumWidth(WidgetKit::TwipsToPx(5400));
    browse = new QPushButton(QStringLiteral(". . ."), parent);
    browse->setObjectName(QStringLiteral("cbShowFiler"));
    browse->setAutoDefault(false);
    browse->setFixedWidth(WidgetKit::TwipsToPx(500));
    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(box, 1);
    row->addWidget(browse);
    return row;
}

QString BrowseFolder(QWidget *parent, const QString &start)
{
    FileDialogRequest request;
    request.DialogMode = FileDialogRequest::Directory;
    request.Title = QStringLiteral("バックアップ先を選択してください。");
    request.Folder = start;
    const QString chosen = ShowFileDialog(request, parent);
    return chosen.isEmpty() ? QString() : QDir::cleanPath(QDir(chosen).absolutePath());
}

void CopyDatabase(const QString &dbFile, const QString &copy)
{
    DatabaseFile::BackupTo(dbFile, copy, clsDbManager::ConnectionTimeout());
}

void CopySettings(const QString &copy)
{
    const QString settings = clsProfile().Path();
    QFile in(settings);
    if (!in.open(QIODevice::ReadOnly))
        AppError::RaiseApp(QStringLiteral("ファイル '%1' を読み込めません。").arg(settings), QStringLiteral("CopySettings"));
    if (!WriteFileWhole(copy, in.readAll()))
        AppError::RaiseApp(QStringLiteral("ファイル '%1' に書き込めません。").arg(copy), QStringLiteral("CopySettings"));
}

ClosedSession WithSessionClosed(const std::function<void()> &work, const std::function<void()> &recover)
{
    ClosedSession result;
    auto attempt = [&result](const std::function<void()> &step) {
        try {
            step();
            return true;
        } catch (...) {
            result.failure = std::current_exception();
            return false;
        }
    };
    EndDatabaseSession();
    attempt(work);
    result.open = attempt(StartDatabaseSession);
    if (!result.open && recover) {
        EndDatabaseSession();
        attempt(recover);
        result.open = attempt(StartDatabaseSession);
    }
    return result;
}

void Report(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        ShowError();
    }
}

void ReportAndEndSession(const std::exception_ptr &failure)
{
    Report(failure);
    EndDatabaseSession();
}

} // namespace BackupSet
