// The production staff (table 製作担当者): the technical staff an estimate names as its
// production staff member and its prosthetist in charge. Lists, reads, saves from the master
// screen, and registers names typed on estimates (AutoSave), giving a new member the next free
// code of the numbering sequence "製作担当者コード".
#pragma once

#include "masters/clsProducer.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class NamedMasterTable;

class clsProducerManager {
public:
    clsProducerManager();
    ~clsProducerManager();

    // Keeps the connection and binds the class's SQL builder to 製作担当者.
    void Prepare(Connection *Conn);
    // A new list of the selected rows (every field). OrderType 1 descending, 2 ascending, other:
    // no order; an order of "[順番]" lists staff in use first.
    void GetList(QList<clsProducer> &Producers, const QString &WhereString = QString(),
                 const QString &OrderString = QString(), int32_t OrderType = 0);
    // The row of the No; the record is replaced (empty when false). Cancel is not read.
    bool GetData(int32_t ProducerNo, clsProducer &Producer);
    // No, code and name of the selected rows, ORDER BY the order text DESC (required).
    Recordset GetSelectList(const QString &WhereString, const QString &OrderString);
    // Deletes the row of the No; a No that is not a number deletes nothing and raises
    // error 0x80040201.
    void DeleteData(const QString &ProducerNo);
    // Mode 1: insert (empty No) or update code, name, 順番 and 有効Flg; mode 2: 順番 only.
    // A new row's No is written into the record.
    void SaveData(clsProducer &Producer, int16_t intMode = 0);
    // The No of the row with this code and name; 0 when none.
    int32_t CheckExistData(const QString &Cd, const QString &Nm);
    // Registers the typed name and leaves its No in the record (and, for a new member, its code).
    void AutoSave(clsProducer &Producer);

private:
    std::unique_ptr<NamedMasterTable<clsProducer>> m;
};
