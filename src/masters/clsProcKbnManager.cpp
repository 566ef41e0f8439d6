/*
 * Reads process stages from 処理区分 and turns each row into a record of texts through one shared
 * conversion; nothing here writes to the table. Prepare has to come first, because both look-ups
 * open their recordsets on the connection it keeps.
 */
#include "masters/clsProcKbnManager.h"

#include "core/basDataAccess.h"

namespace {

clsProcKbn FillProcKbn(const Recordset &rs)
{
    clsProcKbn p;
    p.ProcKbnNo = rs.Value(QStringLiteral("処理区分番号"));
    p.ProcKbnNm1 = rs.Value(QStringLiteral("処理区分"));
    p.ProcKbnNm2 = rs.Value(QStringLiteral("処理区分統計用"));
    return p;
}

} // namespace

void clsProcKbnManager::Prepare(Connection *Conn) { m_conn = Conn; }

void clsProcKbnManager::GetList(QList<clsProcKbn> &ProcKbns, const QString &WhereString, const QString &OrderString)
{
    // Emptied before the query, so rows from an earlier call do not stay in front of the new ones.
    ProcKbns = QList<clsProcKbn>();
    const QString sql = QStringLiteral("SELECT * FROM [処理区分]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        ProcKbns.append(FillProcKbn(rs));
}

bool clsProcKbnManager::GetData(int32_t Key, clsProcKbn &ProcKbn)
{
    ProcKbn = clsProcKbn();
    // The key is an integer written as digits, so it needs no quotes or escaping: 99 ends the
    // statement with "= 99".
    Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT * FROM [処理区分] WHERE [処理区分番号] = ") +
                                                QString::number(Key));
    if (rs.Eof())
        return false;
    ProcKbn = FillProcKbn(rs);
    return true;
}
