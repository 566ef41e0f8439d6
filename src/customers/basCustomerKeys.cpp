#include "customers/basCustomerKeys.h"

#include "core/basDataAccess.h"

#include <algorithm>

namespace CustomerKeys {

namespace {

// How many 見積番号 a refusal names before it only counts the rest.
constexpr int kNamedEstimates = 5;

// The highest value of the column over the tables, among the rows that meet the condition
// (every row when it is empty); 0 when none holds a number.
// The tables that keep a customer's 顧客ID and 顧客枝番.
constexpr std::initializer_list<const char16_t *> kKeyTables = {u"顧客情報", u"顧客カルテ", u"顧客保険",
                                                                u"顧客見積情報"};

// The highest value of the expression over the tables, among the rows that meet the condition
// (every row when it is empty); 0 when none holds a number. A value past any column's range
// (carried-over data) is read as it is, so that the number after it is refused, not wrapped.
double HighestOf(Connection *conn, const QString &expression, std::initializer_list<const char16_t *> tables,
                 const QString &where)
{
    double highest = 0;
    for (const char16_t *table : tables) {
        const QString sql = QStringLiteral("SELECT MAX(") + expression + QStringLiteral(") AS [最大] FROM [") +
                            QString::fromUtf16(table) + QStringLiteral("]") + DataAccess::WhereClause(where);
        Recordset rs = DataAccess::Open(conn, sql);
        const QString value = rs.Eof() ? QString() : rs.Value(QStringLiteral("最大"));
        if (IsNumeric(value))
            highest = std::max(highest, CDbl(value));
    }
    return highest;
}

QString IdCondition(const QString &custId) { return QStringLiteral("[顧客ID] = ") + DataAccess::Quoted(custId); }

QString BranchCondition(const QString &custId, int32_t subId)
{
    return IdCondition(custId) + QStringLiteral(" AND [顧客枝番] = ") + QString::number(subId);
}

} // namespace

double HighestSubId(Connection *conn, const QString &custId)
{
    return HighestOf(conn, QStringLiteral("[顧客枝番]"), kKeyTables,
                     custId.isEmpty() ? QString() : IdCondition(custId));
}

double HighestChartNo(Connection *conn, const QString &custId, int32_t subId)
{
    return HighestOf(conn, QStringLiteral("[カルテNo]"), {u"顧客カルテ", u"顧客見積情報"},
                     custId.isEmpty() ? QString() : BranchCondition(custId, subId));
}

int32_t NextChartNo(double highest)
{
    return DataAccess::NextNumber(highest, DataAccess::kLongTop, QStringLiteral("カルテNo"), QStringLiteral("カルテ"));
}

bool CustIdInUse(Connection *conn, const QString &custId)
{
    for (const char16_t *table : kKeyTables) {
        const QString sql = QStringLiteral("SELECT TOP 1 [顧客ID] FROM [") + QString::fromUtf16(table) +
                            QStringLiteral("]") + DataAccess::WhereClause(IdCondition(custId));
        if (!DataAccess::Open(conn, sql).Eof())
            return true;
    }
    return false;
}

double NextFreeCustId(Connection *conn, double from)
{
    QList<double> held;
    const QString lowest = QString::number(static_cast<int64_t>(std::floor(from)));
    for (const char16_t *table : kKeyTables) {
        const QString sql = QStringLiteral("SELECT DISTINCT Val([顧客ID]) AS [番号] FROM [") +
                            QString::fromUtf16(table) + QStringLiteral("] WHERE Val([顧客ID]) >= ") + lowest;
        for (Recordset rs = DataAccess::Open(conn, sql); !rs.Eof(); rs.MoveNext())
            held << CDbl(rs.Value(0));
    }
    std::sort(held.begin(), held.end());
    double next = std::floor(from);
    for (double number : std::as_const(held)) {
        if (number > next)
            break;
        if (number == next)
            ++next;
    }
    return next;
}

bool ChartNoInUse(Connection *conn, const QString &custId, int32_t subId, int32_t chartNo)
{
    for (const char16_t *table : {u"顧客カルテ", u"顧客見積情報"}) {
        const QString sql = QStringLiteral("SELECT TOP 1 [カルテNo] FROM [") + QString::fromUtf16(table) +
                            QStringLiteral("]") +
                            DataAccess::WhereClause(BranchCondition(custId, subId) +
                                                    QStringLiteral(" AND [カルテNo] = ") + QString::number(chartNo));
        if (!DataAccess::Open(conn, sql).Eof())
            return true;
    }
    return false;
}

namespace {

QStringList EstimateNos(Connection *conn, const QString &custId, int32_t subId, int32_t chartNo)
{
    QString where = BranchCondition(custId, subId);
    if (chartNo != 0)
        where += QStringLiteral(" AND [カルテNo] = ") + QString::number(chartNo);
    const QString sql =
        QStringLiteral("SELECT [見積ID], [見積番号] FROM [顧客見積情報]") + DataAccess::WhereClause(where) +
        DataAccess::OrderBy(DataAccess::NumberTextOrder(QStringLiteral("[見積番号]")) + QStringLiteral(", [見積ID]"));
    QStringList nos;
    for (Recordset rs = DataAccess::Open(conn, sql); !rs.Eof(); rs.MoveNext()) {
        // An estimate is always numbered when it is stored; one that is not is named by its ID.
        const QString no = rs.Value(QStringLiteral("見積番号"));
        nos << (Trim(no).isEmpty()
                    ? QStringLiteral("(見積ID ") + rs.Value(QStringLiteral("見積ID")) + QStringLiteral(")")
                    : no);
    }
    return nos;
}

QString InUseMessage(const QString &what, const QStringList &estNos)
{
    QString text = what + QStringLiteral("は次の見積で使われているため、\r\n削除できません。\r\n\r\n見積番号：") +
                   estNos.mid(0, kNamedEstimates).join(QStringLiteral("、"));
    if (estNos.size() > kNamedEstimates)
        text += QStringLiteral(" ほか ") + QString::number(estNos.size() - kNamedEstimates) + QStringLiteral(" 件");
    return text + QStringLiteral("（全 ") + QString::number(estNos.size()) + QStringLiteral(" 件）");
}

} // namespace

QString CustomerName(const QString &custId, const QString &subId, const QString &name1, const QString &name2)
{
    return QStringLiteral("顧客 ") + custId + QLatin1Char('-') + subId + QStringLiteral("（") + JoinName(name1, name2) +
           QStringLiteral("）");
}

QString InUseRefusal(Connection *conn, const QString &what, const QString &custId, int32_t subId, int32_t chartNo)
{
    const QStringList estNos = EstimateNos(conn, custId, subId, chartNo);
    return estNos.isEmpty() ? QString() : InUseMessage(what, estNos);
}

} // namespace CustomerKeys
