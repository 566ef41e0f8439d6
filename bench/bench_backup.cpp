// Backup and restore of a 200 MB database through their screens, as the user runs them: the
// backup (closing the database, the checked copy, reopening, the settings copy) and the restore
// of that set (the check of the copy, the safety set, writing the copy into the database file,
// reopening and the schema upgrade). Every message box is answered OK.
//
// The database is generated once under the build folder (bench/backup-bench/data) and reused;
// the backup folder is emptied at every run. Targets: each under 5 s.
#include "BenchMode.h"
#include "BenchProgram.h"

#include "admin/frmCsBackup.h"
#include "admin/frmCsRestore.h"
#include "app/basStartup.h"
#include "core/DatabaseInstaller.h"
#include "core/ModalHost.h"
#include "core/SystemClock.h"
#include "core/basMain.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>

namespace {

const qint64 kTargetBytes = Sized(200LL * 1024 * 1024, 1LL);
constexpr double kTargetSeconds = 5.0;
// Lines of each table a chunk adds.
const int kChunkRows = Sized(200000, 2000);

// Estimate lines until the file holds the target size.
void Generate(const QString &path)
{
    QFile::remove(path);
    DatabaseInstaller::CreateDatabase(path);
    Connection c;
    c.Open(path);
    for (int chunk = 0; QFileInfo(path).size() < kTargetBytes; ++chunk) {
        const QString from = QString::number(qint64(chunk) * kChunkRows);
        c.ExecuteScript(
            QStringLiteral(
                "BEGIN;"
                "WITH RECURSIVE n(i) AS (SELECT @from UNION ALL SELECT i + 1 FROM n WHERE i < @from + @rows - 1) "
                "INSERT INTO [顧客見積基本製作要素] SELECT printf('%012d', i / 20), i % 20 / 4 + 1, i % 4 + 1, "
                "'製作要素' || (i % 97), '原材料 ' || hex(randomblob(20)), 1 + i % 3, 1000 + i % 50000, NULL FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT @from UNION ALL SELECT i + 1 FROM n WHERE i < @from + @rows - 1) "
                "INSERT INTO [顧客見積完成要素] SELECT printf('%012d', i / 20), i % 20 / 4 + 1, i % 4 + 1, "
                "'部品' || (i % 113), '形式 ' || hex(randomblob(10)), 'メーカー' || (i % 17), printf('P%08d', i), "
                "1, 2000 + i % 40000, NULL FROM n;"
                "COMMIT;")
                .replace(QStringLiteral("@from"), from)
                .replace(QStringLiteral("@rows"), QString::number(kChunkRows)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The generated database is kept between runs; a short run has a small one of its own.
    const QString folder = QCoreApplication::applicationDirPath() +
                           Sized(QStringLiteral("/backup-bench"), QStringLiteral("/backup-bench-short"));
    QDir().mkpath(folder + QStringLiteral("/data"));
    QDir().mkpath(folder + QStringLiteral("/log"));
    QDir(folder + QStringLiteral("/backup")).removeRecursively();
    AppInfo::SetPath(folder);
    {
        QFile ini(folder + QStringLiteral("/Kelmora.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write("[DB]\nProvider=SQLite\nConnectionTimeout=5\nPath=data\nDatabase=Kelmora.mdb\n\n[Log]\nPath="
                  "log\nSaveDays=60\n");
    }
    const QString db = folder + QStringLiteral("/data/Kelmora.mdb");
    if (QFileInfo(db).size() < kTargetBytes) {
        std::printf("generating %s ...\n", qPrintable(db));
        Generate(db);
    }
    const qint64 bytes = QFileInfo(db).size();

    // Every box answered OK; an error box is printed and fails the run.
    int errors = 0;
    SetMsgBoxHook([&errors](const MsgBoxRequest &r) {
        if (r.MsgCode == 901 || (r.Style & 0xF0) == vbCritical) {
            std::printf("error: %s\n", qPrintable(r.Prompt));
            ++errors;
        }
        return vbOK;
    });
    // A clock that moves on a minute per reading, so the safety set gets a stamp of its own.
    auto minutes = std::make_shared<int>(0);
    SystemClock::SetNow([minutes] { return QDateTime(QDate(2026, 4, 1), QTime(9, 0)).addSecs(60 * (*minutes)++); });

    InstallApplicationHooks();
    SetWorkingDate();
    InitApp();

    QElapsedTimer t;
    {
        frmCsBackup backup;
        backup.Load();
        t.start();
        backup.cmdSearch->click();
        PrintFigure(qPrintable(QStringLiteral("backup of %1 MB").arg(bytes >> 20)), t.nsecsElapsed() / 1e9,
                    kTargetSeconds);
    }
    {
        frmCsRestore restore;
        restore.Load();
        restore.lstBackupdata->setCurrentRow(0);
        t.restart();
        restore.cmdSearch[0]->click();
        PrintFigure(qPrintable(QStringLiteral("restore of %1 MB").arg(bytes >> 20)), t.nsecsElapsed() / 1e9,
                    kTargetSeconds);
    }
    EndApp();
    QDir(folder + QStringLiteral("/backup")).removeRecursively();
    return errors == 0 ? 0 : 1;
}
