/*
 * Reads, registers and deletes the pairs of category and billing party. Prepare must run first: it
 * supplies the connection and creates the SQL builder that SaveData and AutoSave share. AutoSave
 * looks the pair up through GetList and then renews its 順番 or inserts it, while SaveData leaves
 * that choice to the caller by way of InsClaimNo.
 */
#include "masters/clsInsClaimManager.h"

#include "core/clsSQLMaker.h"
#include "masters/MasterRowHelpers.h"

clsInsClaimManager::clsInsClaimManager() = default;
clsInsClaimManager::~clsInsClaimManager() = default;

void clsInsClaimManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("法別請求対応"));
}

// The LEFT JOINs keep a pair whose category or billing party has no row of its own. withSeq
// decides whether 順番 is selected; FillPair must be given the same flag, or it would ask for a
// column that the result lacks.
static QString SelectColumns(bool withSeq)
{
    QString s = QStringLiteral("        SELECT ") +
                QStringLiteral("    [法別請求対応].[法別請求先No] AS 法別請求先No , ") +
                QStringLiteral("    [法別請求対応].[法別No]       AS 法別No , ") +
                QStringLiteral("    [法別].[法別]                AS 法別 , ") +
                QStringLiteral("    [法別請求対応].[請求先No]     AS 請求先No , ") +
                QStringLiteral("    [請求先].[請求先コード]       AS 請求先コード , ");
    if (withSeq)
        s += QStringLiteral("    [請求先].[請求先]            AS 請求先 , ") +
             QStringLiteral("    [法別請求対応].[順番]         AS 順番  ");
    else
        s += QStringLiteral("    [請求先].[請求先]            AS 請求先  ");
    return s + QStringLiteral("FROM ") +
           QStringLiteral("    ( [法別請求対応] LEFT JOIN [法別] ON [法別請求対応].[法別No] = [法別].[法別No] ) ") +
           QStringLiteral("    LEFT JOIN [請求先] ON [法別請求対応].[請求先No] = [請求先].[請求先No] ");
}

static clsInsClaim FillPair(const Recordset &rs, bool withSeq)
{
    clsInsClaim r;
    r.InsClaimNo = rs.Value(QStringLiteral("法別請求先No"));
    r.InsNo = rs.Value(QStringLiteral("法別No"));
    r.InsNm = rs.Value(QStringLiteral("法別"));
    r.ClaimNo = rs.Value(QStringLiteral("請求先No"));
    r.ClaimCd = rs.Value(QStringLiteral("請求先コード"));
    r.ClaimNm = rs.Value(QStringLiteral("請求先"));
    if (withSeq)
        r.Seq = rs.Value(QStringLiteral("順番"));
    return r;
}

void clsInsClaimManager::GetList(QList<clsInsClaim> &InsClaims, const QString &WhereString, const QString &OrderString)
{
    InsClaims = QList<clsInsClaim>();
    Recordset rs = DataAccess::Open(m_conn, SelectColumns(true) + DataAccess::WhereClause(WhereString) +
                                                DataAccess::OrderBy(OrderString));
    while (!rs.Eof()) {
        InsClaims.append(FillPair(rs, true));
        rs.MoveNext();
    }
}

bool clsInsClaimManager::GetData(int32_t No, int32_t InsNo, int32_t ClaimNo, clsInsClaim &InsClaim)
{
    InsClaim = clsInsClaim();
    // Each key greater than 0 adds one condition: GetData(0, 14, 3) asks for 法別No = 14 AND 請求先No =
    // 3. The statement has no ORDER BY, so among several matches the engine decides which comes
    // first.
    QStringList conditions;
    if (No > 0)
        conditions << QStringLiteral(" [法別請求対応].[法別請求先No] = ") + QString::number(No);
    if (InsNo > 0)
        conditions << QStringLiteral(" [法別請求対応].[法別No] = ") + QString::number(InsNo);
    if (ClaimNo > 0)
        conditions << QStringLiteral(" [法別請求対応].[請求先No] = ") + QString::number(ClaimNo);
    QString sql = SelectColumns(false);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    Recordset rs = DataAccess::Open(m_conn, sql + QStringLiteral(";"));
    if (rs.Eof())
        return false;
    InsClaim = FillPair(rs, false);
    return true;
}

void clsInsClaimManager::DeleteData(const QString &No)
{
    // The number is joined to the statement without quotes, so it is checked before the text is
    // built.
    MasterRows::RequireKeyNumber(No, QStringLiteral("法別請求先No"));
    DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [法別請求対応]") + QStringLiteral(" WHERE [法別請求先No] = ") +
                                Trim(No));
}

void clsInsClaimManager::SaveData(clsInsClaim &InsClaim, int16_t intMode)
{
    DataAccess::Guarded([&] {
        const QString seq = MasterRows::SeqForMode(m_conn, QStringLiteral("法別請求対応"), InsClaim.Seq, intMode);
        // The builder lives as long as the manager, so what an earlier save put into it is cleared
        // first.
        m_sql->RemoveAll();
        const bool insert = InsClaim.InsClaimNo.isEmpty();
        if (!insert) {
            if (intMode != 1 && intMode != 2)
                DataAccess::RaiseError(QStringLiteral("保存の指定が正しくありません。"));
            m_sql->AddKey(QStringLiteral("法別請求先No"), InsClaim.InsClaimNo);
        }
        // An insert needs both numbers in any mode, as they make up the pair; an update in mode 2
        // passes them by.
        if (insert || intMode == 1) {
            m_sql->AddData(QStringLiteral("法別No"), InsClaim.InsNo);
            m_sql->AddData(QStringLiteral("請求先No"), InsClaim.ClaimNo);
        }
        m_sql->AddData(QStringLiteral("順番"), seq);
        DataAccess::Run(m_conn, insert ? m_sql->GetSqlForInsert() : m_sql->GetSqlForUpdate());
        // The new pair's number comes from the engine; an updated pair keeps its own.
        if (insert)
            InsClaim.InsClaimNo = QString::number(m_conn->LastInsertId());
    });
}

int32_t clsInsClaimManager::CheckExistData(int32_t InsNo, int32_t ClaimNo)
{
    Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT [法別請求先No] FROM [法別請求対応] ") +
                                                QStringLiteral(" WHERE [法別No] = ") + QString::number(InsNo) +
                                                QStringLiteral(" AND [請求先No] = ") + QString::number(ClaimNo));
    if (rs.Eof())
        return 0;
    return rs.Value(0).toInt();
}

void clsInsClaimManager::AutoSave(clsInsClaim &InsClaim)
{
    DataAccess::Guarded([&] {
        if (InsClaim.InsNo.isEmpty() || InsClaim.ClaimNo.isEmpty() || InsClaim.InsNo == QStringLiteral("0") ||
            InsClaim.ClaimNo == QStringLiteral("0")) {
            // Clears a number left from earlier use, so that it is not taken for this pair's. The
            // return leaves the lambda before anything is written.
            InsClaim.InsClaimNo = QString();
            return;
        }
        // Both numbers go bare into the look-up.
        MasterRows::RequireKeyNumber(InsClaim.InsNo, QStringLiteral("法別No"));
        MasterRows::RequireKeyNumber(InsClaim.ClaimNo, QStringLiteral("請求先No"));
        QList<clsInsClaim> found;
        // Oldest 順番 first: should the pair be stored more than once, found.first() is the row used
        // longest ago.
        GetList(found,
                QStringLiteral("[法別請求対応].[法別No] = ") + Trim(InsClaim.InsNo) +
                    QStringLiteral(" AND [法別請求対応].[請求先No] = ") + Trim(InsClaim.ClaimNo),
                QStringLiteral("[法別請求対応].[順番]"));
        m_sql->RemoveAll();
        if (!found.isEmpty()) {
            // The stored number replaces whatever InsClaimNo the record came in with.
            InsClaim.InsClaimNo = found.first().InsClaimNo;
            m_sql->AddKey(QStringLiteral("法別請求先No"), InsClaim.InsClaimNo);
            m_sql->AddData(QStringLiteral("順番"), MasterRows::SeqStamp(m_conn, QStringLiteral("法別請求対応")));
            DataAccess::Run(m_conn, m_sql->GetSqlForUpdate());
            return;
        }
        // No key is added, because the database assigns 法別請求先No. It is read back right after the
        // insert, before another insert on this connection can change it.
        m_sql->AddData(QStringLiteral("法別No"), InsClaim.InsNo);
        m_sql->AddData(QStringLiteral("請求先No"), InsClaim.ClaimNo);
        m_sql->AddData(QStringLiteral("順番"), MasterRows::SeqStamp(m_conn, QStringLiteral("法別請求対応")));
        DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
        InsClaim.InsClaimNo = QString::number(m_conn->LastInsertId());
    });
}
