/*
 * Stores pairs of prefecture and city and lists them singly or grouped by either side. AutoSave
 * hands the typed texts to SaveData, which asks CheckExistData for the pair and then inserts it or
 * updates the stored row. Prepare must run first, since it supplies the connection and creates the
 * builder that SaveData and AutoSave use.
 */
#include "masters/clsPrefectureManager.h"

#include "core/clsSQLMaker.h"
#include "masters/MasterRowHelpers.h"

clsPrefectureManager::clsPrefectureManager() = default;
clsPrefectureManager::~clsPrefectureManager() = default;

void clsPrefectureManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("都道府県"));
}

void clsPrefectureManager::GetList(QList<clsPrefecture> &Prefs, const QString &WhereString, const QString &OrderString,
                                   int16_t OrderType)
{
    Prefs = QList<clsPrefecture>();
    const QString order = RTrim(OrderString);
    QString sql = QStringLiteral("SELECT * FROM [都道府県]") + DataAccess::WhereClause(WhereString);
    // Without an order text, or with an OrderType other than 1 and 2, the engine decides the
    // order.
    if (!order.isEmpty()) {
        if (OrderType == 1)
            sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" DESC ;");
        else if (OrderType == 2)
            sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" ASC ;");
    }
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext()) {
        clsPrefecture p;
        p.PrefNo = rs.Value(QStringLiteral("管理No"));
        p.Pref = rs.Value(QStringLiteral("都道府県"));
        p.City = rs.Value(QStringLiteral("市区郡"));
        p.Seq = rs.Value(QStringLiteral("順番"));
        Prefs.append(p);
    }
}

// Gives one entry per different value of the column, the latest registered first. The two MAX
// values are taken separately: if rows 3 and 7 share a prefecture and row 3 has the later 順番, the
// entry carries 7 but is placed by row 3. The column name goes into the SQL unchanged, so callers
// pass fixed names.
void clsPrefectureManager::GroupList(QList<clsPrefecture> &Prefs, const QString &column, const QString &WhereString,
                                     bool city)
{
    Prefs = QList<clsPrefecture>();
    const QString sql = QStringLiteral("SELECT [") + column +
                        QStringLiteral("] , MAX([管理No]) AS 項番 , MAX([順番]) FROM [都道府県]") +
                        DataAccess::WhereClause(WhereString) + QStringLiteral(" GROUP BY [") + column +
                        QStringLiteral("] ") + QStringLiteral(" ORDER BY MAX([順番]) DESC");
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext()) {
        clsPrefecture p;
        p.PrefNo = rs.Value(QStringLiteral("項番"));
        if (city)
            p.City = rs.Value(column);
        else
            p.Pref = rs.Value(column);
        Prefs.append(p);
    }
}

// OrderString has no effect; GroupList fixes the order.
void clsPrefectureManager::GetPrefGrpList(QList<clsPrefecture> &Prefs, const QString &WhereString,
                                          const QString &OrderString)
{
    (void)OrderString;
    GroupList(Prefs, QStringLiteral("都道府県"), WhereString, false);
}

void clsPrefectureManager::GetCityGrpList(QList<clsPrefecture> &Prefs, const QString &WhereString,
                                          const QString &OrderString)
{
    (void)OrderString;
    GroupList(Prefs, QStringLiteral("市区郡"), WhereString, true);
}

void clsPrefectureManager::SaveData(clsPrefecture &Pref, int16_t intMode)
{
    DataAccess::Guarded([&] {
        // Settled before PrefNo is filled in below, because an empty PrefNo calls for a new stamp
        // even when the record carries a Seq.
        const QString seq = (Pref.PrefNo.isEmpty() || Pref.Seq.isEmpty())
                                ? MasterRows::SeqStamp(m_conn, QStringLiteral("都道府県"))
                                : Pref.Seq;
        // A stored pair gives its number, say "12", and goes on to an update; an unknown one gives
        // "0" and is inserted.
        if (Pref.PrefNo.isEmpty() || Pref.PrefNo == QStringLiteral("0"))
            Pref.PrefNo = QString::number(CheckExistData(Pref.Pref, Pref.City));
        m_sql->RemoveAll();
        QString sql;
        // The mode plays no part in an insert, and PrefNo still reads "0" afterwards.
        if (Pref.PrefNo == QStringLiteral("0")) {
            m_sql->AddData(QStringLiteral("都道府県"), Pref.Pref);
            m_sql->AddData(QStringLiteral("市区郡"), Pref.City);
            m_sql->AddData(QStringLiteral("順番"), seq);
            sql = m_sql->GetSqlForInsert();
        } else if (intMode == 1) {
            m_sql->AddKey(QStringLiteral("管理No"), Pref.PrefNo);
            m_sql->AddData(QStringLiteral("都道府県"), Pref.Pref);
            m_sql->AddData(QStringLiteral("市区郡"), Pref.City);
            m_sql->AddData(QStringLiteral("順番"), seq);
            sql = m_sql->GetSqlForUpdate();
        } else if (intMode == 2) {
            m_sql->AddKey(QStringLiteral("管理No"), Pref.PrefNo);
            m_sql->AddData(QStringLiteral("順番"), seq);
            sql = m_sql->GetSqlForUpdate();
        } else {
            RaiseError(QStringLiteral("保存の指定が正しくありません。"));
        }
        DataAccess::Run(m_conn, sql);
    });
}

void clsPrefectureManager::AutoSave(const QString &Pref, const QString &City)
{
    clsPrefecture pair;
    // StoredText comes first, so that the test for empty texts and the look-up work on its result
    // and not on the text as typed.
    pair.Pref = m_sql->StoredText(QStringLiteral("都道府県"), Pref);
    pair.City = m_sql->StoredText(QStringLiteral("市区郡"), City);
    // One filled side is enough: a prefecture without a city is registered too.
    if (pair.Pref.isEmpty() && pair.City.isEmpty())
        return;
    // The record has neither PrefNo nor Seq, so SaveData looks the pair up and takes a fresh
    // stamp.
    SaveData(pair, 1);
}

int32_t clsPrefectureManager::CheckExistData(const QString &Pref, const QString &City)
{
    QString sql = QStringLiteral("SELECT [管理No] FROM [都道府県] ");
    // In SQL, = does not match NULL, so an empty side is asked for with IS NULL: 東京都 without a
    // city becomes [都道府県] = '東京都' AND [市区郡] IS NULL.
    sql += Pref.isEmpty() ? QStringLiteral(" WHERE [都道府県] IS NULL")
                          : QStringLiteral(" WHERE [都道府県] = '") + EscapeSql(Pref) + QStringLiteral("'");
    sql += City.isEmpty() ? QStringLiteral(" AND [市区郡] IS NULL")
                          : QStringLiteral(" AND [市区郡] = '") + EscapeSql(City) + QStringLiteral("'");
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return 0;
    return rs.Value(0).toInt();
}

void clsPrefectureManager::DeleteData(const QString &PrefNo)
{
    // The number stands unquoted in the DELETE, hence the check before it.
    MasterRows::RequireKeyNumber(PrefNo, QStringLiteral("管理No"));
    DataAccess::Run(m_conn,
                    QStringLiteral("DELETE FROM [都道府県]") + QStringLiteral(" WHERE [管理No] = ") + Trim(PrefNo));
}

void clsPrefectureManager::RaiseError(const QString &description) { DataAccess::RaiseError(description); }
