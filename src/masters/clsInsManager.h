// The insurance-law categories (table 法別): the public schemes under which an estimate is
// billed. Their numbers are small fixed numbers that other parts of the program test by value
// (99 the self-paying party, 14 workers' accident insurance), so a new category's number is
// chosen here: the next number above the highest one below 99, or else the highest free number
// directly above a taken one. 99 is never handed out, and no number twice.
#pragma once

#include "masters/clsIns.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsInsManager {
public:
    clsInsManager();
    ~clsInsManager();

    // Keeps the connection and binds the class's SQL builder to 法別.
    void Prepare(Connection *Conn);
    // A new list of the selected rows. OrderType 1 descending, 2 ascending, other: no order;
    // an order of "[順番]" lists valid rows first.
    void GetList(QList<clsIns> &Inss, const QString &WhereString = QString(), const QString &OrderString = QString(),
                 int32_t OrderType = 0);
    // The row of the number; fills InsNo and InsNm only. The record is replaced (empty when false).
    bool GetData(int32_t InsNo, clsIns &Ins);
    // Deletes the row of the number.
    void DeleteData(int32_t InsNo);
    // Empty InsNo: inserts with a newly chosen number, written into the record (refused with
    // error 0x80040201 when no number is free). Otherwise mode 1 updates name, 順番 and 有効Flg,
    // mode 2 順番 only; any other mode raises error 0x80040201.
    void SaveData(clsIns &Ins, int16_t intMode = 0);
    // Writes the name only, in a transaction of its own: updates the row Ins.InsNo when InsNo is
    // not 0, else inserts a category with a newly chosen number.
    void SaveData2(int32_t InsNo, const clsIns &Ins);

    // The number a new category gets; error 0x80040201 when every number below 99 is taken.
    QString NewInsNo();

private:
    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
