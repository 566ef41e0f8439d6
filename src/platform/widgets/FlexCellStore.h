// The cells of a FlexGrid, kept small: a list of a hundred thousand rows holds little more than
// the texts its rows show.
//  - A cell is a number of 32 bits: 0 the empty text, a whole number of up to ten digits (without a
//    sign or a leading zero, below 2^31) the number itself, any other text the index of the text
//    in the grid's pool, where each text is kept once (as UTF-16), however many cells hold it;
//    only a column whose texts are mostly new (a key, a number of its own a row) keeps each as it
//    comes, without looking it up, so that the pool's index holds the texts that repeat.
//  - Colours, bold face and a cell's own check box are a style of 16 bits a cell, an index into
//    the few combinations the grid uses.
// Rows are kept row-major, so moving, removing and reordering rows moves numbers only. Texts no
// cell holds any more are dropped when the store is compacted (Compact, after rows went).
#pragma once

#include "platform/runtime/RepeatJudge.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

// The texts of a grid, each kept once.
class FlexTextPool {
public:
    using Id = uint32_t;
    static constexpr Id kEmpty = 0;
    static constexpr Id kNumber = 0x80000000u; // the mark of a number held in the id itself
    // Whether the id names a text of the pool.
    static bool Pooled(Id id) { return id != kEmpty && !(id & kNumber); }

    // The id of a text (interned when new).
    Id Intern(QStringView text);
    // The id of a text kept without looking it up or indexing it (a text seldom met twice): a
    // text equal to it, interned later, is kept again.
    Id Append(QStringView text);
    QString Text(Id id) const;
    // The texts kept in the pool (numbers and the empty text are not).
    qsizetype Count() const { return qsizetype(m_start.size()) - 1; }
    // Bytes the pool takes.
    size_t Bytes() const;
    void Clear();

private:
    static bool AsNumber(QStringView text, Id &id);
    // The id of the empty text or a number, which the id holds itself; false for any other text.
    static bool HeldInId(QStringView text, Id &id);
    QStringView View(Id id) const;
    Id Add(QStringView text);
    void Grow();
    std::vector<char16_t> m_chars;
    std::vector<uint32_t> m_start{0}; // text i (from 1) spans m_start[i-1] to m_start[i]
    // Open addressing: the ids of the interned texts by their hash, at most half the slots taken,
    // so that a list whose texts are mostly seen once keeps a small index of the others.
    std::vector<Id> m_slots;
    size_t m_indexed = 0; // the ids in m_slots
};

// A cell's style: what a cell may show besides its text.
struct FlexCellStyle {
    QColor back;
    QColor fore;
    bool bold = false;
    int check = 0; // FlexGrid::CellCheck
    bool operator==(const FlexCellStyle &o) const
    {
        return bold == o.bold && check == o.check && Same(back, o.back) && Same(fore, o.fore);
    }

private:
    // A copy of the same colour compares byte for byte, without a call (a grid of many rows
    // compares its cells' styles millions of times); any other pair as colours compare.
    static bool Same(const QColor &a, const QColor &b) { return std::memcmp(&a, &b, sizeof(QColor)) == 0 || a == b; }
};

class FlexCellStore {
public:
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    // Keeps the cells that stay; new cells are empty.
    void Resize(int rows, int cols);

    QString Text(int r, int c) const { return m_pool.Text(m_text[At(r, c)]); }
    // A column whose texts are mostly new (RepeatJudge) keeps them without looking them up.
    void SetText(int r, int c, QStringView text);
    bool IsEmpty(int r, int c) const { return m_text[At(r, c)] == FlexTextPool::kEmpty; }
    const FlexCellStyle &Style(int r, int c) const { return m_styles[m_style[At(r, c)]]; }
    void SetStyle(int r, int c, const FlexCellStyle &style);
    // The background colour of every cell of a rectangle (both ends included, inside the store),
    // each keeping the rest of its style.
    void SetBack(int r1, int c1, int r2, int c2, const QColor &back);

    // Copies the texts of row `from` over those of row `to`, columns from col on.
    void CopyTexts(int from, int to, int col);
    void SwapTexts(int r1, int r2, int col);
    void ClearText(int r, int c) { m_text[At(r, c)] = FlexTextPool::kEmpty; }
    // Removes a row, the rows below moving up.
    void RemoveRow(int r);
    // Puts the rows from `first` on in the order given: order[i] is the row that comes to first + i.
    void Reorder(int first, const std::vector<int> &order);
    // Drops the texts no cell holds when they are many.
    void Compact();
    // Bytes the cells and their texts take.
    size_t Bytes() const;

private:
    size_t At(int r, int c) const { return size_t(r) * size_t(m_cols) + size_t(c); }
    int m_rows = 0;
    int m_cols = 0;
    std::vector<FlexTextPool::Id> m_text; // row-major
    std::vector<uint16_t> m_style;        // row-major, indices into m_styles
    std::vector<FlexCellStyle> m_styles{FlexCellStyle()};
    std::array<uint16_t, 2> m_recent{}; // the styles set last, looked at first
    uint32_t m_renumbered = 0;          // how often the styles were renumbered to make room
    FlexTextPool m_pool;
    std::vector<RepeatJudge> m_repeats; // a column's texts, among the pool's
};
