// What SQLite alone takes for a list: the SELECT texts the list ran (as the SQL trace records
// them, in the Jet dialect), each translated as the connection translates it, prepared on the
// same connection and stepped over all its rows with every column read as text, without the
// layers above. A list's time beside it, as a ratio, shows what the program adds to the
// database's own work. The two are run in turn, so that a machine whose speed drifts slows both
// alike.
#pragma once

#include "BenchMode.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// One pass stepping the statements over every row, each column read as text, in seconds of the
// wall clock; rows: the rows the statements gave; false when a statement does not prepare.
inline bool StepOnce(Connection *conn, const std::vector<std::string> &texts, double &seconds, long long &rows)
{
    rows = 0;
    size_t bytes = 0; // read so that the reading is not left out
    QElapsedTimer t;
    t.start();
    for (const std::string &sql : texts) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(conn->Handle(), sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw SQLite: %s\n", sqlite3_errmsg(conn->Handle()));
            sqlite3_finalize(st);
            return false;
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
    seconds = double(t.nsecsElapsed()) / 1e9;
    if (bytes == 0 && rows > 0)
        std::printf("raw SQLite read no text\n");
    return true;
}

// A list beside raw SQLite over the statements it ran, the two run in turn (one untimed pair,
// then three timed), so that both meet the machine alike: on a shared or virtual machine whose
// speed drifts within a run, figures taken minutes apart would carry the drift into their ratio.
struct Paired {
    double listSeconds = 0; // median of the list's runs
    double rawSeconds = 0;  // median of raw SQLite's runs
    double ratio = 0;       // median of the pairs' ratios
    long long rawRows = 0;
};

inline Paired InTurn(Connection *conn, const QStringList &jetSelects, const std::function<void()> &list)
{
    std::vector<std::string> texts;
    for (const QString &jet : jetSelects)
        texts.push_back(conn->Translate(jet).toStdString());
    std::vector<double> lists, raws, ratios;
    Paired p;
    for (int i = -WarmUps(1); i < Rounds(3); ++i) {
        QElapsedTimer t;
        t.start();
        list();
        const double listSeconds = double(t.nsecsElapsed()) / 1e9;
        double raw = 0;
        if (!StepOnce(conn, texts, raw, p.rawRows))
            return p;
        if (i < 0)
            continue;
        lists.push_back(listSeconds);
        raws.push_back(raw);
        ratios.push_back(raw > 0 ? listSeconds / raw : 0);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    p.listSeconds = median(lists);
    p.rawSeconds = median(raws);
    p.ratio = median(ratios);
    return p;
}

// A whole-database list takes at most this many times what raw SQLite takes for its SELECTs.
constexpr double kTargetRatio = 2.0;

// Runs the list and raw SQLite over the SELECTs it ran (traced: the statements of one run) in
// turn and prints the ratio against the goal of kTargetRatio; "ABOVE TARGET" when the list takes
// longer.
inline void PrintRatio(const char *what, const Paired &p)
{
    std::printf("  %s: in turn with raw SQLite (medians of three pairs): list %.3f s, raw SQLite %.3f s over %lld "
                "rows of its SELECTs; list / raw %.2f (target %.0f)%s\n",
                what, p.listSeconds, p.rawSeconds, p.rawRows, p.ratio, kTargetRatio,
                p.ratio > kTargetRatio ? "  ABOVE TARGET" : "");
}

} // namespace RawSqlite
