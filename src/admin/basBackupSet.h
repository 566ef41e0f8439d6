// What the backup and restore screens share: the names of a backup set's files, the platform
// message boxes they show, the folder browser, the copies of the database and settings files,
// and work on the database file between closing and reopening the database session.
//
// A backup set is two files of the backup folder with one base name, "Kelmora" and a 14-digit
// stamp (yyyymmddhhnnss): the database copy (".mdb", an SQLite file) and the copy of the
// settings file (".ini").
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class ImText;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace BackupSet {

// "Kelmora" + stamp + extension (".mdb" or ".ini").
QString FileName(const QString &stamp, const QString &extension);

// The platform's own message boxes, captioned with the program's title: a warning
// (exclamation, OK), a question (question, OK and Cancel; true for OK) and information.
void Warn(const QString &text);
bool Ask(const QString &text);
void Inform(const QString &text);
// Two texts on two lines of a box.
QString Lines(const QString &first, const QString &second);
// Whether the database in use stands as a regular file to copy from or restore into; otherwise
// the clerk is told what is there, each cause as what it is (nothing: 「データベースファイルが存在
// しません。」; a folder, a named pipe, a folder on the way that may not be searched: the look's
// own words), and false comes back.
bool DatabaseFileThere(const QString &dbFile);

// Builds what both screens show and lays it out: the title band lblTitle, the row of the backup
// folder (the caption "バックアップ先：" as lblFixed index 3, the box txtDir and the browse button
// cbShowFiler), the frame "処理内容" fraNoUsed and, under it, the buttons. Answers the frame's row,
// which the screen fills.
QHBoxLayout *LayOutScreen(QDialog *screen, const QString &title, QLabel *&lblTitle, QLabel *&folderCaption,
                          ImText *&txtDir, QPushButton *&cbShowFiler, QGroupBox *&fraNoUsed,
                          std::initializer_list<QPushButton *> buttons);

// The folder browser ("バックアップ先を選択してください。"), opened on start: the chosen
// folder's full path, "" when the user cancels.
QString BrowseFolder(QWidget *parent, const QString &start);

// Copies the database file to copy: a checked copy through the online backup, renamed into
// place, never over a file that took copy's name meanwhile (refused naming it); a failed copy
// leaves no file. What earlier copies into copy's folder that were killed
// before their end left there is swept first. Raises.
void CopyDatabase(const QString &dbFile, const QString &copy);
// Sweeps the folder of what killed writes of sets left (a half-written database copy, settings
// copy or note under its temporary name, and a copy's journal); finished sets and files still
// being written stay. Never fails.
void SweepAbandonedCopies(const QString &folder) noexcept;
// The same for the backup folder of the settings file (the default folder when none is set),
// without making it. Never fails.
void SweepBackupFolder() noexcept;
// Copies the settings file in use to copy, replacing it whole. Raises.
void CopySettings(const QString &copy);
// Completes a set whose database copy is written with its settings copy; when that cannot be
// written the database copy goes too, so that no half set is left to be listed, and the failure
// is raised.
void CompleteSet(const QString &dbCopy, const QString &settingsCopy);

// Closes the database session, runs work on the closed file and opens the session again, also
// when the work failed. When the opening fails and recover is given, recover runs on the closed
// file and the opening is tried once more. True when the work went well and the session is open.
// Otherwise the last failure has been reported (ShowError); when the session could not be opened
// at all, what the failed opening left is closed and so is the screen, and the main menu, finding
// no database, ends the program. reopened, when given, says whether the session is open at the
// end.
bool WithSessionClosed(QDialog *screen, const std::function<void()> &work, const std::function<void()> &recover = {},
                       bool *reopened = nullptr);

} // namespace BackupSet
