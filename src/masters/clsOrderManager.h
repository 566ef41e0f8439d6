// The ordering institutions (table 受注先): the institutions the workshop receives its orders
// from, named on charts and estimates. Lists, reads by key or code, saves from the master screen
// and registers typed codes automatically (AutoSave), asking when the typed name differs.
#pragma once

#include "masters/clsOrder.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class CodedMasterTable;

class clsOrderManager {
public:
    clsOrderManager();
    ~clsOrderManager();

    // Keeps the connection and binds the class's SQL builder to 受注先.
    void Prepare(Connection *Conn);
    // A new list of the selected rows. OrderType 1 descending, 2 ascending, other: no order;
    // an order of "[順番]" lists valid rows first.
    void GetList(QList<clsOrder> &Orders, const QString &WhereString = QString(),
                 const QString &OrderString = QString(), int32_t OrderType = 0);
    // The row of the key / of the code; the record is replaced (empty when false).
    bool GetData(int32_t OrderNo, clsOrder &Order);
    bool GetDataCd(const QString &OrderCd, clsOrder &Order);
    // Deletes the row of the key; a key that is not a number deletes nothing and raises
    // error 0x80040201.
    void DeleteData(const QString &OrderNo);
    // Key, code and name of the selected rows, ORDER BY the order text DESC (required).
    Recordset GetSelectList(const QString &WhereString, const QString &OrderString);
    // Mode 1: insert (empty key) or update every column; mode 2: 順番 only. A new row's key is
    // written into the record.
    void SaveData(clsOrder &Order, int16_t intMode = 0);
    // The key of the row with this code and name; 0 when none.
    int32_t CheckExistData(const QString &Cd, const QString &Nm);
    // Registers or refreshes the row of the typed code and leaves its key in the record;
    // false when the user cancels message 909.
    bool AutoSave(clsOrder &Order);

private:
    std::unique_ptr<CodedMasterTable<clsOrder>> m;
};
