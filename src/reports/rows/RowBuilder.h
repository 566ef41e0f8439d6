// What the row builders of the document families share: the error trap every data member runs
// under, the records of one estimate as its documents print them, the line columns of the
// template and estimate documents, and the small formatting rules of the printed rows.
//
// Every builder makes its record set with a RowSet (rows/RowSet.h), so each column's conversion
// is chosen once, and runs its body under Trapped: whatever fails inside reaches the caller as
// error 0x80040201 with the member's name as the source and the first error's description; the
// record set then holds the rows built so far.
#pragma once

#include "platform/runtime/AppError.h"
#include "reports/rows/RowSet.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <exception>

class clsCsCmpltElmt;
class clsCsEstAsk;
class clsCsEstimate;
class clsCsItem;
class clsCsMakeElmt;
class clsCustomer;
class RowReader;

// The records of one customer estimate as its documents read them (the caller keeps them).
struct EstimateRecords {
    const clsCsEstimate &Est;
    const clsCustomer &Cust;
    const QList<clsCsItem> &Items;
    const QList<clsCsMakeElmt> &Elements;
    const QList<clsCsCmpltElmt> &Parts;
    const QList<clsCsEstAsk> &Claims;
};

// What a print asks of one document: the kind (1 見積書 ... 5 領収書), the copies, the chosen
// claims (請求No, or the position of a claim where a form says so) and, for a receipt, whether
// its amount is the estimate's total.
struct DocumentChoice {
    int32_t Kind = 0;
    int32_t Copies = 1;
    QList<int32_t> AskNo;
    bool Simple = false;
};

namespace RowBuilder {

// Raises error 0x80040201 with the source and description.
[[noreturn]] void RaiseError(const QString &Source, const QString &Description);

// Where a column of a query stands in its rows; a column the query lacks raises
// "項目 'name' がありません。".
int ColumnOf(const RowReader &q, const QString &name);

// The fingerprint of the estimate's stored row that the current row of a list's query holds in
// its last columns (ListQuery::PrintedText: the columns its save depends on), as a read of those
// columns of the estimate alone takes it.
RowPrint EstimatePrint(const RowReader &q);

// Runs a data member's body under its trap: every failure leaves as RaiseError(Source, its
// description).
template <class F>
void Trapped(const QString &Source, F &&body)
{
    try {
        body();
    } catch (const AppError &e) {
        RaiseError(Source, e.Description());
    } catch (const std::exception &e) {
        RaiseError(Source, QString::fromUtf8(e.what()));
    }
}

// " FROM " the estimates with their customer (inner), their chart (inner) and the chart's
// ordering institution (left): the source of the statistics lists.
QString EstimateChartFrom();
// A date of a list's range as it goes between # signs, "yyyy/mm/dd"; a text that is no date
// never reaches the statement: it is refused with "日付範囲が日付ではありません。(text)" under the
// member's source.
QString RangeDate(const QString &value, const QString &Source);

// A date of the estimate documents in era form, in full-width characters, one-digit values
// right-aligned in two places. Mode 1 the whole date, 2 without the day, 3 the year only, any
// other the era alone with blank year, month and day. A text that is no date gives "" or, with
// BlankEra, the era of today with blank year, month and day.
QString FormatEraDate(const QString &DateText, int32_t Mode, bool BlankEra);

// The print options of a document kind (1 見積書 ... 5 領収書) from the system settings: the date
// mode of the issue date (No 22, 24, 26, 28, 30 by kind), sex (7), birth date mode (8), insured
// person (9), address (10), telephone (11). A missing setting counts as 1.
struct PrintOptions {
    int32_t DateMode = 1, ShowSex = 1, BirthMode = 1, ShowInsured = 1, ShowAddress = 1, ShowTel = 1;
};
PrintOptions ReadPrintOptions(int32_t Kind);

// The consumption tax of an amount at a rate in percent: the product rounded half to even,
// divided by 100 and rounded down. Texts without a leading number count 0.
int32_t CalcTax(const QString &Amount, const QString &Rate);

// The text columns of a line, Elmt to SumTitle in this order, each as wide as the stored texts
// that fill them (the template and estimate documents share them).
RowColumns LineTextColumns();
// "*" alone (half- or full-width) stands for "nothing" in item and part texts.
bool IsAsterisk(const QString &text);

// The line columns of a document's set, found once.
struct LineColumns {
    explicit LineColumns(const RowSet &rows);
    int Elmt, Item, PickKbn, Name, PickStyle, Materials, PartsForm, MakerNm, PartsCd, SumTitle, Suryo, Unit, Price;
};

// The item columns of a base-price line (基本価格): Item; for a wheelchair (車椅子, 車いす) the
// line's material under PickKbn and nothing more; otherwise PickKbn and Name unless "*", and for
// orthoses and seating devices PickStyle, the name of the item's 採型採寸 code (left empty when
// the code list has no such code).
void SetBasePriceItem(const RowSet &rows, const LineColumns &at, const QString &Item, const QString &PickKbn,
                      const QString &Name, const QString &PickStyle, const QString &Materials);
// The same columns but Item, which the workers' accident sheets leave empty.
void SetBasePriceNames(const RowSet &rows, const LineColumns &at, const QString &Item, const QString &PickKbn,
                       const QString &Name, const QString &PickStyle, const QString &Materials);
// Price, Suryo and Unit of an element or part line: the unit price is the price divided by the
// quantity, rounded half to even, 0 for a quantity of 0. An empty quantity (the editor keeps
// lines by name and price alone) prints as 0; one that is no number fails.
void SetLineAmounts(const RowSet &rows, const LineColumns &at, const QString &price, const QString &suryo);
// A line's quantity as its number column takes it: "0" for an empty one.
QString LineQuantity(const QString &suryo);
// A running sum of line prices worked out from the lines (the workers' accident sheets): each
// price's leading number added (none counts 0), the sum rounded to a whole number (half to even)
// after every addition.
void AddToSheetSum(int32_t &sum, const QString &price);

} // namespace RowBuilder
