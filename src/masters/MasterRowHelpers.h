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
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

namespace MasterRows {

// The 順番 after a value: one second later for a "yyyymmddhhnnss" date and time, else the
// number one higher in as many digits (a value that is no number counts as 0).
inline QString NextSeq(const QString &seq)
{
    const QDateTime at = QDateTime::fromString(seq, QStringLiteral("yyyyMMddHHmmss"));
    if (seq.size() == 14 && at.isValid())
        return at.addSecs(1).toString(QStringLiteral("yyyyMMddHHmmss"));
    bool ok = false;
    const qulonglong n = seq.toULongLong(&ok);
    return QStringLiteral("%1").arg(ok ? n + 1 : 1, static_cast<int>(seq.size()), 10, QLatin1Char('0'));
}

// The 順番 before a value, as NextSeq steps back: one second earlier for a date and time, else
// the number one lower in as many digits; empty when there is none (0, or no number).
inline QString PreviousSeq(const QString &seq)
{
    const QDateTime at = QDateTime::fromString(seq, QStringLiteral("yyyyMMddHHmmss"));
    if (seq.size() == 14 && at.isValid())
        return at.addSecs(-1).toString(QStringLiteral("yyyyMMddHHmmss"));
    bool ok = false;
    const qulonglong n = seq.toULongLong(&ok);
    if (!ok || n == 0 || seq.isEmpty() || !seq.front().isDigit())
        return QString();
    return QStringLiteral("%1").arg(n - 1, static_cast<int>(seq.size()), 10, QLatin1Char('0'));
}

// The 順番 values of rows listed in ascending display order, changed as little as needed so that
// their text order is that order strictly (the order the table gives them back): a value above
// the one before it stays, another takes the next value after it (NextSeq) while that keeps the
// text order; failing that the same is tried from the end downwards (PreviousSeq); failing that
// too, the rows are numbered 1, 2, ... in the width of the widest value (wider when the count
// needs it).
inline QStringList OrderedSeqs(const QStringList &seqs)
{
    const auto above = [](const QString &v, const QString &before) {
        return !v.isEmpty() && (before.isEmpty() || v > before);
    };
    QStringList up = seqs;
    bool upOk = true;
    for (qsizetype i = 1; i < up.size() && upOk; ++i) {
        if (above(up[i], up[i - 1]) && !up[i - 1].isEmpty())
            continue;
        const QString next = up[i - 1].isEmpty() ? QString() : NextSeq(up[i - 1]);
        upOk = next.size() == up[i - 1].size() && above(next, up[i - 1]);
        up[i] = next;
    }
    if (upOk && (up.isEmpty() || !up.front().isEmpty()))
        return up;
    QStringList down = seqs;
    bool downOk = !down.isEmpty() && !down.back().isEmpty();
    for (qsizetype i = down.size() - 2; i >= 0 && downOk; --i) {
        if (above(down[i + 1], down[i]) && !down[i].isEmpty())
            continue;
        const QString previous = PreviousSeq(down[i + 1]);
        downOk = previous.size() == down[i + 1].size() && above(down[i + 1], previous);
        down[i] = previous;
    }
    if (downOk)
        return down;
    qsizetype width = QString::number(seqs.size()).size();
    for (const QString &v : seqs)
        width = std::max(width, v.size());
    QStringList numbered;
    for (qsizetype i = 0; i < seqs.size(); ++i)
        numbered << QStringLiteral("%1").arg(i + 1, static_cast<int>(width), 10, QLatin1Char('0'));
    return numbered;
}

// The first 順番 from the value on (stepping as NextSeq does) that no row of the table holds, so
// that rows stamped within one second still keep the order they were written in.
inline QString FreeSeq(Connection *conn, const QString &table, const QString &from)
{
    QSet<QString> taken;
    for (Recordset rs =
             DataAccess::Open(conn, QStringLiteral("SELECT [順番] FROM [") + table +
                                        QStringLiteral("] WHERE [順番] >= '") + EscapeSql(from) + QStringLiteral("'"));
         !rs.Eof(); rs.MoveNext())
        taken.insert(rs.Value(0));
    QString seq = from;
    while (taken.contains(seq))
        seq = NextSeq(seq);
    return seq;
}

// The stamp of a row written now: the computer's clock (not the working date) as the 14-digit
// "yyyymmddhhnnss" that 順番 holds, or the next one that no other row of the table holds.
inline QString SeqStamp(Connection *conn, const QString &table)
{
    return FreeSeq(conn, table, SystemClock::Now().toString(QStringLiteral("yyyyMMddHHmmss")));
}

// The 順番 a save writes: the record's own value in modes 1 and 2 (a free stamp when it is
// empty), nothing (NULL) in any other mode.
inline QString SeqForMode(Connection *conn, const QString &table, const QString &seq, int16_t mode)
{
    if (mode == 1 || mode == 2)
        return seq.isEmpty() ? SeqStamp(conn, table) : seq;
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
    return DataAccess::Open(conn, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("]") +
                                      DataAccess::WhereClause(where) + OrderClause(order, orderType));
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
        const QString seq = SeqForMode(conn, sql.TableName(), recSeq, mode);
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
