// What the customer editor's sources share: its subject and texts, the columns of its insurance
// and chart grids, the condition of one customer branch's rows, and the log it writes.
#pragma once

#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsLogger.h"
#include "platform/widgets/FlexGrid.h"

#include <QString>
#include <QStringList>

namespace frmCustomer_detail {

inline const QString kSubject = QStringLiteral("顧客情報");
inline const QString kAutoNumber = QStringLiteral("(自動採番)");
inline const QString kAddRowCd = QStringLiteral("(追加)");
constexpr int kPrefBytes = 8;
constexpr int kCityBytes = 12;
// The price classes of the price tables: adult, middle and child; empty prices as an adult.
inline const QStringList kPriceClasses{QString(), QStringLiteral("大人"), QStringLiteral("中人"),
                                       QStringLiteral("小人")};
constexpr int kSexGroup = 6;
constexpr int kFamilyGroup = 5;
constexpr int kSelfPayInsNo = 99;

// The condition of one customer branch's rows.
inline QString KeyCondition(const QString &custId, int16_t custSubId)
{
    return QStringLiteral("[顧客ID] = ") + DataAccess::Quoted(custId) + QStringLiteral(" AND [顧客枝番] = ") +
           QString::number(custSubId);
}

// Insurance grid columns.
enum { IcInsNo = 1, IcInsNm = 2 };
// Chart grid columns.
enum {
    CcChartNo = 1,
    CcChartCd = 2,
    CcDisease = 3,
    CcHospDate = 4,
    CcLR = 5,
    CcOrderCd = 6,
    CcOrderNm = 7,
    CcDoctorNm = 8,
    CcMemo = 9
};

inline FlexGrid *MakeGrid(QWidget *parent, const QString &name, const QStringList &headers, const QList<int> &widths)
{
    auto *g = new FlexGrid(parent);
    g->setObjectName(name);
    g->SetCols(headers.size());
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowHeightTwips(285);
    for (int c = 0; c < headers.size(); ++c) {
        g->SetTextMatrix(0, c, headers[c]);
        g->SetColWidth(c, widths[c]);
    }
    return g;
}

inline QString SysDateText() { return gSysDate.toString(QStringLiteral("yyyy/MM/dd")); }

inline void WriteLog(const QString &text)
{
    if (gLogger)
        gLogger->WriteLog(text);
}

} // namespace frmCustomer_detail
