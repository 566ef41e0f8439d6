#include "reports/ClaimSlots.h"

#include "core/SharedInstances.h"
#include "estimates/clsCsEstAskManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "platform/runtime/Runtime.h"

namespace {

constexpr int32_t kSelfPayNo = 99;

// The 法別 number a claim's 法別No names: the whole number of its numeric value.
int32_t InsNumber(const QString &insNo)
{
    return CLng(Val(insNo));
}

} // namespace

const QString ClaimSlotFiller::kUnpaid = QStringLiteral("未入金");

ClaimSlotFiller::ClaimSlotFiller()
{
    QList<clsIns> rows;
    Shared<clsInsManager>().GetList(rows);
    for (const clsIns &ins : rows)
        m_insNames.insert(InsNumber(ins.InsNo), ins.InsNm);
}

const QString *ClaimSlotFiller::InsName(const clsCsEstAsk &ask) const
{
    if (ask.InsNo.isEmpty())
        return nullptr;
    const auto row = m_insNames.constFind(InsNumber(ask.InsNo));
    return row == m_insNames.constEnd() ? nullptr : &row.value();
}

QList<ClaimSlot> ClaimSlotFiller::Fill(Claims claims) const
{
    QList<ClaimSlot> filled;
    for (const clsCsEstAsk &ask : claims) {
        if (filled.size() == kSlots)
            break;
        const QString *name = InsName(ask);
        if (!name)
            continue;
        filled.append(
            ClaimSlot{&ask, *name, InsNumber(ask.InsNo) == kSelfPayNo, Val(ask.AskPrice), Val(ask.PayPrice)});
    }
    return filled;
}

ClaimsByEstimate::ClaimsByEstimate(const QString &where)
{
    Shared<clsCsEstAskManager>().GetPaymentList(m_claims, where, QStringLiteral("[見積ID],[請求No]"));
    m_at.reserve(m_claims.size());
    for (qsizetype i = 0; i < m_claims.size(); ++i) {
        auto &at = m_at[m_claims.at(i).EstId];
        if (at.second == 0)
            at.first = i;
        ++at.second;
    }
}

Claims ClaimsByEstimate::Of(const QString &estId) const
{
    const auto it = m_at.constFind(estId);
    if (it == m_at.constEnd())
        return {};
    return Claims(m_claims.constData() + it->first, size_t(it->second));
}
