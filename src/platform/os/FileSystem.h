// File-system questions the program's messages must answer in the user's words: why a file or
// folder could not be made or written, whether a folder takes new files, and the temporary
// files the program makes beside a file it creates.
#pragma once

#include <QString>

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

// Replaces the file whole with the bytes, as a file of the program's own: the bytes go to a new
// temporary file beside it (OwnTempFile) that is renamed over it; a file found under the name
// that is no plain file of its own (symbolic link, hard link, pipe) is refused and stays. False
// with the reason (Japanese, naming the file) in *refusal.
bool WriteOwnFileWhole(const QString &path, const QByteArray &bytes, QString *refusal = nullptr);

// A temporary file of the program's own beside a target file: ".<target name>.XXXXXX" in the
// target's folder (so a rename moves it into place on the same file system). It is held locked
// while the object lives, so that a later start can tell a file abandoned by a killed process
// (no lock) from one another process is still filling (locked): RemoveAbandoned removes only the
// former. The destructor removes the file unless it was renamed into place.
class OwnTempFile {
public:
    OwnTempFile() = default;
    ~OwnTempFile();
    OwnTempFile(const OwnTempFile &) = delete;
    OwnTempFile &operator=(const OwnTempFile &) = delete;

    // Creates a new, empty file beside target. False with the errno in Error().
    bool Create(const QString &target);
    QString Path() const { return m_path; }
    int Error() const { return m_error; }

    // Renames the file to target, which must not exist (an existing file is never replaced).
    // False with the errno in Error(); the temporary file then stays until the destructor.
    bool RenameTo(const QString &target);
    // Renames the file to target, replacing a file of that name; a target that is no plain file
    // of the program's own (a symbolic link, a second hard link, a named pipe) is refused and
    // stays (ELOOP). False with the errno in Error().
    bool RenameOver(const QString &target);

    // Removes the temporary files of the program's own beside target (".<name>.XXXXXX" and their
    // "-journal") that no living process holds. Returns how many were removed.
    static int RemoveAbandoned(const QString &target);
    // The same for every target in folder whose file name matches targetNames, a regular
    // expression matched against the whole name (such as Kelmora[0-9]{14}[.]mdb).
    static int RemoveAbandonedIn(const QString &folder, const QString &targetNames);

private:
    void Release();
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_renamed = false;
};

} // namespace FileSystem
