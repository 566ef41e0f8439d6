// The company record (table 企業情報): one row, 番号 1, read by every document header and the
// settings dialog and written back by the settings dialog.
#pragma once

#include "masters/clsOffice.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsOfficeManager {
public:
    clsOfficeManager();
    ~clsOfficeManager();

    // Keeps the connection and binds its SQL builder to 企業情報.
    void Prepare(Connection *Conn);
    // A new list of the selected rows, " ORDER BY " the order text as given (required).
    void GetList(QList<clsOffice> &Offices, const QString &WhereString = QString(),
                 const QString &OrderString = QString());
    // The row of the number (callers pass 1); the record is replaced (empty when false).
    bool GetData(int32_t No, clsOffice &Office);
    // Updates the row of the record's No (1 when the record has none) with every field; when no
    // row 1 exists, row 1 is inserted, so the company data typed is never lost. Any failure
    // raises error 0x80040201 with its description.
    void SaveData(clsOffice &Office);

private:
    [[noreturn]] void RaiseError(const QString &description);
    void AddColumns(const clsOffice &Office);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
