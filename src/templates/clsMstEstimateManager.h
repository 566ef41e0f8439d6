// The template estimate headers (table マスタ見積情報). A header is found by its 製品ID and, on
// saving, by its 製品コード: a save under a code that a stored template already has overwrites
// that template. The items and lines of a template have stores of their own; the callers write
// header and lines inside one transaction of theirs on the shared connection.
#pragma once

#include "core/clsSQLMaker.h"
#include "platform/db/Recordset.h"
#include "templates/clsMstCmpltElmt.h"
#include "templates/clsMstEstimate.h"
#include "templates/clsMstItem.h"
#include "templates/clsMstMakeElmt.h"

#include <QList>
#include <QString>

class Connection;

class clsMstEstimateManager {
public:
    // Keeps the connection and binds the SQL builder to マスタ見積情報.
    void Prepare(Connection *Conn);

    // Replaces MstEsts by the headers that meet WhereString (all when it is blank), in the order
    // of OrderString (required: the statement always ends in ORDER BY). Database errors pass.
    void GetList(QList<clsMstEstimate> &MstEsts, const QString &WhereString = QString(),
                 const QString &OrderString = QString());

    // Replaces MstEst by the header of that 製品ID; false (and an empty record) when none.
    bool GetData(const QString &MstEstId, clsMstEstimate &MstEst);

    // 製品ID, 製品コード, 製品名称, 小人価格, 中人価格 and 大人価格 of the headers that meet the
    // condition, for the record picker.
    Recordset GetSelectList(const QString &WhereString = QString(), const QString &OrderString = QString());

    // Whether a template other than the one of OwnId (when empty: any template) holds the code,
    // looked up as it will be stored (without trailing blanks, cut to its column). SaveData takes
    // over the template of its code, so every writer of a new or changed code asks this, and asks
    // again inside its write transaction before it saves (another workstation may have taken the
    // code since), refusing with message 112.
    bool ProductCodeTaken(const QString &ProductCd, const QString &OwnId = QString());

    // Inserts or updates one header. A stored header with the record's 製品コード wins: its
    // 製品ID goes into the record and that row is updated. A record still without 製品ID gets
    // the next number of the sequence "製品ID" and is inserted; when no number can be drawn the
    // save fails and nothing is written; so does an update of a header deleted meanwhile. On
    // return MstEst.ProductId holds the key written.
    // Any failure is raised as error 0x80040201 with its description.
    void SaveData(clsMstEstimate &MstEst);

    // Stores a template whole inside the caller's write transaction: its header (a new template
    // when MstEst has no 製品ID: a number is drawn and put in MstEst), then its items, element
    // lines and part lines, each kind replacing what the template held (an empty list leaves it
    // none); every record of the lists takes the header's 製品ID. The code is checked first,
    // inside the transaction: when another template holds it (another workstation may have stored
    // one since the clerk's input was checked), nothing is written and the answer is false
    // (message 112 for the caller). Failures are raised; the caller rolls back.
    bool SaveWhole(clsMstEstimate &MstEst, QList<clsMstItem> &MstItems, QList<clsMstMakeElmt> &MstMkElms,
                   QList<clsMstCmpltElmt> &MstCpElms);

    // Deletes the header of that 製品ID (its items and lines stay for their own stores).
    // Failures are raised as error 0x80040201.
    void DeleteData(const QString &ProductId);

private:
    Connection *m_conn = nullptr;
    clsSQLMaker m_sqlMaker;
};
