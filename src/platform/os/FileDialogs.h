// What the standard dialogs need of the desktop: Qt's own Japanese texts for them (file and
// folder dialogs, button boxes, the boxes' context menus), and the folder each kind of file
// dialog starts in: the folder last used for that kind, else the user's home folder, never the
// folder the program happens to run in.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace FileDialogs {

// Loads Qt's Japanese translations (qtbase_ja, from Qt's translations folder or the folder
// given) into the application; false when they are not installed.
bool InstallJapaneseQtTexts(const QString &folder = QString());

// Qt's standard dialogs keep state of their own (a file dialog the folders last visited and its
// view, the colour dialog its custom colours) in Qt's settings file (~/.config/QtProject.conf),
// which Qt writes through QSettings as a dialog closes, following a symbolic link standing there
// to whatever file it leads to. The program keeps what it remembers in its own settings file, and
// Qt's settings are given a place where no file can stand (a folder under /dev/null): nothing is
// read from there and nothing is written. Done at the start and before every file dialog.
void KeepNoQtState();

// A file dialog of Qt's own widgets (the same on every desktop, answerable by the tests) that
// keeps no state of Qt's (KeepNoQtState): the one way the program makes a file dialog.
std::unique_ptr<QFileDialog> NewDialog(QWidget *parent, const QString &title, const QString &start = QString(),
                                       const QString &filter = QString());

// The folder a dialog of the kind opens in: the requested folder when it exists, else the
// folder last used for the kind when it still exists, else the user's home folder.
QString StartFolder(const QString &kind, const QString &requested = QString());
// Remembers the folder of a chosen file (or the chosen folder itself) for the kind.
void RememberFile(const QString &kind, const QString &chosenFile);
void RememberFolder(const QString &kind, const QString &chosenFolder);
// The folder remembered for the kind ("" when none).
QString LastFolder(const QString &kind);

// The extension a save dialog's filter gives a name typed without one: "csv" for "*.csv" or for
// a filter text "ｶﾝﾏ区切り csvﾌｧｲﾙ (*.csv)" (of several patterns the first); "" for "*.*", "*"
// and every pattern that names no single extension.
QString FilterSuffix(const QString &filter);
// The file a save dialog's answer names: the name as typed when it has an extension (or the
// filter gives none), else the name with the filter's extension, so that the desktop opens the
// file with the program for its kind.
QString WithFilterSuffix(const QString &path, const QString &filter);

// The question asked before a save replaces the file: "<name> は既に存在します。\n置き換えますか？".
QString ReplaceQuestion(const QString &path);

// Where the remembered folders are kept beyond the session: a reader (kind → folder, "" when
// none) and a writer. Without them they last as long as the program runs.
void SetFolderStore(std::function<QString(const QString &)> read,
                    std::function<void(const QString &, const QString &)> write);

} // namespace FileDialogs
