/*
 * Shows the paid estimates of a payment-date range in a sortable grid, and feeds the same range to
 * a printed layout and a CSV file. The date setters must run before ReadList, as the later queries
 * and the layout's conditions use the same two members. Printing queries again into a record set,
 * while the file goes through a row reader that ReadListData opens and WriteListLines uses up.
 */
#include "statistics/frmStMoneyEndList.h"

#include "platform/widgets/FlexGrid.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStMoneyEnd.h"

#include <QHeaderView>

namespace {

using F = frmRecordsetList;
using C = F::Column;

F::Design MoneyEndDesign()
{
    F::Design d;
    d.FormName = QStringLiteral("frmStMoneyEndList");
    d.Caption = QStringLiteral("入金済み一覧");
    d.Title = QStringLiteral("　入　金　済　み　一　覧");
    const Qt::Alignment left = Qt::AlignLeft;
    // 完成日 and 顧客名称 are wide enough for a whole date and a two-part name in the screen font.
    d.Columns = {
        C{u"", 645},
        C{u"見積ID", 600, {}, F::CellKind::Text, "EstId", nullptr, nullptr, false, true},
        C{u"完成日", 1050, left, F::CellKind::Text, "CmpltDate", u"yyyy.mm.dd", u"[顧客見積情報].[完成実績日]"},
        C{u"状況", 705, Qt::AlignHCenter, F::CellKind::Text, "ProcKbn", nullptr, u"[処理区分].[処理区分]"},
        C{u"顧客名称", 1400, left, F::CellKind::Text, "CustNm", nullptr, u"[顧客情報].[名前1]"},
        C{u"見積番号", 1125, left, F::CellKind::Text, "EstNo", nullptr, u"Val([顧客見積情報].[見積番号])"},
        C{u"見積名称", 2250, left, F::CellKind::Text, "EstNm", nullptr, u"[顧客見積情報].[見積名称]"},
        C{u"受注先", 1995, left, F::CellKind::Text, "Order", nullptr, u"[顧客カルテ].[受注先]"},
        C{u"見積金額", 1020, Qt::AlignRight, F::CellKind::Text, "EstPrice", u"#,##0", u"[顧客見積情報].[見積総合計]"},
        C{u"入金日", 1005, left, F::CellKind::Date, "PayDate", u"yyyy/mm/dd", u"[顧客見積情報].[入金完了日]"},
    };
    // The header's Col enum must follow the order of the columns above: the untitled column is
    // index 0, so CcCustNm = 4 is 顧客名称. A column put in before it needs the enum moved as well.
    d.NameColumn = frmStMoneyEndList::CcCustNm;
    d.Print = true;
    d.Export = true;
    d.Highlight = true;
    return d;
}

} // namespace

frmStMoneyEndList::frmStMoneyEndList(QWidget *parent) : frmRecordsetList(MoneyEndDesign(), parent)
{
    // The last column takes the rest of the grid's width.
    flxEstList->horizontalHeader()->setStretchLastSection(true);
}

int32_t frmStMoneyEndList::ReadList(clsReportManager &builder)
{
    int32_t count = 0;
    Recordset rs;
    // The builder gets this callback by address, so it has to live until the call returns; the
    // rows reach the grid through AddRows.
    const clsReportManager::RowWindow window = [this](Recordset &rows) { AddRows(rows); };
    builder.GetStPaymentData(m_dateFrom, m_dateTo, count, rs, QString(), &window);
    return count;
}

void frmStMoneyEndList::QueryAgain(clsReportManager &builder, const QString &order, int32_t &count, Recordset &rs)
{
    builder.GetStPaymentData(m_dateFrom, m_dateTo, count, rs, order);
}

std::unique_ptr<ListLayoutBase> frmStMoneyEndList::NewLayout() { return std::make_unique<repStMoneyEnd>(); }

void frmStMoneyEndList::SetLayoutConditions(ListLayoutBase &layout)
{
    layout.SetDateFrom(m_dateFrom);
    layout.SetDateTo(m_dateTo);
}

qsizetype frmStMoneyEndList::ReadListData(clsReportManager &builder, const QString &order)
{
    // Frees an earlier reader before the new query opens. With emplace alone, OpenPayList would
    // run while the old rows were still held.
    m_rows.reset();
    m_rows.emplace(builder.OpenPayList(m_dateFrom, m_dateTo, order));
    return m_rows->Count();
}

qsizetype frmStMoneyEndList::WriteListLines(const QString &path, qsizetype, ListFileLoss &loss)
{
    // Dereferences m_rows, so ReadListData must have run first for each file; the reset below
    // leaves nothing to write a second time.
    const qsizetype written = WritePayListCsv(path, m_dateFrom, m_dateTo, *m_rows, this, &loss);
    m_rows.reset();
    return written;
}
