/*
 * Ties the item records of the estimates to the table 顧客見積種目 and leaves the SQL to a
 * ChildRowTable. The constructor fixes the table, its columns and its key; the other methods pass
 * their arguments on to that object. Prepare has to come first, since it hands over the connection
 * the reads and writes work on.
 */
#include "estimates/clsCsItemManager.h"

#include "core/ChildRowTable.h"

// Each pair here is what links a field to its column. The fields are all QString, so a swapped
// pair would still compile and exchange two values in the table.
clsCsItemManager::clsCsItemManager()
    : m(std::make_unique<ChildRowTable<clsCsItem>>(QStringLiteral("顧客見積種目"),
                                                   std::vector<ChildRowTable<clsCsItem>::Column>{
                                                       {QStringLiteral("見積ID"), &clsCsItem::EstId},
                                                       {QStringLiteral("見積種目No"), &clsCsItem::EstItemNo},
                                                       {QStringLiteral("種目"), &clsCsItem::Item},
                                                       {QStringLiteral("採型区分"), &clsCsItem::PickKbn},
                                                       {QStringLiteral("名称"), &clsCsItem::Name},
                                                       {QStringLiteral("形式"), &clsCsItem::Form},
                                                       {QStringLiteral("採型採寸"), &clsCsItem::PickStyle},
                                                       {QStringLiteral("交付修理"), &clsCsItem::GrantRepair},
                                                       {QStringLiteral("製作要素小計"), &clsCsItem::MkElmTotal},
                                                       {QStringLiteral("完成要素小計"), &clsCsItem::CpElmTotal},
                                                   },
                                                   1))
{}

// Defined here because the header only declares ChildRowTable, and unique_ptr needs the complete
// type to delete it.
clsCsItemManager::~clsCsItemManager() = default;

void clsCsItemManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsCsItemManager::GetList(QList<clsCsItem> &CsItems, const QString &WhereString, const QString &OrderString)
{
    m->GetList(CsItems, WhereString, OrderString);
}

bool clsCsItemManager::GetData(const QString &EstId, int32_t EstItemNo, clsCsItem &CsItem)
{
    return m->GetData(EstId, {EstItemNo}, CsItem);
}

void clsCsItemManager::SaveData(const QList<clsCsItem> &CsItems) { m->SaveData(CsItems); }

void clsCsItemManager::DeleteData(const QString &EstId) { m->DeleteData(EstId); }
