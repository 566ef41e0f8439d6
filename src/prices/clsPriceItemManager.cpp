#include "prices/clsPriceItemManager.h"

#include "prices/PriceTableRows.h"

namespace {

const QString kTable = QStringLiteral("価格種目");
const QString kNumbering = QStringLiteral("価格種目ID");

// The columns in the order SaveData and SaveInit give them to the builder.
const PriceRows::Column<clsPriceItem> kColumns[] = {
    {u"ID", &clsPriceItem::ID},          {u"種目", &clsPriceItem::Item},      {u"採型区分", &clsPriceItem::PickKbn},
    {u"名称", &clsPriceItem::Name},      {u"形式", &clsPriceItem::Form},      {u"登録日", &clsPriceItem::AddDate},
    {u"更新日", &clsPriceItem::UpdDate}, {u"有効Flg", &clsPriceItem::UseFlg}, {u"編集者No", &clsPriceItem::UpdUserNo},
};

// One step of the item cascade: the distinct values of a column over the valid rows that match
// every filter (a filter with an empty value matches any row), each with the lowest ID of its
// rows, in the order of that ID.
struct CascadeFilter {
    const char16_t *Column;
    const QString &Value;
};

void CascadeStep(Connection *conn, QList<clsPriceItem> &out, const QString &column, QString clsPriceItem::*field,
                 std::initializer_list<CascadeFilter> filters)
{
    QString sql = QStringLiteral(" SELECT") + QStringLiteral("       MIN(Id) AS Id,") + QStringLiteral("       ") +
                  column + QStringLiteral(" FROM") + QStringLiteral("       価格種目") + QStringLiteral(" WHERE") +
                  QStringLiteral("       有効Flg = 0");
    for (const CascadeFilter &f : filters) {
        if (!f.Value.isEmpty())
            sql += QStringLiteral(" AND ") + QString::fromUtf16(f.Column) + QStringLiteral(" = '") +
                   EscapeSql(f.Value) + QStringLiteral("'");
    }
    sql += QStringLiteral(" GROUP BY") + QStringLiteral("       ") + column + QStringLiteral(" ORDER BY") +
           QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(conn, out, sql, QString(), QString(), QString(), [&](clsPriceItem &r, const Recordset &rs) {
        r.ID = rs.Value(QStringLiteral("Id"));
        r.*field = rs.Value(column);
    });
}

// A single-column group list: the value and 項番 (the highest ID) as ID.
[[maybe_unused]] void SingleGroup(Connection *conn, QList<clsPriceItem> &out, const QString &column,
                                  QString clsPriceItem::*field, const QString &where)
{
    PriceRows::GroupList(conn, out,
                         QStringLiteral("SELECT [") + column + QStringLiteral("] , MAX([ID]) AS 項番 FROM [") + kTable +
                             QStringLiteral("]"),
                         where, QStringLiteral(" GROUP BY [") + column + QStringLiteral("] "),
                         QStringLiteral(" ORDER BY [") + column + QStringLiteral("] ASC"),
                         [&](clsPriceItem &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("項番"));
                             r.*field = rs.Value(column);
                         });
}

} // namespace

clsPriceItemManager::clsPriceItemManager() = default;
clsPriceItemManager::~clsPriceItemManager() = default;

void clsPriceItemManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, kTable);
    m_maker = std::move(maker);
}

int32_t clsPriceItemManager::GetCount() { return PriceRows::Count(m_conn, kTable); }

void clsPriceItemManager::GetList(QList<clsPriceItem> &PrcItms, const QString &WhereString, const QString &OrderString)
{
    PriceRows::ReadList(m_conn, PrcItms, PriceRows::ListSql(kTable, WhereString, OrderString), kColumns);
}

bool clsPriceItemManager::GetData(int32_t ID, clsPriceItem &PriceItem)
{
    return PriceRows::ReadOne(m_conn, PriceItem,
                              QStringLiteral("SELECT ") + QStringLiteral("       * ") + QStringLiteral("FROM ") +
                                  QStringLiteral("       [価格種目] ") + QStringLiteral("WHERE ") +
                                  QStringLiteral("       [ID] = ") + QString::number(ID),
                              kColumns);
}

void clsPriceItemManager::GetItemGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("種目"), &clsPriceItem::Item, WhereString);
}

void clsPriceItemManager::GetPickKbnGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("採型区分"), &clsPriceItem::PickKbn, WhereString);
}

void clsPriceItemManager::GetNameGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("名称"), &clsPriceItem::Name, WhereString);
}

void clsPriceItemManager::GetFormGrpList(QList<clsPriceItem> &PrcItms, const QString &WhereString, const QString &)
{
    SingleGroup(m_conn, PrcItms, QStringLiteral("形式"), &clsPriceItem::Form, WhereString);
}

void clsPriceItemManager::GetListSumItem(QList<clsPriceItem> &PrcItms, QString &WhereString)
{
    WhereString = RTrim(WhereString);
    GetListSumItem(PrcItms, static_cast<const QString &>(WhereString));
}

void clsPriceItemManager::GetListSumItem(QList<clsPriceItem> &PrcItms, const QString &WhereString)
{
    const QString where = RTrim(WhereString);
    QString sql = QStringLiteral(" SELECT") + QStringLiteral("       MIN(Id) AS Id,") + QStringLiteral("       種目") +
                  QStringLiteral(" FROM") + QStringLiteral("       価格種目");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" GROUP BY") + QStringLiteral("       種目") + QStringLiteral(" ORDER BY") +
           QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(m_conn, PrcItms, sql, QString(), QString(), QString(),
                         [](clsPriceItem &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("Id"));
                             r.Item = rs.Value(QStringLiteral("種目"));
                         });
}

void clsPriceItemManager::GetListSumPickPtnKbn(QList<clsPriceItem> &PrcItms, const QString &Item)
{
    CascadeStep(m_conn, PrcItms, QStringLiteral("採型区分"), &clsPriceItem::PickKbn, {{u"種目", Item}});
}

void clsPriceItemManager::GetListSumName(QList<clsPriceItem> &PrcItms, const QString &Item, const QString &PickPtnKbn)
{
    CascadeStep(m_conn, PrcItms, QStringLiteral("名称"), &clsPriceItem::Name,
                {{u"種目", Item}, {u"採型区分", PickPtnKbn}});
}

void clsPriceItemManager::GetListSumForm(QList<clsPriceItem> &PrcItms, const QString &Item, const QString &PickPtnKbn,
                                         const QString &Name)
{
    CascadeStep(m_conn, PrcItms, QStringLiteral("形式"), &clsPriceItem::Form,
                {{u"種目", Item}, {u"採型区分", PickPtnKbn}, {u"名称", Name}});
}

bool clsPriceItemManager::SaveData(clsPriceItem &PriceItem)
{
    return PriceRows::SaveNumbered(
        m_conn, PriceItem.ID, [this](QString &id) { GetLastID(id); }, [this](const QString &id) { UpdateID(id); },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceItem, kColumns, false);
            return PriceRows::Require(m_maker).GetSqlForInsert();
        },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), PriceItem, kColumns, true);
            return PriceRows::Require(m_maker).GetSqlForUpdate();
        });
}

void clsPriceItemManager::UpdateID(const QString &strLastID) { PriceRows::WriteLastId(m_conn, kNumbering, strLastID); }

void clsPriceItemManager::GetLastID(QString &LastID) { LastID = PriceRows::NextId(m_conn, kNumbering); }

void clsPriceItemManager::DeleteData(const QString &ID) { PriceRows::DeleteRow(m_conn, kTable, ID); }

void clsPriceItemManager::DeleteAllData() { PriceRows::DeleteAll(m_conn, kTable); }

void clsPriceItemManager::SaveInit(clsPriceItem &PriceItem)
{
    try {
        PriceRows::AddColumns(PriceRows::Require(m_maker), PriceItem, kColumns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        RaiseError(PriceRows::DescriptionOf(e));
    }
}

void clsPriceItemManager::RaiseError(const QString &description)
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
