/*
 * Counts the paid rows that match the conditions on the form, then writes them to a CSV file and
 * to the clipboard. The click handler does the counting through RunListSearch; Export follows with
 * the same conditions and reads the rows a second time while it writes them. The clipboard is
 * filled and the offer to open the file made only once writing has succeeded.
 */
#include "billing/frmCsPaidSearch.h"

#include "billing/basListSearch.h"
#include "billing/basPaymentFiles.h"
#include "core/basCommon.h"
#include "core/basError.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"
#include "ui/basFormUtil.h"
#include "ui/basListFile.h"

#include <QApplication>
#include <QClipboard>

frmCsPaidSearch::frmCsPaidSearch(QWidget *parent)
    : frmPaymentSearch({QStringLiteral("frmCsPaidSearch"), QStringLiteral("入金ファイル出力"),
                        QStringLiteral("入金日："), QStringLiteral("[処理区分番号] = 1"), 1},
                       parent)
{}

void frmCsPaidSearch::cmdSearch_Click()
{
    const Conditions c = ReadConditions();
    // Shared by reference between the two callbacks: the counting one sets it, and the second
    // hands it to Export with the conditions it was counted for.
    int32_t count = 0;
    RunListSearch(
        [&](clsReportManager &builder, Recordset &) {
            // Counted only: the export reads its rows as it writes them.
            count = builder.CountPaidFileRows(c.OrderCd, c.OrderNm, c.DateFrom, c.DateTo, c.InsWork, c.InsLife,
                                              c.InsAccident, c.InsDisability);
            return count;
        },
        [&](Recordset &) { Export(c, count); }, [this] { return ConditionsInEffect(); });
}

void frmCsPaidSearch::Export(const Conditions &c, qsizetype count)
{
    QString path;
    if (!ShowCsvSaveDialog(path, this))
        return;
    QString clip;
    ListFileLoss loss;
    // Stays -1 when reading or writing throws, so the test after the block returns and leaves the
    // clipboard as it was.
    qsizetype written = -1;
    {
        // The inner braces end the wait cursor before the question about opening the file is
        // shown.
        WaitCursorScope wait;
        try {
            clsReportManager builder;
            builder.Prepare(gDbManager->Connection());
            written = WritePaidExportFile(
                path, count,
                [&](const std::function<void(Recordset &)> &write) {
                    int32_t rows = 0;
                    builder.ReadPaidFileRows(c.OrderCd, c.OrderNm, c.DateFrom, c.DateTo, c.InsWork, c.InsLife,
                                             c.InsAccident, c.InsDisability, rows, write);
                },
                clip, this, &loss);
        } catch (...) {
            ShowError();
        }
    }
    if (written < 0)
        return;
    QApplication::clipboard()->setText(clip);
    QString text = QString::number(written) + QStringLiteral("件データを出力しました。");
    if (loss.Replaced > 0)
        text += QStringLiteral("\n\n") + loss.Note() + QStringLiteral("\n\n");
    if (ShowMsg(904, text + QStringLiteral("出力したファイルを開きますか？")) == vbYes)
        ShellOpenFile(path);
}
