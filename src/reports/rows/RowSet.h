// The in-memory record set a row builder fills, with each column's conversion prepared once.
//
// A builder defines its columns as a table of RowColumn and makes its set with a RowSet, which
// finds every column's position and chooses the conversion its type takes when the set is made.
// Values then go to a column by its position (found once, Column) and pass through that prepared
// conversion: nothing is looked up by name and no type is asked for again per value.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/RowPrint.h"

#include "platform/runtime/Runtime.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// One column of a record set a builder defines: name, ADO type and, for texts, the size in
// characters.
struct RowColumn {
    const char16_t *Name;
    int Type;
    int Size;
};
using RowColumns = std::vector<RowColumn>;

// The columns of the parts one after another.
RowColumns JoinColumns(std::initializer_list<RowColumns> parts);

// Decimal digits with an optional minus sign, no leading zero, at most 15 digits: the text CStr
// gives for such an amount, and so the text an amount column stores for it.
bool IsPlainWholeNumber(const QString &text);

// The texts of one row's amounts, each as CStr writes it. The amounts of a row are mostly the
// texts they were read from or one another (the claims add up to the total, which the first
// payer often received whole): such an amount takes the text there is instead of a new one
// being written, and freed again, for every row of a list of many.
class AmountTexts {
public:
    // Forgets the amounts of the row before.
    void NextRow() { m_count = 0; }
    // The text of v: stored (the text v was read from) where that is what CStr writes, else the
    // text of an equal amount of this row, else a new one.
    const QString &Of(double v, const QString &stored = QString())
    {
        for (size_t i = 0; i < m_count; ++i)
            if (m_made[i].value == v)
                return m_made[i].text;
        Made made{v, IsPlainWholeNumber(stored) ? stored : CStr(v)};
        if (m_count == m_made.size()) {
            m_spare = std::move(made.text);
            return m_spare;
        }
        m_made[m_count] = std::move(made);
        return m_made[m_count++].text;
    }

private:
    struct Made {
        double value = 0;
        QString text;
    };
    // Room for every amount of a row: its total, two per slot, two sums and the unpaid list's
    // three.
    std::array<Made, 16> m_made;
    size_t m_count = 0;
    QString m_spare;
};

// How a value given as text is stored in a column of one type, as the record set takes it: a
// whole number for adInteger (half to even), an amount for adCurrency, a number for adDouble, a
// date for adDBTimeStamp (no value for the empty text), the text itself otherwise. A value that
// does not convert raises type mismatch (13).
class ColumnConversion {
public:
    explicit ColumnConversion(int type = adVarWChar);
    // The stored value of a given text (a text stored as it is given is moved, not copied).
    FieldValue operator()(QString value) const { return m_convert(std::move(value)); }

private:
    FieldValue (*m_convert)(QString);
};

// A record set being built: rows added at its end and the current (last added, or moved to)
// row's values written through the prepared conversions.
class RowSet {
public:
    // Makes rs a new open record set with the columns in this order, without rows.
    RowSet(Recordset &rs, const RowColumns &columns);

    // The position of a column (0 for the first); an unknown name raises the record set's own
    // "not found" error.
    int Column(const QString &name) const;
    // Appends an empty row and makes it current.
    void AddRow() const { m_rs.AddNew(); }
    // Room for that many rows in all.
    void Reserve(int rows) const { m_rs.Reserve(rows); }
    // Writes a value of the current row through its column's conversion; a text longer than a
    // text column's size raises the record set's own error. A value given as a temporary is
    // moved into its cell.
    void Set(int column, QString value) const;
    void Set(const QString &name, const QString &value) const { Set(Column(name), value); }

    Recordset &Rows() const { return m_rs; }

private:
    Recordset &m_rs;
    std::vector<ColumnConversion> m_conversions;
};

// What a list of estimates read a window at a time hands over beside each window when asked (a
// list that stores over its rows compares them at its save, clsReadStamp): in step with the
// window's rows, the fingerprint of each row's estimate as stored (the columns of its
// [顧客見積情報] row a list's save depends on, clsCsEstimateManager::ListedColumns) and of its
// claims (clsCsEstAskManager::ListedColumns of each of its [顧客見積請求] rows in 請求No order;
// the empty print without claims), made from the rows the list read anyway.
struct WindowPrints {
    std::vector<RowPrint> Estimates;
    std::vector<RowPrint> Claims;
    // The prints of the next row.
    void Add(const RowPrint &estimate, const RowPrint &claims)
    {
        Estimates.push_back(estimate);
        Claims.push_back(claims);
    }
    void Clear()
    {
        Estimates.clear();
        Claims.clear();
    }
};

// The rows of a long list handed over a few hundred at a time as they are built (a file written
// or a grid filled as the list is read): with a window, the set goes to it whenever it holds
// kRows rows and at the end, emptied after each; without one, the rows stay in the set. Prints
// given, the builder adds each row's there (Prints) and they are emptied with the set.
class RowWindows {
public:
    static constexpr int kRows = 500;
    using Window = std::function<void(Recordset &rows)>;
    RowWindows(const RowSet &rows, const Window *window, WindowPrints *prints = nullptr)
        : m_rows(rows), m_window(window), m_prints(window ? prints : nullptr)
    {}
    // Where the rows' prints go; none when not asked for.
    WindowPrints *Prints() const { return m_prints; }
    // Before a row is added: a full window goes first.
    void BeforeRow()
    {
        if (m_window && m_held == kRows)
            HandOver();
        ++m_held;
    }
    // After the last row: the rows held go.
    void Finish()
    {
        if (m_window && m_held > 0)
            HandOver();
    }

private:
    void HandOver()
    {
        (*m_window)(m_rows.Rows());
        m_rows.Rows().Close();
        m_rows.Rows().Open();
        if (m_prints)
            m_prints->Clear();
        m_held = 0;
    }
    const RowSet &m_rows;
    const Window *m_window;
    WindowPrints *m_prints;
    int m_held = 0;
};

// Makes rs a new open in-memory record set with the columns in this order, without rows.
Recordset NewRecordset(const RowColumns &columns);

// Writes a value of the current row of any record set as its column's type takes it (the
// conversion RowSet prepares, here chosen for this one value).
void SetFieldAs(Recordset &rs, int index, const QString &value);
