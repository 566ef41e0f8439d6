// The numbered system settings of table システム設定: reads one row by its number, lists rows,
// and writes 設定値 of one row or of a list of rows. Rows are read afresh on every call.
#pragma once

#include "core/clsSQLMaker.h"
#include "core/clsSysSetting.h"

#include <QList>
#include <QString>
#include <cstdint>

class Connection;

class clsSysSettingManager {
public:
    // Keeps the shared connection and binds the SQL builder to システム設定.
    void Prepare(Connection *Conn);

    // Replaces SysSets with the rows that match WhereString (none when empty), in the order of
    // OrderString, which every caller gives ("[No]", "[設定値]", ...).
    void GetList(QList<clsSysSetting> &SysSets, const QString &WhereString, const QString &OrderString);

    // Replaces SysSet with the row of that number and answers true; answers false and leaves
    // SysSet empty when there is no such row.
    bool GetData(int32_t No, clsSysSetting &SysSet);

    // Writes SetValue to 設定値 of the row objSysSet.No (an empty value is stored as NULL).
    // A failure raises error 0x80040201 with its description.
    void SaveData(const clsSysSetting &objSysSet);
    // SaveData for every record, in list order; stops at the first failing row. No transaction
    // of its own: the caller's transaction, when one is open, covers the rows.
    void SaveDataS(const QList<clsSysSetting> &SysSets);

private:
    Connection *m_conn = nullptr;
    clsSQLMaker m_sqlMaker;
};
