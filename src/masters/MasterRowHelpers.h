// Small pieces the master data-access classes share: the 順番 time stamp, the list ordering of
// ordered master rows, key checks for statements that carry a key bare, and the wrapping of a
// failure into the program's own error.
#pragma once

#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <exception>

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

// " WHERE ..." of a list, nothing for an empty (or blank) condition.
inline QString WhereClause(const QString &where)
{
    const QString w = RTrim(where);
    return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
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

// A key given as text is written bare into a statement only when it is a whole number
// (half-width digits, an optional minus sign, surrounding half-width spaces allowed).
inline bool IsKeyNumber(const QString &key)
{
    const QString k = Trim(key);
    if (k.isEmpty())
        return false;
    int i = (k.at(0) == QLatin1Char('-')) ? 1 : 0;
    if (i == k.size())
        return false;
    for (; i < k.size(); ++i) {
        const QChar c = k.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Raises the program's error unless the key is a whole number.
inline void RequireKeyNumber(const QString &key, const QString &column)
{
    if (!IsKeyNumber(key))
        AppError::RaiseApp(column + QStringLiteral("が正しくありません。(") + key + QStringLiteral(")"),
                           AppInfo::Title());
}

// Every statement is handed to the SQL trace before it runs.
inline long Run(Connection *conn, const QString &sql)
{
    WriteSqlLog(sql);
    return conn->Execute(sql);
}

inline Recordset Open(Connection *conn, const QString &sql)
{
    WriteSqlLog(sql);
    return conn->OpenRecordset(sql);
}

// The saves of the master classes turn every failure into the program's own error with the
// failure's description; the program's name stands as the source.
[[noreturn]] inline void RaiseError(const QString &description)
{
    AppError::RaiseApp(description, AppInfo::Title());
}

template <class F>
auto Guarded(F &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const AppError &e) {
        RaiseError(e.Description());
    } catch (const std::exception &e) {
        RaiseError(QString::fromUtf8(e.what()));
    }
}

} // namespace MasterRows
