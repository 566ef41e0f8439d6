// The rows of the printed lists and statistics.
#include "reports/clsReportManager.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"

// Fills the three lists through GetListWithMst, which the loop reads as parallel lists: entry i of
// each belongs to the same estimate. An estimate that GetInsData turns away gets no row, yet its
// entries stay in the caller's lists, so the row count of rs can be smaller than the size of the
// lists. Without an OrderString the estimates follow their 見積ID.
void clsReportManager::GetCsEstimateListData(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs,
                                             QList<clsChart> &Chart, Recordset &rs, const QString &strExcInsList,
                                             bool blnSortFlg, int16_t intIndex, const QString &OrderString,
                                             const QString &WhereString)
{
    // The texts are as wide as what fills them: the chart's 受注先 (80); 市区郡, 住所1 and 住所2
    // (40 + 100 + 100); two names of 30 and the space between them; 見積名称 (255).
    rs = NewRecordset({
        {u"Order", adVarWChar, 80},
        {u"Addr", adVarWChar, 240},
        {u"CustNm", adVarWChar, 61},
        {u"EstName", adVarWChar, 255},
        {u"ProductCd", adVarWChar, 12},
        {u"EstSum", adCurrency, 0},
        {u"Ins", adVarWChar, 50},
        {u"PickPtnDate", adVarWChar, 30},
        {u"DelvFinDate", adVarWChar, 30},
        {u"Sort", adVarWChar, 3},
    });
    Trapped(QStringLiteral("GetCsEstimateListData"), [&] {
        const QString order = OrderString.isEmpty() ? QStringLiteral("[顧客見積情報].[見積ID]") : OrderString;
        clsCsEstimateManager &store = Shared<clsCsEstimateManager>();
        store.GetListWithMst(CsEsts, Custs, Chart, WhereString, order);
        // Only the list kinds 0 and 1 print the stored total; any other intIndex puts -1 into
        // EstSum on each row.
        const bool amounts = intIndex == 0 || intIndex == 1;
        QString remembered;
        for (qsizetype i = 0; i < CsEsts.size(); ++i) {
            const clsCsEstimate &e = CsEsts[i];
            const clsCustomer &c = Custs[i];
            const clsChart &k = Chart[i];
            QString ins;
            if (store.GetInsData(e.EstId, ins, strExcInsList))
                continue; // the remembered 受注先 stays as it was
            rs.AddNew();
            SetField(rs, QStringLiteral("Order"), k.OrderNm);
            // Sort marks where the 受注先 changes, so it means something only when the query's order
            // keeps equal names together. Names A, A, B, B give an unset value, 0, 1 and 0: the
            // first entry has nothing to compare with, and each change makes the new name the
            // remembered one.
            if (blnSortFlg) {
                if (i == 0) {
                    remembered = k.OrderNm;
                } else if (k.OrderNm == remembered) {
                    SetField(rs, QStringLiteral("Sort"), QStringLiteral("0"));
                } else {
                    SetField(rs, QStringLiteral("Sort"), QStringLiteral("1"));
                    remembered = k.OrderNm;
                }
            }
            SetField(rs, QStringLiteral("Addr"), c.City + c.Addr1 + c.Addr2);
            SetField(rs, QStringLiteral("CustNm"), JoinName(c.CustNm1, c.CustNm2));
            SetField(rs, QStringLiteral("EstName"), e.EstNm);
            SetField(rs, QStringLiteral("ProductCd"), e.ProductCd);
            // An estimate stored without a total has no amount to print.
            if (!amounts)
                SetField(rs, QStringLiteral("EstSum"), QStringLiteral("-1"));
            else if (!e.EstSum.isEmpty())
                SetField(rs, QStringLiteral("EstSum"), e.EstSum);
            SetField(rs, QStringLiteral("Ins"), ins);
            SetField(rs, QStringLiteral("PickPtnDate"), e.PickPtnDate);
            SetField(rs, QStringLiteral("DelvFinDate"), e.DelvFinDate);
            rs.Update();
        }
    });
}
