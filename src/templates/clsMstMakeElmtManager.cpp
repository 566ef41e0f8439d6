/*
 * Keeps the production-element lines of template items in マスタ見積基本製作要素 by handing every call to one
 * ChildRowTable. The constructor pairs the columns with the record's fields, among them an amount
 * and a kept unit price for each of the three classes. Prepare has to pass in the connection
 * before rows are read or written.
 */
#include "templates/clsMstMakeElmtManager.h"

#include "core/ChildRowTable.h"

clsMstMakeElmtManager::clsMstMakeElmtManager()
    : m(std::make_unique<ChildRowTable<clsMstMakeElmt>>(
          QStringLiteral("マスタ見積基本製作要素"),
          std::vector<ChildRowTable<clsMstMakeElmt>::Column>{
              {QStringLiteral("製品ID"), &clsMstMakeElmt::ProductId},
              {QStringLiteral("製品種目No"), &clsMstMakeElmt::ProductItemNo},
              {QStringLiteral("要素No"), &clsMstMakeElmt::ElmtNo},
              {QStringLiteral("製作要素"), &clsMstMakeElmt::MakeElmt},
              {QStringLiteral("原材料等"), &clsMstMakeElmt::Materials},
              {QStringLiteral("数量"), &clsMstMakeElmt::Suryo},
              {QStringLiteral("小人価格"), &clsMstMakeElmt::PriceSmall},
              {QStringLiteral("中人価格"), &clsMstMakeElmt::PriceMiddle},
              {QStringLiteral("大人価格"), &clsMstMakeElmt::PriceBig},
              {QStringLiteral("小人単価"), &clsMstMakeElmt::HandSmall},
              {QStringLiteral("中人単価"), &clsMstMakeElmt::HandMiddle},
              {QStringLiteral("大人単価"), &clsMstMakeElmt::HandBig},
          },
          2))
{}

clsMstMakeElmtManager::~clsMstMakeElmtManager() = default;

void clsMstMakeElmtManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsMstMakeElmtManager::GetList(QList<clsMstMakeElmt> &MstMkElms, const QString &WhereString,
                                    const QString &OrderString)
{
    m->GetList(MstMkElms, WhereString, OrderString);
}

// 製品種目No goes before 要素No, as in the column list; 要素No starts from 1 in every item, so alone it
// would not name a line.
bool clsMstMakeElmtManager::GetData(const QString &ProductId, int32_t ProductItemNo, int32_t ElmtNo,
                                    clsMstMakeElmt &MstMkElm)
{
    return m->GetData(ProductId, {ProductItemNo, ElmtNo}, MstMkElm);
}

void clsMstMakeElmtManager::SaveData(const QList<clsMstMakeElmt> &MstMkElms) { m->SaveData(MstMkElms); }

void clsMstMakeElmtManager::SaveData(const QString &ProductId, const QList<clsMstMakeElmt> &MstMkElms)
{
    m->SaveData(ProductId, MstMkElms);
}

// Amounts and kept unit prices are written together, because an empty unit price means that the
// class follows the price tables. Rewriting the amounts alone could leave a line with a table
// price and an outdated price of its own. The other columns of the row stay as stored.
void clsMstMakeElmtManager::SaveData2(const clsMstMakeElmt &MstMakeElmt)
{
    m->SaveData2(MstMakeElmt, {QStringLiteral("小人価格"), QStringLiteral("中人価格"), QStringLiteral("大人価格"),
                               QStringLiteral("小人単価"), QStringLiteral("中人単価"), QStringLiteral("大人単価")});
}

void clsMstMakeElmtManager::DeleteData(const QString &ProductId) { m->DeleteData(ProductId); }
