/*
 * Ties the base-price table 価格基本 to the price-row store by pairing each column name with the
 * clsPriceBase member that holds its text.
 */
#include "prices/clsPriceBaseManager.h"

#include "prices/PriceTableRows.h"

namespace clsPriceBaseManager_detail {

// The columns in the order SaveData and SaveInit give them to the builder.
const PriceRows::Column<clsPriceBase> kColumns[] = {
    {u"ID", &clsPriceBase::ID},
    {u"順番", &clsPriceBase::Seq},
    {u"種目", &clsPriceBase::Item},
    {u"採型区分", &clsPriceBase::PickKbn},
    {u"名称", &clsPriceBase::Name},
    {u"形式", &clsPriceBase::Form},
    {u"適用", &clsPriceBase::Apply},
    {u"採型採寸区分", &clsPriceBase::PickStyle},
    {u"新価格１", &clsPriceBase::NewPrice1},
    {u"新価格２", &clsPriceBase::NewPrice2},
    {u"新価格３", &clsPriceBase::NewPrice3},
    {u"旧価格１", &clsPriceBase::OldPrice1},
    {u"旧価格２", &clsPriceBase::OldPrice2},
    {u"旧価格３", &clsPriceBase::OldPrice3},
    {u"登録日", &clsPriceBase::AddDate},
    {u"更新日", &clsPriceBase::UpdDate},
    {u"有効Flg", &clsPriceBase::UseFlg},
    {u"編集者No", &clsPriceBase::UpdUserNo},
};

} // namespace clsPriceBaseManager_detail

// The digits in the price column names are full-width (新価格１) while the members end in ASCII digits
// (NewPrice1), so a name typed with an ASCII digit would be a different column name.
clsPriceBaseManager::clsPriceBaseManager()
    : PriceRowStore(QStringLiteral("価格基本"), QStringLiteral("価格基本ID"), clsPriceBaseManager_detail::kColumns)
{}
