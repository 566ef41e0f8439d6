// The 検索 of the search screens of the payment, receivables and statistics lists, one road for
// all of them:
//  1. the hourglass; a new report data builder on the shared connection (Prepare);
//  2. query(builder, rs) reads the screen's conditions, runs its data member and answers the
//     number of rows;
//  3. none: message 122 "対象データがありません。" and nothing opens; the conditions inEffect names
//     (those a clerk easily leaves as they stand: a preset stage, remembered ticks) follow it;
//  4. otherwise the hourglass goes and show(rs) opens what the rows are for: a list screen (set its
//     rows and search values, then ShowListScreen) or a layout;
//  5. afterwards the builder and the record set are released and the hourglass is gone.
// An error on the way is reported (ShowError: logged, message 901) and the search screen stays.
// Answers whether show ran.
#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>

class Recordset;
class clsReportManager;

bool RunListSearch(const std::function<int32_t(clsReportManager &builder, Recordset &rs)> &query,
                   const std::function<void(Recordset &rs)> &show, const std::function<QStringList()> &inEffect = {});

// Message 122 "対象データがありません。" (or of another subject) followed, when there are any, by
// the conditions in effect that narrowed the search, one "・" line each.
void ShowNoData(const QStringList &inEffect, const QString &subject = QStringLiteral("対象データ"));
