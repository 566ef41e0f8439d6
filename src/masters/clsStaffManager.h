// The staff who edit the data (table スタッフ). The editor number stored on saved rows is a
// スタッフNo; the price-table editors show its name through GetData. The rows come with the
// database. The class writes its statements itself (no SQL builder).
#pragma once

#include "masters/clsStaff.h"

#include <QList>
#include <QString>
#include <cstdint>

class Connection;

class clsStaffManager {
public:
    // Keeps the connection.
    void Prepare(Connection *Conn);
    // A new list of the selected rows, ORDER BY the order text as given (required; no direction).
    void GetList(QList<clsStaff> &Staffs, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the key; the record is replaced (empty when false).
    bool GetData(int32_t Key, clsStaff &Staff);
    // Deletes the row of the key.
    void DeleteData(int32_t Key);
    // In a transaction of its own: updates code and name of the row of the key, or inserts a
    // row when the key is 0 or less (the new No is not written into the record). A failure rolls
    // the transaction back and raises error 0x80040201.
    void SaveData(int32_t Key, const clsStaff &Staff);

private:
    Connection *m_conn = nullptr;
};
