// Facts about the running program: its folder, title, executable name and version.
#pragma once

#include <QString>

namespace AppInfo {

// The program folder (the executable's folder), without a trailing separator.
// Tests point it at a temporary folder with SetPath.
QString Path();
void SetPath(const QString &folder);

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
