// A print job of the estimate documents as one line, for the tests that check which documents a
// run makes: layout, rows, kind x copies, claims, PrtType, simple, preview or print.
#pragma once

#include "reports/csdocuments/basCsPrintRoutines.h"

#include <QStringList>

inline QString CsPrintJobText(const CsPrintJob &job)
{
    static const char *const rows[] = {"Est", "Receipt", "WorkOther", "WorkData", "WorkEquip", "Opinion"};
    QStringList claims;
    for (int32_t n : job.AskNo)
        claims << QString::number(n);
    QString s = CsLayoutName(job.Layout) + QLatin1Char(' ') + QString::fromLatin1(rows[static_cast<int>(job.Rows)]);
    if (job.Rows != CsRowBuilder::OpinionData)
        s += QStringLiteral(" %1x%2 [%3]").arg(job.Kind).arg(job.Copies).arg(claims.join(QLatin1Char(',')));
    if (job.PrtType != 0)
        s += QStringLiteral(" P%1").arg(job.PrtType);
    if (job.Simple)
        s += QStringLiteral(" simple");
    return s + (job.Preview ? QStringLiteral(" preview") : QStringLiteral(" print"));
}
