// The rows of the work plan (予定表).
//
// Each estimate with a customer and a chart gives a row for each of its three planned steps
// (仮合, 完成, 納品) that the search selects, the rows ordered by the step's date and the estimate's
// 受注先 (or 受注先 first), then 製作担当者, 名前1, 名前2, 見積ID and the step: the order of the three
// SELECTs of one step each, sorted together. The estimates are read once instead, the database
// sorting them by 受注先, 製作担当者, 名前1, 名前2 and 見積ID; each step then takes its place by its
// date (within its 受注先 when the list goes by 受注先 first), the steps of one date keeping the
// estimates' order and their own, which is that same order. So an estimate is read and sorted
// once, not three times, and its texts and the summary of its claims are made once for its rows.
#include "reports/rows/StatisticsRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "estimates/basReceivedExcess.h"
#include "estimates/clsCsEstAskManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Prefetch.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/TextIndex.h"
#include "reports/rows/ClaimSlots.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace WorkPlanRows_detail {
using namespace RowBuilder;

const QString kSource = QStringLiteral("GetStWorkPlanData");

// What an estimate's claims (in 請求No order, added one at a time) give each of its rows: the 法別
// names of the first three whose 法別No names a 法別 row with a name and is not the self-paying
// party's 99, and the sum of every claim's 領収金額, rounded to whole yen after each addition (an
// empty one counts 0).
struct ClaimSummary {
    // Each a name of the filler's table, or the null text while no claim names one.
    std::array<const QString *, 3> Ins{&NoName(), &NoName(), &NoName()};
    int64_t Received = 0;

    // A claim by its 法別No (given: not empty) and 領収金額, each as Val reads its text.
    void Add(bool given, double insNo, double paid, const ClaimSlotFiller &ins)
    {
        if (m_slots < Ins.size() && given) {
            const int32_t no = CLng(insNo);
            const QString *name = ins.InsName(no);
            if (name && !name->isEmpty() && no != 99)
                Ins[m_slots++] = name;
        }
        Received = static_cast<int64_t>(RoundHalfEven(static_cast<double>(Received) + paid));
    }

private:
    static const QString &NoName()
    {
        static const QString none;
        return none;
    }
    size_t m_slots = 0; // the names taken
};

// An amount as a whole number of yen (half to even); a text without a value counts 0.
int64_t WholeYen(const QString &amount) { return static_cast<int64_t>(RoundHalfEven(Val(amount))); }

} // namespace WorkPlanRows_detail

namespace WorkPlanRows_detail {

// The three steps: code, name and planned-date column of [顧客見積情報], in step order.
struct Step {
    const char16_t *Code;
    const char16_t *Name;
    const char16_t *Column;
};
constexpr std::array<Step, 3> kSteps{
    {{u"1", u"仮合", u"仮合予定日"}, {u"2", u"完成", u"完成予定日"}, {u"3", u"納品", u"納品予定日"}}};

// The query of the listed estimates and the condition that selects their claims.
struct PlanQuery {
    QString Sql;
    // Columns from kFirstStepColumn on: 1 where the step's date lies in the range, 0 where not;
    // present only when a date range is given (every step is listed without one).
    bool StepColumns = false;
    QString ClaimsWhere; // empty: every claim
};

// The query's columns by position.
enum In { iEstId, iName1, iName2, iOrder, iProducer, iEstNm, iDoctor, iAmount, iDiscount, iFirstDate };
constexpr int kFirstStepColumn = iFirstDate + int(kSteps.size());

// The estimates with a customer and a chart under the search's conditions, each once with its
// three planned dates, sorted as the plan sorts the rows after the date. With a date range an
// estimate is listed when one of its steps lies in it, each step's own condition selected beside
// it; the three conditions are those each step's own SELECT would apply.
PlanQuery WorkPlanQuery(const StatisticsRows::StatisticsSearch &Search)
{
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
    QString columns = QStringLiteral(
        "SELECT [顧客見積情報].[見積ID] AS [見積ID], [顧客情報].[名前1] AS [名前1], [顧客情報].[名前2] AS [名前2], "
        "[顧客カルテ].[受注先] AS [受注先], [顧客見積情報].[製作担当者] AS [製作担当者], "
        "[顧客見積情報].[見積名称] AS [見積名称], [顧客カルテ].[主治医] AS [主治医], "
        "[顧客見積情報].[見積総合計] AS [見積金額], [顧客見積情報].[値引額] AS [値引額]");
    for (const Step &step : kSteps)
        columns += QStringLiteral(", [顧客見積情報].[") + QString::fromUtf16(step.Column) + QStringLiteral("] AS [") +
                   QString::fromUtf16(step.Column) + QStringLiteral("]");

    PlanQuery q;
    const QString from = Search.DateFrom.isEmpty() ? QString() : RangeDate(Search.DateFrom, kSource);
    const QString to = Search.DateTo.isEmpty() ? QString() : RangeDate(Search.DateTo, kSource);
    if (!from.isEmpty() || !to.isEmpty()) {
        QStringList ranges;
        for (const Step &step : kSteps) {
            const QString date =
                QStringLiteral("[顧客見積情報].[") + QString::fromUtf16(step.Column) + QStringLiteral("]");
            QStringList bounds;
            if (!from.isEmpty())
                bounds << date + QStringLiteral(" >= #") + from + QStringLiteral("#");
            if (!to.isEmpty())
                bounds << date + QStringLiteral(" <= #") + to + QStringLiteral("#");
            const QString range = bounds.join(QStringLiteral(" AND "));
            columns += QStringLiteral(", IIF(") + range + QStringLiteral(", 1, 0) AS [予定") +
                       QString::fromUtf16(step.Code) + QStringLiteral("]");
            ranges << QStringLiteral("(") + range + QStringLiteral(")");
        }
        where << QStringLiteral(" (") + ranges.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        q.StepColumns = true;
    }
    const QString condition =
        where.isEmpty() ? QString() : QStringLiteral(" WHERE") + where.join(QStringLiteral(" AND"));
    q.Sql = columns + EstimateChartFrom() + condition +
            QStringLiteral(" ORDER BY [顧客カルテ].[受注先], [顧客見積情報].[製作担当者], [顧客情報].[名前1], "
                           "[顧客情報].[名前2], [顧客見積情報].[見積ID]");
    // The claims of the listed estimates; without conditions every claim (those of an estimate
    // without a customer or chart are passed over).
    if (!condition.isEmpty())
        q.ClaimsWhere = QStringLiteral("[見積ID] IN (SELECT [顧客見積情報].[見積ID]") + EstimateChartFrom() +
                        condition + QStringLiteral(")");
    return q;
}

// A value as the database sorts it: no value first, then numbers by value, then texts by code
// point. A text column (受注先) holds texts; a date column holds texts and, where a number was
// written into it, that number (its numeric affinity stores a text that reads as a number as the
// number): a value whose text reads whole as a number is such a number.
struct SortKey {
    enum class Kind { Null, Number, Text };
    Kind Type = Kind::Null;
    double Number = 0;
    QString Text;

    static SortKey Of(const RowReader &q, int column, bool numbers)
    {
        return q.IsNull(column) ? SortKey() : Of(q.Value(column), numbers);
    }
    static SortKey Of(QString text, bool numbers)
    {
        SortKey k;
        k.Text = std::move(text);
        bool number = false;
        // A date's text ("yyyy/mm/dd", with or without its time) is no number: its '/' tells.
        if (numbers && !k.Text.isEmpty() && !k.Text.front().isSpace() && !k.Text.back().isSpace() &&
            !k.Text.contains(u'/'))
            k.Number = k.Text.toDouble(&number);
        k.Type = number ? Kind::Number : Kind::Text;
        return k;
    }
    friend int Compare(const SortKey &a, const SortKey &b)
    {
        if (a.Type != b.Type)
            return a.Type < b.Type ? -1 : 1;
        switch (a.Type) {
        case Kind::Null: return 0;
        case Kind::Number: return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
        default: return CompareTextAsStored(a.Text, b.Text);
        }
    }
};

// The dates of the listed steps, each numbered as met, and their ranks in the database's order:
// equal dates share a rank, no date ranks first. A plan's dates are a few thousand days, each
// met many times: every step of one date shares the text it was first met with.
class DateRanks {
public:
    // The number of the date in a column of the reader's row.
    int32_t Add(const RowReader &q, int column)
    {
        if (q.IsNull(column)) {
            if (m_null < 0)
                m_null = Add(SortKey{});
            return m_null;
        }
        // A date as the program stores it is found by its day, without making its text.
        const int32_t day = DayOf(q.StoredText(column));
        if (day >= 0) {
            const auto found = m_days.constFind(day);
            if (found != m_days.constEnd())
                return *found;
            const int32_t n = Add(SortKey::Of(q.Value(column), false));
            m_days.insert(day, n);
            return n;
        }
        QString text = q.Value(column);
        SortKey key = SortKey::Of(std::move(text), true);
        // Dates of one kind and text are one date.
        QHash<QString, int32_t> &known = m_known[size_t(key.Type)];
        const auto found = known.constFind(key.Text);
        if (found != known.constEnd())
            return *found;
        const QString at = key.Text;
        const int32_t n = Add(std::move(key));
        known.insert(at, n);
        return n;
    }
    // The text of a date by its number; the null text for no date.
    const QString &Text(int32_t n) const { return m_keys[size_t(n)].Text; }
    bool IsNull(int32_t n) const { return m_keys[size_t(n)].Type == SortKey::Kind::Null; }
    // The dates met.
    size_t size() const { return m_keys.size(); }
    // The rank of every date by its number.
    std::vector<int32_t> Ranks() const
    {
        std::vector<int32_t> order(m_keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int32_t(i);
        std::sort(order.begin(), order.end(),
                  [this](int32_t a, int32_t b) { return Compare(m_keys[size_t(a)], m_keys[size_t(b)]) < 0; });
        std::vector<int32_t> ranks(m_keys.size());
        int32_t rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && Compare(m_keys[size_t(order[i - 1])], m_keys[size_t(order[i])]) < 0)
                ++rank;
            ranks[size_t(order[i])] = rank;
        }
        return ranks;
    }

private:
    int32_t Add(SortKey key)
    {
        const auto n = int32_t(m_keys.size());
        m_keys.push_back(std::move(key));
        return n;
    }
    // yyyymmdd of a stored text "yyyy/mm/dd" (digits where digits stand), else -1: two such
    // texts are the same text exactly when their days are equal.
    static int32_t DayOf(QByteArrayView text)
    {
        if (text.size() != 10 || text[4] != '/' || text[7] != '/')
            return -1;
        int32_t day = 0;
        for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return -1;
            day = day * 10 + (c - '0');
        }
        return day;
    }

    std::vector<SortKey> m_keys;
    int32_t m_null = -1;
    QHash<int32_t, int32_t> m_days;                 // day -> number
    std::array<QHash<QString, int32_t>, 3> m_known; // by kind, the dates not found by day
};

// The texts of the listed estimates, each value made once: a plan repeats its institutions,
// staff, doctors, estimate names, customers and amounts over many estimates, and estimates of one
// value share one text. Written a row at a time in date order, the rows then take texts the
// processor has at hand instead of each estimate's own, scattered over the memory filled in
// 受注先 order; and a plan of many estimates makes (and its record set later frees) a text for
// each value instead of several for each estimate.
class PlanTexts {
public:
    // The text of a column as the reader gives it (RowReader::Value); texts that are stored
    // alike are one text.
    const QString &Of(const RowReader &q, int column)
    {
        const QByteArrayView bytes = q.StoredText(column);
        if (bytes.isEmpty()) {
            // A number, NULL or an empty text: made as the reader gives it.
            return Keep(q.Value(column));
        }
        return Find(m_texts, std::string_view(bytes.data(), size_t(bytes.size())), [&] { return q.Value(column); });
    }
    // A customer's name: the two columns joined by JoinName.
    const QString &Name(const RowReader &q, int family, int given)
    {
        const auto joined = [&] { return JoinName(q.Value(family), q.Value(given)); };
        // The family name's length first: no two pairs of names give the same key. (Each column's
        // bytes are taken before the reader is asked for the next.)
        const QByteArrayView f = q.StoredText(family);
        const auto length = uint32_t(f.size());
        m_key.assign(reinterpret_cast<const char *>(&length), sizeof length);
        m_key.append(f.data(), size_t(f.size()));
        const QByteArrayView g = q.StoredText(given);
        if (f.isEmpty() || g.isEmpty()) {
            // A name without one of its parts, or not stored as text: made as it is.
            return Keep(joined());
        }
        m_key.append(g.data(), size_t(g.size()));
        return Find(m_names, m_key, joined);
    }
    // A text kept while the plan is made, where it stays.
    const QString &Keep(const QString &text)
    {
        if (text.isNull())
            return m_null;
        return *m_others.insert(text).first;
    }
    // An amount's text as the reader gives a whole number and CStr writes it.
    const QString &Amount(int64_t v)
    {
        const auto [at, added] = m_amounts.try_emplace(v);
        if (added)
            at->second = CStr(v);
        return at->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Texts = std::unordered_map<std::string, QString, Hash, std::equal_to<>>;
    template <class Make>
    static const QString &Find(Texts &texts, std::string_view key, Make &&make)
    {
        if (const auto found = texts.find(key); found != texts.end())
            return found->second;
        return texts.emplace(std::string(key), make()).first->second;
    }

    Texts m_texts;
    Texts m_names;
    std::unordered_map<int64_t, QString> m_amounts;
    std::string m_key;
    // The other texts, each kept once where it stays while the plan is made; the null text apart
    // from the empty one.
    struct QStringHash {
        size_t operator()(const QString &t) const { return qHash(t); }
    };
    std::unordered_set<QString, QStringHash> m_others;
    const QString m_null;
};

// A listed estimate: what its rows print, made once for all of them.
// Its texts are those the plan keeps (PlanTexts), each where it stays while the plan is made.
struct PlannedEstimate {
    const QString *Order = nullptr, *Producer = nullptr, *CustNm = nullptr, *EstNm = nullptr, *Doctor = nullptr;
    std::array<int32_t, kSteps.size()> Dates{}; // the listed steps' dates by number (DateRanks)
    const QString *EstTotal = nullptr, *EstBalance = nullptr, *Utikin = nullptr; // the amounts' texts
    int64_t Total = 0;
    int64_t Discount = 0; // the ledger's 値引額 as what is owed counts it (OwedDiscount)
    ClaimSummary Paid;

    // 残高: what is still owed, as the receivables ledger reads it: the total less the 値引額
    // less what the claims received.
    int64_t Owed() const { return Total - Discount - Paid.Received; }
};

// The listed estimates in blocks that never move: a list of many is neither copied as it grows
// nor its memory written twice.
class PlannedEstimates {
public:
    PlannedEstimate &emplace_back()
    {
        if ((m_size & kMask) == 0)
            m_blocks.push_back(std::make_unique<PlannedEstimate[]>(kMask + 1));
        return (*this)[m_size++];
    }
    PlannedEstimate &operator[](size_t i) { return m_blocks[i >> kShift][i & kMask]; }
    const PlannedEstimate &operator[](size_t i) const { return m_blocks[i >> kShift][i & kMask]; }
    size_t size() const { return m_size; }
    template <class F>
    void ForEach(F &&f)
    {
        for (size_t i = 0; i < m_size; ++i)
            f((*this)[i]);
    }

private:
    static constexpr size_t kShift = 10;
    static constexpr size_t kMask = (size_t(1) << kShift) - 1;
    std::vector<std::unique_ptr<PlannedEstimate[]>> m_blocks;
    size_t m_size = 0;
};

// The listed estimates by 見積ID where every ID is digits of one length, as the program numbers
// them: sorted once, so that the claims, read in 見積ID order, find their estimates by walking on
// through them rather than by a look-up each among hundreds of thousands. An estimate with any
// other ID leaves it unused (the claims are looked up by their text then).
class NumberedIds {
public:
    // Notes the e-th estimate's ID as stored; an ID that is not plain ASCII is noted empty.
    void Add(QByteArrayView id, uint32_t e)
    {
        uint64_t number = 0;
        if (!m_usable || (m_length >= 0 && id.size() != m_length) || !Number(id, number)) {
            m_usable = false;
            m_ids = {};
            return;
        }
        m_length = id.size();
        m_ids.push_back({number, e});
    }
    // After the last Add.
    void Sort()
    {
        if (m_usable)
            std::sort(m_ids.begin(), m_ids.end());
    }
    // The estimate of a claim's 見積ID (the first listed of that ID), -1 when none is listed;
    // nothing where the walk cannot tell (look the ID up by its text).
    std::optional<int64_t> Find(QStringView id)
    {
        uint64_t number = 0;
        if (!m_usable || id.size() != m_length || !Number(id, number))
            return std::nullopt;
        // On from the one found last; an ID before it starts the search again.
        if (m_next > 0 && number <= m_ids[m_next - 1].first)
            m_next = size_t(std::lower_bound(m_ids.begin(), m_ids.end(), std::pair<uint64_t, uint32_t>{number, 0}) -
                            m_ids.begin());
        while (m_next < m_ids.size() && m_ids[m_next].first < number)
            ++m_next;
        if (m_next == m_ids.size() || m_ids[m_next].first != number)
            return -1;
        return m_ids[m_next].second;
    }
    // The estimate a few IDs after the one found last (to be fetched before it is met); -1 past
    // the end.
    int64_t Ahead(size_t n) const { return m_next + n < m_ids.size() ? int64_t(m_ids[m_next + n].second) : -1; }

private:
    static uint32_t Code(char c) { return uchar(c); }
    static uint32_t Code(QChar c) { return c.unicode(); }
    // Up to 18 digits, so that the number never overflows.
    template <class Text>
    static bool Number(const Text &id, uint64_t &number)
    {
        if (id.isEmpty() || id.size() > 18)
            return false;
        number = 0;
        for (const auto c : id) {
            const uint32_t u = Code(c);
            if (u < '0' || u > '9')
                return false;
            number = number * 10 + (u - '0');
        }
        return true;
    }
    bool m_usable = true;
    qsizetype m_length = -1;
    std::vector<std::pair<uint64_t, uint32_t>> m_ids;
    size_t m_next = 0;
};

// One row of the plan: an estimate's step, with what places it.
struct PlanRow {
    int32_t Group; // the estimate's 受注先 among those in order, when the plan goes by 受注先 first
    int32_t Date;  // the step's date: its number, then its rank
    uint32_t Estimate;
    uint32_t Step;
};

// Sorts rows by a key from 0 to keys - 1, rows of equal keys in the order they had (a count of
// each key, then each row put at its place): a pass over the rows instead of a sort.
void SortStably(std::vector<PlanRow> &rows, size_t keys, int32_t PlanRow::*key)
{
    std::vector<uint32_t> at(keys + 1, 0);
    for (const PlanRow &row : rows)
        ++at[size_t(row.*key) + 1];
    for (size_t k = 1; k <= keys; ++k)
        at[k] += at[k - 1];
    std::vector<PlanRow> sorted(rows.size());
    for (const PlanRow &row : rows)
        sorted[at[size_t(row.*key)]++] = row;
    rows.swap(sorted);
}

// What the plan is made of as its steps go: the estimates in their order, their steps' rows, and
// what finds an estimate by its ID and numbers the dates and texts.
struct PlanState {
    PlannedEstimates estimates;
    std::vector<PlanRow> plan;
    TextIndex ids;
    NumberedIds numbered;
    DateRanks dates;
    PlanTexts texts;
    const ClaimSlotFiller ins; // the 法別 names, which the estimates' summaries point at
    int32_t groups = 0;        // the 受注先 met, when the plan goes by 受注先 first
};

// The columns of the plan's record set. The texts are as wide as what fills them: the chart's
// 受注先 (80), two names of 30 and the space between them, a 法別 name (40), 見積名称 (255), the
// chart's 主治医 (50).
RowColumns PlanColumns()
{
    return {
        {u"Order", adVarWChar, 80},       {u"PlanDate", adDBTimeStamp, 0},
        {u"PlanCd", adInteger, 0},        {u"PlanNm", adVarWChar, 4},
        {u"Producer", adVarWChar, 50},    {u"CustNm", adVarWChar, 61},
        {u"Ins1", adVarWChar, 40},        {u"Ins2", adVarWChar, 40},
        {u"Ins3", adVarWChar, 40},        {u"EstNm", adVarWChar, 255},
        {u"Doctor", adVarWChar, 50},      {u"EstTotal", adVarWChar, 20},
        {u"EstBalance", adVarWChar, 20},  {u"Biko", adVarWChar, 50},
        {u"Utikin", adVarWChar, 20},      {u"AllEstBalanceTotal", adVarWChar, 20},
        {u"AllEstTotal", adVarWChar, 20}, {u"AllUtikinTotal", adVarWChar, 20},
    };
}

// Notes an estimate's ID: one of ASCII characters goes to the index as stored, without a text of
// its own.
void NoteId(PlanState &st, const RowReader &q, uint32_t e)
{
    if (const QByteArrayView id = q.StoredText(iEstId);
        !id.isEmpty() && std::all_of(id.begin(), id.end(), [](char c) { return uchar(c) < 0x80; })) {
        st.ids.Add(QLatin1StringView(id));
        st.numbered.Add(id, e);
    } else {
        st.ids.Add(q.Value(iEstId));
        st.numbered.Add(QByteArrayView(), e);
    }
}

// The estimates in their order, each with its texts, and their steps' rows in the same order.
void ReadEstimates(Connection *conn, const PlanQuery &query, bool byOrder, PlanState &st)
{
    RowReader q = DataAccess::OpenRows(conn, query.Sql);
    SortKey order;
    int32_t group = -1;
    while (q.Next()) {
        const auto e = uint32_t(st.estimates.size());
        PlannedEstimate &est = st.estimates.emplace_back();
        NoteId(st, q, e);
        est.Order = &st.texts.Of(q, iOrder);
        if (byOrder) {
            SortKey next = q.IsNull(iOrder) ? SortKey() : SortKey::Of(*est.Order, false);
            if (group < 0 || Compare(order, next) != 0) {
                ++group;
                st.groups = group + 1;
                order = std::move(next);
            }
            est.Order = &st.texts.Keep(order.Text);
        }
        est.Producer = &st.texts.Of(q, iProducer);
        est.CustNm = &st.texts.Name(q, iName1, iName2);
        est.EstNm = &st.texts.Of(q, iEstNm);
        est.Doctor = &st.texts.Of(q, iDoctor);
        if (const std::optional<int64_t> amount = q.StoredInteger(iAmount))
            est.EstTotal = &st.texts.Amount(*amount);
        else
            est.EstTotal = &st.texts.Of(q, iAmount);
        const std::optional<int64_t> discount = q.StoredInteger(iDiscount);
        est.Discount = int64_t(OwedDiscount(discount ? double(*discount) : std::round(Val(q.Value(iDiscount)))));
        for (uint32_t s = 0; s < kSteps.size(); ++s) {
            if (query.StepColumns && q.Value(kFirstStepColumn + int(s)) != QLatin1String("1"))
                continue;
            est.Dates[s] = st.dates.Add(q, iFirstDate + int(s));
            st.plan.push_back({byOrder ? group : 0, est.Dates[s], e, s});
        }
    }
    st.ids.Build();
    st.numbered.Sort();
}

// Each listed estimate's claims summarised as they are read (in 見積ID and 請求No order).
void SummariseClaims(const PlanQuery &query, PlanState &st)
{
    clsCsEstAskManager::PaymentReader claims =
        Shared<clsCsEstAskManager>().ReadPaymentList(query.ClaimsWhere, QStringLiteral("[見積ID],[請求No]"));
    clsCsEstAsk claim;
    QString last;
    qsizetype at = -1;
    bool any = false;
    while (claims.NextEstId(claim)) {
        if (!any || claim.EstId != last) {
            last = claim.EstId;
            const std::optional<int64_t> walked = st.numbered.Find(last);
            at = walked ? *walked : st.ids.Find(last);
            any = true;
            // The summary of an estimate a few ahead in 見積ID order, fetched before its claims
            // come.
            if (const int64_t ahead = st.numbered.Ahead(8); ahead >= 0)
                PrefetchBytesForWriting(&st.estimates[size_t(ahead)].Paid, sizeof(ClaimSummary));
        }
        if (at < 0)
            continue;
        // A whole number is taken as it is stored, any other value by its text.
        const std::optional<int64_t> insNo = claims.Integer(&clsCsEstAsk::InsNo);
        const std::optional<int64_t> paid = claims.Integer(&clsCsEstAsk::PayPrice);
        if (!insNo)
            claims.Read(claim, &clsCsEstAsk::InsNo);
        if (!paid)
            claims.Read(claim, &clsCsEstAsk::PayPrice);
        st.estimates[size_t(at)].Paid.Add(insNo || !claim.InsNo.isEmpty(), insNo ? double(*insNo) : Val(claim.InsNo),
                                          paid ? double(*paid) : Val(claim.PayPrice), st.ins);
    }
}

// The amounts of each estimate, the same on each of its rows, each amount's text made once.
void WorkOutAmounts(PlanState &st)
{
    st.estimates.ForEach([&](PlannedEstimate &est) {
        // An estimate stored without a total counts 0.
        est.Total = WholeYen(*est.EstTotal);
        if (est.EstTotal->isEmpty())
            est.EstTotal = &st.texts.Amount(0);
        est.EstBalance = &st.texts.Amount(est.Owed());
        est.Utikin = &st.texts.Amount(est.Paid.Received);
    });
}

// The steps by date (within their 受注先), each date keeping the estimates' order: sorted by rank,
// then by 受注先, each pass keeping the order of equal keys.
void SortSteps(bool byOrder, PlanState &st)
{
    const std::vector<int32_t> ranks = st.dates.Ranks();
    for (PlanRow &row : st.plan)
        row.Date = ranks[size_t(row.Date)];
    SortStably(st.plan, st.dates.size(), &PlanRow::Date);
    if (byOrder)
        SortStably(st.plan, size_t(st.groups), &PlanRow::Group);
}

// A running sum of whole yen and its text, made anew only when an addition changes it (the rows
// after an estimate's first, and those of estimates without payments, leave a sum as it was).
class RunningTotal {
public:
    const QString &Add(int64_t v)
    {
        if (v != 0 || m_text.isNull()) {
            m_sum += v;
            m_text = CStr(m_sum);
        }
        return m_text;
    }

private:
    int64_t m_sum = 0;
    QString m_text;
};

// The plan's running totals: each estimate's amounts added once, on the first of its rows, so
// that the totals are the sums over the estimates listed however many of their steps are.
class PlanTotals {
public:
    explicit PlanTotals(size_t estimates) : m_counted(estimates, false) {}
    void Add(uint32_t e, const PlannedEstimate &est)
    {
        const bool first = !m_counted[e];
        m_counted[e] = true;
        Total = &m_total.Add(first ? est.Total : 0);
        Received = &m_received.Add(first ? est.Paid.Received : 0);
        Balance = &m_balance.Add(first ? est.Owed() : 0);
    }
    const QString *Total = nullptr, *Received = nullptr, *Balance = nullptr;

private:
    std::vector<bool> m_counted;
    RunningTotal m_total, m_received, m_balance;
};

// The rows in the plan's order, each an estimate's step with its amounts and the running totals.
void WriteRows(bool amounts, PlanState &st, Recordset &rs, int32_t &RecordCount)
{
    // The step's code and name: texts that are the program's own, shared by every row.
    std::array<QString, kSteps.size()> codes, names;
    for (size_t s = 0; s < kSteps.size(); ++s) {
        codes[s] = QString::fromRawData(reinterpret_cast<const QChar *>(kSteps[s].Code),
                                        qsizetype(std::char_traits<char16_t>::length(kSteps[s].Code)));
        names[s] = QString::fromRawData(reinterpret_cast<const QChar *>(kSteps[s].Name),
                                        qsizetype(std::char_traits<char16_t>::length(kSteps[s].Name)));
    }
    rs.Reserve(int(st.plan.size()));
    PlanTotals totals(st.estimates.size());
    const QString none; // an amount left out (PricePrt other than 0): empty, not without a value
    // The estimates lie anywhere in memory: those of the rows a little ahead are asked for before
    // they are read.
    constexpr size_t kAhead = 16;
    const auto textsOf = [](const PlannedEstimate &e) {
        for (const QString *t : {e.Order, e.Producer, e.CustNm, e.EstNm, e.Doctor})
            __builtin_prefetch(t->constData());
    };
    for (size_t r = 0; r < st.plan.size(); ++r) {
        if (r + kAhead < st.plan.size())
            PrefetchBytes(&st.estimates[st.plan[r + kAhead].Estimate], sizeof(PlannedEstimate));
        if (r + kAhead / 2 < st.plan.size())
            textsOf(st.estimates[st.plan[r + kAhead / 2].Estimate]);
        const PlanRow &row = st.plan[r];
        const PlannedEstimate &est = st.estimates[row.Estimate];
        const int32_t date = est.Dates[row.Step];
        if (amounts)
            totals.Add(row.Estimate, est);
        // The cells in the columns' order; no pointer where a cell holds no value.
        const std::array<const QString *, 18> cells{
            est.Order,
            st.dates.IsNull(date) ? nullptr : &st.dates.Text(date),
            &codes[row.Step],
            &names[row.Step],
            est.Producer,
            est.CustNm,
            est.Paid.Ins[0],
            est.Paid.Ins[1],
            est.Paid.Ins[2],
            est.EstNm,
            est.Doctor,
            amounts ? est.EstTotal : &none,
            amounts ? est.EstBalance : &none,
            nullptr, // Biko
            amounts ? est.Utikin : &none,
            amounts ? totals.Balance : nullptr,
            amounts ? totals.Total : nullptr,
            amounts ? totals.Received : nullptr,
        };
        ++RecordCount;
        rs.AddRow(cells);
    }
}

} // namespace WorkPlanRows_detail

namespace StatisticsRows {

void BuildWorkPlan(Connection *conn, const WorkPlanChoice &Choice, const StatisticsSearch &Search, int32_t &RecordCount,
                   Recordset &rs)
{
    using namespace WorkPlanRows_detail;
    RecordCount = 0;
    const RowSet rows(rs, PlanColumns());
    Trapped(kSource, [&] {
        const PlanQuery query = WorkPlanQuery(Search);
        const bool byOrder = Choice.PrtType == 0;
        PlanState st;
        ReadEstimates(conn, query, byOrder, st);
        SummariseClaims(query, st);
        // What found an estimate by its ID is of no more use: its memory goes before the rows are
        // written.
        st.ids = TextIndex();
        st.numbered = NumberedIds();
        if (Choice.PricePrt == 0)
            WorkOutAmounts(st);
        SortSteps(byOrder, st);
        WriteRows(Choice.PricePrt == 0, st, rs, RecordCount);
    });
}

} // namespace StatisticsRows
