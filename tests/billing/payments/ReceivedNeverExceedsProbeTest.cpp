// A probe of "received never exceeds the total": sequences of what a clerk does on the screens
// that record money (here the bulk payment list: pay dates typed, cleared and copied from the
// bulk date, 未払 ticked, 反映 pressed, the list closed and searched again), each step run on the
// real widgets with every message box answered through the test hooks. After each step:
// - no estimate holds more received than its 見積総合計 unless the clerk confirmed it (or it
//   came so);
// - 反映 that stored stored exactly what the rows say: a paid row fully received (nothing taken
//   from what a payer held), a cleared payment's claims back as they were before it, other
//   estimates untouched; 反映 that did not store (refused, declined) changed nothing;
// - the claim rows, the receivables ledger, the unpaid and paid lists and the sales per
//   ordering institution agree.
// Sequences are tables of steps; a step's kind names the handler that runs it (kStepKinds):
// a new kind of step (another screen's save) is one more row there and one more handler.
#include "PayListFixture.h"

#include "core/ModalHost.h"
#include "core/basCommon.h"
#include "support/app/ListClaims.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <random>

namespace {

class ReceivedNeverExceedsProbeTest;

enum class StepKind {
    TypeDate,        // a pay date typed into the row's cell
    ClearDate,       // the row's pay date emptied
    MarkUncollected, // 未払 ticked (message 904 answered Yes)
    TickUpdate,      // 更新 flipped (takes the bulk date when the row has none)
    BulkDate,        // the bulk pay date set
    Apply,           // 反映 pressed (a claims-over-the-total question answered as the step says)
    Reopen,          // the list closed without saving and the unpaid search run again
};

// One step: the estimate's row it works on (0: none or any), a text (a date) and, for 反映, the
// answer to a claims-over-the-total question (0: the seeded coin decides).
struct Step {
    StepKind kind;
    int est = 0;
    const char *text = "";
    int answer = 0;
};

// What the database holds of one estimate.
struct EstState {
    QString no, stage, paidOn;
    double total = 0;
    QStringList claims; // 請求No|入金日|領収金額
    bool operator==(const EstState &) const = default;
};
using World = QMap<int, EstState>;

double Received(const EstState &s)
{
    double sum = 0;
    for (const QString &c : s.claims)
        sum += c.section('|', 2).toDouble();
    return sum;
}

struct StepKindRow {
    StepKind kind;
    const char *name;
    int weight; // how often a generated sequence draws it
    void (ReceivedNeverExceedsProbeTest::*run)(const Step &);
};

class ReceivedNeverExceedsProbeTest : public PayListFixture {
public:
    void TypeDate(const Step &s);
    void ClearDate(const Step &s);
    void MarkUncollected(const Step &s);
    void TickUpdate(const Step &s);
    void BulkDate(const Step &s);
    void Apply(const Step &s);
    void Reopen(const Step &s);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the steps from a fresh list over the world as the set-up left it, checking after each.
    void RunSequence(const QList<Step> &steps);
    // Puts the estimates' stages, payment dates and claims' payments back as the set-up left them.
    void ResetWorld();
    // A sequence of n steps drawn with the seed.
    QList<Step> Generate(unsigned seed, int n);

    static const StepKindRow &KindRow(StepKind kind);
    World ReadWorld() const;
    // The checks that hold after every step.
    void CheckWorld(const QString &where);
    int Row(int est) const { return m_list ? RowOf(m_list->flxEstList, est) : 0; }
    int Answer905(const MsgBoxRequest &r);

    std::unique_ptr<frmCsPayList> m_list;
    QString m_status = QStringLiteral("9");
    std::mt19937 m_rng{1};
    int m_answer = 0;      // the answer of the 反映 running
    QSet<int> m_mayExceed; // estimates whose claims may hold more than the total
    // The claims before a payment the open list stored (that a cleared row gets back). A step
    // that changes an estimate's claims elsewhere (another screen's save) removes its entry: the
    // list then refuses to take that payment back.
    QMap<int, QStringList> m_beforePaid;
    QStringList m_refusals; // message 901 texts of the 反映 running
    bool m_saved = false;   // message 902 of the 反映 running
    World m_checked;        // the world as last checked
    World m_start;          // the world as the set-up left it
    // What the 反映 steps came to, so that a probe that reaches nothing shows.
    struct Outcomes {
        int paid = 0, takenBack = 0, refused = 0, declined = 0, confirmed = 0;
    } m_outcomes;
    MsgBoxHook m_prevHook;
};

const StepKindRow kStepKinds[] = {
    {StepKind::TypeDate, "type date", 30, &ReceivedNeverExceedsProbeTest::TypeDate},
    {StepKind::ClearDate, "clear date", 14, &ReceivedNeverExceedsProbeTest::ClearDate},
    {StepKind::MarkUncollected, "未払", 14, &ReceivedNeverExceedsProbeTest::MarkUncollected},
    {StepKind::TickUpdate, "更新", 10, &ReceivedNeverExceedsProbeTest::TickUpdate},
    {StepKind::BulkDate, "bulk date", 4, &ReceivedNeverExceedsProbeTest::BulkDate},
    {StepKind::Apply, "反映", 22, &ReceivedNeverExceedsProbeTest::Apply},
    {StepKind::Reopen, "search again", 4, &ReceivedNeverExceedsProbeTest::Reopen},
};

const char *const kDates[] = {"2026/04/10", "2026/04/12", "20260415", "2026/4/1", "2026/13/01"};

const StepKindRow &ReceivedNeverExceedsProbeTest::KindRow(StepKind kind)
{
    for (const StepKindRow &k : kStepKinds)
        if (k.kind == kind)
            return k;
    ADD_FAILURE() << "step kind without a row";
    return kStepKinds[0];
}

void ReceivedNeverExceedsProbeTest::SetUp()
{
    PayListFixture::SetUp();
    // Came so: 5 (143,000) with a self-pay receipt of 150,000; 8 with a 内金 of 10,000 on claim 1.
    SetListClaims(Conn(), 5,
                  {{11, "横浜市中区役所 福祉保健課", "128700", "", ""}, {99, "山田　太郎", "14300", "", "150000"}});
    Conn()->Execute("UPDATE [顧客見積請求] SET [領収金額] = 10000 WHERE [見積ID] = '0000000008'");
    m_mayExceed = {5};
    m_start = ReadWorld();
    m_prevHook = SetMsgBoxHook([this](const MsgBoxRequest &r) {
        switch (r.MsgCode) {
        case 902: m_saved = true; return vbOK;
        case 901: m_refusals << r.Prompt; return vbOK;
        case 904: return vbYes;
        case 905: return Answer905(r);
        case 201: return vbNo;
        default: ADD_FAILURE() << "unexpected message: " << r.Prompt.toStdString(); return r.DefaultAnswer();
        }
    });
}

void ReceivedNeverExceedsProbeTest::TearDown()
{
    m_list.reset();
    SetMsgBoxHook(m_prevHook);
    PayListFixture::TearDown();
}

int ReceivedNeverExceedsProbeTest::Answer905(const MsgBoxRequest &r)
{
    EXPECT_EQ(r.DefaultAnswer(), vbNo);
    const int answer = m_answer ? m_answer : (m_rng() % 2 ? vbYes : vbNo);
    ++(answer == vbYes ? m_outcomes.confirmed : m_outcomes.declined);
    if (answer != vbYes)
        return answer;
    // The estimate the clerk confirmed, by the 見積番号 the question names.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("見積番号：【(\\d+)】")).match(r.Prompt);
    EXPECT_TRUE(m.hasMatch()) << r.Prompt.toStdString();
    for (auto it = m_checked.cbegin(); it != m_checked.cend(); ++it)
        if (it->no == m.captured(1))
            m_mayExceed.insert(it.key());
    return answer;
}

World ReceivedNeverExceedsProbeTest::ReadWorld() const
{
    World w;
    for (Recordset rs = Conn()->OpenRecordset("SELECT [見積ID],[見積番号],[処理区分],[入金完了日],[見積総合計] "
                                              "FROM [顧客見積情報]");
         !rs.Eof(); rs.MoveNext())
        w[rs.Value(0).toInt()] = {rs.Value(1), rs.Value(2), rs.Value(3).left(10), rs.Value(4).toDouble(), {}};
    for (Recordset rs = Conn()->OpenRecordset("SELECT [見積ID],[請求No],[入金日],[領収金額] FROM [顧客見積請求] "
                                              "ORDER BY [見積ID],[請求No]");
         !rs.Eof(); rs.MoveNext())
        w[rs.Value(0).toInt()].claims << rs.Value(1) + '|' + rs.Value(2).left(10) + '|' + rs.Value(3);
    return w;
}

void ReceivedNeverExceedsProbeTest::CheckWorld(const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    const World w = ReadWorld();
    if (w == m_checked)
        return;
    for (auto it = w.cbegin(); it != w.cend(); ++it) {
        if (!m_mayExceed.contains(it.key())) {
            EXPECT_LE(Received(*it), it->total) << "estimate " << it.key() << " holds more than its total";
        }
    }
    EXPECT_EQ(ListsDisagree(w.keys()), "");
    m_checked = w;
}

// ---- the step kinds ----

void ReceivedNeverExceedsProbeTest::TypeDate(const Step &s)
{
    if (const int row = Row(s.est))
        TypeInCell(m_list->flxEstList, row, P::ColPayDate, QString::fromUtf8(s.text));
}

void ReceivedNeverExceedsProbeTest::ClearDate(const Step &s)
{
    if (const int row = Row(s.est))
        TypeInCell(m_list->flxEstList, row, P::ColPayDate, QString());
}

void ReceivedNeverExceedsProbeTest::MarkUncollected(const Step &s)
{
    if (const int row = Row(s.est))
        Flip(m_list->flxEstList, row, P::ColUnpaid);
}

void ReceivedNeverExceedsProbeTest::TickUpdate(const Step &s)
{
    if (const int row = Row(s.est))
        Flip(m_list->flxEstList, row, P::ColUpdate);
}

void ReceivedNeverExceedsProbeTest::BulkDate(const Step &s)
{
    m_list->imBulkPayDate->SetValue(QString::fromUtf8(s.text));
}

void ReceivedNeverExceedsProbeTest::Apply(const Step &s)
{
    FlexGrid *g = m_list->flxEstList;
    struct Ticked {
        int est;
        QString date;
        bool uncollected;
    };
    QList<Ticked> ticked;
    for (int row = 1; row < g->Rows(); ++row)
        if (g->Checked(row, P::ColUpdate))
            ticked.append({g->TextMatrix(row, P::ColEstId).toInt(), NormalizeDateStr(g->TextMatrix(row, P::ColPayDate)),
                           g->Checked(row, P::ColUnpaid)});
    const World before = ReadWorld();
    m_saved = false;
    m_refusals.clear();
    m_answer = s.answer;
    m_list->cmdExec->click();
    m_answer = 0;
    const World after = ReadWorld();
    for (const QString &text : m_refusals)
        EXPECT_TRUE(text.contains(QStringLiteral("顧客見積作成で"))) << "not a refusal: " << text.toStdString();
    m_outcomes.refused += m_refusals.isEmpty() ? 0 : 1;
    if (!m_saved) {
        EXPECT_EQ(after, before) << "反映 that stored nothing changed the database";
        return;
    }
    EXPECT_TRUE(m_refusals.isEmpty());
    QSet<int> stored;
    for (const Ticked &t : ticked) {
        SCOPED_TRACE(t.est);
        stored.insert(t.est);
        const EstState &was = before[t.est], &now = after[t.est];
        // What the claims held before any payment this list stored.
        const QStringList base = m_beforePaid.value(t.est, was.claims);
        if (t.date.isEmpty()) {
            EXPECT_EQ(now.claims, base) << "a cleared payment gives back what the claims held";
            m_outcomes.takenBack += m_beforePaid.contains(t.est) ? 1 : 0;
            EXPECT_EQ(now.paidOn, "");
            EXPECT_EQ(now.stage, t.uncollected ? "99" : was.stage);
            m_beforePaid.remove(t.est);
            continue;
        }
        const QString day = QDate::fromString(t.date, "yyyy/M/d").toString("yyyy/MM/dd");
        EXPECT_EQ(now.stage, "1");
        EXPECT_EQ(now.paidOn, day);
        double held = 0;
        ASSERT_EQ(now.claims.size(), base.size());
        for (qsizetype i = 0; i < base.size(); ++i) {
            held += base[i].section('|', 2).toDouble();
            EXPECT_GE(now.claims[i].section('|', 2).toDouble(), base[i].section('|', 2).toDouble())
                << "a payer's money was taken";
            const QString baseDate = base[i].section('|', 1, 1);
            EXPECT_EQ(now.claims[i].section('|', 1, 1), baseDate.isEmpty() ? day : baseDate);
        }
        EXPECT_EQ(Received(now), std::max(held, now.total));
        m_beforePaid.insert(t.est, base);
        ++m_outcomes.paid;
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!stored.contains(it.key())) {
            EXPECT_EQ(after[it.key()], *it) << "estimate " << it.key() << " was not ticked";
        }
    }
}

void ReceivedNeverExceedsProbeTest::Reopen(const Step &s)
{
    if (m_list)
        m_list->close();
    m_list.reset();
    m_beforePaid.clear();
    if (*s.text)
        m_status = QString::fromUtf8(s.text);
    m_list = Open(m_status);
}

// ---- the driver ----

void ReceivedNeverExceedsProbeTest::ResetWorld()
{
    for (auto it = m_start.cbegin(); it != m_start.cend(); ++it) {
        const QString id = QString("'%1'").arg(it.key(), 10, 10, QChar('0'));
        const auto value = [](const QString &v, bool date) {
            return v.isEmpty() ? QStringLiteral("NULL") : date ? "#" + v + "#" : v;
        };
        Conn()->Execute(QString("UPDATE [顧客見積情報] SET [処理区分] = %1, [入金完了日] = %2 WHERE [見積ID] = %3")
                            .arg(it->stage, value(it->paidOn, true), id));
        for (const QString &c : it->claims)
            Conn()->Execute(
                QString("UPDATE [顧客見積請求] SET [入金日] = %1, [領収金額] = %2 WHERE [見積ID] = %3 "
                        "AND [請求No] = %4")
                    .arg(value(c.section('|', 1, 1), true), value(c.section('|', 2), false), id, c.section('|', 0, 0)));
    }
    EXPECT_EQ(ReadWorld(), m_start);
}

void ReceivedNeverExceedsProbeTest::RunSequence(const QList<Step> &steps)
{
    m_list.reset();
    ResetWorld();
    Reopen({StepKind::Reopen, 0, "9"});
    m_checked = World();
    CheckWorld(QStringLiteral("start"));
    int n = 0;
    for (const Step &s : steps) {
        const StepKindRow &kind = KindRow(s.kind);
        const QString where = QStringLiteral("step %1: %2 %3 %4").arg(++n).arg(kind.name).arg(s.est).arg(s.text);
        SCOPED_TRACE(where.toStdString());
        (this->*kind.run)(s);
        CheckWorld(where);
        if (HasFatalFailure())
            return;
    }
}

QList<Step> ReceivedNeverExceedsProbeTest::Generate(unsigned seed, int n)
{
    m_rng.seed(seed);
    int totalWeight = 0;
    for (const StepKindRow &k : kStepKinds)
        totalWeight += k.weight;
    // The estimates a list can show (every stage but 入金済): those with claims, and a few of
    // those without. A clerk corrects what was just done: a step mostly stays on the last row.
    const int withClaims[] = {5, 6, 7, 8, 9, 22, 23, 24, 25};
    const int withoutClaims[] = {10, 11, 12, 16, 20, 21};
    int est = withClaims[0];
    QList<Step> steps;
    for (int i = 0; i < n; ++i) {
        int draw = int(m_rng() % unsigned(totalWeight));
        const StepKindRow *k = kStepKinds;
        while (draw >= k->weight)
            draw -= (k++)->weight;
        if (m_rng() % 10 >= 6)
            est = m_rng() % 8 ? withClaims[m_rng() % std::size(withClaims)]
                              : withoutClaims[m_rng() % std::size(withoutClaims)];
        Step s{k->kind, est, kDates[m_rng() % std::size(kDates)]};
        if (s.kind == StepKind::Reopen)
            s.text = m_rng() % 4 ? "9" : "99";
        steps << s;
        // Now and then the mistake the clerk corrects at once: paid, then cleared to 未回収.
        if (s.kind == StepKind::TypeDate && m_rng() % 4 == 0)
            steps << Step{StepKind::Apply} << Step{StepKind::ClearDate, est} << Step{StepKind::MarkUncollected, est}
                  << Step{StepKind::Apply};
    }
    return steps;
}

// The corrections the clerk makes by hand: a payment stored and cleared again, re-dated, stored
// on claims that hold more than the total (declined, then confirmed), a paid row without claims
// beside a good one.
TEST_F(ReceivedNeverExceedsProbeTest, ClerksCorrections)
{
    using K = StepKind;
    RunSequence({
        {K::TypeDate, 8, "2026/04/10"},
        {K::Apply},
        {K::ClearDate, 8},
        {K::MarkUncollected, 8},
        {K::Apply},
        {K::TypeDate, 8, "2026/04/12"},
        {K::Apply},
        {K::TypeDate, 8, "20260415"},
        {K::Apply},
        {K::TypeDate, 5, "2026/04/10"},
        {K::Apply, 0, "", vbNo},
        {K::Apply, 0, "", vbYes},
        {K::ClearDate, 5},
        {K::MarkUncollected, 5},
        {K::Apply},
        {K::TypeDate, 10, "2026/04/10"},
        {K::TypeDate, 7, "2026/04/10"},
        {K::Apply},
        {K::ClearDate, 10},
        {K::Apply},
        {K::ClearDate, 7},
        {K::MarkUncollected, 7},
        {K::Apply},
        {K::Reopen, 0, "99"},
        {K::BulkDate, 0, "2026/04/20"},
        {K::TickUpdate, 7},
        {K::TickUpdate, 8},
        {K::Apply},
    });
    // What the sequence leaves: 8 paid again, its 内金 inside the payment (and not in the list of
    // 未回収); 7 paid from the bulk date, each payer its own share; 5 cleared back to its
    // self-pay receipt.
    EXPECT_EQ(Claims(8), QStringList{"2026/04/15/45800"});
    EXPECT_EQ(Claims(7), (QStringList{"2026/04/20/189450", "2026/04/20/21050"}));
    EXPECT_EQ(Claims(5), (QStringList{"/", "/150000"}));
    EXPECT_EQ(EstValue(5, "処理区分"), "99");
}

// Seeded sequences of every step kind over the whole list world.
TEST_F(ReceivedNeverExceedsProbeTest, SeededSequences)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RunSequence(Generate(seed, 40));
        if (HasFatalFailure())
            return;
    }
    const Outcomes &o = m_outcomes;
    EXPECT_TRUE(o.paid && o.takenBack && o.refused && o.declined && o.confirmed)
        << "paid " << o.paid << ", taken back " << o.takenBack << ", refused " << o.refused << ", declined "
        << o.declined << ", confirmed " << o.confirmed;
}

} // namespace
