// The claims of the customer estimates (table 顧客見積請求, key 見積ID and 請求No): up to four
// per estimate, numbered 1, 2, ... by their position when saved, with the payment updates of the
// bulk payment entry. Nothing here opens a transaction: the callers bracket their writes.
#pragma once

#include "estimates/clsCsEstAsk.h"
#include "platform/db/RowPrint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class Connection;
template <class Rec>
class ChildRowTable;

class clsCsEstAskManager {
public:
    clsCsEstAskManager();
    ~clsCsEstAskManager();

    // Keeps the connection and binds the SQL builder to 顧客見積請求.
    void Prepare(Connection *Conn);
    // Replaces CsEstAsks by the rows that meet WhereString (all when blank), ORDER BY
    // OrderString (required). Database errors pass unchanged.
    void GetList(QList<clsCsEstAsk> &CsEstAsks, const QString &WhereString, const QString &OrderString);
    // The same with only what the payment lists read of a claim: 見積ID, 請求No, 法別No, 請求先,
    // 請求金額, 入金日 and 領収金額 (the other fields empty), for lists of many estimates.
    void GetPaymentList(QList<clsCsEstAsk> &CsEstAsks, const QString &WhereString, const QString &OrderString);
    // The same claims read one at a time.
    class PaymentReader {
    public:
        PaymentReader(PaymentReader &&) noexcept;
        ~PaymentReader();
        // Moves to the next claim and fills its 見積ID (keeping the text the claim held when
        // equal), the other fields as they were; false after the last.
        bool NextEstId(clsCsEstAsk &CsEstAsk);
        // Fills the other fields of the claim moved to.
        void ReadRest(clsCsEstAsk &CsEstAsk) const;
        // Fills one of them (one of the fields read), the others as they were.
        void Read(clsCsEstAsk &CsEstAsk, QString clsCsEstAsk::*Field) const;
        // The whole number the column of one field holds, without its text; none where it holds
        // anything else (Read the field then).
        std::optional<int64_t> Integer(QString clsCsEstAsk::*Field) const;
        // Feeds every column the claim's row was read with, as stored, to a fingerprint (read
        // with the listed columns: as a read of ListedColumns alone takes it).
        void AddRowTo(RowPrint::Row &row) const;

    private:
        friend class clsCsEstAskManager;
        struct Rows;
        explicit PaymentReader(std::unique_ptr<Rows> rows);
        std::unique_ptr<Rows> m_rows;
    };
    // listed: each row read with ListedColumns, as a fingerprint of the claims takes it.
    PaymentReader ReadPaymentList(const QString &WhereString, const QString &OrderString, bool listed = false);
    // The columns of a claim that a list storing payments over its estimate depends on (its payer,
    // amounts and dates), in the table's order, 見積ID first: what the list's fingerprint of the
    // claims holds (not the print dates or time stamps other screens rewrite). They hold every
    // column the payment lists read.
    static const QStringList &ListedColumns();
    // Replaces CsEstAsk by the claim of that key; false (and an empty record) when none.
    bool GetData(const QString &EstId, int32_t AskNo, clsCsEstAsk &CsEstAsk);
    // Deletes every claim of the first record's 見積ID, then inserts the records in list order
    // as 請求No 1, 2, ... (their AskNo is not read); an empty list changes nothing. Failures are
    // raised as error 0x80040201.
    void SaveData(const QList<clsCsEstAsk> &CsEstAsks);
    // Deletes every claim of the estimate. Failures are raised as error 0x80040201.
    void DeleteData(const QString &EstId);
    // Sets 入金日 to PayDate on every claim of the estimate that has none yet. Failures are
    // raised as error 0x80040201.
    void UpdPayDate(const QString &EstId, const QString &PayDate);
    // Records the estimate as fully received (ReceivedInFull, Discount the receivables ledger's
    // 値引額): each claim that changes gets its new 領収金額; an estimate without
    // claims is left unchanged. Failures are raised as error 0x80040201.
    void UpdPayDate2(const QString &EstId, const QString &EstSum, double Discount = 0);
    // The same for claims the caller has just read (one estimate's, in 請求No order).
    void UpdPayDate2(const QList<clsCsEstAsk> &CsEstAsks, const QString &EstSum, double Discount = 0);
    // Puts back 入金日 and 領収金額 of each claim (by 見積ID and 請求No) as the records hold them,
    // the other columns as they are. Failures are raised as error 0x80040201.
    void RestorePayments(const QList<clsCsEstAsk> &CsEstAsks);

    // The 領収金額 of each claim (in the order given, lowest 請求No first) once the estimate is
    // fully received: each claim still open receives its open 請求金額 (its 請求金額 less what it
    // holds); what the claims then hold above or below EstSum (the total) is taken up by the
    // first claim, then the next, never below what a claim held nor below 0. So the claims hold
    // exactly the total, unless they already held more before (then nothing is taken from them).
    // A Discount above 0 (the ledger's 値引額: the customer owes that much less) is then left
    // unpaid, taken from the shares of the last claims first, again never below what a claim held:
    // the claims hold the total less the discount, or what they held when that was more.
    static QList<double> ReceivedInFull(const QList<clsCsEstAsk> &CsEstAsks, double EstSum, double Discount = 0);
    // What the claims hold received together.
    static double Received(const QList<clsCsEstAsk> &CsEstAsks);

private:
    std::unique_ptr<ChildRowTable<clsCsEstAsk>> m;
};
