// Adding to a set while keeping a list of what was met, each once in the order met: the set
// answers at once whether a value is new, so a long run of values is not searched in the list.
#pragma once

#include <QSet>

// Adds value to set; true when it was not there before (one lookup, not a contains and an insert).
template <class T>
bool InsertNew(QSet<T> &set, const T &value)
{
    const qsizetype before = set.size();
    set.insert(value);
    return set.size() != before;
}
