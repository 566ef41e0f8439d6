#include "reports/ClaimSlots.h"

#include "core/SharedInstances.h"
#include "estimates/clsCsEstAskManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "platform/db/Connection.h"
#include "platform/os/LargeMemory.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace {

constexpr int32_t kSelfPayNo = 99;

// The 法別 number a claim's 法別No names: the whole number of its numeric value.
int32_t InsNumber(const QString &insNo) { return CLng(Val(insNo)); }

} // namespace

const QString ClaimSlotFiller::kUnpaid = QStringLiteral("未入金");

ClaimSlotFiller::ClaimSlotFiller()
{
    QList<clsIns> rows;
    Shared<clsInsManager>().GetList(rows);
    for (const clsIns &ins : rows)
        m_insNames.insert(InsNumber(ins.InsNo), ins.InsNm);
}

const QString *ClaimSlotFiller::InsName(const QString &insNo) const
{
    if (insNo.isEmpty())
        return nullptr;
    const auto row = m_insNames.constFind(InsNumber(insNo));
    return row == m_insNames.constEnd() ? nullptr : &row.value();
}

FilledSlots ClaimSlotFiller::Fill(Claims claims) const
{
    FilledSlots filled;
    for (const clsCsEstAsk &ask : claims) {
        if (filled.size() == kSlots)
            break;
        // As InsName finds it, the number read once.
        if (ask.InsNo.isEmpty())
            continue;
        const int32_t no = InsNumber(ask.InsNo);
        const auto name = m_insNames.constFind(no);
        if (name == m_insNames.constEnd())
            continue;
        filled.append(ClaimSlot{&ask, *name, no == kSelfPayNo, Val(ask.AskPrice), Val(ask.PayPrice)});
    }
    return filled;
}

ClaimsByEstimate::ClaimsByEstimate(const QString &where, qsizetype expected)
{
    // Room made once is filled in place: a list grown step by step would be copied and faulted
    // in again at every step.
    m_claims.reserve(size_t(std::max<qsizetype>(expected, 0)));
    // Read row by row, each claim moved into the list; the next claim keeps the 見積ID text of the
    // one before, which its estimate's later claims share.
    clsCsEstAskManager::PaymentReader rows =
        Shared<clsCsEstAskManager>().ReadPaymentList(where, QStringLiteral("[見積ID],[請求No]"));
    clsCsEstAsk claim;
    while (rows.NextEstId(claim)) {
        rows.ReadRest(claim);
        m_claims.push_back(std::move(claim));
        claim = clsCsEstAsk();
        claim.EstId = m_claims.back().EstId;
    }
    for (size_t i = 0; i < m_claims.size(); ++i) {
        const QString &id = m_claims[i].EstId;
        if (i > 0 && id == m_claims[i - 1].EstId)
            continue;
        m_starts.append(qsizetype(i));
    }
}

Claims ClaimsByEstimate::Group(qsizetype g) const
{
    const qsizetype first = m_starts.at(g);
    const qsizetype end = g + 1 < m_starts.size() ? m_starts.at(g + 1) : qsizetype(m_claims.size());
    m_next = g + 1;
    return Claims(m_claims.data() + first, size_t(end - first));
}

ClaimWalk::ClaimWalk(const QString &where)
    : m_rows(Shared<clsCsEstAskManager>().ReadPaymentList(where, QStringLiteral("[見積ID],[請求No]")))
{
    m_more = m_rows.NextEstId(m_claim);
}

Claims ClaimWalk::Of(const QString &estId)
{
    // The same estimate asked for again keeps its claims.
    if (m_asked && estId == m_last)
        return Claims(m_found.constData(), size_t(m_found.size()));
    m_asked = true;
    m_last = estId;
    m_found.clear();
    while (m_more) {
        const int order = CompareTextAsStored(m_claim.EstId, estId);
        if (order > 0)
            break;
        // The claims of estimates not asked for are passed over unread.
        if (order == 0) {
            m_rows.ReadRest(m_claim);
            m_found.append(m_claim);
        }
        m_more = m_rows.NextEstId(m_claim);
    }
    return Claims(m_found.constData(), size_t(m_found.size()));
}

Claims ClaimsByEstimate::Of(const QString &estId) const
{
    if (m_next < m_starts.size() && m_claims[size_t(m_starts.at(m_next))].EstId == estId)
        return Group(m_next);
    // Any other estimate is found through the index of every estimate, made at the first such
    // call: a list in another order (by institution, by date) looks each one up at once.
    if (m_byId.isEmpty() && !m_starts.isEmpty()) {
        m_byId.reserve(m_starts.size());
        for (qsizetype g = 0; g < m_starts.size(); ++g)
            m_byId.insert(m_claims[size_t(m_starts.at(g))].EstId, g);
    }
    const auto it = m_byId.constFind(estId);
    return it == m_byId.constEnd() ? Claims() : Group(*it);
}
