// Data access of the production-element table 価格要素: the price-row store (PriceRowStore.h) over its
// columns, with its own group lists for the filter and input lists.
#pragma once

#include "prices/PriceRowStore.h"
#include "prices/clsPriceElmt.h"

#include <QList>
#include <QString>

class clsPriceElmtManager : public PriceRowStore<clsPriceElmt> {
public:
    clsPriceElmtManager();

    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"種目", &clsPriceElmt::Item}, WhereString);
    }
    void GetPickKbnGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"採型区分", &clsPriceElmt::PickKbn}, WhereString);
    }
    void GetMakeElmtGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString = QString(),
                            const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"製作要素", &clsPriceElmt::MakeElmt}, WhereString);
    }
    void GetMaterialsGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString = QString(),
                             const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"原材料", &clsPriceElmt::Materials}, WhereString);
    }
    // Distinct (種目, 採型区分, 製作要素, 原材料), ascending; ID stays empty.
    void GetItemPickKbnMakeElmtMaterialsGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString = QString(),
                                                const QString & = QString())
    {
        DistinctGroups(PrcItms,
                       {{u"種目", &clsPriceElmt::Item},
                        {u"採型区分", &clsPriceElmt::PickKbn},
                        {u"製作要素", &clsPriceElmt::MakeElmt},
                        {u"原材料", &clsPriceElmt::Materials}},
                       WhereString);
    }
};
