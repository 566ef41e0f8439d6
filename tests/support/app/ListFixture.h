// The shared world of the list tests (estimate list, payment lists, receivables ledger,
// statistics): a started application whose database holds, besides the installed rows,
//
// 受注先 (code, name):  1 A100 北斗総合病院, 2 A110 北斗リハビリテーション病院,
//   3 B200 桜ヶ丘整形外科クリニック, 4 C_01 港南中央病院, 5 CX01 港北医療センター,
//   6 Z900 旧市民病院 (無効). 主治医: 1 佐藤 健一 and 2 高橋 美咲 (受注先 1), 3 伊藤 誠 (2),
//   4 中村 陽子 (3), 5 小林 修 (4), 6 渡辺 浩 (6), 7 松本 直美 (1, 無効).
// 請求先: 1 K001 世田谷区役所 障害福祉課, 2 K002 横浜市中区役所 福祉保健課, 3 R001 渋谷労働基準監督署,
//   4 K900 旧福祉事務所 (無効). 製作担当者: 1 木村 技師, 2 清水 技師, 3 森 技師 (無効).
// 都道府県: 東京都 世田谷区/渋谷区, 神奈川県 横浜市中区/川崎市中原区, 千葉県 船橋市.
// マスタ見積情報 (製品コード): AFO_1, AFOX1, KAFO1, SHOE1.
//
// Customers (顧客ID/枝番, 名前, 顧客保険 法別No) and charts (カルテNo: 受注先):
//   C1 00000001/1 山田 太郎, 世田谷区 桜新町1-2-3 (住所2 NULL), 保険 11 99; chart 1: 北斗総合病院
//      (佐藤 健一, 脳梗塞後遺症), chart 2: no 受注先 (変形性膝関節症)
//   C1 00000001/2 山田 太郎 (the second branch), 横浜市中区 山下町1-2 メゾン[桜]101, 保険 11;
//      chart 1: 北斗リハビリテーション病院 (伊藤 誠)
//   C2 00000002/1 山田 花子, 世田谷区 桜新町1-2-3 (住所2 ''), 保険 5 99; chart 1: 桜ヶ丘整形外科
//   C3 00000003/1 佐藤 健, 渋谷区, 保険 1 9; chart 1: 港南中央病院 (小林 修, 右下腿切断)
//   C4 00000004/1 鈴木 美咲, 川崎市中原区, 保険 14 99; chart 1: 港北医療センター (no doctor)
//   C5 00000005/1 O'Neil Mary, 船橋市, 保険 99; chart 1: 北斗総合病院 (高橋 美咲)
//   C6 00000006/1 田中 一郎: no estimate.  C7 00000007/1 高橋 誠, 保険 10 11; chart 1: 北斗総合病院
//
// 25 estimates, 見積ID 0000000001 to 0000000025 (see kEstimates in ListFixture.cpp for every
// column), in every stage: 1 (1-4), 2 (5-7, 24), 3 (8, 9, 25), 4 (10, 11), 5 (12, 13),
// 6 (14, 15), 7 (16, 17), 8 (18, 19), 9 (20, 21), 99 (22, 23). 10 is on chart 2 (no 受注先);
// 24's customer row does not exist; 25 has no chart. Claims: 1 (11 K001, 99), 2 (5 K001, 99),
// 3 (1, 99), 4 (99), 5 (11 K002, 99), 6 (14 R001), 7 (11 K002, 5 K001), 8 (10), 9 (9),
// 22 (11 K001, 99), 23 (11 K002, 99), 24 (99), 25 (14 R001); the others have none.
#pragma once

#include "support/app/AppFixture.h"

#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ListFixture : public AppFixture {
protected:
    void SetUp() override;

    // The settings file as the program installs it (with the page set-up of the lists).
    static QByteArray ShippedIniText();

    // Writes the rows above into the database of the connection.
    static void SeedListData(Connection *conn);

    // The 見積ID of the estimates the joined estimate list reads for the condition, in 見積ID
    // order, as numbers without their leading zeros ("1", "24").
    QStringList EstNos(const QString &where) const;
    // A column of every row of a record set, "null" where it holds no value.
    static QStringList Column(Recordset &rs, const QString &name);
    // The rows of the sales per ordering institution over every estimate (the list's search
    // without conditions), for a test that needs a list to preview; fails the test when there is
    // none.
    static Recordset OrderSalesRows();
};
