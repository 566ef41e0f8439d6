/*
 * Writes the payment lists and the paid export to files. The two lists share one path: condition
 * lines first, then estimates pulled one by one, joined with their claims and laid out in fixed
 * columns. The export instead takes record sets pushed to it and builds the clipboard text beside
 * the file. On both paths the loss is handed over only after the file is finished, and an
 * exception becomes a reported error and a failure value.
 */
#include "billing/basPaymentFiles.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "masters/clsProcKbn.h"
#include "masters/clsProcKbnManager.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"
#include "reports/lists/ListLayoutBase.h"
#include "reports/rows/ClaimSlots.h"
#include "ui/basFormUtil.h"
#include "ui/basListFile.h"

#include <array>
#include <functional>
#include <tuple>
#include <span>

namespace {

// Writes an estimate's line of 32 fields: the estimate's eight, then four payer slots of six
// (category, billing party, amounts claimed and received, payment date, "未入金"), empty where
// no claim filled the slot. The line holds views of the records' and slots' texts, not copies.
void WriteEstimateLine(ListFileWriter &file, const clsCsEstimate &e, const clsCustomer &c, const clsChart &k,
                       std::span<const SlotsByEstimate::Slot> filled)
{
    // The offsets below rest on these two sizes: slot n starts at field 8 + 6n, so the second slot
    // (n = 1) fills fields 14 to 19. A new column has to change the size and the order together.
    constexpr size_t kEstimateFields = 8;
    constexpr size_t kSlotFields = 6;
    // Kept in a named variable because the array only views the text; a temporary would be gone
    // before the record is written.
    const QString name = c.CustNm1 + QStringLiteral("　") + c.CustNm2;
    std::array<QStringView, kEstimateFields + kSlotFields * ClaimSlotFiller::kSlots> f{
        e.CmpltFinDate, e.ProcKbnNo, name, c.CustNo, e.EstNo, e.EstNm, k.OrderNm, e.ProducerNm};
    // Slots beyond kSlots are left out of the line, which keeps the writes inside the array.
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

// Each inner list is one line of the file, a label and its value. An error from the stage lookup
// passes to the caller, which has to catch it.
QList<QStringList> NoPayListConditions(const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                                       const QString &ProcKbn)
{
    const QString era = QStringLiteral("ggge年mm月dd日");
    // Either end may be missing: a start alone gives a text ending in から, an end alone one ending
    // in まで, and with neither the value stays empty beside its label.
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

namespace {

// Writes the condition lines and then each estimate's line, the estimates read a window at a
// time with their claims beside them (SlotWindow): next(record) reads the next estimate into a
// record, parts(record) gives its estimate, customer and chart. Answers the estimate lines
// written, -1 after a failure (reported, message 901; the file is then not written and an
// earlier file of that name stays).
template <class Record, class Next, class Parts>
qsizetype WriteEstimateLines(const QString &path, const QList<QStringList> &conditions, qsizetype count, Next &&next,
                             Parts &&parts, QWidget *parent, ListFileLoss *loss)
{
    try {
        ListFileWriter file(path, conditions.size() + count, parent);
        for (const QStringList &line : conditions)
            file.WriteRecord(line);
        // Counts estimates without the condition lines, so an empty list answers 0, which callers
        // must keep apart from the -1 of a failure.
        qsizetype written = 0;
        SlotWindow window;
        // The key is returned by reference out of a temporary tuple. That holds because parts
        // answers with std::tie, whose references point to objects that outlive the tuple; a parts
        // returning copies would leave the reference dangling.
        window.ForEach<Record>(
            next, [&](const Record &r) -> const QString & { return std::get<0>(parts(r)).EstId; },
            [&](const Record &r, const SlotsByEstimate::Estimate &found) {
                const auto [e, c, k] = parts(r);
                WriteEstimateLine(file, e, c, k, found.Slots);
                ++written;
            });
        file.Finish();
        if (loss)
            *loss = file.Loss();
        return written;
    } catch (...) {
        ShowError();
        return -1;
    }
}

} // namespace

bool WritePaymentListCsv(const QString &path, const QList<QStringList> &conditions, const PaymentListRecords &recs,
                         QWidget *parent, ListFileLoss *loss)
{
    // A record is the estimate's place in the lists.
    qsizetype at = 0;
    // With two estimates, next hands out 0 and 1, then sets 2 and answers false, so the index past
    // the end is not looked up. Comparing with 0 makes a list without estimates a success.
    return WriteEstimateLines<qsizetype>(
               path, conditions, recs.Count(),
               [&](qsizetype &i) {
                   i = at++;
                   return i < recs.Count();
               },
               [&](qsizetype i) { return std::tie(recs.Ests.at(i), recs.Custs.at(i), recs.Charts.at(i)); }, parent,
               loss) >= 0;
}

bool WriteNoPayListCsv(const QString &path, const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                       const QString &ProcKbn, const PaymentListRecords &recs, QWidget *parent, ListFileLoss *loss)
{
    QList<QStringList> conditions;
    // The conditions are built outside WriteEstimateLines and its catch, so a failed stage lookup
    // is reported here and no file is begun.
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

qsizetype WritePayListCsv(const QString &path, const QString &DateFrom, const QString &DateTo,
                          clsReportManager::ListRows &rows, QWidget *parent, ListFileLoss *loss)
{
    QList<QStringList> conditions;
    try {
        conditions = {PayListCondition(DateFrom, DateTo)};
    } catch (...) {
        ShowError();
        return -1;
    }
    // The rows are read one after another, not held in lists, so a record owns its three parts and
    // the tied references point into it.
    struct Record {
        clsCsEstimate e;
        clsCustomer c;
        clsChart k;
    };
    return WriteEstimateLines<Record>(
        path, conditions, rows.Count(),
        [&rows](Record &r) {
            if (!rows.Next())
                return false;
            rows.Read(r.e, r.c, r.k);
            return true;
        },
        [](const Record &r) { return std::tie(r.e, r.c, r.k); }, parent, loss);
}

namespace {

// The paid export's lines of record sets of its rows, each from its first row to the last, into
// the file and the clipboard text.
class PaidExportLines {
public:
    PaidExportLines(ListFileWriter &file, QString &clip) : m_file(file), m_clip(clip) {}
    void Write(Recordset &rs)
    {
        // The first record set fixes the positions for the whole export, so later sets must have
        // their columns in the same order.
        if (m_cPayDate < 0) {
            // Where the columns stand (a missing one raises "not found"), found once.
            const auto column = [&rs](const QString &name) {
                const int i = rs.FieldIndex(name);
                if (i < 0)
                    rs.Fields(name);
                return i;
            };
            m_cPayDate = column(QStringLiteral("PayDate"));
            m_cOrder = column(QStringLiteral("Order"));
            m_cCustNm = column(QStringLiteral("CustNm"));
            m_cDelivery = column(QStringLiteral("DeliveryDate"));
            m_cPrice = column(QStringLiteral("EstPrice"));
            m_cEstNo = column(QStringLiteral("EstNo"));
        }
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            // Five fields, with the delivery date folded into the customer's: customer A delivered
            // on D reads A 納品日「D」.
            const QStringList fields{rs.Value(m_cPayDate), m_sale, rs.Value(m_cOrder),
                                     rs.Value(m_cCustNm) + QStringLiteral(" 納品日「") + rs.Value(m_cDelivery) +
                                         QStringLiteral("」"),
                                     rs.Value(m_cPrice)};
            // Bit 4 marks the field at index 4, the price; inserting a field before it means
            // moving the bit too.
            constexpr uint64_t amount = uint64_t(1) << 4; // written bare
            m_file.WriteEstimateRecord(rs.Value(m_cEstNo), fields, amount);
            m_clip += TabRecord(fields, amount);
            ++m_written;
        }
    }
    qsizetype Written() const { return m_written; }

private:
    ListFileWriter &m_file;
    QString &m_clip;
    const QString m_sale = QStringLiteral("売上");
    int m_cPayDate = -1, m_cOrder = -1, m_cCustNm = -1, m_cDelivery = -1, m_cPrice = -1, m_cEstNo = -1;
    qsizetype m_written = 0;
};

} // namespace

qsizetype WritePaidExportFile(const QString &path, qsizetype count, const PaidExportRows &rows, QString &clipText,
                              QWidget *parent, ListFileLoss *loss)
{
    try {
        ListFileWriter file(path, count, parent);
        // Collected apart and handed over only after Finish, so on a failure the caller's clipText
        // keeps what it held.
        QString clip;
        PaidExportLines lines(file, clip);
        rows([&lines](Recordset &rs) { lines.Write(rs); });
        file.Finish();
        if (loss)
            *loss = file.Loss();
        clipText = clip;
        return lines.Written();
    } catch (...) {
        ShowError();
        return -1;
    }
}

bool WritePaidExportFile(const QString &path, Recordset &rs, QString &clipText, QWidget *parent, ListFileLoss *loss)
{
    // The record set goes through as a single callback; an export without rows answers 0 and
    // counts as success.
    return WritePaidExportFile(
               path, rs.RecordCount(), [&rs](const std::function<void(Recordset &)> &write) { write(rs); }, clipText,
               parent, loss) >= 0;
}
