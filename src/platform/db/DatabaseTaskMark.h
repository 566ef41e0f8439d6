// A long task that holds a database file's write lock on purpose (a yearly revision, an import of
// a whole list): while the mark lives, a statement of any other connection that gives up waiting
// for the lock names the task instead of "another program", so that a clerk at another
// workstation knows why and for how long. The mark is a file beside the database ("<file>-task")
// holding the task's name under a lock of its own that ends with the task's process: a mark that a
// task which died left behind names nothing.
#pragma once

#include <QString>

struct sqlite3;

class DatabaseTaskMark {
public:
    // Marks the open database of a connection's handle (Connection::Handle) as held by the task
    // (its name as the clerk knows it). A mark that cannot be made changes nothing but the
    // wording of the others' refusals; a name that holds no plain file of the program's own (a
    // symbolic or hard link, a named pipe) refuses the task (AppError naming the file).
    DatabaseTaskMark(sqlite3 *handle, const QString &task);
    ~DatabaseTaskMark();
    DatabaseTaskMark(const DatabaseTaskMark &) = delete;
    DatabaseTaskMark &operator=(const DatabaseTaskMark &) = delete;

    // The task that marks the database file now, "" when none does.
    static QString Holder(const QString &databaseFile);
    // The mark file of a database file.
    static QString MarkFile(const QString &databaseFile);

private:
    QString m_file;
    int m_fd = -1;
};
