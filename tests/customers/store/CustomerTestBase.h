// A started application on a fresh installed database, with NOW() of the statements fixed, and
// small readers of the tables the customer stores write.
#pragma once

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/app/AppFixture.h"
#include "support/app/StoreChecks.h"

#include <QDateTime>
#include <QStringList>

class CustomerTestBase : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Connection::SetNow(QDateTime(QDate(2026, 4, 1), QTime(10, 20, 30)));
    }
    void TearDown() override
    {
        Connection::SetNow(QDateTime());
        AppFixture::TearDown();
    }

    void Exec(const QString &sql) { Conn()->Execute(sql); }

    // One column (or the first) of the rows of a query, NULL as "<null>".
    QStringList Column(const QString &sql)
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            out << (rs.Fields(0).IsNull() ? QStringLiteral("<null>") : rs.Value(0));
        return out;
    }
    QString One(const QString &sql)
    {
        const QStringList c = Column(sql);
        return c.isEmpty() ? QStringLiteral("<none>") : c.first();
    }
    // Every row of a table as "a|b|c|" lines, NULL as "<null>": compares before and after.
    QString Snapshot(const QString &table) { return TableRowsText(Conn(), table); }

    // The error the body raised: number and description (0 / "" when none).
    template <class F>
    static AppError ErrorOf(F &&body)
    {
        return RaisedError(std::forward<F>(body));
    }
};
