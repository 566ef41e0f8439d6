#include "clsSysSettingManager.h"

#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

namespace {

const QString kTable = QStringLiteral("システム設定");

clsSysSetting ReadRow(const Recordset &rs)
{
    clsSysSetting s;
    s.No = rs.Value(QStringLiteral("No"));
    s.SetItem = rs.Value(QStringLiteral("設定項目"));
    s.SetValue = rs.Value(QStringLiteral("設定値"));
    s.Memo = rs.Value(QStringLiteral("備考"));
    return s;
}

} // namespace

void clsSysSettingManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sqlMaker.Prepare(Conn, kTable);
}

void clsSysSettingManager::GetList(QList<clsSysSetting> &SysSets, const QString &WhereString,
                                   const QString &OrderString)
{
    SysSets = QList<clsSysSetting>();
    const QString where = RTrim(WhereString);
    const QString order = RTrim(OrderString);

    QString sql = QStringLiteral("SELECT * FROM [システム設定]");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" ;");

    WriteSqlLog(sql);
    Recordset rs = m_conn->OpenRecordset(sql);
    QList<clsSysSetting> list;
    while (!rs.Eof()) {
        list.append(ReadRow(rs));
        rs.MoveNext();
    }
    SysSets = list;
}

bool clsSysSettingManager::GetData(int32_t No, clsSysSetting &SysSet)
{
    SysSet = clsSysSetting();
    const QString sql = QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = ") + QString::number(No);
    WriteSqlLog(sql);
    Recordset rs = m_conn->OpenRecordset(sql);
    if (rs.Eof())
        return false;
    SysSet = ReadRow(rs);
    return true;
}

void clsSysSettingManager::SaveData(const clsSysSetting &objSysSet)
{
    try {
        m_sqlMaker.RemoveAll();
        m_sqlMaker.AddKey(QStringLiteral("No"), objSysSet.No);
        m_sqlMaker.AddData(QStringLiteral("設定値"), objSysSet.SetValue);
        const QString sql = m_sqlMaker.GetSqlForUpdate();
        WriteSqlLog(sql);
        m_conn->Execute(sql);
    } catch (const AppError &e) {
        AppError::RaiseApp(e.Description(), AppInfo::Title());
    } catch (const std::exception &e) {
        AppError::RaiseApp(QString::fromUtf8(e.what()), AppInfo::Title());
    }
}

void clsSysSettingManager::SaveDataS(const QList<clsSysSetting> &SysSets)
{
    for (const clsSysSetting &s : SysSets)
        SaveData(s);
}
