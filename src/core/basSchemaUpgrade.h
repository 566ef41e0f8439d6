// The database schema upgrade that the main menu runs every time it loads. The database keeps
// the version of the program that last upgraded it in row No 99 of システム設定 ("020105" is
// version 2.1.5); an older database gets the changes it lacks, the settings rows and the columns
// newer programs read are ensured (a column is added where it is missing, whatever the stored
// version says), and the row is raised to the program's own version (never lowered).
#pragma once

#include <QString>

// The program's version as six digits, two per part: 2.2.6 -> "020206".
QString ProgramVersionText();

// Runs the upgrade on the shared connection, without a transaction, between the log lines
// "テーブルメンテナンスの開始" and "テーブルメンテナンスの終了". It never raises: a failing step
// stops the sequence, its description is shown in a critical box titled with the program's
// title, and the caller goes on. Steps already run stay done and the stored version is not
// raised, so the next start tries again.
void UpgradeDatabaseSchema() noexcept;
