/*
 * Lists, reads, deletes and saves rows of スタッフ with SQL text put together in each method. Both
 * readers convert rows through FillStaff, and every statement runs on the connection kept by
 * Prepare, which therefore comes first. SaveData wraps its statement in a transaction, while
 * DeleteData runs its single statement directly.
 */
#include "masters/clsStaffManager.h"

#include "core/basDataAccess.h"

void clsStaffManager::Prepare(Connection *Conn) { m_conn = Conn; }

static clsStaff FillStaff(const Recordset &rs)
{
    clsStaff s;
    s.StaffNo = rs.Value(QStringLiteral("スタッフNo"));
    s.StaffCd = rs.Value(QStringLiteral("スタッフコード"));
    s.StaffNm = rs.Value(QStringLiteral("従業員"));
    return s;
}

void clsStaffManager::GetList(QList<clsStaff> &Staffs, const QString &WhereString, const QString &OrderString)
{
    Staffs = QList<clsStaff>();
    const QString sql = QStringLiteral("SELECT * FROM [スタッフ]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    Recordset rs = DataAccess::Open(m_conn, sql);
    while (!rs.Eof()) {
        Staffs.append(FillStaff(rs));
        rs.MoveNext();
    }
}

bool clsStaffManager::GetData(int32_t Key, clsStaff &Staff)
{
    Staff = clsStaff();
    Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT * FROM [スタッフ] WHERE [スタッフNo] = ") +
                                                QString::number(Key));
    if (rs.Eof())
        return false;
    Staff = FillStaff(rs);
    return true;
}

void clsStaffManager::DeleteData(int32_t Key)
{
    DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [スタッフ] ") + QStringLiteral(" WHERE [スタッフNo] = ") +
                                QString::number(Key));
}

void clsStaffManager::SaveData(int32_t Key, const clsStaff &Staff)
{
    // The transaction lies inside Guarded, so a failure leaves the transaction before Guarded
    // handles it.
    DataAccess::Guarded([&] {
        DataAccess::InTransaction(m_conn, [&] {
            QString sql;
            // Only Key decides, and Staff.StaffNo is not looked at: 12 updates row 12, while 0 or
            // -1 inserts. An update whose key has no row changes nothing and inserts nothing.
            if (Key > 0) {
                // Code and name stand inside quotes, so a quote in a name must be escaped or it
                // would end the literal early.
                sql = QStringLiteral("UPDATE スタッフ SET スタッフコード = '") + EscapeSql(Staff.StaffCd) +
                      QStringLiteral("' , 従業員 = '") + EscapeSql(Staff.StaffNm) +
                      QStringLiteral("' WHERE スタッフNo = ") + QString::number(Key) + QStringLiteral(";");
            } else {
                // スタッフNo is left out of the column list, so the key of the new row is left to the
                // database.
                sql = QStringLiteral("INSERT INTO スタッフ ( スタッフコード , 従業員 ) VALUES ( '") +
                      EscapeSql(Staff.StaffCd) + QStringLiteral("' , '") + EscapeSql(Staff.StaffNm) +
                      QStringLiteral("' ) ;");
            }
            DataAccess::Run(m_conn, sql);
        });
    });
}
