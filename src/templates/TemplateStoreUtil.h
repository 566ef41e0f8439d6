// Small pieces the template stores share: the SQL trace before every statement, the list
// clauses, reading a column as text, and turning a failure of a writing member into the
// program's own error with the failure's description and no source.
#pragma once

#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QString>
#include <exception>

namespace TemplateStore {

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

// " WHERE " and the condition when the right-trimmed condition is not empty.
inline QString Where(const QString &where)
{
    const QString w = RTrim(where);
    return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
}

// " ORDER BY " and the right-trimmed order, always: every caller gives an order.
inline QString OrderBy(const QString &order)
{
    return QStringLiteral(" ORDER BY ") + RTrim(order);
}

// The column of the current row as text; NULL reads as "".
inline QString Text(const Recordset &rs, const QString &column)
{
    return rs.Value(column);
}

[[noreturn]] inline void RaiseError(const QString &description)
{
    AppError::RaiseApp(description, QString());
}

// Runs a writing member's body; any failure comes out as error 0x80040201 with its own
// description and no source.
template <class F>
void Guarded(F &&body)
{
    try {
        body();
    } catch (const AppError &e) {
        RaiseError(e.Description());
    } catch (const std::exception &e) {
        RaiseError(QString::fromUtf8(e.what()));
    }
}

} // namespace TemplateStore
