// The customers (table 顧客情報): lists and reads for the customer screens, the estimate editor
// and the estimate list, the picker's record set, the delete of one branch, the save of the
// customer editor (SaveData) and the automatic registration of the customer typed on an
// estimate (AutoSave).
//
// Numbering: a new customer takes its 顧客ID from the sequence "顧客ID", passing over (and moving
// the sequence past) every ID that customer rows, charts, insurance rows or estimates carry; a
// new branch takes the highest 顧客枝番 that the 顧客ID holds in any of those tables plus 1, at
// most 32767 (beyond it the save is refused with a message), so a deleted branch's number never
// returns for another while its charts or estimates stay; a new 顧客番号 is the working year
// followed by the sequence "顧客番号", drawn again while a stored row holds the result.
// Nothing here opens a transaction: the writes (and the numbers drawn) belong to the caller's.
#pragma once

#include "customers/clsCustomer.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsCustomerManager {
public:
    clsCustomerManager();
    ~clsCustomerManager();

    // Keeps the connection and binds the class's SQL builder to 顧客情報.
    void Prepare(Connection *Conn);

    // A new list of the rows that meet the condition (none: every row), in the order given
    // (callers always give one).
    void GetList(QList<clsCustomer> &Customers, const QString &WhereString = QString(),
                 const QString &OrderString = QString());

    // The row of the key; the record is replaced by a new one, filled when the row exists.
    bool GetData(const QString &Key, int16_t SubKey, clsCustomer &Customer);

    // Deletes the one row of the key (charts and insurance rows stay). An empty key, or a branch
    // that estimates name, deletes nothing and raises error 0x80040201 (the refusal names the
    // estimates' 見積番号).
    void DeleteData(const QString &Key, int16_t SubKey);

    // The save of the customer editor. Empty 顧客ID: a new customer, or, when the user agrees
    // (message 909), a new branch of an equal stored customer; 顧客ID without 顧客枝番: a new
    // branch; both keys: an update. A 顧客番号 that is empty or "(自動採番)" is numbered.
    // The record holds the keys and number written. False when the user cancelled 909.
    bool SaveData(clsCustomer &Customer);

    // 顧客ID, 顧客枝番, 顧客番号, 顧客名, 住所, 電話 and 生年月日 for the record picker.
    Recordset GetSelectList(const QString &WhereString = QString(), const QString &OrderString = QString());

    // Registers the customer typed on an estimate: a new one at once; a stored one that differs
    // in the compared fields after the changed-customer dialog (update, new branch, new
    // customer). False when the user abandoned the save there.
    bool AutoSave(clsCustomer &Cust);

    // The fields AutoSave compares with the stored row (the changed-customer dialog's rows), with
    // their columns.
    static const QList<QPair<QString clsCustomer::*, QString>> &ComparedFields();

    // The distinct customers of the estimates that meet the condition (which may name the
    // estimate, chart, institution and production-staff columns); ten fields filled.
    void GetListWithEst(QList<clsCustomer> &Customers, const QString &WhereString = QString(),
                        const QString &OrderString = QString());

private:
    bool IsCustChanged(const clsCustomer &Cust, const Recordset &RecSet) const;
    [[noreturn]] void RaiseError(const QString &description) const;
    int16_t GetNewSubId(const QString &CustId);
    bool FindSameCust(clsCustomer &Customer);
    // The number step: a new 顧客番号 into the record ("" when the sequence gives none).
    void NumberCustNo(clsCustomer &Customer);
    // A new 顧客ID from the sequence, never one in use (message 902 when it gives none; an ID
    // longer than the column holds is refused with a message).
    QString NewCustId();
    // Asks the changed-customer dialog; 0 when it could not be shown.
    int AskChangedCustomer(const Recordset &stored, const clsCustomer &typed);
    void WriteRow(const clsCustomer &Customer, bool insert);
    clsCustomer Fill(const Recordset &rs) const;

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
