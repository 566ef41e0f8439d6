#include "clsDbManager.h"

#include "core/DatabaseInstaller.h"
#include "core/basCommon.h"
#include "core/basPath.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseTaskMark.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

clsDbManager::clsDbManager() = default;

clsDbManager::~clsDbManager() { DBClose(); }

QString clsDbManager::BuildConnectionString(const QString &provider, const QString &dataSource, const QString &userId,
                                            const QString &password)
{
    return QStringLiteral("Provider=") + provider + QStringLiteral(";") + QStringLiteral("Data Source=") + dataSource +
           QStringLiteral(";") + QStringLiteral("User ID=") + userId + QStringLiteral(";") +
           QStringLiteral("Password=") + password + QStringLiteral(";") + QStringLiteral("Mode=Share Deny None;") +
           QStringLiteral("Extended Properties='';") + QStringLiteral("Jet OLEDB:System database='';") +
           QStringLiteral("Jet OLEDB:Registry Path='';") + QStringLiteral("Jet OLEDB:Database Password='';") +
           QStringLiteral("Jet OLEDB:Engine Type=5;") + QStringLiteral("Jet OLEDB:Database Locking Mode=0;") +
           QStringLiteral("Jet OLEDB:Global Partial Bulk Ops=2;") +
           QStringLiteral("Jet OLEDB:Global Bulk Transactions=1;") +
           QStringLiteral("Jet OLEDB:New Database Password='';") +
           QStringLiteral("Jet OLEDB:Create System Database=False;") +
           QStringLiteral("Jet OLEDB:Encrypt Database=False;") +
           QStringLiteral("Jet OLEDB:Don't Copy Locale on Compact=False;") +
           QStringLiteral("Jet OLEDB:Compact Without Replica Repair=False;") + QStringLiteral("Jet OLEDB:SFP=False") +
           QStringLiteral(";");
}

int32_t clsDbManager::ConnectionTimeout()
{
    clsProfile profile;
    return profile.GetLong(QStringLiteral("DB"), QStringLiteral("ConnectionTimeout"), QStringLiteral("5"));
}

std::unique_ptr<::Connection> clsDbManager::NewConnection(const QString &dataSource, int32_t &timeoutSeconds)
{
    QString provider, userId, password;
    {
        clsProfile profile;
        // The provider is the Windows driver's name; it is read and has no effect here.
        provider = profile.GetValue(QStringLiteral("DB"), QStringLiteral("Provider"), QString());
        userId = profile.GetValue(QStringLiteral("DB"), QStringLiteral("UserId"), QStringLiteral("Admin"));
        password = profile.GetValue(QStringLiteral("DB"), QStringLiteral("PassWd"), QString());
    }
    timeoutSeconds = ConnectionTimeout();
    auto conn = std::make_unique<::Connection>();
    conn->SetConnectionString(BuildConnectionString(provider, dataSource, userId, password));
    return conn;
}

namespace clsDbManager_detail {

const QString kSource = QStringLiteral("clsDbManager");

// The database the settings file names, checked before anything touches the file: an empty,
// garbled or incomplete settings file names no database, and a place only Windows knows (a
// drive letter, a network share) would otherwise become a folder of that name here.
DatabaseInstaller::Target DatabaseTarget()
{
    const QString db = QStringLiteral("DB");
    clsProfile profile;
    const QString folder = profile.GetValue(db, QStringLiteral("Path"), QString());
    const QString name = profile.GetValue(db, QStringLiteral("Database"), QString());
    if (Trim(name).isEmpty())
        AppError::RaiseApp(
            QStringLiteral("設定ファイル '%1' の [DB] にデータベースのファイル名 (Database) がありません。")
                .arg(profile.Path()),
            kSource);
    for (const auto &[key, value] : {std::pair{QStringLiteral("Path"), folder}, {QStringLiteral("Database"), name}}) {
        if (IsWindowsOnlyPath(value))
            AppError::RaiseApp(
                QStringLiteral("設定ファイル '%1' の [DB] にある %2 の値 '%3' は Windows のパスのようです "
                               "(ドライブ名とネットワーク共有名は使えません)。データベースのある"
                               "このコンピュータのフォルダを Path に、ファイル名を Database に"
                               "書いてください。")
                    .arg(profile.Path(), key, value),
                kSource);
    }
    DatabaseInstaller::Target target;
    target.Path = GetDBFilePath();
    target.Settings = QStringLiteral("設定ファイル '%1' の [DB] にある Path ('%2') と Database ('%3')")
                          .arg(profile.Path(), folder, name);
    target.MayCreate = Trim(profile.GetValue(db, clsDbManager::NewDatabaseKey(), QString())) == QLatin1String("1");
    return target;
}

// A first start that cannot note in the settings file that it has served makes no database: the
// mark would stay, and a later start would make a new, empty database in place of one that has
// gone missing (a share not mounted, a folder moved).
[[noreturn]] void RefuseUnmarkable(const DatabaseInstaller::Target &target, const QString &settings, const QString &why)
{
    AppError::RaiseApp(QStringLiteral("データベース '%1' は作成していません。初回の起動の印 (設定ファイル '%2' の [DB] "
                                      "にある %3=1) を消せないためです。%4\n設定ファイルに書き込めるようにしてから、"
                                      "もう一度起動してください。")
                           .arg(target.Path, settings, clsDbManager::NewDatabaseKey(), why),
                       kSource);
}

// The database in use, its journal and task mark, the engine's other files beside it, and the
// settings file: no list file or PDF the clerk names may be written over them. The engine's files
// stand where it keeps them: for a database linked in from another folder, beside the file the
// link leads to. A file at the name of its write-ahead log would make the engine take up that
// way of writing (another workstation would not), so that name is kept as well.
void KeepFromChosenNames(const QString &database, const Connection::EngineFileNames &engine, const QString &settings)
{
    const QString journal = QStringLiteral("使用中のデータベースのジャーナル");
    const QString working = QStringLiteral("使用中のデータベースの作業用のファイル");
    QList<FileSystem::KeptFile> kept = {
        {database, QStringLiteral("このプログラムが使用中のデータベース")},
        {database + QStringLiteral("-journal"), journal},
        {DatabaseTaskMark::MarkFile(database), QStringLiteral("使用中のデータベースの保守作業の印")}};
    for (const FileSystem::KeptFile &file :
         {FileSystem::KeptFile{engine.Journal, journal}, FileSystem::KeptFile{engine.Wal, working},
          FileSystem::KeptFile{engine.Shm, working}})
        if (!file.Path.isEmpty() && file.Path != database + QStringLiteral("-journal"))
            kept.append(file);
    FileSystem::KeepFromChosenNames(QStringLiteral("database"), kept);
    FileSystem::KeepFromChosenNames(QStringLiteral("settings"),
                                    {{settings, QStringLiteral("このプログラムの設定ファイル")}});
    clsDbManager::KeepOwnFolders();
}

} // namespace clsDbManager_detail

namespace clsDbManager_detail {

// The folder a section's Path names now (made absolute), or otherwise.
QString NamedFolder(const QString &section, const QString &otherwise)
{
    clsProfile profile;
    const QString named = profile.GetPath(section, QStringLiteral("Path"), QString());
    return Trim(named).isEmpty() ? otherwise : named;
}

QList<FileSystem::KeptFile> PriceFiles()
{
    const QString original = QStringLiteral("Kakaku_Org\\.mdb");
    QList<FileSystem::KeptFile> prices;
    for (const QString &at : {GetKakakuPath(), BuildPath(AppInfo::Path(), QStringLiteral("kakaku"))})
        prices += {{at, QStringLiteral("価格データの原本"), original},
                   {at, QStringLiteral("このプログラムの個別価格データ"), QStringLiteral("Kbetu\\.mdb")},
                   {at, QStringLiteral("このプログラムの価格データ"), QStringLiteral(".*\\.mdb")},
                   {at, QStringLiteral("このプログラムの価格データのフォルダのファイル"), QStringLiteral(".*")}};
    return prices;
}

// The 種目's pictures and texts: the files of the kind the settings give ([Image] Type, [Text]
// Type) in the folders they name; no folder named, none kept (the names would stand for the
// current folder's).
QList<FileSystem::KeptFile> ItemFiles()
{
    QList<FileSystem::KeptFile> items;
    clsProfile profile;
    for (const auto &[section, what] :
         {std::pair{QStringLiteral("Image"), QStringLiteral("このプログラムの種目の画像")},
          std::pair{QStringLiteral("Text"), QStringLiteral("このプログラムの種目の説明")}}) {
        const QString folder = profile.GetPath(section, QStringLiteral("Path"), QString());
        if (Trim(folder).isEmpty())
            continue;
        const QString type = Trim(profile.GetValue(section, QStringLiteral("Type"), QString()));
        items.append(FileSystem::KeptFile(folder, what,
                                          type.isEmpty() ? QStringLiteral(".*")
                                                         : QStringLiteral(".*[.]") + QRegularExpression::escape(type)));
    }
    return items;
}

// The list of the backup folders the program has written, one absolute folder a line.
QString BackupFolderList() { return BuildPath(AppInfo::DataPath(), QStringLiteral("BackupFolders.txt")); }

QStringList WrittenBackupFolders()
{
    QByteArray bytes;
    if (!FileSystem::ReadFileWhole(BackupFolderList(), &bytes))
        return {};
    QStringList folders;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString folder = line.trimmed();
        if (QDir::isAbsolutePath(folder) && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString SetNames() { return QStringLiteral("\\.?Kelmora[0-9]{14}.*"); }

} // namespace clsDbManager_detail

// The files of the program's own folders, each kept as what it is: the price archives (the only
// copy of a saved price year), the original price file, the workshop's own prices and the
// working copies beside them; the 種目's pictures and texts; the backup sets with their settings
// copies and notes; the day logs and the amount check's reports; the key of the temporary files'
// names and the list of backup folders in the user's data folder; the postal files the
// postal-code update reads, wherever they stand. The report layouts live inside the program and
// are no file. The folders are those the settings file names at every look-up, and those it named
// before stay kept as long as the program runs (the sets of a backup folder the clerk moved on
// from, an archive of a price folder named before).
void clsDbManager::KeepOwnFolders()
{
    FileSystem::KeepAsNamedNow(QStringLiteral("kakaku"), &clsDbManager_detail::PriceFiles);
    FileSystem::KeepAsNamedNow(QStringLiteral("items"), &clsDbManager_detail::ItemFiles);
    // The sets of every backup folder the program has written stay kept, also after a restart.
    FileSystem::KeepAsNamedNow(QStringLiteral("backup"), [] {
        const QString what = QStringLiteral("このプログラムのバックアップデータ");
        QList<FileSystem::KeptFile> sets{
            {clsDbManager_detail::NamedFolder(QStringLiteral("Backup"), GetDefBackupPath()), what,
             clsDbManager_detail::SetNames()}};
        for (const QString &folder : clsDbManager_detail::WrittenBackupFolders())
            sets.append(FileSystem::KeptFile(folder, what, clsDbManager_detail::SetNames()));
        return sets;
    });
    FileSystem::KeepAsNamedNow(QStringLiteral("log"), [] {
        const QString logs = clsDbManager_detail::NamedFolder(QStringLiteral("Log"), QString());
        return QList<FileSystem::KeptFile>{{logs.isEmpty() ? QDir::currentPath() : logs,
                                            QStringLiteral("このプログラムのログ"),
                                            QStringLiteral("\\.?(Log.*|見積明細チェック.*)[.]txt.*")}};
    });
    // The user's data folder: the key that proves the names of the program's temporary files its
    // own, and the list of the backup folders it has written.
    FileSystem::KeepFromChosenNames(
        QStringLiteral("data"),
        {{AppInfo::DataPath(), QStringLiteral("このプログラムのデータ"),
          QRegularExpression::escape(FileSystem::OwnTempFile::KeyFileName()) + QLatin1Char('|') +
              QRegularExpression::escape(QFileInfo(clsDbManager_detail::BackupFolderList()).fileName())}});
    FileSystem::KeepFromChosenNames(QStringLiteral("postal"), {{QString(), QStringLiteral("郵便番号簿改訂のファイル"),
                                                                QStringLiteral("ziplist\\.mdb|KEN_ALL\\.CSV")}});
    // The folders are named again only when the settings file or the list of backup folders changed.
    QStringList sources{clsDbManager_detail::BackupFolderList()};
    try {
        sources.prepend(clsProfile().Path());
    } catch (...) {
        sources.clear(); // no settings file: asked at every look-up
    }
    FileSystem::KeepNamesFrom(sources);
}

void clsDbManager::NoteBackupFolder(const QString &folder) noexcept
{
    try {
        const QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (clsDbManager_detail::WrittenBackupFolders().contains(at))
            return;
        int err = 0;
        FileSystem::MakePrivateFolder(AppInfo::DataPath(), &err);
        QString refusal;
        if (!FileSystem::AppendToOwnFile(clsDbManager_detail::BackupFolderList(), at.toUtf8() + '\n', &refusal) &&
            gLogger)
            gLogger->WriteLog(refusal);
    } catch (...) {
    }
}

void clsDbManager::DBOpen()
{
    const DatabaseInstaller::Target target = clsDbManager_detail::DatabaseTarget();
    if (DatabaseInstaller::MakesDatabase(target)) {
        // Checked before anything is made: the mark must be cleared once the database is open.
        clsProfile profile;
        QString why;
        if (!profile.CanSave(&why))
            clsDbManager_detail::RefuseUnmarkable(target, profile.Path(), why);
    }
    int32_t timeout = 5;
    m_conn = NewConnection(target.Path, timeout);
    const bool made = DatabaseInstaller::EnsureDatabase(target);
    if (made && gLogger)
        gLogger->WriteLog(QStringLiteral("データベース作成：") + target.Path);
    m_conn->Open(target.Path, timeout);
    try {
        DatabaseInstaller::CheckOpened(*m_conn, target);
    } catch (...) {
        // A file that is not the program's database is left alone from here on.
        m_conn->Close();
        throw;
    }
    // A database has been opened with these settings: from now on a missing one is reported.
    clsProfile profile;
    clsDbManager_detail::KeepFromChosenNames(target.Path, m_conn->EngineFiles(), profile.Path());
    if (!target.MayCreate || profile.SaveValue(QStringLiteral("DB"), NewDatabaseKey(), QStringLiteral("0")))
        return;
    QString why;
    profile.CanSave(&why);
    if (made) {
        // The settings file became unwritable since it was checked: the new, empty database goes
        // again, so that no later start takes a missing database for a first start's.
        m_conn->Close();
        FileSystem::RemoveFile(target.Path, nullptr, {QStringLiteral("database")});
        clsDbManager_detail::RefuseUnmarkable(target, profile.Path(), why);
    }
    // A database that was there already is opened; the mark stays until a start can clear it.
    if (gLogger)
        gLogger->WriteLog(QStringLiteral("設定ファイル '%1' の [DB] にある %2=1 を消せません。%3")
                              .arg(profile.Path(), NewDatabaseKey(), why));
}

void clsDbManager::DBClose()
{
    FileSystem::KeepFromChosenNames(QStringLiteral("database"), {});
    try {
        if (m_conn)
            m_conn->Close();
    } catch (...) {
    }
    m_conn.reset();
}
