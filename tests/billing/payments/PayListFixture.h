// The bulk payment list and the unpaid search over the shared list fixture: the list opened on
// the rows of a search, its grid by columns, the cell edits as the user makes them, and what the
// database holds of an estimate and its claims.
#pragma once

#include "support/app/ListFixture.h"
#include "support/app/ScreenDriving.h"

#include "billing/frmCsPayList.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "reports/clsReportManager.h"

#include <QHeaderView>
#include <QTest>
#include <memory>

using namespace ScreenDriving;

class PayListFixture : public ListFixture {
protected:
    using P = frmCsPayList;

    // The unpaid rows of a status (2 入金待 … 9, 99) as the search reads them.
    static Recordset Search(const QString &status, const QString &order = QString())
    {
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        Recordset rs;
        int32_t count = 0;
        builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), status, false, false, false, false,
                                   count, rs, order);
        return rs;
    }
    // The list loaded on the rows of the status and shown as the active window.
    std::unique_ptr<frmCsPayList> Open(const QString &status)
    {
        auto f = std::make_unique<frmCsPayList>();
        f->SetRecordset(Search(status));
        f->SetProcKbn(status);
        f->SetProcKbnNm(status == "99" ? "未回収" : "入金待");
        f->Load();
        EXPECT_TRUE(f->Loaded());
        Activate(f.get());
        return f;
    }
    static QStringList Col(FlexGrid *g, int col) { return GridColumn(g, col); }
    // The grid's 見積ID as numbers ("5").
    static QStringList Ids(FlexGrid *g)
    {
        QStringList out;
        for (const QString &id : Col(g, P::ColEstId))
            out << QString::number(id.toLongLong());
        return out;
    }
    static QStringList Ids(Recordset rs)
    {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << QString::number(rs.Value("EstId").toLongLong());
        return out;
    }
    static int RowOf(FlexGrid *g, int estNo) { return int(Ids(g).indexOf(QString::number(estNo))) + 1; }
    // Space on a check-box cell, as the user flips it.
    static void Flip(FlexGrid *g, int row, int col)
    {
        g->setFocus();
        g->SetCurrentCell(row, col);
        QTest::keyClick(g, Qt::Key_Space);
    }
    // One value of the estimate's stored row ("" for NULL).
    QString EstValue(int estNo, const QString &column) const
    {
        Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [%1] FROM [顧客見積情報] WHERE [見積ID] = '%2'")
                                                 .arg(column)
                                                 .arg(estNo, 10, 10, QLatin1Char('0')));
        return rs.Eof() ? QStringLiteral("(none)") : rs.Value(0);
    }
    // The claims of an estimate in 請求No order, as "入金日/領収金額".
    QStringList Claims(int estNo) const
    {
        Recordset rs = Conn()->OpenRecordset(
            QStringLiteral("SELECT [入金日], [領収金額] FROM [顧客見積請求] WHERE [見積ID] = '%1' "
                           "ORDER BY [請求No]")
                .arg(estNo, 10, 10, QLatin1Char('0')));
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Value(0).left(10) + QLatin1Char('/') + rs.Value(1);
        return out;
    }
};
