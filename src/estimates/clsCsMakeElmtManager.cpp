/*
 * Ties the production-element lines of the estimates to the table 顧客見積基本製作要素 through a
 * ChildRowTable, which does the reading and writing. The constructor describes the table once and
 * the methods forward to it, after Prepare has supplied the connection.
 */
#include "estimates/clsCsMakeElmtManager.h"

#include "core/ChildRowTable.h"

// The closing 2 goes with the two numbers GetData passes after the 見積ID, the item's and the
// line's.
clsCsMakeElmtManager::clsCsMakeElmtManager()
    : m(std::make_unique<ChildRowTable<clsCsMakeElmt>>(QStringLiteral("顧客見積基本製作要素"),
                                                       std::vector<ChildRowTable<clsCsMakeElmt>::Column>{
                                                           {QStringLiteral("見積ID"), &clsCsMakeElmt::EstId},
                                                           {QStringLiteral("見積種目No"), &clsCsMakeElmt::EstItemNo},
                                                           {QStringLiteral("要素No"), &clsCsMakeElmt::ElmtNo},
                                                           {QStringLiteral("製作要素"), &clsCsMakeElmt::MakeElmt},
                                                           {QStringLiteral("原材料等"), &clsCsMakeElmt::Materials},
                                                           {QStringLiteral("数量"), &clsCsMakeElmt::Suryo},
                                                           {QStringLiteral("価格"), &clsCsMakeElmt::Price},
                                                           {QStringLiteral("単価"), &clsCsMakeElmt::HandUnit},
                                                       },
                                                       2))
{}

clsCsMakeElmtManager::~clsCsMakeElmtManager() = default;

void clsCsMakeElmtManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsCsMakeElmtManager::GetList(QList<clsCsMakeElmt> &CsMkElms, const QString &WhereString,
                                   const QString &OrderString)
{
    m->GetList(CsMkElms, WhereString, OrderString);
}

bool clsCsMakeElmtManager::GetData(const QString &EstId, int32_t EstItemNo, int32_t ElmtNo, clsCsMakeElmt &CsMkElm)
{
    // Both numbers are needed: the same 要素No can stand under several items of one estimate.
    return m->GetData(EstId, {EstItemNo, ElmtNo}, CsMkElm);
}

// The old rows are deleted for the first record's estimate only, so the list must hold lines of
// one estimate; lines of a second one would be inserted beside those it already has.
void clsCsMakeElmtManager::SaveData(const QList<clsCsMakeElmt> &CsMkElms, const QString &) { m->SaveData(CsMkElms); }

void clsCsMakeElmtManager::DeleteData(const QString &EstId) { m->DeleteData(EstId); }
