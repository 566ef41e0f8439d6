// The folder picker: drives, the folder list of the current drive and the files of the open
// folder. OK returns the folder open in the list; Cancel leaves Path as the opener set it.
// Calling order: set Path, Load, show modally when Loaded, read Path.
#pragma once

#include <QDialog>

class DriveList;
class DirList;
class FileList;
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

    DriveList *drvSelect = nullptr;
    DirList *dirSelect = nullptr;
    FileList *filView = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

private:
    void OnDriveChosen(const QString &drive);
    QString m_path;
    bool m_loaded = false;
};
