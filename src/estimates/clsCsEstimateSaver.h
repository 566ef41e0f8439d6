// Stores a customer estimate draft in one transaction over the shared stores of the
// connection: first the customer, its address pair, the billing parties with their 法別 links,
// the customer's 法別, the ordering institution, the doctor, the chart and the staff are
// registered (the stores ask where a typed value differs from the stored one), then the header
// (numbered when new), the items, the lines and the claims are written; a kind the draft no
// longer has is removed.
//
// No question waits for the clerk while the transaction holds the database: a registration that
// must ask ends the attempt, the question is asked with nothing held, and the save begins again
// with the answer (SaveTransaction); an answer given over rows another workstation changed
// before the write is refused (901). A change another workstation made to the customer or the
// chart since the editor read them is not the clerk's: it is neither asked about nor put back,
// and where the clerk changed the same field otherwise the save is refused (901).
//
// The money of the claims is decided once, on the payers as they are stored: after the billing
// parties are registered, whose question (909) may put the master's name in place of the one
// typed. A billing row is the stored claim SameClaims makes it over the stored claims (the claim
// the row carries first, while it is still its payer), the same match the editor's print tab
// lined the claim rows up by, so the amounts and dates it holds are that claim's. A claim of a
// party of the master belongs to that party by its number: a row given another party's code (by
// a typed code, a pick, a swap, or No to 909 naming a party as another) is that party, whatever
// its name. A row keeps the claim only while it is still that payer; made another payer there, it
// starts empty and that claim is dropped, named in the question as the clerk typed it.
//
// Refusals and failures leave the database as it was: the transaction is rolled back before
// anything is said. Refused are an estimate without a line (message 124), a save that drops a
// claim holding any figure stored (a received amount, a 入金日, a 請求金額 or a 請求書発行日),
// however its row ended (removed, given another 法別 or another payer; one the master question
// made another payer also when it holds only what was typed on it, or only a 請求金額 or a
// 請求書発行日; a payment typed on a claim row the screen set aside, clsCsEstimateDraft::SetAside),
// the question naming every figure stored and typed that Yes removes (and, Yes given, the
// estimate is 入金済 only where what is left received what is owed); billing rows that the
// clerk's edits make name one payer, or that record a stored claim's money under another payer's
// name (a typed name corrected), whether or not another row names its stored payer; and claims
// whose received amounts make or raise
// an excess over the estimate's total less the ledger's 値引額 (ReceivedExcess), each when the
// user does not confirm it (asked with nothing held once the customer and the billing parties are
// registered, before the institution's questions, No preselected), a customer, party or
// institution the user does not confirm, and a new estimate whose tax rate differs from the
// system's when the user does not confirm it. A stored 入金完了日 the claims no longer support
// (a claim without 入金日, less received than the total less the ledger's 値引額) is cleared.
// Errors are reported through ShowError. No widget is built here: the questions go through the
// program's message layer.
#pragma once

#include "estimates/clsCsEstimateDraft.h"

#include <QString>
#include <cstdint>
#include <functional>

class Connection;

class clsCsEstimateSaver {
public:
    // Hourglass(true / false) shows and hides the busy pointer around the writes (off while a
    // question is asked); none by default.
    explicit clsCsEstimateSaver(Connection *Conn, std::function<void(bool)> Hourglass = {});

    // Stores Draft; true when committed. Draft then holds the estimate as stored: EstId and
    // OpenedEstId the 見積ID, Header the stored header (見積番号 given), the items, lines and
    // claims with their keys, the customer and chart as registered. On false Draft is unchanged.
    bool Save(clsCsEstimateDraft &Draft);

    // The customer as the last Save registered it, even when a later step undid that save:
    // whether the registration was reached, and its 顧客ID and 顧客枝番.
    bool CustomerRegistered() const { return m_customerRegistered; }
    const QString &RegisteredCustId() const { return m_custId; }
    int32_t RegisteredCustSubId() const { return m_custSubId; }

private:
    // The transaction's steps on a working copy; false for a refusal.
    bool RegisterCustomer(clsCsEstimateDraft &Work);
    bool RegisterBillingParties(clsCsEstimateDraft &Work);
    bool RegisterChart(clsCsEstimateDraft &Work, bool NewEstimate);
    bool WriteHeader(clsCsEstimateDraft &Work);
    void WriteChildren(clsCsEstimateDraft &Work);
    void Hourglass(bool On) const;

    Connection *m_conn;
    std::function<void(bool)> m_hourglass;
    bool m_customerRegistered = false;
    QString m_custId;
    int32_t m_custSubId = 0;
    // The customer keys the draft showed, before the registration.
    QString m_shownCustId;
    QString m_shownCustSubId;
};
