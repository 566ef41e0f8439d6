// The rows of the sales list per ordering institution (受注先別売上一覧).
#include "reports/rows/StatisticsRows.h"

#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "platform/db/Connection.h"
#include "platform/os/LargeMemory.h"
#include "platform/runtime/Prefetch.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/TextIndex.h"
#include "reports/rows/ClaimSlots.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

namespace OrderSalesRows_detail {
using namespace RowBuilder;

const QString kSource = QStringLiteral("GetStOrderSalesData");

// The self-paying party's 法別No.
constexpr int32_t kSelfPay = 99;

// The columns of one kind's slots (self-pay M, public P) in the record set; the self-pay slots
// have no category column (-1).
struct SlotColumns {
    int ins, date, price;
};

// What the list reads of a claim.
struct SalesClaim {
    QString InsNo;    // 法別No
    QString PayDate;  // 入金日
    QString PayPrice; // 領収金額
};

// One kind's slots being filled for a row: the next free slot and the sum of the slotted amounts.
struct Kind {
    std::array<SlotColumns, ClaimSlotFiller::kSlots> at{};
    int next = 0;
    double sum = 0;
    // The text of an amount the sum equals (that of the last claim added, when it does): a row
    // with one paid claim of a kind, the most common, prints its sum without writing it anew.
    const QString *sumText = nullptr;
    void Clear()
    {
        next = 0;
        sum = 0;
        sumText = nullptr;
    }
    QString SumText() const { return sumText ? *sumText : CStr(sum); }
};

// The slot a claim's 法別No takes: the name of its 法別 row (null: none, the claim takes no slot)
// and whether it is the self-paying party. Most claims name one of a few 法別, one after another:
// a 法別No is looked up only when it differs from the last.
class InsOfClaims {
public:
    explicit InsOfClaims(const ClaimSlotFiller &ins) : m_ins(ins) {}
    const QString *Name(const QString &insNo)
    {
        if (!m_known || insNo != m_insNo) {
            m_insNo = insNo;
            m_name = m_ins.InsName(insNo);
            m_self = m_name && CLng(Val(insNo)) == kSelfPay;
            m_known = true;
        }
        return m_name;
    }
    // Whether the 法別No last named is the self-paying party's.
    bool SelfPay() const { return m_self; }

private:
    const ClaimSlotFiller &m_ins;
    QString m_insNo;
    const QString *m_name = nullptr;
    bool m_self = false;
    bool m_known = false;
};

// The claims the condition selects, read in one query in 見積ID and 請求No order with the three
// columns the list prints, and found by 見積ID.
class SalesClaims {
public:
    SalesClaims(Connection *conn, const QString &where)
    {
        RowReader q = DataAccess::OpenRows(
            conn, QStringLiteral("SELECT [見積ID],[法別No],[入金日],[領収金額] FROM [顧客見積請求] WHERE ") + where +
                      QStringLiteral(" ORDER BY [見積ID],[請求No]"));
        QString last;
        while (q.Next()) {
            const QString id = q.Value(0, last);
            if (m_firsts.empty() || id != last) {
                m_estimates.Add(id);
                m_firsts.push_back(qsizetype(m_claims.size()));
                last = id;
            }
            m_claims.push_back({q.Value(1), q.Value(2), q.Value(3)});
        }
        m_estimates.Build();
    }
    // The claims of an estimate in 請求No order (none when it has none).
    std::span<const SalesClaim> Of(const QString &estId) const
    {
        const qsizetype e = m_estimates.Find(estId);
        if (e < 0)
            return {};
        const qsizetype first = m_firsts[size_t(e)];
        const qsizetype end = size_t(e) + 1 < m_firsts.size() ? m_firsts[size_t(e) + 1] : qsizetype(m_claims.size());
        return {m_claims.data() + first, size_t(end - first)};
    }

private:
    // Megabytes for a whole-database list, in blocks of their own: a large block taken from a heap
    // that holds the many small texts the list before freed is looked for among all of them.
    std::vector<SalesClaim, LargeMemory::Allocator<SalesClaim>> m_claims;
    TextIndex m_estimates;                                              // the estimates read
    std::vector<qsizetype, LargeMemory::Allocator<qsizetype>> m_firsts; // the first claim of each
};

// The columns of the list. The texts are as wide as what fills them: the chart's 受注先 (80),
// 顧客番号 (12), two names of 30 and the space between them, 見積名称 (255), the chart's 主治医
// (50), a 法別 name (40).
RowColumns SalesColumns()
{
    return {
        {u"Order", adVarWChar, 80},       {u"CmpltDate", adDBTimeStamp, 0}, {u"CustNo", adVarWChar, 12},
        {u"CustNm", adVarWChar, 61},      {u"EstNo", adVarWChar, 12},       {u"EstNm", adVarWChar, 255},
        {u"Doctor", adVarWChar, 50},      {u"PIns1", adVarWChar, 40},       {u"PIns2", adVarWChar, 40},
        {u"PIns3", adVarWChar, 40},       {u"PIns4", adVarWChar, 40},       {u"MPayDate1", adDBTimeStamp, 0},
        {u"MPayDate2", adDBTimeStamp, 0}, {u"MPayDate3", adDBTimeStamp, 0}, {u"MPayDate4", adDBTimeStamp, 0},
        {u"PPayDate1", adDBTimeStamp, 0}, {u"PPayDate2", adDBTimeStamp, 0}, {u"PPayDate3", adDBTimeStamp, 0},
        {u"PPayDate4", adDBTimeStamp, 0}, {u"MPayPrice1", adCurrency, 0},   {u"MPayPrice2", adCurrency, 0},
        {u"MPayPrice3", adCurrency, 0},   {u"MPayPrice4", adCurrency, 0},   {u"MPayPrice", adCurrency, 0},
        {u"PPayPrice1", adCurrency, 0},   {u"PPayPrice2", adCurrency, 0},   {u"PPayPrice3", adCurrency, 0},
        {u"PPayPrice4", adCurrency, 0},   {u"PPayPrice", adCurrency, 0},    {u"DiffPrice", adCurrency, 0},
        {u"SumPrice", adCurrency, 0},
    };
}

// The stages the list takes, and the condition of its completion dates (empty: any).
const QString kSalesStages = QStringLiteral("[顧客見積情報].[処理区分] <= 3");
QString SalesDates(const StatisticsRows::StatisticsSearch &Search)
{
    QString dates;
    if (!Search.DateFrom.isEmpty())
        dates += QStringLiteral(" AND [顧客見積情報].[完成実績日] >= #") + RangeDate(Search.DateFrom, kSource) +
                 QStringLiteral("#");
    if (!Search.DateTo.isEmpty())
        dates += QStringLiteral(" AND [顧客見積情報].[完成実績日] <= #") + RangeDate(Search.DateTo, kSource) +
                 QStringLiteral("#");
    return dates;
}

// The listed estimates under the search's conditions, in the list's order.
QString SalesQuery(const StatisticsRows::StatisticsSearch &Search, const QString &dates)
{
    QString where = QStringLiteral(" WHERE ") + kSalesStages + QStringLiteral(" AND NOT [顧客カルテ].[受注先] IS NULL");
    if (!Search.OrderCd.isEmpty())
        where += QStringLiteral(" AND [受注先].[受注先コード] LIKE '") + EscapeSql(Search.OrderCd, true) +
                 QStringLiteral("%'");
    if (!Search.OrderNm.isEmpty())
        where += QStringLiteral(" AND [顧客カルテ].[受注先] LIKE '%") + EscapeSql(Search.OrderNm, true) +
                 QStringLiteral("%'");
    return QStringLiteral("SELECT [顧客見積情報].[見積ID] AS [見積ID], [顧客カルテ].[受注先] AS [受注先], "
                          "[顧客見積情報].[完成実績日] AS [完成実績日], [顧客情報].[顧客番号] AS [顧客番号], "
                          "[顧客情報].[名前1] AS [名前1], [顧客情報].[名前2] AS [名前2], "
                          "[顧客見積情報].[見積番号] AS [見積番号], [顧客見積情報].[見積名称] AS [見積名称], "
                          "[顧客カルテ].[主治医] AS [主治医], [顧客見積情報].[見積総合計] AS [見積金額]") +
           EstimateChartFrom() + where + dates +
           QStringLiteral(" ORDER BY [顧客カルテ].[受注先], [顧客見積情報].[完成実績日], ") +
           DataAccess::NumberTextOrder(QStringLiteral("[顧客情報].[顧客番号]")) + QStringLiteral(", ") +
           DataAccess::NumberTextOrder(QStringLiteral("[顧客見積情報].[見積番号]"));
}

// The query's columns by position, and the record set's in the order of its table.
enum SalesIn { siEstId, siOrder, siCmplt, siCustNo, siName1, siName2, siEstNo, siEstNm, siDoctor, siAmount };
enum SalesOut { soOrder, soCmplt, soCustNo, soCustNm, soEstNo, soEstNm, soDoctor };

// Writes the list's rows, a row at a time, each with its estimate's claims in their slots.
class SalesRowWriter {
public:
    SalesRowWriter(const RowSet &rows, const ClaimSlotFiller &ins) : m_rows(rows), m_insOf(ins)
    {
        for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
            const QString k = QString::number(n + 1);
            m_selfPay.at[n] = {-1, rows.Column(QStringLiteral("MPayDate") + k),
                               rows.Column(QStringLiteral("MPayPrice") + k)};
            m_pub.at[n] = {rows.Column(QStringLiteral("PIns") + k), rows.Column(QStringLiteral("PPayDate") + k),
                           rows.Column(QStringLiteral("PPayPrice") + k)};
        }
        m_outM = rows.Column(QStringLiteral("MPayPrice"));
        m_outP = rows.Column(QStringLiteral("PPayPrice"));
        m_outDiff = rows.Column(QStringLiteral("DiffPrice"));
        m_outSum = rows.Column(QStringLiteral("SumPrice"));
    }
    void Write(const RowReader &q, std::span<const SalesClaim> asks)
    {
        static constexpr std::array<std::pair<int, int>, 6> kCopied{{{siOrder, soOrder},
                                                                     {siCmplt, soCmplt},
                                                                     {siCustNo, soCustNo},
                                                                     {siEstNo, soEstNo},
                                                                     {siEstNm, soEstNm},
                                                                     {siDoctor, soDoctor}}};
        m_rows.AddRow();
        for (const auto &[from, to] : kCopied)
            m_rows.Set(to, q.Value(from));
        m_rows.Set(soCustNm, JoinName(q.Value(siName1), q.Value(siName2)));
        // An estimate stored without a total counts 0.
        QString amount = q.Value(siAmount);
        const double total = CCur(Val(amount));
        WriteSlots(asks);
        m_rows.Set(m_outM, m_selfPay.SumText());
        m_rows.Set(m_outP, m_pub.SumText());
        m_rows.Set(m_outDiff, CStr(CCur(m_pub.sum + m_selfPay.sum - total)));
        m_rows.Set(m_outSum, IsPlainWholeNumber(amount) ? std::move(amount) : CStr(total));
    }

private:
    // A new row holds no values: the dates and amounts of a slot that no claim fills stay so; its
    // category is the empty text.
    void WriteSlots(std::span<const SalesClaim> asks)
    {
        for (const SlotColumns &at : m_pub.at)
            m_rows.Set(at.ins, QString());
        m_selfPay.Clear();
        m_pub.Clear();
        for (const SalesClaim &ask : asks) {
            const QString *name = m_insOf.Name(ask.InsNo);
            if (!name)
                continue;
            const bool self = m_insOf.SelfPay();
            Kind &kind = self ? m_selfPay : m_pub;
            if (kind.next >= ClaimSlotFiller::kSlots)
                continue;
            const SlotColumns &at = kind.at[kind.next++];
            if (!self)
                m_rows.Set(at.ins, *name);
            m_rows.Set(at.date, ask.PayDate);
            const double paid = CCur(Val(ask.PayPrice));
            // Stored digits are the text CStr writes for their amount: shared, not written anew.
            const bool stored = IsPlainWholeNumber(ask.PayPrice);
            if (paid != 0)
                m_rows.Set(at.price, stored ? ask.PayPrice : CStr(paid));
            kind.sum = CCur(kind.sum + paid);
            kind.sumText = stored && kind.sum == paid ? &ask.PayPrice : nullptr;
        }
    }

    const RowSet &m_rows;
    InsOfClaims m_insOf;
    Kind m_selfPay, m_pub;
    int m_outM = -1, m_outP = -1, m_outDiff = -1, m_outSum = -1;
};

} // namespace OrderSalesRows_detail

namespace StatisticsRows {

void BuildOrderSales(Connection *conn, const StatisticsSearch &Search, int32_t &RecordCount, Recordset &rs)
{
    using namespace OrderSalesRows_detail;
    RecordCount = 0;
    const RowSet rows(rs, SalesColumns());
    Trapped(kSource, [&] {
        const QString dates = SalesDates(Search);
        const QString sql = SalesQuery(Search, dates);
        // The rows are read one at a time as they are built, not held twice.
        WriteSqlLog(sql);
        RowReader q = conn->OpenRowReader(sql);

        // The claims of every listed estimate in one reading (in 見積ID and 請求No order): those of
        // the estimates of the stages and dates (a few more than are listed), without the joins.
        const SalesClaims claims(conn, QStringLiteral("[見積ID] IN (SELECT [見積ID] FROM [顧客見積情報] WHERE ") +
                                           kSalesStages + dates + QStringLiteral(")"));
        // The 法別 names once.
        const ClaimSlotFiller ins;
        SalesRowWriter writer(rows, ins);
        while (q.Next()) {
            ++RecordCount;
            // The estimate's claims lie anywhere among the many read: their memory is asked for
            // now and read once the row's other columns are set, instead of waited for at once.
            const std::span<const SalesClaim> asks = claims.Of(q.Value(siEstId));
            Prefetch(asks);
            writer.Write(q, asks);
        }
    });
}

} // namespace StatisticsRows
