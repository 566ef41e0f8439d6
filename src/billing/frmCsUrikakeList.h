// 売掛台帳処理: the receivables ledger the ledger search found, one grid row per estimate, on the
// record-set list frame: its dates, the claimed and received amounts, up to four payments, the
// discount and the receivable left (売掛額 = 請求金額 − 入金額 − 値引額, a negative 値引額 counted 0, in red). The user completes
// five receivables fields per estimate (装具名, 品名, 支払方法, 値引額, 売掛区分); 反映 stores the
// ticked rows in one transaction, CSV出力 writes the ledger file from the stored values in the
// order of the header sorts (refused while edits wait to be stored).
#pragma once

#include "billing/basUrikakeLedger.h"
#include "billing/frmRecordsetList.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class frmCsUrikakeList : public frmRecordsetList {
    Q_OBJECT
public:
    enum Col : int {
        ColEstId = 1,
        ColUpdate,
        ColProducer,
        ColEstNo,
        ColCustNm,
        ColOrder,
        ColDoctor,
        ColEstNm,
        ColEquipMent,
        ColArticles,
        ColRecvDate,
        ColEstPrice,
        ColIns,
        ColTmpSetPlnDate,
        ColDelvPlnDate,
        ColTickRsvDate,
        ColDelvFinDate,
        ColAskFinDate,
        ColAskPrice,
        ColPayDate,
        ColPayment,
        ColPayPrice,
        ColDiscount,
        ColBalance,
        ColUrikake,
        ColPayDate1,
        ColPayPrice1,
        ColCount = 34
    };
    // The grid's list syntax of the two fixed lists (the first entry empty).
    static const QString kPaymentList; // "#;|#1;振込|#2;現金"
    static const QString kUrikakeList; // "#;|#1;Ⅰ|#2;Ⅱ"

    explicit frmCsUrikakeList(QWidget *parent = nullptr);
    ~frmCsUrikakeList() override;

    // The rows of the ledger search and what was read of their estimates with them
    // (ReadListedEstimates): 反映 stores over nothing but what the ledger shows.
    void SetRows(const Recordset &rs, clsReadStamp read);
    void SetRecordset(const Recordset &rs) = delete;
    // Or the ledger search with the search values set below, read in one read of the database a
    // window at a time into the grid, with what was read of the estimates of each window: the
    // ledger is never held but in the grid. Answers the number of rows; errors pass unchanged.
    int32_t ReadList(clsReportManager &builder);

    // ---- the search, set by the opener before loading (the file repeats it) ----
    void SetDateFrom(const QString &v) { m_search.DateFrom = v; }
    void SetDateTo(const QString &v) { m_search.DateTo = v; }
    void SetLedgerMode(int16_t v) { m_search.LedgerMode = v; }
    void SetBalanceMode(int16_t v) { m_search.BalanceMode = v; }
    void SetSearchDataMode(int16_t v) { m_search.SearchDataMode = v; }
    const UrikakeSearch &Search() const { return m_search; }

    // Stores the five fields of every ticked row in one transaction; false (reported, rolled
    // back, the ticks kept) when that fails or when a ticked row's estimate changed elsewhere
    // since the ledger read it (then no row is stored).
    bool SaveUrikake();

protected:
    void FindFields(const Recordset &rs) override;
    void FillRow(int row, const Recordset &rs) override;
    void BeforeEdit(int row, int col, bool *cancel) override;
    void AfterEdit(int row, int col) override;
    bool SaveChanges() override { return SaveUrikake(); }
    bool CellsReadWhole() override;
    void cmdExec_Click() override;
    bool MayExport() override;
    qsizetype ReadListData(clsReportManager &builder, const QString &order) override;
    qsizetype WriteListLines(const QString &path, qsizetype records, ListFileLoss &loss) override;

private:
    // 売掛額 of a row from its 請求金額, 入金額 and 値引額 cells.
    void ShowBalance(int row);
    // The texts of the five cells a clerk edits of the row, in column order.
    using EditedTexts = std::array<QString, 5>;
    EditedTexts EditedCells(int row) const;
    // The save's reading of a ticked row's stored text cells (TakeTextCell, TakeListCell); a cell
    // showing what the row read is stored as read.
    bool LedgerCellsReadWhole(int row);

    UrikakeSearch m_search;
    std::optional<clsReportManager::UrikakeRows> m_data; // the estimates of the file, read again
    QString m_beforeEdit;                                // the text of the cell being edited as it was before the edit
    // 値引額 as stored, by 見積ID, where the cell shows it rounded (a fraction of a yen): a row
    // whose discount cell still shows it stores it unchanged.
    QHash<QString, QString> m_storedDiscount;
    // The five edited cells of each row edited since the ledger read it or stored it last, by
    // 見積ID, as they were before its first edit: a row whose cells are all back to those texts
    // has nothing to store.
    QHash<QString, EditedTexts> m_asRead;
    // The texts the list read that the save would refuse, by 見積ID and column (OddKey), so that a
    // row ticked without an edit stores them as read.
    QHash<QString, QString> m_oddAsRead;
    static QString OddKey(const QString &estId, int col);
    // The fields Discount, EstId, AskPrice and PayPrice of the rows written.
    int m_discountAt = -1;
    int m_estIdAt = -1;
    int m_askedAt = -1;
    int m_receivedAt = -1;
    // The 値引額 (as stored) and 売掛額 of the row written last, with the texts their cells show.
    struct Shown {
        bool made = false;
        QString stored;
        QString text;
        double value = 0;
        bool rounded = false; // the cell shows the stored 値引額 rounded
    };
    Shown m_shownDiscount;
    Shown m_shownBalance;
    // What the ledger read of its estimates, and after a save what it stored.
    clsReadStamp m_read;
};
