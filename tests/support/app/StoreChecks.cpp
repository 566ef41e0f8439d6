/*
 * Flattens tables and record sets into plain text so that tests can compare stored data with
 * simple string checks. DatabaseText builds on TableRowsText, and two of its results go to
 * ChangedRowLines; SameInEveryRow reads its column through RecordsetRows.
 */
#include "support/app/StoreChecks.h"

#include <QHash>
#include <cstdlib>

#include "platform/db/Connection.h"

#include <gtest/gtest.h>

QString TableRowsText(Connection *conn, const QString &table)
{
    QString out;
    for (Recordset rs = conn->OpenRecordset(QStringLiteral("SELECT * FROM [") + table + "]"); !rs.Eof();
         rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i)
            out += (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i)) + "|";
        out += "\n";
    }
    return out;
}

QString DatabaseText(Connection *conn)
{
    QStringList tables = conn->Tables();
    // Sorted so that the text does not depend on the order in which the connection lists the
    // tables.
    tables.sort();
    QString out;
    for (const QString &table : tables)
        out += QLatin1Char('[') + table + QStringLiteral("]\n") + TableRowsText(conn, table);
    return out;
}

QStringList ChangedRowLines(const QString &before, const QString &after)
{
    const QStringList was = before.split(QLatin1Char('\n'));
    const QStringList now = after.split(QLatin1Char('\n'));
    // Occurrences before minus occurrences after, so row order does not matter: a line held twice
    // before and once after ends at 1 and gives one "-" line.
    QHash<QString, int> count;
    for (const QString &line : was)
        ++count[line];
    for (const QString &line : now)
        --count[line];
    QStringList changed;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        for (int n = 0; n < std::abs(it.value()); ++n)
            changed << (it.value() > 0 ? QStringLiteral("-") : QStringLiteral("+")) + it.key();
    // QHash iterates in no fixed order; sorting makes the result comparable, with "+" lines ahead
    // of "-" lines.
    changed.sort();
    return changed;
}

QList<QStringList> RecordsetRows(Recordset rs, const QStringList &columns, const QString &null)
{
    QList<QStringList> out;
    // Rewinds a cursor the caller has already moved; an empty set skips this.
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList r;
        for (const QString &c : columns)
            r << (rs.IsNull(c) ? null : rs.Value(c));
        out << r;
    }
    return out;
}

QString SameInEveryRow(const Recordset &rs, const QString &column, const QString &null)
{
    const QList<QStringList> rows = RecordsetRows(rs, {column}, null);
    if (rows.isEmpty())
        return QStringLiteral("<none>");
    // A Null counts as equal to a value that reads the same as the null text.
    for (const QStringList &r : rows)
        if (r != rows.first())
            return QStringLiteral("<differs>");
    return rows.first().first();
}

QString FullWidthText(Connection *conn, const QString &table, const QString &column)
{
    for (const ColumnInfo &c : conn->Columns(table))
        if (c.Name == column)
            return QString(c.DefinedSize, QChar(u'長'));
    // Non-fatal: the test is marked failed but runs on with an empty text.
    ADD_FAILURE() << "no column " << table.toStdString() << "." << column.toStdString();
    return QString();
}
