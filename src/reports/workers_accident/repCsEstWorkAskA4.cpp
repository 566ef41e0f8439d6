#include "reports/workers_accident/repCsEstWorkAskA4.h"

#include "platform/runtime/Runtime.h"
#include "reports/estimates/CsEstimateTables.h"
#include "reports/workers_accident/WorkFormParts.h"

namespace {

using F = CsDocumentFrame::Fill;

// The frame's claim options: a new sheet at a change of claim or copy, one sheet per claim and
// copy, no page without rows; the company labels are the layout's own.
CsDocumentFrame::Options ClaimFormOptions(CsDocumentFrame::Options o)
{
    o.ByCopy = true;
    o.SheetPerBlock = true;
    o.NoPageWhenEmpty = true;
    o.CompanyBlock = false;
    return o;
}

CsDocumentFrame::Options AskA4Options()
{
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstWorkAskA4");
    o.Fields = WorkFormParts::FormFields();
    // The line fields, which nothing shows: a blank row empties them.
    o.BlankFields = CsEstimateTables::LineFields();
    return o;
}

CsDocumentFrame::Options Ask2A4Options()
{
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstWorkAsk2A4");
    // EstName to EstSum with the patient's address but no other patient text, and the self-paying
    // slot's amount, each as stored.
    using C = EstimateColumn;
    CsEstimateTables::AddColumnFields(o.Fields, C::EstName, C::EstSum, CsEstimateTables::PatientColumns(false),
                                      F::Copy);
    CsEstimateTables::AddColumnFields(o.Fields, C::AskPrice4, C::AskPrice4, {}, F::Copy);
    return o;
}

} // namespace

WorkClaimForm::WorkClaimForm(Options options, std::vector<QString> receiptDates)
    : CsDocumentFrame(ClaimFormOptions(std::move(options))), m_receiptDates(std::move(receiptDates))
{}

void WorkClaimForm::RecordFilled(const Recordset &rs)
{
    WorkFormParts::SetAmountBoxes(*this, rs.Fields(EstimateColumnName(EstimateColumn::PrtPrice)).ValueNotNull());
    const QString receipt =
        WorkFormParts::EraDateLine(rs.Fields(EstimateColumnName(EstimateColumn::JuryoEra)).ValueNotNull());
    for (const QString &label : m_receiptDates)
        Controls(label).Caption = receipt;
    Controls(QStringLiteral("Label46")).Caption =
        WorkFormParts::EraDateLine(rs.Fields(EstimateColumnName(EstimateColumn::SeikyuEra)).ValueNotNull());
}

void WorkClaimForm::SectionBeforePrint(ReportSection &section)
{
    CsDocumentFrame::SectionBeforePrint(section);
    if (section.Name != QLatin1String("GroupHeader1"))
        return;
    if (Val(Fields(EstimateColumnName(EstimateColumn::Copy)).Value()) == 2)
        Controls(QStringLiteral("lblHikae")).Caption = QStringLiteral("(控)");
    FillCompany();
}

repCsEstWorkAskA4::repCsEstWorkAskA4()
    : WorkClaimForm(AskA4Options(), {QStringLiteral("Label29"), QStringLiteral("Label39")})
{}

void repCsEstWorkAskA4::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field == EstimateColumnName(EstimateColumn::ClaimNm))
        Fields(rule.Field)
            .SetValue(
                WorkFormParts::SpreadName(*this, QStringLiteral("txtClaimNm"), rs.Fields(rule.Field).ValueNotNull()));
    else
        WorkClaimForm::FillField(rule, rs);
}

void repCsEstWorkAskA4::FillCompany() { WorkFormParts::SetCompanyBlock(*this, Office()); }

repCsEstWorkAsk2A4::repCsEstWorkAsk2A4()
    : WorkClaimForm(Ask2A4Options(), {QStringLiteral("Label105"), QStringLiteral("Label39")})
{}

void repCsEstWorkAsk2A4::FillCompany()
{
    for (const char *label : {"lblOffice2", "lblOffice3"})
        Controls(QString::fromLatin1(label)).Caption = Office().office;
}
