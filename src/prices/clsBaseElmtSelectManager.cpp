/*
 * Reads and writes the pick-list table through the PriceRows helpers, with one column map that
 * ties each database column to a record field. Prepare has to run first, since it supplies the
 * connection and the SQL builder the other methods work with. Reads build their SQL as text, while
 * SaveInit lets the builder compose the insert. No method opens a transaction, so a caller that
 * deletes and refills the table must hold one itself.
 */
#include "prices/clsBaseElmtSelectManager.h"

#include "prices/PriceTableRows.h"

namespace {

const QString kTable = QStringLiteral("基本要素選択");

// Used for full-row reads and for the insert alike, so a new column is added here and in the
// record together.
const PriceRows::Column<clsBaseElmtSelect> kColumns[] = {
    {u"ID", &clsBaseElmtSelect::ID},
    {u"種目", &clsBaseElmtSelect::Item},
    {u"採型区分", &clsBaseElmtSelect::PickKbn},
    {u"製作要素", &clsBaseElmtSelect::MakeElmt},
    {u"原材料", &clsBaseElmtSelect::Materials},
};

} // namespace

clsBaseElmtSelectManager::clsBaseElmtSelectManager() = default;
clsBaseElmtSelectManager::~clsBaseElmtSelectManager() = default;

// The connection is only borrowed and must outlive its use here. The new builder replaces the old
// one after its own Prepare has succeeded.
void clsBaseElmtSelectManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, kTable);
    m_maker = std::move(maker);
}

void clsBaseElmtSelectManager::GetList(QList<clsBaseElmtSelect> &BaseElmts, const QString &WhereString,
                                       const QString &OrderString)
{
    PriceRows::ReadList(m_conn, BaseElmts, PriceRows::ListSql(kTable, WhereString, OrderString), kColumns);
}

bool clsBaseElmtSelectManager::GetData(int32_t ID, clsBaseElmtSelect &BaseElmt)
{
    return PriceRows::ReadOne(
        m_conn, BaseElmt, QStringLiteral("SELECT * FROM [基本要素選択] WHERE [ID] = ") + QString::number(ID), kColumns);
}

void clsBaseElmtSelectManager::GetListSumMakeElmt(QList<clsBaseElmtSelect> &BaseElmts, const QString &Item,
                                                  const QString &PickKbn)
{
    // Grouping removes duplicates, and MIN(ID) restores the list order. If IDs 1 and 7 hold 基本価格
    // and ID 2 holds 加算, the result is 基本価格 with ID 1, then 加算 with ID 2. The reader below sets
    // just these two fields.
    const QString sql =
        QStringLiteral(" SELECT") + QStringLiteral("       MIN(ID) AS ID,") + QStringLiteral("       製作要素") +
        QStringLiteral(" FROM") + QStringLiteral("       基本要素選択") + QStringLiteral(" WHERE") +
        QStringLiteral("       種目 = '") + EscapeSql(Item) + QStringLiteral("'") +
        QStringLiteral("   AND 採型区分 = '") + EscapeSql(PickKbn) + QStringLiteral("'") + QStringLiteral(" GROUP BY") +
        QStringLiteral("       製作要素") + QStringLiteral(" ORDER BY") + QStringLiteral("       MIN(ID)");
    PriceRows::GroupList(m_conn, BaseElmts, sql, QString(), QString(), QString(),
                         [](clsBaseElmtSelect &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("ID"));
                             r.MakeElmt = rs.Value(QStringLiteral("製作要素"));
                         });
}

void clsBaseElmtSelectManager::GetLastID(QString &LastID)
{
    // MAX has no alias here, so its value is read under Expr1000, the name the Access engine gives
    // an unnamed expression.
    Recordset rs = PriceRows::Open(m_conn, QStringLiteral("SELECT MAX([ID]) FROM [基本要素選択]"));
    // An empty table has no highest ID: its first ID is 1.
    const QString highest = rs.Eof() ? QString() : rs.Value(QStringLiteral("Expr1000"));
    // Val turns the empty text of an empty table into 0, which leads to "1"; a highest ID of 41
    // leads to "42".
    LastID = QString::number(DataAccess::NextNumber(Val(highest), DataAccess::kLongTop, QStringLiteral("ID"),
                                                    QStringLiteral("基本要素選択")));
}

void clsBaseElmtSelectManager::DeleteData(const QString &ID) { PriceRows::DeleteRow(m_conn, kTable, ID); }

void clsBaseElmtSelectManager::DeleteAllData() { PriceRows::DeleteAll(m_conn, kTable); }

void clsBaseElmtSelectManager::SaveInit(clsBaseElmtSelect &BaseElmt)
{
    try {
        // The builder lives on between calls, so all mapped columns are handed over again for each
        // record before the insert is composed.
        PriceRows::AddColumns(PriceRows::Require(m_maker), BaseElmt, kColumns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        RaiseError(PriceRows::DescriptionOf(e));
    }
}

void clsBaseElmtSelectManager::RaiseError(const QString &description)
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
