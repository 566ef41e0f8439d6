// Data access of the production-element pick list 基本要素選択. The element grids of the
// estimate screens fill their 製作要素 list from GetListSumMakeElmt and their 原材料 list from
// GetList; the yearly price revision rebuilds the table (DeleteAllData, then SaveInit row by row
// with IDs it numbers itself). Reading members let database errors through; SaveInit raises
// every failure as error 0x80040201 with its description.
#pragma once

#include "prices/clsBaseElmtSelect.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsBaseElmtSelectManager {
public:
    clsBaseElmtSelectManager();
    ~clsBaseElmtSelectManager();

    // Binds the instance to the connection and to 基本要素選択 (a fresh SQL builder).
    void Prepare(Connection *Conn);
    // A new list of the rows of the condition, in the given order (every caller passes "[ID]").
    void GetList(QList<clsBaseElmtSelect> &BaseElmts, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the ID; the record is replaced (empty when false).
    bool GetData(int32_t ID, clsBaseElmtSelect &BaseElmt);
    // The distinct 製作要素 of one 種目 and 採型区分, in pick-list order (the lowest ID of each,
    // which the record carries). Both conditions always apply: an empty value matches nothing.
    void GetListSumMakeElmt(QList<clsBaseElmtSelect> &BaseElmts, const QString &Item, const QString &PickKbn);
    // The next ID: the highest ID plus 1, "1" for an empty table.
    void GetLastID(QString &LastID);
    // Deletes the row of the ID; an empty ID deletes nothing.
    void DeleteData(const QString &ID = QString());
    // Empties the table (the price revision, before it rebuilds the list).
    void DeleteAllData();
    // Inserts the record with the ID it carries.
    void SaveInit(clsBaseElmtSelect &BaseElmt);

private:
    [[noreturn]] void RaiseError(const QString &description);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_maker;
};
