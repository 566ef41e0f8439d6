// A fresh database from the installed script, the master classes' shared instances prepared on
// it, a fixed computer clock for the 順番 stamps and the message boxes answered by the test.
#pragma once

#include "core/SharedInstances.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/DatabaseInstaller.h"
#include "core/clsAutoIdsManager.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrderManager.h"
#include "masters/clsProducerManager.h"
#include "masters/clsStaffManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"
#include "support/app/MessageExpectations.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <memory>

class MastersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempProgramFolder>();
        const QString path = folder->FilePath(QStringLiteral("Kelmora.mdb"));
        DatabaseInstaller::CreateDatabase(path);
        conn = std::make_unique<Connection>();
        conn->Open(path);
        gYYYY = QStringLiteral("2026");
        clock = QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0));
        SystemClock::SetNow([this] { return clock; });
        msgs = std::make_unique<MessageExpectations>();
        Shared<clsAutoIdsManager>().Prepare(conn.get());
        Shared<clsClaimManager>().Prepare(conn.get());
        Shared<clsOrderManager>().Prepare(conn.get());
        Shared<clsDoctorManager>().Prepare(conn.get());
        Shared<clsProducerManager>().Prepare(conn.get());
        Shared<clsStaffManager>().Prepare(conn.get());
        Shared<clsInsManager>().Prepare(conn.get());
        Shared<clsInsClaimManager>().Prepare(conn.get());
    }

    void TearDown() override
    {
        msgs->Verify();
        msgs.reset();
        ReleaseShared<clsAutoIdsManager>();
        ReleaseShared<clsClaimManager>();
        ReleaseShared<clsOrderManager>();
        ReleaseShared<clsDoctorManager>();
        ReleaseShared<clsProducerManager>();
        ReleaseShared<clsStaffManager>();
        ReleaseShared<clsInsManager>();
        ReleaseShared<clsInsClaimManager>();
        SystemClock::SetNow({});
        conn->Close();
        conn.reset();
        folder.reset();
    }

    // The stamp the clock gives now, and moving the clock on.
    QString Stamp() const { return clock.toString(QStringLiteral("yyyyMMddHHmmss")); }
    void Tick(int seconds = 1) { clock = clock.addSecs(seconds); }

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
        for (const QString &t : tables) {
            Recordset rs = conn->OpenRecordset(QStringLiteral("SELECT * FROM [") + t + "]");
            out += t + ":\n";
            for (; !rs.Eof(); rs.MoveNext()) {
                for (int i = 0; i < rs.FieldCount(); ++i)
                    out += (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i)) + "|";
                out += "\n";
            }
        }
        return out;
    }

    // Runs body and answers the error number it raised (0 when none).
    template <class F>
    static long ErrorOf(F &&body)
    {
        try {
            body();
        } catch (const AppError &e) {
            return e.Number();
        }
        return 0;
    }

    clsClaimManager &claims() { return Shared<clsClaimManager>(); }
    clsOrderManager &orders() { return Shared<clsOrderManager>(); }
    clsDoctorManager &doctors() { return Shared<clsDoctorManager>(); }
    clsProducerManager &producers() { return Shared<clsProducerManager>(); }
    clsStaffManager &staff() { return Shared<clsStaffManager>(); }
    clsInsManager &inss() { return Shared<clsInsManager>(); }
    clsInsClaimManager &insClaims() { return Shared<clsInsClaimManager>(); }

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<MessageExpectations> msgs;
    QDateTime clock;
};
