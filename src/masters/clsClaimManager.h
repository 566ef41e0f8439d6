// The billing parties (table 請求先): the parties to which an estimate's claim rows are addressed.
// Lists, reads by key or code, saves from the master screen and registers typed codes
// automatically (AutoSave), asking when the typed name differs from the stored one.
#pragma once

#include "masters/clsClaim.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class CodedMasterTable;

class clsClaimManager {
public:
    clsClaimManager();
    ~clsClaimManager();

    // Keeps the connection and binds the class's SQL builder to 請求先.
    void Prepare(Connection *Conn);
    // A new list of the selected rows. OrderType 1 descending, 2 ascending, other: no order;
    // an order of "[順番]" lists valid rows first.
    void GetList(QList<clsClaim> &Claims, const QString &WhereString = QString(),
                 const QString &OrderString = QString(), int32_t OrderType = 0);
    // The row of the key / of the code; the record is replaced (empty when false).
    bool GetData(int32_t ClaimNo, clsClaim &Claim);
    bool GetDataCd(const QString &ClaimCd, clsClaim &Claim);
    // Deletes the row of the key; a key that is not a number deletes nothing and raises
    // error 0x80040201.
    void DeleteData(const QString &ClaimNo);
    // Key, code and name of the selected rows, ORDER BY the order text DESC (required).
    Recordset GetSelectList(const QString &WhereString, const QString &OrderString);
    // Mode 1: insert (empty key) or update every column; mode 2: 順番 only. A new row's key is
    // written into the record.
    void SaveData(clsClaim &Claim, int16_t intMode = 0);
    // The key of the row with this code and name; 0 when none.
    int32_t CheckExistData(const QString &Cd, const QString &Nm);
    // Registers or refreshes the row of the typed code and leaves its key in the record;
    // false when the user cancels message 909.
    bool AutoSave(clsClaim &Claim);

private:
    std::unique_ptr<CodedMasterTable<clsClaim>> m;
};
