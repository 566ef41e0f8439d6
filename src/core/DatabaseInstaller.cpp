#include "DatabaseInstaller.h"

#include "core/CsEstimateHeaderColumns.h"
#include "platform/db/Connection.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

const QString kSource = QStringLiteral("DatabaseInstaller");

QString &Override()
{
    static QString s;
    return s;
}

[[noreturn]] void CannotCreate(const QString &path, const QString &why)
{
    AppError::RaiseApp(QStringLiteral("データベース '%1' を作成できません。%2").arg(path, why), kSource);
}

// A missing or empty database on a start that may not make one: said with the settings that
// named it, and nothing is made.
[[noreturn]] void RefuseMissing(const DatabaseInstaller::Target &target, bool empty)
{
    AppError::RaiseApp(
        (empty ? QStringLiteral("データベース '%1' は空のファイル (0 バイト) です。")
               : QStringLiteral("データベース '%1' が見つかりません。"))
                .arg(target.Path) +
            target.Settings + QStringLiteral(" が指すファイルです。") +
            QStringLiteral("フォルダ (ネットワークのフォルダなど) がつながっているか、データベースが移されていないかを"
                           "確かめてください。新しいデータベースは作成していません。"),
        kSource);
}

qint64 PageCount(Connection &conn)
{
    Recordset rs = conn.OpenRecordset(QStringLiteral("PRAGMA page_count"));
    return rs.Eof() ? 0 : rs.Value(0).toLongLong();
}

void RollbackQuietly(Connection &conn)
{
    try {
        if (conn.TransLevel() > 0)
            conn.RollbackTrans();
    } catch (const AppError &) {
    }
}

// Runs the script into an empty database, in one transaction that takes the write lock first,
// so that of two starts filling the same empty file one installs and the other finds it done.
void Install(Connection &conn, const QString &path)
{
    const QString script = DatabaseInstaller::InstalledScript();
    if (script.isEmpty())
        AppError::RaiseApp(QStringLiteral("データベースの作成スクリプトが見つかりません。"), kSource);
    try {
        conn.BeginTrans();
        // (Taking the lock gives an empty file its first page: whether another start filled it
        // meanwhile shows in its tables.)
        if (conn.Tables().isEmpty())
            conn.ExecuteScript(script);
        conn.CommitTrans();
    } catch (const AppError &e) {
        RollbackQuietly(conn);
        CannotCreate(path, QStringLiteral("(%1)").arg(e.Description()));
    }
}

// The CREATE INDEX statement of the script for the index of that name ("" when it has none).
QString ScriptIndex(const QString &script, const QString &name)
{
    const QRegularExpression re(QStringLiteral("CREATE\\s+INDEX\\s+\\[?") + QRegularExpression::escape(name) +
                                    QStringLiteral("\\]?\\s+ON\\s[^;]*;"),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(script).captured(0);
}

// Indexes on the program's own SQL functions (jet_...) cannot be read or written by other
// SQLite tools; an earlier version built the address indexes of the postal-code dictionary so.
void RebuildProgramOnlyIndexes(Connection &conn)
{
    QStringList names;
    for (Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'"));
         !rs.Eof(); rs.MoveNext()) {
        if (rs.Value(1).contains(QLatin1String("jet_"), Qt::CaseInsensitive))
            names << rs.Value(0);
    }
    if (names.isEmpty())
        return;
    const QString script = DatabaseInstaller::InstalledScript();
    conn.BeginTrans();
    try {
        for (const QString &name : std::as_const(names)) {
            const QString create = ScriptIndex(script, name);
            if (create.isEmpty())
                continue;
            QString quoted = name;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            conn.ExecuteScript(QStringLiteral("DROP INDEX \"%1\";\n").arg(quoted) + create);
        }
        conn.CommitTrans();
    } catch (...) {
        RollbackQuietly(conn);
        throw;
    }
}

// Whether a symbolic link stands under the name that leads to no file (a new database would be
// made where it leads).
bool IsLinkToNothing(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode) && !QFileInfo::exists(path);
}

// A link at the database's name that leads to no file: no new database is made through it.
[[noreturn]] void RefuseLinkToNothing(const DatabaseInstaller::Target &target)
{
    AppError::RaiseApp(
        QStringLiteral("データベース '%1' はシンボリックリンクですが、リンクの先にファイルがありません。")
                .arg(target.Path) +
            target.Settings +
            QStringLiteral(" が指すファイルです。リンクの先を確かめてください。新しいデータベースは"
                           "リンクの先には作成しません。"),
        kSource);
}

} // namespace

namespace DatabaseInstaller {

const QList<AddedColumn> &AddedColumns()
{
    static const QList<AddedColumn> columns = [] {
        // The unit price a line keeps of its own (a price typed by hand), so that re-opening gives
        // back what 数量 multiplies.
        QList<AddedColumn> added = {
            {QStringLiteral("マスタ見積基本製作要素"), QStringLiteral("小人単価"), QStringLiteral("DOUBLE")},
            {QStringLiteral("マスタ見積基本製作要素"), QStringLiteral("中人単価"), QStringLiteral("DOUBLE")},
            {QStringLiteral("マスタ見積基本製作要素"), QStringLiteral("大人単価"), QStringLiteral("DOUBLE")},
            {QStringLiteral("マスタ見積完成要素"), QStringLiteral("単価"), QStringLiteral("DOUBLE")},
            {QStringLiteral("顧客見積基本製作要素"), QStringLiteral("単価"), QStringLiteral("DOUBLE")},
            {QStringLiteral("顧客見積完成要素"), QStringLiteral("単価"), QStringLiteral("DOUBLE")},
        };
        // The estimate header's columns that came after the first installed database.
        for (const CsEstimateHeader::Column &c : CsEstimateHeader::kColumns)
            if (c.Since == CsEstimateHeader::Since::Added)
                added.append({CsEstimateHeader::kTable, c.ColumnName(), QString::fromUtf8(c.Type)});
        return added;
    }();
    return columns;
}

const DatabaseFile::Schema &RequiredSchema()
{
    // Read once per script (tests replace it).
    static QString scriptRead;
    static DatabaseFile::Schema schema;
    const QString script = InstalledScript();
    if (schema.isEmpty() || script != scriptRead) {
        if (script.isEmpty())
            AppError::RaiseApp(QStringLiteral("データベースの作成スクリプトが見つかりません。"), kSource);
        DatabaseFile::Schema made = DatabaseFile::SchemaOfScript(script);
        for (DatabaseFile::TableColumns &table : made) {
            for (const AddedColumn &added : AddedColumns()) {
                if (added.Table == table.Table)
                    table.Columns.removeAll(added.Column);
            }
        }
        schema = std::move(made);
        scriptRead = script;
    }
    return schema;
}

QString InstalledScript()
{
    if (!Override().isEmpty())
        return Override();
    QFile f(QStringLiteral(":/db/Kelmora.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void SetScriptOverride(const QString &sqliteSql) { Override() = sqliteSql; }

void CreateDatabase(const QString &path)
{
    const QFileInfo target(path);
    int err = 0;
    if (!FileSystem::MakeFolders(target.absolutePath(), &err))
        AppError::RaiseApp(QStringLiteral("データベースのフォルダ '%1' を作成できません。%2")
                               .arg(target.absolutePath(), FileSystem::ErrorText(err)),
                           kSource);

    // A temporary file of our own beside the target, so the rename stays on one file system.
    FileSystem::OwnTempFile temp;
    if (!temp.Create(path))
        CannotCreate(path, FileSystem::ErrorText(temp.Error()));
    {
        Connection conn;
        conn.Open(temp.Path());
        Install(conn, path);
        conn.Close();
    }
    // The rename never replaces a file: a database that appeared meanwhile wins, and ours goes.
    if (!temp.RenameTo(path) && !QFileInfo::exists(path))
        CannotCreate(path, FileSystem::ErrorText(temp.Error()));
}

// A folder where the settings name the database file: never opened, nor made into a database.
[[noreturn]] void RefuseFolder(const DatabaseInstaller::Target &target)
{
    AppError::RaiseApp(QStringLiteral("データベース '%1' はファイルではなくフォルダです。").arg(target.Path) +
                           target.Settings +
                           QStringLiteral(" が指す場所にフォルダがあります。Path にデータベースのあるフォルダを、"
                                          "Database にそのファイル名を書いてください。新しいデータベースは作成して"
                                          "いません。"),
                       kSource);
}

bool MakesDatabase(const Target &target)
{
    const QFileInfo file(target.Path);
    return target.MayCreate && !file.isDir() && !IsLinkToNothing(target.Path) &&
           (!file.exists() || (file.isFile() && file.size() == 0));
}

bool EnsureDatabase(const Target &target)
{
    const QFileInfo file(target.Path);
    if (file.isDir())
        RefuseFolder(target);
    FileSystem::OwnTempFile::RemoveAbandoned(target.Path);
    const bool empty = file.isFile() && file.size() == 0;
    if (file.exists() && !empty)
        return false;
    if (!target.MayCreate)
        RefuseMissing(target, empty);
    if (IsLinkToNothing(target.Path))
        RefuseLinkToNothing(target);
    if (empty)
        return false;
    CreateDatabase(target.Path);
    return true;
}

void CheckOpened(Connection &conn, const Target &target)
{
    const QString &path = target.Path;
    if (PageCount(conn) == 0) {
        // (Emptied after EnsureDatabase looked, or an empty file on a first start.)
        if (!target.MayCreate)
            RefuseMissing(target, true);
        Install(conn, path);
        return;
    }
    const DatabaseFile::Schema &required = RequiredSchema();
    DatabaseFile::Schema present;
    for (const QString &table : conn.Tables()) {
        DatabaseFile::TableColumns t{table, {}};
        for (const ColumnInfo &c : conn.Columns(table))
            t.Columns << c.Name;
        present << t;
    }
    const QString missing = DatabaseFile::MissingFrom(required, present);
    if (!missing.isEmpty())
        AppError::RaiseApp(QStringLiteral("ファイル '%1' はこのプログラムのデータベースではありません (%2)。"
                                          "ファイルは変更していません。")
                               .arg(path, missing),
                           kSource);
    RebuildProgramOnlyIndexes(conn);
}

} // namespace DatabaseInstaller
