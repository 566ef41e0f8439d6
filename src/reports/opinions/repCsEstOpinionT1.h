// The type-1 opinion forms (意見書), which print the patient's birth date: the opinion "証   明   書"
// above, the fitting certificate "装具装着証明書" below, on A4 or B5 (layouts
// resources/reports/repCsEstOpinion*.layout). The T141 forms lack the line of the date since
// which the patient is treated and give its room to the disease box; they fill the same fields
// and follow the page set-up of the T1 form of their paper.
//
// The estimate editor prints the T141 form of the paper of system setting 31 (2: B5) when
// system setting 32 is not 2, through its print routine (reports/csdocuments/basCsDocumentPrint.h): the row
// of clsReportManager::GetCsEstOpinionData, the layout given the row (SetRecordset), then Show()
// or PrintReport(false).
#pragma once

#include "reports/opinions/repCsEstOpinionFrame.h"

class repCsEstOpinionA4T1 : public repCsEstOpinionFrame {
public:
    repCsEstOpinionA4T1();

protected:
    explicit repCsEstOpinionA4T1(const QString &layoutName);
};

class repCsEstOpinionA4T141 : public repCsEstOpinionA4T1 {
public:
    repCsEstOpinionA4T141();
};

class repCsEstOpinionB5T1 : public repCsEstOpinionFrame {
public:
    repCsEstOpinionB5T1();

protected:
    explicit repCsEstOpinionB5T1(const QString &layoutName);
};

class repCsEstOpinionB5T141 : public repCsEstOpinionB5T1 {
public:
    repCsEstOpinionB5T141();
};
