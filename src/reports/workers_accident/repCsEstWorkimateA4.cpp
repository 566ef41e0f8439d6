/*
 * Fills the one-sheet workers' accident estimate by handing its options to the document frame and
 * overriding three of the frame's steps. FillField sets the fields of a row, and RecordFilled then
 * works out the amount boxes, unit price and date line. RecordFilled reads most of its input back
 * from the filled fields, so FillField must have run first for the same row.
 */
#include "reports/workers_accident/repCsEstWorkimateA4.h"

#include "platform/runtime/Runtime.h"
#include "reports/rows/EstimateColumns.h"
#include "reports/workers_accident/WorkFormParts.h"

namespace {

CsDocumentFrame::Options WorkEstimateOptions()
{
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstWorkimateA4");
    // The form's fields, then the quantity.
    o.Fields = WorkFormParts::FormFields();
    o.Fields.push_back({EstimateColumnName(EstimateColumn::Kazu), QString(), CsDocumentFrame::Fill::Own});
    o.NoGroupKey = true;
    o.CompanyBlock = false;
    return o;
}

} // namespace

repCsEstWorkimateA4::repCsEstWorkimateA4() : CsDocumentFrame(WorkEstimateOptions()) {}

void repCsEstWorkimateA4::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field == EstimateColumnName(EstimateColumn::ClaimNm)) {
        Fields(rule.Field)
            .SetValue(WorkFormParts::SpreadName(*this, QStringLiteral("txtClaimNm"), rs.Value(rule.Field)));
    } else if (rule.Field == EstimateColumnName(EstimateColumn::Kazu)) {
        const Field kazu = rs.Fields(rule.Field);
        // Kazu is the divisor in RecordFilled, so neither null nor 0 may get through: with Total
        // 12000 and Kazu 0 the form shows quantity 1 and unit price 12,000.
        Fields(rule.Field).SetValue(kazu.IsNull() || Val(kazu.Value()) == 0 ? QStringLiteral("1") : kazu.Value());
    } else {
        CsDocumentFrame::FillField(rule, rs);
    }
}

void repCsEstWorkimateA4::RecordFilled(const Recordset &rs)
{
    WorkFormParts::SetAmountBoxes(*this, Fields(EstimateColumnName(EstimateColumn::EstSum)).Value());
    // Divides the filled fields rather than the columns of rs, which may still hold Kazu 0. Total
    // 10000 and Kazu 3 give 3333.33, shown as "3,333".
    Controls(QStringLiteral("txtTanka")).Text =
        Format(CDbl(Fields(EstimateColumnName(EstimateColumn::Total)).Value()) /
                   CDbl(Fields(EstimateColumnName(EstimateColumn::Kazu)).Value()),
               QStringLiteral("#,##0"));
    Controls(QStringLiteral("Label19")).Caption =
        WorkFormParts::EraDateLine(rs.Value(EstimateColumnName(EstimateColumn::MitumoriEra)));
}

void repCsEstWorkimateA4::SectionBeforePrint(ReportSection &section)
{
    CsDocumentFrame::SectionBeforePrint(section);
    if (section.Name == QLatin1String("GroupHeader1"))
        WorkFormParts::SetCompanyBlock(*this, Office());
}
