// One SQLite database file, spoken to in the Jet SQL dialect the program writes.
#pragma once

#include "EngineFileGuard.h"
#include "Recordset.h"
#include "RowPrint.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

// A query's rows read one at a time from the database, none kept: for exports of long lists,
// where a materialised record set would hold every row at once. Next moves to the next row
// (the first at the first call) and answers false after the last; Value and IsNull read a column
// of the current row as a record set's field gives it (numbers as their text, NULL as empty).
// The reader holds a statement of its own, which keeps a read lock on the file while rows remain
// to be read; it must go before its connection.
class RowReader {
public:
    RowReader(RowReader &&other) noexcept;
    RowReader &operator=(RowReader &&other) noexcept;
    ~RowReader();

    bool Next();
    int FieldCount() const;
    // The column of that name (as a record set names it); -1 when absent.
    int FieldIndex(const QString &name) const;
    QString Value(int column) const;
    // The same, but same itself (sharing its text) when the column holds that text: a column
    // that repeats from row to row, such as a parent key, is not copied for every row.
    QString Value(int column, const QString &same) const;
    bool IsNull(int column) const;
    // The bytes (UTF-8) of a column the row holds as text, as the database keeps them, without
    // making a text of them; an empty view for a number or NULL. Valid until the next call on
    // the reader.
    QByteArrayView StoredText(int column) const;
    // The whole number a column the row holds as one, without making its text; none for a
    // text, a fraction or NULL.
    std::optional<int64_t> StoredInteger(int column) const;
    // Feeds every column of the current row as the database stores it to row, without making
    // texts: each as its kind and its value (a text as its UTF-8 with its length before it, a
    // number as its binary value, NULL as the kind alone), so that two rows that differ in any
    // column never feed the same words. For fingerprints of rows. Answers what StoredText(noted)
    // answers, read with the rest (an empty view without noted). From column first on: a row
    // that holds another table's row whole at its end (its columns as SELECT * gives them) feeds
    // that row alone.
    QByteArrayView AddRowTo(RowPrint::Row &row, int noted = -1, int first = 0) const;

private:
    friend class Connection;
    struct Data;
    explicit RowReader(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

// The order in which the database sorts two texts (its binary collation, that is by code point):
// negative, 0 or positive.
int CompareTextAsStored(QStringView a, QStringView b);

// One column of a table as the catalogue describes it.
struct ColumnInfo {
    QString Name;
    int Type = adVarWChar; // ADO type code
    int DefinedSize = 0;   // characters for text, bytes for numbers
    bool AutoIncrement = false;
    bool NotNull = false;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Creates an empty database file (it must not exist yet). The file is left closed.
    static void CreateDatabase(const QString &path);

    // What the engine's result code of a handle says about the database file, as the program's
    // statements say it: in Japanese and naming the file (a file that is no database or is
    // damaged, a read-only place, a full disk, a lock held too long and the task holding it);
    // "" for a statement's own errors.
    static QString FileProblemText(sqlite3 *handle, int code, const QString &file);

    // Opens an existing file; a missing file raises (as Jet did). busyTimeoutSeconds governs
    // how long a statement waits for another process's lock.
    void Open(const QString &path, int busyTimeoutSeconds = 5);
    // Opens an existing file for reading only: nothing done on this connection can change the
    // file (a source another program or a medium provides).
    void OpenReadOnly(const QString &path);
    void Close(); // closing a closed connection is no error
    bool IsOpen() const;
    QString Path() const;
    // The files the engine reads and writes beside the open database (EngineFileGuard::FileNames:
    // its journal, its write-ahead log and that log's index), beside the file a symbolic link at
    // Path() leads to. Empty while closed.
    using EngineFileNames = EngineFileGuard::FileNames;
    EngineFileNames EngineFiles() const;

    // The connection string kept for diagnostics (never logged).
    void SetConnectionString(const QString &s);
    QString ConnectionString() const;

    // Runs one statement in the Jet dialect; returns the rows affected.
    long Execute(const QString &sql);
    // Runs a query in the Jet dialect and materialises its rows.
    Recordset OpenRecordset(const QString &sql);
    // Prepares a query in the Jet dialect whose rows are read one at a time (see RowReader).
    RowReader OpenRowReader(const QString &sql);
    // Runs SQLite's own SQL (several statements) untranslated: installation scripts.
    void ExecuteScript(const QString &sqliteSql);
    // Appends the rows of a query run on another open connection (another file) to a table of
    // this one: each column of the query fills the table's column of the same name, so no path
    // ever goes into a statement. All rows or none (a savepoint inside any open transaction).
    // Returns the number of rows appended.
    long InsertFrom(Connection &source, const QString &jetSelect, const QString &table);
    // Appends rows of texts to the named columns of a table through one prepared statement, so
    // no value ever goes into a statement's text; a null QString is stored as NULL. Every row
    // holds one text per column. All rows or none (a savepoint inside any open transaction).
    // Returns the number of rows appended.
    long InsertRows(const QString &table, const QStringList &columns, const QList<QStringList> &rows);

    // Transactions; nested BeginTrans become savepoints. Returns the new level (1 = outermost).
    // where is the code that begins it: the function that began the outermost one names the
    // action a write watch reports.
    int BeginTrans(std::source_location where = std::source_location::current());
    void CommitTrans();
    void RollbackTrans();
    int TransLevel() const;

    // The row id of the last inserted row on this connection.
    qint64 LastInsertId() const;

    // Catalogue.
    QStringList Tables() const;
    bool TableExists(const QString &table) const;
    QList<ColumnInfo> Columns(const QString &table) const; // empty when the table is absent

    // The SQLite text a Jet statement becomes (cached per text).
    QString Translate(const QString &jetSql);

    sqlite3 *Handle() const;

    // SQLite's extended result code of the last failed call on this connection (0: none).
    int LastErrorCode() const;

    // The clock that NOW(), DATE() and TIME() read in statements, for every connection; an
    // invalid value (the default) means the machine's clock.
    static void SetNow(const QDateTime &now);

    // The clock by which a connection waiting for another's lock measures its time-out, for every
    // connection; an empty function (the default) means the machine's steady clock. Set it only
    // while no connection waits.
    using BusyClock = std::function<std::chrono::steady_clock::time_point()>;
    static void SetBusyClock(BusyClock clock);

    // A statement's write as a write watch is told of it: the database file, the table (an
    // insert, an update or a delete, also one a trigger makes; neither a temporary table nor the
    // engine's own; "*" for the whole file a copy wrote), and the function that began the
    // outermost open transaction, as "Class::Member" ("" outside any transaction), with the
    // source file and line it began it at. With them, the function's full name as the compiler
    // gives it (its signature, a lambda as such), and the tables that queries of the transaction
    // read before the statement (a statement that writes nothing; "" outside a transaction).
    struct Write {
        QString File;
        QString Table;
        QString Action;
        QString ActionFile;
        int ActionLine = 0;
        QString ActionFunction = {};
        QStringList ReadBefore = {};
    };
    using WriteWatch = std::function<void(const Write &)>;
    // For every connection: watch is told of each table a statement writes into, every time the
    // statement runs (whether or not it meets a row). For tests that record what an action
    // writes; an empty function (the default) tells nothing. Answers the watch it replaces, so
    // that a watch set for a while can tell the one before it and put it back.
    static WriteWatch SetWriteWatch(WriteWatch watch);
    // Tells the write watch that a copy wrote the whole database file (DatabaseFile's backup and
    // restore): its table reads "*", outside any transaction.
    static void TellFileWritten(const QString &file);
    // The name a write watch gives the function of a source location ("Class::Member").
    static QString ActionName(const std::source_location &where);

    struct Impl;

private:
    void OpenWith(const QString &path, int busyTimeoutSeconds, int flags, const char *member);
    std::unique_ptr<Impl> p;
};
