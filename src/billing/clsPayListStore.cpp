#include "billing/clsPayListStore.h"

#include "billing/basListedEstimates.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("SavePayments");

QString EstNoText(const QString &estNo) { return QStringLiteral("見積番号：【") + estNo + QStringLiteral("】"); }

// The estimate holds a payment: it is 入金済 or has a 入金完了日.
bool HoldsPayment(const clsCsEstimate &est)
{
    return est.ProcKbnNo == QStringLiteral("1") || !est.PayInFinDate.isEmpty();
}

// A row without a date whose estimate holds a payment that this list did not store: the list
// cannot know what was received before it.
bool CannotTakeBack(const clsPayListStore::Row &row, const clsCsEstimate &est, const QList<clsCsEstAsk> &claims)
{
    return row.PayDate.isEmpty() && HoldsPayment(est) && clsCsEstAskManager::Received(claims) != 0;
}

// The payment columns of two readings of an estimate's claims are the same.
bool SamePayments(const QList<clsCsEstAsk> &a, const QList<clsCsEstAsk> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].AskNo != b[i].AskNo || a[i].PayDate != b[i].PayDate || a[i].PayPrice != b[i].PayPrice)
            return false;
    return true;
}

// How many estimates one statement reads.
constexpr qsizetype kPerStatement = 500;

// "[見積ID] IN ('a','b',...)" for the estimates from..from+kPerStatement.
QString IdsIn(const QStringList &estIds, qsizetype from)
{
    QStringList quoted;
    for (const QString &id : estIds.mid(from, kPerStatement))
        quoted << DataAccess::Quoted(id);
    return QStringLiteral("[見積ID] IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QStringList EstIdsOf(const QList<clsPayListStore::Row> &rows)
{
    QStringList ids;
    for (const clsPayListStore::Row &row : rows)
        ids << row.EstId;
    return ids;
}

} // namespace

void clsPayListStore::Remember(clsReadStamp read)
{
    m_read = std::move(read);
    m_stored.clear();
}

QString clsPayListStore::ChangedText(const QList<Row> &changed, const QSet<QString> &unlisted, bool othersStored)
{
    QStringList whose, gone;
    for (const Row &row : changed) {
        whose << ListedEstimateName(row.EstNo, row.CustNm);
        if (unlisted.contains(row.EstId))
            gone << EstNoText(row.EstNo);
    }
    // The unpaid search never lists an estimate that is 入金済 now: only its editor shows it.
    QStringList redo;
    if (!gone.isEmpty())
        redo << gone.join(QStringLiteral("、")) + kPaidNowAdvice;
    if (gone.size() < changed.size())
        redo << kReopenAdvice;
    return ListedChangedText(whose, redo.join(QStringLiteral("\r\n")), othersStored);
}

clsPayListStore::LeftOut clsPayListStore::ChangedRows(const QList<Row> &rows, const Reading &read) const
{
    // An estimate deleted since is named as such.
    clsCsEstimate est;
    QList<clsCsEstAsk> claims;
    for (const Row &row : rows)
        Read(read, row, est, claims);
    // Every row is a stored estimate: a list that never read them stores nothing over them.
    if (m_read.IsEmpty() && !rows.isEmpty()) {
        QStringList whose;
        for (const Row &row : rows)
            whose << ListedEstimateName(row.EstNo, row.CustNm);
        throw AppError(ERR_APP, clsReadStamp::UnreadText(whose.join(QStringLiteral("、")), kReopenAdvice), kSource);
    }
    // A row whose estimate changed since the list read it (another list or workstation paid it,
    // the editor changed an amount) stores nothing: the list would overwrite what it never saw.
    const QStringList ids = EstIdsOf(rows);
    const QStringList changedIds = m_read.ChangedKeys(gDbManager->Connection(), ids);
    LeftOut out;
    if (changedIds.isEmpty())
        return out;
    out.Rows = RowsOfChanged(rows, ids, changedIds);
    for (const QString &id : changedIds) {
        out.Ids.insert(id);
        if (read.Estimates.value(id).ProcKbnNo == QStringLiteral("1"))
            out.Unlisted.insert(id);
    }
    // Every ticked row changed: there is nothing to store.
    if (std::all_of(rows.cbegin(), rows.cend(), [&out](const Row &row) { return out.Ids.contains(row.EstId); }))
        throw AppError(ERR_APP, ChangedText(out.Rows, out.Unlisted, false), kSource);
    return out;
}

QHash<QString, QList<clsCsEstAsk>> clsPayListStore::ClaimsOf(const QStringList &estIds)
{
    QHash<QString, QList<clsCsEstAsk>> byEstimate;
    QList<clsCsEstAsk> claims;
    for (qsizetype from = 0; from < estIds.size(); from += kPerStatement) {
        Shared<clsCsEstAskManager>().GetList(claims, IdsIn(estIds, from), QStringLiteral("[見積ID],[請求No]"));
        for (const clsCsEstAsk &claim : claims)
            byEstimate[claim.EstId].append(claim);
    }
    return byEstimate;
}

clsPayListStore::Reading clsPayListStore::ReadAll(const QList<Row> &rows)
{
    const QStringList ids = EstIdsOf(rows);
    Reading read;
    QList<clsCsEstimate> estimates;
    for (qsizetype from = 0; from < ids.size(); from += kPerStatement) {
        Shared<clsCsEstimateManager>().GetList(estimates, IdsIn(ids, from), QStringLiteral("[見積ID]"));
        for (const clsCsEstimate &est : estimates)
            read.Estimates.insert(est.EstId, est);
    }
    read.Claims = ClaimsOf(ids);
    return read;
}

QString clsPayListStore::NoClaimsText(const QString &estNo)
{
    return EstNoText(estNo) + QStringLiteral("には請求がないため、入金を記録できません。");
}

QString clsPayListStore::CannotTakeBackText(const QString &estNo)
{
    return EstNoText(estNo) + QStringLiteral("の入金は一括入金処理では取り消せません。");
}

const QString clsPayListStore::kNoClaimsAdvice = QStringLiteral("顧客見積作成で請求を入力してから入金してください。");
const QString clsPayListStore::kReopenAdvice = QStringLiteral("一括入金処理を開き直してから入力し直してください。");
const QString clsPayListStore::kTakeBackAdvice = QStringLiteral("顧客見積作成で入金を訂正してください。");
const QString clsPayListStore::kPaidNowAdvice =
    QStringLiteral("は入金済のため一括入金処理には表示されません。顧客見積作成で開いて入金を確認・訂正してください。");

QString clsPayListStore::Review::RefusalText() const
{
    QStringList lines = Refusals;
    for (const QString &advice : {kNoClaimsAdvice, kTakeBackAdvice})
        if (Advice.contains(advice))
            lines << advice;
    return lines.join(QLatin1Char('\n'));
}

QString clsPayListStore::ExcessText(const Excess &excess)
{
    return ReceivedExcessQuestion(excess.Amounts, excess.EstNo);
}

void clsPayListStore::Read(const Reading &read, const Row &row, clsCsEstimate &est, QList<clsCsEstAsk> &claims)
{
    // An estimate deleted since the search fails the whole save.
    const auto it = read.Estimates.constFind(row.EstId);
    if (it == read.Estimates.cend())
        throw AppError(ERR_APP, EstNoText(row.EstNo) + QStringLiteral("の見積が見つかりません。"), kSource);
    est = *it;
    claims = read.Claims.value(row.EstId);
}

const clsPayListStore::Stored *clsPayListStore::TakeBack(const QHash<QString, Stored> &stored, const QString &estId,
                                                         const QList<clsCsEstAsk> &claims)
{
    const auto it = stored.constFind(estId);
    // Claims changed since (elsewhere) no longer hold what the payment left: it cannot be undone.
    return it != stored.cend() && SamePayments(it->After, claims) ? &*it : nullptr;
}

clsPayListStore::Review clsPayListStore::Check(const QList<Row> &rows) const
{
    Review review;
    const Reading read = ReadAll(rows);
    // A row changed since the list read it is left out (Store checks it again); when all are, the
    // refusal comes at once.
    review.Changed = ChangedRows(rows, read);
    clsCsEstimate est;
    QList<clsCsEstAsk> claims;
    for (const Row &row : rows) {
        if (review.Changed.Ids.contains(row.EstId))
            continue;
        Read(read, row, est, claims);
        const Stored *earlier = TakeBack(m_stored, row.EstId, claims);
        if (!row.PayDate.isEmpty()) {
            if (claims.isEmpty()) {
                review.Refusals << NoClaimsText(row.EstNo);
                review.Advice.insert(kNoClaimsAdvice);
                continue;
            }
            // What the claims hold before this payment (before an earlier one of this list).
            const ReceivedExcess amounts{clsCsEstAskManager::Received(earlier ? earlier->Before : claims),
                                         CCur(Val(est.EstSum)), Shared<clsCsEstimateManager>().GetDiscount(row.EstId)};
            if (amounts.Excess() > 0)
                review.Excesses << Excess{row.EstNo, amounts};
        } else if (!earlier && CannotTakeBack(row, est, claims)) {
            review.Refusals << CannotTakeBackText(row.EstNo);
            review.Advice.insert(kTakeBackAdvice);
        }
    }
    return review;
}

clsPayListStore::LeftOut clsPayListStore::Store(const QList<Row> &rows, const QString &editorNo,
                                                const std::function<void(qsizetype)> &progress)
{
    clsCsEstimateManager &estimates = Shared<clsCsEstimateManager>();
    clsCsEstAskManager &asks = Shared<clsCsEstAskManager>();
    m_pending = m_stored;
    m_inStore = true;
    const Reading read = ReadAll(rows);
    const LeftOut left = ChangedRows(rows, read);
    QStringList ids;
    clsCsEstimate est;
    QList<clsCsEstAsk> claims;
    QStringList paid;
    qsizetype done = 0;
    for (const Row &row : rows) {
        if (left.Ids.contains(row.EstId)) {
            if (progress)
                progress(++done);
            continue;
        }
        ids << row.EstId;
        Read(read, row, est, claims);
        const Stored *earlier = TakeBack(m_pending, row.EstId, claims);
        QList<clsCsEstAsk> before = claims;
        if (earlier) {
            // The payment this list stored goes first: the claims hold again what they held.
            before = earlier->Before;
            asks.RestorePayments(before);
        } else if (CannotTakeBack(row, est, claims)) {
            throw AppError(ERR_APP, CannotTakeBackText(row.EstNo) + kTakeBackAdvice, kSource);
        }
        if (!row.PayDate.isEmpty()) {
            if (before.isEmpty())
                throw AppError(ERR_APP, NoClaimsText(row.EstNo) + kNoClaimsAdvice, kSource);
            // Claims just put back are read again; otherwise they are as read above. What the
            // customer owes is the total less the ledger's discount.
            const double discount = estimates.GetDiscount(row.EstId);
            if (earlier)
                asks.UpdPayDate2(row.EstId, est.EstSum, discount);
            else
                asks.UpdPayDate2(claims, est.EstSum, discount);
        }
        estimates.UpdPayDate(row.EstId, row.PayDate, editorNo, row.Uncollected);
        asks.UpdPayDate(row.EstId, row.PayDate);
        if (row.PayDate.isEmpty()) {
            m_pending.remove(row.EstId);
        } else {
            m_pending.insert(row.EstId, Stored{before, {}});
            paid << row.EstId;
        }
        if (progress)
            progress(++done);
    }
    // The claims each payment left, and what the list holds of the rows from now on.
    const QHash<QString, QList<clsCsEstAsk>> after = ClaimsOf(paid);
    for (const QString &id : paid)
        m_pending[id].After = after.value(id);
    // The rows left out keep what the list read: they are refused until the list reads them again.
    m_pendingRead = m_read;
    m_pendingRead.Renew(gDbManager->Connection(), ids);
    return left;
}

void clsPayListStore::Committed()
{
    if (m_inStore) {
        m_stored = std::move(m_pending);
        m_read = std::move(m_pendingRead);
    }
    m_pending.clear();
    m_pendingRead.Clear();
    m_inStore = false;
}

void clsPayListStore::RolledBack()
{
    m_pending.clear();
    m_pendingRead.Clear();
    m_inStore = false;
}
