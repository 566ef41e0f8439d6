// The type-2 opinion forms (意見書), which print the patient's age where type 1 prints the birth
// date, and have no line of the date since which the patient is treated: the opinion
// "証   明   書" above, the fitting certificate "装具装着証明書" below, and a blank band at the
// foot of the frame (layouts resources/reports/repCsEstOpinion{A4,B5}T2.layout). Each follows
// the page set-up of its own section, not that of the type-1 forms. The age box prints with
// the format "#", so an age of 0 leaves it blank; the disease box keeps its centring at every
// size and never goes below 10 pt.
//
// The estimate editor prints these forms, or the therapeutic ones (repCsEstOpinionT145.h),
// when system setting 32 is 2: it builds the row with clsReportManager::GetCsEstOpinionData,
// creates the layout of the paper of system setting 31 (2: B5), gives it the row
// (SetRecordset) and calls Show() or PrintReport(false).
#pragma once

#include "reports/opinions/repCsEstOpinionFrame.h"

class repCsEstOpinionA4T2 : public repCsEstOpinionFrame {
public:
    repCsEstOpinionA4T2();
};

class repCsEstOpinionB5T2 : public repCsEstOpinionFrame {
public:
    repCsEstOpinionB5T2();
};
