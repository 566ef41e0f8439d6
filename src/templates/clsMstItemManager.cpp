/*
 * Keeps the items of template estimates in マスタ見積種目 by handing every call to one ChildRowTable. The
 * constructor pairs the columns with the fields of clsMstItem, and reads and writes both follow
 * that list. Prepare has to pass in the connection before rows are read or written.
 */
#include "templates/clsMstItemManager.h"

#include "core/ChildRowTable.h"

clsMstItemManager::clsMstItemManager()
    : m(std::make_unique<ChildRowTable<clsMstItem>>(QStringLiteral("マスタ見積種目"),
                                                    std::vector<ChildRowTable<clsMstItem>::Column>{
                                                        {QStringLiteral("製品ID"), &clsMstItem::ProductId},
                                                        {QStringLiteral("製品種目No"), &clsMstItem::ProductItemNo},
                                                        {QStringLiteral("種目"), &clsMstItem::Item},
                                                        {QStringLiteral("採型区分"), &clsMstItem::PickKbn},
                                                        {QStringLiteral("名称"), &clsMstItem::Name},
                                                        {QStringLiteral("形式"), &clsMstItem::Form},
                                                        {QStringLiteral("採型採寸"), &clsMstItem::PickStyle},
                                                        {QStringLiteral("交付修理"), &clsMstItem::GrantRepair},
                                                    },
                                                    1))
{}

clsMstItemManager::~clsMstItemManager() = default;

void clsMstItemManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsMstItemManager::GetList(QList<clsMstItem> &MstItems, const QString &WhereString, const QString &OrderString)
{
    m->GetList(MstItems, WhereString, OrderString);
}

// One number after 製品ID is enough to name an item, where the element and part lines need two:
// their 要素No counts within an item.
bool clsMstItemManager::GetData(const QString &ProductId, int32_t ProductItemNo, clsMstItem &MstItem)
{
    return m->GetData(ProductId, {ProductItemNo}, MstItem);
}

void clsMstItemManager::SaveData(const QList<clsMstItem> &MstItems) { m->SaveData(MstItems); }

// The key comes separately from the records, so a template whose last item was removed can be
// stored with an empty list; the overload above has no key to go by then and changes nothing.
void clsMstItemManager::SaveData(const QString &ProductId, const QList<clsMstItem> &MstItems)
{
    m->SaveData(ProductId, MstItems);
}

void clsMstItemManager::DeleteData(const QString &ProductId) { m->DeleteData(ProductId); }
