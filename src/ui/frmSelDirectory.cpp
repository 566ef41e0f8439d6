/*
 * Lets the user open a folder through a drive list, a folder list or a typed path, and hands it
 * back on OK. The folder list holds the current folder: the drive list and the typed path both go
 * through its SetPath, and its PathChanged signal brings drive, files and path box into line.
 * m_path is the opener's value and changes inside the dialog only when OK succeeds. Load must run
 * before the window is shown, since the constructor opens no folder.
 */
#include "frmSelDirectory.h"

#include "core/ModalHost.h"
#include "core/basMain.h"
#include "platform/os/FileDialogs.h"
#include "platform/os/FileSystem.h"
#include "platform/widgets/FolderLists.h"
#include "platform/widgets/WidgetKit.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSelDirectory::frmSelDirectory(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelDirectory"));
    setWindowTitle(QStringLiteral("フォルダ指定"));
    setFont(WidgetKit::ScreenFont());

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->installEventFilter(this);
    drvSelect = new DriveList(this);
    drvSelect->setObjectName(QStringLiteral("drvSelect"));
    dirSelect = new DirList(this);
    dirSelect->setObjectName(QStringLiteral("dirSelect"));
    filView = new FileList(this);
    filView->setObjectName(QStringLiteral("filView"));
    // The files are there to be looked at; without focus the list also stays out of the keyboard's
    // way.
    filView->setFocusPolicy(Qt::NoFocus);
    chkHidden = new QCheckBox(QStringLiteral("隠しフォルダも表示(&H)"), this);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *pathRow = new QHBoxLayout;
    auto *pathCaption = new QLabel(QStringLiteral("場所(&L)："), this);
    pathCaption->setBuddy(txtPath);
    pathRow->addWidget(pathCaption);
    pathRow->addWidget(txtPath, 1);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("ドライブ："), this), 0, 0);
    grid->addWidget(drvSelect, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("フォルダ："), this), 2, 0);
    grid->addWidget(dirSelect, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("ファイル："), this), 2, 1);
    grid->addWidget(filView, 3, 1);
    grid->addWidget(chkHidden, 4, 0, Qt::AlignLeft);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(pathRow);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    resize(560, 400);
    setTabOrder(txtPath, drvSelect);
    setTabOrder(drvSelect, dirSelect);
    setTabOrder(dirSelect, chkHidden);
    setTabOrder(chkHidden, OKButton);
    setTabOrder(OKButton, CancelButton);

    connect(dirSelect, &DirList::PathChanged, this, &frmSelDirectory::OnPathChanged);
    connect(drvSelect, &DriveList::DriveChosen, this, &frmSelDirectory::OnDriveChosen);
    connect(chkHidden, &QCheckBox::toggled, dirSelect, &DirList::SetShowHidden);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // Text typed but not yet opened counts as the user's choice. When it cannot be opened, the
        // dialog stays up after the message.
        if (!OpenTypedPath())
            return;
        m_path = QDir::toNativeSeparators(dirSelect->Path());
        // Stored under the object name, the same key with which Load asks for the last folder.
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
    // Called directly so that drive, files and path box match the list even if SetPath signalled
    // no change.
    OnPathChanged(dirSelect->Path());
    m_loaded = true;
}

void frmSelDirectory::OnPathChanged(const QString &path)
{
    drvSelect->SetDrive(path);
    filView->SetPath(path);
    txtPath->setText(QDir::toNativeSeparators(path));
}

bool frmSelDirectory::OpenTypedPath()
{
    const QString typed = txtPath->text().trimmed();
    // Brings the typed text into the list's form before comparing: "/a/b/../c" becomes "/a/c". A
    // relative name is resolved against the program's current directory.
    const QString wanted = QDir::cleanPath(QFileInfo(FileSystem::ExpandHome(typed)).absoluteFilePath());
    // An empty box counts as no wish for another folder, so OK then takes the open one.
    if (typed.isEmpty() || wanted == dirSelect->Path())
        return true;
    if (dirSelect->SetPath(wanted))
        return true;
    MsgBox(QStringLiteral("フォルダ %1 を開けません。\n名前を確かめてください。").arg(typed), vbExclamation);
    // The rejected text stays in the box, selected, so that the user can correct or overtype it.
    txtPath->setFocus();
    txtPath->selectAll();
    return false;
}

bool frmSelDirectory::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a typed path opens that folder in the lists; on the open folder's own path it is
    // the OK of the picker.
    if (watched == txtPath && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With /a open and /b typed, the first Enter changes the path from /a to /b and is
            // swallowed here. A second Enter finds the path unchanged and passes on to the dialog,
            // whose default button is OK. A path that fails to open is swallowed too, or Enter
            // would press OK and bring the message up again.
            const QString before = dirSelect->Path();
            if (!OpenTypedPath() || dirSelect->Path() != before)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelDirectory::OnDriveChosen(const QString &drive)
{
    // Another drive opens at its top folder; one that cannot be read keeps the lists.
    if (!dirSelect->SetPath(drive))
        ShowError(QStringLiteral("ドライブ %1 を読み取れません。").arg(drive), objectName());
}
