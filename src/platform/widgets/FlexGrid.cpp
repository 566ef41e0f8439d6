/*
 * Shows and edits a table whose first row and first column may serve as headings. The model holds
 * the cells by grid row and column, headings included, while Qt's view counts data cells from 0,
 * so the code keeps adding and subtracting fr and fc. Moves of the current cell pass through the
 * selection model, which asks AllowMove first. An edit runs from edit() and its BeforeEdit signal
 * to the delegate's editor, whose keys are filtered, then through setModelData to closeEditor,
 * which tells AfterEdit and EditEnded. Code that shifts rows or columns closes the open editor
 * first, and while redrawing is off cell changes are gathered into one notice.
 */
#include "FlexGrid.h"

#include "FlexCellStore.h"
#include "ImText.h"
#include "WidgetKit.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FocusMoves.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>
#include <numeric>

namespace {

// How one column looks and edits, kept apart from its cells, so that sorting or removing rows
// leaves it alone. The model holds one for each grid column, the fixed one included.
struct FlexColumn {
    QString format;
    bool dateFormat = false; // a date pattern ("mm/dd"): date texts show through it
    FlexComboList list;
    Qt::Alignment align;
    bool alignSet = false;
    // Aligns the column's heading. Column 0's value also aligns the row headings when there is a
    // fixed column.
    Qt::Alignment fixedAlign = Qt::AlignCenter;
    bool check = false;
    int widthTwips = 960;
    bool hidden = false;
};

constexpr int kDefaultRowTwips = 270;

// Decides whether the text of a check column counts as ticked. "-1", "1" and "true" in either case
// do; "0", the empty text and other numbers such as "2" do not. No blanks are trimmed first.
bool IsTickText(const QString &t)
{
    return t == QLatin1String("-1") || t == QLatin1String("1") ||
           t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- the cell store ----

class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // Counts include the fixed row and column; fr and fc are 0 or 1. A view index is the grid
    // position less these: with fr = 1, grid row 5 is view row 4. The counts must agree with the
    // size of cells, since Valid checks against them before a cell is read.
    int rows = 0, cols = 0, fr = 0, fc = 0;
    FlexCellStore cells;
    QVector<FlexColumn> colInfo;

    // Sets the cells, the column records and the counts together, a negative size becoming 0. It
    // sends no notice itself, so the caller has to wrap it in the matching begin and end calls or
    // the view works with old counts.
    void Resize(int newRows, int newCols)
    {
        newRows = std::max(0, newRows);
        newCols = std::max(0, newCols);
        const bool fewer = newRows < rows;
        cells.Resize(newRows, newCols);
        colInfo.resize(newCols);
        rows = newRows;
        cols = newCols;
        // Rows that went may have left texts in the pool that no cell holds.
        if (fewer)
            cells.Compact();
    }

    bool Valid(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A table's cells have no children, hence 0 for a valid parent. The lower bound matters
        // while SetFixedRows has raised fr and not yet added the row: 0 rows less 1 would give -1.
        return parent.isValid() ? 0 : std::max(0, rows - fr);
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(0, cols - fc);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view asks by data cell; from here on r and c are grid positions.
        const int r = index.row() + fr, c = index.column() + fc;
        if (!Valid(r, c))
            return {};
        const FlexCellStyle &cell = cells.Style(r, c);
        const FlexColumn &col = colInfo[c];
        switch (role) {
        // A cell with a box shows no text, or the "-1" or "0" behind a column's box would stand
        // beside it. EditRole still gives the raw text.
        case Qt::DisplayRole: return (col.check || cell.check) ? QVariant() : QVariant(m_grid->DisplayText(r, c));
        case Qt::EditRole: return cells.Text(r, c);
        case Qt::BackgroundRole: return cell.back.isValid() ? QVariant(QBrush(cell.back)) : QVariant();
        case Qt::ForegroundRole: return cell.fore.isValid() ? QVariant(QBrush(cell.fore)) : QVariant();
        case Qt::FontRole: {
            if (!cell.bold)
                return {};
            QFont f = m_grid->font();
            f.setBold(true);
            return f;
        }
        case Qt::TextAlignmentRole:
            // A box is centred whatever alignment the column has been given.
            if (col.check || cell.check)
                return QVariant(Qt::AlignCenter);
            if (col.alignSet)
                return QVariant(col.align | Qt::AlignVCenter);
            // Without a set alignment the shown text decides, not the stored one: a code 12 that
            // its list shows as a name stands left, while a plain 12 stands right.
            return QVariant((IsNumeric(m_grid->DisplayText(r, c)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::CheckStateRole:
            // A column's box takes its tick from the cell's text, a cell's own box from its style.
            // The column is looked at first, so it wins where both are set.
            if (col.check)
                return QVariant(IsTickText(cells.Text(r, c)) ? Qt::Checked : Qt::Unchecked);
            if (cell.check)
                return QVariant(cell.check == FlexGrid::CellChecked ? Qt::Checked : Qt::Unchecked);
            return {};
        default: return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The delegate writes an ended edit through here. The program's own writes go through
        // SetTextMatrix, which can also reach the fixed cells that have no index.
        if (role != Qt::EditRole)
            return false;
        const int r = index.row() + fr, c = index.column() + fc;
        if (!Valid(r, c))
            return false;
        cells.SetText(r, c, value.toString());
        emit dataChanged(index, index);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The headers read their texts from grid row 0 and column 0, which is why sorting or
        // renumbering has to tell the headers too. With fc = 1, horizontal section 2 is grid
        // column 3. Without a fixed row or column the matching header has nothing to show.
        if (o == Qt::Horizontal) {
            const int c = section + fc;
            if (fr == 0 || !Valid(0, c))
                return {};
            if (role == Qt::DisplayRole)
                return cells.Text(0, c);
            if (role == Qt::TextAlignmentRole)
                return QVariant(colInfo[c].fixedAlign | Qt::AlignVCenter);
            if (role == Qt::BackgroundRole && cells.Style(0, c).back.isValid())
                return QBrush(cells.Style(0, c).back);
        } else {
            const int r = section + fr;
            if (fc == 0 || !Valid(r, 0))
                return {};
            if (role == Qt::DisplayRole)
                return cells.Text(r, 0);
            if (role == Qt::TextAlignmentRole)
                return QVariant(colInfo[0].fixedAlign | Qt::AlignVCenter);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Qt's view opens no editor on an item without this flag, whatever the edit triggers say.
        if (m_grid->Editable())
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Qt keeps these calls protected, so the grid reaches them through here. Each begin needs its
    // end, with the change to the cells between the two, and first and last are view rows, counted
    // from 0 after the fixed row.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void EndRemove() { endRemoveRows(); }

    // While the grid does not redraw, changed cells are told to the view once, when it redraws
    // again: a list of many rows is filled without a notice per cell.
    bool changesPending = false;

    // Passes the change of one cell to whoever shows it: the horizontal header for the fixed row,
    // the vertical header for the fixed column, the view for a data cell. While redrawing is off
    // it only notes that something changed, which SetRedraw makes good.
    void CellChanged(int r, int c)
    {
        if (!m_grid->Redraw()) {
            changesPending = true;
            return;
        }
        if (r < fr) {
            // The corner cell, fixed both ways, belongs to neither header, so nothing is told for
            // it.
            if (c >= fc)
                emit headerDataChanged(Qt::Horizontal, c - fc, c - fc);
            return;
        }
        if (c < fc) {
            emit headerDataChanged(Qt::Vertical, r - fr, r - fr);
            return;
        }
        const QModelIndex i = index(r - fr, c - fc);
        emit dataChanged(i, i);
    }
    // Many cells changed: told to the view at once, or when it redraws again.
    void RangeChanged()
    {
        if (!m_grid->Redraw())
            changesPending = true;
        else
            AllChanged();
    }
    void AllChanged()
    {
        // An empty side is left out: with no data rows or columns there is no first index to name,
        // and a last header section of -1 would be no valid range.
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

private:
    FlexGrid *m_grid;
};

// ---- the current cell: asks before it moves ----

class FlexSelectionModel : public QItemSelectionModel {
public:
    FlexSelectionModel(QAbstractItemModel *model, FlexGrid *grid) : QItemSelectionModel(model, grid), m_grid(grid) {}

    // The view's clicks, arrow keys and programmed moves come through this override, so one
    // question covers them. A refusal returns before the base is called and leaves the current
    // cell where it was; the selection may still have followed a click, which MarkCurrent puts
    // right.
    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (!m_grid->AllowMove(currentIndex(), index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    FlexGrid *m_grid;
};

// ---- keys typed into the cell editor ----

namespace FlexGrid_detail {
// The notice of every grid (FlexGrid::SetTooLongNotice).
FlexGrid::TooLongNotice &TooLongNotice()
{
    // One notice serves every grid of the program. Until one is set it is empty, and a refused
    // entry beeps instead.
    static FlexGrid::TooLongNotice notice;
    return notice;
}
} // namespace FlexGrid_detail

// Watches the line edit of an open cell, asks the screen about each key through KeyPressEdit and
// keeps entries within the length limit. It is a child of the line edit, so it goes when the
// editor goes.
class FlexEditKeys : public QObject {
public:
    FlexEditKeys(FlexGrid *grid, QLineEdit *edit) : QObject(edit), m_grid(grid), m_edit(edit) {}

    // The characters the editor keeps of its text when what is selected (and, for an input method,
    // the replaced part) gives way. The limit counts characters as a clerk does: 𠮷 is one.
    int KeptChars(int replaced = 0) const
    {
        // What is selected is about to be overwritten and does not count: five characters with two
        // of them selected leave three.
        return CharCount(m_edit->text()) - CharCount(m_edit->selectedText()) - replaced;
    }

    // Whether the text put in at once (over the selection and the replaced part) leaves the
    // editor longer than its limit; then it is refused whole and the notice told.
    bool RefusedAsTooLong(const QString &entry, int replaced = 0)
    {
        // A limit of 0 means none. An empty entry cannot lengthen the text; an input method sends
        // such events while it is still composing.
        const int limit = m_grid->EditMaxLength();
        if (limit <= 0 || entry.isEmpty())
            return false;
        // Control characters are not counted. With a limit of 10 and a text of 8 of which 3 are
        // selected, 6 pasted characters make 5 + 6 = 11 and are refused; 5 would still fit.
        if (KeptChars(replaced) + CharCount(DropControlChars(entry)) <= limit)
            return false;
        if (const FlexGrid::TooLongNotice &notice = FlexGrid_detail::TooLongNotice())
            notice(m_grid, m_grid->m_editRow, m_grid->m_editCol, limit);
        else
            QApplication::beep();
        return true;
    }

    // What the paste key puts in: the clipboard's text, or, for Ctrl+Shift+Insert (X11's paste of the
    // selection), the X selection's.
    static QString PastedText(const QKeyEvent *k)
    {
        // Other modifiers, such as the keypad's, are masked out, so that the exact comparison
        // below still holds with them set.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        const bool selection = k->key() == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier);
        return QApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    }

    // Turns a key into the character code KeyPressEdit hands out, or -1 for a key it is not asked
    // about. Paste, copy and cut come first, as 22, 3 and 24: they carry Ctrl or Shift and would
    // otherwise fall to the test that turns Ctrl and Alt combinations away.
    static int AsciiOf(const QKeyEvent *k)
    {
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        if (k->matches(QKeySequence::Paste) || (k->key() == Qt::Key_Insert && mods == Qt::ShiftModifier))
            return 22;
        if (k->matches(QKeySequence::Copy) || (k->key() == Qt::Key_Insert && mods == Qt::ControlModifier))
            return 3;
        if (k->matches(QKeySequence::Cut) || (k->key() == Qt::Key_Delete && mods == Qt::ShiftModifier))
            return 24;
        switch (k->key()) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Tab: return 9;
        default: break;
        }
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return -1;
        const QString t = k->text();
        // One UTF-16 unit only: "a" gives 97, while a character made of two units gives -1 and
        // reaches the editor without the question.
        if (t.size() == 1 && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7f)
            return t[0].unicode();
        return -1;
    }

protected:
    // Returning true swallows an event, returning false lets the line edit handle it as usual. The
    // order counts: the length limit is tested before KeyPressEdit is sent, so a key that does not
    // fit is never offered to the screen.
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::MouseButtonRelease || ev->type() == QEvent::MouseButtonPress) {
            // The selection paste of the middle button would bypass the key check.
            if (static_cast<QMouseEvent *>(ev)->button() == Qt::MiddleButton)
                return true;
            return false;
        }
        if (ev->type() == QEvent::InputMethod) {
            // An input method's commit is put in at once: whole, or refused whole.
            const auto *im = static_cast<QInputMethodEvent *>(ev);
            return RefusedAsTooLong(im->commitString(), im->replacementLength());
        }
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(ev);
        // A sheet's typed entry ends with Left or Right as with Tab: the cursor moves along the row.
        if (m_grid->m_sheetKeys && m_grid->m_editTyped && k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // The target is worked out before the edit ends, on copies of the edited cell's
            // position. NextCell may run on into another row; then along is false, the entry is
            // still taken in, and the cursor stays at the end of its row.
            int row = m_grid->m_editRow, col = m_grid->m_editCol;
            const bool forward = k->key() == Qt::Key_Right;
            const bool along = m_grid->NextCell(row, col, forward) && row == m_grid->m_editRow;
            m_grid->FinishEdit(true);
            if (along)
                m_grid->StepTo(row, col);
            // The editor is closed by now, so the key must not go on to it.
            return true;
        }
        // A key typed past the limit is passed over (a stored text longer than the limit is kept
        // whole while the clerk does not lengthen it).
        const QString typed = k->text();
        const int limit = m_grid->EditMaxLength();
        // The first half of a character made of two units is not printable by itself, so it is
        // tested for separately. Typing over a selection stays possible at the limit: with a limit
        // of 5, five characters and one selected, 4 + 1 still fits.
        if (limit > 0 && !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).isHighSurrogate()) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            KeptChars() + CharCount(typed) > limit)
            return true;
        // Ctrl+Tab and Ctrl+Shift+Tab are no typed key: they turn the tab strip around the grid.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier))
            return false;
        const int ascii = AsciiOf(k);
        if (ascii < 0)
            return false;
        // The handler gets the code by pointer and answers through it: unchanged, the line edit
        // handles the key itself; 0 swallows it; another code takes its place.
        int key = ascii;
        emit m_grid->KeyPressEdit(m_grid->m_editRow, m_grid->m_editCol, &key);
        // Tested after the question, so that a paste the screen has swallowed or replaced gives no
        // notice about its length.
        if (key == 22 && RefusedAsTooLong(PastedText(k)))
            return true;
        if (key == ascii)
            return false;
        if (key == 0)
            return true;
        // Replaced by another key.
        switch (key) {
        // These act on the line edit directly and send no new key event, so the replacement is not
        // put to KeyPressEdit again.
        case 8: m_edit->backspace(); return true;
        case 3: m_edit->copy(); return true;
        case 22: m_edit->paste(); return true;
        case 24: m_edit->cut(); return true;
        default: break;
        }
        if (key >= 0x20) {
            // A handler that turns 97 into 65 gets "A" typed for "a". The insert replaces the
            // selection, as typing does.
            m_edit->insert(QString(QChar(key)));
            return true;
        }
        // Control codes not named above have no action here, and the key that was pressed is
        // swallowed.
        return true;
    }

private:
    FlexGrid *m_grid;
    QLineEdit *m_edit;
};

// ---- the cell editors ----

class FlexGridDelegate : public QStyledItemDelegate {
public:
    // The delegate builds the cell editors, fills them, reads them back and paints the current
    // cell. It shares the grid's edit state (m_activeEditor, m_committed, m_comboData,
    // m_comboIndex) instead of keeping its own, so the grid's signals can report on an edit after
    // its editor is gone.
    explicit FlexGridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // A text wider than its cell shows whole in a tool tip while the pointer rests on it.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event && event->type() == QEvent::ToolTip && index.isValid()) {
            const QString text = index.data(Qt::DisplayRole).toString();
            // The room is the cell's width less a margin on both sides: 100 pixels with a style
            // margin of 2 leave 100 - 2 * 3 = 94, so a text 95 wide gets the tip.
            const int room = option.rect.width() - 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            if (!text.isEmpty() && QFontMetrics(option.font).horizontalAdvance(text) > room) {
                QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
                return true;
            }
            // A tip left over from the neighbouring cell would otherwise stay beside a text that
            // fits.
            QToolTip::hideText();
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        // An editor whose window closes reads nothing and tells no one, as a box does.
        if (editor && event->type() == QEvent::FocusOut && WidgetKit::WindowClosing(m_grid)) {
            // Qt's own filter commits and closes an editor that loses the focus, so the editor is
            // dropped first and the base class is not asked. Returning false still lets the widget
            // itself see the event.
            m_grid->DropEditor(editor);
            return false;
        }
        // Ctrl+Tab and Ctrl+Shift+Tab in a cell's editor turn the tab strip around the grid as they do
        // in a box: the strip takes the cell's entry in first, and one refused keeps the tab.
        if (editor && event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            const bool turn = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                              (k->modifiers() & Qt::ControlModifier) &&
                              !(k->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
            bool inStrip = false;
            // With turn false the loop does not start. Otherwise it climbs from the grid to its
            // window and offers the key to each tab strip on the way, the innermost first, until
            // one accepts it.
            for (QWidget *w = m_grid->parentWidget(); turn && w && !w->isWindow(); w = w->parentWidget()) {
                if (!qobject_cast<QTabWidget *>(w))
                    continue;
                inStrip = true;
                // A copy is sent, since its accepted flag tells whether this strip turned or the
                // next one out should be asked.
                QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
                QCoreApplication::sendEvent(w, &again);
                if (again.isAccepted())
                    break;
            }
            // Inside a strip the key ends here even when no strip took it. Handed on, Qt's filter
            // would read it as a plain Tab, commit the entry and leave the cell.
            if (inStrip)
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // Builds the editor for one cell: a combo box when a list applies that has entries or allows
    // typing, else a plain line edit. The cell's text is not put in here but in setEditorData. The
    // new widget is noted as m_activeEditor, by which a delayed pick later tells whether it is
    // still the open one.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int c = index.column() + m_grid->FixedCols();
        bool columnList = false;
        const FlexComboList *list = m_grid->ListFor(c, &columnList);
        QWidget *editor = nullptr;
        QLineEdit *line = nullptr;
        if (list && (!list->IsEmpty() || list->Editable())) {
            auto *cb = new QComboBox(parent);
            cb->setEditable(list->Editable());
            // What the clerk types must not become a new entry of the list.
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setMaxVisibleItems(12);
            const int ncol = list->ColumnCount();
            auto *m = new QStandardItemModel(list->Entries().size(), ncol, cb);
            // Entries may have fewer columns than the widest one; the missing ones come out as
            // empty texts.
            for (int i = 0; i < list->Entries().size(); ++i)
                for (int j = 0; j < ncol; ++j)
                    m->setItem(i, j, new QStandardItem(list->Entries()[i].columns.value(j)));
            if (ncol > 1) {
                auto *view = new QTableView(cb);
                view->horizontalHeader()->hide();
                view->verticalHeader()->hide();
                view->setSelectionBehavior(QAbstractItemView::SelectRows);
                view->setShowGrid(false);
                view->verticalHeader()->setDefaultSectionSize(WidgetKit::TwipsToPx(kDefaultRowTwips));
                // The view goes in before the model, so that setModel fills it and the columns can
                // be measured by their contents below.
                cb->setView(view);
                cb->setModel(m);
                view->resizeColumnsToContents();
                // A little room between the columns, so that they read as columns.
                int w = 0;
                for (int j = 0; j < ncol; ++j) {
                    view->setColumnWidth(j, view->columnWidth(j) + WidgetKit::TwipsToPx(150));
                    w += view->columnWidth(j);
                }
                view->setMinimumWidth(w + 24);
            } else {
                cb->setModel(m);
            }
            // The box shows one model column as its own text, and the first entry decides which:
            // the column the cell receives. An empty list takes 0.
            cb->setModelColumn(list->Entries().isEmpty() ? 0 : list->Entries().front().receivedColumn);
            line = cb->lineEdit();
            editor = cb;
            // A pick from the list ends the edit. Enter in a typed list ends it through the
            // view already, so this runs after the view's own handling and only when the
            // editor is still open.
            QPointer<QComboBox> guard(cb);
            // The delegate's commit and close are queued, so they run after Qt has finished with
            // the pick. By then the editor may be gone, which empties the guard, or another may be
            // open, which the comparison with m_activeEditor shows; in both cases nothing is left
            // to do.
            QObject::connect(cb, &QComboBox::activated, m_grid, [this, guard] {
                QMetaObject::invokeMethod(
                    m_grid,
                    [this, guard] {
                        if (!guard || guard != m_grid->m_activeEditor)
                            return;
                        // createEditor is const, but the signals that end an edit are not.
                        auto *self = const_cast<FlexGridDelegate *>(this);
                        emit self->commitData(guard);
                        emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
                    },
                    Qt::QueuedConnection);
            });
        } else {
            line = new QLineEdit(parent);
            line->setFrame(false);
            editor = line;
        }
        if (line) {
            // The cell's limit counts characters (FlexEditKeys), never Qt's UTF-16 units, and never
            // cuts the text the cell holds.
            line->setMaxLength(32767);
            // Dragged text and the context menu's paste would put characters in without passing
            // the key filter and its length limit.
            line->setDragEnabled(false);
            line->setAcceptDrops(false);
            line->setContextMenuPolicy(Qt::NoContextMenu);
            line->setInputMethodHints(m_grid->inputMethodHints());
            RefuseControlChars(line);
        }
        editor->setInputMethodHints(m_grid->inputMethodHints());
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        m_grid->m_activeEditor = editor;
        return editor;
    }

    // One place looks current at a time: while the focus is in another control, the grid's
    // current cell (or row) is marked in a pale tint with its own text colour, not in the solid
    // colour of the control the clerk types into.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // An unselected cell, or a grid that holds the focus, keeps the look the base class
        // prepared. OnFocusChanged repaints the view when m_focusInside changes, or the old tint
        // would stay.
        if (!(option->state & QStyle::State_Selected) || m_grid->m_focusInside)
            return;
        const QColor solid = option->palette.color(QPalette::Active, QPalette::Highlight);
        const QColor base = option->backgroundBrush.style() != Qt::NoBrush
                                ? option->backgroundBrush.color()
                                : option->palette.color(QPalette::Active, QPalette::Base);
        // One part highlight to three parts of the cell's own background, so a coloured cell keeps
        // its tone: a channel of 0 over 255 gives (0 + 765) / 4 = 191.
        const QColor pale((solid.red() + 3 * base.red()) / 4, (solid.green() + 3 * base.green()) / 4,
                          (solid.blue() + 3 * base.blue()) / 4);
        const QColor text = option->palette.color(QPalette::Active, QPalette::Text);
        // Both groups are set, because the window may be active or not when the cell is painted.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            option->palette.setColor(group, QPalette::Highlight, pale);
            option->palette.setColor(group, QPalette::HighlightedText, text);
        }
    }

    // Puts the stored text into the editor. Qt calls it when the editor opens and again when the
    // cell's data changes under an open one, so it must stand being run more than once.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString raw = index.data(Qt::EditRole).toString();
        QLineEdit *line = qobject_cast<QLineEdit *>(editor);
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            line = cb->lineEdit();
            bool columnList = false;
            const FlexComboList *list = m_grid->ListFor(index.column() + m_grid->FixedCols(), &columnList);
            int i = -1;
            if (list) {
                // A column's list stores the data, so that is looked up first; a cell that holds
                // the shown text instead is still found by it. A list set for one edit stores the
                // text, and the data look-up is skipped.
                if (columnList)
                    i = list->FindData(raw);
                if (i < 0)
                    i = list->FindReceived(raw);
            }
            // With -1 no entry is chosen. A box that allows typing then shows the raw text, so a
            // value outside the list is not lost on opening.
            cb->setCurrentIndex(i);
            if (i < 0 && cb->isEditable())
                cb->setEditText(raw);
        } else if (line) {
            line->setText(raw);
        }
        if (line && !line->property("flexKeys").toBool()) {
            // The property marks a line edit that already has its filter; a second one would send
            // KeyPressEdit twice for a key.
            line->setProperty("flexKeys", true);
            line->installEventFilter(new FlexEditKeys(m_grid, line));
            // A typed list's cell opens with its text selected, as a text cell does (the view
            // selects a plain line's), so that what the clerk types replaces the code it held.
            if (line != editor)
                line->selectAll();
        }
    }

    // Reads the editor back into the cell and notes the picked entry for the handlers of
    // AfterEdit. m_comboIndex stays -1 and m_comboData empty unless an entry of the list was
    // matched, so a pick of an earlier edit does not linger.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString value;
        m_grid->m_comboData.clear();
        m_grid->m_comboIndex = -1;
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            bool columnList = false;
            const FlexComboList *list = m_grid->ListFor(index.column() + m_grid->FixedCols(), &columnList);
            int pick = -1;
            if (cb->isEditable()) {
                const QString typed = cb->currentText();
                const int i = cb->currentIndex();
                // The box's index may be older than what has been typed since, so it counts only
                // while its text still matches. Checking it first also keeps the clerk's pick when
                // two entries have the same text; otherwise the first entry with the typed text is
                // taken.
                if (list && i >= 0 && i < list->Entries().size() && list->Entries()[i].Received() == typed)
                    pick = i;
                else if (list)
                    pick = list->FindReceived(typed);
                if (pick < 0)
                    value = typed;
            } else {
                pick = cb->currentIndex();
                // Nothing chosen in a list without typing: the cell keeps what it held.
                if (pick < 0)
                    value = index.data(Qt::EditRole).toString();
            }
            if (list && pick >= 0 && pick < list->Entries().size()) {
                // A column's list stores the entry's data, if it has any, and a list set for this
                // edit stores the text. Either way the data is handed out beside it.
                value = list->CellValue(pick, columnList);
                m_grid->m_comboData = list->Entries()[pick].hasData ? list->Entries()[pick].data : QString();
                m_grid->m_comboIndex = pick;
            }
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            value = line->text();
        }
        model->setData(index, value, Qt::EditRole);
        // closeEditor reads this to tell a taken entry from a dropped one, so a commit has to come
        // before the close.
        m_grid->m_committed = true;
    }

private:
    FlexGrid *m_grid;
};

// ---- the grid ----

FlexGrid::FlexGrid(QWidget *parent) : QTableView(parent)
{
    m_model = new FlexGridModel(this);
    m_delegate = new FlexGridDelegate(this);
    setModel(m_model);
    // setModel has just made a plain selection model. The view does not delete a model that is
    // replaced, so it is deleted here, after the new one is in place.
    QItemSelectionModel *plain = selectionModel();
    setSelectionModel(new FlexSelectionModel(m_model, this));
    delete plain;
    setItemDelegate(m_delegate);
    setFont(WidgetKit::ScreenFont());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the view's own Tab handling off, the key arrives at focusNextPrevChild, where the grid
    // decides about it.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // The corner cell selects nothing: a click on it is a click on cell (0, 0).
    setCornerButtonEnabled(true);
    if (auto *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Qt connects this button to the view's select-all; that connection goes before the grid's
        // own is made.
        disconnect(corner, nullptr, this, nullptr);
        connect(corner, &QAbstractButton::clicked, this, [this] { emit CellClick(0, 0); });
    }
    for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed); // the user may not resize
        h->setSectionsMovable(false);
        h->setHighlightSections(false);
        h->setSectionsClickable(true);
        h->setMinimumSectionSize(1);
    }
    horizontalHeader()->setDefaultSectionSize(WidgetKit::TwipsToPx(960));
    SetRowHeightTwips(kDefaultRowTwips);
    // Header clicks sort or report a click; they do not select the column.
    disconnect(horizontalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(horizontalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FlexGrid::OnHeaderClicked);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &FlexGrid::OnRowHeaderClicked);
    connect(this, &QAbstractItemView::clicked, this, &FlexGrid::OnCellClicked);
    connect(qApp, &QApplication::focusChanged, this, &FlexGrid::OnFocusChanged);
    // Fixed counts come first, since SetRows and SetCols do not go below them. The new grid has
    // one heading row and one data row, one heading column and one data column.
    SetFixedRows(1);
    SetFixedCols(1);
    SetCols(2);
    SetRows(2);
}

void FlexGrid::SetTooLongNotice(TooLongNotice notice) { FlexGrid_detail::TooLongNotice() = std::move(notice); }

// Child widgets are destroyed by the base class after this body. A focus change they cause must no
// longer reach a handler whose own members are already gone.
FlexGrid::~FlexGrid() { disconnect(qApp, &QApplication::focusChanged, this, &FlexGrid::OnFocusChanged); }

int FlexGrid::Rows() const { return m_model->rows; }
int FlexGrid::Cols() const { return m_model->cols; }
int FlexGrid::FixedRows() const { return m_model->fr; }
int FlexGrid::FixedCols() const { return m_model->fc; }

void FlexGrid::SetRows(int rows)
{
    // The fixed row cannot be taken away here.
    rows = std::max(rows, m_model->fr);
    if (rows == m_model->rows)
        return;
    // The editor is closed while the rows still stand where its cell was opened.
    FinishEdit(true);
    const int oldData = m_model->rowCount();
    const int newData = std::max(0, rows - m_model->fr);
    // Rows come and go at the end, told as view rows. With one fixed row, going from 2 to 5 rows
    // means 1 data row becoming 4, so view rows 1 to 3 are inserted; going back removes the same
    // three.
    if (newData > oldData) {
        m_model->BeginInsert(oldData, newData - 1);
        m_model->Resize(rows, m_model->cols);
        m_model->EndInsert();
    } else {
        m_model->BeginRemove(newData, oldData - 1);
        m_model->Resize(rows, m_model->cols);
        m_model->EndRemove();
    }
}

void FlexGrid::SetCols(int cols)
{
    cols = std::max(cols, m_model->fc);
    if (cols == m_model->cols)
        return;
    FinishEdit(true);
    // Read before the reset, which makes the view forget its current cell.
    const int r = Row(), c = Col();
    m_model->BeginReset();
    m_model->Resize(m_model->rows, cols);
    m_model->EndReset();
    // The headers are set up anew from the column records, which outlive the reset; the widths and
    // hidden columns depend on it.
    ApplyGeometry();
    // The cursor returns unless its column was cut off. Being a move from no cell, it raises the
    // move signals again.
    if (r >= 0 && c >= 0 && c < cols)
        SetCurrentCell(r, c);
}

void FlexGrid::SetFixedRows(int n)
{
    // At most one row can be fixed, as the horizontal header shows just row 0. Changing the count
    // moves no text: row 0 becomes a heading or a data row where it stands.
    n = std::clamp(n, 0, 1);
    FinishEdit(true);
    m_model->BeginReset();
    m_model->fr = n;
    // An empty grid gets the row its heading needs, so that the row count never falls below fr.
    if (m_model->rows < n)
        m_model->Resize(n, m_model->cols);
    m_model->EndReset();
    ApplyGeometry();
}

void FlexGrid::SetFixedCols(int n)
{
    n = std::clamp(n, 0, 1);
    FinishEdit(true);
    m_model->BeginReset();
    m_model->fc = n;
    if (m_model->cols < n)
        m_model->Resize(m_model->rows, n);
    m_model->EndReset();
    ApplyGeometry();
}

// Carries widths and hidden flags from the column records to Qt's headers. The fixed column has no
// section of its own: its width and visibility become those of the whole vertical header, and the
// others land at c - fc. It must run after a change of the column count or of fc, which shifts
// that mapping.
void FlexGrid::ApplyGeometry()
{
    const int fc = m_model->fc;
    horizontalHeader()->setVisible(m_model->fr > 0);
    for (int c = 0; c < m_model->cols; ++c) {
        const FlexColumn &col = m_model->colInfo[c];
        const int px = WidgetKit::TwipsToPx(col.widthTwips);
        if (c < fc) {
            verticalHeader()->setFixedWidth(px);
            verticalHeader()->setVisible(!col.hidden);
        } else {
            setColumnWidth(c - fc, px);
            setColumnHidden(c - fc, col.hidden);
        }
    }
    if (fc == 0)
        verticalHeader()->setVisible(false);
}

QModelIndex FlexGrid::IndexOf(int row, int col) const
{
    // Fixed cells have no index, so the callers that move the cursor or open an editor cannot
    // reach them.
    if (!IsDataCell(row, col))
        return QModelIndex();
    return m_model->index(row - m_model->fr, col - m_model->fc);
}

bool FlexGrid::IsDataCell(int row, int col) const
{
    return row >= m_model->fr && row < m_model->rows && col >= m_model->fc && col < m_model->cols;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    return m_model->Valid(row, col) ? m_model->cells.Text(row, col) : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text) { SetTextMatrix(row, col, QStringView(text)); }

void FlexGrid::SetTextMatrix(int row, int col, QStringView text)
{
    // A position outside the grid is passed over without a word. Fixed cells are accepted, which
    // is how headings are written.
    if (!m_model->Valid(row, col))
        return;
    m_model->cells.SetText(row, col, text);
    m_model->CellChanged(row, col);
}

QString FlexGrid::DisplayText(int row, int col) const
{
    if (!m_model->Valid(row, col))
        return QString();
    const QString raw = m_model->cells.Text(row, col);
    // Headings show their text as stored, untouched by the column's list and format.
    if (row < m_model->fr || col < m_model->fc)
        return raw;
    const FlexColumn &info = m_model->colInfo[col];
    // The list comes before the format: a stored 12 that is an entry's data shows that entry's
    // text, even when the column also has a number pattern.
    if (info.list.FindData(raw) >= 0)
        return info.list.Translate(raw);
    // A number through a number pattern; a date text through a date pattern (the cell keeps the
    // whole date, so sorting the column orders by it).
    if (!info.format.isEmpty() && (info.dateFormat ? !raw.isEmpty() && !IsNumeric(raw) : IsNumeric(raw)))
        return ::Format(raw, info.format);
    return raw;
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    return m_model->Valid(row, col) ? m_model->cells.Style(row, col).back : QColor();
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor &color)
{
    if (!m_model->Valid(row, col))
        return;
    // A copy is changed and set again, because cells that look alike share one style in the store.
    // SetStyle finds or adds the combination for this cell alone.
    FlexCellStyle style = m_model->cells.Style(row, col);
    style.back = color;
    m_model->cells.SetStyle(row, col, style);
    m_model->CellChanged(row, col);
}

void FlexGrid::SetCellBackColor(int row1, int col1, int row2, int col2, const QColor &color)
{
    // The rectangle is cut to the grid: in 10 rows an end of 99 becomes 9. If nothing is left,
    // nothing is set or told.
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, m_model->rows - 1);
    col2 = std::min(col2, m_model->cols - 1);
    if (row1 > row2 || col1 > col2)
        return;
    m_model->cells.SetBack(row1, col1, row2, col2, color);
    m_model->RangeChanged();
}

void FlexGrid::SetColCheckBox(int col, bool on)
{
    if (col < 0 || col >= m_model->cols)
        return;
    m_model->colInfo[col].check = on;
    m_model->AllChanged();
}

bool FlexGrid::ColCheckBox(int col) const { return col >= 0 && col < m_model->cols && m_model->colInfo[col].check; }

// The tick of a check column is the cell's text, so this is also true for a "1" or "True" the
// program has loaded. SetChecked writes "-1" or "0".
bool FlexGrid::Checked(int row, int col) const { return IsTickText(TextMatrix(row, col)); }

void FlexGrid::SetChecked(int row, int col, bool on)
{
    SetTextMatrix(row, col, on ? QStringLiteral("-1") : QStringLiteral("0"));
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    return m_model->Valid(row, col) ? m_model->cells.Style(row, col).fore : QColor();
}

void FlexGrid::SetCellForeColor(int row, int col, const QColor &color)
{
    if (!m_model->Valid(row, col))
        return;
    FlexCellStyle style = m_model->cells.Style(row, col);
    style.fore = color;
    m_model->cells.SetStyle(row, col, style);
    m_model->CellChanged(row, col);
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    return m_model->Valid(row, col) && m_model->cells.Style(row, col).bold;
}

void FlexGrid::SetCellFontBold(int row, int col, bool bold)
{
    if (!m_model->Valid(row, col))
        return;
    FlexCellStyle style = m_model->cells.Style(row, col);
    style.bold = bold;
    m_model->cells.SetStyle(row, col, style);
    m_model->CellChanged(row, col);
}

int FlexGrid::CellCheckState(int row, int col) const
{
    return m_model->Valid(row, col) ? m_model->cells.Style(row, col).check : NoCheckbox;
}

void FlexGrid::SetCellCheckState(int row, int col, int state)
{
    if (!m_model->Valid(row, col))
        return;
    FlexCellStyle style = m_model->cells.Style(row, col);
    // Any other value takes the cell's own box away.
    style.check = (state == CellChecked || state == CellUnchecked) ? state : NoCheckbox;
    m_model->cells.SetStyle(row, col, style);
    m_model->CellChanged(row, col);
}

// True for a box of either kind. The grid asks this before it opens an editor, since such cells
// are flipped and not typed into.
bool FlexGrid::HasCheckBox(int row, int col) const
{
    return m_model->Valid(row, col) &&
           (m_model->colInfo[col].check || m_model->cells.Style(row, col).check != NoCheckbox);
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= m_model->cols)
        return;
    m_model->colInfo[col].widthTwips = std::max(0, twips);
    ApplyGeometry();
}

int FlexGrid::ColWidth(int col) const
{
    return (col >= 0 && col < m_model->cols) ? m_model->colInfo[col].widthTwips : 0;
}

void FlexGrid::SetColHidden(int col, bool hidden)
{
    if (col < 0 || col >= m_model->cols)
        return;
    m_model->colInfo[col].hidden = hidden;
    ApplyGeometry();
}

bool FlexGrid::ColHidden(int col) const { return col >= 0 && col < m_model->cols && m_model->colInfo[col].hidden; }

void FlexGrid::SetColAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= m_model->cols)
        return;
    // The vertical part is dropped, as the model adds its own centring when it answers the view.
    m_model->colInfo[col].align = a & Qt::AlignHorizontal_Mask;
    m_model->colInfo[col].alignSet = true;
    m_model->AllChanged();
}

void FlexGrid::SetFixedAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= m_model->cols)
        return;
    m_model->colInfo[col].fixedAlign = a & Qt::AlignHorizontal_Mask;
    m_model->AllChanged();
}

void FlexGrid::SetColFormat(int col, const QString &format)
{
    if (col < 0 || col >= m_model->cols)
        return;
    m_model->colInfo[col].format = format;
    // A date pattern has date letters and no digit placeholders.
    static const QRegularExpression dateLetters(QStringLiteral("[ymd]"), QRegularExpression::CaseInsensitiveOption);
    // "mm/dd" counts as a date pattern; "0.00" and "#,##0" do not, and neither does a pattern that
    // mixes date letters with "0" or "#". DisplayText uses the flag to choose which raw texts go
    // through the format.
    m_model->colInfo[col].dateFormat =
        !format.contains(QLatin1Char('#')) && !format.contains(QLatin1Char('0')) && format.contains(dateLetters);
    m_model->AllChanged();
}

QString FlexGrid::ColFormat(int col) const
{
    return (col >= 0 && col < m_model->cols) ? m_model->colInfo[col].format : QString();
}

void FlexGrid::SetColComboList(int col, const QString &list)
{
    if (col < 0 || col >= m_model->cols)
        return;
    m_model->colInfo[col].list = FlexComboList(list);
    m_model->AllChanged();
}

QString FlexGrid::ColComboList(int col) const
{
    return (col >= 0 && col < m_model->cols) ? m_model->colInfo[col].list.Text() : QString();
}

void FlexGrid::SetRowHeightTwips(int twips)
{
    const int px = WidgetKit::TwipsToPx(twips);
    // Rows have no heights of their own here; the default size serves those added later as well.
    // The heading row stands 2 pixels higher.
    verticalHeader()->setDefaultSectionSize(px);
    horizontalHeader()->setFixedHeight(px + 2);
}

const FlexComboList *FlexGrid::ListFor(int col, bool *columnList) const
{
    *columnList = false;
    // A list set for the current edit wins over the column's. The flag tells the caller which kind
    // it has, and so whether the cell stores the data or the text. The pointer leads into the
    // grid's own members and must not be kept beyond the edit, whose end clears m_editList.
    if (m_editListSet)
        return &m_editList;
    if (col >= 0 && col < m_model->cols && !m_model->colInfo[col].list.Text().isEmpty()) {
        *columnList = true;
        return &m_model->colInfo[col].list;
    }
    return nullptr;
}

// ---- current cell ----

int FlexGrid::Row() const
{
    const QModelIndex i = currentIndex();
    // Without a current cell this gives -1, and so does Col. Callers have to test for it before
    // they use the number.
    return i.isValid() ? i.row() + m_model->fr : -1;
}

int FlexGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + m_model->fc : -1;
}

void FlexGrid::SetRow(int row)
{
    // The current column, else the first; where that one is hidden, the first shown one (the arrow
    // keys move nowhere from a hidden cell).
    int col = Col() >= 0 ? Col() : m_model->fc;
    if (ColHidden(col)) {
        // Starting one before the first data column lets NextCell try that column too. If every
        // column of the row is hidden, it goes on to another row or fails, and col stays as it
        // was.
        int r = row, c = m_model->fc - 1;
        if (NextCell(r, c, true) && r == row)
            col = c;
    }
    SetCurrentCell(row, col);
}

void FlexGrid::SetCol(int col) { SetCurrentCell(Row() >= 0 ? Row() : m_model->fr, col); }

void FlexGrid::SetCurrentCell(int row, int col)
{
    const QModelIndex i = IndexOf(row, col);
    if (!i.isValid()) {
        // A row outside the data rows clears the cursor, while a wrong column in a good row leaves
        // it where it is.
        if (row < m_model->fr || row >= m_model->rows)
            setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(i);
}

void FlexGrid::ShowCell(int row, int col)
{
    // A fixed column is in view anyway, so the first data column stands in for it.
    const QModelIndex i = IndexOf(row, std::max(col, m_model->fc));
    if (i.isValid())
        scrollTo(i);
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    // rowAt gives -1 when no row lies at the top edge, as in an empty grid; the first data row is
    // reported then.
    return r < 0 ? m_model->fr : r + m_model->fr;
}

// The scroll bar's value is taken as a row number, which holds while the view scrolls by whole
// rows, Qt's default.
void FlexGrid::SetTopRow(int row) { verticalScrollBar()->setValue(std::max(0, row - m_model->fr)); }

bool FlexGrid::AllowMove(const QModelIndex &from, const QModelIndex &to)
{
    // While a question is open, moves made by its handlers or by the ending edit pass unasked.
    // Without the flag, a handler that moves the cursor would be asked about its own move, over
    // and over.
    if (from == to || m_askingMove)
        return true;
    m_askingMove = true;
    // The edit of the cell being left ends first, as when the user leaves it.
    FinishEdit(true);
    bool cancel = false;
    const int fr = m_model->fr, fc = m_model->fc;
    // Positions are grid rows and columns, with -1 for no cell. A handler that sets cancel keeps
    // the cursor where it is, though the edit that was open has ended by then.
    emit BeforeRowColChange(from.isValid() ? from.row() + fr : -1, from.isValid() ? from.column() + fc : -1,
                            to.isValid() ? to.row() + fr : -1, to.isValid() ? to.column() + fc : -1, &cancel);
    m_askingMove = false;
    return !cancel;
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // In a grid that takes entries the current cell is the marked one, however it became current
    // (the program, the focus coming in from a tab or Tab, an arrow key, a click): a check cell
    // made current without its mark showed only a sliver of focus frame beside its box.
    if (m_editable && current.isValid())
        MarkCurrent();
    // After the base class has caught up with the new cell, three signals go out in a fixed order:
    // RowColChange for the move, CurrentRowChanged when the row differs too, and AfterRowColChange
    // with both ends of it.
    const int r = current.isValid() ? current.row() + m_model->fr : -1;
    const int c = current.isValid() ? current.column() + m_model->fc : -1;
    emit RowColChange(r, c);
    if (current.row() != previous.row() || current.isValid() != previous.isValid())
        emit CurrentRowChanged(r);
    const int pr = previous.isValid() ? previous.row() + m_model->fr : -1;
    const int pc = previous.isValid() ? previous.column() + m_model->fc : -1;
    emit AfterRowColChange(pr, pc, r, c);
}

// ---- editing ----

void FlexGrid::SetEditable(bool on)
{
    m_editable = on;
    EditTriggers triggers =
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    // In sheet mode a second click on the current cell opens no editor; a double click or a typed
    // key does.
    if (!m_sheetKeys)
        triggers |= QAbstractItemView::SelectedClicked;
    setEditTriggers(on ? triggers : QAbstractItemView::NoEditTriggers);
}

void FlexGrid::SetSheetKeys(bool on)
{
    m_sheetKeys = on;
    // The triggers depend on both settings, so they are worked out again.
    SetEditable(m_editable);
}

// Finds the next shown cell in reading order, or the one before, running on from row to row. Both
// positions are changed on success only. With columns 1 to 3 as data, forward from (2, 3) gives
// (3, 1). A col of fc - 1 may be passed to start just before a row.
bool FlexGrid::NextCell(int &row, int &col, bool forward) const
{
    const int fr = m_model->fr, fc = m_model->fc;
    int r = row, c = col;
    for (;;) {
        c += forward ? 1 : -1;
        if (c >= m_model->cols) {
            c = fc;
            ++r;
        } else if (c < fc) {
            c = m_model->cols - 1;
            --r;
        }
        // Past the first or last row there is nowhere to go, which also ends the search when the
        // remaining cells are hidden.
        if (r < fr || r >= m_model->rows)
            return false;
        if (!m_model->colInfo[c].hidden && !isRowHidden(r - fr)) {
            row = r;
            col = c;
            return true;
        }
    }
}

bool FlexGrid::RowBlank(int row) const
{
    // A row that does not exist counts as blank.
    if (!IsDataCell(row, m_model->fc))
        return true;
    for (int c = m_model->fc; c < m_model->cols; ++c) {
        if (m_model->colInfo[c].hidden)
            continue;
        // A ticked box of the cell's own counts as an entry, an unticked one does not. A check
        // column is judged by its text, so a "0" there makes the row not blank.
        if (!m_model->cells.IsEmpty(row, c) || m_model->cells.Style(row, c).check == CellChecked)
            return false;
    }
    return true;
}

void FlexGrid::StepTo(int row, int col)
{
    const QModelIndex i = IndexOf(row, col);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    // The cursor's actual place is shown, not the one asked for: a handler may have refused the
    // move or led it elsewhere.
    scrollTo(currentIndex());
}

bool FlexGrid::EnterStep()
{
    int row = Row(), col = Col();
    // Without a cursor the step begins just before the first data cell, so that NextCell can land
    // on it. A blank row or the end of the grid gives false and leaves the step to the caller.
    if (row < 0) {
        row = m_model->fr;
        col = m_model->fc - 1;
    } else if (RowBlank(row)) {
        return false;
    }
    if (!NextCell(row, col, true))
        return false;
    StepTo(row, col);
    return true;
}

void FlexGrid::SheetTab(bool forward)
{
    const int fromRow = Row(), fromCol = Col();
    int row = fromRow, col = fromCol;
    // A cell that takes nothing is passed over one step at a time, as Tab pressed again would: the
    // screen sees every move (leaving a row may add the row Tab goes on to).
    for (;;) {
        // NextCell reads the row count anew on each turn, so a row that a handler adds during the
        // step before is found here.
        if (row < 0 || !NextCell(row, col, forward)) {
            // Past the last (first) cell: the grid is left from the cell Tab started on.
            if (Row() != fromRow || Col() != fromCol)
                StepTo(fromRow, fromCol);
            LeaveAsTab(forward);
            return;
        }
        StepTo(row, col);
        if (Row() != row || Col() != col)
            return; // the screen kept or put the cursor elsewhere (a finding)
        // Without a rule set in m_tabStops each shown cell is a stop.
        if (!m_tabStops || m_tabStops(row, col))
            return;
    }
}

// Qt calls this for Tab and Shift+Tab. In sheet mode the key moves from cell to cell, and true
// tells Qt that it has been dealt with, so the focus does not move on as well. An open editor's
// Tab comes through closeEditor instead.
bool FlexGrid::focusNextPrevChild(bool next)
{
    if (m_sheetKeys && hasFocus() && !IsEditing()) {
        SheetTab(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void FlexGrid::SetSelectByRow(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Gives the edit at hand a list of its own. edit() clears it just before BeforeEdit and
// closeEditor clears it afterwards, so the place to call this is a BeforeEdit handler. An empty
// text takes the list back, and the column's own applies again.
void FlexGrid::SetComboList(const QString &list)
{
    m_editList = FlexComboList(list);
    m_editListSet = !list.isEmpty();
}

bool FlexGrid::IsEditing() const { return state() == QAbstractItemView::EditingState; }

QWidget *FlexGrid::Editor() const
{
    if (!IsEditing())
        return nullptr;
    return indexWidget(currentIndex()) ? indexWidget(currentIndex()) : qobject_cast<QWidget *>(focusWidget());
}

bool FlexGrid::EditCell(int row, int col)
{
    const QModelIndex i = IndexOf(row, col);
    if (!i.isValid())
        return false;
    setCurrentIndex(i);
    // This trigger stands for the program's request and passes whatever triggers are set. The edit
    // can still fail: the grid may not be editable, the cell may have a box, or BeforeEdit may
    // cancel.
    return edit(i, QAbstractItemView::AllEditTriggers, nullptr);
}

// Ends an open edit, taking the entry in or dropping it, and does nothing when no cell is being
// edited, so callers need not ask first.
void FlexGrid::FinishEdit(bool keep)
{
    if (!IsEditing())
        return;
    QWidget *ed = QApplication::focusWidget();
    // The focus may sit deeper than the editor, as in the line edit of a combo box, so this climbs
    // to the widget directly under the viewport.
    while (ed && ed->parentWidget() != viewport())
        ed = ed->parentWidget();
    // The focus is elsewhere, for instance in a button that was clicked: the editor is then looked
    // for among the viewport's own children.
    if (!ed) {
        const auto kids = viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget *w : kids)
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                ed = w;
    }
    if (!ed)
        return;
    // The commit runs setModelData and sets m_committed. Closing first would report an edit
    // without an entry, and AfterEdit would not be sent.
    if (keep)
        commitData(ed);
    closeEditor(ed, keep ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
}

// The gate each way of opening an editor passes through. It turns away cells with boxes, resets
// what belongs to a single edit, asks BeforeEdit and only then lets the view open the editor.
bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid())
        return false;
    if (state() == QAbstractItemView::EditingState)
        return QTableView::edit(index, trigger, event);
    // An event whose trigger is not switched on goes to the view without BeforeEdit, or each
    // passing click would ask the screen about an edit that never comes.
    const bool wanted = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (!wanted)
        return QTableView::edit(index, trigger, event);
    if (!m_editable)
        return false;
    const int r = index.row() + m_model->fr, c = index.column() + m_model->fc;
    if (HasCheckBox(r, c))
        return false;
    // Cleared before the question, so that a list or a length limit set by the handler holds for
    // this edit and does not reach the next.
    m_editList = FlexComboList();
    m_editListSet = false;
    m_editMaxLength = 0;
    m_comboData.clear();
    m_comboIndex = -1;
    bool cancel = false;
    emit BeforeEdit(r, c, &cancel);
    if (cancel)
        return false;
    // The edited cell is remembered because the current cell may already be another one when the
    // editor closes.
    m_editRow = r;
    m_editCol = c;
    m_committed = false;
    // An entry begun by typing over the cell lets Left and Right end it in sheet mode; in an
    // editor opened otherwise they move within the text.
    m_editTyped = trigger == QAbstractItemView::AnyKeyPressed;
    // A click on the cell already current opens its editor only once a double click can no longer
    // come, and the view turns away every other way in while it waits: a key typed meanwhile would
    // be lost. Any other way in (a key, F2, F4, the program) opens the editor at once: the view's
    // wait ends first, as a move of the current cell ends it.
    if (trigger != QAbstractItemView::SelectedClicked)
        QTableView::edit(index, QAbstractItemView::CurrentChanged, nullptr);
    return QTableView::edit(index, trigger, event);
}

// Closes the editor of a closing window. It goes straight to the view's closeEditor, past the
// grid's own, so neither AfterEdit nor EditEnded is sent and the entry is not read.
void FlexGrid::DropEditor(QWidget *editor)
{
    m_committed = false;
    if (editor == m_activeEditor)
        m_activeEditor = nullptr;
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_editListSet = false;
    m_editList = FlexComboList();
}

void FlexGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The state of the ending edit is copied and cleared before signals go out, since a handler
    // may open the next editor, which sets these members again.
    const bool committed = m_committed;
    const int r = m_editRow, c = m_editCol;
    m_committed = false;
    if (editor == m_activeEditor)
        m_activeEditor = nullptr;
    // Tab and Shift+Tab out of the editor: the grid moves the cursor itself.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    // With the original hint the view would move on and open the neighbour itself, before
    // AfterEdit had been sent for this cell.
    QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    m_editListSet = false;
    m_editList = FlexComboList();
    // AfterEdit follows an entry that was taken in, whereas EditEnded also follows a dropped one.
    if (committed) {
        m_model->CellChanged(r, c);
        emit AfterEdit(r, c);
    }
    emit EditEnded(r, c);
    if (tab && m_sheetKeys) {
        // In sheet mode Tab only moves the cursor, passing over cells that take nothing. Otherwise
        // the next cell opens for editing at once.
        SheetTab(hint == QAbstractItemDelegate::EditNextItem);
    } else if (tab) {
        const QModelIndex next =
            moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid()) {
            setCurrentIndex(next);
            edit(next, QAbstractItemView::AllEditTriggers, nullptr);
        }
    }
}

namespace {

// The virtual-key number of a key; 0 for keys without one.
int VirtualKeyOf(const QKeyEvent *e)
{
    const int k = e->key();
    // For digits, letters and the space, Qt's key number already is the code wanted.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z) || k == Qt::Key_Space)
        return k;
    // The function keys run on from 112, so F5 gives 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int ShiftOf(Qt::KeyboardModifiers m)
{
    // Adds 1 for Shift, 2 for Ctrl and 4 for Alt: Ctrl+Shift gives 3.
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

} // namespace

bool FlexGrid::OpensMarkedRow(const QKeyEvent *e) const
{
    // Enter stands in for a double click in a grid that takes no entries, and only when someone
    // listens to DblClick; otherwise the key takes its usual way. The keypad's Enter carries a
    // modifier of its own, which is let through.
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || (e->modifiers() & ~Qt::KeypadModifier) ||
        m_editable || IsEditing() || !isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::DblClick)))
        return false;
    const QModelIndex i = currentIndex();
    return i.isValid() && selectionModel() && selectionModel()->isSelected(i);
}

void FlexGrid::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Tab and Ctrl+Shift+Tab belong to the tab strip around the grid, which takes an open
    // cell's entry in before it turns.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier) &&
        !(e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        // An ignored key travels on to the parent widgets, where the strip can find it.
        e->ignore();
        return;
    }
    if (!IsEditing()) {
        if (int key = VirtualKeyOf(e); key != 0) {
            // The screen sees the key before the grid acts on it and may swallow it by setting 0.
            // Another value written there changes nothing, as the code below works from the event.
            emit KeyDown(&key, ShiftOf(e->modifiers()));
            if (key == 0) {
                e->accept();
                return;
            }
        }
    }
    if (OpenCellList(e)) {
        e->accept();
        return;
    }
    // Read after KeyDown, whose handler may have moved the cursor.
    const QModelIndex i = currentIndex();
    if (OpensMarkedRow(e)) {
        if (!e->isAutoRepeat()) // held down, it opens the row once
            emit DblClick(i.row() + m_model->fr, i.column() + m_model->fc);
        // Accepted for repeats too, so a held Enter does nothing further here or in the parents.
        e->accept();
        return;
    }
    if (i.isValid() && e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && !IsEditing()) {
        const int r = i.row() + m_model->fr, c = i.column() + m_model->fc;
        // Space flips the box before the view can use the key for selecting or editing.
        if (HasCheckBox(r, c)) {
            ToggleCheck(r, c);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

// While the grid has no editor, an input method delivers keys as text. A space it delivers
// (the processing key) flips a check box as Space does.
void FlexGrid::inputMethodEvent(QInputMethodEvent *e)
{
    const QModelIndex i = currentIndex();
    // An event without committed text is only composing; it goes to the view without a KeyDown.
    if (!IsEditing() && i.isValid() && !e->commitString().isEmpty()) {
        int key = KeyProcess;
        emit KeyDown(&key, 0);
        if (key == 0) {
            e->accept();
            return;
        }
        const int r = i.row() + m_model->fr, c = i.column() + m_model->fc;
        const QString t = e->commitString();
        // The wide space counts as well, since an input method may deliver it for the same key.
        if (HasCheckBox(r, c) && (t == QStringLiteral(" ") || t == QStringLiteral("　"))) {
            ToggleCheck(r, c);
            e->accept();
            return;
        }
    }
    QTableView::inputMethodEvent(e);
}

void FlexGrid::mousePressEvent(QMouseEvent *e)
{
    QTableView::mousePressEvent(e);
    // A handler of the move may have sent the cursor back: the selection follows the cursor.
    MarkCurrent();
}

void FlexGrid::MarkCurrent()
{
    const QModelIndex cur = currentIndex();
    // Nothing happens when the current cell is already marked. Otherwise the old selection is
    // cleared and the cell, or its whole row in a grid that selects by row, is marked.
    if (cur.isValid() && selectionModel() && !selectionModel()->isSelected(cur)) {
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows)
            how |= QItemSelectionModel::Rows;
        selectionModel()->select(cur, how);
    }
}

// Opens the cell's drop-down on F4, Alt+Down or Alt+Up. True means the key is used up, even where
// nothing opened: on a box, or when BeforeEdit refused. False leaves it to keyPressEvent's later
// steps.
bool FlexGrid::OpenCellList(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool listKey = (e->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                         ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && mods == Qt::AltModifier);
    const QModelIndex i = currentIndex();
    if (!listKey || !m_editable || IsEditing() || !i.isValid())
        return false;
    if (HasCheckBox(i.row() + m_model->fr, i.column() + m_model->fc))
        return true;
    if (!edit(i, QAbstractItemView::AllEditTriggers, nullptr))
        return true;
    if (auto *list = qobject_cast<QComboBox *>(Editor()))
        list->showPopup();
    else
        FinishEdit(false); // a cell without a list: the key opens nothing, as in a plain box
    return true;
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    // The signal goes out before the view gets the event, which may open an editor on the cell.
    if (i.isValid())
        emit DblClick(i.row() + m_model->fr, i.column() + m_model->fc);
    QTableView::mouseDoubleClickEvent(e);
}

// Flips a box with the same BeforeEdit and AfterEdit signals an editor would send, so a screen can
// refuse or follow both in one place. EditEnded is not sent, as no editor was open. The callers
// have made sure that the cell has a box.
void FlexGrid::ToggleCheck(int row, int col)
{
    if (!m_editable)
        return;
    bool cancel = false;
    // AfterEdit must not find the pick of an earlier list edit here.
    m_comboData.clear();
    m_comboIndex = -1;
    emit BeforeEdit(row, col, &cancel);
    if (cancel)
        return;
    // A column's box is flipped through its text, a cell's own through its style, in the same
    // precedence as the model shows them.
    if (m_model->colInfo[col].check)
        SetChecked(row, col, !Checked(row, col));
    else
        SetCellCheckState(row, col, CellCheckState(row, col) == CellChecked ? CellUnchecked : CellChecked);
    emit AfterEdit(row, col);
}

void FlexGrid::OnCellClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int r = index.row() + m_model->fr, c = index.column() + m_model->fc;
    // Only a box the cursor stands on flips: a handler may have kept the cursor elsewhere.
    if (HasCheckBox(r, c) && index == currentIndex())
        ToggleCheck(r, c);
    // Sent after the flip, so a handler reads the new state.
    emit CellClick(r, c);
}

void FlexGrid::OnRowHeaderClicked(int section) { emit CellClick(section + m_model->fr, 0); }

void FlexGrid::OnHeaderClicked(int section)
{
    const int col = section + m_model->fc;
    if (m_headerSort && m_model->rows > m_model->fr) {
        FinishEdit(true);
        // A click on the column last sorted upwards sorts it downwards; another column, or one
        // sorted downwards, starts upwards.
        int order = (col == m_sortedCol && m_sortOrder == SortAscending) ? SortDescending : SortAscending;
        emit BeforeSort(col, &order);
        // A handler of BeforeSort may change the order, and any value other than the two
        // directions calls the sort off. The click itself is still reported.
        if (order != SortAscending && order != SortDescending) {
            emit CellClick(0, col);
            return;
        }
        // Painting stays off until rows, arrow and row numbers agree, and AfterSort is sent only
        // when it is on again.
        SetRedraw(false);
        Sort(col, order);
        MarkSortedHeader(col, order);
        if (m_renumberAfterSort)
            Renumber();
        SetRedraw(true);
        emit AfterSort(col, order);
    }
    emit CellClick(0, col);
}

// ---- focus into and out of the grid as a whole ----

bool FlexGrid::Inside(const QWidget *w) const { return FocusMoves::Within(this, w); }

void FlexGrid::OnFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    if (!now)
        return; // the window lost the focus, not the grid
    const bool inside = Inside(now);
    if (!inside && FocusMoves::InPopup(now))
        return; // a popup (a cell editor's list, a context menu) holds the focus while it is open
    // m_focusInside remembers the side the focus was on, so EnterGrid and LeaveGrid come once for
    // each crossing. Moves between the grid and its own cell editor keep inside true and are not
    // told.
    if (inside && !m_focusInside) {
        m_focusInside = true;
        viewport()->update(); // the current cell is marked as the focused control's again
        emit EnterGrid();
    } else if (!inside && m_focusInside) {
        m_focusInside = false;
        viewport()->update();
        if (!WidgetKit::WindowClosing(this)) // a window that closes reads nothing
            emit LeaveGrid();
    }
}

// ---- sorting ----

void FlexGrid::Sort(int col, int order)
{
    if (col < 0 || col >= m_model->cols)
        return;
    FinishEdit(true);
    const int fr = m_model->fr;
    // With fewer than two data rows nothing can move, yet the order is noted, so the next click on
    // the heading still turns it round.
    if (m_model->rows - fr < 2) {
        m_sortedCol = col;
        m_sortOrder = order;
        return;
    }
    // The cursor keeps its place in the grid; it does not follow the row it stood on.
    const QModelIndex cur = currentIndex();
    // The column's texts, each read (and told number or not) once: the comparison is the texts'.
    struct Key {
        QString text;
        bool numeric;
        double value;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(m_model->rows - fr));
    for (int r = fr; r < m_model->rows; ++r) {
        QString text = m_model->cells.Text(r, col);
        const bool numeric = IsNumeric(text);
        const double value = numeric ? CDbl(text) : 0.0;
        keys.push_back({std::move(text), numeric, value});
    }
    auto less = [&keys](int a, int b) {
        const Key &x = keys[size_t(a)];
        const Key &y = keys[size_t(b)];
        if (x.numeric && y.numeric)
            return x.value < y.value;
        return x.text < y.text;
    };
    std::vector<int> rowOrder(keys.size());
    std::iota(rowOrder.begin(), rowOrder.end(), 0);
    // The arguments are swapped instead of the result being reversed, so rows with equal texts
    // keep their former order in both directions.
    if (order == SortDescending)
        std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(rowOrder.begin(), rowOrder.end(), less);
    // Positions in keys begin at 0 and become grid rows here, as Reorder expects. With one fixed
    // row and the texts "b", "a", an upward sort gives 1, 0 and then 2, 1: row 2 comes first.
    for (int &r : rowOrder)
        r += fr;
    m_model->cells.Reorder(fr, rowOrder);
    // Whole rows move, the row-number cell included; a header sort renumbers afterwards
    // unless switched off.
    m_sortedCol = col;
    m_sortOrder = order;
    m_model->AllChanged();
    if (cur.isValid())
        setCurrentIndex(cur);
}

// Moves the sort arrow to the heading of the sorted column. The arrow is part of the heading's
// stored text, so TextMatrix returns it too.
void FlexGrid::MarkSortedHeader(int col, int order)
{
    if (m_model->fr == 0)
        return;
    static const QString up = QStringLiteral("▲"), down = QStringLiteral("▼");
    for (int c = m_model->fc; c < m_model->cols; ++c) {
        QString t = m_model->cells.Text(0, c);
        int at = t.indexOf(up);
        if (at < 0)
            at = t.indexOf(down);
        if (at >= 0) {
            // The heading is cut at the old arrow and the blanks before it go as well: "Name ▲"
            // becomes "Name" and can then be given " ▼". Without this, arrows would pile up with
            // each sort.
            t = t.left(at);
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            m_model->cells.SetText(0, c, t);
            // At most one heading carries the mark, so the search ends at the first.
            break;
        }
    }
    if (col >= m_model->fc && col < m_model->cols)
        m_model->cells.SetText(0, col,
                               m_model->cells.Text(0, col) + QLatin1Char(' ') + (order == SortAscending ? up : down));
    m_model->AllChanged();
}

void FlexGrid::Renumber()
{
    // Without a fixed column, column 0 is data and must not be overwritten.
    if (m_model->fc == 0)
        return;
    // Numbers start at 1 with the first data row, whatever the cells held before.
    for (int r = m_model->fr; r < m_model->rows; ++r)
        m_model->cells.SetText(r, 0, QString::number(r - m_model->fr + 1));
    m_model->AllChanged();
}

// ---- bulk ----

void FlexGrid::SetRedraw(bool on)
{
    // A plain switch, not a count: the first call with true turns painting on again, however many
    // calls with false came before. A header sort ends with such a call.
    m_redraw = on;
    // The gathered changes are told once, for the whole grid, before painting resumes.
    if (on && m_model->changesPending) {
        m_model->changesPending = false;
        m_model->AllChanged();
    }
    viewport()->setUpdatesEnabled(on);
    // The headers paint on viewports of their own, which have to be stopped and repainted
    // separately.
    horizontalHeader()->viewport()->setUpdatesEnabled(on);
    verticalHeader()->viewport()->setUpdatesEnabled(on);
    if (on) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    }
}

void FlexGrid::SwapRows(int r1, int r2)
{
    if (!IsDataCell(r1, m_model->fc) || !IsDataCell(r2, m_model->fc) || r1 == r2)
        return;
    FinishEdit(true);
    // Texts change places from the first data column on. The row headings stay, and so do colours
    // and boxes, which belong to the style.
    m_model->cells.SwapTexts(r1, r2, m_model->fc);
    m_model->AllChanged();
}

void FlexGrid::RemoveRowKeepCount(int row)
{
    if (row < m_model->fr || row >= m_model->rows)
        return;
    FinishEdit(true);
    // Texts move up one row from the top down, so each row is read before it is overwritten. The
    // last row is then emptied: removing "b" from "a", "b", "c" leaves "a", "c" and a blank. The
    // row headings and styles stay in place.
    for (int r = row; r < m_model->rows - 1; ++r)
        m_model->cells.CopyTexts(r + 1, r, m_model->fc);
    for (int c = m_model->fc; c < m_model->cols; ++c)
        m_model->cells.ClearText(m_model->rows - 1, c);
    m_model->AllChanged();
}

void FlexGrid::InsertRowKeepCount(int row)
{
    if (row < m_model->fr || row >= m_model->rows)
        return;
    FinishEdit(true);
    // Runs from the bottom up, or the first copy would be repeated down the grid. The count stays
    // the same, so the last row's texts are lost: a row put in before "b" in "a", "b", "c" gives
    // "a", a blank and "b".
    for (int r = m_model->rows - 1; r > row; --r)
        m_model->cells.CopyTexts(r - 1, r, m_model->fc);
    for (int c = m_model->fc; c < m_model->cols; ++c)
        m_model->cells.ClearText(row, c);
    m_model->AllChanged();
}

int FlexGrid::AddItem(const QString &tabText)
{
    SetRows(m_model->rows + 1);
    const int row = m_model->rows - 1;
    if (!tabText.isEmpty()) {
        // The parts start at column 0, the fixed one included: a leading tab leaves the row
        // heading empty and puts the next part into column 1. Parts beyond the last column are
        // dropped.
        const QStringList parts = tabText.split(QLatin1Char('\t'));
        for (int c = 0; c < parts.size() && c < m_model->cols; ++c)
            m_model->cells.SetText(row, c, parts[c]);
        m_model->AllChanged();
    }
    return row;
}

void FlexGrid::RemoveItem(int row)
{
    if (row < m_model->fr || row >= m_model->rows)
        return;
    FinishEdit(true);
    const int d = row - m_model->fr;
    // The row goes out whole, heading and style included, and the rows below move up without being
    // renumbered. The store and the count change between the two notices, so the view does not see
    // them differ.
    m_model->BeginRemove(d, d);
    m_model->cells.RemoveRow(row);
    m_model->rows -= 1;
    m_model->EndRemove();
}

void FlexGrid::ClearCells(int row1, int col1, int row2, int col2)
{
    if (row1 > row2 || col1 > col2)
        return;
    // Parts outside the grid are cut off, so larger ends may be passed. Only texts are cleared;
    // colours, bold face and a cell's own box remain.
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, m_model->rows - 1);
    col2 = std::min(col2, m_model->cols - 1);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            m_model->cells.ClearText(r, c);
    m_model->AllChanged();
}

size_t FlexGrid::CellBytes() const { return m_model->cells.Bytes(); }

// The headings stay. With no data rows or columns the start lies past the end, and ClearCells
// returns at once.
void FlexGrid::ClearData() { ClearCells(m_model->fr, m_model->fc, m_model->rows - 1, m_model->cols - 1); }
