/*
 * Registers the fields of the unpaid list and ties the list to its layout. The public constructor
 * passes its own name to the protected one, which repStMoneyEnd also uses; repStNoPayment2 takes
 * only the static field list and appends its own fields.
 */
#include "reports/lists/repStNoPayment.h"

repStNoPayment::repStNoPayment() : repStNoPayment(QStringLiteral("repStNoPayment")) {}

repStNoPayment::repStNoPayment(const QString &layoutName)
    : ListLayoutBase(QStringLiteral(":/reports/%1.layout").arg(layoutName),
                     Frame{layoutName, DateLine::Standard, true, true})
{
    SetCopiedFields(PayerSlotFields());
}

std::vector<QString> repStNoPayment::PayerSlotFields()
{
    std::vector<QString> names{QStringLiteral("CmpltDate"), QStringLiteral("ProcKbn"), QStringLiteral("CustNm"),
                               QStringLiteral("CustNo"),    QStringLiteral("EstNo"),   QStringLiteral("EstNm"),
                               QStringLiteral("Order"),     QStringLiteral("Producer")};
    // Appends one name per payer slot, so "Ins" gives Ins1 to Ins4; the order of the calls is the
    // order of registration.
    const auto perSlot = [&names](const char *column) {
        for (int n = 1; n <= 4; ++n)
            names.push_back(QLatin1String(column) + QString::number(n));
    };
    perSlot("Ins");
    perSlot("Claim");
    names.push_back(QStringLiteral("AskPrice"));
    perSlot("AskPrice");
    names.push_back(QStringLiteral("PayPrice"));
    perSlot("PayPrice");
    perSlot("PayDate");
    perSlot("Biko");
    return names;
}
