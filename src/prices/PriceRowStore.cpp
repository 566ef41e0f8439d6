/*
 * Carries out the reads and writes of a price table by building statements from its table name and
 * column list and passing them to the PriceRows functions. Prepare has to come first: until then
 * the connection and the builder are null, and a statement that needs them raises an error. One
 * builder serves inserts and updates and is refilled before each. Saving a new record calls back
 * into GetLastID and UpdateID, so numbering and insert share one transaction.
 */
#include "prices/PriceRowStore.h"

#include "prices/PriceTableRows.h"
#include "prices/clsPriceAdd.h"
#include "prices/clsPriceBase.h"
#include "prices/clsPriceElmt.h"
#include "prices/clsPriceItem.h"
#include "prices/clsPriceParts.h"

template <class Rec>
PriceRowStore<Rec>::PriceRowStore(const QString &table, const QString &numbering,
                                  std::span<const PriceRows::Column<Rec>> columns)
    : m_table(table), m_numbering(numbering), m_columns(columns)
{}

// Defined here because the header only declares clsSQLMaker, and unique_ptr needs the full type to
// delete it.
template <class Rec>
PriceRowStore<Rec>::~PriceRowStore() = default;

template <class Rec>
void PriceRowStore<Rec>::Prepare(Connection *Conn)
{
    m_conn = Conn;
    auto maker = std::make_unique<clsSQLMaker>();
    maker->Prepare(Conn, m_table);
    // Moved in only after its Prepare has succeeded, so m_maker never holds a builder that failed
    // to bind.
    m_maker = std::move(maker);
}

template <class Rec>
int32_t PriceRowStore<Rec>::GetCount()
{
    return PriceRows::Count(m_conn, m_table);
}

template <class Rec>
void PriceRowStore<Rec>::GetList(QList<Rec> &Rows, const QString &WhereString, const QString &OrderString)
{
    PriceRows::ReadList(m_conn, Rows, PriceRows::ListSql(m_table, WhereString, OrderString), m_columns);
}

template <class Rec>
bool PriceRowStore<Rec>::GetData(int32_t ID, Rec &Row)
{
    return PriceRows::ReadOne(m_conn, Row,
                              QStringLiteral("SELECT * FROM [") + m_table + QStringLiteral("] WHERE [ID] = ") +
                                  QString::number(ID),
                              m_columns);
}

template <class Rec>
bool PriceRowStore<Rec>::SaveData(Rec &Row)
{
    // The statements are passed as functions because they must be built late: SaveNumbered puts
    // the new number into Row.ID first, by reference, and the insert then reads it from Row. With
    // 最終値 at 41, Row.ID becomes "42", the row is inserted with 42 and 42 is written back.
    return PriceRows::SaveNumbered(
        m_conn, Row.ID, [this](QString &id) { GetLastID(id); }, [this](const QString &id) { UpdateID(id); },
        [&] {
            PriceRows::AddColumns(PriceRows::Require(m_maker), Row, m_columns, false);
            return PriceRows::Require(m_maker).GetSqlForInsert();
        },
        [&] {
            // Here ID goes to the builder as the key and the other columns as data.
            PriceRows::AddColumns(PriceRows::Require(m_maker), Row, m_columns, true);
            return PriceRows::Require(m_maker).GetSqlForUpdate();
        });
}

template <class Rec>
void PriceRowStore<Rec>::UpdateID(const QString &strLastID)
{
    PriceRows::WriteLastId(m_conn, m_numbering, strLastID);
}

template <class Rec>
void PriceRowStore<Rec>::GetLastID(QString &LastID)
{
    // Only reads: until UpdateID stores the number, a second call gives the same one.
    LastID = PriceRows::NextId(m_conn, m_numbering);
}

template <class Rec>
void PriceRowStore<Rec>::DeleteData(const QString &ID)
{
    // The count of deleted rows is dropped, so an ID without a row passes silently.
    PriceRows::DeleteRow(m_conn, m_table, ID);
}

template <class Rec>
void PriceRowStore<Rec>::DeleteAllData()
{
    PriceRows::DeleteAll(m_conn, m_table);
}

template <class Rec>
void PriceRowStore<Rec>::SaveInit(Rec &Row)
{
    // The builder is filled inside the try as well, so a call before Prepare is raised in the same
    // form as a database error. As 採番 stays as it was, a caller that loads higher IDs has to
    // follow with UpdateID: with IDs loaded up to 500 and 最終値 still 41, SaveData would draw 42.
    try {
        PriceRows::AddColumns(PriceRows::Require(m_maker), Row, m_columns, false);
        PriceRows::Run(m_conn, PriceRows::Require(m_maker).GetSqlForInsert());
    } catch (const std::exception &e) {
        DataAccess::RaiseError(PriceRows::DescriptionOf(e), DataAccess::kNoSource);
    }
}

template <class Rec>
void PriceRowStore<Rec>::ColumnGroups(QList<Rec> &Rows, const PriceRows::Column<Rec> &column, const QString &where)
{
    const QString name = QString::fromUtf16(column.Name);
    // For a column 区分 this reads: SELECT [区分] , MAX([ID]) AS 項番 FROM the table, the condition,
    // GROUP BY [区分] ORDER BY [区分] ASC. Fields other than ID and the column's own stay as a new
    // record has them.
    PriceRows::GroupList(m_conn, Rows,
                         QStringLiteral("SELECT [") + name + QStringLiteral("] , MAX([ID]) AS 項番 FROM [") + m_table +
                             QStringLiteral("]"),
                         where, QStringLiteral(" GROUP BY [") + name + QStringLiteral("] "),
                         QStringLiteral(" ORDER BY [") + name + QStringLiteral("] ASC"),
                         [&](Rec &r, const Recordset &rs) {
                             r.ID = rs.Value(QStringLiteral("項番"));
                             r.*(column.Field) = rs.Value(name);
                         });
}

template <class Rec>
void PriceRowStore<Rec>::DistinctGroups(QList<Rec> &Rows, std::initializer_list<PriceRows::Column<Rec>> columns,
                                        const QString &where)
{
    QStringList names;
    QStringList ascending;
    // 区分 and 名称 give "[区分] , [名称]" for selecting and grouping, and "[区分] ASC , [名称] ASC" for the
    // order. At least one column is needed, or the statement has nothing to select.
    for (const PriceRows::Column<Rec> &c : columns) {
        names << QStringLiteral("[") + QString::fromUtf16(c.Name) + QStringLiteral("]");
        ascending << names.last() + QStringLiteral(" ASC");
    }
    const QString list = names.join(QStringLiteral(" , "));
    PriceRows::GroupList(
        m_conn, Rows,
        QStringLiteral("SELECT DISTINCTROW ") + list + QStringLiteral(" FROM [") + m_table + QStringLiteral("]"), where,
        QStringLiteral(" GROUP BY ") + list + QStringLiteral(" "),
        QStringLiteral(" ORDER BY ") + ascending.join(QStringLiteral(" , ")), [&](Rec &r, const Recordset &rs) {
            for (const PriceRows::Column<Rec> &c : columns)
                r.*(c.Field) = rs.Value(QString::fromUtf16(c.Name));
        });
}

// The template bodies are visible only here, so a further record type needs its own line or its
// manager will not link.
template class PriceRowStore<clsPriceAdd>;
template class PriceRowStore<clsPriceBase>;
template class PriceRowStore<clsPriceElmt>;
template class PriceRowStore<clsPriceItem>;
template class PriceRowStore<clsPriceParts>;
