// The price archives: one database file per price year in the kakaku folder (beside the program,
// or the folder [Kakaku] Path of the settings file names),
// Kbetu.mdb with the workshop's own price rows (ID above 9000000), and the template
// Kakaku_Org.mdb that the installation brings (the program never makes or opens it, it only
// copies it). The class holds a second connection, to one archive at a time, and copies the five
// price tables (価格種目, 価格基本, 価格加算, 価格要素, 価格部品, always in this order) between
// that archive and the working database. It decides nothing: the price revision says which
// archive is opened and which copies run.
//
// Every copy moves whole rows, column by column of the same name, between the two connections:
// no path is ever put into a statement. A copy into a table empties that table and fills it
// again, so the working database's price tables keep their key and indexes. Each copy is one
// unit: it runs in a transaction of the connection it writes (a savepoint inside the caller's
// transaction on the working database), all five tables or none.
//
// An archive a run writes is never written in place. The first KDBOpen of a file (or KDBCreate)
// copies it, through the program's one checked replace (FileSystem::FileReplacer), to a hidden
// temporary file in the same folder (".Kakaku_2026.mdb.<nonce>-<mac>"), held locked by this process
// while the run lasts, and the archive connection works on that copy for the rest of the run;
// KDBExists sees it. After the caller has committed its own transaction, KDBPutInPlace renames
// every such copy over its file; after a failure KDBDiscard deletes them, so the kakaku folder
// stays as it was. Just before its commit the caller notes the run (KDBNoteRun): a start after a
// crash between the commit and KDBPutInPlace finds the note and finishes the run, or drops the
// copies of a run that never committed (RecoverRun). Every copy carries a mark the program
// writes into its database header as soon as it is made, and a start touches no file without it.
// The copies of a run another workstation is making in a shared kakaku folder are held by it,
// and no start touches them.
#pragma once

#include "platform/os/FileSystem.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Connection;

class clsKDBManager {
public:
    clsKDBManager();
    ~clsKDBManager();
    clsKDBManager(const clsKDBManager &) = delete;
    clsKDBManager &operator=(const clsKDBManager &) = delete;

    // The kakaku folder: the program folder's "kakaku" (no trailing separator).
    static QString KakakuFolder();
    // The template the installation brings and the archive of the workshop's own rows.
    static QString OrgFileName() { return QStringLiteral("Kakaku_Org.mdb"); }
    static QString KbetuFileName() { return QStringLiteral("Kbetu.mdb"); }

    // Keeps the working-database connection for every later copy.
    void Prepare(::Connection *Conn);

    // Opens a new archive connection (replacing any held before) to kdbPath + "/" + kdbName, or
    // to kdbName alone when kdbPath is empty, through this run's copy of that file (made now when
    // the run has none). Section DB of the settings file gives the busy time-out
    // (ConnectionTimeout, default 5 s); Provider, UserId and PassWd are read and have no effect.
    // A missing file raises, and so does anything but a regular file under its name (a folder, a
    // named pipe, a link to one: named, never opened) and a copy that cannot be made (naming the
    // copy's file and why).
    void KDBOpen(const QString &kdbPath, const QString &kdbName);
    // Closes and releases the archive connection; never fails (also when none is open).
    void KDBClose() noexcept;

    // Working database -> open archive: the five tables, all rows / own rows only.
    void BackupKTable();
    void BackupKbtuTable();
    // Open archive -> working database: the five price tables hold exactly the archive's rows.
    void CopyKTable();
    // Open archive -> new work tables 価格種目_個別 ... of the working database (an existing
    // work table fails the copy).
    void CopyKbtuTable();
    // Appends the work tables' rows to the price tables of the working database and drops them.
    void InsertKbtuTable();

    // The open archive connection (nullptr when none is open): the revision-file import binds
    // the price managers to it.
    ::Connection *Connection() const { return m_archive.get(); }

    // The rows of a table of the working database into Cnt; Cnt stays as it was when no row
    // comes back. A missing table raises.
    void TableCount(const QString &strTable, int32_t &Cnt);
    // Sets 最終値 of each price table's numbering item (価格種目ID, ...) to its highest ID + 1.
    void SetLastID();

    // ---- the archive files of a run ----
    // Whether the archive exists: this run's copy of it, or the file itself. Anything but a
    // regular file under its name raises, naming it and what stands there.
    bool KDBExists(const QString &kdbPath, const QString &kdbName) const;
    // Makes the archive anew for this run as a copy of Kakaku_Org.mdb of the same folder
    // (replacing this run's earlier copy of it, if any). A missing template raises.
    void KDBCreate(const QString &kdbPath, const QString &kdbName);
    // After the caller's commit: closes the archive connection and renames every copy the run
    // made over its file. A copy that cannot be renamed stays under its temporary name and the
    // failure is raised once the others are in place, naming the archive and why.
    void KDBPutInPlace();
    // After a failure: closes the archive connection and deletes the run's copies (and the
    // run's note). Never fails.
    void KDBDiscard() noexcept;
    // Just before the caller's commit: writes the note of the run into the kakaku folder: the
    // copies it made and the price year before and after it. A note that cannot be written
    // raises (the caller then rolls back), and so does a note already there (a committed run's
    // that the next start has yet to finish, or another workstation's run): it stays as it is.
    // Only the run that wrote the note removes it (KDBPutInPlace, KDBDiscard).
    void KDBNoteRun(const QString &fromYear, const QString &toYear);
    // At start-up, with the price year the working database holds. The start touches only the
    // working copies it proves the program made for the run: the note names each copy and its
    // archive by their names alone (a folder it spells is never gone to), and a copy counts only
    // where it stands beside its archive in the kakaku folder or beside the file the archive's link
    // leads to, under that file's copy shape (".2025.mdb.Ab12Cd"), carrying the mark the program
    // wrote into it for this run (MarkCopy). A noted run whose commit happened (the price year is
    // its new year, which differs from its old one) has such copies put in place, whatever path
    // the run reached the folder by; a copy that is gone counts as put in place when its archive
    // carries its mark. Anything else the note names stays as it is, and the answer says so
    // naming the archive, with the note kept. A run that is still going on (its copies held, by
    // another workstation in a shared folder) is left alone, note and copies. A copy that cannot
    // go in place (its archive's name taken by another file, or leading elsewhere now) stays with
    // the note for the next start, and the answer says so, naming the archive, the copy and why
    // ("" when there is nothing to tell). While such a note stays, nothing is swept (a copy may
    // stand where this start did not look for it). Otherwise the folders are swept: the kakaku
    // folder and the folder of each file an archive there is linked to lose the copies (and their
    // journals) that carry the program's mark (in the name or the header) and no living process
    // holds, and the note's own temporary files under names the program made; every other file
    // stays, whatever its name. Never fails.
    static QString RecoverRun(const QString &priceYear) noexcept;
    // The note's name in the kakaku folder.
    static QString RunNoteName() { return QStringLiteral("Kakaku_Run.tmp"); }

private:
    static QString RunNotePath();
    static QString PutCopyInPlace(FileSystem::OwnTempFile &copy, const QString &temp, const QString &archive);
    static QString UnfinishedText(const QString &archive, const QString &temp, const QString &why);
    static QString UnprovenText(const QString &archive, const QString &copy);
    static QString MissingCopyText(const QString &archive, const QString &copy);
    // Writes this run's mark into a copy it has just made (the run's random number is drawn with
    // its first copy). "" when done, else why not.
    QString MarkCopy(const QString &temp);
    struct Staged {
        QString File;                                   // the archive's own name (absolute)
        std::unique_ptr<FileSystem::FileReplacer> Copy; // this run's copy, finished and held
        QString Temp() const { return Copy->TempPath(); }
    };
    const Staged *FindStaged(const QString &file) const;
    static Staged StageCopy(const QString &file, const QString &from);
    ::Connection *RequireArchive() const;
    ::Connection *RequireWorking() const;

    ::Connection *m_conn = nullptr;
    std::unique_ptr<::Connection> m_archive;
    std::vector<Staged> m_staged;
    QString m_run;        // this run's random number, in its note and in the mark of each of its copies
    bool m_noted = false; // the note in the kakaku folder is this run's (KDBNoteRun wrote it)
};
