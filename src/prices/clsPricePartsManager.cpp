/*
 * Binds the shared price-row store to the parts table 価格部品 and adds the two queries behind a
 * part's drop-down lists: the names of one 種目, then the types of one name. The column table pairs
 * each database column with a record member, and the constructor hands it to the base class. The
 * two queries build their own SQL text and pass it to PriceRows::GroupList with a lambda that
 * copies the selected columns into a record.
 */
#include "prices/clsPricePartsManager.h"

#include "prices/PriceTableRows.h"

namespace clsPricePartsManager_detail {

// The columns in the order SaveData and SaveInit give them to the builder.
const PriceRows::Column<clsPriceParts> kColumns[] = {
    {u"ID", &clsPriceParts::ID},
    {u"種目", &clsPriceParts::Item},
    {u"名称", &clsPriceParts::Name},
    {u"形式", &clsPriceParts::Form},
    {u"メーカ名", &clsPriceParts::MakerNm},
    {u"部品コード", &clsPriceParts::PartsCd},
    {u"使用設定", &clsPriceParts::UseSet},
    {u"使用設定文字", &clsPriceParts::UseChar},
    {u"使用設定ダミー", &clsPriceParts::UseDmmy},
    {u"備考", &clsPriceParts::Memo},
    {u"新価格", &clsPriceParts::NewPrice},
    {u"旧価格", &clsPriceParts::OldPrice},
    {u"登録日", &clsPriceParts::AddDate},
    {u"更新日", &clsPriceParts::UpdDate},
    {u"編集者No", &clsPriceParts::UpdUserNo},
    {u"有効Flg", &clsPriceParts::UseFlg},
};

} // namespace clsPricePartsManager_detail

clsPricePartsManager::clsPricePartsManager()
    : PriceRowStore(QStringLiteral("価格部品"), QStringLiteral("価格部品ID"), clsPricePartsManager_detail::kColumns)
{}

void clsPricePartsManager::GetListSumPartsNm(QList<clsPriceParts> &PricePartss, const QString &Item)
{
    // The value stands between quotes, so it goes through EscapeSql first; an apostrophe in it
    // would otherwise end the literal. Each fragment brings its own blanks, which keep the joined
    // words apart.
    const QString sql = QStringLiteral(" SELECT") + QStringLiteral("       名称") + QStringLiteral(" FROM") +
                        QStringLiteral("       価格部品") + QStringLiteral(" WHERE ") +
                        QStringLiteral("       種目 = '") + EscapeSql(Item) + QStringLiteral("'") +
                        QStringLiteral("   AND 使用設定 = 1") + QStringLiteral("   AND 有効Flg = 0") +
                        QStringLiteral(" GROUP BY") + QStringLiteral("       名称") + QStringLiteral(" ORDER BY") +
                        QStringLiteral("       名称 DESC");
    PriceRows::GroupList(m_conn, PricePartss, sql, QString(), QString(), QString(),
                         [](clsPriceParts &r, const Recordset &rs) { r.Name = rs.Value(QStringLiteral("名称")); });
}

void clsPricePartsManager::GetListSumForm(QList<clsPriceParts> &PricePartss, const QString &Item,
                                          const QString &PartsNm)
{
    // MIN(ID) is both the type's ID and its sort key: with type A in rows 7 and 12 and type B in
    // row 9, the list is A with 7, then B with 9. Both values are compared even when empty, so an
    // empty name does not widen the list.
    const QString sql = QStringLiteral(" SELECT") + QStringLiteral("       MIN(ID) AS ID") +
                        QStringLiteral("     , 形式") + QStringLiteral(" FROM") + QStringLiteral("       価格部品") +
                        QStringLiteral(" WHERE ") + QStringLiteral("       種目 = '") + EscapeSql(Item) +
                        QStringLiteral("'") + QStringLiteral("   AND 名称 = '") + EscapeSql(PartsNm) +
                        QStringLiteral("'") + QStringLiteral("   AND 使用設定 = 1") +
                        QStringLiteral("   AND 有効Flg = 0") + QStringLiteral(" GROUP BY") +
                        QStringLiteral("       形式") + QStringLiteral(" ORDER BY") + QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(m_conn, PricePartss, sql, QString(), QString(), QString(),
                         [](clsPriceParts &r, const Recordset &rs) {
                             // Readable under this name only because the query gives MIN(ID) the
                             // alias ID.
                             r.ID = rs.Value(QStringLiteral("ID"));
                             r.Form = rs.Value(QStringLiteral("形式"));
                         });
}
