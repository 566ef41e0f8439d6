// A print run of the estimate screen, as plain values without widgets: what the screen asks
// for, and the one installed function that prints it.
//
//  1. ChooseCsDocuments: what the print tab's ticks and amounts ask for (the claims chosen per
//     document kind, the estimate standing in for a missing billing party, the receipt of the
//     estimate's total), or the message that refuses the run.
//  2. PrintCsDocuments: the documents of the run, planned and printed by the estimate documents'
//     print step (reports/csdocuments/basCsDocumentPrint), which start-up installs. It tells the
//     screen through a listener when a document starts and ends and what notice comes between
//     them; the screen knows no layout.
#pragma once

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "platform/runtime/AppError.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The estimate as the screen shows it: what the document rows are built from (the chart only
// for the opinion).
struct CsPrintRecords {
    clsCsEstimate Est;
    clsCustomer Cust;
    clsChart Chart;
    QList<clsCsItem> Items;
    QList<clsCsMakeElmt> MkElms;
    QList<clsCsCmpltElmt> CpElms;
    QList<clsCsEstAsk> Asks;
};

// The five document kinds in the order of the print columns and of a run.
enum CsDocKind : int { CsDocEst = 0, CsDocItm, CsDocDtl, CsDocAsk, CsDocPay, CsDocKinds };

// ---------------------------------------------------------------------------------------
// 1. The documents the print tab asks for
// ---------------------------------------------------------------------------------------

// One line of the print tab (the claim of one billing row) as the screen shows it.
struct CsPrintLine {
    bool Billing = false;                 // the line has a billing row (a 保険名)
    std::array<bool, CsDocKinds> Ticks{}; // 見 内 明 請 領
    bool AskEmpty = true;                 // 請求金額 left empty
    double AskPrice = 0;                  // 請求金額 as a number
    bool PayEmpty = true;                 // 領収金額 left empty
    double PayPrice = 0;                  // 領収金額 as a number
};

// The buttons that print documents.
enum class CsPrintButton { Preview = 0, Print = 1, Receipt = 2 }; // プレビュー, 印刷, 領収書印刷

// The print tab when a button is pressed.
struct CsPrintTab {
    CsPrintButton Button = CsPrintButton::Preview;
    std::array<CsPrintLine, 4> Lines;
    double EstTotal = 0;       // 見積総合計 as shown
    double PartialPayment = 0; // 内金額
    bool Saved = false;        // the estimate is stored and has no unsaved change
};

// What the tab asks for, or why nothing prints.
struct CsDocumentChoice {
    // A refusal: ShowMsg's number and word; FocusLine (1 to 4) names the line whose amount box
    // gets the focus, 請求金額 or (FocusPay) 領収金額. 0: no refusal.
    int RefuseMsg = 0;
    QString RefuseWord;
    int FocusLine = 0;
    bool FocusPay = false;
    // The claims (請求No, the line's number) chosen for each document kind.
    std::array<QList<int32_t>, CsDocKinds> Chosen;
    bool AutoPrint = false; // no billing party: the estimate stands in for one
    bool Warn = true;       // the unsaved-data warning is still to be given
    bool Simple = false;    // the receipt prints the estimate's total
    // The receipt's received amount set to 内金額 first, and whether that is told (902).
    std::optional<int32_t> ReceivedAmount;
    bool AnnounceReceived = false;
};

// The documents of the tab's ticks (プレビュー, 印刷) or the receipt of the first billing row
// (領収書印刷). Refuses a ticked 請 or 領 whose amount is 0 (101 "請求金額" / "領収金額"), and a
// run with nothing ticked while there is a billing party (102 "帳票"); with none, every document
// prints for the estimate itself.
CsDocumentChoice ChooseCsDocuments(const CsPrintTab &Tab);

// ---------------------------------------------------------------------------------------
// 2. The print run
// ---------------------------------------------------------------------------------------

// A setting as read for a run: its value, or the error reading it raised. The error is raised
// where the run first uses the setting, so the run stops at the document that needs it after
// the ones before it have printed.
template <class T>
class CsPrintSetting {
public:
    CsPrintSetting(T Value = T()) : m_value(std::move(Value)) {}
    static CsPrintSetting Failed(const AppError &Error)
    {
        CsPrintSetting s;
        s.m_error = Error;
        return s;
    }
    const T &Get() const
    {
        if (m_error)
            throw *m_error;
        return m_value;
    }

private:
    T m_value;
    std::optional<AppError> m_error;
};

// The settings that choose a run's layouts and copies.
struct CsPrintSettings {
    CsPrintSetting<bool> EstimateB5;  // システム設定 21 = 2: 見積書 on B5
    CsPrintSetting<bool> ItemB5;      // 23 = 2: 内訳書 on B5
    CsPrintSetting<bool> DetailB5;    // 25 = 2: 明細書 on B5
    CsPrintSetting<bool> AskB5;       // 27 = 2: 請求書 on B5
    CsPrintSetting<bool> PayB5;       // 29 = 2: 領収書 on B5
    CsPrintSetting<bool> OpinionB5;   // 31 = 2: the opinion on B5
    CsPrintSetting<bool> OpinionAge;  // 32 = 2: the opinion with the age (T145)
    CsPrintSetting<bool> WorkForms;   // 41 = 2: 労災 claims on the 労災 estimate and breakdowns
    CsPrintSetting<bool> WorkClaims;  // 43 = 2: 労災 claims on the 労災 claim form
    CsPrintSetting<bool> AskOneCopy;  // 39 = 2: claims without the 控 copy
    CsPrintSetting<bool> PayOneCopy;  // 15 = 2: receipts without the 控 copy
    CsPrintSetting<bool> WorkOutPut;  // [WorkAsk] WorkOutPut "true" (any case): the other 労災 claim form
    CsPrintSetting<bool> PluralBanks; // [PayBank] Plural "true" (any case): three accounts
    CsPrintSetting<int32_t> ReceiptPrice = int32_t{500000}; // [Receipt] Price: 請書 above this total
};

// The settings as the database and the settings file hold them now; errors are kept for where
// the run uses the setting.
CsPrintSettings ReadCsPrintSettings();

// A run: the documents chosen, or the opinion.
struct CsPrintRequest {
    std::array<QList<int32_t>, CsDocKinds> Chosen; // the claims chosen per document kind
    bool Opinion = false;                          // the opinion and fitting certificate alone
    bool Preview = true;                           // modal previews, else printed at once
    bool RcvMark = true;                           // 受領印 あり
    bool Simple = false;                           // the receipt of the estimate's total
    CsPrintSettings Settings;
};

// What the print step tells the screen while a run goes on.
struct CsPrintProgress {
    enum class Kind {
        Printing, // a document is being made (its preview comes up, or it prints)
        Printed,  // that document is done (its preview was closed, or it was printed)
        Notice,   // a notice to show with OK only (Text), the hourglass off
    };
    Kind What = Kind::Printing;
    QString Text;
};

using CsPrintListener = std::function<void(const CsPrintProgress &Progress)>;
using CsDocumentPrinter =
    std::function<void(const CsPrintRequest &Request, const CsPrintRecords &Records, const CsPrintListener &Listener)>;

// Installs the print step (start-up installs the estimate documents' own); an empty one removes
// it.
void SetCsDocumentPrinter(CsDocumentPrinter Printer);
// Plans and prints the run: each document in turn (a preview is closed before the next comes
// up), the notices between them told to the listener. The error that stops a run passes
// through, after the documents before it have printed. Raises error 0x80040201 when no print
// step is installed.
void PrintCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records, const CsPrintListener &Listener);
