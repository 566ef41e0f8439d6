// The database file named in the settings file, made ready for the program: created from the
// installed database script (Qt resource ":/db/Kelmora.sql") when it is missing, installed in
// place when it is empty, refused when it is some other program's database.
//
// A new file appears atomically: the script runs into a temporary file of the program's own in
// the same folder (".Kelmora.mdb.XXXXXX"), which is then renamed into place. A start that was
// killed meanwhile leaves that file behind; the next start removes it. Every failure raises
// AppError naming the file and what is wrong with it.
#pragma once

#include <QString>

class Connection;

namespace DatabaseInstaller {

// Before the database at path is opened: removes the temporary files a killed creation left
// beside it and creates the database (and its folder) when it is missing. Returns true when a
// new file was made.
bool EnsureDatabase(const QString &path);

// Creates a new database file at path from the script; path must not exist.
void CreateDatabase(const QString &path);

// After the database at path was opened on conn: an empty file (0 bytes, as another tool or an
// interrupted copy may leave it) gets the program's tables from the script; a database without
// the program's tables is refused and left exactly as it is; indexes an earlier version built
// on the program's own SQL functions are built again as the script has them, so every SQLite
// tool can read and write the file.
void CheckOpened(Connection &conn, const QString &path);

// The installed script's text ("" when the resource is missing).
QString InstalledScript();

// Replaces the script (tests); an empty text restores the installed one.
void SetScriptOverride(const QString &sqliteSql);

} // namespace DatabaseInstaller
