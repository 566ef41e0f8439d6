#include "EngineFileGuard.h"

#include "platform/os/FileSystem.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>
#include <sys/stat.h>

namespace EngineFileGuard {
namespace {

// The system's own file layer of the engine, which the guard passes every call on to.
sqlite3_vfs *g_system = nullptr;

// The files the engine keeps beside a database (its journals and write-ahead log): files of its
// own, taken under their names only, never through a link or a second name.
constexpr int kCompanions = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL |
                            SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;

// Opens a file of the engine only where nothing or a regular file stands under its name: for the
// database, also at the end of a link; for a companion, only a regular file of this one name (a
// symbolic link or a second hard link there could be any other file, which the engine would write
// its journal into). A named pipe is never opened, so nothing waits on it. A name of none (a
// temporary file of the engine's own) is opened as the engine asks.
//
// A super-journal is opened only under the name the engine gives its own ("<database>-mj" and
// nine hexadecimal digits, the eighth a 9): once it has rolled back a journal that names one, the
// engine reads the file named and removes it, so a journal put beside a database by another
// account, naming any file the user may remove, would have the engine remove that file.
int GuardedOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    if (name && (flags & SQLITE_OPEN_SUPER_JOURNAL) != 0) {
        static const QRegularExpression own(QStringLiteral("-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
        if (!own.match(QFile::decodeName(name)).hasMatch()) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
    }
    struct stat st {};
    const bool companion = (flags & kCompanions) != 0;
    if (name && (companion ? ::lstat(name, &st) : ::stat(name, &st)) == 0 &&
        (!S_ISREG(st.st_mode) || (companion && st.st_nlink != 1))) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return g_system->xOpen(g_system, name, file, flags, outFlags);
}

} // namespace

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_system = sqlite3_vfs_find(nullptr);
        if (!g_system)
            return;
        static sqlite3_vfs guarded = *g_system;
        guarded.zName = "kelmora-regular-files";
        guarded.xOpen = &GuardedOpen;
        sqlite3_vfs_register(&guarded, 1);
    });
}

FileNames WorkingFiles(sqlite3 *handle)
{
    const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!file || !*file)
        return {};
    const char *journal = sqlite3_filename_journal(file);
    const char *wal = sqlite3_filename_wal(file);
    return {journal ? QString::fromUtf8(journal) : QString(), wal ? QString::fromUtf8(wal) : QString(),
            QString::fromUtf8(file) + QStringLiteral("-shm")};
}

QString CompanionRefusal(const QString &name)
{
    const QByteArray native = QFile::encodeName(name);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return QString();
    if (S_ISLNK(st.st_mode))
        return QStringLiteral(
                   "ファイル '%1' は、'%2' を指すシンボリックリンクです。データベースの作業用のファイルの名前に"
                   "あるリンクはたどりません。リンクを削除してから、もう一度操作してください。")
            .arg(name, QFileInfo(name).symLinkTarget());
    if (S_ISREG(st.st_mode) && st.st_nlink != 1)
        return QStringLiteral("ファイル '%1' は、ほかの名前 (ハードリンク) も持つファイルです。データベースの作業用の"
                              "ファイルには使用しません。その名前のファイルを削除してから、もう一度操作してください。")
            .arg(name);
    return FileSystem::LookBeforeOpen(name).Odd();
}

QString WorkingFileRefusal(sqlite3 *handle)
{
    const FileNames files = WorkingFiles(handle);
    for (const QString &name : {files.Journal, files.Wal, files.Shm}) {
        if (name.isEmpty())
            continue;
        if (const QString odd = CompanionRefusal(name); !odd.isEmpty())
            return odd;
    }
    return QString();
}

} // namespace EngineFileGuard
