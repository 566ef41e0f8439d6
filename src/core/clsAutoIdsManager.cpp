/*
 * Draws a number from a sequence by optimistic locking: the row is read, the next number computed
 * in memory, and the UPDATE repeats the value read in its WHERE clause. The one-argument GetNewId
 * passes a floor of 0 to the other overload, which does all the work. Prepare must have supplied
 * the connection first. Losing the race gives the empty text with no retry, so callers must test
 * for it.
 */
#include "clsAutoIdsManager.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString kTable = QStringLiteral("採番");
const QString kLastValue = QStringLiteral("最終値");

// The condition that 最終値 still holds the value read, written as its column needs it.
QString LastValueUnchanged(Connection *conn, const Recordset &rs)
{
    // In SQL a comparison with NULL is never true, so an equality test would match no row here.
    if (rs.IsNull(kLastValue))
        return QStringLiteral("[最終値] IS NULL");
    const QString read = rs.Value(kLastValue);
    int type = adVarWChar;
    for (const ColumnInfo &c : conn->Columns(kTable)) {
        if (c.Name == kLastValue)
            type = c.Type;
    }
    static const QRegularExpression plainNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    // A numeric column gets a bare literal such as 41, a text column the quoted '0041' with its
    // zeros; a column not found in the list counts as text.
    if (IsBareNumberType(type) && plainNumber.match(read).hasMatch())
        return QStringLiteral("[最終値] = ") + read;
    return QStringLiteral("[最終値] = '") + EscapeSql(read) + QStringLiteral("'");
}

} // namespace

void clsAutoIdsManager::Prepare(Connection *Conn) { m_conn = Conn; }

QString clsAutoIdsManager::GetNewId(const QString &IDName) { return GetNewId(IDName, 0); }

QString clsAutoIdsManager::GetNewId(const QString &IDName, double passOver)
{
    const QString select = QStringLiteral("SELECT * FROM [採番] WHERE [項目名] = ") + QStringLiteral("'") +
                           EscapeSql(IDName) + QStringLiteral("'");
    Recordset rs = DataAccess::Open(m_conn, select);
    if (rs.Eof())
        return QString(); // no such sequence: nothing is written

    const QString lastValue = rs.Value(kLastValue);
    const int16_t width = CInt(rs.Value(QStringLiteral("桁")));
    QString year = rs.Value(QStringLiteral("年度"));

    // A yearly sequence counting in an earlier (or later) year starts again from zero.
    double last = 0;
    // On a year change 最終値 is not converted at all, so the count starts from 0 whatever it holds.
    if (!RTrim(year).isEmpty() && RTrim(year) != gYYYY)
        year = gYYYY;
    else
        last = CDbl(lastValue);
    // With 最終値 0041, 桁 4 and passOver 57.9, last becomes 57 and the new number 0058.
    last = std::max(last, std::floor(passOver));
    // Below this bound a double still holds every whole number exactly, so adding 1 cannot skip or
    // repeat one.
    if (std::fabs(last) >= 1e15)
        AppError::RaiseOverflow();
    const QString newId = PadLeft(CStr(static_cast<int64_t>(RoundHalfEven(last)) + 1), width, QStringLiteral("0"));

    RowRead(IDName);

    QString update = QStringLiteral(" UPDATE [採番] ") + QStringLiteral("    SET ") +
                     QStringLiteral("       [最終値] = '") + EscapeSql(newId) + QStringLiteral("' ");
    if (!year.isEmpty())
        update += QStringLiteral("     , [年度] = '") + EscapeSql(year) + QStringLiteral("' ");
    update += QStringLiteral("  WHERE [項目名] = ") + QStringLiteral("'") + EscapeSql(IDName) + QStringLiteral("'");
    // Only where no other writer has drawn a number since the row was read.
    update += QStringLiteral(" AND ") + LastValueUnchanged(m_conn, rs);
    if (DataAccess::Run(m_conn, update) != 1)
        return QString();

    Recordset check = DataAccess::Open(m_conn, select);
    if (!check.Eof() && check.Value(kLastValue) != newId)
        return QString();
    return newId;
}
