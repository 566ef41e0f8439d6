// A long run of records handled a batch at a time: the keys of a batch are looked up at once
// (one query for a few hundred rows instead of one per row), and each record is then handled
// with what was found, in the order read. Only one batch of records is held at a time, so a run
// of any length keeps what its batch holds, never the whole run.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// next(record) reads the next record into a record (false after the last); key(record) is what
// it is looked up by; lookUp(keys) looks up the keys of a batch (at most `size`, never none); then
// each(record, key) handles every record of the batch in order. A batch's records are kept and
// read into again by the next batch.
template <class Record, class Key, class Next, class KeyOf, class LookUp, class Each>
void ForEachBatch(size_t size, Next &&next, KeyOf &&key, LookUp &&lookUp, Each &&each)
{
    std::vector<Record> records(size);
    std::vector<Key> keys(size);
    for (bool more = true; more;) {
        size_t n = 0;
        while (n < records.size() && (more = next(records[n]))) {
            keys[n] = key(records[n]);
            ++n;
        }
        if (n == 0)
            break;
        lookUp(std::span<const Key>(keys.data(), n));
        for (size_t i = 0; i < n; ++i)
            each(records[i], keys[i]);
    }
}
