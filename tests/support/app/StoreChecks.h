// What the data-access tests check besides the values themselves: the rows of a table as text,
// to compare a table before and after, and the error a body raised.
#pragma once

#include "platform/runtime/AppError.h"

#include <QString>
#include <utility>

class Connection;

// Every row of the table as "a|b|c|" lines, NULL as "<null>".
QString TableRowsText(Connection *conn, const QString &table);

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
