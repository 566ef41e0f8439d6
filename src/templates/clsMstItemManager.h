// The items of the template estimates (table マスタ見積種目, key 製品ID and 製品種目No).
#pragma once

#include "templates/clsMstItem.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class ChildRowTable;

class clsMstItemManager {
public:
    clsMstItemManager();
    ~clsMstItemManager();

    // Keeps the connection and binds the SQL builder to マスタ見積種目.
    void Prepare(Connection *Conn);
    // Replaces MstItems by the rows that meet WhereString (all when blank), ORDER BY OrderString
    // (required). Database errors pass unchanged.
    void GetList(QList<clsMstItem> &MstItems, const QString &WhereString, const QString &OrderString);
    // Replaces MstItem by the item of that key; false (and an empty record) when none.
    bool GetData(const QString &ProductId, int32_t ProductItemNo, clsMstItem &MstItem);
    // Deletes every item of the first record's 製品ID, then inserts every record in list order;
    // an empty list changes nothing. Failures are raised as error 0x80040201.
    void SaveData(const QList<clsMstItem> &MstItems);
    // Replaces every item of the template by the records (each of that 製品ID), in list order: an
    // empty list leaves the template none. Failures are raised as error 0x80040201.
    void SaveData(const QString &ProductId, const QList<clsMstItem> &MstItems);
    // Deletes every item of the template. Failures are raised as error 0x80040201.
    void DeleteData(const QString &ProductId);

private:
    std::unique_ptr<ChildRowTable<clsMstItem>> m;
};
