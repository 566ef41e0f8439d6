/*
 * Prints two sheets from one layout, with the sheet type choosing the title, the names and the
 * prefix of the number. The option table marks EstNo as Fill::Own, and FillField writes that field
 * itself while the other fields go to the frame. The type is read again at each row and group
 * header, so SetPrtType has to be called before the report is shown or printed.
 */
#include "reports/estimates/repCsEstItemA4.h"

#include "reports/estimates/CsEstimateTables.h"

namespace {

using Fill = CsDocumentFrame::Fill;

// The two sheets of the layout: title, preview caption and print job, number prefix.
struct Sheet {
    int32_t Type;
    const char16_t *Title;
    const char16_t *Name;
    const char16_t *Prefix;
};
const Sheet kSheets[] = {
    {1, u"内　訳　書", u"内訳書", u"内"},
    {2, u"明　細　書", u"明細書", u"明"},
};

const Sheet *SheetOf(int32_t type)
{
    for (const Sheet &s : kSheets)
        if (s.Type == type)
            return &s;
    // Null stands for an unknown type, including the initial 0; each caller tests for it and then
    // skips its own step.
    return nullptr;
}

CsDocumentFrame::Options ItemA4Options()
{
    using namespace CsEstimateTables;
    using C = EstimateColumn;
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstItemA4");
    o.Fields.push_back({EstimateColumnName(C::EstNo), QString(), Fill::Own});
    // PrtDate to Price without the patient's number, address and the rest; EstName before ClaimNm.
    AddColumnFields(o.Fields, C::PrtDate, C::Price, PatientColumns());
    // Possible only once AddColumnFields has put both fields in the list, as a missing one raises.
    MoveFieldAfter(o.Fields, C::ClaimNm, C::EstName);
    // The workers' accident other-items rows have no person in charge.
    o.Fields.push_back(ChargeField(true));
    o.BlankFields = LineFields();
    AddA4Fits(o, true);
    return o;
}

} // namespace

repCsEstItemA4::repCsEstItemA4() : CsDocumentFrame(ItemA4Options()) {}

repCsEstItemA4::repCsEstItemA4(Options options) : CsDocumentFrame(std::move(options)) {}

void repCsEstItemA4::SetPrtType(int32_t types)
{
    // The type is stored even when it is unknown; DocumentName then keeps its earlier value.
    m_prtType = types;
    if (const Sheet *sheet = SheetOf(types))
        DocumentName = QString::fromUtf16(sheet->Name);
}

void repCsEstItemA4::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field != EstimateColumnName(EstimateColumn::EstNo)) {
        CsDocumentFrame::FillField(rule, rs);
        return;
    }
    // With type 1 the number 123 becomes 内123, with type 2 明123. Without a sheet the field is not
    // written at all.
    if (const Sheet *sheet = SheetOf(m_prtType))
        Fields(rule.Field)
            .SetValue(QString::fromUtf16(sheet->Prefix) + rs.Value(EstimateColumnName(EstimateColumn::EstNo)));
}

void repCsEstItemA4::SectionBeforePrint(ReportSection &section)
{
    if (section.Name == QLatin1String("GroupHeader1")) {
        if (const Sheet *sheet = SheetOf(m_prtType)) {
            Controls(QStringLiteral("lblTitle")).Caption = QString::fromUtf16(sheet->Title);
            Caption = QString::fromUtf16(sheet->Name);
        }
    }
    // Runs for all sections, whatever the type, so that the frame's own work is not lost.
    CsDocumentFrame::SectionBeforePrint(section);
}
