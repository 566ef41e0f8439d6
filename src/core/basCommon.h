// Shared free routines: era dates, SQL literal escaping, small text helpers, age, drives, the CSV
// save dialog with its remembered folder and file, database and backup paths, the SQL trace and
// opening a file with its desktop program. None keeps state between calls.
#pragma once

// The path routines live below the settings-file reader, which uses them; they are part of the
// common routines for every caller.
#include "core/basPath.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

class QWidget;

// Japanese-era formatting. "ggg" era name, "e" year of the era, "m"/"mm" month, "d"/"dd" day.
// A value that is not a date gives "".
QString FormatWareki(const QString &value, const QString &format);
QString FormatWareki(const QDate &value, const QString &format);
QString FormatWareki(const QDateTime &value, const QString &format);

// The text a screen reads of a box that shows a stored text: the stored text as read where the box
// still shows it but for the blanks at its end, which the box's reading (RTrim) drops; else shown.
// A stored "大通西10丁目  " the clerk left is then no change of the row (nothing asked about it,
// the row not written for it). A row written for another change stores its texts as the SQL
// builder does every text, without blanks at the end.
QString KeptBlanks(const QString &shown, const QString &asRead);
// KeptBlanks on each of fields of a record read from the store and shown (Rec's text members).
template <class Rec, class Fields>
void KeepBlanksAsRead(Rec &shown, const Rec &asRead, const Fields &fields)
{
    for (QString Rec::*field : fields)
        shown.*field = KeptBlanks(shown.*field, asRead.*field);
}

// Copies of the fill's first character before the text up to the length; never cuts.
QString PadLeft(const QString &text, int16_t length, const QString &fill);

// A literal for SQL text: doubles single quotes; in LIKE mode also makes [ % _ - literal
// ("[[]", "[%]", "[_]", "[-]").
QString EscapeSql(const QString &text, bool likeMode = false);

// A search condition's text as every search reads it: "" where the text shows nothing
// (IsEmptyText, the store's rule: 「　」, U+00A0, a Hangul filler, the Braille blank, as a
// half-width blank or no text), so that such a condition is no condition; else the text without
// its trailing half-width blanks.
QString ConditionText(const QString &typed);

// "1234567" -> "123-4567"; a text with "-" or shorter than 4 characters is returned unchanged.
QString FormatZip(const QString &text);

// Age in whole years at the base date; 0 unless both are dates and birth <= base.
int16_t GetAge(const QString &birth, const QString &base);

// "20200105" -> "2020/01/05", "2020年1月5日" -> "2020/01/05"; a text with "/" is kept as typed
// when it is a date on or after 1753/01/01; anything else gives "".
QString NormalizeDateStr(const QString &text);

// True when every character is a half-width digit or one of "+-,."; an empty text (after removing
// trailing spaces) gives the default.
bool IsNumStr(const QString &text, bool defaultValue);

// Drive types as the import screens ask for them.
constexpr int DRIVE_REMOVABLE = 2;
constexpr int DRIVE_FIXED = 3;
constexpr int DRIVE_REMOTE = 4;
constexpr int DRIVE_CDROM = 5;
// The first mounted drive of the type (its mount point), "" when none.
QString GetDriveByType(int driveType);

// Family name, a full-width space and the given name (trailing spaces removed from both).
QString JoinName(const QString &family, const QString &given);

// The Save As dialog of the CSV exports: opens on the remembered folder and file, and remembers
// the chosen ones. True with fileName set to the full path; false when cancelled or failed
// (a failure is reported through ShowError).
bool ShowCsvSaveDialog(QString &fileName, QWidget *parent = nullptr);

// The database file: DB/Path (made absolute) joined with DB/Database.
QString GetDBFilePath();
// The program folder's "backup" subfolder.
QString GetDefBackupPath();
// The folder of the price archives: Kakaku/Path made absolute, or the program folder's "kakaku".
QString GetKakakuPath();
// Backup/Path made absolute, or the default folder (created when missing).
QString GetBackupPath();
// Remembers the backup folder; the default folder (letter case counting) removes the Backup section.
// "" when stored; else why not (Japanese, naming the folder and the settings file), and the
// settings file stays as it was.
[[nodiscard]] QString SaveBackupPath(const QString &folder);

// The SQL trace: every statement a data-access class runs is handed here; it reaches the daily
// log only while the trace switch is on, and nothing in the program turns it on.
void WriteSqlLog(const QString &sql);
bool SqlTraceEnabled();
void SetSqlTraceEnabled(bool on);

// Opens the file with the program the desktop associates with it; errors are ignored.
void ShellOpenFile(const QString &path);
