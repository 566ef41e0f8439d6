// The customers' insurance lists (table 顧客保険): which insurance-law categories (法別) apply to
// a customer branch, one row per category, numbered by 項番 from 1 within the branch. The
// customer editor rewrites a branch's list (DeleteData, then SaveData per row); the estimate
// editor adds the categories of an estimate's claims that the branch lacks (AutoSave).
// Nothing here opens a transaction: the callers bracket their writes.
#pragma once

#include "customers/clsCsIns.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsCsInsManager {
public:
    clsCsInsManager();
    ~clsCsInsManager();

    // Keeps the connection and binds the class's SQL builder to 顧客保険.
    void Prepare(Connection *Conn);

    // A new list of the rows that meet the condition, in the order given (callers always give
    // one, "[顧客ID],[顧客枝番],[項番]").
    void GetList(QList<clsCsIns> &CsInss, const QString &WhereString = QString(),
                 const QString &OrderString = QString());

    // The row of the key; the record is replaced by a new one, filled when the row exists.
    bool GetData(const QString &CustId, int32_t CustSubId, int32_t DataNo, clsCsIns &CsIns);

    // Every row of the customer; of one branch when CustSubId is not 0; of one row when DataNo
    // is not 0 as well (a DataNo with branch 0 is ignored). An empty ID deletes nothing and
    // raises error 0x80040201.
    void DeleteData(const QString &CustId, int32_t CustSubId = 0, int32_t DataNo = 0);

    // Stores one row: an empty or "0" DataNo is numbered first (into the record); a new key is
    // inserted, a stored one has its 法別No updated.
    void SaveData(clsCsIns &CsIns);

    // The highest 項番 of the customer branch plus 1; 1 when it has none.
    int32_t GetNewDataNo(const QString &ID, int32_t SubId);

    // Whether the row of the key is stored.
    bool CheckExistData(const QString &ID, int16_t SubId, int16_t DataNo);

    // Adds the record's category to the branch's list under the next 項番 unless the list holds
    // it already; an empty or "0" InsNo adds nothing.
    void AutoSave(clsCsIns &CsIns);

private:
    [[noreturn]] void RaiseError(const QString &description) const;
    void Insert(const clsCsIns &CsIns);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
