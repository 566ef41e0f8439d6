// The rows of the customer estimate documents: 見積書, 内訳書, 明細書, 請求書 and 領収書 (the workers'
// accident estimate and claim forms print from the same rows), and the writer of their rows that
// the workers' accident breakdown of other items shares.
#pragma once

#include "reports/rows/RowBuilder.h"

#include <array>
#include <optional>
#include <utility>

class clsIns;

namespace EstimateDocumentRows {

// Columns 1 to 46 of the estimate documents' rows (AskNo to AskPrice4), shared with the workers'
// accident sheets; the documents append Kazu, Charge1Nm and the four era columns. Text columns
// are as wide as what fills them.
RowColumns Columns();

// The rows of one customer estimate document: Kind 1 見積書, 2 内訳書, 3 明細書, 4 請求書, 5 領収書.
// For each copy (1 to Copies) and within it each claim whose 請求No is listed in AskNo, a block
// of rows: the element lines of all items, the element subtotal and discount rows when a basic
// discount is set (else a blank separator before the parts), the heading "完成用部品" and the
// part lines when there are any, the parts subtotal and discount rows when the parts discount is
// set. Every row carries the estimate, the customer, its claim and the four payers. Simple makes
// a receipt's amount the estimate's total. Reads the records only; looks up 法別 names, 採型採寸
// names, the print options and, for claims, the settings-file key Ins/InsDisp. Failures leave as
// error 0x80040201, source "GetCsEstA4Data", with the rows built so far in rs.
void Build(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs);

// The 法別 row of every claim (a missing row gives an empty number and name).
QList<clsIns> ClaimInsurers(const QList<clsCsEstAsk> &asks);
// The claim's 請求No is one of the chosen numbers.
bool IsChosen(const QList<int32_t> &AskNo, const clsCsEstAsk &ask);

// Writes the rows of one estimate document: what every row shares (the kind and its date mode,
// the patient texts, the payer slots) and the line columns, each column found once.
class Writer {
public:
    // A writer of the set rows has (Columns() and the columns after them) for the kind.
    Writer(const RowSet &rows, const EstimateRecords &records, int32_t kind, bool simple);

    // A claim into the payer slots: the next of the three insurer slots while one is free (a
    // fourth insurer finds none), the self-paying slot's sum by the 法別 name "自己負担"; counted
    // as paid when its received amount is above 0.
    void AddPayer(const clsCsEstAsk &ask, const QString &insNm);
    // Empties the self-paying slot's name.
    void ClearSelfPayingName() { m_payerNames[3].clear(); }
    // The amounts worked out from the lines (the other items' breakdown): Total the lines' sum,
    // Tax and EstSum, which PrtPrice repeats; such a set has no era columns.
    void SetWorkedAmounts(const QString &total, const QString &tax, const QString &estSum);

    // Begins a row of the block of one claim and copy, with every header column filled and the
    // line columns empty (0 for the amounts, Kazu untouched). insNm is the claim's 法別 name.
    void AddRow(const clsCsEstAsk &ask, const QString &insNm, int32_t copy) const;
    // The line columns of an element line (the item's columns on a 基本価格 line, else the
    // material) and of a part line, with their amounts, on the current row.
    void ElementLine(const clsCsMakeElmt &e) const;
    void PartLine(const clsCsCmpltElmt &p) const;

    const RowSet &Rows() const { return m_rows; }
    const RowBuilder::LineColumns &Line() const { return m_line; }

private:
    struct LineAmounts {
        QString Total, Tax, EstSum;
    };
    const RowSet &m_rows;
    const EstimateRecords &m_records;
    const RowBuilder::LineColumns m_line;
    int32_t m_kind = 0;
    int32_t m_dateMode = 1;
    bool m_simple = false;
    // The ten patient texts with their columns, in the columns' order.
    std::array<std::pair<int, QString>, 10> m_patient;
    // Payer slots: 1 to 3 the insurers in claim order, 4 the self-paying party.
    std::array<QString, 4> m_payerNames;
    std::array<double, 4> m_payerAmounts{};
    int m_insurers = 0;
    // Claims with a received amount; two or more number the receipts by payer.
    int32_t m_paidCount = 0;
    std::optional<LineAmounts> m_worked;
    // The header columns, found once.
    int m_askNo, m_copy, m_estNo, m_estNoExt, m_prtDate, m_prtPrice, m_claimNm, m_estName, m_custNm, m_custNo, m_total,
        m_taxRate, m_tax, m_estSum, m_sumCal, m_charge1Nm;
    std::array<int, 4> m_ins, m_askPrice;
    // The era columns; -1 in a set without them.
    int m_juryoEra = -1, m_ininEra = -1, m_seikyuEra = -1, m_mitumoriEra = -1;
};

} // namespace EstimateDocumentRows
