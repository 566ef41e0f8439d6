// The report data builder's payment and receivables lists: the SELECT texts of the unpaid list,
// the paid list, the paid export and the receivables ledger; the record sets of the unpaid and
// paid lists with their payer slots; and the estimate, customer and chart collections that the
// list files are written from.
#include "reports/clsReportManager.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "reports/ClaimSlots.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The SELECT texts: fixed fragments, each with its own blanks, and the argument values.
// ---------------------------------------------------------------------------------------------

// A list query in its parts: the column list, FROM, WHERE (empty or beginning with its own
// WHERE) and ORDER BY; and a WHERE on [顧客見積情報] alone that every listed estimate meets.
struct ListQuery {
    QString Columns;
    QString From;
    QString Where;
    QString Order;
    QString EstimateWhere;

    // The parts are joined as they stand, with no blank put between them. Each part therefore has
    // to begin with its own blank, or the last word of one runs into the keyword of the next.
    QString Text() const { return QStringLiteral(" SELECT ") + Columns + From + Where + Order; }
    // The condition on [顧客見積請求] that selects the claims of the listed estimates (and of the
    // few estimates the list leaves out for their customer, chart, institution or insurance).
    // Every claim when no condition narrows the estimates.
    QString ClaimsOfListed() const
    {
        // An empty result stands for every claim. Otherwise EstimateWhere goes behind the
        // subselect's FROM with its own WHERE, so it may name columns of [顧客見積情報] only: the joined
        // tables of From are not there.
        if (EstimateWhere.isEmpty())
            return QString();
        return QStringLiteral("[見積ID] IN (SELECT [見積ID] FROM [顧客見積情報]") + EstimateWhere + QStringLiteral(")");
    }
};

// The columns of the payment lists; with the delivery date for the paid export.
QString PaymentColumnList(bool withDelivery)
{
    // The AS names are the keys by which AddPaymentRows and kPaymentRecords find their columns.
    // Renaming or dropping one here makes ColumnOf raise before the first row is read, so the list
    // and its readers have to change together.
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
    // AddPaymentRows looks for 納品実績日 only when it fills the paid export, so a query for that kind
    // must be built with true.
    if (withDelivery)
        s += QStringLiteral("     , [顧客見積情報].[納品実績日]       AS 納品実績日");
    return s;
}

// The columns of a receivables ledger, found by their AS names in AddLedgerRows and
// kLedgerRecords. It selects no 完成実績日, so AddLedgerRows leaves the CmpltDate column of the
// ledger's record set unset, although the ledger may still be sorted by that date.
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
    // The inner joins leave out an estimate without its customer or its chart. The two LEFT joins
    // keep one whose ordering institution or stage name is missing, with NULL in those columns.
    // The chart is matched on three keys, 顧客ID, 顧客枝番 and カルテNo, because one customer can have
    // several charts and fewer keys would repeat the estimate.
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
    // Both bounds are inclusive, and each begins with exactly "   AND ". EstimateWhere cuts that
    // beginning off when the bounds stand first behind WHERE, so the blanks here are part of an
    // agreement between the two functions. Without either date the result is empty.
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
    // Each text narrows the list only when it is given. Since [受注先] is LEFT joined, a condition on
    // its code also drops the estimates whose chart has no matching institution row: their code is
    // NULL, and LIKE does not hold for NULL.
    QString s;
    if (!orderCd.isEmpty())
        s += QStringLiteral("   AND [受注先].[受注先コード] LIKE '") + EscapeSql(orderCd, true) + QStringLiteral("%'");
    if (!orderNm.isEmpty())
        s += QStringLiteral("   AND [顧客カルテ].[受注先] LIKE '%") + EscapeSql(orderNm, true) + QStringLiteral("%'");
    return s;
}

// Leaves out the customers holding a ticked insurance category: nothing when none is ticked.
QString Exclusion(const QString &head, bool insWork, bool insLife, bool insAccident, bool insDisability)
{
    // The head opens the subselect and ends in its "where"; the ticked categories follow, joined
    // by OR, and the closing bracket is added at the end. With insWork and insAccident ticked the
    // conditions read 法別No = 14 OR 法別No = 9, so a customer holding either one is left out with all
    // their estimates.
    const struct {
        bool set;
        const char *no;
    } kinds[] = {{insWork, "14"}, {insLife, "10"}, {insAccident, "9"}, {insDisability, "11"}};
    QString conditions;
    for (const auto &k : kinds) {
        if (!k.set)
            continue;
        conditions += (conditions.isEmpty() ? QStringLiteral("   [顧客保険].[法別No] = ")
                                            : QStringLiteral("   OR  [顧客保険].[法別No] = ")) +
                      QLatin1String(k.no) + QStringLiteral(" ");
    }
    // The head may be used only together with at least one condition, because on its own it would
    // leave an open bracket and a "where" with nothing behind it.
    return conditions.isEmpty() ? QString() : head + conditions + QStringLiteral(" )  ");
}

// The caller's keys first, then the list's own, beginning with its date.
QString OrderClause(const QString &orderString, const QString &dateColumn)
{
    // The list's own keys come behind the caller's and settle their ties: the date, then the stage
    // in falling order, the customer number, and the customer's two ID columns. The orderString is
    // put in as it stands and must not end in a comma, since one is added here.
    QString s = QStringLiteral(" ORDER BY ");
    if (!orderString.isEmpty())
        s += orderString + QStringLiteral(" , ");
    return s + QStringLiteral("       [顧客見積情報].[") + dateColumn + QStringLiteral("] ") +
           QStringLiteral("     , [顧客見積情報].[処理区分] DESC") + QStringLiteral("     , ") +
           DataAccess::NumberTextOrder(QStringLiteral("[顧客情報].[顧客番号]")) + QStringLiteral(" ") +
           QStringLiteral("     , [顧客見積情報].[顧客ID] DESC") +
           QStringLiteral("     , [顧客見積情報].[顧客枝番] DESC");
}

// The two date column names stand without brackets, because DateBounds and OrderClause put the
// brackets and the table name around them.
const QString kCompleted = QStringLiteral("完成実績日");
const QString kPaidOn = QStringLiteral("入金完了日");
const QString kWhere = QStringLiteral(" WHERE ");
// Begins without AND, because it is placed directly behind kWhere in both the list's condition and
// the claims' condition.
const QString kStagePaid = QStringLiteral("           [顧客見積情報].[処理区分] = 1");

// The estimates a payment list's claims are read for: those of its dates when it has any (their
// index narrows the most), else those of its stages.
QString EstimateWhere(const QString &stages, const QString &dateBounds)
{
    // The length of the "   AND " that DateBounds puts before its first bound, 7 characters.
    // Cutting it off lets that bound follow WHERE directly; with two dates the AND between the
    // bounds stays. Claims chosen by the dates alone may belong to estimates of other stages,
    // which does no harm: a row asks only for the claims of its own 見積ID.
    static const qsizetype kAnd = QStringLiteral("   AND ").size();
    return kWhere + (dateBounds.isEmpty() ? stages : dateBounds.mid(kAnd));
}

// The unpaid list: every stage but 1, narrowed by procKbn, the completion dates, the ordering
// institution and the ticked insurance categories.
ListQuery NoPayQuery(const QString &procKbn, const QString &dateFrom, const QString &dateTo, const QString &orderCd,
                     const QString &orderNm, bool insWork, bool insLife, bool insAccident, bool insDisability,
                     const QString &orderString)
{
    // A procKbn of 99 selects that stage alone. Any other value is an upper limit that leaves out
    // 99 as well: "5" lists the stages up to 5 except 1.
    QString stages = QStringLiteral("           [顧客見積情報].[処理区分] <> 1");
    if (procKbn == QStringLiteral("99"))
        stages += QStringLiteral("       AND [顧客見積情報].[処理区分] = ") + procKbn;
    else
        stages += QStringLiteral("       AND [顧客見積情報].[処理区分] <>") + QStringLiteral("99") +
                  QStringLiteral("       AND [顧客見積情報].[処理区分] <= ") + procKbn;
    // Kept apart from the full WHERE because the bounds are used twice: for the listed rows, and
    // for the condition that selects their claims.
    const QString dates = DateBounds(kCompleted, dateFrom, dateTo);
    const QString where =
        kWhere + stages + dates + OrderConditions(orderCd, orderNm) +
        Exclusion(QStringLiteral(
                      "   AND [顧客見積情報].[顧客ID] NOT in ( SELECT [顧客保険].[顧客ID] from [顧客保険] where  "),
                  insWork, insLife, insAccident, insDisability);
    // The claims' condition gets the stages and the dates only. The institution and insurance
    // conditions are left out of it, so it may cover more estimates than the list shows, but never
    // fewer.
    return {PaymentColumnList(false), FromClause(false), where, OrderClause(orderString, kCompleted),
            EstimateWhere(stages, dates)};
}

// The paid list: stage 1 within the payment dates, without conditions on the institution or the
// insurance. It selects no delivery date, so its text suits PaymentRows::Paid but not the export.
ListQuery PayQuery(const QString &dateFrom, const QString &dateTo, const QString &orderString)
{
    const QString dates = DateBounds(kPaidOn, dateFrom, dateTo);
    return {PaymentColumnList(false), FromClause(false), kWhere + kStagePaid + dates, OrderClause(orderString, kPaidOn),
            EstimateWhere(kStagePaid, dates)};
}

// The paid export: the same stage and dates as PayQuery, with the filters of the unpaid list added
// and the delivery date among the columns. Its rows are sorted by the payment date, where the
// unpaid list uses the completion date.
ListQuery PaidQuery(const QString &dateFrom, const QString &dateTo, const QString &orderCd, const QString &orderNm,
                    bool insWork, bool insLife, bool insAccident, bool insDisability, const QString &orderString)
{
    const QString dates = DateBounds(kPaidOn, dateFrom, dateTo);
    const QString where =
        kWhere + kStagePaid + dates + OrderConditions(orderCd, orderNm) +
        Exclusion(QStringLiteral(
                      "   AND [顧客見積情報].[顧客ID]  NOT in ( SELECT [顧客保険].[顧客ID] from [顧客保険] where  "),
                  insWork, insLife, insAccident, insDisability);
    return {PaymentColumnList(true), FromClause(false), where, OrderClause(orderString, kPaidOn),
            EstimateWhere(kStagePaid, dates)};
}

// The ledger selected by the estimate's own columns. Mode 0 takes the single estimate estId and
// ignores the dates; modes 1 to 3 ignore estId and put the range on the delivery, claim completion
// or reception date. A ledgerMode of 1 or 2 adds the class, and other values list both classes.
ListQuery UriKakeQuery(int16_t searchDateMode, const QString &dateFrom, const QString &dateTo, int16_t ledgerMode,
                       const QString &estId, const QString &orderString)
{
    QString where;
    if (searchDateMode == 0) {
        where = QStringLiteral(" WHERE  [顧客見積情報].[見積ID] =") + QStringLiteral("'") + EscapeSql(estId) +
                QStringLiteral("'");
    } else {
        // Unlike kCompleted and kPaidOn, these names carry their own brackets, because the
        // conditions below are put together here and not in DateBounds.
        QString column;
        switch (searchDateMode) {
        case 1: column = QStringLiteral("[納品実績日]"); break;
        case 2: column = QStringLiteral("[請求完了日]"); break;
        case 3: column = QStringLiteral("[受付日]"); break;
        default: break;
        }
        // Whichever condition comes first has to bring the WHERE, and the later ones an AND; that
        // is why each one tests whether the text is still empty. With only dateTo given, the
        // second condition writes the WHERE. With no date and no class the text stays empty: the
        // ledger then lists every joined estimate, and ClaimsOfListed selects every claim.
        if (!dateFrom.isEmpty())
            where = QStringLiteral(" WHERE  [顧客見積情報].") + column + QStringLiteral(" >= #") +
                    DataAccess::SqlDate(dateFrom, DataAccess::kNoSource) + QStringLiteral("#");
        if (!dateTo.isEmpty())
            where += (where.isEmpty() ? QStringLiteral("  WHERE  [顧客見積情報].")
                                      : QStringLiteral("   AND [顧客見積情報].")) +
                     column + QStringLiteral(" <= #") + DataAccess::SqlDate(dateTo, DataAccess::kNoSource) +
                     QStringLiteral("#");
    }
    // The class is stored as a full-width Roman numeral character, not as Latin letters, so the
    // literals must keep exactly these characters to match.
    if (ledgerMode == 1 || ledgerMode == 2)
        where += (where.isEmpty() ? QStringLiteral("   WHERE  [顧客見積情報].[売掛区分]= '")
                                  : QStringLiteral("   AND [顧客見積情報].[売掛区分]= '")) +
                 (ledgerMode == 1 ? QStringLiteral("Ⅰ") : QStringLiteral("Ⅱ")) + QStringLiteral("'");
    // Every condition is on [顧客見積情報]: the claims of the listed estimates are read by it.
    return {LedgerColumnList(), FromClause(true), where, OrderClause(orderString, kCompleted), where};
}

// The claims paid in the range, by their 入金日: empty (every claim) without dates.
QString PaidInRange(const QString &dateFrom, const QString &dateTo)
{
    // The condition carries no WHERE but begins with a blank, because UriKakePaidQuery puts it
    // directly behind the WHERE of its subselect. The 入金日 here is that of a single claim, not the
    // 入金完了日 of the whole estimate.
    QString paidIn;
    if (!dateFrom.isEmpty())
        paidIn = QStringLiteral(" [入金日]  >= #") + DataAccess::SqlDate(dateFrom, DataAccess::kNoSource) +
                 QStringLiteral("#");
    if (!dateTo.isEmpty())
        paidIn += (paidIn.isEmpty() ? QStringLiteral(" [入金日] <= #") : QStringLiteral("   AND [入金日] <= #")) +
                  DataAccess::SqlDate(dateTo, DataAccess::kNoSource) + QStringLiteral("#");
    return paidIn;
}

// The ledger of the estimates with a claim paid in the range (every estimate with a claim row
// without dates), of the ledger class, in 見積ID order: one query where the ledger query of
// each 見積ID met among the paid claims would give the same rows one by one. A range goes
// through the claims' payment-date index; without dates each estimate looks for a claim of its
// own (cheaper than gathering every claim's 見積ID).
ListQuery UriKakePaidQuery(const QString &dateFrom, const QString &dateTo, int16_t ledgerMode)
{
    const QString paidIn = PaidInRange(dateFrom, dateTo);
    // Written without AND or WHERE, since it is used behind either: behind an AND after the claim
    // condition, or behind a WHERE when it is the only condition on the claims.
    const QString ledger = ledgerMode == 1 || ledgerMode == 2
                               ? QStringLiteral("[顧客見積情報].[売掛区分]= '") +
                                     (ledgerMode == 1 ? QStringLiteral("Ⅰ") : QStringLiteral("Ⅱ")) + QStringLiteral("'")
                               : QString();
    // Both forms test whether a matching claim exists, so an estimate is listed once however many
    // of its claims were paid in the range. A join to the claims would repeat it for each of them
    // and count its total several times.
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
    // Three cases. With a range, the claims are those of the estimates paid in it, and of the
    // class if one is set. Without dates but with a class, only the class narrows them. With
    // neither, claimsOf stays empty and ClaimsOfListed selects every claim. All claims of a listed
    // estimate are read, not just those paid in the range, so the sums of a row stay complete.
    if (!paidIn.isEmpty())
        claimsOf =
            QStringLiteral(" WHERE  ") + claimed + (ledger.isEmpty() ? QString() : QStringLiteral("   AND ") + ledger);
    else if (!ledger.isEmpty())
        claimsOf = QStringLiteral(" WHERE  ") + ledger;
    // The order by 見積ID is more than a matter of looks: GetUriKakeData2 has AddLedgerRows walk the
    // claims alongside these rows, which needs the estimates in this order.
    return {LedgerColumnList(), FromClause(true), where, QStringLiteral(" ORDER BY [顧客見積情報].[見積ID]"), claimsOf};
}

// ---------------------------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------------------------

using Estimates = QList<clsCsEstimate>;
using Customers = QList<clsCustomer>;
using Charts = QList<clsChart>;

// Where a column of the query stands in its rows (a column it lacks raises "not found").
int ColumnOf(const Recordset &q, const QString &name)
{
    // Fields is called only for the error it raises on an unknown name; its result is not used.
    // Checking once here keeps a negative position from reaching the loops, which read by position
    // without a further test.
    const int i = q.FieldIndex(name);
    if (i < 0)
        q.Fields(name);
    return i;
}
// The same rule for a query read row by row, with the error raised here by its own text.
int ColumnOf(const RowReader &q, const QString &name)
{
    const int i = q.FieldIndex(name);
    if (i < 0)
        AppError::RaiseApp(QStringLiteral("項目 '%1' がありません。").arg(name));
    return i;
}

// Which query column fills which field of each of the three records.
template <class Rec>
using FieldColumns = std::vector<std::pair<const char16_t *, QString Rec::*>>;
// A map from query columns to record fields: each pair names a column and the member that takes
// its text. Taking another column into a list means one more pair here and the column in the
// query's list; ReadRecords and UrikakeRows follow the map by themselves.
struct RecordColumns {
    FieldColumns<clsCsEstimate> estimate;
    FieldColumns<clsCustomer> customer;
    FieldColumns<clsChart> chart;
};

// The customer of a list's row.
const FieldColumns<clsCustomer> kCustomer{
    {u"顧客番号", &clsCustomer::CustNo}, {u"名前1", &clsCustomer::CustNm1}, {u"名前2", &clsCustomer::CustNm2}};

// A payment query's row: the estimate, its customer and the chart's 受注先 (the stage name in
// ProcKbnNo).
const RecordColumns kPaymentRecords{
    {{u"見積ID", &clsCsEstimate::EstId},
     {u"完成実績日", &clsCsEstimate::CmpltFinDate},
     {u"処理区分", &clsCsEstimate::ProcKbnNo},
     {u"見積番号", &clsCsEstimate::EstNo},
     {u"見積名称", &clsCsEstimate::EstNm},
     {u"製作担当者", &clsCsEstimate::ProducerNm},
     {u"見積総合計", &clsCsEstimate::EstSum},
     {u"入金完了日", &clsCsEstimate::PayInFinDate}},
    kCustomer,
    {{u"受注先", &clsChart::OrderNm}},
};

// A ledger query's row: the estimate with its dates and receivables fields, its customer and
// the chart's 受注先 and 主治医 (its stage name is not copied).
const RecordColumns kLedgerRecords{
    {{u"見積ID", &clsCsEstimate::EstId},
     {u"見積番号", &clsCsEstimate::EstNo},
     {u"見積名称", &clsCsEstimate::EstNm},
     {u"受付日", &clsCsEstimate::RecvDate},
     {u"仮合予定日", &clsCsEstimate::TmpSetPlnDate},
     {u"納品予定日", &clsCsEstimate::DelvPlnDate},
     {u"券受日", &clsCsEstimate::TickRsvDate},
     {u"納品実績日", &clsCsEstimate::DelvFinDate},
     {u"製作担当者", &clsCsEstimate::ProducerNm},
     {u"見積総合計", &clsCsEstimate::EstSum},
     {u"入金完了日", &clsCsEstimate::PayInFinDate},
     {u"請求完了日", &clsCsEstimate::AskFinDate},
     {u"品名", &clsCsEstimate::Articles},
     {u"装具名", &clsCsEstimate::EquipMent},
     {u"支払法名", &clsCsEstimate::Payment},
     {u"値引額", &clsCsEstimate::Discount},
     {u"売掛区分", &clsCsEstimate::Urikake}},
    kCustomer,
    {{u"受注先", &clsChart::OrderNm}, {u"主治医", &clsChart::DoctorNm}},
};

// Where the columns of a record's fields stand in the query's rows.
template <class Rec>
std::vector<int> Positions(const RowReader &q, const FieldColumns<Rec> &fields)
{
    // The result runs parallel to the fields: at[i] is the position of fields[i]. RecordOf and
    // UrikakeRows::Read rely on that, so positions may be used only with the map and the query
    // they were made from.
    std::vector<int> at;
    for (const auto &f : fields)
        at.push_back(ColumnOf(q, QString::fromUtf16(f.first)));
    return at;
}
// A record with its fields filled from the current row.
template <class Rec>
Rec RecordOf(const RowReader &q, const FieldColumns<Rec> &fields, const std::vector<int> &at)
{
    // Fields that the map doesn't name keep what a new record holds. An estimate from a payment
    // query, for example, has no reception date, even if the database stores one.
    Rec r;
    for (size_t i = 0; i < fields.size(); ++i)
        r.*(fields[i].second) = q.Value(at[i]);
    return r;
}

// Runs the query and replaces the collections by the three records of each of its rows, read
// one at a time; a query that fails leaves them as they were.
void ReadRecords(Connection *conn, const QString &sql, const RecordColumns &columns, Estimates &CsEsts,
                 Customers &Custs, Charts &Chart)
{
    // The positions are looked up before the first row, so a column missing from the query raises
    // even when the query finds nothing.
    RowReader q = DataAccess::OpenRows(conn, sql);
    const std::vector<int> est = Positions(q, columns.estimate), cust = Positions(q, columns.customer),
                           chart = Positions(q, columns.chart);
    // The rows are gathered in lists of their own, because an error in the middle of reading must
    // not leave the caller with part of the new rows.
    Estimates ests;
    Customers custs;
    Charts charts;
    // Each row adds one record to each list, also when a customer has several estimates and so
    // appears repeatedly. Entry i of the three lists therefore belongs to the same row.
    while (q.Next()) {
        ests.append(RecordOf(q, columns.estimate, est));
        custs.append(RecordOf(q, columns.customer, cust));
        charts.append(RecordOf(q, columns.chart, chart));
    }
    // Reached only after the last row was read. The three lists are replaced together and so keep
    // the same length.
    CsEsts = std::move(ests);
    Custs = std::move(custs);
    Chart = std::move(charts);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SELECT texts
// ---------------------------------------------------------------------------------------------

void clsReportManager::MakeSQLNoPayList(const QString &ProcKbn, const QString &DateFrom, const QString &DateTo,
                                        const QString &OrderCd, const QString &OrderNm, bool InsWork, bool InsLife,
                                        bool InsAccident, bool InsDisability, QString &strSQL,
                                        const QString &OrderString)
{
    // Hands out the text alone. A caller that also needs the claims of the listed estimates has to
    // build the query itself, as GetStNoPaymentData does, to reach ClaimsOfListed.
    strSQL = NoPayQuery(ProcKbn, DateFrom, DateTo, OrderCd, OrderNm, InsWork, InsLife, InsAccident, InsDisability,
                        OrderString)
                 .Text();
}

void clsReportManager::MakeSQLPayList(const QString &DateFrom, const QString &DateTo, QString &strSQL,
                                      const QString &OrderString)
{
    strSQL = PayQuery(DateFrom, DateTo, OrderString).Text();
}

void clsReportManager::MakeSQLPaidList(const QString &ProcKbn, const QString &DateFrom, const QString &DateTo,
                                       const QString &OrderCd, const QString &OrderNm, bool InsWork, bool InsLife,
                                       bool InsAccident, bool InsDisability, QString &strSQL,
                                       const QString &OrderString)
{
    Q_UNUSED(ProcKbn); // the paid export always lists stage 1
    strSQL =
        PaidQuery(DateFrom, DateTo, OrderCd, OrderNm, InsWork, InsLife, InsAccident, InsDisability, OrderString).Text();
}

// A SearchDateMode of 0 asks for the one estimate strEstId; in the other modes strEstId has no
// effect. The meaning of 0 differs in OpenUrikakeList and UriKakeClaimsWhere, where it selects by
// paid claims.
void clsReportManager::MakeSQLUriKake(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                      int16_t LedgerMode, int16_t BalanceMode, const QString &strEstId, QString &strSQL,
                                      const QString &OrderString)
{
    Q_UNUSED(BalanceMode); // the callers filter by balance after the query
    strSQL = UriKakeQuery(SearchDateMode, DateFrom, DateTo, LedgerMode, strEstId, OrderString).Text();
}

// ---------------------------------------------------------------------------------------------
// Record sets
// ---------------------------------------------------------------------------------------------

std::vector<clsReportManager::Column> clsReportManager::PaymentColumns(PaymentRows kind)
{
    // Texts as wide as what they copy: 処理区分 (20), 顧客番号 (12), two names of 30 and the
    // blank between them, 見積名称 (255), the chart's 受注先 (80), 製作担当者 (50), the 法別 name
    // (40) and 請求先 (80).
    std::vector<Column> columns{
        {u"EstId", adVarWChar, 12},      {u"CmpltDate", adDBTimeStamp, 0}, {u"ProcKbn", adVarWChar, 20},
        {u"CustNo", adVarWChar, 12},     {u"CustNm", adVarWChar, 61},      {u"EstNo", adVarWChar, 12},
        {u"EstNm", adVarWChar, 255},     {u"Order", adVarWChar, 80},       {u"Producer", adVarWChar, 50},
        {u"EstPrice", adCurrency, 0},    {u"PayDate", adVarWChar, 10},     {u"Ins1", adVarWChar, 40},
        {u"Ins2", adVarWChar, 40},       {u"Ins3", adVarWChar, 40},        {u"Ins4", adVarWChar, 40},
        {u"Claim1", adVarWChar, 80},     {u"Claim2", adVarWChar, 80},      {u"Claim3", adVarWChar, 80},
        {u"Claim4", adVarWChar, 80},     {u"AskPrice", adCurrency, 0},     {u"AskPrice1", adCurrency, 0},
        {u"AskPrice2", adCurrency, 0},   {u"AskPrice3", adCurrency, 0},    {u"AskPrice4", adCurrency, 0},
        {u"PayPrice", adCurrency, 0},    {u"PayPrice1", adCurrency, 0},    {u"PayPrice2", adCurrency, 0},
        {u"PayPrice3", adCurrency, 0},   {u"PayPrice4", adCurrency, 0},    {u"PayDate1", adDBTimeStamp, 0},
        {u"PayDate2", adDBTimeStamp, 0}, {u"PayDate3", adDBTimeStamp, 0},  {u"PayDate4", adDBTimeStamp, 0},
        {u"Biko1", adVarWChar, 10},      {u"Biko2", adVarWChar, 10},       {u"Biko3", adVarWChar, 10},
        {u"Biko4", adVarWChar, 10},
    };
    // The plain paid list has only the common columns. AddPaymentRows writes the extra ones by the
    // same kind, so the record set and the rows have to be made with one and the same value.
    if (kind == PaymentRows::Unpaid)
        columns.insert(columns.end(), {
                                          {u"Utikin", adVarWChar, 20},
                                          {u"EstBalance", adVarWChar, 20},
                                          {u"AllEstBalanceTotal", adVarWChar, 20},
                                          {u"AllEstTotal", adVarWChar, 20},
                                          {u"AllUtikinTotal", adVarWChar, 20},
                                      });
    else if (kind == PaymentRows::PaidExport)
        columns.push_back({u"DeliveryDate", adDBTimeStamp, 0});
    return columns;
}

// Appends one row per estimate of the query, with its claims spread over numbered slots. The
// query's text, the claimsWhere and the columns of rs must all belong to the same kind.
// RecordCount is raised and not reset here: the callers set it to 0 first.
void clsReportManager::AddPaymentRows(PaymentRows kind, const QString &sql, const QString &claimsWhere,
                                      int32_t &RecordCount, Recordset &rs)
{
    Recordset q = DataAccess::Open(m_conn, sql);
    const ClaimSlotFiller filler;
    const ClaimsByEstimate claims(claimsWhere);
    // Makes room for the new rows on top of those rs may already hold. The query is opened as a
    // whole record set, so its count is known before the loop.
    rs.Reserve(rs.RecordCount() + q.RecordCount());

    // The columns of the query and of the record set, found once.
    const auto in = [&q](const char16_t *name) { return ColumnOf(q, QString::fromUtf16(name)); };
    // Only the query's side raises on a missing name. On the record set's side the position is
    // taken as it comes, so these names have to match PaymentColumns exactly.
    const auto out = [&rs](const QString &name) { return rs.FieldIndex(name); };
    // These five are read on their own because they are converted, joined or used as a key, while
    // the pairs below are copied unchanged.
    const int estId = in(u"見積ID"), name1 = in(u"名前1"), name2 = in(u"名前2"), total = in(u"見積総合計"),
              paidOn = in(u"入金完了日");
    // The columns copied as they are read.
    std::vector<std::pair<int, int>> copied{
        {in(u"完成実績日"), out(QStringLiteral("CmpltDate"))}, {in(u"処理区分"), out(QStringLiteral("ProcKbn"))},
        {in(u"顧客番号"), out(QStringLiteral("CustNo"))},      {in(u"見積番号"), out(QStringLiteral("EstNo"))},
        {in(u"見積名称"), out(QStringLiteral("EstNm"))},       {in(u"受注先"), out(QStringLiteral("Order"))},
        {in(u"製作担当者"), out(QStringLiteral("Producer"))},
    };
    // Looked up for the export alone: the queries of the other two kinds don't select 納品実績日, and
    // ColumnOf would raise for them.
    if (kind == PaymentRows::PaidExport)
        copied.emplace_back(in(u"納品実績日"), out(QStringLiteral("DeliveryDate")));
    struct SlotColumns {
        int ins, claim, ask, pay, date, biko;
    };
    std::array<SlotColumns, ClaimSlotFiller::kSlots> slotAt;
    // Slots count from 0 and the columns from 1, so slot 0 fills Ins1, Claim1, AskPrice1,
    // PayPrice1, PayDate1 and Biko1. Finding the positions here saves putting these names together
    // again for every row.
    for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
        const QString k = QString::number(n + 1);
        slotAt[n] = {out(QStringLiteral("Ins") + k),      out(QStringLiteral("Claim") + k),
                     out(QStringLiteral("AskPrice") + k), out(QStringLiteral("PayPrice") + k),
                     out(QStringLiteral("PayDate") + k),  out(QStringLiteral("Biko") + k)};
    }
    const int outEstId = out(QStringLiteral("EstId")), outName = out(QStringLiteral("CustNm")),
              outPrice = out(QStringLiteral("EstPrice")), outPaidOn = out(QStringLiteral("PayDate")),
              outAsked = out(QStringLiteral("AskPrice")), outReceived = out(QStringLiteral("PayPrice"));

    for (; !q.Eof(); q.MoveNext()) {
        ++RecordCount;
        rs.AddNew();
        const QString id = q.Value(estId);
        SetField(rs, outEstId, id);
        for (const auto &[from, to] : copied)
            SetField(rs, to, q.Value(from));
        SetField(rs, outName, JoinName(q.Value(name1), q.Value(name2)));
        // An empty (NULL) total counts 0, here and in the amounts below.
        const double estTotal = Val(q.Value(total));
        SetField(rs, outPrice, CStr(estTotal));
        const QString paid = q.Value(paidOn);
        // PayDate is a text column of ten characters, so the date goes through StoredDay and is
        // not copied as the query gives it. The PayDate1 to PayDate4 columns below are real date
        // columns in this record set and take the claim's text directly.
        SetField(rs, outPaidOn, DataAccess::StoredDay(paid));

        // A new row holds no values: a slot without a claim stays so.
        const Claims asks = claims.Of(id);
        double asked = 0;
        double received = 0;
        int n = 0;
        // The slots are taken in the order Fill returns them. The index n isn't checked against
        // slotAt, so this relies on Fill giving no more than kSlots slots.
        for (const ClaimSlot &slot : filler.Fill(asks)) {
            const SlotColumns &at = slotAt[n++];
            // The self-paying slot has its claim and amounts but leaves its Ins column without a
            // value.
            if (!slot.SelfPay)
                SetField(rs, at.ins, slot.Ins());
            SetField(rs, at.claim, slot.Claim());
            // An amount of 0 isn't written, so the column stays without a value and doesn't show a
            // 0. The ledger differs: AddLedgerRows writes 0 there.
            if (slot.Asked != 0)
                SetField(rs, at.ask, CStr(slot.Asked));
            if (slot.Received != 0)
                SetField(rs, at.pay, CStr(slot.Received));
            SetField(rs, at.date, slot.Ask->PayDate);
            if (slot.Unpaid())
                SetField(rs, at.biko, ClaimSlotFiller::kUnpaid);
            // CCur is applied after each addition and not once at the end, which keeps the
            // remainders of binary fractions from building up in the sums.
            asked = CCur(asked + slot.Asked);
            received = CCur(received + slot.Received);
        }
        // These two sums cover the claims that got a slot, and they are written even when they are
        // 0. They can be smaller than Utikin below, which adds up all claims of the estimate.
        SetField(rs, outAsked, CStr(asked));
        SetField(rs, outReceived, CStr(received));

        if (kind == PaymentRows::Unpaid) {
            // The amount received so far counts every claim, whether it took a slot or not.
            double utikin = 0;
            // Each step is rounded to a whole amount, with halves going to the even number: 100 +
            // 0.5 gives 100, and 101 + 0.5 gives 102. Rounding only the final sum could give
            // another result when several claims have fractions.
            for (const clsCsEstAsk &ask : asks)
                utikin = RoundHalfEven(utikin + Val(ask.PayPrice));
            // The total is rounded the same way before the subtraction, so that the balance is a
            // whole amount too. A total of 50000 with 30000 and 5000 received gives a Utikin of
            // 35000 and an EstBalance of 15000; a negative balance is kept when more was received
            // than the total.
            const double whole = RoundHalfEven(estTotal);
            SetField(rs, QStringLiteral("Utikin"), CStr(utikin));
            SetField(rs, QStringLiteral("EstBalance"), CStr(whole - utikin));
            // In spite of their names, the three All columns repeat the figures of this one
            // estimate; nothing is summed over the rows here.
            SetField(rs, QStringLiteral("AllUtikinTotal"), CStr(utikin));
            SetField(rs, QStringLiteral("AllEstTotal"), CStr(whole));
            SetField(rs, QStringLiteral("AllEstBalanceTotal"), CStr(whole - utikin));
        }
        rs.Update();
    }
}

// Fills the record set of the unpaid list. The text and the claims' condition come from one
// ListQuery, so both follow the same stages and dates.
void clsReportManager::GetStNoPaymentData(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                          const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                          bool InsAccident, bool InsDisability, int32_t &RecordCount, Recordset &rs,
                                          const QString &OrderString)
{
    // The count and the empty record set are prepared before the trapped part, so a query that
    // fails still leaves rs with its columns and not with the rows of an earlier call.
    RecordCount = 0;
    rs = NewRecordset(PaymentColumns(PaymentRows::Unpaid));
    Trapped(QStringLiteral("GetStNoPaymentData"), [&] {
        const ListQuery query = NoPayQuery(ProcKbn, DateFrom, DateTo, OrderCd, OrderNm, InsWork, InsLife, InsAccident,
                                           InsDisability, OrderString);
        AddPaymentRows(PaymentRows::Unpaid, query.Text(), query.ClaimsOfListed(), RecordCount, rs);
    });
}

// Fills the record set of the paid list, selected by payment dates alone; OrderString only adds
// sort keys before the list's own.
void clsReportManager::GetStPaymentData(const QString &DateFrom, const QString &DateTo, int32_t &RecordCount,
                                        Recordset &rs, const QString &OrderString)
{
    RecordCount = 0;
    rs = NewRecordset(PaymentColumns(PaymentRows::Paid));
    // The paid lists report their failures under the unpaid list's name, as they always have.
    Trapped(QStringLiteral("GetStNoPaymentData"), [&] {
        const ListQuery query = PayQuery(DateFrom, DateTo, OrderString);
        AddPaymentRows(PaymentRows::Paid, query.Text(), query.ClaimsOfListed(), RecordCount, rs);
    });
}

// Fills the record set of the paid export. PaidExport has to go with PaidQuery, the only payment
// query here that selects the delivery date; PayQuery would raise on the missing column.
void clsReportManager::GetStPaymentDataSearch(const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                              const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                              bool InsAccident, bool InsDisability, int32_t &RecordCount, Recordset &rs,
                                              const QString &OrderString)
{
    Q_UNUSED(ProcKbn); // the export lists paid estimates, stage 1
    RecordCount = 0;
    rs = NewRecordset(PaymentColumns(PaymentRows::PaidExport));
    Trapped(QStringLiteral("GetStNoPaymentData"), [&] {
        const ListQuery query =
            PaidQuery(DateFrom, DateTo, OrderCd, OrderNm, InsWork, InsLife, InsAccident, InsDisability, OrderString);
        AddPaymentRows(PaymentRows::PaidExport, query.Text(), query.ClaimsOfListed(), RecordCount, rs);
    });
}

// ---------------------------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------------------------

void clsReportManager::GetNoPayList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                    const QString &OrderCd, const QString &OrderNm, const QString &DateFrom,
                                    const QString &DateTo, const QString &ProcKbn, bool InsWork, bool InsLife,
                                    bool InsAccident, bool InsDisability, const QString &OrderString)
{
    QString sql;
    MakeSQLNoPayList(ProcKbn, DateFrom, DateTo, OrderCd, OrderNm, InsWork, InsLife, InsAccident, InsDisability, sql,
                     OrderString);
    // No trap is set here, unlike in the record set methods: an error goes on to the caller, whose
    // three lists are then unchanged. The columns of kPaymentRecords suit this query and that of
    // GetPayList, since both use PaymentColumnList.
    ReadRecords(m_conn, sql, kPaymentRecords, CsEsts, Custs, Chart);
}

void clsReportManager::GetPayList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                  const QString &DateFrom, const QString &DateTo, const QString &OrderString)
{
    QString sql;
    MakeSQLPayList(DateFrom, DateTo, sql, OrderString);
    ReadRecords(m_conn, sql, kPaymentRecords, CsEsts, Custs, Chart);
}

// The ledger by the estimate's dates as three parallel lists. BalanceMode is handed on but changes
// nothing in the query, so the lists also hold the estimates that a balance filter would drop.
void clsReportManager::GetUrikakeList(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                      const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                                      int16_t BalanceMode, int16_t SearchDateMode, const QString &OrderString)
{
    QString sql;
    MakeSQLUriKake(SearchDateMode, DateFrom, DateTo, LedgerMode, BalanceMode, QString(), sql, OrderString);
    ReadRecords(m_conn, sql, kLedgerRecords, CsEsts, Custs, Chart);
}

// The ledger by paid claims as three parallel lists, always in 見積ID order and in the same record
// form as GetUrikakeList, because both queries select the same columns. The balance isn't filtered
// here either.
void clsReportManager::GetUrikakeList2(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
                                       const QString &DateFrom, const QString &DateTo, int16_t LedgerMode,
                                       int16_t BalanceMode, int16_t SearchDateMode, const QString &OrderString)
{
    Q_UNUSED(BalanceMode);
    Q_UNUSED(SearchDateMode); // the paid claims select, whatever the date kind
    Q_UNUSED(OrderString);    // one estimate's keys: the estimates follow their 見積ID
    ReadRecords(m_conn, UriKakePaidQuery(DateFrom, DateTo, LedgerMode).Text(), kLedgerRecords, CsEsts, Custs, Chart);
}

// The open query with the positions of its columns, one list for each part of kLedgerRecords. The
// class holds it through a pointer, so its layout is known only in this file.
struct clsReportManager::UrikakeRows::Reader {
    RowReader rows;
    std::vector<int> est, cust, chart;
};

clsReportManager::UrikakeRows::UrikakeRows(std::unique_ptr<Reader> reader, qsizetype count)
    : m_reader(std::move(reader)), m_count(count)
{}
// The moves and the destructor are defaulted here, behind the definition of Reader, because
// deleting through a unique_ptr needs the complete type. Defaulted in the class itself, they would
// meet a type that is only declared. A moved-from object has given its reader away and must not be
// asked for rows.
clsReportManager::UrikakeRows::UrikakeRows(UrikakeRows &&) noexcept = default;
clsReportManager::UrikakeRows &clsReportManager::UrikakeRows::operator=(UrikakeRows &&) noexcept = default;
clsReportManager::UrikakeRows::~UrikakeRows() = default;

// Has to be called before the first Read as well, since it is what moves to the first row; once it
// returns false there is no row left to read.
bool clsReportManager::UrikakeRows::Next() { return m_reader->rows.Next(); }

// Writes only the fields named in kLedgerRecords; all other fields of the passed records keep
// their contents. A caller can thus reuse the same three records from row to row, but must not
// take the remaining fields for data of the current row.
void clsReportManager::UrikakeRows::Read(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart) const
{
    const RowReader &q = m_reader->rows;
    for (size_t i = 0; i < kLedgerRecords.estimate.size(); ++i)
        CsEst.*(kLedgerRecords.estimate[i].second) = q.Value(m_reader->est[i]);
    for (size_t i = 0; i < kLedgerRecords.customer.size(); ++i)
        Cust.*(kLedgerRecords.customer[i].second) = q.Value(m_reader->cust[i]);
    for (size_t i = 0; i < kLedgerRecords.chart.size(); ++i)
        Chart.*(kLedgerRecords.chart[i].second) = q.Value(m_reader->chart[i]);
}

// Opens the ledger for reading row by row, so a long ledger needn't be held in three lists. A
// SearchDateMode of 0 means the paid claims' ledger here, in 見積ID order and without regard to
// OrderString; the other modes select by the estimate's dates.
clsReportManager::UrikakeRows clsReportManager::OpenUrikakeList(const QString &DateFrom, const QString &DateTo,
                                                                int16_t LedgerMode, int16_t SearchDateMode,
                                                                const QString &OrderString)
{
    const ListQuery query = SearchDateMode == 0
                                ? UriKakePaidQuery(DateFrom, DateTo, LedgerMode)
                                : UriKakeQuery(SearchDateMode, DateFrom, DateTo, LedgerMode, QString(), OrderString);
    // The reader can't tell how many rows will follow, so they are counted first by a query with
    // the same FROM and WHERE. The count is taken before the rows are opened; a change in the data
    // between the two can make it differ from the number of rows actually read.
    Recordset counted = DataAccess::Open(m_conn, QStringLiteral(" SELECT COUNT(*) AS n") + query.From + query.Where);
    const qsizetype count = counted.Value(0).toLongLong();
    // Built with empty position lists, because the columns can be looked up only in an open query.
    // All three lists must be filled before the object is returned, as Read uses them without
    // checking.
    auto reader = std::make_unique<UrikakeRows::Reader>(
        UrikakeRows::Reader{DataAccess::OpenRows(m_conn, query.Text()), {}, {}, {}});
    reader->est = Positions(reader->rows, kLedgerRecords.estimate);
    reader->cust = Positions(reader->rows, kLedgerRecords.customer);
    reader->chart = Positions(reader->rows, kLedgerRecords.chart);
    return UrikakeRows(std::move(reader), count);
}

// ---------------------------------------------------------------------------------------------
// The receivables ledger
// ---------------------------------------------------------------------------------------------

std::vector<clsReportManager::Column> clsReportManager::LedgerColumns()
{
    // Texts as wide as what they copy: 顧客番号 (12), two names of 30 and the blank between them,
    // 見積名称 (255), the chart's 受注先 (80), 品名 and 装具名 (80), and four 法別 names of 40
    // with the three "/" between them.
    return {
        {u"EstId", adVarWChar, 12},       {u"CmpltDate", adDBTimeStamp, 0}, {u"CustNo", adVarWChar, 12},
        {u"CustNm", adVarWChar, 61},      {u"EstNo", adVarWChar, 12},       {u"EstNm", adVarWChar, 255},
        {u"Order", adVarWChar, 80},       {u"Producer", adVarWChar, 50},    {u"EstPrice", adCurrency, 0},
        {u"PayDate", adVarWChar, 10},     {u"AskPrice", adCurrency, 0},     {u"PayPrice", adCurrency, 0},
        {u"PayPrice1", adCurrency, 0},    {u"PayPrice2", adCurrency, 0},    {u"PayPrice3", adCurrency, 0},
        {u"PayPrice4", adCurrency, 0},    {u"PayDate1", adVarWChar, 10},    {u"PayDate2", adVarWChar, 10},
        {u"PayDate3", adVarWChar, 10},    {u"PayDate4", adVarWChar, 10},    {u"AllEstTotal", adVarWChar, 20},
        {u"RecvDate", adVarWChar, 10},    {u"AskFinDate", adVarWChar, 10},  {u"TmpSetPlnDate", adVarWChar, 10},
        {u"DelvPlnDate", adVarWChar, 10}, {u"TickRsvDate", adVarWChar, 10}, {u"DelvFinDate", adVarWChar, 10},
        {u"DoctorNm", adVarWChar, 60},    {u"Articles", adVarWChar, 80},    {u"EquipMent", adVarWChar, 80},
        {u"Payment", adVarWChar, 20},     {u"Discount", adCurrency, 0},     {u"Urikake", adVarWChar, 10},
        {u"Ins", adVarWChar, 4 * 40 + 3},
    };
}

// The claims' condition that goes with OpenUrikakeList: it picks the query by the same rule, so it
// must be called with the same mode, dates and class. The sort keys are left empty because the
// order has no part in the condition.
QString clsReportManager::UriKakeClaimsWhere(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                             int16_t LedgerMode)
{
    return (SearchDateMode == 0 ? UriKakePaidQuery(DateFrom, DateTo, LedgerMode)
                                : UriKakeQuery(SearchDateMode, DateFrom, DateTo, LedgerMode, QString(), QString()))
        .ClaimsOfListed();
}

// The balance filter shared by AddLedgerRows and chkGetData. With a total of 10000 and 4000
// received, 6000 is open: mode 1 keeps the row and mode 2 drops it. With 10000 received the
// difference is 0 and it is the other way round; an overpaid estimate also falls under mode 2. An
// unknown mode keeps no row at all.
bool clsReportManager::KeepsLedgerRow(int16_t BalanceMode, double allEstTotal, double received)
{
    switch (BalanceMode) {
    case 0: return true;
    case 1: return allEstTotal - received > 0;
    case 2: return allEstTotal - received <= 0;
    default: return false;
    }
}

// Appends the ledger rows that pass the balance filter. The value of inEstimateOrder may be true
// only for a query sorted by 見積ID, like that of UriKakePaidQuery; a query in any other order needs
// false. RecordCount counts on from the caller's value.
void clsReportManager::AddLedgerRows(const QString &sql, const QString &claimsWhere, bool inEstimateOrder,
                                     int16_t BalanceMode, int32_t &RecordCount, Recordset &rs)
{
    const ClaimSlotFiller filler;
    // Exactly one of the two is created, and the loop below tests walk to know which. Both give
    // the claims of a single estimate, so the rest of the method doesn't depend on the choice.
    std::optional<ClaimWalk> walk;
    std::optional<ClaimsByEstimate> byEstimate;
    if (inEstimateOrder)
        walk.emplace(claimsWhere);
    else
        byEstimate.emplace(claimsWhere);
    // The rows are read one at a time: those the balance filter drops read two columns only.
    RowReader q = DataAccess::OpenRows(m_conn, sql);

    const auto in = [&q](const char16_t *name) { return ColumnOf(q, QString::fromUtf16(name)); };
    const auto out = [&rs](const char *name) { return rs.FieldIndex(QString::fromLatin1(name)); };
    const int estId = in(u"見積ID"), name1 = in(u"名前1"), name2 = in(u"名前2"), total = in(u"見積総合計"),
              discount = in(u"値引額");
    // The columns copied as texts and those copied as days.
    const std::vector<std::pair<int, int>> texts{
        {in(u"顧客番号"), out("CustNo")},  {in(u"見積番号"), out("EstNo")},      {in(u"見積名称"), out("EstNm")},
        {in(u"受注先"), out("Order")},     {in(u"製作担当者"), out("Producer")}, {in(u"主治医"), out("DoctorNm")},
        {in(u"品名"), out("Articles")},    {in(u"装具名"), out("EquipMent")},    {in(u"支払法名"), out("Payment")},
        {in(u"売掛区分"), out("Urikake")},
    };
    // These go through StoredDay because the ledger keeps its dates as texts of ten characters.
    const std::vector<std::pair<int, int>> days{
        {in(u"入金完了日"), out("PayDate")},     {in(u"請求完了日"), out("AskFinDate")},
        {in(u"受付日"), out("RecvDate")},        {in(u"仮合予定日"), out("TmpSetPlnDate")},
        {in(u"納品予定日"), out("DelvPlnDate")}, {in(u"券受日"), out("TickRsvDate")},
        {in(u"納品実績日"), out("DelvFinDate")},
    };
    std::array<std::pair<int, int>, ClaimSlotFiller::kSlots> slotAt; // PayPriceN, PayDateN
    for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
        const QString k = QString::number(n + 1);
        slotAt[n] = {rs.FieldIndex(QStringLiteral("PayPrice") + k), rs.FieldIndex(QStringLiteral("PayDate") + k)};
    }
    const int outEstId = out("EstId"), outName = out("CustNm"), outPrice = out("EstPrice"),
              outDiscount = out("Discount"), outAsked = out("AskPrice"), outReceived = out("PayPrice"),
              outWhole = out("AllEstTotal"), outIns = out("Ins");
    const QString zero = QStringLiteral("0");

    while (q.Next()) {
        const QString id = q.Value(estId);
        // The claims are needed for every row, even one that is dropped, because the filter
        // compares the amount received with the total.
        const QList<ClaimSlot> filled = filler.Fill(walk ? walk->Of(id) : byEstimate->Of(id));
        double asked = 0;
        double received = 0;
        // The sums count the claims in the slots only, so the balance is judged by the same
        // received amount that the row prints under PayPrice.
        for (const ClaimSlot &slot : filled) {
            asked = CCur(asked + slot.Asked);
            received = CCur(received + slot.Received);
        }
        // An empty (NULL) total counts 0.
        const double estTotal = Val(q.Value(total));
        // The filter and AllEstTotal use the total rounded to a whole amount, halves going to the
        // even number, while EstPrice keeps the total as stored: 1000.5 is compared as 1000 and
        // printed under EstPrice as 1000.5.
        const double whole = RoundHalfEven(estTotal);
        // A row the balance filter drops is not built at all.
        if (!KeepsLedgerRow(BalanceMode, whole, received))
            continue;

        // Counted only behind the filter, so the count matches the rows added and not the rows the
        // query found.
        ++RecordCount;
        rs.AddNew();
        SetField(rs, outEstId, id);
        for (const auto &[from, to] : texts)
            SetField(rs, to, q.Value(from));
        for (const auto &[from, to] : days)
            SetField(rs, to, DataAccess::StoredDay(q.Value(from)));
        SetField(rs, outName, JoinName(q.Value(name1), q.Value(name2)));
        SetField(rs, outPrice, CStr(estTotal));
        SetField(rs, outDiscount, CStr(Val(q.Value(discount))));
        QString ins;
        // Goes over all slots and not just the filled ones: a slot without a claim gets 0 and an
        // empty date, where the payment lists leave it without a value.
        for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
            if (n < filled.size()) {
                const ClaimSlot &slot = filled.at(n);
                // The insurer names of the filled slots go into one column, so two claims named A
                // and B give "A/B". The slash depends on the text so far and not on n, so an empty
                // first name puts no slash at the beginning.
                ins += (ins.isEmpty() ? QString() : QStringLiteral("/")) + slot.InsNm;
                // A claim without 領収金額 shows 0 in its slot.
                SetField(rs, slotAt[n].first, CStr(slot.Received));
                SetField(rs, slotAt[n].second, DataAccess::StoredDay(slot.Ask->PayDate));
            } else {
                SetField(rs, slotAt[n].first, zero);
                SetField(rs, slotAt[n].second, QString());
            }
        }
        SetField(rs, outIns, ins);
        SetField(rs, outAsked, CStr(asked));
        SetField(rs, outReceived, CStr(received));
        SetField(rs, outWhole, CStr(whole));
        rs.Update();
    }
}

// Fills the ledger selected by the estimate's own dates, in the order of OrderString and the
// list's keys. That order isn't the one of the 見積ID, so the claims are looked up by estimate and
// not walked.
void clsReportManager::GetUriKakeData(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                      int16_t LedgerMode, int16_t BalanceMode, int32_t &RecordCount, Recordset &rs,
                                      const QString &OrderString)
{
    RecordCount = 0;
    rs = NewRecordset(LedgerColumns());
    Trapped(QStringLiteral("GetUriKakeData"), [&] {
        const ListQuery query = UriKakeQuery(SearchDateMode, DateFrom, DateTo, LedgerMode, QString(), OrderString);
        AddLedgerRows(query.Text(), query.ClaimsOfListed(), false, BalanceMode, RecordCount, rs);
    });
}

// Fills the ledger of the estimates with paid claims. Its query is sorted by 見積ID, which is what
// allows true for inEstimateOrder below.
void clsReportManager::GetUriKakeData2(int16_t SearchDateMode, const QString &DateFrom, const QString &DateTo,
                                       int16_t LedgerMode, int16_t BalanceMode, int32_t &RecordCount, Recordset &rs,
                                       const QString &OrderString)
{
    Q_UNUSED(SearchDateMode); // the paid claims select, whatever the date kind
    Q_UNUSED(OrderString);    // one estimate's keys: the estimates follow their 見積ID
    RecordCount = 0;
    rs = NewRecordset(LedgerColumns());
    Trapped(QStringLiteral("GetUriKakeData2"), [&] {
        const ListQuery query = UriKakePaidQuery(DateFrom, DateTo, LedgerMode);
        // Walked alongside the estimates, the claims of those not listed are passed over unread:
        // without dates every claim is walked rather than looking up each claim's estimate.
        const bool dated = !DateFrom.isEmpty() || !DateTo.isEmpty();
        AddLedgerRows(query.Text(), dated ? query.ClaimsOfListed() : QString(), true, BalanceMode, RecordCount, rs);
    });
}

// Copies the rows of a finished ledger record set that pass the balance filter. It decides by the
// printed columns AllEstTotal and PayPrice, the same two values AddLedgerRows filters by, so both
// ways keep the same rows. The rows are appended to rs and counted on top of RecordCount; neither
// is cleared here.
void clsReportManager::chkGetData(int16_t BalanceMode, Recordset &recADO2, int32_t &RecordCount, Recordset &rs)
{
    const int total = recADO2.FieldIndex(QStringLiteral("AllEstTotal"));
    const int received = recADO2.FieldIndex(QStringLiteral("PayPrice"));
    for (recADO2.MoveFirst(); !recADO2.Eof(); recADO2.MoveNext()) {
        if (!KeepsLedgerRow(BalanceMode, Val(recADO2.Value(total)), Val(recADO2.Value(received))))
            continue;
        ++RecordCount;
        SetData(recADO2, rs);
    }
}

// Copies the current row of recADO2 as a new row of rs. Columns are matched by name and not by
// position, so the two sets may order them differently, but rs must have every column of the
// source apart from CmpltDate, which is passed over.
void clsReportManager::SetData(const Recordset &recADO2, Recordset &rs)
{
    rs.AddNew();
    for (int i = 0; i < recADO2.FieldCount(); ++i) {
        const QString &name = recADO2.FieldAt(i).Name;
        if (name == QLatin1String("CmpltDate"))
            continue;
        const Field from = recADO2.Fields(i);
        const Field to = rs.Fields(name);
        // A NULL is passed on as NULL. Copied through its value, it could become an empty text,
        // which a currency or date column can't hold in its place.
        if (from.IsNull())
            to.SetNull();
        else
            to.SetValue(from.Value());
    }
    rs.Update();
}
