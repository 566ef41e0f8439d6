/*
 * Turns the calls on 顧客保険 into SQL text and runs it through DataAccess. Prepare has to come first:
 * it supplies the connection the statements run on and creates the SQL builder, which is null
 * until then. The reads and the delete compose their SQL by hand, while Insert and the update in
 * SaveData share the one builder and therefore empty it before filling it. SaveData looks for a
 * stored row by its key, AutoSave by its category, and both draw a missing 項番 from GetNewDataNo.
 */
#include "customers/clsCsInsManager.h"

#include "core/basCommon.h"
#include "core/clsSQLMaker.h"
#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

namespace {

// Compares the exact text, so "00" or a single blank counts as a number here.
bool NoNumber(const QString &value) { return value.isEmpty() || value == QStringLiteral("0"); }

clsCsIns Fill(const Recordset &rs)
{
    clsCsIns r;
    r.CustId = rs.Value(QStringLiteral("顧客ID"));
    r.CustSubId = rs.Value(QStringLiteral("顧客枝番"));
    r.DataNo = rs.Value(QStringLiteral("項番"));
    r.InsNo = rs.Value(QStringLiteral("法別No"));
    return r;
}

} // namespace

clsCsInsManager::clsCsInsManager() = default;
clsCsInsManager::~clsCsInsManager() = default;

void clsCsInsManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("顧客保険"));
}

void clsCsInsManager::GetList(QList<clsCsIns> &CsInss, const QString &WhereString, const QString &OrderString)
{
    CsInss = QList<clsCsIns>();
    const QString sql = QStringLiteral("SELECT * FROM [顧客保険]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        CsInss.append(Fill(rs));
}

bool clsCsInsManager::GetData(const QString &CustId, int32_t CustSubId, int32_t DataNo, clsCsIns &CsIns)
{
    CsIns = clsCsIns();
    const QString sql = QStringLiteral("SELECT * FROM [顧客保険] WHERE [顧客ID] = '") + EscapeSql(CustId) +
                        QStringLiteral("' AND [顧客枝番] = ") + QString::number(CustSubId) +
                        QStringLiteral(" AND [項番] = ") + QString::number(DataNo);
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    CsIns = Fill(rs);
    return true;
}

void clsCsInsManager::DeleteData(const QString &CustId, int32_t CustSubId, int32_t DataNo)
{
    // Without an ID the statement would remove the rows of every customer: refuse it.
    if (DataAccess::IsBlank(CustId))
        AppError::RaiseApp(QStringLiteral("削除する顧客保険の顧客IDが指定されていません。"));
    // The condition narrows step by step: ID "12" alone takes all its rows, branch 2 adds [顧客枝番] =
    // 2, and DataNo 3 then adds [項番] = 3. DataNo is tested inside the branch's block because 項番 is
    // counted per branch: without the branch it could match a row in several of them.
    QString sql = QStringLiteral("DELETE FROM [顧客保険]") + QStringLiteral(" WHERE [顧客ID] = '") + EscapeSql(CustId) +
                  QStringLiteral("'");
    if (CustSubId != 0) {
        sql += QStringLiteral(" and [顧客枝番] = ") + QString::number(CustSubId);
        if (DataNo != 0)
            sql += QStringLiteral(" and [項番] = ") + QString::number(DataNo);
    }
    DataAccess::Run(m_conn, sql);
}

int32_t clsCsInsManager::GetNewDataNo(const QString &ID, int32_t SubId)
{
    const QString sql = QStringLiteral("SELECT MAX([項番]) AS [最終No] FROM [顧客保険] ") +
                        QStringLiteral(" WHERE [顧客ID] = '") + EscapeSql(ID) + QStringLiteral("' AND [顧客枝番] = ") +
                        QString::number(SubId);
    Recordset rs = DataAccess::Open(m_conn, sql);
    // MAX over no rows still returns one row, holding NULL, which is not numeric and so leads to
    // 1. With 項番 1, 2 and 5 stored the result is 6: gaps are not filled.
    const QString last = rs.Eof() ? QString() : rs.Value(QStringLiteral("最終No"));
    if (!IsNumeric(last))
        return 1;
    return DataAccess::NextNumber(CDbl(last), DataAccess::kLongTop, QStringLiteral("項番"), QStringLiteral("保険"));
}

bool clsCsInsManager::CheckExistData(const QString &ID, int16_t SubId, int16_t DataNo)
{
    QString sql = QStringLiteral("SELECT COUNT([顧客ID]) AS RECCNT FROM [顧客保険] ");
    if (!ID.isEmpty())
        sql += QStringLiteral(" WHERE [顧客ID] = '") + EscapeSql(ID) + QStringLiteral("'") +
               QStringLiteral(" AND [顧客枝番] = ") + QString::number(SubId) + QStringLiteral(" AND [項番] = ") +
               QString::number(DataNo);
    Recordset rs = DataAccess::Open(m_conn, sql);
    // COUNT returns a row even when nothing matches, so the value decides, not the presence of a
    // row.
    return !rs.Eof() && Val(rs.Value(QStringLiteral("RECCNT"))) > 0;
}

void clsCsInsManager::RaiseError(const QString &description) const { DataAccess::RaiseError(description); }

// Writes 項番 as the record holds it, so both callers settle the number before they come here.
void clsCsInsManager::Insert(const clsCsIns &CsIns)
{
    m_sql->RemoveAll();
    m_sql->AddData(QStringLiteral("顧客ID"), CsIns.CustId);
    m_sql->AddData(QStringLiteral("顧客枝番"), CsIns.CustSubId);
    m_sql->AddData(QStringLiteral("項番"), CsIns.DataNo);
    m_sql->AddData(QStringLiteral("法別No"), CsIns.InsNo);
    DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
}

void clsCsInsManager::SaveData(clsCsIns &CsIns)
{
    DataAccess::Guarded([&] {
        // The number goes into the caller's record before the existence test, which then finds the
        // new key free and takes the insert path.
        if (NoNumber(CsIns.DataNo))
            CsIns.DataNo = QString::number(GetNewDataNo(CsIns.CustId, CLng(CsIns.CustSubId)));
        if (!CheckExistData(CsIns.CustId, CInt(CsIns.CustSubId), CInt(CsIns.DataNo))) {
            Insert(CsIns);
            return;
        }
        // The three keys only select the row; 法別No is the one column given a new value.
        m_sql->RemoveAll();
        m_sql->AddKey(QStringLiteral("顧客ID"), CsIns.CustId);
        m_sql->AddKey(QStringLiteral("顧客枝番"), CsIns.CustSubId);
        m_sql->AddKey(QStringLiteral("項番"), CsIns.DataNo);
        m_sql->AddData(QStringLiteral("法別No"), CsIns.InsNo);
        DataAccess::Run(m_conn, m_sql->GetSqlForUpdate());
    });
}

// Matches on the category, not on 項番. If the branch holds 法別No 3 as row 1 and 7 as row 2, a record
// with InsNo 7 returns without a write and keeps its DataNo as it was, while one with InsNo 9 and
// no number is inserted as row 3.
void clsCsInsManager::AutoSave(clsCsIns &CsIns)
{
    DataAccess::Guarded([&] {
        if (NoNumber(CsIns.InsNo))
            return;
        QList<clsCsIns> held;
        GetList(held,
                QStringLiteral("顧客ID = '") + EscapeSql(CsIns.CustId) + QStringLiteral("' AND 顧客枝番 = ") +
                    DataAccess::LongText(CsIns.CustSubId) + QStringLiteral(" AND 法別No = ") +
                    DataAccess::LongText(CsIns.InsNo),
                QStringLiteral("[顧客ID],[顧客枝番],[項番]"));
        if (!held.isEmpty())
            return;
        // A number the record already carries is kept and inserted without a lookup, so it must be
        // free in the branch.
        if (NoNumber(CsIns.DataNo))
            CsIns.DataNo = QString::number(GetNewDataNo(CsIns.CustId, CLng(CsIns.CustSubId)));
        Insert(CsIns);
    });
}
