/*
 * Gives the printed lists their creation date, condition labels and last-page totals. The
 * constructor writes the date once; the conditions are kept in members and written whenever a page
 * header is formatted, so the setters must be called before that. Formatting the report footer
 * raises a flag that the page footer reads just before it prints.
 */
#include "reports/lists/ListLayoutBase.h"

#include "core/basMain.h"
#include "platform/runtime/Runtime.h"

ListLayoutBase::ListLayoutBase(const QString &layoutPath, const Frame &frame)
    : ReportLayoutBase(layoutPath, frame.SetupSection), m_lastPageTotals(frame.LastPageTotals)
{
    Controls(QStringLiteral("lblDate")).Caption = CreationLine(frame.Created);
    if (frame.FitWidth)
        Zoom = ZoomFitWidth;
}

QString ListLayoutBase::CreationLine(DateLine form)
{
    // For 5 April 2024 this gives 2024年4月5日 and a full-width space before 作成; the standard form
    // gives 2024年04月05日 and an ordinary space.
    if (form == DateLine::EstimateList)
        return Format(gSysDate, QStringLiteral("yyyy年m月d日")) + QStringLiteral("　作成");
    return Format(gSysDate, QStringLiteral("yyyy年mm月dd日")) + QStringLiteral(" 作成");
}

QString ListLayoutBase::DateRangeLine(const QString &from, const QString &to)
{
    // With both dates empty the line stays empty, which blanks the label; with only a to date it
    // begins with that date.
    QString line;
    if (!from.isEmpty())
        line = Format(from, QStringLiteral("yyyy年mm月dd日")) + QStringLiteral("から");
    if (!to.isEmpty())
        line += Format(to, QStringLiteral("yyyy年mm月dd日")) + QStringLiteral("まで");
    return line;
}

void ListLayoutBase::SetConditionLabel(const QString &label, const QString &text)
{
    int s = 0, c = 0;
    // The layouts do not all have the four labels, so the name is looked up first; s and c only
    // serve that call.
    if (Layout().FindControl(label, s, c))
        Controls(label).Caption = text;
}

void ListLayoutBase::SectionFormat(ReportSection &section)
{
    if (section.Kind == SectionKind::PageHeader) {
        SetConditionLabel(QStringLiteral("lblOrder"), m_order);
        SetConditionLabel(QStringLiteral("lblProducer"), m_producer);
        SetConditionLabel(QStringLiteral("lblProcKbn"), m_procKbn);
        SetConditionLabel(QStringLiteral("lblDateFromTo"), DateRangeLine(m_dateFrom, m_dateTo));
    } else if (section.Kind == SectionKind::ReportFooter && m_lastPageTotals) {
        // Nothing here lowers the flag again, so it stays up for the rest of this report object's
        // life.
        m_lastPage = true;
    }
}

void ListLayoutBase::SectionBeforePrint(ReportSection &section)
{
    if (section.Kind != SectionKind::PageFooter || !m_lastPageTotals)
        return;
    for (ReportControl &c : section.Controls) {
        if (c.Name == QLatin1String("linPageFooter") || c.Name == QLatin1String("lblTotalPrice") ||
            c.Name.endsWith(QLatin1String("TL")))
            c.Visible = m_lastPage;
    }
}
