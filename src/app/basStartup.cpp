#include "app/basStartup.h"

#include "app/MainWindow.h"
#include "app/SharedInstanceOrder.h"
#include "billing/frmCsEstimateList.h"
#include "admin/basBackupSet.h"
#include "admin/clsSearchAbnormal.h"
#include "core/DatabaseSession.h"
#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basReportUtil.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/frmCsEstimate.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileDialogs.h"
#include "platform/os/LargeMemory.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/SingleInstance.h"
#include "platform/report/PrintJob.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/CommandsTakeEntry.h"
#include "platform/widgets/ComboListKeys.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/EntryRefusals.h"
#include "platform/widgets/FirstEntryFocus.h"
#include "platform/widgets/FocusFrames.h"
#include "platform/widgets/WidgetKit.h"
#include "prices/clsKDBManager.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "reports/templates/basMstEstPrint.h"
#include "templates/frmMsEstimate.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/frmSelectList.h"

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

bool &ApplicationHooksInstalled()
{
    static bool installed = false;
    return installed;
}

// The template editor asks, before a template's code changes, for the customer estimates that
// still carry the old code; they are listed by the customer estimate store.
void InstallCustomerEstimateCounter()
{
    frmMsEstimate::SetCustomerEstimateCounter([](const QString &where, const QString &order) {
        QList<clsCsEstimate> ests;
        Shared<clsCsEstimateManager>().GetList(ests, where, order);
        return ests.size();
    });
}

// The record picker's 見積詳細 opens the estimate list in detail mode for the customer's names;
// the estimate editor's 顧客見積検索 in selection mode.
void InstallEstimateListOpeners()
{
    frmSelectList::SetEstimateDetailOpener(&frmCsEstimateList::OpenForDetail);
    frmCsEstimate::SetEstimateListOpener(&frmCsEstimateList::OpenForSelection);
}

// True when this process holds the single-copy lock; false with *refusal empty when another copy
// holds it, or with why the lock cannot be made.
bool AcquireInstanceLock(QString *refusal)
{
    auto &lock = InstanceLock();
    if (lock && lock->IsHeld())
        return true;
    lock = std::make_unique<SingleInstance>(LockKey());
    if (lock->TryAcquire())
        return true;
    *refusal = lock->Refusal();
    lock.reset();
    return false;
}
} // namespace

void SetInstanceLockKey(const QString &key)
{
    ReleaseInstanceLock();
    LockKey() = key;
}

void ReleaseInstanceLock() { InstanceLock().reset(); }

void InstallDatabaseSession()
{
    SetDatabaseSessionHooks({[] { EndApp(); }, [] { InitApp(); }});
}

void InstallStartupHooks()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    WidgetKit::InstallScreenFont();
    InstallReportHooks();
    FileDialogs::InstallJapaneseQtTexts();
    FileDialogs::KeepNoQtState();
    FileDialogs::SetFolderStore(
        [](const QString &kind) {
            try {
                return clsProfile().GetValue(QStringLiteral("LastFolder"), kind, QString());
            } catch (...) {
                return QString();
            }
        },
        [](const QString &kind, const QString &folder) {
            try {
                clsProfile().SaveValue(QStringLiteral("LastFolder"), kind, folder);
            } catch (...) {
                // Only a convenience: a settings file that cannot be written keeps it for the session.
            }
        });
    InstallScreenHooks();
}

void InstallScreenHooks()
{
    InstallApplicationHooks();
    InstallLengthNotices();
    InstallRefusalNotices();
    EnterMovesOn::Install();
    ComboListKeys::Install();
    FirstEntryFocus::Install();
    FocusFrames::Install();
    // Last, so that it sees a command's key or click before the other filters act on it.
    CommandsTakeEntry::Install();
}

void RemoveScreenHooks()
{
    CommandsTakeEntry::Remove();
    ComboListKeys::Remove();
    EnterMovesOn::Remove();
    FirstEntryFocus::Remove();
    FocusFrames::Remove();
    EntryRefusals::SetNotice({});
    EntryRefusals::SetTakeCheck({});
    ApplicationHooksInstalled() = false;
}

void InstallApplicationHooks()
{
    if (ApplicationHooksInstalled())
        return;
    ApplicationHooksInstalled() = true;
    InstallDatabaseSession();
    InstallMstEstimatePrint();
    RegisterCsDocuments();
    InstallCustomerEstimateCounter();
    InstallEstimateListOpeners();
}

int Main()
{
    try {
        if (QString refusal; !AcquireInstanceLock(&refusal)) {
            // Only another copy's lock says that one runs; a lock that cannot be made is said as
            // what it is.
            if (refusal.isEmpty()) {
                ShowMsg(902, AppInfo::Title() + QStringLiteral("は既に起動されています！"));
                EndApp();
                return kExitAlreadyRunning;
            }
            ShowMsg(901, AppInfo::Title() +
                             QStringLiteral("を起動できません。起動中であることを示すロックファイルを作れ"
                                            "ません。") +
                             refusal);
            EndApp();
            return kExitStartFailed;
        }

        SetWorkingDate();
        InitApp();

        // A menu that cannot load has reported its error and shut down already.
        return OpenMainWindow() ? 0 : kExitStartFailed;
    } catch (...) {
        ShowError();
    }
    EndApp();
    return kExitStartFailed;
}

void InitApp()
{
    // Whole-database lists build and drop hundreds of megabytes: the next one reuses that memory.
    LargeMemory::KeepFreedMemory();
    // The table the list files are converted to CP932 with, made before the first list.
    PrepareCp932();
    gLogger = std::make_unique<clsLogger>();
    gLogger->WriteLog(QStringLiteral("Kelmora 起動"));
    gLogger->WriteLog(QStringLiteral("Path:") + AppInfo::Path());
    gLogger->WriteLog(QStringLiteral("ExeName:") + AppInfo::ExeName());
    gLogger->WriteLog(QStringLiteral("Version:") + QString::number(AppInfo::Major()) + QLatin1Char('.') +
                      QString::number(AppInfo::Minor()) + QLatin1Char('.') + QString::number(AppInfo::Revision()));

    gDbManager->DBOpen();

    PrepareSharedInstances(gDbManager->Connection());

    clsSysSetting setting;
    Shared<clsSysSettingManager>().GetData(20, setting);
    gPriceYear = setting.SetValue;
    // A change of price year cut off by a crash after its commit is finished; copies of runs
    // that never committed are dropped.
    if (const QString unfinished = clsKDBManager::RecoverRun(gPriceYear); !unfinished.isEmpty()) {
        gLogger->WriteLog(unfinished);
        MsgBox(unfinished, vbOKOnly | vbExclamation, AppInfo::Title());
    }
    // A backup or restore killed while it copied the database leaves a half-written copy in the
    // backup folder: it goes now.
    BackupSet::SweepBackupFolder();
    // So do the hidden copies of a settings write and of an amount check's report that were
    // killed half way (only files no living process holds: another workstation's stay).
    try {
        PrivateProfile::RemoveAbandonedWrites(clsProfile().Path());
    } catch (...) {
    }
    clsSearchAbnormal::RemoveAbandonedReports();
    // And a print's job file, which a run killed while it handed the job over leaves in a
    // folder of the user's own.
    PrintJob::RemoveAbandonedJobs();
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
