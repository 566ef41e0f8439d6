// The rows of the work plan (予定表).
#include "reports/rows/StatisticsRows.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/ClaimSlots.h"

#include <array>

using namespace RowBuilder;

namespace {

const QString kSource = QStringLiteral("GetStWorkPlanData");

// What an estimate's claims give each of its rows (Summarise).
struct ClaimSummary {
    std::array<QString, 3> Ins;
    int64_t Received = 0;
};

// An amount as a whole number of yen (half to even); a text without a value counts 0.
int64_t WholeYen(const QString &amount) { return static_cast<int64_t>(RoundHalfEven(Val(amount))); }

// What an estimate's claims (in 請求No order) give each of its rows: the 法別 names of the first
// three whose 法別No names a 法別 row with a name and is not the self-paying party's 99, and the sum
// of every claim's 領収金額, rounded to whole yen after each addition (an empty one counts 0).
ClaimSummary Summarise(Claims claims, const ClaimSlotFiller &ins)
{
    ClaimSummary s;
    size_t slot = 0;
    for (const clsCsEstAsk &ask : claims) {
        const QString *name = slot < s.Ins.size() ? ins.InsName(ask) : nullptr;
        if (name && !name->isEmpty() && CLng(Val(ask.InsNo)) != 99)
            s.Ins[slot++] = *name;
        s.Received = static_cast<int64_t>(RoundHalfEven(static_cast<double>(s.Received) + Val(ask.PayPrice)));
    }
    return s;
}

} // namespace

namespace StatisticsRows {

QString WorkPlanStepSql(const QString &PlanCd, const QString &PlanNm, const QString &DateColumn,
                        const StatisticsSearch &Search)
{
    const QString date = QStringLiteral("[顧客見積情報].[") + DateColumn + QStringLiteral("]");
    QString sql = QStringLiteral("SELECT [顧客見積情報].[見積ID] AS [見積ID], [顧客情報].[名前1] AS [名前1], "
                                 "[顧客情報].[名前2] AS [名前2], [顧客カルテ].[受注先] AS [受注先], ") +
                  date + QStringLiteral(" AS [日付], ") + PlanCd + QStringLiteral(" AS [予定コード], '") + PlanNm +
                  QStringLiteral("' AS [予定名称], [顧客見積情報].[製作担当者] AS [製作担当者], "
                                 "[顧客見積情報].[見積名称] AS [見積名称], [顧客カルテ].[主治医] AS [主治医], "
                                 "[顧客見積情報].[見積総合計] AS [見積金額]") +
                  EstimateChartFrom();

    QStringList where;
    if (!Search.OrderCd.isEmpty())
        where << QStringLiteral(" [受注先].[受注先コード] LIKE '") + EscapeSql(Search.OrderCd, true) +
                     QStringLiteral("%'");
    if (!Search.OrderNm.isEmpty())
        where << QStringLiteral(" [顧客カルテ].[受注先] LIKE '%") + EscapeSql(Search.OrderNm, true) +
                     QStringLiteral("%'");
    if (!Search.Producer.isEmpty())
        where << QStringLiteral(" [顧客見積情報].[製作担当者] LIKE '%") + EscapeSql(Search.Producer, true) +
                     QStringLiteral("%'");
    if (!Search.DateFrom.isEmpty())
        where << QStringLiteral(" ") + date + QStringLiteral(" >= #") + RangeDate(Search.DateFrom, kSource) +
                     QStringLiteral("#");
    if (!Search.DateTo.isEmpty())
        where << QStringLiteral(" ") + date + QStringLiteral(" <= #") + RangeDate(Search.DateTo, kSource) +
                     QStringLiteral("#");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

void BuildWorkPlan(Connection *conn, const WorkPlanChoice &Choice, const StatisticsSearch &Search, int32_t &RecordCount,
                   Recordset &rs)
{
    RecordCount = 0;
    // The texts are as wide as what fills them: the chart's 受注先 (80), two names of 30 and the
    // space between them, a 法別 name (40), 見積名称 (255), the chart's 主治医 (50).
    const RowSet rows(rs, {
                              {u"Order", adVarWChar, 80},
                              {u"PlanDate", adDBTimeStamp, 0},
                              {u"PlanCd", adInteger, 0},
                              {u"PlanNm", adVarWChar, 4},
                              {u"Producer", adVarWChar, 50},
                              {u"CustNm", adVarWChar, 61},
                              {u"Ins1", adVarWChar, 40},
                              {u"Ins2", adVarWChar, 40},
                              {u"Ins3", adVarWChar, 40},
                              {u"EstNm", adVarWChar, 255},
                              {u"Doctor", adVarWChar, 50},
                              {u"EstTotal", adVarWChar, 20},
                              {u"EstBalance", adVarWChar, 20},
                              {u"Biko", adVarWChar, 50},
                              {u"Utikin", adVarWChar, 20},
                              {u"AllEstBalanceTotal", adVarWChar, 20},
                              {u"AllEstTotal", adVarWChar, 20},
                              {u"AllUtikinTotal", adVarWChar, 20},
                          });
    Trapped(kSource, [&] {
        const auto select = [&](const char16_t *code, const char16_t *name, const char16_t *column) {
            return WorkPlanStepSql(QString::fromUtf16(code), QString::fromUtf16(name), QString::fromUtf16(column),
                                   Search);
        };
        // Each step's rows carry its code, so the three SELECTs never give the same row: UNION ALL
        // returns what UNION would, without the search for duplicates over the whole list.
        const QString order =
            Choice.PrtType == 0 ? QStringLiteral("[受注先], [日付]") : QStringLiteral("[日付], [受注先]");
        const QString steps = select(u"1", u"仮合", u"仮合予定日") + QStringLiteral(" UNION ALL ") +
                              select(u"2", u"完成", u"完成予定日") + QStringLiteral(" UNION ALL ") +
                              select(u"3", u"納品", u"納品予定日");
        Recordset plan =
            DataAccess::Open(conn, steps + QStringLiteral(" ORDER BY ") + order +
                                       QStringLiteral(", [製作担当者], [名前1], [名前2], [見積ID], [予定コード]"));

        // The record set's columns by position, read and written once per row.
        enum In { EstId, Name1, Name2, OrderNm_, Date, Code, Name, Producer_, EstNm, Doctor, Amount };
        enum Out {
            oOrder,
            oPlanDate,
            oPlanCd,
            oPlanNm,
            oProducer,
            oCustNm,
            oIns1,
            oIns2,
            oIns3,
            oEstNm,
            oDoctor,
            oEstTotal,
            oEstBalance,
            oBiko,
            oUtikin,
            oAllEstBalanceTotal,
            oAllEstTotal,
            oAllUtikinTotal
        };

        // The claims of every listed estimate in one reading, and the 法別 names once.
        const ClaimsByEstimate claims(QStringLiteral("[見積ID] IN (SELECT [見積ID] FROM (") + steps +
                                      QStringLiteral("))"));
        const ClaimSlotFiller ins;

        rows.Reserve(plan.RecordCount());
        int64_t allEst = 0, allBalance = 0, allReceived = 0;
        for (; !plan.Eof(); plan.MoveNext()) {
            ++RecordCount;
            rows.AddRow();
            const auto in = [&plan](int i) { return plan.Fields(i).Value(); };
            const auto out = [&rs](int i, const QString &v) { rs.Fields(i).SetValue(v); };
            out(oOrder, in(OrderNm_));
            if (!plan.Fields(Date).IsNull())
                out(oPlanDate, in(Date));
            out(oPlanCd, CStr(CLng(in(Code))));
            out(oPlanNm, in(Name));
            out(oProducer, in(Producer_));
            out(oCustNm, JoinName(in(Name1), in(Name2)));
            out(oEstNm, in(EstNm));
            out(oDoctor, in(Doctor));

            const ClaimSummary paid = Summarise(claims.Of(in(EstId)), ins);
            out(oIns1, paid.Ins[0]);
            out(oIns2, paid.Ins[1]);
            out(oIns3, paid.Ins[2]);

            if (Choice.PricePrt == 0) {
                // An estimate stored without a total counts 0.
                const QString amount = in(Amount);
                const int64_t total = WholeYen(amount);
                const int64_t balance = total - paid.Received;
                out(oEstTotal, amount.isEmpty() ? QStringLiteral("0") : amount);
                out(oEstBalance, CStr(balance));
                allEst += total;
                out(oAllEstTotal, CStr(allEst));
                allBalance += balance;
                out(oAllEstBalanceTotal, CStr(allBalance));
                out(oUtikin, CStr(paid.Received));
                allReceived += paid.Received;
                out(oAllUtikinTotal, CStr(allReceived));
            } else {
                out(oEstTotal, QString());
                out(oEstBalance, QString());
                out(oUtikin, QString());
            }
        }
    });
}

} // namespace StatisticsRows
