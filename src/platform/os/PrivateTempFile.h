// A file of this user's alone for the short time another part of the machine reads it by name (a
// print's job, which the print system's client library reads and sends): no other account can
// read it, take its name beforehand or put a link in its way, and one that a killed run left
// behind goes at the next start.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace FileSystem {

// The file lies in a folder of its own in the temporary folder, "<kind>-<uid>.XXXXXX", which
// mkdtemp makes under a name nobody could take beforehand, with mode 0700; the folder is opened
// without following a link and used only when it then is a folder of this user's with no access
// for anyone else. The file in it is made new (never one found there), with mode 0600, written
// whole, fsynced and closed, every step checked. The folder is held (flock) while the object
// lives, so that a sweep of another start never takes it; the destructor removes file and folder.
class PrivateTempFile {
public:
    PrivateTempFile() = default;
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile &) = delete;
    PrivateTempFile &operator=(const PrivateTempFile &) = delete;

    // Makes the folder and writes the bytes into the file fileName (a plain name) in it. False with
    // the refusal ("一時フォルダ '…' に書き込めません。" and the cause, in Japanese, naming the
    // temporary folder) and the errno; nothing stays behind then.
    bool Create(const QString &kind, const QString &fileName, QByteArrayView bytes);
    // The file ("" before Create and after Remove).
    QString Path() const { return m_path; }
    // The file opened for reading through the folder held (never again by its path, which another
    // account owning the temporary folder could point elsewhere meanwhile): the descriptor, which
    // the caller closes, or -1 with errno.
    int OpenForReading() const;
    QString Refusal() const { return m_refusal; }
    int Error() const { return m_error; }
    // Removes the file and its folder (only while its path still names the folder made) and lets
    // the folder go.
    void Remove();

    // The beginning of the folders' paths of the kind for this user in the temporary folder:
    // "<tmp>/<kind>-<uid>.".
    static QString FolderPrefix(const QString &kind);
    // Removes what killed runs of the program left of the kind in the temporary folder: only
    // folders of the kind's name that belong to this user with mode 0700 and that no living
    // process holds, and in them only regular files named fileName; a folder then empty goes too.
    // A folder without that file stays (another run's, made a moment ago, looks so until it holds
    // its lock).
    // A folder of another account, one with another mode, a link and anything else in a folder
    // stay as they are. Returns how many files and folders went.
    static int RemoveAbandoned(const QString &kind, const QString &fileName);

private:
    bool Fail(int err, const QString &folder);
    QString m_folder;
    QString m_path;
    int m_folderFd = -1;
    int m_error = 0;
    QString m_refusal;
};

} // namespace FileSystem
