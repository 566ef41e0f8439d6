// システムプロパティ: the workshop's numbered options (table システム設定) and its company
// record (企業情報, row 番号 1), on three tabs: 自社情報, 初期値設定 and 書類印刷設定.
//
// The menu asks Loaded() and shows the dialog modally when it answers true. Both the company
// record and the settings are written together, in one transaction, by 反映; キャンセル reads
// them again; closing with unsaved edits asks whether to save.
//
// Every control is bound to its setting by the setting's No: a row the table does not hold
// leaves its control as designed and is never written, so one setting can never be shown or
// stored under another's number. Nos 13 and 14 are carried without being shown, No 20 (the
// price year) is shown read-only; all three are written back as they were read. Nos 6, 12, 16,
// 99 and every row not bound here are never written. A setting whose control the clerk left as it
// was shown is written back exactly as read (a rate "10.0", a NULL), whatever form the control
// would give it.
//
// The save stores over only what the dialog read: where the company row or a setting it writes
// was changed elsewhere since (another workstation, a price revision writing the price year), it
// is refused with message 901 naming what changed, and nothing is stored.
#pragma once

#include "core/clsReadStamp.h"
#include "masters/clsOffice.h"
#include "ui/basScreenKit.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>

class ImNumber;
class ImText;
class QAbstractButton;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TabStrip;
class clsCtlTracker;
class clsSysSetting;
class Connection;

class frmSystem : public QueryUnloadDialog {
    Q_OBJECT
public:
    explicit frmSystem(QWidget *parent = nullptr);
    ~frmSystem() override;

    // Runs the opening steps once; true when they all succeeded.
    bool Loaded();

    // The option-changed flag or any tracked box edited.
    bool IsEdited() const;

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    TabStrip *tabSystem = nullptr;
    QFrame *fraData[3] = {};

    // Company (tab 0).
    ImText *txtNo = nullptr;
    ImText *txtZip = nullptr;
    ImText *txtAddr1 = nullptr;
    ImText *txtAddr2 = nullptr;
    ImText *txtOffice = nullptr;
    ImText *txtUserNm = nullptr;
    ImText *txtTradeNm = nullptr;
    ImText *txtTradeNo = nullptr;
    ImText *txtTel = nullptr;
    ImText *txtFax = nullptr;
    ImText *txtEmail = nullptr;
    ImText *txtUrl = nullptr;
    ImText *txtBank = nullptr;
    ImText *txtChkAcnt = nullptr;
    ImText *txtAcntNo = nullptr;

    // Defaults (tab 1).
    QComboBox *cboYstartm = nullptr;
    ImNumber *numSupptax = nullptr;
    ImNumber *numTax = nullptr;
    QComboBox *cboPrcBaseNo = nullptr;
    ImText *txtPrcYear = nullptr;
    ImText *txtTmpSetPlnDate = nullptr;
    ImText *txtCmpltPlnDate = nullptr;
    ImText *txtDelvPlnDate = nullptr;
    ImText *txtAskPlnDate = nullptr;
    ImText *txtPayInPlnDate = nullptr;

    QPushButton *cmdExec = nullptr;
    QPushButton *cmdEsc = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool QueryUnload() override;
    void Form_Unload() override;

private:
    // One setting the dialog writes: how its stored value is shown and what is written back.
    // A setting is written only when its row was read, and, with a partner, only when the
    // partner's row was read too.
    struct Binding {
        int no = 0;
        int partner = 0;
        std::function<bool(const QString &)> load; // may be empty: carried only; false: not shown
        std::function<QString()> collect;          // empty: written back as read
        // What the control shows, to tell whether the clerk changed it (empty: collect). A control
        // showing nothing (no button of a group, an empty box) differs from every pick.
        std::function<QString()> shown;
        QString Shown() const { return shown ? shown() : collect(); }
    };

    void BuildControls();
    void BuildCompanyTab(QFrame *frame);
    void BuildDefaultsTab(QFrame *frame);
    void BindBoxSettings();
    void BuildPrintTab(QFrame *frame);
    // Adds an option group's row (caption and buttons) bound to setting no; answers the row.
    QHBoxLayout *AddOptionRow(QWidget *parent, QGridLayout *grid, const QString &caption, int no, const QString &name,
                              const QList<std::pair<int, QString>> &buttons);
    void Bind(int no, std::function<bool(const QString &)> load, std::function<QString()> collect, int partner = 0);

    // Reads the company record and the settings and shows them on controls set back to their
    // design state; false (after message 121) when either is missing.
    bool ShowStoredData(bool atOpening);
    void ResetToDesign();
    void SetOfficeData(const clsOffice &office);
    void SetSysSetData(const QList<clsSysSetting> &settings);
    clsOffice GetOfficeData() const;
    QList<clsSysSetting> GetSysSetData() const;
    QString UnshownSettingsText() const;
    void SetEdited(bool value);
    bool SaveSystemData();
    // Raises the refusal when the company row or one of the settings to write changed since read.
    void VerifyUnchangedSinceRead(Connection *conn, const QList<clsSysSetting> &settings) const;

    void tabSystem_Click();
    void txtZip_LostFocus();
    void cmdExec_Click();
    void cmdEsc_Click();

    bool m_loaded = false;
    bool m_loadTried = false;
    bool m_optionChanged = false;
    QString m_prevZip;
    clsOffice m_office;           // the company record as last read (or saved)
    QMap<int, QString> m_stored;  // the settings as last read, by No
    QMap<int, QString> m_items;   // their 設定項目 as read, naming them in a refusal
    QList<int> m_unshown;         // the Nos whose stored value no control could show
    QMap<int, QString> m_shownAs; // what each control showed right after the settings were shown
    clsReadStamp m_read;          // the company row ("") and the settings (by No) as read
    QVector<Binding> m_bindings;  // ordered by No
    QMap<QString, QList<QAbstractButton *>> m_options;
    QList<clsCtlTracker *> m_trackers;
};
