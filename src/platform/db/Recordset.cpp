/*
 * Keeps a table in memory and moves a current record over it. Cells lie row after row in one flat
 * store; `view` lists the stored row behind each visible one, and while `identity` is set the two
 * orders are the same and `view` stays empty. Fields are appended while closed; Open then starts
 * with no rows and allows moving and adding. Sort and Filter never move cells: both go through
 * Rebuild, which works out a new `view`. A Field keeps just its record set and column, so it reads
 * and writes whichever record is current when it is called.
 */
#include "Recordset.h"
#include "RecordsetData.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString kRecordsetSource = QStringLiteral("Recordset");

[[noreturn]] void NotFound()
{
    AppError::Raise(ERR_ITEM_NOT_FOUND,
                    QStringLiteral("要求された名前、または序数に対応する項目がコレクションで見つかりません。"),
                    kRecordsetSource);
}

[[noreturn]] void NoCurrentRecord()
{
    AppError::Raise(
        ERR_NO_CURRENT_RECORD,
        QStringLiteral("BOF と EOF のいずれかが True になっているか、または現在のレコードが削除されています。"
                       "要求された操作には、現在のレコードが必要です。"),
        kRecordsetSource);
}

[[noreturn]] void Closed()
{
    AppError::Raise(ERR_OBJECT_CLOSED, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"),
                    kRecordsetSource);
}

[[noreturn]] void AlreadyOpen()
{
    AppError::Raise(ERR_OBJECT_OPEN, QStringLiteral("オブジェクトが開いている場合は、操作は許可されません。"),
                    kRecordsetSource);
}

// Sorting compares as numbers the bare number types and the other kinds that hold a number.
bool IsNumericType(int type)
{
    return IsBareNumberType(type) || type == adBoolean || type == adDecimal || type == adNumeric;
}

// Bytes of a text as counted in Shift JIS: one for ASCII and half-width katakana, two otherwise.
int AnsiLength(const QString &s)
{
    // For example "ABあ" counts 1 + 1 + 2 = 4.
    int n = 0;
    for (QChar c : s) {
        const ushort u = c.unicode();
        n += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return n;
}

// Raises where a text is longer than its text field's size, counted as the columns count it:
// characters (𠮷 is one, as a stored column of 80 holds 80 of them), bytes for adVarChar.
void CheckFits(const FieldInfo &f, const QString &value)
{
    // A size of 0 or less sets no limit, and fields of other types are not measured.
    if (f.DefinedSize > 0 && (f.Type == adVarWChar || f.Type == adVarChar)) {
        const int len = f.Type == adVarChar ? AnsiLength(value) : CharCount(value);
        if (len > f.DefinedSize)
            AppError::Raise(ERR_MULTIPLE_STEP,
                            QStringLiteral("複数ステップの操作でエラーが発生しました。各状態の値を確認してください。"
                                           "（フィールド '%1' の長さは %2 文字までです。）")
                                .arg(f.Name)
                                .arg(f.DefinedSize),
                            kRecordsetSource);
    }
}

} // namespace

QString DbNumberText(double v) { return CStr(v); }

// ---------------------------------------------------------------- Field

const QString &Field::Name() const { return m_rs->d->fields[m_index].Name; }

int Field::Type() const { return m_rs->d->fields[m_index].Type; }

int Field::DefinedSize() const { return m_rs->d->fields[m_index].DefinedSize; }

namespace {
// Index in the flat store of the current record's cell. With 3 columns, a visible row stored as
// row 5 has its column 1 at 5 * 3 + 1 = 16. The position is checked on each call, since it may
// stand before the first row or after the last.
size_t CurrentCell(const Recordset::Data &d, int column)
{
    if (!d.open)
        Closed();
    if (d.pos < 0 || d.pos >= d.Visible())
        NoCurrentRecord();
    return size_t(d.Stored(d.pos)) * size_t(d.Columns()) + size_t(column);
}
} // namespace

bool Field::IsNull() const
{
    const Recordset::Data &d = *m_rs->d;
    return CellStore::IsNull(d.cells[CurrentCell(d, m_index)]);
}

QString Field::Value() const
{
    const Recordset::Data &d = *m_rs->d;
    return d.cells.Text(d.cells[CurrentCell(d, m_index)]);
}

// A false result tells only that there are no characters to view; IsNull is what tells a NULL.
bool Field::StoredText(QStringView &view) const
{
    const Recordset::Data &d = *m_rs->d;
    view = d.cells.View(d.cells[CurrentCell(d, m_index)]);
    return !view.isEmpty();
}

// For callers that cannot go on with a NULL: it raises instead of giving back a text.
QString Field::ValueNotNull() const
{
    const Recordset::Data &d = *m_rs->d;
    const CellStore::Word w = d.cells[CurrentCell(d, m_index)];
    if (CellStore::IsNull(w))
        AppError::Raise(ERR_INVALID_USE_OF_NULL, QString());
    return d.cells.Text(w);
}

// Copies the text so that both overloads share the one that checks and stores.
void Field::SetValue(const QString &value) const { SetValue(QString(value)); }

void Field::SetValue(QString &&value) const
{
    Recordset::Data &d = *m_rs->d;
    // Found before the length check, so a missing current record is reported ahead of a text that
    // is too long.
    const size_t at = CurrentCell(d, m_index);
    if (!d.textsWhole)
        CheckFits(d.fields[m_index], value);
    d.cells[at] = d.cells.OfText(value, m_index);
}

void Field::SetNull() const
{
    Recordset::Data &d = *m_rs->d;
    d.cells[CurrentCell(d, m_index)] = CellStore::kNull;
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_shared<Data>()) {}

// Allowed only while closed, because the number of columns fixes where each stored row begins.
// When a name is appended twice, both fields exist but the name finds the first; the second is
// reached by its index.
void Recordset::AppendField(const QString &name, int type, int definedSize)
{
    if (d->open)
        AlreadyOpen();
    d->fields.append(FieldInfo{name, type, definedSize});
    if (!d->byName.contains(name))
        d->byName.insert(name, d->fields.size() - 1);
}

void Recordset::HoldTextsWhole() { d->textsWhole = true; }

// Fields and the HoldTextsWhole setting outlive Close, so the same record set can be opened again.
// With no rows and the position at 0, Bof and Eof are both true.
void Recordset::Open()
{
    if (d->open)
        AlreadyOpen();
    d->open = true;
    d->cells.clear();
    d->rowCount = 0;
    d->view.clear();
    d->identity = true;
    d->pos = 0;
    d->sortSpec.clear();
    d->filter = nullptr;
}

void Recordset::AddNew()
{
    if (!d->open)
        Closed();
    // No cells given means that every field of the new row starts as NULL. The row goes to the end
    // of the visible rows, whatever sort or filter is in force.
    AppendRow({});
    d->pos = d->Visible() - 1;
}

void Recordset::Reserve(int rows)
{
    // The store counts cells, not rows, so the fields must be appended before this is called.
    if (rows > 0)
        d->cells.reserve(size_t(rows) * size_t(d->Columns()));
}

// Field::SetValue writes straight into the store, so nothing is pending here; only the closed
// state is reported.
void Recordset::Update()
{
    if (!d->open)
        Closed();
}

int Recordset::State() const { return d->open ? adStateOpen : adStateClosed; }

void Recordset::Close()
{
    if (!d->open)
        Closed();
    d->open = false;
    d->cells.clear();
    d->rowCount = 0;
    d->view.clear();
    d->identity = true;
    d->pos = 0;
    d->sortSpec.clear();
    d->filter = nullptr;
}

int Recordset::FieldCount() const { return d->fields.size(); }

const FieldInfo &Recordset::FieldAt(int index) const
{
    if (index < 0 || index >= d->fields.size())
        NotFound();
    return d->fields[index];
}

// The exact name is looked up first; only when that misses are the fields scanned in order, so of
// two names differing in case alone each is found by its own spelling. Gives -1 when neither way
// finds one.
int Recordset::FieldIndex(const QString &name) const
{
    const auto it = d->byName.constFind(name);
    if (it != d->byName.constEnd())
        return it.value();
    // Field names are matched without regard to case, as record set fields were.
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Recordset::Fields(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        NotFound();
    return Field(this, i);
}

Field Recordset::Fields(int index) const
{
    if (index < 0 || index >= d->fields.size())
        NotFound();
    return Field(this, index);
}

bool Recordset::Eof() const
{
    if (!d->open)
        Closed();
    return d->pos >= d->Visible();
}

// An empty record set is at both ends, though its position is 0 and not -1.
bool Recordset::Bof() const
{
    if (!d->open)
        Closed();
    return d->pos < 0 || d->Visible() == 0;
}

void Recordset::MoveFirst()
{
    if (!d->open)
        Closed();
    d->pos = 0;
}

// From the last row this steps to the position just after it, where Eof is true; only a further
// call raises. From before the first row it goes to row 0.
void Recordset::MoveNext()
{
    if (!d->open)
        Closed();
    if (d->pos >= d->Visible())
        NoCurrentRecord();
    ++d->pos;
}

// The mirror of MoveNext: from row 0 it steps to -1, where Bof is true, and from Eof it returns to
// the last row.
void Recordset::MovePrevious()
{
    if (!d->open)
        Closed();
    if (d->pos < 0 || d->Visible() == 0)
        NoCurrentRecord();
    --d->pos;
}

void Recordset::MoveLast()
{
    if (!d->open)
        Closed();
    // Without rows the position stays 0, not -1, because Eof must be true as well.
    d->pos = d->Visible() == 0 ? 0 : d->Visible() - 1;
}

int Recordset::RecordCount() const { return d->open ? d->Visible() : -1; }

// Counts visible rows from 0, and gives -1 at either end.
int Recordset::AbsolutePosition() const
{
    if (!d->open)
        Closed();
    return (d->pos < 0 || d->pos >= d->Visible()) ? -1 : d->pos;
}

void Recordset::SetAbsolutePosition(int row)
{
    if (!d->open)
        Closed();
    if (row < 0 || row >= d->Visible())
        NoCurrentRecord();
    d->pos = row;
}

namespace {

struct SortKey {
    int column;
    bool desc;
    bool numeric;
};

// Two cells as stored (the empty text and NULL apart).
int CompareCells(const CellStore &cells, CellStore::Word a, CellStore::Word b, bool numeric)
{
    // NULL sorts before any value: NULL against a value gives 0 - 1 = -1, and two NULLs are equal.
    if (CellStore::IsNull(a) || CellStore::IsNull(b))
        return (CellStore::IsNull(a) ? 0 : 1) - (CellStore::IsNull(b) ? 0 : 1);
    // Cells already held as numbers are used directly; others are parsed from their text. A number
    // comes before a text that is no number, and two such texts fall through to the text
    // comparison, so a mixed column still has one order.
    if (numeric) {
        double x = 0, y = 0;
        const bool heldA = cells.IsNumber(a, x), heldB = cells.IsNumber(b, y);
        bool okA = heldA, okB = heldB;
        if (!heldA)
            x = cells.Text(a).toDouble(&okA);
        if (!heldB)
            y = cells.Text(b).toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
        if (okA != okB)
            return okA ? -1 : 1;
    }
    const int c = cells.Text(a).compare(cells.Text(b), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// The visible rows: all stored rows in the sort order, then those the filter keeps.
static void Rebuild(Recordset &rs, Recordset::Data &d, const std::vector<SortKey> &keys)
{
    QVector<int> order(d.rowCount);
    for (int i = 0; i < d.rowCount; ++i)
        order[i] = i;
    if (!keys.empty()) {
        const int cols = d.Columns();
        // Keys are tried in turn until one differs. Rows equal in all of them keep their stored
        // order, which is why the sort is a stable one.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const SortKey &k : keys) {
                const int c = CompareCells(d.cells, d.cells[size_t(a) * cols + k.column],
                                           d.cells[size_t(b) * cols + k.column], k.numeric);
                if (c != 0)
                    return k.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // The full order must be in place before filtering, because the filter reads rows through the
    // record set itself.
    d.view = order;
    d.identity = false;
    if (d.filter) {
        QVector<int> kept;
        kept.reserve(order.size());
        for (int i = 0; i < order.size(); ++i) {
            // Makes row i current, so that the fields the filter reads are those of the row being
            // judged. The kept rows are gathered apart, since changing `view` in this loop would
            // shift the rows still to come.
            d.pos = i;
            if (d.filter(rs))
                kept.append(order[i]);
        }
        d.view = kept;
    }
    // With neither sort nor filter the visible rows are the stored ones again, and the list is
    // dropped.
    if (keys.empty() && !d.filter) {
        d.view.clear();
        d.identity = true;
    }
    d.pos = 0;
}

// Reads a list such as "Code DESC, [Name]": the first key is Code descending, the second Name
// ascending, as no direction means ascending. Empty parts are passed over, so an empty text gives
// no keys. An unknown field raises.
static std::vector<SortKey> ParseSort(const Recordset &rs, const QString &spec)
{
    std::vector<SortKey> keys;
    const QStringList parts = spec.split(u',', Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        bool desc = false;
        const QString up = part.toUpper();
        if (up.endsWith(QLatin1String(" DESC"))) {
            desc = true;
            part.chop(5);
        } else if (up.endsWith(QLatin1String(" ASC"))) {
            part.chop(4);
        }
        part = part.trimmed();
        if (part.startsWith(u'[') && part.endsWith(u']'))
            part = part.mid(1, part.size() - 2);
        const int column = rs.FieldIndex(part);
        if (column < 0)
            NotFound();
        keys.push_back(SortKey{column, desc, IsNumericType(rs.FieldAt(column).Type)});
    }
    return keys;
}

// Replaces the earlier order and keeps the filter; an empty text returns to stored order. The
// current record becomes the first visible row.
void Recordset::Sort(const QString &spec)
{
    if (!d->open)
        Closed();
    // Parsed before anything is changed, so an unknown field leaves the present order and position
    // as they were.
    const std::vector<SortKey> keys = ParseSort(*this, spec);
    d->sortSpec = spec.trimmed();
    Rebuild(*this, *d, keys);
}

QString Recordset::SortSpec() const { return d->sortSpec; }

// Judges all stored rows anew, not just those visible under the filter before, and applies the
// remembered sort again. An empty function takes the filter away.
void Recordset::Filter(const std::function<bool(const Recordset &)> &keep)
{
    if (!d->open)
        Closed();
    d->filter = keep;
    Rebuild(*this, *d, ParseSort(*this, d->sortSpec));
}

FieldValue Recordset::Cell(int row, int column) const
{
    if (column < 0 || column >= d->Columns())
        NotFound();
    if (row < 0 || row >= d->Visible())
        NoCurrentRecord();
    const CellStore::Word w = d->cells[size_t(d->Stored(row)) * d->Columns() + column];
    return CellStore::IsNull(w) ? FieldValue() : FieldValue{false, d->cells.Text(w)};
}

// Reaches a visible row without moving the current record. The rows are not sorted or filtered
// again afterwards, so the changed row keeps its place.
void Recordset::SetCell(int row, int column, const FieldValue &value)
{
    if (column < 0 || column >= d->Columns())
        NotFound();
    if (row < 0 || row >= d->Visible())
        NoCurrentRecord();
    d->cells[size_t(d->Stored(row)) * d->Columns() + column] =
        value.Null ? CellStore::kNull : d->cells.OfText(value.Text, column);
}

// Cells beyond the last column are ignored and missing ones become NULL, so the store always grows
// by a whole row. Unlike AddRow, this leaves the position alone.
void Recordset::AppendRow(const QVector<FieldValue> &row)
{
    const int cols = d->Columns();
    const int given = std::min(cols, int(row.size()));
    for (int c = 0; c < given; ++c)
        d->cells.push_back(row[c].Null ? CellStore::kNull : d->cells.OfText(row[c].Text, c));
    d->cells.push_nulls(size_t(cols - given));
    // The row count before it is raised is the new row's stored number. Under a sort or filter the
    // row must be listed here to be visible.
    if (!d->identity)
        d->view.append(d->rowCount);
    ++d->rowCount;
}

namespace {
// A text fits its field when it has no more characters than half the field's size (a character
// is at most two bytes), else it is measured.
void CheckGiven(const FieldInfo &f, const QString &text)
{
    // With a size of 80, a text of 40 units passes unmeasured and one of 41 is measured.
    if (f.DefinedSize > 0 && text.size() * 2 > f.DefinedSize)
        CheckFits(f, text);
}
} // namespace

// A null pointer stands for NULL. The new row is made current before its cells are filled.
void Recordset::AddRow(std::span<const QString *const> cells)
{
    if (!d->open)
        Closed();
    Data &data = *d;
    const int cols = data.Columns();
    const int given = std::min(cols, int(cells.size()));
    if (!data.identity)
        data.view.append(data.rowCount);
    ++data.rowCount;
    data.pos = data.Visible() - 1;
    const FieldInfo *fields = std::as_const(data.fields).constData();
    const bool check = !data.textsWhole;
    // The row counts from here on: a text that does not fit leaves it with the cells before.
    if (CellStore::Word *row = data.cells.push_row(size_t(cols))) {
        // Cells passed as null pointers, and columns beyond those given, are not written here and
        // keep what push_row put there.
        for (int c = 0; c < given; ++c)
            if (const QString *text = cells[size_t(c)]) {
                if (check)
                    CheckGiven(fields[c], *text);
                row[c] = data.cells.OfText(*text, c);
            }
        return;
    }
    int c = 0;
    // Pads the row on every way out, also when a length check raises. In a row of 5 columns that
    // fails at c = 2, two cells are in and three NULLs follow; without them all later rows would
    // be out of step with the columns.
    const auto rest = qScopeGuard([&] { data.cells.push_nulls(size_t(cols - c)); });
    for (; c < given; ++c) {
        const QString *text = cells[size_t(c)];
        if (!text) {
            data.cells.push_null();
            continue;
        }
        if (check)
            CheckGiven(fields[c], *text);
        data.cells.push_back(data.cells.OfText(*text, c));
    }
}
