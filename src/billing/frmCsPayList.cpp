/*
 * Lets the user mark many estimates as paid or uncollected in a grid and stores the marks
 * together. Rows come in through SetRows or ReadList, which also give m_store the stamp of what
 * was read. Edits change just the grid: BeforeEdit decides which cells may be edited, and
 * AfterEdit keeps the date, 更新 and 未払 in step. SavePayments collects the rows ticked in 更新, has
 * m_store check and store them, and ShowStored brings the grid up to date. The printout and the
 * list file query again with the kept search values instead of reading the grid.
 */
#include "billing/frmCsPayList.h"

#include "billing/basListedEstimates.h"
#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/basMessage.h"
#include "masters/clsProcKbn.h"
#include "masters/clsProcKbnManager.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "reports/lists/ListLayoutBase.h"
#include "reports/lists/repStNoPayment2.h"
#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"
#include "ui/clsRowProgress.h"
#include "ui/frmCalendar.h"
#include "ui/basEntryRefusal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using F = frmRecordsetList;

namespace {

// Compared with the stage read from the database in FillRow and with the stage cell in AfterEdit,
// so both must hold exactly this text.
const QString kUncollected = QStringLiteral("未回収");

F::Design PayListDesign()
{
    F::Design d;
    d.FormName = QStringLiteral("frmCsPayList");
    d.Caption = QStringLiteral("一括入金処理");
    d.Title = QStringLiteral("一　括　入　金　処　理");
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    // The order must match the enum Col, because cells are addressed by those numbers: the blank
    // column is 0, 見積ID is 1 and 入金日 is 11. A column added or moved here needs the same change
    // there. Val() in the sort key of 見積番号 compares numbers, so 9 comes before 10, where text
    // would put 10 first.
    d.Columns = {
        {u"", 645},
        {u"見積ID", 600, {}, F::CellKind::Text, "EstId", nullptr, nullptr, false, true},
        {u"更新", 495, centre, F::CellKind::Check},
        // The whole date stays in the cell (shown "mm/dd"), so the column sorts across years as
        // the printout does.
        {u"完成日", 930, left, F::CellKind::Text, "CmpltDate", u"mm/dd", u"[顧客見積情報].[完成実績日]"},
        {u"状況", 705, centre, F::CellKind::Text, "ProcKbn", nullptr, u"[処理区分].[処理区分]"},
        {u"顧客名称", 1170, left, F::CellKind::Text, "CustNm", nullptr, u"[顧客情報].[名前1]"},
        {u"見積番号", 1125, left, F::CellKind::Text, "EstNo", nullptr, u"Val([顧客見積情報].[見積番号])"},
        {u"見積名称", 2040, left, F::CellKind::Text, "EstNm", nullptr, u"[顧客見積情報].[見積名称]"},
        {u"受注先", 1605, left, F::CellKind::Text, "Order", nullptr, u"[顧客カルテ].[受注先]"},
        {u"見積金額", 1020, right, F::CellKind::Text, "EstPrice", u"#,##0", u"[顧客見積情報].[見積総合計]"},
        {u"未払", 495, centre, F::CellKind::Check},
        {u"入金日", 1005, left, F::CellKind::Date, "PayDate", nullptr, u"[顧客見積情報].[入金完了日]", true},
    };
    d.NameColumn = frmCsPayList::ColCustNm;
    d.Print = true;
    d.Export = true;
    d.Edits = true;
    d.Highlight = true;
    d.CloseSubject = QStringLiteral("入金情報");
    return d;
}

} // namespace

frmCsPayList::frmCsPayList(QWidget *parent) : frmRecordsetList(PayListDesign(), parent)
{
    auto *caption = new QLabel(QStringLiteral("一括入金日"), this);
    // Read when 更新 is clicked on a row without a date (BeforeEdit). Changing it later does not
    // touch the rows that have already taken a copy.
    imBulkPayDate = new ImDate(this);
    imBulkPayDate->setObjectName(QStringLiteral("imBulkPayDate"));
    imBulkPayDate->setFixedWidth(WidgetKit::TwipsToPx(1300));
    caption->setBuddy(imBulkPayDate);
    auto *note = new QLabel(QStringLiteral("※入金日はYYYY/MM/DD形式で入力"), this);
    ExtraRow()->addWidget(caption);
    ExtraRow()->addWidget(imBulkPayDate);
    ExtraRow()->addSpacing(WidgetKit::TwipsToPx(200));
    ExtraRow()->addWidget(note);
    ExtraRow()->addStretch();

    // The calendar button floats over the pay-date cell being edited.
    cmdDate = new QPushButton(QStringLiteral("▼"), this);
    cmdDate->setObjectName(QStringLiteral("cmdDate"));
    // A click on the button must not take the focus from the cell editor; cmdDate_Click ends the
    // edit itself.
    cmdDate->setFocusPolicy(Qt::NoFocus);
    cmdDate->setFixedWidth(WidgetKit::TwipsToPx(255));
    cmdDate->hide();
    connect(cmdDate, &QPushButton::clicked, this, [this] { cmdDate_Click(); });

    connect(flxEstList, &FlexGrid::KeyDown, this, [this](int *keyCode, int shift) {
        // Alt+Down opens the calendar of a pay-date cell.
        if (*keyCode == 40 && (shift & 4) && flxEstList->Col() == ColPayDate) {
            *keyCode = 0;
            // click() needs the button enabled, not visible, so the key also works while the
            // button is hidden.
            cmdDate->click();
        }
    });
    connect(flxEstList, &FlexGrid::EditEnded, cmdDate, &QWidget::hide);
    connect(flxEstList, &FlexGrid::LeaveGrid, this, [this] {
        if (QApplication::focusWidget() != cmdDate)
            cmdDate->hide();
    });
}

frmCsPayList::~frmCsPayList() = default;

void frmCsPayList::FillRow(int row, const Recordset &rs)
{
    // The base fills the cells first: the code below reads the pay date and the 見積ID back from the
    // grid.
    frmRecordsetList::FillRow(row, rs);
    flxEstList->SetChecked(row, ColUnpaid, rs.Value(QStringLiteral("ProcKbn")) == kUncollected);
    // The 入金完了日 is offered as the row's pay date only when a claim holds that 入金日: one left
    // from a payment that was corrected since would pay the estimate again.
    const QString paidOn = NormalizeDateStr(flxEstList->TextMatrix(row, ColPayDate));
    if (paidOn.isEmpty())
        return;
    // Looks through PayDate1 to PayDate4 of the record for the same day, comparing the first ten
    // characters of each. The first match records the date in m_paidOn, by which AfterEdit later
    // knows that the row holds a stored payment.
    for (int k = 1; k <= 4; ++k)
        if (NormalizeDateStr(rs.Value(QStringLiteral("PayDate") + QString::number(k)).left(10)) == paidOn) {
            m_paidOn.insert(flxEstList->TextMatrix(row, ColEstId), paidOn);
            return;
        }
    // No claim has this date: the row starts without a pay date and gets no entry in m_paidOn.
    flxEstList->SetTextMatrix(row, ColPayDate, QString());
}

QString frmCsPayList::ClearedPaidText(const QString &estNo)
{
    return QStringLiteral("見積番号：【") + estNo +
           QStringLiteral("】の入金日を消しても入金は取り消されません。\n入金を取り消すときは「未払」にチェックを付けて"
                          "反映してください。");
}

// Fills the grid from a record set already read. SetRecordset is deleted in this class, so a
// caller has to bring the read stamp that m_store needs along with the rows.
void frmCsPayList::SetRows(const Recordset &rs, clsReadStamp read)
{
    frmRecordsetList::SetRecordset(rs);
    m_store.Remember(std::move(read));
}

int32_t frmCsPayList::ReadList(clsReportManager &builder)
{
    int32_t count = 0;
    // For each window the first callback queries the rows and their prints, and the second adds
    // those rows to the grid. The stamp that results goes to m_store, as in SetRows.
    clsReadStamp read = ReadListedWindows(
        gDbManager->Connection(),
        // The estimates' and claims' prints are made from the rows the search reads.
        [&](const RowWindow &window, WindowPrints *prints) {
            Recordset rs;
            builder.GetStNoPaymentData(m_orderCd, m_orderNm, m_dateFrom, m_dateTo, m_procKbn, m_insWork, m_insLife,
                                       m_insAccident, m_insDisability, count, rs, QString(), &window, prints);
        },
        [this](Recordset &rows) { AddRows(rows); });
    m_store.Remember(std::move(read));
    return count;
}

// ---------------------------------------------------------------------------------------------
// Cell edits
// ---------------------------------------------------------------------------------------------

void frmCsPayList::BeforeEdit(int row, int col, bool *cancel)
{
    // Gate for all cell edits: 更新, 未払 and 入金日 have rules of their own, and the default branch
    // refuses the other columns.
    FlexGrid *g = flxEstList;
    IME().SetIMEOpen(false);
    cmdDate->hide();
    switch (col) {
    case ColUpdate: {
        const QString rowDate = NormalizeDateStr(g->TextMatrix(row, ColPayDate));
        const QString bulkDate = imBulkPayDate->IsNull() ? QString() : NormalizeDateStr(imBulkPayDate->Value());
        // With a date neither in the row nor in the bulk field there is nothing to pay with, so
        // the click is refused.
        if (rowDate.isEmpty() && bulkDate.isEmpty()) {
            *cancel = true;
            return;
        }
        // A date already in the row wins over the bulk date. With 2026/03/05 in the bulk field, an
        // empty cell becomes 2026/03/05, while a row showing 2026/02/10 keeps it.
        if (rowDate.isEmpty()) {
            g->SetTextMatrix(row, ColPayDate, imBulkPayDate->Date().toString(QStringLiteral("yyyy/MM/dd")));
            // A copied date pays the row as a typed one does: it is no longer 未回収.
            g->SetChecked(row, ColUnpaid, false);
            SetDataChanged(true);
        }
        return;
    }
    case ColUnpaid:
        // 未回収 is only set here, never removed; a row with a pay date cannot be 未回収.
        *cancel = g->Checked(row, ColUnpaid) || !g->TextMatrix(row, ColPayDate).isEmpty();
        return;
    case ColPayDate:
        g->SetEditMaxLength(11); // "2026年12月10日"
        ShowDateButton(row);
        // AfterEdit needs the old text twice: TakeDateCell gets it for an entry it refuses, and a
        // cleared cell is told from one that was empty before.
        m_beforeEdit = g->TextMatrix(row, col);
        return;
    default: *cancel = true;
    }
}

void frmCsPayList::AfterEdit(int row, int col)
{
    FlexGrid *g = flxEstList;
    cmdDate->hide();
    if (col == ColUpdate) {
        // A tick changed is an edit to keep, also on a row that came with its own date.
        SetDataChanged(true);
    } else if (col == ColUnpaid) {
        if (!g->Checked(row, ColUnpaid))
            return;
        const QString subject = QStringLiteral("顧客名称：【") + g->TextMatrix(row, ColCustNm) +
                                QStringLiteral("】,　見積番号：【") + g->TextMatrix(row, ColEstNo) +
                                QStringLiteral("】の作業状況を未回収に変更してよろしいでしょうか。");
        // Yes also ticks 更新, without which SavePayments would pass the row over. Its date is
        // empty, since BeforeEdit refuses 未払 on a row with a date, so it is stored as uncollected.
        // No takes the tick back.
        if (ShowMsg(904, subject) == vbYes) {
            g->SetChecked(row, ColUpdate, true);
            SetDataChanged(true);
        } else {
            g->SetChecked(row, ColUnpaid, false);
        }
    } else if (col == ColPayDate) {
        // An impossible date is refused whole: the cell keeps its date, its ticks and the focus.
        if (!TakeDateCell(g, row, col, m_beforeEdit))
            return;
        const QString date = g->TextMatrix(row, ColPayDate);
        if (date.isEmpty()) {
            // A cleared date unticks 更新, so SavePayments skips the row. If its stage is 未回収, the
            // 未払 tick that typing the date had removed comes back.
            g->SetChecked(row, ColUpdate, false);
            if (g->TextMatrix(row, ColProcKbn) == kUncollected)
                g->SetChecked(row, ColUnpaid, true);
            // A payment stored goes only through 未払: clearing its date stores nothing.
            else if (!m_beforeEdit.isEmpty() && !m_paidOn.value(g->TextMatrix(row, ColEstId)).isEmpty())
                ShowMsg(902, ClearedPaidText(g->TextMatrix(row, ColEstNo)));
        } else {
            // A date typed or picked selects the row for saving and rules out 未払, the opposite of
            // the branch above.
            g->SetChecked(row, ColUpdate, true);
            g->SetChecked(row, ColUnpaid, false);
        }
        SetDataChanged(true);
    }
}

void frmCsPayList::ShowDateButton(int row)
{
    FlexGrid *g = flxEstList;
    // Grid rows and columns count the fixed ones, the model's do not: with one fixed row and one
    // fixed column, grid cell (3, 11) is model index (2, 10).
    const QRect cell = g->visualRect(g->model()->index(row - g->FixedRows(), ColPayDate - g->FixedCols()));
    // Qt gives an empty rectangle for an invalid or hidden index; the button then stays hidden.
    if (!cell.isValid())
        return;
    // The button is a child of the form, not of the grid, so the cell position is converted first.
    // A cell at x 600, 67 wide, with a button 17 wide puts the button at 600 + 67 - 17 = 650,
    // flush with the right edge.
    const QPoint topLeft = g->viewport()->mapTo(this, cell.topLeft());
    cmdDate->setGeometry(topLeft.x() + cell.width() - cmdDate->width(), topLeft.y() + 1, cmdDate->width(),
                         std::max(cell.height() - 1, 1));
    cmdDate->raise();
    cmdDate->show();
}

void frmCsPayList::cmdDate_Click()
{
    // Runs as a Qt slot, and exceptions must not pass through Qt's signal delivery, so they are
    // reported here.
    try {
        FlexGrid *g = flxEstList;
        const int row = g->Row(), col = g->Col();
        // The calendar fills pay-date cells only.
        if (row < 1 || col != ColPayDate)
            return;
        // The edit is ended before the cell is read below. Row and column were taken beforehand,
        // so the later steps stay on the same cell.
        g->FinishEdit(true);
        g->setFocus();
        frmCalendar calendar(this);
        const QString current = NormalizeDateStr(g->TextMatrix(row, col));
        if (!current.isEmpty())
            calendar.SetDate(QDate::fromString(current.left(10), QStringLiteral("yyyy/M/d")));
        calendar.Load();
        // Under the cell, right-aligned with it.
        const QRect cell = g->visualRect(g->model()->index(row - g->FixedRows(), col - g->FixedCols()));
        const QPoint under = g->viewport()->mapToGlobal(cell.bottomRight());
        // The size must be settled before the move, as the left edge is worked out from the
        // calendar's width.
        calendar.adjustSize();
        calendar.move(under.x() - calendar.width(), under.y() + 1);
        ShowModal(&calendar);
        if (calendar.Selected()) {
            // The editor opens again with the picked date in it: confirming it applies the date
            // as typed, Esc leaves the cell as it was.
            const QString picked = calendar.GetDate().toString(QStringLiteral("yyyy/MM/dd"));
            if (!g->EditCell(row, col))
                return;
            if (auto *editor = qobject_cast<QLineEdit *>(g->Editor()))
                editor->setText(picked);
        }
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------------
// 反映
// ---------------------------------------------------------------------------------------------

bool frmCsPayList::SavePayments()
{
    FlexGrid *g = flxEstList;
    Connection *conn = gDbManager->Connection();
    // Tells the handler below whether there is a transaction to roll back: reading the rows and
    // checking them can throw before one has begun.
    bool inTrans = false;
    if (!ReadEntriesWhole(this))
        return false;
    try {
        QList<clsPayListStore::Row> rows;
        // Row 0 is the header. The ticked rows are copied into a list first, so checking and
        // storing work on the same values.
        for (int row = 1; row < g->Rows(); ++row) {
            if (!g->Checked(row, ColUpdate))
                continue;
            // A 入金日 that reads as no date stops the save, naming its cell: never stored as none.
            // Taken, the cell holds the date as it is stored.
            if (!TakeDateCell(g, row, ColPayDate, g->TextMatrix(row, ColPayDate)))
                return false;
            const QString date = g->TextMatrix(row, ColPayDate);
            rows.append({g->TextMatrix(row, ColEstId), g->TextMatrix(row, ColEstNo), g->TextMatrix(row, ColCustNm),
                         date, g->Checked(row, ColUnpaid)});
        }
        // Every row is checked before anything is stored: a refused row stops the save, and each
        // payment on claims that already hold more than the total is a decision of its own.
        const clsPayListStore::Review review = m_store.Check(rows);
        if (!review.Refusals.isEmpty()) {
            ShowMsg(901, review.RefusalText());
            return false;
        }
        for (const clsPayListStore::Excess &excess : review.Excesses)
            if (ShowMsg(905, clsPayListStore::ExcessText(excess)) != vbYes)
                return false;

        // Begun only after the last question has been answered, so no transaction stays open while
        // a message box waits for the user.
        conn->BeginTrans();
        inTrans = true;
        clsRowProgress progress(this, QStringLiteral("prgSave"), QStringLiteral("入金情報を保存しています..."),
                                rows.size());
        // Rows whose estimate changed elsewhere come back in the result instead of as an error,
        // and the commit below keeps the others.
        const clsPayListStore::LeftOut left =
            m_store.Store(rows, QString::number(gEditorNo), [&progress](qsizetype done) { progress.SetDone(done); });
        progress.Close();
        conn->CommitTrans();
        // Cleared right after the commit, so an error while the grid is brought up to date does
        // not try to roll back a finished transaction.
        inTrans = false;
        m_store.Committed();
        // Runs before the message about rows left out, so the grid already shows which rows were
        // stored when the user reads it.
        ShowStored(left.Ids);
        // The rows left out keep their ticks and what was typed on them; the others are stored.
        if (!left.Rows.isEmpty()) {
            ShowMsg(901, left.Text());
            return false;
        }
        return true;
    } catch (...) {
        if (inTrans)
            DataAccess::RollbackQuietly(conn);
        m_store.RolledBack();
        ShowError();
        return false;
    }
}

void frmCsPayList::cmdExec_Click()
{
    if (!SomethingToStore(ColUpdate))
        return;
    WaitCursorScope wait;
    try {
        // False also covers a save in which some rows were stored and others left out; the plain
        // "saved" message is then not shown.
        if (!SavePayments())
            return;
        ShowMsg(902, QStringLiteral("保存しました。"));
    } catch (...) {
        ShowError();
    }
}

void frmCsPayList::ShowStored(const QSet<QString> &leftOut)
{
    FlexGrid *g = flxEstList;
    // The stage texts come from the stage master, codes 1 and 99, so the cells show the names kept
    // there.
    clsProcKbn paid, uncollected;
    Shared<clsProcKbnManager>().GetData(1, paid);
    Shared<clsProcKbnManager>().GetData(99, uncollected);
    g->SetRedraw(false);
    for (int row = 1; row < g->Rows(); ++row) {
        // The 更新 ticks still mark what was sent to the store, so each is removed only as its row
        // is handled. Rows left out are skipped whole and can be saved again.
        if (!g->Checked(row, ColUpdate) || leftOut.contains(g->TextMatrix(row, ColEstId)))
            continue;
        // An uncollected row records an empty date, which AfterEdit treats as no stored payment. A
        // paid one records its date, so clearing it later brings up ClearedPaidText.
        m_paidOn.insert(g->TextMatrix(row, ColEstId), g->TextMatrix(row, ColPayDate));
        g->SetChecked(row, ColUpdate, false);
        g->SetTextMatrix(row, ColProcKbn,
                         g->TextMatrix(row, ColPayDate).isEmpty() ? uncollected.ProcKbnNm1 : paid.ProcKbnNm1);
    }
    g->SetRedraw(true);
    // Rows left out still hold unsaved entries, so the form counts as changed until they are dealt
    // with.
    SetDataChanged(!leftOut.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The printed unpaid list
// ---------------------------------------------------------------------------------------------

void frmCsPayList::QueryAgain(clsReportManager &builder, const QString &order, int32_t &count, Recordset &rs)
{
    // Same search values as ReadList, but with the caller's order and without windows or prints:
    // the rows arrive in one record set, and what m_store remembers for saving is not touched.
    builder.GetStNoPaymentData(m_orderCd, m_orderNm, m_dateFrom, m_dateTo, m_procKbn, m_insWork, m_insLife,
                               m_insAccident, m_insDisability, count, rs, order);
}

std::unique_ptr<ListLayoutBase> frmCsPayList::NewLayout() { return std::make_unique<repStNoPayment2>(); }

// ---------------------------------------------------------------------------------------------
// The unpaid list file (NoPayListCsv)
// ---------------------------------------------------------------------------------------------

qsizetype frmCsPayList::ReadListData(clsReportManager &builder, const QString &order)
{
    // Starts from empty records, so nothing of an earlier export is mixed in. The result stays in
    // m_records for WriteListFile, which has to be called after this.
    m_records = PaymentListRecords();
    builder.GetNoPayList(m_records.Ests, m_records.Custs, m_records.Charts, m_orderCd, m_orderNm, m_dateFrom, m_dateTo,
                         m_procKbn, m_insWork, m_insLife, m_insAccident, m_insDisability, order);
    return m_records.Count();
}

bool frmCsPayList::WriteListFile(const QString &path, ListFileLoss &loss)
{
    const bool written = WriteNoPayListCsv(path, m_orderNm, m_dateFrom, m_dateTo, m_procKbn, m_records, this, &loss);
    // Frees the rows once the file is done; another WriteListFile needs ReadListData first.
    m_records = PaymentListRecords();
    return written;
}

void frmCsPayList::SetLayoutConditions(ListLayoutBase &layout)
{
    layout.SetOrder(m_orderNm);
    layout.SetDateFrom(m_dateFrom);
    layout.SetDateTo(m_dateTo);
    // The layout gets the stage's name for display, while the queries use m_procKbn; the two are
    // set separately and must describe the same stage.
    layout.SetProcKbn(m_procKbnNm);
}
