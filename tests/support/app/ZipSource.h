// Postal-code source databases (ziplist.mdb) as the dictionary update receives them.
#pragma once

#include <QList>
#include <QString>

struct ZipSourceRow {
    QString zip, pref, city, town;
};

// The table of a sound source: 団体コード and the four columns the program reads.
QString ZipSourceTableSql();

// Makes the database file at path (and its folder), runs createSql when it is not empty and
// inserts the rows into 郵便番号簿 (団体コード '01101'). Answers the path.
QString MakeZipSource(const QString &path, const QString &createSql, const QList<ZipSourceRow> &rows);
