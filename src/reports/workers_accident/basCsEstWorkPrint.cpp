/*
 * Prints two sheets for a prosthesis, chosen by the kind of its first item. PairOf turns the kind
 * into a Pair, SheetOf creates the form for that pair and sheet number, and
 * PrintCsEstWorkProsthesis loads and outputs each form in turn. Sheet 1 is output before the rows
 * of sheet 2 are built.
 */
#include "reports/workers_accident/basCsEstWorkPrint.h"

#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "reports/clsReportManager.h"
#include "reports/workers_accident/repCsEstWorkProsthesis.h"

#include <QCoreApplication>
#include <memory>

namespace {

enum class Pair { None, Exoskeletal, Endoskeletal };

// The match is exact, so a kind with an extra space or another spelling gives None.
Pair PairOf(const QString &kind)
{
    if (kind == QStringLiteral("殻構造義手") || kind == QStringLiteral("殻構造義足"))
        return Pair::Exoskeletal;
    if (kind == QStringLiteral("骨格構造義手") || kind == QStringLiteral("骨格構造義足"))
        return Pair::Endoskeletal;
    return Pair::None;
}

// Sheet 1 (the cost breakdown) or 2 (the estimate breakdown) of a pair.
std::unique_ptr<repCsEstWorkProsthesis> SheetOf(Pair pair, int sheet)
{
    // Any pair but Exoskeletal gets the endoskeletal forms, so the caller must rule out None
    // first.
    if (pair == Pair::Exoskeletal) {
        if (sheet == 1)
            return std::make_unique<repCsEstWorkKara1>();
        return std::make_unique<repCsEstWorkKara2>();
    }
    if (sheet == 1)
        return std::make_unique<repCsEstWorkFrame1>();
    return std::make_unique<repCsEstWorkFrame2>();
}

} // namespace

bool PrintCsEstWorkProsthesis(const QList<int32_t> &askNo, const clsCsEstimate &est, const clsCustomer &cust,
                              const QList<clsCsItem> &items, const QList<clsCsMakeElmt> &mkElms,
                              const QList<clsCsCmpltElmt> &cpElms, const QList<clsCsEstAsk> &asks, bool preview)
{
    // The empty check must come before first(), which needs at least one item.
    const Pair pair = items.isEmpty() ? Pair::None : PairOf(items.first().Item);
    if (pair == Pair::None)
        return false;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        Recordset rs;
        clsReportManager().GetCsEstWorkData(2, 1, askNo, est, cust, items, mkElms, cpElms, asks, rs);
        // Declared after rs, so the form is destroyed before the record set it was given.
        const std::unique_ptr<repCsEstWorkProsthesis> report = SheetOf(pair, sheet);
        report->SetRecordset(rs);
        report->SetPrtType(1);
        if (preview)
            report->Show();
        else
            report->PrintReport(false);
        QCoreApplication::processEvents();
    }
    return true;
}
