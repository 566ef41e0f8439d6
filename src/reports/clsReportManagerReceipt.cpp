// The report data builder's row of the workers' accident (労災) letter of acceptance (請書): the
// estimate's name, the customer's name and the estimate's amounts, for the first claim chosen.
#include "reports/clsReportManager.h"

#include "core/basCommon.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "platform/runtime/Runtime.h"

void clsReportManager::GetCsEstReceiptData(int32_t PrtMode, const QList<int32_t> &AskNo, const clsCsEstimate &CsEst,
                                           const clsCustomer &Cust, const QList<clsCsItem> &CsItems,
                                           const QList<clsCsMakeElmt> &CsMkElms, const QList<clsCsCmpltElmt> &CsCpElms,
                                           const QList<clsCsEstAsk> &CsEstAsks, Recordset &rs)
{
    // Text columns as wide as the estimate documents': 見積名称 and the joined name.
    rs = NewRecordset({
        {u"AskNo", adInteger, 0},
        {u"EstName", adVarWChar, 255},
        {u"CustNm", adVarWChar, 61},
        {u"Total", adCurrency, 0},
        {u"TaxRate", adDouble, 0},
        {u"Tax", adCurrency, 0},
        {u"EstSum", adCurrency, 0},
    });
    Trapped(QStringLiteral("GetCsEstA4Data"),
            [&] { AddReceiptRow(rs, CsEst, ChosenClaim(AskNo, CsEstAsks), Cust, PrtMode); });
}

void clsReportManager::AddReceiptRow(Recordset &rs, const clsCsEstimate &CsEst, const clsCsEstAsk &Ask,
                                     const clsCustomer &Cust, int32_t PrtMode)
{
    rs.AddNew();
    SetField(rs, QStringLiteral("AskNo"), Ask.AskNo);
    SetField(rs, QStringLiteral("EstName"), CsEst.EstNm);
    SetField(rs, QStringLiteral("CustNm"), JoinName(Cust.CustNm1, Cust.CustNm2));
    SetField(rs, QStringLiteral("Total"), CsEst.Total);
    SetField(rs, QStringLiteral("TaxRate"), CsEst.Tax);
    SetField(rs, QStringLiteral("Tax"), CStr(CCur(CsEst.EstSum) - CCur(CsEst.Total)));
    SetField(rs, QStringLiteral("EstSum"), CsEst.EstSum);
}
