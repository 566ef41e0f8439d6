/*
 * Builds a small postal-code database for tests: one function supplies the table's SQL, the other
 * creates the file, runs the SQL it is given and fills the table.
 */
#include "support/app/ZipSource.h"

#include "core/basCommon.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>

QString ZipSourceTableSql()
{
    return QStringLiteral("CREATE TABLE [郵便番号簿] ([団体コード] TEXT(5), [郵便番号] TEXT(7), "
                          "[都道府県名] TEXT(10), [市区町村名] TEXT(50), [町域名] TEXT(100))");
}

QString MakeZipSource(const QString &path, const QString &createSql, const QList<ZipSourceRow> &rows)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Connection::CreateDatabase(path);
    Connection src;
    src.Open(path);
    if (!createSql.isEmpty())
        src.Execute(createSql);
    // Rows need createSql to have made 郵便番号簿 with these five columns; an empty createSql goes with
    // an empty list.
    if (!rows.isEmpty()) {
        src.BeginTrans();
        // The four-argument arg() fills all places in one pass, so a "%1" inside a town name stays
        // text.
        for (const ZipSourceRow &r : rows)
            src.Execute(QStringLiteral(
                            "INSERT INTO [郵便番号簿] ([団体コード], [郵便番号], [都道府県名], [市区町村名], [町域名]) "
                            "VALUES ('01101', '%1', '%2', '%3', '%4')")
                            .arg(EscapeSql(r.zip), EscapeSql(r.pref), EscapeSql(r.city), EscapeSql(r.town)));
        src.CommitTrans();
    }
    src.Close();
    return path;
}
