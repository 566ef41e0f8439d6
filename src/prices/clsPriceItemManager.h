// Data access of the item table 価格種目: lists, group lists for the filter and input lists,
// single rows, saving with the table's own numbering (採番 item "価格種目ID") and the loading
// and emptying that the yearly price revision does. The lists and the failures follow
// clsPriceBaseManager (see there).
#pragma once

#include "prices/clsPriceItem.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsPriceItemManager {
public:
    clsPriceItemManager();
    ~clsPriceItemManager();

    // Binds the instance to the connection and to 価格種目 (a fresh SQL builder).
    void Prepare(Connection *Conn);
    int32_t GetCount();
    void GetList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the ID; the record is replaced (empty when false).
    bool GetData(int32_t ID, clsPriceItem &PriceItem);
    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetPickKbnGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                           const QString &OrderString = QString());
    void GetNameGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetFormGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    // The cascade of an item's drop-down lists. Each entry is one distinct value with the lowest
    // ID of its rows, and the entries come in the order of that ID. GetListSumItem adds only the
    // caller's condition (every caller passes "[有効Flg] = 0"); the others list valid rows only
    // and narrow by each non-empty value (an empty one widens the list).
    // The first form right-trims the caller's variable.
    void GetListSumItem(QList<clsPriceItem> &PrcItms, QString &WhereString);
    void GetListSumItem(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString());
    void GetListSumPickPtnKbn(QList<clsPriceItem> &PrcItms, const QString &Item);
    void GetListSumName(QList<clsPriceItem> &PrcItms, const QString &Item, const QString &PickPtnKbn);
    void GetListSumForm(QList<clsPriceItem> &PrcItms, const QString &Item, const QString &PickPtnKbn,
                        const QString &Name);
    // Updates the row of its ID, or inserts a record with an empty ID under the next number of
    // 採番 (left in its ID); numbering, insert and write-back succeed or fail together, and
    // after a failure the ID is empty again. False when the update found no row of the ID.
    bool SaveData(clsPriceItem &PriceItem);
    void UpdateID(const QString &strLastID);
    void GetLastID(QString &LastID);
    // Deletes the row of the ID; an empty ID deletes nothing.
    void DeleteData(const QString &ID = QString());
    // Empties the table (the price revision).
    void DeleteAllData();
    // Inserts the record with the ID it carries; 採番 is not touched.
    void SaveInit(clsPriceItem &PriceItem);

private:
    [[noreturn]] void RaiseError(const QString &description);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_maker;
};
