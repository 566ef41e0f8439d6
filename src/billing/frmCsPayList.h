// 一括入金処理: the estimates the unpaid search found, one grid row each, on the record-set list
// frame. The user records their payments in one go: a pay date per row (typed, picked in the
// calendar or copied from the bulk pay date when 更新 is ticked) or the mark 未払 (未回収).
// 反映 stores every ticked row in one transaction: a row with a date makes the estimate fully
// received (each open claim its own open amount), the estimate's stage (1 入金済 with the date as
// 入金完了日, or 99 未回収 without one) and the claims' 入金日 where they have none; a payment
// stored here and then cleared gives the claims back what they held before it. The printed
// unpaid list (repStNoPayment2) repeats the search in the order of the header sorts.
#pragma once

#include "billing/basPaymentFiles.h"
#include "billing/clsPayListStore.h"
#include "billing/frmRecordsetList.h"

class ImDate;

class frmCsPayList : public frmRecordsetList {
    Q_OBJECT
public:
    enum Col : int {
        ColEstId = 1,
        ColUpdate,
        ColCmpltDate,
        ColProcKbn,
        ColCustNm,
        ColEstNo,
        ColEstNm,
        ColOrder,
        ColEstPrice,
        ColUnpaid,
        ColPayDate,
        ColCount
    };

    explicit frmCsPayList(QWidget *parent = nullptr);
    ~frmCsPayList() override;

    // The rows of the unpaid search and what was read of their estimates with them
    // (ReadListedEstimates): 反映 stores over nothing but what the list shows.
    void SetRows(const Recordset &rs, clsReadStamp read);
    void SetRecordset(const Recordset &rs) = delete;
    // Or the unpaid search with the search values set below, read in one read of the database a
    // window at a time into the grid, with what was read of the estimates of each window: the
    // list is never held but in the grid. Answers the number of rows; errors pass unchanged.
    int32_t ReadList(clsReportManager &builder);

    // ---- the search values, kept for printing and export ----
    void SetOrderCd(const QString &v) { m_orderCd = v; }
    void SetOrderNm(const QString &v) { m_orderNm = v; }
    void SetDateFrom(const QString &v) { m_dateFrom = v; }
    void SetDateTo(const QString &v) { m_dateTo = v; }
    void SetProcKbn(const QString &v) { m_procKbn = v; }
    void SetInsWork(const QString &v) { m_insWork = v == QStringLiteral("1"); }
    void SetInsLife(const QString &v) { m_insLife = v == QStringLiteral("1"); }
    void SetInsAccident(const QString &v) { m_insAccident = v == QStringLiteral("1"); }
    void SetInsDisability(const QString &v) { m_insDisability = v == QStringLiteral("1"); }
    void SetProcKbnNm(const QString &v) { m_procKbnNm = v; }

    // Stores the ticked rows in one transaction; false when a row is refused (message 901 naming
    // its 見積番号), a payment on claims holding more than the total is not confirmed (message
    // 905, default No) or a row fails (reported, rolled back): then nothing is stored. A row whose
    // estimate changed elsewhere since the list read it is left out and keeps its tick and date:
    // the others are stored and message 901 names the rows left out (false); when every row
    // changed, nothing is stored.
    bool SavePayments();
    // After a save: the ticked rows but those left out show what was stored, unticked.
    void ShowStored(const QSet<QString> &leftOut);
    // What clearing the pay date of a row holding a stored payment says: the payment is taken
    // back through 未払 only.
    static QString ClearedPaidText(const QString &estNo);

    // ---- controls of its own ----
    ImDate *imBulkPayDate = nullptr;
    QPushButton *cmdDate = nullptr;

protected:
    void FillRow(int row, const Recordset &rs) override;
    void BeforeEdit(int row, int col, bool *cancel) override;
    void AfterEdit(int row, int col) override;
    bool SaveChanges() override { return SavePayments(); }
    void cmdExec_Click() override;
    void QueryAgain(clsReportManager &builder, const QString &order, int32_t &count, Recordset &rs) override;
    std::unique_ptr<ListLayoutBase> NewLayout() override;
    void SetLayoutConditions(ListLayoutBase &layout) override;
    // The unpaid list file: the list read again in the order of the header sorts.
    qsizetype ReadListData(clsReportManager &builder, const QString &order) override;
    bool WriteListFile(const QString &path, ListFileLoss &loss) override;

private:
    void ShowDateButton(int row);
    void cmdDate_Click();

    QString m_orderCd, m_orderNm, m_dateFrom, m_dateTo, m_procKbn, m_procKbnNm;
    bool m_insWork = false, m_insLife = false, m_insAccident = false, m_insDisability = false;
    PaymentListRecords m_records;
    // What 反映 stores, with the payments stored here that a cleared row takes back.
    clsPayListStore m_store;
    // The pay date each row's estimate holds as stored ("" for none), by 見積ID: as the list
    // read it, then as 反映 stored it.
    QHash<QString, QString> m_paidOn;
    // The text of the pay-date cell being edited as it was before the edit.
    QString m_beforeEdit;
};
