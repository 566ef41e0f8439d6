// Data access of the parts table 価格部品: lists, group lists for the filter and input lists,
// single rows, saving with the table's own numbering (採番 item "価格部品ID") and the loading
// and emptying that the yearly price revision does. The lists and the failures follow
// clsPriceBaseManager (see there).
#pragma once

#include "prices/clsPriceParts.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsPricePartsManager {
public:
    clsPricePartsManager();
    ~clsPricePartsManager();

    // Binds the instance to the connection and to 価格部品 (a fresh SQL builder).
    void Prepare(Connection *Conn);
    int32_t GetCount();
    void GetList(QList<clsPriceParts> &PricePartss, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the ID; the record is replaced (empty when false).
    bool GetData(int32_t ID, clsPriceParts &PriceParts);
    // The usable part names (使用設定 1, 有効Flg 0) of one 種目, each once, in descending order;
    // only Name is set.
    void GetListSumPartsNm(QList<clsPriceParts> &PricePartss, const QString &Item);
    // The usable types of one part name, in the order of their first row (lowest ID); ID and
    // Form are set.
    void GetListSumForm(QList<clsPriceParts> &PricePartss, const QString &Item, const QString &PartsNm);
    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetNameGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetFormGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetMakerNmGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                           const QString &OrderString = QString());
    void GetPartsCdGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                           const QString &OrderString = QString());

    // Updates the row of its ID, or inserts a record with an empty ID under the next number of
    // 採番 (left in its ID); numbering, insert and write-back succeed or fail together, and
    // after a failure the ID is empty again. False when the update found no row of the ID.
    bool SaveData(clsPriceParts &PriceParts);
    void UpdateID(const QString &strLastID);
    void GetLastID(QString &LastID);
    // Deletes the row of the ID; an empty ID deletes nothing.
    void DeleteData(const QString &ID = QString());
    // Empties the table (the price revision).
    void DeleteAllData();
    // Inserts the record with the ID it carries; 採番 is not touched.
    void SaveInit(clsPriceParts &PriceParts);

private:
    [[noreturn]] void RaiseError(const QString &description);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_maker;
};
