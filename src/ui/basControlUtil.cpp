#include "basControlUtil.h"

#include "core/basCommon.h"
#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TypedDate.h"
#include "platform/widgets/TypedNumber.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// list and combo box basics

bool IsListControl(const QWidget *ctl)
{
    return qobject_cast<const QComboBox *>(ctl) || qobject_cast<const QListWidget *>(ctl);
}

void ListClear(QWidget *ctl)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl))
        c->clear();
    else if (auto *l = qobject_cast<QListWidget *>(ctl))
        l->clear();
}

int ListAddItem(QWidget *ctl, const QString &text)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl)) {
        c->addItem(text, QVariant::fromValue<int>(0));
        return c->count() - 1;
    }
    if (auto *l = qobject_cast<QListWidget *>(ctl)) {
        auto *item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, QVariant::fromValue<int>(0));
        l->addItem(item);
        return l->row(item); // a sorted list puts it at its sorted place
    }
    return -1;
}

int ListCount(const QWidget *ctl)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->count();
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->count();
    return 0;
}

QString ListText(const QWidget *ctl, int index)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->itemText(index);
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->item(index) ? l->item(index)->text() : QString();
    return QString();
}

int32_t ListItemData(const QWidget *ctl, int index)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->itemData(index).toInt();
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->item(index) ? l->item(index)->data(Qt::UserRole).toInt() : 0;
    return 0;
}

void ListSetItemData(QWidget *ctl, int index, int32_t value)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl))
        c->setItemData(index, QVariant::fromValue<int>(value));
    else if (auto *l = qobject_cast<QListWidget *>(ctl)) {
        if (l->item(index))
            l->item(index)->setData(Qt::UserRole, QVariant::fromValue<int>(value));
    }
}

int ListIndex(const QWidget *ctl)
{
    if (auto *c = qobject_cast<const QComboBox *>(ctl))
        return c->currentIndex();
    if (auto *l = qobject_cast<const QListWidget *>(ctl))
        return l->currentRow();
    return -1;
}

void ListSetIndex(QWidget *ctl, int index)
{
    if (auto *c = qobject_cast<QComboBox *>(ctl))
        c->setCurrentIndex(index);
    else if (auto *l = qobject_cast<QListWidget *>(ctl)) {
        l->setCurrentRow(index);
        if (index < 0)
            l->clearSelection();
    }
}

// ---------------------------------------------------------------------------------------------
// other fillers

void SetCboList(QWidget *ctl, const QString &List)
{
    if (!IsListControl(ctl))
        return;
    ListClear(ctl);
    if (List.isEmpty())
        return;
    for (const QString &element : List.split(QLatin1Char(',')))
        ListAddItem(ctl, element);
    ListSetIndex(ctl, -1);
}

namespace {

// The normal files a path names: a folder (every file) or a folder and a name pattern. A
// backslash counts as a separator.
QStringList FilesOf(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder = p;
    QString pattern;
    const QFileInfo info(p);
    if (!p.endsWith(QLatin1Char('/')) && !info.isDir()) {
        folder = info.path();
        pattern = info.fileName();
    }
    QDir dir(folder);
    if (!dir.exists())
        return {};
    if (!pattern.isEmpty())
        dir.setNameFilters({pattern});
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// A file's name without its extension of three letters; a name too short for one stays whole.
QString WithoutExtension(const QString &name) { return name.size() > 4 ? name.left(name.size() - 4) : name; }

} // namespace

void SetCboKDBFile(QWidget *ctl, const QString &Path)
{
    if (!IsListControl(ctl))
        return;
    ListClear(ctl);
    int32_t n = 0;
    for (const QString &name : FilesOf(Path)) {
        if (name.compare(QStringLiteral("Kakaku_Org.mdb"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("Kbetu.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        if (!name.endsWith(QStringLiteral("mdb"), Qt::CaseSensitive))
            continue;
        const int i = ListAddItem(ctl, WithoutExtension(name));
        ListSetItemData(ctl, i, n++);
    }
    ListSetIndex(ctl, -1);
}

void SetCboFile(QWidget *ctl, const QString &Path)
{
    if (!IsListControl(ctl))
        return;
    ListClear(ctl);
    int32_t n = 0;
    for (const QString &name : FilesOf(Path)) {
        const int i = ListAddItem(ctl, WithoutExtension(name));
        ListSetItemData(ctl, i, n++);
    }
    ListSetIndex(ctl, -1);
}

// ---------------------------------------------------------------------------------------------
// selection

int32_t GetCboItemData(const QWidget *ctl)
{
    if (!IsListControl(ctl))
        return 0;
    const int i = ListIndex(ctl);
    if (i < 0)
        return -1;
    return ListItemData(ctl, i);
}

void SetCboItemData(QWidget *ctl, int32_t Value)
{
    if (!IsListControl(ctl))
        return;
    const int n = ListCount(ctl);
    for (int i = 0; i < n; ++i) {
        if (ListItemData(ctl, i) == Value) {
            ListSetIndex(ctl, i);
            return;
        }
    }
    ListSetIndex(ctl, -1);
}

// ---------------------------------------------------------------------------------------------
// kana index tabs

QString GetKanaWhere(const QString &caption, const QString &Column)
{
    struct Row {
        const char16_t *caption;
        const char16_t *from;
        const char16_t *to;
    };
    // Each row runs from its first kana up to, not including, the next row's first kana; only
    // the わ row includes its upper bound ﾝ.
    static const Row rows[] = {
        {u"あ", u"ｱ", u"ｶ"}, {u"か", u"ｶ", u"ｻ"}, {u"さ", u"ｻ", u"ﾀ"}, {u"た", u"ﾀ", u"ﾅ"}, {u"な", u"ﾅ", u"ﾊ"},
        {u"は", u"ﾊ", u"ﾏ"}, {u"ま", u"ﾏ", u"ﾔ"}, {u"や", u"ﾔ", u"ﾗ"}, {u"ら", u"ﾗ", u"ﾜ"},
    };
    const QString c = QStringLiteral("[") + Column + QStringLiteral("]");
    for (const Row &r : rows) {
        if (caption == QString::fromUtf16(r.caption)) {
            return c + QStringLiteral(" >= '") + QString::fromUtf16(r.from) + QStringLiteral("' AND ") + c +
                   QStringLiteral(" < '") + QString::fromUtf16(r.to) + QStringLiteral("'");
        }
    }
    if (caption == QStringLiteral("わ"))
        return c + QStringLiteral(" >= 'ﾜ' AND ") + c + QStringLiteral(" <= 'ﾝ'");
    if (caption == QStringLiteral("他"))
        return QStringLiteral("(") + c + QStringLiteral(" <  'ｱ' OR  ") + c + QStringLiteral(" >  'ﾝ'") +
               QStringLiteral(")");
    return QString();
}

QString GetKanaWhere(const TabStrip *tabs, const QString &Column)
{
    if (!tabs || tabs->Tab() < 0)
        return QString();
    return GetKanaWhere(tabs->SelectedCaption(), Column);
}

// ---------------------------------------------------------------------------------------------
// grids

double GetGridHighestNo(const QWidget *grid, int32_t Col)
{
    const auto *g = qobject_cast<const FlexGrid *>(grid);
    if (!g)
        return -1;
    double largest = -1;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString text = g->TextMatrix(r, Col);
        // A row whose number is not filled in yet takes no part.
        if (!IsNumeric(text))
            continue;
        largest = std::max(largest, CDbl(text));
    }
    return largest;
}

int32_t GetGridNextNo(const QWidget *grid, int32_t Col)
{
    // Past the Long range the sum is an overflow, never a negative number.
    return CLng(static_cast<double>(CLng(GetGridHighestNo(grid, Col))) + 1);
}

void SetGridSortMark(FlexGrid *grid, int32_t Col, int32_t SortOrder)
{
    if (!grid)
        return;
    static const QString up = QStringLiteral("▲");
    static const QString down = QStringLiteral("▼");
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        QString text = grid->TextMatrix(0, c);
        int at = text.indexOf(up);
        if (at < 0)
            at = text.indexOf(down);
        if (at >= 0) {
            grid->SetTextMatrix(0, c, RTrim(text.left(at)));
            break;
        }
    }
    if (Col < 0 || Col >= grid->Cols())
        return;
    grid->SetTextMatrix(0, Col, grid->TextMatrix(0, Col) + QLatin1Char(' ') + (SortOrder == 1 ? up : down));
}

void ShowGridSorted(FlexGrid *grid, int32_t Col, int32_t SortOrder)
{
    grid->SetRedraw(false);
    SetGridSortMark(grid, Col, SortOrder);
    grid->Renumber();
    grid->SetRedraw(true);
}

SortHistory NewSortHistory(int SlotCount)
{
    SortHistory history;
    history.resize(SlotCount > 0 ? SlotCount : 0);
    return history;
}

void AddSortCol(SortHistory &History, int32_t Col, int16_t SortOrder)
{
    const QString col = QString::number(Col);
    for (int i = 0; i < History.size(); ++i) {
        if (History[i][0] == col) {
            for (int j = i; j + 1 < History.size(); ++j)
                History[j] = History[j + 1];
            History.last() = {QString(), QString()};
            break;
        }
    }
    for (auto &slot : History) {
        if (slot[0].isEmpty()) {
            slot = {col, QString::number(SortOrder)};
            return;
        }
    }
}

QString RecCountText(qsizetype rows)
{
    return Format(static_cast<double>(rows), QStringLiteral("#,##0")) + QStringLiteral("件");
}

void ClearGridCells(FlexGrid *grid, int32_t Row1, int32_t Col1, int32_t Row2, int32_t Col2)
{
    if (!grid)
        return;
    for (int r = Row1; r <= Row2; ++r)
        for (int c = Col1; c <= Col2; ++c)
            grid->SetTextMatrix(r, c, QString());
}

// ---------------------------------------------------------------------------------------------
// number and date cells

namespace {
bool IsPassingControl(int16_t k) { return k == 8 || k == 3 || k == 22 || k == 24; }

const QString NumChars = QStringLiteral("0123456789+-,");
const QString DateChars = QStringLiteral("0123456789/");
} // namespace

int16_t FilterKeyNum(int16_t KeyAscii)
{
    if (IsPassingControl(KeyAscii))
        return KeyAscii;
    if (KeyAscii > 0 && KeyAscii < 128 && NumChars.contains(QChar(KeyAscii)))
        return KeyAscii;
    return 0;
}

int16_t FilterKeyDate(int16_t KeyAscii)
{
    if (IsPassingControl(KeyAscii))
        return KeyAscii;
    if (KeyAscii > 0 && KeyAscii < 128 && DateChars.contains(QChar(KeyAscii)))
        return KeyAscii;
    return 0;
}

bool CheckClipNum() { return WidgetKit::ClipboardTextConsistsOf(NumChars); }

namespace {
// Esc, Enter and Backspace pass; any other key goes through the cell's filter, a full-width one
// (a digit sent by a keyboard in a Japanese input mode or a remote desktop) as its half-width one,
// which the cell then takes in its place. Whatever is pasted goes in, so that a paste is read whole
// or refused whole, with the cell's message, when the cell is left: never read as the digits
// around a swallowed key, nor swallowed in silence.
int FilterCellKey(int KeyAscii, int16_t (*filter)(int16_t))
{
    if (KeyAscii == 27 || KeyAscii == 13 || KeyAscii == 8)
        return KeyAscii;
    if (KeyAscii > 0 && KeyAscii <= 0xFFFF)
        KeyAscii = NarrowTypedChar(QChar(char16_t(KeyAscii))).unicode();
    return filter(static_cast<int16_t>(KeyAscii));
}
} // namespace

int FilterNumCellKey(int KeyAscii)
{
    if (KeyAscii == '.' || KeyAscii == 0xFF0E) // ．
        return '.';
    return FilterCellKey(KeyAscii, FilterKeyNum);
}

int FilterDateCellKey(int KeyAscii)
{
    // 年, 月 and 日 go in as a date box takes them: 「2026年12月1日」 typed key by key reads as the
    // date it writes.
    if (KeyAscii == 0x5E74 || KeyAscii == 0x6708 || KeyAscii == 0x65E5)
        return KeyAscii;
    return FilterCellKey(KeyAscii, FilterKeyDate);
}

namespace {
constexpr const char *kDateColumns = "DateCellColumns"; // the columns SetDateColumn marked

// Message 101 names the row and the column as its header does (without a sort mark) and what the
// cell takes ("3行目の「価格」に数値を入力して下さい。"), and the cell keeps the focus.
void SayCellRefused(FlexGrid *Grid, int Row, int Col, const QString &takes)
{
    QString column = Grid->TextMatrix(0, Col);
    column.remove(QRegularExpression(QStringLiteral("[▲▼\\r\\n]")));
    ShowMsg(101, QStringLiteral("%1行目の「%2」に%3").arg(Row).arg(column.trimmed(), takes));
    CellRefused(Grid, Row, Col);
}

// Refuses what was typed into a cell: the cell gets Restore back and says why (SayCellRefused).
void RefuseCellEntry(FlexGrid *Grid, int Row, int Col, const QString &Restore, const QString &takes)
{
    Grid->SetTextMatrix(Row, Col, Restore);
    SayCellRefused(Grid, Row, Col, takes);
}
} // namespace

void SetDateColumn(FlexGrid *Grid, int Col)
{
    QVariantList cols = Grid->property(kDateColumns).toList();
    if (!cols.contains(Col))
        cols << Col;
    Grid->setProperty(kDateColumns, cols);
}

bool IsDateColumn(const FlexGrid *Grid, int Col) { return Grid && Grid->property(kDateColumns).toList().contains(Col); }

void InstallLengthNotices()
{
    FlexGrid::SetTooLongNotice([](FlexGrid *grid, int row, int col, int maxLength) {
        // A date cell names the forms a date is read in, as a date box does: a text longer than any
        // of them is no date.
        if (IsDateColumn(grid, col))
            SayCellRefused(grid, row, col, DateEntryText());
        else
            SayCellRefused(grid, row, col, LengthLimitText(maxLength, 0) + QStringLiteral("の文字列"));
    });
    ImText::SetTooLongNotice(&SayWhyTooLong);
    ImText::SetUnstorableNotice(&SayUnstorable);
}

bool TakeNumberCell(FlexGrid *Grid, int Row, int Col, const QString &Restore, bool WholeOnly, int MaxDigits)
{
    QString number;
    bool read =
        ReadTypedNumber(Grid->TextMatrix(Row, Col), number) && !(WholeOnly && number.contains(QLatin1Char('.')));
    // The largest amount of MaxDigits digits ("99,999,999"), where the number has more.
    QString largest;
    if (read && MaxDigits > 0 && std::fabs(Val(number)) >= std::pow(10.0, MaxDigits)) {
        read = false;
        largest = Format(std::pow(10.0, MaxDigits) - 1, QStringLiteral("#,##0")) + QStringLiteral("以内の");
    }
    if (read) {
        Grid->SetTextMatrix(Row, Col, number);
        return true;
    }
    RefuseCellEntry(Grid, Row, Col, Restore, largest + (WholeOnly ? QStringLiteral("整数") : QStringLiteral("数値")));
    return false;
}

bool TakeDateCell(FlexGrid *Grid, int Row, int Col, const QString &Restore)
{
    // The one reading of a typed date, the date boxes' too; a cell stores a date alone, from the
    // first day the store takes.
    QDateTime read;
    if (!ReadTypedDate(Grid->TextMatrix(Row, Col), false, read) ||
        (read.isValid() && read.date() < QDate(1753, 1, 1))) {
        RefuseCellEntry(Grid, Row, Col, Restore, DateEntryText());
        return false;
    }
    Grid->SetTextMatrix(Row, Col, read.isValid() ? read.date().toString(QStringLiteral("yyyy/MM/dd")) : QString());
    return true;
}

bool TakeTextCell(FlexGrid *Grid, int Row, int Col, int MaxChars)
{
    const QString refusal = StoredTextRefusal(Grid->TextMatrix(Row, Col), MaxChars);
    if (refusal.isEmpty())
        return true;
    SayCellRefused(Grid, Row, Col, refusal);
    return false;
}

bool TakeListCell(FlexGrid *Grid, int Row, int Col, int MaxChars, const QString &List)
{
    if (!TakeTextCell(Grid, Row, Col, MaxChars))
        return false;
    const QString text = Grid->TextMatrix(Row, Col);
    const FlexComboList list(List);
    if (text.isEmpty() || list.FindReceived(text) >= 0)
        return true;
    QString choices;
    for (const FlexComboEntry &e : list.Entries())
        if (!e.Received().isEmpty())
            choices += QStringLiteral("「") + e.Received() + QStringLiteral("」");
    SayCellRefused(Grid, Row, Col, choices + QStringLiteral("のいずれか"));
    return false;
}

// ---------------------------------------------------------------------------------------------
// option-button groups

namespace {
int32_t IndexOf(const QList<QAbstractButton *> &Group, int position)
{
    const QVariant v = Group[position]->property("Index");
    return v.isValid() ? v.toInt() : position;
}
} // namespace

void SetOptIndex(const QList<QAbstractButton *> &Group, int32_t Index)
{
    for (int i = 0; i < Group.size(); ++i) {
        if (Group[i] && IndexOf(Group, i) == Index) {
            Group[i]->setChecked(true);
            return;
        }
    }
}

int32_t GetOptIndex(const QList<QAbstractButton *> &Group, int32_t Default)
{
    for (int i = 0; i < Group.size(); ++i) {
        if (Group[i] && Group[i]->isChecked())
            return IndexOf(Group, i);
    }
    return Default;
}

// ---------------------------------------------------------------------------------------------
// disease names

QString ReplaceLR(const QString &Name, const QString &Side)
{
    if (Name.isEmpty())
        return Name;
    QString side = Side;
    side.remove(QStringLiteral("なし"));
    QString out = Name;
    for (const QString &word : {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("両")}) {
        if (out.contains(word))
            return out.replace(word, side);
    }
    return side + Name;
}
