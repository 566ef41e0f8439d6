// What the five price-row editors share: the opening protocol, the common controls (ID, 無効,
// dates, editor, buttons), the frame of the layout, and loading, キャンセル, saving and the
// question on closing. Each editor adds its own fields through PriceRowEditorOf.
//
// The opener sets EditMode (0 add, 1 edit, 5 copy of the row as a new row) and ItemId (the
// row's ID; empty to add), asks Loaded() and shows the editor modally only when it is true.
// After it has closed, Updated() tells whether a row was written and ItemId() holds that row's
// ID (the new one after an add or a copy).
//
// A save in edit mode stores over only the row as the editor read it: a row changed elsewhere
// since is refused with message 901, one deleted since with 121, and nothing is stored.
#pragma once

#include "core/clsReadStamp.h"
#include "ui/basScreenKit.h"

#include <QList>
#include <QString>
#include <cstdint>

class ImDate;
class ImNumber;
class ImText;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

class PriceRowEditor : public QueryUnloadDialog {
    Q_OBJECT
public:
    // ---- the opener's protocol ----
    int16_t EditMode() const { return m_editMode; }
    void SetEditMode(int16_t value) { m_editMode = value; }
    QString ItemId() const { return m_itemId; }
    void SetItemId(const QString &value) { m_itemId = value; }
    // Loads the editor (once); false when it must not open.
    bool Loaded();
    bool Updated() const { return m_updated; }

    // Whether the controls differ from the values that were shown (the baseline).
    virtual bool IsChanged() const = 0;

    // ---- controls every editor has ----
    QLabel *Label_top = nullptr;
    QLabel *lblModeTitle = nullptr;
    ImText *txId = nullptr;
    QCheckBox *chkUseFlg = nullptr;
    ImDate *dtAddDate = nullptr;
    ImDate *dtUpdate = nullptr;
    QPushButton *cbExec = nullptr;
    QPushButton *cbEsc = nullptr;
    QPushButton *cbClose = nullptr;

protected:
    // What tells the editors apart: the window's name and caption, the heading, the subject of
    // its messages and the names of its two staff boxes (the number box shown or hidden).
    struct Setup {
        QString Name;
        QString Caption;
        QString Heading;
        QString Subject;
        QString StaffNoName;
        QString StaffNameName;
        bool StaffNoShown;
        QString Table; // the table of the rows, keyed by [ID]
    };
    PriceRowEditor(const Setup &setup, QWidget *parent);

    // The date and staff of a written row, as the save gives them to every row.
    struct Stamps {
        QString AddDate;
        QString UpdDate;
        QString UpdUserNo;
    };

    // ---- what each editor adds ----
    // Fills the key combos (no selection, empty text) and the coded lists (first entry).
    virtual void FillLists() = 0;
    // Reads the row of the ID; when found shows it (ShowRowCommon first) and takes the baseline.
    virtual bool ReadRow(int32_t id) = 0;
    // The form of an addition and its baseline.
    virtual void ShowEmptyRow() = 0;
    // Whether every key combo is empty.
    virtual bool KeysEmpty() const = 0;
    // Writes the row built from the controls under the ID (empty: a new row, whose ID it
    // takes); false when no row had the ID.
    virtual bool WriteRow(QString &id, const Stamps &stamps) = 0;

    // The ID box, the dates and the staff of a shown row (dates and staff in edit mode only).
    void ShowRowCommon(const QString &id, const QString &addDate, const QString &updDate, const QString &updUserNo);

    // ---- building the form, top to bottom ----
    // A field row: the caption and the controls side by side. Controls join the tab order in
    // the order they are added.
    void AddRow(const QString &caption, std::initializer_list<QWidget *> controls);
    void AddIdRow();
    void AddUseFlgRow();
    // The two price rows under their three age-band headings, the old prices in parentheses.
    void AddPriceBands(const QList<ImNumber *> &newPrices, const QList<ImNumber *> &oldPrices);
    // The dates, the staff and the buttons; the editor is then complete.
    void FinishLayout(int widthTwips);

    QComboBox *MakeKeyCombo(const QString &name, int maxBytes, int widthTwips);
    QComboBox *MakeCodedCombo(const QString &name, int widthTwips);
    ImText *MakeTextBox(const QString &name, int maxChars, int widthTwips);
    // A price box: whole yen from 0 to 9,999,999 with separators.
    ImNumber *MakePriceBox(const QString &name);

    void Track(QWidget *control) { m_tabOrder.append(control); }

    ImText *m_staffNo = nullptr;
    ImText *m_staffName = nullptr;

    bool QueryUnload() override;
    void Form_Unload() override;

private:
    void FillAndShow();
    // The statement reading the given columns of the row of ItemId.
    QString RowQuery(const QString &columns) const;
    // The required check and the save; true when the row was written.
    bool SaveRow();
    void cbExec_Click();
    void cbEsc_Click();

    Setup m_setup;
    QGridLayout *m_form = nullptr;
    int m_formRow = 0;
    QList<QWidget *> m_tabOrder;

    int16_t m_editMode = 0;
    QString m_itemId;
    bool m_loaded = false;
    bool m_updated = false;
    clsReadStamp m_read; // the edited row as read (edit mode only)
};
