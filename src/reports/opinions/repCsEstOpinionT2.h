// The type-2 opinion forms (意見書), which print the patient's age where type 1 prints the birth
// date, and have no line of the date since which the patient is treated: the opinion
// "証   明   書" above, the fitting certificate "装具装着証明書" below, and a blank band at the
// foot of the frame (layouts resources/reports/repCsEstOpinion{A4,B5}T2.layout). Each follows
// the page set-up of its own section, not that of the type-1 forms. The age box prints with
// the format "#", so an age of 0 leaves it blank; the disease box keeps its centring at every
// size and never goes below 10 pt.
//
// The estimate editor prints the therapeutic forms (repCsEstOpinionT145.h) for document type 2,
// not these; they print like every opinion form: the row of
// clsReportManager::GetCsEstOpinionData, SetRecordset, then Show() or PrintReport(false).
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
