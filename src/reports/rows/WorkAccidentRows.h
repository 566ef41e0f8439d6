// The rows of the workers' accident (労災) forms: the breakdown sheets of a prosthesis, an
// orthosis and the plainer wheelchair form (the element lines under the sheet's fixed sections,
// the parts section, the sheet's own tax and total on its last row) and the breakdown of the
// other items.
#pragma once

#include "reports/rows/RowBuilder.h"

namespace WorkAccidentRows {

// The kinds of breakdown sheet.
enum class Sheet { Prosthesis, Orthosis, Wheelchair };

// The rows of one breakdown sheet (the three members of the report data builder): Choice's kind
// and copies are not read; the first entry of AskNo must give the position (from 1) of a claim,
// of which nothing is printed; the records must hold an item. Failures leave as error
// 0x80040201, source "GetCsEstA4Data", with the rows built so far in rs.
void BuildSheet(Sheet kind, const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs);

// The breakdown of an estimate whose first item has no sheet of its own (GetCsEstimateWorkOther).
void BuildOther(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs);

// The section of an element line by its name (製作要素), matched exactly by substrings, the
// first rule that matches deciding. Prosthesis: 6 基本価格 (複製, or 基本 without ハーネス or
// 懸垂用部品), 1 外装, 2 ハーネス/懸垂用部品, 3 支持部, 4 ソフトインサート, 5 ソケット. Orthosis:
// 5 基本/複製, 2 その他の加算要素, 3 支持部, 4 継手, 1 付属品等の加算要素. 7 is no section.
int16_t ProsthesisSection(const QString &MakeElmt);
int16_t OrthosisSection(const QString &MakeElmt);
// The lines of sections 6 down to 1 by Kind's rules (1 prosthesis, 2 orthosis), equal sections
// in input order; the lines themselves, not copies.
QList<const clsCsMakeElmt *> SortedLines(const QList<clsCsMakeElmt> &Elmts, int16_t Kind);
// The lines of no section (7), in input order.
QList<const clsCsMakeElmt *> UnsortedLines(const QList<clsCsMakeElmt> &Elmts, int16_t Kind);

} // namespace WorkAccidentRows
