// What the official workers' accident (労災) forms print alike: the amount written one character
// a box in the seven boxes txtEstSum0 (millions) to txtEstSum6 (ones) with the yen mark before
// it, the billing party's name spread out on the addressee line, the era date line whose year,
// month and day the office fills in by hand, and the workshop's block of postal code, address,
// name and representative. The estimate form and the claim forms call them from their fetch and
// group-header events.
#pragma once

#include "reports/CsDocumentFrame.h"

#include <QString>
#include <vector>

class Report;
class clsOffice;

namespace WorkFormParts {

// The report fields after GrpKey (and Copy) that the estimate form and the claim form register,
// in their order, EstNo to Price: a record row copies PrtPrice, EstName, CustNm, Total, TaxRate,
// Tax and EstSum, and ClaimNm is the layout's own (Fill::Own, spread out); the others never get
// a value from a record.
std::vector<CsDocumentFrame::FieldRule> FormFields();

// Empties the seven boxes and writes the amount into them from the right, one character a box,
// the yen mark "\" (which the forms' fonts print as ¥) in the box left of the leading digit;
// seven digits put it before the millions digit in txtEstSum0 ("\　1"). 50000 gives
// "", "\", "5", "0", "0", "0", "0". An amount that the boxes cannot hold (below 0, 10,000,000
// or more, or not whole yen) raises "金額 n 円は様式の金額欄（７桁）に印字できません。" and leaves
// the boxes untouched; a text that is no number raises type mismatch.
void SetAmountBoxes(Report &report, const QString &amount);

// The addressee: a name of up to 10 characters with two half-width spaces between its
// characters ("東京労働局" gives "東  京  労  働  局"); a longer one, and the empty text, as they are.
QString SpreadName(const QString &name);
// The addressee spread only as far as the named box holds it on one line: two spaces between its
// characters as above, else one, else none (the box then condenses the name as it must).
QString SpreadName(Report &report, const QString &box, const QString &name);

// "令和　　　年　　　月　　　日" for the era 令和; an empty era gives four half-width spaces in its
// place.
QString EraDateLine(const QString &era);

// The workshop's block from the company record: lblOffice (企業名), lblUserNm (代表者名),
// lblZip (郵便番号), and the address: with 住所２, 住所１ on lblOfficeAddr1 and 住所２ on
// lblOfficeAddr2 at 10 pt, 255 twips high; without it, lblOfficeAddr1 empty and 住所１ alone on
// lblOfficeAddr2 at 11 pt, 300 twips high (beside the underlined caption 住　所).
void SetCompanyBlock(Report &report, const clsOffice &office);

} // namespace WorkFormParts
