// File-system questions the program's messages must answer in the user's words: why a file or
// folder could not be made or written, whether a folder takes new files, and the temporary
// files the program makes beside a file it creates.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QFile;

namespace FileSystem {

// What an errno of a file operation means, as one Japanese sentence ("アクセスが許可されていま
// せん。", "ファイル名が長すぎます。", ...). 0 gives the empty text.
QString ErrorText(int err);

// A path as a clerk types it into a folder box: a leading "~" (alone or before a separator)
// stands for the user's home folder, as in a shell (blanks around such a path are dropped).
// Every other text is returned as it is.
QString ExpandHome(const QString &path);

// Makes the folder and the folders above it that are missing. False with the errno of the step
// that failed in *err.
bool MakeFolders(const QString &folder, int *err);

// Makes the folder for the user alone (mode 0700) when it is missing, with the folders above it
// that are missing (as MakeFolders makes them). False with the errno in *err.
bool MakePrivateFolder(const QString &folder, int *err);

// Removes the folder when it is empty (one the program made and put nothing in); a folder that
// holds anything stays. False with the errno in *err.
bool RemoveEmptyFolder(const QString &folder, int *err = nullptr);

// Whether this process may create and remove files in the folder (its effective rights, and a
// file system mounted read-only counts as refusing). False with the errno in *err.
bool CanCreateFilesIn(const QString &folder, int *err);

// Whether the file lies on a file system of this machine's own disks: false on a network or
// user-space file system (NFS, SMB/CIFS, FUSE, ...), whose contents another machine may change,
// and when it cannot be told.
bool IsOnLocalFileSystem(const QString &path);

// Takes a lock of the open file description (F_OFD_SETLK: not released by closing another
// descriptor of the file, and exclusive between two descriptors of one process) on the byte
// range; len 0 runs to the end of the file. type is F_RDLCK or F_WRLCK. Does not wait.
bool TryLockRange(int fd, short type, qint64 start, qint64 len);

// How a file of the program's own is opened by OpenOwnFile.
enum class OwnFileAccess {
    Read,  // an existing file, read only
    Write, // read and write, made when missing; a file found there is kept as it is (never emptied)
};

// Opens a file the program makes beside the database or in its data folders (a task mark, a
// temporary or note file, a log, a file of a backup set) without following a symbolic link and
// without waiting (O_NOFOLLOW, O_NONBLOCK: a named pipe there neither blocks the open nor is
// written), and keeps it open only when fstat then finds a regular file with this one name (a
// second hard link could be the database itself). Nothing is truncated here: a file found under
// the name is a regular file nobody else reaches, so only then may the caller empty it. Returns
// the descriptor (close-on-exec, blocking again), or -1 with the refusal in *refusal (Japanese,
// naming the file; also when the open itself failed) and the errno in *err.
int OpenOwnFile(const QString &path, OwnFileAccess access, QString *refusal = nullptr, int *err = nullptr);

// The refusal of a file under a name of the program's own that is no plain file of its own (a
// symbolic link, a second hard link, a named pipe, a device or a folder), naming the file.
QString NotOwnFileText(const QString &path);

// Appends the bytes whole to a file of the program's own (the day log), made when missing: opened
// as OpenOwnFile opens it, every write and the close checked. False with the refusal (Japanese,
// naming the file and why).
bool AppendToOwnFile(const QString &path, QByteArrayView bytes, QString *refusal = nullptr);

// ---- files the program reads ----

// What stands under a name the program is about to open to read, as the look before the open
// finds it (symbolic links followed, nothing opened).
enum class FileFound {
    Regular,      // a regular file (also at the end of symbolic links): it may be opened
    Missing,      // nothing (also a link that leads nowhere)
    NotPermitted, // the look could not tell: a folder on the way may not be searched
    Link,         // a symbolic link to something that is no regular file
    Pipe,         // a named pipe (opening it would wait for a writer)
    Folder,       // a folder
    Other,        // a device or a socket
    Failed,       // the look failed otherwise (a file where a folder should be, a link loop, …)
};
struct FileLook {
    FileFound What = FileFound::Regular;
    int Err = 0;     // 0 for a regular file; ENOENT missing, ELOOP no regular file, else the look's errno
    QString Refusal; // "" for a regular file; else, in Japanese and naming the file, what stands there
    bool Readable() const { return What == FileFound::Regular; }
    bool Missing() const { return What == FileFound::Missing; }
    // The refusal of anything there but a regular file; "" for a regular file and for nothing.
    QString Odd() const { return Readable() || Missing() ? QString() : Refusal; }
};
// The one look before the program opens a file to read (a database, a price archive, the settings
// file, a text of the data folders): each cause said as what it is ("ファイル '…' が見つかりません。",
// "…を読み込めません。通常のファイルではなく名前付きパイプです。", "…があるかどうか確かめられません。
// アクセスが許可されていません。").
FileLook LookBeforeOpen(const QString &path);

// Opens a file the program reads (the settings file, a text or picture of the data folders, a
// price archive, a postal-code list, a report layout) only as a regular file and without
// waiting: what stands there is looked at first and a named pipe is never opened, and the open
// itself does not wait (O_NONBLOCK) and keeps the file only when it then finds a regular file (a
// pipe put there in between is refused too). Symbolic links are followed. Returns the descriptor
// (close-on-exec, blocking again), or -1 with *err (ENOENT: nothing there; ELOOP: no regular
// file; else the look's or the open's errno) and the refusal in *refusal (LookBeforeOpen's, or
// "ファイル '…' を開けません。" and the cause).
int OpenFileToRead(const QString &path, QString *refusal = nullptr, int *err = nullptr);
// The same into file, opened read-only (closing the file closes the descriptor). A Qt resource
// (":/…"), which lives in the program itself, is opened as it is.
bool OpenFileToRead(QFile &file, const QString &path, QString *refusal = nullptr, int *err = nullptr);
// The whole content of such a file. False with the refusal (also for a read that failed).
bool ReadFileWhole(const QString &path, QByteArray *bytes, QString *refusal = nullptr, int *err = nullptr);

// ---- files no chosen name may stand for ----

// A file the program keeps, and what it is as the clerk is told ("このプログラムが使用中の
// データベース"). With Names set, Path is a folder and every file in it whose name matches the
// regular expression (the whole name, in any letter case) is kept; with Names set and Path empty,
// a file of such a name is kept in whatever folder it stands.
struct KeptFile {
    KeptFile(QString path = QString(), QString what = QString(), QString names = QString())
        : Path(std::move(path)), What(std::move(what)), Names(std::move(names))
    {}
    QString Path;
    QString What;
    QString Names;
};

// The one registry of the files the program keeps: the database in use with its journal and task
// mark, the settings file, the lock of the program's single copy, and the files of its own folders
// (price archives, backup sets, logs, postal files). A name the clerk chose or a list showed that
// stands for one of them is refused at every write (ReplaceTarget::ChosenFile) and every delete
// (RemoveFile), naming the file and what it is. A name counts by the file it stands for, not by
// its spelling: another path to the same folder, a second hard link to the file, and the name of
// a file not made yet (a journal) in the same folder. The files are kept under a key; a later call
// with the key replaces them, an empty list forgets them. The registry lives as long as the
// process, so a file may be let go of from a destructor run at its exit.
void KeepFromChosenNames(const QString &key, const QList<KeptFile> &files);
// Files kept under the key as named is asked at every look-up (the folders the settings file
// names now): what it names is added to what it named before, which stays kept as long as the
// process lives (a backup set stays kept after the backup folder moved on). A later
// KeepFromChosenNames with the key ends it. A call that raises adds nothing.
void KeepAsNamedNow(const QString &key, std::function<QList<KeptFile>()> named);
// The files the keys of KeepAsNamedNow name their files from (the settings file, the list of the
// backup folders the program has written): those keys are asked again only when one of these
// files changed since they were last asked (another file under its name, its size, its
// modification or change time), or changed too shortly before for a later change in the same tick
// of its clock to show. With none given, they are asked at every look-up.
void KeepNamesFrom(const QStringList &files);
// One version of a file as the file system stamps it: its device and number, size, modification
// and status-change times (nanoseconds since 1970).
struct FileVersion {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1; // -1: no file
    qint64 ModifiedNs = 0;
    qint64 ChangedNs = 0;
};
// A write of the program's own has just put a new version of one of the files of KeepNamesFrom in
// place (written, as the writer found it right after) in place of the version it read (replaced,
// as it stood before and after the read; Size -1 where unknown), and changed nothing the keys of
// KeepAsNamedNow read from it (the writer knows what they read: see KeptNamesAsking). Where the
// look-up before the write found the files as the keys were last asked about, the version
// replaced is the one they were asked about, and the file still stands as written, that version
// counts as asked about, so the look-ups after the write ask the keys nothing. Anything else (a
// change by another program, before or after the write, another file under the name) is seen at
// the next look-up as before.
void KeptNamesSourceRewritten(const QString &file, const FileVersion &replaced, const FileVersion &written);
// Whether this thread is asking the keys of KeepAsNamedNow now: a reader of a followed file notes
// what they read, so that its writer can tell a write they would not answer differently for.
bool KeptNamesAsking();
// How many times the keys of KeepAsNamedNow have been asked: for the tests of the registry's cost.
int KeptNamesAsked();
// How many times the registry has listed a kept folder to match a name with a second hard link
// (it keeps each folder's list while the folder does not change): for the tests of its cost.
int KeptFolderListings();
// What a kept file is refused for.
enum class KeptUse {
    Write,  // written over, renamed over or emptied
    Remove, // deleted
};
// The kept file a name stands for (its Path the kept file's own, and What), or an empty Path. The
// files kept under the keys in mayTouch are not counted.
KeptFile KeptFileAt(const QString &path, const QStringList &mayTouch = {});
// The refusal of a name that stands for a kept file; "" for any other name. The files kept under
// the keys in mayTouch are not counted (the restore list deletes backup sets, the log its old days).
QString KeptFileRefusal(const QString &path, KeptUse use = KeptUse::Write, const QStringList &mayTouch = {});

// What a replacement of the name as a file the clerk chose (ReplaceTarget::ChosenFile) would refuse
// for the name itself (a symbolic link, a named pipe, a folder, a file the program keeps), naming
// it; "" for a name that may be written.
QString ChosenFileRefusal(const QString &path);

// Deletes the file at a name the clerk chose or a list showed (a link goes, never what it points
// to; nothing there counts as done), unless the name stands for a kept file (KeptFileRefusal with
// mayTouch). False with the refusal (Japanese, naming the file and why) and the errno in *err
// (ELOOP for a kept file).
bool RemoveFile(const QString &path, QString *refusal = nullptr, const QStringList &mayTouch = {}, int *err = nullptr);

// What may stand under the name a file replaces (FileReplacer).
enum class ReplaceTarget {
    // A file of the program's own beside the database or in its data folders: nothing, or a
    // regular file with this one name; a symbolic link, a second hard link or a named pipe is
    // refused (NotOwnFileText).
    OwnFile,
    // A file the clerk named (a list file, a PDF): nothing, or a regular file; a symbolic link,
    // a named pipe, a device, a socket or a folder is refused and nothing is written anywhere,
    // and so is a name that stands for a file the program keeps in use (KeepFromChosenNames).
    ChosenFile,
    // The settings file: a symbolic link is followed to the file it names, which is then taken
    // as a ChosenFile (a workshop may keep the file elsewhere and link it in).
    FollowedLink,
};

class OwnTempFile;

// The one way the program replaces a file whole. The content goes to a new temporary file beside
// the target (OwnTempFile); every write, the fsync and the close are checked, and only when all
// of them succeeded is the temporary file renamed over the target (a replaced file keeps its
// permissions). Anything that fails (a full disk, a read-only file or file system, a folder that
// takes no file, a name that stands for no file of the kind) leaves the earlier file exactly as
// it was, removes the temporary file and says why in Refusal(), in Japanese, naming the file.
// A replacer destroyed without Commit puts nothing in place.
class FileReplacer {
public:
    FileReplacer() = default;
    ~FileReplacer();
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    // Checks what stands under the name (an existing file must be writable) and creates the
    // temporary file. False with the refusal.
    bool Open(const QString &path, ReplaceTarget target);
    // Writes the bytes whole (a short write is carried on; a failure ends the replacement).
    bool Write(QByteArrayView bytes);
    // What Commit does with the finished temporary file when the rename fails.
    enum class OnFailure {
        Remove, // it goes, as on every other failure
        Keep,   // it stays under its temporary name, no longer held, for a later start to put in
                // place (OwnTempFile::Adopt) or sweep
    };
    // Fsyncs and closes the temporary file (Finish, unless that was done) and renames it over the
    // target. False with the refusal when this or any earlier step failed.
    bool Commit(OnFailure onFailure = OnFailure::Remove);
    // Fsyncs and closes the temporary file without putting it in place: a copy that another
    // part of the program (the database engine) works on under TempPath before Commit renames
    // it. It stays locked as a file in use until Commit or Cancel. False with the refusal.
    bool Finish();
    // The temporary file (also after a failure, when one was made; "" before).
    QString TempPath() const { return m_tempPath; }
    // Ends the replacement without putting anything in place.
    void Cancel();
    bool IsOpen() const { return m_fd >= 0; }
    // Why the replacement failed: "ファイル '…' に書き込めません。" and the cause (or, for a name
    // that stands for no file of the kind, what stands there). Empty while nothing failed.
    QString Refusal() const { return m_refusal; }
    // The errno of the step that failed (ELOOP for a name that stands for no file of the kind).
    int Error() const { return m_error; }
    // The version of the file the replacement wrote, as it stood after its last write (before the
    // rename, which changes its status-change time); Size -1 before Finish.
    FileVersion Written() const { return m_written; }
    // Whether what failed was the name itself (what stands there, or a file there this process
    // may not write), found before any temporary file was made: the refusal is about the file
    // named. Otherwise it was the temporary file, its writes or the rename.
    bool TargetRefused() const { return m_targetRefused; }

private:
    bool Fail(int err, const QString &refusal = QString());
    QString m_path;   // the name as given, for the messages
    QString m_target; // the file replaced (a FollowedLink's file)
    ReplaceTarget m_kind = ReplaceTarget::ChosenFile;
    std::unique_ptr<OwnTempFile> m_temp;
    QString m_tempPath;
    int m_fd = -1;
    bool m_finished = false;
    bool m_targetRefused = false;
    FileVersion m_written;
    int m_error = 0;
    QString m_refusal;
};

// The bytes through a FileReplacer. False with its refusal.
bool ReplaceFileWhole(const QString &path, QByteArrayView bytes, ReplaceTarget target, QString *refusal = nullptr);

// Removes the temporary files that replacements of the file (FileReplacer with the kind) left
// behind when their process was killed half way and that no living process holds, under names
// that prove them the program's (OwnTempFile::RemoveAbandoned): beside the file a FollowedLink
// leads to only where that file stands in the same folder as the name (beside a file a link leads
// to in another folder every file stays). Returns how many went.
int RemoveAbandonedReplacements(const QString &path, ReplaceTarget kind);

// The file a chain of symbolic links at path ends in (the absolute path itself where no link
// stands there, also where nothing does); "" with the errno in *err for a chain that never ends.
QString LinkEnd(const QString &path, int *err = nullptr);

// ReplaceFileWhole of a file of the program's own (ReplaceTarget::OwnFile).
bool WriteOwnFileWhole(const QString &path, const QByteArray &bytes, QString *refusal = nullptr);

// The refusal of a name the clerk chose that stands for no regular file (a symbolic link, a named
// pipe, a device, a socket, a folder) of the given st_mode, naming the file.
QString NotRegularFileText(const QString &path, unsigned mode);

// A temporary file of the program's own beside a target file: ".<target name>.<nonce>-<mac>" in
// the target's folder (so a rename moves it into place on the same file system). The mac, keyed
// by a random key of the user's own in the user's data folder, proves the name one this program
// made in that folder: no other program can make it, a copy in another folder proves nothing, and
// a copy tool's ".<name>.XXXXXX" never has its shape. The
// file is held locked while the object lives, so that a later start can tell a file abandoned by
// a killed process (no lock) from one another process is still filling (locked): RemoveAbandoned
// removes only the former, and only under a proven name (or with a mark inside the file). The
// destructor removes the file unless it was renamed into place.
class OwnTempFile {
public:
    OwnTempFile() = default;
    ~OwnTempFile();
    OwnTempFile(const OwnTempFile &) = delete;
    OwnTempFile &operator=(const OwnTempFile &) = delete;

    // Creates a new, empty file beside target, with mode (less the umask). False with the
    // errno in Error().
    bool Create(const QString &target, unsigned mode = 0644);
    QString Path() const { return m_path; }
    int Error() const { return m_error; }

    // Takes over a temporary file of the program's own that a process left behind (a copy a killed
    // run made): only a plain file of this one name, opened without following a link or waiting,
    // and held locked from now on as a file made by Create is. False with the errno in Error():
    // EWOULDBLOCK while another living process holds it, ELOOP for no plain file of the program's
    // own.
    bool Adopt(const QString &path);
    // Whether a living process holds the temporary file (it is being written or worked on).
    static bool IsHeld(const QString &path);
    // Lets the file go without removing it: it stays under its temporary name, no longer held,
    // for a later start to put in place (Adopt) or sweep.
    void Abandon();

    // Renames the file to target, which must not exist (an existing file is never replaced).
    // False with the errno in Error(); the temporary file then stays until the destructor.
    bool RenameTo(const QString &target);
    // Renames the file to target, replacing a file of that name; a target that is not what
    // kind admits (for an own file: a symbolic link, a second hard link, a named pipe) is refused
    // and stays (ELOOP). shown is the name the write was asked for where it differs from target
    // (a linked settings file: its own name, kept as itself, leads to target). False with the
    // errno in Error().
    bool RenameOver(const QString &target, ReplaceTarget kind = ReplaceTarget::OwnFile,
                    const QString &shown = QString());

    // The proof that a temporary file under such a name is one the program made: asked with its
    // path and a descriptor open to read it (a plain file of this one name, not held by any
    // process), true only for a file that carries the mark the program writes into each one.
    using OwnMark = std::function<bool(const QString &path, int fd)>;

    // Removes the temporary files of the program's own beside target (and their "-journal") that
    // no living process holds: only files whose names prove them made by this program for this
    // user, never one another workstation or process still writes, nor any other program's file
    // of a like name. Returns how many were removed. With a mark, a file of the name shape of
    // earlier versions (".<name>.XXXXXX") that the mark proves the program's goes too (and one of
    // the program's shape where the user has no key to prove names by); a journal goes with its
    // file, or alone only under a proven name.
    static int RemoveAbandoned(const QString &target, const OwnMark &mark = {});
    // The same for every target in folder whose file name matches targetNames, a regular
    // expression matched against the whole name (such as Kelmora[0-9]{14}[.]mdb).
    static int RemoveAbandonedIn(const QString &folder, const QString &targetNames, const OwnMark &mark = {});
    // A regular expression of the part after ".<target name>." of a temporary file's name: the
    // program's shape and that of earlier versions (which only a mark in the file proves).
    static QString SuffixPattern();
    // The name of the file in the user's data folder that holds the key of the marks.
    static QString KeyFileName();

private:
    void Release();
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_renamed = false;
};

} // namespace FileSystem
