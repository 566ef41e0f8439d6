#include "estimates/clsCsEstimateManager.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsAutoIdsManager.h"
#include "customers/clsChartManager.h"
#include "customers/clsCustomerManager.h"
#include "platform/runtime/Runtime.h"

#include <vector>

namespace {

using Use = CsEstimateHeader::Use;

// Which reader fills the column: GetList leaves the receivables and the person in charge empty,
// GetData the receivables.
enum class Reader { List, Data };
bool Read(Use use, Reader reader)
{
    switch (use) {
    case Use::Key:
    case Use::Saved:
    case Use::Stamped: return true;
    case Use::DataOnly: return reader == Reader::Data;
    case Use::Ledger: return false;
    }
    return false;
}

// SaveData writes the key (on insert) and the saved columns; the builder stamps 登録日 and
// 更新日, and the receivables columns belong to UpUrikake.
bool Written(Use use) { return use == Use::Saved || use == Use::DataOnly; }

// The header's columns by name, as the reader reads them.
clsCsEstimate ReadRow(const Recordset &rs, Reader reader)
{
    clsCsEstimate r;
    for (std::size_t i = 0; i < CsEstimateHeader::kColumns.size(); ++i)
        if (Read(CsEstimateHeader::kColumns[i].Use, reader))
            r.*(CsEstimateHeader::kFields[i]) = rs.Value(CsEstimateHeader::kColumns[i].ColumnName());
    return r;
}

// The joined list: the estimate with its customer branch and its chart (with the chart's
// ordering institution), and the production staff, so that a where text can test any of them.
// The institution is joined after the chart rather than inside a group of its own: the result is
// the same (an institution only ever comes with its chart), and the database then finds the
// chart by its key instead of building the whole group of charts for every query.
const QString kJoinedColumns = QStringLiteral(
    " SELECT "
    "[顧客見積情報].[見積ID] AS 見積ID, [顧客見積情報].[顧客ID] AS 顧客ID, [顧客見積情報].[顧客枝番] AS 顧客枝番, "
    "[顧客見積情報].[見積番号] AS 見積番号, [顧客見積情報].[見積名称] AS 見積名称, "
    "[顧客見積情報].[見積総合計] AS 見積総合計, [顧客見積情報].[処理区分] AS 処理区分, "
    "[顧客見積情報].[採型日] AS 採型日, [顧客見積情報].[納品実績日] AS 納品実績日, "
    "[顧客見積情報].[製品コード] AS 製品コード, "
    "[顧客情報].[顧客番号] AS 顧客番号, [顧客情報].[名前1] AS 名前1, [顧客情報].[名前2] AS 名前2, "
    "[顧客情報].[フリガナ1] AS フリガナ1, [顧客情報].[フリガナ2] AS フリガナ2, "
    "[顧客情報].[郵便番号] AS 郵便番号, [顧客情報].[都道府県] AS 都道府県, [顧客情報].[市区郡] AS 市区郡, "
    "[顧客情報].[住所1] AS 住所1, [顧客情報].[住所2] AS 住所2, [顧客情報].[電話] AS 電話, "
    "[顧客情報].[性別] AS 性別, [顧客情報].[生年月日] AS 生年月日, "
    "[顧客カルテ].[受注先] AS 受注先 ");
const QString kJoinedFrom = QStringLiteral(
    "FROM "
    "((([顧客見積情報] LEFT JOIN [顧客情報] ON [顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] "
    "AND [顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]) "
    "LEFT JOIN [顧客カルテ] ON [顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] "
    "AND [顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND [顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo]) "
    "LEFT JOIN [受注先] ON [顧客カルテ].[受注先No] = [受注先].[受注先No]) "
    "LEFT JOIN [製作担当者] ON [顧客見積情報].[製作担当者No] = [製作担当者].[製作担当者No]");

} // namespace

void clsCsEstimateManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sqlMaker = clsSQLMaker();
    m_sqlMaker.Prepare(Conn, CsEstimateHeader::kTable);
}

void clsCsEstimateManager::GetList(QList<clsCsEstimate> &CsEsts, const QString &WhereString, const QString &OrderString)
{
    CsEsts = QList<clsCsEstimate>();
    const QString sql = QStringLiteral("SELECT * FROM [顧客見積情報]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        CsEsts.append(ReadRow(rs, Reader::List));
}

bool clsCsEstimateManager::GetData(const QString &EstId, clsCsEstimate &CsEst)
{
    CsEst = clsCsEstimate();
    const QString sql =
        QStringLiteral("SELECT * FROM [顧客見積情報] WHERE [見積ID] = '") + EscapeSql(EstId) + QStringLiteral("'");
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    CsEst = ReadRow(rs, Reader::Data);
    return true;
}

const QStringList &clsCsEstimateManager::ListedColumns()
{
    static const QStringList columns{
        QStringLiteral("見積ID"),     QStringLiteral("処理区分"), QStringLiteral("入金完了日"),
        QStringLiteral("見積総合計"), QStringLiteral("値引額"),   QStringLiteral("品名"),
        QStringLiteral("装具名"),     QStringLiteral("支払法名"), QStringLiteral("売掛区分"),
    };
    return columns;
}

double clsCsEstimateManager::GetDiscount(const QString &EstId)
{
    const QString sql = QStringLiteral("SELECT [値引額] FROM [顧客見積情報] WHERE [見積ID] = '") + EscapeSql(EstId) +
                        QStringLiteral("'");
    Recordset rs = DataAccess::Open(m_conn, sql);
    return rs.Eof() ? 0 : CCur(Val(rs.Value(0)));
}

QString clsCsEstimateManager::StoredDiscount(const QString &EstId)
{
    const QString sql = QStringLiteral("SELECT [値引額] FROM [顧客見積情報] WHERE [見積ID] = '") + EscapeSql(EstId) +
                        QStringLiteral("'");
    Recordset rs = DataAccess::Open(m_conn, sql);
    return rs.Eof() ? QString() : rs.Value(0);
}

void clsCsEstimateManager::SaveData(clsCsEstimate &CsEst)
{
    const QString givenId = CsEst.EstId, givenNo = CsEst.EstNo;
    try {
        m_sqlMaker.RemoveAll();
        const bool isNew = RTrim(CsEst.EstId).isEmpty();
        if (isNew) {
            // Without a number the header would be stored with an empty key, or under a number
            // that is the year alone: refuse the save instead.
            const QString estId = Shared<clsAutoIdsManager>().GetNewId(QStringLiteral("見積ID"));
            if (RTrim(estId).isEmpty())
                RaiseError(QStringLiteral("見積IDを採番できませんでした。"));
            const QString estNo = Shared<clsAutoIdsManager>().GetNewId(QStringLiteral("見積番号"));
            if (RTrim(estNo).isEmpty())
                RaiseError(QStringLiteral("見積番号を採番できませんでした。"));
            CsEst.EstId = estId;
            CsEst.EstNo = gYYYY + estNo;
        } else {
        }
        for (std::size_t i = 0; i < CsEstimateHeader::kColumns.size(); ++i) {
            const QString name = CsEstimateHeader::kColumns[i].ColumnName();
            if (CsEstimateHeader::kColumns[i].Use == Use::Key && !isNew)
                m_sqlMaker.AddKey(name, CsEst.EstId);
            else if (CsEstimateHeader::kColumns[i].Use == Use::Key || Written(CsEstimateHeader::kColumns[i].Use))
                m_sqlMaker.AddData(name, CsEst.*(CsEstimateHeader::kFields[i]));
        }
        const long changed =
            DataAccess::Run(m_conn, isNew ? m_sqlMaker.GetSqlForInsert() : m_sqlMaker.GetSqlForUpdate());
        // A stored estimate whose row has gone (deleted meanwhile): the caller must not go on to
        // store items, lines and claims without their header.
        if (!isNew && changed == 0)
            RaiseError(QStringLiteral("保存する顧客見積（見積ID：") + CsEst.EstId +
                       QStringLiteral("）が見つかりません。"));
    } catch (const std::exception &e) {
        // Nothing was stored: the record keeps the key and number it came with.
        CsEst.EstId = givenId;
        CsEst.EstNo = givenNo;
        RaiseError(DataAccess::DescriptionOf(e));
    }
}

void clsCsEstimateManager::DeleteData(const QString &EstId)
{
    DataAccess::Guarded(
        [&] {
            m_sqlMaker.RemoveAll();
            m_sqlMaker.AddKey(QStringLiteral("見積ID"), EstId);
            DataAccess::Run(m_conn, m_sqlMaker.GetSqlForDelete());
        },
        DataAccess::kNoSource);
}

namespace {

// The columns of the joined list, by position.
enum ListColumn : int {
    LcEstId,
    LcCustId,
    LcCustSubId,
    LcEstNo,
    LcEstNm,
    LcEstSum,
    LcProcKbnNo,
    LcPickPtnDate,
    LcDelvFinDate,
    LcProductCd,
    LcCustNo,
    LcCustNm1,
    LcCustNm2,
    LcCustKn1,
    LcCustKn2,
    LcZip,
    LcPref,
    LcCity,
    LcAddr1,
    LcAddr2,
    LcTel,
    LcSex,
    LcBirth,
    LcOrderNm,
    LcCount
};

} // namespace

clsCsEstimateManager::ListWithMst::ListWithMst(RowReader rows, qsizetype count)
    : m_rows(std::move(rows)), m_count(count)
{
    // The columns are found once; a list of many estimates then reads them by position.
    static const char16_t *const names[LcCount] = {
        u"見積ID",     u"顧客ID",     u"顧客枝番", u"見積番号", u"見積名称", u"見積総合計", u"処理区分",  u"採型日",
        u"納品実績日", u"製品コード", u"顧客番号", u"名前1",    u"名前2",    u"フリガナ1",  u"フリガナ2", u"郵便番号",
        u"都道府県",   u"市区郡",     u"住所1",    u"住所2",    u"電話",     u"性別",       u"生年月日",  u"受注先"};
    m_columns.reserve(LcCount);
    for (const char16_t *name : names)
        m_columns.push_back(m_rows.FieldIndex(QString::fromUtf16(name)));
}

void clsCsEstimateManager::ListWithMst::Read(clsCsEstimate &e, clsCustomer &c, clsChart &ch, Fields fields) const
{
    const auto v = [this](ListColumn col) { return m_rows.Value(m_columns[col]); };
    e.EstId = v(LcEstId);
    e.EstNo = v(LcEstNo);
    e.EstNm = v(LcEstNm);
    e.EstSum = v(LcEstSum);
    e.ProcKbnNo = v(LcProcKbnNo);
    e.PickPtnDate = v(LcPickPtnDate);
    e.DelvFinDate = v(LcDelvFinDate);
    e.ProductCd = v(LcProductCd);
    c.CustNo = v(LcCustNo);
    c.CustNm1 = v(LcCustNm1);
    c.CustNm2 = v(LcCustNm2);
    ch.OrderNm = v(LcOrderNm);
    // A list of many thousands of rows makes no texts it does not show.
    if (fields == Fields::Listed)
        return;

    e.CustId = v(LcCustId);
    e.CustSubId = v(LcCustSubId);
    c.CustKn1 = v(LcCustKn1);
    c.CustKn2 = v(LcCustKn2);
    c.Zip = v(LcZip);
    c.Pref = v(LcPref);
    c.City = v(LcCity);
    c.Addr1 = v(LcAddr1);
    c.Addr2 = v(LcAddr2);
    c.Tel = v(LcTel);
    c.Sex = v(LcSex);
    c.Birth = v(LcBirth);
}

void clsCsEstimateManager::GetCustomerAndChart(const clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart)
{
    Cust = clsCustomer();
    Chart = clsChart();
    if (CsEst.CustId.isEmpty())
        return;
    const int16_t subId = CInt(Val(CsEst.CustSubId));
    Shared<clsCustomerManager>().GetData(CsEst.CustId, subId, Cust);
    Shared<clsChartManager>().GetData(CsEst.CustId, subId, CInt(Val(CsEst.ChartNo)), Chart);
}

clsCsEstimateManager::ListWithMst clsCsEstimateManager::OpenListWithMst(const QString &WhereString,
                                                                        const QString &OrderString, bool Counted)
{
    const qsizetype count = Counted ? DataAccess::Open(m_conn, QStringLiteral(" SELECT COUNT(*) AS 件数 ") +
                                                                   kJoinedFrom + DataAccess::WhereClause(WhereString))
                                          .Value(0)
                                          .toLongLong()
                                    : 0;
    return ListWithMst(DataAccess::OpenRows(m_conn, kJoinedColumns + kJoinedFrom +
                                                        DataAccess::WhereClause(WhereString) +
                                                        DataAccess::OrderBy(OrderString)),
                       count);
}

void clsCsEstimateManager::GetListWithMst(QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs,
                                          QList<clsChart> &Chart, const QString &WhereString,
                                          const QString &OrderString)
{
    CsEsts = QList<clsCsEstimate>();
    Custs = QList<clsCustomer>();
    Chart = QList<clsChart>();
    // Read in one pass, without counting first (the lists grow as the rows come).
    ListWithMst rows(DataAccess::OpenRows(m_conn, kJoinedColumns + kJoinedFrom + DataAccess::WhereClause(WhereString) +
                                                      DataAccess::OrderBy(OrderString)),
                     0);
    while (rows.Next())
        rows.Read(CsEsts.emplace_back(), Custs.emplace_back(), Chart.emplace_back());
}

void clsCsEstimateManager::UpdPayDate(const QString &EstId, const QString &PayDate, const QString &StaffNo, bool PayNo)
{
    DataAccess::Guarded(
        [&] {
            m_sqlMaker.RemoveAll();
            m_sqlMaker.AddKey(QStringLiteral("見積ID"), EstId);
            if (!PayDate.isEmpty()) {
                m_sqlMaker.AddData(QStringLiteral("処理区分"), QStringLiteral("1")); // 入金済
                m_sqlMaker.AddData(QStringLiteral("入金完了日"), PayDate);
            } else if (PayNo) {
                m_sqlMaker.AddData(QStringLiteral("処理区分"), QStringLiteral("99")); // 未回収
                m_sqlMaker.AddData(QStringLiteral("入金完了日"), QString());
            } else {
                m_sqlMaker.AddData(QStringLiteral("入金完了日"), QString());
            }
            m_sqlMaker.AddData(QStringLiteral("編集者No"), StaffNo);
            DataAccess::Run(m_conn, m_sqlMaker.GetSqlForUpdate());
        },
        DataAccess::kNoSource);
}

void clsCsEstimateManager::UpUrikake(const QString &EstId, const QString &strEquip, const QString &strArticles,
                                     const QString &strPayment, const QString &strDiscount, const QString &strUrikake)
{
    DataAccess::Guarded(
        [&] {
            m_sqlMaker.RemoveAll();
            m_sqlMaker.AddKey(QStringLiteral("見積ID"), EstId);
            m_sqlMaker.AddData(QStringLiteral("品名"), strArticles);
            m_sqlMaker.AddData(QStringLiteral("装具名"), strEquip);
            m_sqlMaker.AddData(QStringLiteral("支払法名"), strPayment);
            m_sqlMaker.AddData(QStringLiteral("値引額"), strDiscount);
            m_sqlMaker.AddData(QStringLiteral("売掛区分"), strUrikake);
            DataAccess::Run(m_conn, m_sqlMaker.GetSqlForUpdate());
        },
        DataAccess::kNoSource);
}

bool clsCsEstimateManager::GetInsData(const QString &strEstId, QString &strIns, const QString &strExcInsList)
{
    bool excluded = false;
    const QString sql =
        QStringLiteral(" SELECT ") + QStringLiteral("    [法別].[法別]       AS 法別 ") + QStringLiteral("FROM ") +
        QStringLiteral("    (顧客見積情報 INNER JOIN 顧客見積請求 ON 顧客見積情報.見積ID = 顧客見積請求.見積ID) "
                       "INNER JOIN 法別 ON 顧客見積請求.法別No = 法別.法別No  ") +
        QStringLiteral(" WHERE [顧客見積情報].[見積ID]='") + EscapeSql(strEstId) + QStringLiteral("'") +
        QStringLiteral(" ORDER BY [法別].[法別No];");
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext()) {
        const QString name = rs.Value(QStringLiteral("法別"));
        const QString piece = name.size() > 2 ? name.left(2) : name;
        strIns = strIns.isEmpty() ? piece : strIns + QLatin1Char(',') + piece;
        // An empty name would be found in every text: it never matches.
        if (!name.isEmpty() && strExcInsList.contains(name))
            excluded = true;
    }
    return excluded;
}

void clsCsEstimateManager::RaiseError(const QString &description) const
{
    DataAccess::RaiseError(description, DataAccess::kNoSource);
}
