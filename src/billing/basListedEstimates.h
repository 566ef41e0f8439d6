// What a list of estimates that stores over its rows (the bulk payment list, the receivables
// ledger) read: the search's rows and the fingerprints of each listed estimate's own row and
// claims (clsReadStamp, keyed by 見積ID), read in one read transaction, so that nothing another
// workstation stores between the search and the fingerprints is ever taken as read. A save
// compares the estimates it stores over with them inside its write transaction.
#pragma once

#include "core/clsReadStamp.h"
#include "reports/rows/RowSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Connection;
class Recordset;

// Runs search (it fills rs) and fingerprints the estimates of rs's EstId column, in one read of
// the database; rs is left on its first row. Errors pass unchanged, nothing taken.
clsReadStamp ReadListedEstimates(Connection *conn, Recordset &rs, const std::function<void()> &search);
// The same for a search that hands its rows over a window at a time (search(window, prints) calls
// window with each): each window goes to take first (a list screen writes it into its grid), then
// the estimates of its EstId column are fingerprinted: from the prints the search made beside the
// window's rows as it read them (WindowPrints, one of each kind a row), else by reading them. Nothing
// of the list is held here beyond a window.
using RowWindow = std::function<void(Recordset &rows)>;
clsReadStamp ReadListedWindows(Connection *conn,
                               const std::function<void(const RowWindow &window, WindowPrints *prints)> &search,
                               const RowWindow &take);

// The 見積ID of every row of rs (left on its first row).
QStringList ListedEstimateIds(Recordset &rs);

// The rows of the keys among ids that changed (in the order of changed): rows[i] has the key
// ids[i]. Each row is found at once, so that a save of thousands of rows that all changed is
// refused as quickly as one of a few.
template <class Row>
QList<Row> RowsOfChanged(const QList<Row> &rows, const QStringList &ids, const QStringList &changed)
{
    QHash<QString, qsizetype> at;
    at.reserve(ids.size());
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        at.insert(ids[i], i); // the first row of a key, as a search of ids finds it
    QList<Row> found;
    found.reserve(changed.size());
    for (const QString &id : changed)
        found << rows[at.value(id)];
    return found;
}

// The refusal of a save over listed estimates that changed elsewhere since the list read them:
// whose names each (見積番号 and customer), redo says what the clerk does now for them. A list
// stores its other ticked rows, which did not change, so that the clerk's typing on them is not
// lost: othersStored says so (else nothing was stored).
QString ListedChangedText(const QStringList &whose, const QString &redo, bool othersStored);
// "見積番号：【2026000008】（山田　太郎）"
QString ListedEstimateName(const QString &estNo, const QString &custNm);
