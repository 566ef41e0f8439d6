// A copy of a database file as a program writing it leaves it when it ends half way: the copy
// holds pages already changed and beside it lies the journal ("-journal") that holds them as they
// were, which SQLite must take back before the copy can be read. The original file stays as it
// was.
#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

inline bool CopyWithLeftJournal(const QString &file, const QString &copy)
{
    sqlite3 *h = nullptr;
    bool made = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // A cache of a few pages spills the change into the file long before its end.
    made = made && sqlite3_exec(h,
                                "PRAGMA cache_size = 1; BEGIN;"
                                "CREATE TABLE kelmora_left_half AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                "SELECT i + 1 FROM n WHERE i < 2000) SELECT printf('%.200c', '*') AS x FROM n;",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    made = made && QFile::exists(file + QStringLiteral("-journal")) && QFile::copy(file, copy) &&
           QFile::copy(file + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    return made;
}
