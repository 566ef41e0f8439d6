#include "support/app/StoreChecks.h"

#include "platform/db/Connection.h"

QString TableRowsText(Connection *conn, const QString &table)
{
    QString out;
    for (Recordset rs = conn->OpenRecordset(QStringLiteral("SELECT * FROM [") + table + "]"); !rs.Eof();
         rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i)
            out += (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i)) + "|";
        out += "\n";
    }
    return out;
}
