// Shared pieces of the price-archive, revision-file and pick-list tests.
#pragma once

#include "../PriceTestBase.h"

#include "prices/clsKDBManager.h"
#include "support/app/KakakuFixture.h"
#include "support/app/StoreChecks.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <ostream>

// The five price tables in the order of every copy.
inline const QStringList kPriceTables = {"価格種目", "価格基本", "価格加算", "価格要素", "価格部品"};

// The workshop's own rows (above 9000000) and the official row 9000000, in the working database.
inline const QString kOwnRowsSql =
    "INSERT INTO [価格種目] ([ID], [種目], [採型区分], [名称], [形式], [有効Flg]) VALUES"
    " (9000000, '境界', '境界', '境界', '境界', 0), (9000001, '自作義足', '自作', '自作', '自作', 0);"
    "INSERT INTO [価格部品] ([ID], [種目], [名称], [使用設定], [新価格], [有効Flg]) VALUES"
    " (9000002, '自作義足', '自作部品', 1, 1200, 0);";

class RevisionTest : public KakakuFixture<PriceTest> {
protected:
    // The values of the first column of a query on a connection, NULL as "<null>".
    static QStringList ColumnOf(Connection *conn, const QString &sql)
    {
        QStringList out;
        for (Recordset rs = conn->OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            out << (rs.Fields(0).IsNull() ? QStringLiteral("<null>") : rs.Value(0));
        return out;
    }
    static QStringList Ids(Connection *conn, const QString &table)
    {
        return ColumnOf(conn, "SELECT [ID] FROM [" + table + "] ORDER BY [ID]");
    }
    static QStringList ArchiveIds(const QString &file, const QString &table)
    {
        Connection c;
        c.Open(file);
        return Ids(&c, table);
    }
    // The five tables of a connection, as text.
    static QString AllTables(Connection *conn)
    {
        QString out;
        for (const QString &t : kPriceTables)
            out += t + ":\n" + TableRowsText(conn, t);
        return out;
    }
    static QString AllTables(const QString &file)
    {
        Connection c;
        c.Open(file);
        return AllTables(&c);
    }
    // The catalogue entries of the price tables and their indexes.
    QString PriceSchema() { return PriceSchema(Conn()); }
    static QString PriceSchema(Connection *conn)
    {
        return ColumnOf(conn, "SELECT [type] & ' ' & [name] & ' ' & [sql] FROM sqlite_master WHERE [tbl_name] IN"
                              " ('価格種目', '価格基本', '価格加算', '価格要素', '価格部品') ORDER BY [name]")
            .join("\n");
    }
};
