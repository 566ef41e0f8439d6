#include "admin/frmZipUpdate.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "masters/clsZipManager.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"
#include "ui/frmSelDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WidgetKit::TwipsToPx;

namespace {

const QString kSourceFile = QStringLiteral("ziplist.mdb");
const QString kBadMedium = QStringLiteral("郵便番号ファイルを正しくセットしてください。");

} // namespace

frmZipUpdate::frmZipUpdate(QWidget *parent) : QDialog(parent), m_driveByType(GetDriveByType)
{
    InitScreen(this, QStringLiteral("frmZipUpdate"), QStringLiteral("郵便番号簿改訂"));
    lblTitle = MakeTitleLabel(this, QStringLiteral("郵　便　番　号　簿　改　訂"));

    // Where the source file is.
    auto *fraData = new QGroupBox(QStringLiteral("データファイルの場所"), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    const char16_t *const captions[4] = {u"ﾌﾛｯﾋﾟｰﾃﾞｨｽｸ", u"CD-ROM", u"ﾊｰﾄﾞﾃﾞｨｽｸ（場所を指定）",
                                         u"ｲﾝﾀｰﾈｯﾄ（Skarnet）"};
    for (int i = 0; i < 4; ++i) {
        opData[i] = new QRadioButton(QString::fromUtf16(captions[i]), fraData);
        opData[i]->setObjectName(QStringLiteral("opData"));
        opData[i]->setProperty("Index", i);
        connect(opData[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                opData_Click(i);
        });
    }
    // The online source was never put into service.
    opData[OptInternet]->setEnabled(false);
    txtDir = MakeImText(fraData, QStringLiteral("txtDir"), 0, ImeMode::Off, 5400);
    cbShowFiler = new QPushButton(QStringLiteral(". . ."), fraData);
    cbShowFiler->setObjectName(QStringLiteral("cbShowFiler"));
    cbShowFiler->setAutoDefault(false);
    cbShowFiler->setFixedSize(TwipsToPx(450), txtDir->sizeHint().height());
    txtUrl = MakeImText(fraData, QStringLiteral("txtUrl"), 0, ImeMode::Off, 5400);
    txtUrl->setEnabled(false);

    auto *places = new QGridLayout(fraData);
    places->setContentsMargins(TwipsToPx(240), TwipsToPx(150), TwipsToPx(240), TwipsToPx(180));
    places->setHorizontalSpacing(TwipsToPx(120));
    places->setVerticalSpacing(TwipsToPx(90));
    places->addWidget(opData[OptRemovable], 0, 0, 1, 3);
    places->addWidget(opData[OptCdRom], 1, 0, 1, 3);
    places->addWidget(opData[OptFolder], 2, 0, 1, 3);
    auto *dirRow = new QHBoxLayout;
    dirRow->setSpacing(TwipsToPx(60));
    dirRow->addWidget(txtDir, 1);
    dirRow->addWidget(cbShowFiler);
    places->addLayout(dirRow, 3, 1);
    places->addWidget(opData[OptInternet], 4, 0, 1, 3);
    places->addWidget(txtUrl, 5, 1);
    places->setColumnMinimumWidth(0, TwipsToPx(240));
    places->setColumnStretch(1, 1);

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
        l->setMinimumWidth(TwipsToPx(900));
    }
    auto *counts = new QHBoxLayout;
    counts->addStretch();
    counts->addWidget(new QLabel(QStringLiteral("取込件数："), fraStatus));
    counts->addWidget(lblCount);
    counts->addWidget(new QLabel(QStringLiteral("／"), fraStatus));
    counts->addWidget(lblTotalCount);
    auto *status = new QVBoxLayout(fraStatus);
    status->setContentsMargins(TwipsToPx(240), TwipsToPx(150), TwipsToPx(240), TwipsToPx(180));
    status->setSpacing(TwipsToPx(90));
    status->addWidget(prgZip);
    status->addLayout(counts);

    cbZipData = MakeButton(this, QStringLiteral("cbZipData"), QStringLiteral("郵便番号簿取込(&K)"));
    cbZipData->setMinimumWidth(TwipsToPx(2100));
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(TwipsToPx(180), TwipsToPx(180), TwipsToPx(180), TwipsToPx(180));
    root->setSpacing(TwipsToPx(180));
    root->addWidget(lblTitle);
    root->addWidget(fraData);
    root->addWidget(fraStatus);
    root->addLayout(MakeButtonRow({cbZipData, cbClose}));
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbShowFiler, &QPushButton::clicked, this, [this] { cbShowFiler_Click(); });
    connect(cbZipData, &QPushButton::clicked, this, [this] { cbZipData_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmZipUpdate::~frmZipUpdate() = default;

QList<QAbstractButton *> frmZipUpdate::OptionGroup() const
{
    return {opData.begin(), opData.end()};
}

void frmZipUpdate::Load()
{
    SetWaitCursor(true);
    LoadFormPos(this);
    m_loaded = true;
    try {
        SetOptIndex(OptionGroup(), OptFolder);
        txtDir->setEnabled(true);
        txtDir->SetText(AppInfo::Path() + QStringLiteral("/Ziplist/"));
        m_pickerPath = txtDir->Text();
    } catch (...) {
        ShowError();
    }
    SetWaitCursor(false);
}

void frmZipUpdate::done(int result)
{
    if (m_loaded)
        SaveFormPos(this);
    QDialog::done(result);
}

void frmZipUpdate::opData_Click(int index)
{
    txtDir->setEnabled(index == OptFolder);
    txtUrl->setEnabled(index == OptInternet);
}

void frmZipUpdate::cbShowFiler_Click()
{
    const QString current = QDir::currentPath();
    try {
        frmSelDirectory picker(this);
        picker.SetPath(m_pickerPath);
        picker.Load();
        if (picker.Loaded()) {
            ShowModal(&picker);
            // OK gives the chosen folder; Cancel the folder the picker held before.
            m_pickerPath = picker.Path();
            txtDir->SetText(m_pickerPath);
        } else {
            picker.close();
        }
    } catch (...) {
        ShowError();
    }
    // The picker's drive and folder lists may have moved the current folder.
    QDir::setCurrent(current);
    SetOptIndex(OptionGroup(), OptFolder);
}

QString frmZipUpdate::SourceFolder()
{
    switch (GetOptIndex(OptionGroup(), -1)) {
    case OptRemovable:
        return m_driveByType(DRIVE_REMOVABLE);
    case OptCdRom:
        return m_driveByType(DRIVE_CDROM);
    case OptFolder:
        if (Trim(txtDir->Text()).isEmpty()) {
            ShowMsg(902, QStringLiteral("郵便番号簿データベースが格納されているフォルダを指定してください。"));
            return QString();
        }
        return txtDir->Text();
    default:
        return QString();
    }
}

void frmZipUpdate::cbZipData_Click()
{
    const QString folder = SourceFolder();
    if (folder.isEmpty())
        return;

    // The source must be there and be a dictionary before the old one is touched.
    const QFileInfo place(folder);
    if (place.exists() && !(place.isDir() && place.isReadable() && place.isExecutable())) {
        ShowMsg(901, kBadMedium);
        return;
    }
    const QString source = BuildPath(folder, kSourceFile);
    if (!QFileInfo::exists(source)) {
        ShowMsg(901, QStringLiteral("指定されたフォルダに必要な郵便番号ファイルが存在しませんでした。"));
        return;
    }
    if (!clsZipManager::IsZipSource(source)) {
        ShowMsg(901, kBadMedium);
        return;
    }

    Connection *conn = gDbManager->Connection();
    bool inTrans = false;
    try {
        SetWaitCursor(true);
        conn->BeginTrans();
        inTrans = true;
        clsZipManager &zips = Shared<clsZipManager>();
        zips.ImportCsv(source);
        prgZip->setValue(1);
        const QString count = QString::number(zips.GetCount());
        lblTotalCount->setText(count);
        lblCount->setText(count);
        repaint();
        conn->CommitTrans();
        inTrans = false;
        ShowMsg(902, QStringLiteral("郵便番号辞書取込が完了しました。"));
        SetWaitCursor(false);
    } catch (...) {
        // The old dictionary comes back before the error is shown.
        if (inTrans)
            DataAccess::RollbackQuietly(conn);
        ShowError();
        SetWaitCursor(false);
    }
}
