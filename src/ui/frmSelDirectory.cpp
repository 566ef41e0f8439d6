#include "frmSelDirectory.h"

#include "core/basMain.h"
#include "platform/os/FileDialogs.h"
#include "platform/widgets/FolderLists.h"
#include "platform/widgets/WidgetKit.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSelDirectory::frmSelDirectory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelDirectory"));
    setWindowTitle(QStringLiteral("フォルダ指定"));
    setFont(WidgetKit::ScreenFont());

    drvSelect = new DriveList(this);
    drvSelect->setObjectName(QStringLiteral("drvSelect"));
    dirSelect = new DirList(this);
    dirSelect->setObjectName(QStringLiteral("dirSelect"));
    filView = new FileList(this);
    filView->setObjectName(QStringLiteral("filView"));
    filView->setFocusPolicy(Qt::NoFocus);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("ドライブ："), this), 0, 0);
    grid->addWidget(drvSelect, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("フォルダ："), this), 2, 0);
    grid->addWidget(dirSelect, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("ファイル："), this), 2, 1);
    grid->addWidget(filView, 3, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    resize(520, 360);

    connect(dirSelect, &DirList::PathChanged, filView, &FileList::SetPath);
    connect(drvSelect, &DriveList::DriveChosen, this, &frmSelDirectory::OnDriveChosen);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        m_path = QDir::toNativeSeparators(dirSelect->Path());
        FileDialogs::RememberFolder(objectName(), dirSelect->Path());
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSelDirectory::Load()
{
    // A starting folder that is missing or unreadable opens the folder last chosen here, else
    // the user's home folder.
    if (!dirSelect->SetPath(m_path) && !dirSelect->SetPath(FileDialogs::StartFolder(objectName())))
        dirSelect->SetPath(QDir::homePath());
    drvSelect->SetDrive(dirSelect->Path());
    filView->SetPath(dirSelect->Path());
    m_loaded = true;
}

void frmSelDirectory::OnDriveChosen(const QString &drive)
{
    // Another drive opens at its top folder; one that cannot be read keeps the lists.
    if (!dirSelect->SetPath(drive))
        ShowError(QStringLiteral("ドライブ %1 を読み取れません。").arg(drive), objectName());
}
