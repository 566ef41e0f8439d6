// The customer estimate draft without widgets: a stored estimate read into a draft, the claims
// of its billing rows, the stage and completion dates its dates and claims give, the records a
// document print takes, and the deletion of a stored estimate.
#pragma once

#include "estimates/basCsPrintRequest.h"
#include "estimates/clsCsEstimateDraft.h"

#include <QList>
#include <QString>
#include <cstdint>

class Connection;

// Reads the estimate stored under EstId with its customer, chart, claims, items and lines into
// Draft (EstId and OpenedEstId name it, Header as stored, Read what it read). Item i stands in row i and its lines
// follow it there, whatever number it was stored under. False, Draft untouched, when no header
// is stored under EstId. Database errors go to the caller.
bool ReadStoredCsEstimate(const QString &EstId, clsCsEstimateDraft &Draft);

// What an editor reads of the estimate stored under EstId, to compare at its save: the header,
// the items, both kinds of lines and the claims.
clsReadStamp CsEstimateReads(Connection *Conn, const QString &EstId);
// The estimate as a refusal names it: "見積番号 202600011（北村 誠司）".
QString CsEstimateName(const clsCsEstimateDraft &Draft);

// The customer row and the chart row of the keys read to be shown, each fingerprint taken before
// its record is read (so that a change in between shows as a change made elsewhere). False, the
// record and fingerprint empty, when the row is not stored.
bool ReadShownCustomer(Connection *Conn, const QString &CustId, int16_t CustSubId, clsCustomer &Cust,
                       clsReadStamp &Read);
bool ReadShownChart(Connection *Conn, const QString &CustId, int16_t CustSubId, int16_t ChartNo, clsChart &Chart,
                    clsReadStamp &Read);

// Inside the save's transaction: what another workstation stored over the customer row (the
// chart row) since the editor read it is not the clerk's change. Typed, the customer (chart) the
// save registers, takes the stored value of every field the clerk left as it was read, so that no
// question asks about it and nothing puts it back. Raises the program's own error
// (clsReadStamp::ChangedText) when the row is gone or when the clerk changed a field that was
// changed elsewhere to another value. Nothing happens for a customer (chart) not read from the
// database or not the one read. The chart is the one read under ShownCustId and ShownCustSubId.
void TakeCustomerChangedElsewhere(Connection *Conn, const clsCsEstimateDraft &Draft, clsCustomer &Typed);
void TakeChartChangedElsewhere(Connection *Conn, const clsCsEstimateDraft &Draft, const QString &ShownCustId,
                               const QString &ShownCustSubId, clsChart &Typed);

// One claim per billing row, in order: its 法別No, its party's 請求先No and 請求先, and in 請求No
// the row's own claim number (RowClaimNos, one per billing row): the 請求No of the stored claim
// the row was read with, or a number below 0 of the row's own. No amounts or dates yet.
QList<clsCsEstAsk> CsClaimsOfBillingRows(const QList<clsIns> &Inss, const QList<clsClaim> &Parties,
                                         const QList<int> &RowClaimNos);

// A claim's 請求先 as a payer: "" for one that shows nothing (IsEmptyText), else without its
// trailing blanks.
QString PayerText(const QString &ClaimNm);
// A claim's payer is the pair 法別 and 請求先 (PayerText): whether A and B are claims of one payer.
bool SamePayer(const clsCsEstAsk &A, const clsCsEstAsk &B);

// Whether A and B are claims of one billing party of the master: the same 法別 and 請求先No (not
// 0), whatever name is typed over its code.
bool SameParty(const clsCsEstAsk &A, const clsCsEstAsk &B);
// Whether A and B are claims of one payer named by its name: neither names a party of the master
// (請求先No 0 or none), and they have the same 法別 and 請求先 (SamePayer).
bool SameNamedPayer(const clsCsEstAsk &A, const clsCsEstAsk &B);
// Whether A and B are rows of one payer: the same party of the master (by its number), or, where
// neither names one, the same 法別 and a 請求先 that shows something.
bool OnePayer(const clsCsEstAsk &A, const clsCsEstAsk &B);
// Whether a row that carried the claim Was, showing Now, is still that claim's payer. A claim of
// a party of the master belongs to that party by its number: the row is its payer while it names
// that party (whatever name is typed over its code: the master question settles the name, and
// either answer keeps the party), and a row that names a party is never the payer of a claim of
// another party or of a typed name, even of the same name. Where neither names a party: the same
// payer (SamePayer), or the typed name of the row's 法別 corrected on its own row.
bool StillItsPayer(const clsCsEstAsk &Was, const clsCsEstAsk &Now);

// Which claim of Was each claim of Now is (its index in Was, -1 for a claim new in Now). A
// claim's billing row is its 請求No: a stored claim's own, and for a claim of the billing rows
// the one its row was read with (CsClaimsOfBillingRows; below 0 a number of the row's own, 0
// none), never its place among the rows, so that a row emptied above or below moves no money.
// The row's own claim decides first: a row that carries a claim of Was is that claim while it is
// still its payer (StillItsPayer), whatever the other rows name. Only then a row that carries
// none (a new row, or one whose claim the clerk ended: emptied, given another 法別, another
// payer or another party's code) takes a claim of Was that no row carries: of the same party of
// the master (SameParty), wherever it stood, else, where neither names a party, of the same
// payer (SameNamedPayer): a name never pairs a row with a claim of a party's number. Each claim
// of Was is one claim of Now at most. Money received belongs to its claim: it goes with the
// claim found, and a claim of Was that none of Now is is gone with its amounts and dates.
QList<qsizetype> SameClaims(const QList<clsCsEstAsk> &Was, const QList<clsCsEstAsk> &Now);

// The stage the draft's dates give: the last of 受付日 (8), 見積日 (7), 券受日 (6), 採型日 (5),
// 仮合実績日 (4), 完成実績日 (3) and 納品実績日 (2) that is given, 9 with none; 1 when the draft
// has claims and every one of them has its 入金日.
int32_t CsEstimateStage(const clsCsEstimateDraft &Draft);
// The stage the header's dates give alone (CsEstimateStage without the claims).
int32_t CsEstimateDateStage(const clsCsEstimate &Header);

// The header's derived values: 処理区分 as CsEstimateStage gives it, and 請求実績日 and
// 入金実績日 left empty following the claims once each claim has its 請求書発行日 (入金日): the
// latest of them, "yyyy/mm/dd".
void CompleteCsEstimateHeader(clsCsEstimateDraft &Draft);

// The header's derived values again once the save changed the claims that gave them (Was, the
// claims CompleteCsEstimateHeader saw): 処理区分 as CsEstimateStage gives it, and a 請求実績日 or
// 入金実績日 that Was's claims gave, as the claims give it now ("" once a claim lacks its date).
void FollowChangedClaims(clsCsEstimateDraft &Draft, const QList<clsCsEstAsk> &Was);

// The records of a document print: the header, the customer, the items and lines, and the claims
// with the draft's 見積ID numbered 1 to n (no chart).
CsPrintRecords CsDocumentRecords(const clsCsEstimateDraft &Draft);

// Deletes the estimate's claims, lines, items and header in one transaction, when its rows are
// still what Read took (the editor's read of the estimate): where they changed since (a payment
// stored meanwhile, above all) nothing is deleted and the refusal names Whose; so it is where Read
// took nothing or another estimate (a caller that never read this one). An error is raised after the rollback.
void DeleteCsEstimate(Connection *Conn, const QString &EstId, const clsReadStamp &Read, const QString &Whose);
// The check of a store over (Deleting: a delete of) the estimate stored under EstId against
// Read: refused naming Whose, before anything is written, where Read took nothing or read
// another estimate than this one (clsReadStamp::UnreadText, DeleteUnreadText), else where the
// rows it read changed since (clsReadStamp::Verify). Raised as the program's error.
void VerifyCsEstimateRead(Connection *Conn, const QString &EstId, const clsReadStamp &Read, const QString &Whose,
                          bool Deleting);
