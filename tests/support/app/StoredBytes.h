// The bytes a table holds, read and written past the program's own connection: rows as an older
// database holds them (texts whose bytes are no UTF-8, dates with a time of day) and what a save
// left of them, compared byte for byte ("unchanged" means the bytes read, not the form shown).
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace StoredBytes {

struct Column {
    QString Name, Type;
    bool Key = false;
    bool NotNull = false;
};

inline QList<Column> ColumnsOf(sqlite3 *h, const QString &table)
{
    QList<Column> columns;
    sqlite3_stmt *s = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
    sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        columns.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))),
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 2))).toUpper(),
                        sqlite3_column_int(s, 5) > 0, sqlite3_column_int(s, 3) != 0});
    sqlite3_finalize(s);
    return columns;
}

inline sqlite3 *OpenRaw(const QString &dbFile)
{
    sqlite3 *h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(dbFile).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(h, 5000);
    return h;
}

// Every row of table, each column as "name=hex bytes" (NULL as "name=<null>"), but the columns
// skip names, in the order of all columns.
inline QStringList Rows(const QString &dbFile, const QString &table, const QStringList &skip = {})
{
    sqlite3 *h = OpenRaw(dbFile);
    const QList<Column> columns = ColumnsOf(h, table);
    QStringList names;
    for (const Column &c : columns)
        names << QStringLiteral("\"%1\"").arg(c.Name);
    QStringList rows;
    sqlite3_stmt *s = nullptr;
    const QByteArray sql = QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %1").arg(names.join(u','), table).toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c) {
            if (skip.contains(columns[c].Name))
                continue;
            const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
            cells << columns[c].Name + u'=' +
                         (sqlite3_column_type(s, c) == SQLITE_NULL ? QStringLiteral("<null>")
                                                                   : QString::fromLatin1(bytes.toHex(' ')));
        }
        rows << cells.join(u';');
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(h);
    return rows;
}

// The cells of rows after that differ from those of before ("table row n: name=hex → hex"), for a
// failure that names what changed.
inline QStringList Changed(const QString &table, const QStringList &before, const QStringList &after)
{
    QStringList changed;
    if (before.size() != after.size())
        changed << QStringLiteral("%1: %2 rows became %3").arg(table).arg(before.size()).arg(after.size());
    for (int r = 0; r < std::min(before.size(), after.size()); ++r) {
        const QStringList was = before[r].split(u';'), now = after[r].split(u';');
        for (int c = 0; c < std::min(was.size(), now.size()); ++c)
            if (was[c] != now[c])
                changed
                    << QStringLiteral("%1 row %2: %3 → %4").arg(table).arg(r + 1).arg(was[c], now[c].section(u'=', 1));
    }
    return changed;
}

// Makes every stored value of table's rows (where is an SQLite condition, "" for all) as an older
// database may hold it: each text column's text (not a NULL one) gets bytes that are no UTF-8 (a
// stray FF and a surrogate half ED B0 80 in turn, column by column), each date column's date a
// time of day. Keys, the columns whose names end in "ID" or "No" (numbers that tie rows together)
// and the columns keep names stay as they are.
inline void MakeOdd(const QString &dbFile, const QString &table, const QString &where = QString(),
                    const QStringList &keep = {})
{
    sqlite3 *h = OpenRaw(dbFile);
    QStringList sets;
    int n = 0;
    for (const Column &c : ColumnsOf(h, table)) {
        if (c.Key || c.Name.endsWith(QStringLiteral("ID")) || c.Name.endsWith(QStringLiteral("No")) ||
            keep.contains(c.Name))
            continue;
        const QString q = QStringLiteral("\"%1\"").arg(c.Name);
        if (c.Type.contains(QStringLiteral("CHAR")) || c.Type.contains(QStringLiteral("TEXT")))
            sets << QStringLiteral("%1 = CAST(%1 || X'%2' AS TEXT)").arg(q, n++ % 2 ? "EDB080" : "FF");
        else if (c.Type.contains(QStringLiteral("DATE")))
            sets << QStringLiteral("%1 = CASE WHEN length(%1) = 10 THEN %1 || ' 10:30:00' ELSE %1 END").arg(q);
    }
    if (!sets.isEmpty()) {
        const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET %2%3")
                                   .arg(table, sets.join(u','), where.isEmpty() ? QString() : " WHERE " + where)
                                   .toUtf8();
        char *err = nullptr;
        EXPECT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close_v2(h);
}

// Runs statements past the program's connection (a test's plants: a form of its own in a text
// column, "10.0" where a box shows 10).
inline void Exec(const QString &dbFile, const QString &sql)
{
    sqlite3 *h = OpenRaw(dbFile);
    char *err = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "") << " in " << sql.toStdString();
    sqlite3_free(err);
    sqlite3_close_v2(h);
}

// Makes NULL every column of table's rows (where as MakeOdd's) that may hold one: all but the
// keys, the columns declared NOT NULL and the columns keep names. An older database's row that
// never had those values.
inline void MakeNull(const QString &dbFile, const QString &table, const QString &where = QString(),
                     const QStringList &keep = {})
{
    sqlite3 *h = OpenRaw(dbFile);
    QStringList sets;
    for (const Column &c : ColumnsOf(h, table))
        if (!c.Key && !c.NotNull && !keep.contains(c.Name))
            sets << QStringLiteral("\"%1\" = NULL").arg(c.Name);
    sqlite3_close_v2(h);
    if (!sets.isEmpty())
        Exec(dbFile, QStringLiteral("UPDATE \"%1\" SET %2%3")
                         .arg(table, sets.join(u','), where.isEmpty() ? QString() : " WHERE " + where));
}

// The rows of each of tables (Rows), one list a table, in the order of tables.
inline QList<QStringList> RowsOfTables(const QString &dbFile, const QStringList &tables, const QStringList &skip = {})
{
    QList<QStringList> rows;
    for (const QString &t : tables)
        rows << Rows(dbFile, t, skip);
    return rows;
}

// MakeOdd over every row of each of tables.
inline void MakeOddTables(const QString &dbFile, const QStringList &tables, const QStringList &keep = {})
{
    for (const QString &t : tables)
        MakeOdd(dbFile, t, QString(), keep);
}

} // namespace StoredBytes
