/*
 * Prices estimate lines by turning their texts into an SQL condition, reading the matching price
 * rows in ascending ID and reducing them to one price and a status. GetKakakuPrice first rejects
 * incomplete lines, then picks the table and the condition by production element and kind of item.
 * GetPartsPrice follows the same path with one fixed condition. CalcEstimateTotal is independent
 * of the lookups: it works on sums that are already known and needs no database.
 */
#include "prices/basTessavik.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPricePartsManager.h"

#include <QList>
#include <QStringList>
#include <initializer_list>

namespace {

const QString kBasePrice = QStringLiteral("基本価格");
const QString kAddition = QStringLiteral("加算");
const QString kAdjustment = QStringLiteral("調整加算");

// Compares whole texts, so 電動車椅子 is not taken for 車椅子 and the two wheelchair tests below never
// both hold.
bool IsOneOf(const QString &value, std::initializer_list<const char16_t *> texts)
{
    for (const char16_t *t : texts)
        if (value == QString::fromUtf16(t))
            return true;
    return false;
}

bool IsProsthesis(const QString &item)
{
    return IsOneOf(item, {u"殻構造義手", u"殻構造義足", u"骨格構造義手", u"骨格構造義足"});
}

bool IsOrthosis(const QString &item)
{
    return IsOneOf(item, {u"下肢装具", u"靴型装具", u"体幹装具", u"上肢装具", u"座位保持装置"});
}

bool IsWheelchair(const QString &item) { return IsOneOf(item, {u"車いす", u"車椅子"}); }

bool IsElectricWheelchair(const QString &item) { return IsOneOf(item, {u"電動車いす", u"電動車椅子"}); }

// One quoted text term of a condition.
QString Term(const QString &fragment, const QString &value)
{
    // The fragment must end with the opening quote, as only the closing one is added here: "[種目] =
    // '" with 車椅子 gives [種目] = '車椅子'.
    return fragment + EscapeSql(value) + QStringLiteral("'");
}

// The price of the matching rows (in ascending ID): status 1 and 0 when there is none; when
// there are several, status 2 as soon as a check price differs from the first non-zero one.
// The result is the first row's price.
template <class Rec>
double PriceOfRows(const QList<Rec> &rows, QString Rec::*checkPrice, QString Rec::*price, int16_t &status)
{
    if (rows.isEmpty()) {
        status = 1;
        return 0;
    }
    if (rows.size() >= 2) {
        // Zero means that no reference has been found yet, so leading zero prices are skipped
        // while a later zero counts as a difference. Prices 0, 500, 500 leave the status alone;
        // 500, 0 set it to 2.
        int32_t reference = 0;
        for (const Rec &r : rows) {
            const int32_t check = CLng(r.*checkPrice);
            if (reference == 0) {
                reference = check;
            } else if (check != reference) {
                status = 2;
                break;
            }
        }
    }
    // Rows come sorted by ID, so the first one has the lowest ID. Its price is converted even when
    // the status is 2.
    return CCur(rows.first().*price);
}

// The price column of a three-band table for the price class.
template <class Rec>
auto BandPrice(const QString &priceClass) -> QString Rec::*
{
    // Returns a pointer to the member, not a value, so PriceOfRows can apply it to whichever row
    // it selects.
    if (priceClass == QStringLiteral("小人"))
        return &Rec::NewPrice3;
    if (priceClass == QStringLiteral("中人"))
        return &Rec::NewPrice2;
    return &Rec::NewPrice1;
}

int32_t CheckedAdd(int32_t a, int32_t b)
{
    // Adding in 64 bits lets the range test see the true sum: 2,000,000,000 + 200,000,000 is above
    // the 32-bit limit of 2,147,483,647 and raises instead of wrapping.
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum < INT32_MIN || sum > INT32_MAX)
        AppError::RaiseOverflow();
    return int32_t(sum);
}

} // namespace

double GetKakakuPrice(const QString &Item, const QString &PickKbn, const QString &Name, const QString &Form,
                      const QString &PickStyle, const QString &MakeElmt, const QString &Materials,
                      const QString &PriceClass, int16_t &Status)
{
    // Lines that cannot be priced.
    if (MakeElmt.isEmpty() || Item.isEmpty() || PickKbn.isEmpty())
        return 0;
    const bool basePrice = MakeElmt == kBasePrice;
    const bool addition = MakeElmt == kAddition;
    const bool wheelchair = IsWheelchair(Item);
    const bool electric = IsElectricWheelchair(Item);
    if (basePrice) {
        // Name and form are required for every base price, even for prostheses and orthoses, whose
        // conditions below do not use both.
        if (Name.isEmpty() || Form.isEmpty())
            return 0;
        if (wheelchair && Materials.isEmpty())
            return 0;
    } else if (Materials.isEmpty()) {
        return 0;
    }
    if (addition && (wheelchair || electric) && (Name.isEmpty() || Form.isEmpty()))
        return 0;

    // An adjustment addition of a wheelchair is priced from the base prices.
    const bool adjustment = addition && (wheelchair || electric) && Materials.left(4) == kAdjustment;
    QString where = Term(QStringLiteral("[種目] = '"), Item);

    // An adjustment exists only for wheelchairs, so the prosthesis and orthosis branches are
    // reached for base prices alone.
    if (basePrice || adjustment) {
        if (IsProsthesis(Item)) {
            where +=
                Term(QStringLiteral(" AND [採型区分] = '"), PickKbn) + Term(QStringLiteral(" AND [形式] = '"), Form);
        } else if (IsOrthosis(Item)) {
            // The style goes into the condition as an unquoted number, so its text is converted
            // first; "2" becomes [採型採寸区分] = 2.
            const double style = Val(PickStyle);
            if (style == 0)
                return 0;
            where += Term(QStringLiteral(" AND [採型区分] = '"), PickKbn) + QStringLiteral(" AND [採型採寸区分] = ") +
                     CStr(style);
        } else if (wheelchair) {
            where += Term(QStringLiteral(" AND [名称] = '"), Name) + Term(QStringLiteral(" AND [形式] = '"), Form);
            // 適用 separates rows that share name and form: 1 and 2 are the base prices of
            // made-to-order and ready-made chairs, 3 and 4 their adjustment additions. The
            // material text must match exactly, since without a 適用 term rows of different meaning
            // would be mixed.
            if (basePrice) {
                if (Materials == QStringLiteral("オーダーメイド"))
                    where += QStringLiteral(" AND [適用] = 1 ");
                else if (Materials == QStringLiteral("レディメイド"))
                    where += QStringLiteral(" AND [適用] = 2 ");
                else
                    return 0;
            } else {
                if (Materials == QStringLiteral("調整加算（オーダーメイド）"))
                    where += QStringLiteral(" AND [適用] = 3 ");
                else if (Materials == QStringLiteral("調整加算（レディメイド）"))
                    where += QStringLiteral(" AND [適用] = 4 ");
                else
                    return 0;
            }
        } else {
            // Electric wheelchairs and every other 種目.
            where += Term(QStringLiteral(" AND [名称] = '"), Name) + Term(QStringLiteral(" AND [形式] = '"), Form);
            // For an electric wheelchair any material that begins with 調整加算 gets here, unlike the
            // exact texts above. Its base price is searched without a 適用 term.
            if (electric && adjustment)
                where += QStringLiteral(" AND [適用] = 3");
        }
        QList<clsPriceBase> rows;
        Shared<clsPriceBaseManager>().GetList(rows, where, QStringLiteral("[ID]"));
        return PriceOfRows(rows, &clsPriceBase::NewPrice1, BandPrice<clsPriceBase>(PriceClass), Status);
    }

    // Wheelchair additions that are not adjustments also arrive here and are found by their 加算要素,
    // like those of other items.
    if (addition) {
        where += Term(QStringLiteral(" AND [加算要素] = '"), Materials) +
                 Term(QStringLiteral(" AND [採型区分] = '"), PickKbn);
        QList<clsPriceAdd> rows;
        Shared<clsPriceAddManager>().GetList(rows, where, QStringLiteral("[ID]"));
        return PriceOfRows(rows, &clsPriceAdd::NewPrice, &clsPriceAdd::NewPrice, Status);
    }

    where += Term(QStringLiteral(" AND [製作要素] = '"), MakeElmt) +
             Term(QStringLiteral(" AND [原材料] = '"), Materials) +
             Term(QStringLiteral(" AND [採型区分] = '"), PickKbn);
    // Every remaining production element is priced from its own table, with the price column
    // chosen by price class and duplicates compared on NewPrice1.
    QList<clsPriceElmt> rows;
    Shared<clsPriceElmtManager>().GetList(rows, where, QStringLiteral("[ID]"));
    return PriceOfRows(rows, &clsPriceElmt::NewPrice1, BandPrice<clsPriceElmt>(PriceClass), Status);
}

double GetPartsPrice(const QString &Item, const QString &Name, const QString &Form, const QString &PartsCd,
                     int16_t &Status)
{
    // The IIF turns a NULL part code into an empty text, because comparing NULL with '' is never
    // true and an empty PartsCd would otherwise miss those parts.
    const QString where = Term(QStringLiteral("[種目] = '"), Item) + Term(QStringLiteral(" AND [名称] = '"), Name) +
                          Term(QStringLiteral(" AND [形式] = '"), Form) +
                          Term(QStringLiteral(" AND IIF(ISNULL([部品コード]), '', [部品コード]) = '"), PartsCd) +
                          QStringLiteral(" AND [使用設定] = 1");
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetList(rows, where, QStringLiteral("[ID]"));
    return PriceOfRows(rows, &clsPriceParts::NewPrice, &clsPriceParts::NewPrice, Status);
}

void CalcEstimateTotal(int32_t ElmtSum, int32_t PartsSum, int32_t Discount1, int32_t Discount2, int32_t Discount3,
                       double TaxRate, int32_t &SubTotal1, int32_t &SubTotal2, int32_t &Tax, int32_t &Total)
{
    // An element sum of 100,000 with discounts 90 and 80 gives 72,000. With parts of 50,000 at 90,
    // or 45,000, and a rate of 10, the sum is 117,000, the tax 11,700 and the total 128,700.
    const int32_t sub1 = CLng((ElmtSum * (Discount1 / 100.0)) * (Discount2 / 100.0));
    const int32_t sub2 = CLng((Discount3 / 100.0) * PartsSum);
    const int32_t sum = CheckedAdd(sub1, sub2);
    // Still a hundred times the tax, and this intermediate must fit 32 bits too: a sum of
    // 300,000,000 at rate 10 does not.
    const int32_t taxed = CLng(sum * TaxRate);
    // Fractions of a yen are dropped: a sum of 1,234 at rate 8 gives 9,872, then 98.72, and the
    // tax is 98.
    const int32_t tax = CLng(Int(taxed / 100.0));
    const int32_t total = CheckedAdd(sum, tax);
    // Outputs are assigned only after the last step that can raise, so a caller never sees a
    // half-updated set of amounts.
    SubTotal1 = sub1;
    SubTotal2 = sub2;
    Tax = tax;
    Total = total;
}

void CalcEstimateTotal(int32_t ElmtSum, int32_t PartsSum, int32_t Discount1, int32_t Discount2, int32_t Discount3,
                       const QString &TaxRate, int32_t &SubTotal1, int32_t &SubTotal2, int32_t &Tax, int32_t &Total)
{
    // The rate text is converted before the other overload starts, so a bad text leaves the
    // outputs untouched as well.
    CalcEstimateTotal(ElmtSum, PartsSum, Discount1, Discount2, Discount3, CDbl(TaxRate), SubTotal1, SubTotal2, Tax,
                      Total);
}
