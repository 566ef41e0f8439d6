/*
 * Turns one estimate's records into print rows, a block of lines for each copy and chosen claim.
 * The payer slots go to the writer first; then every line is made by adding a row and setting its
 * own fields on it, so a field set before its row is added would land on the row before. Element
 * and part prices are summed on the way, and those sums feed the subtotal and discount rows that
 * close each section.
 */
#include "reports/rows/EstimateDocumentRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basReportUtil.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"
#include "reports/rows/EstimateRows.h"

#include <algorithm>

namespace EstimateDocumentRows {
using namespace RowBuilder;

namespace {

const QString kSubtotal = QStringLiteral("小　　　計");
// A discount of 100 percent leaves the price as it is. The stored text is compared, not its
// number, so only exactly "100" suppresses the discount rows.
const QString kNoDiscount = QStringLiteral("100");

} // namespace

using namespace EstimateRows;

void Build(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs)
{
    using C = EstimateColumn;
    const RowSet rows(rs, ColumnsWith({C::Kazu, C::Charge1Nm, C::JuryoEra, C::IninEra, C::SeikyuEra, C::MitumoriEra}));
    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        const int32_t PrtMode = Choice.Kind;
        const clsCsEstimate &CsEst = Records.Est;
        const QList<clsCsMakeElmt> &CsMkElms = Records.Elements;
        const QList<clsCsCmpltElmt> &CsCpElms = Records.Parts;
        const QList<clsCsEstAsk> &CsEstAsks = Records.Claims;
        Writer print(rows, Records, PrtMode, Choice.Simple);
        const LineColumns &line = print.Line();
        const int kazu = rows.Column(EstimateColumnName(C::Kazu));

        // The payer slots; a claim's may be narrowed by the settings file.
        const QList<clsIns> insOf = ClaimInsurers(CsEstAsks);
        FillPayers(print, PrtMode, CsEstAsks, insOf);

        // The blocks: per copy, per chosen claim, every line of the estimate.
        const QString &d1 = CsEst.Discount1;
        const QString &d2 = CsEst.Discount2;
        const QString &d3 = CsEst.Discount3;
        // The discounted amounts of the element or the parts subtotal.
        auto discounted = [&](int32_t elmtSum, int32_t partsSum) {
            // One calculation yields both discounted amounts, the elements' in x and the parts' in
            // y. Callers pass 0 for the section they don't want and take the matching half of the
            // pair; tax and total are dropped here.
            int32_t x = 0, y = 0, tax = 0, total = 0;
            CalcEstimateTotal(elmtSum, partsSum, CLng(d1), CLng(d2), CLng(d3), CsEst.Tax, x, y, tax, total);
            return std::pair{x, y};
        };
        // A running subtotal in 32 bits, each addition rounded half to even.
        auto addToSubtotal = [](int32_t &sum, const QString &price) {
            // Rounding at every step makes the result depend on the steps: prices 0.5 and 0.5 give
            // 0, then 0 again, where rounding once at the end would give 1.
            sum = CLng(static_cast<double>(sum) + CDbl(price));
        };
        // Declared outside both loops, so the quantity is written once in the whole record set, in
        // the first block printed, and not once per copy or claim.
        bool kazuWritten = false;
        // Copies enclose claims: two copies of claims A and B come out as A, B, A, B, so each copy
        // stays together.
        for (int32_t copy = 1; copy <= Choice.Copies; ++copy) {
            for (int i = 0; i < CsEstAsks.size(); ++i) {
                const clsCsEstAsk &ask = CsEstAsks[i];
                if (!IsChosen(Choice.AskNo, ask))
                    continue;
                // insOf runs parallel to CsEstAsks, so the same i must index both.
                auto addRow = [&] { print.AddRow(ask, insOf[i].InsNm, copy); };

                int32_t subtotal = 0;
                for (const clsCsMakeElmt &e : CsMkElms) {
                    addRow();
                    if (!kazuWritten) {
                        rows.Set(kazu, LineQuantity(e.Suryo));
                        kazuWritten = true;
                    }
                    print.ElementLine(e);
                    addToSubtotal(subtotal, e.Price);
                }

                if (d1 != kNoDiscount || d2 != kNoDiscount) {
                    addRow();
                    rows.Set(line.SumTitle, kSubtotal);
                    rows.Set(line.Price, CStr(subtotal));
                    const int32_t amount = discounted(subtotal, 0).first;
                    // With discounts 90 and 95 the text becomes "( 小計 × 90/100 × 95/100 )"; with
                    // 90 and 100 the second factor is left out.
                    QString formula = QStringLiteral("( 小計 ");
                    for (const QString &d : {d1, d2})
                        if (d != kNoDiscount)
                            formula += QStringLiteral("× ") + d + QStringLiteral("/100 ");
                    addRow();
                    rows.Set(ColumnIn(rows, EstimateColumn::SumCal), formula + QStringLiteral(")"));
                    rows.Set(line.Price, CStr(amount));
                } else if (!CsCpElms.isEmpty()) {
                    addRow(); // a blank line before the parts
                }

                if (!CsCpElms.isEmpty()) {
                    // A row of this block already exists here: with parts present, the branches
                    // above have added either the discount rows or the blank line.
                    if (!kazuWritten) {
                        // No element line came first: the row before the parts heading.
                        rows.Set(kazu, LineQuantity(CsCpElms.first().Suryo));
                        kazuWritten = true;
                    }
                    addRow();
                    rows.Set(line.Elmt, QStringLiteral("完成用部品"));
                }
                // The same variable now sums the parts, so the elements' sum must be cleared after
                // its discount rows are written.
                subtotal = 0;
                for (const clsCsCmpltElmt &p : CsCpElms) {
                    addRow();
                    print.PartLine(p);
                    addToSubtotal(subtotal, p.Price);
                }

                // Depends on the discount alone: an estimate without parts still gets both rows,
                // with a subtotal of 0.
                if (d3 != kNoDiscount) {
                    addRow();
                    rows.Set(line.SumTitle, kSubtotal);
                    rows.Set(line.Price, CStr(subtotal));
                    const int32_t amount = discounted(0, subtotal).second;
                    addRow();
                    rows.Set(ColumnIn(rows, EstimateColumn::SumCal),
                             QStringLiteral("( 小計 × ") + d3 + QStringLiteral("/100 )"));
                    rows.Set(line.Price, CStr(amount));
                }
            }
        }
    });
}

} // namespace EstimateDocumentRows
