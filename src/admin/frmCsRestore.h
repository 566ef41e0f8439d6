// データリストア: lists the backup sets of a backup folder, newest first, and restores a set's
// database copy into the database file in use, or deletes a set. The settings file is never
// restored.
//
// A restore refuses a copy that is no sound database of this program, first writes a safety set
// of the database in use to the backup folder of the settings file, writes the copy into the
// database file through SQLite's online backup with the database closed, opens it again and
// runs the schema upgrade on it. When the restored database cannot be opened, the safety set is
// put back the same way; when even that cannot be opened, the error is shown, the screen closes
// and the program ends.
#pragma once

#include <QDialog>

class ImText;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmCsRestore : public QDialog {
    Q_OBJECT
public:
    explicit frmCsRestore(QWidget *parent = nullptr);
    ~frmCsRestore() override;

    // Shows the backup folder and its sets; a failure is reported and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // The 14-digit stamp of a backup set's database copy ("Kelmora" and a valid date and time
    // yyyymmddhhnnss as its name without the extension, the prefix in any letter case); "" for
    // any other name.
    static QString GetBackupStamp(const QString &fileName);
    // A stamp as the list shows it: 2024年05月01日　09時30分15秒.
    static QString StampText(const QString &stamp);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    // Index 3 "バックアップ先：", 2 the text beside the list (0 and 1 are none).
    QLabel *lblFixed[4] = {};
    ImText *txtDir = nullptr;
    QPushButton *cbShowFiler = nullptr;
    QListWidget *lstBackupdata = nullptr;
    QGroupBox *fraNoUsed = nullptr;
    // Index 0 "実行(&S)" restores the selected set, 1 "削除(&D)" deletes it.
    QPushButton *cmdSearch[2] = {};
    QPushButton *cmdClose = nullptr;

private:
    void BuildControls();
    void RefreshBackupList();
    void cbShowFiler_Click();
    void cmdSearch_Click(int index);
    void DeleteSet(const QString &folder, const QString &fileName);
    void RestoreSet(const QString &dbCopy);

    bool m_loaded = false;
};
