#include "reports/workers_accident/repCsEstWorkProsthesis.h"

#include "reports/estimates/CsEstimateTables.h"

#include <utility>

namespace {

// The seven boxes of a detail row, left to right.
const char16_t *const kDetailBoxes[] = {u"txtElmt", u"txtMaterials", u"txtPartsCd", u"txtSuryo",
                                        u"txtUnit", u"txtPrice",     u"txtBiko"};

} // namespace

CsDocumentFrame::Options repCsEstWorkProsthesis::SheetOptions(const QString &layoutName)
{
    using namespace CsEstimateTables;
    using C = EstimateColumn;
    Options o;
    o.LayoutName = layoutName;
    // EstNo to Price without the patient's texts, the item's 形式 after PickKbn, then Biko: the
    // fields of Fill::None have no control on these sheets and never get a value from the record
    // set.
    std::vector<EstimateColumn> without = PatientColumns();
    without.push_back(C::EstNoExt);
    AddColumnFields(o.Fields, C::EstNo, C::Price, without, Fill::None);
    Refill(o.Fields, {C::EstName, C::TaxRate, C::Elmt, C::PickKbn, C::Materials, C::PartsCd}, Fill::Copy);
    Refill(o.Fields, {C::Tax, C::EstSum}, Fill::Yen);
    Refill(o.Fields, {C::Suryo, C::Unit, C::Price}, Fill::NonZero);
    Refill(o.Fields, {C::CustNm}, Fill::Own);
    o.Fields.push_back({EstimateColumnName(C::Form)});
    MoveFieldAfter(o.Fields, C::Form, C::Name);
    MoveFieldAfter(o.Fields, C::EstName, C::PrtPrice);
    o.Fields.push_back({QStringLiteral("Biko"), QString(), Fill::None});
    // The tax and the total of the pages before the last (no value there) print nothing.
    for (FieldRule &rule : o.Fields)
        rule.NullEmpty = rule.How == Fill::Yen;
    // What a blank row empties (PickKbn too, though it prints in the group header).
    o.BlankFields = LineFields();
    o.BlankFields.push_back(QStringLiteral("Biko"));
    // The materials by half their byte length: up to 16 (33 bytes) 8 pt as it is, 17 to 20 7 pt
    // and 21 or more 6 pt, both condensed when still wider than the column.
    o.Fits.push_back({.Field = EstimateColumnName(EstimateColumn::Materials),
                      .Box = QStringLiteral("txtMaterials"),
                      .Rows = {{.Size = 8, .Max = 16, .Code = 2},
                               {.Size = 7, .Max = 20, .Code = 1},
                               {.Size = 6, .Max = ReportFontFit::kLonger, .Code = 1}},
                      .By = ReportFontFit::Measure::HalfBytes});
    o.Rule.Field = EstimateColumnName(EstimateColumn::Elmt);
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
    if (rule.Field != EstimateColumnName(EstimateColumn::CustNm)) {
        CsDocumentFrame::FillField(rule, rs);
        return;
    }
    Fields(rule.Field).SetValue(rs.Value(EstimateColumnName(EstimateColumn::CustNm)) + QStringLiteral("様分"));
}

repCsEstWorkKara1::repCsEstWorkKara1() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkKara1")) {}
repCsEstWorkKara2::repCsEstWorkKara2() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkKara2")) {}
repCsEstWorkFrame1::repCsEstWorkFrame1() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkFrame1")) {}
repCsEstWorkFrame2::repCsEstWorkFrame2() : repCsEstWorkProsthesis(QStringLiteral("repCsEstWorkFrame2")) {}
