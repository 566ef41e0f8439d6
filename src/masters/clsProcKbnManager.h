// The process stages of an estimate (table 処理区分). The rows come with the database and the
// program only reads them; a smaller stage number is a later stage.
#pragma once

#include "masters/clsProcKbn.h"

#include <QList>
#include <QString>
#include <cstdint>

class Connection;

class clsProcKbnManager {
public:
    // Keeps the connection.
    void Prepare(Connection *Conn);
    // A new list of the selected rows, " ORDER BY " the order text as given (required).
    void GetList(QList<clsProcKbn> &ProcKbns, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The stage of the number; the record is replaced (empty when false).
    bool GetData(int32_t Key, clsProcKbn &ProcKbn);

private:
    Connection *m_conn = nullptr;
};
