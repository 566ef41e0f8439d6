// What 反映 of the bulk payment list stores, apart from its grid: the ticked rows are checked
// before anything is stored, then each row's payment is recorded. The store remembers what the
// claims of each estimate held before a payment it stored, so that the row stored again without
// a date (the payment cleared, 未回収) gets exactly that back; a stored payment it cannot take
// back that way is refused, never left standing on an uncollected estimate.
#pragma once

#include "core/clsReadStamp.h"
#include "estimates/basReceivedExcess.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;

class clsPayListStore {
public:
    // One ticked row of the list.
    struct Row {
        QString EstId;
        QString EstNo;   // 見積番号, for the messages
        QString CustNm;  // 顧客名称 as the list shows it, for the messages
        QString PayDate; // "yyyy/mm/dd", empty for none
        bool Uncollected = false;
    };
    // A paid row whose claims hold more than its 見積総合計 less the ledger's 値引額 before the
    // payment (ReceivedExcess).
    struct Excess {
        QString EstNo;
        ReceivedExcess Amounts;
    };
    // The rows left out of a save because their estimates changed since the list read them: the
    // rows, their 見積ID, and those of them 入金済 now (which the unpaid search no longer lists).
    struct LeftOut {
        QList<Row> Rows;
        QSet<QString> Ids;
        QSet<QString> Unlisted;
        // The notice of a save that stored the other rows: names the rows left out ("" for none).
        QString Text() const { return Rows.isEmpty() ? QString() : ChangedText(Rows, Unlisted, true); }
    };
    // What the rows would store: the rows left out as changed, and for the others the refusals (a
    // line naming the 見積番号 each, and what to do once per kind) and the excesses to confirm.
    struct Review {
        LeftOut Changed;
        QStringList Refusals;
        QSet<QString> Advice;
        QList<Excess> Excesses;
        // The message of the refusals: their lines, then what to do.
        QString RefusalText() const;
    };

    // What the list read of its estimates (their headers and claims, ReadListedEstimates), for
    // Store to compare with: a row whose estimate changed since is never stored.
    void Remember(clsReadStamp read);

    // Reads each row's estimate and claims as the store would find them. A row changed since
    // Remember is left out as Store leaves it out (Review::Changed); when every row changed, the
    // refusal is raised as Store raises it. An estimate deleted since the search raises error
    // 0x80040201 naming its 見積番号. Refused: a paid row of an estimate without claims; a row
    // without a date whose estimate holds a stored payment this store cannot take back.
    Review Check(const QList<Row> &rows) const;
    // Stores the rows in order inside the caller's transaction. A row whose estimate or claims
    // changed since Remember (or since this store stored them) is left out, nothing written over
    // it, and answered (the clerk's typing on the other rows is not lost for it); when every row
    // changed, error 0x80040201 naming each by its 見積番号 and customer is raised before anything
    // is written. A payment this store stored before is taken back first (the claims as they were
    // before it); a row with a date is then recorded as fully received (claims and estimate: the
    // claims receive the total less the receivables ledger's 値引額), one without a date gets its
    // stage. progress(done) follows each row. What the store remembers changes only at Committed;
    // a row left out stays refused until the list reads it again.
    LeftOut Store(const QList<Row> &rows, const QString &editorNo, const std::function<void(qsizetype)> &progress = {});
    // The caller's transaction committed: what Store remembered holds from now on.
    void Committed();
    // The caller's transaction was rolled back: what Store remembered is dropped.
    void RolledBack();
    // The lines of the refusals and the question, each naming the 見積番号, and what the clerk
    // does about a refusal.
    static QString NoClaimsText(const QString &estNo);
    static QString CannotTakeBackText(const QString &estNo);
    static QString ExcessText(const Excess &excess);
    // The refusal of rows changed since the list read them: each named, with the editor's advice
    // for those that are 入金済 now (unlisted: the unpaid search no longer lists them) and the
    // list's own for the rest; othersStored: the save stored its other rows.
    static QString ChangedText(const QList<Row> &changed, const QSet<QString> &unlisted, bool othersStored);
    static const QString kNoClaimsAdvice;
    static const QString kTakeBackAdvice;
    static const QString kReopenAdvice;
    static const QString kPaidNowAdvice; // after the 見積番号 of estimates 入金済 now

private:
    // A payment stored by this list: the estimate's claims before and right after it.
    struct Stored {
        QList<clsCsEstAsk> Before;
        QList<clsCsEstAsk> After;
    };
    // The estimates of the rows and their claims in 請求No order, read a few hundred rows a
    // statement.
    struct Reading {
        QHash<QString, clsCsEstimate> Estimates;
        QHash<QString, QList<clsCsEstAsk>> Claims;
    };
    static Reading ReadAll(const QList<Row> &rows);
    // Raises the error of the first row whose estimate is gone; else the rows whose estimate or
    // claims changed since read, raising their refusal when that is every row.
    LeftOut ChangedRows(const QList<Row> &rows, const Reading &read) const;
    static QHash<QString, QList<clsCsEstAsk>> ClaimsOf(const QStringList &estIds);
    // The estimate of a row (raising the error of a deleted one) and its claims.
    static void Read(const Reading &read, const Row &row, clsCsEstimate &est, QList<clsCsEstAsk> &claims);
    // The payment this store stored for the estimate when its claims still hold what it left.
    static const Stored *TakeBack(const QHash<QString, Stored> &stored, const QString &estId,
                                  const QList<clsCsEstAsk> &claims);

    QHash<QString, Stored> m_stored;
    QHash<QString, Stored> m_pending;
    // What the list read of its estimates, and the same after Store (until Committed).
    clsReadStamp m_read;
    clsReadStamp m_pendingRead;
    bool m_inStore = false;
};
