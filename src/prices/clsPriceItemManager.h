// Data access of the item table 価格種目: the price-row store (PriceRowStore.h) over its columns, with
// its own group lists for the filter and input lists.
#pragma once

#include "prices/PriceRowStore.h"
#include "prices/clsPriceItem.h"

#include <QList>
#include <QString>

class clsPriceItemManager : public PriceRowStore<clsPriceItem> {
public:
    clsPriceItemManager();

    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"種目", &clsPriceItem::Item}, WhereString);
    }
    void GetPickKbnGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"採型区分", &clsPriceItem::PickKbn}, WhereString);
    }
    void GetNameGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"名称", &clsPriceItem::Name}, WhereString);
    }
    void GetFormGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"形式", &clsPriceItem::Form}, WhereString);
    }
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
};
