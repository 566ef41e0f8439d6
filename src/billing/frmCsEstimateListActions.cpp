// The actions of the estimate list in management mode: the estimate editor for editing and
// deleting, the printed list and the file EstListCsv.
#include "billing/frmCsEstimateList.h"

#include "billing/basListSearch.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/frmCsEstimate.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repCsEstList.h"
#include "ui/basFormUtil.h"
#include "ui/basListFile.h"

#include <QCoreApplication>

// The mode and the 見積ID must be set before Loaded() is asked. An editor that did not load is never
// shown, and Updated then stays false, so the caller leaves its list alone. The answer is copied
// out while the editor still exists; it is destroyed on return.
frmCsEstimateList::EditorAnswer frmCsEstimateList::RunEstimateEditor(int32_t mode, const QString &estId)
{
    EditorAnswer answer;
    frmCsEstimate editor(this);
    editor.SetEditMode(mode);
    editor.SetEstId(estId);
    if (editor.Loaded()) {
        // A wait cursor the caller may have set would otherwise stay over the editor while the
        // clerk works in it.
        SetWaitCursor(false);
        ShowModal(&editor);
        answer.Updated = editor.Updated();
    }
    answer.EstId = editor.EstId();
    return answer;
}

// The grid only decides whether there is anything to print. The rows are read again with the
// conditions, the ticked customers and the header sorts, so the report can differ from the screen
// when the data has changed since.
void frmCsEstimateList::cmdPrint_Click(int index)
{
    try {
        // Row 0 is the header, so one row means an empty list.
        if (flxEstList->Rows() <= 1) {
            const QString note = PaidStageNote();
            ShowNoData(note.isEmpty() ? QStringList() : QStringList{note}, QStringLiteral("印刷対象データ"));
            return;
        }
        const bool atOnce = index == 1 || index == 2;
        if (atOnce && ShowMsg(203) != vbYes)
            return;
        WaitCursorScope wait;
        QList<clsCsEstimate> ests;
        QList<clsCustomer> custs;
        QList<clsChart> charts;
        Recordset rs;
        clsReportManager builder;
        builder.GetCsEstimateListData(ests, custs, charts, rs, m_exclusion, LastSortedCol() == EcOrder, int16_t(index),
                                      EstOrderText(), MakeWhereCust());
        repCsEstList report;
        // Ended by hand, ahead of the scope's end, so that the preview does not open under the
        // wait cursor.
        wait.End();
        report.SetRecordset(rs);
        if (atOnce)
            report.PrintReport(false);
        else
            report.Show();
    } catch (...) {
        ShowError();
    }
    QCoreApplication::processEvents();
}

void frmCsEstimateList::cmdCsv_Click()
{
    try {
        WaitCursorScope wait;
        // The order is fixed here; header sorts on the grid have no effect on the file.
        clsCsEstimateManager::ListWithMst rows =
            Shared<clsCsEstimateManager>().OpenListWithMst(MakeWhereCust(), QStringLiteral("[顧客見積情報].[見積ID]"));
        wait.End();
        ExportListFile(this, rows.Count(),
                       [&](const QString &path, ListFileLoss &loss) { return WriteEstListCsv(path, rows, &loss); });
    } catch (...) {
        ShowError();
    }
}

bool frmCsEstimateList::WriteEstListCsv(const QString &path, clsCsEstimateManager::ListWithMst &rows,
                                        ListFileLoss *loss)
{
    try {
        // The extra record is the header line: 3 estimates make 4 records.
        ListFileWriter file(path, rows.Count() + 1, this);
        file.WriteRecord({QStringLiteral("見積番号"), QStringLiteral("見積名称"), QStringLiteral("顧客番号"),
                          QStringLiteral("名前1"), QStringLiteral("名前2"), QStringLiteral("フリガナ1"),
                          QStringLiteral("フリガナ2"), QStringLiteral("郵便番号"), QStringLiteral("都道府県"),
                          QStringLiteral("市区郡"), QStringLiteral("住所1"), QStringLiteral("住所2"),
                          QStringLiteral("電話"), QStringLiteral("性別"), QStringLiteral("生年月日"),
                          QStringLiteral("金額")});
        // One set of records serves every row.
        clsCsEstimate e;
        clsCustomer c;
        clsChart k;
        while (rows.Next()) {
            rows.Read(e, c, k);
            // These 16 values must keep the order of the 16 header names above; a column added to
            // one belongs in the other.
            file.WriteEstimateRecord(e.EstNo,
                                     {e.EstNo, e.EstNm, c.CustNo, c.CustNm1, c.CustNm2, c.CustKn1, c.CustKn2, c.Zip,
                                      c.Pref, c.City, c.Addr1, c.Addr2, c.Tel, c.Sex, c.Birth, e.EstSum});
        }
        file.Finish();
        // Set only after Finish succeeded; on a failure the caller's loss keeps its earlier
        // content.
        if (loss)
            *loss = file.Loss();
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}
