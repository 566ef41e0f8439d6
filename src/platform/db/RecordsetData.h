// The rows behind a Recordset handle (shared by the record set and the connection that fills it).
#pragma once

#include "FieldTypes.h"

#include "platform/os/LargeMemory.h"
#include "platform/runtime/Runtime.h"

#include <QHash>
#include <QVector>
#include <QStringView>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <functional>
#include <utility>
#include <vector>

// Number as the platform's CStr writes it: up to 15 significant digits, no trailing zeros.
QString DbNumberText(double v);

// The cells of a record set, row-major, a word of 32 bits each: nothing for NULL (all bits
// zero), a mark for a value given as the null text and one for the empty text (each read back as
// it was given), a whole number held in the word itself (a text that is exactly the digits the
// number writes, "-" before a negative one; one of more than 28 bits in the set's pool, once
// where its column's last such number was the same), a number
// as SQLite gave it (its text written as the platform's CStr writes it) or any other text kept in
// the pool (UTF-16, a text set again soon in the same column from the same characters kept once).
// A text is made when a cell is asked for (Text). The words lie in blocks that never move: a set
// of many rows is not copied again and again as it grows, nor its memory touched twice. The first
// block holds a power of two of words (as many as a set reserves before its first row, else a few
// rows' worth) and every later one as many as all before it, so a set of any size takes a few
// blocks and a cell is found by its index at once; the pool grows in pieces the same way. The
// blocks and the pieces come zeroed from LargeMemory (a large one in huge pages) and go back to it
// with the bytes written, so that a large one can be kept for the next set instead of being
// mapped anew.
class CellStore {
public:
    using Word = uint32_t;
    static constexpr Word kNull = 0;

    Word &operator[](size_t i) { return At(i); }
    Word operator[](size_t i) const { return const_cast<CellStore *>(this)->At(i); }
    size_t size() const { return m_size; }
    // Room for that many cells in all; only a store without cells takes it as its first block.
    void reserve(size_t cells)
    {
        if (m_size == 0 && m_blocks.empty())
            m_shift = std::max<int>(kFirstShift, std::bit_width(cells > 1 ? cells - 1 : 1));
    }
    void push_back(Word w) { *Next() = w; }
    void push_null() { push_nulls(1); }
    // Appends n null cells: a block comes zeroed from the system, so they are counted, not
    // written, and a row added empty and filled by Set touches its memory once.
    void push_nulls(size_t n)
    {
        while (n > 0) {
            const size_t b = Block(m_size);
            if (b == m_blocks.size())
                m_blocks.emplace_back(Capacity(b) * sizeof(Word));
            const size_t room = First(b) + Capacity(b) - m_size;
            const size_t step = std::min(room, n);
            m_size += step;
            n -= step;
        }
    }
    // Appends n null cells side by side and answers the first, where the block being filled has
    // room for them; null otherwise (nothing appended): the cells then go one by one.
    Word *push_row(size_t n)
    {
        const size_t b = Block(m_size);
        if (b == m_blocks.size())
            m_blocks.emplace_back(Capacity(b) * sizeof(Word));
        if (m_size + n > First(b) + Capacity(b))
            return nullptr;
        Word *first = Words(b) + (m_size - First(b));
        m_size += n;
        return first;
    }
    void clear()
    {
        for (size_t b = 0; b < m_blocks.size(); ++b)
            m_blocks[b].Written(First(b) < m_size ? std::min(Capacity(b), m_size - First(b)) * sizeof(Word) : 0);
        m_blocks.clear();
        m_size = 0;
        m_shift = kFirstShift;
        for (size_t p = 0; p < m_pool.size(); ++p)
            m_pool[p].Written(PieceFirst(p) < m_poolUsed ? std::min(PieceSize(p), m_poolUsed - PieceFirst(p)) : 0);
        m_pool.clear();
        m_poolUsed = 0;
        m_recent.clear();
        m_pooledTexts = 0;
        m_lastBig.fill(BigWhole{});
    }

    // --- the words of values ---
    // A text of column c (never NULL): the null or the empty text, a whole number or a pooled
    // text.
    Word OfText(QStringView text, int c)
    {
        if (text.isEmpty())
            return text.isNull() ? kEmpty : kEmptyText;
        int64_t whole = 0;
        if (WholeOf(text, whole))
            return OfWhole(whole, c);
        return Pooled(text, c);
    }
    // A text given in UTF-8 (as SQLite gives it), decoded as FromStoredUtf8 decodes (a byte that
    // is no UTF-8 kept as its own character, so that the text is written back as it was read).
    Word OfUtf8(const char *bytes, qsizetype n, int c)
    {
        if (n <= 0)
            return QString::fromUtf8(bytes, n).isNull() ? kEmpty : kEmptyText;
        // Texts of ASCII only are widened as they are; any other goes through the decoder.
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i)
            ascii = uchar(bytes[i]) < 0x80;
        if (!ascii)
            return OfText(FromStoredUtf8(bytes, n), c);
        char16_t buffer[64];
        if (n <= qsizetype(std::size(buffer))) {
            for (qsizetype i = 0; i < n; ++i)
                buffer[i] = char16_t(uchar(bytes[i]));
            return OfText(QStringView(buffer, n), c);
        }
        return OfText(QString::fromLatin1(bytes, n), c);
    }
    // A whole number, its text made when asked. One too large for its cell goes to the pool; of
    // column c (where given), the same number as the column's last such one is kept once (a
    // running total that many rows repeat).
    Word OfWhole(int64_t v, int c = -1)
    {
        if (v >= -kWholeLimit && v < kWholeLimit)
            return (Word(int32_t(v)) << kTagBits) | kWhole;
        BigWhole *last = c >= 0 ? &m_lastBig[size_t(c) % m_lastBig.size()] : nullptr;
        if (last && last->word != kNull && last->value == v)
            return last->word;
        const size_t at = Room(sizeof v);
        std::memcpy(Address(at), &v, sizeof v);
        const Word w = Pointer(at, kBigWhole);
        if (last)
            *last = {v, w};
        return w;
    }
    // A number as SQLite gave it, its text as CStr writes it.
    Word OfDouble(double v)
    {
        const size_t at = Room(sizeof v);
        std::memcpy(Address(at), &v, sizeof v);
        return Pointer(at, kDouble);
    }

    // --- what a word holds ---
    static bool IsNull(Word w) { return w == kNull; }
    bool IsNumber(Word w, double &v) const
    {
        switch (w & kTagMask) {
        case kWhole: v = double(int32_t(w) >> kTagBits); return true;
        case kBigWhole: v = double(Pooled<int64_t>(w)); return true;
        case kDouble: v = Pooled<double>(w); return true;
        default: return false;
        }
    }
    // The text of a cell; the null text for NULL and for a value given as the null text.
    QString Text(Word w) const
    {
        switch (w & kTagMask) {
        case kWhole: return QString::number(int32_t(w) >> kTagBits);
        case kBigWhole: return QString::number(Pooled<int64_t>(w));
        case kText: return View(w).toString();
        case kEmptyText: return QStringLiteral("");
        case kDouble: return DbNumberText(Pooled<double>(w));
        default: return QString();
        }
    }
    // The characters of a pooled text (an empty view for any other word).
    QStringView View(Word w) const
    {
        if ((w & kTagMask) != kText)
            return {};
        const char *at = Address(size_t(w >> kTagBits) * kPoolUnit);
        uint32_t n;
        std::memcpy(&n, at, sizeof n);
        return QStringView(reinterpret_cast<const char16_t *>(at + sizeof n), qsizetype(n));
    }

    CellStore() = default;
    CellStore(const CellStore &) = delete;
    CellStore &operator=(const CellStore &) = delete;
    ~CellStore() { clear(); }

private:
    static constexpr int kFirstShift = 6; // 64 cells
    static constexpr int kTagBits = 3;
    static constexpr Word kTagMask = 7;
    static constexpr Word kEmpty = 1, kEmptyText = 2, kWhole = 3, kText = 4, kDouble = 5, kBigWhole = 6;
    static constexpr int64_t kWholeLimit = int64_t(1) << (31 - kTagBits);
    // The pool: texts and numbers at multiples of 8 bytes, up to 4 GB in pieces of 4 KB, 4 KB,
    // 8 KB, 16 KB and so on.
    static constexpr size_t kPoolUnit = 8;
    static constexpr int kFirstPieceShift = 12;
    static constexpr size_t kPoolLimit = (size_t(1) << (32 - kTagBits)) * kPoolUnit;
    // The pooled texts looked at again: a table of this many to start with, four times as many
    // each time it has held sixteen times its size of new texts, up to the largest.
    static constexpr size_t kFirstRecent = 1024, kLargestRecent = size_t(1) << 16;

    // A block's memory and its size, freed as it was taken.
    class Raw {
    public:
        explicit Raw(size_t bytes) : m_bytes(bytes), m_p(LargeMemory::Zeroed(m_bytes)), m_written(m_bytes) {}
        Raw(Raw &&o) noexcept : m_bytes(o.m_bytes), m_p(std::exchange(o.m_p, nullptr)), m_written(o.m_written) {}
        Raw(const Raw &) = delete;
        Raw &operator=(const Raw &) = delete;
        Raw &operator=(Raw &&) = delete;
        ~Raw()
        {
            if (m_p)
                LargeMemory::Free(m_p, m_bytes, m_written);
        }
        char *Bytes() const { return static_cast<char *>(m_p); }
        // The bytes written (all of them kept until the block goes): what it gives back to clear.
        void Written(size_t bytes) { m_written = bytes; }

    private:
        size_t m_bytes;
        void *m_p;
        size_t m_written;
    };

    // A text is the number it writes: an optional "-", then 1 to 18 digits without a leading
    // zero ("0" itself aside, "-0" not).
    static bool WholeOf(QStringView text, int64_t &v)
    {
        const qsizetype sign = text.front() == u'-' ? 1 : 0;
        const qsizetype digits = text.size() - sign;
        if (digits < 1 || digits > 18 || (text[sign] == u'0' && (digits > 1 || sign)))
            return false;
        int64_t n = 0;
        for (qsizetype i = sign; i < text.size(); ++i) {
            const char16_t ch = text[i].unicode();
            if (ch < u'0' || ch > u'9')
                return false;
            n = n * 10 + (ch - u'0');
        }
        v = sign ? -n : n;
        return true;
    }
    // A text in the pool. The texts set last in a column from the same characters in memory (a
    // builder's text shared by many rows, a name read for several) are looked at first: one
    // equal to it is kept once. Each is remembered with a hash of its length and a few of its
    // characters, so that a text that differs is mostly told from it without reading the pool,
    // where the one remembered may lie megabytes back, out of every cache.
    Word Pooled(QStringView text, int c)
    {
        if (m_recent.empty() || (m_pooledTexts > 16 * m_recent.size() && m_recent.size() < kLargestRecent)) {
            m_recent.assign(m_recent.empty() ? kFirstRecent : m_recent.size() * 4, Recent{});
            m_pooledTexts = 0;
        }
        const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(text.data())) >> 1) * 0x9E3779B97F4A7C15ull ^
                           uint64_t(c) * 0xC2B2AE3D27D4EB4Full;
        Recent &recent = m_recent[size_t(h >> 40) & (m_recent.size() - 1)];
        const auto n = uint32_t(text.size());
        const uint32_t sum = Checksum(text);
        if (recent.word != kNull && recent.sum == sum && View(recent.word) == text)
            return recent.word;
        const size_t at = Room(sizeof n + size_t(n) * sizeof(char16_t));
        char *to = Address(at);
        std::memcpy(to, &n, sizeof n);
        std::memcpy(to + sizeof n, text.data(), size_t(n) * sizeof(char16_t));
        ++m_pooledTexts;
        recent = {Pointer(at, kText), sum};
        return recent.word;
    }
    // What tells most texts apart without a loop over their characters: a hash of their length
    // and of their first and last four characters (the characters of a shorter one).
    static uint32_t Checksum(QStringView text)
    {
        const size_t n = size_t(text.size());
        const size_t k = std::min<size_t>(n, 4);
        uint64_t first = 0, last = 0;
        std::memcpy(&first, text.data(), k * sizeof(char16_t));
        std::memcpy(&last, text.data() + (n - k), k * sizeof(char16_t));
        const uint64_t h = ((first ^ n) * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full);
        return uint32_t(h >> 32);
    }
    // Room for bytes in the pool at a multiple of its unit, inside one piece: where it lies.
    size_t Room(size_t bytes)
    {
        size_t at = (m_poolUsed + kPoolUnit - 1) & ~(kPoolUnit - 1);
        for (;;) {
            const size_t p = Piece(at);
            const size_t end = PieceFirst(p) + PieceSize(p);
            if (at + bytes <= end)
                break;
            at = end;
        }
        if (at + bytes > kPoolLimit)
            throw std::bad_alloc();
        while (m_pool.size() <= Piece(at))
            m_pool.emplace_back(PieceSize(m_pool.size()));
        m_poolUsed = at + bytes;
        return at;
    }
    static Word Pointer(size_t at, Word tag) { return Word(at / kPoolUnit) << kTagBits | tag; }
    template <class T>
    T Pooled(Word w) const
    {
        T v;
        std::memcpy(&v, Address(size_t(w >> kTagBits) * kPoolUnit), sizeof v);
        return v;
    }
    static size_t Piece(size_t at) { return size_t(std::bit_width(at >> kFirstPieceShift)); }
    static size_t PieceFirst(size_t p) { return p == 0 ? 0 : (size_t(1) << kFirstPieceShift) << (p - 1); }
    static size_t PieceSize(size_t p) { return p == 0 ? size_t(1) << kFirstPieceShift : PieceFirst(p); }
    char *Address(size_t at) const
    {
        const size_t p = Piece(at);
        return m_pool[p].Bytes() + (at - PieceFirst(p));
    }
    // Block b holds the cells from (1 << shift) << (b - 1) (block 0 from 0) on.
    size_t Block(size_t i) const { return size_t(std::bit_width(i >> m_shift)); }
    size_t First(size_t b) const { return b == 0 ? 0 : (size_t(1) << m_shift) << (b - 1); }
    size_t Capacity(size_t b) const { return b == 0 ? size_t(1) << m_shift : First(b); }
    Word *Words(size_t b) const { return reinterpret_cast<Word *>(m_blocks[b].Bytes()); }
    Word &At(size_t i)
    {
        const size_t b = Block(i);
        return Words(b)[i - First(b)];
    }
    Word *Next()
    {
        const size_t b = Block(m_size);
        if (b == m_blocks.size())
            m_blocks.emplace_back(Capacity(b) * sizeof(Word));
        Word *slot = Words(b) + (m_size - First(b));
        ++m_size;
        return slot;
    }
    std::vector<Raw> m_blocks;
    size_t m_size = 0;
    int m_shift = kFirstShift;
    std::vector<Raw> m_pool;
    size_t m_poolUsed = 0; // the pool's bytes taken
    // A text pooled, with what tells another text from it without reading the pool.
    struct Recent {
        Word word = kNull;
        uint32_t sum = 0;
    };
    std::vector<Recent> m_recent; // by column and the characters' address, the text pooled last
    // A whole number pooled, by column.
    struct BigWhole {
        int64_t value = 0;
        Word word = kNull;
    };
    std::array<BigWhole, 64> m_lastBig{};
    size_t m_pooledTexts = 0; // texts pooled since the table was made
};

class Recordset;

struct RecordsetData {
    QVector<FieldInfo> fields;
    QHash<QString, int> byName; // exact field name -> first index
    CellStore cells;            // row-major, in stored order
    int rowCount = 0;           // stored rows
    // The visible rows (stored indices) after sorting and filtering; empty with `identity`.
    QVector<int> view;
    bool identity = true;
    int pos = 0; // visible row; -1 = BOF, Visible() = EOF
    bool open = false;
    // Texts are held whole whatever their fields' sizes (HoldTextsWhole).
    bool textsWhole = false;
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
