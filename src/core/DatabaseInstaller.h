// Creates the database file named in the settings file when it does not exist, from the
// installed database script (Qt resource ":/db/Kelmora.sql"). The file appears atomically: the
// script runs into a temporary file in the same folder, which is then renamed into place.
#pragma once

#include <QString>

namespace DatabaseInstaller {

// Creates path (and its folder) from the script when it is missing. Returns true when a new
// file was made. Raises AppError when the script is missing or fails.
bool EnsureDatabase(const QString &path);

// Creates a new database file at path from the script; path must not exist.
void CreateDatabase(const QString &path);

// The installed script's text ("" when the resource is missing).
QString InstalledScript();

// Replaces the script (tests); an empty text restores the installed one.
void SetScriptOverride(const QString &sqliteSql);

} // namespace DatabaseInstaller
