// 郵便番号簿改訂: replaces the postal-code dictionary (table 郵便番号簿) by the table of the same
// name in a source database "ziplist.mdb" on a removable drive, a CD-ROM or in a folder, or, when
// the place has no such file, by the postal service's national list KEN_ALL.CSV there. The
// copy runs in one transaction on the shared connection; the counts show the rows of the new
// dictionary. The online source is shown but can never be chosen.
//
// Use: Load, ask Loaded(), show the screen modally when true.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class DataSourceChooser;
class ImText;
class QLabel;
class QProgressBar;
class QPushButton;

class frmZipUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmZipUpdate(QWidget *parent = nullptr);
    ~frmZipUpdate() override;

    // Restores the position, chooses the folder option with the program folder's "Ziplist"
    // folder, and sets Loaded. An error after Loaded is set is reported; the screen is shown
    // all the same.
    void Load();
    bool Loaded() const { return m_loaded; }

    // The drive lookup of the drive options (GetDriveByType unless replaced).
    void SetDriveLookup(std::function<QString(int)> lookup);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    // The source options opData(0..3) with txtDir, cbShowFiler and txtUrl.
    DataSourceChooser *Source = nullptr;
    ImText *txtDir = nullptr;
    QPushButton *cbShowFiler = nullptr;
    ImText *txtUrl = nullptr;
    QPushButton *cbZipData = nullptr;
    QProgressBar *prgZip = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblTotalCount = nullptr;
    QPushButton *cbClose = nullptr;

protected:
    void done(int result) override;

private:
    void cbZipData_Click();

    bool m_loaded = false;
};
