// The rows of the work plan (予定表).
#include "reports/clsReportManager.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "estimates/clsCsEstAskManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "platform/runtime/Runtime.h"

#include <QHash>
#include <QSet>
#include <array>

namespace {

const QString kSource = QStringLiteral("GetStWorkPlanData");

// A date of the range as it goes between # signs; a text that is no date never reaches the
// statement.
QString RangeDate(const QString &value)
{
    if (!IsDate(value))
        AppError::RaiseApp(QStringLiteral("日付範囲が日付ではありません。(") + value + QStringLiteral(")"), kSource);
    return Format(CDate(value), QStringLiteral("yyyy/mm/dd"));
}

// What an estimate's claims give each of its rows: the names of up to three 法別 and the sum
// received on all of them.
struct ClaimSummary {
    std::array<QString, 3> Ins;
    int64_t Received = 0;
};

// An amount as a whole number of yen (half to even); a text without a value counts 0.
int64_t WholeYen(const QString &amount)
{
    return static_cast<int64_t>(RoundHalfEven(Val(amount)));
}

// The claims of the estimates, each read once through the claim store, in 請求No order per
// estimate: the 法別 names of the first three whose 法別No is given, not 99 and names a 法別 row
// with a name (each name looked up once), and the sum of every claim's 領収金額, rounded to whole
// yen after each addition (an empty one counts 0). The estimates are asked for a few hundred at a
// time. An estimate without claims has no entry.
QHash<QString, ClaimSummary> ReadClaims(const QStringList &estIds)
{
    constexpr qsizetype kBatch = 500;
    QHash<int32_t, QString> insNames;
    const auto insName = [&insNames](int32_t no) {
        auto it = insNames.find(no);
        if (it == insNames.end()) {
            clsIns ins;
            Shared<clsInsManager>().GetData(no, ins); // a missing row: an empty name
            it = insNames.insert(no, ins.InsNm);
        }
        return *it;
    };

    QHash<QString, ClaimSummary> summaries;
    summaries.reserve(estIds.size());
    for (qsizetype from = 0; from < estIds.size(); from += kBatch) {
        QStringList quoted;
        for (const QString &id : estIds.mid(from, kBatch))
            quoted << DataAccess::Quoted(id);
        QList<clsCsEstAsk> asks;
        Shared<clsCsEstAskManager>().GetList(asks, QStringLiteral("[見積ID] IN (") + quoted.join(QLatin1Char(','))
                                                 + QStringLiteral(")"),
                                             QStringLiteral("[見積ID],[請求No]"));
        ClaimSummary *s = nullptr;
        QString current;
        size_t slot = 0;
        for (const clsCsEstAsk &ask : asks) {
            if (!s || ask.EstId != current) {
                current = ask.EstId;
                s = &summaries[current];
                slot = 0;
            }
            if (slot < s->Ins.size() && !ask.InsNo.isEmpty() && CLng(ask.InsNo) != 99) {
                const QString nm = insName(CLng(ask.InsNo));
                if (!nm.isEmpty())
                    s->Ins[slot++] = nm;
            }
            s->Received = static_cast<int64_t>(RoundHalfEven(static_cast<double>(s->Received) + Val(ask.PayPrice)));
        }
    }
    return summaries;
}

} // namespace

QString clsReportManager::MakeSQLWorkPlan(const QString &PlanCd, const QString &PlanNm, const QString &DateColumn,
                                          const QString &OrderCd, const QString &OrderNm, const QString &Producer,
                                          const QString &DateFrom, const QString &DateTo)
{
    const QString date = QStringLiteral("[顧客見積情報].[") + DateColumn + QStringLiteral("]");
    QString sql = QStringLiteral("SELECT [顧客見積情報].[見積ID] AS [見積ID], [顧客情報].[名前1] AS [名前1], "
                                 "[顧客情報].[名前2] AS [名前2], [顧客カルテ].[受注先] AS [受注先], ")
        + date + QStringLiteral(" AS [日付], ") + PlanCd + QStringLiteral(" AS [予定コード], '") + PlanNm
        + QStringLiteral("' AS [予定名称], [顧客見積情報].[製作担当者] AS [製作担当者], "
                         "[顧客見積情報].[見積名称] AS [見積名称], [顧客カルテ].[主治医] AS [主治医], "
                         "[顧客見積情報].[見積総合計] AS [見積金額]"
                         " FROM (([顧客見積情報] "
                         "INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
                         "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]))"
                         "INNER JOIN [顧客カルテ] ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
                         "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND "
                         "[顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo]))"
                         "LEFT JOIN [受注先] ON ([顧客カルテ].[受注先No] = [受注先].[受注先No])");

    QStringList where;
    if (!OrderCd.isEmpty())
        where << QStringLiteral(" [受注先].[受注先コード] LIKE '") + EscapeSql(OrderCd, true) + QStringLiteral("%'");
    if (!OrderNm.isEmpty())
        where << QStringLiteral(" [顧客カルテ].[受注先] LIKE '%") + EscapeSql(OrderNm, true) + QStringLiteral("%'");
    if (!Producer.isEmpty())
        where << QStringLiteral(" [顧客見積情報].[製作担当者] LIKE '%") + EscapeSql(Producer, true) + QStringLiteral("%'");
    if (!DateFrom.isEmpty())
        where << QStringLiteral(" ") + date + QStringLiteral(" >= #") + RangeDate(DateFrom) + QStringLiteral("#");
    if (!DateTo.isEmpty())
        where << QStringLiteral(" ") + date + QStringLiteral(" <= #") + RangeDate(DateTo) + QStringLiteral("#");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

void clsReportManager::GetStWorkPlanData(int32_t PrtType, int32_t PricePrt, const QString &OrderCd,
                                         const QString &OrderNm, const QString &Producer, const QString &DateFrom,
                                         const QString &DateTo, int32_t &RecordCount, Recordset &rs)
{
    RecordCount = 0;
    // The texts are as wide as what fills them: the chart's 受注先 (80), two names of 30 and the
    // space between them, a 法別 name (40), 見積名称 (255), the chart's 主治医 (50).
    rs = NewRecordset({
        {u"Order", adVarWChar, 80},
        {u"PlanDate", adDate, 0},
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
            return MakeSQLWorkPlan(QString::fromUtf16(code), QString::fromUtf16(name), QString::fromUtf16(column),
                                   OrderCd, OrderNm, Producer, DateFrom, DateTo);
        };
        // Each step's rows carry its code, so the three SELECTs never give the same row: UNION ALL
        // returns what UNION would, without the search for duplicates over the whole list.
        const QString order = PrtType == 0 ? QStringLiteral("[受注先], [日付]") : QStringLiteral("[日付], [受注先]");
        const QString sql = select(u"1", u"仮合", u"仮合予定日") + QStringLiteral(" UNION ALL ")
            + select(u"2", u"完成", u"完成予定日") + QStringLiteral(" UNION ALL ") + select(u"3", u"納品", u"納品予定日")
            + QStringLiteral(" ORDER BY ") + order
            + QStringLiteral(", [製作担当者], [名前1], [名前2], [見積ID], [予定コード]");
        Recordset plan = DataAccess::Open(m_conn, sql);

        // The record set's columns by position, read and written once per row.
        enum In { EstId, Name1, Name2, OrderNm_, Date, Code, Name, Producer_, EstNm, Doctor, Amount };
        enum Out {
            oOrder, oPlanDate, oPlanCd, oPlanNm, oProducer, oCustNm, oIns1, oIns2, oIns3, oEstNm, oDoctor,
            oEstTotal, oEstBalance, oBiko, oUtikin, oAllEstBalanceTotal, oAllEstTotal, oAllUtikinTotal
        };

        // An estimate listed under two or three steps has its claims read once.
        QStringList estIds;
        {
            QSet<QString> seen;
            for (; !plan.Eof(); plan.MoveNext()) {
                const QString id = plan.Fields(EstId).Value();
                if (!seen.contains(id)) {
                    seen.insert(id);
                    estIds << id;
                }
            }
            if (!estIds.isEmpty())
                plan.MoveFirst();
        }
        const QHash<QString, ClaimSummary> claimsOf = ReadClaims(estIds);

        int64_t allEst = 0, allBalance = 0, allReceived = 0;
        for (; !plan.Eof(); plan.MoveNext()) {
            ++RecordCount;
            rs.AddNew();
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

            const ClaimSummary claims = claimsOf.value(in(EstId));
            out(oIns1, claims.Ins[0]);
            out(oIns2, claims.Ins[1]);
            out(oIns3, claims.Ins[2]);

            if (PricePrt == 0) {
                // An estimate stored without a total counts 0.
                const QString amount = in(Amount);
                const int64_t total = WholeYen(amount);
                const int64_t balance = total - claims.Received;
                out(oEstTotal, amount.isEmpty() ? QStringLiteral("0") : amount);
                out(oEstBalance, CStr(balance));
                allEst += total;
                out(oAllEstTotal, CStr(allEst));
                allBalance += balance;
                out(oAllEstBalanceTotal, CStr(allBalance));
                out(oUtikin, CStr(claims.Received));
                allReceived += claims.Received;
                out(oAllUtikinTotal, CStr(allReceived));
            } else {
                out(oEstTotal, QString());
                out(oEstBalance, QString());
                out(oUtikin, QString());
            }
            rs.Update();
        }
    });
}
