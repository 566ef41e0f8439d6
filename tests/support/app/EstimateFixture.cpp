/*
 * Builds one consistent made-up estimate in memory and, on request, stores it with the records it
 * refers to. MakeSampleEstimate fills the customer, chart and lines first, works the totals out of
 * the lines and splits the taxed total into claims, so the options carry through to the dependent
 * figures. StoreSampleEstimate saves masters before the rows that point at them and copies new
 * keys into the records, linking claims to billing parties and the chart to its doctor by equal
 * names. EstimateFixture adds the company row to a started application.
 */
#include "support/app/EstimateFixture.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "customers/clsChartManager.h"
#include "customers/clsCsInsManager.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsOfficeManager.h"
#include "masters/clsOrderManager.h"
#include "platform/runtime/Runtime.h"
#include "prices/basTessavik.h"

clsCsItem SampleItem(const QString &no, const QString &item, const QString &kbn, const QString &name,
                     const QString &form, const QString &style)
{
    clsCsItem i;
    i.EstItemNo = no;
    i.Item = item;
    i.PickKbn = kbn;
    i.Name = name;
    i.Form = form;
    i.PickStyle = style;
    i.GrantRepair = QStringLiteral("1");
    // The item's own totals stay at 0: MakeSampleEstimate does not fill them from the lines, whose
    // sums go into the estimate header instead.
    i.MkElmTotal = QStringLiteral("0");
    i.CpElmTotal = QStringLiteral("0");
    return i;
}

clsCsMakeElmt SampleElement(const QString &item, const QString &no, const QString &elmt, const QString &materials,
                            const QString &suryo, const QString &price)
{
    clsCsMakeElmt e;
    e.EstItemNo = item;
    e.ElmtNo = no;
    e.MakeElmt = elmt;
    e.Materials = materials;
    e.Suryo = suryo;
    e.Price = price;
    return e;
}

clsCsCmpltElmt SamplePart(const QString &item, const QString &no, const QString &name, const QString &form,
                          const QString &maker, const QString &code, const QString &suryo, const QString &price)
{
    clsCsCmpltElmt p;
    p.EstItemNo = item;
    p.ElmtNo = no;
    p.PartsNm = name;
    p.Form = form;
    p.MakerNm = maker;
    p.PartsCd = code;
    p.Suryo = suryo;
    p.Price = price;
    return p;
}

clsCsEstAsk SampleClaim(const QString &no, const QString &insNo, const QString &claimNm, const QString &askPrice,
                        const QString &askPrtDate, const QString &payPrice, const QString &payDate)
{
    clsCsEstAsk a;
    a.AskNo = no;
    a.InsNo = insNo;
    // A provisional number. StoreSampleEstimate replaces it with the party's key when ClaimNm
    // equals the name of a billing party, and otherwise leaves it as it stands.
    a.ClaimNo = no;
    a.ClaimNm = claimNm;
    a.AskPrice = askPrice;
    a.AskPrtDate = askPrtDate;
    // One date fills both the print date and the claim date, and payDate likewise fills both
    // receipt dates; a test that needs them apart must change the record afterwards.
    a.AskDate = askPrtDate;
    a.PayPrice = payPrice;
    a.PayPrtDate = payDate;
    a.PayDate = payDate;
    return a;
}

QList<int32_t> SampleEstimate::AskNos() const
{
    QList<int32_t> nos;
    for (const clsCsEstAsk &a : Asks)
        nos << a.AskNo.toInt();
    return nos;
}

SampleEstimate MakeSampleEstimate(const SampleEstimateOptions &o)
{
    SampleEstimate s;

    clsCustomer &c = s.Cust;
    c.CustNo = QStringLiteral("2026000017");
    c.CustNm1 = QStringLiteral("見本");
    c.CustNm2 = QStringLiteral("太郎");
    c.CustKn1 = QStringLiteral("ﾐﾎﾝ");
    c.CustKn2 = QStringLiteral("ﾀﾛｳ");
    c.Sex = QStringLiteral("男");
    c.Birth = QStringLiteral("1958/07/15");
    c.Zip = QStringLiteral("123-4567");
    c.Pref = QStringLiteral("東京都");
    c.City = QStringLiteral("架空区");
    c.Addr1 = QStringLiteral("見本町1丁目2番3号");
    c.Addr2 = QStringLiteral("サンプルハイツ101");
    c.Tel = QStringLiteral("03-1234-5678");
    c.PriceType = QStringLiteral("大人");
    c.Insured = QStringLiteral("見本 一郎");
    c.FamilyType = QStringLiteral("家族");
    c.UpdUserNo = QStringLiteral("1");

    clsChart &k = s.Chart;
    k.ChartCd = QStringLiteral("K-2026-0042");
    k.DiseaseNm = QStringLiteral("右大腿切断");
    k.LR = QStringLiteral("右");
    k.HospDate = QStringLiteral("2025/11/20");
    // These two names tie the chart to its masters. The institution below copies OrderNm from
    // here, but the doctor is looked up by DoctorNm when stored, so a changed doctor name needs
    // the same change in the doctor list.
    k.OrderNm = QStringLiteral("架空中央病院");
    k.DoctorNm = QStringLiteral("模擬 医師");
    k.UpdUserNo = QStringLiteral("1");

    s.Items = {
        SampleItem(QStringLiteral("1"), QStringLiteral("殻構造義足"), QStringLiteral("大腿義足"),
                   QStringLiteral("大腿義足"), QStringLiteral("差込式"), QStringLiteral("1")),
        SampleItem(QStringLiteral("2"), QStringLiteral("下肢装具"), QStringLiteral("長下肢装具"),
                   QStringLiteral("長下肢装具"), QStringLiteral("両側支柱"), QStringLiteral("1")),
    };
    // The assignment replaces the whole list, so it must run before the third item's lines are
    // appended. Without element lines the list stays empty and the element sum is 0.
    if (o.ElementLines) {
        s.MkElms = {
            SampleElement("1", "1", "基本価格", "", "1", "150000"),
            SampleElement("1", "2", "ソケット", "熱硬化性樹脂", "1", "40000"),
            SampleElement("1", "3", "懸垂装置", "シレジアバンド", "1", "8000"),
            SampleElement("1", "4", "膝継手", "単軸遊動", "1", "30000"),
            SampleElement("1", "5", "足部", "木製", "1", "6000"),
            SampleElement("1", "6", "仕上げ", "外装（発泡）", "1", "7000"),
            SampleElement("2", "1", "基本価格", "", "1", "60000"),
            SampleElement("2", "2", "加算", "膝継手（遊動式）", "1", "12000"),
            SampleElement("2", "3", "支柱", "両側金属支柱", "2", "40000"),
            SampleElement("2", "4", "半月", "金属", "2", "10000"),
            SampleElement("2", "5", "足部", "足部覆い", "1", "5500"),
            SampleElement("2", "6", "ベルト", "膝当て", "3", "4500"),
        };
    }
    if (o.ThirdItem) {
        s.Items << SampleItem(QStringLiteral("3"), QStringLiteral("骨格構造義足"), QStringLiteral("下腿義足"),
                              QStringLiteral("下腿義足"), QStringLiteral("PTB式"), QStringLiteral("0"));
        if (o.ElementLines)
            s.MkElms << SampleElement("3", "1", "基本価格", "", "1", "200000")
                     << SampleElement("3", "2", "ソケット", "熱可塑性樹脂", "1", "35000");
    }
    if (o.PartLines) {
        s.CpElms = {
            SamplePart("1", "1", "膝継手", "単軸", "架空工業", "K-100", "1", "50000"),
            SamplePart("1", "2", "足部", "SACH足", "サンプル製作所", "F-20", "1", "20000"),
            SamplePart("2", "1", "足継手", "遊動", "サンプル製作所", "A-1", "2", "12000"),
        };
    }

    // Totals as the editor works them out from the lines.
    int32_t elements = 0, parts = 0;
    // Price is the amount of the whole line and is not multiplied by Suryo: the 支柱 line with
    // quantity 2 adds 40,000, not 80,000. The part lines are summed the same way.
    for (const clsCsMakeElmt &e : s.MkElms)
        elements += e.Price.toInt();
    for (const clsCsCmpltElmt &p : s.CpElms)
        parts += p.Price.toInt();
    int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
    // The lists must be complete by now, since the header and the claims both use these results. A
    // discount is the percentage that remains: with 95, elements of 373,000 give a subtotal of
    // 354,350.
    CalcEstimateTotal(elements, parts, CLng(o.Discount1), CLng(o.Discount2), CLng(o.Discount3), o.TaxRate, sub1, sub2,
                      tax, total);

    clsCsEstimate &h = s.Est;
    h.EstNo = QStringLiteral("2026000042");
    h.GrantNo = QStringLiteral("第2026-0815号");
    h.EstNm = QStringLiteral("大腿義足・長下肢装具");
    h.ProcKbnNo = QStringLiteral("2");
    h.ProducerNm = QStringLiteral("製作 一郎");
    h.Charge1Nm = QStringLiteral("装具 花子");
    h.LifeYear = QStringLiteral("3");
    h.LifeEnd = QStringLiteral("2029/03/05");
    h.PriceSedYear = QStringLiteral("2024");
    h.RecvDate = QStringLiteral("2026/01/08");
    h.EstDate = QStringLiteral("2026/01/15");
    h.TickRsvDate = QStringLiteral("2026/01/22");
    h.PickPtnDate = QStringLiteral("2026/01/27");
    h.TmpSetPlnDate = QStringLiteral("2026/02/10");
    h.TmpSetFinDate = QStringLiteral("2026/02/12");
    h.CmpltPlnDate = QStringLiteral("2026/02/27");
    h.CmpltFinDate = QStringLiteral("2026/03/02");
    h.DelvPlnDate = QStringLiteral("2026/03/05");
    h.DelvFinDate = QStringLiteral("2026/03/05");
    h.AskPlnDate = QStringLiteral("2026/03/10");
    h.AskFinDate = QStringLiteral("2026/03/12");
    h.PayInPlnDate = QStringLiteral("2026/03/31");
    h.EstPrtDate = QStringLiteral("2026/01/15");
    h.ItmPrtDate = QStringLiteral("2026/01/16");
    h.DtlPrtDate = QStringLiteral("2026/01/19");
    h.Discount1 = o.Discount1;
    h.Discount2 = o.Discount2;
    h.Discount3 = o.Discount3;
    h.Tax = o.TaxRate;
    // Total is the sum before tax and EstSum the sum with tax; the claims below divide the taxed
    // one.
    h.Total = QString::number(sub1 + sub2);
    h.EstSum = QString::number(total);
    h.UpdUserNo = QStringLiteral("1");
    h.Memo = QStringLiteral("右大腿切断、左下肢麻痺");

    // The split: a tenth self-paid, a fifth by 生活保護 (unless two claims only), the rest by 社保.
    const int32_t welfareShare = o.TwoClaims ? 0 : total / 5;
    const QString self = QString::number(total / 10);
    const QString welfare = QString::number(welfareShare);
    // Integer division drops fractions, so the remainder goes to this share and the claims add up
    // to the total exactly: 479,985 gives 47,998 and 95,997, leaving 335,990. With two claims the
    // fifth is 0 and this share becomes 431,987.
    const QString social = QString::number(total - total / 10 - welfareShare);
    s.Asks << SampleClaim("1", "1", "架空市社会保険事務所", social, "2026/03/10", social, "2026/03/25");
    // No receipt arguments are passed, so this claim keeps SampleClaim's defaults: 0 received and
    // no receipt date.
    if (!o.TwoClaims)
        s.Asks << SampleClaim("2", "10", "架空市福祉事務所", welfare, "2026/03/11");
    // Counting the claims already added keeps the numbers consecutive: this one is 3 by default
    // and 2 when the welfare claim is left out.
    s.Asks << SampleClaim(QString::number(s.Asks.size() + 1), "99", "見本 太郎", self, "2026/03/12", self,
                          "2026/03/13");
    // The customer is billed by name: no billing party.
    s.Asks.back().ClaimNo = QStringLiteral("0");

    s.Order.OrderCd = QStringLiteral("H0042");
    s.Order.OrderNm = k.OrderNm;
    s.Order.Cancel = QStringLiteral("0");
    for (const auto &[code, name] : {std::pair{"D0001", "模擬 医師"}, std::pair{"D0002", "試験 花子"}}) {
        clsDoctor d;
        d.DoctorCd = QString::fromUtf8(code);
        d.DoctorNm = QString::fromUtf8(name);
        d.Cancel = QStringLiteral("0");
        s.Doctors << d;
    }
    // The names must equal the claims' ClaimNm character for character, because storing matches on
    // them. Both parties are made even with TwoClaims, when no claim names the second.
    for (const auto &[code, name] :
         {std::pair{"S0001", "架空市社会保険事務所"}, std::pair{"F0001", "架空市福祉事務所"}}) {
        clsClaim c;
        c.ClaimCd = QString::fromUtf8(code);
        c.ClaimNm = QString::fromUtf8(name);
        c.Cancel = QStringLiteral("0");
        s.Parties << c;
    }
    return s;
}

// Changes the caller's records in place, inside one transaction. An empty key decides whether a
// master is saved; the customer, chart, estimate and lines have no such check and go to their
// stores on every call.
void StoreSampleEstimate(SampleEstimate &s)
{
    Connection *conn = gDbManager->Connection();
    DataAccess::InTransaction(conn, [&] {
        if (s.Order.OrderNo.isEmpty())
            Shared<clsOrderManager>().SaveData(s.Order, 1);
        for (clsDoctor &d : s.Doctors) {
            if (!d.DoctorNo.isEmpty())
                continue;
            // The doctor is tied to its institution by this key, which a new institution has only
            // after the save above.
            d.OrderNo = s.Order.OrderNo;
            Shared<clsDoctorManager>().SaveData(d, 1);
        }
        for (clsClaim &c : s.Parties)
            if (c.ClaimNo.isEmpty())
                Shared<clsClaimManager>().SaveData(c, 1);
        // Runs after the parties have their keys. A claim whose name matches no party keeps its
        // number, which is how the customer's own claim stays at 0. The search does not stop at a
        // match, so of two parties with one name the later wins.
        for (clsCsEstAsk &a : s.Asks)
            for (const clsClaim &c : std::as_const(s.Parties))
                if (a.ClaimNm == c.ClaimNm)
                    a.ClaimNo = c.ClaimNo;
        // Set on every call, not just when the masters are new, so that the chart of a later
        // estimate also points at masters stored earlier.
        s.Chart.OrderNo = s.Order.OrderNo;
        for (const clsDoctor &d : std::as_const(s.Doctors))
            if (d.DoctorNm == s.Chart.DoctorNm)
                s.Chart.DoctorNo = d.DoctorNo;

        // The customer goes first because its two keys are copied into the chart, the insurance
        // rows and the estimate.
        Shared<clsCustomerManager>().SaveData(s.Cust);
        s.Chart.CustId = s.Cust.CustId;
        s.Chart.CustSubId = s.Cust.CustSubId;
        Shared<clsChartManager>().SaveData(s.Chart);
        // The insurance rows follow from the claims: one AutoSave per claim, carrying the
        // customer's keys and that claim's InsNo.
        for (const clsCsEstAsk &a : s.Asks) {
            clsCsIns ins;
            ins.CustId = s.Cust.CustId;
            ins.CustSubId = s.Cust.CustSubId;
            ins.InsNo = a.InsNo;
            Shared<clsCsInsManager>().AutoSave(ins);
        }

        s.Est.CustId = s.Cust.CustId;
        s.Est.CustSubId = s.Cust.CustSubId;
        s.Est.ChartNo = s.Chart.ChartNo;
        // The customer and chart keys must be in the header before this save, and the EstId it
        // yields must reach the items, lines and claims before theirs.
        Shared<clsCsEstimateManager>().SaveData(s.Est);
        for (clsCsItem &i : s.Items)
            i.EstId = s.Est.EstId;
        for (clsCsMakeElmt &e : s.MkElms)
            e.EstId = s.Est.EstId;
        for (clsCsCmpltElmt &p : s.CpElms)
            p.EstId = s.Est.EstId;
        for (clsCsEstAsk &a : s.Asks)
            a.EstId = s.Est.EstId;
        Shared<clsCsItemManager>().SaveData(s.Items);
        // The estimate's key is passed beside the list, so the call still names its estimate when
        // the options left the list empty.
        Shared<clsCsMakeElmtManager>().SaveData(s.MkElms, s.Est.EstId);
        Shared<clsCsCmpltElmtManager>().SaveData(s.CpElms, s.Est.EstId);
        Shared<clsCsEstAskManager>().SaveData(s.Asks);
    });
}

void SampleEstimatesOfOneCustomer::Store(SampleEstimate &estimate)
{
    // Overwrites whatever customer and masters the caller put in. The chart is not taken over, so
    // each estimate is stored with its own.
    if (m_first) {
        estimate.Cust = m_first->Cust;
        estimate.Order = m_first->Order;
        estimate.Doctors = m_first->Doctors;
        estimate.Parties = m_first->Parties;
    }
    StoreSampleEstimate(estimate);
    // Copied only after storing, when the records hold their keys; taken earlier, the copy would
    // make the next estimate register a second customer. Later estimates do not replace it.
    if (!m_first)
        m_first = estimate;
}

QString ReceivedOverTotalQuestion(double received, double total, double discount, const QString &estNo)
{
    const QString f = QStringLiteral("#,##0");
    const QString head =
        estNo.isEmpty() ? QString() : QStringLiteral("見積番号：【") + estNo + QStringLiteral("】\r\n");
    // A zero or negative discount selects the wording without a 値引額 line. Received 500,000 against
    // 479,985 then shows an excess of 20,015; with a discount of 10,000 the second wording shows
    // 30,015.
    if (discount <= 0)
        return head +
               QStringLiteral("領収金額の合計が見積総合計を超えています。\r\nこのまま登録しますか？\r\n\r\n"
                              "領収金額合計：") +
               Format(received, f) + QStringLiteral("\r\n見積総合計：") + Format(total, f) +
               QStringLiteral("\r\n超過額：") + Format(received - total, f);
    return head +
           QStringLiteral("領収金額の合計が見積総合計から値引額を引いた額を超えています。\r\nこのまま登録しますか？"
                          "\r\n\r\n領収金額合計：") +
           Format(received, f) + QStringLiteral("\r\n見積総合計：") + Format(total, f) +
           QStringLiteral("\r\n値引額：") + Format(discount, f) + QStringLiteral("\r\n超過額：") +
           Format(received - total + discount, f);
}

clsOffice SampleCompany()
{
    clsOffice o;
    o.No = QStringLiteral("1");
    o.TradeNm = QStringLiteral("架空義肢製作所 本社工房");
    o.TradeNo = QStringLiteral("T1234567890123");
    o.Zip = QStringLiteral("100-0099");
    o.Addr1 = QStringLiteral("東京都架空区試験町4丁目5番6号");
    o.Addr2 = QStringLiteral("架空ビル2階");
    o.office = QStringLiteral("株式会社架空義肢製作所");
    o.UserNm = QStringLiteral("代表取締役　模型 次郎");
    o.Tel = QStringLiteral("03-9876-5432");
    o.Fax = QStringLiteral("03-9876-5433");
    o.Email = QStringLiteral("info@kakuu-gishi.example");
    o.URL = QStringLiteral("https://kakuu-gishi.example");
    o.Bank = QStringLiteral("見本銀行 架空支店");
    o.AcntNo = QStringLiteral("カ）カクウギシセイサクシヨ");
    o.ChkAcnt = QStringLiteral("1234567");
    return o;
}

void StoreSampleCompany()
{
    // Needs a started application, because the row is written through the shared office manager.
    clsOffice o = SampleCompany();
    Shared<clsOfficeManager>().SaveData(o);
}

void EstimateFixture::SetUp()
{
    // The base set-up comes first: it makes the database and starts the application that the
    // company row is saved through.
    AppFixture::SetUp();
    StoreSampleCompany();
}
