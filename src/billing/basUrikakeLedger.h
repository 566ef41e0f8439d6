// The receivables ledger (売掛台帳) apart from its screens: storing the five receivables fields
// of edited rows, and the ledger file (UrikakeListCsv): the search's date range and conditions,
// then one line of 31 items per estimate with its receivables data and up to four payments. The
// file is written from the stored values (the ledger list's conditions and sort order queried
// again), never from a grid.
#pragma once

#include "core/clsReadStamp.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "reports/clsReportManager.h"

#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>

class QWidget;
struct ListFileLoss;

// The search a ledger was made from: the date kind (0 payment, 1 delivery, 2 claim, 3
// reception), the range ("yyyy/mm/dd" or empty), the ledger class (0 all, 1 Ⅰ, 2 Ⅱ) and the
// balance filter (0 all, 1 with a balance, 2 without).
struct UrikakeSearch {
    int16_t SearchDataMode = 0;
    QString DateFrom;
    QString DateTo;
    int16_t LedgerMode = 0;
    int16_t BalanceMode = 0;
};

// Counts and opens the estimates of the search through the report data builder (prepared on a
// connection): kinds 1-3 by their date in the order of OrderString (then the ledger's own keys),
// kind 0 in 見積ID order; they are read one at a time as the file is written. Errors pass
// unchanged.
clsReportManager::UrikakeRows OpenUrikakeListData(clsReportManager &builder, const UrikakeSearch &search,
                                                  const QString &OrderString);

// Writes the file at path (CP932, CR LF; texts quoted with a double quote doubled, the four
// amounts bare): the date line for kinds 0-2, the condition line, then the line of every
// estimate the balance filter keeps, the rows the ledger lists (by its 売掛額: the counted
// claims' 請求金額 less their receipts and the 値引額). Answers the count of estimate lines. The file replaces an earlier
// one only once it is whole; a failure raises AppError and leaves the earlier file. A parent
// shows the progress of a long file over it. What the file lost to CP932 goes to loss.
qsizetype WriteUrikakeListCsv(const QString &path, const UrikakeSearch &search, clsReportManager::UrikakeRows &rows,
                              QWidget *parent = nullptr, ListFileLoss *loss = nullptr);

// The receivables fields of one edited ledger row, as the list shows them.
struct UrikakeEdit {
    QString EstId;
    QString EquipMent; // 装具名, the device's name
    QString Articles;  // 品名
    QString Payment;   // 支払法名: "振込", "現金" or ""
    QString Discount;  // 値引額 as shown ("1,234"; "" counts 0)
    QString Urikake;   // 売掛区分: "Ⅰ", "Ⅱ" or ""
    QString EstNo;     // 見積番号, named when the estimate is gone or changed
    QString CustNm;    // 患者名 as the list shows it, named with the 見積番号
};

// Stores the rows through the estimate store in one transaction on the shared connection
// (UpUrikake, 更新日 with them), over nothing but what the ledger read. A 値引額 that makes or
// raises an excess of the claims' received amounts over the total less the 値引額 is asked about
// first (ConfirmReceivedExcess, before the transaction); No answers false with nothing stored.
// Inside the transaction every row's estimate and claims are compared with read
// (ReadListedEstimates): a row whose estimate changed since (a 値引額 or a payment stored
// elsewhere) is left out, its 見積ID in leftOut, and the others are stored; message 901 then
// names each row left out by its 見積番号 and says that the others were stored, and the answer is
// false. Where every row changed, nothing is stored. On a failure shows it (message 901), rolls
// back and answers false: nothing is stored. An estimate deleted since the search is such a
// failure. Stored, read holds the stored rows as this save left them (a row left out is refused
// until the ledger reads it again).
bool SaveUrikake(const QList<UrikakeEdit> &rows, clsReadStamp &read, QSet<QString> *leftOut = nullptr);
// The refusal of rows changed since the ledger read them; othersStored: the save stored its other
// rows.
QString UrikakeChangedText(const QList<UrikakeEdit> &changed, bool othersStored);
// The refusal of rows the ledger never read (a stamp that took nothing): nothing is stored.
QString UrikakeUnreadText(const QList<UrikakeEdit> &rows);
