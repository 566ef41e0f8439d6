// The workers' accident (労災) breakdown sheets of a prosthesis, printed as pairs, the cost
// breakdown (費用内訳書) first and the estimate breakdown (見積内訳書) second:
//   exoskeletal (殻構造義肢):   repCsEstWorkKara1 様式第８号(2), repCsEstWorkKara2 様式第５号の３;
//   endoskeletal (骨格構造義肢): repCsEstWorkFrame1 様式第８号(3), repCsEstWorkFrame2 様式第５号の２.
// One class prints the four layouts (resources/reports/<name>.layout), which differ in their
// fixed texts only. On the document frame, fed by clsReportManager::GetCsEstWorkData: the
// header (the estimate's name, the first item's 形式 and 採型区分, the patient's name with 様分)
// and the footer (the tax line and the total) on every page; the price lines between, a rule
// above each row whose 価格内訳 text opens a section ("　　び義足懸垂用部品", the second line of
// section チ, opens none), the materials column in 8, 7 or 6 pt by the length of its text.
// The rows carry no claim number: the whole sheet is one claim, its last page filled with
// blank rows. The builder puts the tax and the total on the last row only: on the pages before
// the last the tax line and the total stay empty. No company block, no title by copy.
//
// The estimate editor prints the pair when system setting 41 is 2, the breakdown tick (内) is
// set on a billing row of 法別No "14" and the first item's 種目 chooses one, cost sheet first,
// each with rows of its own from GetCsEstWorkData (kind 2, one copy) and PrtType 1, through its
// print routine (reports/csdocuments/basCsDocumentPrint.h).
#pragma once

#include "reports/CsDocumentFrame.h"

#include <cstdint>

class repCsEstWorkProsthesis : public CsDocumentFrame {
public:
    // The sheet type (PrtType): 1 names the print job "内訳書", 2 "明細書", any other value leaves
    // the name; nothing printed depends on it.
    using CsDocumentFrame::SetPrtType;

    // The tables of the four sheets: the 27 fields (GrpKey first, no Copy), the record row's
    // texts (様分 after the name, 円 totals that stay empty without a value, line amounts empty
    // for 0), the line fields of a blank row, the fit of the materials and the section rule.
    static Options SheetOptions(const QString &layoutName);

protected:
    explicit repCsEstWorkProsthesis(const QString &layoutName);
    // The sheets that print these rows with options of their own (the orthosis sheets).
    explicit repCsEstWorkProsthesis(Options options);

    // CustNm: the patient's name followed by 様分.
    void FillField(const FieldRule &rule, const Recordset &rs) override;
};

// 費用内訳書, 様式第８号(2), 殻構造義肢.
class repCsEstWorkKara1 : public repCsEstWorkProsthesis {
public:
    repCsEstWorkKara1();
};
// 見積内訳書, 様式第５号の３, 殻構造義肢.
class repCsEstWorkKara2 : public repCsEstWorkProsthesis {
public:
    repCsEstWorkKara2();
};
// 費用内訳書, 様式第８号(3), 骨格構造義肢.
class repCsEstWorkFrame1 : public repCsEstWorkProsthesis {
public:
    repCsEstWorkFrame1();
};
// 見積内訳書, 様式第５号の２, 骨格構造義肢.
class repCsEstWorkFrame2 : public repCsEstWorkProsthesis {
public:
    repCsEstWorkFrame2();
};
