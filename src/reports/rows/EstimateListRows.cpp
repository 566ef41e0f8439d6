/*
 * Fills rs with one row per printed estimate. Build lays out the columns, has the shared estimate
 * store fill three lists (estimates, customers, charts), then walks them by one index, so entry i
 * of each must belong to the same estimate. An estimate that the store's claim check rules out
 * gets no row but stays in the lists.
 */
#include "reports/rows/EstimateListRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"

namespace EstimateListRows {
using namespace RowBuilder;

void Build(const ListChoice &Choice, QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
           Recordset &rs)
{
    // The texts are as wide as what fills them: the chart's 受注先 (80); 市区郡, 住所1 and 住所2
    // (40 + 100 + 100); two names of 30 and the space between them; 見積名称 (255).
    enum Column { Order, Addr, CustNm, EstName, ProductCd, EstSum, Ins, PickPtnDate, DelvFinDate, Sort };
    // Set takes the enum's values as column positions, so this list must keep the enum's order; a
    // column added to one goes in the same place in the other.
    const RowSet rows(rs, {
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
        const QString order = Choice.Order.isEmpty() ? QStringLiteral("[顧客見積情報].[見積ID]") : Choice.Order;
        clsCsEstimateManager &store = Shared<clsCsEstimateManager>();
        store.GetListWithMst(CsEsts, Custs, Chart, Choice.Where, order);
        // Under any other index every row gets -1 in EstSum, which keeps a withheld amount apart
        // from a missing total, whose cell is left unset.
        const bool amounts = Choice.Index == 0 || Choice.Index == 1;
        QString remembered;
        for (qsizetype i = 0; i < CsEsts.size(); ++i) {
            const clsCsEstimate &e = CsEsts[i];
            const clsCustomer &c = Custs[i];
            const clsChart &k = Chart[i];
            QString ins;
            if (store.GetInsData(e.EstId, ins, Choice.ExcludedIns))
                continue; // the remembered 受注先 stays as it was
            rows.AddRow();
            rows.Set(Order, k.OrderNm);
            // Sort marks where the 受注先 changes: A, A, B, B gives no mark, 0, 1, 0. Only the last
            // name is remembered, so A coming back after B is marked 1 again; the names form
            // single groups only if the list is ordered by them.
            if (Choice.SortMarks) {
                if (i == 0) {
                    remembered = k.OrderNm;
                } else if (k.OrderNm == remembered) {
                    rows.Set(Sort, QStringLiteral("0"));
                } else {
                    rows.Set(Sort, QStringLiteral("1"));
                    remembered = k.OrderNm;
                }
            }
            rows.Set(Addr, c.City + c.Addr1 + c.Addr2);
            rows.Set(CustNm, JoinName(c.CustNm1, c.CustNm2));
            rows.Set(EstName, e.EstNm);
            rows.Set(ProductCd, e.ProductCd);
            // An estimate stored without a total has no amount to print.
            if (!amounts)
                rows.Set(EstSum, QStringLiteral("-1"));
            else if (!e.EstSum.isEmpty())
                rows.Set(EstSum, e.EstSum);
            rows.Set(Ins, ins);
            rows.Set(PickPtnDate, e.PickPtnDate);
            rows.Set(DelvFinDate, e.DelvFinDate);
        }
    });
}

} // namespace EstimateListRows
