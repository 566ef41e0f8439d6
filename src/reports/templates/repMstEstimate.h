// マスタ見積: the template estimate document (layout resources/reports/repMstEstimate.layout).
// Each template starts on a new page and every page holds exactly 40 detail lines: blank lines
// fill a template's last page. A page is one group (key GrpKey: the 製品ID and the page
// number), so every page carries the template's heading and its three class totals with tax
// (those of the template's grand-total row, on each of its pages).
#pragma once

#include "reports/ReportLayoutBase.h"

#include <cstdint>

class repMstEstimate : public ReportLayoutBase {
public:
    // Shows the working date in the heading; fed by clsReportManager::GetMstEstimateData.
    repMstEstimate();

    // The page of the line being fetched (1 for lines 1 to 40).
    int32_t PageCnt() const { return m_rowsFetched / m_rowsPerPage + 1; }

protected:
    void DataInitialize() override;
    void FetchData(bool &eof) override;

private:
    void BlankLine();
    void KeepTemplateTotals(Recordset &rs);

    int32_t m_rowsPerPage = 40;
    int32_t m_rowsFetched = 0;
    int32_t m_lastTemplate = 0;
    QString m_totals[3];
};
