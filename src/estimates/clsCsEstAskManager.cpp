#include "estimates/clsCsEstAskManager.h"

#include "core/ChildRowTable.h"
#include "core/basDataAccess.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

using namespace DataAccess;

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

struct clsCsEstAskManager::PaymentReader::Rows {
    ChildRowTable<clsCsEstAsk>::Cursor cursor;
};

clsCsEstAskManager::PaymentReader::PaymentReader(std::unique_ptr<Rows> rows) : m_rows(std::move(rows)) {}
clsCsEstAskManager::PaymentReader::PaymentReader(PaymentReader &&) noexcept = default;
clsCsEstAskManager::PaymentReader::~PaymentReader() = default;

bool clsCsEstAskManager::PaymentReader::NextEstId(clsCsEstAsk &CsEstAsk) { return m_rows->cursor.NextKey(CsEstAsk); }

void clsCsEstAskManager::PaymentReader::ReadRest(clsCsEstAsk &CsEstAsk) const { m_rows->cursor.ReadRest(CsEstAsk); }

clsCsEstAskManager::PaymentReader clsCsEstAskManager::ReadPaymentList(const QString &WhereString,
                                                                      const QString &OrderString)
{
    return PaymentReader(
        std::make_unique<PaymentReader::Rows>(PaymentReader::Rows{m->Read(WhereString, OrderString, kPaymentColumns)}));
}

bool clsCsEstAskManager::GetData(const QString &EstId, int32_t AskNo, clsCsEstAsk &CsEstAsk)
{
    return m->GetData(EstId, {AskNo}, CsEstAsk);
}

void clsCsEstAskManager::SaveData(const QList<clsCsEstAsk> &CsEstAsks) { m->SaveData(CsEstAsks); }

void clsCsEstAskManager::DeleteData(const QString &EstId) { m->DeleteData(EstId); }

void clsCsEstAskManager::UpdPayDate(const QString &EstId, const QString &PayDate)
{
    Guarded(
        [&] {
            clsSQLMaker &sql = m->SqlMaker();
            sql.RemoveAll();
            sql.AddKey(QStringLiteral("見積ID"), EstId);
            // An empty key value is the condition [入金日] IS NULL: a date already there stays.
            sql.AddKey(QStringLiteral("入金日"), QString());
            sql.AddData(QStringLiteral("入金日"), PayDate);
            Run(m->Conn(), sql.GetSqlForUpdate());
        },
        kNoSource);
}

QString clsCsEstAskManager::ClaimOneShare(const QString &EstId, const QString &EstSum) const
{
    if (EstSum.isEmpty())
        return QString();
    // What the other claims already received stays theirs: claim 1 takes the rest, so that the
    // claims together hold exactly the total, and never less than nothing.
    Recordset rs = Open(m->Conn(), QStringLiteral("SELECT SUM([領収金額]) FROM [顧客見積請求] WHERE [見積ID] = ") +
                                       Quoted(EstId) + QStringLiteral(" AND [請求No] <> 1"));
    const double others = rs.Eof() ? 0 : Val(rs.Value(0));
    return CStr(std::max(0.0, CCur(Val(EstSum) - others)));
}

void clsCsEstAskManager::UpdPayDate2(const QString &EstId, const QString &EstSum)
{
    Guarded(
        [&] {
            clsSQLMaker &sql = m->SqlMaker();
            sql.RemoveAll();
            sql.AddKey(QStringLiteral("見積ID"), EstId);
            sql.AddData(QStringLiteral("領収金額"), ClaimOneShare(EstId, EstSum));
            Run(m->Conn(), sql.GetSqlForUpdate() + QStringLiteral(" AND [請求No]=1"));
        },
        kNoSource);
}
