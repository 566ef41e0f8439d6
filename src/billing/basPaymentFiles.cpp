#include "billing/basPaymentFiles.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "masters/clsProcKbn.h"
#include "masters/clsProcKbnManager.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "reports/ClaimSlots.h"
#include "reports/lists/ListLayoutBase.h"
#include "ui/basFormUtil.h"
#include "ui/basListFile.h"

#include <array>
#include <span>

namespace {

// Estimates whose claims are read in one query.
constexpr qsizetype kClaimsChunk = 500;

// The claims of the estimates first to first + count - 1 of the records.
QString ClaimsWhere(const PaymentListRecords &recs, qsizetype first, qsizetype count)
{
    QString where = QStringLiteral("[見積ID] IN (");
    for (qsizetype i = first; i < first + count; ++i) {
        if (i > first)
            where += QLatin1Char(',');
        where += QLatin1Char('\'') + EscapeSql(recs.Ests.at(i).EstId) + QLatin1Char('\'');
    }
    return where + QLatin1Char(')');
}

// Writes an estimate's line of 32 fields: the estimate's eight, then four payer slots of six
// (category, billing party, amounts claimed and received, payment date, "未入金"), empty where
// no claim filled the slot. The line holds views of the records' and slots' texts, not copies.
void WriteEstimateLine(ListFileWriter &file, const clsCsEstimate &e, const clsCustomer &c, const clsChart &k,
                       std::span<const SlotsByEstimate::Slot> filled)
{
    constexpr size_t kEstimateFields = 8;
    constexpr size_t kSlotFields = 6;
    const QString name = c.CustNm1 + QStringLiteral("　") + c.CustNm2;
    std::array<QStringView, kEstimateFields + kSlotFields * ClaimSlotFiller::kSlots> f{
        e.CmpltFinDate, e.ProcKbnNo, name, c.CustNo, e.EstNo, e.EstNm, k.OrderNm, e.ProducerNm};
    for (size_t n = 0; n < filled.size() && n < size_t(ClaimSlotFiller::kSlots); ++n) {
        const SlotsByEstimate::Slot &s = filled[n];
        QStringView *slot = f.data() + kEstimateFields + kSlotFields * n;
        if (!s.SelfPay)
            slot[0] = s.InsNm;
        slot[1] = s.Claim;
        slot[2] = s.AskPrice;
        slot[3] = s.PayPrice;
        slot[4] = s.PayDate;
        if (s.Unpaid)
            slot[5] = ClaimSlotFiller::kUnpaid;
    }
    file.WriteEstimateRecord(e.EstNo, f);
}

} // namespace

QList<QStringList> NoPayListConditions(const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                                       const QString &ProcKbn)
{
    const QString era = QStringLiteral("ggge年mm月dd日");
    QString range;
    if (!DateFrom.isEmpty())
        range = FormatWareki(DateFrom, era) + QStringLiteral("から");
    if (!DateTo.isEmpty())
        range += FormatWareki(DateTo, era) + QStringLiteral("まで");
    clsProcKbn stage;
    Shared<clsProcKbnManager>().GetData(CLng(Val(ProcKbn)), stage);
    return {{QStringLiteral("受 注 先："), OrderNm},
            {QStringLiteral("完成年月日："), range},
            {QStringLiteral("作業状況："), stage.ProcKbnNm1}};
}

QStringList PayListCondition(const QString &DateFrom, const QString &DateTo)
{
    return {QStringLiteral("入金年月日："), ListLayoutBase::DateRangeLine(DateFrom, DateTo)};
}

bool WritePaymentListCsv(const QString &path, const QList<QStringList> &conditions, const PaymentListRecords &recs,
                         QWidget *parent, ListFileLoss *loss)
{
    try {
        ListFileWriter file(path, conditions.size() + recs.Count(), parent);
        for (const QStringList &line : conditions)
            file.WriteRecord(line);
        const ClaimSlotFiller filler;
        for (qsizetype first = 0; first < recs.Count(); first += kClaimsChunk) {
            const qsizetype count = std::min(kClaimsChunk, recs.Count() - first);
            const SlotsByEstimate claims(ClaimsWhere(recs, first, count), false, filler);
            for (qsizetype i = first; i < first + count; ++i) {
                const clsCsEstimate &e = recs.Ests.at(i);
                WriteEstimateLine(file, e, recs.Custs.at(i), recs.Charts.at(i), claims.Of(e.EstId).Slots);
            }
        }
        file.Finish();
        if (loss)
            *loss = file.Loss();
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool WriteNoPayListCsv(const QString &path, const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                       const QString &ProcKbn, const PaymentListRecords &recs, QWidget *parent, ListFileLoss *loss)
{
    QList<QStringList> conditions;
    try {
        conditions = NoPayListConditions(OrderNm, DateFrom, DateTo, ProcKbn);
    } catch (...) {
        ShowError();
        return false;
    }
    return WritePaymentListCsv(path, conditions, recs, parent, loss);
}

bool WritePayListCsv(const QString &path, const QString &DateFrom, const QString &DateTo,
                     const PaymentListRecords &recs, QWidget *parent, ListFileLoss *loss)
{
    return WritePaymentListCsv(path, {PayListCondition(DateFrom, DateTo)}, recs, parent, loss);
}

bool WritePaidExportFile(const QString &path, Recordset &rs, QString &clipText, QWidget *parent, ListFileLoss *loss)
{
    try {
        // Where the columns stand (a missing one raises "not found").
        const auto column = [&rs](const QString &name) {
            const int i = rs.FieldIndex(name);
            if (i < 0)
                rs.Fields(name);
            return i;
        };
        const int cPayDate = column(QStringLiteral("PayDate"));
        const int cOrder = column(QStringLiteral("Order"));
        const int cCustNm = column(QStringLiteral("CustNm"));
        const int cDelivery = column(QStringLiteral("DeliveryDate"));
        const int cPrice = column(QStringLiteral("EstPrice"));
        const int cEstNo = column(QStringLiteral("EstNo"));
        ListFileWriter file(path, rs.RecordCount(), parent);
        QString clip;
        const QString sale = QStringLiteral("売上");
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QStringList fields{rs.Value(cPayDate), sale, rs.Value(cOrder),
                                     rs.Value(cCustNm) + QStringLiteral(" 納品日「") + rs.Value(cDelivery) +
                                         QStringLiteral("」"),
                                     rs.Value(cPrice)};
            constexpr uint64_t amount = uint64_t(1) << 4; // written bare
            file.WriteEstimateRecord(rs.Value(cEstNo), fields, amount);
            clip += TabRecord(fields, amount);
        }
        file.Finish();
        if (loss)
            *loss = file.Loss();
        clipText = clip;
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}
