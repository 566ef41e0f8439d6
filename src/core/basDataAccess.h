// The small pieces every data-access class shares: running a statement through the SQL trace,
// the optional WHERE and the ORDER BY of a list, key checks, whole numbers placed bare into SQL
// text, and turning a failure of a writing member into the program's own error.
#pragma once

#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <utility>

namespace DataAccess {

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

// The rows of a query read one at a time (long lists: no row is kept).
inline RowReader OpenRows(Connection *conn, const QString &sql)
{
    WriteSqlLog(sql);
    return conn->OpenRowReader(sql);
}

// " WHERE " and the condition, nothing for an empty or blank condition (the text is
// right-trimmed).
inline QString WhereClause(const QString &where)
{
    const QString w = RTrim(where);
    return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
}

// " ORDER BY " and the right-trimmed order, always: every caller gives an order.
inline QString OrderBy(const QString &order) { return QStringLiteral(" ORDER BY ") + RTrim(order); }

// A key text counts as given when anything but half-width blanks is left.
inline bool IsBlank(const QString &text) { return Trim(text).isEmpty(); }

// A key given as text is written bare into a statement only when it is a whole number:
// half-width digits with an optional minus sign, surrounding half-width spaces allowed.
inline bool IsWholeNumber(const QString &text)
{
    const QString t = Trim(text);
    int i = (!t.isEmpty() && t.at(0) == QLatin1Char('-')) ? 1 : 0;
    if (i >= t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

// A date as the database gives it back: "yyyy/mm/dd", followed by a blank and the time where
// one was stored. Its day is its first ten characters, told without the run time's parsing.
inline bool IsStoredDate(const QString &text)
{
    if (text.size() < 10 || text.at(4) != QLatin1Char('/') || text.at(7) != QLatin1Char('/') ||
        (text.size() > 10 && text.at(10) != QLatin1Char(' ')))
        return false;
    int value[3] = {0, 0, 0};
    for (int i = 0, part = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value[part] = value[part] * 10 + (c.unicode() - '0');
    }
    return QDate(value[0], value[1], value[2]).isValid();
}

// A date of the database as "yyyy/mm/dd": a stored date's day as it stands, any other text
// through Format; the empty text for none.
inline QString StoredDay(const QString &text)
{
    if (text.isEmpty())
        return text;
    return IsStoredDate(text) ? text.left(10) : Format(text, QStringLiteral("yyyy/mm/dd"));
}

// A number from a record's text, as the decimal digits written bare into a statement. A text
// that is not a number raises the type error (13), one out of the 32-bit range the overflow (6),
// so nothing but digits ever reaches the statement.
inline QString LongText(const QString &value) { return QString::number(CLng(value)); }

// A date of a condition as it goes between # signs, "yyyy/mm/dd". A text that is no date never
// reaches the statement: it is refused with "日付範囲が日付ではありません。(text)" under the source.
inline QString SqlDate(const QString &value, const QString &source)
{
    if (!IsDate(value))
        AppError::RaiseApp(QStringLiteral("日付範囲が日付ではありません。(") + value + QStringLiteral(")"), source);
    return Format(CDate(value), QStringLiteral("yyyy/mm/dd"));
}

// The ORDER BY keys of a number kept as text (顧客番号, 見積番号), each in the direction dir
// ("ASC", "DESC" or none), as the grids sort it: the texts that begin with a number by that
// number ("99" before "100"), then the others ("A-1"); ties by the text. A NULL (carried-over
// rows) sorts as an empty text, never as the type error Val raises for it.
inline QString NumberTextOrder(const QString &field, const QString &dir = QString())
{
    const QString d = dir.isEmpty() ? QString() : QLatin1Char(' ') + dir;
    const QString text = QStringLiteral("Nz(") + field + QStringLiteral(", '')");
    return QStringLiteral("IIF(Val(") + text + QStringLiteral(") = 0 AND Left(") + text +
           QStringLiteral(", 1) <> '0', 1, 0)") + d + QStringLiteral(", Val(") + text + QLatin1Char(')') + d +
           QStringLiteral(", ") + field + d;
}
// The sort field of a list column that holds such a number: clsSortHistory orders it through
// NumberTextOrder.
inline QString NumberSortField(const QString &field) { return QStringLiteral("Val(") + field + QLatin1Char(')'); }

// A typed text as a literal of a condition: escaped and between single quotes.
inline QString Quoted(const QString &text) { return QLatin1Char('\'') + EscapeSql(text) + QLatin1Char('\''); }
// The same written onto the end of a statement's text (a list of hundreds of keys), without a
// string of its own for each.
inline void AppendQuoted(QString &into, const QString &text)
{
    into += QLatin1Char('\'');
    into += EscapeSql(text);
    into += QLatin1Char('\'');
}

// "[種目] = '...' AND [名称] = '...'": each column equal to its value (quoted), joined by AND.
inline QString Equalities(const QList<std::pair<QString, QString>> &terms)
{
    QStringList parts;
    for (const auto &[col, value] : terms)
        parts << col + QStringLiteral(" = ") + Quoted(value);
    return parts.join(QStringLiteral(" AND "));
}

// The source of the errors of the stores whose failures have always carried none.
inline const QString kNoSource;

// The writing members turn every failure into the program's own error (0x80040201) with the
// failure's description; the program's name stands as the source unless another is given.
[[noreturn]] inline void RaiseError(const QString &description, const QString &source = AppInfo::Title())
{
    AppError::RaiseApp(description, source);
}

// The largest number a Long column (カルテNo, 項番, a price table's ID) and an Integer column
// (顧客枝番) hold.
inline constexpr int32_t kLongTop = 2147483647;
inline constexpr int16_t kIntegerTop = 32767;

// The number after the highest one stored, for a column whose largest number is top. One that
// would pass the top is refused, naming the column and what cannot be added, and is never
// wrapped round to a negative number.
inline int32_t NextNumber(double highest, int32_t top, const QString &column, const QString &what)
{
    if (highest >= top)
        RaiseError(column + QStringLiteral(" が上限の ") + QString::number(top) +
                   QStringLiteral(" に達しているため、新しい") + what + QStringLiteral("を登録できません。"));
    return static_cast<int32_t>(std::floor(std::max(highest, -1.0))) + 1;
}

// The description a failure carries.
inline QString DescriptionOf(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e))
        return app->Description();
    return QString::fromUtf8(e.what());
}

// Rolls back the open transaction; a rollback that fails itself changes nothing more, so the
// failure that led to it is the one reported.
inline void RollbackQuietly(Connection *conn) noexcept
{
    try {
        conn->RollbackTrans();
    } catch (...) {
    }
}

// Runs body in a transaction of its own (a savepoint inside the caller's): committed when the
// body ends, rolled back when it fails, the failure going on unchanged. A BeginTrans that fails
// leaves nothing to roll back. where names the code that runs it (the transaction's beginner);
// no template, so that the compiler takes it where the call is written.
inline void InTransaction(Connection *conn, const std::function<void()> &body,
                          std::source_location where = std::source_location::current())
{
    conn->BeginTrans(where);
    try {
        body();
        conn->CommitTrans();
    } catch (...) {
        RollbackQuietly(conn);
        throw;
    }
}

// Runs a writing member's body; any failure comes out through RaiseError with its own
// description and the given source.
template <class F>
auto Guarded(F &&body, const QString &source = AppInfo::Title()) -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception &e) {
        RaiseError(DescriptionOf(e), source);
    }
}

} // namespace DataAccess
