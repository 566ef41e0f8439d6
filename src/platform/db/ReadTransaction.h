// A transaction that only reads, for the life of the object: every query on the connection
// until it ends sees the database as the first one did, and no other connection commits in
// between (a writer waits for it as for any reader, within its busy time-out). Inside a
// transaction the connection already holds (BeginTrans) it does nothing: that one already reads
// one moment. Nothing in it may write.
#pragma once

class Connection;

class ReadTransaction {
public:
    // Begins it (deferred: the first query takes the shared lock and keeps it); raises the
    // database error when that fails.
    explicit ReadTransaction(Connection *conn);
    // Ends it; reading left nothing to keep or undo.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    Connection *m_conn = nullptr; // null when it began nothing
};
