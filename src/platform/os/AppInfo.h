// Facts about the running program: its folder, title, executable name and version.
#pragma once

#include <QString>

namespace AppInfo {

// The program folder (the executable's folder), without a trailing separator.
// Tests point it at a temporary folder with SetPath.
QString Path();
void SetPath(const QString &folder);

// The user's data folder (the desktop's convention: $XDG_DATA_HOME/Kelmora, else
// ~/.local/share/Kelmora), without a trailing separator. The installed program keeps its
// settings file there; the program may not have created it yet. Tests point it elsewhere with
// SetDataPath (an empty text restores the default).
QString DataPath();
void SetDataPath(const QString &folder);

// "Kelmora"
QString Title();
// Executable name without extension: "Kelmora"
QString ExeName();

int Major();
int Minor();
int Revision();
// "2.2.6"
QString VersionText();

} // namespace AppInfo
