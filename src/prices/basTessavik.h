// The official price lookup of estimate lines and the estimate-total routine.
//
// GetKakakuPrice prices a base-price, addition or production-element line for one price class
// ("大人", "中人", "小人"; any other text, "" included, takes the adult price) from 価格基本,
// 価格加算 or 価格要素; GetPartsPrice prices a completion part from 価格部品 (one price for all
// classes). Both read through the shared data-access instances, one query per call, and never
// look at 有効Flg. They write the status only to report a problem and never clear it; callers
// set it to 0 before a call:
//   1  no row matched; the result is 0
//   2  several rows matched and their check prices (新価格１, or 新価格) disagree; the result is
//      the price of the row with the lowest ID
// A line that cannot be priced (a required text missing, a wheelchair material other than the
// known ones, a 採型採寸区分 of 0) gives 0 without a query and leaves the status alone. A NULL or
// non-numeric price raises the type-mismatch error (13); database errors pass through.
#pragma once

#include <QString>
#include <cstdint>

// 種目, 採型区分, 名称, 形式, 採型採寸区分 (a number as text), 製作要素 ("基本価格", "加算" or an
// element of 価格要素), 原材料, price class, status. Returns a currency amount.
double GetKakakuPrice(const QString &Item, const QString &PickKbn, const QString &Name, const QString &Form,
                      const QString &PickStyle, const QString &MakeElmt, const QString &Materials,
                      const QString &PriceClass, int16_t &Status);

// 種目, 名称, 形式, 部品コード (empty matches a part without a code), status. Only parts in use
// (使用設定 1) are found. Returns a currency amount.
double GetPartsPrice(const QString &Item, const QString &Name, const QString &Form, const QString &PartsCd,
                     int16_t &Status);

// The amounts of a customer estimate from its two line sums, in yen:
//   SubTotal1 = element sum × (discount 1 ÷ 100) × (discount 2 ÷ 100), rounded
//   SubTotal2 = (discount 3 ÷ 100) × parts sum, rounded
//   Tax       = ((SubTotal1 + SubTotal2) × rate, rounded) ÷ 100, rounded down
//   Total     = SubTotal1 + SubTotal2 + Tax
// Discounts are the percentage that remains (100 = none); the rate is a percentage. Arithmetic
// is in doubles, rounding takes a half to the even neighbour, and every amount must fit 32 bits
// (else the overflow error 6). A rate text that is not a number raises the type-mismatch error
// 13. The four outputs are written only when every step succeeded.
void CalcEstimateTotal(int32_t ElmtSum, int32_t PartsSum, int32_t Discount1, int32_t Discount2, int32_t Discount3,
                       const QString &TaxRate, int32_t &SubTotal1, int32_t &SubTotal2, int32_t &Tax, int32_t &Total);
void CalcEstimateTotal(int32_t ElmtSum, int32_t PartsSum, int32_t Discount1, int32_t Discount2, int32_t Discount3,
                       double TaxRate, int32_t &SubTotal1, int32_t &SubTotal2, int32_t &Tax, int32_t &Total);
