// A started program on the installed database with the computer's clock standing at
// 2026/04/01 09:30:15, and what the backup and restore tests look at: backup folders, sets and
// their files, the database session's restarts and hooks that make a restart fail.
#pragma once

#include "customers/store/CustomerTestBase.h"

#include "app/basStartup.h"
#include "core/DatabaseSession.h"
#include "core/ModalHost.h"
#include "platform/db/DatabaseFile.h"
#include "support/TempProgramFolder.h"
#include "support/app/ClockControl.h"
#include "support/app/ScreenDriving.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <utility>

class BackupFixture : public CustomerTestBase {
protected:
    void SetUp() override
    {
        CustomerTestBase::SetUp();
        clock.Freeze(QDateTime(QDate(2026, 4, 1), QTime(9, 30, 15)));
    }
    void TearDown() override
    {
        if (m_hooksChanged)
            InstallDatabaseSession();
        CustomerTestBase::TearDown();
    }

    // The program folder's "backup" folder.
    QString DefaultFolder() { return Folder().FilePath(QStringLiteral("backup")); }
    // Every file of a folder, hidden ones included, by name.
    static QStringList FilesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QString Setting(int no)
    {
        return One(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = %1").arg(no));
    }
    void SetSetting(int no, const QString &value)
    {
        Exec(QStringLiteral("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = %2").arg(value).arg(no));
    }
    // A setting as a database file other than the one in use holds it.
    static QString SettingIn(const QString &file, int no)
    {
        Connection c;
        c.Open(file);
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = %1").arg(no));
        return rs.Eof() ? QStringLiteral("<none>") : rs.Value(0);
    }
    // Every table of a database file with its row count, "table=n" in name order.
    static QStringList RowCounts(const QString &file)
    {
        Connection c;
        c.Open(file);
        QStringList out;
        for (Recordset rs =
                 c.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
             !rs.Eof(); rs.MoveNext()) {
            const QString count =
                c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(rs.Value(0))).Value(0);
            out << rs.Value(0) + QLatin1Char('=') + count;
        }
        return out;
    }
    // A set's database copy of the database in use, changed by the statements given.
    void MakeCopy(const QString &path, const QStringList &changes = {})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        DatabaseFile::BackupTo(DbPath(), path);
        Connection c;
        c.Open(path);
        for (const QString &sql : changes)
            c.Execute(sql);
    }

    // How often the database session has started (the first start included).
    int Starts() { return LogMessages().count(QStringLiteral("Kelmora 起動")); }

    // Replaces the session's start-up: InitApp, after which the calls whose number (from 1) the
    // predicate names fail. TearDown installs the program's own again.
    void FailStarts(std::function<bool(int)> fails)
    {
        auto calls = std::make_shared<int>(0);
        SetHooks({[] { EndApp(); },
                  [calls, fails] {
                      InitApp();
                      if (fails(++*calls))
                          AppError::RaiseApp(QStringLiteral("開き直しに失敗しました。"), QStringLiteral("Test"));
                  }});
    }
    void SetHooks(DatabaseSessionHooks hooks)
    {
        m_hooksChanged = true;
        SetDatabaseSessionHooks(std::move(hooks));
    }

    // The question every backup and restore asks first, answered.
    void ExpectQuestion(const QString &text, int answer = vbOK) { Msgs().ExpectBox(text, answer); }

    // A folder and a named pipe under the database's name, each named by the settings file (ini
    // as it was) in turn: press says each as what it is, never as a missing file.
    void ExpectOddDatabasesSaid(const QByteArray &ini, const std::function<void()> &press)
    {
        QDir().mkpath(Folder().FilePath(QStringLiteral("data/folder.mdb")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(Folder().FilePath(QStringLiteral("data/pipe.mdb"))).constData(), 0600), 0);
        for (const auto &[name, what] : {std::pair{QStringLiteral("folder.mdb"), QStringLiteral("フォルダ")},
                                         std::pair{QStringLiteral("pipe.mdb"), QStringLiteral("名前付きパイプ")}}) {
            WriteIni(QString::fromUtf8(ini)
                         .replace(QStringLiteral("Database=Kelmora.mdb"), QStringLiteral("Database=") + name)
                         .toUtf8());
            Msgs().ExpectBox(QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく%2です。")
                                 .arg(Folder().FilePath(QStringLiteral("data/") + name), what));
            press();
        }
    }

    FrozenClock clock;

private:
    bool m_hooksChanged = false;
};
