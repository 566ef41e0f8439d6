// One customer estimate as the editor holds it, without widgets: the header, the customer and
// chart as typed, the billing rows, the items with their element and parts lines, the claims and
// the print choices. The save (clsCsEstimateSaver), the document print and the template
// registration read it.
//
// The estimate's keys live here and nowhere else: EstId is the 見積ID the content is stored
// under ("" while it is not stored; a clear unnumbers the content), OpenedEstId the estimate
// the editor was opened on (the opener's key, what キャンセル shows again). A save stores the
// content under EstId and afterwards both name the stored estimate.
#pragma once

#include "core/clsReadStamp.h"
#include "customers/clsChart.h"
#include "estimates/basCsPrintRequest.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsClaim.h"
#include "masters/clsDoctor.h"
#include "masters/clsIns.h"
#include "masters/clsOrder.h"

#include <QList>
#include <QString>

// A claim of the print tab that no billing row is any more, as its claim row showed it last
// (Claim, its 請求No the stored claim's, "0" for a claim typed since the estimate was read), and
// the claim number of the billing row it was shown for last.
struct CsSetAsideClaim {
    clsCsEstAsk Claim;
    int RowNo = 0;
};

struct clsCsEstimateDraft {
    QString EstId;
    QString OpenedEstId;

    // The header with the stage and the completion dates the screen derives; its EstId only
    // repeats EstId above, which is the key the save goes by. 見積番号 "" for an estimate not
    // numbered yet.
    clsCsEstimate Header;
    // The stage shown is 未回収: the header is stored with 処理区分 99.
    bool Uncollected = false;

    // The customer with the keys shown (顧客ID and 顧客枝番 "" for a customer not stored yet).
    clsCustomer Customer;
    // The chart with the ordering institution and the doctor typed; the chart's customer keys
    // are those the save registers.
    clsChart Chart;
    clsOrder Order;
    clsDoctor Doctor;

    // The billing rows, top to bottom: the 法別 and the billing party of each, and its claim
    // (amounts and dates; the party's keys are those typed until the save registers them).
    QList<clsIns> Inss;
    QList<clsClaim> Parties;
    QList<clsCsEstAsk> Claims;
    // The claims the screen set aside (their billing row emptied, or become another claim)
    // holding a 領収金額 or a 入金日, and a stored claim's holding a 請求金額 or a 請求書発行日: the
    // save names what was typed on them, next to what a stored claim it drops held, before they
    // go.
    QList<CsSetAsideClaim> SetAside;

    // The items in use numbered 1 to n, and their lines item by item.
    QList<clsCsItem> Items;
    QList<clsCsMakeElmt> MkElms;
    QList<clsCsCmpltElmt> CpElms;

    // The print tab as read: each print line's billing row, ticks and amounts, the estimate total
    // and 内金額 as shown, and whether the estimate was stored without a change since (the
    // button pressed is the print command's); and 受領印 (あり true).
    CsPrintTab Print;
    bool RcvMark = true;

    // The stored rows of EstId as the editor read them (header, items, lines, claims): a save
    // over EstId stores nothing when they changed since. Empty for an estimate not stored.
    clsReadStamp Read;

    // The customer and the chart as the editor read them from the database to show them, each
    // with the fingerprint of its row taken before it was read (empty keys and fingerprints for
    // none): what another workstation stored over them since is not the clerk's change.
    clsCustomer CustomerAsRead;
    clsReadStamp CustomerRead;
    clsChart ChartAsRead;
    clsReadStamp ChartRead;

    // True when the estimate has at least one element or parts line.
    bool HasLines() const { return !MkElms.isEmpty() || !CpElms.isEmpty(); }
};
