// Hands out the next number of a named sequence of table 採番 (項目名, 最終値, 桁, 年度).
//
// A sequence counts on by one from 最終値 and is zero-filled to 桁 characters; a sequence whose
// 年度 is set restarts from 1 when the working year (gYYYY) differs from it. The row is written
// back only where 最終値 still holds the value read, so two writers never receive the same
// number: the one that loses gets the empty text, as for a sequence without a row. Runs on the
// shared connection, inside the caller's transaction when one is open.
#pragma once

#include <QString>

class Connection;

class clsAutoIdsManager {
public:
    virtual ~clsAutoIdsManager() = default;

    // Keeps the shared connection.
    void Prepare(Connection *Conn);

    // The next number of the sequence IDName, zero-filled to the row's 桁; the empty text when
    // the sequence has no row or another writer took the number first. A 最終値 that is not a
    // number or a 桁 that is not a whole number raises the type error (13).
    QString GetNewId(const QString &IDName);

    // GetNewId of a sequence that must pass over numbers stored elsewhere: the number after the
    // larger of 最終値 and passOver, which 最終値 then holds.
    QString GetNewId(const QString &IDName, double passOver);

protected:
    // Called after the row has been read and before it is written back.
    virtual void RowRead(const QString &IDName) {}

private:
    Connection *m_conn = nullptr;
};
