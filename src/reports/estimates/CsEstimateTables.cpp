/*
 * Builds the parts of CsDocumentFrame::Options that the estimate layouts have in common: field
 * rules, the names a blank row empties, font fits and the caption rule of the person in charge.
 * The functions keep no state between calls; they append to or rearrange the lists the caller
 * passes in, so the order of calls shapes the result. AddColumnFields has to come before Refill
 * and MoveFieldAfter, which look up fields already in the list.
 */
#include "reports/estimates/CsEstimateTables.h"

#include "platform/runtime/AppError.h"

#include <algorithm>

namespace CsEstimateTables {

using ReportFontFit::kLonger;
using ReportFontFit::Measure;
using C = EstimateColumn;
using Fill = CsDocumentFrame::Fill;

namespace {

// How a layout field of the column is filled unless the layout says otherwise.
Fill ColumnFill(EstimateColumn column) { return CsDocumentFrame::ColumnFill(EstimateColumnName(column)); }

// The field of the column; a list without it is a layout class's mistake, raised at once.
Fields::iterator FieldOf(Fields &fields, EstimateColumn column)
{
    const QString name = EstimateColumnName(column);
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const CsDocumentFrame::FieldRule &f) { return f.Field == name; });
    // The callers dereference the iterator without a check of their own, so a missing field has to
    // stop here.
    if (field == fields.end())
        AppError::RaiseApp(QStringLiteral("フィールド %1 がありません。").arg(name),
                           QStringLiteral("CsEstimateTables"));
    return field;
}

} // namespace

void AddColumnFields(Fields &fields, EstimateColumn first, EstimateColumn last,
                     const std::vector<EstimateColumn> &without, std::optional<Fill> how)
{
    // Both ends are included, and the enum values themselves are the counter: the fields follow
    // the order of EstimateColumn, and a column added there between first and last joins the table
    // unless it is named in without. With last before first nothing is appended.
    for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) {
        const auto column = static_cast<EstimateColumn>(i);
        // The list is only searched, so its order does not matter and a column outside the range
        // has no effect.
        if (std::find(without.begin(), without.end(), column) == without.end())
            fields.push_back({EstimateColumnName(column), QString(), how.value_or(ColumnFill(column))});
    }
}

std::vector<EstimateColumn> PatientColumns(bool address)
{
    std::vector<EstimateColumn> columns{C::CustNo, C::Tel, C::Sex, C::Birthday, C::FamilyType, C::Insured};
    // The address goes in right after CustNo, making eleven columns instead of six. The layouts
    // pass the result as the columns to leave out, so address = false keeps the address fields in
    // their table.
    if (address)
        columns.insert(columns.begin() + 1, {C::Zip, C::Pref, C::City, C::Addr1, C::Addr2});
    return columns;
}

void Refill(Fields &fields, std::initializer_list<EstimateColumn> columns, Fill how)
{
    // The columns are changed one by one: when one is missing and raises, those before it already
    // have the new fill.
    for (const EstimateColumn column : columns)
        FieldOf(fields, column)->How = how;
}

void MoveFieldAfter(Fields &fields, EstimateColumn column, EstimateColumn after)
{
    // Both found before the list changes: a refused move leaves it as it was.
    FieldOf(fields, after);
    // A copy, not a reference: the erase below destroys the element in the list.
    const CsDocumentFrame::FieldRule moved = *FieldOf(fields, column);
    fields.erase(FieldOf(fields, column));
    // Looked up again because the erase invalidates iterators and shifts what follows: ClaimNm, X,
    // EstName becomes X, EstName, ClaimNm. The two columns must differ, since the moved one is not
    // in the list at this point.
    fields.insert(FieldOf(fields, after) + 1, moved);
}

CsDocumentFrame::FieldRule ChargeField(bool optional)
{
    // The field's name differs from its column's, so the rule names both; AddColumnFields could
    // not produce it.
    return {.Field = QStringLiteral("ChargeNm"),
            .Column = EstimateColumnName(C::Charge1Nm),
            .How = Fill::Copy,
            .Optional = optional};
}

std::vector<QString> LineFields()
{
    static const EstimateColumn kLine[] = {C::Item,      C::Elmt,      C::PickKbn, C::Name,    C::PickStyle,
                                           C::Materials, C::PartsForm, C::MakerNm, C::PartsCd, C::SumTitle,
                                           C::SumCal,    C::Suryo,     C::Unit,    C::Price};
    std::vector<QString> names;
    for (const EstimateColumn column : kLine)
        names.push_back(EstimateColumnName(column));
    return names;
}

ReportFontFit::Fit ClaimFit(double normal, int maxHalfBytes, double small)
{
    // The first step whose limit holds the text gives the size: with ClaimFit(14, 15, 10.5) a name
    // of 15 half bytes takes 14 pt and one of 16 takes 10.5 pt.
    return {EstimateColumnName(EstimateColumn::ClaimNm),
            QStringLiteral("txtClaim"),
            {{normal, maxHalfBytes}, {small, kLonger}},
            Measure::HalfBytes};
}

ReportFontFit::Fit PartsFormFit(int maxHalfBytes, double small)
{
    // Both steps give the second setting, so a short form after a long one does not stay
    // condensed.
    return {EstimateColumnName(EstimateColumn::PartsForm),
            QStringLiteral("txtPartsForm"),
            {{8, maxHalfBytes, std::nullopt, 2}, {small, kLonger, std::nullopt, 1}},
            Measure::HalfBytes};
}

ReportFontFit::Fit MakerFit()
{
    // The measure is left to the default of Fit; a change of that default would move this limit
    // but not those of the other fits here.
    return {EstimateColumnName(EstimateColumn::MakerNm),
            QStringLiteral("txtMakerNm"),
            {{8, 18}, {6, kLonger, std::nullopt, 1}}};
}

ReportFontFit::Fit ChargeFit()
{
    return {QStringLiteral("ChargeNm"), QStringLiteral("txtCharge"), {{10, 9}, {8, kLonger}}, Measure::HalfBytes, true};
}

void AddA4Fits(CsDocumentFrame::Options &options, bool fitClaim)
{
    if (fitClaim)
        options.Fits.push_back(ClaimFit(18, 14, 13));
    // The long part form and maker name condense as well (second setting 1).
    options.Fits.push_back(PartsFormFit(14, 7));
    options.Fits.push_back(MakerFit());
    options.Fits.push_back(ChargeFit());
    options.Labels.push_back({QStringLiteral("lblCharge"), QStringLiteral("ChargeNm")});
}

void AddB5Fits(CsDocumentFrame::Options &options)
{
    // The addressee's fit is not added here; the B5 tables push their own before calling this.
    options.Fits.push_back(PartsFormFit(13, 6));
    options.Fits.push_back(MakerFit());
    options.Labels.push_back({QStringLiteral("lblCharge"), QStringLiteral("ChargeNm"), true});
}

} // namespace CsEstimateTables
