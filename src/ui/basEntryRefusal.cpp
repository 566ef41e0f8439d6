#include "ui/basEntryRefusal.h"

#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/EntryRefusals.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TypedNumber.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basFocusEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QRegularExpression>
#include <cmath>
#include <functional>

namespace {

constexpr const char *kCaption = "EntryCaption";
constexpr const char *kComboMin = "EntryComboMin";
constexpr const char *kComboMax = "EntryComboMax";
constexpr const char *kComboDecimals = "EntryComboDecimals";
constexpr const char *kEntered = "EntryTextWhenEntered";
constexpr const char *kAsRead = "EntryNumberAsRead";     // the number the record was read with (ShowNumberAsRead)
constexpr const char *kColumnChars = "EntryColumnChars"; // the characters the combo's column stores
constexpr const char *kTextAsRead = "EntryTextAsRead";   // the text the record was read with (KeepTextAsRead)
constexpr const char *kDropping = "EntryDroppedOnto";    // a text being dropped while the clerk is elsewhere

QString RangeEnd(double v, int decimals)
{
    if (v == std::floor(v) || decimals <= 0)
        return Format(v, QStringLiteral("#,##0"));
    return Format(v, QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0')));
}

// The box (or the grid of the cell) whose entry was refused as the clerk left it for a command
// (反映 and the like), until the focus is back in it: the command that click started does not run.
QPointer<QWidget> g_refusedOnLeaving;

// Set while a command reads every box of its window (ReadEntriesWhole): a box refused there gets
// the focus from the reading itself, its tab brought to the front.
bool g_readingForCommand = false;

// What follows a refusal, the same in every screen and for a box and a cell alike: the box (the
// cell) keeps the focus. Refused within the box (Enter, a save by its key), the focus stays
// (stay); refused as the clerk left it for a button, the click is lost (TakeFocusedEntry refuses
// the command it starts) and the focus comes back (back). Refused on Tab or on a click into
// another field, the focus goes on.
void KeepFocusAfterRefusal(QWidget *box, const std::function<void()> &stay, std::function<void()> back)
{
    if (g_readingForCommand)
        return;
    // The window's own focus: while the message box was up the window was not the active one, and
    // under a window manager it is made active again only later.
    QWidget *focus = box->window()->focusWidget();
    if (focus == box || box->isAncestorOf(focus)) {
        stay();
        return;
    }
    if (!qobject_cast<QAbstractButton *>(focus))
        return;
    g_refusedOnLeaving = box;
    QPointer<QWidget> left(box);
    QTimer::singleShot(0, box, [left, back = std::move(back)] {
        if (g_refusedOnLeaving == left)
            g_refusedOnLeaving = nullptr;
        if (left && left->isVisible() && left->isEnabled())
            back();
    });
}

void KeepFocusAfterRefusal(QWidget *box)
{
    KeepFocusAfterRefusal(
        box, [box] { EnterMovesOn::StayInBox(box); }, [box] { box->setFocus(Qt::OtherFocusReason); });
}

// The cell refused last, and how many cells have refused so far (TakeFocusedEntry tells by it
// whether the edit it ended was refused).
struct RefusedCell {
    QPointer<FlexGrid> grid;
    int row = -1;
    int col = -1;
};
RefusedCell g_refusedCell;
int g_cellRefusals = 0;

// The grid takes the focus back with the refused cell current and its editor open again.
void BackToCell(FlexGrid *grid, int row, int col)
{
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetCurrentCell(row, col);
    grid->EditCell(row, col);
}

void ShowRefused(QWidget *box, const QString &range, const QString &kind)
{
    ShowMsg(101, QStringLiteral("「%1」に%2の%3").arg(EntryCaption(box), range, kind));
    KeepFocusAfterRefusal(box);
}

// Enter in a number combo takes its entry in before Enter moves on, so that a refusal keeps the
// focus in it as in a number box.
class ComboEnterTakesEntry : public QObject {
public:
    ComboEnterTakesEntry(QComboBox *combo, bool (*take)(QComboBox *)) : QObject(combo), m_combo(combo), m_take(take) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_combo->view()->isVisible())
                m_take(m_combo);
        }
        return false;
    }

private:
    QComboBox *m_combo;
    bool (*m_take)(QComboBox *);
};

// Whether the combo takes the text: a number in its range with no more decimals than it allows,
// or nothing; plain gets what it then shows.
bool TakesNumber(const QComboBox *combo, const QString &text, QString &plain)
{
    bool empty = false;
    double v = 0;
    if (!ReadTypedNumber(text, empty, v))
        return false;
    if (!empty && (RoundHalfAway(v, combo->property(kComboDecimals).toInt()) != v ||
                   v < combo->property(kComboMin).toDouble() || v > combo->property(kComboMax).toDouble()))
        return false;
    plain = empty ? QString() : CStr(v);
    return true;
}

// What a date box takes, as its refusal names it.
QString DateKind(const ImDate *box)
{
    if (box->YearOnly())
        return QStringLiteral("正しい西暦年（4桁）");
    return DateEntryText(box->WithTime());
}

// Whether the clerk is in the combo: it holds its window's focus, or a text is being dropped onto
// it (read as the combo is left, at once).
bool ClerkIn(const QComboBox *combo)
{
    const QWidget *focus = combo->window()->focusWidget();
    return (focus && (focus == combo || combo->isAncestorOf(focus))) || combo->property(kDropping).toBool();
}

// A typed number combo's refusal: its range and whether it takes decimals (see TakeNumbersOnly).
void ShowComboRefused(QComboBox *combo)
{
    const int decimals = combo->property(kComboDecimals).toInt();
    ShowRefused(combo,
                EntryRangeText(combo->property(kComboMin).toDouble(), combo->property(kComboMax).toDouble(), decimals),
                decimals == 0 ? QStringLiteral("整数") : QStringLiteral("数値"));
}

// The combo's typed text checked as its clerk leaves it (see TakeNumbersOnly).
bool TakeNumber(QComboBox *combo)
{
    const QString text = combo->currentText();
    const QString entered = combo->property(kEntered).toString();
    if (text == entered)
        return true;
    QString plain;
    if (TakesNumber(combo, text, plain)) {
        if (plain != text)
            WidgetKit::SetComboText(combo, plain);
        combo->setProperty(kEntered, plain);
        return true;
    }
    WidgetKit::SetComboText(combo, entered);
    ShowComboRefused(combo);
    return false;
}

// A label that names the box beside it: its text ends in a colon ("氏名：").
const QLabel *AsCaption(const QLayoutItem *item)
{
    const auto *label = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
    if (!label)
        return nullptr;
    const QString text = label->text().trimmed();
    return text.endsWith(QStringLiteral("：")) || text.endsWith(QLatin1Char(':')) ? label : nullptr;
}

// The items that lead from the layout to the one holding w, outermost first.
bool PathTo(QLayout *layout, const QWidget *w, QList<std::pair<QLayout *, int>> &path)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && PathTo(item->layout(), w, path))) {
            path.prepend({layout, i});
            return true;
        }
    }
    return false;
}

// The caption before the item in its layout: in a row of boxes the nearest caption before it, in a
// column the one just above it, in a grid the nearest one before it in its row, in a form its row's
// label.
const QLabel *CaptionBefore(QLayout *layout, int index)
{
    if (auto *row = qobject_cast<QBoxLayout *>(layout)) {
        const bool across = row->direction() == QBoxLayout::LeftToRight || row->direction() == QBoxLayout::RightToLeft;
        for (int i = index - 1; i >= 0; --i) {
            if (const QLabel *label = AsCaption(row->itemAt(i)))
                return label;
            if (!across)
                break;
        }
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int r = 0, c = 0, rows = 0, cols = 0;
        grid->getItemPosition(index, &r, &c, &rows, &cols);
        for (int col = c - 1; col >= 0; --col)
            if (const QLabel *label = AsCaption(grid->itemAtPosition(r, col)))
                return label;
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int r = 0;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getItemPosition(index, &r, &role);
        if (role == QFormLayout::FieldRole)
            return AsCaption(form->itemAt(r, QFormLayout::LabelRole));
    }
    return nullptr;
}

// The caption of the line a box stands on in its screen's layout, where no label is its buddy: the
// nearest caption before it in its row, else the one that heads the row of the grid holding that
// row (氏名's two boxes are both 氏名), and so on out to the frame that holds it. Null for a box on a
// line without a caption.
const QLabel *LineCaption(const QWidget *box)
{
    for (const QWidget *w = box; w && !w->isWindow(); w = w->parentWidget()) {
        QLayout *layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
        QList<std::pair<QLayout *, int>> path;
        if (!layout || !PathTo(layout, w, path))
            continue;
        for (auto it = path.crbegin(); it != path.crend(); ++it)
            if (const QLabel *label = CaptionBefore(it->first, it->second))
                return label;
    }
    return nullptr;
}

} // namespace

void SetEntryCaption(QWidget *box, const QString &caption)
{
    if (box)
        box->setProperty(kCaption, caption);
}

QString CaptionName(QString caption)
{
    caption.remove(QLatin1Char('&'));
    static const QRegularExpression colon(QStringLiteral("[：:\\s]+$"));
    caption.remove(colon);
    return caption.trimmed();
}

QString EntryCaption(const QWidget *box)
{
    if (!box)
        return QString();
    // The edit of a combo is named as the combo.
    if (auto *combo = qobject_cast<const QComboBox *>(box->parentWidget()); combo && combo->lineEdit() == box)
        box = combo;
    const QVariant own = box->property(kCaption);
    if (own.isValid())
        return own.toString();
    const QList<QLabel *> labels = box->window()->findChildren<QLabel *>();
    for (const QLabel *l : labels)
        if (l->buddy() == box)
            return CaptionName(l->text());
    if (const QLabel *l = LineCaption(box))
        return CaptionName(l->text());
    return QString();
}

void NameAddressBoxes(QWidget *pref, QWidget *city, QWidget *line1, QWidget *line2)
{
    SetEntryCaption(pref, QStringLiteral("都道府県"));
    SetEntryCaption(city, QStringLiteral("市区町村"));
    SetEntryCaption(line1, line2 ? QStringLiteral("住所１") : QStringLiteral("住所"));
    SetEntryCaption(line2, QStringLiteral("住所２"));
}

QString EntryRangeText(double minValue, double maxValue, int decimals)
{
    return RangeEnd(minValue, decimals) + QStringLiteral("～") + RangeEnd(maxValue, decimals);
}

namespace {

// Message 101 of a box that refused an entry, as every box says it: its caption and what it takes
// (a number box its range, a text box that takes a number the numbers of its digits, a date box
// a date), and the box keeps the focus as KeepFocusAfterRefusal says.
void SayWhyEntryRefused(QWidget *box)
{
    if (auto *number = qobject_cast<ImNumber *>(box)) {
        ShowRefused(number, EntryRangeText(number->MinValue(), number->MaxValue(), number->Decimals()),
                    QStringLiteral("数値"));
    } else if (auto *date = qobject_cast<ImDate *>(box)) {
        ShowMsg(101, QStringLiteral("「%1」に%2").arg(EntryCaption(date), DateKind(date)));
        KeepFocusAfterRefusal(date);
    } else if (auto *text = qobject_cast<ImText *>(box)) {
        const int digits = text->NumberLimit();
        const double largest = digits > 0 ? std::pow(10.0, digits) - 1 : 999999999.0;
        const bool decimals = text->IsAllowedChar(QLatin1Char('.'));
        ShowRefused(text, EntryRangeText(text->IsAllowedChar(QLatin1Char('-')) ? -largest : 0, largest, 0),
                    decimals ? QStringLiteral("数値") : QStringLiteral("整数"));
    }
}

} // namespace

void InstallRefusalNotices()
{
    EntryRefusals::SetNotice(&SayWhyEntryRefused);
    EntryRefusals::SetTakeCheck([](QWidget *window) { return TakeFocusedEntry(window); });
}

QString DateEntryText(bool withTime)
{
    const QString forms = QStringLiteral("yyyy/mm/dd、yyyymmdd、yyyy年m月d日");
    return withTime ? QStringLiteral("正しい日付と時刻（%1 の後に hh:nn:ss）").arg(forms)
                    : QStringLiteral("正しい日付（%1）").arg(forms);
}

QString LengthLimitText(int maxChars, int maxBytes)
{
    if (maxBytes <= 0)
        return QStringLiteral("%1文字以内").arg(maxChars);
    const int chars = maxChars > 0 ? maxChars : maxBytes;
    return QStringLiteral("全角%1文字（半角%2文字）以内")
        .arg(std::min(chars, maxBytes / 2))
        .arg(std::min(chars, maxBytes));
}

QString StoredTextRefusal(const QString &text, int maxChars, int maxBytes)
{
    if (HasUnstorableSurrogate(text))
        return QStringLiteral("保存できる文字");
    if ((maxChars > 0 && CharCount(text) > maxChars) || (maxBytes > 0 && LenB(text) > maxBytes))
        return LengthLimitText(maxChars, maxBytes) + QStringLiteral("の文字列");
    return QString();
}

namespace basEntryRefusal_detail {
// A text box as its refusals name it: a combo's edit is the combo.
QWidget *NamedBox(ImText *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box->parentWidget()); combo && combo->lineEdit() == box)
        return combo;
    return box;
}
} // namespace basEntryRefusal_detail

void SayWhyTooLong(ImText *box, int maxChars, int maxBytes)
{
    if (!box)
        return;
    QWidget *named = basEntryRefusal_detail::NamedBox(box);
    ShowMsg(101, QStringLiteral("「%1」に%2の文字列").arg(EntryCaption(named), LengthLimitText(maxChars, maxBytes)));
    KeepFocusAfterRefusal(named);
}

void SayUnstorable(ImText *box)
{
    if (!box)
        return;
    QWidget *named = basEntryRefusal_detail::NamedBox(box);
    ShowMsg(101, QStringLiteral("「%1」に保存できる文字").arg(EntryCaption(named)));
    KeepFocusAfterRefusal(named);
}

void CellRefused(FlexGrid *grid, int row, int col)
{
    if (!grid)
        return;
    ++g_cellRefusals;
    g_refusedCell = {grid, row, col};
    // Refused within the grid (Enter), the cursor stays on the cell as it is; refused by a save by
    // its key, TakeFocusedEntry opens the editor on it again.
    KeepFocusAfterRefusal(
        grid, [] {}, [grid, row, col] { BackToCell(grid, row, col); });
}

void TakeNumbersOnly(QComboBox *combo, const QString &caption, double minValue, double maxValue, int decimals)
{
    SetEntryCaption(combo, caption);
    combo->setProperty(kComboMin, minValue);
    combo->setProperty(kComboMax, maxValue);
    combo->setProperty(kComboDecimals, decimals);
    combo->setProperty(kEntered, combo->currentText());
    // Its byte limit does not bind typing: what is typed goes in whole and is read as the clerk
    // leaves it (TakeNumber), so that a number is never cut to fit.
    if (auto *edit = qobject_cast<ImText *>(combo->lineEdit())) {
        edit->SetTakesNumber(true);
        edit->SetNumberCheckedOnLeaving(true);
    }
    OnGotFocus(combo, [combo] { combo->setProperty(kEntered, combo->currentText()); });
    // A window that closes reads nothing (OnLostFocus runs no handler then).
    OnLostFocus(combo, [combo] { TakeNumber(combo); });
    // A text dropped onto the combo while the clerk is in another box is read at once, whole, as
    // if the clerk had typed it and left.
    if (auto *edit = qobject_cast<ImText *>(combo->lineEdit())) {
        QObject::connect(edit, &ImText::PuttingInWithoutFocus, combo, [combo] {
            combo->setProperty(kEntered, combo->currentText());
            combo->setProperty(kDropping, true);
        });
        QObject::connect(edit, &ImText::PutInWithoutFocus, combo, [combo] {
            combo->setProperty(kDropping, false);
            TakeNumber(combo);
        });
    }
    auto *enter = new ComboEnterTakesEntry(combo, &TakeNumber);
    combo->installEventFilter(enter);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(enter);
}

bool TakesNumbersOnly(const QComboBox *combo) { return combo && combo->property(kComboMin).isValid(); }

void SetComboColumnChars(QComboBox *combo, int maxChars) { combo->setProperty(kColumnChars, maxChars); }

void KeepTextAsRead(QComboBox *combo, const QString &stored) { combo->setProperty(kTextAsRead, stored); }

void ShowNumberAsRead(QComboBox *combo, const QString &stored)
{
    WidgetKit::SetComboText(combo, stored);
    combo->setProperty(kAsRead, stored);
}

QString ComboTextInForce(const QComboBox *combo)
{
    const QString text = combo->currentText();
    if (!combo->property(kComboMin).isValid())
        return text;
    QString plain;
    if (!ClerkIn(combo) || text == combo->property(kEntered).toString())
        return ReadTypedNumber(text, plain) ? plain : text;
    return TakesNumber(combo, text, plain) ? plain : combo->property(kEntered).toString();
}

bool TakeFocusedEntry(const QWidget *window)
{
    // A click that left a box whose entry was then refused starts nothing.
    if (g_refusedOnLeaving && window && g_refusedOnLeaving->window() == window->window()) {
        g_refusedOnLeaving = nullptr;
        return false;
    }
    // The window's own focus: while a message box or another window is in front, the clerk is
    // still in the box.
    QWidget *focus = window ? window->window()->focusWidget() : nullptr;
    if (!focus)
        return true;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *box = qobject_cast<ImValueBox *>(w))
            return box->CommitEdit();
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->property(kComboMin).isValid())
            return TakeNumber(combo);
        // A cell being typed in: its edit ends as leaving it would; refused, the editor opens on
        // the cell again.
        if (auto *grid = qobject_cast<FlexGrid *>(w)) {
            if (!grid->IsEditing())
                return true;
            const int before = g_cellRefusals;
            grid->FinishEdit(true);
            if (g_cellRefusals == before)
                return true;
            if (g_refusedCell.grid == grid)
                BackToCell(grid, g_refusedCell.row, g_refusedCell.col);
            return false;
        }
        if (w->isWindow())
            break;
    }
    return true;
}

namespace {

// Whether the box's shown text reads whole; a box that does not says so, naming itself.
bool ReadsWhole(QWidget *w)
{
    if (auto *box = qobject_cast<ImValueBox *>(w))
        return box->TakeShownText();
    if (auto *text = qobject_cast<ImText *>(w)) {
        if (!text->TakeShownText())
            return false;
        // Half of a surrogate pair, however it came in (a program's set, automation), is no
        // character a column stores: never stored as "?". A byte read from the store that is no
        // UTF-8 is written back as that byte (FromStoredUtf8): a text read so is kept as read.
        if (!HasUnstorableSurrogate(text->text()))
            return true;
        ShowMsg(101,
                QStringLiteral("「%1」に保存できる文字").arg(EntryCaption(basEntryRefusal_detail::NamedBox(text))));
        return false;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && TakesNumbersOnly(combo)) {
        // Whatever the clerk typed was read as the combo was left; a text that came another way
        // reads whole as a number or not at all (a stored one outside the range stays as stored).
        QString plain;
        if (TakesNumber(combo, combo->currentText(), plain))
            return true;
        // A number outside the range (or with more decimals than it takes) saves only as the
        // value the record was read with, which no one changed.
        QString read;
        if (ReadTypedNumber(combo->currentText(), plain) && !plain.isEmpty() &&
            ReadTypedNumber(combo->property(kAsRead).toString(), read) && plain == read)
            return true;
        ShowComboRefused(combo);
        return false;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->property(kColumnChars).isValid()) {
        // A text combo reads whole as its column stores it; the text read is kept as read.
        const QString text = RTrim(combo->currentText());
        const QString takes = StoredTextRefusal(text, combo->property(kColumnChars).toInt());
        if (takes.isEmpty() || text == RTrim(combo->property(kTextAsRead).toString()))
            return true;
        ShowMsg(101, QStringLiteral("「%1」に%2").arg(EntryCaption(combo), takes));
        KeepFocusAfterRefusal(combo);
        return false;
    }
    return true;
}

// The box in front of the clerk with the focus in it: the page of each tab strip that holds it is
// shown first.
void BringToClerk(QWidget *box)
{
    const QList<TabStrip *> strips = box->window()->findChildren<TabStrip *>();
    for (TabStrip *strip : strips)
        for (int i = 0; i < strip->count(); ++i)
            if (strip->Tab() != i && strip->widget(i) && strip->widget(i)->isAncestorOf(box))
                strip->SetTab(i);
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace

bool ReadEntriesWhole(QWidget *window)
{
    if (!window)
        return true;
    QWidget *screen = window->window();
    const QList<QWidget *> widgets = screen->findChildren<QWidget *>();
    const bool was = g_readingForCommand;
    g_readingForCommand = true;
    QWidget *refused = nullptr;
    for (QWidget *w : widgets)
        if (w->window() == screen && !ReadsWhole(w)) {
            refused = w;
            break;
        }
    g_readingForCommand = was;
    if (!refused)
        return true;
    BringToClerk(refused);
    return false;
}

bool TakeEntriesForSave(QWidget *window) { return TakeFocusedEntry(window) && ReadEntriesWhole(window); }
