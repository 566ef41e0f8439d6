// The consumption tax of a template's class prices. The template editor's 小人合計, 中人合計 and
// 大人合計, the template list, its print, the template document's totals and the template picker
// all go through these, so that each class price carries the tax of its own amount and every
// screen and paper shows it to the yen.
#pragma once

#include <QString>
#include <cstdint>

// The tax rate in percent, system setting No 2, as the text of its number; "0" when the setting
// is missing or holds no number.
QString ConsumptionTaxRate();

// The tax of an amount at a rate in percent: their product rounded to a whole yen (a half to the
// even neighbour), divided by 100 and rounded down. Both are read by their leading numbers (a text
// without one is 0). An amount whose tax does not fit 32 bits is an overflow (error 6).
int32_t ConsumptionTaxOf(const QString &Amount, const QString &Rate);
int32_t ConsumptionTaxOf(double Amount, const QString &Rate);

// A class price with the tax of its own amount (小人価格 with the tax of 小人価格, never of 大人価格).
double PriceWithOwnTax(double Price, const QString &Rate);
