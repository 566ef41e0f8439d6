// The numbers that other rows keep of a customer: the branch number (顧客枝番) that charts,
// insurance rows and estimates carry with the 顧客ID, and the chart number (カルテNo) that
// estimates carry with the branch. A new number is drawn above the highest that any of these
// tables still holds, so a number once used never comes back for another customer or chart
// while something names it; and a branch or chart that estimates name is never deleted, the
// refusal naming those estimates.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class Connection;

namespace CustomerKeys {

// The highest 顧客枝番 of the 顧客ID over 顧客情報, 顧客カルテ, 顧客保険 and 顧客見積情報, 0 when
// none holds one; over every customer when the ID is empty.
double HighestSubId(Connection *conn, const QString &custId);

// The highest カルテNo of the customer branch over 顧客カルテ and 顧客見積情報, 0 when neither
// holds one; over every customer when the ID is empty.
double HighestChartNo(Connection *conn, const QString &custId, int32_t subId);

// The chart number after the highest; past the column's range it is refused with a message.
int32_t NextChartNo(double highest);

// Whether any of 顧客情報, 顧客カルテ, 顧客保険 and 顧客見積情報 holds a row of the 顧客ID.
bool CustIdInUse(Connection *conn, const QString &custId);

// The lowest number from from on that no 顧客ID of those tables reads as: the next free ID of a
// sequence that lags behind the stored rows, below any carried-over ID far above the rest.
double NextFreeCustId(Connection *conn, double from);

// Whether a chart of the customer branch or one of its estimates holds the カルテNo.
bool ChartNoInUse(Connection *conn, const QString &custId, int32_t subId, int32_t chartNo);

// The customer branch as refusals name it: "顧客 00000007-1（北村　誠司）".
QString CustomerName(const QString &custId, const QString &subId, const QString &name1, const QString &name2);

// The refusal to delete what estimates name ("" when none does): what (such as "このカルテ"),
// then the 見積番号 of the estimates that name the customer branch (chartNo 0) or one chart of
// it, in number order, the first few with how many more there are, and the count.
QString InUseRefusal(Connection *conn, const QString &what, const QString &custId, int32_t subId, int32_t chartNo = 0);

} // namespace CustomerKeys
