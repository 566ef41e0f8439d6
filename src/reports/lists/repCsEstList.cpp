/*
 * Prints the estimate list, with a row copy of its own that adjusts texts, one font size and the
 * rule above the row. The constructor declares nine fields, and CopyRow fills all nine for each
 * record. It also reads the column Sort, which is not a field and only picks the border style.
 * Font size and borders belong to controls that serve one row after another, so both are set anew
 * for each record.
 */
#include "reports/lists/repCsEstList.h"

#include "platform/runtime/Runtime.h"

namespace {

// The cells of a detail row, left to right: their top edges carry the row's rule.
const char16_t *const kCells[] = {u"txtOrder",     u"txtAddr", u"txtCustNm",      u"txtEstName",
                                  u"txtProductCd", u"txtTmp",  u"txtTmp2",        u"Field4",
                                  u"Field3",       u"txtIns",  u"txtPickPtnDate", u"txtDelvFinDate"};

} // namespace

repCsEstList::repCsEstList()
    : ListLayoutBase(QStringLiteral(":/reports/repCsEstList.layout"),
                     Frame{QStringLiteral("repCsEstList"), DateLine::EstimateList, false, false})
{
    SetCopiedFields({QStringLiteral("Order"), QStringLiteral("Addr"), QStringLiteral("CustNm"),
                     QStringLiteral("EstName"), QStringLiteral("ProductCd"), QStringLiteral("EstSum"),
                     QStringLiteral("Ins"), QStringLiteral("PickPtnDate"), QStringLiteral("DelvFinDate")});
}

void repCsEstList::CopyRow(const Recordset &rs)
{
    for (const char16_t *name : {u"Order", u"Addr", u"CustNm", u"EstName", u"ProductCd"}) {
        const QString n = QString::fromUtf16(name);
        Fields(n).SetValue(rs.Value(n));
    }

    // -1: the list without amounts; an estimate without a total prints no amount either.
    const QString sum = rs.Value(QStringLiteral("EstSum"));
    // The empty test comes first so that CDbl is not given an empty text. A total of 0 is still
    // formatted as an amount.
    Fields(QStringLiteral("EstSum"))
        .SetValue(sum.isEmpty() || CDbl(sum) == -1 ? QString() : Format(sum, QStringLiteral("\\#,##0")));

    const QString ins = rs.Value(QStringLiteral("Ins"));
    Fields(QStringLiteral("Ins")).SetValue(ins);
    // Seven characters still take 8 pt, eight take 6 pt. The count is of characters, so a
    // full-width one counts once.
    Controls(QStringLiteral("txtIns")).FontSize = ins.size() > 7 ? 6 : 8;

    for (const char16_t *name : {u"PickPtnDate", u"DelvFinDate"}) {
        const QString n = QString::fromUtf16(name);
        // Month and day without the year: 5 April prints as 04/05.
        Fields(n).SetValue(Format(rs.Value(n), QStringLiteral("MM/DD")));
    }

    const BorderStyle rule =
        rs.Value(QStringLiteral("Sort")) == QLatin1String("1") ? BorderStyle::Double : BorderStyle::Dashed;
    // The rule is made of the cells' separate top edges, so a cell missing from kCells would not
    // follow the change between double and dashed.
    for (const char16_t *cell : kCells)
        Controls(QString::fromUtf16(cell)).Border[EdgeTop] = rule;
}
