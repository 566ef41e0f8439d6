#include "billing/basListedEstimates.h"

#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/db/ReadTransaction.h"
#include "platform/db/Recordset.h"

namespace {

// Each estimate's own row and its claims in 請求No order: the columns the lists' saves depend on
// (the stage, 入金完了日, the amounts, what the ledger writes; each claim's payer, amounts and
// dates), so that a change made elsewhere to any of them (a 値引額, a payment) shows, and one that
// changes none (a 備考, a time stamp) is no reason to refuse.
QString ListedRows(const QString &table, const QStringList &columns, const QString &order)
{
    return QStringLiteral("SELECT [") + columns.join(QStringLiteral("], [")) + QStringLiteral("] FROM [") + table +
           QStringLiteral("] WHERE [見積ID] IN (%1) ORDER BY ") + order;
}
const QString kEstimateRows =
    ListedRows(QStringLiteral("顧客見積情報"), clsCsEstimateManager::ListedColumns(), QStringLiteral("[見積ID]"));
const QString kClaimRows = ListedRows(QStringLiteral("顧客見積請求"), clsCsEstAskManager::ListedColumns(),
                                      QStringLiteral("[見積ID], [請求No]"));
const QString kEstIdField = QStringLiteral("見積ID");

} // namespace

QStringList ListedEstimateIds(Recordset &rs)
{
    QStringList ids;
    if (rs.RecordCount() <= 0)
        return ids;
    const int estId = rs.FieldIndex(QStringLiteral("EstId"));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        ids << rs.Value(estId);
    rs.MoveFirst();
    return ids;
}

namespace {

// Fingerprints the estimates of the rows ids (in the rows' order): from the prints made beside
// them where there is one of each kind a row, else by reading them.
void TakeListed(Connection *conn, clsReadStamp &read, const QStringList &ids, const WindowPrints *prints = nullptr)
{
    const auto take = [&](const QString &sql, const std::vector<RowPrint> *made) {
        if (made && made->size() == size_t(ids.size()))
            read.TakeKeyPrints(sql, kEstIdField, ids, *made);
        else
            read.TakeKeys(conn, sql, kEstIdField, ids);
    };
    take(kEstimateRows, prints ? &prints->Estimates : nullptr);
    take(kClaimRows, prints ? &prints->Claims : nullptr);
}

} // namespace

clsReadStamp ReadListedEstimates(Connection *conn, Recordset &rs, const std::function<void()> &search)
{
    clsReadStamp read;
    const ReadTransaction oneMoment(conn);
    search();
    TakeListed(conn, read, ListedEstimateIds(rs));
    return read;
}

clsReadStamp ReadListedWindows(Connection *conn,
                               const std::function<void(const RowWindow &window, WindowPrints *prints)> &search,
                               const RowWindow &take)
{
    clsReadStamp read;
    WindowPrints prints;
    const ReadTransaction oneMoment(conn);
    search(
        [&](Recordset &rows) {
            // The rows' keys in the order of their prints, before the screen takes the rows.
            const QStringList ids = ListedEstimateIds(rows);
            take(rows);
            TakeListed(conn, read, ids, &prints);
        },
        &prints);
    return read;
}

QString ListedEstimateName(const QString &estNo, const QString &custNm)
{
    return QStringLiteral("見積番号：【") + estNo + QStringLiteral("】（") + custNm + QStringLiteral("）");
}

QString ListedChangedText(const QStringList &whose, const QString &redo, bool othersStored)
{
    const QString names = whose.join(QStringLiteral("、"));
    if (!othersStored)
        return clsReadStamp::ChangedText(names, redo);
    return names + QStringLiteral("は、この画面で読み込んだ後にほかの画面または端末で変更されています。\r\n") +
           QStringLiteral("上書きしないよう、これらの見積には何も保存していません。ほかの行は保存しました。\r\n") +
           redo;
}
