#include "billing/frmCsPaidSearch.h"

#include "billing/basListSearch.h"
#include "billing/basPaymentFiles.h"
#include "core/basCommon.h"
#include "core/basMessage.h"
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
    RunListSearch(
        [&](clsReportManager &builder, Recordset &rs) {
            int32_t count = 0;
            // The search feeds the export alone, which writes no payer slot.
            builder.GetStPaymentDataSearch(c.OrderCd, c.OrderNm, c.DateFrom, c.DateTo, c.ProcKbn, c.InsWork, c.InsLife,
                                           c.InsAccident, c.InsDisability, count, rs, QString(), false);
            return count;
        },
        [this](Recordset &rs) { Export(rs); }, [this] { return ConditionsInEffect(); });
}

void frmCsPaidSearch::Export(Recordset &rs)
{
    QString path;
    if (!ShowCsvSaveDialog(path, this))
        return;
    QString clip;
    ListFileLoss loss;
    bool written = false;
    {
        WaitCursorScope wait;
        written = WritePaidExportFile(path, rs, clip, this, &loss);
    }
    if (!written)
        return;
    QApplication::clipboard()->setText(clip);
    QString text = QString::number(rs.RecordCount()) + QStringLiteral("件データを出力しました。");
    if (loss.Replaced > 0)
        text += QStringLiteral("\n\n") + loss.Note() + QStringLiteral("\n\n");
    if (ShowMsg(904, text + QStringLiteral("出力したファイルを開きますか？")) == vbYes)
        ShellOpenFile(path);
}
