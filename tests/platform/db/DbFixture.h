// A fresh database file in a temporary folder, opened, with the statement clock set.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

class DbTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.mdb"));
        Connection::CreateDatabase(path);
        db.Open(path);
        Connection::SetNow(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    }
    void TearDown() override { Connection::SetNow(QDateTime()); }

    // All rows of a query as "a|b;c|d", with <null> for an empty value.
    static QString Rows(Recordset rs)
    {
        QStringList rows;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.FieldCount(); ++c)
                cells << (rs.Fields(c).IsNull() ? QStringLiteral("<null>") : rs.Fields(c).Value());
            rows << cells.join(u'|');
        }
        return rows.join(u';');
    }
    static QString Names(const Recordset &rs)
    {
        QStringList names;
        for (int c = 0; c < rs.FieldCount(); ++c)
            names << rs.FieldAt(c).Name;
        return names.join(u'|');
    }
    QString Query(const QString &sql) { return Rows(db.OpenRecordset(sql)); }

protected:
    QTemporaryDir dir;
    QString path;
    Connection db;
};

// Runs a statement that must fail; answers the error.
template <typename F>
AppError Failure(F &&f)
{
    try {
        f();
    } catch (const AppError &e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return AppError(0, QString());
}
