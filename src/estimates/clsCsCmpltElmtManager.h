// The part lines of the customer estimates' items (table 顧客見積完成要素,
// key 見積ID, 見積種目No and 要素No).
#pragma once

#include "estimates/clsCsCmpltElmt.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class ChildRowTable;

class clsCsCmpltElmtManager {
public:
    clsCsCmpltElmtManager();
    ~clsCsCmpltElmtManager();

    // Keeps the connection and binds the SQL builder to 顧客見積完成要素.
    void Prepare(Connection *Conn);
    // Replaces CsCpElms by the rows that meet WhereString (all when blank), ORDER BY OrderString
    // (required). Database errors pass unchanged.
    void GetList(QList<clsCsCmpltElmt> &CsCpElms, const QString &WhereString, const QString &OrderString);
    // Replaces CsCpElm by the line of that key; false (and an empty record) when none.
    bool GetData(const QString &EstId, int32_t EstItemNo, int32_t ElmtNo, clsCsCmpltElmt &CsCpElm);
    // Deletes every line of the first record's 見積ID, then inserts every record in list order;
    // an empty list changes nothing. EstId has no effect: the records name the estimate (the
    // editor deletes through DeleteData when it has no line). Failures are raised as error
    // 0x80040201.
    void SaveData(const QList<clsCsCmpltElmt> &CsCpElms, const QString &EstId);
    // Deletes every line of the estimate. Failures are raised as error 0x80040201.
    void DeleteData(const QString &EstId);

private:
    std::unique_ptr<ChildRowTable<clsCsCmpltElmt>> m;
};
