/*
 * Builds the drop-down texts for the cells of the element and parts grids from rows of the two
 * price managers. Each function starts with the blank entry and appends one "|" entry per row, so
 * the order of the query is the order the user sees. Nothing is kept between calls: every list is
 * put together anew from its arguments. The four lists for a whole item return early while their
 * keys are empty; the three that depend on the line's own cells query in any case.
 */
#include "templates/basLineLists.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPricePartsManager.h"

#include <QList>

namespace basLineLists_detail {

const QChar kTab = QLatin1Char('\t');

// The leading bar is what lets the cell take typing. Since every later entry brings its own bar,
// rows A and B give " |A|B" for choosing only and "| |A|B" with typing.
QString Blank(bool typed) { return typed ? QStringLiteral("| ") : QStringLiteral(" "); }

} // namespace basLineLists_detail

QString MakeElmtBulkList(const QString &item, const QString &pickKbn)
{
    QString list = QStringLiteral("| ");
    // Only both being empty skips the query; with one of them empty the search still runs, with
    // the empty text as its condition.
    if (item.isEmpty() && pickKbn.isEmpty())
        return list;
    QList<clsBaseElmtSelect> rows;
    Shared<clsBaseElmtSelectManager>().GetList(rows,
                                               QStringLiteral("[種目] = ") + DataAccess::Quoted(item) +
                                                   QStringLiteral(" AND [採型区分] = ") + DataAccess::Quoted(pickKbn),
                                               QStringLiteral("[ID]"));
    // Tabs part the columns of one entry: ID 12 with element E and material M becomes "|12", tab,
    // "E", tab, "M". The ID has to stay first, as it is the column that goes into the cell.
    for (const clsBaseElmtSelect &r : rows)
        list +=
            QLatin1Char('|') + r.ID + basLineLists_detail::kTab + r.MakeElmt + basLineLists_detail::kTab + r.Materials;
    return list;
}

QString MakeElmtNameList(const QString &item, const QString &pickKbn, bool typed)
{
    QString list = basLineLists_detail::Blank(typed);
    if (item.isEmpty() && pickKbn.isEmpty())
        return list;
    QList<clsBaseElmtSelect> rows;
    Shared<clsBaseElmtSelectManager>().GetListSumMakeElmt(rows, item, pickKbn);
    for (const clsBaseElmtSelect &r : rows)
        list += QLatin1Char('|') + r.MakeElmt;
    return list;
}

QString PartsBulkList(const QString &item)
{
    QString list = QStringLiteral("| ");
    if (item.isEmpty())
        return list;
    QList<clsPriceParts> rows;
    // A part counts as usable with 使用設定 1 and 有効Flg 0, not 1. PartsCodeList spells out the same
    // two conditions; change both together, or the two lists offer different parts.
    Shared<clsPricePartsManager>().GetList(rows,
                                           QStringLiteral("[種目] = ") + DataAccess::Quoted(item) +
                                               QStringLiteral(" AND [使用設定] = 1 AND [有効Flg] = 0"),
                                           QStringLiteral("[ID]"));
    for (const clsPriceParts &r : rows)
        list += QLatin1Char('|') + r.ID + basLineLists_detail::kTab + r.Name + basLineLists_detail::kTab + r.Form +
                basLineLists_detail::kTab + r.PartsCd + basLineLists_detail::kTab + r.MakerNm +
                basLineLists_detail::kTab + r.Memo;
    return list;
}

QString PartsNameList(const QString &item, bool typed)
{
    QString list = basLineLists_detail::Blank(typed);
    if (item.isEmpty())
        return list;
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetListSumPartsNm(rows, item);
    for (const clsPriceParts &r : rows)
        list += QLatin1Char('|') + r.Name;
    return list;
}

QString MaterialsList(const QString &item, const QString &pickKbn, const QString &makeElmt, bool typed)
{
    QList<clsBaseElmtSelect> rows;
    // Rows are not made distinct here, unlike the 製作要素 list, so a material stored under two IDs is
    // offered twice.
    Shared<clsBaseElmtSelectManager>().GetList(rows,
                                               DataAccess::Equalities({{QStringLiteral("[種目]"), item},
                                                                       {QStringLiteral("[採型区分]"), pickKbn},
                                                                       {QStringLiteral("[製作要素]"), makeElmt}}),
                                               QStringLiteral("[ID]"));
    QString list = basLineLists_detail::Blank(typed);
    for (const clsBaseElmtSelect &r : rows)
        list += QLatin1Char('|') + r.Materials;
    return list;
}

QString PartsFormList(const QString &item, const QString &partsNm, bool typed)
{
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetListSumForm(rows, item, partsNm);
    QString list = basLineLists_detail::Blank(typed);
    for (const clsPriceParts &r : rows)
        list += QLatin1Char('|') + r.Form;
    return list;
}

QString PartsCodeList(const QString &item, const QString &partsNm, const QString &form, bool typed)
{
    QList<clsPriceParts> rows;
    // The usable conditions are appended with AND to the three equalities. A code carried by
    // several makers gives one entry per maker, which is why the maker is part of the order and of
    // the entry.
    Shared<clsPricePartsManager>().GetList(
        rows,
        DataAccess::Equalities(
            {{QStringLiteral("[種目]"), item}, {QStringLiteral("[名称]"), partsNm}, {QStringLiteral("[形式]"), form}}) +
            QStringLiteral(" AND [使用設定] = 1 AND [有効Flg] = 0"),
        QStringLiteral("[部品コード],[メーカ名] DESC"));
    QString list = basLineLists_detail::Blank(typed);
    // The price is stored as text, so Val makes it a number before it is grouped: "12500" shows as
    // ¥12,500, and an empty price as ¥0.
    for (const clsPriceParts &r : rows)
        list += QLatin1Char('|') + r.PartsCd + basLineLists_detail::kTab + r.MakerNm + basLineLists_detail::kTab +
                QChar(0x00A5) + Format(Val(r.NewPrice), QStringLiteral("#,##0")) + basLineLists_detail::kTab + r.Memo;
    return list;
}
