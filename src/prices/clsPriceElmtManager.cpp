#include "prices/clsPriceElmtManager.h"

#include "prices/PriceTableRows.h"

namespace {

const QString kTable = QStringLiteral("価格要素");
const QString kNumbering = QStringLiteral("価格要素ID");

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

// A single-column group list: the value and 項番 (the highest ID) as ID.
[[maybe_unused]] void SingleGroup(Connection *conn, QList<clsPriceElmt> &out, const QString &column,
                                  QString clsPriceElmt::*field, const QString &where)
{
    PriceRows::GroupList(conn, out,
                         QStringLiteral("SELECT [") + column + QStringLiteral("] , MAX([ID]) AS 項番 FROM [") + kTable +
                             QStringLiteral("]"),
                         where, QStringLiteral(" GROUP BY [") + column + QStringLiteral("] "),
                         QStringLiteral(" ORDER BY [") + column + QStringLiteral("] ASC"),
                         [&](clsPriceElmt &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("項番"));
                             r.*field = rs.Value(column);
                         });
}

} // namespace

clsPriceElmtManager::clsPriceElmtManager() = default;
clsPriceElmtManager::~clsPriceElmtManager() = default;

void clsPriceElmtManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, kTable);
    m_maker = std::move(maker);
}

int32_t clsPriceElmtManager::GetCount() { return PriceRows::Count(m_conn, kTable); }

void clsPriceElmtManager::GetList(QList<clsPriceElmt> &PriceElmts, const QString &WhereString,
                                  const QString &OrderString)
{
    PriceRows::ReadList(m_conn, PriceElmts, PriceRows::ListSql(kTable, WhereString, OrderString), kColumns);
}

bool clsPriceElmtManager::GetData(int32_t ID, clsPriceElmt &PriceElmt)
{
    return PriceRows::ReadOne(m_conn, PriceElmt,
                              QStringLiteral("SELECT * FROM [価格要素] WHERE [ID] = ") + QString::number(ID), kColumns);
}

void clsPriceElmtManager::GetItemGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("種目"), &clsPriceElmt::Item, WhereString);
}

void clsPriceElmtManager::GetPickKbnGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("採型区分"), &clsPriceElmt::PickKbn, WhereString);
}

void clsPriceElmtManager::GetMakeElmtGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("製作要素"), &clsPriceElmt::MakeElmt, WhereString);
}

void clsPriceElmtManager::GetMaterialsGrpList(QList<clsPriceElmt> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("原材料"), &clsPriceElmt::Materials, WhereString);
}

void clsPriceElmtManager::GetItemPickKbnMakeElmtMaterialsGrpList(QList<clsPriceElmt> &PrcItms,
                                                                 const QString &WhereString, const QString &)
{
    PriceRows::GroupList(
        m_conn, PrcItms,
        QStringLiteral("SELECT DISTINCTROW [種目] , [採型区分] , [製作要素] , [原材料] FROM [価格要素]"), WhereString,
        QStringLiteral(" GROUP BY [種目] , [採型区分] , [製作要素] , [原材料]  "),
        QStringLiteral(" ORDER BY [種目] ASC , [採型区分] ASC , [製作要素] ASC , [原材料] ASC "),
        [](clsPriceElmt &r, const Recordset &rs) {
            r.Item = rs.Value(QStringLiteral("種目"));
            r.PickKbn = rs.Value(QStringLiteral("採型区分"));
            r.MakeElmt = rs.Value(QStringLiteral("製作要素"));
            r.Materials = rs.Value(QStringLiteral("原材料"));
        });
}

bool clsPriceElmtManager::SaveData(clsPriceElmt &PriceElmt)
{
    return PriceRows::SaveNumbered(
        m_conn, PriceElmt.ID, [this](QString &id) { GetLastID(id); }, [this](const QString &id) { UpdateID(id); },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceElmt, kColumns, false);
            return PriceRows::Require(m_maker).GetSqlForInsert();
        },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceElmt, kColumns, true);
            return PriceRows::Require(m_maker).GetSqlForUpdate();
        });
}

void clsPriceElmtManager::UpdateID(const QString &strLastID) { PriceRows::WriteLastId(m_conn, kNumbering, strLastID); }

void clsPriceElmtManager::GetLastID(QString &LastID) { LastID = PriceRows::NextId(m_conn, kNumbering); }

void clsPriceElmtManager::DeleteData(const QString &ID) { PriceRows::DeleteRow(m_conn, kTable, ID); }

void clsPriceElmtManager::DeleteAllData() { PriceRows::DeleteAll(m_conn, kTable); }

void clsPriceElmtManager::SaveInit(clsPriceElmt &PriceElmt)
{
    try {
        PriceRows::AddColumns(PriceRows::Require(m_maker), PriceElmt, kColumns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        RaiseError(PriceRows::DescriptionOf(e));
    }
}

void clsPriceElmtManager::RaiseError(const QString &description)
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
