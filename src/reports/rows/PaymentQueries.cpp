#include "reports/rows/PaymentQueries.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "estimates/clsCsEstimateManager.h"

namespace PaymentQueries {

const QString kPrintedPrefix = QStringLiteral("照合_");

namespace {
// What a list's save depends on, as the last columns of its printed text, under names of their
// own.
QString ListedColumnsText()
{
    QString columns;
    for (const QString &column : clsCsEstimateManager::ListedColumns())
        columns += QStringLiteral(", [顧客見積情報].[") + column + QStringLiteral("] AS ") + kPrintedPrefix + column;
    return columns;
}
} // namespace

QString ListQuery::PrintedText() const
{
    return QStringLiteral(" SELECT ") + Columns + ListedColumnsText() + From + Where + Order;
}

QString ListQuery::PrintedRowText(std::span<const char16_t *const> leading) const
{
    QString columns;
    for (const char16_t *column : leading)
        columns += QString::fromUtf16(column) + QStringLiteral(", ");
    return QStringLiteral(" SELECT ") + columns + QStringLiteral("[顧客見積情報].*") + ListedColumnsText() + From +
           Where + Order;
}

QString ListQuery::ClaimsOfListed() const
{
    if (EstimateWhere.isEmpty())
        return QString();
    return QStringLiteral("[見積ID] IN (SELECT [見積ID] FROM [顧客見積情報]") + EstimateWhere + QStringLiteral(")");
}

namespace {

// The fixed fragments each carry their own blanks.

// The columns of the payment lists; with the delivery date for the paid export.
QString PaymentColumnList(bool withDelivery)
{
    QString s = QStringLiteral("       [顧客見積情報].[見積ID]           AS 見積ID") +
                QStringLiteral("     , [顧客見積情報].[完成実績日]       AS 完成実績日") +
                QStringLiteral("     , [処理区分].[処理区分]             AS 処理区分") +
                QStringLiteral("     , [顧客情報].[顧客番号]             AS 顧客番号") +
                QStringLiteral("     , [顧客情報].[名前1]                AS 名前1") +
                QStringLiteral("     , [顧客情報].[名前2]                AS 名前2") +
                QStringLiteral("     , [顧客見積情報].[見積番号]         AS 見積番号") +
                QStringLiteral("     , [顧客見積情報].[見積名称]         AS 見積名称") +
                QStringLiteral("     , [顧客カルテ].[受注先]             AS 受注先") +
                QStringLiteral("     , [顧客見積情報].[製作担当者]       AS 製作担当者") +
                QStringLiteral("     , [顧客見積情報].[見積総合計]       AS 見積総合計") +
                QStringLiteral("     , [顧客見積情報].[入金完了日]       AS 入金完了日");
    if (withDelivery)
        s += QStringLiteral("     , [顧客見積情報].[納品実績日]       AS 納品実績日");
    return s;
}

QString LedgerColumnList()
{
    return QStringLiteral("       [顧客見積情報].[見積ID]           AS 見積ID") +
           QStringLiteral("     , [処理区分].[処理区分]             AS 処理区分") +
           QStringLiteral("     , [顧客情報].[顧客番号]             AS 顧客番号") +
           QStringLiteral("     , [顧客情報].[名前1]                AS 名前1") +
           QStringLiteral("     , [顧客情報].[名前2]                AS 名前2") +
           QStringLiteral("     , [顧客見積情報].[見積番号]         AS 見積番号") +
           QStringLiteral("     , [顧客見積情報].[見積名称]         AS 見積名称") +
           QStringLiteral("     , [顧客見積情報].[受付日]         AS 受付日") +
           QStringLiteral("     , [顧客見積情報].[仮合予定日]         AS 仮合予定日") +
           QStringLiteral("     , [顧客見積情報].[納品予定日]         AS 納品予定日") +
           QStringLiteral("     , [顧客見積情報].[券受日]         AS 券受日") +
           QStringLiteral("     , [顧客見積情報].[納品実績日]         AS 納品実績日") +
           QStringLiteral("     , [顧客カルテ].[受注先]             AS 受注先") +
           QStringLiteral("     , [顧客カルテ].[主治医]             AS 主治医") +
           QStringLiteral("     , [顧客見積情報].[製作担当者]       AS 製作担当者") +
           QStringLiteral("     , [顧客見積情報].[見積総合計]       AS 見積総合計") +
           QStringLiteral("     , [顧客見積情報].[入金完了日]       AS 入金完了日") +
           QStringLiteral("     , [顧客見積情報].[請求完了日]       AS 請求完了日") +
           QStringLiteral("     , [顧客見積情報].[品名]             AS 品名") +
           QStringLiteral("     , [顧客見積情報].[装具名]             AS 装具名") +
           QStringLiteral("     , [顧客見積情報].[支払法名]             AS 支払法名") +
           QStringLiteral("     , [顧客見積情報].[値引額]             AS 値引額") +
           QStringLiteral("     , [顧客見積情報].[売掛区分]             AS 売掛区分");
}

// The estimate with its customer, its chart (and the chart's ordering institution) and its
// stage name. The ledger's stage join stands one blank further left.
QString FromClause(bool ledger)
{
    return QStringLiteral(" FROM ") + QStringLiteral("     (([顧客見積情報] ") +
           QStringLiteral("        INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
                          "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]))") +
           QStringLiteral("        INNER JOIN ([顧客カルテ] LEFT  JOIN [受注先] ON ([顧客カルテ].[受注先No] = "
                          "[受注先].[受注先No])) ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
                          "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND [顧客見積情報].[カルテNo] = "
                          "[顧客カルテ].[カルテNo]))") +
           (ledger ? QStringLiteral(
                         "        LEFT JOIN [処理区分] ON ([顧客見積情報].[処理区分] = [処理区分].[処理区分番号])")
                   : QStringLiteral(
                         "         LEFT JOIN [処理区分] ON ([顧客見積情報].[処理区分] = [処理区分].[処理区分番号])"));
}

// A bound on a date column of the estimate, each when given.
QString DateBounds(const QString &column, const QString &from, const QString &to)
{
    QString s;
    if (!from.isEmpty())
        s += QStringLiteral("   AND [顧客見積情報].[") + column + QStringLiteral("] >= #") +
             DataAccess::SqlDate(from, DataAccess::kNoSource) + QStringLiteral("#");
    if (!to.isEmpty())
        s += QStringLiteral("   AND [顧客見積情報].[") + column + QStringLiteral("] <= #") +
             DataAccess::SqlDate(to, DataAccess::kNoSource) + QStringLiteral("#");
    return s;
}

// The ordering institution: its code begins with OrderCd, the chart's name holds OrderNm.
QString OrderConditions(const QString &orderCd, const QString &orderNm)
{
    QString s;
    if (!orderCd.isEmpty())
        s += QStringLiteral("   AND [受注先].[受注先コード] LIKE '") + EscapeSql(orderCd, true) + QStringLiteral("%'");
    if (!orderNm.isEmpty())
        s += QStringLiteral("   AND [顧客カルテ].[受注先] LIKE '%") + EscapeSql(orderNm, true) + QStringLiteral("%'");
    return s;
}

// Leaves out the customers holding a ticked insurance category: nothing when none is ticked.
QString Exclusion(const QString &head, const PaymentSearch &s)
{
    const struct {
        bool set;
        const char *no;
    } kinds[] = {{s.InsWork, "14"}, {s.InsLife, "10"}, {s.InsAccident, "9"}, {s.InsDisability, "11"}};
    QString conditions;
    for (const auto &k : kinds) {
        if (!k.set)
            continue;
        conditions += (conditions.isEmpty() ? QStringLiteral("   [顧客保険].[法別No] = ")
                                            : QStringLiteral("   OR  [顧客保険].[法別No] = ")) +
                      QLatin1String(k.no) + QStringLiteral(" ");
    }
    return conditions.isEmpty() ? QString() : head + conditions + QStringLiteral(" )  ");
}

// The caller's keys first, then the list's own, beginning with its date.
QString OrderClause(const QString &orderString, const QString &dateColumn)
{
    QString s = QStringLiteral(" ORDER BY ");
    if (!orderString.isEmpty())
        s += orderString + QStringLiteral(" , ");
    return s + QStringLiteral("       [顧客見積情報].[") + dateColumn + QStringLiteral("] ") +
           QStringLiteral("     , [顧客見積情報].[処理区分] DESC") + QStringLiteral("     , ") +
           DataAccess::NumberTextOrder(QStringLiteral("[顧客情報].[顧客番号]")) + QStringLiteral(" ") +
           QStringLiteral("     , [顧客見積情報].[顧客ID] DESC") +
           QStringLiteral("     , [顧客見積情報].[顧客枝番] DESC");
}

const QString kCompleted = QStringLiteral("完成実績日");
const QString kPaidOn = QStringLiteral("入金完了日");
const QString kWhere = QStringLiteral(" WHERE ");
const QString kStagePaid = QStringLiteral("           [顧客見積情報].[処理区分] = 1");

// The estimates a payment list's claims are read for: those of its dates when it has any (their
// index narrows the most), else those of its stages.
QString EstimateWhere(const QString &stages, const QString &dateBounds)
{
    static const qsizetype kAnd = QStringLiteral("   AND ").size();
    return kWhere + (dateBounds.isEmpty() ? stages : dateBounds.mid(kAnd));
}

} // namespace

ListQuery NoPay(const PaymentSearch &s)
{
    const QString &procKbn = s.ProcKbn;
    QString stages = QStringLiteral("           [顧客見積情報].[処理区分] <> 1");
    if (procKbn == QStringLiteral("99"))
        stages += QStringLiteral("       AND [顧客見積情報].[処理区分] = ") + procKbn;
    else
        stages += QStringLiteral("       AND [顧客見積情報].[処理区分] <>") + QStringLiteral("99") +
                  QStringLiteral("       AND [顧客見積情報].[処理区分] <= ") + procKbn;
    const QString dates = DateBounds(kCompleted, s.DateFrom, s.DateTo);
    const QString where =
        kWhere + stages + dates + OrderConditions(s.OrderCd, s.OrderNm) +
        Exclusion(QStringLiteral(
                      "   AND [顧客見積情報].[顧客ID] NOT in ( SELECT [顧客保険].[顧客ID] from [顧客保険] where  "),
                  s);
    return {PaymentColumnList(false), FromClause(false), where, OrderClause(s.Order, kCompleted),
            EstimateWhere(stages, dates)};
}

ListQuery Pay(const PaymentSearch &s)
{
    const QString dates = DateBounds(kPaidOn, s.DateFrom, s.DateTo);
    return {PaymentColumnList(false), FromClause(false), kWhere + kStagePaid + dates, OrderClause(s.Order, kPaidOn),
            EstimateWhere(kStagePaid, dates)};
}

ListQuery Paid(const PaymentSearch &s)
{
    const QString dates = DateBounds(kPaidOn, s.DateFrom, s.DateTo);
    const QString where =
        kWhere + kStagePaid + dates + OrderConditions(s.OrderCd, s.OrderNm) +
        Exclusion(QStringLiteral(
                      "   AND [顧客見積情報].[顧客ID]  NOT in ( SELECT [顧客保険].[顧客ID] from [顧客保険] where  "),
                  s);
    return {PaymentColumnList(true), FromClause(false), where, OrderClause(s.Order, kPaidOn),
            EstimateWhere(kStagePaid, dates)};
}

ListQuery UriKake(const LedgerSearch &s)
{
    const int16_t searchDateMode = s.SearchDateMode;
    const QString &dateFrom = s.DateFrom;
    const QString &dateTo = s.DateTo;
    const int16_t ledgerMode = s.LedgerMode;
    QString where;
    if (searchDateMode == 0) {
        where = QStringLiteral(" WHERE  [顧客見積情報].[見積ID] =") + QStringLiteral("'") + EscapeSql(s.EstId) +
                QStringLiteral("'");
    } else {
        QString column;
        switch (searchDateMode) {
        case 1: column = QStringLiteral("[納品実績日]"); break;
        case 2: column = QStringLiteral("[請求完了日]"); break;
        case 3: column = QStringLiteral("[受付日]"); break;
        default: break;
        }
        if (!dateFrom.isEmpty())
            where = QStringLiteral(" WHERE  [顧客見積情報].") + column + QStringLiteral(" >= #") +
                    DataAccess::SqlDate(dateFrom, DataAccess::kNoSource) + QStringLiteral("#");
        if (!dateTo.isEmpty())
            where += (where.isEmpty() ? QStringLiteral("  WHERE  [顧客見積情報].")
                                      : QStringLiteral("   AND [顧客見積情報].")) +
                     column + QStringLiteral(" <= #") + DataAccess::SqlDate(dateTo, DataAccess::kNoSource) +
                     QStringLiteral("#");
    }
    if (ledgerMode == 1 || ledgerMode == 2)
        where += (where.isEmpty() ? QStringLiteral("   WHERE  [顧客見積情報].[売掛区分]= '")
                                  : QStringLiteral("   AND [顧客見積情報].[売掛区分]= '")) +
                 (ledgerMode == 1 ? QStringLiteral("Ⅰ") : QStringLiteral("Ⅱ")) + QStringLiteral("'");
    // Every condition is on [顧客見積情報]: the claims of the listed estimates are read by it.
    return {LedgerColumnList(), FromClause(true), where, OrderClause(s.Order, kCompleted), where};
}

namespace {

// The claims paid in the range, by their 入金日: empty (every claim) without dates.
QString PaidInRange(const QString &dateFrom, const QString &dateTo)
{
    QString paidIn;
    if (!dateFrom.isEmpty())
        paidIn = QStringLiteral(" [入金日]  >= #") + DataAccess::SqlDate(dateFrom, DataAccess::kNoSource) +
                 QStringLiteral("#");
    if (!dateTo.isEmpty())
        paidIn += (paidIn.isEmpty() ? QStringLiteral(" [入金日] <= #") : QStringLiteral("   AND [入金日] <= #")) +
                  DataAccess::SqlDate(dateTo, DataAccess::kNoSource) + QStringLiteral("#");
    return paidIn;
}

} // namespace

// One query where the ledger query of each 見積ID met among the paid claims would give the same
// rows one by one. A range goes through the claims' payment-date index; without dates each
// estimate looks for a claim of its own (cheaper than gathering every claim's 見積ID).
ListQuery UriKakePaid(const LedgerSearch &s)
{
    const int16_t ledgerMode = s.LedgerMode;
    const QString paidIn = PaidInRange(s.DateFrom, s.DateTo);
    const QString ledger = ledgerMode == 1 || ledgerMode == 2
                               ? QStringLiteral("[顧客見積情報].[売掛区分]= '") +
                                     (ledgerMode == 1 ? QStringLiteral("Ⅰ") : QStringLiteral("Ⅱ")) + QStringLiteral("'")
                               : QString();
    const QString claimed =
        paidIn.isEmpty() ? QStringLiteral("EXISTS (SELECT [見積ID] FROM [顧客見積請求] WHERE [顧客見積請求].[見積ID] = "
                                          "[顧客見積情報].[見積ID])")
                         : QStringLiteral("[顧客見積情報].[見積ID] IN (SELECT [見積ID] FROM [顧客見積請求] WHERE") +
                               paidIn + QStringLiteral(")");
    const QString where =
        QStringLiteral(" WHERE  ") + claimed + (ledger.isEmpty() ? QString() : QStringLiteral("   AND ") + ledger);
    // The claims of the listed estimates: an estimate without claims has none to read, so the
    // claim condition only narrows when it names a range.
    QString claimsOf;
    if (!paidIn.isEmpty())
        claimsOf =
            QStringLiteral(" WHERE  ") + claimed + (ledger.isEmpty() ? QString() : QStringLiteral("   AND ") + ledger);
    else if (!ledger.isEmpty())
        claimsOf = QStringLiteral(" WHERE  ") + ledger;
    return {LedgerColumnList(), FromClause(true), where, QStringLiteral(" ORDER BY [顧客見積情報].[見積ID]"), claimsOf};
}

} // namespace PaymentQueries
