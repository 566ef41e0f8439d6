#include "prices/clsPricePartsManager.h"

#include "prices/PriceTableRows.h"

namespace {

const QString kTable = QStringLiteral("価格部品");
const QString kNumbering = QStringLiteral("価格部品ID");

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

// A single-column group list: the value and 項番 (the highest ID) as ID.
[[maybe_unused]] void SingleGroup(Connection *conn, QList<clsPriceParts> &out, const QString &column,
                                  QString clsPriceParts::*field, const QString &where)
{
    PriceRows::GroupList(conn, out,
                         QStringLiteral("SELECT [") + column + QStringLiteral("] , MAX([ID]) AS 項番 FROM [") + kTable +
                             QStringLiteral("]"),
                         where, QStringLiteral(" GROUP BY [") + column + QStringLiteral("] "),
                         QStringLiteral(" ORDER BY [") + column + QStringLiteral("] ASC"),
                         [&](clsPriceParts &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("項番"));
                             r.*field = rs.Value(column);
                         });
}

} // namespace

clsPricePartsManager::clsPricePartsManager() = default;
clsPricePartsManager::~clsPricePartsManager() = default;

void clsPricePartsManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, kTable);
    m_maker = std::move(maker);
}

int32_t clsPricePartsManager::GetCount() { return PriceRows::Count(m_conn, kTable); }

void clsPricePartsManager::GetList(QList<clsPriceParts> &PricePartss, const QString &WhereString,
                                   const QString &OrderString)
{
    PriceRows::ReadList(m_conn, PricePartss, PriceRows::ListSql(kTable, WhereString, OrderString), kColumns);
}

bool clsPricePartsManager::GetData(int32_t ID, clsPriceParts &PriceParts)
{
    return PriceRows::ReadOne(m_conn, PriceParts,
                              QStringLiteral("SELECT * FROM [価格部品] WHERE [ID] = ") + QString::number(ID), kColumns);
}

void clsPricePartsManager::GetListSumPartsNm(QList<clsPriceParts> &PricePartss, const QString &Item)
{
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
    const QString sql = QStringLiteral(" SELECT") + QStringLiteral("       MIN(ID) AS ID") +
                        QStringLiteral("     , 形式") + QStringLiteral(" FROM") + QStringLiteral("       価格部品") +
                        QStringLiteral(" WHERE ") + QStringLiteral("       種目 = '") + EscapeSql(Item) +
                        QStringLiteral("'") + QStringLiteral("   AND 名称 = '") + EscapeSql(PartsNm) +
                        QStringLiteral("'") + QStringLiteral("   AND 使用設定 = 1") +
                        QStringLiteral("   AND 有効Flg = 0") + QStringLiteral(" GROUP BY") +
                        QStringLiteral("       形式") + QStringLiteral(" ORDER BY") + QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(m_conn, PricePartss, sql, QString(), QString(), QString(),
                         [](clsPriceParts &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("ID"));
                             r.Form = rs.Value(QStringLiteral("形式"));
                         });
}

void clsPricePartsManager::GetItemGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("種目"), &clsPriceParts::Item, WhereString);
}

void clsPricePartsManager::GetNameGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("名称"), &clsPriceParts::Name, WhereString);
}

void clsPricePartsManager::GetFormGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("形式"), &clsPriceParts::Form, WhereString);
}

void clsPricePartsManager::GetMakerNmGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("メーカ名"), &clsPriceParts::MakerNm, WhereString);
}

void clsPricePartsManager::GetPartsCdGrpList(QList<clsPriceParts> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("部品コード"), &clsPriceParts::PartsCd, WhereString);
}

bool clsPricePartsManager::SaveData(clsPriceParts &PriceParts)
{
    return PriceRows::SaveNumbered(
        m_conn, PriceParts.ID, [this](QString &id) { GetLastID(id); }, [this](const QString &id) { UpdateID(id); },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceParts, kColumns, false);
            return PriceRows::Require(m_maker).GetSqlForInsert();
        },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceParts, kColumns, true);
            return PriceRows::Require(m_maker).GetSqlForUpdate();
        });
}

void clsPricePartsManager::UpdateID(const QString &strLastID) { PriceRows::WriteLastId(m_conn, kNumbering, strLastID); }

void clsPricePartsManager::GetLastID(QString &LastID) { LastID = PriceRows::NextId(m_conn, kNumbering); }

void clsPricePartsManager::DeleteData(const QString &ID) { PriceRows::DeleteRow(m_conn, kTable, ID); }

void clsPricePartsManager::DeleteAllData() { PriceRows::DeleteAll(m_conn, kTable); }

void clsPricePartsManager::SaveInit(clsPriceParts &PriceParts)
{
    try {
        PriceRows::AddColumns(PriceRows::Require(m_maker), PriceParts, kColumns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        RaiseError(PriceRows::DescriptionOf(e));
    }
}

void clsPricePartsManager::RaiseError(const QString &description)
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
