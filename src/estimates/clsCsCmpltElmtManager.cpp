/*
 * Reads, saves and deletes the part lines of customer estimates by passing each call to one
 * ChildRowTable. The constructor gives that table its name and the pairing of columns with record
 * fields; the methods add no logic of their own. Prepare hands the table its connection.
 */
#include "estimates/clsCsCmpltElmtManager.h"

#include "core/ChildRowTable.h"

// Each pair ties a database column to the field that holds it. All the fields are QString, so a
// swapped pair would still compile and put values in the wrong field. A new column needs a field
// in the record and a pair here.
clsCsCmpltElmtManager::clsCsCmpltElmtManager()
    : m(std::make_unique<ChildRowTable<clsCsCmpltElmt>>(QStringLiteral("顧客見積完成要素"),
                                                        std::vector<ChildRowTable<clsCsCmpltElmt>::Column>{
                                                            {QStringLiteral("見積ID"), &clsCsCmpltElmt::EstId},
                                                            {QStringLiteral("見積種目No"), &clsCsCmpltElmt::EstItemNo},
                                                            {QStringLiteral("要素No"), &clsCsCmpltElmt::ElmtNo},
                                                            {QStringLiteral("部品名称"), &clsCsCmpltElmt::PartsNm},
                                                            {QStringLiteral("形式等"), &clsCsCmpltElmt::Form},
                                                            {QStringLiteral("メーカー名"), &clsCsCmpltElmt::MakerNm},
                                                            {QStringLiteral("部品コード"), &clsCsCmpltElmt::PartsCd},
                                                            {QStringLiteral("数量"), &clsCsCmpltElmt::Suryo},
                                                            {QStringLiteral("価格"), &clsCsCmpltElmt::Price},
                                                            {QStringLiteral("単価"), &clsCsCmpltElmt::HandUnit},
                                                        },
                                                        2))
{}

// Defined here because unique_ptr needs the complete ChildRowTable type to delete it.
clsCsCmpltElmtManager::~clsCsCmpltElmtManager() = default;

void clsCsCmpltElmtManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsCsCmpltElmtManager::GetList(QList<clsCsCmpltElmt> &CsCpElms, const QString &WhereString,
                                    const QString &OrderString)
{
    m->GetList(CsCpElms, WhereString, OrderString);
}

bool clsCsCmpltElmtManager::GetData(const QString &EstId, int32_t EstItemNo, int32_t ElmtNo, clsCsCmpltElmt &CsCpElm)
{
    // The estimate ID goes in as text, the item and line numbers as a list in the order of the key
    // columns.
    return m->GetData(EstId, {EstItemNo, ElmtNo}, CsCpElm);
}

// The second argument is ignored; only the EstId inside the rows tells which estimate they belong
// to.
void clsCsCmpltElmtManager::SaveData(const QList<clsCsCmpltElmt> &CsCpElms, const QString &) { m->SaveData(CsCpElms); }

void clsCsCmpltElmtManager::DeleteData(const QString &EstId) { m->DeleteData(EstId); }
