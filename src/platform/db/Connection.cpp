#include "Connection.h"
#include "CellTexts.h"
#include "DatabaseTaskMark.h"
#include "EngineFileGuard.h"
#include "JetFunctions.h"
#include "JetTranslator.h"
#include "RecordsetData.h"

#include "platform/os/FileSystem.h"
#include "platform/os/LargeMemory.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <vector>

namespace {

// Prepared statements kept per statement text; beyond this many the cache starts afresh.
constexpr int kCacheLimit = 500;

QString Quote(const QString &name)
{
    QString n = name;
    n.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString SourceName(const char *member) { return QStringLiteral("Connection.") + QLatin1String(member); }

// A path as written in a statement or a settings file: a backslash counts as a separator.
QString LocalPath(const QString &path)
{
    if (QFileInfo::exists(path) || !path.contains(u'\\'))
        return path;
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

[[noreturn]] void MissingFile(const QString &path, const char *member)
{
    AppError::Raise(ERR_DB, QStringLiteral("ファイル '%1' が見つかりません。").arg(path), SourceName(member));
}

// Only a regular file is opened as a database: the engine would wait on a named pipe for ever.
// Nothing under the name is "not found" (shown as the caller gave it); anything else there (a
// folder, a named pipe, a link to one) is refused, naming it.
void RequireRegularFile(const QString &shown, const QString &file, const char *member)
{
    const FileSystem::FileLook look = FileSystem::LookBeforeOpen(file);
    if (look.Missing())
        MissingFile(shown, member);
    if (!look.Readable())
        AppError::Raise(ERR_DB, look.Refusal, SourceName(member));
}

// SQLite stops reading a statement at a NUL character, so the rest of it would be lost without
// a word (half a text literal, half a condition): such a statement is refused whole.
void RefuseNul(const QString &sql, const char *member)
{
    if (sql.contains(QChar(u'\0')))
        AppError::Raise(ERR_DB,
                        QStringLiteral("SQL ステートメントに使用できない制御文字 NUL (文字コード 0) が含まれています。"
                                       "入力した値に制御文字が含まれていないか確かめてください。"),
                        SourceName(member));
}

// The file behind a handle, as SQLite resolved it.
QString FileOf(sqlite3 *h)
{
    const char *name = h ? sqlite3_db_filename(h, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

// What the file system refused (a read-only file or folder, a full disk, a failed read or
// write), a file that is no database and a lock held too long, in Japanese and naming the file;
// empty for the statement's own errors (syntax, constraints).
QString FileProblem(sqlite3 *h, int code, const QString &file)
{
    // Something other than a file at the name of the journal or another file of the engine's (a
    // named pipe the engine was kept from waiting on, a folder): what stands there is the cause,
    // also where the engine, unable to look into it, took it for a journal left half written.
    if (const int primary = code & 0xff;
        primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY)
        if (const QString odd = EngineFileGuard::WorkingFileRefusal(h); !odd.isEmpty())
            return QStringLiteral("データベース '%1' を使用できません。%2").arg(file, odd);
    const QString reason = FileSystem::ErrorText(h ? sqlite3_system_errno(h) : 0);
    switch (code) {
    case SQLITE_READONLY_DBMOVED:
        return QStringLiteral("データベース '%1' は開いている間に移動または削除されました。").arg(file);
    case SQLITE_READONLY_ROLLBACK:
        // A journal beside the file holds changes a program left half made; only a connection that
        // may write can take them back, and a file opened to be read (a backup set, an archive)
        // is not changed for that.
        return QStringLiteral("データベース '%1' には書き込みの途中で終わった変更が残っています "
                              "(作業用のファイル '%1-journal')。読み取り専用で開いているため、使用できません。")
            .arg(file);
    case SQLITE_READONLY_DIRECTORY:
        return QStringLiteral("データベース '%1' に書き込めません。そのフォルダが読み取り専用で、作業用のファイル "
                              "(ジャーナル) を作成できません。")
            .arg(file);
    default: break;
    }
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("データベース '%1' に書き込めません。ファイルまたはフォルダが読み取り専用です。")
            .arg(file);
    case SQLITE_CANTOPEN:
        return QStringLiteral(
                   "データベース '%1' を開けないか、そのフォルダに作業用のファイル (ジャーナル) を作成できません。%2")
            .arg(file, reason);
    case SQLITE_PERM: return QStringLiteral("データベース '%1' へのアクセスが許可されていません。").arg(file);
    case SQLITE_FULL:
        return QStringLiteral("データベース '%1' に書き込めません。ディスクの空き容量が足りません。").arg(file);
    case SQLITE_IOERR: return QStringLiteral("データベース '%1' の読み書きに失敗しました。%2").arg(file, reason);
    case SQLITE_NOTADB: return QStringLiteral("ファイル '%1' はデータベースではないか、壊れています。").arg(file);
    case SQLITE_CORRUPT: return QStringLiteral("データベース '%1' は壊れています。").arg(file);
    case SQLITE_BUSY: {
        // A long task that holds the file on purpose says so through its mark.
        const QString task = DatabaseTaskMark::Holder(file);
        if (!task.isEmpty())
            return QStringLiteral(
                       "データベース '%1' では保守作業「%2」を実行中です。作業が終わってからやり直してください。")
                .arg(file, task);
        return QStringLiteral("データベース '%1' は他のプログラムが更新中です。しばらくしてからやり直してください。")
            .arg(file);
    }
    default: return QString();
    }
}

// The table and the columns of a broken rule as the engine names them ("T.a, T.b"): the table
// of the first column that names one, and every column without its table.
void SplitColumns(const QString &names, QString &table, QStringList &columns)
{
    for (const QString &part : names.split(u',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        const qsizetype dot = name.indexOf(u'.');
        if (dot > 0 && table.isEmpty())
            table = name.left(dot);
        columns << (dot > 0 ? name.mid(dot + 1) : name);
    }
}

// A statement that broke a rule of a table (a key already taken, a value that must be given, a
// check, a reference), in Japanese, naming the table and the columns the engine names in
// "UNIQUE constraint failed: T.a, T.b", "NOT NULL constraint failed: T.a" or
// "CHECK constraint failed: rule"; empty for every other failure and for a trigger's refusal.
QString ConstraintProblem(int code, const QString &engine)
{
    // A trigger's RAISE speaks its author's own words.
    if ((code & 0xff) != SQLITE_CONSTRAINT || code == SQLITE_CONSTRAINT_TRIGGER)
        return QString();
    const qsizetype colon = engine.indexOf(u':');
    const QString named = colon < 0 ? QString() : engine.mid(colon + 1).trimmed();
    QString table;
    QStringList columns;
    SplitColumns(named, table, columns);
    const QString columnList = columns.join(QStringLiteral("・"));
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        if (!table.isEmpty())
            return QStringLiteral("「%1」に %2 が同じデータが既に登録されているため、保存できません。")
                .arg(table, columnList);
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        if (!table.isEmpty())
            return QStringLiteral("「%1」の %2 が空のため、保存できません。").arg(table, columnList);
        break;
    case SQLITE_CONSTRAINT_CHECK:
        if (!named.isEmpty())
            return QStringLiteral("値が条件「%1」に合わないため、保存できません。").arg(named);
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY: return QStringLiteral("関連するデータと合わないため、保存できません。");
    default: break;
    }
    return QStringLiteral("データベースの決まりに合わないため、保存できません。");
}

// A failure as the user reads it and as the engine put it: the file system's refusal or the
// broken rule in Japanese, else the engine's own text (then the detail is empty).
} // namespace

QString Connection::FileProblemText(sqlite3 *handle, int code, const QString &file)
{
    return FileProblem(handle, code, file);
}

namespace {

struct EngineFailure {
    QString Description;
    QString Detail;
};

EngineFailure Failure(sqlite3 *h, int code, const QString &file)
{
    const QString engine = QString::fromUtf8(sqlite3_errmsg(h));
    QString problem = FileProblem(h, code, file);
    if (problem.isEmpty())
        problem = ConstraintProblem(code, engine);
    if (problem.isEmpty())
        return {engine, QString()};
    return {problem, engine};
}

[[noreturn]] void RaiseFailure(const EngineFailure &f, const char *member)
{
    AppError::RaiseWithDetail(ERR_DB, f.Description, SourceName(member), f.Detail);
}

// Waiting for another process's lock. The time-out counts from the last time another writer was
// seen to commit (the database header's change counter moved), not from the first try: while the
// others keep committing, a waiter keeps its place however long the queue, and only a lock held
// without progress for the whole time-out ends the wait. Short sleeps, so that a waiter is there
// when the lock comes free.
Connection::BusyClock &BusyClockInUse()
{
    static Connection::BusyClock clock;
    return clock;
}

struct BusyWait {
    int ms = 5000;
    sqlite3_file *file = nullptr;
    quint32 counter = 0;
    int idle = 0;
    std::chrono::steady_clock::time_point since;

    quint32 ChangeCounter() const
    {
        unsigned char b[4] = {0, 0, 0, 0};
        if (file && file->pMethods && file->pMethods->xRead(file, b, 4, 24) != SQLITE_OK)
            return counter;
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    }

    static int Handler(void *arg, int count)
    {
        auto *w = static_cast<BusyWait *>(arg);
        if (w->ms <= 0)
            return 0;
        const Connection::BusyClock &clock = BusyClockInUse();
        const auto now = clock ? clock() : std::chrono::steady_clock::now();
        const quint32 c = w->ChangeCounter();
        if (count == 0 || c != w->counter) {
            w->counter = c;
            w->since = now;
            w->idle = 0;
        } else if (now - w->since >= std::chrono::milliseconds(w->ms)) {
            return 0;
        }
        ++w->idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(w->idle < 50 ? 1 : 5));
        return 1;
    }
};

// Runs SQLite's own text (no rows expected) on a handle.
int Exec(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, ToStoredUtf8(sql).constData(), nullptr, nullptr, nullptr);
}

struct Stmt {
    sqlite3_stmt *s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

QString ColumnText(sqlite3_stmt *s, int c)
{
    return FromStoredUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
}

// The names a query's columns go by in a record set: as the query names them, the same name
// from two tables as table.column.
QStringList ColumnNames(sqlite3_stmt *s)
{
    const int cols = sqlite3_column_count(s);
    QStringList names;
    QHash<QString, int> seen;
    for (int c = 0; c < cols; ++c) {
        names << QString::fromUtf8(sqlite3_column_name(s, c));
        seen[names.back()]++;
    }
    for (int c = 0; c < cols; ++c) {
        if (seen.value(names[c]) > 1) {
            if (const char *table = sqlite3_column_table_name(s, c))
                names[c] = QString::fromUtf8(table) + QLatin1Char('.') + names[c];
        }
    }
    return names;
}

// ---- a small reader of SQLite's own CREATE TABLE text, for rebuilding a table

struct SqlTok {
    enum Kind { Word, Quoted, Open, Close, Comma, Other } kind;
    int start, end;
};

std::vector<SqlTok> LexSqlite(const QString &s)
{
    std::vector<SqlTok> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        SqlTok t{SqlTok::Other, i, i + 1};
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            int j = i + 1;
            while (j < n) {
                if (s[j] == close) {
                    if (close != u']' && j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            t.kind = SqlTok::Quoted;
            t.end = std::min(j + 1, n);
        } else if (c == u'(') {
            t.kind = SqlTok::Open;
        } else if (c == u')') {
            t.kind = SqlTok::Close;
        } else if (c == u',') {
            t.kind = SqlTok::Comma;
        } else if (c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$' ||
                             (s[j].unicode() >= 0x80 && !s[j].isSpace())))
                ++j;
            t.kind = SqlTok::Word;
            t.end = j;
        }
        i = t.end;
        out.push_back(t);
    }
    return out;
}

QString Unquote(const QString &s, const SqlTok &t)
{
    QString v = s.mid(t.start, t.end - t.start);
    if (t.kind != SqlTok::Quoted || v.size() < 2)
        return v;
    const QChar q = v[0];
    v = v.mid(1, v.size() - 2);
    if (q != u'[')
        v.replace(QString(2, q), QString(q));
    return v;
}

bool WordIs(const QString &s, const SqlTok &t, const char *w)
{
    return t.kind == SqlTok::Word &&
           QStringView(s).mid(t.start, t.end - t.start).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

} // namespace

// A table a statement writes into, as the engine names it while it prepares the statement: the
// database's name in the connection ("main", an attached one) and the table.
struct WrittenTable {
    std::string Db;
    std::string Table;
    bool operator==(const WrittenTable &) const = default;
};

struct CachedStatement {
    JetStatement st;
    sqlite3_stmt *stmt = nullptr;
    int uses = 0;
    std::vector<WrittenTable> writes; // told again to a write watch each time the statement runs
    std::vector<WrittenTable> reads;  // the tables it reads, for a write watch
};

Connection::WriteWatch &WriteWatchInUse()
{
    static Connection::WriteWatch watch;
    return watch;
}

struct Connection::Impl {
    sqlite3 *db = nullptr;
    QString path;
    QString connectionString;
    BusyWait busy;
    int level = 0;
    int lastError = 0;
    QHash<QString, CachedStatement *> cache;
    QString action;                                   // who began the outermost open transaction
    QString actionFile;                               // the source file it is written in
    int actionLine = 0;                               // and the line there that began it
    QString actionFunction;                           // its full name, as the compiler gives it
    QStringList readInTransaction;                    // tables its queries read, for a write watch
    std::vector<WrittenTable> *noting = nullptr;      // the writes of a statement being prepared
    std::vector<WrittenTable> *notingReads = nullptr; // and the tables it reads
    const QString *preparing = nullptr;               // the text of a statement handed in, while prepared

    // Whether the statement being prepared adds a column (ALTER TABLE t ADD [COLUMN] ...): every
    // stored row keeps its values.
    bool AddsAColumn() const
    {
        static const QRegularExpression adds(
            QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(?:\\[[^\\]]*\\]|\"[^\"]*\"|`[^`]*`|\\S+)\\s+ADD\\b"),
            QRegularExpression::CaseInsensitiveOption);
        return preparing && adds.match(*preparing).hasMatch();
    }

    // The engine's authorizer: every insert, update and delete a statement being prepared makes,
    // noted for the statement and told to a write watch. Denies nothing.
    static int Authorize(void *self, int code, const char *table, const char *second, const char *db, const char *)
    {
        auto *impl = static_cast<Impl *>(self);
        // ALTER TABLE names the database first and the table second. A statement handed in that
        // drops or renames a column, or renames the table, changes what every row of it holds: a
        // write of the table. (The layer's own steps of ALTER COLUMN are told as the rows they copy.)
        if (code == SQLITE_ALTER_TABLE && impl->preparing && table && second && !impl->AddsAColumn())
            return Authorize(self, SQLITE_UPDATE, second, nullptr, table, nullptr);
        if (code == SQLITE_READ && table && db && impl->notingReads && std::strcmp(db, "temp") != 0 &&
            std::strncmp(table, "sqlite_", 7) != 0) {
            const WrittenTable read{db, table};
            if (std::find(impl->notingReads->begin(), impl->notingReads->end(), read) == impl->notingReads->end())
                impl->notingReads->push_back(read);
        }
        if ((code != SQLITE_INSERT && code != SQLITE_UPDATE && code != SQLITE_DELETE) || !table || !db ||
            std::strcmp(db, "temp") == 0 || std::strncmp(table, "sqlite_", 7) == 0)
            return SQLITE_OK;
        const WrittenTable written{db, table};
        if (impl->noting && std::find(impl->noting->begin(), impl->noting->end(), written) == impl->noting->end())
            impl->noting->push_back(written);
        impl->Tell(written);
        return SQLITE_OK;
    }

    void Tell(const WrittenTable &written) const
    {
        const WriteWatch &watch = WriteWatchInUse();
        if (!watch || !db)
            return;
        const char *file = sqlite3_db_filename(db, written.Db.c_str());
        if (level > 0)
            watch(Write{QString::fromUtf8(file ? file : ""), QString::fromStdString(written.Table), action, actionFile,
                        actionLine, actionFunction, readInTransaction});
        else
            watch(Write{QString::fromUtf8(file ? file : ""), QString::fromStdString(written.Table), QString(),
                        QString(), 0});
    }

    // A query run inside a transaction: the tables it read, for the write watch's later writes
    // (a statement that writes reads its own table too, and counts for nothing here).
    void NoteReads(const CachedStatement &c)
    {
        if (c.writes.empty())
            NoteReads(c.reads);
    }
    void NoteReads(const std::vector<WrittenTable> &reads)
    {
        if (level == 0 || !WriteWatchInUse())
            return;
        for (const WrittenTable &read : reads) {
            const QString table = QString::fromStdString(read.Table);
            if (!readInTransaction.contains(table))
                readInTransaction << table;
        }
    }

    ~Impl() { ClearCache(); }

    void ClearCache()
    {
        for (CachedStatement *c : std::as_const(cache)) {
            sqlite3_finalize(c->stmt);
            delete c;
        }
        cache.clear();
    }

    void RequireOpen(const char *member) const
    {
        if (!db)
            AppError::Raise(ERR_DB, QStringLiteral("接続が閉じています。"), SourceName(member));
    }

    [[noreturn]] void Fail(const char *member, sqlite3 *handle = nullptr)
    {
        sqlite3 *h = handle ? handle : db;
        lastError = sqlite3_extended_errcode(h);
        RaiseFailure(Failure(h, lastError, FileOf(h)), member);
    }

    void Run(const QString &sql, const char *member)
    {
        if (Exec(db, sql) != SQLITE_OK)
            Fail(member);
    }

    CachedStatement &Get(const QString &jet, const char *member)
    {
        RefuseNul(jet, member);
        const auto it = cache.constFind(jet);
        if (it != cache.constEnd())
            return *it.value();
        if (cache.size() >= kCacheLimit)
            ClearCache();
        auto *c = new CachedStatement;
        try {
            c->st = JetTranslator::Translate(jet);
        } catch (...) {
            delete c;
            throw;
        }
        cache.insert(jet, c);
        return *c;
    }

    // Appends rows to the table through one prepared INSERT of the named columns (quoted
    // already): bind(insert) binds the next row's values and answers false when there is none.
    // All rows or none: a savepoint of the given name inside any open transaction. Returns the
    // rows appended.
    template <class Bind>
    long InsertEach(const char *member, const QString &savepoint, const QString &table, const QStringList &names,
                    Bind bind)
    {
        QStringList marks;
        for (int c = 0; c < names.size(); ++c)
            marks << QStringLiteral("?%1").arg(c + 1);
        Run(QStringLiteral("SAVEPOINT ") + savepoint, member);
        long rows = 0;
        try {
            Stmt insert;
            insert.s = Prepare(
                db,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(table), names.join(u','), marks.join(u',')),
                member);
            while (bind(insert.s)) {
                if (sqlite3_step(insert.s) != SQLITE_DONE)
                    Fail(member);
                sqlite3_reset(insert.s);
                ++rows;
            }
            Run(QStringLiteral("RELEASE ") + savepoint, member);
        } catch (...) {
            Exec(db, QStringLiteral("ROLLBACK TO ") + savepoint);
            Exec(db, QStringLiteral("RELEASE ") + savepoint);
            throw;
        }
        return rows;
    }

    sqlite3_stmt *Prepare(sqlite3 *handle, const QString &sql, const char *member)
    {
        // A text's bytes read as no UTF-8 go back as the same bytes (FromStoredUtf8).
        const QByteArray utf8 = ToStoredUtf8(sql);
        sqlite3_stmt *s = nullptr;
        const char *tail = nullptr;
        preparing = &sql;
        const int prepared =
            sqlite3_prepare_v3(handle, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT, &s, &tail);
        preparing = nullptr;
        if (prepared != SQLITE_OK)
            Fail(member, handle);
        const char *end = utf8.constData() + utf8.size();
        while (tail && tail < end && (*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n' || *tail == ';'))
            ++tail;
        if (!s || (tail && tail < end)) {
            // One statement per call: what follows the first is never run.
            sqlite3_finalize(s);
            AppError::Raise(ERR_DB,
                            s ? QStringLiteral("SQL ステートメントの後に文字が見つかりました。")
                              : QStringLiteral("SQL ステートメントが空です。"),
                            SourceName(member));
        }
        return s;
    }

    sqlite3_stmt *Prepared(CachedStatement &c, const char *member)
    {
        ++c.uses;
        if (!c.stmt) {
            c.writes.clear();
            c.reads.clear();
            noting = &c.writes;
            notingReads = &c.reads;
            try {
                c.stmt = Prepare(db, c.st.Sql, member);
            } catch (...) {
                noting = nullptr;
                notingReads = nullptr;
                throw;
            }
            noting = nullptr;
            notingReads = nullptr;
        } else {
            for (const WrittenTable &written : c.writes)
                Tell(written);
        }
        NoteReads(c);
        return c.stmt;
    }
    // A statement run once so far is not kept prepared: most texts with values in them are
    // never seen again, and a kept statement holds memory the next one could reuse.
    void Done(CachedStatement &c)
    {
        if (c.uses < 2) {
            sqlite3_finalize(c.stmt);
            c.stmt = nullptr;
        }
    }

    long Step(sqlite3_stmt *s, bool countsRows, const char *member)
    {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            lastError = sqlite3_extended_errcode(db);
            const EngineFailure failure = Failure(db, lastError, FileOf(db));
            sqlite3_reset(s);
            RaiseFailure(failure, member);
        }
        sqlite3_reset(s);
        return countsRows ? static_cast<long>(sqlite3_changes64(db)) : 0;
    }

    Recordset Materialise(sqlite3_stmt *s, const char *member);
    long SelectInto(const JetStatement &st);
    void AlterColumn(const JetStatement &st);
    sqlite3 *OpenHandle(const QString &path, int flags, const char *member, BusyWait *wait = nullptr);
};

namespace {

// Maps a connection's database file and asks for huge pages under the map, before its first page
// is read. Where the file's pages are not yet in the system's file cache (the first start after
// the machine's), they are then read in huge pages, and a list that reads the whole file takes a
// fault every 2 MB of it instead of every 64 KB; the file's pages stay cached that way for the
// program's later starts. A page read before (by a read call) would come into the cache in small
// pieces, and the system's read-ahead behind it several megabytes more. Only advice, given at
// open for the map as it is then: nothing changes where the system does not take it, nor for a
// file the cache already holds in small pieces (one another program has just written).
void AdviseMemoryMap(sqlite3 *h)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
        file->pMethods->iVersion < 3)
        return;
    sqlite3_int64 size = 0;
    sqlite3_int64 mapped = -1; // asks for the limit, changing nothing
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK ||
        sqlite3_file_control(h, "main", SQLITE_FCNTL_MMAP_SIZE, &mapped) != SQLITE_OK)
        return;
    size = std::min(size, mapped);
    // The map's first byte: the fetch of the file's start answers where it lies (null where
    // the file is not mapped).
    void *start = nullptr;
    if (size <= 0 || file->pMethods->xFetch(file, 0, 1, &start) != SQLITE_OK || !start)
        return;
    LargeMemory::PreferHugePages(start, size_t(size));
    file->pMethods->xUnfetch(file, 0, start);
}

} // namespace

sqlite3 *Connection::Impl::OpenHandle(const QString &file, int flags, const char *member, BusyWait *wait)
{
    EngineFileGuard::Install();
    sqlite3 *h = nullptr;
    // A connection is used by one thread at a time: SQLite's own locking of every call is
    // not needed.
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &h, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = FileSystem::ErrorText(h ? sqlite3_system_errno(h) : 0);
        sqlite3_close_v2(h);
        lastError = rc;
        AppError::Raise(ERR_DB, QStringLiteral("ファイル '%1' を開けません。%2").arg(file, reason), SourceName(member));
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_set_authorizer(h, &Impl::Authorize, this);
    if (wait) {
        wait->file = nullptr;
        sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &wait->file);
        sqlite3_busy_handler(h, &BusyWait::Handler, wait);
    } else {
        sqlite3_busy_timeout(h, busy.ms);
    }
    // A bracketed name that is no column must fail, never fall back to a text literal.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    JetFunctions::Register(h);
    // Pages are read through a memory map of the file (up to 1 GB) rather than copied into the
    // cache one read call at a time: a long list visits tens of thousands of pages. Writes still
    // go through SQLite's journal as before. Not on a network share: another machine's writes
    // and a lost connection are only handled safely by reads. The map is set up before the
    // first page is read (the schema, by the cache size below), so that every page comes in
    // through the map and its advice.
    if (FileSystem::IsOnLocalFileSystem(file)) {
        sqlite3_exec(h, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
        AdviseMemoryMap(h);
        // Pages read through the map never enter the page cache, so its size only bounds what
        // SQLite's sorter keeps of an ORDER BY in memory before it writes sorted runs to a
        // temporary file and merges them: 8 MB, so that a list over every estimate holds the
        // same few megabytes whatever the number of rows (the runs are merged in the same order,
        // ties as they were read).
        sqlite3_exec(h, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);
    } else {
        // 64 MB of page cache at most (SQLite's default is 2 MB; pages are taken as they are
        // read): look-ups in a large database keep their index pages in memory, and a query over
        // thousands of rows run again does not read its pages from the file again.
        sqlite3_exec(h, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    }
    // A write transaction keeps up to 64 MB of changed pages to itself before it writes any into
    // the file (which would shut other workstations' reads out until it ends), whatever the
    // cache's size.
    sqlite3_exec(h, "PRAGMA cache_spill = -65536", nullptr, nullptr, nullptr);
    // A file that is no database fails here rather than at the first statement.
    if (sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError = sqlite3_extended_errcode(h);
        QString msg = FileProblem(h, lastError, file);
        if (msg.isEmpty())
            msg = QStringLiteral("ファイル '%1' を開けません (エラー番号 %2)。").arg(file).arg(lastError);
        const QString engine = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close_v2(h);
        AppError::RaiseWithDetail(ERR_DB, msg, SourceName(member), engine);
    }
    return h;
}

Recordset Connection::Impl::Materialise(sqlite3_stmt *s, const char *member)
{
    Recordset rs;
    Recordset::Data &d = *rs.d;
    const int cols = sqlite3_column_count(s);
    const QStringList names = ColumnNames(s);
    d.fields.resize(cols);
    std::vector<bool> known(cols, false);
    for (int c = 0; c < cols; ++c) {
        FieldInfo &f = d.fields[c];
        f.Name = names[c];
        if (const char *decl = sqlite3_column_decltype(s, c)) {
            f.Type = JetTranslator::AdoTypeOf(QString::fromUtf8(decl), &f.DefinedSize);
            known[c] = true;
        }
    }
    // Each value kept as SQLite gives it: a whole number in its cell, a text in the set's pool
    // (once, where the column met it a little before), its text made when the cell is asked for.
    int rc;
    int rows = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        LargeMemory::AdviseHeap();
        for (int c = 0; c < cols; ++c) {
            const int type = sqlite3_column_type(s, c);
            switch (type) {
            case SQLITE_NULL: d.cells.push_null(); continue;
            case SQLITE_INTEGER: {
                const int64_t v = sqlite3_column_int64(s, c);
                d.cells.push_back(d.cells.OfWhole(v, c));
                break;
            }
            case SQLITE_FLOAT: d.cells.push_back(d.cells.OfDouble(sqlite3_column_double(s, c))); break;
            default: {
                // A text, or a blob read as the text of its bytes.
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                d.cells.push_back(d.cells.OfUtf8(text, sqlite3_column_bytes(s, c), c));
                break;
            }
            }
            if (!known[c]) {
                FieldInfo &f = d.fields[c];
                if (type == SQLITE_INTEGER) {
                    const qint64 v = sqlite3_column_int64(s, c);
                    f.Type = (v >= INT32_MIN && v <= INT32_MAX) ? adInteger : adBigInt;
                    f.DefinedSize = f.Type == adInteger ? 4 : 8;
                } else if (type == SQLITE_FLOAT) {
                    f.Type = adDouble;
                    f.DefinedSize = 8;
                } else {
                    f.Type = adVarWChar;
                    f.DefinedSize = 0;
                }
                known[c] = true;
            }
        }
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        lastError = sqlite3_extended_errcode(db);
        const EngineFailure failure = Failure(db, lastError, FileOf(db));
        sqlite3_reset(s);
        RaiseFailure(failure, member);
    }
    sqlite3_reset(s);
    for (int c = 0; c < cols; ++c)
        if (!known[c]) {
            d.fields[c].Type = adVarWChar;
            d.fields[c].DefinedSize = 0;
        }
    d.rowCount = rows;
    d.open = true;
    d.pos = 0;
    d.IndexNames();
    return rs;
}

// SELECT ... INTO: a new table with the declared types of the selected columns, filled with the
// selected rows, as one unit: on failure neither the table nor any row stays.
long Connection::Impl::SelectInto(const JetStatement &st)
{
    const char *member = "Execute";
    sqlite3 *src = db;
    struct Owned {
        sqlite3 *h = nullptr;
        ~Owned() { sqlite3_close_v2(h); }
    } other;
    if (!st.SourceDatabase.isEmpty()) {
        const QString file = LocalPath(st.SourceDatabase);
        RequireRegularFile(st.SourceDatabase, file, member);
        other.h = OpenHandle(file, SQLITE_OPEN_READONLY, member);
        src = other.h;
    }
    Stmt select;
    select.s = Prepare(src, st.Sql, member);
    const int cols = sqlite3_column_count(select.s);
    QStringList defs;
    for (int c = 0; c < cols; ++c) {
        const char *decl = sqlite3_column_decltype(select.s, c);
        QString def = Quote(QString::fromUtf8(sqlite3_column_name(select.s, c)));
        if (decl && *decl)
            def += QLatin1Char(' ') + QString::fromUtf8(decl);
        defs << def;
    }
    Run(QStringLiteral("SAVEPOINT jet_select_into"), member);
    long rows = 0;
    try {
        Run(QStringLiteral("CREATE TABLE %1 (%2)").arg(Quote(st.Table), defs.join(QLatin1String(", "))), member);
        if (src == db) {
            Stmt insert;
            insert.s = Prepare(db, QStringLiteral("INSERT INTO %1 %2").arg(Quote(st.Table), st.Sql), member);
            rows = Step(insert.s, true, member);
        } else {
            QStringList marks;
            for (int c = 0; c < cols; ++c)
                marks << QStringLiteral("?");
            Stmt insert;
            insert.s = Prepare(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Quote(st.Table), marks.join(u',')),
                               member);
            int rc;
            while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
                for (int c = 0; c < cols; ++c)
                    sqlite3_bind_value(insert.s, c + 1, sqlite3_column_value(select.s, c));
                if (sqlite3_step(insert.s) != SQLITE_DONE)
                    Fail(member);
                sqlite3_reset(insert.s);
                ++rows;
            }
            if (rc != SQLITE_DONE)
                Fail(member, src);
        }
        Run(QStringLiteral("RELEASE jet_select_into"), member);
    } catch (...) {
        Exec(db, QStringLiteral("ROLLBACK TO jet_select_into"));
        Exec(db, QStringLiteral("RELEASE jet_select_into"));
        throw;
    }
    return rows;
}

// ALTER TABLE ... ALTER COLUMN: SQLite cannot change a column in place, so the table is built
// anew with the changed column and every row, index, trigger and counter value carried over.
void Connection::Impl::AlterColumn(const JetStatement &st)
{
    const char *member = "Execute";
    QString createSql, table;
    {
        Stmt q;
        q.s = Prepare(
            db, QStringLiteral("SELECT sql, name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
            member);
        const QByteArray name = st.Table.toUtf8();
        sqlite3_bind_text(q.s, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(q.s) != SQLITE_ROW)
            AppError::Raise(ERR_DB, QStringLiteral("テーブル '%1' が見つかりません。").arg(st.Table),
                            SourceName(member));
        createSql = ColumnText(q.s, 0);
        table = ColumnText(q.s, 1);
    }
    // Find the column's definition.
    const std::vector<SqlTok> toks = LexSqlite(createSql);
    size_t open = 0;
    while (open < toks.size() && toks[open].kind != SqlTok::Open)
        ++open;
    if (open >= toks.size())
        AppError::Raise(ERR_DB, QStringLiteral("テーブル '%1' の定義を読めません。").arg(table), SourceName(member));
    int defStart = -1, defEnd = -1;
    size_t i = open + 1;
    for (;;) {
        size_t end = i;
        int depth = 0;
        while (end < toks.size()) {
            if (toks[end].kind == SqlTok::Open)
                ++depth;
            else if (toks[end].kind == SqlTok::Close && depth-- == 0)
                break;
            else if (toks[end].kind == SqlTok::Comma && depth == 0)
                break;
            ++end;
        }
        if (i < end && (toks[i].kind == SqlTok::Word || toks[i].kind == SqlTok::Quoted) &&
            Unquote(createSql, toks[i]).compare(st.Column, Qt::CaseInsensitive) == 0) {
            defStart = int(i);
            defEnd = int(end);
            break;
        }
        if (end >= toks.size() || toks[end].kind == SqlTok::Close)
            break;
        i = end + 1;
    }
    if (defStart < 0)
        AppError::Raise(ERR_DB, QStringLiteral("列 '%1' がテーブル '%2' に見つかりません。").arg(st.Column, table),
                        SourceName(member));
    const QString columnName = Unquote(createSql, toks[defStart]);

    // The new definition: name, new type, the old constraints except NULL / NOT NULL.
    static const char *const constraintWords[] = {"CONSTRAINT", "PRIMARY", "NOT",        "NULL",      "UNIQUE", "CHECK",
                                                  "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};
    int k = defStart + 1;
    auto isConstraint = [&](int at) {
        for (const char *w : constraintWords)
            if (WordIs(createSql, toks[at], w))
                return true;
        return false;
    };
    while (k < defEnd && !isConstraint(k)) {
        if (toks[k].kind == SqlTok::Open) {
            int depth = 0;
            for (; k < defEnd; ++k) {
                if (toks[k].kind == SqlTok::Open)
                    ++depth;
                else if (toks[k].kind == SqlTok::Close && --depth == 0)
                    break;
            }
        }
        ++k;
    }
    QString def = Quote(columnName) + QLatin1Char(' ') + st.ColumnType;
    for (int j = k; j < defEnd; ++j) {
        if (WordIs(createSql, toks[j], "NOT") && j + 1 < defEnd && WordIs(createSql, toks[j + 1], "NULL")) {
            ++j;
            continue;
        }
        if (WordIs(createSql, toks[j], "NULL") && !(j > k && WordIs(createSql, toks[j - 1], "DEFAULT")))
            continue;
        def += QLatin1Char(' ') + createSql.mid(toks[j].start, toks[j].end - toks[j].start);
    }
    if (st.NotNull)
        def += QLatin1String(" NOT NULL");
    const int cutFrom = toks[defStart].start;
    const int cutTo = toks[defEnd - 1].end;
    const QString work = table + QStringLiteral("_jet_rebuild");
    QString newSql = QStringLiteral("CREATE TABLE ") + Quote(work) + QLatin1Char(' ') +
                     createSql.mid(toks[open].start, cutFrom - toks[open].start) + def + createSql.mid(cutTo);

    // What belongs to the table and goes with it.
    QStringList extras;
    {
        Stmt q;
        q.s = Prepare(db,
                      QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND type IN ('index', "
                                     "'trigger') AND sql IS NOT NULL ORDER BY type, name"),
                      member);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(q.s, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        while (sqlite3_step(q.s) == SQLITE_ROW)
            extras << ColumnText(q.s, 0);
    }
    qint64 sequence = -1;
    {
        Stmt q;
        if (sqlite3_prepare_v2(db, "SELECT seq FROM sqlite_sequence WHERE name = ?1", -1, &q.s, nullptr) == SQLITE_OK) {
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(q.s, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
            if (sqlite3_step(q.s) == SQLITE_ROW)
                sequence = sqlite3_column_int64(q.s, 0);
        }
    }

    const QString affinityType = st.ColumnType.toUpper();
    const bool numeric =
        !(affinityType.contains(QLatin1String("CHAR")) || affinityType.contains(QLatin1String("TEXT")) ||
          affinityType.contains(QLatin1String("CLOB")) || affinityType.contains(QLatin1String("BLOB")) ||
          affinityType.isEmpty());
    Run(QStringLiteral("SAVEPOINT jet_alter_column"), member);
    Exec(db, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        Run(newSql, member);
        Run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(Quote(work), Quote(table)), member);
        if (numeric) {
            // A value the new type cannot hold stops the change rather than staying as text.
            Stmt q;
            q.s = Prepare(db,
                          QStringLiteral("SELECT count(*) FROM %1 WHERE typeof(%2) IN ('text', 'blob')")
                              .arg(Quote(work), Quote(columnName)),
                          member);
            if (sqlite3_step(q.s) == SQLITE_ROW && sqlite3_column_int64(q.s, 0) > 0)
                AppError::Raise(ERR_DB,
                                QStringLiteral("列 '%1' に新しいデータ型に変換できない値があります。").arg(columnName),
                                SourceName(member));
        }
        Run(QStringLiteral("DROP TABLE %1").arg(Quote(table)), member);
        Run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quote(work), Quote(table)), member);
        for (const QString &sql : std::as_const(extras))
            Run(sql, member);
        if (sequence >= 0) {
            Stmt q;
            q.s = Prepare(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"), member);
            const QByteArray name = table.toUtf8();
            sqlite3_bind_int64(q.s, 1, sequence);
            sqlite3_bind_text(q.s, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
            Step(q.s, false, member);
        }
        Run(QStringLiteral("RELEASE jet_alter_column"), member);
    } catch (...) {
        Exec(db, QStringLiteral("ROLLBACK TO jet_alter_column"));
        Exec(db, QStringLiteral("RELEASE jet_alter_column"));
        Exec(db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    Exec(db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    ClearCache();
}

// ---------------------------------------------------------------- Connection

Connection::Connection() : p(std::make_unique<Impl>()) {}

Connection::~Connection() { Close(); }

void Connection::CreateDatabase(const QString &path)
{
    const QString file = LocalPath(path);
    // Whatever stands under the name, a link too (also one that leads nowhere, which the engine
    // would follow and create the file where it leads): a new database is made only where
    // nothing is.
    const auto refuseTaken = [&path](const struct stat &st) {
        AppError::Raise(
            ERR_DB,
            S_ISLNK(st.st_mode)
                ? QStringLiteral("'%1' はシンボリックリンクです。新しいデータベースはリンクの先には作成しません。")
                      .arg(path)
                : QStringLiteral("ファイル '%1' は既に存在します。").arg(path),
            SourceName("CreateDatabase"));
    };
    const auto cannotCreate = [&path](const QString &why, const QString &engine) {
        AppError::RaiseWithDetail(ERR_DB, QStringLiteral("ファイル '%1' を作成できません。%2").arg(path, why),
                                  SourceName("CreateDatabase"), engine);
    };
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0)
        refuseTaken(st);
    // The new file is made whole as a temporary file of the program's own beside the name and
    // renamed into place only where nothing stands by then: a link or a file put under the name
    // meanwhile is neither followed nor replaced nor removed, a folder on the way may be a link,
    // and a failure removes only the temporary file (its journal with it).
    FileSystem::OwnTempFile temp;
    if (!temp.Create(file))
        cannotCreate(FileSystem::ErrorText(temp.Error()), QString());
    EngineFileGuard::Install();
    sqlite3 *h = nullptr;
    int rc = sqlite3_open_v2(temp.Path().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, "CREATE TABLE jet_new_file (x); DROP TABLE jet_new_file;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = h ? sqlite3_extended_errcode(h) : rc;
        QString msg = FileSystem::ErrorText(h ? sqlite3_system_errno(h) : 0);
        if (msg.isEmpty() && (code & 0xff) == SQLITE_FULL)
            msg = FileSystem::ErrorText(ENOSPC);
        if (msg.isEmpty())
            msg = QStringLiteral("(エラー番号 %1)").arg(code);
        const QString engine = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(h);
        cannotCreate(msg, engine);
    }
    sqlite3_close_v2(h);
    if (!temp.RenameTo(file)) {
        if (temp.Error() == EEXIST && ::lstat(QFile::encodeName(file).constData(), &st) == 0)
            refuseTaken(st);
        cannotCreate(FileSystem::ErrorText(temp.Error()), QString());
    }
}

void Connection::SetBusyClock(BusyClock clock) { BusyClockInUse() = std::move(clock); }

Connection::WriteWatch Connection::SetWriteWatch(WriteWatch watch)
{
    return std::exchange(WriteWatchInUse(), std::move(watch));
}

void Connection::TellFileWritten(const QString &file)
{
    if (const WriteWatch &watch = WriteWatchInUse())
        watch(Write{file, QStringLiteral("*"), QString(), QString(), 0});
}

QString Connection::ActionName(const std::source_location &where)
{
    // "bool Class::Member(int) const", "Class::Member(int)::<lambda()>": the qualified name
    // before the first parenthesis, after the return type's blank (outside template brackets).
    // Clang names an anonymous namespace "(anonymous namespace)", GCC "{anonymous}": one name.
    QString full = QString::fromUtf8(where.function_name());
    full.replace(QStringLiteral("(anonymous namespace)"), QStringLiteral("{anonymous}"));
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < full.size(); ++i) {
        const QChar ch = full.at(i);
        if (ch == u'<')
            ++depth;
        else if (ch == u'>')
            --depth;
        else if (depth == 0 && ch == u' ')
            start = i + 1;
        else if (depth == 0 && ch == u'(')
            return full.mid(start, i - start);
    }
    return full.mid(start);
}

void Connection::Open(const QString &path, int busyTimeoutSeconds)
{
    OpenWith(path, busyTimeoutSeconds, SQLITE_OPEN_READWRITE, "Open");
}

void Connection::OpenReadOnly(const QString &path) { OpenWith(path, 5, SQLITE_OPEN_READONLY, "OpenReadOnly"); }

void Connection::OpenWith(const QString &path, int busyTimeoutSeconds, int flags, const char *member)
{
    Close();
    const QString file = LocalPath(path);
    RequireRegularFile(path, file, member);
    p->busy.ms = busyTimeoutSeconds > 0 ? busyTimeoutSeconds * 1000 : 0;
    sqlite3 *h = p->OpenHandle(file, flags, member, &p->busy);
    if (flags & SQLITE_OPEN_READWRITE) {
        // The program writes its database: a file or folder that refuses writes is reported
        // now, not at the first save.
        if (sqlite3_db_readonly(h, "main") == 1) {
            sqlite3_close_v2(h);
            AppError::Raise(
                ERR_DB,
                QStringLiteral("データベース '%1' は読み取り専用です。書き込みが許可されていません。").arg(path),
                SourceName(member));
        }
        const QString folder = QFileInfo(file).absolutePath();
        int err = 0;
        if (!FileSystem::CanCreateFilesIn(folder, &err)) {
            sqlite3_close_v2(h);
            AppError::Raise(
                ERR_DB,
                QStringLiteral(
                    "データベースのフォルダ '%1' にファイルを作成できません。%2"
                    "更新中の内容を守るための作業用ファイルをこのフォルダに作るため、書き込みの許可が必要です。")
                    .arg(folder, FileSystem::ErrorText(err)),
                SourceName(member));
        }
    }
    p->db = h;
    p->path = path;
    p->level = 0;
    p->lastError = 0;
}

void Connection::Close()
{
    if (!p->db)
        return;
    p->ClearCache();
    sqlite3_close_v2(p->db); // an open transaction is rolled back
    p->db = nullptr;
    p->level = 0;
}

bool Connection::IsOpen() const { return p->db != nullptr; }

QString Connection::Path() const { return p->path; }

Connection::EngineFileNames Connection::EngineFiles() const { return EngineFileGuard::WorkingFiles(p->db); }

void Connection::SetConnectionString(const QString &s) { p->connectionString = s; }

QString Connection::ConnectionString() const { return p->connectionString; }

long Connection::Execute(const QString &sql)
{
    p->RequireOpen("Execute");
    CachedStatement &c = p->Get(sql, "Execute");
    switch (c.st.Type) {
    case JetStatement::SelectInto: {
        const JetStatement st = c.st; // the cache may start afresh below
        const long rows = p->SelectInto(st);
        p->ClearCache();
        return rows;
    }
    case JetStatement::AlterColumn: {
        const JetStatement st = c.st;
        p->AlterColumn(st);
        return 0;
    }
    default: {
        struct Finish {
            Impl *p;
            CachedStatement &c;
            ~Finish() { p->Done(c); }
        } finish{p.get(), c};
        return p->Step(p->Prepared(c, "Execute"), c.st.CountsRows, "Execute");
    }
    }
}

Recordset Connection::OpenRecordset(const QString &sql)
{
    p->RequireOpen("OpenRecordset");
    CachedStatement &c = p->Get(sql, "OpenRecordset");
    if (c.st.Type != JetStatement::Plain) {
        Execute(sql);
        return Recordset(); // an action query gives a closed record set
    }
    struct Finish {
        Impl *p;
        CachedStatement &c;
        ~Finish() { p->Done(c); }
    } finish{p.get(), c};
    return p->Materialise(p->Prepared(c, "OpenRecordset"), "OpenRecordset");
}

struct RowReader::Data {
    Connection::Impl *owner = nullptr;
    sqlite3_stmt *stmt = nullptr;
    QStringList names;
    CellTexts texts; // the current row's texts, shared with earlier rows' equal values
    bool done = false;
    ~Data() { sqlite3_finalize(stmt); }
};

RowReader::RowReader(std::unique_ptr<Data> data) : d(std::move(data)) {}
RowReader::RowReader(RowReader &&other) noexcept = default;
RowReader &RowReader::operator=(RowReader &&other) noexcept = default;
RowReader::~RowReader() = default;

bool RowReader::Next()
{
    if (d->done)
        return false;
    const int rc = sqlite3_step(d->stmt);
    LargeMemory::AdviseHeap();
    if (rc == SQLITE_ROW)
        return true;
    d->done = true;
    sqlite3_reset(d->stmt); // the read lock goes with the last row
    if (rc != SQLITE_DONE)
        d->owner->Fail("RowReader");
    return false;
}

int RowReader::FieldCount() const { return int(d->names.size()); }

int RowReader::FieldIndex(const QString &name) const { return int(d->names.indexOf(name)); }

QString RowReader::Value(int column) const { return d->texts.Of(d->stmt, column); }

int CompareTextAsStored(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char32_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        // UTF-16 sorts U+E000..U+FFFF after the surrogates that code the later planes; by code
        // point they come before.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? x - 0x800 : x + 0x2000;
            y = y >= 0xE000 ? y - 0x800 : y + 0x2000;
        }
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

QString RowReader::Value(int column, const QString &same) const
{
    if (sqlite3_column_type(d->stmt, column) == SQLITE_TEXT) {
        // Plain ASCII text is compared where it stands, without decoding it.
        const auto *text = sqlite3_column_text(d->stmt, column);
        const int bytes = sqlite3_column_bytes(d->stmt, column);
        if (bytes == same.size()) {
            int i = 0;
            while (i < bytes && text[i] < 0x80 && same.at(i).unicode() == text[i])
                ++i;
            if (i == bytes)
                return same;
        }
    }
    const QString &value = d->texts.Of(d->stmt, column);
    return value == same ? same : value;
}

bool RowReader::IsNull(int column) const { return sqlite3_column_type(d->stmt, column) == SQLITE_NULL; }

std::optional<int64_t> RowReader::StoredInteger(int column) const
{
    if (sqlite3_column_type(d->stmt, column) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(d->stmt, column);
}

QByteArrayView RowReader::StoredText(int column) const
{
    if (sqlite3_column_type(d->stmt, column) != SQLITE_TEXT)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(d->stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(d->stmt, column));
}

QByteArrayView RowReader::AddRowTo(RowPrint::Row &row, int noted, int first) const
{
    // Each field's value found once, its kind and bytes read from it (an unprotected value, safe
    // as the connection is used from one thread only) and fed where they stand. A field's first
    // word holds its kind in the low byte (a text's or blob's length above it).
    sqlite3_stmt *const stmt = d->stmt;
    const int columns = sqlite3_column_count(stmt);
    QByteArrayView notedText;
    for (int c = std::max(first, 0); c < columns; ++c) {
        sqlite3_value *value = sqlite3_column_value(stmt, c);
        const int kind = sqlite3_value_type(value);
        switch (kind) {
        case SQLITE_INTEGER:
            row.Add(uint64_t(kind));
            row.Add(uint64_t(sqlite3_value_int64(value)));
            break;
        case SQLITE_FLOAT: {
            const double v = sqlite3_value_double(value);
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            row.Add(uint64_t(kind));
            row.Add(bits);
            break;
        }
        case SQLITE_NULL: row.Add(uint64_t(kind)); break;
        default: {
            // A text's bytes as stored, a blob's as they are.
            const auto *bytes =
                static_cast<const char *>(kind == SQLITE_TEXT ? sqlite3_value_text(value) : sqlite3_value_blob(value));
            const int length = sqlite3_value_bytes(value);
            row.Add(uint64_t(kind) | uint64_t(length) << 8);
            if (length > 0)
                row.AddBytes(bytes, size_t(length));
            if (c == noted && kind == SQLITE_TEXT)
                notedText = QByteArrayView(bytes, length);
            break;
        }
        }
    }
    return notedText;
}

RowReader Connection::OpenRowReader(const QString &sql)
{
    p->RequireOpen("OpenRowReader");
    const CachedStatement &c = p->Get(sql, "OpenRowReader");
    auto data = std::make_unique<RowReader::Data>();
    data->owner = p.get();
    std::vector<WrittenTable> reads; // the tables it reads, for a write watch
    if (c.st.Type == JetStatement::Plain) {
        p->notingReads = &reads;
        try {
            data->stmt = p->Prepare(p->db, c.st.Sql, "OpenRowReader");
        } catch (...) {
            p->notingReads = nullptr;
            throw;
        }
        p->notingReads = nullptr;
    }
    // Only a query that changes nothing is read row by row.
    if (!data->stmt || sqlite3_column_count(data->stmt) == 0 || !sqlite3_stmt_readonly(data->stmt))
        AppError::Raise(ERR_DB, QStringLiteral("行を返すクエリではありません。"), SourceName("OpenRowReader"));
    p->NoteReads(reads);
    data->names = ColumnNames(data->stmt);
    data->texts = CellTexts(int(data->names.size()));
    return RowReader(std::move(data));
}

void Connection::ExecuteScript(const QString &sqliteSql)
{
    p->RequireOpen("ExecuteScript");
    RefuseNul(sqliteSql, "ExecuteScript");
    char *err = nullptr;
    if (sqlite3_exec(p->db, ToStoredUtf8(sqliteSql).constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        p->lastError = sqlite3_extended_errcode(p->db);
        const EngineFailure failure = Failure(p->db, p->lastError, FileOf(p->db));
        sqlite3_free(err);
        RaiseFailure(failure, "ExecuteScript");
    }
    p->ClearCache();
}

long Connection::InsertFrom(Connection &source, const QString &jetSelect, const QString &table)
{
    const char *member = "InsertFrom";
    p->RequireOpen(member);
    source.p->RequireOpen(member);
    RefuseNul(jetSelect, member);
    const JetStatement st = JetTranslator::Translate(jetSelect);
    if (st.Type != JetStatement::Plain)
        AppError::Raise(ERR_DB, QStringLiteral("SELECT ステートメントが必要です。"), SourceName(member));
    Stmt select;
    select.s = p->Prepare(source.p->db, st.Sql, member);
    const int cols = sqlite3_column_count(select.s);
    QStringList names;
    for (int c = 0; c < cols; ++c)
        names << Quote(QString::fromUtf8(sqlite3_column_name(select.s, c)));
    return p->InsertEach(member, QStringLiteral("jet_insert_from"), table, names, [&](sqlite3_stmt *insert) {
        const int rc = sqlite3_step(select.s);
        if (rc == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c)
                sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select.s, c));
            return true;
        }
        if (rc != SQLITE_DONE)
            p->Fail(member, source.p->db);
        return false;
    });
}

long Connection::InsertRows(const QString &table, const QStringList &columns, const QList<QStringList> &rows)
{
    const char *member = "InsertRows";
    p->RequireOpen(member);
    QStringList names;
    for (const QString &c : columns)
        names << Quote(c);
    qsizetype next = 0;
    return p->InsertEach(member, QStringLiteral("jet_insert_rows"), table, names, [&](sqlite3_stmt *insert) {
        if (next >= rows.size())
            return false;
        const QStringList &row = rows[next++];
        if (row.size() != columns.size())
            AppError::Raise(ERR_DB, QStringLiteral("列の数が一致しません。"), SourceName(member));
        for (int c = 0; c < columns.size(); ++c) {
            if (row[c].isNull()) {
                sqlite3_bind_null(insert, c + 1);
            } else {
                const QByteArray utf8 = ToStoredUtf8(row[c]);
                sqlite3_bind_text(insert, c + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
        }
        return true;
    });
}

int Connection::BeginTrans(std::source_location where)
{
    p->RequireOpen("BeginTrans");
    if (p->level == 0) {
        p->Run(QStringLiteral("BEGIN IMMEDIATE"), "BeginTrans");
        p->action = ActionName(where);
        p->actionFile = QString::fromUtf8(where.file_name());
        p->actionLine = int(where.line());
        p->actionFunction = QString::fromUtf8(where.function_name());
        p->readInTransaction.clear();
    } else
        p->Run(QStringLiteral("SAVEPOINT jet_level_%1").arg(p->level + 1), "BeginTrans");
    return ++p->level;
}

void Connection::CommitTrans()
{
    p->RequireOpen("CommitTrans");
    if (p->level == 0)
        AppError::Raise(ERR_DB, QStringLiteral("トランザクションが開始されていません。"), SourceName("CommitTrans"));
    if (p->level == 1) {
        if (sqlite3_get_autocommit(p->db)) {
            // SQLite ended the transaction itself after a severe error: nothing was kept.
            p->level = 0;
            AppError::Raise(ERR_DB, QStringLiteral("トランザクションは既に取り消されています。"),
                            SourceName("CommitTrans"));
        }
        p->Run(QStringLiteral("COMMIT"), "CommitTrans"); // busy: the transaction stays open
    } else {
        p->Run(QStringLiteral("RELEASE jet_level_%1").arg(p->level), "CommitTrans");
    }
    --p->level;
}

void Connection::RollbackTrans()
{
    p->RequireOpen("RollbackTrans");
    if (p->level == 0)
        AppError::Raise(ERR_DB, QStringLiteral("トランザクションが開始されていません。"), SourceName("RollbackTrans"));
    if (p->level == 1) {
        p->level = 0;
        if (!sqlite3_get_autocommit(p->db))
            p->Run(QStringLiteral("ROLLBACK"), "RollbackTrans");
    } else {
        const QString name = QStringLiteral("jet_level_%1").arg(p->level);
        --p->level;
        p->Run(QStringLiteral("ROLLBACK TO ") + name, "RollbackTrans");
        p->Run(QStringLiteral("RELEASE ") + name, "RollbackTrans");
    }
}

int Connection::TransLevel() const { return p->level; }

qint64 Connection::LastInsertId() const { return p->db ? sqlite3_last_insert_rowid(p->db) : 0; }

QStringList Connection::Tables() const
{
    QStringList out;
    if (!p->db)
        return out;
    Stmt q;
    if (sqlite3_prepare_v2(p->db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &q.s,
                           nullptr) != SQLITE_OK)
        p->Fail("Tables");
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        const QString name = ColumnText(q.s, 0);
        if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

bool Connection::TableExists(const QString &table) const
{
    for (const QString &t : Tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<ColumnInfo> Connection::Columns(const QString &table) const
{
    QList<ColumnInfo> out;
    if (!p->db)
        return out;
    bool autoIncrement = false;
    {
        Stmt q;
        if (sqlite3_prepare_v2(p->db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                               -1, &q.s, nullptr) != SQLITE_OK)
            p->Fail("Columns");
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(q.s, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(q.s) != SQLITE_ROW)
            return out;
        autoIncrement = ColumnText(q.s, 0).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    Stmt q;
    if (sqlite3_prepare_v2(p->db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", -1, &q.s, nullptr) !=
        SQLITE_OK)
        p->Fail("Columns");
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(q.s, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    int keyColumns = 0;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        ColumnInfo c;
        c.Name = ColumnText(q.s, 0);
        const QString decl = ColumnText(q.s, 1);
        c.Type = JetTranslator::AdoTypeOf(decl, &c.DefinedSize);
        c.NotNull = sqlite3_column_int(q.s, 2) != 0;
        const bool key = sqlite3_column_int(q.s, 3) != 0;
        keyColumns += key ? 1 : 0;
        // The counter: the table's INTEGER PRIMARY KEY with AUTOINCREMENT.
        c.AutoIncrement = key && autoIncrement && decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        if (c.AutoIncrement) {
            c.Type = adInteger;
            c.DefinedSize = 4;
            c.NotNull = true;
        }
        out << c;
    }
    if (keyColumns > 1)
        for (ColumnInfo &c : out)
            c.AutoIncrement = false;
    return out;
}

QString Connection::Translate(const QString &jetSql)
{
    // Translation needs no open database; with one, the text joins the cache.
    if (!p->db) {
        RefuseNul(jetSql, "Translate");
        return JetTranslator::Translate(jetSql).Sql;
    }
    return p->Get(jetSql, "Translate").st.Sql;
}

sqlite3 *Connection::Handle() const { return p->db; }

int Connection::LastErrorCode() const { return p->lastError; }

void Connection::SetNow(const QDateTime &now) { JetFunctions::SetNow(now); }
