/*
 * Copies work plan records into the fields of the same names, formatting amounts and keeping a
 * missing planned date Null. A derived layout hands the constructor its field list and its set of
 * amount names, usually a matching pair from the static functions below; CopyRow then walks that
 * list for each record. An amount name takes effect only if it is in the field list too.
 */
#include "reports/lists/WorkPlanLayout.h"

#include "platform/runtime/Runtime.h"

// The layout name serves twice, as the resource file's name and as the page set-up section. The
// rest of Frame keeps its defaults: standard date line, no last-page totals, preview fitted to the
// width.
WorkPlanLayout::WorkPlanLayout(const QString &layoutName, std::vector<QString> fields, const QSet<QString> &amounts)
    : ListLayoutBase(QStringLiteral(":/reports/") + layoutName + QStringLiteral(".layout"), Frame{layoutName}),
      m_amounts(amounts)
{
    SetCopiedFields(std::move(fields));
}

void WorkPlanLayout::CopyRow(const Recordset &rs)
{
    for (const QString &name : CopiedFields()) {
        const Field column = rs.Fields(name);
        ReportField &field = Fields(name);
        // Null is passed on for PlanDate alone; the other columns are written as the text of their
        // value, Null or not.
        if (column.IsNull() && name == QLatin1String("PlanDate"))
            field.SetNull();
        else if (m_amounts.contains(name) && !column.Value().isEmpty())
            field.SetValue(Format(column.Value(), QStringLiteral("#,##0")));
        else
            field.SetValue(column.Value());
    }
}

std::vector<QString> WorkPlanLayout::AmountLayoutFields()
{
    return {QStringLiteral("Order"),          QStringLiteral("PlanDate"),
            QStringLiteral("PlanNm"),         QStringLiteral("Producer"),
            QStringLiteral("CustNm"),         QStringLiteral("Ins1"),
            QStringLiteral("Ins2"),           QStringLiteral("Ins3"),
            QStringLiteral("EstNm"),          QStringLiteral("Utikin"),
            QStringLiteral("EstTotal"),       QStringLiteral("EstBalance"),
            QStringLiteral("Biko"),           QStringLiteral("AllEstBalanceTotal"),
            QStringLiteral("AllUtikinTotal"), QStringLiteral("AllEstTotal")};
}

QSet<QString> WorkPlanLayout::AmountLayoutAmounts()
{
    // These six names all occur in AmountLayoutFields; a new amount column has to be added to both
    // lists, or it prints unformatted or not at all.
    return {QStringLiteral("Utikin"),      QStringLiteral("EstTotal"),
            QStringLiteral("EstBalance"),  QStringLiteral("AllEstBalanceTotal"),
            QStringLiteral("AllEstTotal"), QStringLiteral("AllUtikinTotal")};
}

std::vector<QString> WorkPlanLayout::PlainLayoutFields()
{
    // Holds none of the names in the two amount sets, so its values are copied as they stand.
    return {QStringLiteral("Order"),  QStringLiteral("PlanDate"), QStringLiteral("PlanNm"), QStringLiteral("Producer"),
            QStringLiteral("CustNm"), QStringLiteral("Ins1"),     QStringLiteral("Ins2"),   QStringLiteral("Ins3"),
            QStringLiteral("EstNm"),  QStringLiteral("Doctor"),   QStringLiteral("Biko")};
}

std::vector<QString> WorkPlanLayout::DoctorLayoutFields()
{
    return {QStringLiteral("Order"),    QStringLiteral("PlanDate"), QStringLiteral("PlanNm"),
            QStringLiteral("Producer"), QStringLiteral("CustNm"),   QStringLiteral("Ins1"),
            QStringLiteral("Ins2"),     QStringLiteral("Ins3"),     QStringLiteral("EstNm"),
            QStringLiteral("Doctor"),   QStringLiteral("EstTotal"), QStringLiteral("EstBalance"),
            QStringLiteral("Biko")};
}

QSet<QString> WorkPlanLayout::DoctorLayoutAmounts()
{
    // Utikin and the three overall totals are absent because DoctorLayoutFields does not have
    // them.
    return {QStringLiteral("EstTotal"), QStringLiteral("EstBalance")};
}
