#include "prices/clsKDBManager.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// rename() replaces the file in one step: readers see the old archive or the new one.
bool RenameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

const QString kJournal = QStringLiteral("-journal");

// A copy of a run goes with its journal: a killed run can leave both.
void RemoveCopy(const QString &copy)
{
    QFile::remove(copy);
    QFile::remove(copy + kJournal);
}

// A copy with a journal beside it is opened once, which rolls the journal back and removes it, so
// that the copy never moves away from the journal it needs. False when the journal stays.
bool RollBackHotJournal(const QString &copy) noexcept
{
    if (!QFileInfo::exists(copy + kJournal))
        return true;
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

} // namespace

clsKDBManager::clsKDBManager() = default;

clsKDBManager::~clsKDBManager() { KDBDiscard(); }

QString clsKDBManager::KakakuFolder()
{
    // The installed program keeps the archives with the rest of the workshop's data, in the
    // folder its settings file names; without that key they sit in the program folder.
    QString folder;
    if (!clsProfile::Locate().isEmpty())
        folder = clsProfile().GetPath(QStringLiteral("Kakaku"), QStringLiteral("Path"), QString());
    if (Trim(folder).isEmpty())
        folder = BuildPath(AppInfo::Path(), QStringLiteral("kakaku"));
    return folder;
}

void clsKDBManager::Prepare(::Connection *Conn) { m_conn = Conn; }

void clsKDBManager::KDBOpen(const QString &kdbPath, const QString &kdbName)
{
    const QString file = DataSource(kdbPath, kdbName);
    int32_t timeout = 5;
    std::unique_ptr<::Connection> conn = clsDbManager::NewConnection(file, timeout);
    KDBClose();
    m_archive = std::move(conn);
    const Staged *staged = FindStaged(file);
    if (!staged) {
        if (!QFileInfo(file).isFile())
            RaiseMissing(file, "KDBOpen");
        m_staged.append(Staged{file, StageCopy(file, file)});
        staged = &m_staged.last();
    }
    m_archive->Open(staged->Temp, timeout);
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
    return FindStaged(file) || QFileInfo(file).isFile();
}

void clsKDBManager::KDBCreate(const QString &kdbPath, const QString &kdbName)
{
    const QString file = DataSource(kdbPath, kdbName);
    const QString org = DataSource(QFileInfo(file).absolutePath(), OrgFileName());
    if (!QFileInfo(org).isFile())
        RaiseMissing(org, "KDBCreate");
    const QString temp = StageCopy(file, org);
    for (Staged &s : m_staged) {
        if (s.File == file) {
            // The archive connection may stand on the copy being replaced.
            if (m_archive && m_archive->Path() == s.Temp)
                KDBClose();
            RemoveCopy(s.Temp);
            s.Temp = temp;
            return;
        }
    }
    m_staged.append(Staged{file, temp});
}

void clsKDBManager::KDBPutInPlace()
{
    KDBClose();
    QStringList failed;
    for (const Staged &s : std::as_const(m_staged)) {
        if (!RenameOver(s.Temp, s.File))
            failed << s.File;
    }
    m_staged.clear();
    // A copy left under its temporary name is put in place at the next start (RecoverRun).
    if (failed.isEmpty())
        QFile::remove(RunNotePath());
    else
        AppError::Raise(ERR_DB,
                        QStringLiteral("ファイル '%1' を置き換えられません。").arg(failed.join(QStringLiteral("', '"))),
                        SourceOf("KDBPutInPlace"));
}

void clsKDBManager::KDBDiscard() noexcept
{
    KDBClose();
    for (const Staged &s : std::as_const(m_staged))
        RemoveCopy(s.Temp);
    if (!m_staged.isEmpty())
        QFile::remove(RunNotePath());
    m_staged.clear();
}

void clsKDBManager::KDBNoteRun(const QString &fromYear, const QString &toYear)
{
    // One line each: the two years (without line breaks), then every copy and its archive.
    auto oneLine = [](QString text) { return text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')); };
    QStringList lines{QStringLiteral("From=") + oneLine(fromYear), QStringLiteral("To=") + oneLine(toYear)};
    for (const Staged &s : std::as_const(m_staged))
        lines << QStringLiteral("Copy=") + s.Temp + QLatin1Char('\t') + s.File;
    QString refusal;
    if (!FileSystem::WriteOwnFileWhole(RunNotePath(), lines.join(QLatin1Char('\n')).toUtf8() + '\n', &refusal))
        AppError::Raise(ERR_DB, refusal, SourceOf("KDBNoteRun"));
}

void clsKDBManager::RecoverRun(const QString &priceYear) noexcept
{
    try {
        const QDir folder(KakakuFolder());
        // The note is a file of the program's own: a link or a pipe under its name is not read.
        QFile note;
        const int fd = FileSystem::OpenOwnFile(RunNotePath(), FileSystem::OwnFileAccess::Read);
        if (fd >= 0 && !note.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            ::close(fd);
        if (note.isOpen()) {
            QString from, to;
            QList<Staged> copies;
            for (const QString &line : QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'))) {
                if (line.startsWith(QStringLiteral("From=")))
                    from = line.mid(5);
                else if (line.startsWith(QStringLiteral("To=")))
                    to = line.mid(3);
                else if (line.startsWith(QStringLiteral("Copy="))) {
                    const QStringList pair = line.mid(5).split(QLatin1Char('\t'));
                    if (pair.size() == 2)
                        copies.append(Staged{pair[1], pair[0]});
                }
            }
            note.close();
            const bool committed = !to.isEmpty() && to == priceYear && to != from;
            bool placed = true;
            for (const Staged &s : std::as_const(copies)) {
                // A journal beside a copy is hot (its run was killed inside a transaction of the
                // copy): the copy is opened once, which rolls the journal back, before it goes
                // in place.
                if (committed && QFileInfo(s.Temp).isFile())
                    placed = RollBackHotJournal(s.Temp) && RenameOver(s.Temp, s.File) && placed;
                else
                    RemoveCopy(s.Temp);
            }
            if (placed)
                QFile::remove(RunNotePath());
            else
                return; // tried again at the next start
        }
        // Copies of runs that never reached their commit, and their journals.
        const QStringList leftovers = folder.entryList(
            {QStringLiteral("*.??????.tmp"), QStringLiteral("*.??????.tmp-journal")}, QDir::Files | QDir::Hidden);
        for (const QString &name : leftovers) {
            const QString copy = name.endsWith(kJournal) ? name.chopped(kJournal.size()) : name;
            if (copy.left(copy.size() - 11).endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
                QFile::remove(folder.filePath(name));
        }
    } catch (...) {
    }
}

QString clsKDBManager::RunNotePath() { return BuildPath(KakakuFolder(), RunNoteName()); }

const clsKDBManager::Staged *clsKDBManager::FindStaged(const QString &file) const
{
    for (const Staged &s : m_staged)
        if (s.File == file)
            return &s;
    return nullptr;
}

// A copy of `from` under a new temporary name beside `file` (ending in ".tmp", so that no list
// of archives shows it), writable by the program. Every write, the flush to the disk and the
// close are checked: a copy cut short (a full disk, a read-only folder) is removed and refused,
// naming the archive and the cause in Japanese.
QString clsKDBManager::StageCopy(const QString &file, const QString &from)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        RaiseMissing(from, "KDBOpen");
    const QFileInfo target(file);
    QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/") + target.fileName() +
                                        QStringLiteral(".XXXXXX.tmp"));
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    while (!err && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty()) {
            err = EIO;
            break;
        }
        for (qsizetype done = 0; !err && done < chunk.size();) {
            const ssize_t n = ::write(fd, chunk.constData() + done, size_t(chunk.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                err = errno;
        }
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    // The source's permissions, and the program may always write its copy.
    struct stat st {};
    if (!err && ::fstat(source.handle(), &st) == 0)
        ::fchmod(fd, (st.st_mode & 0777) | S_IRUSR | S_IWUSR);
    if (fd >= 0 && ::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        if (fd >= 0)
            ::unlink(name.constData());
        AppError::Raise(ERR_DB,
                        QStringLiteral("ファイル '%1' を作成できません。%2").arg(file, FileSystem::ErrorText(err)),
                        SourceOf("KDBOpen"));
    }
    return QFile::decodeName(name);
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
