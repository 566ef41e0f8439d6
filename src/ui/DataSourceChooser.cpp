/*
 * Offers four places for data files as radio buttons and turns the chosen one into a folder path.
 * A button's position in m_options is its index, which the Opt constants, Chosen() and the
 * OptionChosen signal share. Turning a button on enables the text box that belongs to it, then
 * emits the signal. StartIn() proposes a folder, PickFolder() lets the user browse for one, and
 * Folder() gives the result.
 */
#include "ui/DataSourceChooser.h"

#include "core/ModalHost.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileDialogs.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basScreenKit.h"
#include "ui/frmSelDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

DataSourceChooser::DataSourceChooser(QWidget *parent, const QString &frameName)
    : QObject(parent), m_driveByType(GetDriveByType)
{
    m_frame = new QGroupBox(QStringLiteral("データファイルの場所"), parent);
    m_frame->setObjectName(frameName);
    m_grid = new QGridLayout(m_frame);
    m_grid->setContentsMargins(WidgetKit::TwipsToPx(240), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(240),
                               WidgetKit::TwipsToPx(180));
    m_grid->setHorizontalSpacing(WidgetKit::TwipsToPx(120));
    m_grid->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    // Column 0 is only an indent: the boxes sit in column 1, below the caption of their button.
    m_grid->setColumnMinimumWidth(0, WidgetKit::TwipsToPx(240));
    m_grid->setColumnStretch(1, 1);

    txtDir = MakeImText(m_frame, QStringLiteral("txtDir"), 0, ImeMode::Off, 5400);
    cbShowFiler = WidgetKit::MakeBrowseButton(m_frame, 450);
    cbShowFiler->setFixedHeight(txtDir->sizeHint().height());
    txtUrl = MakeImText(m_frame, QStringLiteral("txtUrl"), 0, ImeMode::Off, 5400);

    // Box and browse button share one widget, so that AddOption can place them as a single row.
    auto *dirRow = new QWidget(m_frame);
    auto *dirLayout = new QHBoxLayout(dirRow);
    dirLayout->setContentsMargins(0, 0, 0, 0);
    dirLayout->setSpacing(WidgetKit::TwipsToPx(60));
    dirLayout->addWidget(txtDir, 1);
    dirLayout->addWidget(cbShowFiler);

    // The order of these calls fixes the indexes 0 to 3 and must agree with the Opt constants.
    AddOption(QStringLiteral("ﾌﾛｯﾋﾟｰﾃﾞｨｽｸ"));
    AddOption(QStringLiteral("CD-ROM"));
    AddOption(QStringLiteral("ﾊｰﾄﾞﾃﾞｨｽｸ（場所を指定）"), dirRow);
    AddOption(QStringLiteral("ｲﾝﾀｰﾈｯﾄ（Skarnet）"), txtUrl);
    // The online source was never put into service.
    m_options[OptInternet]->setEnabled(false);
    // No index matches -1, so both boxes start disabled. The browse button stays enabled, because
    // picking a folder also chooses the folder option.
    ApplyOption(-1);

    connect(cbShowFiler, &QPushButton::clicked, this, [this] { PickFolder(); });
}

QRadioButton *DataSourceChooser::AddOption(const QString &caption, QWidget *row)
{
    const int index = int(m_options.size());
    auto *b = new QRadioButton(caption, m_frame);
    b->setObjectName(QStringLiteral("opData"));
    b->setProperty("Index", index);
    m_options.append(b);
    // A change of choice toggles two buttons, one off and one on. Only the one going on is
    // handled, so listeners get one signal per change.
    connect(b, &QRadioButton::toggled, this, [this, index](bool on) {
        if (on) {
            ApplyOption(index);
            emit OptionChosen(index);
        }
    });
    // An empty QGridLayout already counts one row, so the buttons land on rows 1, 2, 3 and 5, with
    // the folder row on 4 and the address box on 6.
    const int line = m_grid->rowCount();
    m_grid->addWidget(b, line, 0, 1, 2);
    if (row)
        m_grid->addWidget(row, line + 1, 1);
    return b;
}

QList<QAbstractButton *> DataSourceChooser::Options() const { return {m_options.begin(), m_options.end()}; }

// An index outside the list gives a null pointer.
QRadioButton *DataSourceChooser::Option(int index) const { return m_options.value(index); }

int DataSourceChooser::Chosen() const { return GetOptIndex(Options(), -1); }

void DataSourceChooser::Choose(int index) { SetOptIndex(Options(), index); }

void DataSourceChooser::ApplyOption(int index)
{
    txtDir->setEnabled(index == OptFolder);
    txtUrl->setEnabled(index == OptInternet);
}

void DataSourceChooser::PickFolder()
{
    const QString current = QDir::currentPath();
    try {
        frmSelDirectory picker(m_frame->window());
        // The first browse starts from the text in the box, later ones from the folder the picker
        // last returned.
        picker.SetPath(m_pickerPath.isEmpty() ? txtDir->Text() : m_pickerPath);
        picker.Load();
        if (picker.Loaded()) {
            const bool chosen = ShowModal(&picker) == QDialog::Accepted;
            // OK gives the chosen folder; Cancel the folder the picker was opened on.
            m_pickerPath = picker.Path();
            // Only a confirmed folder is remembered for later sessions of StartIn(); a cancelled
            // one still goes into the box below.
            if (chosen)
                FileDialogs::RememberFolder(PickedKind(), m_pickerPath);
            txtDir->SetText(m_pickerPath);
        } else {
            picker.close();
        }
    } catch (...) {
        ShowError();
    }
    // The picker's drive and folder lists may have moved the current folder.
    QDir::setCurrent(current);
    // Runs after OK, Cancel and a failure alike. If the folder option is already on, no toggle
    // happens and OptionChosen isn't emitted again.
    Choose(OptFolder);
}

// An empty result means there is no folder to use. The message appears only for a blank folder
// box; with no choice made, or the internet option, the result is empty without one. Whether the
// folder exists isn't checked here.
QString DataSourceChooser::Folder(const QString &noFolderMessage) const
{
    switch (Chosen()) {
    case OptRemovable: return m_driveByType(DRIVE_REMOVABLE);
    case OptCdRom: return m_driveByType(DRIVE_CDROM);
    case OptFolder:
        if (Trim(txtDir->Text()).isEmpty()) {
            ShowMsg(902, noFolderMessage);
            return QString();
        }
        return FileSystem::ExpandHome(txtDir->Text());
    default: return QString();
    }
}

// The key contains the window's object name, so each screen remembers its own folder. That name
// must be set before StartIn() or PickFolder() runs.
QString DataSourceChooser::PickedKind() const { return m_frame->window()->objectName() + QStringLiteral(".txtDir"); }

QString DataSourceChooser::SampleFolder(const QString &name)
{
    return BuildPath(BuildPath(AppInfo::Path(), QStringLiteral("samples")), name);
}

// The first candidate that is an existing folder wins: the default, then the last one picked, then
// the sample. With a missing default and an existing last pick, the last pick is shown; if none
// exists, the default is shown anyway. The text goes in unexpanded, as Folder() expands it on
// reading.
void DataSourceChooser::StartIn(const QString &defaultFolder, const QString &sample)
{
    QString start = defaultFolder;
    for (const QString &folder : {defaultFolder, FileDialogs::LastFolder(PickedKind()), SampleFolder(sample)}) {
        if (!folder.isEmpty() && QFileInfo(FileSystem::ExpandHome(folder)).isDir()) {
            start = folder;
            break;
        }
    }
    txtDir->SetText(start);
}

// A path that doesn't exist gives false, so callers must test for that separately. An existing
// plain file gives true, as does a folder that can't be listed or entered.
bool DataSourceChooser::IsUnreadablePlace(const QString &folder)
{
    const QFileInfo place(folder);
    return place.exists() && !(place.isDir() && place.isReadable() && place.isExecutable());
}
