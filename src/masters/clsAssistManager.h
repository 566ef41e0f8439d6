// The auxiliary code lists (table 補助設定): each row is one choice of list 分類, with the value
// stored (設定値) and the text shown (表示名). The rows come with the database. The class writes
// its statements itself (no SQL builder).
#pragma once

#include "masters/clsAssist.h"

#include <QList>
#include <QString>
#include <cstdint>

class Connection;

class clsAssistManager {
public:
    // Keeps the connection.
    void Prepare(Connection *Conn);
    // A new list of the selected rows, " ORDER BY " the order text as given (required).
    void GetList(QList<clsAssist> &Assists, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the 管理No; the record is replaced (empty when false).
    bool GetData(int32_t Key, clsAssist &Assist);
    // Deletes the row of the 管理No.
    void DeleteData(int32_t Key);
    // In a transaction of its own: updates the row of the key when the key is greater than 0,
    // else inserts a row and puts its new 管理No into AsstNo. An empty 分類 is written as 0; a
    // 分類 that is not a whole number is refused. A failure rolls the transaction back and
    // raises error 0x80040201 with its description.
    void SaveData(int32_t Key, clsAssist &Assist);

private:
    Connection *m_conn = nullptr;
};
