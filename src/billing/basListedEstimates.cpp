#include "billing/basListedEstimates.h"

#include "platform/db/ReadTransaction.h"
#include "platform/db/Recordset.h"

namespace {

// Each estimate's own row and its claims in 請求No order: every column, so that any change made
// elsewhere (a 値引額, a payment, an editor's save) shows.
const QString kEstimateRows = QStringLiteral("SELECT * FROM [顧客見積情報] WHERE [見積ID] IN (%1) ORDER BY [見積ID]");
const QString kClaimRows =
    QStringLiteral("SELECT * FROM [顧客見積請求] WHERE [見積ID] IN (%1) ORDER BY [見積ID], [請求No]");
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

QString ListedChangedText(const QStringList &whose, const QString &redo, bool others)
{
    QString text = clsReadStamp::ChangedText(whose.join(QStringLiteral("、")), redo);
    if (others)
        text += QStringLiteral("\r\nほかの行も保存していません。");
    return text;
}
