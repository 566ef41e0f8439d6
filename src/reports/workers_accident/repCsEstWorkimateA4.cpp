#include "reports/workers_accident/repCsEstWorkimateA4.h"

#include "platform/runtime/Runtime.h"
#include "reports/workers_accident/WorkFormParts.h"

namespace {

using F = CsDocumentFrame::Fill;

// The 36 fields after GrpKey, in the order they are registered; those the form prints are
// filled, the others stay without a value.
struct WorkField {
    const char16_t *Field;
    F How = F::None;
};
const WorkField kFields[] = {
    {u"EstNo"},      {u"PrtDate"},         {u"PrtPrice", F::Copy}, {u"ClaimNm", F::Own}, {u"EstName", F::Copy},
    {u"CustNm", F::Copy}, {u"CustNo"},     {u"Zip"},               {u"Pref"},            {u"City"},
    {u"Addr1"},      {u"Addr2"},           {u"Tel"},               {u"Sex"},             {u"Birthday"},
    {u"FamilyType"}, {u"Insured"},         {u"Total", F::Copy},    {u"TaxRate", F::Copy}, {u"Tax", F::Copy},
    {u"EstSum", F::Copy}, {u"Elmt"},        {u"Item"},              {u"PickKbn"},         {u"Name"},
    {u"PickStyle"},  {u"Materials"},       {u"PartsForm"},         {u"MakerNm"},         {u"PartsCd"},
    {u"SumTitle"},   {u"SumCal"},          {u"Suryo"},             {u"Unit"},            {u"Price"},
    {u"Kazu", F::Own},
};

CsDocumentFrame::Options WorkEstimateOptions()
{
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstWorkimateA4");
    for (const WorkField &f : kFields)
        o.Fields.push_back({QString::fromUtf16(f.Field), QString(), f.How});
    o.NoGroupKey = true;
    o.CompanyBlock = false;
    return o;
}

} // namespace

repCsEstWorkimateA4::repCsEstWorkimateA4() : CsDocumentFrame(WorkEstimateOptions()) {}

void repCsEstWorkimateA4::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field == QLatin1String("ClaimNm")) {
        Fields(rule.Field).SetValue(WorkFormParts::SpreadName(rs.Value(rule.Field)));
    } else if (rule.Field == QLatin1String("Kazu")) {
        const Field kazu = rs.Fields(rule.Field);
        Fields(rule.Field).SetValue(kazu.IsNull() || Val(kazu.Value()) == 0 ? QStringLiteral("1") : kazu.Value());
    } else {
        CsDocumentFrame::FillField(rule, rs);
    }
}

void repCsEstWorkimateA4::RecordFilled(const Recordset &rs)
{
    WorkFormParts::SetAmountBoxes(*this, Fields(QStringLiteral("EstSum")).Value());
    Controls(QStringLiteral("txtTanka")).Text =
        Format(CDbl(Fields(QStringLiteral("Total")).Value()) / CDbl(Fields(QStringLiteral("Kazu")).Value()),
               QStringLiteral("#,##0"));
    Controls(QStringLiteral("Label19")).Caption = WorkFormParts::EraDateLine(rs.Value(QStringLiteral("MitumoriEra")));
}

void repCsEstWorkimateA4::SectionBeforePrint(ReportSection &section)
{
    CsDocumentFrame::SectionBeforePrint(section);
    if (section.Name == QLatin1String("GroupHeader1"))
        WorkFormParts::SetCompanyBlock(*this, Office());
}
