// Paths as the settings file writes them: joined with one separator, backslashes read as
// separators, relative ones taken under the program folder. Needs nothing of the settings file
// itself, so both the settings-file reader (clsProfile) and the common routines (basCommon) use it.
#pragma once

#include <QString>

// The text with every backslash turned into a slash.
QString ToSlashes(QString path);

// Whether the path is absolute: it starts with a separator or a drive letter ("C:").
bool HasDrivePart(const QString &path);

// Whether a path from the settings file can only name a place on Windows: it starts with a drive
// letter ("C:\Kelmora", "c:data") or with the two separators of a network share, of either kind
// ("\\server\share", "//server/share"). A backslash elsewhere is a separator ("data\Kelmora.mdb"
// is the folder data under the program folder, "\srv\kelmora" is /srv/kelmora).
bool IsWindowsOnlyPath(const QString &path);

// Joins a folder and a name with one separator (the platform's path joining).
QString BuildPath(const QString &folder, const QString &name);

// A path from the settings file or a folder box made absolute: "" for a blank text, a leading "~"
// the user's home folder, relative paths joined to the program folder, absolute ones unchanged.
// Backslashes count as separators.
QString GetFullPath(const QString &path);
