// The postal-code dictionary (table 郵便番号簿): postal codes looked up by code or by address,
// and the whole dictionary replaced from a source database file (ziplist.mdb). The class writes
// its statements itself (no SQL builder) and writes no single rows.
#pragma once

#include "masters/clsZip.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class Connection;

class clsZipManager {
public:
    // Keeps the connection.
    void Prepare(Connection *Conn);
    // The number of rows of the dictionary.
    int32_t GetCount();
    // Whether the dictionary holds no row. The first time it finds the dictionary empty, it says
    // so (message 902) and where to load it; later look-ups go on quietly.
    bool NoticeIfEmpty();
    // A new list of the selected rows, " ORDER BY " the order text as given (required).
    void GetList(QList<clsZip> &Zips, const QString &WhereString = QString(), const QString &OrderString = QString());
    // The first row whose code equals ZipNo and whose prefecture, city and town contain the
    // given texts (each condition only when its text is non-empty; none: the first row). The
    // record is replaced (empty when false).
    bool GetZipData(const QString &ZipNo, const QString &PrefNm, const QString &CityNm, const QString &TownNm,
                    clsZip &Zip);
    // The postal codes (郵便番号, 都道府県名, 市区町村名, 町域名 AS 住所) whose city followed by
    // town begins with the longest possible beginning of the address, within the prefecture
    // when one is given. The typed texts match literally (quotes, %, _ and [ included). When
    // even the bare beginning finds nothing, message 902 is shown and an empty set returned.
    Recordset GetSelectListFromAddr(const QString &PrefNm, const QString &Address, const QString &OrderString);
    // The pick list (same columns) of the caller's condition, ordered by the order text
    // (required); the set may be empty. The editors' condition "[郵便番号] LIKE '<code>%'"
    // seeks in the code index.
    Recordset GetSelectListFromZip(const QString &WhereString, const QString &OrderString);
    // Replaces the dictionary by the table 郵便番号簿 of the source database file and rebuilds
    // its indexes, as one unit inside the caller's transaction (a level of its own): when the
    // source is missing or unusable, the error reaches the caller and the old dictionary is
    // left as it was.
    void ImportCsv(const QString &FilePath);
    // Replaces the dictionary by the rows of the postal service's national list (KEN_ALL.CSV,
    // see basZipCsv.h), in the same way and with the same indexes as ImportCsv: the file is read
    // through and checked line by line before the old dictionary is touched, then read again into
    // the new one, one unit inside the caller's transaction; no more than a line and a batch of
    // rows is held at a time. progress, when given, is told how far the import has come, in per
    // mille. Returns the number of rows of the new dictionary.
    long ImportPostalList(const QString &FilePath, const std::function<void(int)> &progress = {});
    // Whether the file can serve as the source of ImportCsv: a database file whose table
    // 郵便番号簿 has the columns 郵便番号, 都道府県名, 市区町村名 and 町域名 and at least one row.
    // The file is only read. Any failure to read it answers false.
    static bool IsZipSource(const QString &FilePath);

private:
    // The indexes every import builds.
    void CreateIndexes();

    Connection *m_conn = nullptr;
    bool m_toldEmpty = false;
};
