// The bulk payment list and the unpaid search over the shared list fixture: the list opened on
// the rows of a search, its grid by columns, the cell edits as the user makes them, and what the
// database holds of an estimate and its claims.
#pragma once

#include "support/app/LedgerScreen.h"
#include "support/app/ListFixture.h"
#include "support/app/ScreenDriving.h"

#include "billing/basListedEstimates.h"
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
#include <algorithm>
#include <cmath>
#include <memory>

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
    // The list given the rows of the status as its search gives them: with what was read of their
    // estimates in the same read.
    static void GiveRows(frmCsPayList &f, const QString &status)
    {
        Recordset rs;
        clsReadStamp read = ReadListedEstimates(gDbManager->Connection(), rs, [&] { rs = Search(status); });
        f.SetRows(rs, std::move(read));
    }
    // The list loaded on the rows of the status and shown as the active window.
    std::unique_ptr<frmCsPayList> Open(const QString &status)
    {
        auto f = std::make_unique<frmCsPayList>();
        GiveRows(*f, status);
        f->SetProcKbn(status);
        f->SetProcKbnNm(status == "99" ? "未回収" : "入金待");
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    static QStringList Col(FlexGrid *g, int col) { return ScreenDriving::GridColumn(g, col); }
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
    // Presses 反映 and expects "保存しました。".
    void PressExec(frmCsPayList *f)
    {
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f->cmdExec->click();
        Msgs().Verify();
    }
    // Ticks 未払 of the row as the user does and answers message 904 Yes.
    void MarkUncollected(FlexGrid *g, int row)
    {
        Msgs().ExpectMsg(904, QString(), vbYes);
        Flip(g, row, P::ColUnpaid);
        Msgs().Verify();
    }
    // The receivables ledger over every estimate (received any day).
    static std::unique_ptr<frmCsUrikakeList> OpenLedger()
    {
        return OpenLedgerList(QStringLiteral("1900/01/01"), QStringLiteral("2099/12/31"));
    }
    // The ledger's cell of the estimate's row ("(none)" when the ledger does not list it).
    static QString LedgerCell(int est, int col)
    {
        auto f = OpenLedger();
        FlexGrid *g = f->flxEstList;
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, frmCsUrikakeList::ColEstId).toInt() == est)
                return g->TextMatrix(r, col);
        return QStringLiteral("(none)");
    }
    // The estimate's 値引額 typed into the ledger as the clerk types it and stored by 反映 (the
    // caller answers its message); false when the ledger does not list the estimate.
    static bool EnterLedgerDiscount(int est, const QString &typed)
    {
        auto f = OpenLedger();
        FlexGrid *g = f->flxEstList;
        for (int r = 1; r < g->Rows(); ++r) {
            if (g->TextMatrix(r, frmCsUrikakeList::ColEstId).toInt() != est)
                continue;
            if (!ScreenDriving::TypeInCell(g, r, frmCsUrikakeList::ColDiscount, typed))
                return false;
            f->cmdExec->click();
            f->close();
            return true;
        }
        return false;
    }
    // What every list reads of the estimates against their claim rows: one line per disagreement
    // (empty when the ledger, the unpaid and paid lists and the sales per ordering institution all
    // show what the claims hold, each payer's money in that payer's slot).
    std::string ListsDisagree(const QList<int> &ests) const
    {
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        int32_t count = 0;
        Recordset ledger, open, unpaid, uncollected, paid, sales;
        builder.GetUriKakeData2(0, QString(), QString(), 0, 0, count, ledger);
        builder.GetUriKakeData2(0, QString(), QString(), 0, 1, count, open);
        builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), "9", false, false, false, false, count,
                                   unpaid);
        builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), "99", false, false, false, false, count,
                                   uncollected);
        builder.GetStPaymentData(QString(), QString(), count, paid);
        builder.GetStOrderSalesData(QString(), QString(), QString(), QString(), count, sales);
        QStringList out;
        for (int est : ests) {
            const QString id = QString("%1").arg(est, 10, 10, QChar('0'));
            const QString no = EstValue(est, "見積番号");
            const double total = EstValue(est, "見積総合計").toDouble();
            const QString stage = EstValue(est, "処理区分");
            QList<double> amounts;
            double received = 0;
            for (const QString &claim : Claims(est)) {
                const double v = claim.section('/', -1).toDouble();
                received += v;
                if (v != 0)
                    amounts << v;
            }
            std::sort(amounts.begin(), amounts.end());
            const auto fail = [&](const QString &what, const QString &got, double want) {
                out << QString("%1 %2: %3, claims %4").arg(est).arg(what, got).arg(want);
            };
            // The slots' amounts (columns prefix1..4 of every prefix) as the claims hold them.
            const auto slotsAgree = [&](Recordset &rs, const QStringList &prefixes, const QString &what) {
                QList<double> got;
                for (const QString &p : prefixes)
                    for (int n = 1; n <= 4; ++n)
                        if (const double v = rs.Value(p + QString::number(n)).toDouble(); v != 0)
                            got << v;
                std::sort(got.begin(), got.end());
                if (got != amounts)
                    out << QString("%1 %2 slots differ from the claims").arg(est).arg(what);
            };
            const auto find = [](Recordset &rs, const QString &col, const QString &key) {
                for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                    if (rs.Value(col) == key)
                        return true;
                return false;
            };
            // The ledger's 値引額 as what is owed counts it (one below 0 takes nothing off), and
            // what the ledger's 売掛額 reads (NAN where the ledger does not list the estimate).
            const double discount = std::max(std::round(EstValue(est, "値引額").toDouble()), 0.0);
            double ledgerOwed = NAN, ledgerAsked = NAN;
            // The ledger lists every estimate with claims that its joins find (a customer and a
            // chart).
            if (find(ledger, "EstId", id)) {
                if (ledger.Value("PayPrice").toDouble() != received)
                    fail("ledger PayPrice", ledger.Value("PayPrice"), received);
                slotsAgree(ledger, {"PayPrice"}, "ledger");
                // 残高あり by the 売掛額 the ledger shows: 請求 − 入金 − 値引, a 値引 below 0
                // counted 0.
                const double owed = std::round(ledger.Value("AskPrice").toDouble()) - std::round(received) -
                                    std::max(std::round(ledger.Value("Discount").toDouble()), 0.0);
                if (find(open, "EstId", id) != (owed > 0))
                    fail("ledger 残高あり", find(open, "EstId", id) ? "listed" : "not listed", received);
                ledgerOwed = owed;
                ledgerAsked = std::round(ledger.Value("AskPrice").toDouble());
            }
            Recordset &list = stage == "99" ? uncollected : unpaid;
            if (stage != "1" && find(list, "EstId", id)) {
                if (list.Value("Utikin").toDouble() != received)
                    fail("unpaid 内金", list.Value("Utikin"), received);
                // 残高 is what is still owed: the total less the ledger's 値引額 less what was
                // received, the ledger's 売掛額 where the claims ask the whole total.
                const double balance = list.Value("EstBalance").toDouble();
                if (balance != total - discount - received)
                    fail("unpaid 残高", list.Value("EstBalance"), received);
                if (!std::isnan(ledgerOwed) && balance != ledgerOwed + (std::round(total) - ledgerAsked))
                    fail("unpaid 残高 against the ledger's 売掛額", list.Value("EstBalance"), ledgerOwed);
                slotsAgree(list, {"PayPrice"}, "unpaid");
            }
            if (stage == "1" && (find(unpaid, "EstId", id) || find(uncollected, "EstId", id)))
                fail("unpaid list", "lists a paid estimate", received);
            const bool listedPaid = find(paid, "EstId", id);
            if (listedPaid != (stage == "1" && !EstValue(est, "入金完了日").isEmpty()))
                fail("paid list", listedPaid ? "listed" : "not listed", received);
            if (listedPaid) {
                if (paid.Value("PayPrice").toDouble() != received)
                    fail("paid PayPrice", paid.Value("PayPrice"), received);
                slotsAgree(paid, {"PayPrice"}, "paid");
            }
            if (find(sales, "EstNo", no)) {
                if (sales.Value("PPayPrice").toDouble() + sales.Value("MPayPrice").toDouble() != received)
                    fail("sales paid", sales.Value("PPayPrice") + "+" + sales.Value("MPayPrice"), received);
                if (sales.Value("DiffPrice").toDouble() != received - total)
                    fail("sales DiffPrice", sales.Value("DiffPrice"), received);
                slotsAgree(sales, {"PPayPrice", "MPayPrice"}, "sales");
            }
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }
};
