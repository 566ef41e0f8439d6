// The attending doctors (主治医) and the production staff (製作担当者) are two tables of one shape:
// key, code, name, 順番, (for doctors the ordering institution's No), 有効Flg. Rows typed on
// charts and estimates are found by their name alone and get a code from the numbering table
// when new. This template holds the common behaviour; clsDoctorManager and clsProducerManager
// bind it to their table and record.
#pragma once

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMessage.h"
#include "core/clsAutoIdsManager.h"
#include "core/clsSQLMaker.h"
#include "masters/MasterRowHelpers.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

template <class Rec>
class NamedMasterTable {
public:
    struct Spec {
        QString Table;    // 主治医
        QString KeyCol;   // 主治医No (the key, given by the database)
        QString CodeCol;  // 主治医コード (also the numbering sequence's name)
        QString NameCol;  // 主治医
        QString ExtraCol; // 受注先No, or empty when the table has no such column
        QString Rec::*No;
        QString Rec::*Cd;
        QString Rec::*Nm;
        QString Rec::*Extra; // nullptr when the table has no extra column
    };

    explicit NamedMasterTable(Spec spec) : s(std::move(spec)) {}

    void Prepare(Connection *conn)
    {
        m_conn = conn;
        m_sql = std::make_unique<clsSQLMaker>();
        m_sql->Prepare(conn, s.Table);
    }

    void GetList(QList<Rec> &list, const QString &where, const QString &order, int32_t orderType)
    {
        list = QList<Rec>();
        Recordset rs = MasterRows::OpenOrderedList(m_conn, s.Table, where, order, orderType);
        while (!rs.Eof()) {
            Rec r = Fill(rs);
            r.Cancel = rs.Value(QStringLiteral("有効Flg"));
            list.append(r);
            rs.MoveNext();
        }
    }

    // GetData and GetDataCd leave Cancel empty.
    bool GetData(int32_t no, Rec &rec)
    {
        return ReadOne(QStringLiteral("[") + s.KeyCol + QStringLiteral("] = ") + QString::number(no), rec);
    }

    bool GetDataCd(const QString &cd, Rec &rec)
    {
        return ReadOne(QStringLiteral("[") + s.CodeCol + QStringLiteral("] = '") + EscapeSql(cd) + QStringLiteral("'"),
                       rec);
    }

    Recordset GetSelectList(const QString &where, const QString &order)
    {
        const QString sql = QStringLiteral("SELECT [") + s.KeyCol + QStringLiteral("], [") + s.CodeCol +
                            QStringLiteral("], [") + s.NameCol + QStringLiteral("] FROM [") + s.Table +
                            QStringLiteral("]") + DataAccess::WhereClause(where) + QStringLiteral(" ORDER BY ") +
                            RTrim(order) + QStringLiteral(" DESC ;");
        return DataAccess::Open(m_conn, sql);
    }

    void DeleteData(const QString &no)
    {
        MasterRows::RequireKeyNumber(no, s.KeyCol);
        DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [") + s.Table + QStringLiteral("] WHERE [") + s.KeyCol +
                                    QStringLiteral("] = ") + Trim(no));
    }

    void SaveData(Rec &rec, int16_t mode)
    {
        MasterRows::SaveRow(m_conn, *m_sql, s.KeyCol, rec.*s.No, rec.Seq, mode, [&](const QString &seq) {
            m_sql->AddData(s.CodeCol, rec.*s.Cd);
            m_sql->AddData(s.NameCol, rec.*s.Nm);
            m_sql->AddData(QStringLiteral("順番"), seq);
            if (s.Extra)
                m_sql->AddData(s.ExtraCol, rec.*s.Extra);
            m_sql->AddData(QStringLiteral("有効Flg"), rec.Cancel);
        });
    }

    int32_t CheckExistData(const QString &cd, const QString &nm)
    {
        Recordset rs =
            DataAccess::Open(m_conn, QStringLiteral("SELECT [") + s.KeyCol + QStringLiteral("] FROM [") + s.Table +
                                         QStringLiteral("] WHERE [") + s.CodeCol + QStringLiteral("] = '") +
                                         EscapeSql(cd) + QStringLiteral("' AND [") + s.NameCol +
                                         QStringLiteral("] = '") + EscapeSql(nm) + QStringLiteral("'"));
        if (rs.Eof())
            return 0;
        return rs.Value(0).toInt();
    }

    // Registers the typed name: a known name (valid rows first, the most recent first) is
    // refreshed; a new one is inserted with the next free code of the numbering table.
    void AutoSave(Rec &rec)
    {
        DataAccess::Guarded([&] {
            // Looked up as it will be stored (cut to the column, trailing blanks dropped).
            const QString nm = m_sql->StoredText(s.NameCol, rec.*s.Nm);
            if (nm.isEmpty())
                return;
            QList<Rec> found;
            GetList(found, s.NameCol + QStringLiteral(" = '") + EscapeSql(nm) + QStringLiteral("'"),
                    QStringLiteral("[順番]"), 1);
            m_sql->RemoveAll();
            if (!found.isEmpty()) {
                rec.*s.No = found.first().*s.No;
                m_sql->AddKey(s.KeyCol, rec.*s.No);
                m_sql->AddData(QStringLiteral("順番"), MasterRows::SeqStamp(m_conn, s.Table));
                m_sql->AddData(QStringLiteral("有効Flg"), QStringLiteral("0"));
                DataAccess::Run(m_conn, m_sql->GetSqlForUpdate());
                return;
            }
            rec.*s.No = QString();
            for (;;) {
                rec.*s.Cd = Shared<clsAutoIdsManager>().GetNewId(s.CodeCol);
                if ((rec.*s.Cd).isEmpty()) {
                    // Without a code the row could not be found again: register nothing.
                    const QString text = s.CodeCol + QStringLiteral("を自動的に取得できませんでした。\r\n") +
                                         QStringLiteral("手動で設定して下さい。");
                    ShowMsg(902, text);
                    DataAccess::RaiseError(s.CodeCol + QStringLiteral("を自動的に取得できませんでした。"));
                }
                QList<Rec> used;
                GetList(used, s.CodeCol + QStringLiteral(" = '") + EscapeSql(rec.*s.Cd) + QStringLiteral("'"),
                        QStringLiteral("[順番]"), 1);
                if (used.isEmpty())
                    break;
            }
            m_sql->AddData(s.CodeCol, rec.*s.Cd);
            m_sql->AddData(s.NameCol, rec.*s.Nm);
            if (s.Extra)
                m_sql->AddData(s.ExtraCol, rec.*s.Extra);
            m_sql->AddData(QStringLiteral("順番"), MasterRows::SeqStamp(m_conn, s.Table));
            m_sql->AddData(QStringLiteral("有効Flg"), QStringLiteral("0"));
            DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
            rec.*s.No = QString::number(m_conn->LastInsertId());
        });
    }

private:
    bool ReadOne(const QString &condition, Rec &rec)
    {
        rec = Rec();
        Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT * FROM [") + s.Table +
                                                    QStringLiteral("] WHERE ") + condition + QStringLiteral(";"));
        if (rs.Eof())
            return false;
        rec = Fill(rs);
        return true;
    }

    // Every field but Cancel.
    Rec Fill(const Recordset &rs) const
    {
        Rec r;
        r.*s.No = rs.Value(s.KeyCol);
        r.*s.Cd = rs.Value(s.CodeCol);
        r.*s.Nm = rs.Value(s.NameCol);
        r.Seq = rs.Value(QStringLiteral("順番"));
        if (s.Extra)
            r.*s.Extra = rs.Value(s.ExtraCol);
        return r;
    }

    Spec s;
    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
