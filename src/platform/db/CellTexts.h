// The texts of a query's cells as record sets and row readers give them, each column keeping the
// texts of its last few values: a value met again (a flag, a date, a code, a name that repeats
// down a list or alternates between a few) shares the text made before instead of being decoded
// and allocated again. Whole numbers are written as digits, other numbers as the platform's CStr
// writes them, texts as stored (UTF-8), NULL as the null text.
#pragma once

#include "platform/runtime/RepeatJudge.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

class CellTexts {
public:
    explicit CellTexts(int columns = 0) : m_columns(size_t(columns > 0 ? columns : 0)) {}

    // The text of column c of the statement's current row.
    const QString &Of(sqlite3_stmt *s, int c);

private:
    // A value and its text; type is SQLite's type code, 0 for an empty entry.
    struct Entry {
        int type = 0;
        int64_t i = 0;
        double f = 0;
        std::string bytes; // a text's stored UTF-8
        QString text;
    };
    // The texts of one column's last values, the latest first tried. A column whose texts
    // seldom repeat (names, numbers of a list of many rows) stops keeping them: its texts are
    // then decoded each time without comparing or copying their bytes.
    struct Recent {
        static constexpr int kKept = 4;
        std::array<Entry, kKept> entries;
        int latest = 0;
        RepeatJudge repeats; // of the texts, among the kept ones
        Entry &Replace()
        {
            latest = (latest + 1) % kKept;
            return entries[size_t(latest)];
        }
    };

    std::vector<Recent> m_columns;
};
