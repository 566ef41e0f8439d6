// 入金済み一覧: the paid estimates of a range of payment dates, read-only on the record-set list
// frame, sortable by any column; printed as repStMoneyEnd and written as PayListCsv, both read
// again from the database in the order of the header sorts.
#pragma once

#include "billing/basPaymentFiles.h"
#include "billing/frmRecordsetList.h"
#include "reports/clsReportManager.h"

#include <optional>

class frmStMoneyEndList : public frmRecordsetList {
    Q_OBJECT
public:
    enum Col { CcEstId = 1, CcCmpltDate, CcProcKbn, CcCustNm, CcEstNo, CcEstNm, CcOrder, CcEstPrice, CcPayDate };

    explicit frmStMoneyEndList(QWidget *parent = nullptr);

    // The payment-date range searched: "yyyy/mm/dd" or empty.
    void SetDateFrom(const QString &value) { m_dateFrom = value; }
    void SetDateTo(const QString &value) { m_dateTo = value; }
    // The paid list of the range set, read a window at a time into the grid (the list is never
    // held but in the grid). Answers the number of rows; errors pass unchanged.
    int32_t ReadList(clsReportManager &builder);

protected:
    void QueryAgain(clsReportManager &builder, const QString &order, int32_t &count, Recordset &rs) override;
    std::unique_ptr<ListLayoutBase> NewLayout() override;
    void SetLayoutConditions(ListLayoutBase &layout) override;
    qsizetype ReadListData(clsReportManager &builder, const QString &order) override;
    qsizetype WriteListLines(const QString &path, qsizetype records, ListFileLoss &loss) override;

private:
    QString m_dateFrom;
    QString m_dateTo;
    // The estimates of the file, read as its lines are written.
    std::optional<clsReportManager::ListRows> m_rows;
};
