// What the data-access tests check besides the values themselves: the rows of a table as text,
// to compare a table before and after, and the error a body raised.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Connection;

// Every row of the table as "a|b|c|" lines, NULL as "<null>".
QString TableRowsText(Connection *conn, const QString &table);
// Every table of the database by name, each headed "[name]" and followed by TableRowsText.
QString DatabaseText(Connection *conn);
// The row lines of two DatabaseTexts that one has and the other has not: "-" before a line only
// before, "+" before one only after (a save that stores some rows changes those rows' lines alone).
QStringList ChangedRowLines(const QString &before, const QString &after);

// A text as long as the table's column is defined (in characters), to show that what is
// stored at full width goes through: that many 長. The test fails when there is no such column.
QString FullWidthText(Connection *conn, const QString &table, const QString &column);

// Every row of a record set from its first, each as the texts of the given columns (Null as
// the text given). The record set's cursor is left at its end.
QList<QStringList> RecordsetRows(Recordset rs, const QStringList &columns, const QString &null = QString());
// The one value a column holds on every row of a record set (Null as the text given):
// "<differs>" when rows disagree, "<none>" without rows.
QString SameInEveryRow(const Recordset &rs, const QString &column, const QString &null = QString());

// The error the body raised: number and description (0 and "" when none). Anything else than
// the program's error goes on up.
template <class F>
AppError RaisedError(F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (const AppError &e) {
        return e;
    }
    return AppError(0, QString());
}

// The number of the error the body raised (0 when none).
template <class F>
long RaisedNumber(F &&body)
{
    return RaisedError(std::forward<F>(body)).Number();
}
