// Drive, folder and file lists for choosing a folder. On Linux a "drive" is a mounted
// file system, named by its mount point. The folder list shows the open folder's chain
// from its drive's top and the open folder's subfolders (hidden ones on request); a double-click
// (or Enter) opens a folder. Highlighting a folder does not open it.
#pragma once

#include <QComboBox>
#include <QListWidget>

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);
    // The mount point shown.
    QString Drive() const;
    // Shows the drive that holds the path.
    void SetDrive(const QString &path);
    static QString DriveOf(const QString &path);
    void Refresh();

signals:
    // The user chose another drive.
    void DriveChosen(const QString &drive);
};

class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);
    // The open folder.
    QString Path() const { return m_path; }
    // Opens a folder ("~" stands for the home folder); false (nothing changes) when it does not
    // exist or cannot be read.
    bool SetPath(const QString &path);
    // Whether hidden folders (names starting with ".") are listed among the subfolders; the
    // folders on the way down to the open folder are always shown.
    void SetShowHidden(bool show);
    bool ShowHidden() const { return m_showHidden; }
    // The folder of an item (the highlighted one with -1).
    QString ItemPath(int index = -1) const;

signals:
    void PathChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Fill();
    QString m_path;
    bool m_showHidden = false;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);
    QString Path() const { return m_path; }
    void SetPath(const QString &path);
    // Wildcard patterns separated by ";" ("*.*" or "*" for every file).
    void SetPattern(const QString &pattern);

private:
    void Fill();
    QString m_path;
    QString m_pattern = QStringLiteral("*");
};
