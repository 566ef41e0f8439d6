/*
 * Ties the addition table 価格加算 to the price-row store by pairing each column name with the
 * clsPriceAdd member that holds its text.
 */
#include "prices/clsPriceAddManager.h"

#include "prices/PriceTableRows.h"

namespace clsPriceAddManager_detail {

// The columns in the order SaveData and SaveInit give them to the builder.
const PriceRows::Column<clsPriceAdd> kColumns[] = {
    {u"ID", &clsPriceAdd::ID},
    {u"順番", &clsPriceAdd::Seq},
    {u"種目", &clsPriceAdd::Item},
    {u"採型区分", &clsPriceAdd::PickKbn},
    {u"加算要素", &clsPriceAdd::AddElmt},
    {u"交付修理区分", &clsPriceAdd::GrantRepair},
    {u"新価格", &clsPriceAdd::NewPrice},
    {u"旧価格", &clsPriceAdd::OldPrice},
    {u"登録日", &clsPriceAdd::AddDate},
    {u"更新日", &clsPriceAdd::UpdDate},
    {u"有効Flg", &clsPriceAdd::UseFlg},
    {u"編集者No", &clsPriceAdd::UpdUserNo},
};

} // namespace clsPriceAddManager_detail

// The list puts 有効Flg before 編集者No, the reverse of the member order in clsPriceAdd, so a column is
// found by its pair.
clsPriceAddManager::clsPriceAddManager()
    : PriceRowStore(QStringLiteral("価格加算"), QStringLiteral("価格加算ID"), clsPriceAddManager_detail::kColumns)
{}
