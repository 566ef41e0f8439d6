#include "EngineFileGuard.h"

#include "platform/os/FileSystem.h"

#include <sqlite3.h>

#include <QFile>

#include <mutex>
#include <sys/stat.h>

namespace EngineFileGuard {
namespace {

// The system's own file layer of the engine, which the guard passes every call on to.
sqlite3_vfs *g_system = nullptr;

// Opens a file of the engine only where nothing or a regular file (also at the end of a link)
// stands under its name: a named pipe is never opened, so nothing waits on it. A name of none
// (a temporary file of the engine's own) is opened as the engine asks.
int GuardedOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    struct stat st {};
    if (name && ::stat(name, &st) == 0 && !S_ISREG(st.st_mode)) {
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

QString WorkingFileRefusal(sqlite3 *handle)
{
    const FileNames files = WorkingFiles(handle);
    for (const QString &name : {files.Journal, files.Wal, files.Shm}) {
        if (name.isEmpty())
            continue;
        if (const QString odd = FileSystem::LookBeforeOpen(name).Odd(); !odd.isEmpty())
            return odd;
    }
    return QString();
}

} // namespace EngineFileGuard
