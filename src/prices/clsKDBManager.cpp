#include "prices/clsKDBManager.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The key of the kakaku folder's files in the kept-file registry: a run writes and removes them.
const QString kKeptKey = QStringLiteral("kakaku");

// The five price tables, in the order every copy takes them.
const QString kTables[] = {
    QStringLiteral("価格種目"), QStringLiteral("価格基本"), QStringLiteral("価格加算"),
    QStringLiteral("価格要素"), QStringLiteral("価格部品"),
};
// The suffix of the work tables that carry the own rows across a revision.
const QString kWorkSuffix = QStringLiteral("_個別");
// Own rows are numbered above this ID; the ID itself is an official row.
const QString kOwnRows = QStringLiteral(" WHERE [ID] > 9000000");

QString SourceOf(const char *member) { return QStringLiteral("clsKDBManager.") + QLatin1String(member); }

QString Bracketed(const QString &table) { return QStringLiteral("[") + table + QStringLiteral("]"); }

// The archive's file: the folder and the name, or the name alone; made absolute as the process
// sees it.
QString DataSource(const QString &kdbPath, const QString &kdbName)
{
    const QString p = kdbPath.isEmpty() ? kdbName : BuildPath(kdbPath, kdbName);
    return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
}

const QString kJournal = QStringLiteral("-journal");

// A copy with a journal beside it is opened once, which rolls the journal back and removes it, so
// that the copy never moves away from the journal it needs. False when the journal stays.
// Whether the journal may name a super-journal: its last bytes a super-journal record (a length
// that is not zero and the journal's magic), or no file of its own under its name. SQLite removes
// the file a journal names as its super-journal once it has rolled the journal back, wherever it
// lies; the program writes each copy alone, so a journal of a copy of its own never names one.
bool MayNameSuperJournal(const QString &journal) noexcept
{
    const int fd = FileSystem::OpenOwnFile(journal, FileSystem::OwnFileAccess::Read);
    if (fd < 0)
        return true;
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char tail[16];
    struct stat st {};
    const bool names =
        ::fstat(fd, &st) != 0 ||
        (st.st_size >= 16 && (::pread(fd, tail, sizeof tail, st.st_size - 16) != ssize_t(sizeof tail) ||
                              (std::memcmp(tail + 8, magic, 8) == 0 && qFromBigEndian<quint32>(tail) != 0)));
    ::close(fd);
    return names;
}

bool RollBackHotJournal(const QString &copy) noexcept
{
    if (!QFileInfo::exists(copy + kJournal) && !QFileInfo(copy + kJournal).isSymLink())
        return true;
    // A journal that names a super-journal was not written by the program: rolling it back would
    // remove the file it names (any file the user may remove). It stays, and so does the copy.
    if (MayNameSuperJournal(copy + kJournal))
        return false;
    try {
        Connection c;
        c.Open(copy);
        c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        c.Close();
    } catch (...) {
        return false;
    }
    return !QFileInfo::exists(copy + kJournal);
}

[[noreturn]] void RaiseMissing(const QString &file, const char *member)
{
    AppError::Raise(ERR_DB, QStringLiteral("ファイル '%1' が見つかりません。").arg(file), SourceOf(member));
}

// Whether a regular file stands under the archive's name (false: nothing does). Anything else
// there (a folder, a named pipe, a link to one) is refused, naming it; nothing is opened.
bool IsArchiveThere(const QString &file, const char *member)
{
    const FileSystem::FileLook look = FileSystem::LookBeforeOpen(file);
    if (!look.Odd().isEmpty())
        AppError::Raise(ERR_DB, look.Odd(), SourceOf(member));
    return look.Readable();
}

// Empties the table of `to` and fills it with the rows the query gives on `from`.
void ReplaceRows(Connection *to, Connection *from, const QString &table, const QString &condition)
{
    DataAccess::Run(to, QStringLiteral("DELETE FROM ") + Bracketed(table));
    const QString select = QStringLiteral("SELECT * FROM ") + Bracketed(table) + condition;
    WriteSqlLog(select);
    to->InsertFrom(*from, select, table);
}

// The five tables of `to`, in one transaction of it, filled with the rows of `from` that meet the
// condition.
void ReplaceTables(Connection *to, Connection *from, const QString &condition)
{
    DataAccess::InTransaction(to, [&] {
        for (const QString &t : kTables)
            ReplaceRows(to, from, t, condition);
    });
}

// ---- the mark of a run's working copy ----
// Every working copy a run makes carries two numbers in its database header, written by the
// program as soon as the copy is made: user_version proves the file the copy the program made
// under this very name (".2025.mdb.Ab12Cd": a file another program copied or received under a
// name of the same shape carries the number of another name, or none), and application_id ties
// it to the run's note (the run's own random number with the name). A copy put in place keeps
// them, and its archive is then known as that copy put in place; the next run's copy of the
// archive is marked anew under its own name.
qint32 KdbMarkNumber(const QByteArray &text)
{
    return qFromBigEndian<qint32>(QCryptographicHash::hash(text, QCryptographicHash::Sha256).constData());
}
qint32 KdbCopyMark(const QString &copyName)
{
    return KdbMarkNumber(QByteArrayLiteral("Kelmora price copy\t") + copyName.toUtf8());
}
qint32 KdbRunMark(const QString &copyName, const QString &run)
{
    return KdbMarkNumber(QByteArrayLiteral("Kelmora price run\t") + copyName.toUtf8() + '\t' + run.toUtf8());
}

// The two numbers of a database file's header read from fd (user_version at byte 60,
// application_id at byte 68); false for a file that is no database file.
bool ReadKdbMark(int fd, qint32 *copy, qint32 *run)
{
    char head[72];
    if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head) || std::memcmp(head, "SQLite format 3", 16) != 0)
        return false;
    *copy = qFromBigEndian<qint32>(head + 60);
    *run = qFromBigEndian<qint32>(head + 68);
    return true;
}

// Whether the file (open as fd) is a working copy the program made under its name: the sweeps'
// proof.
bool IsOwnKdbCopy(const QString &path, int fd)
{
    qint32 copy = 0, run = 0;
    return ReadKdbMark(fd, &copy, &run) && copy == KdbCopyMark(QFileInfo(path).fileName());
}

// Whether the file at path (a plain file of one name, never followed) carries the mark of the
// copy named copyName of the run `run`.
bool CarriesKdbRunMark(const QString &path, const QString &copyName, const QString &run)
{
    if (run.isEmpty())
        return false;
    const int fd = FileSystem::OpenOwnFile(path, FileSystem::OwnFileAccess::Read);
    if (fd < 0)
        return false;
    qint32 copy = 0, mark = 0;
    const bool read = ReadKdbMark(fd, &copy, &mark);
    ::close(fd);
    return read && copy == KdbCopyMark(copyName) && mark == KdbRunMark(copyName, run);
}

// The first line of every note of a run: what the note is, to a person who opens it.
const QByteArray kNoteMark = QByteArrayLiteral("Note=Kelmora price run\n");

} // namespace

clsKDBManager::clsKDBManager() = default;

clsKDBManager::~clsKDBManager() { KDBDiscard(); }

QString clsKDBManager::KakakuFolder() { return GetKakakuPath(); }

void clsKDBManager::Prepare(::Connection *Conn) { m_conn = Conn; }

void clsKDBManager::KDBOpen(const QString &kdbPath, const QString &kdbName)
{
    const QString file = DataSource(kdbPath, kdbName);
    int32_t timeout = 5;
    std::unique_ptr<::Connection> conn = clsDbManager::NewConnection(file, timeout);
    KDBClose();
    m_archive = std::move(conn);
    const Staged *staged = FindStaged(file);
    const bool fresh = !staged;
    if (fresh) {
        m_staged.push_back(StageCopy(file, file));
        staged = &m_staged.back();
    }
    auto refuse = [&](const QString &why) {
        KDBClose();
        if (fresh)
            m_staged.pop_back(); // its copy goes with it
        AppError::Raise(ERR_DB, QStringLiteral("価格データ '%1' を使用できません。%2").arg(file, why),
                        SourceOf("KDBOpen"));
    };
    // A file that is no sound database (garbage, one cut short) is refused under the archive's
    // own name, never the hidden working copy's the engine read it under.
    const QString temp = staged->Temp();
    if (fresh) {
        if (QString wrong = DatabaseFile::Check(temp); !wrong.isEmpty())
            refuse(wrong.replace(QDir::toNativeSeparators(temp), QDir::toNativeSeparators(file)));
        if (const QString unmarked = MarkCopy(temp); !unmarked.isEmpty())
            refuse(unmarked);
    }
    try {
        m_archive->Open(temp, timeout);
    } catch (const AppError &e) {
        refuse(QString(e.Description()).replace(QDir::toNativeSeparators(temp), QDir::toNativeSeparators(file)));
    }
    // A file without the price tables (empty, or another database) is no archive: it is refused
    // under its own name before a statement meets a missing table in the working copy.
    QStringList missing;
    for (const QString &t : kTables)
        if (!m_archive->TableExists(t))
            missing << t;
    if (!missing.isEmpty())
        refuse(QStringLiteral("価格データの表 (%1) がありません。").arg(missing.join(QStringLiteral("、"))));
}

void clsKDBManager::KDBClose() noexcept
{
    try {
        if (m_archive)
            m_archive->Close();
    } catch (...) {
    }
    m_archive.reset();
}

void clsKDBManager::BackupKTable() { ReplaceTables(RequireArchive(), RequireWorking(), QString()); }

void clsKDBManager::BackupKbtuTable() { ReplaceTables(RequireArchive(), RequireWorking(), kOwnRows); }

void clsKDBManager::CopyKTable() { ReplaceTables(RequireWorking(), RequireArchive(), QString()); }

void clsKDBManager::CopyKbtuTable()
{
    ::Connection *archive = RequireArchive();
    ::Connection *work = RequireWorking();
    DataAccess::InTransaction(work, [&] {
        for (const QString &t : kTables) {
            // The work table takes the price table's columns; it is not there before.
            DataAccess::Run(work, QStringLiteral("SELECT * INTO ") + Bracketed(t + kWorkSuffix) +
                                      QStringLiteral(" FROM ") + Bracketed(t) + QStringLiteral(" WHERE 1 = 0"));
            const QString select = QStringLiteral("SELECT * FROM ") + Bracketed(t);
            WriteSqlLog(select);
            work->InsertFrom(*archive, select, t + kWorkSuffix);
        }
    });
}

void clsKDBManager::InsertKbtuTable()
{
    ::Connection *work = RequireWorking();
    DataAccess::InTransaction(work, [&] {
        for (const QString &t : kTables) {
            DataAccess::Run(work, QStringLiteral("insert into ") + Bracketed(t) + QStringLiteral(" select * from ") +
                                      Bracketed(t + kWorkSuffix));
            DataAccess::Run(work, QStringLiteral("DROP TABLE ") + Bracketed(t + kWorkSuffix));
        }
    });
}

void clsKDBManager::TableCount(const QString &strTable, int32_t &Cnt)
{
    Recordset rs =
        DataAccess::Open(RequireWorking(), QStringLiteral("SELECT COUNT(*) AS CNT FROM ") + Bracketed(strTable));
    if (!rs.Eof())
        Cnt = CLng(rs.Value(QStringLiteral("CNT")));
}

void clsKDBManager::SetLastID()
{
    ::Connection *work = RequireWorking();
    DataAccess::InTransaction(work, [&] {
        for (const QString &t : kTables) {
            Recordset rs = DataAccess::Open(work, QStringLiteral("SELECT MAX([ID]) FROM ") + Bracketed(t));
            // An empty table has no highest ID: it reads as 0.
            const double highest = rs.Eof() ? 0.0 : Val(rs.Value(0));
            DataAccess::Run(work, QStringLiteral("UPDATE 採番 SET 最終値='") + CStr(highest + 1.0) +
                                      QStringLiteral("' WHERE 項目名='") + EscapeSql(t + QStringLiteral("ID")) +
                                      QStringLiteral("'"));
        }
    });
}

bool clsKDBManager::KDBExists(const QString &kdbPath, const QString &kdbName) const
{
    const QString file = DataSource(kdbPath, kdbName);
    return FindStaged(file) || IsArchiveThere(file, "KDBExists");
}

void clsKDBManager::KDBCreate(const QString &kdbPath, const QString &kdbName)
{
    const QString file = DataSource(kdbPath, kdbName);
    const QString org = DataSource(QFileInfo(file).absolutePath(), OrgFileName());
    if (!IsArchiveThere(org, "KDBCreate"))
        RaiseMissing(org, "KDBCreate");
    Staged made = StageCopy(file, org);
    if (const QString unmarked = MarkCopy(made.Temp()); !unmarked.isEmpty())
        AppError::Raise(ERR_DB, QStringLiteral("価格データ '%1' を作成できません。%2").arg(file, unmarked),
                        SourceOf("KDBCreate"));
    for (Staged &s : m_staged) {
        if (s.File == file) {
            // The archive connection may stand on the copy being replaced, which goes now.
            if (m_archive && m_archive->Path() == s.Temp())
                KDBClose();
            s.Copy = std::move(made.Copy);
            return;
        }
    }
    m_staged.push_back(std::move(made));
}

void clsKDBManager::KDBPutInPlace()
{
    KDBClose();
    QStringList failed;
    for (const Staged &s : m_staged) {
        // A copy that cannot be renamed stays under its temporary name: the next start puts it in
        // place (RecoverRun).
        if (!s.Copy->Commit(FileSystem::FileReplacer::OnFailure::Keep))
            failed << s.Copy->Refusal();
    }
    m_staged.clear();
    m_run.clear();
    const bool noted = std::exchange(m_noted, false);
    if (failed.isEmpty()) {
        if (noted)
            FileSystem::RemoveFile(RunNotePath(), nullptr, {kKeptKey});
    } else
        AppError::Raise(ERR_DB, failed.join(QLatin1Char('\n')), SourceOf("KDBPutInPlace"));
}

void clsKDBManager::KDBDiscard() noexcept
{
    KDBClose();
    // Each copy goes with its replacer, its journal with it.
    m_staged.clear();
    m_run.clear();
    // Only this run's own note: another's (a committed run the next start finishes) stays.
    if (std::exchange(m_noted, false))
        FileSystem::RemoveFile(RunNotePath(), nullptr, {kKeptKey});
}

void clsKDBManager::KDBNoteRun(const QString &fromYear, const QString &toYear)
{
    // One line each: the two years (without line breaks), then every copy and its archive.
    auto oneLine = [](QString text) { return text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')); };
    // The copies by their names alone: a start finds each beside its archive (or the file the
    // archive's link leads to), whatever path led to the kakaku folder when the run wrote it.
    QStringList lines{QStringLiteral("From=") + oneLine(fromYear), QStringLiteral("To=") + oneLine(toYear),
                      QStringLiteral("Run=") + m_run};
    for (const Staged &s : m_staged)
        lines << QStringLiteral("Copy=") + QFileInfo(s.Temp()).fileName() + QLatin1Char('\t') +
                     QFileInfo(s.File).fileName();
    // The note of an earlier run that is still there is that run's only record of its copies (a
    // committed run whose copies the next start puts in place): it is never written over.
    struct stat st {};
    if (!m_noted && ::lstat(QFile::encodeName(RunNotePath()).constData(), &st) == 0)
        AppError::Raise(ERR_DB,
                        QStringLiteral("前回の価格改訂がまだ完了していません (価格改訂の記録 '%1' が残っています)。"
                                       "次回の起動時に完了させますので、プログラムを再起動してから改めて実行して"
                                       "ください。今回の価格改訂は行っていません。")
                            .arg(QDir::toNativeSeparators(RunNotePath())),
                        SourceOf("KDBNoteRun"));
    QString refusal;
    if (!FileSystem::WriteOwnFileWhole(RunNotePath(), kNoteMark + lines.join(QLatin1Char('\n')).toUtf8() + '\n',
                                       &refusal))
        AppError::Raise(ERR_DB, refusal, SourceOf("KDBNoteRun"));
    m_noted = true;
}

QString clsKDBManager::RecoverRun(const QString &priceYear) noexcept
{
    QStringList unfinished;
    try {
        const QString folder = KakakuFolder();
        // Copies of a committed run that cannot be put in place yet, and every file the note names
        // that the program cannot prove its own: held while the folders are swept, then let go of
        // (never removed).
        std::vector<std::unique_ptr<FileSystem::OwnTempFile>> kept;
        const auto letGo = qScopeGuard([&kept] {
            for (const auto &copy : kept)
                copy->Abandon();
        });
        bool keepNote = false;
        // The note is a file of the program's own: a link or a pipe under its name is not read.
        QFile note;
        const int fd = FileSystem::OpenOwnFile(RunNotePath(), FileSystem::OwnFileAccess::Read);
        if (fd >= 0 && !note.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            ::close(fd);
        if (note.isOpen()) {
            QString from, to, run;
            QList<std::pair<QString, QString>> copies; // a copy's name and its archive's name
            for (const QString &line : QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'))) {
                if (line.startsWith(QStringLiteral("From=")))
                    from = line.mid(5);
                else if (line.startsWith(QStringLiteral("To=")))
                    to = line.mid(3);
                else if (line.startsWith(QStringLiteral("Run=")))
                    run = line.mid(4);
                else if (line.startsWith(QStringLiteral("Copy="))) {
                    // Only the names count: a folder the note spells (another workstation's path
                    // to the shared folder, the folder before it moved, or any other) is never
                    // gone to.
                    const QStringList pair = line.mid(5).split(QLatin1Char('\t'));
                    if (pair.size() == 2)
                        copies.append({QFileInfo(pair[0]).fileName(), QFileInfo(pair[1]).fileName()});
                }
            }
            note.close();
            const bool committed = !to.isEmpty() && to == priceYear && to != from;
            // Where each copy must stand: beside its archive in the kakaku folder, or beside the
            // file the archive's link leads to, under that file's copy shape.
            struct Found {
                QString Archive, Copy, Name;
            };
            QList<Found> found;
            static const QRegularExpression archiveName(QStringLiteral("^[^/]+[.][Mm][Dd][Bb]$"));
            for (const auto &[name, archiveFile] : std::as_const(copies)) {
                const QString archive = BuildPath(folder, archiveFile);
                if (!archiveName.match(archiveFile).hasMatch()) {
                    if (committed)
                        unfinished << UnprovenText(archive, name);
                    continue;
                }
                int err = 0;
                const QString end = FileSystem::LinkEnd(archive, &err);
                const QFileInfo endInfo(end.isEmpty() ? archive : end);
                const QString shape = QStringLiteral("^[.]") + QRegularExpression::escape(endInfo.fileName()) +
                                      QStringLiteral("[.]") + FileSystem::OwnTempFile::SuffixPattern() +
                                      QLatin1Char('$');
                if (end.isEmpty() || !QRegularExpression(shape).match(name).hasMatch()) {
                    if (committed)
                        unfinished << UnprovenText(archive, name);
                    continue;
                }
                found.append({archive, QDir(endInfo.absolutePath()).filePath(name), name});
            }
            // A run that is still going on (another workstation's in a shared folder) holds its
            // copies: its note and its copies are its own.
            for (const Found &f : std::as_const(found))
                if (FileSystem::OwnTempFile::IsHeld(f.Copy))
                    return QString();
            // A run that never committed leaves its copies to the sweep below, which removes
            // those the program proves its own.
            const QList<Found> toPlace = committed ? found : QList<Found>();
            for (const Found &f : toPlace) {
                // Held from here on, so that a second start at the same time leaves it alone.
                auto copy = std::make_unique<FileSystem::OwnTempFile>();
                if (!copy->Adopt(f.Copy)) {
                    // Held by another start at this moment: that start puts it in place.
                    if (copy->Error() == EWOULDBLOCK) {
                        keepNote = true;
                        continue;
                    }
                    // A copy that is gone was put in place already: its archive carries its mark.
                    const QString end = FileSystem::LinkEnd(f.Archive);
                    if (copy->Error() == ENOENT && !end.isEmpty() && CarriesKdbRunMark(end, f.Name, run))
                        continue;
                    unfinished << (copy->Error() == ENOENT
                                       ? MissingCopyText(f.Archive, f.Copy)
                                       : UnfinishedText(f.Archive, f.Copy, FileSystem::NotOwnFileText(f.Copy)));
                    continue;
                }
                // Only a copy carrying this run's mark is the run's copy; any other file under
                // its name stays as it is.
                if (!CarriesKdbRunMark(f.Copy, f.Name, run)) {
                    unfinished << UnprovenText(f.Archive, f.Copy);
                    kept.push_back(std::move(copy));
                    continue;
                }
                // The copy goes where the run itself put it: over the file beside it whose hidden
                // copy it is, which is the archive or, for an archive linked in from another
                // folder, the file the link leads to (the link kept). A journal beside a copy is
                // hot (its run was killed inside a transaction of the copy): the copy is opened
                // once, which rolls the journal back, before it goes in place. One that cannot be
                // put in place now stays for the next start, and the clerk is told.
                const QString why = PutCopyInPlace(*copy, f.Copy, f.Archive);
                if (!why.isEmpty()) {
                    unfinished << UnfinishedText(f.Archive, f.Copy, why);
                    kept.push_back(std::move(copy));
                }
            }
            if (unfinished.isEmpty() && !keepNote)
                FileSystem::RemoveFile(RunNotePath(), nullptr, {kKeptKey});
            // A committed run not finished yet: its copies may stand where this start did not look
            // for them (the archive moved and linked in since, or linked elsewhere), and the clerk
            // is told they are looked for again. Nothing is swept until the run is finished.
            if (!unfinished.isEmpty() || keepNote)
                return unfinished.join(QLatin1Char('\n'));
        }
        // Copies of runs that never reached their commit (and their journals), and the notes' own
        // temporary files: only what carries the program's mark (in its name, or a copy's in its
        // header) and no living process holds, in
        // the kakaku folder and beside every file an archive there is linked to. Every other file
        // stays, whatever its name.
        FileSystem::OwnTempFile::RemoveAbandonedIn(folder, QStringLiteral("[^/]+[.][Mm][Dd][Bb]"), IsOwnKdbCopy);
        // A note's own temporary file is proven by its name alone: a copy tool receiving a note
        // writes the same first line into a file of its own.
        FileSystem::OwnTempFile::RemoveAbandonedIn(folder, QRegularExpression::escape(RunNoteName()));
        const QDir dir(folder);
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!entry.isSymLink())
                continue;
            const QString end = FileSystem::LinkEnd(entry.absoluteFilePath());
            if (!end.isEmpty() && QFileInfo(end).absolutePath() != QFileInfo(entry.absoluteFilePath()).absolutePath())
                FileSystem::OwnTempFile::RemoveAbandoned(end, IsOwnKdbCopy);
        }
    } catch (...) {
    }
    return unfinished.join(QLatin1Char('\n'));
}

// Puts a committed run's copy (adopted) over the file it was made beside. "" when done, else why
// not (the copy then stays where it is).
QString clsKDBManager::PutCopyInPlace(FileSystem::OwnTempFile &copy, const QString &temp, const QString &archive)
{
    const QFileInfo copyInfo(temp);
    static const QRegularExpression copyName(QStringLiteral("^[.](.+)[.]") + FileSystem::OwnTempFile::SuffixPattern() +
                                             QLatin1Char('$'));
    const QRegularExpressionMatch m = copyName.match(copyInfo.fileName());
    if (!m.hasMatch())
        return FileSystem::NotOwnFileText(temp);
    const QString beside = QDir::cleanPath(copyInfo.absoluteDir().filePath(m.captured(1)));
    // The archive's name must still lead there: a link taken away or pointed elsewhere since
    // would put the year's prices where the price folder no longer reads them.
    int err = 0;
    const QString end = FileSystem::LinkEnd(archive, &err);
    if (end.isEmpty())
        return FileSystem::ErrorText(err);
    const QFileInfo endInfo(end), besideInfo(beside);
    const bool same = endInfo.exists() && besideInfo.exists()
                          ? endInfo.canonicalFilePath() == besideInfo.canonicalFilePath()
                          : QDir::cleanPath(end) == beside;
    if (!same)
        return QStringLiteral("価格データの名前は、作業用の写しのあるファイル '%1' ではなく '%2' を指しています。")
            .arg(QDir::toNativeSeparators(beside), QDir::toNativeSeparators(QDir::cleanPath(end)));
    if (!RollBackHotJournal(temp))
        return QStringLiteral("作業用の写しのジャーナル '%1' を戻せません。")
            .arg(QDir::toNativeSeparators(temp + kJournal));
    if (copy.RenameOver(beside))
        return QString();
    return copy.Error() == ELOOP ? FileSystem::NotOwnFileText(beside) : FileSystem::ErrorText(copy.Error());
}

QString clsKDBManager::UnfinishedText(const QString &archive, const QString &temp, const QString &why)
{
    return QStringLiteral("前回の価格改訂は、価格データ '%1' を置き換える前に中断されました。改訂後の価格データを"
                          "作業用の写し '%2' から戻せません。%3写しはそのまま残してあります。次回の起動時にもう一度"
                          "戻します。")
        .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(temp), why);
}

QString clsKDBManager::UnprovenText(const QString &archive, const QString &copy)
{
    return QStringLiteral("前回の価格改訂は、価格データ '%1' を置き換える前に中断されました。価格改訂の記録にある"
                          "作業用の写し '%2' は、このプログラムがその価格改訂で作った写しであることを確かめられない"
                          "ため、使用していません。ファイルはそのまま残してあります。価格データを確認してください。")
        .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(copy));
}

QString clsKDBManager::MissingCopyText(const QString &archive, const QString &copy)
{
    return QStringLiteral("前回の価格改訂は、価格データ '%1' を置き換える前に中断されました。改訂後の価格データの"
                          "作業用の写し '%2' が見つかりません。価格データは元のままです。次回の起動時にもう一度"
                          "探します。")
        .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(copy));
}

QString clsKDBManager::MarkCopy(const QString &temp)
{
    if (m_run.isEmpty()) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        for (const quint32 w : words)
            m_run += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    }
    const QString name = QFileInfo(temp).fileName();
    try {
        ::Connection c;
        c.Open(temp);
        c.ExecuteScript(QStringLiteral("PRAGMA user_version = %1; PRAGMA application_id = %2;")
                            .arg(KdbCopyMark(name))
                            .arg(KdbRunMark(name, m_run)));
        c.Close();
    } catch (const AppError &e) {
        return e.Description();
    }
    return QString();
}

QString clsKDBManager::RunNotePath() { return BuildPath(KakakuFolder(), RunNoteName()); }

const clsKDBManager::Staged *clsKDBManager::FindStaged(const QString &file) const
{
    for (const Staged &s : m_staged)
        if (s.File == file)
            return &s;
    return nullptr;
}

// A copy of `from` under a new temporary name beside `file` (".<name>.<nonce>-<mac>", so that no list
// of archives shows it), writable by the program and held locked by it while the run lasts. A
// missing `from` raises as KDBOpen's missing archive, and anything but a regular file under its
// name is refused, naming it, without being opened. The copy is written through the checked
// replace: every write, the flush to the disk and the close are checked, and a copy cut short (a
// full disk, a read-only folder) is removed and refused, naming the copy's file and the cause in
// Japanese (the archive itself when it is the archive's name that refuses).
clsKDBManager::Staged clsKDBManager::StageCopy(const QString &file, const QString &from)
{
    QFile source;
    QString refusal;
    int err = 0;
    if (!FileSystem::OpenFileToRead(source, from, &refusal, &err)) {
        if (err == ENOENT)
            RaiseMissing(from, "KDBOpen");
        AppError::Raise(ERR_DB, refusal, SourceOf("KDBOpen"));
    }
    Staged staged{file, std::make_unique<FileSystem::FileReplacer>()};
    FileSystem::FileReplacer &copy = *staged.Copy;
    // An archive linked in from another folder is replaced where the link leads, the link kept.
    const QFileInfo named(file);
    const QString replaced = named.isSymLink() && named.isFile() ? named.canonicalFilePath() : file;
    // Never over a file the program keeps otherwise (the database in use, kept in the kakaku folder
    // or where a link leads).
    if (const QString kept = FileSystem::KeptFileRefusal(replaced, FileSystem::KeptUse::Write, {kKeptKey});
        !kept.isEmpty())
        AppError::Raise(ERR_DB, kept, SourceOf("KDBOpen"));
    bool written = copy.Open(replaced, FileSystem::ReplaceTarget::OwnFile);
    while (written && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty()) {
            copy.Cancel();
            AppError::Raise(ERR_DB,
                            QStringLiteral("ファイル '%1' を読み込めません。%2").arg(from, FileSystem::ErrorText(EIO)),
                            SourceOf("KDBOpen"));
        }
        written = copy.Write(chunk);
    }
    if (written && copy.Finish())
        return staged;
    if (copy.TargetRefused())
        AppError::Raise(ERR_DB, copy.Refusal(), SourceOf("KDBOpen"));
    const QFileInfo target(file);
    const QString temp = copy.TempPath().isEmpty() ? target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                                         QStringLiteral(".XXXXXX")
                                                   : copy.TempPath();
    AppError::Raise(ERR_DB,
                    QStringLiteral("価格データ '%1' の作業用の写し '%2' に書き込めません。%3価格データは元のままです。")
                        .arg(file, temp, FileSystem::ErrorText(copy.Error())),
                    SourceOf("KDBOpen"));
}

::Connection *clsKDBManager::RequireArchive() const
{
    if (!m_archive || !m_archive->IsOpen())
        AppError::Raise(3704, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
    return m_archive.get();
}

::Connection *clsKDBManager::RequireWorking() const
{
    if (!m_conn || !m_conn->IsOpen())
        AppError::Raise(3704, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
    return m_conn;
}
