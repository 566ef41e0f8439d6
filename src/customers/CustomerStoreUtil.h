// Small pieces shared by the customer, chart and customer-insurance stores: running a statement
// through the SQL trace, the optional WHERE of a list, whole numbers placed bare into SQL text,
// and the error convention of their writing members.
#pragma once

#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QString>
#include <exception>

namespace CustomerStore {

// Every statement is handed to the SQL trace just before it runs.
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

// " WHERE " and the condition, nothing for a blank condition (the text is right-trimmed).
inline QString WhereClause(const QString &where)
{
    const QString w = RTrim(where);
    return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
}

// A key text counts as given when anything but half-width blanks is left.
inline bool IsBlank(const QString &text) { return Trim(text).isEmpty(); }

// A number from a record's text, as the decimal digits written bare into a statement. A text
// that is not a number raises the type error (13), one out of the 32-bit range the overflow (6),
// so nothing but digits ever reaches the statement.
inline QString LongText(const QString &value) { return QString::number(CLng(value)); }

// The writing members catch every failure and raise it again as the program's own error
// (0x80040201) with the failure's description and no source.
[[noreturn]] inline void RaiseError(const QString &description) { AppError::RaiseApp(description); }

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

} // namespace CustomerStore
