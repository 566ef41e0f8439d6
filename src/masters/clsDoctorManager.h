// The attending doctors (table 主治医) named on charts. Lists, reads, saves from the master
// screen, and registers doctors typed on charts and estimates by their name (AutoSave), giving a
// new doctor the next free code of the numbering sequence "主治医コード".
#pragma once

#include "masters/clsDoctor.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class NamedMasterTable;

class clsDoctorManager {
public:
    clsDoctorManager();
    ~clsDoctorManager();

    // Keeps the connection and binds the class's SQL builder to 主治医.
    void Prepare(Connection *Conn);
    // A new list of the selected rows (every field). OrderType 1 descending, 2 ascending, other:
    // no order; an order of "[順番]" lists doctors in use first.
    void GetList(QList<clsDoctor> &Doctors, const QString &WhereString = QString(),
                 const QString &OrderString = QString(), int32_t OrderType = 0);
    // The row of the No / of the code; the record is replaced (empty when false). Cancel is
    // not read.
    bool GetData(int32_t DoctorNo, clsDoctor &Doctor);
    bool GetDataCd(const QString &DoctorCd, clsDoctor &Doctor);
    // No, code and name of the selected rows, ORDER BY the order text DESC (required).
    Recordset GetSelectList(const QString &WhereString, const QString &OrderString);
    // Deletes the row of the No; a No that is not a number deletes nothing and raises
    // error 0x80040201.
    void DeleteData(const QString &DoctorNo);
    // Mode 1: insert (empty No) or update code, name, 順番, 受注先No and 有効Flg; mode 2: 順番
    // only. A new row's No is written into the record.
    void SaveData(clsDoctor &Doctor, int16_t intMode = 0);
    // The No of the row with this code and name; 0 when none.
    int32_t CheckExistData(const QString &Cd, const QString &Nm);
    // Registers the typed name and leaves its No in the record (and, for a new doctor, its code).
    void AutoSave(clsDoctor &Doctor);

private:
    std::unique_ptr<NamedMasterTable<clsDoctor>> m;
};
