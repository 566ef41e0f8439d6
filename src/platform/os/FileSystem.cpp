#include "FileSystem.h"

#include "AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace FileSystem {

namespace {

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

// The lock that marks a temporary file as in use: its first byte. SQLite locks bytes far beyond
// it, so the two never meet.
bool LockByte(int fd, short type) { return TryLockRange(fd, type, 0, 1); }

QString TempPrefix(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
}

const QString kJournal = QStringLiteral("-journal");

// What stands under the name, as a replacement of the kind sees it (lstat: a link is not
// followed): 0 when it may be replaced (nothing there, or a file of the kind), -1 when something
// else stands there (its status in *found), or the errno of an lstat that could not tell.
int Examine(const QByteArray &path, ReplaceTarget kind, struct stat *found)
{
    *found = {};
    if (::lstat(path.constData(), found) != 0) {
        const int err = errno;
        *found = {};
        return err == ENOENT ? 0 : err;
    }
    if (!S_ISREG(found->st_mode))
        return -1;
    return kind != ReplaceTarget::OwnFile || found->st_nlink == 1 ? 0 : -1;
}

// The file a chain of symbolic links at path ends in (path itself when it is no link, also when
// nothing is there); empty with ELOOP in *err for a chain that never ends.
QString FollowLinks(const QString &path, int *err)
{
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(Native(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        char to[4096];
        const ssize_t n = ::readlink(Native(at).constData(), to, sizeof to);
        if (n <= 0 || n == ssize_t(sizeof to)) {
            *err = n < 0 ? errno : ENAMETOOLONG;
            return QString();
        }
        at = QDir::cleanPath(QFileInfo(at).absoluteDir().filePath(QFile::decodeName(QByteArray(to, int(n)))));
    }
    *err = ELOOP;
    return QString();
}

// The one open that never waits: path opened with flags and O_NONBLOCK (close-on-exec), kept only
// when fstat then finds a regular file (of one name where oneName: no second hard link could be
// the database itself), and set to block again. -1 with errno set (ELOOP for anything else
// found, what was found in *found).
int OpenWithoutWaiting(const QByteArray &path, int flags, bool oneName, struct stat *found)
{
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    *found = {};
    if (::fstat(fd, found) != 0 || !S_ISREG(found->st_mode) || (oneName && found->st_nlink != 1)) {
        ::close(fd);
        errno = ELOOP;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

QString CannotWriteText(const QString &path, int err)
{
    return QStringLiteral("ファイル '%1' に書き込めません。%2").arg(QDir::toNativeSeparators(path), ErrorText(err));
}

// Writes the bytes whole to fd (a short write is carried on): 0, or the errno of the write that
// failed (EIO for one that wrote nothing).
int WriteWhole(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        at += n;
        left -= n;
    }
    return 0;
}

QString CannotOpenText(const QString &path, int err)
{
    return QStringLiteral("ファイル '%1' を開けません。%2").arg(QDir::toNativeSeparators(path), ErrorText(err));
}

// What stands under a name, as the clerk is told it.
QString KindName(unsigned mode)
{
    return S_ISLNK(mode)                    ? QStringLiteral("シンボリックリンク")
           : S_ISFIFO(mode)                 ? QStringLiteral("名前付きパイプ")
           : S_ISCHR(mode) || S_ISBLK(mode) ? QStringLiteral("デバイス")
           : S_ISSOCK(mode)                 ? QStringLiteral("ソケット")
           : S_ISDIR(mode)                  ? QStringLiteral("フォルダ")
                                            : QStringLiteral("特殊なファイル");
}

// The refusal to read a name under which something of the mode stands that is no regular file.
QString NotRegularToReadText(const QString &path, unsigned mode)
{
    return QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく%2です。")
        .arg(QDir::toNativeSeparators(path), KindName(mode));
}

bool SameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A kept file with its names' pattern compiled once, when it is kept.
struct KeptEntry {
    KeptFile File;
    QRegularExpression Names;
};

KeptEntry Compiled(const KeptFile &file)
{
    KeptEntry entry{file, {}};
    if (!file.Names.isEmpty())
        entry.Names = QRegularExpression(QStringLiteral("^(?:") + file.Names + QStringLiteral(")$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return entry;
}

// One kept file or folder of a key: its path and what it is (the names it takes follow the settings).
bool SameKept(const KeptFile &a, const KeptFile &b) { return a.Path == b.Path && a.What == b.What; }

// The regular files of a kept folder with a second hard link, by their inode, so that a name with
// a second hard link is matched without listing the folder at every look-up. What the list says
// of one file holds as long as that file's own change time is older than the list: a new link
// to it, a rename of it or the removal of one of its names changes its change time, whatever
// else changes in the folder (a backup, a purge). The list is taken again only for a file changed
// since (or too shortly before it for the tick of the file system's clock), or when another
// folder stands under the kept folder's name.
struct FolderIndex {
    struct stat Folder {};
    qint64 ListedAt = 0; // CoarseNow before the folder was listed
    bool Local = true;   // on a file system of this machine
    struct Names {
        QStringList Names;
        qint64 Changed = 0; // the file's change time as listed, and its number of links
        nlink_t Links = 0;
    };
    QHash<quint64, Names> ByInode;
};
// The symbolic links of a kept folder by their names (the files they lead to are kept as they
// are). On a file system of this machine the folder is watched (inotify) from before it is
// listed, and each name made, moved or removed there since is looked at alone, so that a new
// backup set or log costs the next look-up nothing more; the folder is listed again only when the
// watch ends (the folder removed or moved, too many changes at once). Elsewhere it is listed again
// when it changed (its inode, modification or change time) or when it changed too shortly before
// it was listed for a later change in the same tick to show. Only the folder's entries are read
// (their kind, no status of each file).
struct LinkIndex {
    struct stat Folder {};
    qint64 ListedAt = 0; // CoarseNow before the folder was listed
    bool Local = true;
    int Watch = -1;     // the inotify watch, or -1
    bool Stale = false; // the watch has ended or missed changes
    QStringList Links;
};

qint64 Nanoseconds(const struct timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The clock a file system of this machine stamps a change with (the kernel's coarse clock), read
// now: a change made from now on is stamped no earlier.
qint64 CoarseNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

// Whether a time a file keeps (t) was stamped before `at`, a reading of CoarseNow: a change made
// after that reading could not carry it. A file system that keeps whole seconds (FAT, old network
// file systems) or one of another machine (whose clock may differ) is given two seconds more.
bool StampedBefore(const struct timespec &t, qint64 at, bool local)
{
    return local && t.tv_nsec != 0 ? Nanoseconds(t) < at : Nanoseconds(t) < at - 2000000000LL;
}

struct KeptFiles {
    std::mutex lock;
    QHash<QString, QList<KeptEntry>> byKey;
    // Keys whose files are named anew at every look-up; what they named before stays kept.
    QHash<QString, std::function<QList<KeptFile>()>> named;
    QHash<QString, FolderIndex> folders;
    QHash<QString, LinkIndex> links;
    int watches = -2;            // the inotify descriptor of the kept folders' watches (-2: not made yet)
    QHash<int, QString> watched; // each watch's folder
    int listings = 0;
    // The files the named keys follow, what each was when the keys were last asked (none when the
    // keys are to be asked again), and whether it had settled then (see RefreshNamed).
    QStringList sources;
    QList<bool> sourcesLocal;
    QList<QByteArray> asked;
    QList<bool> askedSettled;
    // The last look-up found the files as asked about (or asked the keys about them as it found
    // them): a write of the program's own right after it may count its file's new version as
    // asked about (KeptNamesSourceRewritten).
    bool current = false;
    int askings = 0;
};

// Set while this thread asks the named keys (KeptNamesAsking).
thread_local int t_askingNames = 0;

// Never destroyed: a file let go of by a destructor that runs as the process ends (the lock of the
// single copy) still finds the registry.
KeptFiles &Kept()
{
    static KeptFiles *const kept = new KeptFiles;
    return *kept;
}

// What the file is now (its status and its link's), for telling a change; settled false where it
// changed too shortly before for a later change in the same tick of its clock to show. The status
// of the file a link leads to in *followed (st_mode 0 where there is none).
QByteArray SourceNow(const QString &file, bool local, bool *settled, struct stat *followed = nullptr)
{
    QByteArray out;
    const qint64 now = CoarseNow();
    *settled = true;
    const QByteArray native = Native(file);
    struct stat own {};
    const bool there = ::lstat(native.constData(), &own) == 0;
    for (const bool follow : {false, true}) {
        // What stands under the name is itself the file where it is no link (nothing there: no file).
        struct stat st = own;
        if (!there || (follow && S_ISLNK(own.st_mode) && ::stat(native.constData(), &st) != 0)) {
            out += '-';
            continue;
        }
        if (follow && followed)
            *followed = st;
        // Compared whole, never shown: the fields as they are.
        const qint64 fields[] = {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), Nanoseconds(st.st_mtim),
                                 Nanoseconds(st.st_ctim)};
        out += '+';
        out.append(reinterpret_cast<const char *>(fields), sizeof fields);
        if (!StampedBefore(st.st_mtim, now, local) || !StampedBefore(st.st_ctim, now, local))
            *settled = false;
    }
    return out;
}

// Adds what the keys named by the settings name now to what they named before (a folder named
// again takes the names the settings give it now). Asked only when the files they follow changed.
void RefreshNamed()
{
    KeptFiles &kept = Kept();
    QHash<QString, std::function<QList<KeptFile>()>> named;
    QStringList sources;
    QList<bool> local;
    QList<QByteArray> asked;
    QList<bool> askedSettled;
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        named = kept.named;
        sources = kept.sources;
        local = kept.sourcesLocal;
        asked = kept.asked;
        askedSettled = kept.askedSettled;
    }
    if (named.isEmpty())
        return;
    // Files as they were when the keys were last asked are not asked about again. A change in the
    // same tick of a file's clock as the one before could keep every field: a file asked about
    // while its last change was that recent is asked about once more when it is older (a save of
    // the settings and the look-ups right after it ask once, not at each look-up).
    QList<QByteArray> state;
    QList<bool> settled;
    bool asIs = !sources.isEmpty() && asked.size() == sources.size();
    for (qsizetype i = 0; i < sources.size(); ++i) {
        bool now = false;
        state << SourceNow(sources.at(i), local.value(i), &now);
        settled << now;
        asIs = asIs && state.at(i) == asked.at(i) && (askedSettled.at(i) || !now);
    }
    if (asIs) {
        const std::lock_guard<std::mutex> hold(kept.lock);
        kept.current = kept.asked == asked;
        return;
    }
    bool answered = true;
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        ++kept.askings;
        kept.current = false;
    }
    ++t_askingNames;
    const auto askingEnds = qScopeGuard([] { --t_askingNames; });
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        QList<KeptFile> now;
        try {
            now = it.value()();
        } catch (...) {
            answered = false;
            continue; // what they named before stays
        }
        const std::lock_guard<std::mutex> hold(kept.lock);
        QList<KeptEntry> &entries = kept.byKey[it.key()];
        for (const KeptFile &file : std::as_const(now)) {
            const auto known = std::find_if(entries.begin(), entries.end(),
                                            [&](const KeptEntry &e) { return SameKept(e.File, file); });
            if (known == entries.end())
                entries.append(Compiled(file));
            else if (known->File.Names != file.Names)
                *known = Compiled(file);
        }
    }
    if (answered && !sources.isEmpty()) {
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.sources == sources) {
            kept.asked = state;
            kept.askedSettled = settled;
            kept.current = true;
        }
    }
}

// The kept files but those under the keys named, single files before folders (a file named
// twice is told by what it is most plainly: the database in use before a backup set).
QList<KeptEntry> KeptNow(const QStringList &mayTouch)
{
    RefreshNamed();
    QList<KeptEntry> files, folders;
    KeptFiles &kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    for (auto it = kept.byKey.cbegin(); it != kept.byKey.cend(); ++it) {
        if (mayTouch.contains(it.key()))
            continue;
        for (const KeptEntry &entry : it.value())
            (entry.File.Names.isEmpty() ? files : folders).append(entry);
    }
    return files + folders;
}

// The names in the kept folder (whose stat is folder) of the regular file named (st_ino), from the
// folder's index, listed again where the file's names may have changed since the index was taken:
// its change time is not older than the list, unless the list saw the file with this change time
// and this number of links.
QStringList NamesOfInode(const QString &path, const struct stat &folder, const struct stat &named)
{
    KeptFiles &kept = Kept();
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        const auto it = kept.folders.constFind(path);
        if (it != kept.folders.cend() && SameFile(it->Folder, folder)) {
            const auto seen = it->ByInode.constFind(quint64(named.st_ino));
            if (StampedBefore(named.st_ctim, it->ListedAt, it->Local) ||
                (seen != it->ByInode.cend() && seen->Changed == Nanoseconds(named.st_ctim) &&
                 seen->Links == named.st_nlink))
                return seen == it->ByInode.cend() ? QStringList() : seen->Names;
        }
    }
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        ++kept.listings;
    }
    FolderIndex index;
    index.Folder = folder;
    index.ListedAt = CoarseNow();
    index.Local = IsOnLocalFileSystem(path);
    const QDir dir(path);
    struct stat file {};
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (::lstat(Native(dir.filePath(name)).constData(), &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink > 1) {
            FolderIndex::Names &names = index.ByInode[quint64(file.st_ino)];
            names.Names << name;
            names.Changed = Nanoseconds(file.st_ctim);
            names.Links = file.st_nlink;
        }
    }
    const QStringList found = index.ByInode.value(quint64(named.st_ino)).Names;
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.folders.insert(path, std::move(index));
    return found;
}

// The changes the watches of the kept folders have seen since the last look-up, applied to their
// lists of links: a name made or moved in is looked at (a link joins the list), one removed or
// moved away leaves it. Called with the registry's lock held.
void TakeWatchedChanges(KeptFiles &kept)
{
    if (kept.watches < 0)
        return;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(kept.watches, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (const char *at = buffer; at < buffer + n;) {
            const auto *e = reinterpret_cast<const struct inotify_event *>(at);
            at += sizeof(struct inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                for (LinkIndex &index : kept.links)
                    index.Stale = true;
                continue;
            }
            const auto folder = kept.watched.constFind(e->wd);
            if (folder == kept.watched.cend())
                continue;
            const auto index = kept.links.find(*folder);
            if (index == kept.links.end() || index->Watch != e->wd)
                continue;
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                index->Stale = true;
                continue;
            }
            if (e->len == 0)
                continue;
            const QString name = QFile::decodeName(e->name);
            index->Links.removeAll(name);
            struct stat st {};
            if ((e->mask & (IN_CREATE | IN_MOVED_TO)) &&
                ::lstat(Native(*folder + QLatin1Char('/') + name).constData(), &st) == 0 && S_ISLNK(st.st_mode))
                index->Links << name;
        }
    }
}

// The names of the symbolic links in the kept folder (whose stat is folder), from the folder's
// index (LinkIndex). With takeChanges, what the watches saw since is taken first.
QStringList LinksIn(const QString &path, const struct stat &folder, bool takeChanges)
{
    KeptFiles &kept = Kept();
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (takeChanges)
            TakeWatchedChanges(kept);
        const auto it = kept.links.constFind(path);
        if (it != kept.links.cend() && SameFile(it->Folder, folder) &&
            (it->Watch >= 0 ? !it->Stale
                            : Nanoseconds(it->Folder.st_mtim) == Nanoseconds(folder.st_mtim) &&
                                  Nanoseconds(it->Folder.st_ctim) == Nanoseconds(folder.st_ctim) &&
                                  StampedBefore(folder.st_mtim, it->ListedAt, it->Local) &&
                                  StampedBefore(folder.st_ctim, it->ListedAt, it->Local)))
            return it->Links;
    }
    LinkIndex index;
    index.Folder = folder;
    index.ListedAt = CoarseNow();
    index.Local = IsOnLocalFileSystem(path);
    if (index.Local) {
        // Watched from before the list is taken, so that no change between the two is lost.
        const std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.watches == -2)
            kept.watches = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (kept.watches >= 0) {
            const auto old = kept.links.constFind(path);
            if (old != kept.links.cend() && old->Watch >= 0) {
                ::inotify_rm_watch(kept.watches, old->Watch);
                kept.watched.remove(old->Watch);
            }
            // A folder watched already under another of its names is listed by its times instead
            // (one watch serves one name).
            index.Watch = ::inotify_add_watch(kept.watches, Native(path).constData(),
                                              IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF |
                                                  IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_CREATE);
            if (index.Watch >= 0)
                kept.watched.insert(index.Watch, path);
        }
    }
    if (DIR *d = ::opendir(Native(path).constData())) {
        while (const struct dirent *e = ::readdir(d)) {
            bool link = e->d_type == DT_LNK;
            if (e->d_type == DT_UNKNOWN) {
                struct stat st {};
                link = ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            }
            if (link)
                index.Links << QFile::decodeName(e->d_name);
        }
        ::closedir(d);
    }
    const QStringList found = index.Links;
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.links.insert(path, std::move(index));
    return found;
}

// The kept folders as one look-up finds them: a folder kept under several patterns (the price
// folder's four) is looked at and its links are listed once, and the watches' changes are taken
// once, at the first folder that asks for its links.
class FolderLooks {
public:
    struct Look {
        QString Path; // as kept
        bool Found = false;
        struct stat Folder {};
        QString Clean; // made absolute and clean
        bool Listed = false;
        QStringList Links;
    };

    // The folder's status (Found false where it cannot be looked at).
    Look &At(const QString &path)
    {
        for (Look &look : m_looks)
            if (look.Path == path)
                return look;
        Look &look = m_looks.emplace_back();
        look.Path = path;
        look.Found = ::stat(Native(path).constData(), &look.Folder) == 0;
        if (look.Found)
            look.Clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        return look;
    }

    // The names of the links in a folder found (LinksIn).
    const QStringList &Links(Look &look)
    {
        if (!look.Listed) {
            look.Links = LinksIn(look.Clean, look.Folder, !m_changesTaken);
            look.Listed = true;
            m_changesTaken = true;
        }
        return look.Links;
    }

private:
    std::vector<Look> m_looks;
    bool m_changesTaken = false;
};

// The kept file of k that the chosen name stands for ("" for none). named is the name's lstat (all
// zero where nothing stands), folder its folder's stat (null where that cannot be told); looks the
// kept folders as this look-up found them.
QString KeptMatch(const KeptEntry &entry, const QFileInfo &chosen, const struct stat &named, const struct stat *folder,
                  FolderLooks &looks)
{
    const KeptFile &k = entry.File;
    const bool exists = named.st_mode != 0;
    struct stat file {
    }, keptFolder{};
    if (k.Names.isEmpty()) {
        const QFileInfo keptInfo(k.Path);
        const bool same =
            (exists && ::stat(Native(k.Path).constData(), &file) == 0 && SameFile(named, file)) ||
            (folder && chosen.fileName() == keptInfo.fileName() &&
             ::stat(Native(keptInfo.absolutePath()).constData(), &keptFolder) == 0 && SameFile(*folder, keptFolder));
        return same ? k.Path : QString();
    }
    const bool nameMatches = entry.Names.match(chosen.fileName()).hasMatch();
    if (k.Path.isEmpty())
        return nameMatches ? chosen.absoluteFilePath() : QString();
    FolderLooks::Look &look = looks.At(k.Path);
    if (!look.Found)
        return QString();
    keptFolder = look.Folder;
    if (folder && nameMatches && SameFile(*folder, keptFolder))
        return QDir(k.Path).filePath(chosen.fileName());
    const QString &keptPath = look.Clean;
    // The file a link of the folder leads to, at the end of however many links, is kept as the
    // link is (an archive linked in from another folder is the only copy of its prices).
    for (const QString &name : looks.Links(look)) {
        if (!entry.Names.match(name).hasMatch())
            continue;
        const QDir dir(k.Path);
        int err = 0;
        const QString end = FollowLinks(dir.filePath(name), &err);
        if (end.isEmpty())
            continue;
        const QFileInfo endInfo(end);
        struct stat endFile {
        }, endFolder{};
        if ((exists && ::stat(Native(end).constData(), &endFile) == 0 && SameFile(named, endFile)) ||
            (folder && endInfo.fileName() == chosen.fileName() &&
             ::stat(Native(endInfo.absolutePath()).constData(), &endFolder) == 0 && SameFile(*folder, endFolder)))
            return dir.filePath(name);
    }
    // A second hard link elsewhere to a file of the folder: only on the folder's file system.
    if (!exists || !S_ISREG(named.st_mode) || named.st_nlink < 2 || named.st_dev != keptFolder.st_dev)
        return QString();
    const QDir dir(k.Path);
    for (const QString &name : NamesOfInode(keptPath, keptFolder, named)) {
        if (entry.Names.match(name).hasMatch() && ::lstat(Native(dir.filePath(name)).constData(), &file) == 0 &&
            SameFile(named, file))
            return dir.filePath(name);
    }
    return QString();
}

// KeptFileAt of a name whose lstat is named (all zero where nothing stands).
KeptFile KeptFileOf(const QString &path, const struct stat &named, const QStringList &mayTouch,
                    const QString &itself = QString())
{
    const QList<KeptEntry> files = KeptNow(mayTouch);
    if (files.isEmpty() || path.isEmpty())
        return {};
    const QString self = itself.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(itself).absoluteFilePath());
    // The chosen name itself (a link there is refused before this is asked, or goes alone), and
    // its folder as the file system knows it, whatever way the path took there.
    const QFileInfo chosen(path);
    struct stat folder {};
    const bool folderKnown = ::stat(Native(chosen.absolutePath()).constData(), &folder) == 0;
    FolderLooks looks;
    for (const KeptEntry &k : files) {
        // The file written is itself kept under the name it is written by (the settings file).
        if (!self.isEmpty() && k.File.Names.isEmpty() &&
            QDir::cleanPath(QFileInfo(k.File.Path).absoluteFilePath()) == self)
            continue;
        const QString found = KeptMatch(k, chosen, named, folderKnown ? &folder : nullptr, looks);
        if (!found.isEmpty())
            return {found, k.File.What, QString()};
    }
    return {};
}

QString KeptFileRefusalOf(const QString &path, const struct stat &named, KeptUse use, const QStringList &mayTouch,
                          const QString &itself = QString())
{
    const KeptFile kept = KeptFileOf(path, named, mayTouch, itself);
    if (kept.Path.isEmpty())
        return QString();
    const QString text = use == KeptUse::Write
                             ? QStringLiteral("ファイル '%1' に書き込めません。%2 '%3' です。安全のため、何も書き込"
                                              "んでいません。")
                             : QStringLiteral("ファイル '%1' を削除できません。%2 '%3' です。安全のため、削除して"
                                              "いません。");
    return text.arg(QDir::toNativeSeparators(path), kept.What, QDir::toNativeSeparators(kept.Path));
}

// Whether the name may be replaced as a file of the kind: 0, the errno of a look that could not
// tell, or ELOOP with the refusal (naming shown, the name as the caller gave it) for a name that
// stands for no file of the kind or for a file the program keeps in use.
int Admit(const QString &shown, const QString &target, ReplaceTarget kind, struct stat *found, QString *refusal)
{
    const int examined = Examine(Native(target), kind, found);
    if (examined > 0)
        return examined;
    if (examined < 0) {
        *refusal = kind == ReplaceTarget::OwnFile ? NotOwnFileText(shown) : NotRegularFileText(shown, found->st_mode);
        return ELOOP;
    }
    // A settings file linked in is written where the link leads, but never over another file the
    // program keeps (a link planted there to the database or a price archive).
    if (kind != ReplaceTarget::OwnFile) {
        *refusal = KeptFileRefusalOf(target, *found, KeptUse::Write, {},
                                     kind == ReplaceTarget::FollowedLink ? shown : QString());
        if (!refusal->isEmpty())
            return ELOOP;
    }
    return 0;
}

// ---- The key of the temporary files' names ----
//
// Every temporary file the program makes beside a target carries, in its own name, the proof that
// this program (run by this user) made it there: ".<target name>.<nonce>-<mac>", the mac a
// truncated HMAC-SHA256 of the folder's real path, the target's name and the nonce under a random
// key of the user's own (OwnTempFiles.key, 0600, in the user's data folder). No other program can
// make such a name, a copy of the file in another folder proves nothing, and a copy tool's
// temporary files (".<name>.XXXXXX") never have its shape. The key is made once, on
// the first temporary file that needs it, and is never logged or shown.

const QString kNameKeyFile = QStringLiteral("OwnTempFiles.key");
constexpr qsizetype kNameKeySize = 32;
constexpr int kNonceDigits = 8; // hexadecimal
constexpr int kMacDigits = 16;  // hexadecimal: 64 bits of the mac

struct NameKeys {
    std::mutex lock;
    QHash<QString, QByteArray> byFolder; // the key read from each data folder
};

NameKeys &Keys()
{
    static NameKeys keys;
    return keys;
}

// The key in the file, read without following a link or waiting: only a regular file of the
// user's own that no one else may read or write, holding the whole key. Empty otherwise.
QByteArray ReadNameKey(const QString &file)
{
    const int fd = ::open(Native(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray key;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
        st.st_size == kNameKeySize) {
        key.resize(kNameKeySize);
        if (::pread(fd, key.data(), size_t(kNameKeySize), 0) != ssize_t(kNameKeySize))
            key.clear();
    }
    ::close(fd);
    return key;
}

// Makes the key file: written whole under a name of its own, then linked to the key's name, which
// never replaces a key another process made first (that one is read then).
void MakeNameKey(const QString &folder, const QString &file)
{
    int err = 0;
    if (!MakePrivateFolder(folder, &err))
        return;
    QByteArray key(kNameKeySize, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(key.data()),
                                         reinterpret_cast<quint32 *>(key.data() + key.size()));
    const QByteArray made = Native(
        file +
        QStringLiteral(".%1.%2").arg(::getpid()).arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
    const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool whole = WriteWhole(fd, key) == 0 && ::fsync(fd) == 0;
    if (::close(fd) == 0 && whole)
        (void)::link(made.constData(), Native(file).constData());
    ::unlink(made.constData());
}

// The key of the user's data folder (made there first when make and none is there yet); empty when
// there is none to be had (no temporary file of the shape is then proven the program's).
QByteArray NameKey(bool make)
{
    const QString folder = AppInfo::DataPath();
    NameKeys &keys = Keys();
    {
        std::lock_guard<std::mutex> hold(keys.lock);
        if (const auto it = keys.byFolder.constFind(folder); it != keys.byFolder.cend())
            return it.value();
    }
    const QString file = QDir(folder).filePath(kNameKeyFile);
    QByteArray key = ReadNameKey(file);
    if (key.isEmpty() && make) {
        MakeNameKey(folder, file);
        key = ReadNameKey(file);
    }
    // Once made (or found not to be had), the answer holds for the process: no save tries again.
    if (!key.isEmpty() || make) {
        std::lock_guard<std::mutex> hold(keys.lock);
        keys.byFolder.insert(folder, key);
    }
    return key;
}

// The folder a temporary file stands in, as the mark names it: its real path (every link on the
// way followed), so that every spelling of one folder gives one mark and a copy of the file in
// any other folder proves nothing. Empty for a folder that is not there.
QString MarkedFolder(const QString &folder) { return QDir(folder).canonicalPath(); }

QString NameMac(const QByteArray &key, const QString &folder, const QString &targetName, QStringView nonce)
{
    // A slash stands in no file name, and the nonce has a fixed length: read from the end, the
    // three parts cannot be shifted into one another.
    const QByteArray message = folder.toUtf8() + '/' + targetName.toUtf8() + '/' + nonce.toLatin1();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toHex().left(kMacDigits));
}

// A new random part for a temporary file of the target's name in folder (MarkedFolder): nonce and
// mac, or, with no key to be had or no folder, a nonce and random digits that prove nothing (such a
// file is never swept).
QString MarkedSuffix(const QString &folder, const QString &targetName)
{
    // The system's generator: two processes forked from one never draw the same nonce.
    const QString nonce =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), kNonceDigits, 16, QLatin1Char('0'));
    const QByteArray key = NameKey(true);
    const QString mac = key.isEmpty() || folder.isEmpty()
                            ? QStringLiteral("%1%2")
                                  .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))
                                  .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))
                            : NameMac(key, folder, targetName, nonce);
    return nonce + QLatin1Char('-') + mac;
}

// Six random letters and digits: the random part of a name too long for the mark.
QString ShortSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof(kChars) - 1))]);
    return s;
}

// Whether nonce and mac prove a temporary file of targetName in folder (MarkedFolder) the
// program's (under key).
bool ProvenName(const QByteArray &key, const QString &folder, const QString &targetName, QStringView nonce,
                QStringView mac)
{
    if (key.isEmpty() || folder.isEmpty() || nonce.size() != kNonceDigits || mac.size() != kMacDigits)
        return false;
    const QString expected = NameMac(key, folder, targetName, nonce);
    // Compared whole, whatever differs first.
    int differ = 0;
    for (int i = 0; i < kMacDigits; ++i)
        differ |= expected.at(i).unicode() ^ mac.at(i).unicode();
    return differ == 0;
}

} // namespace

void KeepFromChosenNames(const QString &key, const QList<KeptFile> &files)
{
    QList<KeptEntry> entries;
    for (const KeptFile &file : files)
        entries.append(Compiled(file));
    KeptFiles &kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.named.remove(key)) {
        kept.asked.clear();
        kept.current = false;
    }
    if (entries.isEmpty())
        kept.byKey.remove(key);
    else
        kept.byKey.insert(key, entries);
}

void KeepAsNamedNow(const QString &key, std::function<QList<KeptFile>()> named)
{
    {
        KeptFiles &kept = Kept();
        const std::lock_guard<std::mutex> hold(kept.lock);
        kept.named.insert(key, std::move(named));
        kept.asked.clear();
        kept.current = false;
    }
    RefreshNamed();
}

void KeepNamesFrom(const QStringList &files)
{
    QList<bool> local;
    for (const QString &file : files)
        local << IsOnLocalFileSystem(QFileInfo(file).absolutePath());
    KeptFiles &kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    kept.sources = files;
    kept.sourcesLocal = local;
    kept.asked.clear();
    kept.current = false;
}

void KeptNamesSourceRewritten(const QString &file, const FileVersion &replaced, const FileVersion &written)
{
    KeptFiles &kept = Kept();
    qsizetype at = -1;
    bool local = true;
    // The version replaced, as SourceNow gives the status of the file a name leads to (the last of
    // its two parts): the write carries on what it read, which the keys must have been asked about.
    if (replaced.Size < 0)
        return;
    const qint64 fields[] = {qint64(replaced.Device), qint64(replaced.Inode), replaced.Size, replaced.ModifiedNs,
                             replaced.ChangedNs};
    const QByteArray read = '+' + QByteArray(reinterpret_cast<const char *>(fields), sizeof fields);
    {
        const std::lock_guard<std::mutex> hold(kept.lock);
        at = kept.sources.indexOf(file);
        if (at < 0 || !kept.current || kept.asked.size() != kept.sources.size() || !kept.asked.at(at).endsWith(read))
            return;
        local = kept.sourcesLocal.value(at);
    }
    // The file under the name is still the version written: another file put there, or a write
    // into it since, shows in its number, size or times (the status-change time was read right
    // after the rename, so a later change is stamped apart from it but within the same tick of a
    // file system's clock that keeps no finer one).
    bool settled = false;
    struct stat now {};
    const QByteArray state = SourceNow(file, local, &settled, &now);
    if (now.st_mode == 0 || quint64(now.st_dev) != written.Device || quint64(now.st_ino) != written.Inode ||
        qint64(now.st_size) != written.Size || Nanoseconds(now.st_mtim) != written.ModifiedNs ||
        Nanoseconds(now.st_ctim) != written.ChangedNs)
        return;
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.current && kept.sources.value(at) == file && kept.asked.size() == kept.sources.size()) {
        // What the program itself wrote is as trusted as the settings reader trusts it: the
        // version counts as settled (a later look-up asks nothing more about it).
        kept.asked[at] = state;
        kept.askedSettled[at] = true;
    }
}

bool KeptNamesAsking() { return t_askingNames > 0; }

int KeptNamesAsked()
{
    KeptFiles &kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    return kept.askings;
}

int KeptFolderListings()
{
    KeptFiles &kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    return kept.listings;
}

KeptFile KeptFileAt(const QString &path, const QStringList &mayTouch)
{
    struct stat named {};
    if (::lstat(Native(path).constData(), &named) != 0)
        named = {};
    return KeptFileOf(path, named, mayTouch);
}

QString KeptFileRefusal(const QString &path, KeptUse use, const QStringList &mayTouch)
{
    struct stat named {};
    if (::lstat(Native(path).constData(), &named) != 0)
        named = {};
    return KeptFileRefusalOf(path, named, use, mayTouch);
}

QString ChosenFileRefusal(const QString &path)
{
    struct stat found {};
    QString refusal;
    return Admit(path, path, ReplaceTarget::ChosenFile, &found, &refusal) == ELOOP ? refusal : QString();
}

bool RemoveFile(const QString &path, QString *refusal, const QStringList &mayTouch, int *err)
{
    auto refuse = [&](int code, const QString &why) {
        if (err)
            *err = code;
        if (refusal)
            *refusal = why;
        return false;
    };
    const QString kept = KeptFileRefusal(path, KeptUse::Remove, mayTouch);
    if (!kept.isEmpty())
        return refuse(ELOOP, kept);
    if (::unlink(Native(path).constData()) != 0 && errno != ENOENT) {
        const int code = errno;
        return refuse(
            code,
            QStringLiteral("ファイル '%1' を削除できません。%2").arg(QDir::toNativeSeparators(path), ErrorText(code)));
    }
    if (err)
        *err = 0;
    return true;
}

FileLook LookBeforeOpen(const QString &path)
{
    const QByteArray native = Native(path);
    const QString shown = QDir::toNativeSeparators(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT)
            return {FileFound::Missing, err, QStringLiteral("ファイル '%1' が見つかりません。").arg(shown)};
        if (err == EACCES || err == EPERM)
            return {FileFound::NotPermitted, err,
                    QStringLiteral("ファイル '%1' があるかどうか確かめられません。%2").arg(shown, ErrorText(err))};
        return {FileFound::Failed, err, CannotOpenText(path, err)};
    }
    if (S_ISREG(st.st_mode))
        return {};
    struct stat own {};
    if (::lstat(native.constData(), &own) == 0 && S_ISLNK(own.st_mode))
        return {
            FileFound::Link, ELOOP,
            QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく、%2を指すシンボリックリンクです。")
                .arg(shown, KindName(st.st_mode))};
    const FileFound what = S_ISFIFO(st.st_mode)  ? FileFound::Pipe
                           : S_ISDIR(st.st_mode) ? FileFound::Folder
                                                 : FileFound::Other;
    return {what, ELOOP, NotRegularToReadText(path, st.st_mode)};
}

int OpenFileToRead(const QString &path, QString *refusal, int *err)
{
    auto refuse = [&](int code, const QString &why) {
        if (err)
            *err = code;
        if (refusal)
            *refusal = why;
        return -1;
    };
    const FileLook look = LookBeforeOpen(path);
    if (!look.Readable())
        return refuse(look.Err, look.Refusal);
    struct stat st {};
    const int fd = OpenWithoutWaiting(Native(path), O_RDONLY, false, &st);
    if (fd >= 0) {
        if (err)
            *err = 0;
        return fd;
    }
    const int code = errno;
    if (code != ELOOP)
        return refuse(code, CannotOpenText(path, code));
    // Something else was put under the name since it was looked at.
    const FileLook now = LookBeforeOpen(path);
    return refuse(ELOOP, now.Readable() ? NotRegularToReadText(path, st.st_mode) : now.Refusal);
}

bool OpenFileToRead(QFile &file, const QString &path, QString *refusal, int *err)
{
    if (file.isOpen())
        file.close();
    if (path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:"))) {
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        if (err)
            *err = ENOENT;
        if (refusal)
            *refusal = CannotOpenText(path, ENOENT);
        return false;
    }
    const int fd = OpenFileToRead(path, refusal, err);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (err)
            *err = EIO;
        if (refusal)
            *refusal = CannotOpenText(path, EIO);
        return false;
    }
    return true;
}

bool ReadFileWhole(const QString &path, QByteArray *bytes, QString *refusal, int *err)
{
    QFile file;
    if (!OpenFileToRead(file, path, refusal, err))
        return false;
    *bytes = file.readAll();
    if (file.error() == QFileDevice::NoError)
        return true;
    bytes->clear();
    if (err)
        *err = EIO;
    if (refusal)
        *refusal =
            QStringLiteral("ファイル '%1' を読み込めません。%2").arg(QDir::toNativeSeparators(path), ErrorText(EIO));
    return false;
}

QString NotOwnFileText(const QString &path)
{
    return QStringLiteral("ファイル '%1' はこのプログラムが作成した通常のファイルではありません (シンボリックリンク、"
                          "ハードリンク、名前付きパイプなど)。安全のため使用しません。")
        .arg(QDir::toNativeSeparators(path));
}

int OpenOwnFile(const QString &path, OwnFileAccess access, QString *refusal, int *err)
{
    auto refuse = [&](int code, const QString &why) {
        if (err)
            *err = code;
        if (refusal)
            *refusal = why;
        return -1;
    };
    struct stat st {};
    const int fd = OpenWithoutWaiting(
        Native(path), (access == OwnFileAccess::Read ? O_RDONLY : O_RDWR | O_CREAT) | O_NOFOLLOW, true, &st);
    if (fd < 0) {
        // O_NOFOLLOW answers ELOOP for a symbolic link at the name, as the look after the open
        // does for anything but a regular file of one name.
        const int code = errno;
        return refuse(code, code == ELOOP ? NotOwnFileText(path) : CannotOpenText(path, code));
    }
    if (err)
        *err = 0;
    return fd;
}

QString NotRegularFileText(const QString &path, unsigned mode)
{
    return QStringLiteral("ファイル '%1' に書き込めません。通常のファイルではなく%2です。安全のため、何も書き込んで"
                          "いません。")
        .arg(QDir::toNativeSeparators(path), KindName(mode));
}

bool AppendToOwnFile(const QString &path, QByteArrayView bytes, QString *refusal)
{
    QString why;
    int err = 0;
    const int fd = OpenOwnFile(path, OwnFileAccess::Write, &why, &err);
    if (fd < 0) {
        if (refusal)
            *refusal = err == ELOOP ? why : CannotWriteText(path, err);
        return false;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    err = fl >= 0 && ::fcntl(fd, F_SETFL, fl | O_APPEND) == 0 ? WriteWhole(fd, bytes) : errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err && refusal)
        *refusal = CannotWriteText(path, err);
    return err == 0;
}

// ---- FileReplacer ----

FileReplacer::~FileReplacer() { Cancel(); }

void FileReplacer::Cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_finished = false;
    // The temporary file goes with its object, unless it was renamed into place.
    m_temp.reset();
}

bool FileReplacer::Fail(int err, const QString &refusal)
{
    Cancel();
    m_error = err;
    m_refusal = refusal.isEmpty() ? CannotWriteText(m_path, err) : refusal;
    return false;
}

bool FileReplacer::Open(const QString &path, ReplaceTarget target)
{
    Cancel();
    m_path = path;
    m_target = path;
    m_kind = target;
    m_error = 0;
    m_refusal.clear();
    m_tempPath.clear();
    m_targetRefused = false;
    m_written = {};
    if (target == ReplaceTarget::FollowedLink) {
        int err = 0;
        m_target = FollowLinks(path, &err);
        if (m_target.isEmpty())
            return Fail(err);
    }
    const QByteArray native = Native(m_target);
    struct stat found {};
    QString refused;
    if (const int admitted = Admit(path, m_target, target, &found, &refused); admitted != 0) {
        m_targetRefused = true;
        return Fail(admitted, refused);
    }
    // A file there that this process may not write is not replaced behind its back (the rename
    // needs only the folder's permission).
    const bool exists = found.st_mode != 0;
    if (exists && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
        m_targetRefused = true;
        return Fail(errno);
    }
    m_temp = std::make_unique<OwnTempFile>();
    if (!m_temp->Create(m_target, target == ReplaceTarget::OwnFile ? 0644 : 0666))
        return Fail(m_temp->Error());
    m_tempPath = m_temp->Path();
    m_fd = ::open(Native(m_temp->Path()).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return Fail(errno);
    if (exists && ::fchmod(m_fd, found.st_mode & 07777) != 0)
        return Fail(errno);
    return true;
}

bool FileReplacer::Write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return false;
    if (const int err = WriteWhole(m_fd, bytes); err != 0)
        return Fail(err);
    return true;
}

bool FileReplacer::Finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0) {
        if (m_refusal.isEmpty())
            Fail(EBADF);
        return false;
    }
    // What is still in the system's cache reaches the disk here, where a full disk or a failing
    // device answers.
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    // What was written, for a caller that tells its own version from a later one (none where the
    // look fails: the write itself stands).
    struct stat written {};
    if (::fstat(m_fd, &written) == 0)
        m_written = {quint64(written.st_dev), quint64(written.st_ino), qint64(written.st_size),
                     Nanoseconds(written.st_mtim), Nanoseconds(written.st_ctim)};
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    m_finished = true;
    return true;
}

bool FileReplacer::Commit(OnFailure onFailure)
{
    if (!Finish())
        return false;
    if (!m_temp->RenameOver(m_target, m_kind, m_path)) {
        const int err = m_temp->Error();
        if (onFailure == OnFailure::Keep)
            m_temp->Abandon();
        struct stat found {};
        QString refused;
        if (err == ELOOP && Admit(m_path, m_target, m_kind, &found, &refused) == ELOOP)
            return Fail(err, refused);
        return Fail(err);
    }
    m_temp.reset();
    m_finished = false;
    return true;
}

bool ReplaceFileWhole(const QString &path, QByteArrayView bytes, ReplaceTarget target, QString *refusal)
{
    FileReplacer file;
    if (file.Open(path, target) && file.Write(bytes) && file.Commit())
        return true;
    if (refusal)
        *refusal = file.Refusal();
    return false;
}

int RemoveAbandonedReplacements(const QString &path, ReplaceTarget kind)
{
    int err = 0;
    const QString target = kind == ReplaceTarget::FollowedLink ? FollowLinks(path, &err) : path;
    // Beside a file a link leads to in another folder, nothing is swept: that folder is another
    // program's (a copy tool receiving the file).
    if (target.isEmpty() || QFileInfo(target).absolutePath() !=
                                QDir::cleanPath(QFileInfo(QFileInfo(path).absoluteFilePath()).absolutePath()))
        return 0;
    return OwnTempFile::RemoveAbandoned(target);
}

QString LinkEnd(const QString &path, int *err)
{
    int code = 0;
    const QString end = FollowLinks(path, &code);
    if (err)
        *err = code;
    return end;
}

bool WriteOwnFileWhole(const QString &path, const QByteArray &bytes, QString *refusal)
{
    return ReplaceFileWhole(path, bytes, ReplaceTarget::OwnFile, refusal);
}

QString ExpandHome(const QString &path)
{
    const QString p = path.trimmed();
    if (p == QLatin1String("~"))
        return QDir::homePath();
    if (p.startsWith(QLatin1String("~/")) || p.startsWith(QLatin1String("~\\")))
        return QDir::homePath() + QLatin1Char('/') + p.mid(2);
    return path;
}

bool TryLockRange(int fd, short type, qint64 start, qint64 len)
{
    struct flock lk {};
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_start = start;
    lk.l_len = len;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lk);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

QString ErrorText(int err)
{
    switch (err) {
    case 0: return QString();
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが許可されていません。");
    case EROFS: return QStringLiteral("読み取り専用の場所です。");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダではないファイルがあります。");
    case EISDIR: return QStringLiteral("ファイルではなくフォルダです。");
    case EEXIST: return QStringLiteral("同じ名前のファイルが既にあります。");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case ELOOP: return QStringLiteral("シンボリックリンクが多すぎるか、循環しています。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが他のプログラムに使用されています。");
    default: return QStringLiteral("システムエラー %1 が発生しました。").arg(err);
    }
}

bool MakePrivateFolder(const QString &folder, int *err)
{
    *err = 0;
    const QString abs = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(abs).isDir())
        return true;
    if (!MakeFolders(QFileInfo(abs).absolutePath(), err))
        return false;
    if (::mkdir(Native(abs).constData(), 0700) != 0 && errno != EEXIST) {
        *err = errno;
        return false;
    }
    return true;
}

bool MakeFolders(const QString &folder, int *err)
{
    *err = 0;
    const QString abs = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(abs).isDir())
        return true;
    const QStringList parts = abs.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (const QString &part : parts) {
        at += QLatin1Char('/') + part;
        struct stat st {};
        if (::stat(Native(at).constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            *err = ENOTDIR;
            return false;
        }
        if (errno != ENOENT) {
            *err = errno;
            return false;
        }
        if (::mkdir(Native(at).constData(), 0777) != 0 && errno != EEXIST) {
            *err = errno;
            return false;
        }
    }
    return true;
}

bool RemoveEmptyFolder(const QString &folder, int *err)
{
    if (::rmdir(Native(folder).constData()) == 0)
        return true;
    if (err)
        *err = errno;
    return false;
}

bool IsOnLocalFileSystem(const QString &path)
{
    struct statfs fs {};
    if (statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x564CUL:     // NCP
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x00C36400UL: // Ceph
    case 0x47504653UL: // GPFS
    case 0x73757245UL: // Coda
    case 0x01021997UL: // 9p
        return false;
    default: return true;
    }
}

bool CanCreateFilesIn(const QString &folder, int *err)
{
    *err = 0;
    if (::faccessat(AT_FDCWD, Native(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    *err = errno;
    return false;
}

// ---- OwnTempFile ----

OwnTempFile::~OwnTempFile() { Release(); }

void OwnTempFile::Release()
{
    if (!m_path.isEmpty() && !m_renamed) {
        // Removed while still locked, so no other start sees it unlocked in between.
        ::unlink(Native(m_path).constData());
        ::unlink(Native(m_path + kJournal).constData());
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_renamed = false;
}

bool OwnTempFile::Create(const QString &target, unsigned mode)
{
    Release();
    m_error = 0;
    const QString prefix = TempPrefix(target);
    const QString targetName = QFileInfo(target).fileName();
    const QString folder = MarkedFolder(QFileInfo(target).absolutePath());
    // A target whose name leaves no room for the mark gets a short random part instead, as the
    // program's earlier versions made: such a file proves nothing, and a kill leaves it for good.
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = prefix + (shortName ? ShortSuffix() : MarkedSuffix(folder, targetName));
        // 0644 is the mode the database would get if SQLite made it itself (the umask applies).
        const int fd = ::open(Native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            if (errno == ENAMETOOLONG && !shortName) {
                shortName = true;
                continue;
            }
            m_error = errno;
            return false;
        }
        // Another start that cleaned the folder between the open and the lock may have removed
        // the name: then it is no longer ours, and a new one is taken.
        struct stat mine {
        }, named{};
        if (!LockByte(fd, F_WRLCK) || ::fstat(fd, &mine) != 0 || ::stat(Native(path).constData(), &named) != 0 ||
            !SameFile(mine, named)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_path = path;
        return true;
    }
    m_error = EEXIST;
    return false;
}

bool OwnTempFile::Adopt(const QString &path)
{
    Release();
    m_error = 0;
    const QByteArray native = Native(path);
    struct stat mine {
    }, named{};
    const int fd = OpenWithoutWaiting(native, O_RDWR | O_NOFOLLOW, true, &mine);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    if (!LockByte(fd, F_WRLCK)) {
        ::close(fd);
        m_error = EWOULDBLOCK;
        return false;
    }
    // Another start that removed the name between the open and the lock: it is no longer there.
    if (::lstat(native.constData(), &named) != 0 || !SameFile(mine, named)) {
        ::close(fd);
        m_error = ENOENT;
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void OwnTempFile::Abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_renamed = false;
}

bool OwnTempFile::IsHeld(const QString &path)
{
    const int fd = OpenOwnFile(path, OwnFileAccess::Read);
    if (fd < 0)
        return false;
    const bool held = !LockByte(fd, F_RDLCK);
    ::close(fd);
    return held;
}

bool OwnTempFile::RenameTo(const QString &target)
{
    m_error = 0;
    if (m_path.isEmpty()) {
        m_error = ENOENT;
        return false;
    }
    const QByteArray from = Native(m_path);
    const QByteArray to = Native(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            m_error = errno;
            return false;
        }
        // A file system without the no-replace rename: a new hard link never replaces either.
        if (::link(from.constData(), to.constData()) != 0) {
            m_error = errno;
            return false;
        }
        ::unlink(from.constData());
    }
    m_renamed = true;
    return true;
}

bool OwnTempFile::RenameOver(const QString &target, ReplaceTarget kind, const QString &shown)
{
    m_error = 0;
    if (m_path.isEmpty()) {
        m_error = ENOENT;
        return false;
    }
    struct stat found {};
    QString refused;
    if (const int admitted = Admit(shown.isEmpty() ? target : shown, target, kind, &found, &refused); admitted != 0) {
        m_error = admitted;
        return false;
    }
    if (::rename(Native(m_path).constData(), Native(target).constData()) != 0) {
        m_error = errno;
        return false;
    }
    m_renamed = true;
    return true;
}

int OwnTempFile::RemoveAbandoned(const QString &target, const OwnMark &mark)
{
    const QFileInfo info(target);
    return RemoveAbandonedIn(info.absolutePath(), QRegularExpression::escape(info.fileName()), mark);
}

QString OwnTempFile::KeyFileName() { return kNameKeyFile; }

QString OwnTempFile::SuffixPattern()
{
    return QStringLiteral("(?:[0-9a-f]{%1}-[0-9a-f]{%2}|[A-Za-z0-9]{6})").arg(kNonceDigits).arg(kMacDigits);
}

int OwnTempFile::RemoveAbandonedIn(const QString &folder, const QString &targetNames, const OwnMark &mark)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    // The program's own shape (nonce and mac), and the shape of earlier versions, which only a
    // mark inside the file can prove the program's (a copy tool names its files so too).
    const QRegularExpression own(QStringLiteral("^\\.(?<target>") + targetNames +
                                 QStringLiteral(")\\.(?:(?<nonce>[0-9a-f]{%1})-(?<mac>[0-9a-f]{%2})|[A-Za-z0-9]{6})"
                                                "(?<journal>-journal)?$")
                                     .arg(kNonceDigits)
                                     .arg(kMacDigits));
    const QByteArray key = NameKey(false);
    const QString marked = MarkedFolder(folder);
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = own.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const bool provenName =
            ProvenName(key, marked, m.captured(u"target"), m.capturedView(u"nonce"), m.capturedView(u"mac"));
        if (m.hasCaptured(u"journal")) {
            // A journal whose file is gone goes only under a name the program proves its own.
            if (provenName && !names.contains(name.chopped(kJournal.size())) && ::unlink(Native(path).constData()) == 0)
                ++removed;
            continue;
        }
        // A mark inside the file proves a name of the earlier shape, or any where this user has no
        // key (names made then prove nothing); under the program's shape the name's own mark
        // decides where it can: a copy of the file's bytes in another folder carries the mark
        // inside too.
        const bool byMark = mark && (!m.hasCaptured(u"nonce") || key.isEmpty());
        if (!provenName && !byMark)
            continue;
        // A link or a pipe under such a name is no file of ours: it neither blocks nor goes.
        const int fd = OpenOwnFile(path, OwnFileAccess::Read);
        if (fd < 0)
            continue;
        if (LockByte(fd, F_RDLCK) && (provenName || mark(path, fd))) {
            // Nobody holds it: a process that was killed while it wrote the file.
            if (::unlink(Native(path).constData()) == 0)
                ++removed;
            if (::unlink(Native(path + kJournal).constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

} // namespace FileSystem
