// Data access of the addition table 価格加算 (one price for every price class): the price-row store
// (PriceRowStore.h) over its columns, with its own group lists for the filter and input lists.
#pragma once

#include "prices/PriceRowStore.h"
#include "prices/clsPriceAdd.h"

#include <QList>
#include <QString>

class clsPriceAddManager : public PriceRowStore<clsPriceAdd> {
public:
    clsPriceAddManager();

    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"種目", &clsPriceAdd::Item}, WhereString);
    }
    void GetPickKbnGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"採型区分", &clsPriceAdd::PickKbn}, WhereString);
    }
    void GetAddElmtGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"加算要素", &clsPriceAdd::AddElmt}, WhereString);
    }
    // Distinct (種目, 採型区分, 加算要素), ascending; ID stays empty.
    void GetItemPickKbnAddElmtGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString = QString(),
                                      const QString & = QString())
    {
        DistinctGroups(
            PrcItms,
            {{u"種目", &clsPriceAdd::Item}, {u"採型区分", &clsPriceAdd::PickKbn}, {u"加算要素", &clsPriceAdd::AddElmt}},
            WhereString);
    }
};
