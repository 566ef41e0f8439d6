/*
 * Reads システム設定 rows into clsSysSetting records and writes 設定値 back. Both reading methods build
 * their SELECT as text and turn rows into records through ReadRow, while SaveData goes through the
 * shared SQL builder, and SaveDataS is a loop over it. Prepare has to run first, since it supplies
 * the connection and the builder's table.
 */
#include "clsSysSettingManager.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"

namespace clsSysSettingManager_detail {

// Only Prepare uses this constant; the SELECT texts below spell the table name themselves and have
// to change with it.
const QString kTable = QStringLiteral("システム設定");

// Reads the current row, so callers check Eof first.
clsSysSetting ReadRow(const Recordset &rs)
{
    clsSysSetting s;
    s.No = rs.Value(QStringLiteral("No"));
    s.SetItem = rs.Value(QStringLiteral("設定項目"));
    s.SetValue = rs.Value(QStringLiteral("設定値"));
    s.Memo = rs.Value(QStringLiteral("備考"));
    return s;
}

} // namespace clsSysSettingManager_detail

void clsSysSettingManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sqlMaker.Prepare(Conn, clsSysSettingManager_detail::kTable);
}

void clsSysSettingManager::GetList(QList<clsSysSetting> &SysSets, const QString &WhereString,
                                   const QString &OrderString)
{
    SysSets = QList<clsSysSetting>();
    const QString sql = QStringLiteral("SELECT * FROM [システム設定]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString) + QStringLiteral(" ;");
    Recordset rs = DataAccess::Open(m_conn, sql);
    // Rows gather in a local list, so a failure partway through leaves SysSets empty rather than
    // half filled.
    QList<clsSysSetting> list;
    while (!rs.Eof()) {
        list.append(clsSysSettingManager_detail::ReadRow(rs));
        rs.MoveNext();
    }
    SysSets = list;
}

bool clsSysSettingManager::GetData(int32_t No, clsSysSetting &SysSet)
{
    SysSet = clsSysSetting();
    const QString sql = QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = ") + QString::number(No);
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    SysSet = clsSysSettingManager_detail::ReadRow(rs);
    return true;
}

void clsSysSettingManager::SaveData(const clsSysSetting &objSysSet)
{
    DataAccess::Guarded([&] {
        m_sqlMaker.RemoveAll();
        m_sqlMaker.AddKey(QStringLiteral("No"), objSysSet.No);
        // Only 設定値 is written; changes to SetItem or Memo in the record are ignored.
        m_sqlMaker.AddData(QStringLiteral("設定値"), objSysSet.SetValue);
        DataAccess::Run(m_conn, m_sqlMaker.GetSqlForUpdate());
    });
}

void clsSysSettingManager::SaveDataS(const QList<clsSysSetting> &SysSets)
{
    for (const clsSysSetting &s : SysSets)
        SaveData(s);
}
