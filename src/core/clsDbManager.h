// Holder of the one database connection, built from section DB of the settings file.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class Connection;

class clsDbManager {
public:
    clsDbManager();
    ~clsDbManager();
    clsDbManager(const clsDbManager &) = delete;
    clsDbManager &operator=(const clsDbManager &) = delete;

    // Builds a new connection from the settings file and opens it. On a first start (the key
    // NewDatabaseKey() of section DB is 1) a database file that does not exist yet (or is empty)
    // is made from the installed script, and once a database is open the key is set to 0; on
    // any other start a missing or empty file is refused, as is a [DB] Path or Database that
    // names a place on Windows. Raises on failure, naming the settings file or the database file
    // and what is wrong; the new (closed) connection object stays kept then.
    void DBOpen();
    // The key of section DB that the install step sets to 1 in a settings file it writes: no
    // database has been opened with that file yet, so a missing one is new, not lost.
    static QString NewDatabaseKey() { return QStringLiteral("NewDatabase"); }
    // Keeps the files of the program's own folders, as the settings file names them now, from
    // every name a clerk chooses or a list shows (FileSystem::KeepFromChosenNames): the price
    // archives, the backup sets, the logs, the postal files. DBOpen calls it.
    static void KeepOwnFolders();
    // Notes a folder a backup set is about to be written into, in the list of the backup folders
    // the program has written (BackupFolders.txt in the user's data folder): the sets there stay
    // kept after every later start, whatever folder the settings name then. A note that cannot be
    // written leaves them kept while this program runs. Never fails.
    static void NoteBackupFolder(const QString &folder) noexcept;
    // Closes and drops the kept connection. Never fails.
    void DBClose();
    // The kept connection, shared by reference; nullptr before DBOpen and after DBClose.
    ::Connection *Connection() const { return m_conn.get(); }

    // How long a statement waits for another program's lock on the database file, in seconds:
    // ConnectionTimeout of section DB (5 when absent).
    static int32_t ConnectionTimeout();

    // The connection string as the settings give it (kept on the connection for diagnostics;
    // never logged). Provider, user and password have no effect on the SQLite file.
    static QString BuildConnectionString(const QString &provider, const QString &dataSource, const QString &userId,
                                         const QString &password);
    // A new, closed connection to the data source as section DB of the settings file describes
    // it: the connection string (as above) and the busy time-out in seconds (ConnectionTimeout,
    // default 5). The working database and the price archives are opened this way.
    static std::unique_ptr<::Connection> NewConnection(const QString &dataSource, int32_t &timeoutSeconds);

private:
    std::unique_ptr<::Connection> m_conn;
};
