// データバックアップ: copies the database file and the settings file into a backup folder as one
// backup set stamped with the moment the screen was opened. The database is closed for the copy
// and opened again afterwards.
//
// The menu loads the screen, asks Loaded() and shows it modally when it answers true. A
// successful backup stores the folder used in the settings file and closes the screen; the
// screen stays open after a warning or a failure. When the database cannot be opened again, the
// error is shown, the screen closes and the program ends.
#pragma once

#include <QDialog>

class ImText;
class QGroupBox;
class QLabel;
class QPushButton;

class frmCsBackup : public QDialog {
    Q_OBJECT
public:
    explicit frmCsBackup(QWidget *parent = nullptr);
    ~frmCsBackup() override;

    // Shows the moment of opening and the backup folder; a failure is reported and leaves
    // Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    // Index 3 "バックアップ先：", 0 the moment of opening, 2 the text after it (1 is none).
    QLabel *lblFixed[4] = {};
    ImText *txtDir = nullptr;
    QPushButton *cbShowFiler = nullptr;
    QGroupBox *fraNoUsed = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void BuildControls();
    void cbShowFiler_Click();
    void cmdSearch_Click();
    // The backup itself, from the folder check on; raises what is not its own to report.
    void RunBackup();

    bool m_loaded = false;
};
