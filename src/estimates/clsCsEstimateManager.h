// The customer estimate headers (table 顧客見積情報, key 見積ID), with the joined list of the
// estimate list, the payment and receivables updates and the insurance-law names of an
// estimate's claims. The items, lines and claims have stores of their own; the callers write
// header and children inside one transaction of theirs on the shared connection.
#pragma once

#include "core/clsSQLMaker.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class clsCsEstimateManager {
public:
    // Keeps the connection and binds the SQL builder to 顧客見積情報.
    void Prepare(Connection *Conn);

    // Replaces CsEsts by the headers that meet WhereString (all when blank), in the order of
    // OrderString (required: the statement always ends in ORDER BY). Fields 1 to 45 are read;
    // the receivables fields and 担当義肢装具士 stay empty. Database errors pass unchanged.
    void GetList(QList<clsCsEstimate> &CsEsts, const QString &WhereString = QString(),
                 const QString &OrderString = QString());

    // Replaces CsEst by the header of that 見積ID (fields 1 to 45, 担当義肢装具士No and 名);
    // false (and an empty record) when none.
    bool GetData(const QString &EstId, clsCsEstimate &CsEst);
    // The receivables ledger's 値引額 of the estimate as a number (0 when none is stored or there
    // is no such estimate): what the customer does not pay of the 見積総合計.
    double GetDiscount(const QString &EstId);
    // The 値引額 as the row stores it, in its own form ("" when none is stored or there is no such
    // estimate): GetData leaves it empty.
    QString StoredDiscount(const QString &EstId);
    // The columns of an estimate that a list storing payments or receivables over it depends on,
    // 見積ID first: the stage, 入金完了日, the amounts and the receivables fields the ledger writes.
    // A list's fingerprint of the estimate holds these, so that a memo or a time stamp another
    // screen rewrites is no reason to refuse its save.
    static const QStringList &ListedColumns();

    // The customer and the chart the header names, through their stores; empty records when it
    // names none or they are gone. The keys are read as numbers, so an estimate stored without a
    // chart (カルテNo empty) finds none.
    static void GetCustomerAndChart(const clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart);

    // Inserts the header when its EstId is blank, with a new 見積ID and a 見積番号 of the
    // working year and the next number (both put into the record); updates the stored row
    // otherwise, keeping its 見積番号 as the record holds it and its 登録日. The receivables
    // columns are never written here. When no number can be drawn, or the stored row is gone,
    // nothing is written. Failures are raised as error 0x80040201.
    void SaveData(clsCsEstimate &CsEst);

    // Deletes the header of that 見積ID and nothing else. Failures are raised as error
    // 0x80040201.
    void DeleteData(const QString &EstId);

    // The estimates with their customer and chart, one joined query; item n of each list comes
    // from row n. Only the listed columns are filled (see the select list). The where text may
    // test any column of 顧客見積情報, 顧客情報, 顧客カルテ, 受注先 and 製作担当者. An estimate
    // whose customer or chart is gone is listed with empty customer or 受注先 fields.
    void GetListWithMst(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                        const QString &WhereString = QString(), const QString &OrderString = QString());

    // The rows of the same joined query, read one at a time from the database into records the
    // caller keeps (a long list then needs neither a record per row nor the rows in memory):
    // Count (the rows the query found when it was opened), Next (to the next row, the first at
    // the first call; false after the last) and Read (the current row's fields as GetListWithMst
    // fills them). It must go before the connection.
    class ListWithMst {
    public:
        qsizetype Count() const { return m_count; }
        bool Next() { return m_rows.Next(); }
        // Which fields Read fills: all, or those a row of the estimate list shows (the
        // customer's keys, kana, address, phone, sex and birth date are left as they were).
        enum class Fields { All, Listed };
        void Read(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart, Fields fields = Fields::All) const;

    private:
        friend class clsCsEstimateManager;
        ListWithMst(RowReader rows, qsizetype count);
        RowReader m_rows;
        qsizetype m_count = 0;
        std::vector<int> m_columns;
    };
    // Counts the rows of the joined query (not without Counted: Count is then 0) and opens them;
    // database errors pass unchanged.
    ListWithMst OpenListWithMst(const QString &WhereString = QString(), const QString &OrderString = QString(),
                                bool Counted = true);

    // The payment state of one estimate: with a date, 処理区分 1 and 入金完了日; without one
    // (only the empty text counts), 入金完了日 cleared and, when PayNo, 処理区分 99. 編集者No
    // from StaffNo. Failures are raised as error 0x80040201.
    void UpdPayDate(const QString &EstId, const QString &PayDate, const QString &StaffNo, bool PayNo);

    // The five receivables columns of one estimate; note that strEquip goes to 装具名 and
    // strArticles to 品名. An empty text clears its column. Failures are raised as error
    // 0x80040201.
    void UpUrikake(const QString &EstId, const QString &strEquip, const QString &strArticles, const QString &strPayment,
                   const QString &strDiscount, const QString &strUrikake);

    // Appends to strIns the 法別 names of the estimate's claims (first two characters of a longer
    // name), comma-separated, in 法別No order; true when a full name occurs anywhere in
    // strExcInsList. Database errors pass unchanged.
    bool GetInsData(const QString &strEstId, QString &strIns, const QString &strExcInsList);

private:
    [[noreturn]] void RaiseError(const QString &description) const;

    Connection *m_conn = nullptr;
    clsSQLMaker m_sqlMaker;
};
