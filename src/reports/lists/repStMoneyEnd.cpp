#include "reports/lists/repStMoneyEnd.h"

// The page set-up maps this layout's name to the section of the unpaid list (RepSettingSection).
repStMoneyEnd::repStMoneyEnd() : repStNoPayment(QStringLiteral("repStMoneyEnd")) {}
