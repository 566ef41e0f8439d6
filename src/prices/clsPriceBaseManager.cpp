#include "prices/clsPriceBaseManager.h"

#include "prices/PriceTableRows.h"

namespace {

const QString kTable = QStringLiteral("価格基本");
const QString kNumbering = QStringLiteral("価格基本ID");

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

// A single-column group list: the value and 項番 (the highest ID) as ID.
void SingleGroup(Connection *conn, QList<clsPriceBase> &out, const QString &column, QString clsPriceBase::*field,
                 const QString &where)
{
    PriceRows::GroupList(conn, out,
                         QStringLiteral("SELECT [") + column + QStringLiteral("] , MAX([ID]) AS 項番 FROM [") + kTable +
                             QStringLiteral("]"),
                         where, QStringLiteral(" GROUP BY [") + column + QStringLiteral("] "),
                         QStringLiteral(" ORDER BY [") + column + QStringLiteral("] ASC"),
                         [&](clsPriceBase &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("項番"));
                             r.*field = rs.Value(column);
                         });
}

} // namespace

clsPriceBaseManager::clsPriceBaseManager() = default;
clsPriceBaseManager::~clsPriceBaseManager() = default;

void clsPriceBaseManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, kTable);
    m_maker = std::move(maker);
}

int32_t clsPriceBaseManager::GetCount() { return PriceRows::Count(m_conn, kTable); }

void clsPriceBaseManager::GetList(QList<clsPriceBase> &PriceBases, const QString &WhereString,
                                  const QString &OrderString)
{
    PriceRows::ReadList(m_conn, PriceBases, PriceRows::ListSql(kTable, WhereString, OrderString), kColumns);
}

void clsPriceBaseManager::GetItemGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("種目"), &clsPriceBase::Item, WhereString);
}

void clsPriceBaseManager::GetPickKbnGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("採型区分"), &clsPriceBase::PickKbn, WhereString);
}

void clsPriceBaseManager::GetNameGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("名称"), &clsPriceBase::Name, WhereString);
}

void clsPriceBaseManager::GetFormGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("形式"), &clsPriceBase::Form, WhereString);
}

void clsPriceBaseManager::GetItemPickKbnGrpList(QList<clsPriceBase> &PrcItms, const QString &WhereString,
                                                const QString &)
{
    PriceRows::GroupList(m_conn, PrcItms, QStringLiteral("SELECT DISTINCTROW [種目] ,[採型区分] FROM [価格基本]"),
                         WhereString, QStringLiteral(" GROUP BY [種目] , [採型区分] "),
                         QStringLiteral(" ORDER BY [種目] ASC , [採型区分] ASC"),
                         [](clsPriceBase &r, const Recordset &rs) {
                             r.Item = rs.Value(QStringLiteral("種目"));
                             r.PickKbn = rs.Value(QStringLiteral("採型区分"));
                         });
}

bool clsPriceBaseManager::GetData(int32_t ID, clsPriceBase &PriceBase)
{
    return PriceRows::ReadOne(m_conn, PriceBase,
                              QStringLiteral("SELECT * FROM [価格基本] WHERE [ID] = ") + QString::number(ID), kColumns);
}

bool clsPriceBaseManager::SaveData(clsPriceBase &PriceBase)
{
    return PriceRows::SaveNumbered(
        m_conn, PriceBase.ID, [this](QString &id) { GetLastID(id); }, [this](const QString &id) { UpdateID(id); },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceBase, kColumns, false);
            return PriceRows::Require(m_maker).GetSqlForInsert();
        },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceBase, kColumns, true);
            return PriceRows::Require(m_maker).GetSqlForUpdate();
        });
}

void clsPriceBaseManager::UpdateID(const QString &strLastID) { PriceRows::WriteLastId(m_conn, kNumbering, strLastID); }

void clsPriceBaseManager::GetLastID(QString &LastID) { LastID = PriceRows::NextId(m_conn, kNumbering); }

void clsPriceBaseManager::DeleteData(const QString &ID) { PriceRows::DeleteRow(m_conn, kTable, ID); }

void clsPriceBaseManager::DeleteAllData() { PriceRows::DeleteAll(m_conn, kTable); }

void clsPriceBaseManager::SaveInit(clsPriceBase &PriceBase)
{
    try {
        PriceRows::AddColumns(PriceRows::Require(m_maker), PriceBase, kColumns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        RaiseError(PriceRows::DescriptionOf(e));
    }
}

void clsPriceBaseManager::RaiseError(const QString &description)
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
