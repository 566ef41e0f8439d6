// The application started on a fresh database from the installed script, with a computer clock
// that stands still until the test moves it (so 順番 stamps are known), and small helpers that
// read the database directly.
#pragma once

#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/app/AppFixture.h"
#include "support/app/ClockControl.h"
#include "support/app/StoreChecks.h"

#include <QDateTime>
#include <QStringList>

class Masters2Test : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        clock.Freeze(QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0)));
    }

    QString Stamp() const { return clock.Stamp(); }
    void Tick(int seconds = 1) { clock.Tick(seconds); }

    // One column of the rows of a query (the first, or the named one), NULL as "<null>".
    QStringList Column(const QString &sql, const QString &column = QString())
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
            const Field f = column.isEmpty() ? rs.Fields(0) : rs.Fields(column);
            out << (f.IsNull() ? QStringLiteral("<null>") : f.Value());
        }
        return out;
    }
    QString One(const QString &sql)
    {
        const QStringList c = Column(sql);
        return c.isEmpty() ? QStringLiteral("<none>") : c.first();
    }
    int Count(const QString &table) { return One(QStringLiteral("SELECT COUNT(*) FROM [") + table + "]").toInt(); }

    // Every row of a table as text, to compare a table before and after.
    QString Snapshot(const QString &table) { return TableRowsText(Conn(), table); }

    // The error number that body raises (0 when none).
    template <class F>
    static long ErrorOf(F &&body)
    {
        return RaisedNumber(std::forward<F>(body));
    }

    FrozenClock clock;
};
