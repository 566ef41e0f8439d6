// Holder of the one database connection, built from section DB of the settings file.
#pragma once

#include <QString>
#include <memory>

class Connection;

class clsDbManager {
public:
    clsDbManager();
    ~clsDbManager();
    clsDbManager(const clsDbManager &) = delete;
    clsDbManager &operator=(const clsDbManager &) = delete;

    // Builds a new connection from the settings file and opens it, creating the database file
    // from the installed script when it does not exist yet (or is empty). Raises on failure,
    // naming the settings file or the database file and what is wrong; the new (closed)
    // connection object stays kept then.
    void DBOpen();
    // Closes and drops the kept connection. Never fails.
    void DBClose();
    // The kept connection, shared by reference; nullptr before DBOpen and after DBClose.
    ::Connection *Connection() const { return m_conn.get(); }

    // The connection string as the settings give it (kept on the connection for diagnostics;
    // never logged). Provider, user and password have no effect on the SQLite file.
    static QString BuildConnectionString(const QString &provider, const QString &dataSource,
                                         const QString &userId, const QString &password);

private:
    std::unique_ptr<::Connection> m_conn;
};
