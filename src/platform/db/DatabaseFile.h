// Whole database files: a copy through SQLite's online backup, writing one file's content into
// another database file, and SQLite's own checks of a file. Every copy reads and writes pages
// under SQLite's locks, never as a plain file copy.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace DatabaseFile {

// Copies the database source to the file target. The copy is written to a temporary file in
// target's folder, must pass SQLite's quick check and is then renamed to target (replacing a
// file of that name). On failure neither the temporary file nor anything under target's name
// is left, and a file that was there stays as it was. Raises AppError.
void BackupTo(const QString &source, const QString &target, int busyTimeoutSeconds = 5);
// The same into a new file: a file that stands under target's name by the time the copy is put in
// place (another backup of the same second) is never replaced, and the copy is refused naming it
// (「…同じ名前のファイルが既にあります。」), leaving nothing of its own. Raises AppError.
void BackupToNew(const QString &source, const QString &target, int busyTimeoutSeconds = 5);
// Removes what a BackupTo into folder that was killed before its end left behind (its temporary
// copy and that copy's journal), for targets whose file names match targetNames (a regular
// expression over the whole name). A copy another process is still writing stays. Returns how
// many files went.
int RemoveAbandonedCopies(const QString &folder, const QString &targetNames);

// Writes the content of the database source into the existing database file target, in one
// transaction of target's own: while another connection holds target locked the write waits up
// to the time-out and is then refused, and a failure at any point leaves target as it was. The
// caller checks source first (Check). Raises AppError.
void RestoreInto(const QString &source, const QString &target, int busyTimeoutSeconds = 5);

// A table and the names of its columns, in the table's order.
struct TableColumns {
    QString Table;
    QStringList Columns;
};
using Schema = QList<TableColumns>;

// The tables and columns an SQL script makes, run in a database in memory. Raises AppError when
// the script fails.
Schema SchemaOfScript(const QString &sqliteSql);

// The first table or column of required that present lacks, said as 「テーブル「顧客情報」が
// ありません」 or 「テーブル「顧客情報」に列「電話」がありません」 (without a full stop); "" when
// present holds them all. Names compare as SQLite compares them (ASCII letters without regard to
// case).
QString MissingFrom(const Schema &required, const Schema &present);

enum class CheckLevel { Quick, Integrity };

// Opens the file read-only and runs SQLite's quick check (or the full integrity check). Answers
// "" when the file is a sound database holding every table and column required, else what is
// wrong with it.
QString Check(const QString &path, CheckLevel level = CheckLevel::Quick, const Schema &required = {});

} // namespace DatabaseFile
