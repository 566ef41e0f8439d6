// The one-transaction save of a customer estimate draft with the automatic registration of the
// customer, chart and masters it names.
#include "estimates/clsCsEstimateSaver.h"

#include "core/ModalHost.h"
#include "estimates/basCsEstimateDraft.h"
#include "estimates/basReceivedExcess.h"
#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basSaveQuestions.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "customers/clsChartManager.h"
#include "customers/clsCsIns.h"
#include "customers/clsCsInsManager.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsInsClaim.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrderManager.h"
#include "masters/clsPrefectureManager.h"
#include "masters/clsProducer.h"
#include "masters/clsProducerManager.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "templates/basHeldLines.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The estimate's 見積ID on every line, and 要素No from 1 within each run of lines of one item.
template <class Line>
void NumberLines(QList<Line> &lines, const QString &estId)
{
    for (Line &line : lines)
        line.EstId = estId;
    NumberLinesWithinItems(lines, &Line::EstItemNo);
}

// What the database holds of the estimate being saved, before the save: its header, claims (in
// 請求No order) and the receivables ledger's 値引額. Nothing for a new estimate.
struct StoredEstimate {
    bool Exists = false;
    clsCsEstimate Header;
    QList<clsCsEstAsk> Claims;
    double Discount = 0;
};

StoredEstimate ReadStored(const QString &EstId)
{
    StoredEstimate stored;
    if (EstId.isEmpty() || !Shared<clsCsEstimateManager>().GetData(EstId, stored.Header))
        return stored;
    stored.Exists = true;
    Shared<clsCsEstAskManager>().GetList(stored.Claims, QStringLiteral("[見積ID] = ") + DataAccess::Quoted(EstId),
                                         QStringLiteral("[見積ID],[請求No]"));
    stored.Discount = Shared<clsCsEstimateManager>().GetDiscount(EstId);
    return stored;
}

// The claims' received amounts against the estimate's total less the ledger's 値引額.
ReceivedExcess ReceivedOf(const QList<clsCsEstAsk> &Claims, const QString &EstSum, double Discount)
{
    return {clsCsEstAskManager::Received(Claims), CCur(Val(EstSum)), Discount};
}

// Received amounts above what is owed (the total less the ledger's 値引額) are stored only when
// the user confirms them (a refund may be due); the question names the excess, No preselected.
// It is asked when the save makes the excess or raises it: an excess the stored estimate
// already held was confirmed when it was stored.
bool ConfirmReceivedWithinTotal(const clsCsEstimateDraft &Work, const StoredEstimate &Stored)
{
    const ReceivedExcess now = ReceivedOf(Work.Claims, Work.Header.EstSum, Stored.Discount);
    if (now.Excess() <= 0 ||
        (Stored.Exists && now.Excess() <= ReceivedOf(Stored.Claims, Stored.Header.EstSum, Stored.Discount).Excess()))
        return true;
    // Asked before the save's transaction; the answer holds for these amounts.
    const int answer = SaveQuestion(QStringLiteral("入金超過"), ReceivedExcessQuestion(now), CsEstimateName(Work),
                                    [now] { return ConfirmReceivedExcess(now) ? vbYes : vbNo; });
    return answer == vbYes;
}

// The money of the billing rows, decided on the payers as the save stores them. Typed are the
// rows' claims as the clerk typed them, each the stored claim its row is (SameClaims, the one
// match the print tab lines the claim rows up by, so the amounts and dates typed are that
// claim's); Now the same rows once the registration named their parties, where the master
// question may have put the master's name in place of the one typed. A row keeps the stored claim
// it is only while it is still that payer (the same party of the master, whatever name the
// answer left, is); a row whose registration made it another payer holds none of that claim's
// money, no amount and no date: it starts empty, as the screen starts a new payer, and that claim
// goes, as the clerk typed it (Lost, by stored claim: the row it was typed on, -1 none), so that
// the question about the claims that go names what the screen showed.
// Answers, row by row, the stored claim the row keeps (-1 none); Cleared tells whether a row was
// emptied so.
QList<qsizetype> KeepStoredClaims(const QList<clsCsEstAsk> &Stored, const QList<clsCsEstAsk> &Typed,
                                  QList<clsCsEstAsk> &Now, QList<qsizetype> &Lost, bool &Cleared)
{
    const QList<qsizetype> moneyOf = SameClaims(Stored, Typed);
    const QList<qsizetype> payerOf = SameClaims(Stored, Now);
    QList<qsizetype> kept(Now.size(), -1);
    Lost = QList<qsizetype>(Stored.size(), -1);
    Cleared = false;
    for (qsizetype j = 0; j < Now.size(); ++j) {
        const qsizetype from = moneyOf.value(j, -1);
        if (from < 0)
            continue;
        if (payerOf[j] == from) {
            kept[j] = from;
            continue;
        }
        Cleared = true;
        Lost[from] = j;
        clsCsEstAsk &claim = Now[j];
        claim.AskPrice = claim.PayPrice = QStringLiteral("0");
        claim.AskDate.clear();
        claim.AskPrtDate.clear();
        claim.PayDate.clear();
        claim.PayPrtDate.clear();
    }
    return kept;
}

// A claim the save drops that the question names: as stored (Stored false for a claim typed since
// the estimate was read, which holds nothing stored), as the screen showed it last (Typed), and
// the party that now bills its 法別 where one does ("" for none).
struct DroppedReceipt {
    clsCsEstAsk Claim;
    clsCsEstAsk Typed;
    bool Stored = true;
    QString NewParty;
    bool HasNewParty = false;
};

// Whether a claim holds received money or a 入金日; an invoice issued (a 請求金額 and its
// 請求書発行日); any amount or date of the two.
bool HoldsReceipt(const clsCsEstAsk &Claim) { return CCur(Val(Claim.PayPrice)) != 0 || !Claim.PayDate.isEmpty(); }
bool InvoiceIssued(const clsCsEstAsk &Claim) { return CCur(Val(Claim.AskPrice)) != 0 && !Claim.AskPrtDate.isEmpty(); }
bool HoldsFigure(const clsCsEstAsk &Claim)
{
    return HoldsReceipt(Claim) || CCur(Val(Claim.AskPrice)) != 0 || !Claim.AskPrtDate.isEmpty();
}

// A claim's 請求先 as a question names it: its name (PayerText), and for a party of the master its
// 請求先コード after it, "架空市社会保険事務所（S0001）", so that two parties of one name are told
// apart.
QString PartyText(const clsCsEstAsk &Claim)
{
    const QString name = PayerText(Claim.ClaimNm);
    const QString no = Trim(Claim.ClaimNo);
    clsClaim party;
    if (name.isEmpty() || Val(no) <= 0 || !Shared<clsClaimManager>().GetData(CLng(Val(no)), party) ||
        Trim(party.ClaimCd).isEmpty())
        return name;
    return name + QStringLiteral("（") + Trim(party.ClaimCd) + QStringLiteral("）");
}

// The stored claims that no row keeps (Kept, KeepStoredClaims) and that the save must not drop
// unasked: those holding any figure as stored (a 請求金額, a 請求書発行日, a 領収金額 or a 入金日:
// an amount owed goes no more quietly than one received), or money received, a 入金日 or an
// invoice issued as the screen showed them last (a claim whose row the registration made another
// payer, Lost, as typed on that row, also with only a 請求金額 or a 請求書発行日; one whose claim
// row was set aside since, clsCsEstimateDraft::SetAside, as that row showed it). Once one is asked
// about, every other claim that goes holding any figure is named too, for Yes drops it as well.
// Each with the party of the first row of its 法別 that keeps no stored claim and is another
// payer (OnePayer: a party of the master by its number).
QList<DroppedReceipt> DroppedReceipts(const QList<clsCsEstAsk> &Stored, const QList<clsCsEstAsk> &Typed,
                                      const QList<clsCsEstAsk> &Now, const QList<qsizetype> &Kept,
                                      const QList<qsizetype> &Lost, const QList<CsSetAsideClaim> &SetAside)
{
    QList<bool> found(Stored.size(), false);
    for (const qsizetype i : Kept)
        if (i >= 0)
            found[i] = true;
    QList<bool> named(Now.size(), false);
    QList<DroppedReceipt> dropped, others;
    for (qsizetype i = 0; i < Stored.size(); ++i) {
        if (found[i])
            continue;
        const qsizetype row = Lost.value(i, -1);
        clsCsEstAsk typed = row >= 0 ? Typed[row] : Stored[i];
        for (const CsSetAsideClaim &aside : SetAside)
            if (row < 0 && Trim(aside.Claim.AskNo) == Trim(Stored[i].AskNo))
                typed = aside.Claim;
        DroppedReceipt d{Stored[i], typed, true, QString(), false};
        for (qsizetype j = 0; j < Now.size() && !d.HasNewParty; ++j)
            if (Kept[j] < 0 && !named[j] && Trim(Now[j].InsNo) == Trim(Stored[i].InsNo) &&
                !OnePayer(Now[j], Stored[i])) {
                named[j] = true;
                d.HasNewParty = true;
                d.NewParty = PartyText(Now[j]);
            }
        if (HoldsFigure(Stored[i]) || HoldsReceipt(typed) || InvoiceIssued(typed) || (row >= 0 && HoldsFigure(typed)))
            dropped << d;
        else if (HoldsFigure(Stored[i]) || HoldsFigure(typed))
            others << d;
    }
    if (!dropped.isEmpty())
        dropped << others;
    return dropped;
}

// The payments on claim rows typed since the estimate was read whose billing row went or became
// another claim (clsCsEstimateDraft::SetAside; those of a stored claim are named with it,
// DroppedReceipts), each with the party of the row it was shown for last where that row now
// bills another payer.
QList<DroppedReceipt> SetAsideReceipts(const clsCsEstimateDraft &Work)
{
    QList<DroppedReceipt> more;
    for (const CsSetAsideClaim &aside : Work.SetAside) {
        if (Trim(aside.Claim.AskNo) != QStringLiteral("0") || !HoldsReceipt(aside.Claim))
            continue;
        DroppedReceipt d{clsCsEstAsk(), aside.Claim, false, QString(), false};
        d.Claim.InsNo = aside.Claim.InsNo;
        d.Claim.ClaimNo = aside.Claim.ClaimNo;
        d.Claim.ClaimNm = aside.Claim.ClaimNm;
        for (qsizetype j = 0; j < Work.Claims.size() && !d.HasNewParty; ++j)
            if (Trim(Work.Claims[j].AskNo) == QString::number(aside.RowNo) && !OnePayer(Work.Claims[j], d.Claim)) {
                d.NewParty = PartyText(Work.Claims[j]);
                d.HasNewParty = true;
            }
        more << d;
    }
    return more;
}

// The payer a question names: "請求先：" and its 請求先 (PartyText), or, for a claim without one (or with one
// that shows nothing), "法別：" and the name of its 法別 (its number where no 法別 of that number
// is stored).
QString PayerName(const clsCsEstAsk &Claim)
{
    if (const QString party = PayerText(Claim.ClaimNm); !party.isEmpty())
        return QStringLiteral("請求先：") + PartyText(Claim);
    clsIns ins;
    const QString no = Trim(Claim.InsNo);
    const bool stored = Val(no) > 0 && Shared<clsInsManager>().GetData(CLng(Val(no)), ins);
    return QStringLiteral("法別：") + (stored ? RTrim(ins.InsNm) : QStringLiteral("法別No ") + no);
}

// The figures of a claim, a line each: "　請求金額：…　請求書発行日：…" and "　領収金額：…　入金日：…",
// each where the claim holds either of its two. Typed puts 「入力した」 before the amount, and
// leaves out a pair that is as Over holds it (what was typed over a stored claim, named next to
// what was stored).
QString FigureLines(const clsCsEstAsk &Claim, bool Typed = false, const clsCsEstAsk *Over = nullptr)
{
    QString text;
    const auto line = [&](QString clsCsEstAsk::*Amount, QString clsCsEstAsk::*Date, const QString &AmountNm,
                          const QString &DateNm) {
        const QString &amount = Claim.*Amount, &date = Claim.*Date;
        if (CCur(Val(amount)) == 0 && date.isEmpty())
            return;
        if (Over && CCur(Val(Over->*Amount)) == CCur(Val(amount)) && (Over->*Date).left(10) == date.left(10))
            return;
        text += kCrLf + QStringLiteral("　") + (Typed ? QStringLiteral("入力した") : QString()) + AmountNm +
                QStringLiteral("：") + Format(CCur(Val(amount)), QStringLiteral("#,##0"));
        if (!date.isEmpty())
            text += QStringLiteral("　") + DateNm + QStringLiteral("：") + date.left(10);
    };
    line(&clsCsEstAsk::AskPrice, &clsCsEstAsk::AskPrtDate, QStringLiteral("請求金額"), QStringLiteral("請求書発行日"));
    line(&clsCsEstAsk::PayPrice, &clsCsEstAsk::PayDate, QStringLiteral("領収金額"), QStringLiteral("入金日"));
    return text;
}

// Rows the documents and lists show as one payer: the same party of the master, or the same
// 法別 and a 請求先 that shows something, also of two parties of one name.
bool NamedAlike(const clsCsEstAsk &A, const clsCsEstAsk &B)
{
    return SameParty(A, B) || (SamePayer(A, B) && !PayerText(A.ClaimNm).isEmpty());
}

// A save that drops claims holding money received, a 入金日 or an invoice issued stores only when
// the user confirms it, No preselected; the question names each payer with every figure Yes
// removes: what was stored (請求金額 and 請求書発行日, 領収金額 and 入金日) and what was typed over
// it, each as such, and the party now billing its 法別. The heading says which kinds go. No stores
// nothing; Yes drops exactly the claims named.
bool ConfirmDroppedReceipts(const QList<DroppedReceipt> &Dropped, const QString &Whose)
{
    if (Dropped.isEmpty())
        return true;
    const auto received = [](const DroppedReceipt &d) { return HoldsReceipt(d.Claim) || HoldsReceipt(d.Typed); };
    const bool paid = std::any_of(Dropped.begin(), Dropped.end(), received);
    const bool billed = !std::all_of(Dropped.begin(), Dropped.end(), received);
    QString text = QString(paid ? QStringLiteral("入金済") : QString()) +
                   (paid && billed ? QStringLiteral("・") : QString()) +
                   (billed ? QStringLiteral("請求済") : QString()) + QStringLiteral("の請求が削除されます。") + kCrLf +
                   QStringLiteral("このまま登録しますか？") + kCrLf;
    for (const DroppedReceipt &d : Dropped) {
        text += kCrLf + PayerName(d.Claim);
        text += d.Stored ? FigureLines(d.Claim) + FigureLines(d.Typed, true, &d.Claim) : FigureLines(d.Typed, true);
        if (d.HasNewParty)
            text += kCrLf + QStringLiteral("　新しい請求先：") +
                    (d.NewParty.isEmpty() ? QStringLiteral("（なし）") : d.NewParty);
    }
    // Asked before the save's transaction; the answer holds for these claims and payers.
    const int answer = SaveQuestion(QStringLiteral("入金済の請求"), text, Whose, [text] {
        return MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, AppInfo::Title());
    });
    return answer == vbYes;
}

// Where the clerk's edits make two billing rows name one payer (NamedAlike), or record a stored
// claim's money under another payer's name (whether or not another row names its stored payer;
// also a stored claim another row names without its money), the save
// stores only when the user confirms it, No preselected. The question names each such row with
// its payer (and the payer its stored claim was stored under, where that differs) and the figures
// it stores; Yes stores each row as shown. Rows of one payer stored so and kept so are not asked
// about again.
bool ConfirmRowsOfOnePayer(const QList<clsCsEstAsk> &Stored, const QList<clsCsEstAsk> &Now,
                           const QList<qsizetype> &Kept, const QString &Whose)
{
    const auto storedAs = [&](qsizetype j) { return Kept.value(j, -1) >= 0 ? &Stored[Kept[j]] : nullptr; };
    QList<bool> asked(Now.size(), false);
    bool twoRows = false, underAnother = false;
    for (qsizetype j = 0; j < Now.size(); ++j)
        for (qsizetype k = 0; k < Now.size(); ++k) {
            const clsCsEstAsk *was = storedAs(j), *other = storedAs(k);
            if (k > j && NamedAlike(Now[j], Now[k]) && (was || other) && !(was && other && NamedAlike(*was, *other)))
                asked[j] = asked[k] = twoRows = true;
            if (k != j && was && !SamePayer(*was, Now[j]) && NamedAlike(*was, Now[k]))
                asked[j] = asked[k] = underAnother = true;
        }
    // A stored claim holding money kept by a row that names another payer now (a typed name
    // corrected on its own row) is asked about whether or not another row names its payer.
    for (qsizetype j = 0; j < Now.size(); ++j)
        if (const clsCsEstAsk *was = storedAs(j);
            was && !SamePayer(*was, Now[j]) && !SameParty(*was, Now[j]) && (HoldsFigure(*was) || HoldsFigure(Now[j])))
            asked[j] = underAnother = true;
    if (!twoRows && !underAnother)
        return true;
    QString text =
        (twoRows ? QStringLiteral("同じ請求先の請求が複数の行にあります。") + kCrLf : QString()) +
        (underAnother ? QStringLiteral("登録済の請求が別の請求先の名前で登録されます。") + kCrLf : QString()) +
        QStringLiteral("このまま登録しますか？") + kCrLf;
    for (qsizetype j = 0; j < Now.size(); ++j) {
        if (!asked[j])
            continue;
        text += kCrLf + QString::number(j + 1) + QStringLiteral("行目　") + PayerName(Now[j]);
        if (const clsCsEstAsk *was = storedAs(j); !was)
            text += QStringLiteral("（新しい請求）");
        else if (!SamePayer(*was, Now[j]))
            text += QStringLiteral("（登録済の") + PayerName(*was) + QStringLiteral("）");
        text += FigureLines(Now[j]);
    }
    // Asked before the save's transaction; the answer holds for these rows and figures.
    const int answer = SaveQuestion(QStringLiteral("同じ請求先"), text, Whose, [text] {
        return MsgBox(text, vbYesNo | vbExclamation | vbDefaultButton2, AppInfo::Title());
    });
    return answer == vbYes;
}

// A 入金完了日 the claims no longer support goes: when the claims do not make the estimate 入金済
// (a claim without 入金日) and hold less than the total less the ledger's discount, the date read
// with the estimate (not one the clerk typed now) is cleared, so that no list takes the estimate
// for paid or offers that date to pay it again.
void DropUnsupportedPayInFinDate(clsCsEstimateDraft &Draft, const StoredEstimate &Stored)
{
    clsCsEstimate &h = Draft.Header;
    if (!Stored.Exists || h.ProcKbnNo == QStringLiteral("1") || h.PayInFinDate.isEmpty() ||
        h.PayInFinDate.left(10) != Stored.Header.PayInFinDate.left(10))
        return;
    if (clsCsEstAskManager::Received(Draft.Claims) < ReceivedOf(Draft.Claims, h.EstSum, Stored.Discount).Owed())
        h.PayInFinDate.clear();
}

// The estimate is 入金済 by what was received: where this save drops a stored claim that held a
// figure (asked, DroppedReceipts), or that such a drop held unpaid before, and the claims left,
// each with its 入金日, hold less than what is owed (the total less the ledger's 値引額), the
// estimate is not paid: its stage is the one its
// dates give, and a 入金完了日 that only those claims' dates gave goes (one stored that they no
// longer support goes by DropUnsupportedPayInFinDate).
void FollowReceived(clsCsEstimateDraft &Draft, const StoredEstimate &Stored, const QList<qsizetype> &Kept)
{
    clsCsEstimate &h = Draft.Header;
    if (!Stored.Exists || h.ProcKbnNo != QStringLiteral("1"))
        return;
    // An estimate such a drop held unpaid stays so on a later save, until what is owed is received:
    // stored unpaid while each of its claims had its 入金日 and what it asked, and each claim still
    // so. A claim that received less than it asked, with its 入金日 (a partial payment settled so),
    // keeps the 入金日 rule.
    const auto receivedInFull = [](const clsCsEstAsk &c) {
        return !c.PayDate.isEmpty() && CCur(Val(c.PayPrice)) >= CCur(Val(c.AskPrice));
    };
    const QString was = Trim(Stored.Header.ProcKbnNo);
    bool droppedFigure = was != QStringLiteral("1") && was != QStringLiteral("99") && !Stored.Claims.isEmpty() &&
                         std::all_of(Stored.Claims.begin(), Stored.Claims.end(), receivedInFull) &&
                         std::all_of(Draft.Claims.begin(), Draft.Claims.end(), receivedInFull);
    for (qsizetype i = 0; i < Stored.Claims.size(); ++i)
        if (!Kept.contains(i) && HoldsFigure(Stored.Claims[i]))
            droppedFigure = true;
    if (!droppedFigure ||
        clsCsEstAskManager::Received(Draft.Claims) >= ReceivedOf(Draft.Claims, h.EstSum, Stored.Discount).Owed())
        return;
    h.ProcKbnNo = QString::number(CsEstimateDateStage(h));
    QString latest;
    for (const clsCsEstAsk &claim : Draft.Claims)
        latest = std::max(latest, claim.PayDate.left(10));
    if (!h.PayInFinDate.isEmpty() && h.PayInFinDate.left(10) != Stored.Header.PayInFinDate.left(10) &&
        h.PayInFinDate.left(10) == latest)
        h.PayInFinDate.clear();
}

// The money of the claims as the save stores them, decided once their parties are registered
// (Work), over the claims as the clerk typed them (Typed): the rows keep or lose the stored
// claims' money (KeepStoredClaims), the header's stage and dates follow a row emptied so, a
// 入金完了日 the claims no longer support goes, and the clerk confirms the claims holding money
// that go and an excess of received over what is owed. False when the clerk does not.
bool SettleClaims(clsCsEstimateDraft &Work, const QList<clsCsEstAsk> &Typed, const StoredEstimate &Stored)
{
    const QList<clsCsEstAsk> shown = Work.Claims;
    bool cleared = false;
    QList<qsizetype> lost;
    const QList<qsizetype> kept = KeepStoredClaims(Stored.Claims, Typed, Work.Claims, lost, cleared);
    if (cleared)
        FollowChangedClaims(Work, shown);
    FollowReceived(Work, Stored, kept);
    DropUnsupportedPayInFinDate(Work, Stored);
    QList<DroppedReceipt> dropped = DroppedReceipts(Stored.Claims, Typed, Work.Claims, kept, lost, Work.SetAside);
    dropped << SetAsideReceipts(Work);
    return ConfirmDroppedReceipts(dropped, CsEstimateName(Work)) &&
           ConfirmRowsOfOnePayer(Stored.Claims, Work.Claims, kept, CsEstimateName(Work)) &&
           ConfirmReceivedWithinTotal(Work, Stored);
}

} // namespace

clsCsEstimateSaver::clsCsEstimateSaver(Connection *Conn, std::function<void(bool)> Hourglass)
    : m_conn(Conn), m_hourglass(std::move(Hourglass))
{}

void clsCsEstimateSaver::Hourglass(bool On) const
{
    if (m_hourglass)
        m_hourglass(On);
}

bool clsCsEstimateSaver::Save(clsCsEstimateDraft &Draft)
{
    m_customerRegistered = false;
    m_custId.clear();
    m_custSubId = 0;
    // Nothing is written without a line.
    if (!Draft.HasLines()) {
        ShowMsg(124, QStringLiteral("見積明細(基本・製作要素／完成要素)"));
        return false;
    }
    try {
        clsCsEstimateDraft work;
        bool committed = false;
        {
            // The hourglass while the transaction runs, gone before anything is said.
            struct HourglassScope {
                const clsCsEstimateSaver *saver;
                ~HourglassScope() { saver->Hourglass(false); }
            } hourglass{this};
            Hourglass(true);
            // Every question of the registrations and about the money is asked with no
            // transaction open; the save then begins again from here, with the answers.
            committed = SaveTransaction(
                m_conn,
                [&] {
                    m_customerRegistered = false;
                    work = Draft;
                    // Over a stored estimate, nothing is stored when its rows changed since the
                    // editor read them (a payment stored by the bulk list on another workstation,
                    // say).
                    if (!RTrim(Draft.EstId).isEmpty())
                        VerifyCsEstimateRead(m_conn, RTrim(Draft.EstId), Draft.Read, CsEstimateName(Draft), false);
                    const StoredEstimate stored = ReadStored(RTrim(Draft.EstId));
                    // The money is decided once, on the payers as they are stored: after the
                    // billing parties' registration, whose question may name another party.
                    if (!RegisterCustomer(work) || !RegisterBillingParties(work) ||
                        !SettleClaims(work, Draft.Claims, stored) ||
                        !RegisterChart(work, RTrim(Draft.EstId).isEmpty()) || !WriteHeader(work))
                        return false;
                    WriteChildren(work);
                    // What this save left is what the editor holds from now on.
                    work.Read = CsEstimateReads(m_conn, work.EstId);
                    return true;
                },
                [this](bool asking) { Hourglass(!asking); });
        }
        if (!committed)
            return false;
        work.OpenedEstId = work.EstId;
        Draft = work;
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool clsCsEstimateSaver::RegisterCustomer(clsCsEstimateDraft &Work)
{
    m_shownCustId = Work.Customer.CustId;
    m_shownCustSubId = Work.Customer.CustSubId;
    // A change another workstation made is not the clerk's: no question about it, never put back.
    TakeCustomerChangedElsewhere(m_conn, Work, Work.Customer);
    if (!Shared<clsCustomerManager>().AutoSave(Work.Customer))
        return false;
    m_customerRegistered = true;
    m_custId = Work.Customer.CustId;
    m_custSubId = static_cast<int32_t>(Val(Work.Customer.CustSubId));

    Shared<clsPrefectureManager>().AutoSave(Work.Customer.Pref, Work.Customer.City);
    return true;
}

bool clsCsEstimateSaver::RegisterBillingParties(clsCsEstimateDraft &Work)
{
    // The billing parties, the 法別 they bill, and the customer's 法別; each claim takes its
    // party's keys as registered.
    for (qsizetype k = 0; k < Work.Inss.size(); ++k) {
        clsClaim &party = Work.Parties[k];
        if (!Shared<clsClaimManager>().AutoSave(party))
            return false;
        if (!party.ClaimNo.isEmpty() && party.ClaimNo != QStringLiteral("0")) {
            clsInsClaim link;
            link.InsNo = Work.Inss[k].InsNo;
            link.ClaimNo = party.ClaimNo;
            Shared<clsInsClaimManager>().AutoSave(link);
        }
        clsCsIns own;
        own.CustId = m_custId;
        own.CustSubId = QString::number(m_custSubId);
        own.InsNo = Work.Inss[k].InsNo;
        Shared<clsCsInsManager>().AutoSave(own);
        if (k < Work.Claims.size()) {
            Work.Claims[k].ClaimNo = party.ClaimNo;
            Work.Claims[k].ClaimNm = party.ClaimNm;
        }
    }
    return true;
}

bool clsCsEstimateSaver::RegisterChart(clsCsEstimateDraft &Work, bool NewEstimate)
{
    // The ordering institution and the doctor, then the chart that names them.
    if (!Shared<clsOrderManager>().AutoSave(Work.Order))
        return false;
    clsChart &chart = Work.Chart;
    chart.CustId = m_custId;
    chart.CustSubId = QString::number(m_custSubId);
    chart.OrderNo = Work.Order.OrderNo;
    chart.OrderNm = Work.Order.OrderNm;
    Work.Doctor.OrderNo = Work.Order.OrderNo;
    Shared<clsDoctorManager>().AutoSave(Work.Doctor);
    chart.DoctorNo = Work.Doctor.DoctorNo;
    const QString &shownCustId = m_shownCustId;
    const QString &shownCustSubId = m_shownCustSubId;
    TakeChartChangedElsewhere(m_conn, Work, shownCustId, shownCustSubId, chart);
    // A customer stored under a new ID or branch takes the charts of the one shown.
    if (!shownCustId.isEmpty() && (shownCustId != m_custId || static_cast<int32_t>(Val(shownCustSubId)) != m_custSubId))
        Shared<clsChartManager>().CopyData(shownCustId, shownCustSubId, m_custId, QString::number(m_custSubId),
                                           QString::number(gEditorNo));
    Shared<clsChartManager>().AutoSave(chart, NewEstimate ? 0 : 1);
    return true;
}

bool clsCsEstimateSaver::WriteHeader(clsCsEstimateDraft &Work)
{
    // The header, with the customer and chart as registered.
    clsCsEstimate &est = Work.Header;
    est.EstId = RTrim(Work.EstId);
    est.CustId = m_custId;
    est.CustSubId = QString::number(m_custSubId);
    est.ChartNo = QString::number(static_cast<int32_t>(Val(Work.Chart.ChartNo)));
    if (Trim(est.EstNo).isEmpty()) {
        // A new estimate: a tax rate other than the system's is stored only when confirmed.
        clsSysSetting rate;
        Shared<clsSysSettingManager>().GetData(2, rate);
        // The same rate in a form of its own ("10.0" stored, "10" taken by the box) is no other rate.
        const bool sameRate = Trim(est.Tax) == Trim(rate.SetValue) ||
                              (IsNumeric(est.Tax) && IsNumeric(rate.SetValue) && CDbl(est.Tax) == CDbl(rate.SetValue));
        if (!sameRate) {
            const QString text = QStringLiteral("消費税相当額がシステム設定の値と異なります。") + kCrLf +
                                 QStringLiteral("このまま登録しますか？") + kCrLf + kCrLf +
                                 QStringLiteral("消費税相当額：") + est.Tax + kCrLf + QStringLiteral("システム設定：") +
                                 rate.SetValue;
            // Asked before the save's transaction; the answer holds for this rate and setting.
            const int answer = SaveQuestion(QStringLiteral("消費税"), est.Tax + QChar(0x1f) + rate.SetValue,
                                            QStringLiteral("システム設定の消費税相当額"), [text] {
                                                return MsgBox(text, vbYesNo | vbDefaultButton2, AppInfo::Title());
                                            });
            if (answer != vbYes)
                return false;
        }
    }
    clsProducer charge;
    charge.ProducerNm = est.Charge1Nm;
    Shared<clsProducerManager>().AutoSave(charge);
    est.Charge1Nm = charge.ProducerNm;
    est.Charge1No = charge.ProducerNo;
    clsProducer producer;
    producer.ProducerNm = est.ProducerNm;
    Shared<clsProducerManager>().AutoSave(producer);
    est.ProducerNo = producer.ProducerNo;
    if (Work.Uncollected)
        est.ProcKbnNo = QStringLiteral("99");
    Shared<clsCsEstimateManager>().SaveData(est);
    Work.EstId = est.EstId;
    return true;
}

void clsCsEstimateSaver::WriteChildren(clsCsEstimateDraft &Work)
{
    // Items, lines and claims; a kind the draft no longer has is removed.
    const QString &estId = Work.EstId;
    for (clsCsItem &item : Work.Items)
        item.EstId = estId;
    NumberLines(Work.MkElms, estId);
    NumberLines(Work.CpElms, estId);
    for (clsCsEstAsk &ask : Work.Claims)
        ask.EstId = estId;
    if (Work.Items.isEmpty())
        Shared<clsCsItemManager>().DeleteData(estId);
    else
        Shared<clsCsItemManager>().SaveData(Work.Items);
    if (Work.MkElms.isEmpty())
        Shared<clsCsMakeElmtManager>().DeleteData(estId);
    else
        Shared<clsCsMakeElmtManager>().SaveData(Work.MkElms, estId);
    if (Work.CpElms.isEmpty())
        Shared<clsCsCmpltElmtManager>().DeleteData(estId);
    else
        Shared<clsCsCmpltElmtManager>().SaveData(Work.CpElms, estId);
    if (Work.Claims.isEmpty())
        Shared<clsCsEstAskManager>().DeleteData(estId);
    else
        Shared<clsCsEstAskManager>().SaveData(Work.Claims);
}
