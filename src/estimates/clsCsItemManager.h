// The items of the customer estimates (table 顧客見積種目, key 見積ID and 見積種目No).
#pragma once

#include "estimates/clsCsItem.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class ChildRowTable;

class clsCsItemManager {
public:
    clsCsItemManager();
    ~clsCsItemManager();

    // Keeps the connection and binds the SQL builder to 顧客見積種目.
    void Prepare(Connection *Conn);
    // Replaces CsItems by the rows that meet WhereString (all when blank), ORDER BY OrderString
    // (required). Database errors pass unchanged.
    void GetList(QList<clsCsItem> &CsItems, const QString &WhereString, const QString &OrderString);
    // Replaces CsItem by the item of that key; false (and an empty record) when none.
    bool GetData(const QString &EstId, int32_t EstItemNo, clsCsItem &CsItem);
    // Deletes every item of the first record's 見積ID, then inserts every record in list order;
    // an empty list changes nothing. Failures are raised as error 0x80040201.
    void SaveData(const QList<clsCsItem> &CsItems);
    // Deletes every item of the estimate. Failures are raised as error 0x80040201.
    void DeleteData(const QString &EstId);

private:
    std::unique_ptr<ChildRowTable<clsCsItem>> m;
};
