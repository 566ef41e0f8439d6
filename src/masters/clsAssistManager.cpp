/*
 * Turns rows of 補助設定 into records and writes records back, through SQL text put together here and
 * run by the DataAccess helpers. Reads go from a Recordset through one shared row mapping, so a
 * list and a single read fill the same fields. Saves first turn the group into a bare number, then
 * update or insert inside a guarded transaction. Prepare must come before the other calls, because
 * they all use the connection it stores.
 */
#include "masters/clsAssistManager.h"

#include "masters/MasterRowHelpers.h"

namespace {

clsAssist FillAssist(const Recordset &rs)
{
    clsAssist a;
    a.AsstNo = rs.Value(QStringLiteral("管理No"));
    a.AsstGr = rs.Value(QStringLiteral("分類"));
    a.AsstData = rs.Value(QStringLiteral("設定値"));
    a.AsstView = rs.Value(QStringLiteral("表示名"));
    a.AsstMemo = rs.Value(QStringLiteral("説明"));
    return a;
}

// 分類 goes into the statement bare: empty is 0, anything else must be a whole number.
QString GroupLiteral(const QString &group)
{
    // Blank text counts as empty too, so "  " gives 0.
    if (Trim(group).isEmpty())
        return QStringLiteral("0");
    // The value stands in the SQL without quotes, so this check is what keeps other text out of
    // the statement; "3" passes through as 3.
    MasterRows::RequireKeyNumber(group, QStringLiteral("分類"));
    return Trim(group);
}

} // namespace

void clsAssistManager::Prepare(Connection *Conn) { m_conn = Conn; }

void clsAssistManager::GetList(QList<clsAssist> &Assists, const QString &WhereString, const QString &OrderString)
{
    Assists = QList<clsAssist>();
    const QString sql = QStringLiteral("SELECT * FROM [補助設定]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        Assists.append(FillAssist(rs));
}

bool clsAssistManager::GetData(int32_t Key, clsAssist &Assist)
{
    // Cleared before the query, so a key without a row leaves no values of an earlier record
    // behind.
    Assist = clsAssist();
    Recordset rs =
        DataAccess::Open(m_conn, QStringLiteral("SELECT * FROM [補助設定] WHERE [管理No] = ") + QString::number(Key));
    if (rs.Eof())
        return false;
    Assist = FillAssist(rs);
    return true;
}

void clsAssistManager::DeleteData(int32_t Key)
{
    DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [補助設定] ") + QStringLiteral(" WHERE [管理No] = ") +
                                QString::number(Key));
}

void clsAssistManager::SaveData(int32_t Key, clsAssist &Assist)
{
    DataAccess::Guarded([&] {
        DataAccess::InTransaction(m_conn, [&] {
            // Checked before either statement runs, so a refused group leaves the table untouched.
            const QString group = GroupLiteral(Assist.AsstGr);
            if (Key > 0) {
                DataAccess::Run(m_conn, QStringLiteral("UPDATE 補助設定 SET 分類 = ") + group +
                                            QStringLiteral(" , 設定値 = '") + EscapeSql(Assist.AsstData) +
                                            QStringLiteral("' , 表示名 = '") + EscapeSql(Assist.AsstView) +
                                            QStringLiteral("' , 説明 = '") + EscapeSql(Assist.AsstMemo) +
                                            QStringLiteral("' WHERE 管理No = ") + QString::number(Key) +
                                            QStringLiteral(";"));
            } else {
                DataAccess::Run(m_conn,
                                QStringLiteral("INSERT INTO 補助設定 ( 分類 , 設定値 , 表示名 , 説明 ) VALUES ( ") +
                                    group + QStringLiteral(" , '") + EscapeSql(Assist.AsstData) +
                                    QStringLiteral("' , '") + EscapeSql(Assist.AsstView) + QStringLiteral("' , '") +
                                    EscapeSql(Assist.AsstMemo) + QStringLiteral("' ) ;"));
                // The INSERT does not name 管理No because the database assigns it; the highest
                // number is read back within the same transaction to fill AsstNo.
                Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT MAX([管理No]) FROM [補助設定]"));
                if (!rs.Eof())
                    Assist.AsstNo = rs.Value(0);
            }
        });
    });
}
