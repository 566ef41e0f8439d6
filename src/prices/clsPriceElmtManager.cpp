/*
 * Ties the production-element table 価格要素 to the price-row store by pairing each column name with
 * the clsPriceElmt member that holds its text.
 */
#include "prices/clsPriceElmtManager.h"

#include "prices/PriceTableRows.h"

namespace clsPriceElmtManager_detail {

// The columns in the order SaveData and SaveInit give them to the builder.
const PriceRows::Column<clsPriceElmt> kColumns[] = {
    {u"ID", &clsPriceElmt::ID},
    {u"順番", &clsPriceElmt::Seq},
    {u"種目", &clsPriceElmt::Item},
    {u"採型区分", &clsPriceElmt::PickKbn},
    {u"製作要素", &clsPriceElmt::MakeElmt},
    {u"原材料", &clsPriceElmt::Materials},
    {u"新価格１", &clsPriceElmt::NewPrice1},
    {u"新価格２", &clsPriceElmt::NewPrice2},
    {u"新価格３", &clsPriceElmt::NewPrice3},
    {u"旧価格１", &clsPriceElmt::OldPrice1},
    {u"旧価格２", &clsPriceElmt::OldPrice2},
    {u"旧価格３", &clsPriceElmt::OldPrice3},
    {u"登録日", &clsPriceElmt::AddDate},
    {u"更新日", &clsPriceElmt::UpdDate},
    {u"有効Flg", &clsPriceElmt::UseFlg},
    {u"編集者No", &clsPriceElmt::UpdUserNo},
};

} // namespace clsPriceElmtManager_detail

// During an import the first twelve columns come from the file, through the import's own field
// list, and the last four are set by the import itself for each row before SaveInit.
clsPriceElmtManager::clsPriceElmtManager()
    : PriceRowStore(QStringLiteral("価格要素"), QStringLiteral("価格要素ID"), clsPriceElmtManager_detail::kColumns)
{}
