/*
 * Reads, writes, copies and deletes the charts of 顧客カルテ. Queries are built as text and their rows
 * pass through Fill, while single-row writes meet in WriteRow, which uses the SQL builder that
 * Prepare creates, so Prepare comes first. SaveData decides between INSERT and UPDATE by looking
 * for the row; AutoSave decides by comparing the typed chart with stored ones and, if needed,
 * asking the user. Both hand the chart number they settle on back through the caller's clsChart.
 */
#include "customers/clsChartManager.h"

#include "core/basCommon.h"
#include "core/basMessage.h"
#include "core/basSaveQuestions.h"
#include "core/clsSQLMaker.h"
#include "core/basDataAccess.h"
#include "customers/basCustomerKeys.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

namespace {

// Within one customer branch this sorts by カルテNo, so AutoSave's first match is the lowest-numbered
// chart.
const QString kChartOrder = QStringLiteral("[顧客ID],[顧客枝番],[カルテNo]");
const QString kDateFormat = QStringLiteral("yyyy/mm/dd");

// A typed 入通院開始日 as the "yyyy/mm/dd" that goes between # signs; anything that is not a
// date is refused, so the text never reaches the statement.
QString HospDateLiteral(const QString &value)
{
    if (!IsDate(value))
        AppError::RaiseApp(QStringLiteral("入通院開始日が日付ではありません。(") + value + QStringLiteral(")"));
    return Format(CDate(value), kDateFormat);
}

// The chart's fields the registration compares, one text.
QString ChartText(const clsChart &c)
{
    // The separator keeps neighbouring fields apart: "ab" followed by "" and "a" followed by "b"
    // give different texts. The fields are the same nine that GetChangedItems compares, so a field
    // added to one belongs in the other.
    return QStringList{c.ChartCd, c.DiseaseNm, c.LR, c.HospDate, c.OrderNo, c.OrderNm, c.DoctorNo, c.DoctorNm, c.Memo}
        .join(QChar(0x1f));
}

} // namespace

clsChartManager::clsChartManager() = default;
clsChartManager::~clsChartManager() = default;

void clsChartManager::Prepare(Connection *Conn)
{
    // The connection is kept as a plain pointer and not owned, so it has to outlive the manager's
    // use of it.
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("顧客カルテ"));
}

// Reads every column by name from the current row, so the query has to select all of them and the
// caller has to check Eof first.
clsChart clsChartManager::Fill(const Recordset &rs) const
{
    clsChart c;
    c.CustId = rs.Value(QStringLiteral("顧客ID"));
    c.CustSubId = rs.Value(QStringLiteral("顧客枝番"));
    c.ChartNo = rs.Value(QStringLiteral("カルテNo"));
    c.ChartCd = rs.Value(QStringLiteral("カルテ番号"));
    c.DiseaseNm = rs.Value(QStringLiteral("病名原因"));
    c.LR = rs.Value(QStringLiteral("左右区分"));
    c.HospDate = rs.Value(QStringLiteral("入通院開始日"));
    c.OrderNo = rs.Value(QStringLiteral("受注先No"));
    c.OrderNm = rs.Value(QStringLiteral("受注先"));
    c.DoctorNo = rs.Value(QStringLiteral("主治医No"));
    c.DoctorNm = rs.Value(QStringLiteral("主治医"));
    c.AddDate = rs.Value(QStringLiteral("登録日"));
    c.UpdDate = rs.Value(QStringLiteral("更新日"));
    c.UpdUserNo = rs.Value(QStringLiteral("編集者No"));
    c.Memo = rs.Value(QStringLiteral("備考"));
    return c;
}

void clsChartManager::GetList(QList<clsChart> &charts, const QString &WhereString, const QString &OrderString)
{
    // Emptied before the query runs, so a failing statement leaves no rows of an earlier call in
    // the caller's list.
    charts = QList<clsChart>();
    const QString sql = QStringLiteral("SELECT * FROM [顧客カルテ]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        charts.append(Fill(rs));
}

bool clsChartManager::GetData(const QString &CustId, int16_t CustSubId, int16_t ChartNo, clsChart &Chart)
{
    Chart = clsChart();
    // The ID is compared as quoted text, so the leading zeros of an ID such as 00000007 count;
    // branch and chart number are bare numbers.
    const QString sql = QStringLiteral("SELECT * FROM [顧客カルテ] WHERE [顧客ID] = '") + EscapeSql(CustId) +
                        QStringLiteral("' AND [顧客枝番] = ") + QString::number(CustSubId) +
                        QStringLiteral(" AND [カルテNo] = ") + QString::number(ChartNo) + QStringLiteral(";");
    Recordset rs = DataAccess::Open(m_conn, sql);
    if (rs.Eof())
        return false;
    Chart = Fill(rs);
    return true;
}

void clsChartManager::DeleteData(const QString &CustId, int16_t CustSubId, int16_t ChartNo)
{
    // Without an ID the statement would remove the charts of every customer: refuse it.
    if (DataAccess::IsBlank(CustId))
        AppError::RaiseApp(QStringLiteral("削除するカルテの顧客IDが指定されていません。"));
    QString sql = QStringLiteral("DELETE FROM [顧客カルテ]") + QStringLiteral(" WHERE [顧客ID] = '") +
                  EscapeSql(CustId) + QStringLiteral("' ");
    // Zero widens the deletion: branch 2 with chart 3 removes one chart, branch 2 with chart 0
    // removes all charts of that branch, and branch 0 removes all charts of the customer, whatever
    // ChartNo holds, because the chart condition is added only inside the branch condition.
    if (CustSubId != 0) {
        sql += QStringLiteral("and [顧客枝番] = ") + QString::number(CustSubId);
        if (ChartNo != 0)
            sql += QStringLiteral(" ") + QStringLiteral("and [カルテNo] = ") + QString::number(ChartNo);
    }
    DataAccess::Run(m_conn, sql);
}

// A chart number is never handed out while an estimate still names it: the estimate would show
// the new chart as its own.
int32_t clsChartManager::GetNewChartNo(const QString &ID, int32_t SubId)
{
    // The highest number is taken over charts and estimates together: with charts 1 and 2 stored
    // and an estimate still naming 3, the new chart gets 4. Nothing is reserved here; the number
    // is taken only once the row is written.
    return CustomerKeys::NextChartNo(CustomerKeys::HighestChartNo(m_conn, ID, SubId));
}

bool clsChartManager::CheckExistData(const QString &ID, int32_t SubId, int32_t ChartNo)
{
    const QString sql = QStringLiteral("SELECT COUNT([顧客ID]) AS RECCNT FROM [顧客カルテ] WHERE [顧客ID] = '") +
                        EscapeSql(ID) + QStringLiteral("' AND [顧客枝番] = ") + QString::number(SubId) +
                        QStringLiteral(" AND [カルテNo] = ") + QString::number(ChartNo);
    Recordset rs = DataAccess::Open(m_conn, sql);
    // A COUNT query returns one row even when nothing matches, so the count decides, not the
    // presence of a row.
    return !rs.Eof() && Val(rs.Value(QStringLiteral("RECCNT"))) > 0;
}

Recordset clsChartManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    const QString sql = QStringLiteral("SELECT [顧客ID], [顧客枝番], [カルテNo], [カルテ番号], [病名原因], [受注先] "
                                       "FROM [顧客カルテ]") +
                        DataAccess::WhereClause(WhereString) + DataAccess::OrderBy(OrderString);
    return DataAccess::Open(m_conn, sql);
}

void clsChartManager::RaiseError(const QString &description) const { DataAccess::RaiseError(description); }

void clsChartManager::WriteRow(const clsChart &c, bool update)
{
    // The builder keeps its lists between statements; without this, values and keys of the
    // previous chart would enter this one.
    m_sql->RemoveAll();
    // The three identifying columns become the WHERE clause of an UPDATE but ordinary values of an
    // INSERT. An UPDATE therefore never renumbers a chart or moves it to another customer.
    if (update) {
        m_sql->AddKey(QStringLiteral("顧客ID"), c.CustId);
        m_sql->AddKey(QStringLiteral("顧客枝番"), c.CustSubId);
        m_sql->AddKey(QStringLiteral("カルテNo"), c.ChartNo);
    } else {
        m_sql->AddData(QStringLiteral("顧客ID"), c.CustId);
        m_sql->AddData(QStringLiteral("顧客枝番"), c.CustSubId);
        m_sql->AddData(QStringLiteral("カルテNo"), c.ChartNo);
    }
    // AddDate and UpdDate are not passed on, which leaves 登録日 and 更新日 to the builder's own stamps.
    // Every other field is written each time, so an empty one overwrites the stored value with
    // NULL.
    m_sql->AddData(QStringLiteral("カルテ番号"), c.ChartCd);
    m_sql->AddData(QStringLiteral("病名原因"), c.DiseaseNm);
    m_sql->AddData(QStringLiteral("左右区分"), c.LR);
    m_sql->AddData(QStringLiteral("入通院開始日"), c.HospDate);
    m_sql->AddData(QStringLiteral("受注先No"), c.OrderNo);
    m_sql->AddData(QStringLiteral("受注先"), c.OrderNm);
    m_sql->AddData(QStringLiteral("主治医No"), c.DoctorNo);
    m_sql->AddData(QStringLiteral("主治医"), c.DoctorNm);
    m_sql->AddData(QStringLiteral("備考"), c.Memo);
    m_sql->AddData(QStringLiteral("編集者No"), c.UpdUserNo);
    DataAccess::Run(m_conn, update ? m_sql->GetSqlForUpdate() : m_sql->GetSqlForInsert());
}

void clsChartManager::SaveData(clsChart &Chart)
{
    DataAccess::Guarded([&] {
        // An empty number means a new chart. The number drawn is stored in the caller's record, so
        // a second save of that record finds the row and updates it.
        if (Chart.ChartNo.isEmpty())
            Chart.ChartNo = QString::number(GetNewChartNo(Chart.CustId, CLng(Chart.CustSubId)));
        // A number given by the caller does not prove that the row exists; if it is not stored
        // yet, the chart is inserted under that number.
        const bool exists = CheckExistData(Chart.CustId, CLng(Chart.CustSubId), CLng(Chart.ChartNo));
        WriteRow(Chart, exists);
    });
}

void clsChartManager::CopyData(const QString &OldCustId, const QString &OldCustSubId, const QString &NewCustId,
                               const QString &NewCustSubId, const QString &UpdUserNo)
{
    // The database copies all charts of the old branch in one statement, without reading them
    // here. Only the customer ID, branch, both dates and editor are replaced. A branch without
    // charts copies nothing.
    DataAccess::Guarded([&] {
        // The copies keep their カルテNo; the table's columns stand in exactly this order.
        const QString sql = QStringLiteral("INSERT INTO [顧客カルテ] SELECT ") + QStringLiteral("'") +
                            EscapeSql(NewCustId) + QStringLiteral("' AS 顧客ID, ") +
                            DataAccess::LongText(NewCustSubId) + QStringLiteral(" AS 顧客枝番, ") +
                            QStringLiteral("カルテNo, カルテ番号, 病名原因, 左右区分, 入通院開始日, 受注先No, 受注先, "
                                           "主治医No, 主治医, NOW() AS 登録日, NOW() AS 更新日, ") +
                            DataAccess::LongText(UpdUserNo) + QStringLiteral(" AS 編集者No, 備考 ") +
                            QStringLiteral("FROM [顧客カルテ] WHERE 顧客ID = '") + EscapeSql(OldCustId) +
                            QStringLiteral("' AND 顧客枝番 = ") + DataAccess::LongText(OldCustSubId);
        DataAccess::Run(m_conn, sql);
    });
}

QString clsChartManager::GetChangedItems(const clsChart &Typed, const clsChart &Stored) const
{
    struct Item {
        const QString clsChart::*Field;
        const char16_t *Label;
    };
    // Label order here is the order in which the question lists the changes: a changed 病名原因 and 備考
    // give "[病名原因] [備考]". An empty result tells AutoSave that there is nothing to write.
    static const Item items[] = {
        {&clsChart::ChartCd, u"[カルテ番号]"}, {&clsChart::DiseaseNm, u"[病名原因]"},
        {&clsChart::LR, u"[左右区分]"},        {&clsChart::HospDate, u"[入通院開始日]"},
        {&clsChart::OrderNo, u"[受注先No]"},   {&clsChart::OrderNm, u"[受注先名]"},
        {&clsChart::DoctorNo, u"[主治医No]"},  {&clsChart::DoctorNm, u"[主治医名]"},
        {&clsChart::Memo, u"[備考]"},
    };
    QString out;
    for (const Item &it : items) {
        QString a = Typed.*it.Field;
        QString b = Stored.*it.Field;
        if (it.Field == &clsChart::HospDate) {
            // 2024/1/5 and 2024/01/05 are the same day.
            a = Format(a, kDateFormat);
            // Both sides are formatted, since either may carry the shorter form; only the local
            // copies change, not the charts.
            b = Format(b, kDateFormat);
        }
        if (a != b)
            out += QStringLiteral(" ") + QString::fromUtf16(it.Label);
    }
    return Trim(out);
}

// A nonzero EditMode starts from the chart's own number and compares it with the stored row; zero
// searches the branch for a chart that already fits. Either way the method may return without
// writing. Otherwise it reaches WriteRow with update set only when the user chose to overwrite the
// stored chart.
void clsChartManager::AutoSave(clsChart &Chart, int32_t EditMode)
{
    DataAccess::Guarded([&] {
        bool update = false;
        if (EditMode != 0) {
            // A chart without a number has no stored row to compare with.
            clsChart stored;
            const bool found = !DataAccess::IsBlank(Chart.ChartNo) &&
                               GetData(Chart.CustId, CInt(Chart.CustSubId), CInt(Chart.ChartNo), stored);
            // When the number has no stored row, this block is skipped and update stays false, so
            // the chart is inserted under the number it carries, or under a new one if that is
            // empty.
            if (found) {
                const QString changed = GetChangedItems(Chart, stored);
                if (changed.isEmpty())
                    return;
                // Asked before the save's transaction: the answer holds for the stored chart and
                // the typed one it was given on.
                const QString text = changed + QStringLiteral("が変更されています。") + QStringLiteral("\r\n") +
                                     QStringLiteral("顧客カルテ情報を別管理しますか?");
                // The second argument joins the stored and the typed fields, so a change on either
                // side gives a different text from the one an earlier answer belonged to.
                const int answer = SaveQuestion(QStringLiteral("カルテ:") + Chart.CustId + QStringLiteral("-") +
                                                    Chart.CustSubId + QStringLiteral("-") + Chart.ChartNo,
                                                ChartText(stored) + QChar(0x1f) + ChartText(Chart),
                                                QStringLiteral("カルテNo ") + Chart.ChartNo + QStringLiteral("（") +
                                                    stored.DiseaseNm + QStringLiteral("）"),
                                                [text] { return ShowMsg(904, text); });
                // Yes keeps the stored chart and saves the typed one separately: the emptied
                // number makes the code below draw a new one and insert. Any other answer
                // overwrites the stored row.
                if (answer == vbYes)
                    Chart.ChartNo = QString();
                else
                    update = true;
            }
        } else {
            // A number left in the record is dropped, so the chart ends with either the number of
            // a matching stored chart or a new one.
            Chart.ChartNo = QString();
            QString where = QStringLiteral("[顧客ID] = '") + EscapeSql(Chart.CustId) +
                            QStringLiteral("' AND [顧客枝番] = ") + DataAccess::LongText(Chart.CustSubId);
            auto text = [&](const QString &column, const QString &value) {
                // An empty field adds no condition, so a stored chart that has a value there can
                // still match.
                if (!value.isEmpty())
                    where += QStringLiteral(" AND [") + column + QStringLiteral("] = '") + EscapeSql(value) +
                             QStringLiteral("'");
            };
            auto number = [&](const QString &column, const QString &value) {
                // Val gives 0 for an empty text, so a missing number adds no condition, just as
                // "0" does; "12" adds the bare number 12.
                const double n = Val(value);
                if (n != 0)
                    where += QStringLiteral(" AND [") + column + QStringLiteral("] = ") + CStr(n);
            };
            text(QStringLiteral("カルテ番号"), Chart.ChartCd);
            text(QStringLiteral("病名原因"), Chart.DiseaseNm);
            text(QStringLiteral("左右区分"), Chart.LR);
            if (!Chart.HospDate.isEmpty())
                where +=
                    QStringLiteral(" AND [入通院開始日] = #") + HospDateLiteral(Chart.HospDate) + QStringLiteral("#");
            number(QStringLiteral("受注先No"), Chart.OrderNo);
            text(QStringLiteral("受注先"), Chart.OrderNm);
            number(QStringLiteral("主治医No"), Chart.DoctorNo);
            text(QStringLiteral("主治医"), Chart.DoctorNm);
            // 備考 is not among the conditions, so charts that differ only there count as the same.
            QList<clsChart> same;
            GetList(same, where, kChartOrder);
            if (!same.isEmpty()) {
                // The caller receives the existing chart's number and nothing is written, which
                // keeps a repeated registration from adding a duplicate.
                Chart.ChartNo = same.first().ChartNo;
                return;
            }
        }
        // Reached with an empty number after a Yes, after a search without a match, or when an
        // edited chart had none. In these cases update is false, so the new number goes into an
        // INSERT.
        if (Chart.ChartNo.isEmpty())
            Chart.ChartNo = QString::number(GetNewChartNo(Chart.CustId, CLng(Chart.CustSubId)));
        WriteRow(Chart, update);
    });
}
