// The one row the opinion and fitting certificate layouts print.
#pragma once

#include "reports/rows/RowBuilder.h"

class clsChart;

namespace OpinionRows {

// The records the opinion reads (the caller keeps them).
struct OpinionRecords {
    const clsCsEstimate &Est;
    const clsCustomer &Cust;
    const clsChart &Chart;
};

// From the estimate header, the customer and the chart (no table is read): the address with and
// without the postal code, the joined name, the era birth date ending in "日生" and the age on
// the working date, the disease and device names, and the treatment start date (half-width
// digits), the casting date and the delivery date (actual, else planned; both full-width), each
// split into era name, era year, month and day. An empty casting or delivery date leaves the
// working date's era name alone. Failures leave with the source "GetCsEstOpinionData"; a text
// longer than its column is refused, never cut.
void Build(const OpinionRecords &Records, Recordset &rs);

} // namespace OpinionRows
