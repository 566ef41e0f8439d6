// A probe of "received never exceeds the total": sequences of what a clerk does on the screens
// that record money (the bulk payment list: pay dates typed, cleared and copied from the bulk
// date, impossible dates refused at their cells, 未払 ticked, 反映 pressed, the list closed and
// searched again; and, with the list still
// open, the estimate editor: the estimate re-opened, a discount or a claim's payment changed, 内金額
// typed, a billing row removed, saved by 反映 or on closing; a line's price typed, saved, the
// estimate re-opened and the line's 数量 changed; a billing row given another 請求先 of its 法別
// (the self-paying party's typed name corrected), also with a row emptied above or below it; the
// self-paying row emptied while another row takes 自己負担 for another name; a row with a party
// code given 自己負担 with the code left as it is, for the self-paying party or another person; a
// row emptied or given another 法別, the grid left, and filled again with another person; walks
// of billing-row edits with the grid left between every two, in each shape of a clerk's
// corrections (a name corrected, its row emptied and a name typed back, a party code typed over a
// self-paying party, a coded party's name typed over, a payment typed), 909 answered as drawn; the
// receivables ledger: a 値引額 entered, also one below 0), each step run on the real widgets with
// every message box answered through the test hooks (a question no step expects, the master
// question of a billing party among them but where a walk or a party a walk renamed meets it,
// fails the step). After each step:
// - no estimate holds more received than its 見積総合計 unless the clerk confirmed it (or it
//   came so);
// - 反映 that stored stored exactly what the rows say: a paid row fully received, less the
//   ledger's 値引額 (nothing taken from what a payer held), a cleared payment's claims back as they were before it, other
//   estimates untouched; 反映 that did not store (refused, declined) changed nothing;
// - the editor's save stored what was typed, asked before making or raising an excess of
//   received over the total (naming it) and before dropping a claim that holds money or a 入金日
//   (its payer is the pair 法別 and 請求先: another 請求先 is another payer; a claim is the row it
//   was read with, wherever the rows around it were emptied), naming the amount, the date and
//   the party now billing its 法別, and a save declined there stored nothing;
// - the claim rows, the receivables ledger, the unpaid and paid lists and the sales per
//   ordering institution agree.
// Sequences are tables of steps; a step's kind names the handler that runs it (kStepKinds):
// a new kind of step (another screen's save) is one more row there and one more handler.
#include "PayListFixture.h"

#include "billing/clsPayListStore.h"
#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basCommon.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/frmCsEstimate.h"
#include "masters/clsClaim.h"
#include "masters/clsClaimManager.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/runtime/Runtime.h"
#include "support/app/EstimateFixture.h"
#include "support/app/ListClaims.h"
#include "support/app/PriceFixture.h"
#include "ui/basScreenKit.h"

#include <QComboBox>
#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <random>

namespace {

class ReceivedNeverExceedsProbeTest;

enum class StepKind {
    TypeDate,         // a pay date typed into the row's cell
    ImpossibleDate,   // a date that cannot be typed into the row's cell: refused, the row as it was
    ClearDate,        // the row's pay date emptied
    MarkUncollected,  // 未払 ticked (message 904 answered Yes)
    TickUpdate,       // 更新 flipped (takes the bulk date when the row has none)
    BulkDate,         // the bulk pay date set
    Apply,            // 反映 pressed (a claims-over-the-total question answered as the step says)
    Reopen,           // the list closed without saving and the unpaid search run again
    EditorSave,       // the estimate opened in the estimate editor, changed (kChanges) and saved by 反映
    EditorClose,      // the same, saved through the question on closing
    LedgerDiscount,   // the estimate's 値引額 typed into the receivables ledger and stored by 反映
    RemoveClaim,      // a billing row's 法別 emptied in the editor and saved by 反映 (the question
                      // about the money it held answered as the step says)
    HandPrice,        // in the editor, 基本価格 of item 1 typed 12,345 at 数量 1 and saved by 反映; the
                      // screen closed, the estimate re-opened, the line's 数量 typed and saved again
    FirstClaim,       // the first billing row emptied (空), given another 法別 (替), or emptied while an
                      // empty row gets a payer (移), saved by 反映: every other payer keeps its money
    OverDiscount,     // a ledger 値引額 larger than what is open (by 20,015) stored by 反映
    PartyChange,      // in the editor, a billing row given another 請求先 of its 法別 (the self-paying
                      // party's typed name corrected instead), saved by 反映: the money its payer
                      // held goes only when the clerk says so, never to the new 請求先
    NegativeDiscount, // a ledger 値引額 below 0 stored by 反映: it counts 0 in what is owed
    SelfPayMoved,     // in the editor, a free row given 自己負担 for another name and the self-paying
                      // row emptied, saved by 反映: its money goes only when the clerk says so, the
                      // question naming both parties, never to the new one
    SelfPayCodeLeft,  // in the editor, a row with a party code given 自己負担, the code cell left as
                      // it is, and the self-paying party's name typed while its row is emptied (同)
                      // or another person's (別): the row drops the code, no master question comes,
                      // the self-paying party keeps its money, the row's former payer goes only when
                      // the clerk says so
    RefilledRow,      // in the editor, a billing row emptied (空) or given another 法別 (替), the grid
                      // left, and the row filled with 自己負担 for another person, saved by 反映: the
                      // new person is a new payer, the row's money goes only when the clerk says so
    RowWalk,          // in the editor, a walk of billing-row edits with the grid left between every
                      // two (a self-paying name corrected, a row emptied, a row filled with 自己負担
                      // and a name, F0001 typed over a self-paying party, a coded party's name typed
                      // over, a payment typed, a row given another party's code, two rows' codes
                      // swapped), as a shape of the clerk's (kRowWalks) or drawn at
                      // random, saved by 反映 with 909 and every question answered as drawn: no
                      // money or 入金日, stored or typed, goes, moves or is given but as a question
                      // named it, and what is stored unasked is what the claim rows showed
};

// One step: the estimate's row it works on (0: none or any), a text (a date, or an editor step's
// change) and, for 反映 and the editor's save, the answer to a claims-over-the-total question
// (0: the seeded coin decides).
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
    double discount = 0; // the ledger's 値引額
    QStringList claims;  // 請求No|入金日|領収金額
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

// What the customer owes: the total less the ledger's 値引額 (one below 0 counts 0), and what
// the claims hold above it.
double Owed(const EstState &s) { return s.total - std::max(s.discount, 0.0); }
double Excess(const EstState &s) { return std::max(Received(s) - Owed(s), 0.0); }
// A claim ("請求No|入金日|領収金額") that holds money or a 入金日.
bool HoldsMoney(const QString &claim)
{
    return !claim.isEmpty() && (!claim.section('|', 1, 1).isEmpty() || claim.section('|', 2).toDouble() != 0);
}

struct StepKindRow {
    StepKind kind;
    const char *name;
    int weight;  // how often a generated sequence draws it
    bool editor; // it opens the estimate in the editor: drawn only where the pool says so
    void (ReceivedNeverExceedsProbeTest::*run)(const Step &);
};

class ReceivedNeverExceedsProbeTest : public PayListFixture {
public:
    void TypeDate(const Step &s);
    void ImpossibleDate(const Step &s);
    void ClearDate(const Step &s);
    void MarkUncollected(const Step &s);
    void TickUpdate(const Step &s);
    void BulkDate(const Step &s);
    void Apply(const Step &s);
    void Reopen(const Step &s);
    void EditorSave(const Step &s) { SaveInEditor(s, false); }
    void EditorClose(const Step &s) { SaveInEditor(s, true); }
    void LedgerDiscount(const Step &s);
    void RemoveClaim(const Step &s) { SaveInEditor(s, false); }
    void HandPrice(const Step &s);
    void FirstClaim(const Step &s);
    void OverDiscount(const Step &s);
    void PartyChange(const Step &s);
    void NegativeDiscount(const Step &s) { EnterDiscount(s, QString::fromUtf8(s.text)); }
    void SelfPayMoved(const Step &s);
    void SelfPayCodeLeft(const Step &s);
    void RefilledRow(const Step &s);
    void RowWalk(const Step &s);

protected:
    // The estimates a generated sequence draws its rows from.
    struct Pool {
        QList<int> withClaims, withoutClaims;
        QList<int> editable; // those the editor steps open (with their lines)
    };

    void SetUp() override;
    void TearDown() override;

    // Runs the steps from a fresh list over the world as the set-up left it, checking after each.
    void RunSequence(const QList<Step> &steps);
    // Runs more steps from where the last ones left the world.
    void RunSteps(const QList<Step> &steps);
    // Puts the estimates' stages, payment dates and claims' payments back as the set-up left them.
    virtual void ResetWorld();
    // A sequence of n steps drawn with the seed over the pool.
    QList<Step> Generate(unsigned seed, int n, const Pool &pool);
    // Opens the estimate in the editor, makes the step's change and saves it (by 反映 or by
    // closing), checking that a declined save stored nothing and a stored one what was typed.
    void SaveInEditor(const Step &s, bool byClosing);
    // The estimate open in the editor.
    std::unique_ptr<frmCsEstimate> OpenInEditor(int est);
    // Saves what the open editor shows (by 反映 or by closing), then closes it: a declined save
    // stores nothing, and no other estimate changes; the claims the step drops that hold money or
    // a 入金日 (dropped, "請求No|入金日|領収金額" as the world holds them) go only when the clerk
    // says so, the question naming each amount and date and every text of named. True when the
    // save stored.
    bool SaveAndClose(frmCsEstimate &f, const Step &s, const World &before, bool byClosing,
                      const QStringList &dropped = {}, const QStringList &named = {});
    // Leaves the billing grid of the open editor: the claim rows follow the billing rows.
    static void LeaveBillingGrid(frmCsEstimate &f);
    // A person's name no billing row of the open editor holds.
    static QString OtherPerson(const frmCsEstimate &f);
    // The name of the 法別 of the number, as the billing grid offers it.
    QString LawName(int insNo) const;
    // One edit of a billing row of the open editor (RowWalk): Kind 0 a self-paying name
    // corrected, 1 a row emptied, 2 a free row filled with 自己負担 and Name, 3 F0001 typed over
    // a self-paying party (and its name typed back when N is odd), 4 a coded party's name typed
    // over, 5 a payment typed on a row (kept in Typed as "入金日|領収金額", and the one it was
    // typed over as "-入金日|領収金額"), 6 a free row given the 法別 and the payer of another row
    // (its party code, else its name), 7 the second party's name typed over a coded party's, 8 a
    // payment typed on a claim row that holds money (kept as 5 keeps it), 9 a coded row given
    // another party's code (S0002, S0001 or F0001; and its name typed back when N is odd, so that
    // 909 may name that party as the row's own), 10 a coded row's code swapped with the next
    // coded row's; on row Row when it can take it, else on the Nth row that can. The row edited, 0
    // when none can.
    int WalkEdit(frmCsEstimate &f, int Kind, int Row, int N, const QString &Name, QStringList &Typed);
    // After a walk's save: each payment of Held (stored or typed, "入金日|領収金額") named by the
    // question is stored nowhere, each other one on exactly one claim; unasked, the claims hold
    // what the claim rows showed (Shown); no question names a payer as its own new party. Each
    // payment stored before the walk (Payers, PayersOf) that no question named is still its
    // payer's: the same party of the master by its number, or the same 法別 and name.
    void CheckWalkMoney(int est, const QStringList &Held, const QStringList &Shown, const QStringList &Payers = {});
    // The estimate's claims holding money, "payer|入金日|領収金額", the payer "No:" and its 請求先No
    // or "名:" with its 法別No and 請求先.
    QStringList PayersOf(int est) const;
    // Saves the open editor (SaveAndClose) and checks that each payer holds what expected says,
    // claim by claim as "入金日|領収金額"; a stored save counts the claims of dropped that held
    // money.
    void SaveAndCheckMoney(frmCsEstimate &f, const Step &s, const World &before, const QStringList &expected,
                           const QStringList &dropped, const QStringList &named);
    // Answers a question of the editor's save (the step's answer, or a drawn one), keeping what
    // it asked and answered.
    int AnswerQuestion(const MsgBoxRequest &r, QString &asked, int &answer);
    // Types the 値引額 into the receivables ledger's row of the step's estimate and presses 反映:
    // asked about (and stored only on Yes) when it makes or raises an excess.
    void EnterDiscount(const Step &s, const QString &typed);

    static const StepKindRow &KindRow(StepKind kind);
    World ReadWorld() const;
    // The estimate's row and its claims, every column, as text.
    QString StoredRows(int est) const;
    void NoteRowsRead();
    // The checks that hold after every step.
    void CheckWorld(const QString &where);
    int Row(int est) const { return m_list ? RowOf(m_list->flxEstList, est) : 0; }
    int Answer905(const MsgBoxRequest &r);

    std::unique_ptr<frmCsPayList> m_list;
    QString m_status = QStringLiteral("9");
    std::mt19937 m_rng{1};
    int m_answer = 0;      // the answer of the 反映 running
    QSet<int> m_mayExceed; // estimates whose claims may hold more than the total
    QSet<int> m_startMayExceed;
    int m_closeAnswer = vbNo;  // the answer to the question on closing (201)
    bool m_closeAsked = false; // 201 came up
    QString m_overTotal;       // the editor's claims-over-the-total question, when it came up
    int m_overTotalAnswer = 0;
    int m_listAnswer = 0; // the answer to the last question of a list (905 naming the estimate)
    QString m_dropped;    // the editor's question about a claim holding money that a save drops
    int m_droppedAnswer = 0;
    QString m_onePayer; // the editor's question about billing rows of one payer
    int m_onePayerAnswer = 0;
    // The claims before a payment the open list stored (that a cleared row gets back). A step
    // that changes an estimate's claims elsewhere (another screen's save) removes its entry: the
    // list then refuses to take that payment back.
    QMap<int, QStringList> m_beforePaid;
    // Estimates another screen stored (the editor's save) since the open list read them: a 反映
    // that ticks one stores nothing, naming it.
    // Every stored column of each estimate and its claims as the list last read them: a row that
    // differs now has changed since, and the list must refuse it.
    QMap<int, QString> m_readRows;
    QStringList m_refusals;        // message 901 texts of the 反映 running
    QStringList m_cellRefusals;    // message 101 texts (a cell refused what was typed)
    bool m_nothingToStore = false; // message 122: 反映 found no row to store
    bool m_saved = false;          // message 902 of the 反映 running
    World m_checked;               // the world as last checked
    World m_start;                 // the world as the set-up left it
    // What the 反映 steps came to, so that a probe that reaches nothing shows.
    struct Outcomes {
        int paid = 0, takenBack = 0, refused = 0, declined = 0, confirmed = 0, editorSaves = 0, dropped = 0;
        QStringList refusals;     // the texts of the refusals
        int handPrices = 0;       // re-opened hand-priced lines saved again
        int codesLeft = 0;        // rows given 自己負担 with their party code left
        int refilled = 0;         // rows emptied or given another 法別 and filled with another person
        QMap<QString, int> walks; // billing-row walks saved, by their shape
    } m_outcomes;
    QString m_master; // the master question (909) of the editor's save, when it came up
    int m_masterAnswer = 0;
    // A billing-row walk runs: 909 and the question about the claims a save drops may come, each
    // answered as drawn. Once a walk's No to 909 renamed a party of the master (until the world is
    // put back), other steps meet 909 too, answered Yes.
    bool m_walking = false;
    bool m_masterRenamed = false;
    // The billing-row walks drawn so far: each takes the next shape of kRowWalks in turn.
    unsigned m_walksDrawn = 0;
    MsgBoxHook m_prevHook;
};

const StepKindRow kStepKinds[] = {
    {StepKind::TypeDate, "type date", 30, false, &ReceivedNeverExceedsProbeTest::TypeDate},
    {StepKind::ImpossibleDate, "impossible date", 5, false, &ReceivedNeverExceedsProbeTest::ImpossibleDate},
    {StepKind::ClearDate, "clear date", 14, false, &ReceivedNeverExceedsProbeTest::ClearDate},
    {StepKind::MarkUncollected, "未払", 14, false, &ReceivedNeverExceedsProbeTest::MarkUncollected},
    {StepKind::TickUpdate, "更新", 10, false, &ReceivedNeverExceedsProbeTest::TickUpdate},
    {StepKind::BulkDate, "bulk date", 4, false, &ReceivedNeverExceedsProbeTest::BulkDate},
    {StepKind::Apply, "反映", 22, false, &ReceivedNeverExceedsProbeTest::Apply},
    {StepKind::Reopen, "search again", 4, false, &ReceivedNeverExceedsProbeTest::Reopen},
    {StepKind::EditorSave, "editor 反映", 10, true, &ReceivedNeverExceedsProbeTest::EditorSave},
    {StepKind::EditorClose, "editor closed", 5, true, &ReceivedNeverExceedsProbeTest::EditorClose},
    {StepKind::LedgerDiscount, "ledger 値引額", 6, false, &ReceivedNeverExceedsProbeTest::LedgerDiscount},
    {StepKind::RemoveClaim, "claim row removed", 6, true, &ReceivedNeverExceedsProbeTest::RemoveClaim},
    {StepKind::HandPrice, "re-opened hand price", 4, true, &ReceivedNeverExceedsProbeTest::HandPrice},
    {StepKind::FirstClaim, "first billing row removed", 6, true, &ReceivedNeverExceedsProbeTest::FirstClaim},
    {StepKind::OverDiscount, "値引額 over what is open", 4, false, &ReceivedNeverExceedsProbeTest::OverDiscount},
    {StepKind::PartyChange, "請求先 changed within one 法別", 6, true, &ReceivedNeverExceedsProbeTest::PartyChange},
    {StepKind::NegativeDiscount, "negative 値引額", 4, false, &ReceivedNeverExceedsProbeTest::NegativeDiscount},
    {StepKind::SelfPayMoved, "自己負担 moved to another row", 5, true, &ReceivedNeverExceedsProbeTest::SelfPayMoved},
    {StepKind::SelfPayCodeLeft, "自己負担 with the 請求先コード left", 4, true,
     &ReceivedNeverExceedsProbeTest::SelfPayCodeLeft},
    {StepKind::RefilledRow, "row emptied and filled with another person", 4, true,
     &ReceivedNeverExceedsProbeTest::RefilledRow},
    {StepKind::RowWalk, "billing rows walked, the grid left between", 14, true,
     &ReceivedNeverExceedsProbeTest::RowWalk},
};

// The shapes a billing-row walk takes, each a list of WalkEdit kinds (the grid left between
// them): (a) a self-paying name corrected, the row emptied, the name read typed back; (b) the
// corrected name typed back; (c) the name read typed into another row while its own shows the
// correction; (d) F0001 typed over a self-paying party, the name typed back, a payment typed;
// (e) a coded party's name typed over; (f) a free row given another row's payer, so that two rows
// name one payer; (g) the second party's name typed over a coded party's, then a payment typed on
// a claim that holds money; (h) such a payment, then a row emptied; (i) a row given another
// party's code, the name it showed typed back; (j) two rows' codes swapped; and "*": edits drawn at random (these two among
// them).
struct RowWalkShape {
    const char *name;
    QList<int> kinds;
};
const RowWalkShape kRowWalks[] = {
    {"a", {0, 1, 2}}, {"b", {0, 1, 2}}, {"c", {0, 2}}, {"d", {3, 5}}, {"e", {4, 5}}, {"f", {6, 5}},
    {"g", {7, 8}},    {"h", {8, 1}},    {"i", {9}},    {"j", {10}},   {"*", {}},
};

// The changes of the editor steps: 割引:基本割引1, 入金:claim (received in full by ＊, dated),
// 取消:claim (its payment cleared), 領収:claim:amount (retyped, dated), 内金:内金額, "" none.
const char *const kChanges[] = {"割引:70",       "割引:70",   "割引:95", "割引:100",     "入金:1",
                                "入金:2",        "取消:1",    "取消:2",  "領収:1:10000", "領収:2:30000",
                                "領収:1:500000", "内金:5000", ""};

// The ledger steps' 値引額 as typed, and the billing rows a removal step empties.
const char *const kDiscounts[] = {"5,000", "1000", "0", "30000"};
const char *const kRemovals[] = {"削除:1", "削除:2", "削除:3"};
// The ledger steps' 値引額 below 0, and the billing rows a 請求先 step changes, also with the row
// above (上) or below (下) it emptied first.
const char *const kNegativeDiscounts[] = {"-5,000", "-1000", "-30000"};
const char *const kPartyRows[] = {"請求先:1",    "請求先:2",    "請求先:3",   "請求先:2:上",
                                  "請求先:3:上", "請求先:1:下", "請求先:2:下"};
// What a first-row step does to the first billing row (FirstClaim).
const char *const kFirstRowChanges[] = {"空", "替", "移"};
// What a 請求先コード step does: the self-paying party (同) or another person (別) typed into the
// first or second row that has a party code. What a refill step does to a row before it is filled
// again: emptied (空) or given another 法別 (替).
const char *const kCodeLeft[] = {"同:1", "同:2", "別:1", "別:2"};
const char *const kRefills[] = {"空:1", "空:2", "空:3", "替:1", "替:2", "替:3"};
// The 数量 a re-opened hand-priced line is given.
const char *const kHandQuantities[] = {"3", "0", "2"};

// The party a 請求先 step gives a row billed by 架空市社会保険事務所 (S0001) or by any other.
const QString kSecondParty = QStringLiteral("第二社会保険事務所");

const char *const kDates[] = {"2026/04/10", "2026/04/12", "20260415", "2026/4/1"};
const char *const kImpossibleDates[] = {"2026/13/45", "20261345", "2026/02/30", "2026/13/01"};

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
    m_mayExceed = m_startMayExceed = {5};
    m_start = ReadWorld();
    // Came so too: those paid with a ledger 値引額 that left them holding more than the total
    // less it.
    for (auto it = m_start.cbegin(); it != m_start.cend(); ++it)
        if (Excess(*it) > 0)
            m_mayExceed << it.key(), m_startMayExceed << it.key();
    m_prevHook = SetMsgBoxHook([this](const MsgBoxRequest &r) {
        switch (r.MsgCode) {
        case 902: m_saved = true; return vbOK;
        case 901: m_refusals << r.Prompt; return vbOK;
        case 101: m_cellRefusals << r.Prompt; return vbOK;
        case 122: m_nothingToStore = true; return vbOK;
        case 904: return vbYes;
        case 905:
            // The lists name the estimate; the editor's question is about the one it shows.
            if (!r.Prompt.startsWith(QStringLiteral("見積番号：【")))
                return AnswerQuestion(r, m_overTotal, m_overTotalAnswer);
            return Answer905(r);
        case 201: m_closeAsked = true; return m_closeAnswer;
        case 909:
            if (!m_walking && !m_masterRenamed)
                break; // no step but a walk meets it while the parties are as the set-up left them
            m_master = r.Prompt;
            m_masterAnswer = !m_walking || m_rng() % 2 ? vbYes : vbNo;
            m_masterRenamed = m_masterRenamed || m_masterAnswer == vbNo;
            return m_masterAnswer;
        default: break;
        }
        if (r.Prompt.contains(QStringLiteral("の請求が削除されます。")))
            return AnswerQuestion(r, m_dropped, m_droppedAnswer);
        if (r.Prompt.startsWith(QStringLiteral("同じ請求先の請求が複数の行にあります。")) ||
            r.Prompt.startsWith(QStringLiteral("登録済の請求が別の請求先の名前で登録されます。")))
            return AnswerQuestion(r, m_onePayer, m_onePayerAnswer);
        ADD_FAILURE() << "unexpected message: " << r.Prompt.toStdString();
        return r.DefaultAnswer();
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
    m_listAnswer = answer;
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

QString ReceivedNeverExceedsProbeTest::StoredRows(int est) const
{
    const QString id = QString("'%1'").arg(est, 10, 10, QChar('0'));
    QString text;
    // What the list's save depends on (a memo or a time stamp changed elsewhere is no reason to
    // refuse).
    const auto select = [](const QStringList &columns, const QString &table) {
        return "SELECT [" + columns.join("], [") + "] FROM [" + table + "] WHERE [見積ID] = ";
    };
    for (const QString &sql : {select(clsCsEstimateManager::ListedColumns(), "顧客見積情報") + id,
                               select(clsCsEstAskManager::ListedColumns(), "顧客見積請求") + id + " ORDER BY [請求No]"})
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
            for (int i = 0; i < rs.FieldCount(); ++i)
                text += (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i)) + '|';
            text += '\n';
        }
    return text;
}

void ReceivedNeverExceedsProbeTest::NoteRowsRead()
{
    m_readRows.clear();
    for (auto it = m_start.cbegin(); it != m_start.cend(); ++it)
        m_readRows.insert(it.key(), StoredRows(it.key()));
}

World ReceivedNeverExceedsProbeTest::ReadWorld() const
{
    World w;
    for (Recordset rs = Conn()->OpenRecordset("SELECT [見積ID],[見積番号],[処理区分],[入金完了日],[見積総合計],"
                                              "[値引額] FROM [顧客見積情報]");
         !rs.Eof(); rs.MoveNext())
        w[rs.Value(0).toInt()] = {
            rs.Value(1), rs.Value(2), rs.Value(3).left(10), rs.Value(4).toDouble(), rs.Value(5).toDouble(), {}};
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
            EXPECT_LE(Received(*it), Owed(*it))
                << "estimate " << it.key() << " holds more than its total less the 値引額";
        }
    }
    EXPECT_EQ(ListsDisagree(w.keys()), "");
    m_checked = w;
}

// ---- the step kinds ----

void ReceivedNeverExceedsProbeTest::TypeDate(const Step &s)
{
    if (const int row = Row(s.est))
        ScreenDriving::TypeInCell(m_list->flxEstList, row, P::ColPayDate, QString::fromUtf8(s.text));
}

void ReceivedNeverExceedsProbeTest::ImpossibleDate(const Step &s)
{
    const int row = Row(s.est);
    if (!row)
        return;
    FlexGrid *g = m_list->flxEstList;
    const QString date = g->TextMatrix(row, P::ColPayDate);
    const bool update = g->Checked(row, P::ColUpdate), unpaid = g->Checked(row, P::ColUnpaid);
    m_cellRefusals.clear();
    ScreenDriving::TypeInCell(g, row, P::ColPayDate, QString::fromUtf8(s.text));
    EXPECT_EQ(
        m_cellRefusals,
        QStringList{QString("%1行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。")
                        .arg(row)});
    EXPECT_EQ(g->TextMatrix(row, P::ColPayDate), date);
    EXPECT_EQ(g->Checked(row, P::ColUpdate), update);
    EXPECT_EQ(g->Checked(row, P::ColUnpaid), unpaid);
}

void ReceivedNeverExceedsProbeTest::ClearDate(const Step &s)
{
    if (const int row = Row(s.est))
        ScreenDriving::TypeInCell(m_list->flxEstList, row, P::ColPayDate, QString());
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
    // The rows changed since the list read them: left out of the save, named in its message.
    QSet<int> stale;
    for (const Ticked &t : ticked)
        if (StoredRows(t.est) != m_readRows.value(t.est))
            stale.insert(t.est);
    const World before = ReadWorld();
    m_saved = false;
    m_nothingToStore = false;
    m_refusals.clear();
    m_answer = s.answer;
    m_list->cmdExec->click();
    m_answer = 0;
    const World after = ReadWorld();
    EXPECT_EQ(m_nothingToStore, ticked.isEmpty()) << "反映 with no row ticked says so, and only then";
    for (const QString &text : m_refusals)
        EXPECT_TRUE(text.contains(QStringLiteral("顧客見積作成で")) || text.contains(clsPayListStore::kReopenAdvice))
            << "not a refusal: " << text.toStdString();
    m_outcomes.refused += m_refusals.isEmpty() ? 0 : 1;
    m_outcomes.refusals << m_refusals;
    // The other rows stored beside those left out, as the message says.
    const bool partly = m_refusals.size() == 1 && m_refusals[0].contains(QStringLiteral("ほかの行は保存しました。"));
    // (Without a message: a question about another row was answered No, nothing stored.)
    if (!stale.isEmpty()) {
        EXPECT_FALSE(m_saved) << "「保存しました。」 with a row changed since the list read it";
        EXPECT_LE(m_refusals.size(), 1);
    }
    if (partly) {
        EXPECT_FALSE(stale.isEmpty());
        EXPECT_LT(stale.size(), ticked.size());
        EXPECT_TRUE(m_refusals[0].contains(clsPayListStore::kReopenAdvice) ||
                    m_refusals[0].contains(clsPayListStore::kPaidNowAdvice));
    }
    if (!m_saved && !partly) {
        EXPECT_EQ(after, before) << "反映 that stored nothing changed the database";
        return;
    }
    if (m_saved) {
        EXPECT_TRUE(m_refusals.isEmpty());
    }
    QSet<int> stored;
    for (const Ticked &t : ticked) {
        SCOPED_TRACE(t.est);
        if (stale.contains(t.est)) {
            EXPECT_EQ(after[t.est], before[t.est]) << "a row changed since the list read it was stored";
            continue;
        }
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
        EXPECT_EQ(Received(now), std::max(held, now.total - std::max(now.discount, 0.0)));
        m_beforePaid.insert(t.est, base);
        ++m_outcomes.paid;
    }
    // The list takes again what it stored itself.
    for (const int est : stored)
        m_readRows.insert(est, StoredRows(est));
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
    NoteRowsRead();
}

void ReceivedNeverExceedsProbeTest::LedgerDiscount(const Step &s) { EnterDiscount(s, QString::fromUtf8(s.text)); }

void ReceivedNeverExceedsProbeTest::OverDiscount(const Step &s)
{
    // What is open, and 20,015 more.
    const EstState est = ReadWorld().value(s.est);
    EnterDiscount(s, QString::number(est.total - Received(est) + 20015, 'f', 0));
}

void ReceivedNeverExceedsProbeTest::EnterDiscount(const Step &s, const QString &typed)
{
    const World before = ReadWorld();
    World expected = before;
    expected[s.est].discount = QString(typed).remove(',').toDouble();
    m_saved = false;
    m_nothingToStore = false;
    m_listAnswer = 0;
    if (!EnterLedgerDiscount(s.est, typed))
        return; // the ledger does not list it
    // A 値引額 that makes or raises an excess over the total less the 値引額 is asked about.
    const bool grows = Excess(expected[s.est]) > Excess(before[s.est]);
    EXPECT_EQ(m_listAnswer != 0, grows) << "excess " << Excess(before[s.est]) << " → " << Excess(expected[s.est]);
    if (m_listAnswer == vbNo) {
        EXPECT_FALSE(m_saved);
        EXPECT_EQ(ReadWorld(), before) << "a declined 値引額 was stored";
        return;
    }
    // The same 値引額 typed again leaves nothing to store.
    EXPECT_TRUE(m_saved || m_nothingToStore) << "the ledger's 反映 did not store";
    EXPECT_EQ(ReadWorld(), expected) << "the ledger's 反映 changed more than the 値引額";
}

int ReceivedNeverExceedsProbeTest::AnswerQuestion(const MsgBoxRequest &r, QString &asked, int &answer)
{
    EXPECT_EQ(r.DefaultAnswer(), vbNo);
    EXPECT_TRUE(asked.isEmpty()) << "asked twice";
    asked = r.Prompt;
    answer = m_answer ? m_answer : (m_rng() % 2 ? vbYes : vbNo);
    return answer;
}

std::unique_ptr<frmCsEstimate> ReceivedNeverExceedsProbeTest::OpenInEditor(int est)
{
    auto f = std::make_unique<frmCsEstimate>();
    f->SetEditMode(1);
    f->SetEstId(QString("%1").arg(est, 10, 10, QChar('0')));
    EXPECT_TRUE(f->Loaded());
    if (!f->Loaded())
        return nullptr;
    ScreenDriving::Activate(f.get());
    return f;
}

void ReceivedNeverExceedsProbeTest::SaveInEditor(const Step &s, bool byClosing)
{
    const World before = ReadWorld();
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);

    // The change, and the claim it leaves as "入金日|領収金額" (k 0: none to check).
    const QStringList change = QString::fromUtf8(s.text).split(':');
    const qsizetype claims = before[s.est].claims.size();
    const int k = change.size() > 1 ? change[1].toInt() : 0;
    QString expected;
    QString dropped; // the removed billing row's claim
    if (change[0] == "削除") {
        if (k > claims)
            return; // no such billing row
        dropped = before[s.est].claims[k - 1];
        ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, k, frmCsEstimate::BcInsNm, QString()));
    } else if (change[0] == "割引") {
        WidgetKit::SetComboText(f->cboDiscount1, change[1]);
    } else if (change[0] == "内金") {
        f->numPartialPayment->SetValue(change[1].toDouble());
    } else if (k >= 1 && k <= claims) {
        const QString day = change[0] == "取消" ? QString() : QStringLiteral("2026/04/10");
        if (change[0] == "入金")
            f->cmdMovePrice[k - 1]->click();
        else
            f->numPayPrice[k - 1]->SetValue(change[0] == "取消" ? 0.0 : change[2].toDouble());
        f->idtPayDate[k - 1]->SetValue(day);
        expected = day + '|' + QString::number(f->numPayPrice[k - 1]->Value().toDouble());
    }
    if (!SaveAndClose(*f, s, before, byClosing, {dropped}))
        return;
    const World after = ReadWorld();
    const EstState &now = after[s.est];
    if (change[0] == "削除") {
        EXPECT_EQ(now.claims.size(), claims - 1) << "the billing row's claim was not removed";
        m_outcomes.dropped += HoldsMoney(dropped) ? 1 : 0;
    }
    if (!expected.isEmpty()) {
        const QString claim = now.claims[k - 1];
        EXPECT_EQ(claim.section('|', 1, 1) + '|' + QString::number(claim.section('|', 2).toDouble()), expected)
            << "claim " << k << " does not hold what was typed";
    }
}

void ReceivedNeverExceedsProbeTest::LeaveBillingGrid(frmCsEstimate &f)
{
    f.flxIns->setFocus();
    f.txtTelNo->setFocus();
}

bool ReceivedNeverExceedsProbeTest::SaveAndClose(frmCsEstimate &f, const Step &s, const World &before, bool byClosing,
                                                 const QStringList &dropped, const QStringList &named)
{
    m_saved = m_closeAsked = false;
    m_overTotal.clear();
    m_dropped.clear();
    m_onePayer.clear();
    m_answer = s.answer;
    m_closeAnswer = vbYes;
    if (byClosing)
        f.close();
    else
        f.cmdExec->click();
    m_answer = 0;
    m_closeAnswer = vbNo;
    const World after = ReadWorld();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != s.est) {
            EXPECT_EQ(after[it.key()], *it) << "estimate " << it.key() << " was not open in the editor";
        }
    }
    // A claim holding money or a 入金日 is dropped only when the clerk says so, asked naming the
    // amount and the date; one only billed is asked about too, as billed.
    const bool holding = std::any_of(dropped.begin(), dropped.end(), HoldsMoney);
    if (!m_walking) { // a walk checks what its question named itself (CheckWalkMoney)
        EXPECT_TRUE(!holding || !m_dropped.isEmpty()) << "a claim holding money dropped unasked";
        EXPECT_TRUE(holding || m_dropped.isEmpty() || m_dropped.contains(QStringLiteral("請求済")))
            << m_dropped.toStdString();
    }
    for (const QString &claim : dropped) {
        if (!HoldsMoney(claim))
            continue;
        EXPECT_TRUE(m_dropped.contains(QStringLiteral("領収金額：") +
                                       Format(claim.section('|', 2).toDouble(), QStringLiteral("#,##0"))))
            << m_dropped.toStdString();
        if (const QString day = claim.section('|', 1, 1); !day.isEmpty()) {
            EXPECT_TRUE(m_dropped.contains(QStringLiteral("入金日：") + day)) << m_dropped.toStdString();
        }
    }
    // Every payer named: by its 請求先, or by its 法別 where it has none.
    EXPECT_FALSE(m_dropped.contains(QStringLiteral("請求先：　"))) << m_dropped.toStdString();
    if (holding) {
        for (const QString &text : named)
            EXPECT_TRUE(m_dropped.contains(text)) << text.toStdString() << " in " << m_dropped.toStdString();
    }
    const bool asked = !m_overTotal.isEmpty();
    if ((asked && m_overTotalAnswer != vbYes) || (!m_dropped.isEmpty() && m_droppedAnswer != vbYes) ||
        (!m_onePayer.isEmpty() && m_onePayerAnswer != vbYes)) {
        ++m_outcomes.declined;
        EXPECT_EQ(after, before) << "a declined save stored something";
        EXPECT_TRUE(f.isVisible()) << "a declined save closed the screen";
        f.close(); // the changes discarded (201 answered No)
        EXPECT_FALSE(f.isVisible());
        return false;
    }
    const bool stored = byClosing ? m_closeAsked : m_saved;
    EXPECT_FALSE(f.isVisible() && byClosing);
    EXPECT_TRUE(byClosing || m_saved) << "反映 did not store";
    if (!stored) {
        EXPECT_EQ(after, before) << "closing without a save stored something";
        return false;
    }
    ++m_outcomes.editorSaves;
    const EstState &now = after[s.est];
    // The question comes when the save makes the excess or raises it.
    EXPECT_EQ(asked, Excess(now) > Excess(before[s.est])) << "excess " << Excess(before[s.est]) << " → " << Excess(now);
    if (asked) {
        // Confirmed: the question named what was stored.
        ++m_outcomes.confirmed;
        m_mayExceed.insert(s.est);
        EXPECT_EQ(m_overTotal, ReceivedOverTotalQuestion(Received(now), now.total, now.discount));
    } else if (Excess(now) == 0) {
        m_mayExceed.remove(s.est);
    }
    // Claims changed here no longer hold what a payment of the list left: it is not taken back.
    if (now.claims != before[s.est].claims)
        m_beforePaid.remove(s.est);
    if (f.isVisible())
        f.close();
    EXPECT_FALSE(f.isVisible());
    return true;
}

void ReceivedNeverExceedsProbeTest::HandPrice(const Step &s)
{
    const QString id = QString("'%1'").arg(s.est, 10, 10, QChar('0'));
    // 価格|単価 of the line as stored.
    const auto stored = [&] {
        Recordset rs = Conn()->OpenRecordset("SELECT [価格],[単価] FROM [顧客見積基本製作要素] WHERE [見積ID] = " + id +
                                             " AND [見積種目No] = 1 AND [要素No] = 1");
        return rs.Value(0) + '|' + rs.Value(1);
    };
    // The line on view in the element grid of the open editor.
    const auto line = [](frmCsEstimate &f) {
        f.tabCsEst->SetTab(frmCsEstimate::TabMkElm);
        QComboBox *item = f.cboSelectItem[frmCsEstimate::TabMkElm];
        item->setCurrentIndex(item->findText("1"));
        emit item->activated(item->currentIndex());
        EXPECT_EQ(f.flxMkElm->TextMatrix(1, frmCsEstimate::McMakeElmt), "基本価格");
        return f.flxMkElm;
    };
    World before = ReadWorld();
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = line(*f);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, frmCsEstimate::McSuryo, "1"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, frmCsEstimate::McPrice, "12,345"));
    if (!SaveAndClose(*f, s, before, false))
        return;
    EXPECT_EQ(stored(), "12345|12345");

    before = ReadWorld();
    f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    g = line(*f);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, frmCsEstimate::McSuryo, QString::fromUtf8(s.text)));
    const QString amount = QString::number(12345 * QString::fromUtf8(s.text).toInt());
    EXPECT_EQ(g->TextMatrix(1, frmCsEstimate::McPrice), amount) << "the clerk's price was not kept";
    if (SaveAndClose(*f, s, before, false)) {
        EXPECT_EQ(stored(), amount + "|12345");
        ++m_outcomes.handPrices;
    }
}

void ReceivedNeverExceedsProbeTest::FirstClaim(const Step &s)
{
    const World before = ReadWorld();
    const QStringList was = before[s.est].claims;
    if (was.isEmpty())
        return;
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = f->flxIns;
    // Another payer, as the grid offers it: 法別 10 (生活保護) unless a billing row already holds
    // it (a payer moved to another row keeps its money: that is no other payer).
    QStringList shown;
    for (int r = 1; r < g->Rows(); ++r)
        shown << g->TextMatrix(r, frmCsEstimate::BcInsNm);
    QString other;
    for (Recordset rs = Conn()->OpenRecordset("SELECT [法別] FROM [法別] ORDER BY [法別No] <> 10, [法別No]");
         !rs.Eof() && other.isEmpty(); rs.MoveNext()) {
        if (!shown.contains(rs.Value(0)))
            other = rs.Value(0);
    }
    ASSERT_FALSE(other.isEmpty());
    const QString change = QString::fromUtf8(s.text);
    // Each payer's money as "入金日|領収金額" in claim order: the others' as they were, the new
    // payer's none.
    QStringList expected;
    for (qsizetype i = 1; i < was.size(); ++i)
        expected << was[i].section('|', 1);
    if (change == "替") {
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, 1, frmCsEstimate::BcInsNm, other));
        expected.prepend("|0");
    } else {
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, 1, frmCsEstimate::BcInsNm, QString()));
        if (change == "移" && was.size() < 3) {
            ASSERT_TRUE(ScreenDriving::ChooseInCell(g, int(was.size()) + 1, frmCsEstimate::BcInsNm, other));
            expected << "|0";
        }
    }
    SaveAndCheckMoney(*f, s, before, expected, {was[0]}, {});
}

void ReceivedNeverExceedsProbeTest::PartyChange(const Step &s)
{
    const World before = ReadWorld();
    const QStringList was = before[s.est].claims;
    const QStringList how = QString::fromUtf8(s.text).split(':');
    const int k = how.value(1).toInt();
    // The row emptied first, above or below the changed one (0: none).
    const int emptied = how.value(2) == "上" ? k - 1 : how.value(2) == "下" ? k + 1 : 0;
    if (k < 1 || k > was.size() || (!how.value(2).isEmpty() && (emptied < 1 || emptied > was.size())))
        return; // no such billing row
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = f->flxIns;
    // Each payer's money as "入金日|領収金額" in claim order.
    QStringList expected;
    for (const QString &claim : was)
        expected << claim.section('|', 1);
    QStringList dropped, named;
    if (emptied) {
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, emptied, frmCsEstimate::BcInsNm, QString()));
        LeaveBillingGrid(*f);
        dropped << was[emptied - 1];
    }
    const QString party = g->TextMatrix(k, frmCsEstimate::BcClaimNm);
    if (g->TextMatrix(k, frmCsEstimate::BcInsNo) == "99") {
        // The self-paying party's typed name corrected on its row: still that payer.
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, k, frmCsEstimate::BcClaimNm,
                                              party.endsWith("（訂正）") ? party.chopped(4) : party + "（訂正）"));
    } else {
        // Another party of the same 法別: another payer, which starts with nothing. The party is
        // its code (an earlier step may have typed another name over it, or renamed the master's),
        // and the question names the other by the master's name as it is now.
        const QString code = g->TextMatrix(k, frmCsEstimate::BcClaimCd);
        const bool second = code == "S0002" || (code.isEmpty() && party == kSecondParty);
        const QString other = second ? QStringLiteral("S0001") : QStringLiteral("S0002");
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, k, frmCsEstimate::BcClaimCd, other));
        dropped << was[k - 1];
        expected[k - 1] = "|0";
        if (HoldsMoney(was[k - 1]))
            named << QStringLiteral("請求先：") + party
                  << QStringLiteral("新しい請求先：") +
                         Conn()
                             ->OpenRecordset("SELECT [請求先] FROM [請求先] WHERE [請求先コード] = " +
                                             DataAccess::Quoted(other))
                             .Value(0);
    }
    if (emptied)
        expected.removeAt(emptied - 1);
    SaveAndCheckMoney(*f, s, before, expected, dropped, named);
}

void ReceivedNeverExceedsProbeTest::SelfPayMoved(const Step &s)
{
    const World before = ReadWorld();
    const QStringList was = before[s.est].claims;
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = f->flxIns;
    // The self-paying row, and the first row without a payer.
    int self = 0, free = 0;
    for (int r = 1; r <= frmCsEstimate::InsRows; ++r) {
        const QString insNo = g->TextMatrix(r, frmCsEstimate::BcInsNo);
        if (insNo == "99" && !self)
            self = r;
        if (insNo.isEmpty() && !free)
            free = r;
    }
    if (!self || !free || self > was.size())
        return; // no self-paying row, or no room for another
    const QString selfPay = LawName(99);
    const QString party = g->TextMatrix(self, frmCsEstimate::BcClaimNm);
    const QString other = party == "見本 花子" ? QStringLiteral("見本 次郎") : QStringLiteral("見本 花子");
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, free, frmCsEstimate::BcInsNm, selfPay));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, free, frmCsEstimate::BcClaimNm, other));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, self, frmCsEstimate::BcInsNm, QString()));
    // Each payer's money as "入金日|領収金額" in claim order: the self-paying row's gone, the new
    // party's nothing.
    QStringList expected;
    for (const QString &claim : was)
        expected << claim.section('|', 1);
    expected.removeAt(self - 1);
    expected.insert(std::min<qsizetype>(free - 1, expected.size()), "|0");
    SaveAndCheckMoney(*f, s, before, expected, {was[self - 1]},
                      {QStringLiteral("請求先：") + party, QStringLiteral("新しい請求先：") + other});
}

QString ReceivedNeverExceedsProbeTest::OtherPerson(const frmCsEstimate &f)
{
    QStringList shown;
    for (int r = 1; r <= frmCsEstimate::InsRows; ++r)
        shown << f.flxIns->TextMatrix(r, frmCsEstimate::BcClaimNm);
    for (const QString &name : {QStringLiteral("見本 花子"), QStringLiteral("見本 次郎"), QStringLiteral("見本 三郎")})
        if (!shown.contains(name))
            return name;
    return QStringLiteral("見本 四郎");
}

QString ReceivedNeverExceedsProbeTest::LawName(int insNo) const
{
    return Conn()->OpenRecordset(QStringLiteral("SELECT [法別] FROM [法別] WHERE [法別No] = %1").arg(insNo)).Value(0);
}

void ReceivedNeverExceedsProbeTest::SaveAndCheckMoney(frmCsEstimate &f, const Step &s, const World &before,
                                                      const QStringList &expected, const QStringList &dropped,
                                                      const QStringList &named)
{
    if (!SaveAndClose(f, s, before, false, dropped, named))
        return;
    m_outcomes.dropped += int(std::count_if(dropped.begin(), dropped.end(), HoldsMoney));
    QStringList now;
    for (const QString &claim : ReadWorld().value(s.est).claims)
        now << claim.section('|', 1);
    EXPECT_EQ(now, expected) << "money received moved to another payer, or was dropped unasked";
}

void ReceivedNeverExceedsProbeTest::SelfPayCodeLeft(const Step &s)
{
    const World before = ReadWorld();
    const QStringList was = before[s.est].claims;
    const QStringList how = QString::fromUtf8(s.text).split(':');
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = f->flxIns;
    // The rows with a party code and another 法別, and the self-paying row.
    QList<int> coded;
    int self = 0;
    for (int r = 1; r <= was.size() && r <= frmCsEstimate::InsRows; ++r) {
        if (g->TextMatrix(r, frmCsEstimate::BcInsNo) == "99") {
            // A self-paying row given a party's code is that party's (its claim goes by its
            // number), not a typed name that can move to another row.
            if (g->TextMatrix(r, frmCsEstimate::BcClaimCd).isEmpty())
                self = self ? self : r;
        } else if (!g->TextMatrix(r, frmCsEstimate::BcClaimCd).isEmpty())
            coded << r;
    }
    if (coded.isEmpty())
        return; // no row with a party code
    const int k = coded.value(how.value(1).toInt() - 1, coded.front());
    const bool moved = self && how[0] == "同";
    const QString name = moved ? g->TextMatrix(self, frmCsEstimate::BcClaimNm) : OtherPerson(*f);
    const QString party = g->TextMatrix(k, frmCsEstimate::BcClaimNm);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, k, frmCsEstimate::BcInsNm, LawName(99)));
    EXPECT_EQ(g->TextMatrix(k, frmCsEstimate::BcClaimCd), "") << "the code of the row's former 法別 stayed";
    EXPECT_EQ(g->TextMatrix(k, frmCsEstimate::BcClaimNo), "");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, k, frmCsEstimate::BcClaimNm, name));
    if (moved) {
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, self, frmCsEstimate::BcInsNm, QString()));
    }
    // Each payer's money as "入金日|領収金額" in claim order: the row's former payer's gone, the
    // self-paying party's with it in its new row, another person's nothing.
    QStringList expected;
    for (const QString &claim : was)
        expected << claim.section('|', 1);
    expected[k - 1] = moved ? was[self - 1].section('|', 1) : QStringLiteral("|0");
    if (moved)
        expected.removeAt(self - 1);
    const QStringList named =
        HoldsMoney(was[k - 1]) && !party.isEmpty() ? QStringList{"請求先：" + party} : QStringList{};
    ++m_outcomes.codesLeft;
    SaveAndCheckMoney(*f, s, before, expected, {was[k - 1]}, named);
}

void ReceivedNeverExceedsProbeTest::RefilledRow(const Step &s)
{
    const World before = ReadWorld();
    const QStringList was = before[s.est].claims;
    const QStringList how = QString::fromUtf8(s.text).split(':');
    const int k = how.value(1).toInt();
    if (k < 1 || k > was.size())
        return; // no such billing row
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = f->flxIns;
    const QString insNo = g->TextMatrix(k, frmCsEstimate::BcInsNo);
    const QString law = g->TextMatrix(k, frmCsEstimate::BcInsNm);
    const QString party = g->TextMatrix(k, frmCsEstimate::BcClaimNm);
    // Emptied, or given another 法別 (社保, or 共済 for a row of 社保), then left.
    const QString first = how[0] == "替" ? LawName(insNo == "1" ? 3 : 1) : QString();
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, k, frmCsEstimate::BcInsNm, first));
    LeaveBillingGrid(*f);
    const QString other = OtherPerson(*f);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, k, frmCsEstimate::BcInsNm, LawName(99)));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, k, frmCsEstimate::BcClaimNm, other));
    // Each payer's money as "入金日|領収金額" in claim order: the new person's nothing.
    QStringList expected;
    for (const QString &claim : was)
        expected << claim.section('|', 1);
    expected[k - 1] = QStringLiteral("|0");
    QStringList named;
    if (HoldsMoney(was[k - 1])) {
        named << (party.isEmpty() ? "法別：" + law : "請求先：" + party);
        if (insNo == "99")
            named << "新しい請求先：" + other;
    }
    ++m_outcomes.refilled;
    SaveAndCheckMoney(*f, s, before, expected, {was[k - 1]}, named);
}

int ReceivedNeverExceedsProbeTest::WalkEdit(frmCsEstimate &f, int Kind, int Row, int N, const QString &Name,
                                            QStringList &Typed)
{
    FlexGrid *g = f.flxIns;
    using F = frmCsEstimate;
    // The rows that can take the edit.
    QList<int> rows;
    for (int r = 1; r <= F::InsRows; ++r) {
        const QString insNo = g->TextMatrix(r, F::BcInsNo);
        const bool coded = !insNo.isEmpty() && insNo != "99" && !g->TextMatrix(r, F::BcClaimCd).isEmpty();
        const bool can[] = {insNo == "99",
                            !insNo.isEmpty(),
                            insNo.isEmpty(),
                            insNo == "99" && g->TextMatrix(r, F::BcClaimCd).isEmpty(),
                            coded,
                            false,
                            insNo.isEmpty(),
                            coded,
                            false,
                            coded,
                            coded};
        if (can[Kind])
            rows << r;
    }
    // The billing rows another row's payer can be copied from.
    QList<int> payers;
    for (int r = 1; r <= F::InsRows; ++r)
        if (!g->TextMatrix(r, F::BcInsNo).isEmpty() && !g->TextMatrix(r, F::BcClaimNm).isEmpty())
            payers << r;
    // The last row takes the self-paying party only.
    const auto fits = [&](int row, int from) { return row != F::InsRows || g->TextMatrix(from, F::BcInsNo) == "99"; };
    if (Kind == 6)
        rows.removeIf([&](int row) {
            return std::none_of(payers.begin(), payers.end(), [&](int from) { return fits(row, from); });
        });
    if (Kind == 5 || Kind == 8) // the claim rows of the billing rows, as the print tab lines them up
        for (int k = 0; k < F::PrintRows; ++k)
            if (!f.flxPrint->TextMatrix(k + 1, F::PcInsNo).isEmpty() &&
                (Kind == 5 || f.numPayPrice[k]->Number() != 0 || !f.idtPayDate[k]->IsNull()))
                rows << k + 1;
    if (Kind == 10 && rows.size() < 2)
        return 0;
    if (rows.isEmpty())
        return 0;
    const int r = rows.contains(Row) ? Row : rows[N % rows.size()];
    bool done = true;
    switch (Kind) {
    case 0: {
        const QString was = g->TextMatrix(r, F::BcClaimNm);
        done = ScreenDriving::TypeInCell(g, r, F::BcClaimNm, Name == was ? Name + "（訂正）" : Name);
        break;
    }
    case 1: done = ScreenDriving::ChooseInCell(g, r, F::BcInsNm, QString()); break;
    case 2:
        done = ScreenDriving::ChooseInCell(g, r, F::BcInsNm, LawName(99)) &&
               ScreenDriving::TypeInCell(g, r, F::BcClaimNm, Name);
        break;
    case 3: {
        // The welfare office's code, and the self-paying party's name typed back over it.
        const QString was = g->TextMatrix(r, F::BcClaimNm);
        done = ScreenDriving::TypeInCell(g, r, F::BcClaimCd, "F0001") &&
               (N % 2 == 0 || ScreenDriving::TypeInCell(g, r, F::BcClaimNm, was));
        break;
    }
    case 4: done = ScreenDriving::TypeInCell(g, r, F::BcClaimNm, g->TextMatrix(r, F::BcClaimNm) + "（東）"); break;
    case 6: {
        // Another row's payer: its 法別, then its party code or its typed name.
        QList<int> fitting;
        for (const int from : payers)
            if (fits(r, from))
                fitting << from;
        const int from = fitting[N % fitting.size()];
        const QString cd = g->TextMatrix(from, F::BcClaimCd);
        const QString law = g->TextMatrix(from, F::BcInsNm), name = g->TextMatrix(from, F::BcClaimNm);
        done = ScreenDriving::ChooseInCell(g, r, F::BcInsNm, law) &&
               (cd.isEmpty() ? ScreenDriving::TypeInCell(g, r, F::BcClaimNm, name)
                             : ScreenDriving::EditCell(g, r, F::BcClaimCd, cd));
        EXPECT_TRUE(done) << "row " << from << "'s payer " << law.toStdString() << " " << cd.toStdString() << " "
                          << name.toStdString() << " into row " << r;
        break;
    }
    case 7: done = ScreenDriving::TypeInCell(g, r, F::BcClaimNm, kSecondParty); break;
    case 9: {
        // Another party of the master by its code, its name coming with it; the name the row showed
        // typed back over it when N is odd (909 then renames that party or not, as drawn).
        const QString was = g->TextMatrix(r, F::BcClaimNm);
        QStringList others = {"S0002", "S0001", "F0001"};
        others.removeAll(g->TextMatrix(r, F::BcClaimCd));
        done = ScreenDriving::EditCell(g, r, F::BcClaimCd, others[(N / 2) % others.size()]) &&
               (N % 2 == 0 || ScreenDriving::TypeInCell(g, r, F::BcClaimNm, was));
        break;
    }
    case 10: {
        // The code of the next coded row below (the first after the last), and its own there.
        const int other = rows[(rows.indexOf(r) + 1) % rows.size()];
        const QString mine = g->TextMatrix(r, F::BcClaimCd), theirs = g->TextMatrix(other, F::BcClaimCd);
        done = ScreenDriving::EditCell(g, r, F::BcClaimCd, theirs) &&
               ScreenDriving::EditCell(g, other, F::BcClaimCd, mine);
        break;
    }
    default: {
        // A payment no other holds: 600,000 (more than any total) or a few thousands, typed over
        // the one the row showed (which the clerk sees go).
        const QString amount = N % 3 == 0 ? QStringLiteral("600000") : QString::number(10000 + 1000 * (N % 40));
        if (f.numPayPrice[r - 1]->Number() != 0 || !f.idtPayDate[r - 1]->IsNull())
            Typed << QStringLiteral("-") + f.idtPayDate[r - 1]->Value().left(10) + '|' +
                         QString::number(f.numPayPrice[r - 1]->Number());
        f.numPayPrice[r - 1]->SetValue(amount);
        f.idtPayDate[r - 1]->SetValue(QStringLiteral("2026/04/05"));
        Typed << QStringLiteral("2026/04/05|") + amount;
        break;
    }
    }
    EXPECT_TRUE(done) << "edit " << Kind << " of billing row " << r;
    return done ? r : 0;
}

void ReceivedNeverExceedsProbeTest::RowWalk(const Step &s)
{
    const World before = ReadWorld();
    auto f = OpenInEditor(s.est);
    ASSERT_TRUE(f);
    FlexGrid *g = f->flxIns;
    const QString shape = QString::fromUtf8(s.text);
    // The names the walk types: the self-paying party's as read, and another person's.
    QString read;
    for (int r = 1; r <= frmCsEstimate::InsRows && read.isEmpty(); ++r)
        if (g->TextMatrix(r, frmCsEstimate::BcInsNo) == "99")
            read = g->TextMatrix(r, frmCsEstimate::BcClaimNm);
    const QString other = read == "見本 花子" ? QStringLiteral("見本 次郎") : QStringLiteral("見本 花子");
    QList<int> kinds;
    for (const RowWalkShape &w : kRowWalks)
        if (shape == w.name)
            kinds = w.kinds;
    if (kinds.isEmpty())
        for (int n = 3 + int(m_rng() % 4); n > 0; --n)
            kinds << int(m_rng() % 11);
    QStringList typed;
    const QStringList payers = PayersOf(s.est);
    bool met = true;
    int row = 0; // the row a shape works on
    for (qsizetype e = 0; e < kinds.size(); ++e) {
        if (e)
            LeaveBillingGrid(*f);
        // The name the shape types: the correction first, then the name read back (a, c) or the
        // correction again (b); drawn in a random walk. A shape stays on its row but where it
        // fills another (c, and (a) now and then); (d) types the name back over F0001.
        int n = int(m_rng() % 8);
        const QString drawn = n % 3 == 0 ? read : n % 3 == 1 ? other : QStringLiteral("見本 三郎");
        const QString name = shape == "*" ? drawn : kinds[e] == 0 || shape == "b" ? other : read;
        if (shape == "d" || shape == "i")
            n |= 1;
        const bool elsewhere = shape == "c" || (shape == "a" && n % 2 == 0);
        const int at = shape == "*" || (kinds[e] == 2 && elsewhere) ? 0 : row;
        const int edited = WalkEdit(*f, kinds[e], at, n, name, typed);
        met = met && edited;
        row = row ? row : edited;
    }
    LeaveBillingGrid(*f);
    // What each payer holds: the stored claims' payments and those typed, but those typed over
    // ("-" first); the claim rows as shown.
    QStringList held, shown;
    for (const QString &claim : before[s.est].claims)
        if (HoldsMoney(claim))
            held << claim.section('|', 1, 1) + '|' + QString::number(claim.section('|', 2).toDouble());
    for (const QString &payment : typed) {
        if (payment.startsWith('-'))
            EXPECT_TRUE(held.removeOne(payment.mid(1))) << payment.toStdString() << " was shown, yet held by none";
        else
            held << payment;
    }
    for (int k = 0; k < frmCsEstimate::PrintRows; ++k)
        if (!f->flxPrint->TextMatrix(k + 1, frmCsEstimate::PcInsNo).isEmpty())
            shown << f->idtPayDate[k]->Value().left(10) + '|' + QString::number(f->numPayPrice[k]->Number());
    m_master.clear();
    m_walking = true;
    const bool stored = SaveAndClose(*f, s, before, false);
    m_walking = false;
    if (!stored)
        return;
    if (met || shape == "*")
        ++m_outcomes.walks[shape];
    // A stored payment typed over is the clerk's to change: its payer is not checked.
    QStringList kept = payers;
    for (const QString &payment : typed)
        if (payment.startsWith('-'))
            kept.removeIf([&](const QString &p) {
                return p.section('|', 1) ==
                       payment.mid(1).section('|', 0, 0) + '|' + QString::number(payment.section('|', 1).toDouble());
            });
    CheckWalkMoney(s.est, held, shown, kept);
}

QStringList ReceivedNeverExceedsProbeTest::PayersOf(int est) const
{
    QStringList out;
    for (Recordset rs = Conn()->OpenRecordset(QString("SELECT [請求先No],[法別No],[請求先],[入金日],[領収金額] FROM "
                                                      "[顧客見積請求] WHERE [見積ID] = '%1' ORDER BY [請求No]")
                                                  .arg(est, 10, 10, QChar('0')));
         !rs.Eof(); rs.MoveNext()) {
        const QString no = rs.Value(0), date = rs.Value(3).left(10);
        const double paid = rs.Value(4).toDouble();
        if (date.isEmpty() && paid == 0)
            continue;
        const QString payer = no.toInt() != 0 ? "No:" + no : "名:" + rs.Value(1) + "/" + rs.Value(2).trimmed();
        out << payer + '|' + date + '|' + QString::number(paid);
    }
    return out;
}

void ReceivedNeverExceedsProbeTest::CheckWalkMoney(int est, const QStringList &Held, const QStringList &Shown,
                                                   const QStringList &Payers)
{
    QStringList now;
    for (const QString &claim : ReadWorld().value(est).claims)
        now << claim.section('|', 1, 1) + '|' + QString::number(claim.section('|', 2).toDouble());
    const auto named = [&](const QString &payment) {
        const QString amount = QStringLiteral("領収金額：") + Format(payment.section('|', 1).toDouble(), "#,##0");
        const QString day = payment.section('|', 0, 0);
        return m_dropped.contains(amount) && (day.isEmpty() || m_dropped.contains(QStringLiteral("入金日：") + day));
    };
    QStringList left = now;
    for (const QString &payment : Held) {
        const QString p = payment.section('|', 0, 0) + '|' + QString::number(payment.section('|', 1).toDouble());
        if (named(payment)) {
            EXPECT_FALSE(left.contains(p)) << p.toStdString() << ": deleted by the question, yet stored";
        } else {
            EXPECT_TRUE(left.removeOne(p)) << p.toStdString() << ": gone unasked, or given to another claim";
        }
    }
    if (m_dropped.isEmpty()) {
        EXPECT_EQ(now, Shown) << "stored unasked other than the claim rows showed";
    }
    // A payment stored before stays its payer's unless a question named it (the claims that go,
    // or the rows that record it under another payer's name).
    QStringList payersNow = PayersOf(est);
    for (const QString &stored : Payers) {
        const QString payment = stored.section('|', 1);
        const QString amount = QStringLiteral("領収金額：") + Format(payment.section('|', 1).toDouble(), "#,##0");
        if (named(payment) || m_onePayer.contains(amount))
            continue;
        EXPECT_TRUE(payersNow.removeOne(stored))
            << stored.toStdString() << ": moved to another payer unasked; now " << payersNow.join(", ").toStdString();
    }
    // No payer named as its own new party: each claim named is a line "請求先：…" and the lines
    // of its figures, its new party last.
    QString payer;
    for (const QString &line : m_dropped.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("請求先：")) || line.startsWith(QStringLiteral("法別：")))
            payer = line;
        const qsizetype at = line.indexOf(QStringLiteral("新しい請求先："));
        if (at >= 0) {
            EXPECT_NE(payer, QStringLiteral("請求先：") + line.mid(at + 7)) << m_dropped.toStdString();
        }
    }
}

// ---- the driver ----

void ReceivedNeverExceedsProbeTest::ResetWorld()
{
    for (auto it = m_start.cbegin(); it != m_start.cend(); ++it) {
        const QString id = QString("'%1'").arg(it.key(), 10, 10, QChar('0'));
        const auto value = [](const QString &v, bool date) {
            return v.isEmpty() ? QStringLiteral("NULL") : date ? "#" + v + "#" : v;
        };
        Conn()->Execute(
            QString("UPDATE [顧客見積情報] SET [処理区分] = %1, [入金完了日] = %2, [値引額] = %3 WHERE [見積ID] = %4")
                .arg(it->stage, value(it->paidOn, true), QString::number(it->discount), id));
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
    m_masterRenamed = false;
    m_mayExceed = m_startMayExceed;
    Reopen({StepKind::Reopen, 0, "9"});
    m_checked = World();
    CheckWorld(QStringLiteral("start"));
    RunSteps(steps);
}

void ReceivedNeverExceedsProbeTest::RunSteps(const QList<Step> &steps)
{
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

QList<Step> ReceivedNeverExceedsProbeTest::Generate(unsigned seed, int n, const Pool &pool)
{
    m_rng.seed(seed);
    const bool editor = !pool.editable.isEmpty();
    const auto weight = [editor](const StepKindRow &k) { return k.editor && !editor ? 0 : k.weight; };
    int totalWeight = 0;
    for (const StepKindRow &k : kStepKinds)
        totalWeight += weight(k);
    // A clerk corrects what was just done: a step mostly stays on the last row.
    const auto draw = [this](const QList<int> &from) { return from[int(m_rng() % unsigned(from.size()))]; };
    int est = pool.withClaims[0];
    QList<Step> steps;
    for (int i = 0; i < n; ++i) {
        int pick = int(m_rng() % unsigned(totalWeight));
        const StepKindRow *k = kStepKinds;
        while (pick >= weight(*k))
            pick -= weight(*k++);
        if (m_rng() % 10 >= 6)
            est = m_rng() % 8 ? draw(pool.withClaims) : draw(pool.withoutClaims);
        Step s{k->kind, est, kDates[m_rng() % std::size(kDates)]};
        if (s.kind == StepKind::Reopen)
            s.text = m_rng() % 4 ? "9" : "99";
        if (k->editor) {
            if (!pool.editable.contains(est))
                s.est = est = draw(pool.editable);
            s.text = s.kind == StepKind::RemoveClaim       ? kRemovals[m_rng() % std::size(kRemovals)]
                     : s.kind == StepKind::PartyChange     ? kPartyRows[m_rng() % std::size(kPartyRows)]
                     : s.kind == StepKind::FirstClaim      ? kFirstRowChanges[m_rng() % std::size(kFirstRowChanges)]
                     : s.kind == StepKind::HandPrice       ? kHandQuantities[m_rng() % std::size(kHandQuantities)]
                     : s.kind == StepKind::SelfPayCodeLeft ? kCodeLeft[m_rng() % std::size(kCodeLeft)]
                     : s.kind == StepKind::RefilledRow     ? kRefills[m_rng() % std::size(kRefills)]
                     : s.kind == StepKind::RowWalk         ? kRowWalks[m_walksDrawn++ % std::size(kRowWalks)].name
                                                           : kChanges[m_rng() % std::size(kChanges)];
        }
        if (s.kind == StepKind::LedgerDiscount)
            s.text = kDiscounts[m_rng() % std::size(kDiscounts)];
        if (s.kind == StepKind::NegativeDiscount)
            s.text = kNegativeDiscounts[m_rng() % std::size(kNegativeDiscounts)];
        if (s.kind == StepKind::ImpossibleDate)
            s.text = kImpossibleDates[m_rng() % std::size(kImpossibleDates)];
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
        {K::ImpossibleDate, 8, "2026/02/30"},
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
        // The estimates a list can show (every stage but 入金済): those with claims, and a few of
        // those without.
        RunSequence(Generate(seed, 40, {{5, 6, 7, 8, 9, 22, 23, 24, 25}, {10, 11, 12, 16, 20, 21}, {}}));
        if (HasFatalFailure())
            return;
    }
    const Outcomes &o = m_outcomes;
    EXPECT_TRUE(o.paid && o.takenBack && o.refused && o.declined && o.confirmed)
        << "paid " << o.paid << ", taken back " << o.takenBack << ", refused " << o.refused << ", declined "
        << o.declined << ", confirmed " << o.confirmed;
}

// The two paths on the same estimates: the bulk payment list open while the estimate editor
// re-opens an estimate, changes it and saves it. Three estimates stored with their lines for
// one customer: A the sample estimate (社保 and 自己負担 received, 生活保護 open), B the same
// with two claims and nothing received, C with two claims and a 内金 of 50,000 on claim 1.
class CrossPathProbeTest : public ReceivedNeverExceedsProbeTest {
protected:
    void SetUp() override
    {
        ReceivedNeverExceedsProbeTest::SetUp();
        LoadPriceFixture(Conn());
        // Numbered after the list's customers and estimates, which were written without numbering.
        Conn()->Execute("UPDATE [採番] SET [最終値] = 100");
        SampleEstimate a = MakeSampleEstimate();
        StoreSampleEstimate(a);
        const auto store = [&a](int paidOnFirst) {
            SampleEstimate e = MakeSampleEstimate({.TwoClaims = true});
            e.Cust = a.Cust;
            e.Order = a.Order;
            e.Doctors = a.Doctors;
            e.Parties = a.Parties;
            for (clsCsEstAsk &claim : e.Asks) {
                claim.PayPrice = QStringLiteral("0");
                claim.PayDate.clear();
            }
            if (paidOnFirst) {
                e.Asks[0].PayPrice = QString::number(paidOnFirst);
                e.Asks[0].PayDate = QStringLiteral("2026/03/20");
            }
            StoreSampleEstimate(e);
            return e.Est.EstId.toInt();
        };
        // Another party, for a 請求先 changed within one 法別.
        clsClaim second;
        second.ClaimCd = QStringLiteral("S0002");
        second.ClaimNm = kSecondParty;
        second.Cancel = QStringLiteral("0");
        Shared<clsClaimManager>().SaveData(second, 1);
        m_a = a.Est.EstId.toInt();
        m_b = store(0);
        m_c = store(50000);
        // The whole database as the set-up left it, put back before each sequence (the editor
        // changes more than the payments).
        for (const QString &table : Conn()->Tables())
            Conn()->ExecuteScript(
                QStringLiteral("CREATE TEMP TABLE \"start_%1\" AS SELECT * FROM main.\"%1\";").arg(table));
        m_start = ReadWorld();
    }
    void ResetWorld() override
    {
        for (const QString &table : Conn()->Tables())
            Conn()->ExecuteScript(QStringLiteral("DELETE FROM main.\"%1\"; INSERT INTO main.\"%1\" SELECT * FROM "
                                                 "temp.\"start_%1\";")
                                      .arg(table));
        EXPECT_EQ(ReadWorld(), m_start);
    }
    Pool CrossPool() const { return {{m_a, m_b, m_c, m_a, m_b, m_c, 7, 8}, {10, 20}, {m_a, m_b, m_c}}; }
    int m_a = 0, m_b = 0, m_c = 0;
};

// The clerk's corrections across the two screens: A paid in the list, re-opened with a lower
// discount (declined, then confirmed); the list's clearing of it is then refused naming A (the
// estimate changed since the list read it), and A is saved again in the editor. B paid in the
// list and cleared there at once (given back as the claims held it), paid again; an amount
// retyped in the editor, the list's clearing refused the same way; B cleared in the editor.
// C's 内金 kept through a payment cleared in the list, then changed in the editor.
TEST_F(CrossPathProbeTest, ClerksCorrections)
{
    using K = StepKind;
    RunSequence({
        {K::TypeDate, m_a, "2026/04/10"},
        {K::Apply},
        {K::EditorSave, m_a, "割引:70", vbNo},
        {K::EditorSave, m_a, "割引:70", vbYes},
        {K::ClearDate, m_a},
        {K::MarkUncollected, m_a},
        {K::Apply},
        {K::TypeDate, m_a, "2026/04/12"}, // the refused row unticked: a date typed and cleared again
        {K::ClearDate, m_a},
        {K::EditorSave, m_a, "", vbYes},
        {K::EditorClose, m_a, "割引:95"},
        {K::TypeDate, m_b, "2026/04/12"},
        {K::ImpossibleDate, m_b, "20261345"},
        {K::Apply},
        {K::ClearDate, m_b},
        {K::MarkUncollected, m_b},
        {K::Apply},
        {K::TypeDate, m_b, "2026/04/12"},
        {K::Apply},
        {K::EditorSave, m_b, "領収:2:10000"},
        {K::ClearDate, m_b},
        {K::MarkUncollected, m_b},
        {K::Apply},
        {K::TypeDate, m_b, "2026/04/12"},
        {K::ClearDate, m_b},
        {K::EditorClose, m_b, "取消:2"},
        {K::TypeDate, m_c, "2026/04/12"},
        {K::Apply},
        {K::ClearDate, m_c},
        {K::MarkUncollected, m_c},
        {K::Apply},
        {K::EditorSave, m_c, "割引:100"},
        {K::EditorSave, m_c, "入金:2"},
        {K::HandPrice, m_c, "3"},
        {K::HandPrice, m_c, "0"},
        {K::Reopen, 0, "99"},
    });
    ASSERT_EQ(m_outcomes.refusals.size(), 2);
    EXPECT_TRUE(m_outcomes.refusals[0].startsWith("見積番号：【" + EstValue(m_a, "見積番号") + "】"));
    EXPECT_TRUE(m_outcomes.refusals[1].startsWith("見積番号：【" + EstValue(m_b, "見積番号") + "】"));
    EXPECT_EQ(m_outcomes.takenBack, 2);
    EXPECT_EQ(m_outcomes.declined, 1);
    // A's later save leaves its excess as confirmed: not asked again.
    EXPECT_EQ(m_outcomes.confirmed, 1);
    EXPECT_EQ(m_outcomes.handPrices, 2);
    // A: still paid as the list stored it (its correction belongs to the editor), its total
    // lowered and raised again there; B: paid again by the list, then its claim 2 cleared in the
    // editor; C: its 内金 back, then claim 2 received in the editor.
    EXPECT_EQ(Claims(m_a), (QStringList{"2026/03/25/335990", "2026/04/10/95997", "2026/03/13/47998"}));
    EXPECT_EQ(EstValue(m_a, "見積総合計"), "479985");
    EXPECT_EQ(EstValue(m_a, "処理区分"), "1");
    EXPECT_EQ(Claims(m_b).value(1), "/0");
    EXPECT_EQ(Claims(m_c), (QStringList{"2026/03/20/50000", "2026/04/10/47998"}));
}

// A payment the list cannot take back, corrected where its refusal says: C paid in the list, the
// list closed (what it remembers is gone); in the editor claim 2 emptied and claim 1 back to its
// 内金, each saved, closed and re-opened: the estimate is no longer paid anywhere (no 入金完了日
// stored or shown, the list offers no pay date), and the list then takes 未回収.
TEST_F(CrossPathProbeTest, CorrectedInTheEditorIsNoLongerPaid)
{
    using K = StepKind;
    RunSequence({
        {K::TypeDate, m_c, "2026/04/12"},
        {K::Apply},
        {K::Reopen, 0, "9"},
        {K::EditorSave, m_c, "取消:2"},
        {K::EditorSave, m_c, "領収:1:50000"},
        {K::Reopen, 0, "9"},
    });
    EXPECT_EQ(EstValue(m_c, "入金完了日"), "");
    {
        frmCsEstimate f;
        f.SetEditMode(1);
        f.SetEstId(QString("%1").arg(m_c, 10, 10, QChar('0')));
        ASSERT_TRUE(f.Loaded());
        EXPECT_TRUE(f.idtPayInFinDate->IsNull());
    }
    ASSERT_NE(Row(m_c), 0) << "the unpaid list shows C";
    EXPECT_EQ(m_list->flxEstList->TextMatrix(Row(m_c), P::ColPayDate), "");
    RunSteps({{K::ClearDate, m_c}, {K::MarkUncollected, m_c}, {K::Apply}});
    EXPECT_EQ(m_outcomes.refusals, QStringList());
    EXPECT_EQ(EstValue(m_c, "処理区分"), "99");
    EXPECT_EQ(Claims(m_c), (QStringList{"2026/04/10/50000", "/0"}));
    EXPECT_EQ(ListsDisagree({m_a, m_b, m_c}), "");
}

// The ledger's 値引額 and a removed billing row across the screens: C's discount left unpaid by
// the list and its payment taken back exactly; A's self-pay row (47,998 received) removed only
// once the clerk says Yes; B's open row removed without a question.
TEST_F(CrossPathProbeTest, LedgerDiscountAndRemovedRows)
{
    using K = StepKind;
    RunSequence({
        {K::LedgerDiscount, m_c, "5,000"},
        {K::Reopen, 0, "9"}, // the list searched again: C changed since it was read
        {K::TypeDate, m_c, "2026/04/12"},
        {K::Apply},
        {K::ClearDate, m_c},
        {K::MarkUncollected, m_c},
        {K::Apply},
        {K::RemoveClaim, m_a, "削除:3", vbNo},
        {K::RemoveClaim, m_a, "削除:3", vbYes},
        {K::RemoveClaim, m_b, "削除:2"},
    });
    EXPECT_EQ(m_outcomes.paid, 1);
    EXPECT_EQ(m_outcomes.takenBack, 1);
    EXPECT_EQ(m_outcomes.declined, 1);
    EXPECT_EQ(m_outcomes.dropped, 1);
    EXPECT_EQ(Claims(m_c), (QStringList{"2026/03/20/50000", "/0"}));
    EXPECT_EQ(Claims(m_a).size(), 2);
    EXPECT_EQ(Claims(m_b).size(), 1);
}

// A 値引額 larger than what is open and money on the first billing row. A's 値引額 (what 生活保護
// owes and 20,015 more) is asked about in the ledger (declined, then confirmed) and again by the
// bulk payment (declined). A's first row emptied is asked about (declined, then confirmed) and
// drops exactly 社保's money; C's first row emptied while an empty row gets a payer (as many
// claims as before) is asked about too; B's first row given another 法別 holds nothing and is
// not. No other payer's money or date moves.
TEST_F(CrossPathProbeTest, FirstRowMoneyAndDiscountOverOpen)
{
    using K = StepKind;
    RunSequence({
        {K::OverDiscount, m_a, "", vbNo},
        {K::OverDiscount, m_a, "", vbYes},
        {K::Reopen, 0, "9"},
        {K::TypeDate, m_a, "2026/04/12"},
        {K::Apply, 0, "", vbNo},
        {K::FirstClaim, m_a, "空", vbNo},
        {K::FirstClaim, m_a, "空", vbYes},
        {K::FirstClaim, m_c, "移", vbYes},
        {K::FirstClaim, m_b, "替"},
    });
    EXPECT_GE(m_outcomes.declined, 2);
    EXPECT_EQ(m_outcomes.confirmed, 1);
    EXPECT_EQ(m_outcomes.dropped, 2);
    EXPECT_EQ(EstValue(m_a, "値引額"), "116012");
    EXPECT_EQ(Claims(m_a), (QStringList{"/0", "2026/03/13/47998"}));
    EXPECT_EQ(Claims(m_c), (QStringList{"/0", "/0"}));
    EXPECT_EQ(Claims(m_b), (QStringList{"/0", "/0"}));
    EXPECT_EQ(ListsDisagree({m_a, m_b, m_c}), "");
}

// A 請求先 changed within one 法別 and a 値引額 below 0. A's 社保 row given 第二社会保険事務所 is
// asked about, naming 架空市社会保険事務所's 335,990 and its 入金日 (declined, then confirmed): the
// new party holds nothing; its 自己負担 party's typed name corrected keeps its 47,998 unasked; B's
// 社保 row, which holds nothing, changes unasked. C given a 値引額 of −5,000 and paid in the list:
// the claims receive the total, and the ledger's 売掛額 and balance search take C as settled.
TEST_F(CrossPathProbeTest, PartyChangedWithinOneLawAndNegativeDiscount)
{
    using K = StepKind;
    RunSequence({
        {K::PartyChange, m_a, "請求先:1", vbNo},
        {K::PartyChange, m_a, "請求先:1", vbYes},
        {K::PartyChange, m_a, "請求先:3"},
        {K::PartyChange, m_b, "請求先:1"},
        {K::NegativeDiscount, m_c, "-5,000"},
        {K::Reopen, 0, "9"},
        {K::TypeDate, m_c, "2026/04/12"},
        {K::Apply},
    });
    EXPECT_EQ(m_outcomes.declined, 1);
    EXPECT_EQ(m_outcomes.dropped, 1);
    EXPECT_EQ(Claims(m_a), (QStringList{"/0", "/0", "2026/03/13/47998"}));
    EXPECT_EQ(EstValue(m_c, "値引額"), "-5000");
    EXPECT_EQ(Claims(m_c), (QStringList{"2026/03/20/431987", "2026/04/12/47998"}));
    EXPECT_EQ(LedgerCell(m_c, frmCsUrikakeList::ColBalance), "0");
    EXPECT_EQ(ListsDisagree({m_a, m_b, m_c}), "");
}

// A claim is the row it was read with, whatever rows are emptied around it. A's open 生活保護 row
// emptied above its 自己負担 row, whose typed name is then corrected: asked, for its 請求金額 goes
// and 47,998 stands under the name corrected (confirmed).
// A's 社保 row given 第二社会保険事務所 below an emptied row: asked about 335,990 (declined). A's
// 自己負担 row emptied while row 3 takes 自己負担 for 見本 花子: asked, naming 見本 太郎's 47,998,
// its 入金日 and 見本 花子 (declined, then confirmed): 見本 花子 holds nothing. C's 社保 row (its
// 内金 of 50,000) emptied above the 自己負担 row whose name is corrected: asked about the 50,000
// only (confirmed). B's open 自己負担 row moved the same way: nothing asked.
TEST_F(CrossPathProbeTest, RowsEmptiedAroundThePayingRow)
{
    using K = StepKind;
    RunSequence({
        {K::PartyChange, m_a, "請求先:3:上", vbYes},
        {K::PartyChange, m_a, "請求先:1:下", vbNo},
        {K::SelfPayMoved, m_a, "", vbNo},
        {K::SelfPayMoved, m_a, "", vbYes},
        {K::PartyChange, m_c, "請求先:2:上", vbYes},
        {K::SelfPayMoved, m_b},
    });
    EXPECT_EQ(m_outcomes.declined, 2);
    EXPECT_EQ(m_outcomes.dropped, 2);
    EXPECT_EQ(Claims(m_a), (QStringList{"2026/03/25/335990", "/0"}));
    EXPECT_EQ(Claims(m_c), QStringList{"/0"});
    EXPECT_EQ(Claims(m_b), (QStringList{"/0", "/0"}));
    EXPECT_EQ(ListsDisagree({m_a, m_b, m_c}), "");
}

// A row with a party code given 自己負担, the code left, and a row filled again with another person.
// A's open 生活保護 row (F0001) given 自己負担 for 見本 太郎 while his row is emptied: no master
// question, his 47,998 stays his. B's 社保 row (S0001) given 自己負担 for another person: nothing
// held, nothing asked. C's 社保 row (its 内金 of 50,000) given 共済, the grid left, then 自己負担
// for another person: asked about the 50,000 (declined, then confirmed). A's 自己負担 row emptied,
// the grid left and filled with another person: asked about 47,998 naming 見本 花子 (confirmed).
TEST_F(CrossPathProbeTest, CodeLeftOnSelfPayAndRowFilledAgain)
{
    using K = StepKind;
    RunSequence({
        {K::SelfPayCodeLeft, m_a, "同:2"},
        {K::SelfPayCodeLeft, m_b, "別:1"},
        {K::RefilledRow, m_c, "替:1", vbNo},
        {K::RefilledRow, m_c, "替:1", vbYes},
        {K::RefilledRow, m_a, "空:2", vbYes},
    });
    EXPECT_EQ(m_outcomes.declined, 1);
    EXPECT_EQ(m_outcomes.dropped, 2);
    EXPECT_EQ(Claims(m_a), (QStringList{"2026/03/25/335990", "/0"}));
    EXPECT_EQ(Claims(m_b), (QStringList{"/0", "/0"}));
    EXPECT_EQ(Claims(m_c), (QStringList{"/0", "/0"}));
    EXPECT_EQ(ListsDisagree({m_a, m_b, m_c}), "");
}

// A billing row given another party's code, its name typed back (909 drawn), and two rows' codes
// swapped, on each estimate, the questions confirmed and declined: the walk finds no figure that
// moves to another party or goes unnamed, and the lists agree.
TEST_F(CrossPathProbeTest, CodesGivenOrSwappedMoveNoMoney)
{
    using K = StepKind;
    RunSequence({
        {K::RowWalk, m_a, "i", vbNo},
        {K::RowWalk, m_a, "i", vbYes},
        {K::RowWalk, m_c, "i", vbYes},
        {K::RowWalk, m_a, "j", vbYes},
        {K::RowWalk, m_c, "j", vbNo},
        {K::RowWalk, m_b, "j", vbYes},
        {K::RowWalk, m_c, "j", vbYes},
    });
    EXPECT_GT(m_outcomes.walks.value("i"), 0);
    EXPECT_GT(m_outcomes.walks.value("j"), 0);
    EXPECT_GT(m_outcomes.declined, 0);
    EXPECT_EQ(ListsDisagree({m_a, m_b, m_c}), "");
}

// Seeded sequences of every step kind, both screens, over the three estimates and two of the list's.
TEST_F(CrossPathProbeTest, SeededSequences)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        RunSequence(Generate(seed, 40, CrossPool()));
        if (HasFatalFailure())
            return;
    }
    const Outcomes &o = m_outcomes;
    EXPECT_TRUE(o.paid && o.takenBack && o.refused && o.declined && o.confirmed && o.editorSaves && o.dropped)
        << "paid " << o.paid << ", taken back " << o.takenBack << ", refused " << o.refused << ", declined "
        << o.declined << ", confirmed " << o.confirmed << ", editor saves " << o.editorSaves << ", dropped "
        << o.dropped;
    EXPECT_GT(o.handPrices, 0) << "no re-opened hand-priced line was saved";
    EXPECT_GT(o.codesLeft, 0) << "no row was given 自己負担 with its party code left";
    EXPECT_GT(o.refilled, 0) << "no row was filled again with another person";
    // The billing-row walks met every shape of the clerk's, and walks drawn at random. Those of
    // (i) and (j) always ask and are often declined here: CodesGivenOrSwappedMoveNoMoney saves them.
    for (const RowWalkShape &w : kRowWalks)
        if (QByteArrayView(w.name) != "i" && QByteArrayView(w.name) != "j") {
            EXPECT_GT(o.walks.value(w.name), 0) << "no billing-row walk of shape " << w.name << " was saved";
        }
}

} // namespace
