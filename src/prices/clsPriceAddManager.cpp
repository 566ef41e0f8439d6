#include "prices/clsPriceAddManager.h"

#include "prices/PriceTableRows.h"

namespace {

const QString kTable = QStringLiteral("価格加算");
const QString kNumbering = QStringLiteral("価格加算ID");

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

// A single-column group list: the value and 項番 (the highest ID) as ID.
[[maybe_unused]] void SingleGroup(Connection *conn, QList<clsPriceAdd> &out, const QString &column,
                                  QString clsPriceAdd::*field, const QString &where)
{
    PriceRows::GroupList(conn, out,
                         QStringLiteral("SELECT [") + column + QStringLiteral("] , MAX([ID]) AS 項番 FROM [") + kTable +
                             QStringLiteral("]"),
                         where, QStringLiteral(" GROUP BY [") + column + QStringLiteral("] "),
                         QStringLiteral(" ORDER BY [") + column + QStringLiteral("] ASC"),
                         [&](clsPriceAdd &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("項番"));
                             r.*field = rs.Value(column);
                         });
}

} // namespace

clsPriceAddManager::clsPriceAddManager() = default;
clsPriceAddManager::~clsPriceAddManager() = default;

void clsPriceAddManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, kTable);
    m_maker = std::move(maker);
}

int32_t clsPriceAddManager::GetCount() { return PriceRows::Count(m_conn, kTable); }

void clsPriceAddManager::GetList(QList<clsPriceAdd> &PriceAdds, const QString &WhereString, const QString &OrderString)
{
    PriceRows::ReadList(m_conn, PriceAdds, PriceRows::ListSql(kTable, WhereString, OrderString), kColumns);
}

bool clsPriceAddManager::GetData(int32_t ID, clsPriceAdd &PriceAdd)
{
    return PriceRows::ReadOne(m_conn, PriceAdd,
                              QStringLiteral("SELECT * FROM [価格加算] WHERE [ID] = ") + QString::number(ID), kColumns);
}

void clsPriceAddManager::GetItemGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("種目"), &clsPriceAdd::Item, WhereString);
}

void clsPriceAddManager::GetPickKbnGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("採型区分"), &clsPriceAdd::PickKbn, WhereString);
}

void clsPriceAddManager::GetAddElmtGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("加算要素"), &clsPriceAdd::AddElmt, WhereString);
}

void clsPriceAddManager::GetItemPickKbnAddElmtGrpList(QList<clsPriceAdd> &PrcItms, const QString &WhereString,
                                                      const QString &)
{
    PriceRows::GroupList(m_conn, PrcItms,
                         QStringLiteral("SELECT DISTINCTROW [種目] ,[採型区分] ,[加算要素] FROM [価格加算]"),
                         WhereString, QStringLiteral(" GROUP BY [種目],[採型区分] ,[加算要素] "),
                         QStringLiteral(" ORDER BY [種目] ASC ,[採型区分] ASC ,[加算要素] ASC"),
                         [](clsPriceAdd &r, const Recordset &rs) {
                             r.Item = rs.Value(QStringLiteral("種目"));
                             r.PickKbn = rs.Value(QStringLiteral("採型区分"));
                             r.AddElmt = rs.Value(QStringLiteral("加算要素"));
                         });
}

bool clsPriceAddManager::SaveData(clsPriceAdd &PriceAdd)
{
    return PriceRows::SaveNumbered(
        m_conn, PriceAdd.ID, [this](QString &id) { GetLastID(id); }, [this](const QString &id) { UpdateID(id); },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceAdd, kColumns, false);
            return PriceRows::Require(m_maker).GetSqlForInsert();
        },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceAdd, kColumns, true);
            return PriceRows::Require(m_maker).GetSqlForUpdate();
        });
}

void clsPriceAddManager::UpdateID(const QString &strLastID) { PriceRows::WriteLastId(m_conn, kNumbering, strLastID); }

void clsPriceAddManager::GetLastID(QString &LastID) { LastID = PriceRows::NextId(m_conn, kNumbering); }

void clsPriceAddManager::DeleteData(const QString &ID) { PriceRows::DeleteRow(m_conn, kTable, ID); }

void clsPriceAddManager::DeleteAllData() { PriceRows::DeleteAll(m_conn, kTable); }

void clsPriceAddManager::SaveInit(clsPriceAdd &PriceAdd)
{
    try {
        PriceRows::AddColumns(PriceRows::Require(m_maker), PriceAdd, kColumns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        RaiseError(PriceRows::DescriptionOf(e));
    }
}

void clsPriceAddManager::RaiseError(const QString &description)
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
