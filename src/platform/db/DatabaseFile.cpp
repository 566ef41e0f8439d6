#include "DatabaseFile.h"

#include "Connection.h"
#include "EngineFileGuard.h"
#include "JetFunctions.h"

#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace DatabaseFile {
namespace {

QString SourceName(const char *member) { return QStringLiteral("DatabaseFile.") + QLatin1String(member); }

// The page cache of the database a restore writes into: 64 MB (kibibytes, as a negative size).
constexpr const char *kRestoreCachePragma = "PRAGMA cache_size = -65536";

// Why a step on a database file failed: as the clerk reads it (Japanese, naming the file: a full
// disk, a read-only place, a file that is no database, a lock held too long and the task holding
// it; the same words a statement's failure gets) and as the engine put it, for the log only.
struct Failure {
    QString Text;
    QString Engine;
    bool Busy = false;
    bool Failed() const { return !Text.isEmpty(); }
};

Failure FailureOf(sqlite3 *db, int code, const QString &file)
{
    Failure f;
    f.Engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    f.Busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    f.Text = Connection::FileProblemText(db, f.Busy ? SQLITE_BUSY : code, QDir::toNativeSeparators(file));
    if (f.Text.isEmpty())
        f.Text = QStringLiteral("データベース '%1' の読み書きに失敗しました (エラー番号 %2)。")
                     .arg(QDir::toNativeSeparators(file))
                     .arg(code);
    return f;
}

// Why the database file is not opened: "" for a regular file, "not found" for nothing under the
// name, and what stands there for anything else (a named pipe would hold the engine for ever).
QString NotADatabaseFile(const QString &path)
{
    const FileSystem::FileLook look = FileSystem::LookBeforeOpen(path);
    return look.Missing() ? QStringLiteral("ファイルが見つかりません。") : look.Refusal;
}

// One raw handle, closed on every way out. Its failures name the file as shownAs (the file the
// clerk knows, not a temporary name it is written under).
class Handle {
public:
    Handle(const QString &path, int flags, int busyTimeoutSeconds, const QString &shownAs = QString())
        : m_shownAs(shownAs.isEmpty() ? path : shownAs)
    {
        EngineFileGuard::Install();
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            m_openFailure = FailureOf(m_db, m_db ? sqlite3_extended_errcode(m_db) : rc, m_shownAs);
            Close();
            return;
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, busyTimeoutSeconds > 0 ? busyTimeoutSeconds * 1000 : 0);
    }
    ~Handle() { Close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    sqlite3 *Db() const { return m_db; }
    const QString &ShownAs() const { return m_shownAs; }
    // Why the opening failed (nothing when open).
    const Failure &OpenFailure() const { return m_openFailure; }
    // The handle's last failure, or the opening's.
    Failure LastFailure() const
    {
        return m_db ? FailureOf(m_db, sqlite3_extended_errcode(m_db), m_shownAs) : m_openFailure;
    }
    void Close()
    {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
    QString m_shownAs;
    Failure m_openFailure;
};

// Copies every page of source's main database into destination's, in one step. Answers nothing
// or why it failed: a lock not granted names held, the file that was held (and the task holding
// it); a file that is no database or is damaged names the source, everything else (a full disk, a
// read-only place, a failed write) the destination.
Failure CopyPages(const Handle &source, const Handle &destination, const QString &held)
{
    sqlite3_backup *b = sqlite3_backup_init(destination.Db(), "main", source.Db(), "main");
    if (!b)
        return destination.LastFailure();
    const int step = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (step == SQLITE_DONE && finish == SQLITE_OK)
        return {};
    // A lasting failure (the source no database, an I/O error) is kept on the destination's
    // handle; a lock that was not granted is not.
    const int code = finish != SQLITE_OK ? sqlite3_extended_errcode(destination.Db()) : step;
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return FailureOf(destination.Db(), code, held);
    // Something other than a file at the name of the source's journal or another file of the
    // engine's (EngineFileGuard) is the source's fault too.
    if (!EngineFileGuard::WorkingFileRefusal(source.Db()).isEmpty())
        return FailureOf(source.Db(), SQLITE_CANTOPEN, source.ShownAs());
    const bool sourceAtFault = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return FailureOf(destination.Db(), code, sourceAtFault ? source.ShownAs() : destination.ShownAs());
}

// The rows of a pragma that answers rows of one text column; "" on success, else the error.
QString PragmaRows(sqlite3 *db, const char *sql, QStringList &rows)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString();
}

// The columns of a table by PRAGMA table_info; "" on success, else the error.
QString TableColumnNames(sqlite3 *db, const QString &table, QStringList &columns)
{
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
}

// The tables of the database with the columns of those named in wanted (every table's when
// wanted is empty); "" on success, else the error.
QString SchemaOf(sqlite3 *db, const DatabaseFile::Schema &wanted, DatabaseFile::Schema &schema)
{
    QStringList tables;
    QString error =
        PragmaRows(db,
                   "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                   "ORDER BY rowid",
                   tables);
    for (const QString &t : std::as_const(tables)) {
        if (!error.isEmpty())
            break;
        const bool asked = wanted.isEmpty() || std::any_of(wanted.begin(), wanted.end(), [&](const auto &w) {
                               return w.Table.compare(t, Qt::CaseInsensitive) == 0;
                           });
        DatabaseFile::TableColumns table{t, {}};
        if (asked)
            error = TableColumnNames(db, t, table.Columns);
        schema << table;
    }
    return error;
}

} // namespace

Schema SchemaOfScript(const QString &sqliteSql)
{
    Handle h(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, 0);
    if (!h.Db())
        AppError::Raise(ERR_DB, h.OpenFailure().Engine, SourceName("SchemaOfScript"));
    // Indexes on the program's own functions are built with them.
    JetFunctions::Register(h.Db());
    char *message = nullptr;
    if (sqlite3_exec(h.Db(), sqliteSql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = message ? QString::fromUtf8(message) : h.LastFailure().Engine;
        sqlite3_free(message);
        AppError::Raise(ERR_DB, why, SourceName("SchemaOfScript"));
    }
    Schema schema;
    const QString error = SchemaOf(h.Db(), {}, schema);
    if (!error.isEmpty())
        AppError::Raise(ERR_DB, error, SourceName("SchemaOfScript"));
    return schema;
}

QString MissingFrom(const Schema &required, const Schema &present)
{
    for (const TableColumns &want : required) {
        const auto table = std::find_if(present.begin(), present.end(), [&](const TableColumns &t) {
            return t.Table.compare(want.Table, Qt::CaseInsensitive) == 0;
        });
        if (table == present.end())
            return QStringLiteral("テーブル「%1」がありません").arg(want.Table);
        for (const QString &column : want.Columns) {
            if (!table->Columns.contains(column, Qt::CaseInsensitive))
                return QStringLiteral("テーブル「%1」に列「%2」がありません").arg(want.Table, column);
        }
    }
    return QString();
}

QString Check(const QString &path, CheckLevel level, const Schema &required)
{
    if (const FileSystem::FileLook look = FileSystem::LookBeforeOpen(path); !look.Readable())
        return look.Refusal;
    Handle h(path, SQLITE_OPEN_READONLY, 0);
    if (!h.Db())
        return h.OpenFailure().Text;
    // What the engine found wrong with the file is said as a start-up says it (a file that is no
    // database, a damaged one, a schema that cannot be read, changes left half made), in
    // Japanese and naming the file.
    // Indexes on the program's own functions are checked with them.
    JetFunctions::Register(h.Db());
    QStringList rows;
    if (!PragmaRows(h.Db(), level == CheckLevel::Quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", rows)
             .isEmpty())
        return h.LastFailure().Text;
    if (rows != QStringList{QStringLiteral("ok")})
        return Connection::FileProblemText(h.Db(), SQLITE_CORRUPT, QDir::toNativeSeparators(path));
    if (required.isEmpty())
        return QString();
    Schema present;
    if (!SchemaOf(h.Db(), required, present).isEmpty())
        return h.LastFailure().Text;
    const QString missing = MissingFrom(required, present);
    return missing.isEmpty() ? missing : missing + QStringLiteral("。");
}

namespace {

void CopyWhole(const QString &source, const QString &target, int busyTimeoutSeconds, bool replace)
{
    // The clerk reads what failed and why in Japanese; the engine's words go with it to the log.
    auto fail = [&](const QString &why, const QString &engine = QString()) {
        AppError::RaiseWithDetail(
            ERR_DB, QStringLiteral("データベース '%1' を '%2' にコピーできません。%3").arg(source, target, why),
            SourceName(replace ? "BackupTo" : "BackupToNew"), engine);
    };
    if (const QString why = NotADatabaseFile(source); !why.isEmpty())
        fail(why);

    // The copy grows under a unique name beside the target, so the rename stays on one file
    // system; an empty file is an empty database to SQLite. The file is held locked while it
    // grows: a copy whose process was killed is told by its missing lock and swept later
    // (RemoveAbandonedCopies), and on every failure here it goes at once.
    FileSystem::OwnTempFile temp;
    if (!temp.Create(target))
        fail(FileSystem::ErrorText(temp.Error()));

    Failure failure;
    {
        Handle from(source, SQLITE_OPEN_READONLY, busyTimeoutSeconds);
        Handle into(temp.Path(), SQLITE_OPEN_READWRITE, busyTimeoutSeconds, target);
        if (!from.Db())
            failure = from.OpenFailure();
        else if (!into.Db())
            failure = into.OpenFailure();
        else
            failure = CopyPages(from, into, source);
    }
    // A lock held too long is said as a save says it.
    if (failure.Busy)
        AppError::RaiseWithDetail(ERR_DB, failure.Text, SourceName(replace ? "BackupTo" : "BackupToNew"),
                                  failure.Engine);
    if (failure.Failed())
        fail(failure.Text, failure.Engine); // the temporary file and its journal go with temp
    QString error = Check(temp.Path(), CheckLevel::Quick);
    const QString journal = temp.Path() + QStringLiteral("-journal");
    if (error.isEmpty() && !(replace ? temp.RenameOver(target) : temp.RenameTo(target)))
        error = temp.Error() == ELOOP ? FileSystem::NotOwnFileText(target) : FileSystem::ErrorText(temp.Error());
    if (!error.isEmpty())
        fail(error);
    FileSystem::RemoveFile(journal);
    Connection::TellFileWritten(target);
}

} // namespace

void BackupTo(const QString &source, const QString &target, int busyTimeoutSeconds)
{
    CopyWhole(source, target, busyTimeoutSeconds, true);
}

void BackupToNew(const QString &source, const QString &target, int busyTimeoutSeconds)
{
    CopyWhole(source, target, busyTimeoutSeconds, false);
}

int RemoveAbandonedCopies(const QString &folder, const QString &targetNames)
{
    return FileSystem::OwnTempFile::RemoveAbandonedIn(folder, targetNames);
}

void RestoreInto(const QString &source, const QString &target, int busyTimeoutSeconds)
{
    auto fail = [&](const QString &why, const QString &engine = QString()) {
        AppError::RaiseWithDetail(
            ERR_DB, QStringLiteral("データベース '%1' に '%2' を書き込めません。%3").arg(target, source, why),
            SourceName("RestoreInto"), engine);
    };
    for (const QString &file : {source, target})
        if (const QString why = NotADatabaseFile(file); !why.isEmpty())
            fail(why);
    Handle from(source, SQLITE_OPEN_READONLY, busyTimeoutSeconds);
    if (!from.Db())
        fail(from.OpenFailure().Text, from.OpenFailure().Engine);
    Handle into(target, SQLITE_OPEN_READWRITE, busyTimeoutSeconds);
    if (!into.Db())
        fail(into.OpenFailure().Text, into.OpenFailure().Engine);
    // Every page written goes through the engine's page cache, and each time the cache spills into
    // the file the journal is synced twice first: with the default cache (2 MB) that is hundreds of
    // syncs for a large database. A cache of 64 MB (kRestoreCachePragma) spills a few times only; the journal
    // still reaches the disk before any page of the file is overwritten, so a restore cut off at
    // any moment leaves the database whole.
    sqlite3_exec(into.Db(), kRestoreCachePragma, nullptr, nullptr, nullptr);
    const Failure copied = CopyPages(from, into, target);
    // A lock held too long (another workstation's save, a maintenance task) is said as a save
    // says it, naming the task.
    if (copied.Busy)
        AppError::RaiseWithDetail(ERR_DB, copied.Text, SourceName("RestoreInto"), copied.Engine);
    if (copied.Failed())
        fail(copied.Text, copied.Engine);
    Connection::TellFileWritten(target);
}

} // namespace DatabaseFile
