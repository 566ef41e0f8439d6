// Building blocks of the data-entry screens: the title and mode labels, captions, sunken
// display labels, the standard buttons, an editable combo box with a length limit, and a
// dialog base that asks before it closes.
#pragma once

#include "platform/widgets/ImeHints.h"
#include "platform/widgets/WidgetKit.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <initializer_list>

class FlexGrid;
class ImText;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class clsCtlTracker;

// A fixed-size modal screen: its name (the settings-file section of its position), caption and
// the screen font.
void InitScreen(QDialog *screen, const QString &name, const QString &caption);
// The screen's big title ("lblTitle") and the mode text beside it ("lblModeTitle").
QLabel *MakeTitleLabel(QWidget *parent, const QString &text);
QLabel *MakeModeLabel(QWidget *parent);
// "（追加）", "（編集）" or "（削除）" for the edit modes 0, 1 and 2; "" for others.
QString ModeSuffix(int editMode);
// The title row: the big title and, beside it, the mode text (both returned).
QHBoxLayout *MakeTitleRow(QWidget *parent, const QString &text, QLabel *&title, QLabel *&modeTitle);
// The caption of an editor for its mode: the base caption and the mode text, which the mode
// label shows as well.
void SetModeCaption(QWidget *screen, const QString &caption, int editMode, QLabel *modeTitle);
// The controls of an editor by mode: the data frames are enabled and the saving buttons shown
// unless the mode is 2 (delete), which shows only the delete and close buttons.
void SetModeControls(int editMode, std::initializer_list<QWidget *> frames, std::initializer_list<QPushButton *> saving,
                     QPushButton *del, QPushButton *close);
// Change trackers on every text, date and combo box of the screen.
void AttachEditTrackers(QWidget *form, QList<clsCtlTracker *> &trackers);
// A row of buttons pushed to the right.
QHBoxLayout *MakeButtonRow(std::initializer_list<QPushButton *> buttons);
// Runs a user action with the hourglass; an error is reported (ShowError) with the normal
// pointer back.
void RunWithWaitCursor(const std::function<void()> &action);
// A field caption, right-aligned.
QLabel *MakeCaption(QWidget *parent, const QString &text);
// A sunken, framed label that shows a value (ClearControls empties it). It is as wide as its
// width, or as its layout gives it, whatever value it shows: a long value is cut at its edge
// rather than pushing the screen's columns aside. It shows a value as stored, never as markup.
QLabel *MakeDisplayLabel(QWidget *parent, const QString &name, int widthTwips, Qt::Alignment align = Qt::AlignLeft);
// A text box with a length limit in characters (0: none), an input-method mode and, when
// given, a fixed width.
ImText *MakeImText(QWidget *parent, const QString &name, int maxChars, ImeMode ime, int widthTwips = 0);
// A push button of the standard size that is never a default button.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption);
// An editable combo box whose text is limited to a number of bytes as counted in Shift JIS
// (0: no limit). Its line edit is an ImText that carries no change tracker of its own.
QComboBox *MakeTextCombo(QWidget *parent, const QString &name, int maxBytes);
// Sets the byte limit of what the user types into a combo made by MakeTextCombo; a text the
// program sets (from the list or a look-up) stays whole.
void SetComboMaxBytes(QComboBox *combo, int maxBytes);
// A member of a control array: the array's name as objectName and its index as property "Index".
template <class W>
W *MakeIndexed(W *w, const QString &name, int index)
{
    w->setObjectName(name);
    w->setProperty("Index", index);
    return w;
}
// An editable grid of an editor: one caption row, the row numbers 1 to dataRows in column 0,
// the captions and widths (twips) of the columns, rows 285 twips high.
FlexGrid *MakeEditGrid(QWidget *parent, const QString &name, int dataRows, const QStringList &headers,
                       const QList<int> &widthsTwips);
// The light grey (&HE0E0E0) of the grid columns that stand apart from what the user types.
inline const QColor kShadedCellColor{0xE0, 0xE0, 0xE0};
// Gives the columns of every data row that grey.
void ShadeGridColumns(FlexGrid *grid, const QList<int> &cols);

// A screen that stores nothing (a search, a list, a print by conditions) whose closing (閉じる,
// Esc, the window's close box, Alt+F4) takes in the entry being typed first (TakeFocusedEntry),
// as every screen does: one refused keeps it open with the clerk in the box.
class EntryTakingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void reject() override;
};

// A modal screen that asks QueryUnload before any closing (閉じる, Esc, the window's close
// box, Alt+F4) and runs Form_Unload once when it closes. The entry being typed is taken in first
// (TakeFocusedEntry): one refused keeps the screen open with the clerk in the box, and no question
// comes. CloseScreen closes it after a finished action without asking.
class QueryUnloadDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // False keeps the screen open.
    virtual bool QueryUnload() = 0;
    virtual void Form_Unload() = 0;
    void CloseScreen(int result = QDialog::Accepted);
    // Message 201 for the subject: Yes closes when save succeeds, No closes, Cancel stays. An
    // error of the save is reported and keeps the screen open. The question comes only when every
    // box of the screen reads whole (ReadEntriesWhole); one that does not is refused naming
    // itself, the clerk in it, and the screen stays.
    bool AskToSave(const QString &subject, const std::function<bool()> &save);

    void reject() override;
    void closeEvent(QCloseEvent *e) override;

private:
    // The entry being typed taken in, then QueryUnload: false keeps the screen open.
    bool MayClose();

    bool m_closing = false;
};
