// 請求書 on A4 (layouts resources/reports/repCsEstAskA4NoM.layout, repCsEstAskA4OnM.layout and
// repCsEstAskA4NoM2.layout): one claim per chosen billing party on the document frame, fed by
// clsReportManager::GetCsEstimateData with kind 4, copy by copy (every chosen claim as 請求書,
// then every one again as its 請求書(控) copy), each claim and each copy on pages of its own.
// The header carries the company's transfer account (bank, account type of system setting 42
// and number, holder) and the 法別 list of the patient box, which the settings-file key
// [Ins] InsDisp "off" (any case) leaves empty; the footer the four payers with their amounts
// and the totals as "12,345円".
//
// repCsEstAskA4OnM is the same claim with the receiving party's date-stamp box (受理日付印) and
// the inspection box (検査(確認)済み, the era of the working date before blank year, month and
// day); it prints no estimate number, and three line rows fewer a page when setting 13 is above 3.
//
// repCsEstAskA4NoM2 is the claim with up to three transfer accounts in place of the company's
// one: 振込先1 to 振込先3, each a bank line and an account line ([PayBank] Bank1/ChkAcnt1 to
// Bank3/ChkAcnt3 of the settings file, read afresh for every page and printed as they stand;
// a caption stands over an empty line when its account is not set), and no account type.
//
// The estimate editor's claim print: system setting 27 = 2 the B5 claim; else [PayBank] Plural
// "true" (lower-cased) repCsEstAskA4NoM2; else 受領印 " あ り" (optRcvMark(0)) repCsEstAskA4OnM,
// otherwise repCsEstAskA4NoM. Copies: 1 when system setting 39 is 2, else 2.
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(4, copies, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstAskA4OnM report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstAskA4NoM : public CsDocumentFrame {
public:
    repCsEstAskA4NoM();

    // The tables of the A4 claims: the fields (with "請" before the estimate number when
    // estNo), the totals as 円 texts, the line amounts empty for 0, the 法別 list, the estimate
    // layouts' line fits and person in charge, the title by copy and the transfer block.
    static Options ClaimOptions(const QString &layoutName, bool estNo);

protected:
    explicit repCsEstAskA4NoM(Options options);

    // Ins5 to Ins7, the 法別 list: Ins1 to Ins3 unless [Ins] InsDisp is "off", read once a
    // record (at Ins5); then they are never set and print nothing.
    void FillField(const FieldRule &rule, const Recordset &rs) override;

private:
    bool m_insList = true;
};

class repCsEstAskA4OnM : public repCsEstAskA4NoM {
public:
    repCsEstAskA4OnM();

protected:
    // GroupFooter1: lblBikoDate, the era of the working date before "　　年　　月　　日".
    void SectionBeforePrint(ReportSection &section) override;
};

class repCsEstAskA4NoM2 : public repCsEstAskA4NoM {
public:
    repCsEstAskA4NoM2();

protected:
    // GroupHeader1: after the title and the company block, the three accounts of [PayBank]. A
    // settings file gone missing ends the run there (message 901, nothing printed).
    void SectionBeforePrint(ReportSection &section) override;
};
