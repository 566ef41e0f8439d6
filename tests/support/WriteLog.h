// The whole run's write log. With KELMORA_WRITE_LOG naming a folder when a test program starts,
// the program records every user action of the program that writes the program's database (a
// function of src/ that began the outermost transaction, as the connection's write watch names
// it) with each table it writes, one "action<TAB>table" line the first time a program meets the
// pair, in writes-<pid>.tsv of that folder. After the run, the stale-save program's check
// (StaleSaveSuiteWrites) reads the folder: an action that wrote and has no case is named there.
#pragma once

#include "platform/db/Connection.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace WriteLog {

// Records into folder from now on, telling the watch set before too; answers that watch (to put
// back with Connection::SetWriteWatch).
Connection::WriteWatch Install(const QString &folder);

// Whether a source file (as the write watch names it) is one of the program's own.
bool IsProgramSource(const QString &file);

// Every action in the folder's logs with the tables it wrote.
QMap<QString, QSet<QString>> Read(const QString &folder);

} // namespace WriteLog
