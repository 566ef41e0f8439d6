#include "clsDbManager.h"

#include "core/DatabaseInstaller.h"
#include "core/basCommon.h"
#include "core/basPath.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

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

} // namespace clsDbManager_detail

void clsDbManager::DBOpen()
{
    const DatabaseInstaller::Target target = clsDbManager_detail::DatabaseTarget();
    int32_t timeout = 5;
    m_conn = NewConnection(target.Path, timeout);
    if (DatabaseInstaller::EnsureDatabase(target) && gLogger)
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
    if (target.MayCreate)
        clsProfile().SaveValue(QStringLiteral("DB"), NewDatabaseKey(), QStringLiteral("0"));
}

void clsDbManager::DBClose()
{
    try {
        if (m_conn)
            m_conn->Close();
    } catch (...) {
    }
    m_conn.reset();
}
