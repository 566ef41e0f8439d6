// What SQLite alone takes for a list: the SELECT texts the list ran (as the SQL trace records
// them, in the Jet dialect), each translated as the connection translates it, prepared on the
// same connection and stepped over all its rows with every column read as text, without the
// layers above. A list's time beside it, as a ratio, shows what the program adds to the
// database's own work.
#pragma once

#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace RawSqlite {

// The SELECT statements among traced ones (the list's queries, not its writes).
inline QStringList Selects(const QStringList &traced)
{
    QStringList selects;
    for (const QString &s : traced)
        if (s.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            selects << s;
    return selects;
}

// The median of three runs after a warm-up of stepping the statements over every row, each
// column read as text, in seconds of the wall clock; rows: the rows the statements gave.
inline double StepSeconds(Connection *conn, const QStringList &jetSelects, long long &rows)
{
    std::vector<std::string> texts;
    for (const QString &jet : jetSelects)
        texts.push_back(conn->Translate(jet).toStdString());
    std::vector<double> times;
    size_t bytes = 0; // read so that the reading is not left out
    for (int i = -1; i < 3; ++i) {
        rows = 0;
        QElapsedTimer t;
        t.start();
        for (const std::string &sql : texts) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(conn->Handle(), sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "raw SQLite: %s\n", sqlite3_errmsg(conn->Handle()));
                sqlite3_finalize(st);
                return 0;
            }
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < columns; ++c) {
                    sqlite3_column_text(st, c);
                    bytes += size_t(sqlite3_column_bytes(st, c));
                }
            }
            sqlite3_finalize(st);
        }
        if (i >= 0)
            times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    if (bytes == 0)
        std::printf("raw SQLite read no text\n");
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The list's time beside raw SQLite's over the same statements, and their ratio against the
// goal of three times; "ABOVE TARGET" when the list takes longer.
inline void PrintRatio(const char *what, double listSeconds, double rawSeconds, long long rawRows)
{
    const double ratio = rawSeconds > 0 ? listSeconds / rawSeconds : 0;
    std::printf("  %s: raw SQLite %.3f s over %lld rows of its SELECTs; list / raw %.2f (target 3)%s\n", what,
                rawSeconds, rawRows, ratio, ratio > 3.0 ? "  ABOVE TARGET" : "");
}

} // namespace RawSqlite
