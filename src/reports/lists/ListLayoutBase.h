// The frame of the printed lists and statistics (the estimate list, the unpaid and paid lists,
// the sales per ordering institution and the work plans). On ReportLayoutBase (maximised preview,
// page set-up, Recordset, print tool printing without a dialog) it adds:
//  - the creation line in lblDate from the working date, at creation: "yyyy年mm月dd日 作成", or
//    on the estimate list "yyyy年m月d日　作成";
//  - the search conditions the screen hands over (Order, Producer, DateFrom, DateTo, ProcKbn),
//    kept as given and written on every page header into the labels the layout has: lblOrder,
//    lblProducer and lblProcKbn unchanged, lblDateFromTo the range ("yyyy年mm月dd日から",
//    "yyyy年mm月dd日まで", each only when given);
//  - for the payment lists, the report totals on the last page only: a zero-height report footer
//    raises the last-page flag, and before each page footer prints its rule linPageFooter, the
//    caption lblTotalPrice and every control whose name ends in "TL" are shown only once the flag
//    is up; the page sums show on every page;
//  - the preview fitted to the page width (every list but the estimate list).
// A screen creates the layout, sets Recordset and the conditions the layout has, previews or
// prints it, and releases it.
#pragma once

#include "reports/ReportLayoutBase.h"

#include <QString>

class ListLayoutBase : public ReportLayoutBase {
public:
    // The two forms of the creation line.
    enum class DateLine { Standard, EstimateList };

    // What sets one list apart within the frame.
    struct Frame {
        QString SetupSection; // the page set-up section of the settings file
        DateLine Created = DateLine::Standard;
        bool LastPageTotals = false; // the payment lists
        bool FitWidth = true;        // the preview opens fitted to the page width
    };

    ListLayoutBase(const QString &layoutPath, const Frame &frame);

    // ---- conditions printed in the page header (write-only) ----
    void SetOrder(const QString &text) { m_order = text; }
    void SetProducer(const QString &text) { m_producer = text; }
    void SetDateFrom(const QString &date) { m_dateFrom = date; }
    void SetDateTo(const QString &date) { m_dateTo = date; }
    void SetProcKbn(const QString &text) { m_procKbn = text; }

    // The creation line of the working date in its form.
    static QString CreationLine(DateLine form);
    // The date range of the condition lines: the from date formatted "yyyy年mm月dd日" followed by
    // "から", then the to date so formatted followed by "まで", each only when not empty.
    static QString DateRangeLine(const QString &from, const QString &to);

protected:
    void SectionFormat(ReportSection &section) override;
    void SectionBeforePrint(ReportSection &section) override;
    // True once the report footer has been laid out (the payment lists).
    bool OnLastPage() const { return m_lastPage; }

private:
    // Writes the text into the label when the layout has one of that name.
    void SetConditionLabel(const QString &label, const QString &text);

    bool m_lastPageTotals = false;
    bool m_lastPage = false;
    QString m_order;
    QString m_producer;
    QString m_dateFrom;
    QString m_dateTo;
    QString m_procKbn;
};
