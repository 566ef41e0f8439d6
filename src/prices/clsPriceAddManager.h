// Data access of the addition table 価格加算: lists, group lists for the filter and input lists,
// single rows, saving with the table's own numbering (採番 item "価格加算ID") and the loading
// and emptying that the yearly price revision does. The lists and the failures follow
// clsPriceBaseManager (see there).
#pragma once

#include "prices/clsPriceAdd.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsPriceAddManager {
public:
    clsPriceAddManager();
    ~clsPriceAddManager();

    // Binds the instance to the connection and to 価格加算 (a fresh SQL builder).
    void Prepare(Connection *Conn);
    int32_t GetCount();
    void GetList(QList<clsPriceAdd> &PriceAdds, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the ID; the record is replaced (empty when false).
    bool GetData(int32_t ID, clsPriceAdd &PriceAdd);
    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    void GetPickKbnGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                           const QString &OrderString = QString());
    void GetAddElmtGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                           const QString &OrderString = QString());
    // Distinct (種目, 採型区分, 加算要素), ascending; ID stays empty.
    void GetItemPickKbnAddElmtGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                                      const QString &OrderString = QString());

    // Updates the row of its ID, or inserts a record with an empty ID under the next number of
    // 採番 (left in its ID); numbering, insert and write-back succeed or fail together, and
    // after a failure the ID is empty again. False when the update found no row of the ID.
    bool SaveData(clsPriceAdd &PriceAdd);
    void UpdateID(const QString &strLastID);
    void GetLastID(QString &LastID);
    // Deletes the row of the ID; an empty ID deletes nothing.
    void DeleteData(const QString &ID = QString());
    // Empties the table (the price revision).
    void DeleteAllData();
    // Inserts the record with the ID it carries; 採番 is not touched.
    void SaveInit(clsPriceAdd &PriceAdd);

private:
    [[noreturn]] void RaiseError(const QString &description);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_maker;
};
