// SQLite functions that give the Jet dialect's functions and operators their Jet meaning.
#pragma once

#include <QDateTime>
#include <QString>

struct sqlite3;
struct sqlite3_value;

namespace JetFunctions {

// Registers like (Jet's LIKE), jet_concat (&), jet_isnull, jet_nz, jet_now and the other
// jet_* functions the translated statements call. Answers SQLite's result code.
int Register(sqlite3 *db);

// The clock NOW() and DATE() read; an invalid value means the machine's clock.
void SetNow(const QDateTime &now);
QDateTime Now();

// Jet's LIKE: % any run, _ one character, [abc] [a-c] [!x] one character of (not of) a set;
// [[] [%] [_] [-] stand for the character itself. ASCII letters match without regard to case;
// every other character only itself. *ok is false for a malformed pattern (an open '[').
bool Like(const QString &value, const QString &pattern, bool *ok = nullptr);

// A value as text, as the platform's CStr gives it (12500.0 -> "12500").
QString ValueText(sqlite3_value *v);

} // namespace JetFunctions
