#include "admin/frmZipUpdate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "masters/basZipCsv.h"
#include "masters/clsZipManager.h"
#include "platform/db/DatabaseTaskMark.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/DataSourceChooser.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString kSourceFile = QStringLiteral("ziplist.mdb");
const QString kBadMedium = QStringLiteral("郵便番号ファイルを正しくセットしてください。");

// The national list in the folder: KEN_ALL.CSV in any letter case (as an archive program may
// have unpacked it); the empty text when there is none. Whatever stands under the name counts
// (a folder, a named pipe), so that the reading refuses it by name rather than "not found".
QString FindPostalList(const QString &folder)
{
    const QStringList found = QDir(folder).entryList(
        {ZipCsv::FileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return found.isEmpty() ? QString() : BuildPath(folder, found.first());
}

} // namespace

frmZipUpdate::frmZipUpdate(QWidget *parent) : QDialog(parent)
{
    InitScreen(this, QStringLiteral("frmZipUpdate"), QStringLiteral("郵便番号簿改訂"));
    lblTitle = MakeTitleLabel(this, QStringLiteral("郵　便　番　号　簿　改　訂"));

    // Where the source file is.
    Source = new DataSourceChooser(this, QStringLiteral("fraData"));
    txtDir = Source->txtDir;
    cbShowFiler = Source->cbShowFiler;
    txtUrl = Source->txtUrl;

    // Progress of the last import.
    auto *fraStatus = new QGroupBox(QStringLiteral("取込状況"), this);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    prgZip = new QProgressBar(fraStatus);
    prgZip->setObjectName(QStringLiteral("prgZip"));
    prgZip->setRange(0, 1);
    prgZip->setValue(0);
    lblCount = new QLabel(QStringLiteral("0"), fraStatus);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblTotalCount = new QLabel(QStringLiteral("0"), fraStatus);
    lblTotalCount->setObjectName(QStringLiteral("lblTotalCount"));
    for (QLabel *l : {lblCount, lblTotalCount}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(WidgetKit::TwipsToPx(900));
    }
    auto *counts = new QHBoxLayout;
    counts->addStretch();
    counts->addWidget(new QLabel(QStringLiteral("取込件数："), fraStatus));
    counts->addWidget(lblCount);
    counts->addWidget(new QLabel(QStringLiteral("／"), fraStatus));
    counts->addWidget(lblTotalCount);
    auto *status = new QVBoxLayout(fraStatus);
    status->setContentsMargins(WidgetKit::TwipsToPx(240), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(240),
                               WidgetKit::TwipsToPx(180));
    status->setSpacing(WidgetKit::TwipsToPx(90));
    status->addWidget(prgZip);
    status->addLayout(counts);

    cbZipData = MakeButton(this, QStringLiteral("cbZipData"), QStringLiteral("郵便番号簿取込(&K)"));
    cbZipData->setMinimumWidth(WidgetKit::TwipsToPx(2100));
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180),
                             WidgetKit::TwipsToPx(180));
    root->setSpacing(WidgetKit::TwipsToPx(180));
    root->addWidget(lblTitle);
    root->addWidget(Source->Frame());
    root->addWidget(fraStatus);
    root->addLayout(MakeButtonRow({cbZipData, cbClose}));
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbZipData, &QPushButton::clicked, this, [this] { cbZipData_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmZipUpdate::~frmZipUpdate() = default;

void frmZipUpdate::SetDriveLookup(std::function<QString(int)> lookup) { Source->SetDriveLookup(std::move(lookup)); }

void frmZipUpdate::Load()
{
    WaitCursorScope wait;
    LoadFormPos(this);
    m_loaded = true;
    try {
        Source->Choose(DataSourceChooser::OptFolder);
        // The program folder's Ziplist folder; where there is none, the sample list that comes
        // with the program.
        Source->StartIn(AppInfo::Path() + QStringLiteral("/Ziplist/"), QStringLiteral("yubin"));
        Source->SetPickerPath(txtDir->Text());
    } catch (...) {
        ShowError();
    }
}

void frmZipUpdate::done(int result)
{
    if (m_loaded)
        SaveFormPos(this);
    QDialog::done(result);
}

void frmZipUpdate::cbZipData_Click()
{
    const QString folder =
        Source->Folder(QStringLiteral("郵便番号簿データベースが格納されているフォルダを指定してください。"));
    if (folder.isEmpty())
        return;

    // The source must be there and be a dictionary before the old one is touched.
    if (DataSourceChooser::IsUnreadablePlace(folder)) {
        ShowMsg(901, kBadMedium);
        return;
    }
    // The dictionary database of old, else the postal service's national list.
    const QString source = BuildPath(folder, kSourceFile);
    const QString list = FindPostalList(folder);
    // Only regular files are read: anything else under either name is named, and nothing waits.
    for (const QString &file : {source, list}) {
        if (const QString odd = file.isEmpty() ? QString() : FileSystem::LookBeforeOpen(file).Odd(); !odd.isEmpty()) {
            ShowMsg(901, odd);
            return;
        }
    }
    if (!QFileInfo::exists(source) && list.isEmpty()) {
        ShowMsg(901, QStringLiteral("指定されたフォルダに必要な郵便番号ファイルが存在しませんでした。\n") + source +
                         QStringLiteral("\n") + BuildPath(folder, ZipCsv::FileName()));
        return;
    }
    const bool fromList = !QFileInfo::exists(source);
    if (!fromList && !clsZipManager::IsZipSource(source)) {
        ShowMsg(901, kBadMedium);
        return;
    }

    Connection *conn = gDbManager->Connection();
    bool inTrans = false;
    // The import holds the database for its whole run: the other workstations' refused saves
    // name it meanwhile, and no message box is put up until it holds nothing.
    std::optional<HeldMessages> held;
    std::optional<DatabaseTaskMark> mark;
    WaitCursorScope wait;
    try {
        held.emplace();
        mark.emplace(conn->Handle(), QStringLiteral("郵便番号辞書取込"));
        conn->BeginTrans();
        inTrans = true;
        clsZipManager &zips = Shared<clsZipManager>();
        if (fromList) {
            // The national list takes a while: the bar follows the reading, in per mille.
            prgZip->setRange(0, 1000);
            prgZip->setValue(0);
            zips.ImportPostalList(list, [this](int permille) {
                if (permille == prgZip->value())
                    return;
                prgZip->setValue(permille);
                prgZip->repaint();
            });
        } else {
            prgZip->setRange(0, 1);
            zips.ImportCsv(source);
        }
        prgZip->setValue(prgZip->maximum());
        const QString count = QString::number(zips.GetCount());
        lblTotalCount->setText(count);
        lblCount->setText(count);
        repaint();
        conn->CommitTrans();
        inTrans = false;
        mark.reset();
        held.reset();
        ShowMsg(902, QStringLiteral("郵便番号辞書取込が完了しました。"));
    } catch (...) {
        // The old dictionary comes back before the error is shown; the bar says nothing was taken.
        if (inTrans)
            DataAccess::RollbackQuietly(conn);
        mark.reset();
        held.reset();
        prgZip->setValue(0);
        ShowError();
    }
}
