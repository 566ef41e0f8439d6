// What the data-access classes of the price tables share: running a statement through the SQL
// trace on a connection that must be open, the list statement, the group lists, the numbering
// rows of 採番, the deletes and the numbered insert of SaveData. Their failures carry no source.
#pragma once

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/clsSQLMaker.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "prices/PriceColumn.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace PriceRows {

// Error number of a NULL where a value is needed ("Null の使い方が不正です。").
constexpr long ERR_INVALID_USE_OF_NULL = 94;

inline Connection *Require(Connection *conn)
{
    if (!conn)
        AppError::Raise(3704, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
    return conn;
}

inline clsSQLMaker &Require(const std::unique_ptr<clsSQLMaker> &maker)
{
    if (!maker)
        AppError::Raise(3704, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
    return *maker;
}

// Every statement is handed to the SQL trace before it runs.
inline Recordset Open(Connection *conn, const QString &sql)
{
    WriteSqlLog(sql);
    return Require(conn)->OpenRecordset(sql);
}

inline long Run(Connection *conn, const QString &sql)
{
    WriteSqlLog(sql);
    return Require(conn)->Execute(sql);
}

// The list statement of a table: every column, the caller's condition and always its order.
inline QString ListSql(const QString &table, const QString &where, const QString &order)
{
    return QStringLiteral("SELECT * FROM [") + table + QStringLiteral("]") + DataAccess::WhereClause(where) +
           DataAccess::OrderBy(order);
}

// "SELECT count(*) AS CNT FROM [table] ;" as a number, 0 when no row comes back.
inline int32_t Count(Connection *conn, const QString &table)
{
    Recordset rs = Open(conn, QStringLiteral("SELECT count(*) AS CNT FROM [") + table + QStringLiteral("] ;"));
    if (rs.Eof())
        return 0;
    return CLng(rs.Value(QStringLiteral("CNT")));
}

// A group list: the statement start, the condition when given, the grouping and the order; one
// record per row, filled by fill. The caller's order text is not used.
template <class Rec, class Fill>
void GroupList(Connection *conn, QList<Rec> &out, const QString &start, const QString &where, const QString &grouping,
               const QString &order, Fill fill)
{
    out = QList<Rec>();
    Recordset rs = Open(conn, start + DataAccess::WhereClause(where) + grouping + order);
    for (; !rs.Eof(); rs.MoveNext()) {
        Rec r;
        fill(r, rs);
        out.append(r);
    }
}

// The next ID of a price table: 最終値 of its 採番 row plus 1, as digits. A missing row fails
// with the record set's "no current record" error, a NULL 最終値 with error 94, an ID past the
// Long column's range with a message.
inline QString NextId(Connection *conn, const QString &itemName)
{
    Recordset rs = Open(conn, QStringLiteral("SELECT 最終値 FROM [採番] WHERE 項目名='") + EscapeSql(itemName) +
                                  QStringLiteral("'"));
    if (!rs.Eof() && rs.IsNull(QStringLiteral("最終値")))
        AppError::Raise(ERR_INVALID_USE_OF_NULL, QStringLiteral("Null の使い方が不正です。"));
    // An empty result has no current record: reading it raises.
    return QString::number(DataAccess::NextNumber(Val(rs.Value(QStringLiteral("最終値"))), DataAccess::kLongTop,
                                                  itemName, QStringLiteral("価格データ")));
}

// Writes the ID as 最終値 of the table's 採番 row, as a quoted text.
inline void WriteLastId(Connection *conn, const QString &itemName, const QString &lastId)
{
    Run(conn, QStringLiteral("UPDATE [採番] set 最終値 = '") + EscapeSql(lastId) + QStringLiteral("' WHERE 項目名='") +
                  EscapeSql(itemName) + QStringLiteral("'"));
}

// Deletes the row of one ID. An empty ID deletes nothing (emptying a table is DeleteAll); an ID
// that is not a whole number is refused.
inline long DeleteRow(Connection *conn, const QString &table, const QString &id)
{
    if (id.isEmpty())
        return 0;
    if (!DataAccess::IsWholeNumber(id))
        AppError::RaiseApp(QStringLiteral("IDが正しくありません。(") + id + QStringLiteral(")"));
    return Run(conn, QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE [ID] = ") + Trim(id));
}

inline long DeleteAll(Connection *conn, const QString &table)
{
    return Run(conn, QStringLiteral("DELETE FROM [") + table + QStringLiteral("]"));
}

using DataAccess::DescriptionOf;

// SaveData of a price row. A record with an ID updates its row. A record with an empty ID is
// new: drawing the next ID, the INSERT and the write-back of 最終値 run in one transaction (a
// savepoint inside the caller's), so they succeed or fail together; on failure the record's ID
// is empty again and nothing is left written. Failures are raised as error 0x80040201.
// Answers whether a row was written: false when the update found no row of its ID.
inline bool SaveNumbered(Connection *conn, QString &id, const std::function<void(QString &)> &getLastId,
                         const std::function<void(const QString &)> &updateId,
                         const std::function<QString()> &insertSql, const std::function<QString()> &updateSql)
{
    if (!id.isEmpty()) {
        long written = 0;
        DataAccess::Guarded([&] { written = Run(conn, updateSql()); }, DataAccess::kNoSource);
        return written > 0;
    }
    bool open = false;
    try {
        Require(conn)->BeginTrans();
        open = true;
        QString newId;
        getLastId(newId);
        id = newId;
        Run(conn, insertSql());
        updateId(newId);
        conn->CommitTrans();
        open = false;
    } catch (const std::exception &e) {
        id.clear();
        if (open)
            DataAccess::RollbackQuietly(conn);
        DataAccess::RaiseError(DescriptionOf(e), DataAccess::kNoSource);
    }
    return true;
}

// A record from the current row: every listed field from its column, read by name. The column
// lists below are any range of Column<Rec> (an array, a span).
template <class Rec, class Columns>
Rec ReadRecord(const Recordset &rs, const Columns &columns)
{
    Rec r;
    for (const Column<Rec> &c : columns)
        r.*(c.Field) = rs.Value(QString::fromUtf16(c.Name));
    return r;
}

// Gives the builder the record's columns in the listed order: all of them as data, or (keyed)
// ID as the key and the others as data.
template <class Rec, class Columns>
void AddColumns(clsSQLMaker &maker, const Rec &rec, const Columns &columns, bool keyed)
{
    maker.RemoveAll();
    for (const Column<Rec> &c : columns) {
        const QString name = QString::fromUtf16(c.Name);
        if (keyed && name == QStringLiteral("ID"))
            maker.AddKey(name, rec.*(c.Field));
        else
            maker.AddData(name, rec.*(c.Field));
    }
}

// The rows of a list statement, one record each.
template <class Rec, class Columns>
void ReadList(Connection *conn, QList<Rec> &out, const QString &sql, const Columns &columns)
{
    out = QList<Rec>();
    Recordset rs = Open(conn, sql);
    for (; !rs.Eof(); rs.MoveNext())
        out.append(ReadRecord<Rec>(rs, columns));
}

// The one row of a GetData statement; the record is replaced, empty when there is none.
template <class Rec, class Columns>
bool ReadOne(Connection *conn, Rec &rec, const QString &sql, const Columns &columns)
{
    rec = Rec();
    Recordset rs = Open(conn, sql);
    if (rs.Eof())
        return false;
    rec = ReadRecord<Rec>(rs, columns);
    return true;
}

} // namespace PriceRows
