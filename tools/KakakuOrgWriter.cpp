// Build step: writes the price-archive template Kakaku_Org.mdb from the installed database
// script, so that every archive the program copies from it has the five price tables exactly as
// the working database has them (columns in the same order, key and indexes) and no rows.
//
// Usage: kakaku_org_writer <Kelmora.sql> <Kakaku_Org.mdb>
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kakaku_org_writer <Kelmora.sql> <Kakaku_Org.mdb>\n");
        return 2;
    }
    const QString scriptPath = QString::fromLocal8Bit(argv[1]);
    const QString outPath = QString::fromLocal8Bit(argv[2]);
    const QStringList priceTables = {QStringLiteral("価格種目"), QStringLiteral("価格基本"), QStringLiteral("価格加算"),
                                     QStringLiteral("価格要素"), QStringLiteral("価格部品")};
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kakaku_org_writer: cannot read %s\n", argv[1]);
        return 1;
    }
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    // Written under a temporary name and renamed into place: no half-made template is installed.
    const QString temp = outPath + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        Connection::CreateDatabase(temp);
        Connection db;
        db.Open(temp);
        db.ExecuteScript(QString::fromUtf8(script.readAll()));
        for (const QString &table : db.Tables()) {
            QString quoted = table;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            if (priceTables.contains(table))
                db.ExecuteScript(QStringLiteral("DELETE FROM \"%1\";").arg(quoted));
            else
                db.ExecuteScript(QStringLiteral("DROP TABLE \"%1\";").arg(quoted));
        }
        for (const QString &table : priceTables) {
            if (!db.TableExists(table))
                throw AppError(1, QStringLiteral("the script has no table ") + table);
        }
        db.ExecuteScript(QStringLiteral("VACUUM;"));
        db.Close();
    } catch (const AppError &e) {
        std::fprintf(stderr, "kakaku_org_writer: %s\n", e.Description().toLocal8Bit().constData());
        QFile::remove(temp);
        return 1;
    }
    QFile::remove(outPath);
    if (!QFile::rename(temp, outPath)) {
        std::fprintf(stderr, "kakaku_org_writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
