// What the estimate and breakdown layouts (見積書, 内訳書/明細書, A4 and B5) share of their tables,
// and with them the claims and receipts of the same paper and the workers' accident forms: their
// fields taken from the columns of the estimate documents' rows (reports/rows/EstimateColumns.h),
// the line fields a blank row empties and the font fits of the addressee, the part form, the
// maker name and the person in charge.
#pragma once

#include "reports/CsDocumentFrame.h"
#include "reports/ReportFontFit.h"
#include "reports/rows/EstimateColumns.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

namespace CsEstimateTables {

using Fields = std::vector<CsDocumentFrame::FieldRule>;

// Appends the fields of the columns first to last, in the columns' order, but those named in
// without: each field has its column's name and is filled as the column's entry says, or every
// one by `how` when given.
void AddColumnFields(Fields &fields, EstimateColumn first, EstimateColumn last,
                     const std::vector<EstimateColumn> &without = {},
                     std::optional<CsDocumentFrame::Fill> how = std::nullopt);
// The columns CustNo to Insured: the patient's number, address, telephone, sex, birth date, kind
// and insured person, which only some documents print; without Zip to Addr2 (the address) when
// address is false.
std::vector<EstimateColumn> PatientColumns(bool address = true);
// The fields of the columns named filled by `how` instead. A column without its field in the
// list raises (as MoveFieldAfter does).
void Refill(Fields &fields, std::initializer_list<EstimateColumn> columns, CsDocumentFrame::Fill how);
// The field of a column taken out and put back right after that of another.
void MoveFieldAfter(Fields &fields, EstimateColumn column, EstimateColumn after);
// The person in charge: the field ChargeNm from the column Charge1Nm (optional: a record set
// without the column fills it empty).
CsDocumentFrame::FieldRule ChargeField(bool optional = false);

// The 14 fields of a printed line, in the order a blank row empties them.
std::vector<QString> LineFields();

// The addressee (txtClaim): `normal` pt up to `maxHalfBytes` half bytes, `small` pt above.
ReportFontFit::Fit ClaimFit(double normal, int maxHalfBytes, double small);
// The part form (txtPartsForm): 8 pt up to `maxHalfBytes` half bytes, `small` pt above and
// condensed (second setting 1); back to 2 with the 8 pt.
ReportFontFit::Fit PartsFormFit(int maxHalfBytes, double small);
// The maker name (txtMakerNm): 8 pt up to 18 bytes, 6 pt and condensed from 19 (a name of 19
// bytes, between the two, takes the small size). 18 bytes or fewer keep the second setting an
// earlier long name left.
ReportFontFit::Fit MakerFit();
// The person in charge on A4 (txtCharge): 10 pt up to 9 half bytes, 8 pt above; an empty name
// leaves the box as it is.
ReportFontFit::Fit ChargeFit();

// The A4 documents' fits (the addressee's only when fitClaim) and their person in charge: the
// caption lblCharge with a name, hidden without one.
void AddA4Fits(CsDocumentFrame::Options &options, bool fitClaim);
// The B5 documents' line fits (part form 6 pt above 13 half bytes, maker name) and their person
// in charge: the name at its design size whatever its length, the caption lblCharge hidden for
// the rest of the print by a row without one.
void AddB5Fits(CsDocumentFrame::Options &options);

} // namespace CsEstimateTables
