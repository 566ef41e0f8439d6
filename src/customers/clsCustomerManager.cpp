/*
 * Reads, searches, numbers and writes the rows of 顧客情報. Prepare has to run first, because it sets
 * the connection and creates the SQL builder that FindSameCust and WriteRow share and refill for
 * each statement. SaveData and AutoSave follow the same path: settle the ID and branch, asking the
 * user where a stored customer is in the way, then draw a missing 顧客番号, then hand the record to
 * WriteRow as an insert or an update. The keys and numbers found on the way are left in the
 * caller's record. Both return false, with no row written, when the question is answered with
 * neither saving choice.
 */
#include "customers/clsCustomerManager.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basSaveQuestions.h"
#include "core/clsAutoIdsManager.h"
#include "core/clsSQLMaker.h"
#include "core/basDataAccess.h"
#include "customers/basCustomerKeys.h"
#include "customers/frmCsUpdConf.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

namespace {

// SaveData treats a 顧客番号 of exactly this text like an empty one and draws a real number in its
// place.
const QString kAutoNumber = QStringLiteral("(自動採番)");
const QString kCrLf = QStringLiteral("\r\n");

// The branch number of a record as the digits of a 16-bit number: a text that is no number
// raises the type error, one out of range the overflow.
QString SubIdText(const QString &value) { return QString::number(CInt(value)); }

} // namespace

clsCustomerManager::clsCustomerManager() = default;
clsCustomerManager::~clsCustomerManager() = default;

void clsCustomerManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("顧客情報"));
}

// Reads the columns by name and expects the full row, so it serves the SELECT * queries.
// GetListWithEst selects fewer columns and fills its records itself. A column added to the table
// has to be added here and in WriteRow to survive a read followed by a save.
clsCustomer clsCustomerManager::Fill(const Recordset &rs) const
{
    clsCustomer c;
    c.CustId = rs.Value(QStringLiteral("顧客ID"));
    c.CustSubId = rs.Value(QStringLiteral("顧客枝番"));
    c.CustNo = rs.Value(QStringLiteral("顧客番号"));
    c.CustNm1 = rs.Value(QStringLiteral("名前1"));
    c.CustNm2 = rs.Value(QStringLiteral("名前2"));
    c.CustKn1 = rs.Value(QStringLiteral("フリガナ1"));
    c.CustKn2 = rs.Value(QStringLiteral("フリガナ2"));
    c.Sex = rs.Value(QStringLiteral("性別"));
    c.Birth = rs.Value(QStringLiteral("生年月日"));
    c.Zip = rs.Value(QStringLiteral("郵便番号"));
    c.Pref = rs.Value(QStringLiteral("都道府県"));
    c.City = rs.Value(QStringLiteral("市区郡"));
    c.Addr1 = rs.Value(QStringLiteral("住所1"));
    c.Addr2 = rs.Value(QStringLiteral("住所2"));
    c.Tel = rs.Value(QStringLiteral("電話"));
    c.Fax = rs.Value(QStringLiteral("FAX"));
    c.mail = rs.Value(QStringLiteral("EMAIL"));
    c.PriceType = rs.Value(QStringLiteral("価格区分"));
    c.Insured = rs.Value(QStringLiteral("被保険者名"));
    c.FamilyType = rs.Value(QStringLiteral("本人区分"));
    c.AddDate = rs.Value(QStringLiteral("登録日"));
    c.UpdDate = rs.Value(QStringLiteral("更新日"));
    c.UpdUserNo = rs.Value(QStringLiteral("編集者No"));
    c.Memo = rs.Value(QStringLiteral("備考"));
    return c;
}

void clsCustomerManager::GetList(QList<clsCustomer> &Customers, const QString &WhereString, const QString &OrderString)
{
    Customers = QList<clsCustomer>();
    const QString sql = QStringLiteral("SELECT * FROM [顧客情報]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        Customers.append(Fill(rs));
}

bool clsCustomerManager::GetData(const QString &Key, int16_t SubKey, clsCustomer &Customer)
{
    // Reset before the query, so that a key that is not stored leaves no values of an earlier
    // customer in the record.
    Customer = clsCustomer();
    const QString sql = QStringLiteral("SELECT * FROM [顧客情報] WHERE [顧客ID] = '") + EscapeSql(Key) +
                        QStringLiteral("' and [顧客枝番] = ") + QString::number(SubKey);
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    Customer = Fill(rs);
    return true;
}

// Removes one branch, never a whole ID: the branch number is part of the condition whatever its
// value. Both refusals are raised ahead of the DELETE, so a refused call has changed nothing. The
// statement names 顧客情報 alone; charts and insurance rows have deletes of their own in their
// managers.
void clsCustomerManager::DeleteData(const QString &Key, int16_t SubKey)
{
    // Without a key the statement would remove every customer: refuse it.
    if (DataAccess::IsBlank(Key))
        AppError::RaiseApp(QStringLiteral("削除する顧客の顧客IDが指定されていません。"));
    // Estimates read their customer through the key: a branch they name stays.
    const QString refusal = CustomerKeys::InUseRefusal(m_conn, QStringLiteral("この顧客"), Key, SubKey);
    if (!refusal.isEmpty())
        AppError::RaiseApp(refusal);
    DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [顧客情報]") + QStringLiteral(" WHERE [顧客ID] = '") +
                                EscapeSql(Key) + QStringLiteral("' and [顧客枝番] = ") + QString::number(SubKey));
}

Recordset clsCustomerManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    const QString sql =
        QStringLiteral("SELECT ") + QStringLiteral("   [顧客ID] ,") + QStringLiteral("   [顧客枝番] ,") +
        QStringLiteral("   [顧客番号] ,") + QStringLiteral("   [名前1] & '　' & [名前2] AS 顧客名 , ") +
        QStringLiteral("   [都道府県] & [市区郡] & [住所1] & [住所2] AS 住所 , ") + QStringLiteral("   [電話], ") +
        QStringLiteral("   [生年月日] ") + QStringLiteral("FROM ") + QStringLiteral("   [顧客情報] ") +
        DataAccess::WhereClause(WhereString) + DataAccess::OrderBy(OrderString) + QStringLiteral(";");
    return DataAccess::Open(m_conn, sql);
}

// Lists the customers that have at least one estimate. The INNER JOIN drops customers without one,
// and DISTINCT folds a customer with three estimates into a single row. The LEFT JOINs keep
// estimates that have no chart, institution or maker; those tables add no columns to the result
// and are there for the caller's condition to filter on. As 顧客ID, 顧客枝番 and other columns occur in
// several of the joined tables, the condition has to qualify them with the table name.
void clsCustomerManager::GetListWithEst(QList<clsCustomer> &Customers, const QString &WhereString,
                                        const QString &OrderString)
{
    Customers = QList<clsCustomer>();
    const QString sql =
        QStringLiteral(" SELECT DISTINCT") + QStringLiteral("    [顧客情報].[顧客ID]    AS 顧客ID ,") +
        QStringLiteral("    [顧客情報].[顧客枝番]  AS 顧客枝番 ,") +
        QStringLiteral("    [顧客情報].[顧客番号]  AS 顧客番号 ,") +
        QStringLiteral("    [顧客情報].[名前1]     AS 名前1 ,") +
        QStringLiteral("    [顧客情報].[名前2]     AS 名前2 ,") +
        QStringLiteral("    [顧客情報].[フリガナ1] AS フリガナ1 ,") +
        QStringLiteral("    [顧客情報].[フリガナ2] AS フリガナ2 ,") +
        QStringLiteral("    [顧客情報].[電話]      AS 電話 ,") +
        QStringLiteral("    [顧客情報].[都道府県]  AS 都道府県 ,") +
        QStringLiteral("    [顧客情報].[市区郡]    AS 市区郡 ") +
        QStringLiteral("FROM ")
        // The institution is joined after the chart rather than in a group of its own: the result
        // is the same (an institution only ever comes with its chart), and a condition on the
        // chart or the institution then finds each estimate's chart by its key instead of
        // building the group of every chart first.
        +
        QStringLiteral("    ((([顧客見積情報] INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] "
                       "AND [顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]))") +
        QStringLiteral("      LEFT JOIN [顧客カルテ] ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
                       "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND [顧客見積情報].[カルテNo] = "
                       "[顧客カルテ].[カルテNo]))") +
        QStringLiteral("      LEFT JOIN [受注先] ON ([顧客カルテ].[受注先No] = [受注先].[受注先No]))") +
        QStringLiteral("      LEFT JOIN [製作担当者] ON [顧客見積情報].[製作担当者No] = "
                       "[製作担当者].[製作担当者No] ") +
        DataAccess::WhereClause(WhereString) + DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext()) {
        // Only the ten selected columns are filled; birth date, street address, memo and the rest
        // stay empty. Such a record is for display and lookup: passed to a save, it would write
        // those empty texts over the stored values. Read the customer with GetData before editing
        // it.
        clsCustomer c;
        c.CustId = rs.Value(QStringLiteral("顧客ID"));
        c.CustSubId = rs.Value(QStringLiteral("顧客枝番"));
        c.CustNo = rs.Value(QStringLiteral("顧客番号"));
        c.CustNm1 = rs.Value(QStringLiteral("名前1"));
        c.CustNm2 = rs.Value(QStringLiteral("名前2"));
        c.CustKn1 = rs.Value(QStringLiteral("フリガナ1"));
        c.CustKn2 = rs.Value(QStringLiteral("フリガナ2"));
        c.Tel = rs.Value(QStringLiteral("電話"));
        c.Pref = rs.Value(QStringLiteral("都道府県"));
        c.City = rs.Value(QStringLiteral("市区郡"));
        Customers.append(c);
    }
}

// ---- saving ----

void clsCustomerManager::RaiseError(const QString &description) const { DataAccess::RaiseError(description); }

// A branch number is never handed out again while a chart, an insurance row or an estimate still
// carries it: the branch's customer row may be gone while they stay.
int16_t clsCustomerManager::GetNewSubId(const QString &CustId)
{
    // kIntegerTop is handed over as the limit because a branch number has to fit the 16 bits of
    // the return type. If the highest branch in use is 3, the new one is 4, even when branch 2 is
    // free.
    return static_cast<int16_t>(DataAccess::NextNumber(CustomerKeys::HighestSubId(m_conn, CustId),
                                                       DataAccess::kIntegerTop, QStringLiteral("顧客枝番"),
                                                       QStringLiteral("枝番")));
}

// Draws the next ID from the sequence, moves the sequence on if that ID is taken, and checks the
// length against the column. An empty return means that no ID could be had; message 902 has then
// gone through SaveQuestion.
QString clsCustomerManager::NewCustId()
{
    clsAutoIdsManager &ids = Shared<clsAutoIdsManager>();
    QString id = ids.GetNewId(QStringLiteral("顧客ID"));
    // A sequence behind the stored rows (a hand-edited or merged database) would hand out an ID
    // that customer rows, charts, insurance rows or estimates still carry: the new customer would
    // join another person or take over what is left of a deleted one. The sequence moves on to
    // the next ID none of them holds (not past the highest: one carried-over ID far above the
    // rest leaves the free ones below it to be drawn).
    if (!id.isEmpty() && CustomerKeys::CustIdInUse(m_conn, id)) {
        // The second argument is the value to count on from, hence the minus 1: if "120" is taken
        // and 125 is the next free ID, the sequence is set to go on from 124 and should yield 125.
        // The result is tested once more, and an ID that is still in use is dropped, which leads
        // to message 902 below.
        id = ids.GetNewId(QStringLiteral("顧客ID"), CustomerKeys::NextFreeCustId(m_conn, Val(id)) - 1);
        if (!id.isEmpty() && CustomerKeys::CustIdInUse(m_conn, id))
            id.clear();
    }
    // An ID longer than its column's defined size has passed the column's top.
    int idSize = 0;
    // The limit is read from the database, so a widened column needs no change here. If the column
    // is not found, idSize stays 0 and the length test is skipped.
    for (const ColumnInfo &c : m_conn->Columns(QStringLiteral("顧客情報"))) {
        if (c.Name == QStringLiteral("顧客ID"))
            idSize = c.DefinedSize;
    }
    // With a defined size of 8, the nine digits of "100000000" are refused, and the message names
    // the limit as 99999999, the digit 9 repeated idSize times. An empty ID passes this test and
    // is dealt with next.
    if (idSize > 0 && id.size() > idSize)
        RaiseError(QStringLiteral("顧客ID が上限の ") + QString(idSize, u'9') +
                   QStringLiteral(" に達しているため、新しい顧客を登録できません。"));
    if (id.isEmpty())
        SaveQuestion(QStringLiteral("顧客ID"), QString(), QString(), [] {
            return ShowMsg(902, QStringLiteral("新規の顧客IDを自動的に取得できませんでした。") + kCrLf +
                                    QStringLiteral("手動で設定して下さい。"));
        });
    return id;
}

// Draws numbers until one is free. With gYYYY "2020" and a drawn "0012" the candidate is
// "20200012"; if a customer row already has it, the next round draws again, so every round uses up
// a number of the sequence. The loop ends with a free number or when the sequence returns nothing.
void clsCustomerManager::NumberCustNo(clsCustomer &Customer)
{
    for (;;) {
        const QString n = Shared<clsAutoIdsManager>().GetNewId(QStringLiteral("顧客番号"));
        if (n.isEmpty()) {
            SaveQuestion(QStringLiteral("顧客番号"), QString(), QString(), [] {
                return ShowMsg(902, QStringLiteral("新規の顧客番号を自動的に取得できませんでした。") + kCrLf +
                                        QStringLiteral("手動で設定して下さい。"));
            });
            // Never write the placeholder or a number found taken in an earlier round.
            Customer.CustNo = QString();
            return;
        }
        Customer.CustNo = gYYYY + n;
        QList<clsCustomer> taken;
        // Searched over all customers and branches, not just the record's own ID. 顧客番号 is not part
        // of the key, so this lookup is what keeps a drawn number from repeating a stored one.
        GetList(taken, QStringLiteral("顧客番号 = '") + EscapeSql(Customer.CustNo) + QStringLiteral("'"),
                QStringLiteral("[顧客ID],[顧客枝番]"));
        if (taken.isEmpty())
            return;
    }
}

// Looks for a stored row that agrees in all seven criteria; telephone, 住所1 and 住所2 are not among
// them. On a hit it overwrites the record's ID, branch and 顧客番号 with those of the first row
// returned, so a caller that may still need the typed number has to save it beforehand. Without a
// hit the record is unchanged.
bool clsCustomerManager::FindSameCust(clsCustomer &Customer)
{
    const QList<QPair<QString, QString>> criteria = {
        {QStringLiteral("名前1"), Customer.CustNm1}, {QStringLiteral("名前2"), Customer.CustNm2},
        {QStringLiteral("性別"), Customer.Sex},      {QStringLiteral("生年月日"), Customer.Birth},
        {QStringLiteral("郵便番号"), Customer.Zip},  {QStringLiteral("都道府県"), Customer.Pref},
        {QStringLiteral("市区郡"), Customer.City},
    };
    // A record with all seven criteria empty describes nobody, so it is reported as not found
    // without a query.
    bool anyGiven = false;
    for (const auto &c : criteria)
        anyGiven = anyGiven || !c.second.isEmpty();
    if (!anyGiven)
        return false;
    m_sql->RemoveAll();
    for (const auto &c : criteria)
        m_sql->AddKey(c.first, c.second);
    Recordset rs = DataAccess::Open(m_conn, m_sql->GetSqlForSelect());
    if (rs.Eof())
        return false;
    Customer.CustId = rs.Value(QStringLiteral("顧客ID"));
    Customer.CustSubId = rs.Value(QStringLiteral("顧客枝番"));
    Customer.CustNo = rs.Value(QStringLiteral("顧客番号"));
    return true;
}

// The fields the registration of a typed customer compares with the stored row, and their columns.
const QList<QPair<QString clsCustomer::*, QString>> &clsCustomerManager::ComparedFields()
{
    // One list drives both IsCustChanged and the basis text of AskChangedCustomer, so the
    // comparison and the question cover the same fields. EMAIL, 価格区分 and 編集者No are not in it: a
    // typed customer that differs from the stored row in these alone counts as unchanged, and
    // AutoSave writes nothing.
    static const QList<QPair<QString clsCustomer::*, QString>> compared = {
        {&clsCustomer::CustNo, QStringLiteral("顧客番号")},    {&clsCustomer::CustNm1, QStringLiteral("名前1")},
        {&clsCustomer::CustNm2, QStringLiteral("名前2")},      {&clsCustomer::CustKn1, QStringLiteral("フリガナ1")},
        {&clsCustomer::CustKn2, QStringLiteral("フリガナ2")},  {&clsCustomer::Sex, QStringLiteral("性別")},
        {&clsCustomer::Birth, QStringLiteral("生年月日")},     {&clsCustomer::Zip, QStringLiteral("郵便番号")},
        {&clsCustomer::Pref, QStringLiteral("都道府県")},      {&clsCustomer::City, QStringLiteral("市区郡")},
        {&clsCustomer::Addr1, QStringLiteral("住所1")},        {&clsCustomer::Addr2, QStringLiteral("住所2")},
        {&clsCustomer::Tel, QStringLiteral("電話")},           {&clsCustomer::Fax, QStringLiteral("FAX")},
        {&clsCustomer::Insured, QStringLiteral("被保険者名")}, {&clsCustomer::FamilyType, QStringLiteral("本人区分")},
        {&clsCustomer::Memo, QStringLiteral("備考")},
    };
    return compared;
}

// Compares the texts exactly, so a trailing blank or a date in another notation is a change. A
// stored NULL reads as the empty text and equals an empty box.
bool clsCustomerManager::IsCustChanged(const clsCustomer &Cust, const Recordset &RecSet) const
{
    for (const auto &[field, column] : ComparedFields()) {
        if (Cust.*field != RecSet.Value(column))
            return true;
    }
    return false;
}

// Returns the choice made in frmCsUpdConf between updating, a new branch, a new customer and
// cancelling. The basis text strings together every column of the stored row and every compared
// field typed, so a change on either side gives a different basis.
int clsCustomerManager::AskChangedCustomer(const Recordset &stored, const clsCustomer &typed)
{
    // Asked before the save's transaction: the answer holds for the stored row and the typed
    // customer it was given on.
    QString basis;
    // The separator 0x1f keeps neighbouring values apart: without it "ab" followed by "c" and "a"
    // followed by "bc" would give the same basis.
    for (int i = 0; i < stored.FieldCount(); ++i)
        basis += stored.Fields(i).Value() + QChar(0x1f);
    for (const auto &compared : ComparedFields())
        basis += typed.*compared.first + QChar(0x1f);
    return SaveQuestion(QStringLiteral("顧客:") + typed.CustId + QStringLiteral("-") + typed.CustSubId, basis,
                        CustomerKeys::CustomerName(typed.CustId, typed.CustSubId, typed.CustNm1, typed.CustNm2),
                        [stored, typed] {
                            frmCsUpdConf dlg;
                            dlg.SetMstInf(stored);
                            dlg.SetIptInf(typed);
                            // A dialog that could not load counts as cancelled, so AutoSave
                            // returns false instead of saving without an answer.
                            if (!dlg.Loaded())
                                return int(frmCsUpdConf::SelCancel);
                            ShowModal(&dlg);
                            return int(dlg.Selected());
                        });
}

// Writes the whole record, so fields the caller left empty are written as empty. 登録日 and 更新日 are
// not taken from the record.
void clsCustomerManager::WriteRow(const clsCustomer &c, bool insert)
{
    m_sql->RemoveAll();
    // On an insert the keys are ordinary values of the new row; on an update they pick the row and
    // are not changed themselves. An update therefore cannot move a customer to another ID or
    // branch.
    if (insert) {
        m_sql->AddData(QStringLiteral("顧客ID"), c.CustId);
        m_sql->AddData(QStringLiteral("顧客枝番"), c.CustSubId);
    } else {
        m_sql->AddKey(QStringLiteral("顧客ID"), c.CustId);
        m_sql->AddKey(QStringLiteral("顧客枝番"), c.CustSubId);
    }
    m_sql->AddData(QStringLiteral("顧客番号"), c.CustNo);
    m_sql->AddData(QStringLiteral("名前1"), c.CustNm1);
    m_sql->AddData(QStringLiteral("名前2"), c.CustNm2);
    m_sql->AddData(QStringLiteral("フリガナ1"), c.CustKn1);
    m_sql->AddData(QStringLiteral("フリガナ2"), c.CustKn2);
    m_sql->AddData(QStringLiteral("性別"), c.Sex);
    m_sql->AddData(QStringLiteral("生年月日"), c.Birth);
    m_sql->AddData(QStringLiteral("郵便番号"), c.Zip);
    m_sql->AddData(QStringLiteral("都道府県"), c.Pref);
    m_sql->AddData(QStringLiteral("市区郡"), c.City);
    m_sql->AddData(QStringLiteral("住所1"), c.Addr1);
    m_sql->AddData(QStringLiteral("住所2"), c.Addr2);
    m_sql->AddData(QStringLiteral("電話"), c.Tel);
    m_sql->AddData(QStringLiteral("FAX"), c.Fax);
    m_sql->AddData(QStringLiteral("EMAIL"), c.mail);
    m_sql->AddData(QStringLiteral("価格区分"), c.PriceType);
    m_sql->AddData(QStringLiteral("被保険者名"), c.Insured);
    m_sql->AddData(QStringLiteral("本人区分"), c.FamilyType);
    m_sql->AddData(QStringLiteral("編集者No"), c.UpdUserNo);
    m_sql->AddData(QStringLiteral("備考"), c.Memo);
    if (insert) {
        DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
        return;
    }
    // An update that meets no row stored nothing: the customer was deleted elsewhere meanwhile.
    if (DataAccess::Run(m_conn, m_sql->GetSqlForUpdate()) == 0)
        RaiseError(CustomerKeys::CustomerName(c.CustId, c.CustSubId, c.CustNm1, c.CustNm2) +
                   QStringLiteral("はほかの画面または端末で削除されています。何も保存していません。"));
}

// The keys decide the case. ID and branch given: update of that row. ID without a branch: insert
// as the next branch of that ID. No ID: a search for the same person, then an insert either as a
// branch of the person found or under a new ID with branch 1.
bool clsCustomerManager::SaveData(clsCustomer &Customer)
{
    return DataAccess::Guarded([&]() -> bool {
        bool insert = false;
        if (!Customer.CustId.isEmpty()) {
            if (Customer.CustSubId.isEmpty()) {
                Customer.CustSubId = QString::number(GetNewSubId(Customer.CustId));
                insert = true;
            }
        } else {
            // Kept aside because FindSameCust replaces the number with that of the customer found.
            const QString typedNo = Customer.CustNo;
            if (FindSameCust(Customer)) {
                const QString subject =
                    QStringLiteral("  氏    名：（") + Customer.CustNm1 + QStringLiteral(" ") + Customer.CustNm2 +
                    QStringLiteral("）") + kCrLf + QStringLiteral("  生年月日：（") + Customer.Birth +
                    QStringLiteral("）") + kCrLf + QStringLiteral("  住    所：（") + Customer.Pref +
                    QStringLiteral(" ") + Customer.City + QStringLiteral("）") + kCrLf +
                    QStringLiteral("  電話番号：（") + Customer.Tel + QStringLiteral("）") + kCrLf + kCrLf +
                    QStringLiteral("が同一のデータが既に登録済みです。同一顧客として枝番管理しますか？");
                // Asked before the save's transaction; the answer holds for the customer found.
                const int answer = SaveQuestion(
                    QStringLiteral("同一顧客"),
                    Customer.CustId + QChar(0x1f) + Customer.CustSubId + QChar(0x1f) + Customer.CustNo,
                    CustomerKeys::CustomerName(Customer.CustId, Customer.CustSubId, Customer.CustNm1, Customer.CustNm2),
                    [subject] { return ShowMsg(909, subject); });
                switch (answer) {
                // The new branch keeps the 顧客番号 of the customer found, so the branches of one
                // person share it. If 12-1 is found and 12-2 is the highest branch in use, the
                // typed customer becomes 12-3.
                case vbYes: Customer.CustSubId = QString::number(GetNewSubId(Customer.CustId)); break;
                case vbNo:
                    Customer.CustId = NewCustId();
                    Customer.CustSubId = QStringLiteral("1");
                    // Puts the typed number back; otherwise the new customer would be stored under
                    // the 顧客番号 of the person it was just declared to differ from.
                    Customer.CustNo = typedNo;
                    break;
                // Leaves before any number is drawn or row written. The record then still holds
                // the ID, branch and number of the customer found.
                default: return false;
                }
            } else {
                Customer.CustId = NewCustId();
                Customer.CustSubId = QStringLiteral("1");
            }
            insert = true;
        }
        // Comes after the question, so a cancelled save uses up no 顧客番号, and a branch that took
        // over the number of the customer found is not numbered anew.
        if (Customer.CustNo == kAutoNumber || Customer.CustNo.isEmpty())
            NumberCustNo(Customer);
        WriteRow(Customer, insert);
        return true;
    });
}

// Registers a typed customer against the row its keys name. A key that is not stored is inserted
// as it stands, an identical row needs no write, and a differing one is put to the user. Without
// an ID the customer is new at once: unlike SaveData, no search for the same person is made.
bool clsCustomerManager::AutoSave(clsCustomer &Cust)
{
    return DataAccess::Guarded([&]() -> bool {
        bool insert = false;
        if (!Cust.CustId.isEmpty()) {
            const QString sql = QStringLiteral("SELECT * FROM [顧客情報] WHERE [顧客ID] = '") + EscapeSql(Cust.CustId) +
                                QStringLiteral("' AND [顧客枝番] = ") + SubIdText(Cust.CustSubId);
            Recordset stored = DataAccess::Open(m_conn, sql);
            if (stored.Eof()) {
                insert = true;
            } else if (!IsCustChanged(Cust, stored)) {
                // Success without a write: the stored row already says the same in every compared
                // field.
                return true;
            } else {
                switch (AskChangedCustomer(stored, Cust)) {
                case frmCsUpdConf::SelUpdate: insert = false; break;
                case frmCsUpdConf::SelNewBranch:
                    // Only the branch changes here; the ID and the typed 顧客番号 stay, so the new
                    // branch remains with the same person.
                    Cust.CustSubId = QString::number(GetNewSubId(Cust.CustId));
                    insert = true;
                    break;
                case frmCsUpdConf::SelNewCustomer:
                    Cust.CustId = NewCustId();
                    Cust.CustSubId = QStringLiteral("1");
                    // Cleared so that the test below draws a fresh number; otherwise the new
                    // customer would share the 顧客番号 typed for the existing one.
                    Cust.CustNo = QString();
                    insert = true;
                    break;
                default: return false;
                }
            }
        } else {
            Cust.CustId = NewCustId();
            Cust.CustSubId = QStringLiteral("1");
            insert = true;
        }
        if (Cust.CustNo.isEmpty())
            NumberCustNo(Cust);
        // By now insert matches the keys: true for a key not stored, a new branch or a new ID, and
        // false only where the user chose to overwrite the stored row.
        WriteRow(Cust, insert);
        return true;
    });
}
