// Data access of the parts table 価格部品: the price-row store (PriceRowStore.h) over its columns, with
// its own group lists for the filter and input lists.
#pragma once

#include "prices/PriceRowStore.h"
#include "prices/clsPriceParts.h"

#include <QList>
#include <QString>

class clsPricePartsManager : public PriceRowStore<clsPriceParts> {
public:
    clsPricePartsManager();

    // Distinct values of one column, ascending, with the highest ID of their rows.
    void GetItemGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"種目", &clsPriceParts::Item}, WhereString);
    }
    void GetNameGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"名称", &clsPriceParts::Name}, WhereString);
    }
    void GetFormGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                        const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"形式", &clsPriceParts::Form}, WhereString);
    }
    void GetMakerNmGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"メーカ名", &clsPriceParts::MakerNm}, WhereString);
    }
    void GetPartsCdGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString = QString(),
                           const QString & = QString())
    {
        ColumnGroups(PrcItms, {u"部品コード", &clsPriceParts::PartsCd}, WhereString);
    }
    // The usable part names (使用設定 1, 有効Flg 0) of one 種目, each once, in descending order;
    // only Name is set.
    void GetListSumPartsNm(QList<clsPriceParts> &PricePartss, const QString &Item);
    // The usable types of one part name, in the order of their first row (lowest ID); ID and
    // Form are set.
    void GetListSumForm(QList<clsPriceParts> &PricePartss, const QString &Item, const QString &PartsNm);
};
