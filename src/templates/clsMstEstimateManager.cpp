/*
 * Reads and writes the headers of template estimates, and stores a whole template with its items
 * and lines. Reads turn each row into a record through ReadRow; writes queue columns in the one
 * SQL builder that Prepare binds to the table, so each write empties the builder first. SaveData
 * decides between insert and update by the code and the key, and SaveWhole then passes the
 * resulting key to the three stores of items and lines. Prepare has to come before the other
 * methods, and SaveWhole relies on a transaction opened by its caller.
 */
#include "templates/clsMstEstimateManager.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/clsAutoIdsManager.h"
#include "core/basDataAccess.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"

namespace {

const QString kTable = QStringLiteral("マスタ見積情報");

// Reads the row the recordset stands on and does not move it, so callers test Eof first. It asks
// for every header column; the shorter column list of GetSelectList would not serve it.
clsMstEstimate ReadRow(const Recordset &rs)
{
    clsMstEstimate r;
    r.ProductId = rs.Value(QStringLiteral("製品ID"));
    r.ProductCd = rs.Value(QStringLiteral("製品コード"));
    r.ProductNm = rs.Value(QStringLiteral("製品名称"));
    r.PriceSedYear = rs.Value(QStringLiteral("価格設定年度"));
    r.PriceSmall = rs.Value(QStringLiteral("小人価格"));
    r.PriceMiddle = rs.Value(QStringLiteral("中人価格"));
    r.PriceBig = rs.Value(QStringLiteral("大人価格"));
    r.AddDate = rs.Value(QStringLiteral("登録日"));
    r.UpdDate = rs.Value(QStringLiteral("更新日"));
    r.UpdUserNo = rs.Value(QStringLiteral("編集者No"));
    r.Memo = rs.Value(QStringLiteral("備考"));
    return r;
}

} // namespace

void clsMstEstimateManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    // A fresh builder takes the place of the old one, so nothing queued under an earlier
    // connection is carried over.
    m_sqlMaker = clsSQLMaker();
    m_sqlMaker.Prepare(Conn, kTable);
}

void clsMstEstimateManager::GetList(QList<clsMstEstimate> &MstEsts, const QString &WhereString,
                                    const QString &OrderString)
{
    // Emptied before the query runs: when the database raises an error, the caller is left with an
    // empty list and not with the previous result.
    MstEsts = QList<clsMstEstimate>();
    const QString sql = QStringLiteral(" SELECT [マスタ見積情報].* FROM [マスタ見積情報]") +
                        DataAccess::WhereClause(WhereString) + DataAccess::OrderBy(OrderString) + QStringLiteral(" ;");
    Recordset rs = DataAccess::Open(m_conn, sql);
    while (!rs.Eof()) {
        MstEsts.append(ReadRow(rs));
        rs.MoveNext();
    }
}

bool clsMstEstimateManager::GetData(const QString &MstEstId, clsMstEstimate &MstEst)
{
    MstEst = clsMstEstimate();
    const QString sql =
        QStringLiteral("SELECT * FROM [マスタ見積情報] WHERE [製品ID] = '") + EscapeSql(MstEstId) + QStringLiteral("'");
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    MstEst = ReadRow(rs);
    return true;
}

Recordset clsMstEstimateManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    const QString sql = QStringLiteral("SELECT [製品ID], [製品コード], [製品名称], [小人価格], [中人価格], [大人価格] "
                                       "FROM [マスタ見積情報]") +
                        DataAccess::WhereClause(WhereString) + DataAccess::OrderBy(OrderString) + QStringLiteral(";");
    return DataAccess::Open(m_conn, sql);
}

// With an empty OwnId the second condition reads 製品ID <> '', which every template with a key
// meets, so any holder of the code counts.
bool clsMstEstimateManager::ProductCodeTaken(const QString &ProductCd, const QString &OwnId)
{
    const QString code = m_sqlMaker.StoredText(QStringLiteral("製品コード"), ProductCd);
    QList<clsMstEstimate> same;
    GetList(same,
            QStringLiteral("[製品コード] = '") + EscapeSql(code) + QStringLiteral("' AND [製品ID] <> '") +
                EscapeSql(OwnId) + QStringLiteral("'"),
            QStringLiteral("[製品コード]"));
    return !same.isEmpty();
}

// The code is looked up first, and the key found, if any, decides what follows: a record with a
// key is updated, one without gets a number and is inserted. The record is changed on the way,
// which is why it is taken by reference.
void clsMstEstimateManager::SaveData(clsMstEstimate &MstEst)
{
    DataAccess::Guarded(
        [&] {
            // The code is looked up as it will be stored (without trailing blanks, cut to its column),
            // so "trail " finds the template stored as "trail". Typed by the user, it goes into the
            // condition escaped.
            QList<clsMstEstimate> same;
            const QString code = m_sqlMaker.StoredText(QStringLiteral("製品コード"), MstEst.ProductCd);
            GetList(same, QStringLiteral("製品コード = '") + EscapeSql(code) + QStringLiteral("'"),
                    QStringLiteral("[製品コード]"));
            // The holder of the code wins over the record's own key. A record with 製品ID 7 whose
            // code is stored under 3 leaves here with 3: row 3 is overwritten and row 7 stays as
            // it was. SaveWhole rules this case out beforehand.
            if (!same.isEmpty())
                MstEst.ProductId = same.first().ProductId;

            QString sql;
            // The builder outlives the call. Columns left by an earlier statement, or by one that
            // failed halfway, would otherwise become part of this one.
            m_sqlMaker.RemoveAll();
            // Every column but the key, in the order both statements write them.
            const auto AddColumns = [&] {
                m_sqlMaker.AddData(QStringLiteral("製品コード"), MstEst.ProductCd);
                m_sqlMaker.AddData(QStringLiteral("製品名称"), MstEst.ProductNm);
                m_sqlMaker.AddData(QStringLiteral("価格設定年度"), MstEst.PriceSedYear);
                m_sqlMaker.AddData(QStringLiteral("小人価格"), MstEst.PriceSmall);
                m_sqlMaker.AddData(QStringLiteral("中人価格"), MstEst.PriceMiddle);
                m_sqlMaker.AddData(QStringLiteral("大人価格"), MstEst.PriceBig);
                m_sqlMaker.AddData(QStringLiteral("編集者No"), MstEst.UpdUserNo);
                m_sqlMaker.AddData(QStringLiteral("備考"), MstEst.Memo);
            };
            // A key of blanks alone counts as no key. The number is drawn in this branch only, so
            // an update uses none up.
            if (RTrim(MstEst.ProductId).isEmpty()) {
                const QString newId = Shared<clsAutoIdsManager>().GetNewId(QStringLiteral("製品ID"));
                // Without a number the header would be stored without its key and its lines with
                // an empty 製品ID: refuse the save instead.
                if (RTrim(newId).isEmpty())
                    DataAccess::RaiseError(QStringLiteral("製品IDを採番できませんでした。"));
                MstEst.ProductId = newId;
                m_sqlMaker.AddData(QStringLiteral("製品ID"), MstEst.ProductId);
                AddColumns();
                sql = m_sqlMaker.GetSqlForInsert();
            } else {
                // For the update the key is given as the condition, not as a column to write;
                // without it the statement would not be tied to one row.
                m_sqlMaker.AddKey(QStringLiteral("製品ID"), MstEst.ProductId);
                AddColumns();
                sql = m_sqlMaker.GetSqlForUpdate();
            }
            // An update that meets no row stored nothing: the template was deleted meanwhile, and
            // its items and lines must not be stored without it.
            if (DataAccess::Run(m_conn, sql) == 0)
                DataAccess::RaiseError(
                    QStringLiteral("製品コード ") + MstEst.ProductCd + QStringLiteral("（") + MstEst.ProductNm +
                    QStringLiteral("）はほかの画面または端末で削除されています。何も保存していません。"));
        },
        DataAccess::kNoSource);
}

bool clsMstEstimateManager::SaveWhole(clsMstEstimate &MstEst, QList<clsMstItem> &MstItems,
                                      QList<clsMstMakeElmt> &MstMkElms, QList<clsMstCmpltElmt> &MstCpElms)
{
    // This has to stand before SaveData, which would quietly take over the template holding the
    // code.
    if (ProductCodeTaken(MstEst.ProductCd, MstEst.ProductId))
        return false;
    SaveData(MstEst);
    // Read after SaveData, because a new template gets its key there. The loops below work on
    // references, so the caller's lists carry the key afterwards too.
    const QString id = MstEst.ProductId;
    for (clsMstItem &r : MstItems)
        r.ProductId = id;
    for (clsMstMakeElmt &r : MstMkElms)
        r.ProductId = id;
    for (clsMstCmpltElmt &r : MstCpElms)
        r.ProductId = id;
    // The key is passed beside each list so that an empty list still removes the old rows; the
    // one-argument SaveData takes the key from the first record and would leave them.
    Shared<clsMstItemManager>().SaveData(id, MstItems);
    Shared<clsMstMakeElmtManager>().SaveData(id, MstMkElms);
    Shared<clsMstCmpltElmtManager>().SaveData(id, MstCpElms);
    return true;
}

// The row count is not looked at, so deleting a header that is already gone passes without an
// error.
void clsMstEstimateManager::DeleteData(const QString &ProductId)
{
    DataAccess::Guarded(
        [&] {
            m_sqlMaker.RemoveAll();
            m_sqlMaker.AddKey(QStringLiteral("製品ID"), ProductId);
            DataAccess::Run(m_conn, m_sqlMaker.GetSqlForDelete());
        },
        DataAccess::kNoSource);
}
