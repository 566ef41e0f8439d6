// The patient, chart and estimate the opinion tests print: 田中　花子 of 東京都 千代田区, treated
// since 2019/04/01 for 変形性膝関節症, a 膝装具（軟性） cast on 2020/07/14, planned for delivery
// on 2020/08/01.
#pragma once

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"

struct OpinionSample {
    clsCsEstimate est;
    clsCustomer cust;
    clsChart chart;

    OpinionSample()
    {
        cust.CustNm1 = QStringLiteral("田中");
        cust.CustNm2 = QStringLiteral("花子");
        cust.Birth = QStringLiteral("1950/06/01");
        cust.Zip = QStringLiteral("100-0005");
        cust.Pref = QStringLiteral("東京都");
        cust.City = QStringLiteral("千代田区");
        cust.Addr1 = QStringLiteral("丸の内１－１－１");
        cust.Addr2 = QStringLiteral("丸の内ビル５階");
        chart.DiseaseNm = QStringLiteral("変形性膝関節症");
        chart.HospDate = QStringLiteral("2019/04/01 00:00:00");
        est.EstNm = QStringLiteral("膝装具（軟性）");
        est.PickPtnDate = QStringLiteral("2020/07/14 00:00:00");
        est.DelvPlnDate = QStringLiteral("2020/08/01 00:00:00");
    }

    // The opinion's one-row record set of these records.
    Recordset Rows() const
    {
        Recordset rs;
        clsReportManager().GetCsEstOpinionData(est, cust, chart, rs);
        return rs;
    }
};
