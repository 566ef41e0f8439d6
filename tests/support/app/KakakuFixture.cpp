/*
 * Makes price archives by copying the built template and adding a test's own rows, reads them back
 * as text, and writes CP932 input files. The folder helpers and the discard step go through the
 * shared archive manager, and failed copies or writes throw.
 */
#include "support/app/KakakuFixture.h"

#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsKDBManager.h"
#include "support/app/StoreChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

QString BuiltKakakuOrgPath() { return QStringLiteral(KELMORA_KAKAKU_ORG); }

void InstallKakakuOrg(const QString &folder) { MakeArchive(folder, QStringLiteral("Kakaku_Org.mdb")); }

void MakeArchive(const QString &folder, const QString &name, const QString &sqliteRows)
{
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so an archive left under this name has to go first.
    QFile::remove(file);
    if (!QFile::copy(BuiltKakakuOrgPath(), file))
        throw std::runtime_error("cannot copy the built Kakaku_Org.mdb: " + BuiltKakakuOrgPath().toStdString());
    // The copy takes over the template's permissions; without this a read-only template would give
    // an archive that cannot take rows.
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!sqliteRows.isEmpty()) {
        Connection c;
        c.Open(file);
        c.ExecuteScript(sqliteRows);
    }
}

QString ArchiveRows(const QString &file, const QString &table)
{
    Connection c;
    c.Open(file);
    return TableRowsText(&c, table);
}

void WriteCp932Lines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += ToCp932(line) + "\r\n";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QString KakakuFolderPath() { return clsKDBManager::KakakuFolder(); }

QStringList KakakuFolderFiles() { return QDir(KakakuFolderPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

clsKDBManager &KakakuManager() { return Shared<clsKDBManager>(); }

void DiscardKakakuRun()
{
    // Checking first avoids creating the manager merely to discard a run.
    if (SharedExists<clsKDBManager>())
        Shared<clsKDBManager>().KDBDiscard();
}
