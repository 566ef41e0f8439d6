// The frame of the work plan layouts (予定表, by date and by ordering institution, A4 and B5):
// list layouts that print the rows of clsReportManager::GetStWorkPlanData, one printed row per
// record. Each fetch copies the layout's fields from the record-set columns of the same names;
// the amount fields are formatted "#,##0" on the way (an empty column stays empty), a row
// without a planned date keeps its PlanDate field empty (Null), so that such rows form a group
// of their own. The layouts never sort: the rows come in the data builder's order.
#pragma once

#include "reports/lists/ListLayoutBase.h"

#include <QSet>
#include <vector>

class WorkPlanLayout : public ListLayoutBase {
protected:
    // layoutName: the layout file under resources/reports and the page set-up section; fields:
    // the report fields in the order they are declared; amounts: those formatted "#,##0".
    WorkPlanLayout(const QString &layoutName, std::vector<QString> fields, const QSet<QString> &amounts);

    void CopyRow(const Recordset &rs) override;

    // The fields of the A4 layouts with the 内金 column and totals, and of the B5 layouts.
    static std::vector<QString> AmountLayoutFields();
    static QSet<QString> AmountLayoutAmounts();
    static std::vector<QString> PlainLayoutFields();
    // The fields of the A4 layouts with the 主治医 column in place of 内金 and no totals.
    static std::vector<QString> DoctorLayoutFields();
    static QSet<QString> DoctorLayoutAmounts();

private:
    QSet<QString> m_amounts;
};
