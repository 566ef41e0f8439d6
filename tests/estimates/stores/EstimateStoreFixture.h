// The customer estimate stores over a database made from the installed script, with the working
// date 2025/12/31 while the computer's clock stands in 2026, so that numbers prefixed by the
// working year show which year they took. Statements stamp 登録日 and 更新日 with kNow until a
// test moves the statements' clock (SetStatementClock).
#pragma once

#include "support/app/AppFixture.h"
#include "support/app/StoreChecks.h"

#include "core/SharedInstances.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QStringList>

class EstimateStoreFixture : public AppFixture {
protected:
    QByteArray IniText() const override { return DefaultIniText(QStringLiteral("2025/12/31")); }
    void SetUp() override
    {
        AppFixture::SetUp();
        SetStatementClock(kNow);
    }
    void TearDown() override
    {
        Connection::SetNow(QDateTime());
        AppFixture::TearDown();
    }
    static inline const QDateTime kNow{QDate(2026, 4, 1), QTime(10, 20, 30)};
    static void SetStatementClock(const QDateTime &now) { Connection::SetNow(now); }

    static clsCsEstimateManager &headers() { return Shared<clsCsEstimateManager>(); }
    static clsCsItemManager &items() { return Shared<clsCsItemManager>(); }
    static clsCsMakeElmtManager &mkElms() { return Shared<clsCsMakeElmtManager>(); }
    static clsCsCmpltElmtManager &cpElms() { return Shared<clsCsCmpltElmtManager>(); }
    static clsCsEstAskManager &asks() { return Shared<clsCsEstAskManager>(); }

    void Exec(const QString &sql) { Conn()->Execute(sql); }
    // The first column of the first row as text; "<none>" without a row, "<null>" for NULL.
    QString One(const QString &sql)
    {
        Recordset rs = Conn()->OpenRecordset(sql);
        if (rs.Eof())
            return QStringLiteral("<none>");
        return rs.Fields(0).IsNull() ? QStringLiteral("<null>") : rs.Value(0);
    }
    // The given columns of every row, "|"-joined, one row per entry.
    QStringList Rows(const QString &sql)
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i));
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // A header as the editor fills it: every field the save writes holds a value.
    static clsCsEstimate FullHeader()
    {
        clsCsEstimate h;
        h.CustId = "00000001";
        h.CustSubId = "1";
        h.ChartNo = "1";
        h.GrantNo = "第12-345号";
        h.EstNo = "(ignored on insert)";
        h.EstNm = "長下肢装具";
        h.ProcKbnNo = "9";
        h.RecvDate = "2024/04/01 00:00:00";
        h.EstDate = "2024/04/02";
        h.ProductCd = "P-1";
        h.ProducerNo = "3";
        h.ProducerNm = "製作 一郎";
        h.LifeYear = "3";
        h.LifeEnd = "2027/04/01";
        h.PriceSedYear = "2024";
        h.Discount1 = "100";
        h.Discount2 = "95";
        h.Discount3 = "100";
        h.Tax = "10";
        h.Total = "12500";
        h.EstSum = "13750";
        h.Category = "1";
        h.Frame = "殻";
        h.TickRsvDate = "2024/04/03";
        h.PickPtnDate = "2024/04/04";
        h.TmpSetPlnDate = "2024/04/05";
        h.TmpSetFinDate = "2024/04/06";
        h.CmpltPlnDate = "2024/04/07";
        h.CmpltFinDate = "2024/04/08";
        h.DelvPlnDate = "2024/04/09";
        h.DelvFinDate = "2024/04/10";
        h.AskPlnDate = "2024/04/11";
        h.AskFinDate = "2024/04/12";
        h.PayInPlnDate = "2024/04/13";
        h.PayInFinDate = "2024/04/14";
        h.EstPrtDate = "2024/04/15";
        h.ItmPrtDate = "2024/04/16";
        h.DtlPrtDate = "2024/04/17";
        h.OpnPrtDate = "";
        h.UpdUserNo = "1";
        h.Memo = "備考欄";
        h.Charge1No = "4";
        h.Charge1Nm = "装具 花子";
        return h;
    }

    // A stored header of the minimal kind: key, customer and chart, stage, 見積番号.
    void StoreHeader(const QString &estId, const QString &custId, int sub, const QString &chartNo, const QString &estNo,
                     int stage = 2)
    {
        Exec(QStringLiteral("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号],[見積名称],"
                            "[処理区分],[見積総合計]) VALUES ('%1','%2',%3,%4,'%5','名称%1',%6,10000)")
                 .arg(estId, custId)
                 .arg(sub)
                 .arg(chartNo.isEmpty() ? QStringLiteral("NULL") : chartNo, estNo)
                 .arg(stage));
    }
};
