// The customers' medical charts (table 顧客カルテ): lists, reads and the chart picker's record
// set, the saves of the customer editor (SaveData, DeleteData), the copy of a customer's charts
// to a new ID or branch (CopyData) and the registration of the chart typed on an estimate
// (AutoSave). A new カルテNo is the highest that the customer branch's charts or estimates hold
// plus 1. Nothing here opens a transaction: the callers bracket their writes.
#pragma once

#include "customers/clsChart.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsChartManager {
public:
    clsChartManager();
    ~clsChartManager();

    // Keeps the connection and binds the class's SQL builder to 顧客カルテ.
    void Prepare(Connection *Conn);

    // A new list of the rows that meet the condition, in the order given (callers always give
    // one, "[顧客ID],[顧客枝番],[カルテNo]").
    void GetList(QList<clsChart> &charts, const QString &WhereString = QString(),
                 const QString &OrderString = QString());

    // The chart of the key; the record is replaced by a new one, filled when the row exists.
    bool GetData(const QString &CustId, int16_t CustSubId, int16_t ChartNo, clsChart &Chart);

    // Branch 0: every chart of the ID; カルテNo 0: every chart of the ID and branch; otherwise
    // the one chart. An empty ID deletes nothing and raises error 0x80040201.
    void DeleteData(const QString &CustId, int16_t CustSubId = 0, int16_t ChartNo = 0);

    // Inserts (numbering an empty ChartNo first, into the record) or updates one chart.
    void SaveData(clsChart &Chart);

    // Copies every chart of the old ID and branch to the new ones, keeping their カルテNo, with
    // 登録日 and 更新日 now and the editor number given.
    void CopyData(const QString &OldCustId, const QString &OldCustSubId, const QString &NewCustId,
                  const QString &NewCustSubId, const QString &UpdUserNo);

    // The highest カルテNo of the customer branch's charts and estimates plus 1 (1 when they hold
    // none); over every customer when ID is empty.
    int32_t GetNewChartNo(const QString &ID, int32_t SubId);

    // Registers the chart typed on an estimate and leaves the chart's number in ChartNo.
    // EditMode 0 (new estimate): an identical stored chart of the customer is reused, else a
    // new one is inserted. EditMode 1: a stored chart that differs asks message 904 whether
    // the typed one becomes a chart of its own (Yes) or overwrites it (No).
    void AutoSave(clsChart &Chart, int32_t EditMode);

    // カルテNo, カルテ番号, 病名原因 and 受注先 (after the keys) for the chart picker.
    Recordset GetSelectList(const QString &WhereString = QString(), const QString &OrderString = QString());

private:
    bool CheckExistData(const QString &ID, int32_t SubId, int32_t ChartNo);
    QString GetChangedItems(const clsChart &Typed, const clsChart &Stored) const;
    [[noreturn]] void RaiseError(const QString &description) const;
    void WriteRow(const clsChart &Chart, bool update);
    clsChart Fill(const Recordset &rs) const;

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
