// The billing parties (請求先) and the ordering institutions (受注先) are two tables of one shape:
// key, code, name, 順番, postal code, address and contact columns, 有効Flg. This template holds
// their common behaviour; clsClaimManager and clsOrderManager bind it to their table and record.
#pragma once

#include "core/basCommon.h"
#include "core/basMessage.h"
#include "core/basSaveQuestions.h"
#include "core/clsSQLMaker.h"
#include "masters/MasterRowHelpers.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// Reads, lists, deletes and saves the rows of one master table, with table, columns and record
// fields supplied by a Spec. Prepare comes first, as the other methods use the connection and the
// SQL builder it sets. Reads run a SELECT and turn rows into records through Fill, except that
// GetSelectList hands back the open recordset and CheckExistData only a key. SaveData writes a
// record by its key, while AutoSave finds the row by its code and then updates or inserts it. Both
// fill the same builder, which is emptied before each statement.
template <class Rec>
class CodedMasterTable {
public:
    // The column names are spliced into the SQL unescaped, so they must be fixed names of the
    // table.
    struct Spec {
        QString Table;   // 請求先
        QString KeyCol;  // 請求先No
        QString CodeCol; // 請求先コード
        QString NameCol; // 請求先 (also the subject of the 909 question)
        // Member pointers reach the three fields whose names may differ between records: rec.*s.No
        // is the key of whichever Rec is bound. The other fields, such as Seq, Zip and Cancel, are
        // used by name, so Rec must declare them under those names.
        QString Rec::*No;
        QString Rec::*Cd;
        QString Rec::*Nm;
    };

    explicit CodedMasterTable(Spec spec) : s(std::move(spec)) {}

    // The connection is kept as a plain pointer and not owned, so it must outlive the use of this
    // object. Calling this again replaces the builder along with the connection.
    void Prepare(Connection *conn)
    {
        m_conn = conn;
        m_sql = std::make_unique<clsSQLMaker>();
        m_sql->Prepare(conn, s.Table);
    }

    // The condition is passed without the word WHERE. Order type 1 sorts descending, 2 ascending,
    // and any other value leaves the order to the engine.
    void GetList(QList<Rec> &list, const QString &where, const QString &order, int32_t orderType)
    {
        // Emptied before the query is opened, so earlier rows are never mixed with the new ones.
        list = QList<Rec>();
        Recordset rs = MasterRows::OpenOrderedList(m_conn, s.Table, where, order, orderType);
        while (!rs.Eof()) {
            list.append(Fill(rs));
            rs.MoveNext();
        }
    }

    bool GetData(int32_t no, Rec &rec)
    {
        return ReadOne(QStringLiteral("       [") + s.KeyCol + QStringLiteral("] = ") + QString::number(no), rec);
    }

    bool GetDataCd(const QString &cd, Rec &rec)
    {
        return ReadOne(QStringLiteral("       [") + s.CodeCol + QStringLiteral("] = '") + EscapeSql(cd) +
                           QStringLiteral("'"),
                       rec);
    }

    void DeleteData(const QString &no)
    {
        // The key goes into the DELETE without quotes, so anything but a whole number has to raise
        // an error before the statement is built.
        MasterRows::RequireKeyNumber(no, s.KeyCol);
        DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [") + s.Table + QStringLiteral("]") +
                                    QStringLiteral(" WHERE [") + s.KeyCol + QStringLiteral("] = ") + Trim(no));
    }

    Recordset GetSelectList(const QString &where, const QString &order)
    {
        // DESC is added after the whole order clause, so the caller passes columns without a
        // direction; with several columns it applies to the last one only.
        const QString sql = QStringLiteral("SELECT ") + QStringLiteral("   [") + s.KeyCol + QStringLiteral("] ,") +
                            QStringLiteral("   [") + s.CodeCol + QStringLiteral("] , ") + QStringLiteral("   [") +
                            s.NameCol + QStringLiteral("] ") + QStringLiteral("FROM ") + QStringLiteral("   [") +
                            s.Table + QStringLiteral("] ") + DataAccess::WhereClause(where) +
                            DataAccess::OrderBy(order) + QStringLiteral(" DESC ;");
        return DataAccess::Open(m_conn, sql);
    }

    // Mode 1 rewrites every column of an existing row, so the record must hold the complete row
    // and not just the changed fields. Mode 2 writes 順番 alone and never calls the lambda. With an
    // empty key the row is inserted and the record receives its new key.
    void SaveData(Rec &rec, int16_t mode)
    {
        MasterRows::SaveRow(m_conn, *m_sql, s.KeyCol, rec.*s.No, rec.Seq, mode, [&](const QString &seq) {
            m_sql->AddData(s.CodeCol, rec.*s.Cd);
            m_sql->AddData(s.NameCol, rec.*s.Nm);
            // The value handed in is written, not rec.Seq: SaveRow may have put a fresh stamp in
            // place of an empty one. The record's own Seq is not updated with it.
            m_sql->AddData(QStringLiteral("順番"), seq);
            m_sql->AddData(QStringLiteral("郵便番号"), rec.Zip);
            m_sql->AddData(QStringLiteral("住所１"), rec.Addr1);
            m_sql->AddData(QStringLiteral("住所２"), rec.Addr2);
            m_sql->AddData(QStringLiteral("代表者氏名"), rec.MasterNm);
            m_sql->AddData(QStringLiteral("担当者氏名"), rec.ChargeNm);
            m_sql->AddData(QStringLiteral("電話"), rec.Tel);
            m_sql->AddData(QStringLiteral("FAX"), rec.Fax);
            m_sql->AddData(QStringLiteral("EMAIL"), rec.Email);
            m_sql->AddData(QStringLiteral("URL"), rec.URL);
            m_sql->AddData(QStringLiteral("有効Flg"), rec.Cancel);
        });
    }

    // Code and name must both match the same row. The result is that row's key, with 0 meaning
    // that there is none.
    int32_t CheckExistData(const QString &cd, const QString &nm)
    {
        Recordset rs = DataAccess::Open(m_conn, QStringLiteral("SELECT [") + s.KeyCol + QStringLiteral("] FROM [") +
                                                    s.Table + QStringLiteral("] ") + QStringLiteral(" WHERE [") +
                                                    s.CodeCol + QStringLiteral("] = '") + EscapeSql(cd) +
                                                    QStringLiteral("'") + QStringLiteral(" AND [") + s.NameCol +
                                                    QStringLiteral("] = '") + EscapeSql(nm) + QStringLiteral("'"));
        if (rs.Eof())
            return 0;
        return rs.Value(0).toInt();
    }

    // Registers or refreshes the row of the typed code; false when the user cancels the
    // question about a differing name.
    bool AutoSave(Rec &rec)
    {
        // After true, the record's key is that of the row written, or empty when no code was
        // typed. After a cancel it already holds the found row's key, though nothing was written.
        return DataAccess::Guarded([&]() -> bool {
            // Looked up as it will be stored (cut to the column, trailing blanks dropped), so a
            // code typed with a trailing blank finds its row instead of registering it again.
            const QString cd = m_sql->StoredText(s.CodeCol, rec.*s.Cd);
            if (cd.isEmpty()) {
                rec.*s.No = QString();
                return true;
            }
            QList<Rec> found;
            // Type 1 on 順番 lists valid rows first and the latest stamp first among them, so if
            // several rows share the code, first() picks the most recent valid one.
            GetList(found, s.CodeCol + QStringLiteral(" = '") + EscapeSql(cd) + QStringLiteral("'"),
                    QStringLiteral("[順番]"), 1);
            bool writeName = false;
            if (found.isEmpty()) {
                // Drops any key the caller left in the record; otherwise the test further down
                // would update that row instead of inserting a new one.
                rec.*s.No = QString();
            } else {
                const Rec &row = found.first();
                rec.*s.No = row.*s.No;
                // The typed name is compared in its stored form, so a trailing blank or an
                // overlong end that the column would drop does not raise the question.
                if (row.*s.Nm != m_sql->StoredText(s.NameCol, rec.*s.Nm)) {
                    const QString crlf = QStringLiteral("\r\n");
                    const QString text =
                        QStringLiteral("入力された") + s.NameCol + QStringLiteral("はマスタ登録内容と異なります。") +
                        crlf + QStringLiteral("マスタの内容に置き換えますか？") + crlf + crlf + QStringLiteral("　　") +
                        s.CodeCol + QStringLiteral("：") + cd + crlf + QStringLiteral("　　(入力)") + rec.*s.Nm + crlf +
                        QStringLiteral("　　(マスタ)") + row.*s.Nm + crlf + crlf +
                        QStringLiteral("※「いいえ」ボタンを選択するとマスタの内容が上書きされます。");
                    // Asked before the save's transaction; the answer holds for this stored name.
                    const int answer =
                        SaveQuestion(s.Table + QStringLiteral(":") + cd, row.*s.Nm + QChar(0x1f) + rec.*s.Nm,
                                     s.NameCol + QStringLiteral(" ") + cd, [text] { return ShowMsg(909, text); });
                    // 6 takes the master's name into the record and leaves the stored name alone;
                    // 7 keeps the typed name and has it written to the row.
                    if (answer == 6)
                        rec.*s.Nm = row.*s.Nm;
                    else if (answer == 7)
                        writeName = true;
                    else
                        return false;
                }
            }
            m_sql->RemoveAll();
            if (!(rec.*s.No).isEmpty()) {
                m_sql->AddKey(s.KeyCol, rec.*s.No);
                if (writeName)
                    m_sql->AddData(s.NameCol, rec.*s.Nm);
                // The new stamp moves the row to the front of descending lists. If a row already
                // holds the current second, the next free one is used: with a time part of 120000
                // taken, 120001 is written.
                m_sql->AddData(QStringLiteral("順番"), MasterRows::SeqStamp(m_conn, s.Table));
                // The lookup does not filter on this flag, so typing the code of an invalid row
                // makes it valid again.
                m_sql->AddData(QStringLiteral("有効Flg"), QStringLiteral("0"));
                DataAccess::Run(m_conn, m_sql->GetSqlForUpdate());
            } else {
                // The stored form of the code is inserted, the same form the lookup uses, so the
                // next save finds this row. Address and contact fields of the record are not
                // written here.
                m_sql->AddData(s.CodeCol, cd);
                m_sql->AddData(s.NameCol, rec.*s.Nm);
                m_sql->AddData(QStringLiteral("順番"), MasterRows::SeqStamp(m_conn, s.Table));
                m_sql->AddData(QStringLiteral("有効Flg"), QStringLiteral("0"));
                DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
                rec.*s.No = QString::number(m_conn->LastInsertId());
            }
            return true;
        });
    }

private:
    bool ReadOne(const QString &condition, Rec &rec)
    {
        // Reset before the query, so when no row is found the caller gets a blank record and not
        // the previous contents.
        rec = Rec();
        const QString sql = QStringLiteral("         SELECT ") + QStringLiteral("       * ") + QStringLiteral("FROM ") +
                            QStringLiteral("       [") + s.Table + QStringLiteral("] ") + QStringLiteral("WHERE ") +
                            condition + QStringLiteral(";");
        Recordset rs = DataAccess::Open(m_conn, sql);
        if (rs.Eof())
            return false;
        rec = Fill(rs);
        return true;
    }

    // Reads every column by name, so the recordset must come from a SELECT *; the three columns of
    // GetSelectList would not be enough.
    Rec Fill(const Recordset &rs) const
    {
        Rec r;
        r.*s.No = rs.Value(s.KeyCol);
        r.*s.Cd = rs.Value(s.CodeCol);
        r.*s.Nm = rs.Value(s.NameCol);
        r.Seq = rs.Value(QStringLiteral("順番"));
        r.Zip = rs.Value(QStringLiteral("郵便番号"));
        r.Addr1 = rs.Value(QStringLiteral("住所１"));
        r.Addr2 = rs.Value(QStringLiteral("住所２"));
        r.MasterNm = rs.Value(QStringLiteral("代表者氏名"));
        r.ChargeNm = rs.Value(QStringLiteral("担当者氏名"));
        r.Tel = rs.Value(QStringLiteral("電話"));
        r.Fax = rs.Value(QStringLiteral("FAX"));
        r.Email = rs.Value(QStringLiteral("EMAIL"));
        r.URL = rs.Value(QStringLiteral("URL"));
        r.Cancel = rs.Value(QStringLiteral("有効Flg"));
        return r;
    }

    Spec s;
    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
