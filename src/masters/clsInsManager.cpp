/*
 * Reads and writes the insurance-law categories and chooses the number of a new one. SaveData and
 * SaveData2 both take that number from NewInsNo; SaveData writes through the SQL builder,
 * SaveData2 with SQL text of its own. Prepare must run first, as it supplies the connection and
 * creates the builder. NewInsNo reads the numbers in use without reserving one, so its result is
 * meant to be inserted straight away.
 */
#include "masters/clsInsManager.h"

#include "core/clsSQLMaker.h"
#include "masters/MasterRowHelpers.h"

#include <QSet>

clsInsManager::clsInsManager() = default;
clsInsManager::~clsInsManager() = default;

void clsInsManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("法別"));
}

static const QString kSelectAll = QStringLiteral("        SELECT ") + QStringLiteral("    * ") +
                                  QStringLiteral("FROM ") + QStringLiteral("    [法別] ");

void clsInsManager::GetList(QList<clsIns> &Inss, const QString &WhereString, const QString &OrderString,
                            int32_t OrderType)
{
    Inss = QList<clsIns>();
    Recordset rs = DataAccess::Open(m_conn, kSelectAll + DataAccess::WhereClause(WhereString) +
                                                MasterRows::OrderClause(OrderString, OrderType));
    while (!rs.Eof()) {
        clsIns r;
        r.InsNo = rs.Value(QStringLiteral("法別No"));
        r.InsNm = rs.Value(QStringLiteral("法別"));
        r.Seq = rs.Value(QStringLiteral("順番"));
        r.Cancel = rs.Value(QStringLiteral("有効Flg"));
        Inss.append(r);
        rs.MoveNext();
    }
}

bool clsInsManager::GetData(int32_t InsNo, clsIns &Ins)
{
    Ins = clsIns();
    Recordset rs =
        DataAccess::Open(m_conn, kSelectAll + QStringLiteral("WHERE ") + QStringLiteral("       [法別No] = ") +
                                     QString::number(InsNo) + QStringLiteral(";"));
    if (rs.Eof())
        return false;
    // Seq and Cancel stay empty, so this record is not a full row: SaveData in mode 1 would write
    // its Cancel as it stands.
    Ins.InsNo = rs.Value(QStringLiteral("法別No"));
    Ins.InsNm = rs.Value(QStringLiteral("法別"));
    return true;
}

void clsInsManager::DeleteData(int32_t InsNo)
{
    DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [法別]") + QStringLiteral(" WHERE [法別No] = ") +
                                QString::number(InsNo));
}

QString clsInsManager::NewInsNo()
{
    // Ordinary categories are numbered 1 to 98; 99 is reserved.
    constexpr int kLowest = 1;
    constexpr int kHighest = 98;
    Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT 法別.法別No FROM 法別 WHERE 法別No<>") +
                                                QStringLiteral("99") + QStringLiteral(" ORDER BY 法別.法別No DESC;"));
    QSet<int> taken;
    int top = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        bool ok = false;
        const int n = rs.Value(0).toInt(&ok);
        // A value that is not a number, or lies outside 1 to 98, counts neither as taken nor as
        // the highest.
        if (ok && n >= kLowest && n <= kHighest) {
            taken.insert(n);
            top = std::max(top, n);
        }
    }
    // An empty table leaves top at 0 and gives 1. With 1, 2 and 14 taken the result is 15; the gap
    // from 3 to 13 stays unused while there is room above.
    if (top < kHighest)
        return QString::number(top + 1);
    // 98 is taken: the highest free number directly above a taken one.
    for (int n = kHighest - 1; n > kLowest; --n) {
        // With 1, 2, 5 and 98 taken, n runs down from 97 and stops at 6, the first free number
        // whose lower neighbour is taken.
        if (!taken.contains(n) && taken.contains(n - 1))
            return QString::number(n);
    }
    // Every number from the lowest taken one up to 98 is taken: the highest free one below it.
    for (int n = kHighest; n >= kLowest; --n) {
        // With just 97 and 98 taken, the loop above finds nothing and this one gives 96.
        if (!taken.contains(n))
            return QString::number(n);
    }
    // Reached when 1 to 98 are all in use. RaiseError does not return, so no result follows it.
    DataAccess::RaiseError(QStringLiteral("法別Noに空きがないため、法別を登録できません。"));
}

void clsInsManager::SaveData(clsIns &Ins, int16_t intMode)
{
    DataAccess::Guarded([&] {
        const QString seq = MasterRows::SeqForMode(m_conn, QStringLiteral("法別"), Ins.Seq, intMode);
        QString sql;
        if (Ins.InsNo.isEmpty()) {
            const QString no = NewInsNo();
            m_sql->RemoveAll();
            m_sql->AddData(QStringLiteral("法別No"), no);
            m_sql->AddData(QStringLiteral("法別"), Ins.InsNm);
            m_sql->AddData(QStringLiteral("順番"), seq);
            m_sql->AddData(QStringLiteral("有効Flg"), Ins.Cancel);
            DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
            // Set after the insert: if Run raises, InsNo stays empty and a further save chooses a
            // number afresh.
            Ins.InsNo = no;
            return;
        }
        // Inserts have already returned, so this test concerns updates; one with the default mode
        // 0 does not get past it.
        if (intMode != 1 && intMode != 2)
            DataAccess::RaiseError(QStringLiteral("保存の指定が正しくありません。"));
        m_sql->RemoveAll();
        m_sql->AddKey(QStringLiteral("法別No"), Ins.InsNo);
        if (intMode == 1) {
            m_sql->AddData(QStringLiteral("法別"), Ins.InsNm);
            m_sql->AddData(QStringLiteral("順番"), seq);
            m_sql->AddData(QStringLiteral("有効Flg"), Ins.Cancel);
        } else {
            m_sql->AddData(QStringLiteral("順番"), seq);
        }
        DataAccess::Run(m_conn, m_sql->GetSqlForUpdate());
    });
}

// The record is const, so the number chosen for a new category is not reported back to the caller.
void clsInsManager::SaveData2(int32_t InsNo, const clsIns &Ins)
{
    DataAccess::Guarded([&] {
        DataAccess::InTransaction(m_conn, [&] {
            QString sql;
            if (InsNo != 0) {
                // The number goes unquoted into the WHERE below, so it is checked first.
                MasterRows::RequireKeyNumber(Ins.InsNo, QStringLiteral("法別No"));
                sql = QStringLiteral("         UPDATE ") + QStringLiteral("    法別 ") + QStringLiteral("SET ") +
                      QStringLiteral("    法別   = '") + EscapeSql(Ins.InsNm) + QStringLiteral("' ") +
                      QStringLiteral("WHERE ") + QStringLiteral("    法別No  = ") + Trim(Ins.InsNo) +
                      QStringLiteral(" ") + QStringLiteral(";");
            } else {
                // The number is not given by the database: choose it as SaveData does.
                sql = QStringLiteral("         INSERT INTO ") + QStringLiteral("    法別 ") + QStringLiteral("( ") +
                      QStringLiteral("    法別No, 法別     ") + QStringLiteral(") ") + QStringLiteral("VALUES ") +
                      QStringLiteral("( ") + NewInsNo() + QStringLiteral(", '") + EscapeSql(Ins.InsNm) +
                      QStringLiteral("'  ") + QStringLiteral(") ") + QStringLiteral(";");
            }
            DataAccess::Run(m_conn, sql);
        });
    });
}
