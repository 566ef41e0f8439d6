#include "masters/clsZipManager.h"

#include "masters/basZipCsv.h"

#include "core/basDataAccess.h"
#include "core/basMessage.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

const QString kTable = QStringLiteral("郵便番号簿");

clsZip FillZip(const Recordset &rs)
{
    clsZip z;
    z.Zip7 = rs.Value(QStringLiteral("郵便番号"));
    z.PrefNm = rs.Value(QStringLiteral("都道府県名"));
    z.CityNm = rs.Value(QStringLiteral("市区町村名"));
    z.TownNm = rs.Value(QStringLiteral("町域名"));
    return z;
}

// The columns of the pick lists.
QString PickSelect()
{
    return QStringLiteral("SELECT ") + QStringLiteral("   [郵便番号] ,") + QStringLiteral("   [都道府県名] , ") +
           QStringLiteral("   [市区町村名] ,") + QStringLiteral("   [町域名] AS 住所 ") + QStringLiteral("FROM ") +
           QStringLiteral("   [郵便番号簿] ");
}

// The text the address search compares: the city followed by the town.
const QString kAddrExpr = QStringLiteral("([市区町村名] & [町域名])");
// The same text written with SQLite's own functions, as the two address indexes are built on it
// (so that every SQLite tool can maintain them): the range conditions that seek in them use it.
const QString kAddrIndexExpr = QStringLiteral("ifnull([市区町村名] || ifnull([町域名], ''), [町域名])");

// A range of texts of the column expression that holds every text beginning with the prefix
// as LIKE matches it (ASCII letters without regard to case). Added beside a prefix LIKE, it lets
// the database seek in an index instead of reading the whole dictionary; the rows found are the
// same.
QString PrefixRange(const QString &column, const QString &prefix)
{
    QString lo = prefix;
    QString hi = prefix;
    for (int i = 0; i < prefix.size(); ++i) {
        const char16_t c = prefix.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            lo[i] = QChar(c - 32);
        else if (c >= u'A' && c <= u'Z')
            hi[i] = QChar(c + 32);
    }
    hi += QChar(0xDBFF); // U+10FFFF, above every character of a real address
    hi += QChar(0xDFFF);
    return QStringLiteral(" AND ") + column + QStringLiteral(" >= '") + EscapeSql(lo) + QStringLiteral("' AND ") +
           column + QStringLiteral(" < '") + EscapeSql(hi) + QStringLiteral("'");
}

// The editors' pick list by a typed code: "[郵便番号] LIKE '<code>%'" with a plain prefix.
QString CodePrefixOf(const QString &where)
{
    static const QRegularExpression re(QStringLiteral("^\\[郵便番号\\] LIKE '([^'%_\\[]+)%'$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(where);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The indexes of the dictionary: the five of every import, and the two of the address search
// (on the city followed by the town, as the search's comparisons compute it).
const char *const kIndexes[] = {
    "CREATE INDEX IDX_ZIPNO ON 郵便番号簿 (郵便番号)",
    "CREATE INDEX IDX_PREF  ON 郵便番号簿 (都道府県名)",
    "CREATE INDEX IDX_CITY  ON 郵便番号簿 (市区町村名)",
    "CREATE INDEX IDX_TOWN  ON 郵便番号簿 (町域名)",
    "CREATE INDEX IDX_ALL   ON 郵便番号簿 (都道府県名,市区町村名,町域名)",
};
const char *const kAddressIndexes =
    "CREATE INDEX IDX_ADDR ON \"郵便番号簿\" (ifnull(\"市区町村名\" || ifnull(\"町域名\", ''), \"町域名\"));\n"
    "CREATE INDEX IDX_PREF_ADDR ON \"郵便番号簿\" (\"都道府県名\", ifnull(\"市区町村名\" || ifnull(\"町域名\", ''), "
    "\"町域名\"));";

} // namespace

void clsZipManager::Prepare(Connection *Conn) { m_conn = Conn; }

int32_t clsZipManager::GetCount()
{
    Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT count(*) AS CNT FROM [郵便番号簿] ;"));
    if (rs.Eof())
        return 0;
    return rs.Value(QStringLiteral("CNT")).toInt();
}

bool clsZipManager::NoticeIfEmpty()
{
    Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT TOP 1 [郵便番号] FROM [郵便番号簿] ;"));
    if (!rs.Eof())
        return false;
    if (!m_toldEmpty) {
        m_toldEmpty = true;
        ShowMsg(902, QStringLiteral("郵便番号辞書にデータがありません。\n"
                                    "システム管理の「郵便番号簿改訂」で、日本郵便の郵便番号データ"
                                    "（全国一括の KEN_ALL.CSV）を取り込んでください。"));
    }
    return true;
}

void clsZipManager::GetList(QList<clsZip> &Zips, const QString &WhereString, const QString &OrderString)
{
    Zips = QList<clsZip>();
    const QString sql = QStringLiteral("SELECT * FROM [郵便番号簿]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString) + QStringLiteral(" ;");
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        Zips.append(FillZip(rs));
}

bool clsZipManager::GetZipData(const QString &ZipNo, const QString &PrefNm, const QString &CityNm,
                               const QString &TownNm, clsZip &Zip)
{
    Zip = clsZip();
    QStringList conds;
    if (!ZipNo.isEmpty())
        conds << QStringLiteral("[郵便番号] = '") + EscapeSql(ZipNo) + QStringLiteral("'");
    if (!PrefNm.isEmpty())
        conds << QStringLiteral("[都道府県名] LIKE '%") + EscapeSql(PrefNm) + QStringLiteral("%'");
    if (!CityNm.isEmpty())
        conds << QStringLiteral("[市区町村名] LIKE '%") + EscapeSql(CityNm) + QStringLiteral("%'");
    if (!TownNm.isEmpty())
        conds << QStringLiteral("[町域名] LIKE '%") + EscapeSql(TownNm) + QStringLiteral("%'");
    QString sql = QStringLiteral("SELECT * FROM [郵便番号簿] ");
    if (!conds.isEmpty())
        sql += QStringLiteral("WHERE ") + conds.join(QStringLiteral(" and "));
    sql += QStringLiteral(";");
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    Zip = FillZip(rs);
    return true;
}

Recordset clsZipManager::GetSelectListFromAddr(const QString &PrefNm, const QString &Address,
                                               const QString &OrderString)
{
    const QString pref = RTrim(EscapeSql(PrefNm));
    // The typed address is cut first and escaped afterwards, so a cut never splits an escape.
    const QString address = RTrim(Address);
    const QString order = RTrim(OrderString);
    Recordset rs;
    for (int n = 0;; ++n) {
        QString cond;
        if (!pref.isEmpty())
            cond = QStringLiteral("[都道府県名] = '") + pref + QStringLiteral("'");
        if (n > address.size()) {
            ShowMsg(902, QStringLiteral("該当する郵便番号情報は登録されていません。"));
            return rs;
        }
        if (!cond.isEmpty())
            cond += QStringLiteral(" AND ");
        const QString prefix = address.left(address.size() - n);
        cond += kAddrExpr + QStringLiteral(" LIKE '") + EscapeSql(prefix, true) + QStringLiteral("%'");
        if (!prefix.isEmpty())
            cond += PrefixRange(kAddrIndexExpr, prefix);
        const QString sql = PickSelect() + QStringLiteral(" WHERE ") + cond + QStringLiteral(" ORDER BY ") + order +
                            QStringLiteral(";");
        rs = DataAccess::Open(m_conn, sql);
        if (!rs.Eof())
            return rs;
    }
}

Recordset clsZipManager::GetSelectListFromZip(const QString &WhereString, const QString &OrderString)
{
    QString where = DataAccess::WhereClause(WhereString);
    const QString codePrefix = CodePrefixOf(RTrim(WhereString));
    if (!codePrefix.isEmpty())
        where += PrefixRange(QStringLiteral("[郵便番号]"), codePrefix);
    const QString sql = PickSelect() + where + DataAccess::OrderBy(OrderString) + QStringLiteral(";");
    return DataAccess::Open(m_conn, sql);
}

void clsZipManager::CreateIndexes()
{
    for (const char *sql : kIndexes)
        DataAccess::Run(m_conn, QString::fromUtf8(sql));
    const QString addressIndexes = QString::fromUtf8(kAddressIndexes);
    WriteSqlLog(addressIndexes);
    m_conn->ExecuteScript(addressIndexes);
}

void clsZipManager::ImportCsv(const QString &FilePath)
{
    // One level of its own inside the caller's transaction: the drop, the copy and the indexes
    // stand or fall together.
    DataAccess::InTransaction(m_conn, [&] {
        if (m_conn->TableExists(kTable))
            DataAccess::Run(m_conn, QStringLiteral("DROP TABLE [郵便番号簿]"));
        // The source file is named as a quoted literal, so no character of its path can change
        // the statement.
        DataAccess::Run(m_conn, QStringLiteral("SELECT * INTO [郵便番号簿] FROM [郵便番号簿] IN '") +
                                    EscapeSql(FilePath) + QStringLiteral("'"));
        CreateIndexes();
    });
}

long clsZipManager::ImportPostalList(const QString &FilePath, const std::function<void(int)> &progress)
{
    // Per mille of the whole import: reading the file through to check it is the first half,
    // reading it again to store it the second.
    auto tell = [&progress](int pass, qint64 read, qint64 size) {
        if (progress && size > 0)
            progress(static_cast<int>((pass * size + std::min(read, size)) * 500 / size));
    };
    // The whole file is checked before the old dictionary is touched: a bad line anywhere refuses
    // it, and nothing has changed.
    ZipCsv::ReadRows(
        FilePath, [](const clsZip &) {}, [&](qint64 read, qint64 size) { tell(0, read, size); });

    const QStringList columns = {QStringLiteral("郵便番号"), QStringLiteral("都道府県名"), QStringLiteral("市区町村名"),
                                 QStringLiteral("町域名")};
    constexpr qsizetype kBatch = 4096;
    QList<QStringList> batch;
    batch.reserve(kBatch);
    long count = 0;
    DataAccess::InTransaction(m_conn, [&] {
        if (m_conn->TableExists(kTable))
            DataAccess::Run(m_conn, QStringLiteral("DROP TABLE [郵便番号簿]"));
        DataAccess::Run(m_conn,
                        QStringLiteral("CREATE TABLE [郵便番号簿] ([郵便番号] VARCHAR(7), [都道府県名] VARCHAR(10), "
                                       "[市区町村名] VARCHAR(50), [町域名] VARCHAR(100))"));
        auto flush = [&] {
            m_conn->InsertRows(kTable, columns, batch);
            batch.clear();
        };
        // An empty part is stored as NULL, as the dictionary's source database holds it.
        auto value = [](const QString &s) { return s.isEmpty() ? QString() : s; };
        ZipCsv::ReadRows(
            FilePath,
            [&](const clsZip &z) {
                batch.append({z.Zip7, value(z.PrefNm), value(z.CityNm), value(z.TownNm)});
                if (batch.size() >= kBatch)
                    flush();
            },
            [&](qint64 read, qint64 size) { tell(1, read, size); });
        flush();
        // Rows that say the same (code, prefecture, city, town) are kept once, the first of them.
        m_conn->ExecuteScript(QStringLiteral(
            "DELETE FROM [郵便番号簿] WHERE rowid NOT IN "
            "(SELECT MIN(rowid) FROM [郵便番号簿] GROUP BY [郵便番号], [都道府県名], [市区町村名], [町域名]);"));
        CreateIndexes();
        count = GetCount();
    });
    return count;
}

bool clsZipManager::IsZipSource(const QString &FilePath)
{
    try {
        Connection src;
        src.OpenReadOnly(FilePath);
        QStringList columns;
        for (const ColumnInfo &c : src.Columns(kTable))
            columns << c.Name;
        for (const char *need : {"郵便番号", "都道府県名", "市区町村名", "町域名"})
            if (!columns.contains(QString::fromUtf8(need)))
                return false;
        // A truncated file fails to open; counting walks the pages of the table.
        Recordset rs = src.OpenRecordset(QStringLiteral("SELECT count(*) AS CNT FROM [郵便番号簿] ;"));
        return !rs.Eof() && rs.Value(QStringLiteral("CNT")).toLongLong() > 0;
    } catch (const AppError &) {
        return false;
    }
}
