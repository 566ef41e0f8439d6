#include "billing/basUrikakeLedger.h"

#include "billing/basListedEstimates.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMessage.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/runtime/Runtime.h"
#include "estimates/basReceivedExcess.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/db/Connection.h"
#include "reports/rows/ClaimSlots.h"
#include "reports/clsReportManager.h"
#include "reports/rows/LedgerRows.h"
#include "reports/rows/RowSet.h"
#include "ui/basListFile.h"

#include <algorithm>
#include <array>

namespace {

// The label of the date line by date kind (none for the reception date).
QString DateLabel(int16_t kind)
{
    switch (kind) {
    case 0: return QStringLiteral("入　金　日：");
    case 1: return QStringLiteral("納　品　日：");
    case 2: return QStringLiteral("請　求　日：");
    default: return QString();
    }
}

// The range in era form: "…から" for the from date, "…まで" for the to date, each when given.
QString EraRange(const QString &from, const QString &to)
{
    const QString form = QStringLiteral("ggge年mm月dd日");
    QString range;
    if (!from.isEmpty())
        range += FormatWareki(from, form) + QStringLiteral("から");
    if (!to.isEmpty())
        range += FormatWareki(to, form) + QStringLiteral("まで");
    return range;
}

QString ModeName(int16_t mode)
{
    switch (mode) {
    case 0: return QStringLiteral("全部");
    case 1: return QStringLiteral("Ⅰ");
    case 2: return QStringLiteral("Ⅱ");
    default: return QString();
    }
}

QString BalanceName(int16_t mode)
{
    switch (mode) {
    case 0: return QStringLiteral("全部");
    case 1: return QStringLiteral("あり");
    case 2: return QStringLiteral("なし");
    default: return QString();
    }
}

// The items of an estimate before the date and the amount of each of its four payments.
constexpr size_t kEstimateItems = 23;

// The items 17, 20, 21 and 22 (from 0: 16, 19, 20, 21) are numbers, written bare.
constexpr uint64_t kBareItems = (uint64_t(1) << 16) | (uint64_t(1) << 19) | (uint64_t(1) << 20) | (uint64_t(1) << 21);

} // namespace

clsReportManager::UrikakeRows OpenUrikakeListData(clsReportManager &rm, const UrikakeSearch &search,
                                                  const QString &OrderString)
{
    return rm.OpenUrikakeList(search.DateFrom, search.DateTo, search.LedgerMode, search.SearchDataMode, OrderString);
}

qsizetype WriteUrikakeListCsv(const QString &path, const UrikakeSearch &search, clsReportManager::UrikakeRows &rows,
                              QWidget *parent, ListFileLoss *loss)
{
    ListFileWriter file(path, rows.Count() + 2, parent);
    if (!DateLabel(search.SearchDataMode).isEmpty())
        file.WriteRecord({DateLabel(search.SearchDataMode), EraRange(search.DateFrom, search.DateTo)});
    file.WriteRecord({QStringLiteral("台帳：") + ModeName(search.LedgerMode),
                      QStringLiteral("残高：") + BalanceName(search.BalanceMode)});

    qsizetype written = 0;
    // The estimates are read a window at a time, each window's claims in one query beside them;
    // a line holds views of the records' texts and of its own, not copies in a list of its own.
    struct Record {
        clsCsEstimate e;
        clsCustomer c;
        clsChart k;
    };
    AmountTexts amounts;
    SlotWindow window;
    const auto next = [&rows](Record &r) {
        if (!rows.Next())
            return false;
        rows.Read(r.e, r.c, r.k);
        return true;
    };
    const auto estId = [](const Record &r) -> const QString & { return r.e.EstId; };
    window.ForEach<Record>(next, estId, [&](const Record &r, const SlotsByEstimate::Estimate &found) {
        const clsCsEstimate &e = r.e;
        const clsChart &k = r.k;
        const std::span<const SlotsByEstimate::Slot> filled = found.Slots;
        QString ins;
        double asked = 0;
        double received = 0;
        for (const SlotsByEstimate::Slot &slot : filled) {
            if (!ins.isEmpty())
                ins += u'/';
            ins += slot.InsNm;
            asked = RoundHalfEven(asked + slot.Asked);
            received = RoundHalfEven(received + slot.Received);
        }
        // The rows the ledger lists: by their 売掛額 as the ledger shows it.
        const double discount = Val(e.Discount);
        if (!LedgerRows::KeepsRow(search.BalanceMode, asked, received, discount))
            return;
        const QString name = r.c.CustNm1 + QStringLiteral("　") + r.c.CustNm2;
        const std::array<QString, 7> days{DataAccess::StoredDay(e.RecvDate),    DataAccess::StoredDay(e.TmpSetPlnDate),
                                          DataAccess::StoredDay(e.DelvPlnDate), DataAccess::StoredDay(e.TickRsvDate),
                                          DataAccess::StoredDay(e.DelvFinDate), DataAccess::StoredDay(e.AskFinDate),
                                          DataAccess::StoredDay(e.PayInFinDate)};
        // The amounts mostly repeat the total (claimed and received whole) or 0: their texts
        // are shared, not written anew for every line.
        amounts.NextRow();
        amounts.Of(Val(e.EstSum), e.EstSum);
        const std::array<QStringView, 4> amountTexts{amounts.Of(asked), amounts.Of(received),
                                                     amounts.Of(discount, e.Discount),
                                                     amounts.Of(LedgerBalance(asked, received, discount))};
        std::array<QString, ClaimSlotFiller::kSlots> payDays;
        std::array<QStringView, kEstimateItems + 2 * ClaimSlotFiller::kSlots> items{
            e.ProducerNm,   e.EstNo,  name,           k.OrderNm, k.DoctorNm, e.EstNm,        e.EquipMent,
            e.Articles,     days[0],  e.EstSum,       ins,       days[1],    days[2],        days[3],
            days[4],        days[5],  amountTexts[0], days[6],   e.Payment,  amountTexts[1], amountTexts[2],
            amountTexts[3], e.Urikake};
        for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
            if (size_t(n) < filled.size()) {
                payDays[size_t(n)] = DataAccess::StoredDay(filled[size_t(n)].PayDate);
                items[kEstimateItems + 2 * size_t(n)] = payDays[size_t(n)];
                items[kEstimateItems + 2 * size_t(n) + 1] = filled[size_t(n)].PayPrice;
            } else {
                items[kEstimateItems + 2 * size_t(n) + 1] = u"0";
            }
        }
        file.WriteEstimateRecord(e.EstNo, items, kBareItems);
        ++written;
    });
    file.Finish();
    if (loss)
        *loss = file.Loss();
    return written;
}

namespace {

// A 値引額 that leaves an estimate's claims holding more than its total less the 値引額
// (ReceivedExcess) is stored only when the clerk confirms it, asked for each estimate whose
// excess it makes or raises, before anything is written; false at the first No.
bool ConfirmDiscountExcesses(const QList<UrikakeEdit> &rows)
{
    clsCsEstimate est;
    QList<clsCsEstAsk> claims;
    for (const UrikakeEdit &r : rows) {
        // An estimate deleted since is refused by the save itself.
        if (!Shared<clsCsEstimateManager>().GetData(r.EstId, est))
            continue;
        Shared<clsCsEstAskManager>().GetList(claims, QStringLiteral("[見積ID] = ") + DataAccess::Quoted(r.EstId),
                                             QStringLiteral("[見積ID],[請求No]"));
        const double received = clsCsEstAskManager::Received(claims);
        const double total = CCur(Val(est.EstSum));
        const ReceivedExcess now{received, total, CCur(Val(QString(r.Discount).remove(QLatin1Char(','))))};
        const ReceivedExcess was{received, total, Shared<clsCsEstimateManager>().GetDiscount(r.EstId)};
        if (now.Excess() > was.Excess() && !ConfirmReceivedExcess(now, est.EstNo))
            return false;
    }
    return true;
}

QStringList UrikakeNames(const QList<UrikakeEdit> &rows)
{
    QStringList whose;
    for (const UrikakeEdit &r : rows)
        whose << ListedEstimateName(r.EstNo, r.CustNm);
    return whose;
}

// The ledger lists paid estimates too: searched again, it shows what is stored now.
const QString kSearchAgain = QStringLiteral("売掛台帳を検索し直してから入力し直してください。");

} // namespace

QString UrikakeChangedText(const QList<UrikakeEdit> &changed, bool othersStored)
{
    return ListedChangedText(UrikakeNames(changed), kSearchAgain, othersStored);
}

QString UrikakeUnreadText(const QList<UrikakeEdit> &rows)
{
    return clsReadStamp::UnreadText(UrikakeNames(rows).join(QStringLiteral("、")), kSearchAgain);
}

bool SaveUrikake(const QList<UrikakeEdit> &rows, clsReadStamp &read, QSet<QString> *leftOut)
{
    try {
        if (!ConfirmDiscountExcesses(rows))
            return false;
        Connection *conn = gDbManager->Connection();
        QStringList ids;
        for (const UrikakeEdit &r : rows)
            ids << r.EstId;
        clsReadStamp stored = read;
        QList<UrikakeEdit> changed;
        QSet<QString> changedIds;
        // Rolled back before the message, so that no write lock waits on the user.
        DataAccess::InTransaction(conn, [&] {
            changed.clear();
            changedIds.clear();
            clsCsEstimate est;
            for (const UrikakeEdit &r : rows) {
                // An estimate deleted since the search fails the whole save, as on the bulk
                // payment list: its edits would otherwise be reported stored.
                if (!Shared<clsCsEstimateManager>().GetData(r.EstId, est))
                    throw AppError(ERR_APP,
                                   QStringLiteral("見積番号：【") + r.EstNo +
                                       QStringLiteral("】の見積が見つかりません。"),
                                   QStringLiteral("SaveUrikake"));
            }
            // Every row is a stored estimate: the ledger must have read them.
            if (read.IsEmpty() && !rows.isEmpty())
                throw AppError(ERR_APP, UrikakeUnreadText(rows), QStringLiteral("SaveUrikake"));
            // A row changed since the ledger read it is left out; the others are stored, so that
            // the clerk's typing on them is not lost. When every row changed, nothing is.
            if (const QStringList found = read.ChangedKeys(conn, ids); !found.isEmpty()) {
                changed = RowsOfChanged(rows, ids, found);
                changedIds = QSet<QString>(found.cbegin(), found.cend());
                if (std::all_of(rows.cbegin(), rows.cend(),
                                [&changedIds](const UrikakeEdit &r) { return changedIds.contains(r.EstId); }))
                    throw AppError(ERR_APP, UrikakeChangedText(changed, false), QStringLiteral("SaveUrikake"));
            }
            QStringList storedIds;
            for (const UrikakeEdit &r : rows) {
                if (changedIds.contains(r.EstId))
                    continue;
                // The shown amount as a plain number: 1,234 → 1234, an empty cell 0. An amount the row
                // still comes to as stored keeps the stored form: a NULL, read as 0, stays NULL, and
                // a stored 0 stays 0. (The store's record never carries the 値引額: it is read here.)
                QString discount = CStr(Val(QString(r.Discount).remove(QLatin1Char(','))));
                const QString stored = Shared<clsCsEstimateManager>().StoredDiscount(r.EstId);
                if (Val(stored) == Val(discount))
                    discount = stored;
                Shared<clsCsEstimateManager>().UpUrikake(r.EstId, r.EquipMent, r.Articles, r.Payment, discount,
                                                         r.Urikake);
                storedIds << r.EstId;
            }
            // What this save left is what the ledger read of these rows from now on; a row left
            // out keeps what was read, refused until the ledger is searched again.
            stored.Renew(conn, storedIds);
        });
        read = std::move(stored);
        if (leftOut)
            *leftOut = changedIds;
        if (!changed.isEmpty()) {
            ShowMsg(901, UrikakeChangedText(changed, true));
            return false;
        }
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}
