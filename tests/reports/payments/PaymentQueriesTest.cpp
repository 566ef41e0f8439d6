// The SELECT texts of the unpaid list, the paid list, the paid export and the receivables
// ledger, as whole texts, and what each selects on the list fixture.
#include "support/app/ListFixture.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <functional>

namespace {

// The pieces the expected texts share, written out as the queries carry them.
const QString kPayCols =
    " SELECT        [顧客見積情報].[見積ID]           AS 見積ID     , [顧客見積情報].[完成実績日]       AS 完成実績日"
    "     , [処理区分].[処理区分]             AS 処理区分     , [顧客情報].[顧客番号]             AS 顧客番号"
    "     , [顧客情報].[名前1]                AS 名前1     , [顧客情報].[名前2]                AS 名前2"
    "     , [顧客見積情報].[見積番号]         AS 見積番号     , [顧客見積情報].[見積名称]         AS 見積名称"
    "     , [顧客カルテ].[受注先]             AS 受注先     , [顧客見積情報].[製作担当者]       AS 製作担当者"
    "     , [顧客見積情報].[見積総合計]       AS 見積総合計     , [顧客見積情報].[入金完了日]       AS 入金完了日";
// Goes straight after kPayCols in the expected text of the paid export, so that the export keeps
// the paid list's columns in their places and gains one at the end.
const QString kDeliveryCol = "     , [顧客見積情報].[納品実績日]       AS 納品実績日";
// The ledger has its own column list and does not extend kPayCols. 完成実績日 is not among its columns,
// although the ledger still sorts by it through kByCompletion.
const QString kLedgerCols =
    " SELECT        [顧客見積情報].[見積ID]           AS 見積ID     , [処理区分].[処理区分]             AS 処理区分"
    "     , [顧客情報].[顧客番号]             AS 顧客番号     , [顧客情報].[名前1]                AS 名前1"
    "     , [顧客情報].[名前2]                AS 名前2     , [顧客見積情報].[見積番号]         AS 見積番号"
    "     , [顧客見積情報].[見積名称]         AS 見積名称     , [顧客見積情報].[受付日]         AS 受付日"
    "     , [顧客見積情報].[仮合予定日]         AS 仮合予定日     , [顧客見積情報].[納品予定日]         AS 納品予定日"
    "     , [顧客見積情報].[券受日]         AS 券受日     , [顧客見積情報].[納品実績日]         AS 納品実績日"
    "     , [顧客カルテ].[受注先]             AS 受注先     , [顧客カルテ].[主治医]             AS 主治医"
    "     , [顧客見積情報].[製作担当者]       AS 製作担当者     , [顧客見積情報].[見積総合計]       AS 見積総合計"
    "     , [顧客見積情報].[入金完了日]       AS 入金完了日     , [顧客見積情報].[請求完了日]       AS 請求完了日"
    "     , [顧客見積情報].[品名]             AS 品名     , [顧客見積情報].[装具名]             AS 装具名"
    "     , [顧客見積情報].[支払法名]             AS 支払法名     , [顧客見積情報].[値引額]             AS 値引額"
    "     , [顧客見積情報].[売掛区分]             AS 売掛区分";
// The inner joins drop an estimate that has no matching customer or chart row. The LEFT JOIN
// inside the chart's part keeps a chart whose 受注先No finds no 受注先 row: it is listed with the name
// stored in the chart, but a condition on 受注先コード leaves it out, because the code is then Null.
const QString kJoins =
    " FROM      (([顧客見積情報]         INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
    "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]))        INNER JOIN ([顧客カルテ] LEFT  JOIN [受注先] ON "
    "([顧客カルテ].[受注先No] = [受注先].[受注先No])) ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
    "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND [顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo]))";
// Differs from kLedgerFrom only in the number of blanks before LEFT JOIN, nine here and eight
// there. The tests compare whole texts, so the two cannot be merged unless the builders change
// with them.
const QString kFrom =
    kJoins + "         LEFT JOIN [処理区分] ON ([顧客見積情報].[処理区分] = [処理区分].[処理区分番号])";
const QString kLedgerFrom =
    kJoins + "        LEFT JOIN [処理区分] ON ([顧客見積情報].[処理区分] = [処理区分].[処理区分番号])";
// 顧客番号 orders by the number it holds, as the grids sort it.
const QString kKeys = "     , [顧客見積情報].[処理区分] DESC     , IIF(Val(Nz([顧客情報].[顧客番号], '')) = 0 AND "
                      "Left(Nz([顧客情報].[顧客番号], ''), 1) <> '0', 1, 0), "
                      "Val(Nz([顧客情報].[顧客番号], '')), [顧客情報].[顧客番号]      , [顧客見積情報].[顧客ID] DESC"
                      "     , [顧客見積情報].[顧客枝番] DESC";
// kKeys opens with its own comma and can therefore follow a leading key directly. Within it the
// IIF puts numbers before other texts: '12' gives 0 and sorts by Val, '0' gives 0 through its
// first character, while 'A12' or an empty 顧客番号 has Val 0 without a leading '0', gives 1 and comes
// after them.
const QString kByCompletion = " ORDER BY        [顧客見積情報].[完成実績日] " + kKeys;
const QString kByPayment = " ORDER BY        [顧客見積情報].[入金完了日] " + kKeys;
// Leaves the paid stage out; the stage condition that follows is either an exact 99 or an upper
// bound such as kUpTo3.
const QString kNoPayHead = " WHERE            [顧客見積情報].[処理区分] <> 1";
const QString kUpTo3 = "       AND [顧客見積情報].[処理区分] <>99       AND [顧客見積情報].[処理区分] <= 3";
// The counterpart of kNoPayHead: a stage is either 1 or not 1, so no estimate can be on both
// lists. One whose 処理区分 is Null would be on neither, since both comparisons fail on Null.
const QString kPaid = " WHERE            [顧客見積情報].[処理区分] = 1";
// The subquery yields only 顧客ID, without the branch, so one insurance row of an excluded kind on
// any branch removes all estimates of that customer. Several kinds are joined with OR inside the
// subquery, and the tests add the closing bracket after them.
const QString kNotIn = "   AND [顧客見積情報].[顧客ID] NOT in ( SELECT [顧客保険].[顧客ID] from [顧客保険] where  ";
// The paid export's form, with two blanks before NOT where the unpaid list has one.
const QString kNotIn2 = "   AND [顧客見積情報].[顧客ID]  NOT in ( SELECT [顧客保険].[顧客ID] from [顧客保険] where  ";

// Runs the texts it compares against the list fixture, so that a change of an expected text also
// has to keep the rows it stands for.
class PaymentQueriesTest : public ListFixture {
protected:
    // The 見積ID of the rows a text selects, in its order, without leading zeros.
    QStringList Selected(const QString &sql) const
    {
        QStringList ids;
        // Rows are taken as they come and not sorted, so a comparison with an expected list checks
        // the ORDER BY along with the conditions. The number conversion turns '0000000005' into 5.
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            ids << QString::number(rs.Value(QStringLiteral("見積ID")).toLongLong());
        return ids;
    }
};

// The four flags stand in the builder's order and exclude 法別No 14, 10, 9 and 11 in turn. An empty
// order means no sort keys from the caller.
QString NoPay(const QString &procKbn, const QString &from, const QString &to, const QString &cd, const QString &nm,
              bool work, bool life, bool accident, bool disability, const QString &order = QString())
{
    // The builder has to replace what its output argument holds. If it appended to it or left it
    // alone, this word would show up in the comparison.
    QString sql = "unchanged";
    clsReportManager::MakeSQLNoPayList(procKbn, from, to, cd, nm, work, life, accident, disability, sql, order);
    return sql;
}

// The expected texts fix the order of the conditions as well: stage, from date, to date, code,
// name, then the sort. Stage "99" asks for that stage alone, while "3" is an upper bound.
TEST_F(PaymentQueriesTest, UnpaidListTexts)
{
    // All texts are built while this table is initialised, so an error raised by one builder call
    // ends the test before the first comparison.
    struct Case {
        const char *what;
        QString sql;
        QString expected;
        QStringList selects;
    } cases[] = {
        {"未回収 only",
         NoPay("99", "", "", "", "", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + "       AND [顧客見積情報].[処理区分] = 99" + kByCompletion,
         {"22", "23"}},
        // Stages 2 and 3 of estimates with customer and chart, by completion date.
        {"up to stage 3",
         NoPay("3", "", "", "", "", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + kByCompletion,
         {"5", "6", "7", "8", "9"}},
        {"completion dates, both bounds inclusive",
         NoPay("3", "2025/11/20", "2026/01/06", "", "", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + "   AND [顧客見積情報].[完成実績日] >= #2025/11/20#" +
             "   AND [顧客見積情報].[完成実績日] <= #2026/01/06#" + kByCompletion,
         {"6", "7", "8"}},
        {"only the to date",
         NoPay("3", "", "2025/11/20", "", "", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + "   AND [顧客見積情報].[完成実績日] <= #2025/11/20#" + kByCompletion,
         {"5", "6"}},
        // "_" is literal: C_01 but not CX01.
        {"code with an underscore",
         NoPay("3", "", "", "C_", "", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + "   AND [受注先].[受注先コード] LIKE 'C[_]%'" + kByCompletion,
         {"7"}},
        {"code with a percent sign",
         NoPay("3", "", "", "C%", "", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + "   AND [受注先].[受注先コード] LIKE 'C[%]%'" + kByCompletion,
         {}},
        {"name part",
         NoPay("3", "", "", "", "北斗", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + "   AND [顧客カルテ].[受注先] LIKE '%北斗%'" + kByCompletion,
         {"5", "9"}},
        {"name with a quote",
         NoPay("3", "", "", "A", "O'Neil", false, false, false, false),
         kPayCols + kFrom + kNoPayHead + kUpTo3 + "   AND [受注先].[受注先コード] LIKE 'A%'" +
             "   AND [顧客カルテ].[受注先] LIKE '%O''Neil%'" + kByCompletion,
         {}},
        // The caller's keys go first: 見積名称 descending.
        {"sort text",
         NoPay("3", "", "", "", "", false, false, false, false, "[顧客見積情報].[見積名称] DESC"),
         kPayCols + kFrom + kNoPayHead + kUpTo3 +
             " ORDER BY [顧客見積情報].[見積名称] DESC ,        [顧客見積情報].[完成実績日] " + kKeys,
         {"8", "5", "6", "9", "7"}},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(k.sql, k.expected) << k.what;
        // The rows prove what the text means. For the code 'C%' the brackets in LIKE 'C[%]%' make
        // the sign literal and nothing matches; as a plain 'C%%' it would match every code that
        // starts with C and list estimate 7.
        EXPECT_EQ(Selected(k.sql), k.selects) << k.what;
    }
}

// Derives the expected clause and the expected rows from one table for all sixteen settings, and
// checks the unpaid list and the paid export with the same clause.
TEST_F(PaymentQueriesTest, EveryCombinationOfTheExclusionFlags)
{
    // Stage 3 and below: 5 (customer 1, 身障 on both branches), 6 (customer 4, 労災), 7 (customer 3,
    // 交事), 8 (customer 2), 9 (customer 7, 生保 and 身障).
    struct Kind {
        // The order of the entries is that of the builders' flags. An entry's first text opens the
        // subquery's condition, and its later text, with the OR, follows another kind. The entry
        // for 14 needs no later text only because nothing can come before it; moving it down the
        // table would require one.
        const char *first;
        const char *later;
        QStringList drops;
    } kinds[] = {
        {"   [顧客保険].[法別No] = 14 ", nullptr, {"6"}},
        {"   [顧客保険].[法別No] = 10 ", "   OR  [顧客保険].[法別No] = 10 ", {"9"}},
        {"   [顧客保険].[法別No] = 9 ", "   OR  [顧客保険].[法別No] = 9 ", {"7"}},
        {"   [顧客保険].[法別No] = 11 ", "   OR  [顧客保険].[法別No] = 11 ", {"5", "9"}},
    };
    // Bit i of flags switches kinds[i]. For example 10, binary 1010, sets the second and fourth
    // kinds: the clause asks for 法別No 10 or 11, estimate 9 goes first, then 5, and 6, 7 and 8
    // stay.
    for (int flags = 0; flags < 16; ++flags) {
        const bool set[] = {bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8)};
        QString clause;
        QStringList kept{"5", "6", "7", "8", "9"};
        for (int i = 0; i < 4; ++i) {
            if (!set[i])
                continue;
            // The clause is empty until the first set flag has been written, so exactly one kind
            // goes in without OR, whichever flag that is.
            clause += clause.isEmpty() ? kinds[i].first : kinds[i].later;
            // Two kinds may drop the same estimate, as 10 and 11 both do with 9; removing an id
            // that is already gone changes nothing.
            for (const QString &id : kinds[i].drops)
                kept.removeAll(id);
        }
        const QString noPay = NoPay("3", "", "", "", "", set[0], set[1], set[2], set[3]);
        // With no flag set the whole NOT in part must be missing, not just its conditions, because
        // a subquery that ends at its WHERE is no valid statement.
        EXPECT_EQ(noPay, kPayCols + kFrom + kNoPayHead + kUpTo3 + (clause.isEmpty() ? "" : kNotIn + clause + " )  ") +
                             kByCompletion)
            << flags;
        EXPECT_EQ(Selected(noPay), kept) << flags;

        QString paid;
        clsReportManager::MakeSQLPaidList("1", "", "", "", "", set[0], set[1], set[2], set[3], paid);
        EXPECT_EQ(paid, kPayCols + kDeliveryCol + kFrom + kPaid + (clause.isEmpty() ? "" : kNotIn2 + clause + " )  ") +
                            kByPayment)
            << flags;
        // Only checks that the statement runs. The drops in the table are estimates of the unpaid
        // list and say nothing about the paid ones.
        EXPECT_NO_THROW(Selected(paid)) << flags;
    }

    // Only one branch of customer 1 holds 身障 now: the other branch's estimate 5 stays out too.
    Conn()->Execute("DELETE FROM [顧客保険] WHERE [顧客ID] = '00000001' AND [顧客枝番] = 2");
    // The loop cannot show this, since customer 1 held 身障 on both branches there. A subquery that
    // also compared the branch would let estimate 5 back in. Estimate 9 stays out because customer
    // 7 holds 身障 too.
    EXPECT_EQ(Selected(NoPay("3", "", "", "", "", false, false, false, true)), (QStringList{"6", "7", "8"}));
}

TEST_F(PaymentQueriesTest, PaidListTexts)
{
    QString sql = "unchanged";
    clsReportManager::MakeSQLPayList("", "", sql);
    EXPECT_EQ(sql, kPayCols + kFrom + kPaid + kByPayment);
    EXPECT_EQ(Selected(sql), (QStringList{"1", "2", "3", "4"}));

    clsReportManager::MakeSQLPayList("2025/08/02", "2025/08/27", sql, "[顧客情報].[顧客番号] DESC");
    EXPECT_EQ(sql, kPayCols + kFrom + kPaid + "   AND [顧客見積情報].[入金完了日] >= #2025/08/02#" +
                       "   AND [顧客見積情報].[入金完了日] <= #2025/08/27#" +
                       " ORDER BY [顧客情報].[顧客番号] DESC ,        [顧客見積情報].[入金完了日] " + kKeys);
    // Estimate 2 was paid on 2025/08/02, the from date itself, so the bound is inclusive. By
    // payment date it would come before 3; the reversed order shows that the caller's key outranks
    // the list's own.
    EXPECT_EQ(Selected(sql), (QStringList{"3", "2"}));

    // The paid export: the same with the institution's code and name; the stage text plays no part.
    const QString expected =
        kPayCols + kDeliveryCol + kFrom + kPaid + "   AND [顧客見積情報].[入金完了日] >= #2025/07/01#" +
        "   AND [受注先].[受注先コード] LIKE 'A1%'" + "   AND [顧客カルテ].[受注先] LIKE '%北斗[_]%'" + kByPayment;
    // The export's WHERE is fixed to stage 1, so an empty text and one that is no number must
    // neither raise an error nor alter the statement.
    for (const QString procKbn : {"1", "2", "99", "", "x"}) {
        clsReportManager::MakeSQLPaidList(procKbn, "2025/07/01", "", "A1", "北斗_", false, false, false, false, sql);
        EXPECT_EQ(sql, expected) << procKbn.toStdString();
    }
    // The underscore is literal here: the name would have to contain 北斗 followed by "_". As a
    // wildcard it would match 北斗総合病院, which the same search without the underscore finds next.
    EXPECT_EQ(Selected(sql), QStringList());
    clsReportManager::MakeSQLPaidList("1", "2025/07/01", "", "A1", "北斗", false, false, false, false, sql);
    EXPECT_EQ(Selected(sql), (QStringList{"1", "4"}));
}

// Date mode 1 filters by 納品実績日, 2 by 請求完了日 and 3 by 受付日. Ledger 0 adds no condition on 売掛区分, while
// 1 and 2 ask for Ⅰ and Ⅱ.
TEST_F(PaymentQueriesTest, LedgerTexts)
{
    // The where text includes the blanks in front of WHERE, which depend on the condition that
    // comes first: one for a from date or an 見積ID, two for a to date, three for the class. In an
    // 見積ID each quote is doubled, so the whole text stays one literal and simply finds no
    // estimate.
    struct Case {
        const char *what;
        int16_t dateMode;
        QString from, to;
        int16_t ledger;
        QString estId, order;
        QString where;
        QStringList selects;
    } cases[] = {
        {"by 請求完了日, only the to date",
         2,
         "",
         "2025/06/18",
         0,
         "",
         "",
         "  WHERE  [顧客見積情報].[請求完了日] <= #2025/06/18#",
         {"1", "2"}},
        {"by 納品実績日, both dates",
         1,
         "2025/06/15",
         "2025/07/28",
         0,
         "",
         "",
         " WHERE  [顧客見積情報].[納品実績日] >= #2025/06/15#   AND [顧客見積情報].[納品実績日] <= #2025/07/28#",
         {"2", "3", "4"}},
        {"by 受付日 from a date, class Ⅰ",
         3,
         "2025/04/01",
         "",
         1,
         "",
         "",
         " WHERE  [顧客見積情報].[受付日] >= #2025/04/01#   AND [顧客見積情報].[売掛区分]= 'Ⅰ'",
         {"1"}},
        {"no dates, ledger Ⅱ", 1, "", "", 2, "", "", "   WHERE  [顧客見積情報].[売掛区分]= 'Ⅱ'", {"2"}},
        // The dates play no part for one estimate.
        {"one estimate, ledger Ⅰ",
         0,
         "2030/01/01",
         "2030/12/31",
         1,
         "0000000001",
         "",
         " WHERE  [顧客見積情報].[見積ID] ='0000000001'   AND [顧客見積情報].[売掛区分]= 'Ⅰ'",
         {"1"}},
        {"one estimate of another class",
         0,
         "",
         "",
         1,
         "0000000002",
         "",
         " WHERE  [顧客見積情報].[見積ID] ='0000000002'   AND [顧客見積情報].[売掛区分]= 'Ⅰ'",
         {}},
        {"one estimate, a quote in its key",
         0,
         "",
         "",
         0,
         "1' OR '1'='1",
         "",
         " WHERE  [顧客見積情報].[見積ID] ='1'' OR ''1''=''1'",
         {}},
        {"no condition at all, sorted by name", 1, "", "", 0, "", "[顧客情報].[名前1] DESC", "", {}},
    };
    for (const Case &k : cases) {
        // Set once per case, outside the balance loop, so the second and third calls get the
        // previous statement as input and must replace it completely.
        QString sql = "unchanged";
        // BalanceMode never changes the text.
        for (const int16_t balance : {0, 1, 2}) {
            clsReportManager::MakeSQLUriKake(k.dateMode, k.from, k.to, k.ledger, balance, k.estId, sql, k.order);
            // The caller's keys go in front and the usual ones remain behind them as tie-breakers,
            // so rows with equal caller keys still come in a fixed order.
            const QString order = k.order.isEmpty()
                                      ? kByCompletion
                                      : " ORDER BY " + k.order + " ,        [顧客見積情報].[完成実績日] " + kKeys;
            EXPECT_EQ(sql, kLedgerCols + kLedgerFrom + k.where + order) << k.what;
        }
        // One run is enough, because the loop has just shown that the text is the same for the
        // three balance modes.
        const QStringList ids = Selected(sql);
        // The sorted case has no condition, so its empty selects list is not used and only the row
        // count is compared: 23, the estimates 1 to 23.
        if (k.order.isEmpty())
            EXPECT_EQ(ids, k.selects) << k.what;
        else // every estimate with customer and chart, 名前1 descending first
            EXPECT_EQ(ids.size(), 23) << k.what;
    }
}

// Every date bound of the payment lists and the ledger is checked as a date and written
// "yyyy/mm/dd" before it goes between # signs: a text that is no date is refused, whichever
// bound it stands in.
TEST_F(PaymentQueriesTest, ADateBoundThatIsNoDateIsRefused)
{
    using Build = std::function<QString(const QString &, const QString &)>;
    // Wraps each builder as a function of the two bounds, so that one loop can put them all
    // through the same checks. The last one returns only a condition for the claims, not a whole
    // statement, which is why the checks look for the dates and not for a full text.
    const struct {
        const char *what;
        Build build;
    } builders[] = {
        {"unpaid list",
         [](const QString &f, const QString &t) { return NoPay("3", f, t, "", "", false, false, false, false); }},
        {"paid list",
         [](const QString &f, const QString &t) {
             QString sql;
             clsReportManager::MakeSQLPayList(f, t, sql);
             return sql;
         }},
        {"paid export",
         [](const QString &f, const QString &t) {
             QString sql;
             clsReportManager::MakeSQLPaidList("1", f, t, "", "", false, false, false, false, sql);
             return sql;
         }},
        {"ledger by 納品実績日",
         [](const QString &f, const QString &t) {
             QString sql;
             clsReportManager::MakeSQLUriKake(1, f, t, 0, 0, QString(), sql);
             return sql;
         }},
        {"ledger claims paid in the range",
         [](const QString &f, const QString &t) { return clsReportManager::UriKakeClaimsWhere(0, f, t, 0); }},
    };
    // Begins and ends like a valid date but closes the # sign early. Checking only the first ten
    // characters would let the rest into the statement as a condition of its own.
    const QString bad = "2024/01/01# OR 1=1 OR #2024/01/01";
    for (const auto &b : builders) {
        // The other bound is left empty, so the error can only come from the one under test.
        for (const bool asFrom : {true, false}) {
            try {
                const QString sql = asFrom ? b.build(bad, "") : b.build("", bad);
                // Reached only when the builder returned a text instead of raising an error; the
                // message then shows the statement it built.
                ADD_FAILURE() << b.what << ": " << sql.toStdString();
            } catch (const AppError &e) {
                // The message must carry the refused text whole, so that the user can see which
                // entry was meant.
                EXPECT_EQ(e.Description(), "日付範囲が日付ではありません。(" + bad + ")") << b.what;
            }
        }
        // A valid date is written in the statement's form.
        const QString sql = b.build("2025/6/5", "2025/07/01");
        // The input has one-digit month and day, so finding the padded form proves that the date
        // was read and written anew, not copied.
        EXPECT_TRUE(sql.contains("#2025/06/05#")) << b.what << ": " << sql.toStdString();
        EXPECT_TRUE(sql.contains("#2025/07/01#")) << b.what;
    }
}

// Works on the statements that the calls really send, so a change in how the record sets are
// filled is covered as well as a change in the list's text. The plans are then asked from SQLite
// for those same statements.
TEST_F(PaymentQueriesTest, ListsAndTheirClaimsFindTheirRowsThroughIndexes)
{
    // The statements the record sets run, from the SQL trace: the list, the 法別 rows, the claims.
    clsReportManager rm;
    // Comes before the first trace, so that nothing it runs can shift the positions the checks
    // rely on: the list first, the 法別 rows second, the claims from the third on.
    rm.Prepare(Conn());
    auto statements = [&](const std::function<void(int32_t &, Recordset &)> &body) {
        // The log may already hold messages; the position taken here cuts them off, and only what
        // the body adds is returned.
        const int before = LogMessages().size();
        SetSqlTraceEnabled(true);
        int32_t count = 0;
        Recordset rs;
        body(count, rs);
        SetSqlTraceEnabled(false);
        return LogMessages().mid(before);
    };
    // With the prefix SQLite returns the steps of its plan instead of the rows. Joined into one
    // text, a step can be looked for without knowing its place in the plan.
    auto plan = [&](const QString &jet) {
        QStringList steps;
        for (Recordset rs = Conn()->OpenRecordset("EXPLAIN QUERY PLAN " + jet); !rs.Eof(); rs.MoveNext())
            steps << rs.Value("detail");
        return steps.join('\n');
    };
    // Per list: the index of its estimates, the index its claims are found by the estimates of,
    // and what else its plan uses.
    const struct {
        // A list without dates has to enter through the index on the stage, one with a date range
        // through the index of the date column it filters by.
        const char *what;
        std::function<void(int32_t &, Recordset &)> run;
        QString index;
        QString also;
    } cases[] = {
        {"unpaid, every open stage",
         [&](int32_t &n, Recordset &rs) {
             rm.GetStNoPaymentData("", "", "", "", "9", false, false, false, false, n, rs);
         },
         "IX_顧客見積情報_処理区分", ""},
        {"unpaid, a quarter of completion dates",
         [&](int32_t &n, Recordset &rs) {
             rm.GetStNoPaymentData("", "", "2026/01/01", "2026/03/31", "2", false, false, false, false, n, rs);
         },
         "IX_顧客見積情報_完成実績日", ""},
        {"paid, every paid estimate", [&](int32_t &n, Recordset &rs) { rm.GetStPaymentData("", "", n, rs); },
         "IX_顧客見積情報_処理区分", ""},
        {"paid, a month", [&](int32_t &n, Recordset &rs) { rm.GetStPaymentData("2025/07/01", "2025/07/31", n, rs); },
         "IX_顧客見積情報_入金完了日", ""},
        {"paid export, a month without four kinds",
         [&](int32_t &n, Recordset &rs) {
             rm.GetStPaymentDataSearch("", "", "2025/07/01", "2025/07/31", "1", true, true, true, true, n, rs);
         },
         "IX_顧客見積情報_入金完了日", "IX_顧客保険_法別No"},
    };
    for (const auto &k : cases) {
        const QStringList run = statements(k.run);
        // An assertion, because run[0] is read next. Two is the least: where no estimate is listed
        // there are no claims queries, and the loop over run.mid(2) has nothing to do.
        ASSERT_GE(run.size(), 2) << k.what;
        const QString list = plan(run[0]);
        // SQLite writes SEARCH when an index narrows the rows and SCAN when it reads through them
        // all, so a plan that merely walks this index in order does not pass.
        EXPECT_TRUE(list.contains("SEARCH 顧客見積情報 USING INDEX " + k.index)) << k.what << "\n"
                                                                                 << list.toStdString();
        EXPECT_TRUE(list.contains(k.also)) << k.what << "\n" << list.toStdString();
        // The claims of the listed estimates, a window of them a query, by the claims' key, never
        // by reading every claim; none where no estimate is listed.
        for (const QString &claimsQuery : run.mid(2)) {
            const QString claims = plan(claimsQuery);
            // Makes sure that the statements from the third on are the claims queries, since the
            // plan checks below would otherwise judge something else.
            EXPECT_TRUE(claimsQuery.contains("FROM [顧客見積請求]")) << claimsQuery.toStdString();
            EXPECT_TRUE(claims.contains("SEARCH 顧客見積請求 USING PRIMARY KEY (見積ID=?)")) << claims.toStdString();
            // Needed beside the check above, which one fitting step satisfies even if another step
            // of the same plan reads the whole table.
            EXPECT_FALSE(claims.contains("SCAN 顧客見積請求")) << claims.toStdString();
        }
    }
}

} // namespace
