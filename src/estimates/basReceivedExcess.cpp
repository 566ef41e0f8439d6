/*
 * Works out what is owed and how far the received money exceeds it, then words and asks the
 * question about it. The balance, the owed amount and the excess all take the discount through
 * OwedDiscount, so they agree on negative ones.
 */
#include "estimates/basReceivedExcess.h"

#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

double OwedDiscount(double Discount) { return std::max(Discount, 0.0); }

double LedgerBalance(double Asked, double Received, double Discount)
{
    return Asked - Received - OwedDiscount(Discount);
}

double ReceivedExcess::Owed() const { return CCur(Total - OwedDiscount(Discount)); }

// With total 10000, discount 1000 and received 9500, 9000 is owed and the excess is 500; at 8000
// received it is 0.
double ReceivedExcess::Excess() const { return std::max(CCur(Received - Owed()), 0.0); }

QString ReceivedExcessQuestion(const ReceivedExcess &Amounts, const QString &EstNo)
{
    const QString crLf = QStringLiteral("\r\n");
    const QString yen = QStringLiteral("#,##0");
    // The same limit as in OwedDiscount, so a discount is mentioned only when it lowers what is
    // owed.
    const bool discounted = Amounts.Discount > 0;
    QString text;
    if (!EstNo.isEmpty())
        text = QStringLiteral("見積番号：【") + EstNo + QStringLiteral("】") + crLf;
    text += (discounted ? QStringLiteral("領収金額の合計が見積総合計から値引額を引いた額を超えています。")
                        : QStringLiteral("領収金額の合計が見積総合計を超えています。")) +
            crLf + QStringLiteral("このまま登録しますか？") + crLf + crLf + QStringLiteral("領収金額合計：") +
            Format(Amounts.Received, yen) + crLf + QStringLiteral("見積総合計：") + Format(Amounts.Total, yen);
    if (discounted)
        text += crLf + QStringLiteral("値引額：") + Format(Amounts.Discount, yen);
    return text + crLf + QStringLiteral("超過額：") + Format(CCur(Amounts.Received - Amounts.Owed()), yen);
}

bool ConfirmReceivedExcess(const ReceivedExcess &Amounts, const QString &EstNo)
{
    return ShowMsg(905, ReceivedExcessQuestion(Amounts, EstNo)) == vbYes;
}
