// The header of one customer estimate, a row of 顧客見積情報 (key 見積ID). Every field is text:
// numbers as digits, dates as "yyyy/mm/dd" ("yyyy/mm/dd hh:nn:ss" with a time), NULL as "".
// The fields follow the table's columns one to one, in this order.
#pragma once

#include <QString>

class clsCsEstimate {
public:
    QString EstId;         // 見積ID: from the sequence "見積ID"; given on the first save, never changed
    QString CustId;        // 顧客ID
    QString CustSubId;     // 顧客枝番
    QString ChartNo;       // カルテNo: the customer's chart
    QString GrantNo;       // 交付券番号: number of the grant ticket, as typed
    QString EstNo;         // 見積番号: working year "YYYY" and the sequence "見積番号"
    QString EstNm;         // 見積名称
    QString ProcKbnNo;     // 処理区分: stage (1 入金済 ... 9 受付前, 99 未回収)
    QString Claim;         // 自費請求先: self-pay billing party
    QString RecvDate;      // 受付日
    QString EstDate;       // 見積作成日
    QString ProductCd;     // 製品コード: the template the estimate was built from
    QString ProducerNo;    // 製作担当者No
    QString ProducerNm;    // 製作担当者
    QString LifeYear;      // 耐用年数
    QString LifeEnd;       // 耐用完了日
    QString PriceSedYear;  // 価格設定年度: price year of the prices used
    QString Discount1;     // 基本割引1: percent, production elements
    QString Discount2;     // 基本割引2: percent, production elements
    QString Discount3;     // 部品割引: percent, parts
    QString Tax;           // 合計加算: consumption-tax rate in percent
    QString Total;         // 合計: subtotal 1 + subtotal 2, before tax
    QString EstSum;        // 見積総合計: total with tax
    QString Category;      // 部類識別
    QString Frame;         // 骨格殻別
    QString TickRsvDate;   // 券受日
    QString PickPtnDate;   // 採型日
    QString TmpSetPlnDate; // 仮合予定日
    QString TmpSetFinDate; // 仮合実績日
    QString CmpltPlnDate;  // 完成予定日
    QString CmpltFinDate;  // 完成実績日
    QString DelvPlnDate;   // 納品予定日
    QString DelvFinDate;   // 納品実績日
    QString AskPlnDate;    // 請求予定日
    QString AskFinDate;    // 請求完了日
    QString PayInPlnDate;  // 入金予定日
    QString PayInFinDate;  // 入金完了日
    QString EstPrtDate;    // 見積書発行日
    QString ItmPrtDate;    // 内訳書発行日
    QString DtlPrtDate;    // 明細書発行日
    QString OpnPrtDate;    // 意見書発行日
    QString AddDate;       // 登録日: stamped on insert
    QString UpdDate;       // 更新日: stamped on every write
    QString UpdUserNo;     // 編集者No
    QString Memo;          // 備考
    QString Articles;      // 品名: receivables ledger
    QString EquipMent;     // 装具名: receivables ledger
    QString Payment;       // 支払法名: receivables ledger
    QString Discount;      // 値引額: receivables ledger
    QString Urikake;       // 売掛区分: receivables ledger ("Ⅰ", "Ⅱ" or "")
    QString Charge1No;     // 担当義肢装具士No
    QString Charge1Nm;     // 担当義肢装具士名
};
// Texts only: a list of estimates grows by moving its memory.
Q_DECLARE_TYPEINFO(clsCsEstimate, Q_RELOCATABLE_TYPE);
