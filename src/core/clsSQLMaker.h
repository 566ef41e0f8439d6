// Builds the INSERT, UPDATE, SELECT and DELETE statements of one table.
//
// A data-access class creates one builder in its Prepare and binds it to its table; for each
// statement it calls RemoveAll, then AddKey / AddData as needed, then one GetSqlFor... call.
// The builder reads the table's column types once, from the connection's catalogue, and writes
// each value in the form its column needs: numbers bare, dates between # signs (NOW() for the
// current time), other values quoted with their single quotes doubled, blanks as NULL. It
// stamps 登録日 (INSERT) and 更新日 (INSERT and UPDATE) itself unless the caller gives them, and
// refuses an UPDATE or DELETE without a key. It runs nothing and logs nothing.
//
// Values travel as text; a null QString stands for a database null. A value is blank when it is
// null or empty once its trailing half-width spaces are removed, and is then written NULL.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Connection;

class clsSQLMaker {
public:
    clsSQLMaker() = default;

    // Binds the builder to a table: reads its columns from the connection's catalogue (a table
    // the database does not have raises error 3265), keeps the name (trailing spaces removed)
    // and empties the lists as RemoveAll does. The catalogue is not read again later.
    void Prepare(Connection *conn, const QString &TableName);

    // Empties the value and key lists and forgets that 登録日 / 更新日 were given.
    void RemoveAll();

    // A column value of an INSERT or UPDATE (or a column name of a SELECT). The text is stored
    // whole, whatever the column's defined size: a value read and not changed goes back exactly
    // as read, and a screen refuses a typed text longer than its column before it gets here
    // (nothing between the screen and the database cuts a text without the clerk being told).
    void AddData(const QString &DataName, const QString &DataValue);

    // The text a value of the column is stored as: without its trailing half-width blanks
    // (empty for a blank value, which is stored NULL), never cut.
    // A store that looks a row up by a typed value looks up this text, as the row will hold it.
    QString StoredText(const QString &DataName, const QString &DataValue) const;

    // A key condition of the WHERE clause of UPDATE, SELECT and DELETE. Never cut.
    void AddKey(const QString &KeyName, const QString &KeyValue);

    // The statements. UPDATE and DELETE without a key raise error 0x80040201. A value or key
    // that does not fit its numeric or date column raises error 0x80040201 naming the column.
    QString GetSqlForInsert();
    QString GetSqlForUpdate();
    QString GetSqlForSelect();
    QString GetSqlForDelete();

    // The bound table's name, as written into the statements.
    const QString &TableName() const { return m_tableName; }

private:
    struct Entry {
        QString Name;
        QString Value; // null QString = database null
        int Type = 0;  // ADO type code; 0 when the table has no column of that name
    };
    struct Column {
        int Type = 0;
        int DefinedSize = 0;
    };

    int ColumnType(const QString &name) const;
    void AddAutoStamp(const QString &name, bool &given);
    QString RenderValue(const Entry &e) const;
    QString RenderKey(const Entry &e) const;
    QString WhereClause() const;

    QString m_tableName;
    QHash<QString, Column> m_columns;
    QList<Entry> m_values;
    QList<Entry> m_keys;
    bool m_registeredGiven = false; // 登録日 given (or already stamped)
    bool m_updatedGiven = false;    // 更新日 given (or already stamped)
};
