// A window for a list search that makes the prints of its estimates from the rows it reads
// (WindowPrints): it checks each window's prints, row by row, against what reading the columns
// of the row's estimate and claims that a list's save depends on gives, and gathers the rows.
#pragma once

#include "core/basDataAccess.h"
#include "core/clsReadStamp.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"
#include "reports/rows/RowSet.h"
#include "support/app/StoreChecks.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

class WindowPrintsCheck {
public:
    // columns: those gathered of each row, "EstId" first.
    WindowPrintsCheck(Connection *conn, const QStringList &columns, const QString &null)
        : m_conn(conn), m_columns(columns), m_null(null)
    {
        m_window = [this](Recordset &rows) { Take(rows); };
    }

    const clsReportManager::RowWindow *Window() const { return &m_window; }
    WindowPrints *Prints() { return &m_prints; }
    // The rows of every window, in order.
    const QList<QStringList> &Rows() const { return m_rows; }
    // The 見積IDs of the rows without claims met.
    const QStringList &WithoutClaims() const { return m_withoutClaims; }

private:
    // The columns a list's save depends on, as their own read of one estimate takes them.
    static QString Select(const QStringList &columns, const QString &table)
    {
        return "SELECT [" + columns.join("], [") + "] FROM [" + table + "]";
    }
    void Take(Recordset &rows)
    {
        const QList<QStringList> got = RecordsetRows(rows, m_columns, m_null);
        ASSERT_EQ(m_prints.Estimates.size(), size_t(got.size()));
        ASSERT_EQ(m_prints.Claims.size(), size_t(got.size()));
        for (qsizetype i = 0; i < got.size(); ++i) {
            const QString &id = got[i].first();
            const QString quoted = DataAccess::Quoted(id);
            const auto estimate = clsReadStamp::Fingerprints(
                m_conn, Select(clsCsEstimateManager::ListedColumns(), "顧客見積情報") + " WHERE [見積ID] = " + quoted,
                "見積ID");
            const auto claims = clsReadStamp::Fingerprints(m_conn,
                                                           Select(clsCsEstAskManager::ListedColumns(), "顧客見積請求") +
                                                               " WHERE [見積ID] = " + quoted + " ORDER BY [請求No]",
                                                           "見積ID");
            EXPECT_NE(m_prints.Estimates[size_t(i)], RowPrint()) << id.toStdString();
            EXPECT_EQ(m_prints.Estimates[size_t(i)], estimate.value(id)) << id.toStdString();
            EXPECT_EQ(m_prints.Claims[size_t(i)], claims.value(id)) << id.toStdString();
            if (claims.isEmpty()) {
                EXPECT_EQ(m_prints.Claims[size_t(i)], RowPrint()) << id.toStdString();
                m_withoutClaims << id;
            }
        }
        m_rows += got;
    }

    Connection *m_conn;
    QStringList m_columns;
    QString m_null;
    WindowPrints m_prints;
    clsReportManager::RowWindow m_window;
    QList<QStringList> m_rows;
    QStringList m_withoutClaims;
};
