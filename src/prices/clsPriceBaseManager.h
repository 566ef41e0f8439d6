// Data access of the base-price table 価格基本: lists, group lists for the filter and input
// lists, single rows, saving with the table's own numbering (採番 item "価格基本ID") and the
// loading and emptying that the yearly price revision does.
//
// Lists insert the caller's where and order texts (SQL fragments with escaped literals)
// unchanged after right-trimming: " WHERE " only for a non-empty condition, " ORDER BY " always,
// so every caller passes an order ("[ID]"). Group lists ignore the order text and come in
// ascending order of their columns. Reading members let database errors through; SaveData and
// SaveInit raise every failure as error 0x80040201 with its description.
#pragma once

#include "prices/clsPriceBase.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsPriceBaseManager {
public:
    clsPriceBaseManager();
    ~clsPriceBaseManager();

    // Binds the instance to the connection and to 価格基本 (a fresh SQL builder); may be called
    // again to rebind.
    void Prepare(Connection *Conn);
    // The number of rows.
    int32_t GetCount();
    // A new list of the rows of the condition, in the given order.
    void GetList(QList<clsPriceBase> &PriceBases, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // Distinct values of one column, ascending; each record carries the value and, as ID, the
    // highest ID among its rows. NULL values form one entry with an empty text.
    void GetItemGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetPickKbnGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                           const QString &OrderString = QString());
    void GetNameGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetFormGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    // Distinct (種目, 採型区分) pairs, ascending; ID stays empty.
    void GetItemPickKbnGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                               const QString &OrderString = QString());
    // The row of the ID; the record is replaced (empty when false).
    bool GetData(int32_t ID, clsPriceBase &PriceBase);
    // Updates the row of PriceBase.ID, or, when ID is empty, inserts the record under the next
    // number of 採番 and leaves that number in PriceBase.ID. Numbering, insert and write-back
    // succeed or fail together; after a failure the ID is empty again. False when the update
    // found no row of the ID.
    bool SaveData(clsPriceBase &PriceBase);
    // Writes the ID as 最終値 of the table's 採番 row.
    void UpdateID(const QString &strLastID);
    // The next ID: 最終値 + 1, as digits.
    void GetLastID(QString &LastID);
    // Deletes the row of the ID; an empty ID deletes nothing.
    void DeleteData(const QString &ID = QString());
    // Empties the table (the price revision, before it loads a new price year).
    void DeleteAllData();
    // Inserts the record with the ID it carries; 採番 is not touched.
    void SaveInit(clsPriceBase &PriceBase);

private:
    [[noreturn]] void RaiseError(const QString &description);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_maker;
};
