// Materialised rows of a query, or an in-memory record set built field by field.
// A Recordset is a handle: copies share one set of rows and one cursor, as record set
// objects passed between a screen and its opener did.
#pragma once

#include "FieldTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <span>

// Error numbers of the record set, as ADO numbered them.
constexpr long ERR_NO_CURRENT_RECORD = 3021;    // BOF or EOF: no current row
constexpr long ERR_OBJECT_CLOSED = 3704;        // the record set is closed
constexpr long ERR_OBJECT_OPEN = 3705;          // the record set is open already
constexpr long ERR_MULTIPLE_STEP = -2147217887; // 0x80040E21: a value that does not fit its field

// Record set states.
enum : int { adStateClosed = 0, adStateOpen = 1 };

class Recordset;

// A field of the current row (what rs.Fields("name") gave).
class Field {
public:
    const QString &Name() const;
    int Type() const;
    int DefinedSize() const;
    bool IsNull() const;
    // The value as text; the empty text for null.
    QString Value() const;
    // The characters of a text the row keeps as text, without a text made of them (a list read
    // row by row into a grid), valid until the cell is written or the rows go; false, and an
    // empty view, for a number, null and the empty text (Value gives those).
    bool StoredText(QStringView &view) const;
    // The value as text where a value is needed: null raises "Null の使い方が不正です。" (94).
    QString ValueNotNull() const;
    // Sets the value of the current row (in-memory record sets, between AddNew and Update or on
    // an existing row). Raises when the text is longer than a text field's size.
    void SetValue(const QString &value) const;
    // The same, the text moved into the cell (a list setting many texts copies none).
    void SetValue(QString &&value) const;
    void SetNull() const;

private:
    friend class Recordset;
    Field(const Recordset *rs, int index) : m_rs(rs), m_index(index) {}
    const Recordset *m_rs;
    int m_index;
};

struct RecordsetData;

class Recordset {
public:
    // A new, closed in-memory record set without fields.
    Recordset();

    // --- building an in-memory record set ---
    void AppendField(const QString &name, int type, int definedSize = 0);
    void Open(); // opens an in-memory set after its fields are appended
    // A set whose texts are as wide as the values that fill them: a text longer than its field's
    // size is held whole instead of raising (a report's set copies stored texts, which a column
    // may hold longer than its size when they were stored so).
    void HoldTextsWhole();
    void AddNew();          // appends an empty row and makes it current
    void Reserve(int rows); // room for that many rows in all (a builder that knows its count)
    void Update();          // ends an AddNew (kept for the callers' rhythm; values are set at once)

    // --- state ---
    int State() const;
    void Close();
    bool IsOpen() const { return State() == adStateOpen; }

    // --- fields ---
    int FieldCount() const;
    const FieldInfo &FieldAt(int index) const;
    int FieldIndex(const QString &name) const; // -1 when absent
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    // The field of the current row; an unknown name raises error 3265.
    Field Fields(const QString &name) const;
    Field Fields(int index) const;
    // Shortcuts for Fields(x).Value() and Fields(x).IsNull().
    QString Value(const QString &name) const { return Fields(name).Value(); }
    QString Value(int index) const { return Fields(index).Value(); }
    bool StoredText(int index, QStringView &view) const { return Fields(index).StoredText(view); }
    bool IsNull(const QString &name) const { return Fields(name).IsNull(); }

    // --- cursor ---
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int RecordCount() const;      // -1 when closed
    int AbsolutePosition() const; // 0-based row index, -1 at BOF or EOF
    void SetAbsolutePosition(int row);

    // Sorts the rows by "col [ASC|DESC], ..." (numbers by value, other text in code-point
    // order, nulls first) and moves to the first row. An empty text restores the stored order.
    void Sort(const QString &spec);
    QString SortSpec() const;
    // Keeps only the rows for which the predicate answers true (empty predicate: all rows).
    void Filter(const std::function<bool(const Recordset &)> &keep);

    // --- raw access (record sets as tables) ---
    FieldValue Cell(int row, int column) const;
    void SetCell(int row, int column, const FieldValue &value);
    void AppendRow(const QVector<FieldValue> &row);
    // Appends a row given whole, a cell a column in order, and makes it current: a null pointer
    // leaves its cell without a value, a text is its value as SetValue takes it (the text shared,
    // not copied; a text longer than its text field's size raises as SetValue does, the cells
    // after it left without a value). For a builder that writes long lists a row at a time.
    void AddRow(std::span<const QString *const> cells);

    // Same underlying object?
    bool operator==(const Recordset &o) const { return d == o.d; }
    bool IsSameAs(const Recordset &o) const { return d == o.d; }

    // The rows and cursor the copies share (RecordsetData.h).
    using Data = RecordsetData;

private:
    friend class Field;
    friend class Connection;
    std::shared_ptr<Data> d;
};
