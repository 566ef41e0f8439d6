// The files the database engine opens itself beside a database (its rollback journal, the
// write-ahead log and its index where one stands, and the database file again at each opening),
// taken only as regular files. The engine would open a
// named pipe standing at its journal's name to read it and wait there for ever, at the start and
// at any later read (a journal is looked at before every read, as one left behind holds changes
// to take back): a folder, a named pipe, a device or a link to one under such a name is refused,
// and the statement fails in place of waiting.
#pragma once

#include <QString>

struct sqlite3;

namespace EngineFileGuard {

// Puts the guard before every file the engine opens from now on, in this process (done once; each
// place that opens a database calls it first).
void Install();

// The files the engine reads and writes beside a database, as it names them (beside the file a
// symbolic link leads to, under that file's name): its rollback journal ("-journal"), and the
// write-ahead log ("-wal") and its index ("-shm"), which it would take up as its own were a file
// there when it opens the database.
struct FileNames {
    QString Journal;
    QString Wal;
    QString Shm;
};
// Those of the handle's database; all empty while the handle has no database file.
FileNames WorkingFiles(sqlite3 *handle);

// Why a file of the engine beside a database (a journal, the write-ahead log or its index) cannot
// be used: "" while nothing or a regular file of this one name stands there, else the refusal
// naming it and what stands there: a symbolic link (and where it leads), a file with a second
// hard link, or what FileSystem::LookBeforeOpen names.
QString CompanionRefusal(const QString &name);

// Why the database of the handle cannot be used as far as the engine's files beside it go (its
// journal, and the write-ahead log and its index it takes up where they stand): "" while a
// regular file of that one name or nothing stands at each of their names, else the refusal
// naming the first that is something else and what stands there (CompanionRefusal).
QString WorkingFileRefusal(sqlite3 *handle);

} // namespace EngineFileGuard
