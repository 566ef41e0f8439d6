// The customer estimate draft without widgets: reading a stored estimate, the claims, the stage
// and the deletion.
#include "estimates/basCsEstimateDraft.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "customers/basCustomerKeys.h"
#include "customers/clsChartManager.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "platform/runtime/Runtime.h"
#include "templates/basHeldLines.h"

#include <algorithm>
#include <utility>

namespace {

// The latest of the claims' dates ("yyyy/mm/dd", so text order is date order); "" without
// claims or when one of them has none.
QString LatestClaimDate(const QList<clsCsEstAsk> &Claims, QString clsCsEstAsk::*Date)
{
    if (Claims.isEmpty())
        return QString();
    QString latest;
    for (const clsCsEstAsk &claim : Claims) {
        const QString &date = claim.*Date;
        if (date.isEmpty())
            return QString();
        // An empty text sorts before any date, so the first claim's date replaces the starting
        // value; "2026/02/28" followed by "2026/03/05" ends as "2026/03/05".
        latest = std::max(latest, date);
    }
    return latest;
}

// The read of the estimate's header row, the first of its stamp's.
QString CsEstimateHeaderRead(const QString &EstId)
{
    // VerifyCsEstimateRead looks this same text up in the stamp to learn which estimate was read,
    // so the read and the check must both build it here. A difference in wording alone would make
    // a stamp count as not having read the estimate.
    return QStringLiteral("SELECT * FROM [顧客見積情報] WHERE [見積ID] = ") + DataAccess::Quoted(EstId);
}

} // namespace

clsReadStamp CsEstimateReads(Connection *Conn, const QString &EstId)
{
    const QString where = QStringLiteral(" WHERE [見積ID] = ") + DataAccess::Quoted(EstId);
    clsReadStamp read;
    read.Take(Conn, CsEstimateHeaderRead(EstId));
    // The fixed ORDER BY here and in the reads below brings unchanged rows back in the same
    // sequence, so that row order alone does not look like a change.
    read.Take(Conn, QStringLiteral("SELECT * FROM [顧客見積種目]") + where + QStringLiteral(" ORDER BY [見積種目No]"));
    for (const char16_t *lines : {u"顧客見積基本製作要素", u"顧客見積完成要素"})
        read.Take(Conn, QStringLiteral("SELECT * FROM [") + QString::fromUtf16(lines) + QLatin1Char(']') + where +
                            QStringLiteral(" ORDER BY [見積種目No], [要素No]"));
    read.Take(Conn, QStringLiteral("SELECT * FROM [顧客見積請求]") + where + QStringLiteral(" ORDER BY [請求No]"));
    return read;
}

QString CsEstimateName(const clsCsEstimateDraft &Draft)
{
    return QStringLiteral("見積番号 ") + Trim(Draft.Header.EstNo) + QStringLiteral("（") +
           JoinName(Draft.Customer.CustNm1, Draft.Customer.CustNm2) + QStringLiteral("）");
}

bool ReadStoredCsEstimate(const QString &EstId, clsCsEstimateDraft &Draft)
{
    // Everything is gathered in a local draft and moved out at the end, so a database error
    // half-way, like a missing header, leaves the caller's draft as it was.
    clsCsEstimateDraft stored;
    // Read before the rows are: a change in between refuses the save rather than passing unseen.
    stored.Read = CsEstimateReads(gDbManager->Connection(), EstId);
    if (!Shared<clsCsEstimateManager>().GetData(EstId, stored.Header))
        return false;
    // An estimate without a customer keeps an empty customer, chart and stamps. The results of the
    // two reads are not checked: a row that is not stored leaves its stamp empty, and the
    // Take...ChangedElsewhere functions then do nothing.
    if (!stored.Header.CustId.isEmpty()) {
        Connection *conn = gDbManager->Connection();
        const int16_t subId = CInt(Val(stored.Header.CustSubId));
        ReadShownCustomer(conn, stored.Header.CustId, subId, stored.Customer, stored.CustomerRead);
        ReadShownChart(conn, stored.Header.CustId, subId, CInt(Val(stored.Header.ChartNo)), stored.Chart,
                       stored.ChartRead);
        // These copies are the base of the later three-way merge. They have to be taken before
        // anything edits Customer or Chart, since a field counts as changed by the clerk when it
        // differs from them.
        stored.CustomerAsRead = stored.Customer;
        stored.ChartAsRead = stored.Chart;
    }
    const QString where = QStringLiteral("[見積ID] = ") + DataAccess::Quoted(EstId);
    Shared<clsCsItemManager>().GetList(stored.Items, where, QStringLiteral("[見積ID],[見積種目No]"));
    Shared<clsCsMakeElmtManager>().GetList(stored.MkElms, where, QStringLiteral("[見積ID],[見積種目No],[要素No]"));
    Shared<clsCsCmpltElmtManager>().GetList(stored.CpElms, where, QStringLiteral("[見積ID],[見積種目No],[要素No]"));
    Shared<clsCsEstAskManager>().GetList(stored.Claims, where, QStringLiteral("[見積ID],[請求No]"));
    // Runs only once the items and the lines are loaded: the items in the order just read decide
    // the rows, and the lines are matched to them through the stored 見積種目No.
    LinesFollowItemRows(stored.Items, &clsCsItem::EstItemNo, stored.MkElms, &clsCsMakeElmt::EstItemNo);
    LinesFollowItemRows(stored.Items, &clsCsItem::EstItemNo, stored.CpElms, &clsCsCmpltElmt::EstItemNo);
    stored.EstId = stored.Header.EstId;
    stored.OpenedEstId = EstId;
    Draft = std::move(stored);
    return true;
}

namespace {

QString CustomerRowSql(const QString &CustId, const QString &CustSubId)
{
    // The whole row is read, not only the merged fields, so a change in any column makes the stamp
    // differ; MergeChangedElsewhere then decides whether it matters. The branch goes through Val
    // and CInt because records hold it as text while the statement needs a bare number.
    return QStringLiteral("SELECT * FROM [顧客情報] WHERE [顧客ID] = ") + DataAccess::Quoted(CustId) +
           QStringLiteral(" AND [顧客枝番] = ") + QString::number(CInt(Val(CustSubId)));
}

QString ChartRowSql(const QString &CustId, const QString &CustSubId, const QString &ChartNo)
{
    return QStringLiteral("SELECT * FROM [顧客カルテ] WHERE [顧客ID] = ") + DataAccess::Quoted(CustId) +
           QStringLiteral(" AND [顧客枝番] = ") + QString::number(CInt(Val(CustSubId))) +
           QStringLiteral(" AND [カルテNo] = ") + QString::number(CInt(Val(ChartNo)));
}

// One field of a record as the merge of a change made elsewhere compares it: a date by its day.
template <class Rec>
struct MergedField {
    QString Rec::*Field;
    bool ByDay = false;
    QString Of(const Rec &r) const
    {
        const QString &v = r.*Field;
        // With ByDay, "2026/3/5" and "2026/03/05" compare as equal, so a mere difference in
        // writing is not taken for a change. Empty text and text that is no date are compared as
        // they stand.
        return ByDay && !v.isEmpty() && IsDate(v) ? Format(v, QStringLiteral("yyyy/mm/dd")) : v;
    }
};

// Typed takes Now's value of every field it holds as AsRead had it; false when a field the
// clerk changed was changed elsewhere to another value.
template <class Rec>
bool MergeChangedElsewhere(Rec &Typed, const Rec &AsRead, const Rec &Now, const QList<MergedField<Rec>> &Fields)
{
    // Three-way comparison for each field. Read "A", typed "A", stored now "B": Typed takes "B".
    // Read "A", typed "C", stored now "A": "C" stays. Typed "C" and stored now "B" clash, while
    // both changed to "C" do not. The loop goes on after a clash, so Typed may be partly merged
    // when false is returned; both callers raise an error then.
    bool clash = false;
    for (const MergedField<Rec> &f : Fields) {
        const bool mine = f.Of(Typed) != f.Of(AsRead);
        const bool theirs = f.Of(Now) != f.Of(AsRead);
        // The stored value itself is copied, not the form Of gives for comparing, so a date keeps
        // the writing it was stored with.
        if (!mine)
            Typed.*f.Field = Now.*f.Field;
        else if (theirs && f.Of(Typed) != f.Of(Now))
            clash = true;
    }
    return !clash;
}

QString CustomerWhose(const clsCustomer &c)
{
    return CustomerKeys::CustomerName(Trim(c.CustId), Trim(c.CustSubId), c.CustNm1, c.CustNm2);
}

} // namespace

bool ReadShownCustomer(Connection *Conn, const QString &CustId, int16_t CustSubId, clsCustomer &Cust,
                       clsReadStamp &Read)
{
    // Cleared first so that no read of a customer shown earlier stays in the stamp and is compared
    // along with this one.
    Read.Clear();
    Read.Take(Conn, CustomerRowSql(CustId, QString::number(CustSubId)));
    if (Shared<clsCustomerManager>().GetData(CustId, CustSubId, Cust))
        return true;
    // The stamp already took the query for the missing row. Emptying it makes IsEmpty true, by
    // which TakeCustomerChangedElsewhere knows there is no read to compare with.
    Read.Clear();
    return false;
}

bool ReadShownChart(Connection *Conn, const QString &CustId, int16_t CustSubId, int16_t ChartNo, clsChart &Chart,
                    clsReadStamp &Read)
{
    Read.Clear();
    Read.Take(Conn, ChartRowSql(CustId, QString::number(CustSubId), QString::number(ChartNo)));
    if (Shared<clsChartManager>().GetData(CustId, CustSubId, ChartNo, Chart))
        return true;
    // As for the customer, an empty stamp tells TakeChartChangedElsewhere that no stored chart
    // stands behind the one shown.
    Read.Clear();
    return false;
}

void TakeCustomerChangedElsewhere(Connection *Conn, const clsCsEstimateDraft &Draft, clsCustomer &Typed)
{
    const clsCustomer &asRead = Draft.CustomerAsRead;
    // The tests on the keys come first and ChangedKeys, which needs the connection, last, so it is
    // asked only when the typed customer is the one read. Branches are compared as numbers, so "1"
    // and "01" are the same branch.
    if (Draft.CustomerRead.IsEmpty() || Typed.CustId.isEmpty() || Typed.CustId != asRead.CustId ||
        Val(Typed.CustSubId) != Val(asRead.CustSubId) || Draft.CustomerRead.ChangedKeys(Conn).isEmpty())
        return;
    clsCustomer now;
    if (!Shared<clsCustomerManager>().GetData(Typed.CustId, CInt(Val(Typed.CustSubId)), now))
        DataAccess::RaiseError(clsReadStamp::ChangedText(CustomerWhose(asRead)));
    // Built once, on the first call. The list starts from the fields clsCustomerManager compares
    // and adds mail and PriceType; a field in neither is not merged, and a change to it elsewhere
    // raises no clash. Birth alone is compared by its day.
    static const QList<MergedField<clsCustomer>> fields = [] {
        QList<MergedField<clsCustomer>> all;
        for (const auto &compared : clsCustomerManager::ComparedFields())
            all.append({compared.first, compared.first == &clsCustomer::Birth});
        all.append({&clsCustomer::mail});
        all.append({&clsCustomer::PriceType});
        return all;
    }();
    if (!MergeChangedElsewhere(Typed, asRead, now, fields))
        DataAccess::RaiseError(clsReadStamp::ChangedText(CustomerWhose(asRead)));
}

void TakeChartChangedElsewhere(Connection *Conn, const clsCsEstimateDraft &Draft, const QString &ShownCustId,
                               const QString &ShownCustSubId, clsChart &Typed)
{
    const clsChart &asRead = Draft.ChartAsRead;
    // The customer is checked through the shown keys rather than through Typed, of which only the
    // chart number is looked at. Another customer, branch or chart than the one read ends the
    // merge before the database is asked.
    if (Draft.ChartRead.IsEmpty() || ShownCustId.isEmpty() || ShownCustId != asRead.CustId ||
        Val(ShownCustSubId) != Val(asRead.CustSubId) || Val(Typed.ChartNo) != Val(asRead.ChartNo) ||
        Draft.ChartRead.ChangedKeys(Conn).isEmpty())
        return;
    // The refusal names the customer the chart was read under. CustomerAsRead serves when its ID
    // matches the chart's; otherwise the draft's current customer is named.
    const QString whose =
        CustomerWhose(Draft.CustomerAsRead.CustId == asRead.CustId ? Draft.CustomerAsRead : Draft.Customer) +
        QStringLiteral("のカルテNo ") + Trim(asRead.ChartNo);
    clsChart now;
    if (!Shared<clsChartManager>().GetData(asRead.CustId, CInt(Val(asRead.CustSubId)), CInt(Val(asRead.ChartNo)), now))
        DataAccess::RaiseError(clsReadStamp::ChangedText(whose));
    // The key columns are left out because the row was just fetched by them. A new chart field
    // that clerks can edit has to be added here, or a change made to it elsewhere is neither taken
    // over nor refused.
    static const QList<MergedField<clsChart>> fields = {
        {&clsChart::ChartCd},        {&clsChart::DiseaseNm}, {&clsChart::LR},
        {&clsChart::HospDate, true}, {&clsChart::OrderNo},   {&clsChart::OrderNm},
        {&clsChart::DoctorNo},       {&clsChart::DoctorNm},  {&clsChart::Memo},
    };
    if (!MergeChangedElsewhere(Typed, asRead, now, fields))
        DataAccess::RaiseError(clsReadStamp::ChangedText(whose));
}

QList<clsCsEstAsk> CsClaimsOfBillingRows(const QList<clsIns> &Inss, const QList<clsClaim> &Parties,
                                         const QList<int> &RowClaimNos)
{
    QList<clsCsEstAsk> claims;
    // Stops at the shorter of the two lists, so each claim has both its insurance and its party.
    for (qsizetype k = 0; k < Inss.size() && k < Parties.size(); ++k) {
        clsCsEstAsk ask;
        // value(k) gives 0 when RowClaimNos is shorter than the rows, and SameClaims reads 0 as a
        // row that carries no claim.
        ask.AskNo = QString::number(RowClaimNos.value(k));
        ask.InsNo = Inss[k].InsNo;
        ask.ClaimNo = Parties[k].ClaimNo;
        ask.ClaimNm = Parties[k].ClaimNm;
        claims << ask;
    }
    return claims;
}

QString PayerText(const QString &ClaimNm) { return IsEmptyText(ClaimNm) ? QString() : RTrim(ClaimNm); }

bool SamePayer(const clsCsEstAsk &A, const clsCsEstAsk &B)
{
    // The 法別 is trimmed on both sides but the name only at its end: "ABC " and "ABC" are one
    // payer, " ABC" is another. Two names that show nothing are equal here, which is why OnePayer
    // tests for an empty one itself.
    return Trim(A.InsNo) == Trim(B.InsNo) && PayerText(A.ClaimNm) == PayerText(B.ClaimNm);
}

namespace {

// A billing party of the master: its 請求先No ("" for none: 0 or empty).
QString PartyOf(const clsCsEstAsk &A)
{
    const QString no = Trim(A.ClaimNo);
    return no == QStringLiteral("0") ? QString() : no;
}

// A party named by a typed name in a row of a 法別 (not by a party of the master, nor by a name
// that shows nothing).
bool TypedPayer(const clsCsEstAsk &A)
{
    return !Trim(A.InsNo).isEmpty() && !IsEmptyText(A.ClaimNm) && PartyOf(A).isEmpty();
}

} // namespace

bool SameParty(const clsCsEstAsk &A, const clsCsEstAsk &B)
{
    // Without the test for an empty party, two claims that name no party of the master would match
    // each other as "" and "".
    return Trim(A.InsNo) == Trim(B.InsNo) && !PartyOf(A).isEmpty() && PartyOf(A) == PartyOf(B);
}

bool SameNamedPayer(const clsCsEstAsk &A, const clsCsEstAsk &B)
{
    return PartyOf(A).isEmpty() && PartyOf(B).isEmpty() && SamePayer(A, B);
}

bool OnePayer(const clsCsEstAsk &A, const clsCsEstAsk &B)
{
    return SameParty(A, B) || (SameNamedPayer(A, B) && !PayerText(A.ClaimNm).isEmpty());
}

bool StillItsPayer(const clsCsEstAsk &Was, const clsCsEstAsk &Now)
{
    // A party of the master is its number: another number is another party, whatever its name.
    if (!PartyOf(Was).isEmpty() || !PartyOf(Now).isEmpty())
        return SameParty(Was, Now);
    // Where 法別 is the same, "ABC" corrected to "ABD" on its own row keeps the claim. A name that
    // was emptied, or a different 法別, does not, so the claim's money is not carried to another
    // payer.
    return SamePayer(Was, Now) || (TypedPayer(Was) && TypedPayer(Now) && Trim(Was.InsNo) == Trim(Now.InsNo));
}

QList<qsizetype> SameClaims(const QList<clsCsEstAsk> &Was, const QList<clsCsEstAsk> &Now)
{
    // Example under one 法別: Was holds claim 1 of party 5 and claim 2 of party 7; Now holds a row
    // carrying 2 for party 7 and a row carrying -1 for party 5. The first pass gives same[0] = 1;
    // the -1 matches no stored number, so the second pass pairs that row by party and same[1] = 0.
    QList<qsizetype> same(Now.size(), -1);
    QList<bool> taken(Was.size(), false);
    const auto row = [](const clsCsEstAsk &a) { return CLng(Val(a.AskNo)); };
    // First the claim each row carries, while the row is still its payer: the row's own claim
    // decides, whatever another row names.
    for (qsizetype j = 0; j < Now.size(); ++j) {
        // A row numbered 0 carries no claim, so it must not pair by number with a claim of Was
        // that also has 0; it waits for the passes by payer.
        if (row(Now[j]) == 0)
            continue;
        for (qsizetype i = 0; i < Was.size() && same[j] < 0; ++i)
            if (!taken[i] && row(Was[i]) == row(Now[j]) && StillItsPayer(Was[i], Now[j])) {
                // Marking the claim as taken keeps it from being given to a second row, here or in
                // the later passes, so its money is not counted twice.
                taken[i] = true;
                same[j] = i;
            }
    }
    // Then the rows that carry none (new, or whose claim the clerk ended) take a claim no row
    // carries: of the same party of the master wherever it stood, else, where neither names a
    // party, of the same 法別 and name.
    for (const auto pairs : {&SameParty, &SameNamedPayer})
        for (qsizetype j = 0; j < Now.size(); ++j)
            for (qsizetype i = 0; i < Was.size() && same[j] < 0; ++i)
                if (!taken[i] && pairs(Was[i], Now[j])) {
                    // The pairing rule is the outer loop, so each row has been tried by party
                    // before a row is tried by name. Within one rule the earliest row of Now takes
                    // the earliest free claim of Was.
                    taken[i] = true;
                    same[j] = i;
                }
    return same;
}

int32_t CsEstimateDateStage(const clsCsEstimate &h)
{
    // The last date given decides, whatever the order of the dates.
    const std::pair<const QString *, int32_t> stages[] = {
        {&h.RecvDate, 8},      {&h.EstDate, 7},      {&h.TickRsvDate, 6}, {&h.PickPtnDate, 5},
        {&h.TmpSetFinDate, 4}, {&h.CmpltFinDate, 3}, {&h.DelvFinDate, 2}};
    // The table runs from the earliest stage to the latest and each date given overwrites the
    // stage before it. With only RecvDate and TmpSetFinDate given, the stage goes from 9 to 8 and
    // then to 4; the missing dates between do not hold it back.
    int32_t stage = 9;
    for (const auto &[date, no] : stages)
        if (!date->isEmpty())
            stage = no;
    return stage;
}

int32_t CsEstimateStage(const clsCsEstimateDraft &Draft)
{
    int32_t stage = CsEstimateDateStage(Draft.Header);
    const QList<clsCsEstAsk> &claims = Draft.Claims;
    // all_of is true for an empty list, so without the first test an estimate with no claims would
    // be given stage 1.
    if (!claims.isEmpty() &&
        std::all_of(claims.begin(), claims.end(), [](const clsCsEstAsk &a) { return !a.PayDate.isEmpty(); }))
        stage = 1;
    return stage;
}

void CompleteCsEstimateHeader(clsCsEstimateDraft &Draft)
{
    clsCsEstimate &h = Draft.Header;
    h.ProcKbnNo = QString::number(CsEstimateStage(Draft));
    // Only an empty date is filled, so one already in the header stays even when the claims give
    // another. LatestClaimDate returns "" while a claim lacks its date, which leaves the field
    // empty.
    if (h.AskFinDate.isEmpty())
        h.AskFinDate = LatestClaimDate(Draft.Claims, &clsCsEstAsk::AskPrtDate);
    if (h.PayInFinDate.isEmpty())
        h.PayInFinDate = LatestClaimDate(Draft.Claims, &clsCsEstAsk::PayDate);
}

void FollowChangedClaims(clsCsEstimateDraft &Draft, const QList<clsCsEstAsk> &Was)
{
    clsCsEstimate &h = Draft.Header;
    h.ProcKbnNo = QString::number(CsEstimateStage(Draft));
    for (const auto &[date, claimDate] :
         {std::pair{&h.AskFinDate, &clsCsEstAsk::AskPrtDate}, std::pair{&h.PayInFinDate, &clsCsEstAsk::PayDate}}) {
        // A header date equal to what the old claims gave is taken as derived and worked out
        // again; any other is kept. If Was gave "2026/03/10" and the header has it, removing one
        // claim's date empties the header's; a header date of "2026/03/12" stays. Draft.Claims
        // must already hold the changed claims when this is called.
        const QString given = LatestClaimDate(Was, claimDate);
        if (!given.isEmpty() && *date == given)
            *date = LatestClaimDate(Draft.Claims, claimDate);
    }
}

void VerifyCsEstimateRead(Connection *Conn, const QString &EstId, const clsReadStamp &Read, const QString &Whose,
                          bool Deleting)
{
    // Verify compares only what the stamp took, so a stamp that is empty or belongs to another
    // estimate says nothing about this one and is refused before the comparison.
    if (!Read.Took(CsEstimateHeaderRead(EstId)))
        DataAccess::RaiseError(Deleting ? clsReadStamp::DeleteUnreadText(Whose) : clsReadStamp::UnreadText(Whose));
    if (Deleting)
        Read.VerifyBeforeDelete(Conn, Whose);
    else
        Read.Verify(Conn, Whose);
}

CsPrintRecords CsDocumentRecords(const clsCsEstimateDraft &Draft)
{
    CsPrintRecords rec;
    rec.Est = Draft.Header;
    rec.Cust = Draft.Customer;
    rec.Items = Draft.Items;
    rec.MkElms = Draft.MkElms;
    rec.CpElms = Draft.CpElms;
    rec.Asks = Draft.Claims;
    for (qsizetype k = 0; k < rec.Asks.size(); ++k) {
        // Only the copies in rec are renumbered. The draft's claims keep their own 請求No, which
        // SameClaims needs and which may be below 0 for rows not yet stored.
        rec.Asks[k].EstId = Draft.EstId;
        rec.Asks[k].AskNo = QString::number(k + 1);
    }
    return rec;
}

void DeleteCsEstimate(Connection *Conn, const QString &EstId, const clsReadStamp &Read, const QString &Whose)
{
    DataAccess::InTransaction(Conn, [&] {
        // Checked inside the transaction and before the first delete, so a refusal raised here
        // leaves all the rows in place.
        VerifyCsEstimateRead(Conn, EstId, Read, Whose, true);
        // The rows that name the estimate go first and its header last, so no step leaves claims,
        // lines or items without their header.
        Shared<clsCsEstAskManager>().DeleteData(EstId);
        Shared<clsCsMakeElmtManager>().DeleteData(EstId);
        Shared<clsCsCmpltElmtManager>().DeleteData(EstId);
        Shared<clsCsItemManager>().DeleteData(EstId);
        Shared<clsCsEstimateManager>().DeleteData(EstId);
    });
}
