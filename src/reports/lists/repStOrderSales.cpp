#include "reports/lists/repStOrderSales.h"

repStOrderSales::repStOrderSales()
    : ListLayoutBase(QStringLiteral(":/reports/repStOrderSales.layout"), Frame{QStringLiteral("repStOrderSales")})
{
    // The fields in the order the report registers them; each fetch copies the columns of the
    // same names unchanged (a slot without a value prints an empty cell).
    SetCopiedFields({QStringLiteral("Order"),      QStringLiteral("CmpltDate"),  QStringLiteral("CustNo"),
                     QStringLiteral("CustNm"),     QStringLiteral("EstNo"),      QStringLiteral("EstNm"),
                     QStringLiteral("Doctor"),     QStringLiteral("PIns1"),      QStringLiteral("PIns2"),
                     QStringLiteral("PIns3"),      QStringLiteral("PIns4"),      QStringLiteral("MPayDate1"),
                     QStringLiteral("MPayDate2"),  QStringLiteral("MPayDate3"),  QStringLiteral("MPayDate4"),
                     QStringLiteral("PPayDate1"),  QStringLiteral("PPayDate2"),  QStringLiteral("PPayDate3"),
                     QStringLiteral("PPayDate4"),  QStringLiteral("MPayPrice1"), QStringLiteral("MPayPrice2"),
                     QStringLiteral("MPayPrice3"), QStringLiteral("MPayPrice4"), QStringLiteral("MPayPrice"),
                     QStringLiteral("PPayPrice1"), QStringLiteral("PPayPrice2"), QStringLiteral("PPayPrice3"),
                     QStringLiteral("PPayPrice4"), QStringLiteral("PPayPrice"),  QStringLiteral("DiffPrice"),
                     QStringLiteral("SumPrice")});
}
