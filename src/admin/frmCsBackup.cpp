/*
 * Makes a backup set from the database file and the settings file. Load fills the screen with the
 * current time and the stored folder; the execute button then leads through cmdSearch_Click to
 * RunBackup, which does its checks and questions before the session is closed for the copy. The
 * time label is more than display: RunBackup cuts the file stamp out of its text, so Load has to
 * run first and its format has to stay in step with the cutting.
 */
#include "admin/frmCsBackup.h"

#include "admin/basBackupSet.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

frmCsBackup::frmCsBackup(QWidget *parent) : QDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCsBackup"), QStringLiteral("バックアップ"));
    BuildControls();
}

frmCsBackup::~frmCsBackup() = default;

void frmCsBackup::BuildControls()
{
    cmdSearch = MakeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("実行(&S)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    // This call comes before the labels are made, because they take fraNoUsed as parent and go
    // into the row it returns.
    QHBoxLayout *text = BackupSet::LayOutScreen(this, QStringLiteral("データバックアップ"), lblTitle, lblFixed[3],
                                                txtDir, cbShowFiler, fraNoUsed, {cmdSearch, cmdClose});
    lblFixed[0] = new QLabel(fraNoUsed);
    lblFixed[2] = new QLabel(QStringLiteral("時点のデータのバックアップを行います。"), fraNoUsed);
    for (int i : {0, 2}) {
        lblFixed[i]->setObjectName(QStringLiteral("lblFixed"));
        lblFixed[i]->setProperty("Index", i);
    }
    QFont moment = lblFixed[0]->font();
    moment.setBold(true);
    lblFixed[0]->setFont(moment);
    text->addWidget(lblFixed[0]);
    text->addWidget(lblFixed[2]);
    text->addStretch();

    connect(cbShowFiler, &QPushButton::clicked, this, [this] { cbShowFiler_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

void frmCsBackup::Load()
{
    // Cleared first, so a throw while the folder is read leaves the screen marked as not loaded.
    m_loaded = false;
    try {
        // The set is stamped with this moment, however long the screen stays open.
        lblFixed[0]->setText(SystemClock::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        txtDir->SetText(GetBackupPath());
        m_loaded = true;
        WidgetKit::SetWaitCursor(false);
    } catch (...) {
        ShowError();
    }
}

void frmCsBackup::cbShowFiler_Click()
{
    const QString chosen = BackupSet::BrowseFolder(this, GetFullPath(txtDir->Text()));
    // An empty result leaves the folder in the box as it was.
    if (!chosen.isEmpty())
        txtDir->SetText(chosen);
}

void frmCsBackup::cmdSearch_Click()
{
    // Exceptions end here, since a Qt slot must not let them pass into the event loop.
    try {
        RunBackup();
    } catch (...) {
        ShowError();
    }
}

void frmCsBackup::RunBackup()
{
    const QString folder = GetFullPath(txtDir->Text());
    if (!QFileInfo(folder).isDir()) {
        BackupSet::Warn(BackupSet::Lines(QStringLiteral("バックアップ先のフォルダが存在しません。"), folder));
        return;
    }
    const QString dbFile = GetDBFilePath();
    if (!BackupSet::DatabaseFileThere(dbFile))
        return;
    if (!BackupSet::Ask(BackupSet::Lines(QStringLiteral("バックアップには数分の時間がかかる場合があります。"),
                                         QStringLiteral("バックアップを行いますか？"))))
        return;
    clsProfile settings; // a missing settings file stops the backup here, before anything closes

    const QString moment = lblFixed[0]->text();
    // Skips the separators by position: "2024/05/01 09:30:15" gives "20240501093015".
    const QString stamp = moment.mid(0, 4) + moment.mid(5, 2) + moment.mid(8, 2) + moment.mid(11, 2) +
                          moment.mid(14, 2) + moment.mid(17, 2);
    const QString settingsCopy = BuildPath(folder, BackupSet::FileName(stamp, QStringLiteral(".ini")));
    const QString dbCopy = BuildPath(folder, BackupSet::FileName(stamp, QStringLiteral(".mdb")));
    // The stamp stays the same while the screen is open, so a second try into a folder that
    // already holds this copy stops here.
    if (QFileInfo::exists(dbCopy)) {
        BackupSet::Warn(QStringLiteral("既に同じファイルが存在しています。"));
        return;
    }

    WaitCursorScope wait;
    // On false the folder is not stored and the set is not completed.
    if (!BackupSet::WithSessionClosed(this, [&] { BackupSet::CopyDatabase(dbFile, dbCopy); }))
        return;
    // A failure to store the folder comes back as text and is held until success has been
    // reported, so it does not stop the backup.
    const QString unsaved = SaveBackupPath(folder);
    // The sets of the folder now stored are kept from here on, not only after the next start.
    clsDbManager::KeepOwnFolders();
    BackupSet::CompleteSet(dbCopy, settingsCopy);
    // Ended before the message, so the wait cursor does not stay while the clerk answers it.
    wait.End();
    BackupSet::Inform(BackupSet::Lines(QStringLiteral("バックアップしました。"), dbCopy));
    // The set is made; only the folder is not remembered for the next backup.
    if (!unsaved.isEmpty()) {
        if (gLogger)
            gLogger->WriteLog(unsaved);
        BackupSet::Warn(unsaved);
    }
    accept();
}
