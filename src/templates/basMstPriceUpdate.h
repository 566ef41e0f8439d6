// The re-pricing of every template estimate after a change of price year: each production-element
// line gets new prices for the three classes and each part line a new price from the price tables
// now in use, and each template its new totals and the new price year (価格設定年度).
#pragma once

#include <QList>
#include <QString>

class clsMstCmpltElmt;
class clsMstEstimate;
class clsMstMakeElmt;
class clsPriceProgress;

// The three class totals of a template into its header (小人価格, 中人価格, 大人価格, as texts):
// each class's element amounts plus every part amount, added in turn as currency amounts of the
// texts; no discount, no tax. A sum beyond the currency range raises the overflow error (6).
void SumMstClassTotals(const QList<clsMstMakeElmt> &MstMkElms, const QList<clsMstCmpltElmt> &MstCpElms,
                       clsMstEstimate &MstEst);

// The amount of a line priced again from the tables: unit price × 数量 as amountOf writes it
// where the tables give a unit price; where they give none (0: not found, or the line lacks what
// the lookup needs) the amount the line had (kept; none counts 0), so that a hand price never
// becomes 0.
template <class AmountOf>
QString RepricedAmount(double Unit, const QString &Suryo, const QString &Kept, AmountOf amountOf)
{
    if (Unit != 0)
        return amountOf(Unit, Suryo);
    return Kept.isEmpty() ? QStringLiteral("0") : Kept;
}
// The unit price of its own that goes with that amount: none where the tables give a unit price
// (the line follows them from then on), else the one the line kept.
inline QString RepricedHandUnit(double Unit, const QString &Kept) { return Unit != 0 ? QString() : Kept; }

// Re-prices every template, in 製品コード order, inside the caller's transaction on the working
// database; the counts and the bar go to the progress row KakakuUp, which repaints after every
// template. A line takes the item of its template with the same 製品種目No. The line amounts
// are unit price × 数量 (a 数量 that is empty or no number counts 0, as the template editor
// counts it); a part's amount counts in all three totals.
//
// A line, or one class of an element line, the tables give no price keeps its amount
// (RepricedAmount). Problems are logged one line each and do not stop the run: a price found
// nowhere, found more than once with differing prices (the lowest ID's price is taken), or a
// line with no item of its number (logged as found nowhere). When there was any, message 902 asks
// the user to look at the log, which is opened once.
//
// Log: "価格更新の開始" first and "価格更新の終了： n件" at the end. Any other failure (a
// refused write, a price the tables cannot give) is reported (log and message 901) and stops
// the run, which then answers false; lines and templates stored before stay in the caller's
// transaction for it to roll back. True when every template was re-priced.
bool UpdateMstPrice(const QString &PriceYear, clsPriceProgress &progress);
