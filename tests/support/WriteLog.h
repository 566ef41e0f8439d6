// The whole run's write log. With KELMORA_WRITE_LOG naming a folder when a test program starts,
// the program records every action of the program that writes the program's database (a
// function of src/ that began the outermost transaction, as the connection's write watch names
// it) with its source file and each table it writes, one "action<TAB>file<TAB>table" line the
// first time a program meets it, in writes-<pid>.tsv of that folder (file relative to the source
// tree: "src/..."). After the run, the stale-save program's check (StaleSaveSuiteWrites) reads
// the folder: an action that wrote and has neither a case nor a line in the writer registry is
// named there.
#pragma once

#include "platform/db/Connection.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace WriteLog {

// Records into folder from now on, telling the watch set before too; answers that watch (to put
// back with Connection::SetWriteWatch).
Connection::WriteWatch Install(const QString &folder);

// A source file as the write watch names it, relative to the source tree when it is one of the
// program's own ("src/core/basSchemaUpgrade.cpp"), else "".
QString ProgramSource(const QString &file);

// What the logs say of one action.
struct Action {
    QString File; // its source file, "src/..."
    QSet<QString> Tables;
};
// Every action in the folder's logs.
QMap<QString, Action> Read(const QString &folder);

} // namespace WriteLog
