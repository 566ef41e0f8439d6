#include "reports/lists/repStMoneyEnd.h"

repStMoneyEnd::repStMoneyEnd()
    : repStNoPayment(QStringLiteral(":/reports/repStMoneyEnd.layout"), QStringLiteral("repStNoPayment"))
{
}
