// 郵便番号簿改訂: replaces the postal-code dictionary (table 郵便番号簿) by the table of the same
// name in a source database "ziplist.mdb" on a removable drive, a CD-ROM or in a folder. The
// copy runs in one transaction on the shared connection; the counts show the rows of the new
// dictionary. The online source is shown but can never be chosen.
//
// Use: Load, ask Loaded(), show the screen modally when true.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class ImText;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmZipUpdate : public QDialog {
    Q_OBJECT
public:
    // The places of opData.
    enum : int { OptRemovable = 0, OptCdRom = 1, OptFolder = 2, OptInternet = 3 };

    explicit frmZipUpdate(QWidget *parent = nullptr);
    ~frmZipUpdate() override;

    // Restores the position, chooses the folder option with the program folder's "Ziplist"
    // folder, and sets Loaded. An error after Loaded is set is reported; the screen is shown
    // all the same.
    void Load();
    bool Loaded() const { return m_loaded; }

    // The drive lookup of the drive options (GetDriveByType unless replaced).
    void SetDriveLookup(std::function<QString(int)> lookup) { m_driveByType = std::move(lookup); }

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    // The option array opData(0..3); each button's objectName is "opData", its "Index" property
    // its index.
    std::array<QRadioButton *, 4> opData{};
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
    void opData_Click(int index);
    void cbShowFiler_Click();
    void cbZipData_Click();
    // The folder the source file is looked for in ("" when there is none to look in).
    QString SourceFolder();
    QList<QAbstractButton *> OptionGroup() const;

    bool m_loaded = false;
    QString m_pickerPath;   // the folder picker's folder: its start, then the last one chosen
    std::function<QString(int)> m_driveByType;
};
