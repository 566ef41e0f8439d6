// Texts numbered in the order they are added, found by text: a look-up among hundreds of
// thousands of keys (the estimates of a whole-database list) that stays small enough for the
// processor's caches. The table holds little more than each text's number, and the texts stand
// one after another in one string instead of each in a string of its own, made and freed for
// every key (open addressing over a power of two of entries, at most two thirds of them taken).
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <utility>
#include <vector>

class TextIndex {
public:
    // Adds the next text (numbered from 0); each text is added once.
    void Add(QStringView text);
    void Add(QLatin1StringView text);
    // Makes the table, after the last Add; texts added later are not found until it is made again.
    void Build();
    // The number of that text; -1 when it was not added (or before Build).
    qsizetype Find(QStringView text) const;
    // The number of that text, which is added (numbered next) when it is new: the table is kept
    // as the texts come, for keys met one by one. Not mixed with Add.
    qsizetype FindOrAdd(QStringView text);
    void Clear();
    // The texts added.
    qsizetype size() const { return qsizetype(m_spans.size()); }

private:
    // An entry: the low bits of its text's hash and 1 + the text's number; 0 when free.
    struct Entry {
        uint32_t hash = 0;
        uint32_t number = 0;
    };
    // Twice the entries, the texts placed again by the hashes kept.
    void Grow();
    QStringView Text(size_t n) const { return QStringView(m_text).sliced(m_spans[n].first, m_spans[n].second); }

    QString m_text;                                       // every text, one after another
    std::vector<std::pair<qsizetype, qsizetype>> m_spans; // where each stands in m_text, and its length
    std::vector<Entry> m_table;
};
