// The therapeutic-orthosis opinion forms (治療用装具用, "意見および装具装着証明書"): one running
// text in which the doctor finds the orthosis necessary on the casting date, states it fitted on
// the delivery date and certifies this under the delivery date, with the patient's postal code
// and address, name, birth date and age above it and the workshop's company name at the foot
// (layouts resources/reports/repCsEstOpinion{A4,B5}T145.layout). They follow the page set-up
// of the type-1 form of their paper. The address prints the row's CustZipAddr, an age of 0
// leaves the age box empty, the disease name is always left-aligned and both papers share one
// font-fit table.
//
// The company record (企業情報 row 1) is read when the layout is created: a database error
// there leaves the constructor and reaches the caller's error path (ShowError); a missing row
// or an empty name leaves the foot blank.
//
// The estimate editor prints these forms when system setting 32 is 2 (reports/csdocuments/basCsDocumentPrint.h).
#pragma once

#include "masters/clsOffice.h"
#include "reports/opinions/repCsEstOpinionFrame.h"

class repCsEstOpinionT145 : public repCsEstOpinionFrame {
protected:
    explicit repCsEstOpinionT145(const QString &layoutName);

    // CustAddr from the column CustZipAddr, Age only when above 0, the rest by name.
    void CopyRow(const Recordset &rs) override;
    // The frame's font fits, then the company name into lblOffice.
    void SectionBeforePrint(ReportSection &section) override;

private:
    clsOffice m_office;
};

class repCsEstOpinionA4T145 : public repCsEstOpinionT145 {
public:
    repCsEstOpinionA4T145();
};

class repCsEstOpinionB5T145 : public repCsEstOpinionT145 {
public:
    repCsEstOpinionB5T145();
};
