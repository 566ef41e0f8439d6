// The production-element lines of the customer estimates' items (table 顧客見積基本製作要素,
// key 見積ID, 見積種目No and 要素No).
#pragma once

#include "estimates/clsCsMakeElmt.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
template <class Rec>
class ChildRowTable;

class clsCsMakeElmtManager {
public:
    clsCsMakeElmtManager();
    ~clsCsMakeElmtManager();

    // Keeps the connection and binds the SQL builder to 顧客見積基本製作要素.
    void Prepare(Connection *Conn);
    // Replaces CsMkElms by the rows that meet WhereString (all when blank), ORDER BY OrderString
    // (required). Database errors pass unchanged.
    void GetList(QList<clsCsMakeElmt> &CsMkElms, const QString &WhereString, const QString &OrderString);
    // Replaces CsMkElm by the line of that key; false (and an empty record) when none.
    bool GetData(const QString &EstId, int32_t EstItemNo, int32_t ElmtNo, clsCsMakeElmt &CsMkElm);
    // Deletes every line of the first record's 見積ID, then inserts every record in list order;
    // an empty list changes nothing. EstId has no effect: the records name the estimate (the
    // editor deletes through DeleteData when it has no line). Failures are raised as error
    // 0x80040201.
    void SaveData(const QList<clsCsMakeElmt> &CsMkElms, const QString &EstId);
    // Deletes every line of the estimate. Failures are raised as error 0x80040201.
    void DeleteData(const QString &EstId);

private:
    std::unique_ptr<ChildRowTable<clsCsMakeElmt>> m;
};
