// Claim rows of [顧客見積請求] that a list test writes over the list fixture's own.
#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

// One claim: 法別No (0: none), 請求先, 請求金額, 入金日, 領収金額 ("" NULL).
struct ListClaim {
    int ins;
    QString claimNm;
    QString amount;
    QString payDate;
    QString paid;
};

// Replaces the claims of the estimate (見積ID without its leading zeros), 請求No 1, 2, ...
inline void SetListClaims(Connection *conn, int est, const QList<ListClaim> &claims)
{
    const QString id = QStringLiteral("%1").arg(est, 10, 10, QLatin1Char('0'));
    conn->Execute("DELETE FROM [顧客見積請求] WHERE [見積ID] = '" + id + "'");
    auto text = [](const QString &v) {
        return v.isEmpty() ? QStringLiteral("NULL") : "'" + QString(v).replace("'", "''") + "'";
    };
    auto number = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : v; };
    int no = 0;
    for (const ListClaim &c : claims)
        conn->Execute(
            QStringLiteral("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求先],[請求金額],[入金日],"
                           "[領収金額]) VALUES ('%1',%2,%3,%4,%5,%6,%7)")
                .arg(id)
                .arg(++no)
                .arg(c.ins ? QString::number(c.ins) : QStringLiteral("NULL"), text(c.claimNm), number(c.amount),
                     text(c.payDate), number(c.paid)));
}
