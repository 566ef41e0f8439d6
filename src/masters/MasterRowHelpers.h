// The rules only the master data-access classes follow: the 順番 time stamp, the list ordering
// of ordered master rows and key checks for statements that carry a key bare. Running the
// statements and the error convention are in core/basDataAccess.h.
#pragma once

#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/clsSQLMaker.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace MasterRows {

// The current local date and time of the computer's clock (not the working date) as the
// 14-digit "yyyymmddhhnnss" that 順番 holds.
inline QString SeqStamp()
{
    return SystemClock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// The 順番 a save writes: the record's own value in modes 1 and 2 (the current stamp when it is
// empty), nothing (NULL) in any other mode.
inline QString SeqForMode(const QString &seq, int16_t mode)
{
    if (mode == 1 || mode == 2)
        return seq.isEmpty() ? SeqStamp() : seq;
    return QString();
}

// The ordering of ordered master rows: type 1 descending, type 2 ascending, any other type none.
// An order on "[順番]" puts valid rows (有効Flg 0) first.
inline QString OrderClause(const QString &order, int32_t orderType)
{
    const QString o = RTrim(order);
    QString direction;
    if (orderType == 1)
        direction = QStringLiteral(" DESC ;");
    else if (orderType == 2)
        direction = QStringLiteral(" ASC ;");
    else
        return QString();
    if (o == QStringLiteral("[順番]"))
        return QStringLiteral(" ORDER BY [有効Flg],") + o + direction;
    return QStringLiteral(" ORDER BY ") + o + direction;
}

// Every column of the rows of an ordered master table that meet the condition, in list order.
inline Recordset OpenOrderedList(Connection *conn, const QString &table, const QString &where, const QString &order,
                                 int32_t orderType)
{
    return DataAccess::Open(conn, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("]")
                                      + DataAccess::WhereClause(where) + OrderClause(order, orderType));
}

// Raises the program's error unless the key is a whole number.
inline void RequireKeyNumber(const QString &key, const QString &column)
{
    if (!DataAccess::IsWholeNumber(key))
        AppError::RaiseApp(column + QStringLiteral("が正しくありません。(") + key + QStringLiteral(")"),
                           AppInfo::Title());
}

// SaveData of an ordered master row whose key the engine gives. A row without a key is inserted
// with every column (addColumns(seq) adds them, 順番 among them) and gets its new key; a row with
// a key is updated in every column in mode 1 and in 順番 alone in mode 2; any other mode is
// refused. Failures are raised as error 0x80040201.
template <class AddColumns>
void SaveRow(Connection *conn, clsSQLMaker &sql, const QString &keyCol, QString &key, const QString &recSeq,
             int16_t mode, AddColumns addColumns)
{
    DataAccess::Guarded([&] {
        const QString seq = SeqForMode(recSeq, mode);
        sql.RemoveAll();
        const bool insert = key.isEmpty();
        if (!insert) {
            if (mode != 1 && mode != 2)
                DataAccess::RaiseError(QStringLiteral("保存の指定が正しくありません。"));
            sql.AddKey(keyCol, key);
        }
        if (insert || mode == 1)
            addColumns(seq);
        else
            sql.AddData(QStringLiteral("順番"), seq);
        DataAccess::Run(conn, insert ? sql.GetSqlForInsert() : sql.GetSqlForUpdate());
        // The new row's key comes from the engine; an updated row keeps its own.
        if (insert)
            key = QString::number(conn->LastInsertId());
    });
}

} // namespace MasterRows
