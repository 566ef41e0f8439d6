#include "clsDbManager.h"

#include "core/DatabaseInstaller.h"
#include "core/basCommon.h"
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

void clsDbManager::DBOpen()
{
    {
        // An empty, garbled or incomplete settings file names no database: say so, rather than
        // failing later on an empty path.
        clsProfile profile;
        if (Trim(profile.GetValue(QStringLiteral("DB"), QStringLiteral("Database"), QString())).isEmpty())
            AppError::RaiseApp(
                QStringLiteral("設定ファイル '%1' の [DB] にデータベースのファイル名 (Database) がありません。")
                    .arg(profile.Path()),
                QStringLiteral("clsDbManager"));
    }
    const QString path = GetDBFilePath();
    int32_t timeout = 5;
    m_conn = NewConnection(path, timeout);
    DatabaseInstaller::EnsureDatabase(path);
    m_conn->Open(path, timeout);
    try {
        DatabaseInstaller::CheckOpened(*m_conn, path);
    } catch (...) {
        // A file that is not the program's database is left alone from here on.
        m_conn->Close();
        throw;
    }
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
