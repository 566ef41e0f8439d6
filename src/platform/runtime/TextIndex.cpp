/*
 * Finds a text's number by linear probing from its hash, comparing the 32 hash bits kept in an
 * entry before the characters. Add only records the text, so a bulk load ends with Build, while
 * FindOrAdd keeps the table current itself. Entries are never removed singly, so a free one ends a
 * probe.
 */
#include "platform/runtime/TextIndex.h"

#include <QHash>
#include <algorithm>
#include <bit>

void TextIndex::Add(QStringView text)
{
    m_spans.emplace_back(m_text.size(), text.size());
    m_text += text;
}

void TextIndex::Add(QLatin1StringView text)
{
    m_spans.emplace_back(m_text.size(), text.size());
    m_text += text;
}

void TextIndex::Build()
{
    // A power of two lets the mask wrap the probe: 10 texts ask for 10 + 5 + 1 = 16 entries. At
    // least one stays free, without which Find would loop forever on an unknown text.
    m_table.assign(m_spans.empty() ? 0 : std::bit_ceil(m_spans.size() + m_spans.size() / 2 + 1), Entry());
    const size_t mask = m_table.size() - 1;
    for (size_t n = 0; n < m_spans.size(); ++n) {
        const size_t hash = qHash(Text(n));
        size_t i = hash & mask;
        while (m_table[i].number != 0)
            i = (i + 1) & mask;
        m_table[i] = Entry{uint32_t(hash), uint32_t(n + 1)};
    }
}

qsizetype TextIndex::Find(QStringView text) const
{
    if (m_table.empty())
        return -1;
    const size_t mask = m_table.size() - 1;
    const size_t hash = qHash(text);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Entry &at = m_table[i];
        if (at.number == 0)
            return -1;
        if (at.hash == uint32_t(hash) && Text(at.number - 1) == text)
            return qsizetype(at.number - 1);
    }
}

qsizetype TextIndex::FindOrAdd(QStringView text)
{
    // At most two thirds of the entries taken, counting the one this may add.
    if ((m_spans.size() + 1) * 3 > m_table.size() * 2)
        Grow();
    const size_t mask = m_table.size() - 1;
    const size_t hash = qHash(text);
    size_t i = hash & mask;
    for (; m_table[i].number != 0; i = (i + 1) & mask) {
        const Entry &at = m_table[i];
        if (at.hash == uint32_t(hash) && Text(at.number - 1) == text)
            return qsizetype(at.number - 1);
    }
    Add(text);
    // Add leaves the table alone, so i is still the free entry where the probe ended; the size now
    // equals the new number plus 1.
    m_table[i] = Entry{uint32_t(hash), uint32_t(m_spans.size())};
    return qsizetype(m_spans.size()) - 1;
}

void TextIndex::Grow()
{
    const std::vector<Entry> old = std::move(m_table);
    m_table.assign(std::max<size_t>(16, old.size() * 2), Entry());
    const size_t mask = m_table.size() - 1;
    for (const Entry &e : old) {
        if (e.number == 0)
            continue;
        size_t i = e.hash & mask;
        while (m_table[i].number != 0)
            i = (i + 1) & mask;
        m_table[i] = e;
    }
}

void TextIndex::Clear()
{
    m_text.clear();
    m_spans.clear();
    m_table.clear();
}
