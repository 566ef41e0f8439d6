#include "admin/frmCsRestore.h"

#include "admin/basBackupSet.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basSchemaUpgrade.h"
#include "core/DatabaseInstaller.h"
#include "core/clsDbManager.h"
#include "platform/db/DatabaseFile.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("Kelmora");
constexpr int kBaseLength = 21; // "KelmoraYYYYMMDDHHNNSS"

// The settings copies of the set whose database copy is fileName: its name with ".ini", in any
// letter case.
QStringList SettingsCopiesOf(const QString &folder, const QString &fileName)
{
    const QString wanted = QFileInfo(fileName).completeBaseName() + QStringLiteral(".ini");
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            out << BuildPath(folder, name);
    }
    return out;
}

// The note beside a safety set that a restore made of the database it replaced: it marks the set
// in the list and tells a clerk looking into the folder what the set is.
const QString kBeforeRestore = QStringLiteral("リストア前");
QString BeforeRestoreNote(const QString &folder, const QString &stamp)
{
    return BuildPath(folder, kPrefix + stamp + QStringLiteral("_") + kBeforeRestore + QStringLiteral(".txt"));
}

// The mark of a safety set's list entry, after its date.
QString BeforeRestoreMark() { return QStringLiteral("　（") + kBeforeRestore + QStringLiteral("）"); }

// Writes the note of a safety set (UTF-8, for people). The set is there without it: a note that
// cannot be written only leaves the set unmarked.
void WriteBeforeRestoreNote(const QString &note, const QString &restoredCopy)
{
    const QString text = kBeforeRestore + QStringLiteral("のデータベース\n") +
                         SystemClock::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QStringLiteral("に ") +
                         restoredCopy +
                         QStringLiteral(" をリストアしたとき、置き換えたデータベースを同じ名前の .mdb ファイルに"
                                        "保存しました。\n");
    FileSystem::WriteOwnFileWhole(note, text.toUtf8());
}

// The files of a set that the restore list may delete: its own, never a file the program keeps
// otherwise (the database in use, when the settings point at a set).
const QStringList kSetsMayGo = {QStringLiteral("backup")};

// The kept files a restore only reads: a set found among them is restored like any other; only
// the database in use and the files beside it cannot be put in their own place.
const QStringList kReadFreely = {QStringLiteral("backup"), QStringLiteral("kakaku"), QStringLiteral("log"),
                                 QStringLiteral("postal"), QStringLiteral("items")};

// Deletes the file (read-only or not: the folder decides; a link goes, never what it points to);
// raises saying why when it stays.
void DeleteFile(const QString &path)
{
    QString why;
    if (!FileSystem::RemoveFile(path, &why, kSetsMayGo))
        AppError::RaiseApp(why, QStringLiteral("frmCsRestore"));
}

} // namespace

frmCsRestore::frmCsRestore(QWidget *parent) : QDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCsRestore"), QStringLiteral("リストア"));
    BuildControls();
}

frmCsRestore::~frmCsRestore() = default;

void frmCsRestore::BuildControls()
{
    cmdSearch[0] = MakeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("実行(&S)"));
    cmdSearch[1] = MakeButton(this, QStringLiteral("cmdSearch"), WidgetKit::CaptionDelete);
    for (int i = 0; i < 2; ++i) {
        cmdSearch[i]->setProperty("Index", i);
        connect(cmdSearch[i], &QPushButton::clicked, this, [this, i] { cmdSearch_Click(i); });
    }
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    QHBoxLayout *inside = BackupSet::LayOutScreen(this, QStringLiteral("データリストア"), lblTitle, lblFixed[3], txtDir,
                                                  cbShowFiler, fraNoUsed, {cmdSearch[0], cmdSearch[1], cmdClose});
    lstBackupdata = new QListWidget(fraNoUsed);
    lstBackupdata->setObjectName(QStringLiteral("lstBackupdata"));
    lstBackupdata->setSelectionMode(QAbstractItemView::SingleSelection);
    // The framed set is the chosen one, however it came to be framed: the list taking the focus
    // frames its first set, and the arrow keys choose as they move.
    connect(lstBackupdata, &QListWidget::currentItemChanged, this, [](QListWidgetItem *now) {
        if (now && !now->isSelected())
            now->setSelected(true);
    });
    // Wide enough for the longest entry, a safety set's with its mark.
    const int entry = lstBackupdata->fontMetrics().horizontalAdvance(StampText(QStringLiteral("20260101000000")) +
                                                                     BeforeRestoreMark());
    lstBackupdata->setMinimumSize(
        std::max(WidgetKit::TwipsToPx(3600), entry + 2 * lstBackupdata->frameWidth() +
                                                 lstBackupdata->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                                 WidgetKit::TwipsToPx(240)),
        WidgetKit::TwipsToPx(2400));
    lblFixed[2] = new QLabel(fraNoUsed);
    lblFixed[2]->setObjectName(QStringLiteral("lblFixed"));
    lblFixed[2]->setProperty("Index", 2);
    lblFixed[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inside->addWidget(lstBackupdata);
    inside->addWidget(lblFixed[2], 1);

    connect(cbShowFiler, &QPushButton::clicked, this, [this] { cbShowFiler_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

QString frmCsRestore::GetBackupStamp(const QString &fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    if (base.size() != kBaseLength || !base.startsWith(kPrefix, Qt::CaseInsensitive))
        return QString();
    const QString stamp = base.mid(kPrefix.size());
    if (!std::all_of(stamp.begin(), stamp.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QString();
    auto part = [&stamp](int from, int length) { return stamp.mid(from, length).toInt(); };
    const QDate date(part(0, 4), part(4, 2), part(6, 2));
    if (!date.isValid() || !QTime::isValid(part(8, 2), part(10, 2), part(12, 2)))
        return QString();
    return stamp;
}

QString frmCsRestore::StampText(const QString &stamp)
{
    return stamp.mid(0, 4) + u'年' + stamp.mid(4, 2) + u'月' + stamp.mid(6, 2) + u'日' + u'　' + stamp.mid(8, 2) +
           u'時' + stamp.mid(10, 2) + u'分' + stamp.mid(12, 2) + u'秒';
}

void frmCsRestore::Load()
{
    m_loaded = false;
    try {
        txtDir->SetText(GetBackupPath());
        RefreshBackupList();
        m_loaded = true;
        WidgetKit::SetWaitCursor(false);
    } catch (...) {
        ShowError();
    }
}

void frmCsRestore::RefreshBackupList()
{
    lstBackupdata->clear();
    const QString folder = GetFullPath(txtDir->Text());
    struct Entry {
        QString stamp, fileName;
    };
    QList<Entry> sets;
    if (QFileInfo(folder).isDir()) {
        // A set is a regular file of the program's own: a link, a named pipe or a device under a
        // set's name is none, and is not offered.
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
            if (file.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) != 0)
                continue;
            const QString stamp = GetBackupStamp(file.fileName());
            if (!stamp.isEmpty())
                sets.append({stamp, file.fileName()});
        }
    }
    // The newest set first.
    std::sort(sets.begin(), sets.end(), [](const Entry &a, const Entry &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.fileName < b.fileName;
    });
    for (const Entry &e : sets) {
        QString text = StampText(e.stamp);
        if (QFileInfo::exists(BeforeRestoreNote(folder, e.stamp)))
            text += BeforeRestoreMark();
        auto *item = new QListWidgetItem(text, lstBackupdata);
        item->setData(Qt::UserRole, e.fileName);
    }
    lblFixed[2]->setText(lstBackupdata->count() == 0 ? QStringLiteral("バックアップデータはありません")
                                                     : QStringLiteral("のバックアップデータをリストアします。"));
}

void frmCsRestore::cbShowFiler_Click()
{
    try {
        const QString chosen = BackupSet::BrowseFolder(this, GetFullPath(txtDir->Text()));
        if (!chosen.isEmpty())
            txtDir->SetText(chosen);
        RefreshBackupList();
    } catch (...) {
        ShowError();
    }
}

void frmCsRestore::cmdSearch_Click(int index)
{
    try {
        if (lstBackupdata->count() == 0) {
            BackupSet::Warn(QStringLiteral("バックアップされているデータが存在しません。"));
            return;
        }
        const QList<QListWidgetItem *> selected = lstBackupdata->selectedItems();
        if (selected.isEmpty() || Trim(selected.first()->text()).isEmpty()) {
            BackupSet::Warn(QStringLiteral("バックアップデータを選択してください。"));
            return;
        }
        // The set's own file: on this file system a name in another letter case is another name.
        const QString fileName = selected.first()->data(Qt::UserRole).toString();
        // The folder as the box holds it now, which may differ from the listed one.
        const QString folder = GetFullPath(txtDir->Text());
        if (!QFileInfo(folder).isDir()) {
            BackupSet::Warn(BackupSet::Lines(QStringLiteral("バックアップ先のフォルダが存在しません。"), folder));
            return;
        }
        if (index == 1)
            DeleteSet(folder, fileName);
        else
            RestoreSet(BuildPath(folder, fileName));
    } catch (...) {
        ShowError();
    }
}

void frmCsRestore::DeleteSet(const QString &folder, const QString &fileName)
{
    if (!BackupSet::Ask(BackupSet::Lines(QStringLiteral("バックアップデータを削除します。"),
                                         QStringLiteral("よろしいでしょうか？"))))
        return;
    const QString dbCopy = BuildPath(folder, fileName);
    const QString note = BeforeRestoreNote(folder, GetBackupStamp(fileName));
    const QStringList files = QStringList{dbCopy} + SettingsCopiesOf(folder, fileName) + QStringList{note};
    // A set none of whose files may go keeps them all: nothing is deleted before every file is
    // known to be the set's own.
    for (const QString &file : files) {
        const QString kept = FileSystem::KeptFileRefusal(file, FileSystem::KeptUse::Remove, kSetsMayGo);
        if (!kept.isEmpty()) {
            BackupSet::Warn(kept);
            return;
        }
    }
    for (const QString &file : files.mid(1))
        DeleteFile(file);
    DeleteFile(dbCopy);
    RefreshBackupList();
}

void frmCsRestore::RestoreSet(const QString &dbCopy)
{
    const QString dbFile = GetDBFilePath();
    // A set the settings point at is the database in use: it cannot be put in its own place.
    if (const FileSystem::KeptFile kept = FileSystem::KeptFileAt(dbCopy, kReadFreely); !kept.Path.isEmpty()) {
        BackupSet::Warn(
            BackupSet::Lines(QStringLiteral("このバックアップデータはリストアできません。"),
                             QStringLiteral("%1 '%2' です。").arg(kept.What, QDir::toNativeSeparators(kept.Path))));
        return;
    }
    if (!BackupSet::DatabaseFileThere(dbFile))
        return;
    if (!BackupSet::Ask(BackupSet::Lines(QStringLiteral("バックアップデータのリストアを行います。"),
                                         QStringLiteral("よろしいでしょうか？"))))
        return;
    // Only a set found missing is said to be so: one the look cannot tell of (a folder that may
    // not be searched) is refused below for what it is.
    if (FileSystem::LookBeforeOpen(dbCopy).Missing() && !QFileInfo(dbCopy).isSymLink()) {
        BackupSet::Warn(BackupSet::Lines(QStringLiteral("バックアップ先のファイルが存在しません。"), dbCopy));
        return;
    }
    // What took the listed set's name since (a link, perhaps to the database in use, a second
    // hard link, a named pipe) is refused naming it, before anything is copied or waited for.
    QString refusal;
    const int fd = FileSystem::OpenOwnFile(dbCopy, FileSystem::OwnFileAccess::Read, &refusal);
    if (fd < 0) {
        BackupSet::Warn(refusal);
        return;
    }
    ::close(fd);

    WaitCursorScope wait;
    // Only a sound database of this program, holding every table and column a start needs, is
    // put in place of the one in use: anything else would be refused at the reopening. The clerk
    // is told what is wrong with the set.
    const QString wrong =
        DatabaseFile::Check(dbCopy, DatabaseFile::CheckLevel::Quick, DatabaseInstaller::RequiredSchema());
    if (!wrong.isEmpty()) {
        wait.End();
        BackupSet::Warn(BackupSet::Lines(
            BackupSet::Lines(QStringLiteral("バックアップデータが正しくないため、リストアできません。"), dbCopy),
            wrong));
        return;
    }

    // A safety set of the database in use, as an ordinary set of the settings file's backup
    // folder stamped now: without it nothing is replaced.
    const QString safetyFolder = GetBackupPath();
    const QString stamp = SystemClock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString safetyCopy = BuildPath(safetyFolder, BackupSet::FileName(stamp, QStringLiteral(".mdb")));
    if (QFileInfo::exists(safetyCopy)) {
        wait.End();
        BackupSet::Warn(QStringLiteral("既に同じファイルが存在しています。"));
        return;
    }
    BackupSet::CopyDatabase(dbFile, safetyCopy);
    const QString safetySettings = BuildPath(safetyFolder, BackupSet::FileName(stamp, QStringLiteral(".ini")));
    const QString safetyNote = BeforeRestoreNote(safetyFolder, stamp);
    BackupSet::CompleteSet(safetyCopy, safetySettings);
    WriteBeforeRestoreNote(safetyNote, dbCopy);

    const int timeout = clsDbManager::ConnectionTimeout();
    bool reopened = false;
    const bool restored = BackupSet::WithSessionClosed(
        this, [&] { DatabaseFile::RestoreInto(dbCopy, dbFile, timeout); },
        [&] { DatabaseFile::RestoreInto(safetyCopy, dbFile, timeout); }, &reopened);
    if (!restored && !reopened)
        return; // the safety set may be all that is left of the database: it stays
    if (!restored) {
        // Nothing was restored: the database in use is the one the safety set holds.
        for (const QString &file : {safetyNote, safetySettings, safetyCopy})
            FileSystem::RemoveFile(file, nullptr, kSetsMayGo);
        RefreshBackupList();
        return;
    }
    // A copy made by an older program gets this program's schema before anything uses it.
    UpgradeDatabaseSchema();
    // The safety set is listed at once, the restored set still chosen.
    const QString restoredName = QFileInfo(dbCopy).fileName();
    RefreshBackupList();
    for (int i = 0; i < lstBackupdata->count(); ++i) {
        if (lstBackupdata->item(i)->data(Qt::UserRole).toString() == restoredName)
            lstBackupdata->setCurrentRow(i);
    }
    wait.End();
    // The clerk learns where the database that was replaced has been kept.
    BackupSet::Inform(BackupSet::Lines(
        BackupSet::Lines(QStringLiteral("リストアしました。"), dbCopy),
        BackupSet::Lines(QStringLiteral("リストア前のデータベースは次のファイルに保存しました。"), safetyCopy)));
}
