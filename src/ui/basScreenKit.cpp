/*
 * Builds the common parts of the screens (titles, labels, buttons, text combos, grids) and rules
 * how their dialogs close. The Make functions return widgets owned by the given parent, while the
 * returned rows are layouts the caller still has to place. In QueryUnloadDialog the ways out meet
 * in m_closing: reject and closeEvent first ask MayClose, CloseScreen does not ask, and whichever
 * comes first sets the flag and runs Form_Unload, so that the others neither ask nor unload again.
 */
#include "ui/basScreenKit.h"

#include "core/basMain.h"
#include "core/basMessage.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

namespace {

// A value's label: its layout reads the width it was given, never the width of the value it
// shows, so that what arrives in it moves nothing beside it.
class DisplayLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Both hints take their width from minimumWidth, which is 0 until someone sets it, so a
    // DisplayLabel needs a minimum width to keep its place in a layout.
    QSize sizeHint() const override { return {minimumWidth(), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }

protected:
    // A value longer than the label's fixed width is cut at its edge: the pointer resting on it
    // shows the whole value.
    bool event(QEvent *e) override
    {
        // A label with a tooltip of its own keeps the normal behaviour. Otherwise the text is
        // measured against the area inside the frame, and a value that just fits brings no tip.
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
            const auto *help = static_cast<QHelpEvent *>(e);
            if (fontMetrics().horizontalAdvance(text()) > contentsRect().width())
                QToolTip::showText(help->globalPos(), text(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QLabel::event(e);
    }
};

} // namespace

// The name also becomes the settings section of LoadFormPos and SaveFormPos, so this comes before
// them.
void InitScreen(QDialog *screen, const QString &name, const QString &caption)
{
    screen->setObjectName(name);
    screen->setWindowTitle(caption);
    screen->setFont(WidgetKit::ScreenFont());
    // Qt hides a visible window when its flags change, so this belongs before the screen is shown.
    screen->setWindowFlags((screen->windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                           ~Qt::WindowContextHelpButtonHint);
}

QLabel *MakeTitleLabel(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblTitle"));
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setMinimumHeight(WidgetKit::TwipsToPx(480));
    return l;
}

QLabel *MakeModeLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblModeTitle"));
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    // The reserved width holds the label's place in the title row while its text is still empty.
    l->setMinimumWidth(WidgetKit::TwipsToPx(1500));
    return l;
}

// Any mode other than 0, 1 and 2 gives no suffix, so SetModeCaption then shows the bare caption.
QString ModeSuffix(int editMode)
{
    switch (editMode) {
    case 0: return QStringLiteral("（追加）");
    case 1: return QStringLiteral("（編集）");
    case 2: return QStringLiteral("（削除）");
    default: return QString();
    }
}

QHBoxLayout *MakeTitleRow(QWidget *parent, const QString &text, QLabel *&title, QLabel *&modeTitle)
{
    title = MakeTitleLabel(parent, text);
    modeTitle = MakeModeLabel(parent);
    auto *row = new QHBoxLayout;
    row->addWidget(title, 1);
    row->addWidget(modeTitle);
    return row;
}

void SetModeCaption(QWidget *screen, const QString &caption, int editMode, QLabel *modeTitle)
{
    const QString suffix = ModeSuffix(editMode);
    screen->setWindowTitle(caption + suffix);
    if (modeTitle)
        modeTitle->setText(suffix);
}

// Mode 2 turns the screen into a confirmation of a deletion: the disabled frames still show their
// fields but take no input, and the delete button replaces the saving ones. The pointers are used
// unchecked, so none may be null.
void SetModeControls(int editMode, std::initializer_list<QWidget *> frames, std::initializer_list<QPushButton *> saving,
                     QPushButton *del, QPushButton *close)
{
    const bool editable = editMode != 2;
    for (QWidget *f : frames)
        f->setEnabled(editable);
    for (QPushButton *b : saving)
        b->setVisible(editable);
    del->setVisible(!editable);
    close->setVisible(true);
}

// The list is ordered by kind (texts, dates, combo boxes), not by place on the screen. Number
// boxes get no tracker here; a screen that has some calls AttachCtlImNumber itself.
void AttachEditTrackers(QWidget *form, QList<clsCtlTracker *> &trackers)
{
    AttachCtlImText(form, trackers);
    AttachCtlImDate(form, trackers);
    AttachCtlComboBox(form, trackers);
}

QHBoxLayout *MakeButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

void RunWithWaitCursor(const std::function<void()> &action)
{
    try {
        // Declared inside the try, so an exception takes the hourglass away before ShowError puts
        // up its message. The error ends there: the caller does not learn that the action failed.
        WaitCursorScope wait;
        action();
    } catch (...) {
        ShowError();
    }
}

QLabel *MakeCaption(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *MakeDisplayLabel(QWidget *parent, const QString &name, int widthTwips, Qt::Alignment align)
{
    auto *l = new DisplayLabel(parent);
    l->setObjectName(name);
    // A stored value shows as it is stored: a name or a memo with "<b>" in it is never markup.
    l->setTextFormat(Qt::PlainText);
    l->setFrameShape(QFrame::Panel);
    // Sunken with a frame is what ClearControls looks for when it empties display labels; the
    // raised title label keeps its text.
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(align | Qt::AlignVCenter);
    // This is the width DisplayLabel reports to the layout.
    l->setMinimumWidth(WidgetKit::TwipsToPx(widthTwips));
    l->setMinimumHeight(WidgetKit::TwipsToPx(300));
    return l;
}

ImText *MakeImText(QWidget *parent, const QString &name, int maxChars, ImeMode ime, int widthTwips)
{
    auto *t = new ImText(parent);
    t->setObjectName(name);
    t->SetMaxLength(maxChars);
    t->SetImeMode(ime);
    if (widthTwips > 0)
        t->setFixedWidth(WidgetKit::TwipsToPx(widthTwips));
    return t;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, Enter would otherwise press an auto-default button while the user is still in a
    // field.
    b->setAutoDefault(false);
    b->setMinimumSize(WidgetKit::TwipsToPx(1335), WidgetKit::TwipsToPx(420));
    return b;
}

QComboBox *MakeTextCombo(QWidget *parent, const QString &name, int maxBytes)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Typed text is not added to the list on Enter, and without a completer it is not completed
    // from the list either.
    c->setInsertPolicy(QComboBox::NoInsert);
    auto *edit = new ImText(c);
    edit->setProperty("Tag", QStringLiteral("Attached")); // the combo's own tracker counts
    c->setLineEdit(edit);
    c->setCompleter(nullptr);
    // Has to follow setLineEdit: the limit is only set on an ImText, and the combo's original edit
    // would be passed over silently.
    SetComboMaxBytes(c, maxBytes);
    return c;
}

void SetComboMaxBytes(QComboBox *combo, int maxBytes)
{
    if (auto *edit = qobject_cast<ImText *>(combo ? combo->lineEdit() : nullptr)) {
        // A combo's list and the program's look-ups may hold longer texts: those stay whole.
        edit->SetLimitsForTypingOnly(true);
        edit->SetMaxLengthBytes(maxBytes);
    }
}

// The headers include the one above the row numbers in column 0. With dataRows 5 the grid has 6
// rows: row 0 holds the headings, and rows 1 to 5 show "1" to "5". A column without an entry in
// widthsTwips gets width 0.
FlexGrid *MakeEditGrid(QWidget *parent, const QString &name, int dataRows, const QStringList &headers,
                       const QList<int> &widthsTwips)
{
    auto *g = new FlexGrid(parent);
    g->setObjectName(name);
    g->SetCols(headers.size());
    g->SetRows(dataRows + 1);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowHeightTwips(285);
    for (int c = 0; c < headers.size(); ++c) {
        g->SetTextMatrix(0, c, headers[c]);
        g->SetColWidth(c, widthsTwips.value(c));
    }
    for (int r = 1; r <= dataRows; ++r)
        g->SetTextMatrix(r, 0, QString::number(r));
    g->SetEditable(true);
    return g;
}

// Colours the cells of the rows present at the call, so the grid's size must be set first.
void ShadeGridColumns(FlexGrid *grid, const QList<int> &cols)
{
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        for (int c : cols)
            grid->SetCellBackColor(r, c, kShadedCellColor);
}

void EntryTakingDialog::reject()
{
    // The window's close box comes here too (QDialog::closeEvent), and stays open when refused.
    if (TakeFocusedEntry(this))
        QDialog::reject();
}

void QueryUnloadDialog::CloseScreen(int result)
{
    if (!m_closing) {
        // Set before Form_Unload, so a reject or close event arriving during the unload does not
        // start it again.
        m_closing = true;
        Form_Unload();
    }
    done(result);
}

// Answers whether the screen may close: after Yes only if save succeeds, after No at once, and on
// any other answer not at all.
bool QueryUnloadDialog::AskToSave(const QString &subject, const std::function<bool()> &save)
{
    // Without this the question could lead to saving an entry that was not completely read; a
    // refusal skips the question.
    if (!ReadEntriesWhole(this))
        return false;
    switch (ShowMsg(201, subject)) {
    case vbYes: try { return save();
        } catch (...) {
            // A save that throws counts as failed, so the screen stays open with its data.
            ShowError();
            return false;
        }
    case vbNo: return true;
    default: return false;
    }
}

// The order matters: the entry in the focused control is taken first, so QueryUnload judges the
// current values, and a refused entry brings no question.
bool QueryUnloadDialog::MayClose() { return TakeFocusedEntry(this) && QueryUnload(); }

void QueryUnloadDialog::reject()
{
    if (!m_closing) {
        if (!MayClose())
            return;
        m_closing = true;
        Form_Unload();
    }
    QDialog::reject();
}

void QueryUnloadDialog::closeEvent(QCloseEvent *e)
{
    if (!m_closing) {
        if (!MayClose()) {
            e->ignore();
            return;
        }
        m_closing = true;
        Form_Unload();
    }
    // QDialog::closeEvent calls reject() on a visible dialog; with m_closing already set, that
    // call goes straight to QDialog::reject instead of asking a second time.
    QDialog::closeEvent(e);
}
