/*
 * Keeps the completion-part lines of template items in マスタ見積完成要素 by handing every call to one
 * ChildRowTable. The constructor pairs the columns with record fields, so reading and writing work
 * from the same list. Prepare has to pass in the connection before rows are read or written, since
 * the constructor receives none.
 */
#include "templates/clsMstCmpltElmtManager.h"

#include "core/ChildRowTable.h"

clsMstCmpltElmtManager::clsMstCmpltElmtManager()
    : m(std::make_unique<ChildRowTable<clsMstCmpltElmt>>(
          QStringLiteral("マスタ見積完成要素"),
          std::vector<ChildRowTable<clsMstCmpltElmt>::Column>{
              {QStringLiteral("製品ID"), &clsMstCmpltElmt::ProductId},
              {QStringLiteral("製品種目No"), &clsMstCmpltElmt::ProductItemNo},
              {QStringLiteral("要素No"), &clsMstCmpltElmt::ElmtNo},
              {QStringLiteral("部品名称"), &clsMstCmpltElmt::PartsNm},
              // The part's type and maker are named 形式等 and メーカー名 here, against 形式 and
              // メーカ名 in 価格部品.
              {QStringLiteral("形式等"), &clsMstCmpltElmt::Form},
              {QStringLiteral("メーカー名"), &clsMstCmpltElmt::MakerNm},
              {QStringLiteral("部品コード"), &clsMstCmpltElmt::PartsCd},
              {QStringLiteral("数量"), &clsMstCmpltElmt::Suryo},
              {QStringLiteral("価格"), &clsMstCmpltElmt::Price},
              {QStringLiteral("単価"), &clsMstCmpltElmt::HandUnit},
          },
          2))
{}

clsMstCmpltElmtManager::~clsMstCmpltElmtManager() = default;

void clsMstCmpltElmtManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsMstCmpltElmtManager::GetList(QList<clsMstCmpltElmt> &MstCpElms, const QString &WhereString,
                                     const QString &OrderString)
{
    m->GetList(MstCpElms, WhereString, OrderString);
}

// The two numbers go in the order 製品種目No, 要素No, the order in which the column list above names
// them after 製品ID; swapped, they would ask for another line.
bool clsMstCmpltElmtManager::GetData(const QString &ProductId, int32_t ProductItemNo, int32_t ElmtNo,
                                     clsMstCmpltElmt &MstCpElm)
{
    return m->GetData(ProductId, {ProductItemNo, ElmtNo}, MstCpElm);
}

void clsMstCmpltElmtManager::SaveData(const QList<clsMstCmpltElmt> &MstCpElms) { m->SaveData(MstCpElms); }

void clsMstCmpltElmtManager::SaveData(const QString &ProductId, const QList<clsMstCmpltElmt> &MstCpElms)
{
    m->SaveData(ProductId, MstCpElms);
}

// Naming just these two columns leaves 数量 and the texts of the stored line alone. They go
// together: a line priced from the tables again has an empty 単価, and an old hand price left beside
// the new amount would contradict it.
void clsMstCmpltElmtManager::SaveData2(const clsMstCmpltElmt &MstCmpltElmt)
{
    m->SaveData2(MstCmpltElmt, {QStringLiteral("価格"), QStringLiteral("単価")});
}

void clsMstCmpltElmtManager::DeleteData(const QString &ProductId) { m->DeleteData(ProductId); }
