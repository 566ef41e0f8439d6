// The frame "データファイルの場所" of the import screens (the postal-code dictionary, the price
// revision): option buttons opData for the first removable drive, the first CD-ROM drive, a
// folder typed in txtDir or picked with cbShowFiler (frmSelDirectory), and the online source with
// its box txtUrl, which is shown but can never be chosen. A screen may add options of its own
// after these four, with rows of controls below them.
//
// Each option button's objectName is "opData" and its "Index" property its index.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class ImText;
class QAbstractButton;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

class DataSourceChooser : public QObject {
    Q_OBJECT
public:
    // The places of the four shared options.
    enum : int { OptRemovable = 0, OptCdRom = 1, OptFolder = 2, OptInternet = 3 };

    // Builds the frame (objectName frameName) with the four options into parent.
    DataSourceChooser(QWidget *parent, const QString &frameName);

    QGroupBox *Frame() const { return m_frame; }
    // Adds an option after the others (its index is the next one) on a row of its own, followed
    // by a row for the controls that belong to it (nullptr: none).
    QRadioButton *AddOption(const QString &caption, QWidget *row = nullptr);
    // Every option button, by index.
    QList<QAbstractButton *> Options() const;
    QRadioButton *Option(int index) const;
    int Chosen() const; // the index of the chosen option, -1 when none
    void Choose(int index);

    ImText *txtDir = nullptr;
    QPushButton *cbShowFiler = nullptr;
    ImText *txtUrl = nullptr;

    // The drive lookup of the drive options (GetDriveByType unless replaced).
    void SetDriveLookup(std::function<QString(int)> lookup) { m_driveByType = std::move(lookup); }
    // The folder picker starts from this folder (when empty: from the folder box's text).
    void SetPickerPath(const QString &path) { m_pickerPath = path; }
    // Fills the folder box with the first of these that is a folder: the screen's own default
    // (may be empty), the folder last picked on this screen, and the sample folder that comes
    // with the program (the program folder's samples/<sample>), so that a new installation
    // starts where its sample files are. When none is there, the default.
    void StartIn(const QString &defaultFolder, const QString &sample);
    // The program's sample folder of that name (samples/<name> in the program folder).
    static QString SampleFolder(const QString &name);

    // The folder of the chosen drive or folder option: the drive found (empty when there is
    // none) or the folder box's text ("~" for the home folder); for a blank folder box message
    // 902 with noFolderMessage and "". "" for every other option.
    QString Folder(const QString &noFolderMessage) const;
    // A place that is there but cannot be searched (a file, or a folder that cannot be read):
    // the medium is not set as it should be.
    static bool IsUnreadablePlace(const QString &folder);

signals:
    // An option was chosen (by the user or by the program).
    void OptionChosen(int index);

private:
    // 「. . .」: the folder picker opens on the last folder chosen; its folder goes into the
    // folder box (after Cancel: the folder it was opened on) and the folder option is chosen.
    // The current folder of the process stays where it was. A folder chosen with OK is
    // remembered for the screen.
    void PickFolder();
    // The name under which the screen's last picked folder is kept.
    QString PickedKind() const;
    void ApplyOption(int index);

    QGroupBox *m_frame = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<QRadioButton *> m_options;
    QString m_pickerPath;
    std::function<QString(int)> m_driveByType;
};
