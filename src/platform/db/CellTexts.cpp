/*
 * Turns the cells of a statement's current row into texts, reusing the text made before where the
 * column held the same value shortly ago. Of goes by the cell's SQLite type, searches the column's
 * small ring of entries, and on a miss overwrites the oldest one. The reference returned may point
 * into that ring, so a later call for the same column can change the text behind it.
 */
#include "CellTexts.h"

#include "RecordsetData.h"

#include <cstring>
#include <sqlite3.h>

namespace {
const QString kNullText;
} // namespace

const QString &CellTexts::Of(sqlite3_stmt *s, int c)
{
    const int type = sqlite3_column_type(s, c);
    if (type == SQLITE_NULL || c < 0 || size_t(c) >= m_columns.size())
        return kNullText;
    Recent &recent = m_columns[size_t(c)];
    switch (type) {
    case SQLITE_INTEGER: {
        const int64_t v = sqlite3_column_int64(s, c);
        for (int k = 0; k < Recent::kKept; ++k) {
            // Walks from the newest entry back to the oldest: with latest = 1 the order is 1, 0,
            // 3, 2. Adding kKept keeps the index from going negative.
            const Entry &e = recent.entries[size_t((recent.latest + Recent::kKept - k) % Recent::kKept)];
            if (e.type == SQLITE_INTEGER && e.i == v)
                return e.text;
        }
        Entry &e = recent.Replace();
        e.type = SQLITE_INTEGER;
        e.i = v;
        e.text = QString::number(v);
        return e.text;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(s, c);
        for (int k = 0; k < Recent::kKept; ++k) {
            const Entry &e = recent.entries[size_t((recent.latest + Recent::kKept - k) % Recent::kKept)];
            // Compared bit for bit: 0.0 and -0.0 write differently.
            if (e.type == SQLITE_FLOAT && std::memcmp(&e.f, &v, sizeof v) == 0)
                return e.text;
        }
        Entry &e = recent.Replace();
        e.type = SQLITE_FLOAT;
        e.f = v;
        e.text = DbNumberText(v);
        return e.text;
    }
    case SQLITE_TEXT: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
        // Asked after the text, so that it counts the UTF-8 bytes just fetched.
        const qsizetype bytes = sqlite3_column_bytes(s, c);
        if (!recent.repeats.Keeps()) {
            // Decoded into the latest entry, which no later text is compared with.
            Entry &e = recent.entries[size_t(recent.latest)];
            // Without this, a number the entry held before would still match and return this text.
            e.type = 0;
            e.text = FromStoredUtf8(text, bytes);
            return e.text;
        }
        for (int k = 0; k < Recent::kKept; ++k) {
            const Entry &e = recent.entries[size_t((recent.latest + Recent::kKept - k) % Recent::kKept)];
            if (e.type == SQLITE_TEXT && qsizetype(e.bytes.size()) == bytes &&
                std::memcmp(e.bytes.data(), text, size_t(bytes)) == 0) {
                recent.repeats.Met(true);
                return e.text;
            }
        }
        // When Met answers true the whole ring is emptied, numbers too, before this text is
        // stored.
        if (recent.repeats.Met(false)) {
            for (Entry &kept : recent.entries)
                kept = Entry();
        }
        Entry &e = recent.Replace();
        e.type = SQLITE_TEXT;
        e.bytes.assign(text, size_t(bytes));
        e.text = FromStoredUtf8(text, bytes);
        return e.text;
    }
    default: {
        // A blob is read as the text of its bytes, never kept.
        Entry &e = recent.Replace();
        // Matches no search, yet the blob has still pushed the oldest value out.
        e.type = 0;
        e.text = FromStoredUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
        return e.text;
    }
    }
}
