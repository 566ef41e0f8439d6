// The database file named in the settings file, made ready for the program: on a first start
// (no database opened with the settings file yet) created from the installed database script (Qt
// resource ":/db/Kelmora.sql") when it is missing, installed in place when it is empty; on any
// other start a missing or empty file is refused, never replaced by a new database, since that is
// what an unmounted network folder or a moved database looks like. A file that is some other
// program's database is refused.
//
// A new file appears atomically: the script runs into a temporary file of the program's own in
// the same folder (".Kelmora.mdb.<nonce>-<mac>"), which is then renamed into place. A start that was
// killed meanwhile leaves that file behind; the next start removes it. Every failure raises
// AppError naming the file and what is wrong with it.
#pragma once

#include "platform/db/DatabaseFile.h"

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

namespace DatabaseInstaller {

// The database file a start opens.
struct Target {
    QString Path; // its full path
    QString Settings; // the settings that name it ("設定ファイル '…' の [DB] にある Path ('…') と Database ('…')")
    // A first start: a missing (or empty) file is a new database to make.
    bool MayCreate = false;
};

// Before the database is opened: removes the temporary files a killed creation left beside it.
// A file that is missing or empty (0 bytes) is made on a first start (the folder too; an empty
// file gets its tables in CheckOpened) and refused otherwise, naming the file and its Settings. A
// folder in the file's place is refused on every start, named as a folder with its Settings.
// Returns true when a new file was made.
bool EnsureDatabase(const Target &target);

// Whether EnsureDatabase and CheckOpened would make the database on this start: a first start
// that finds no file, or an empty one, where the settings name it.
bool MakesDatabase(const Target &target);

// Creates a new database file at path from the script; path must not exist.
void CreateDatabase(const QString &path);

// After the database was opened on conn: an empty file (0 bytes, as another tool or an
// interrupted copy may leave it) gets the program's tables from the script on a first start and
// is refused otherwise; a database without the program's tables is refused and left exactly as
// it is; indexes an earlier version built on the program's own SQL functions are built again as
// the script has them, so every SQLite tool can read and write the file.
void CheckOpened(Connection &conn, const Target &target);

// A column a database made by an older program may lack: the schema upgrade adds it where it is
// missing, and its stored rows read it as NULL, as they did without it. The estimate header's
// come from its columns' list (core/CsEstimateHeaderColumns.h, those marked Added).
struct AddedColumn {
    QString Table;
    QString Column;
    QString Type;
};
const QList<AddedColumn> &AddedColumns();

// What a database must hold for the program to open it: every table of the installed script with
// every column, but those the schema upgrade adds (AddedColumns). CheckOpened refuses a file that
// lacks any, and a file put in the database's place (a restore) is checked for it first.
const DatabaseFile::Schema &RequiredSchema();

// The installed script's text ("" when the resource is missing).
QString InstalledScript();

// Replaces the script (tests); an empty text restores the installed one.
void SetScriptOverride(const QString &sqliteSql);

} // namespace DatabaseInstaller
