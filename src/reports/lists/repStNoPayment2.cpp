#include "reports/lists/repStNoPayment2.h"

#include "platform/runtime/Runtime.h"
#include "reports/lists/repStNoPayment.h"

namespace {

// The amounts the page footer adds up, each as its column's whole number with separators.
const char16_t *const kSummed[] = {u"AllEstBalanceTotal", u"AllEstTotal", u"AllUtikinTotal"};

} // namespace

repStNoPayment2::repStNoPayment2()
    : ListLayoutBase(QStringLiteral(":/reports/repStNoPayment2.layout"),
                     Frame{QStringLiteral("repStNoPayment2"), DateLine::Standard, true, true})
{
    // The claimed and received amounts are registered with the other payment lists' fields and
    // stay empty: this list prints the estimate's 内金, 金額 and 残高 instead.
    std::vector<QString> names = repStNoPayment::PayerSlotFields();
    for (const char16_t *name :
         {u"EstPrice", u"Utikin", u"EstBalance", u"AllUtikinTotal", u"AllEstTotal", u"AllEstBalanceTotal"})
        names.push_back(QString::fromUtf16(name));
    SetCopiedFields(std::move(names));
}

void repStNoPayment2::CopyRow(const Recordset &rs)
{
    static const QStringList copied = [] {
        QStringList c{QStringLiteral("CmpltDate"), QStringLiteral("ProcKbn"), QStringLiteral("CustNm"),
                      QStringLiteral("CustNo"),    QStringLiteral("EstNo"),   QStringLiteral("EstNm"),
                      QStringLiteral("Order"),     QStringLiteral("Producer")};
        for (const char *column : {"Ins", "Claim"})
            for (int n = 1; n <= 4; ++n)
                c << QLatin1String(column) + QString::number(n);
        c << QStringLiteral("Utikin") << QStringLiteral("EstPrice") << QStringLiteral("EstBalance");
        // 備考 as the plain unpaid list prints it: 未入金 where a claimed amount has no payment date.
        for (const char *column : {"PayDate", "Biko"})
            for (int n = 1; n <= 4; ++n)
                c << QLatin1String(column) + QString::number(n);
        return c;
    }();
    for (const QString &name : copied)
        Fields(name).SetValue(rs.Value(name));
    for (const char16_t *name : kSummed) {
        const QString n = QString::fromUtf16(name);
        Fields(n).SetValue(Format(rs.Value(n), QStringLiteral("#,##0")));
    }
}
