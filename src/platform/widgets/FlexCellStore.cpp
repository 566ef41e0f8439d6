#include "FlexCellStore.h"

#include <QHash>
#include <algorithm>

// ---- the texts ----

bool FlexTextPool::AsNumber(QStringView text, Id &id)
{
    // Only a text that reads back the same: digits without a leading zero ("0" itself aside).
    if (text.size() > 10 || (text.size() > 1 && text[0] == u'0'))
        return false;
    uint64_t v = 0;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
        v = v * 10 + uint64_t(ch.unicode() - u'0');
    }
    if (v >= kNumber)
        return false;
    id = kNumber | Id(v);
    return true;
}

QStringView FlexTextPool::View(Id id) const
{
    return QStringView(m_chars.data() + m_start[id - 1], qsizetype(m_start[id] - m_start[id - 1]));
}

QString FlexTextPool::Text(Id id) const
{
    if (id == kEmpty)
        return QString();
    if (id & kNumber)
        return QString::number(id & ~kNumber);
    return View(id).toString();
}

void FlexTextPool::Grow()
{
    // Only the ids the index held go into the larger one: a text kept without it stays so.
    std::vector<Id> old(std::max<size_t>(1024, m_slots.size() * 2), kEmpty);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Id id : old) {
        if (id == kEmpty)
            continue;
        size_t i = qHash(View(id)) & mask;
        while (m_slots[i] != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = id;
    }
}

FlexTextPool::Id FlexTextPool::Add(QStringView text)
{
    const auto *chars = reinterpret_cast<const char16_t *>(text.utf16());
    m_chars.insert(m_chars.end(), chars, chars + text.size());
    m_start.push_back(uint32_t(m_chars.size()));
    return Id(Count());
}

bool FlexTextPool::HeldInId(QStringView text, Id &id)
{
    id = kEmpty;
    return text.isEmpty() || AsNumber(text, id);
}

FlexTextPool::Id FlexTextPool::Intern(QStringView text)
{
    Id id;
    if (HeldInId(text, id))
        return id;
    if ((m_indexed + 1) * 2 > m_slots.size())
        Grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = qHash(text) & mask;
    for (; m_slots[i] != kEmpty; i = (i + 1) & mask)
        if (View(m_slots[i]) == text)
            return m_slots[i];
    id = Add(text);
    m_slots[i] = id;
    ++m_indexed;
    return id;
}

FlexTextPool::Id FlexTextPool::Append(QStringView text)
{
    Id id;
    return HeldInId(text, id) ? id : Add(text);
}

size_t FlexTextPool::Bytes() const
{
    return m_chars.capacity() * sizeof(char16_t) + m_start.capacity() * sizeof(uint32_t) +
           m_slots.capacity() * sizeof(Id);
}

void FlexTextPool::Clear()
{
    m_chars = {};
    m_start = {0};
    m_slots = {};
    m_indexed = 0;
}

// ---- the cells ----

void FlexCellStore::SetText(int r, int c, QStringView text)
{
    FlexTextPool::Id &cell = m_text[At(r, c)];
    RepeatJudge &repeats = m_repeats[size_t(c)];
    if (!repeats.Keeps()) {
        cell = m_pool.Append(text);
        return;
    }
    const qsizetype before = m_pool.Count();
    cell = m_pool.Intern(text);
    if (FlexTextPool::Pooled(cell))
        repeats.Met(m_pool.Count() == before);
}

void FlexCellStore::Resize(int rows, int cols)
{
    rows = std::max(0, rows);
    cols = std::max(0, cols);
    const size_t cells = size_t(rows) * size_t(cols);
    if (cols == m_cols) {
        m_text.resize(cells, FlexTextPool::kEmpty);
        m_style.resize(cells, 0);
    } else {
        std::vector<FlexTextPool::Id> text(cells, FlexTextPool::kEmpty);
        std::vector<uint16_t> style(cells, 0);
        const int keepRows = std::min(rows, m_rows), keepCols = std::min(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c) {
                text[size_t(r) * size_t(cols) + size_t(c)] = m_text[At(r, c)];
                style[size_t(r) * size_t(cols) + size_t(c)] = m_style[At(r, c)];
            }
        m_text = std::move(text);
        m_style = std::move(style);
    }
    // A list emptied or cut is filled anew: its columns' texts are judged again.
    if (rows < m_rows)
        m_repeats.assign(size_t(cols), RepeatJudge());
    else
        m_repeats.resize(size_t(cols));
    m_rows = rows;
    m_cols = cols;
}

void FlexCellStore::SetStyle(int r, int c, const FlexCellStyle &style)
{
    // A grid painted row by row sets the same few styles over and over: the two set last are
    // looked at first.
    for (const uint16_t recent : m_recent)
        if (recent < m_styles.size() && m_styles[recent] == style) {
            m_style[At(r, c)] = recent;
            return;
        }
    const auto found = std::find(m_styles.begin(), m_styles.end(), style);
    if (found != m_styles.end()) {
        m_style[At(r, c)] = uint16_t(found - m_styles.begin());
        m_recent = {m_style[At(r, c)], m_recent[0]};
        return;
    }
    if (m_styles.size() > 0xFFFF) {
        // Every combination a 16-bit index can name is taken: the ones no cell holds go first.
        std::vector<uint16_t> map(m_styles.size(), 0);
        std::vector<FlexCellStyle> kept{FlexCellStyle()};
        std::vector<bool> used(m_styles.size(), false);
        for (const uint16_t s : m_style)
            used[s] = true;
        for (size_t s = 1; s < m_styles.size(); ++s)
            if (used[s]) {
                map[s] = uint16_t(kept.size());
                kept.push_back(m_styles[s]);
            }
        for (uint16_t &s : m_style)
            s = map[s];
        m_styles = std::move(kept);
        m_recent = {0, 0};
        ++m_renumbered;
    }
    m_style[At(r, c)] = uint16_t(m_styles.size());
    m_recent = {m_style[At(r, c)], m_recent[0]};
    m_styles.push_back(style);
}

void FlexCellStore::SetBack(int r1, int c1, int r2, int c2, const QColor &back)
{
    // The cells of a column mostly share one style: the style each takes is found once for the
    // style it had before.
    for (int c = c1; c <= c2; ++c) {
        bool known = false;
        uint16_t before = 0, after = 0;
        for (int r = r1; r <= r2; ++r) {
            uint16_t &cell = m_style[At(r, c)];
            if (known && cell == before) {
                cell = after;
                continue;
            }
            const uint16_t was = cell;
            FlexCellStyle style = m_styles[was];
            style.back = back;
            const uint32_t renumbered = m_renumbered;
            SetStyle(r, c, style);
            // Where the styles were renumbered to make room, the one before has another number.
            known = m_renumbered == renumbered;
            before = was;
            after = cell;
        }
    }
}

void FlexCellStore::CopyTexts(int from, int to, int col)
{
    std::copy(m_text.begin() + ptrdiff_t(At(from, col)), m_text.begin() + ptrdiff_t(At(from, m_cols - 1) + 1),
              m_text.begin() + ptrdiff_t(At(to, col)));
}

void FlexCellStore::SwapTexts(int r1, int r2, int col)
{
    std::swap_ranges(m_text.begin() + ptrdiff_t(At(r1, col)), m_text.begin() + ptrdiff_t(At(r1, m_cols - 1) + 1),
                     m_text.begin() + ptrdiff_t(At(r2, col)));
}

void FlexCellStore::RemoveRow(int r)
{
    m_text.erase(m_text.begin() + ptrdiff_t(At(r, 0)), m_text.begin() + ptrdiff_t(At(r + 1, 0)));
    m_style.erase(m_style.begin() + ptrdiff_t(At(r, 0)), m_style.begin() + ptrdiff_t(At(r + 1, 0)));
    --m_rows;
}

void FlexCellStore::Reorder(int first, const std::vector<int> &order)
{
    const size_t cols = size_t(m_cols);
    std::vector<FlexTextPool::Id> text(order.size() * cols);
    std::vector<uint16_t> style(order.size() * cols);
    for (size_t i = 0; i < order.size(); ++i) {
        std::copy_n(m_text.begin() + ptrdiff_t(At(order[i], 0)), cols, text.begin() + ptrdiff_t(i * cols));
        std::copy_n(m_style.begin() + ptrdiff_t(At(order[i], 0)), cols, style.begin() + ptrdiff_t(i * cols));
    }
    std::copy(text.begin(), text.end(), m_text.begin() + ptrdiff_t(At(first, 0)));
    std::copy(style.begin(), style.end(), m_style.begin() + ptrdiff_t(At(first, 0)));
}

void FlexCellStore::Compact()
{
    // A pool of texts much larger than the cells that could hold them has mostly texts of rows
    // gone (a list filled again): they are dropped, and the room of rows gone with them.
    if (size_t(m_pool.Count()) <= 1024 + 2 * m_text.size())
        return;
    FlexTextPool pool;
    std::vector<FlexTextPool::Id> moved(size_t(m_pool.Count()) + 1, FlexTextPool::kEmpty);
    for (FlexTextPool::Id &id : m_text) {
        if (!FlexTextPool::Pooled(id))
            continue;
        if (moved[id] == FlexTextPool::kEmpty)
            moved[id] = pool.Intern(m_pool.Text(id));
        id = moved[id];
    }
    m_pool = std::move(pool);
    m_text.shrink_to_fit();
    m_style.shrink_to_fit();
}

size_t FlexCellStore::Bytes() const
{
    return m_text.capacity() * sizeof(FlexTextPool::Id) + m_style.capacity() * sizeof(uint16_t) +
           m_styles.capacity() * sizeof(FlexCellStyle) + m_pool.Bytes();
}
