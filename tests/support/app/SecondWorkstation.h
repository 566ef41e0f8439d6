// Another workstation on the same database file: a connection of its own that writes between a
// screen's read and its save. It waits for no lock, so a lock the program still holds (a
// transaction left open behind a message) fails the write, and with it the test.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

inline void OnSecondWorkstation(const QString &dbPath, const QStringList &statements)
{
    Connection other;
    other.Open(dbPath, 0);
    for (const QString &sql : statements)
        other.Execute(sql);
    other.Close();
}
