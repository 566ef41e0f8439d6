// The payer slots of the payment and receivables lists and files: an estimate's claims spread
// over four numbered slots, one billing party to a slot.
//
// The claims come in 請求No order. A claim takes the next free slot when its 法別No is filled and
// names a row of [法別]; any other claim takes none, and the claims after the fourth slot are
// left out. The self-paying party (法別No 99) is billed under the name of its 法別 row and has no
// category of its own. Amounts are read as the number their text begins with, the empty text
// as 0.
//
// A list reads the [法別] rows once (ClaimSlotFiller) and the claims of many estimates in one
// query (SlotsByEstimate, a window of them at a time through SlotWindow, or ClaimWalk alongside
// estimates in 見積ID order), instead of one query per estimate and per claim; what the slots
// read of them is what the claim store and the 法別 store give one at a time.
#pragma once

#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstAskManager.h"
#include "platform/os/LargeMemory.h"
#include "platform/runtime/Batches.h"
#include "platform/runtime/Prefetch.h"
#include "platform/runtime/StableGroups.h"
#include "platform/runtime/TextIndex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// An estimate's claims in 請求No order, as a view of a list that outlives it.
using Claims = std::span<const clsCsEstAsk>;

// One filled slot.
struct ClaimSlot {
    const clsCsEstAsk *Ask = nullptr; // the claim, in the list the slots were filled from
    QString InsNm;                    // the name of its 法別 row
    bool SelfPay = false;             // 法別No 99
    double Asked = 0;                 // 請求金額 as a number
    double Received = 0;              // 領収金額 as a number

    // The category column: the 法別 name, empty for the self-paying party.
    QString Ins() const { return SelfPay ? QString() : InsNm; }
    // The billing party: the claim's 請求先, for the self-paying party the 法別 name.
    QString Claim() const { return SelfPay ? InsNm : Ask->ClaimNm; }
    // "未入金": an amount claimed and no payment date.
    bool Unpaid() const { return Ask->PayDate.isEmpty() && Asked != 0; }
};

// The filled slots of one estimate, at most four, in slot order, held without a heap of their own
// (a list fills them for each of its rows).
class FilledSlots {
public:
    static constexpr int kCapacity = 4;
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    const ClaimSlot &at(qsizetype n) const { return m_slots[size_t(n)]; }
    const ClaimSlot &operator[](qsizetype n) const { return at(n); }
    const ClaimSlot *begin() const { return m_slots.data(); }
    const ClaimSlot *end() const { return m_slots.data() + m_count; }
    // The slots as a list.
    operator QList<ClaimSlot>() const { return QList<ClaimSlot>(begin(), end()); }
    void append(ClaimSlot slot) { m_slots[size_t(m_count++)] = std::move(slot); }

private:
    std::array<ClaimSlot, kCapacity> m_slots;
    qsizetype m_count = 0;
};

class ClaimSlotFiller {
public:
    static constexpr int kSlots = FilledSlots::kCapacity;
    static const QString kUnpaid; // "未入金"

    // Reads the [法別] rows through the shared 法別 store.
    ClaimSlotFiller();
    // The filled slots (at most four, in slot order) of one estimate's claims in 請求No order;
    // they point into the claims, which must outlive them.
    FilledSlots Fill(Claims claims) const;
    FilledSlots Fill(const QList<clsCsEstAsk> &claims) const
    {
        return Fill(Claims(claims.constData(), size_t(claims.size())));
    }
    // The name of the [法別] row the claim's 法別No names; null when the 法別No is empty or names
    // no row.
    const QString *InsName(const clsCsEstAsk &ask) const { return InsName(ask.InsNo); }
    const QString *InsName(const QString &insNo) const;
    // The same by the 法別 number itself.
    const QString *InsName(int32_t insNo) const;
    // Whether the claim's 法別No is the self-paying party's (99), billed under the 法別 name.
    static bool SelfPays(const QString &insNo);

private:
    QHash<int32_t, QString> m_insNames; // 法別No -> 法別
};

// The payer slots of every estimate of a list, from its claims read in one query (in 見積ID and
// 請求No order, through the shared claim store), each estimate's slots filled as soon as its claims
// are read: a list of many thousands keeps what its rows write of a slot, not every claim, and
// fills the slots while the claims are at hand instead of when its rows, in another order, come
// to them.
class SlotsByEstimate {
public:
    // A filled slot (ClaimSlot) with the claim's texts a row writes.
    struct Slot {
        QString InsNm;
        QString Claim;    // ClaimSlot::Claim
        QString AskPrice; // 請求金額 as stored
        QString PayPrice; // 領収金額 as stored
        QString PayDate;  // 入金日
        double Asked = 0;
        double Received = 0;
        bool SelfPay = false;
        bool Unpaid = false;
    };
    struct Estimate {
        std::span<const Slot> Slots;
        // What every claim has received, whether it took a slot or not: each 領収金額 added and
        // rounded to whole yen (half to even) in turn (counted only where asked for).
        double ReceivedSoFar = 0;
        // The fingerprint of the estimate's claims as stored (every column, in 請求No order;
        // taken only where asked for).
        RowPrint Claims;
    };

    // where: the condition on [顧客見積請求] that selects the claims; receivedSoFar: whether each
    // estimate's ReceivedSoFar is counted; filler: the 法別 rows the slots are filled from (read
    // afresh when none is given); printed: whether each estimate's claims are fingerprinted
    // (Estimate::Claims; every column then read).
    SlotsByEstimate(const QString &where, bool receivedSoFar, const ClaimSlotFiller &filler = ClaimSlotFiller(),
                    bool printed = false);
    // The slots of the estimate (none when it has no claims), as long as this object lives.
    Estimate Of(QStringView estId) const
    {
        const qsizetype e = m_index.Find(estId);
        return e < 0 ? Estimate() : m_estimates[size_t(e)];
    }
    // Has the memory of the estimate's slots brought to the processor's cache ahead of their use.
    static void AskAhead(const Estimate &e) { Prefetch(e.Slots); }

private:
    // Fills and keeps the slots of one estimate's claims, with their print.
    void Add(const std::vector<clsCsEstAsk> &claims, const ClaimSlotFiller &filler, const RowPrint &printed);

    const bool m_receivedSoFar;
    // Megabytes for a whole-database list, in blocks of their own that take huge pages: a large
    // block taken from the heap is looked for among every small text the list before freed there,
    // which costs more the longer the lists are.
    StableGroups<Slot, LargeMemory::Allocator<Slot>> m_slots; // each estimate's filled slots
    std::vector<Estimate> m_estimates;                        // in the order read
    TextIndex m_index;                                        // their 見積IDs
};

// "[見積ID] IN ('a','b',...)" after column's table ("[顧客見積情報]." or empty), each 見積ID quoted
// for the statement: the condition that selects the claims (or rows) of those estimates.
QString EstIdsIn(const QString &table, std::span<const QString> estIds);

// The payer slots of a long list's estimates, read a window at a time: the list hands over the
// 見積IDs of its next rows (at most kRows), whose claims are read in one query and their slots
// filled in place of the window's before. A list file of any length thus keeps the claims of
// the rows it holds, never those of the whole list.
class SlotWindow {
public:
    static constexpr qsizetype kRows = 500;

    // receivedSoFar: whether each estimate's ReceivedSoFar is counted; printed: whether each
    // estimate's claims are fingerprinted (SlotsByEstimate).
    explicit SlotWindow(bool receivedSoFar = false, bool printed = false)
        : m_receivedSoFar(receivedSoFar), m_printed(printed)
    {}
    // Reads the claims of these estimates (none: an empty window).
    void Read(std::span<const QString> estIds);
    // The slots of an estimate of the window (none when it has no claims).
    SlotsByEstimate::Estimate Of(QStringView estId) const
    {
        return m_slots ? m_slots->Of(estId) : SlotsByEstimate::Estimate();
    }

    // Reads a list's records a window at a time and writes each with its estimate's slots, in
    // list order: next(record) reads the list's next row into a record (false after the last),
    // estId(record) is its 見積ID, write(record, slots) writes it. The window's records are
    // kept and filled again by the next window.
    template <class Record, class Next, class EstId, class Write>
    void ForEach(Next &&next, EstId &&estId, Write &&write)
    {
        ForEachBatch<Record, QString>(
            size_t(kRows), next, estId, [this](std::span<const QString> ids) { Read(ids); },
            [this, &write](Record &record, const QString &id) { write(record, Of(id)); });
    }

private:
    ClaimSlotFiller m_filler;
    bool m_receivedSoFar;
    bool m_printed;
    std::optional<SlotsByEstimate> m_slots;
};

// The claims of estimates met in 見積ID order (as the database sorts it), read alongside them
// from one query in 見積ID and 請求No order: each claim is read once and kept only while its
// estimate is the current one.
class ClaimWalk {
public:
    // where: the condition on [顧客見積請求] that selects the claims.
    explicit ClaimWalk(const QString &where);
    // The claims of the estimate (none when it has none), until the next call; the estimates
    // must be asked for in ascending 見積ID order (one may be asked for again at once).
    Claims Of(const QString &estId);

private:
    clsCsEstAskManager::PaymentReader m_rows;
    clsCsEstAsk m_claim;        // the first claim not given yet (its 見積ID only until it is)
    bool m_more = false;        // whether m_claim holds one
    QList<clsCsEstAsk> m_found; // the claims of m_last
    QString m_last;             // the estimate asked for last
    bool m_asked = false;
};
