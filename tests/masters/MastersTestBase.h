// The application started on a fresh database from the installed script (the shared instances
// prepared by start-up), a computer clock that stands still until the test moves it, so that the
// 順番 stamps can be compared, and the message boxes answered by the test.
#pragma once

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrderManager.h"
#include "masters/clsProducerManager.h"
#include "masters/clsStaffManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/app/AppFixture.h"
#include "support/app/ClockControl.h"
#include "support/app/StoreChecks.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

class MastersTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        conn = Conn();
        msgs = &Msgs();
        clock.Freeze(ClockStart());
    }

    // The stamp the clock gives now, and moving the clock on.
    QString Stamp() const { return clock.Stamp(); }
    void Tick(int seconds = 1) { clock.Tick(seconds); }

    // One column of the rows of a query, NULL as "<null>".
    QStringList Column(const QString &sql, const QString &column = QString())
    {
        QStringList out;
        Recordset rs = conn->OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext())
            out << (column.isEmpty() ? (rs.Fields(0).IsNull() ? QStringLiteral("<null>") : rs.Value(0))
                                     : (rs.IsNull(column) ? QStringLiteral("<null>") : rs.Value(column)));
        return out;
    }
    QString One(const QString &sql)
    {
        const QStringList c = Column(sql);
        return c.isEmpty() ? QStringLiteral("<none>") : c.first();
    }
    int Count(const QString &table) { return One(QStringLiteral("SELECT COUNT(*) FROM [") + table + "]").toInt(); }

    // Every row of the tables, as text: compares a database before and after.
    QString Snapshot(const QStringList &tables)
    {
        QString out;
        for (const QString &t : tables)
            out += t + ":\n" + TableRowsText(conn, t);
        return out;
    }

    // Runs body and answers the error number it raised (0 when none).
    template <class F>
    static long ErrorOf(F &&body)
    {
        return RaisedNumber(std::forward<F>(body));
    }

    clsClaimManager &claims() { return Shared<clsClaimManager>(); }
    clsOrderManager &orders() { return Shared<clsOrderManager>(); }
    clsDoctorManager &doctors() { return Shared<clsDoctorManager>(); }
    clsProducerManager &producers() { return Shared<clsProducerManager>(); }
    clsStaffManager &staff() { return Shared<clsStaffManager>(); }
    clsInsManager &inss() { return Shared<clsInsManager>(); }
    clsInsClaimManager &insClaims() { return Shared<clsInsClaimManager>(); }

    Connection *conn = nullptr;
    MessageExpectations *msgs = nullptr;
    FrozenClock clock;
};
