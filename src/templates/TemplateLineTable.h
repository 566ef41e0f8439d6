// The one design of the three template line stores (items, element lines, part lines): a table
// whose columns are the record's fields in declaration order, keyed by 製品ID and one or two
// numbers. Lines are read by the caller's condition and order, one line by its full key, all
// lines of a template replaced at once, and all lines of a template deleted.
#pragma once

#include "core/basDataAccess.h"
#include "core/clsSQLMaker.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

template <class Rec>
class TemplateLineTable {
public:
    struct Column {
        QString Name;
        QString Rec::*Field;
    };

    TemplateLineTable(QString table, std::vector<Column> columns, int keyCount)
        : m_table(std::move(table)), m_columns(std::move(columns)), m_keyCount(keyCount)
    {
    }

    void Prepare(Connection *conn)
    {
        m_conn = conn;
        m_sqlMaker = clsSQLMaker();
        m_sqlMaker.Prepare(conn, m_table);
    }

    void GetList(QList<Rec> &recs, const QString &where, const QString &order)
    {
        recs = QList<Rec>();
        const QString sql = QStringLiteral("SELECT * FROM [") + m_table + QStringLiteral("]")
            + DataAccess::WhereClause(where) + DataAccess::OrderBy(order);
        Recordset rs = DataAccess::Open(m_conn, sql);
        while (!rs.Eof()) {
            recs.append(ReadRow(rs));
            rs.MoveNext();
        }
    }

    // keys: 製品ID, then the key numbers. The numbers go in bare: the callers pass whole numbers.
    bool GetData(const QString &productId, const QList<int32_t> &numbers, Rec &rec)
    {
        rec = Rec();
        QString sql = QStringLiteral("SELECT * FROM [") + m_table + QStringLiteral("] WHERE [製品ID] = '")
            + EscapeSql(productId) + QStringLiteral("'");
        for (int i = 0; i < numbers.size(); ++i)
            sql += QStringLiteral(" AND [") + m_columns[i + 1].Name + QStringLiteral("] = ")
                + QString::number(numbers[i]);
        Recordset rs = DataAccess::Open(m_conn, sql);
        if (rs.Eof())
            return false;
        rec = ReadRow(rs);
        return true;
    }

    // Replaces every line of the first record's template; an empty list changes nothing.
    void SaveData(const QList<Rec> &recs)
    {
        DataAccess::Guarded([&] {
            const qsizetype count = recs.size();
            for (qsizetype i = 0; i < count; ++i) {
                const Rec &rec = recs.at(i);
                if (i == 0)
                    DeleteRows(rec.ProductId);
                m_sqlMaker.RemoveAll();
                for (const Column &c : m_columns)
                    m_sqlMaker.AddData(c.Name, rec.*(c.Field));
                DataAccess::Run(m_conn, m_sqlMaker.GetSqlForInsert());
            }
        }, DataAccess::kNoSource);
    }

    // Rewrites the given columns of the one line with the record's key.
    void SaveData2(const Rec &rec, const QStringList &priceColumns)
    {
        DataAccess::Guarded([&] {
            m_sqlMaker.RemoveAll();
            for (int i = 0; i <= m_keyCount; ++i)
                m_sqlMaker.AddKey(m_columns[i].Name, rec.*(m_columns[i].Field));
            for (const Column &c : m_columns)
                if (priceColumns.contains(c.Name))
                    m_sqlMaker.AddData(c.Name, rec.*(c.Field));
            DataAccess::Run(m_conn, m_sqlMaker.GetSqlForUpdate());
        }, DataAccess::kNoSource);
    }

    void DeleteData(const QString &productId)
    {
        DataAccess::Guarded([&] { DeleteRows(productId); }, DataAccess::kNoSource);
    }

private:
    void DeleteRows(const QString &productId)
    {
        m_sqlMaker.RemoveAll();
        m_sqlMaker.AddKey(QStringLiteral("製品ID"), productId);
        DataAccess::Run(m_conn, m_sqlMaker.GetSqlForDelete());
    }

    Rec ReadRow(const Recordset &rs) const
    {
        Rec r;
        for (const Column &c : m_columns)
            r.*(c.Field) = rs.Value(c.Name);
        return r;
    }

    QString m_table;
    std::vector<Column> m_columns; // in table order; the first 1 + keyCount are the key
    int m_keyCount;                // key numbers after 製品ID
    Connection *m_conn = nullptr;
    clsSQLMaker m_sqlMaker;
};
