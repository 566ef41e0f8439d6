/*
 * Reads and writes the claims of customer estimates through one ChildRowTable, and works out what
 * each claim receives when its estimate is paid in full. Plain reads, saves and deletes go
 * straight to that table object, while the payment updates build their own UPDATE statements with
 * its shared SQL builder and connection. Prepare therefore has to come first. The bulk payment
 * path reads an estimate's claims in 請求No order, passes them to ReceivedInFull, and writes back by
 * 見積ID and 請求No. PaymentReader serves long lists by stepping through the rows one at a time.
 */
#include "estimates/clsCsEstAskManager.h"

#include "core/ChildRowTable.h"
#include "core/basDataAccess.h"
#include "estimates/basReceivedExcess.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

// Pairs each column with the record member that holds it. ListedColumns repeats this order, so a
// column moved here has to move there too.
clsCsEstAskManager::clsCsEstAskManager()
    : m(std::make_unique<ChildRowTable<clsCsEstAsk>>(QStringLiteral("顧客見積請求"),
                                                     std::vector<ChildRowTable<clsCsEstAsk>::Column>{
                                                         {QStringLiteral("見積ID"), &clsCsEstAsk::EstId},
                                                         {QStringLiteral("請求No"), &clsCsEstAsk::AskNo},
                                                         {QStringLiteral("法別No"), &clsCsEstAsk::InsNo},
                                                         {QStringLiteral("請求先No"), &clsCsEstAsk::ClaimNo},
                                                         {QStringLiteral("請求先"), &clsCsEstAsk::ClaimNm},
                                                         {QStringLiteral("請求日"), &clsCsEstAsk::AskDate},
                                                         {QStringLiteral("請求金額"), &clsCsEstAsk::AskPrice},
                                                         {QStringLiteral("請求書発行日"), &clsCsEstAsk::AskPrtDate},
                                                         {QStringLiteral("入金日"), &clsCsEstAsk::PayDate},
                                                         {QStringLiteral("領収金額"), &clsCsEstAsk::PayPrice},
                                                         {QStringLiteral("領収書発行日"), &clsCsEstAsk::PayPrtDate},
                                                     },
                                                     1, 1)) // 請求No is the claim's position
{}

// Defaulted here because the header only declares ChildRowTable, and the unique_ptr needs the
// complete type to delete it.
clsCsEstAskManager::~clsCsEstAskManager() = default;

void clsCsEstAskManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsCsEstAskManager::GetList(QList<clsCsEstAsk> &CsEstAsks, const QString &WhereString, const QString &OrderString)
{
    m->GetList(CsEstAsks, WhereString, OrderString);
}

namespace {
// What the payment lists read of a claim.
const QStringList kPaymentColumns{QStringLiteral("見積ID"),  QStringLiteral("請求No"),   QStringLiteral("法別No"),
                                  QStringLiteral("請求先"),  QStringLiteral("請求金額"), QStringLiteral("入金日"),
                                  QStringLiteral("領収金額")};
} // namespace

void clsCsEstAskManager::GetPaymentList(QList<clsCsEstAsk> &CsEstAsks, const QString &WhereString,
                                        const QString &OrderString)
{
    m->GetList(CsEstAsks, WhereString, OrderString, kPaymentColumns);
}

// Keeps the cursor type out of the header. It has to be defined before the reader's constructor
// and destructor below, which need it complete.
struct clsCsEstAskManager::PaymentReader::Rows {
    ChildRowTable<clsCsEstAsk>::Cursor cursor;
};

clsCsEstAskManager::PaymentReader::PaymentReader(std::unique_ptr<Rows> rows) : m_rows(std::move(rows)) {}
// The rows move to the new reader, and the one moved from holds none, so its read methods must not
// be called afterwards.
clsCsEstAskManager::PaymentReader::PaymentReader(PaymentReader &&) noexcept = default;
clsCsEstAskManager::PaymentReader::~PaymentReader() = default;

// Must return true before the other read methods are used, since they all work on the row the
// cursor stands on. Filling only the key lets a caller skip a claim without reading its other
// fields.
bool clsCsEstAskManager::PaymentReader::NextEstId(clsCsEstAsk &CsEstAsk) { return m_rows->cursor.NextKey(CsEstAsk); }

void clsCsEstAskManager::PaymentReader::ReadRest(clsCsEstAsk &CsEstAsk) const { m_rows->cursor.ReadRest(CsEstAsk); }

void clsCsEstAskManager::PaymentReader::Read(clsCsEstAsk &CsEstAsk, QString clsCsEstAsk::*Field) const
{
    m_rows->cursor.Read(CsEstAsk, Field);
}

std::optional<int64_t> clsCsEstAskManager::PaymentReader::Integer(QString clsCsEstAsk::*Field) const
{
    return m_rows->cursor.Integer(Field);
}

void clsCsEstAskManager::PaymentReader::AddRowTo(RowPrint::Row &row) const { m_rows->cursor.AddRowTo(row); }

// Without listed, 請求先No and 請求日 are not among the columns read, so Read and Integer must not be
// asked for them.
clsCsEstAskManager::PaymentReader clsCsEstAskManager::ReadPaymentList(const QString &WhereString,
                                                                      const QString &OrderString, bool listed)
{
    return PaymentReader(std::make_unique<PaymentReader::Rows>(
        PaymentReader::Rows{m->Read(WhereString, OrderString, listed ? ListedColumns() : kPaymentColumns)}));
}

const QStringList &clsCsEstAskManager::ListedColumns()
{
    // In the order of the store's columns, which is the order a read of some of them takes.
    static const QStringList columns{
        QStringLiteral("見積ID"),   QStringLiteral("請求No"), QStringLiteral("法別No"),
        QStringLiteral("請求先No"), QStringLiteral("請求先"), QStringLiteral("請求日"),
        QStringLiteral("請求金額"), QStringLiteral("入金日"), QStringLiteral("領収金額"),
    };
    return columns;
}

bool clsCsEstAskManager::GetData(const QString &EstId, int32_t AskNo, clsCsEstAsk &CsEstAsk)
{
    return m->GetData(EstId, {AskNo}, CsEstAsk);
}

void clsCsEstAskManager::SaveData(const QList<clsCsEstAsk> &CsEstAsks) { m->SaveData(CsEstAsks); }

void clsCsEstAskManager::DeleteData(const QString &EstId) { m->DeleteData(EstId); }

void clsCsEstAskManager::UpdPayDate(const QString &EstId, const QString &PayDate)
{
    DataAccess::Guarded(
        [&] {
            // The builder is shared by the updates here, so what an earlier statement left in it
            // is cleared first.
            clsSQLMaker &sql = m->SqlMaker();
            sql.RemoveAll();
            sql.AddKey(QStringLiteral("見積ID"), EstId);
            // An empty key value is the condition [入金日] IS NULL: a date already there stays.
            sql.AddKey(QStringLiteral("入金日"), QString());
            sql.AddData(QStringLiteral("入金日"), PayDate);
            DataAccess::Run(m->Conn(), sql.GetSqlForUpdate());
        },
        DataAccess::kNoSource);
}

// An empty list gives 0. Rounding to currency after each addition keeps binary fractions from
// building up in the sum.
double clsCsEstAskManager::Received(const QList<clsCsEstAsk> &CsEstAsks)
{
    double sum = 0;
    for (const clsCsEstAsk &ask : CsEstAsks)
        sum = CCur(sum + Val(ask.PayPrice));
    return sum;
}

// Works on amounts only and writes nothing. The result has one entry per claim at the same index,
// which UpdPayDate2 relies on. Example: open claims asking 7000 and 3000, a total of 10500 and an
// owed discount of 1000 start as 7000 and 3000; the first rises to 7500, then the last drops to
// 2000, together 9500.
QList<double> clsCsEstAskManager::ReceivedInFull(const QList<clsCsEstAsk> &CsEstAsks, double EstSum, double Discount)
{
    QList<double> held, paid;
    double sum = 0;
    for (const clsCsEstAsk &ask : CsEstAsks) {
        // Asked 5000 and holding 2000 gives 5000; asked 5000 and holding 6000 gives 6000.
        held << CCur(Val(ask.PayPrice));
        // A claim still open receives what it was asked; one that holds as much or more keeps it.
        paid << std::max(held.last(), CCur(Val(ask.AskPrice)));
        sum = CCur(sum + paid.last());
    }
    // Without claims there is no first payer, and paid[0] below would be out of range.
    if (paid.isEmpty())
        return paid;
    // What a claim can give back: down to what it held before, never below 0.
    const auto giveBack = [&](qsizetype i, double &rest) {
        // The outer min keeps the cut from going negative when the amount itself is below 0: held
        // -300 and asked -100 gives -100, a floor of -100 and a cut of 0.
        const double floor = std::min(paid[i], std::max(held[i], 0.0));
        const double cut = std::min(CCur(paid[i] - floor), rest);
        paid[i] = CCur(paid[i] - cut);
        rest = CCur(rest - cut);
    };
    double rest = CCur(EstSum - sum);
    if (rest > 0) {
        // The claims ask less than the total: the first payer takes the difference.
        paid[0] = CCur(paid[0] + rest);
    } else {
        // The claims ask more: the first claim gives back first, each down to what it held before.
        rest = -rest;
        // Example: claims asking 7000 and 3000, the first holding 5000, against a total of 4000
        // have 6000 to give back. The first gives 2000 and stops at 5000, the second gives its
        // 3000, and the last 1000 stays because nothing more can be taken.
        for (qsizetype i = 0; i < paid.size() && rest > 0; ++i)
            giveBack(i, rest);
    }
    // The ledger's discount is not paid: the last claims give it up first.
    double discount = OwedDiscount(CCur(Discount));
    // Runs from the end, so the first payer's share is touched last. Any discount left once every
    // claim is down to its floor is dropped.
    for (qsizetype i = paid.size() - 1; i >= 0 && discount > 0; --i)
        giveBack(i, discount);
    return paid;
}

void clsCsEstAskManager::UpdPayDate2(const QString &EstId, const QString &EstSum, double Discount)
{
    DataAccess::Guarded(
        [&] {
            QList<clsCsEstAsk> asks;
            // The order decides who takes the difference and who bears the discount. Reading
            // inside the guard makes a failed read raise the same error as a failed write.
            m->GetList(asks, QStringLiteral("[見積ID] = ") + DataAccess::Quoted(EstId), QStringLiteral("[請求No]"));
            UpdPayDate2(asks, EstSum, Discount);
        },
        DataAccess::kNoSource);
}

void clsCsEstAskManager::UpdPayDate2(const QList<clsCsEstAsk> &CsEstAsks, const QString &EstSum, double Discount)
{
    DataAccess::Guarded(
        [&] {
            // All amounts are worked out before the first write, from the records as passed in.
            // Each changed claim is then its own UPDATE, so after a failure midway the earlier
            // ones stay written unless the caller rolls back.
            const QList<double> paid = ReceivedInFull(CsEstAsks, CCur(Val(EstSum)), Discount);
            clsSQLMaker &sql = m->SqlMaker();
            for (qsizetype i = 0; i < CsEstAsks.size(); ++i) {
                const clsCsEstAsk &ask = CsEstAsks[i];
                // A claim that keeps its amount is not written (an empty one stays empty).
                if (paid[i] == CCur(Val(ask.PayPrice)) && (paid[i] == 0 || !ask.PayPrice.isEmpty()))
                    continue;
                // Cleared for every claim, or the previous claim's keys and amount would still be
                // in the statement.
                sql.RemoveAll();
                sql.AddKey(QStringLiteral("見積ID"), ask.EstId);
                sql.AddKey(QStringLiteral("請求No"), ask.AskNo);
                sql.AddData(QStringLiteral("領収金額"), CStr(paid[i]));
                DataAccess::Run(m->Conn(), sql.GetSqlForUpdate());
            }
        },
        DataAccess::kNoSource);
}

// Expects the records as they were read before the payment was stored. Rows are found by 請求No,
// which SaveData hands out anew by position, so a save in between could put a payment on another
// claim. Both columns are written for each record, changed or not.
void clsCsEstAskManager::RestorePayments(const QList<clsCsEstAsk> &CsEstAsks)
{
    DataAccess::Guarded(
        [&] {
            clsSQLMaker &sql = m->SqlMaker();
            for (const clsCsEstAsk &ask : CsEstAsks) {
                sql.RemoveAll();
                sql.AddKey(QStringLiteral("見積ID"), ask.EstId);
                sql.AddKey(QStringLiteral("請求No"), ask.AskNo);
                sql.AddData(QStringLiteral("入金日"), ask.PayDate);
                sql.AddData(QStringLiteral("領収金額"), ask.PayPrice);
                DataAccess::Run(m->Conn(), sql.GetSqlForUpdate());
            }
        },
        DataAccess::kNoSource);
}
