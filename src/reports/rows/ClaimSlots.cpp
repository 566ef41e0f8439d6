#include "reports/rows/ClaimSlots.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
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
    return InsName(InsNumber(insNo));
}

const QString *ClaimSlotFiller::InsName(int32_t insNo) const
{
    const auto row = m_insNames.constFind(insNo);
    return row == m_insNames.constEnd() ? nullptr : &row.value();
}

bool ClaimSlotFiller::SelfPays(const QString &insNo) { return !insNo.isEmpty() && InsNumber(insNo) == kSelfPayNo; }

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

SlotsByEstimate::SlotsByEstimate(const QString &where, bool receivedSoFar, const ClaimSlotFiller &filler, bool printed)
    // A few hundred slots the first block, as large as all before it each next.
    : m_receivedSoFar(receivedSoFar), m_slots(256)
{
    clsCsEstAskManager::PaymentReader rows =
        Shared<clsCsEstAskManager>().ReadPaymentList(where, QStringLiteral("[見積ID],[請求No]"), printed);
    std::vector<clsCsEstAsk> claims; // those of the estimate being read
    RowPrint print;                  // theirs, each row folded in as it is read
    // The claim keeps the 見積ID text of the one before, which its estimate's later claims share.
    clsCsEstAsk claim;
    while (rows.NextEstId(claim)) {
        if (!claims.empty() && claim.EstId != claims.front().EstId) {
            Add(claims, filler, print);
            claims.clear();
            print = RowPrint();
        }
        if (printed) {
            RowPrint::Row row;
            rows.AddRowTo(row);
            row.End(print);
        }
        // What a slot writes of the claim, read alone: the self-paying party is billed under its
        // 法別 name, not the claim's 請求先 (a name read and dropped for every such claim).
        rows.Read(claim, &clsCsEstAsk::InsNo);
        if (!ClaimSlotFiller::SelfPays(claim.InsNo))
            rows.Read(claim, &clsCsEstAsk::ClaimNm);
        else
            claim.ClaimNm.clear();
        rows.Read(claim, &clsCsEstAsk::AskPrice);
        rows.Read(claim, &clsCsEstAsk::PayDate);
        rows.Read(claim, &clsCsEstAsk::PayPrice);
        claims.push_back(std::move(claim));
        claim.EstId = claims.back().EstId;
    }
    if (!claims.empty())
        Add(claims, filler, print);
    m_index.Build();
}

void SlotsByEstimate::Add(const std::vector<clsCsEstAsk> &claims, const ClaimSlotFiller &filler,
                          const RowPrint &printed)
{
    const FilledSlots filled = filler.Fill(Claims(claims.data(), claims.size()));
    m_slots.NewGroup();
    for (const ClaimSlot &s : filled)
        m_slots.Append(Slot{s.InsNm, s.Claim(), s.Ask->AskPrice, s.Ask->PayPrice, s.Ask->PayDate, s.Asked, s.Received,
                            s.SelfPay, s.Unpaid()});
    Estimate e{m_slots.Group(), 0, printed};
    if (m_receivedSoFar)
        for (const clsCsEstAsk &ask : claims)
            e.ReceivedSoFar = RoundHalfEven(e.ReceivedSoFar + Val(ask.PayPrice));
    m_estimates.push_back(e);
    m_index.Add(claims.front().EstId);
}

QString EstIdsIn(const QString &table, std::span<const QString> estIds)
{
    QString in = table + QStringLiteral("[見積ID] IN (");
    in.reserve(in.size() + 1 + qsizetype(estIds.size()) * (estIds.empty() ? 0 : estIds[0].size() + 3));
    for (size_t i = 0; i < estIds.size(); ++i) {
        if (i > 0)
            in += QLatin1Char(',');
        DataAccess::AppendQuoted(in, estIds[i]);
    }
    return in + QLatin1Char(')');
}

void SlotWindow::Read(std::span<const QString> estIds)
{
    m_slots.reset();
    if (!estIds.empty())
        m_slots.emplace(EstIdsIn(QString(), estIds), m_receivedSoFar, m_filler, m_printed);
}
