// A realistic customer estimate for the tests of the printed documents, as the estimate editor
// hands it to the report data builder, and the company row the documents print in their heads.
// Every name in it is invented.
//
//   SampleEstimate e = MakeSampleEstimate();            // the records only
//   SampleEstimate e = MakeSampleEstimate({.Discount1 = "100", .PartLines = false});
//   StoreSampleEstimate(e);                              // and in the database, keys filled in
//
// The estimate: customer 見本 太郎 (address, telephone, birth date 1958/07/15, 本人区分 家族,
// insured 見本 一郎) with a chart; item 1 a prosthesis (殻構造義足, 大腿義足, 採型採寸 "1"),
// item 2 an orthosis (下肢装具, 長下肢装具, 採型採寸 "1" = 採型); six element lines per item
// (elements 373,000 yen), three part lines (parts 82,000 yen); discounts 95/100/100, tax 10 %:
// subtotals 354,350 and 82,000, 合計 436,350, 見積総合計 479,985. Claims 1 社保 335,990,
// 2 生活保護 95,997 and 3 自己負担 47,998 (a tenth, 生活保護 a fifth, 社保 the rest), each with
// its issue dates; 社保 and 自己負担 received in full, 生活保護 not yet. Printed 2026/01/15
// (見積書), 2026/01/16 (内訳書), 2026/01/19 (明細書); delivered 2026/03/05.
// The chart names its ordering institution 架空中央病院 (code H0042, with the doctors 模擬 医師 and
// 試験 花子); 社保 and 生活保護 bill the billing parties 架空市社会保険事務所 (S0001) and
// 架空市福祉事務所 (F0001), 自己負担 the customer by name (請求先No 0). StoreSampleEstimate stores
// them too. The items are rows of the price fixture (PriceFixture), which prices some of their
// lines (基本価格, ソケット, 支柱, 半月, 加算 and the parts K-100 and A-1) and not the others.
// The options change the discounts and the tax rate (totals and claims follow), leave out one
// kind of line, add a third item (骨格構造義足 下腿義足 PTB式, 採型採寸 "0", two element lines
// 235,000 yen, no parts) or bill two parties only (社保 the rest and 自己負担 a tenth).
#pragma once

#include "support/app/AppFixture.h"

#include "customers/clsChart.h"
#include "estimates/basCsPrintRequest.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "masters/clsClaim.h"
#include "masters/clsDoctor.h"
#include "masters/clsOffice.h"
#include "masters/clsOrder.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

struct SampleEstimateOptions {
    QString Discount1 = QStringLiteral("95");
    QString Discount2 = QStringLiteral("100");
    QString Discount3 = QStringLiteral("100");
    QString TaxRate = QStringLiteral("10");
    bool ElementLines = true;
    bool PartLines = true;
    bool ThirdItem = false;
    bool TwoClaims = false;
};

// The records the estimate screen prints from (Est, Cust, Chart, Items, MkElms, CpElms, Asks),
// and the masters they name.
struct SampleEstimate : CsPrintRecords {
    // The chart's ordering institution with its doctors, and the billing parties of the claims
    // (matched by name when stored).
    clsOrder Order;
    QList<clsDoctor> Doctors;
    QList<clsClaim> Parties;

    // The 請求No of every claim, as the print tab passes the chosen ones.
    QList<int32_t> AskNos() const;
};

// Records for the variants a test makes; the keys (見積ID) stay empty.
clsCsItem SampleItem(const QString &no, const QString &item, const QString &kbn, const QString &name,
                     const QString &form = QString(), const QString &style = QString());
clsCsMakeElmt SampleElement(const QString &item, const QString &no, const QString &elmt, const QString &materials,
                            const QString &suryo, const QString &price);
clsCsCmpltElmt SamplePart(const QString &item, const QString &no, const QString &name, const QString &form,
                          const QString &maker, const QString &code, const QString &suryo, const QString &price);
// A claim (請求先No = 請求No); 請求日 is the claim's print date, 入金日 the receipt's.
clsCsEstAsk SampleClaim(const QString &no, const QString &insNo, const QString &claimNm, const QString &askPrice,
                        const QString &askPrtDate = QString(), const QString &payPrice = QStringLiteral("0"),
                        const QString &payDate = QString());

// The records of the estimate, without database keys (見積ID, 顧客ID empty; 見積番号 and
// 顧客番号 as if stored).
SampleEstimate MakeSampleEstimate(const SampleEstimateOptions &options = {});

// Stores the ordering institution with its doctors, the billing parties, the customer (a new
// one), its chart and insurance rows, the estimate with its items, lines and claims through the
// stores, in one transaction; the records receive the keys and numbers the stores gave (the
// chart its 受注先No and 主治医No, each claim of a party its 請求先No). Needs a started
// application (AppFixture). Masters that already have their key are not stored again. A second
// estimate of the same customer: give it the first one's Cust, Order, Doctors and Parties (with
// their keys), since a second new customer equal to a stored one asks message 909.
void StoreSampleEstimate(SampleEstimate &estimate);

// Sample estimates stored for one customer: the first one stored here registers its customer and
// masters, every later one takes them with their keys (a second new customer equal to a stored
// one would be asked about).
class SampleEstimatesOfOneCustomer {
public:
    // StoreSampleEstimate for the customer of the first estimate stored here.
    void Store(SampleEstimate &estimate);

private:
    std::optional<SampleEstimate> m_first;
};

// The question before a save that would leave the claims' received amounts above the estimate's
// total less the ledger's 値引額 (the lists name the estimate by its 見積番号 first).
QString ReceivedOverTotalQuestion(double received, double total, double discount = 0, const QString &estNo = QString());

// The company row the documents print: 架空義肢製作所 with its address, telephone, bank and
// 登録名称/登録番号.
clsOffice SampleCompany();
// Writes SampleCompany() into row 1 of 企業情報.
void StoreSampleCompany();

// AppFixture with the company row filled.
class EstimateFixture : public AppFixture {
protected:
    void SetUp() override;
};
