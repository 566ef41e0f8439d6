// The rows behind a Recordset handle (shared by the record set and the connection that fills it).
#pragma once

#include "FieldTypes.h"

#include "platform/os/LargeMemory.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// A cell as a record set keeps it, no larger than its text: the null text for NULL, a mark for a
// value whose text is the null text, the text itself otherwise.
namespace StoredCell {
// The mark: a text of no characters that lies at an address of its own.
const QString &Mark();
inline bool IsMark(const QString &cell) { return cell.isEmpty() && cell.constData() == Mark().constData(); }
inline QString Of(const QString &text) { return text.isNull() ? Mark() : text; }
inline QString Of(QString &&text) { return text.isNull() ? Mark() : std::move(text); }
inline QString Of(const FieldValue &v) { return v.Null ? QString() : Of(v.Text); }
// The text of a cell; the null text for NULL.
inline QString Text(const QString &cell) { return IsMark(cell) ? QString() : cell; }
inline FieldValue Value(const QString &cell) { return cell.isNull() ? FieldValue() : FieldValue{false, Text(cell)}; }
} // namespace StoredCell

// The cells of a record set, row-major, in blocks that never move: a set of many rows is not
// copied again and again as it grows, nor its memory touched twice. The first block holds a
// power of two of cells (as many as a set reserves before its first row, else a few rows' worth)
// and every later one as many as all before it, so a set of any size takes a few blocks and a
// cell is found by its index at once. The blocks come zeroed from LargeMemory (a large one in
// huge pages) and go back to it with the number of cells written, so that a large one can be
// kept for the next set instead of being mapped anew.
class CellStore {
public:
    QString &operator[](size_t i) { return At(i); }
    const QString &operator[](size_t i) const { return const_cast<CellStore *>(this)->At(i); }
    size_t size() const { return m_size; }
    // Room for that many cells in all; only a store without cells takes it as its first block.
    void reserve(size_t cells)
    {
        if (m_size == 0 && m_blocks.empty())
            m_shift = std::max<int>(kFirstShift, std::bit_width(cells > 1 ? cells - 1 : 1));
    }
    // Appends a cell as stored (StoredCell).
    void push_back(const QString &cell) { new (Next()) QString(cell); }
    void push_null() { new (Next()) QString(); }
    // Appends n null cells. A block comes zeroed from the system, and where the null text is
    // all zero bytes (NullIsZero) its cells are that already: they are counted, not written, so
    // a row added empty and filled by Set touches its memory once.
    void push_nulls(size_t n)
    {
        if (!NullIsZero()) {
            for (; n > 0; --n)
                push_null();
            return;
        }
        while (n > 0) {
            const size_t b = Block(m_size);
            if (b == m_blocks.size())
                m_blocks.emplace_back(Capacity(b));
            const size_t room = First(b) + Capacity(b) - m_size;
            const size_t step = std::min(room, n);
            m_size += step;
            n -= step;
        }
    }
    // Appends n cells side by side and answers the first, each without a value until written
    // (constructed in place): where the block being filled has room for them and a cell without
    // a value is all zero bytes, as the block's memory is. Null otherwise (nothing appended):
    // the cells then go one by one.
    QString *push_row(size_t n)
    {
        if (!NullIsZero())
            return nullptr;
        const size_t b = Block(m_size);
        if (b == m_blocks.size())
            m_blocks.emplace_back(Capacity(b));
        if (m_size + n > First(b) + Capacity(b))
            return nullptr;
        QString *first = m_blocks[b].get() + (m_size - First(b));
        m_size += n;
        return first;
    }
    void clear()
    {
        Destroy();
        m_blocks.clear();
        m_size = 0;
        m_shift = kFirstShift;
    }
    CellStore() = default;
    CellStore(const CellStore &) = delete;
    CellStore &operator=(const CellStore &) = delete;
    ~CellStore() { Destroy(); }

private:
    static constexpr int kFirstShift = 6; // 64 cells
    // A block's memory and its size, freed as it was taken.
    class Raw {
    public:
        explicit Raw(size_t cells)
            : m_bytes(cells * sizeof(QString)), m_p(LargeMemory::Zeroed(m_bytes)), m_written(m_bytes)
        {}
        Raw(Raw &&o) noexcept : m_bytes(o.m_bytes), m_p(std::exchange(o.m_p, nullptr)), m_written(o.m_written) {}
        Raw(const Raw &) = delete;
        Raw &operator=(const Raw &) = delete;
        Raw &operator=(Raw &&) = delete;
        ~Raw()
        {
            if (m_p)
                LargeMemory::Free(m_p, m_bytes, m_written);
        }
        QString *get() const { return static_cast<QString *>(m_p); }
        // The cells written, all of them destroyed (Destroy): what the block gives back to clear.
        void Written(size_t cells) { m_written = cells * sizeof(QString); }

    private:
        size_t m_bytes;
        void *m_p;
        size_t m_written;
    };
    // Whether the null text's bytes are all zero, found once.
    static bool NullIsZero()
    {
        static const bool zero = [] {
            const QString null;
            const auto *bytes = reinterpret_cast<const unsigned char *>(&null);
            return std::all_of(bytes, bytes + sizeof(QString), [](unsigned char c) { return c == 0; });
        }();
        return zero;
    }
    // Block b holds the cells from (1 << shift) << (b - 1) (block 0 from 0) on.
    size_t Block(size_t i) const { return size_t(std::bit_width(i >> m_shift)); }
    size_t First(size_t b) const { return b == 0 ? 0 : (size_t(1) << m_shift) << (b - 1); }
    size_t Capacity(size_t b) const { return b == 0 ? size_t(1) << m_shift : First(b); }
    QString &At(size_t i)
    {
        const size_t b = Block(i);
        return m_blocks[b].get()[i - First(b)];
    }
    QString *Next()
    {
        const size_t b = Block(m_size);
        if (b == m_blocks.size())
            m_blocks.emplace_back(Capacity(b));
        QString *slot = m_blocks[b].get() + (m_size - First(b));
        ++m_size;
        return slot;
    }
    void Destroy()
    {
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            QString *cells = m_blocks[b].get();
            const size_t n = First(b) < m_size ? std::min(Capacity(b), m_size - First(b)) : 0;
            // A cell's text lies anywhere: those of the cells a little ahead are asked for before
            // their counts of users are lowered.
            constexpr size_t kAhead = 16;
            for (size_t i = 0; i < n; ++i) {
                if (i + kAhead < n)
                    __builtin_prefetch(cells[i + kAhead].data_ptr().d_ptr(), 1);
                cells[i].~QString();
            }
            m_blocks[b].Written(n);
        }
        m_size = 0;
    }
    std::vector<Raw> m_blocks;
    size_t m_size = 0;
    int m_shift = kFirstShift;
};

class Recordset;

struct RecordsetData {
    QVector<FieldInfo> fields;
    QHash<QString, int> byName; // exact field name -> first index
    CellStore cells;            // row-major, in stored order, as StoredCell keeps them
    int rowCount = 0;           // stored rows
    // The visible rows (stored indices) after sorting and filtering; empty with `identity`.
    QVector<int> view;
    bool identity = true;
    int pos = 0; // visible row; -1 = BOF, Visible() = EOF
    bool open = false;
    QString sortSpec;
    std::function<bool(const Recordset &)> filter;

    int Columns() const { return fields.size(); }
    int Visible() const { return identity ? rowCount : view.size(); }
    int Stored(int visibleRow) const { return identity ? visibleRow : view[visibleRow]; }
    void IndexNames()
    {
        byName.clear();
        byName.reserve(fields.size());
        for (int i = fields.size() - 1; i >= 0; --i)
            byName.insert(fields[i].Name, i);
    }
};

// Number as the platform's CStr writes it: up to 15 significant digits, no trailing zeros.
QString DbNumberText(double v);
