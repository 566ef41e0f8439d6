// One medical chart of a customer branch (table 顧客カルテ), every value as text (NULL as the
// empty text). A chart is identified by 顧客ID, 顧客枝番 and カルテNo.
#pragma once

#include <QString>

class clsChart {
public:
    QString CustId;    // 顧客ID
    QString CustSubId; // 顧客枝番
    QString ChartNo;   // カルテNo: running number within the customer branch, from 1
    QString ChartCd;   // カルテ番号: the number the institution gave the chart
    QString DiseaseNm; // 病名原因
    QString LR;        // 左右区分
    QString HospDate;  // 入通院開始日: "yyyy/mm/dd"
    QString OrderNo;   // 受注先No
    QString OrderNm;   // 受注先: the institution's name as typed
    QString DoctorNo;  // 主治医No
    QString DoctorNm;  // 主治医: the doctor's name as typed
    QString AddDate;   // 登録日
    QString UpdDate;   // 更新日
    QString UpdUserNo; // 編集者No
    QString Memo;      // 備考
};
// Texts only: a list of charts grows by moving its memory.
Q_DECLARE_TYPEINFO(clsChart, Q_RELOCATABLE_TYPE);
