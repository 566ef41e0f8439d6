// The files of the payment lists:
//  - NoPayListCsv, the unpaid list of the bulk payment list, and PayListCsv, the paid list of the
//    statistics: condition lines, then one line of 32 fields per estimate (the estimate, its
//    customer and order data, and its claims in four payer slots of six fields);
//  - PaidExportFile, the paid estimates of the paid export, five fields a line, with the same
//    values TAB-joined for the clipboard (PaidExportClipText).
// All of them go through the list-file machinery (ui/basListFile.h): CP932, CR LF, double quotes
// doubled, a text a spreadsheet would take for a formula after a "'", written under a temporary
// name and put in place only when complete.
#pragma once

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "reports/clsReportManager.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Recordset;
class QWidget;
struct ListFileLoss;

// The estimates of a list file, as the report data builder hands them over (GetNoPayList,
// GetPayList): three lists of equal length, one entry per estimate in list order.
struct PaymentListRecords {
    QList<clsCsEstimate> Ests;
    QList<clsCustomer> Custs;
    QList<clsChart> Charts;
    qsizetype Count() const { return Ests.size(); }
};

// The three condition lines of NoPayListCsv: "受 注 先：" with the name searched, "完成年月日："
// with the era range ("ggge年mm月dd日" followed by "から" / "まで", each only when given) and
// "作業状況：" with the name of the stage numbered ProcKbn.
QList<QStringList> NoPayListConditions(const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                                       const QString &ProcKbn);
// The condition line of PayListCsv: "入金年月日：" with the Gregorian range.
QStringList PayListCondition(const QString &DateFrom, const QString &DateTo);

// Writes the condition lines and the estimate lines of the records to path. A failure is
// reported (message 901) and answered false; the file is then not written and an earlier file
// of that name stays. From a thousand estimates on, a progress window shows over parent. What
// the file lost to CP932 goes to loss.
bool WritePaymentListCsv(const QString &path, const QList<QStringList> &conditions, const PaymentListRecords &recs,
                         QWidget *parent = nullptr, ListFileLoss *loss = nullptr);
bool WriteNoPayListCsv(const QString &path, const QString &OrderNm, const QString &DateFrom, const QString &DateTo,
                       const QString &ProcKbn, const PaymentListRecords &recs, QWidget *parent = nullptr,
                       ListFileLoss *loss = nullptr);
bool WritePayListCsv(const QString &path, const QString &DateFrom, const QString &DateTo,
                     const PaymentListRecords &recs, QWidget *parent = nullptr, ListFileLoss *loss = nullptr);
// PayListCsv of the estimates as they are read (OpenPayList), each line written as its row is
// read, a few hundred estimates' claims at a time beside them: the whole list is never held.
// Answers the estimate lines written, -1 after a failure (reported as above).
qsizetype WritePayListCsv(const QString &path, const QString &DateFrom, const QString &DateTo,
                          clsReportManager::ListRows &rows, QWidget *parent = nullptr, ListFileLoss *loss = nullptr);

// The paid export of the record set of GetStPaymentDataSearch, from its first row to the last:
// per estimate 入金完了日, "売上", the chart's 受注先, the customer's name followed by
// " 納品日「" 納品実績日 "」", and 見積総合計 as a bare number. The file quotes the texts; the
// clipboard text (filled only when the whole file was written) joins the same values by TAB,
// every line ending CR LF (TabRecord: a TAB or line break inside a value becomes a blank). A
// failure is reported (message 901) and answered false. What the file lost to CP932 goes to
// loss.
bool WritePaidExportFile(const QString &path, Recordset &rs, QString &clipText, QWidget *parent = nullptr,
                         ListFileLoss *loss = nullptr);
// The same of rows handed over a window at a time (ReadPaidFileRows): rows(write) calls write
// with every record set of the export's rows in turn, each written as it comes. count: the rows
// expected (for the progress). Answers the lines written, -1 after a failure (reported).
using PaidExportRows = std::function<void(const std::function<void(Recordset &rows)> &write)>;
qsizetype WritePaidExportFile(const QString &path, qsizetype count, const PaidExportRows &rows, QString &clipText,
                              QWidget *parent = nullptr, ListFileLoss *loss = nullptr);
