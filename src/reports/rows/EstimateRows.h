// What the rows of the estimate documents, the claims and receipts and the workers' accident
// forms share: the estimate documents' columns, the writer of their rows with its payer slots
// (and which claims fill them), and the claim a form is printed for.
#pragma once

#include "reports/rows/EstimateColumns.h"
#include "reports/rows/RowBuilder.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class clsCsEstimate;
class clsIns;

namespace EstimateRows {

// The columns of the estimate documents' rows that every family shares (KELMORA_ESTIMATE_COLUMNS,
// AskNo to AskPrice4), shared with the workers' accident sheets.
RowColumns Columns();
// Those followed by the added columns named (KELMORA_ESTIMATE_ADDED_COLUMNS), in the order given:
// the documents append Kazu, Charge1Nm and the four era columns.
RowColumns ColumnsWith(std::initializer_list<EstimateColumn> added);

// The field of the estimate's header a column copies (declared Header(field)); nullptr for a
// column the row writer works out.
QString clsCsEstimate::*HeaderSource(EstimateColumn column);

// Where each column stands in a set, found once; -1 for a column the set lacks.
class ColumnPositions {
public:
    explicit ColumnPositions(const RowSet &rows);
    int operator[](EstimateColumn column) const { return m_at[static_cast<size_t>(column)]; }

private:
    std::array<int, kEstimateColumnCount> m_at{};
};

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
    // Every column of the set, found once (the era columns -1 in a set without them).
    const ColumnPositions m_at;
    // The columns of the set copied from the header, with their fields.
    std::vector<std::pair<int, QString clsCsEstimate::*>> m_copied;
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
};

// Fills the writer's payer slots from the claims (insOf their 法別 rows, in the same order): on
// a claim (Kind 4) whose settings-file key Ins/InsDisp is "off" only the 児童福祉 (13) and
// 身体障害者 (11) claims and, beside one of them, the self-paying (99) one, the self-paying slot
// named only when such a claim is listed; every claim otherwise.
void FillPayers(Writer &print, int32_t Kind, const QList<clsCsEstAsk> &claims, const QList<clsIns> &insOf);

// The claim at the position (from 1) the first chosen number gives; no first number or a
// position outside the claims raises the run time's "out of range" error (9).
const clsCsEstAsk &ChosenClaim(const QList<int32_t> &AskNo, const QList<clsCsEstAsk> &CsEstAsks);

} // namespace EstimateRows
