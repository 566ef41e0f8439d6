/*
 * Supplies row builders with column positions, their common error, SQL fragments, print settings
 * and the texts and amounts of document lines. The template document shows the order of calls: the
 * set is made from LineTextColumns and the number columns, LineColumns finds the positions, and
 * once a row is added the base-price and amount functions write to that current row. A column
 * these functions skip keeps what it held, so the row is blanked first. Nothing is carried from
 * call to call here; a running sum belongs to the caller.
 */
#include "reports/rows/RowBuilder.h"

#include "core/SharedInstances.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basConsumptionTax.h"
#include "core/basDataAccess.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "masters/clsAssistManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/EstimateColumns.h"

#include <cmath>

namespace RowBuilder {

int ColumnOf(const RowReader &q, const QString &name)
{
    const int i = q.FieldIndex(name);
    // Refused here, so that a query lacking the column stops with the column's name instead of a
    // read at a negative position.
    if (i < 0)
        AppError::RaiseApp(QStringLiteral("項目 '%1' がありません。").arg(name));
    return i;
}

RowPrint EstimatePrint(const RowReader &q)
{
    RowPrint::Row row;
    // The start is counted from the end of the row: with 40 fields and 12 listed columns it is
    // position 28. Columns may be added in front, but none may follow the listed ones.
    q.AddRowTo(row, -1, q.FieldCount() - int(clsCsEstimateManager::ListedColumns().size()));
    RowPrint print;
    row.End(print);
    return print;
}

// AppError::Raise takes the description before the source, the reverse of this function; both are
// QString, so a swap would still compile.
void RaiseError(const QString &Source, const QString &Description) { AppError::Raise(ERR_APP, Description, Source); }

// The chart is matched on カルテNo as well as the customer's two keys; without it an estimate would
// be repeated for each chart of its customer. The left join keeps estimates whose chart names no
// known institution.
QString EstimateChartFrom()
{
    return QStringLiteral(" FROM (([顧客見積情報] "
                          "INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
                          "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]))"
                          "INNER JOIN [顧客カルテ] ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
                          "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND "
                          "[顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo]))"
                          "LEFT  JOIN [受注先] ON ([顧客カルテ].[受注先No] = [受注先].[受注先No])");
}

QString RangeDate(const QString &value, const QString &Source) { return DataAccess::SqlDate(value, Source); }

QString FormatEraDate(const QString &DateText, int32_t Mode, bool BlankEra)
{
    // Two places, right-aligned: the last two characters of a blank and the value.
    auto two = [](const QString &v) { return (QStringLiteral(" ") + v).right(2); };

    QString result;
    if (BlankEra) {
        result = StrConvWide(QStringLiteral("平成  年  月  日"));
        result.replace(QStringLiteral("平成"), two(FormatWareki(SystemClock::Today(), QStringLiteral("ggg"))));
    }
    if (!IsDate(DateText))
        return result;

    const QDate d = CDate(DateText).date();
    const QString era = two(FormatWareki(d, QStringLiteral("ggg")));
    const QString year = two(FormatWareki(d, QStringLiteral("e")));
    const QString month = two(QString::number(d.month()));
    const QString day = two(QString::number(d.day()));
    QString joined;
    switch (Mode) {
    case 1:
        joined = era + year + QStringLiteral("年") + month + QStringLiteral("月") + day + QStringLiteral("日");
        break;
    case 2: joined = era + year + QStringLiteral("年") + month + QStringLiteral("月  日"); break;
    case 3: joined = era + year + QStringLiteral("年  月  日"); break;
    default: joined = era + QStringLiteral("  年  月  日"); break;
    }
    // Widening comes last, so digits and padding blanks become full-width together: 2024/05/03 in
    // mode 1 is joined as "令和 6年 5月 3日" first.
    return StrConvWide(joined);
}

PrintOptions ReadPrintOptions(int32_t Kind)
{
    auto option = [](int32_t no) {
        clsSysSetting setting;
        if (!Shared<clsSysSettingManager>().GetData(no, setting))
            return int32_t(1);
        // Only a missing setting gives 1; a stored text without a leading number gives 0.
        return CLng(Val(setting.SetValue));
    };
    static const int32_t dateSettings[] = {22, 24, 26, 28, 30};
    PrintOptions o;
    // Kind 3 takes dateSettings[2], setting 26. A kind outside 1 to 5 asks for setting 0, which
    // keeps the index within the table.
    o.DateMode = option(Kind >= 1 && Kind <= 5 ? dateSettings[Kind - 1] : 0);
    o.ShowSex = option(7);
    o.BirthMode = option(8);
    o.ShowInsured = option(9);
    o.ShowAddress = option(10);
    o.ShowTel = option(11);
    return o;
}

int32_t CalcTax(const QString &Amount, const QString &Rate) { return ConsumptionTaxOf(Amount, Rate); }

RowColumns LineTextColumns()
{
    RowColumns columns;
    // Walks the enumerators by value, so one inserted between Elmt and SumTitle becomes a column
    // of the documents sharing this list.
    for (int c = int(EstimateColumn::Elmt); c <= int(EstimateColumn::SumTitle); ++c)
        columns.push_back(DeclaredColumn(EstimateColumn(c)));
    return columns;
}

// The whole text is compared, so "*A" is an ordinary text.
bool IsAsterisk(const QString &text) { return StrConvNarrow(text) == QStringLiteral("*"); }

// Positions hold only for sets with the same column order; Suryo, Unit and Price must be among the
// columns too, though LineTextColumns does not supply them.
LineColumns::LineColumns(const RowSet &rows)
    : Elmt(ColumnIn(rows, EstimateColumn::Elmt)), Item(ColumnIn(rows, EstimateColumn::Item)),
      PickKbn(ColumnIn(rows, EstimateColumn::PickKbn)), Name(ColumnIn(rows, EstimateColumn::Name)),
      PickStyle(ColumnIn(rows, EstimateColumn::PickStyle)), Materials(ColumnIn(rows, EstimateColumn::Materials)),
      PartsForm(ColumnIn(rows, EstimateColumn::PartsForm)), MakerNm(ColumnIn(rows, EstimateColumn::MakerNm)),
      PartsCd(ColumnIn(rows, EstimateColumn::PartsCd)), SumTitle(ColumnIn(rows, EstimateColumn::SumTitle)),
      Suryo(ColumnIn(rows, EstimateColumn::Suryo)), Unit(ColumnIn(rows, EstimateColumn::Unit)),
      Price(ColumnIn(rows, EstimateColumn::Price))
{}

void SetBasePriceItem(const RowSet &rows, const LineColumns &at, const QString &Item, const QString &PickKbn,
                      const QString &Name, const QString &PickStyle, const QString &Materials)
{
    rows.Set(at.Item, Item);
    SetBasePriceNames(rows, at, Item, PickKbn, Name, PickStyle, Materials);
}

void SetBasePriceNames(const RowSet &rows, const LineColumns &at, const QString &Item, const QString &PickKbn,
                       const QString &Name, const QString &PickStyle, const QString &Materials)
{
    // Both spellings occur as item names; returning here leaves Name and PickStyle as the row had
    // them.
    if (Item == QStringLiteral("車いす") || Item == QStringLiteral("車椅子")) {
        rows.Set(at.PickKbn, Materials);
        return;
    }
    if (!IsAsterisk(PickKbn))
        rows.Set(at.PickKbn, PickKbn);
    if (!IsAsterisk(Name))
        rows.Set(at.Name, Name);
    static const QStringList styled{QStringLiteral("座位保持装置"), QStringLiteral("上肢装具"),
                                    QStringLiteral("体幹装具"), QStringLiteral("靴型装具"), QStringLiteral("下肢装具")};
    if (!styled.contains(Item))
        return;
    QList<clsAssist> styles;
    // PickStyle goes into a quoted literal, hence the escaping. The order by 管理No settles which
    // entry is used when several share the code.
    Shared<clsAssistManager>().GetList(
        styles, QStringLiteral("[分類] = 1 AND [設定値] = '") + EscapeSql(PickStyle) + QStringLiteral("'"),
        QStringLiteral("[管理No]"));
    if (!styles.isEmpty())
        rows.Set(at.PickStyle, styles.first().AsstView);
}

// Rounds the new sum, not the price: 11 and "10.5" give 21.5, so 22, where rounding the price
// first would give 21. Adding as double keeps the addition itself from wrapping in 32 bits.
void AddToSheetSum(int32_t &sum, const QString &price) { sum = CLng(static_cast<double>(sum) + Val(price)); }

QString LineQuantity(const QString &suryo) { return Trim(suryo).isEmpty() ? QStringLiteral("0") : suryo; }

void SetLineAmounts(const RowSet &rows, const LineColumns &at, const QString &price, const QString &suryo)
{
    rows.Set(at.Price, price);
    rows.Set(at.Suryo, LineQuantity(suryo));
    // The test for 0 comes before the division and also catches an empty quantity, which CDbl is
    // then never given. A price of 1000 for 3 gives 333; 5 for 2 gives 2.5, rounded to 2.
    rows.Set(at.Unit, Val(suryo) == 0 ? QStringLiteral("0") : CStr(RoundHalfEven(CDbl(price) / CDbl(suryo))));
}

} // namespace RowBuilder
