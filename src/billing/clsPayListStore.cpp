#include "billing/clsPayListStore.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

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

QList<clsCsEstAsk> ClaimsOf(const QString &estId)
{
    QList<clsCsEstAsk> claims;
    Shared<clsCsEstAskManager>().GetList(claims, QStringLiteral("[見積ID] = ") + DataAccess::Quoted(estId),
                                         QStringLiteral("[見積ID],[請求No]"));
    return claims;
}

} // namespace

QString clsPayListStore::NoClaimsText(const QString &estNo)
{
    return EstNoText(estNo) + QStringLiteral("には請求がないため、入金を記録できません。");
}

QString clsPayListStore::CannotTakeBackText(const QString &estNo)
{
    return EstNoText(estNo) + QStringLiteral("の入金は一括入金処理では取り消せません。");
}

const QString clsPayListStore::kNoClaimsAdvice = QStringLiteral("顧客見積作成で請求を入力してから入金してください。");
const QString clsPayListStore::kTakeBackAdvice = QStringLiteral("顧客見積作成で入金を訂正してください。");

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
    const QString yen = QStringLiteral("#,##0");
    return EstNoText(excess.EstNo) + QStringLiteral("は領収金額の合計が見積総合計を") +
           Format(CCur(excess.Received - excess.Total), yen) + QStringLiteral("円超えています。\n（領収金額の合計 ") +
           Format(excess.Received, yen) + QStringLiteral("円、見積総合計 ") + Format(excess.Total, yen) +
           QStringLiteral("円）\n入金済として保存してよろしいですか？");
}

void clsPayListStore::Read(const Row &row, clsCsEstimate &est, QList<clsCsEstAsk> &claims)
{
    // An estimate deleted since the search fails the whole save.
    if (!Shared<clsCsEstimateManager>().GetData(row.EstId, est))
        throw AppError(ERR_APP, EstNoText(row.EstNo) + QStringLiteral("の見積が見つかりません。"), kSource);
    claims = ClaimsOf(row.EstId);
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
    clsCsEstimate est;
    QList<clsCsEstAsk> claims;
    for (const Row &row : rows) {
        Read(row, est, claims);
        const Stored *earlier = TakeBack(m_stored, row.EstId, claims);
        if (!row.PayDate.isEmpty()) {
            if (claims.isEmpty()) {
                review.Refusals << NoClaimsText(row.EstNo);
                review.Advice.insert(kNoClaimsAdvice);
                continue;
            }
            // What the claims hold before this payment (before an earlier one of this list).
            const double held = clsCsEstAskManager::Received(earlier ? earlier->Before : claims);
            const double total = CCur(Val(est.EstSum));
            if (held > total)
                review.Excesses << Excess{row.EstNo, held, total};
        } else if (!earlier && CannotTakeBack(row, est, claims)) {
            review.Refusals << CannotTakeBackText(row.EstNo);
            review.Advice.insert(kTakeBackAdvice);
        }
    }
    return review;
}

void clsPayListStore::Store(const QList<Row> &rows, const QString &editorNo,
                            const std::function<void(qsizetype)> &progress)
{
    clsCsEstimateManager &estimates = Shared<clsCsEstimateManager>();
    clsCsEstAskManager &asks = Shared<clsCsEstAskManager>();
    m_pending = m_stored;
    m_inStore = true;
    clsCsEstimate est;
    QList<clsCsEstAsk> claims;
    qsizetype done = 0;
    for (const Row &row : rows) {
        Read(row, est, claims);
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
        if (row.PayDate.isEmpty())
            m_pending.remove(row.EstId);
        else
            m_pending.insert(row.EstId, Stored{before, ClaimsOf(row.EstId)});
        if (progress)
            progress(++done);
    }
}

void clsPayListStore::Committed()
{
    if (m_inStore)
        m_stored = std::move(m_pending);
    m_pending.clear();
    m_inStore = false;
}

void clsPayListStore::RolledBack()
{
    m_pending.clear();
    m_inStore = false;
}
