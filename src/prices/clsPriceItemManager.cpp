/*
 * Ties the item table 価格種目 to the price-row store and builds the lists for choosing an item step
 * by step: 種目, then 採型区分, 名称 and 形式. Each later list is narrowed by the values chosen before it,
 * which the caller passes in again, as no choice is kept here. All of these lists group the rows
 * by one column and give each value the lowest ID of its rows, which also sets the order.
 */
#include "prices/clsPriceItemManager.h"

#include "prices/PriceTableRows.h"

namespace clsPriceItemManager_detail {

// The columns in the order SaveData and SaveInit give them to the builder.
const PriceRows::Column<clsPriceItem> kColumns[] = {
    {u"ID", &clsPriceItem::ID},          {u"種目", &clsPriceItem::Item},      {u"採型区分", &clsPriceItem::PickKbn},
    {u"名称", &clsPriceItem::Name},      {u"形式", &clsPriceItem::Form},      {u"登録日", &clsPriceItem::AddDate},
    {u"更新日", &clsPriceItem::UpdDate}, {u"有効Flg", &clsPriceItem::UseFlg}, {u"編集者No", &clsPriceItem::UpdUserNo},
};

// One step of the item cascade: the distinct values of a column over the valid rows that match
// every filter (a filter with an empty value matches any row), each with the lowest ID of its
// rows, in the order of that ID.
struct CascadeFilter {
    // Goes into the SQL unescaped, so it must be a fixed column name and never user input.
    const char16_t *Column;
    // Refers to the caller's string, so a filter must not outlive the call it is built for.
    const QString &Value;
};

void CascadeStep(Connection *conn, QList<clsPriceItem> &out, const QString &column, QString clsPriceItem::*field,
                 std::initializer_list<CascadeFilter> filters)
{
    // The fixed condition on 有効Flg keeps withdrawn rows out and lets every filter below simply
    // start with AND.
    QString sql = QStringLiteral(" SELECT") + QStringLiteral("       MIN(Id) AS Id,") + QStringLiteral("       ") +
                  column + QStringLiteral(" FROM") + QStringLiteral("       価格種目") + QStringLiteral(" WHERE") +
                  QStringLiteral("       有効Flg = 0");
    // With 種目 "A", an empty 採型区分 and 名称 "B", the condition becomes 有効Flg = 0 AND 種目 = 'A' AND 名称 =
    // 'B'.
    for (const CascadeFilter &f : filters) {
        if (!f.Value.isEmpty())
            sql += QStringLiteral(" AND ") + QString::fromUtf16(f.Column) + QStringLiteral(" = '") +
                   EscapeSql(f.Value) + QStringLiteral("'");
    }
    // If value X has IDs 5 and 9 and value Y has ID 2, the list is Y (2), then X (5).
    sql += QStringLiteral(" GROUP BY") + QStringLiteral("       ") + column + QStringLiteral(" ORDER BY") +
           QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(conn, out, sql, QString(), QString(), QString(), [&](clsPriceItem &r, const Recordset &rs) {
        r.ID = rs.Value(QStringLiteral("Id"));
        // The field must be the member that belongs to the column; the other members, apart from
        // ID, are not filled here.
        r.*field = rs.Value(column);
    });
}

} // namespace clsPriceItemManager_detail

clsPriceItemManager::clsPriceItemManager()
    : PriceRowStore(QStringLiteral("価格種目"), QStringLiteral("価格種目ID"), clsPriceItemManager_detail::kColumns)
{}

// Also trims the caller's own string, which the const overload leaves as it is.
void clsPriceItemManager::GetListSumItem(QList<clsPriceItem> &PrcItms, QString &WhereString)
{
    WhereString = RTrim(WhereString);
    // The cast picks the const overload; without it this method would call itself without end.
    GetListSumItem(PrcItms, static_cast<const QString &>(WhereString));
}

// Unlike the cascade, this adds no condition on 有効Flg, so withdrawn rows count too unless
// WhereString excludes them. WhereString is a finished SQL condition without the word WHERE.
void clsPriceItemManager::GetListSumItem(QList<clsPriceItem> &PrcItms, const QString &WhereString)
{
    const QString where = RTrim(WhereString);
    QString sql = QStringLiteral(" SELECT") + QStringLiteral("       MIN(Id) AS Id,") + QStringLiteral("       種目") +
                  QStringLiteral(" FROM") + QStringLiteral("       価格種目");
    // Tested after trimming, so a text of spaces alone does not leave a WHERE with no condition
    // behind it.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" GROUP BY") + QStringLiteral("       種目") + QStringLiteral(" ORDER BY") +
           QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(m_conn, PrcItms, sql, QString(), QString(), QString(),
                         [](clsPriceItem &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("Id"));
                             r.Item = rs.Value(QStringLiteral("種目"));
                         });
}

void clsPriceItemManager::GetListSumPickPtnKbn(QList<clsPriceItem> &PrcItms, const QString &Item)
{
    clsPriceItemManager_detail::CascadeStep(m_conn, PrcItms, QStringLiteral("採型区分"), &clsPriceItem::PickKbn,
                                            {{u"種目", Item}});
}

void clsPriceItemManager::GetListSumName(QList<clsPriceItem> &PrcItms, const QString &Item, const QString &PickPtnKbn)
{
    clsPriceItemManager_detail::CascadeStep(m_conn, PrcItms, QStringLiteral("名称"), &clsPriceItem::Name,
                                            {{u"種目", Item}, {u"採型区分", PickPtnKbn}});
}

// The last step of the cascade; an empty argument widens the list instead of emptying it.
void clsPriceItemManager::GetListSumForm(QList<clsPriceItem> &PrcItms, const QString &Item, const QString &PickPtnKbn,
                                         const QString &Name)
{
    clsPriceItemManager_detail::CascadeStep(m_conn, PrcItms, QStringLiteral("形式"), &clsPriceItem::Form,
                                            {{u"種目", Item}, {u"採型区分", PickPtnKbn}, {u"名称", Name}});
}
