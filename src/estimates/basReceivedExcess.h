// Money received above what is owed: the one rule of every save that changes an estimate's
// received amounts or the receivables ledger's 値引額 (the estimate editor, the bulk payment
// list, the ledger), and the one question asked about it.
//
// What the customer owes of an estimate is its 見積総合計 less the ledger's 値引額. A 値引額
// below 0 counts 0, here and on every path that reads what is owed (the bulk payment, the
// excess question, the ledger's 売掛額 and its balance search, the editor's 入金完了日): it is
// no surcharge, since no estimate, claim or receipt prints it, and the claims never hold more
// than the 見積総合計 without a question.
#pragma once

#include <QString>

// The 値引額 as what is owed counts it: one below 0 takes nothing off and adds nothing.
double OwedDiscount(double Discount);

// The receivables ledger's 売掛額: what the claims ask less what they received less the
// 値引額 as what is owed counts it.
double LedgerBalance(double Asked, double Received, double Discount);

struct ReceivedExcess {
    double Received = 0; // the claims' 領収金額 together
    double Total = 0;    // 見積総合計
    double Discount = 0; // the receivables ledger's 値引額

    // The total less a 値引額 above 0.
    double Owed() const;
    // What the claims hold above what is owed; 0 when they hold no more.
    double Excess() const;
};

// The question before a save that would leave Received above what is owed: the amounts, the
// 値引額 where there is one, and the excess; a list names the estimate (見積番号 EstNo) first.
QString ReceivedExcessQuestion(const ReceivedExcess &Amounts, const QString &EstNo = QString());

// Asks ReceivedExcessQuestion (message 905, No preselected); true when the clerk answers Yes.
bool ConfirmReceivedExcess(const ReceivedExcess &Amounts, const QString &EstNo = QString());
