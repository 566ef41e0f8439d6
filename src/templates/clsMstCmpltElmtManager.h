// The completion-part lines of the template items (table マスタ見積完成要素, key 製品ID,
// 製品種目No and 要素No).
#pragma once

#include "templates/clsMstCmpltElmt.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class ChildRowTable;

class clsMstCmpltElmtManager {
public:
    clsMstCmpltElmtManager();
    ~clsMstCmpltElmtManager();

    // Keeps the connection and binds the SQL builder to マスタ見積完成要素.
    void Prepare(Connection *Conn);
    // Replaces MstCpElms by the rows that meet WhereString (all when blank), ORDER BY
    // OrderString (required). Database errors pass unchanged.
    void GetList(QList<clsMstCmpltElmt> &MstCpElms, const QString &WhereString, const QString &OrderString);
    // Replaces MstCpElm by the line of that key; false (and an empty record) when none.
    bool GetData(const QString &ProductId, int32_t ProductItemNo, int32_t ElmtNo, clsMstCmpltElmt &MstCpElm);
    // Deletes every line of the first record's 製品ID, then inserts every record in list order;
    // an empty list changes nothing. Failures are raised as error 0x80040201.
    void SaveData(const QList<clsMstCmpltElmt> &MstCpElms);
    // Replaces every line of the template by the records (each of that 製品ID), in list order: an
    // empty list leaves the template none. Failures are raised as error 0x80040201.
    void SaveData(const QString &ProductId, const QList<clsMstCmpltElmt> &MstCpElms);
    // Rewrites 価格 and 単価 of the one line with the record's key (none
    // matching changes nothing). Failures are raised as error 0x80040201.
    void SaveData2(const clsMstCmpltElmt &MstCmpltElmt);
    // Deletes every line of the template. Failures are raised as error 0x80040201.
    void DeleteData(const QString &ProductId);

private:
    std::unique_ptr<ChildRowTable<clsMstCmpltElmt>> m;
};
