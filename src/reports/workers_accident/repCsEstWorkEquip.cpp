/*
 * Builds the orthosis pair from the prosthesis tables, changing one fill rule and the layout
 * names.
 */
#include "reports/workers_accident/repCsEstWorkEquip.h"

#include "reports/rows/EstimateColumns.h"

CsDocumentFrame::Options repCsEstWorkOrthosis::SheetOptions(const QString &layoutName)
{
    Options o = repCsEstWorkProsthesis::SheetOptions(layoutName);
    // Changing the rule in place keeps the field order of the prosthesis tables.
    for (FieldRule &rule : o.Fields)
        if (rule.Field == EstimateColumnName(EstimateColumn::PickStyle))
            rule.How = Fill::Copy;
    return o;
}

// Passing Options rather than the layout name keeps the base from building its own tables, which
// lack the PickStyle change.
repCsEstWorkOrthosis::repCsEstWorkOrthosis(const QString &layoutName) : repCsEstWorkProsthesis(SheetOptions(layoutName))
{}

repCsEstWorkEquip1::repCsEstWorkEquip1() : repCsEstWorkOrthosis(QStringLiteral("repCsEstWorkEquip1")) {}
repCsEstWorkEquip2::repCsEstWorkEquip2() : repCsEstWorkOrthosis(QStringLiteral("repCsEstWorkEquip2")) {}
