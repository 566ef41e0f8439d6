// The billing parties of each insurance-law category (table 法別請求対応): pairs of a 法別 and a
// 請求先. Every estimate save registers the pairs it used (AutoSave) and gives them the newest
// 順番, so the billing parties of a category are listed in the order of their last use.
#pragma once

#include "masters/clsInsClaim.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsInsClaimManager {
public:
    clsInsClaimManager();
    ~clsInsClaimManager();

    // Keeps the connection and binds the class's SQL builder to 法別請求対応.
    void Prepare(Connection *Conn);
    // A new list of the selected pairs with the names of both sides (empty when a side is
    // missing), ORDER BY the order text (required; ascending).
    void GetList(QList<clsInsClaim> &InsClaims, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The first pair matching the keys greater than 0 (no key: the first pair of the table);
    // Seq is not read. The record is replaced (empty when false).
    bool GetData(int32_t No, int32_t InsNo, int32_t ClaimNo, clsInsClaim &InsClaim);
    // Deletes the pair of the number; a number that is not a number deletes nothing and raises
    // error 0x80040201.
    void DeleteData(const QString &No);
    // Mode 1: insert (empty InsClaimNo) or update 法別No, 請求先No and 順番; mode 2: 順番 only.
    // A new pair's number is written into the record.
    void SaveData(clsInsClaim &InsClaim, int16_t intMode = 0);
    // The number of the pair; 0 when none.
    int32_t CheckExistData(int32_t InsNo, int32_t ClaimNo);
    // Registers the pair of InsNo and ClaimNo (nothing when either is empty or "0"), or gives an
    // existing pair the newest 順番; leaves the pair's number in InsClaimNo.
    void AutoSave(clsInsClaim &InsClaim);

private:
    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
