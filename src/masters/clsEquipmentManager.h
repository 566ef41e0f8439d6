// The device names of the receivables list (table 装具), maintained on the device master
// screen. A new device gets the highest 装具No plus one (1 in an empty table).
#pragma once

#include "masters/clsEquip.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsEquipmentManager {
public:
    clsEquipmentManager();
    ~clsEquipmentManager();

    // Keeps the connection and binds its SQL builder to 装具.
    void Prepare(Connection *Conn);
    // A new list of the selected rows. Order type 1 descending, 2 ascending, other none; the
    // order "[順番]" puts valid rows first.
    void GetList(QList<clsEquip> &Equips, const QString &WhereString = QString(),
                 const QString &OrderString = QString(), int32_t OrderType = 0);
    // The row of the number with EquipNo and EquipNm filled; the record is replaced (empty when
    // false).
    bool GetData(int32_t EquipNo, clsEquip &Equip);
    // Deletes the row of the number.
    void DeleteData(int32_t EquipNo);
    // Inserts a record without EquipNo under the next number, or updates the stored row (mode 1
    // every column, mode 2 順番 only; any other mode on a stored row is refused). After an
    // insert or a mode-1 update EquipNo holds the row's number. Any failure raises error
    // 0x80040201 with its description.
    void SaveData(clsEquip &Equip, int16_t intMode = 0);

private:
    [[noreturn]] void RaiseError(const QString &description);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
