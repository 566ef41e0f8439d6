// The one design of the stores that keep the child rows of a parent record: the items, element
// lines and part lines of the template estimates (parent key 製品ID) and of the customer
// estimates (見積ID), and the claims of a customer estimate. The table's columns are the
// record's fields in declaration order, keyed by the parent's key column and one or two numbers.
// Rows are read by the caller's condition and order, one row by its full key, all rows of a
// parent replaced at once, and all rows of a parent deleted. Nothing here opens a transaction:
// the callers bracket their writes.
#pragma once

#include "core/basDataAccess.h"
#include "core/clsSQLMaker.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <type_traits>
#include <vector>

template <class Rec>
class ChildRowTable {
public:
    struct Column {
        QString Name;
        QString Rec::*Field;
    };

    // columns: in table order, the parent key first, then the keyCount key numbers.
    // positionColumn: the index of a column that a save fills with the record's position in the
    // list (1, 2, ...) instead of its field; -1 when every column comes from its field.
    ChildRowTable(QString table, std::vector<Column> columns, int keyCount, int positionColumn = -1)
        : m_table(std::move(table)), m_columns(std::move(columns)), m_keyCount(keyCount),
          m_positionColumn(positionColumn)
    {}

    void Prepare(Connection *conn)
    {
        m_conn = conn;
        m_sqlMaker = clsSQLMaker();
        m_sqlMaker.Prepare(conn, m_table);
    }

    // The rows that meet where (all when blank), ORDER BY order (required). Database errors
    // pass unchanged; the list is then a new, empty one. With only, just those columns are read
    // and the other fields stay empty (a list of many rows that needs a few of them).
    void GetList(QList<Rec> &recs, const QString &where, const QString &order, const QStringList &only = {})
    {
        recs = QList<Rec>();
        if (!only.isEmpty()) {
            // The columns asked for of a long list: read row by row, no record set kept.
            Cursor rows = Read(where, order, only);
            Rec r;
            while (rows.Next(r))
                recs.append(r);
            return;
        }
        Recordset rs = DataAccess::Open(m_conn, SelectText(where, order, only));
        const std::vector<int> at = Positions(rs, only);
        while (!rs.Eof()) {
            recs.append(ReadRow(rs, at));
            rs.MoveNext();
        }
    }

    // The rows that meet where (all when blank), ORDER BY order, with the columns of only (not
    // empty), read one at a time: Next fills the record given with the next row, false after the
    // last. A parent key equal to the one the record held keeps its text (the rows of one parent
    // in a row share it). NextKey moves to the next row and fills the parent key alone (when
    // read), ReadRest the rest of that row (Read one field of it): a caller that passes over rows
    // by their parent does not read them.
    class Cursor {
    public:
        bool Next(Rec &r)
        {
            if (!NextKey(r))
                return false;
            ReadRest(r);
            return true;
        }
        bool NextKey(Rec &r)
        {
            if (!m_rows.Next())
                return false;
            QString Rec::*key = m_table->m_columns[0].Field;
            if (m_at[0] >= 0)
                r.*key = m_rows.Value(m_at[0], r.*key);
            return true;
        }
        void ReadRest(Rec &r) const
        {
            for (size_t c = 1; c < m_table->m_columns.size(); ++c)
                if (m_at[c] >= 0)
                    r.*(m_table->m_columns[c].Field) = m_rows.Value(m_at[c]);
        }
        // Fills one field of that row, when its column is read (a caller that needs some fields
        // of a row reads only those).
        void Read(Rec &r, QString Rec::*field) const
        {
            for (size_t c = 1; c < m_table->m_columns.size(); ++c)
                if (m_table->m_columns[c].Field == field && m_at[c] >= 0)
                    r.*field = m_rows.Value(m_at[c]);
        }
        // Feeds every column of that row, as stored, to a fingerprint (RowReader::AddRowTo).
        void AddRowTo(RowPrint::Row &row) const { m_rows.AddRowTo(row); }
        // The whole number the column of one field holds in that row, without its text (a
        // caller that reads an amount as a number makes no text of it); none where the column
        // holds anything else or is not read.
        std::optional<int64_t> Integer(QString Rec::*field) const
        {
            for (size_t c = 1; c < m_table->m_columns.size(); ++c)
                if (m_table->m_columns[c].Field == field && m_at[c] >= 0)
                    return m_rows.StoredInteger(m_at[c]);
            return std::nullopt;
        }

    private:
        friend class ChildRowTable;
        Cursor(const ChildRowTable *table, RowReader rows, const QStringList &only)
            : m_table(table), m_rows(std::move(rows)), m_at(table->Positions(m_rows, only))
        {}
        const ChildRowTable *m_table;
        RowReader m_rows;
        std::vector<int> m_at;
    };
    Cursor Read(const QString &where, const QString &order, const QStringList &only) const
    {
        return Cursor(this, DataAccess::OpenRows(m_conn, SelectText(where, order, only)), only);
    }

    // The row of the parent key and the key numbers; false (and an empty record) when none. The
    // parent key is escaped; the numbers go in bare.
    bool GetData(const QString &parentKey, const QList<int32_t> &numbers, Rec &rec)
    {
        rec = Rec();
        QString sql = QStringLiteral("SELECT * FROM [") + m_table + QStringLiteral("] WHERE [") + m_columns[0].Name +
                      QStringLiteral("] = '") + EscapeSql(parentKey) + QStringLiteral("'");
        for (int i = 0; i < numbers.size(); ++i)
            sql +=
                QStringLiteral(" AND [") + m_columns[i + 1].Name + QStringLiteral("] = ") + QString::number(numbers[i]);
        Recordset rs = DataAccess::Open(m_conn, sql);
        if (rs.Eof())
            return false;
        rec = ReadRow(rs, Positions(rs));
        return true;
    }

    // Replaces every row of the first record's parent by the records, in list order; an empty
    // list changes nothing. Failures are raised as error 0x80040201 without a source.
    void SaveData(const QList<Rec> &recs)
    {
        DataAccess::Guarded(
            [&] {
                if (recs.isEmpty())
                    return;
                DeleteRows(recs.first().*(m_columns[0].Field));
                InsertRows(recs);
            },
            DataAccess::kNoSource);
    }

    // Replaces every row of the parent by the records, in list order: an empty list leaves the
    // parent none (a parent saved whole keeps no row of a kind it no longer has). A record of
    // another parent is refused before anything is written. Failures are raised as error
    // 0x80040201 without a source.
    void SaveData(const QString &parentKey, const QList<Rec> &recs)
    {
        DataAccess::Guarded(
            [&] {
                for (const Rec &rec : recs)
                    if (rec.*(m_columns[0].Field) != parentKey)
                        DataAccess::RaiseError(m_columns[0].Name + QStringLiteral(" ") + rec.*(m_columns[0].Field) +
                                               QStringLiteral(" の行は ") + parentKey +
                                               QStringLiteral(" の行として保存できません。"));
                DeleteRows(parentKey);
                InsertRows(recs);
            },
            DataAccess::kNoSource);
    }

    // Rewrites the given columns of the one row with the record's key.
    void SaveData2(const Rec &rec, const QStringList &valueColumns)
    {
        DataAccess::Guarded(
            [&] {
                m_sqlMaker.RemoveAll();
                for (int i = 0; i <= m_keyCount; ++i)
                    m_sqlMaker.AddKey(m_columns[i].Name, rec.*(m_columns[i].Field));
                for (const Column &c : m_columns)
                    if (valueColumns.contains(c.Name))
                        m_sqlMaker.AddData(c.Name, rec.*(c.Field));
                DataAccess::Run(m_conn, m_sqlMaker.GetSqlForUpdate());
            },
            DataAccess::kNoSource);
    }

    // Deletes every row of the parent (an empty key matches no row).
    void DeleteData(const QString &parentKey)
    {
        DataAccess::Guarded([&] { DeleteRows(parentKey); }, DataAccess::kNoSource);
    }

    // The connection and the builder bound to the table, for the writes a store adds of its own.
    Connection *Conn() const { return m_conn; }
    clsSQLMaker &SqlMaker() { return m_sqlMaker; }

private:
    void InsertRows(const QList<Rec> &recs)
    {
        const qsizetype count = recs.size();
        for (qsizetype i = 0; i < count; ++i) {
            const Rec &rec = recs.at(i);
            m_sqlMaker.RemoveAll();
            for (int c = 0; c < int(m_columns.size()); ++c)
                m_sqlMaker.AddData(m_columns[c].Name,
                                   c == m_positionColumn ? QString::number(i + 1) : rec.*(m_columns[c].Field));
            DataAccess::Run(m_conn, m_sqlMaker.GetSqlForInsert());
        }
    }

    void DeleteRows(const QString &parentKey)
    {
        m_sqlMaker.RemoveAll();
        m_sqlMaker.AddKey(m_columns[0].Name, parentKey);
        DataAccess::Run(m_conn, m_sqlMaker.GetSqlForDelete());
    }

    // Where the record's columns stand in the query's rows, found once per query (a column the
    // rows lack raises the record set's "not found"); -1 for a column not among only.
    template <class Rows>
    std::vector<int> Positions(const Rows &rs, const QStringList &only = {}) const
    {
        std::vector<int> at;
        at.reserve(m_columns.size());
        for (const Column &c : m_columns) {
            if (!only.isEmpty() && !only.contains(c.Name)) {
                at.push_back(-1);
                continue;
            }
            const int i = rs.FieldIndex(c.Name);
            if constexpr (std::is_same_v<Rows, Recordset>) {
                if (i < 0)
                    rs.Fields(c.Name); // raises "not found"
            }
            at.push_back(i);
        }
        return at;
    }

    // The SELECT of the rows that meet where in order: the columns of only, all when empty.
    QString SelectText(const QString &where, const QString &order, const QStringList &only) const
    {
        QStringList read;
        for (const Column &c : m_columns)
            if (only.contains(c.Name))
                read << QStringLiteral("[") + c.Name + QStringLiteral("]");
        const QString columns = only.isEmpty() ? QStringLiteral("*") : read.join(QLatin1Char(','));
        return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [") + m_table + QStringLiteral("]") +
               DataAccess::WhereClause(where) + DataAccess::OrderBy(order);
    }

    template <class Rows>
    Rec ReadRow(const Rows &rs, const std::vector<int> &at) const
    {
        Rec r;
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (at[c] >= 0)
                r.*(m_columns[c].Field) = rs.Value(at[c]);
        return r;
    }

    QString m_table;
    std::vector<Column> m_columns; // in table order; the first 1 + keyCount are the key
    int m_keyCount;                // key numbers after the parent key
    int m_positionColumn;          // written as the position in the list; -1: none
    Connection *m_conn = nullptr;
    clsSQLMaker m_sqlMaker;
};
