/*
 * Begins a deferred SQLite transaction only when none is open on the connection, and keeps the
 * connection just in that case, so the destructor commits only what this object began.
 */
#include "platform/db/ReadTransaction.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QString>
#include <sqlite3.h>

ReadTransaction::ReadTransaction(Connection *conn)
{
    if (conn->TransLevel() > 0 || !sqlite3_get_autocommit(conn->Handle()))
        return;
    if (sqlite3_exec(conn->Handle(), "BEGIN DEFERRED", nullptr, nullptr, nullptr) != SQLITE_OK)
        AppError::Raise(ERR_DB, QStringLiteral("データベースの読み込みを開始できません。"),
                        QStringLiteral("ReadTransaction"));
    m_conn = conn;
}

ReadTransaction::~ReadTransaction()
{
    // SQLite may have rolled back by itself; autocommit is then on and COMMIT would fail.
    if (m_conn && !sqlite3_get_autocommit(m_conn->Handle()))
        sqlite3_exec(m_conn->Handle(), "COMMIT", nullptr, nullptr, nullptr);
}
