// The folder picker: drives, the folder list of the current drive and the files of the open
// folder, a box with the open folder's path that takes a typed path ("~" for the home folder),
// and a check box that lists hidden folders too. OK returns the folder open in the list (a path
// typed into the box is opened first); Cancel leaves Path as the opener set it.
// Calling order: set Path, Load, show modally when Loaded, read Path.
#pragma once

#include <QDialog>

class DriveList;
class DirList;
class FileList;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmSelDirectory : public QDialog {
    Q_OBJECT
public:
    explicit frmSelDirectory(QWidget *parent = nullptr);

    bool Loaded() const { return m_loaded; }
    QString Path() const { return m_path; }
    void SetPath(const QString &path) { m_path = path; }
    // Opens Path in the folder list (a folder that does not exist or cannot be read opens
    // the folder last chosen in the picker, else the user's home folder) and sets Loaded.
    void Load();

    QLineEdit *txtPath = nullptr;
    DriveList *drvSelect = nullptr;
    DirList *dirSelect = nullptr;
    FileList *filView = nullptr;
    QCheckBox *chkHidden = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnDriveChosen(const QString &drive);
    void OnPathChanged(const QString &path);
    // Opens the folder typed into txtPath when it is another than the open one. False (after a
    // message) when it names no folder that can be opened.
    bool OpenTypedPath();
    QString m_path;
    bool m_loaded = false;
};
