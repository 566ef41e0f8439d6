#include "basMain.h"

#include "core/MainWindow.h"
#include "core/SharedInstances.h"
#include "core/SystemClock.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "platform/os/AppInfo.h"
#include "platform/os/SingleInstance.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "templates/basMstEstPrint.h"

#include <QApplication>

LazyInstance<clsDbManager> gDbManager;
std::unique_ptr<clsLogger> gLogger;
QDate gSysDate;
QString gYYYY;
int32_t gEditorNo = 0;
QString gPriceYear;

namespace {
QString &LockKey()
{
    static QString key = QStringLiteral("Kelmora");
    return key;
}

std::unique_ptr<SingleInstance> &InstanceLock()
{
    static std::unique_ptr<SingleInstance> lock;
    return lock;
}

bool AcquireInstanceLock()
{
    auto &lock = InstanceLock();
    if (lock && lock->IsHeld())
        return true;
    lock = std::make_unique<SingleInstance>(LockKey());
    if (lock->TryAcquire())
        return true;
    lock.reset();
    return false;
}
} // namespace

void SetInstanceLockKey(const QString &key)
{
    ReleaseInstanceLock();
    LockKey() = key;
}

void ReleaseInstanceLock()
{
    InstanceLock().reset();
}

void Main()
{
    try {
        if (!AcquireInstanceLock()) {
            ShowMsg(902, AppInfo::Title() + QStringLiteral("は既に起動されています！"));
            EndApp();
            return;
        }

        SetWorkingDate();
        InitApp();

        OpenMainWindow();
        return;
    } catch (...) {
        ShowError();
    }
    EndApp();
}

void SetWorkingDate()
{
    QString sysDate;
    {
        clsProfile profile;
        sysDate = profile.GetValue(QStringLiteral("Misc"), QStringLiteral("SYSDATE"), QString());
    }
    gSysDate = SystemClock::Today();
    if (IsDate(sysDate))
        gSysDate = CDate(sysDate).date();
    gYYYY = gSysDate.toString(QStringLiteral("yyyy"));
    gEditorNo = 1;
}

void InitApp()
{
    gLogger = std::make_unique<clsLogger>();
    gLogger->WriteLog(QStringLiteral("Kelmora 起動"));
    gLogger->WriteLog(QStringLiteral("Path:") + AppInfo::Path());
    gLogger->WriteLog(QStringLiteral("ExeName:") + AppInfo::ExeName());
    gLogger->WriteLog(QStringLiteral("Version:") + QString::number(AppInfo::Major()) + QLatin1Char('.')
                      + QString::number(AppInfo::Minor()) + QLatin1Char('.') + QString::number(AppInfo::Revision()));

    gDbManager->DBOpen();

    PrepareSharedInstances(gDbManager->Connection());

    clsSysSetting setting;
    Shared<clsSysSettingManager>().GetData(20, setting);
    gPriceYear = setting.SetValue;

    // The template editor prints its stored template through the template printout.
    InstallMstEstimatePrint();
}

void EndApp() noexcept
{
    try {
        gDbManager->DBClose();
    } catch (...) {
    }
    try {
        gDbManager.Release();
    } catch (...) {
    }
    try {
        ReleaseSharedInstances();
    } catch (...) {
    }
    try {
        if (gLogger)
            gLogger->WriteLog(QStringLiteral("KELMORA normal ENDED"));
    } catch (...) {
    }
    try {
        gLogger.reset();
    } catch (...) {
    }
}

void ShowError(const QString &description, const QString &source)
{
    // Back to the normal mouse pointer, whatever a long operation left behind.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    if (gLogger) {
        // An error without a source of its own carries the program's name.
        const QString src = source.isEmpty() ? AppInfo::Title() : source;
        gLogger->WriteLog(description + QStringLiteral(" (") + src + QStringLiteral(")"));
    }
    ShowMsg(901, description);
}

void ShowError(const AppError &error)
{
    ShowError(error.Description(), error.Source());
}

void ShowError()
{
    QString description;
    QString source;
    std::exception_ptr e = std::current_exception();
    if (e) {
        try {
            std::rethrow_exception(e);
        } catch (const AppError &err) {
            description = err.Description();
            source = err.Source();
        } catch (const std::exception &err) {
            description = QString::fromLocal8Bit(err.what());
        } catch (...) {
            description = QStringLiteral("予期しないエラーが発生しました。");
        }
    }
    ShowError(description, source);
}
