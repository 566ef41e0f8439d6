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
    return nullptr;
}

// The report fields after EstNo, in the order of data initialisation and of a record row.
const struct {
    const char16_t *Field;
    Fill How;
} kFields[] = {
    {u"PrtDate", Fill::Copy},  {u"PrtPrice", Fill::Copy},  {u"EstName", Fill::Copy},   {u"ClaimNm", Fill::Copy},
    {u"CustNm", Fill::Copy},   {u"Total", Fill::Yen},      {u"TaxRate", Fill::Copy},   {u"Tax", Fill::Yen},
    {u"EstSum", Fill::Yen},    {u"Elmt", Fill::Copy},      {u"Item", Fill::Copy},      {u"PickKbn", Fill::Copy},
    {u"Name", Fill::Copy},     {u"PickStyle", Fill::Copy}, {u"Materials", Fill::Copy}, {u"PartsForm", Fill::Copy},
    {u"MakerNm", Fill::Copy},  {u"PartsCd", Fill::Copy},   {u"SumTitle", Fill::Copy},  {u"SumCal", Fill::Copy},
    {u"Suryo", Fill::NonZero}, {u"Unit", Fill::NonZero},   {u"Price", Fill::NonZero},
};

CsDocumentFrame::Options ItemA4Options()
{
    using namespace CsEstimateTables;
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstItemA4");
    o.Fields.push_back({QStringLiteral("EstNo"), QString(), Fill::Own});
    for (const auto &f : kFields)
        o.Fields.push_back({QString::fromUtf16(f.Field), QString(), f.How});
    // The workers' accident other-items rows have no person in charge.
    o.Fields.push_back({QStringLiteral("ChargeNm"), QStringLiteral("Charge1Nm"), Fill::Copy, QString(), true});
    o.BlankFields = LineFields();
    AddA4Fits(o, true);
    return o;
}

} // namespace

repCsEstItemA4::repCsEstItemA4() : CsDocumentFrame(ItemA4Options()) {}

repCsEstItemA4::repCsEstItemA4(Options options) : CsDocumentFrame(std::move(options)) {}

void repCsEstItemA4::SetPrtType(int32_t types)
{
    m_prtType = types;
    if (const Sheet *sheet = SheetOf(types))
        DocumentName = QString::fromUtf16(sheet->Name);
}

void repCsEstItemA4::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field != QLatin1String("EstNo")) {
        CsDocumentFrame::FillField(rule, rs);
        return;
    }
    if (const Sheet *sheet = SheetOf(m_prtType))
        Fields(rule.Field).SetValue(QString::fromUtf16(sheet->Prefix) + rs.Value(QStringLiteral("EstNo")));
}

void repCsEstItemA4::SectionBeforePrint(ReportSection &section)
{
    if (section.Name == QLatin1String("GroupHeader1")) {
        if (const Sheet *sheet = SheetOf(m_prtType)) {
            Controls(QStringLiteral("lblTitle")).Caption = QString::fromUtf16(sheet->Title);
            Caption = QString::fromUtf16(sheet->Name);
        }
    }
    CsDocumentFrame::SectionBeforePrint(section);
}
