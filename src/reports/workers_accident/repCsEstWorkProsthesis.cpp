#include "reports/workers_accident/repCsEstWorkProsthesis.h"

#include <utility>

namespace {

using Fill = CsDocumentFrame::Fill;

// The report fields after GrpKey, in the order of data initialisation. The fields of Fill::None
// have no control on these sheets and never get a value from the record set.
const struct {
    const char16_t *Field;
    Fill How;
} kFields[] = {
    {u"EstNo", Fill::None},     {u"PrtDate", Fill::None},   {u"PrtPrice", Fill::None}, {u"EstName", Fill::Copy},
    {u"ClaimNm", Fill::None},   {u"CustNm", Fill::Own},     {u"Total", Fill::None},    {u"TaxRate", Fill::Copy},
    {u"Tax", Fill::Yen},        {u"EstSum", Fill::Yen},     {u"Elmt", Fill::Copy},     {u"Item", Fill::None},
    {u"PickKbn", Fill::Copy},   {u"Name", Fill::None},      {u"Form", Fill::Copy},     {u"PickStyle", Fill::None},
    {u"Materials", Fill::Copy}, {u"PartsForm", Fill::None}, {u"MakerNm", Fill::None},  {u"PartsCd", Fill::Copy},
    {u"SumTitle", Fill::None},  {u"SumCal", Fill::None},    {u"Suryo", Fill::NonZero}, {u"Unit", Fill::NonZero},
    {u"Price", Fill::NonZero},  {u"Biko", Fill::None},
};

// What a blank row empties (PickKbn too, though it prints in the group header).
const char16_t *const kBlankFields[] = {u"Item",      u"Elmt",      u"PickKbn", u"Name",    u"PickStyle",
                                        u"Materials", u"PartsForm", u"MakerNm", u"PartsCd", u"SumTitle",
                                        u"SumCal",    u"Suryo",     u"Unit",    u"Price",   u"Biko"};

// The seven boxes of a detail row, left to right.
const char16_t *const kDetailBoxes[] = {u"txtElmt", u"txtMaterials", u"txtPartsCd", u"txtSuryo",
                                        u"txtUnit", u"txtPrice",     u"txtBiko"};

} // namespace

CsDocumentFrame::Options repCsEstWorkProsthesis::SheetOptions(const QString &layoutName)
{
    Options o;
    o.LayoutName = layoutName;
    for (const auto &f : kFields) {
        // The tax and the total of the pages before the last (no value there) print nothing.
        const bool amount = f.How == Fill::Yen;
        o.Fields.push_back({.Field = QString::fromUtf16(f.Field), .How = f.How, .NullEmpty = amount});
    }
    for (const char16_t *name : kBlankFields)
        o.BlankFields.push_back(QString::fromUtf16(name));
    // The materials by half their byte length: up to 16 (33 bytes) 8 pt as it is, 17 to 20 7 pt
    // and 21 or more 6 pt, both condensed when still wider than the column.
    o.Fits.push_back({.Field = QStringLiteral("Materials"),
                      .Box = QStringLiteral("txtMaterials"),
                      .Rows = {{.Size = 8, .Max = 16, .Code = 2},
                               {.Size = 7, .Max = 20, .Code = 1},
                               {.Size = 6, .Max = ReportFontFit::kLonger, .Code = 1}},
                      .By = ReportFontFit::Measure::HalfBytes});
    o.Rule.Field = QStringLiteral("Elmt");
    o.Rule.Unruled = {QStringLiteral("　　び義足懸垂用部品")};
    for (const char16_t *box : kDetailBoxes)
        o.Rule.Boxes.push_back(QString::fromUtf16(box));
    o.CompanyBlock = false;
    o.PrtTypeNames = {QStringLiteral("内訳書"), QStringLiteral("明細書")};
    return o;
}

repCsEstWorkProsthesis::repCsEstWorkProsthesis(const QString &layoutName) : CsDocumentFrame(SheetOptions(layoutName)) {}
repCsEstWorkProsthesis::repCsEstWorkProsthesis(Options options) : CsDocumentFrame(std::move(options)) {}

void repCsEstWorkProsthesis::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field != QLatin1String("CustNm")) {
        CsDocumentFrame::FillField(rule, rs);
        return;
    }
    Fields(rule.Field).SetValue(rs.Value(QStringLiteral("CustNm")) + QStringLiteral("様分"));
}

repCsEstWorkKara1::repCsEstWorkKara1() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkKara1")) {}
repCsEstWorkKara2::repCsEstWorkKara2() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkKara2")) {}
repCsEstWorkFrame1::repCsEstWorkFrame1() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkFrame1")) {}
repCsEstWorkFrame2::repCsEstWorkFrame2() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkFrame2")) {}
