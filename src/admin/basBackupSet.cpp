/*
 * Gives the backup and restore screens their common layout, message boxes and file work. A set is
 * made by CopyDatabase and then CompleteSet, which adds the settings copy or takes the database
 * copy away again. Errors travel as exceptions up to WithSessionClosed, which brackets work on the
 * closed database file and turns a failure into a message and a false result. The sweeps swallow
 * their own errors, so housekeeping cannot stop a backup.
 */
#include "admin/basBackupSet.h"

#include "core/DatabaseSession.h"
#include "core/basCommon.h"
#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/db/DatabaseFile.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"

#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basScreenKit.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>

namespace BackupSet {

QString FileName(const QString &stamp, const QString &extension)
{
    // The prefix and the stamp's 14 digits are spelled out again in the pattern of
    // SweepAbandonedCopies; a change here must be made there too, or leftovers of the new names
    // would not be swept.
    return QStringLiteral("Kelmora") + stamp + extension;
}

void Warn(const QString &text) { MsgBox(text, vbOKOnly | vbExclamation, AppInfo::Title()); }

bool Ask(const QString &text) { return MsgBox(text, vbOKCancel | vbQuestion, AppInfo::Title()) == vbOK; }

void Inform(const QString &text) { MsgBox(text, vbOKOnly | vbInformation, AppInfo::Title()); }

QString Lines(const QString &first, const QString &second) { return first + QStringLiteral("\r\n") + second; }

bool DatabaseFileThere(const QString &dbFile)
{
    const FileSystem::FileLook look = FileSystem::LookBeforeOpen(dbFile);
    if (look.Readable())
        return true;
    // A file that is there but unreadable is described by the look's own refusal, so the clerk is
    // not told that it is missing.
    Warn(look.Missing() ? Lines(QStringLiteral("データベースファイルが存在しません。"), dbFile) : look.Refusal);
    return false;
}

// The reference parameters are outputs, overwritten with new widgets that have the screen as
// parent. The buttons must already exist, as they are only placed here.
QHBoxLayout *LayOutScreen(QDialog *screen, const QString &title, QLabel *&lblTitle, QLabel *&folderCaption,
                          ImText *&txtDir, QPushButton *&cbShowFiler, QGroupBox *&fraNoUsed,
                          std::initializer_list<QPushButton *> buttons)
{
    using WidgetKit::TwipsToPx;
    lblTitle = MakeTitleLabel(screen, title);
    folderCaption = new QLabel(QStringLiteral("バックアップ先："), screen);
    folderCaption->setObjectName(QStringLiteral("lblFixed"));
    folderCaption->setProperty("Index", 3);
    txtDir = MakeImText(screen, QStringLiteral("txtDir"), 0, ImeMode::NoControl);
    txtDir->setMinimumWidth(TwipsToPx(5400));
    cbShowFiler = WidgetKit::MakeBrowseButton(screen, 500);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folderCaption);
    folderRow->addWidget(txtDir, 1);
    folderRow->addWidget(cbShowFiler);

    fraNoUsed = new QGroupBox(QStringLiteral("処理内容"), screen);
    fraNoUsed->setObjectName(QStringLiteral("fraNoUsed"));
    auto *inside = new QHBoxLayout(fraNoUsed);
    inside->setContentsMargins(TwipsToPx(240), TwipsToPx(240), TwipsToPx(240), TwipsToPx(240));
    inside->setSpacing(TwipsToPx(120));

    auto *root = new QVBoxLayout(screen);
    root->setContentsMargins(TwipsToPx(150), TwipsToPx(150), TwipsToPx(150), TwipsToPx(150));
    root->setSpacing(TwipsToPx(150));
    root->addWidget(lblTitle);
    root->addLayout(folderRow);
    root->addWidget(fraNoUsed, 1);
    root->addLayout(MakeButtonRow(buttons));
    return inside;
}

QString BrowseFolder(QWidget *parent, const QString &start)
{
    FileDialogRequest request;
    request.DialogMode = FileDialogRequest::Directory;
    request.Title = QStringLiteral("バックアップ先を選択してください。");
    request.Folder = start;
    const QString chosen = ShowFileDialog(request, parent);
    // The empty answer is tested first because QDir of an empty path means the current directory,
    // which would turn a cancel into a choice.
    return chosen.isEmpty() ? QString() : QDir::cleanPath(QDir(chosen).absolutePath());
}

void CopyDatabase(const QString &dbFile, const QString &copy)
{
    SweepAbandonedCopies(QFileInfo(copy).absolutePath());
    // The folder's sets stay kept after every later start, whatever folder the settings name then.
    clsDbManager::NoteBackupFolder(QFileInfo(copy).absolutePath());
    // A set of the same second made meanwhile (another backup, another workstation) is never
    // replaced: this copy is refused naming it.
    DatabaseFile::BackupToNew(dbFile, copy, clsDbManager::ConnectionTimeout());
}

void SweepAbandonedCopies(const QString &folder) noexcept
{
    try {
        // Every file the program writes into the folder goes through a temporary copy beside
        // it: the database copy, the settings copy and the note of a safety set.
        DatabaseFile::RemoveAbandonedCopies(folder,
                                            QStringLiteral("Kelmora[0-9]{14}(?:[.]mdb|[.]ini|_リストア前[.]txt)"));
    } catch (...) {
    }
}

void SweepBackupFolder() noexcept
{
    try {
        QString folder = clsProfile().GetPath(QStringLiteral("Backup"), QStringLiteral("Path"), QString());
        // A setting of blanks alone counts as not set.
        if (folder.trimmed().isEmpty())
            folder = GetDefBackupPath();
        SweepAbandonedCopies(folder);
    } catch (...) {
    }
}

void CompleteSet(const QString &dbCopy, const QString &settingsCopy)
{
    try {
        CopySettings(settingsCopy);
    } catch (...) {
        // Deletes by path, so dbCopy must be the copy just made for this set. The rethrow below
        // passes on the settings failure itself.
        FileSystem::RemoveFile(dbCopy, nullptr, {QStringLiteral("backup")});
        throw;
    }
}

void CopySettings(const QString &copy)
{
    const QString settings = clsProfile().Path();
    // Read whole, or refused saying why: only a regular file, and without waiting (a named pipe
    // put under its name is named, never copied as an empty file).
    QByteArray bytes;
    QString unread;
    int err = 0;
    // The source is read completely before the copy is touched, so a failed read leaves an
    // existing copy as it was. Only for ELOOP is the reader's own text shown; other errors give
    // the path and the system's text.
    if (!FileSystem::ReadFileWhole(settings, &bytes, &unread, &err))
        AppError::RaiseApp(
            err == ELOOP
                ? unread
                : QStringLiteral("ファイル '%1' を読み込めません。%2").arg(settings, FileSystem::ErrorText(err)),
            QStringLiteral("CopySettings"));
    QString refusal;
    if (!FileSystem::WriteOwnFileWhole(copy, bytes, &refusal))
        AppError::RaiseApp(refusal, QStringLiteral("CopySettings"));
}

bool WithSessionClosed(QDialog *screen, const std::function<void()> &work, const std::function<void()> &recover,
                       bool *reopened)
{
    // Holds the latest failure and is not cleared by a later success. If work succeeds, the first
    // opening fails and recover then lets the second succeed, the result is still false while
    // reopened is true.
    std::exception_ptr failure;
    auto attempt = [&failure](const std::function<void()> &step) {
        try {
            step();
            return true;
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    };
    EndDatabaseSession();
    attempt(work);
    // Tried even after failed work, so that a failed copy does not cost the user the session.
    bool open = attempt(StartDatabaseSession);
    if (!open && recover) {
        // Clears what the failed opening left, since recover needs the file closed. The opening is
        // tried again even if recover itself fails.
        EndDatabaseSession();
        attempt(recover);
        open = attempt(StartDatabaseSession);
    }
    if (reopened)
        *reopened = open;
    // No failure implies an open session, because an opening that fails is recorded too.
    if (!failure)
        return true;
    try {
        // Thrown again so that ShowError runs while the failure is the exception being handled.
        std::rethrow_exception(failure);
    } catch (...) {
        ShowError();
    }
    if (!open) {
        EndDatabaseSession();
        screen->done(QDialog::Rejected);
    }
    return false;
}

} // namespace BackupSet
