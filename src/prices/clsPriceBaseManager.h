// Data access of the base-price table 価格基本: the price-row store (PriceRowStore.h) over its columns,
// with its own group lists for the filter and input lists.
#pragma once

#include "prices/PriceRowStore.h"
#include "prices/clsPriceBase.h"

#include <QList>
#include <QString>

class clsPriceBaseManager : public PriceRowStore<clsPriceBase> {
public:
    clsPriceBaseManager();

    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"種目", &clsPriceBase::Item}, WhereString);
    }
    void GetPickKbnGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"採型区分", &clsPriceBase::PickKbn}, WhereString);
    }
    void GetNameGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"名称", &clsPriceBase::Name}, WhereString);
    }
    void GetFormGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"形式", &clsPriceBase::Form}, WhereString);
    }
    // Distinct (種目, 採型区分), ascending; ID stays empty.
    void GetItemPickKbnGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString = QString(),
                               const QString & = QString())
    {
        DistinctGroups(PrcItms, {{u"種目", &clsPriceBase::Item}, {u"採型区分", &clsPriceBase::PickKbn}}, WhereString);
    }
};
