// A stored estimate on the estimate screen: every field it fills, the customer and chart read
// back, the lines of the item on view on tabs 2 and 3 as the items are switched, the lists of
// every line and the dropping of lines whose item is gone, the totals, and pictures of the six
// tabs.
#include "estimates/editor/CsEstimateFixture.h"

#include "core/SharedInstances.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/frmCsEstimateBasicTab.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"
#include "support/app/PriceFixture.h"
#include "support/app/ScreenDriving.h"
#include "templates/clsMstEstimateManager.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using P = CsEstimateProbe;

// The text a control shows, whatever its kind.
QString Shows(const QWidget *w)
{
    if (auto *t = qobject_cast<const ImText *>(w))
        return t->Text();
    if (auto *d = qobject_cast<const ImDate *>(w))
        return d->Value();
    if (auto *n = qobject_cast<const ImNumber *>(w))
        return n->Value();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    ADD_FAILURE() << "no text: " << w->objectName().toStdString();
    return QString();
}

QStringList Entries(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The shown texts of columns from..to of every grid row that has any, row by row.
QList<QStringList> GridRows(const FlexGrid *g, int from, int to)
{
    QList<QStringList> rows;
    for (int r = 1; r < g->Rows(); ++r) {
        QStringList row;
        bool any = false;
        for (int c = from; c <= to; ++c) {
            row << g->DisplayText(r, c);
            any = any || !g->TextMatrix(r, c).isEmpty();
        }
        if (any)
            rows << row;
    }
    return rows;
}

QList<QStringList> ElementRows(const QList<clsCsMakeElmt> &lines)
{
    QList<QStringList> rows;
    for (const clsCsMakeElmt &m : lines)
        rows << QStringList{m.EstItemNo, m.MakeElmt, m.Materials, m.Suryo, m.Price};
    return rows;
}

QList<QStringList> PartRows(const QList<clsCsCmpltElmt> &lines)
{
    QList<QStringList> rows;
    for (const clsCsCmpltElmt &p : lines)
        rows << QStringList{p.EstItemNo, p.PartsNm, p.Form, p.PartsCd, p.MakerNm, p.Suryo, p.Price};
    return rows;
}

class CsEstimateLoadTest : public CsEstimateFixture {
protected:
    void SetUp() override
    {
        CsEstimateFixture::SetUp();
        LoadPriceFixture(Conn());
    }

    // The estimate the tests open: three items, two billing parties.
    static SampleEstimate Stored(const std::function<void(SampleEstimate &)> &change = {})
    {
        SampleEstimate e = MakeSampleEstimate({.ThirdItem = true, .TwoClaims = true});
        if (change)
            change(e);
        StoreSampleEstimate(e);
        return e;
    }

    // The lines of item n of the sample, as the grid of tab 2 shows them (製作要素 to 価格).
    static QList<QStringList> ShownElements(const SampleEstimate &e, const QString &n)
    {
        QList<QStringList> rows;
        for (const clsCsMakeElmt &m : e.MkElms)
            if (m.EstItemNo == n)
                rows << QStringList{m.MakeElmt, m.Materials, m.Suryo, m.Price};
        return rows;
    }

    // The four amounts on each of the five places, "subtotal1 subtotal2 tax total".
    static QStringList Totals(const frmCsEstimate &f)
    {
        QStringList out{f.lblEstTotal[0]->text()};
        for (int k = 1; k <= 4; ++k)
            out << (f.lblSubtotal1[k]->text() + QLatin1Char(' ') + f.lblSubtotal2[k]->text() + QLatin1Char(' ') +
                    f.lblTax[k]->text() + QLatin1Char(' ') + f.lblEstTotal[k]->text());
        return out;
    }
    static QStringList Totals(const QString &s1, const QString &s2, const QString &tax, const QString &total)
    {
        QStringList out{total};
        for (int k = 1; k <= 4; ++k)
            out << s1 + QLatin1Char(' ') + s2 + QLatin1Char(' ') + tax + QLatin1Char(' ') + total;
        return out;
    }
};

// Opened in edit mode, the estimate fills the customer, chart, header, dates, discounts, the
// billing and print rows, the item grid and the totals.
TEST_F(CsEstimateLoadTest, StoredEstimateFillsTheScreen)
{
    clsMstEstimate tpl;
    tpl.ProductCd = QStringLiteral("KA-01");
    tpl.ProductNm = QStringLiteral("大腿義足 差込式 一式");
    Shared<clsMstEstimateManager>().SaveData(tpl);
    const SampleEstimate e = Stored([](SampleEstimate &s) { s.Est.ProductCd = QStringLiteral("KA-01"); });
    const clsCustomer &c = e.Cust;
    const clsCsEstimate &h = e.Est;
    auto f = Open(1, h.EstId);

    const QList<std::pair<QWidget *, QString>> fields = {
        // customer
        {f->lblCsId, c.CustId},
        {f->lblCsSubId, c.CustSubId},
        {f->lblCsNo, c.CustNo},
        {f->txtName1, c.CustNm1},
        {f->txtName2, c.CustNm2},
        {f->lblName, QStringLiteral("見本　太郎")},
        {f->txtKana1, c.CustKn1},
        {f->txtKana2, c.CustKn2},
        {f->idtBirth, c.Birth},
        {f->lblAge, QStringLiteral("67")},
        {f->lblEra, QStringLiteral("昭和33年07月15日")},
        {f->cboSex, c.Sex},
        {f->cboFamilyType, c.FamilyType},
        {f->txtInsured, c.Insured},
        {f->lblPriceKbn, c.PriceType},
        {f->txtZip, c.Zip},
        {f->cboPref, c.Pref},
        {f->cboCity, c.City},
        {f->txtAddr1, c.Addr1},
        {f->txtAddr2, c.Addr2},
        {f->txtTelNo, c.Tel},
        {f->txtFax, QString()},
        {f->lblEmail, QString()},
        {f->txtCsMemo, QString()},
        // chart, ordering institution and doctor
        {f->lblChartNo, e.Chart.ChartNo},
        {f->txtChartCd, e.Chart.ChartCd},
        {f->txtDiseaseNm, e.Chart.DiseaseNm},
        {f->cboLR, QStringLiteral("右")},
        {f->idtHospDate, e.Chart.HospDate},
        {f->txtOrderCd, QStringLiteral("H0042")},
        {f->txtOrderNm, e.Chart.OrderNm},
        {f->cboDoctor, QStringLiteral("模擬 医師")},
        {f->lblChartMemo, QString()},
        // header and product
        {f->lblEstNo, h.EstNo},
        {f->lblEstId, h.EstId},
        {f->txtEstName, h.EstNm},
        {f->lblPriceBase, QStringLiteral("2024")},
        {ScreenDriving::Named(f.get(), "txtGrantNo"), h.GrantNo},
        {f->lblStNo, QStringLiteral("2")},
        {f->lblStatus, QStringLiteral("入金待")},
        {f->txtProductCd, QStringLiteral("KA-01")},
        {f->lblProductNm, tpl.ProductNm},
        {f->cboProducer, h.ProducerNm},
        {f->cboCharge1, h.Charge1Nm},
        {f->numLifeYear, QStringLiteral("3")},
        // the stored end date, not the working date plus 3 years
        {f->idtLifeEnd, QStringLiteral("2029/03/05")},
        {f->numPartialPayment, e.Asks[0].PayPrice},
        {f->txtEstMemo, h.Memo},
        // dates
        {f->idtRecvDate, h.RecvDate},
        {f->idtEstDate, h.EstDate},
        {f->idtTickRsvDate, h.TickRsvDate},
        {f->idtPickPtnDate, h.PickPtnDate},
        {f->idtTmpSetPlnDate, h.TmpSetPlnDate},
        {f->idtTmpSetFinDate, h.TmpSetFinDate},
        {f->idtCmpltPlnDate, h.CmpltPlnDate},
        {f->idtCmpltFinDate, h.CmpltFinDate},
        {f->idtDelvPlnDate, h.DelvPlnDate},
        {f->idtDelvFinDate, h.DelvFinDate},
        {f->idtAskPlnDate, h.AskPlnDate},
        {f->idtAskFinDate, h.AskFinDate},
        {f->idtPayInPlnDate, h.PayInPlnDate},
        {f->idtPayInFinDate, QString()},
        {f->idtEstPrtDate, h.EstPrtDate},
        {f->idtItmPrtDate, h.ItmPrtDate},
        {f->idtDtlPrtDate, h.DtlPrtDate},
        // discounts and rate
        {f->cboDiscount1, QStringLiteral("95")},
        {f->cboDiscount2, QStringLiteral("100")},
        {f->cboDiscount3, QStringLiteral("100")},
        {f->cboTax, QStringLiteral("10")},
        // claim rows of the print tab
        {f->numAskPrice[0], e.Asks[0].AskPrice},
        {f->idtAskPrtDate[0], QStringLiteral("2026/03/10")},
        {f->numPayPrice[0], e.Asks[0].PayPrice},
        {f->idtPayPrtDate[0], QStringLiteral("2026/03/25")},
        {f->idtPayDate[0], QStringLiteral("2026/03/25")},
        {f->numAskPrice[1], e.Asks[1].AskPrice},
        {f->idtAskPrtDate[1], QStringLiteral("2026/03/12")},
        {f->numPayPrice[1], e.Asks[1].PayPrice},
        {f->idtPayPrtDate[1], QStringLiteral("2026/03/13")},
        {f->idtPayDate[1], QStringLiteral("2026/03/13")},
        {f->lblAskPrice, QStringLiteral("725,560")},
        {f->lblPayPrice, QStringLiteral("725,560")},
    };
    for (const auto &[w, expected] : fields)
        EXPECT_EQ(Shows(w), expected) << w->objectName().toStdString() << " " << w->property("Index").toInt();

    EXPECT_TRUE(f->optIns[0]->isChecked());
    QStringList doctors = Entries(f->cboDoctor);
    doctors.sort();
    EXPECT_EQ(doctors, (QStringList{QStringLiteral("模擬 医師"), QStringLiteral("試験 花子")}));
    EXPECT_TRUE(f->numPartialPayment->isEnabled());
    // Billing rows (法別 and party codes shown by name, a stored party's number kept for the
    // print) and the print rows.
    EXPECT_EQ(GridRows(f->flxIns, frmCsEstimate::BcInsNo, frmCsEstimate::BcClaimNm),
              (QList<QStringList>{{"1", "社保", e.Asks[0].ClaimNo, "S0001", "架空市社会保険事務所"},
                                  {"99", "自己負担", "", "", "見本 太郎"}}));
    EXPECT_EQ(GridRows(f->flxPrint, frmCsEstimate::PcInsNo, frmCsEstimate::PcClaimNm),
              (QList<QStringList>{{"社保", "架空市社会保険事務所"}, {"自己負担", "見本 太郎"}}));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Shown(f->numAskPrice[k]), k < 2) << k;
        EXPECT_EQ(Shown(f->lblClaim[k]), k < 2) << k;
        EXPECT_EQ(WidgetKit::OwnEnabled(f->idtPayDate[k]), k < 2) << k;
    }
    // Items, their codes shown by name.
    EXPECT_EQ(GridRows(f->flxItem, frmCsEstimate::IcSel, frmCsEstimate::IcGrantRepair),
              (QList<QStringList>{{"", "殻構造義足", "大腿義足", "大腿義足", "差込式", "採型", "交付"},
                                  {"", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "採型", "交付"},
                                  {"", "骨格構造義足", "下腿義足", "下腿義足", "PTB式", "なし", "交付"}}));
    // Elements 608,000 at 95 %, parts 82,000, tax 10 %.
    EXPECT_EQ(Totals(*f), Totals("577,600", "82,000", "65,960", "725,560"));
    // No line tab is in front: no item is on view, every line is held.
    EXPECT_TRUE(f->lblItemIdx[2]->text().isEmpty());
    EXPECT_EQ(P::HeldMakeElmts(*f).size(), e.MkElms.size());
    EXPECT_EQ(P::HeldCmpltElmts(*f).size(), e.CpElms.size());
    // Loading is no change of the estimate.
    EXPECT_FALSE(f->IsEdited());
    EXPECT_TRUE(TryClose(*f));
}

// The edges of showing: a product code naming no template leaves the product name; a chart
// without an ordering institution leaves no doctor list but the doctor's name; a customer
// without birth date leaves the age; 内金額 follows the billing rows and claim 1's 領収金額 (also
// 0); more claims than rows show the first four; an estimate without a chart opens.
TEST_F(CsEstimateLoadTest, ShowingEdges)
{
    const SampleEstimate e = Stored([](SampleEstimate &s) {
        s.Est.ProductCd = QStringLiteral("NONE");
        s.Cust.Birth.clear();
        s.Asks[0].PayPrice = QStringLiteral("0");
    });
    auto f = Open(1, QString());
    f->lblProductNm->setText(QStringLiteral("前の製品"));
    f->lblAge->setText(QStringLiteral("40"));
    f->SetEstId(e.Est.EstId);
    // A chart that names no ordering institution.
    Conn()->Execute(QStringLiteral("UPDATE [顧客カルテ] SET [受注先No] = 0"));
    ASSERT_TRUE(P::LoadEstimate(*f));
    EXPECT_EQ(f->lblProductNm->text(), QStringLiteral("前の製品"));
    EXPECT_TRUE(f->txtOrderCd->Text().isEmpty());
    EXPECT_EQ(f->cboDoctor->count(), 0);
    EXPECT_EQ(f->cboDoctor->currentText(), QStringLiteral("模擬 医師"));
    EXPECT_EQ(f->lblAge->text(), QStringLiteral("40"));
    EXPECT_TRUE(f->numPartialPayment->isEnabled());
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("0"));

    // Five claims: four rows, the fifth shows nowhere; no claims: 内金額 disabled and every claim
    // row hidden.
    QList<clsCsEstAsk> five;
    for (int i = 1; i <= 5; ++i)
        five << SampleClaim(QString::number(i), QString::number(i), QStringLiteral("請求先%1").arg(i),
                            QString::number(i * 1000));
    Conn()->Execute(QStringLiteral("DELETE FROM [顧客見積請求]"));
    for (clsCsEstAsk &a : five)
        a.EstId = e.Est.EstId;
    Shared<clsCsEstAskManager>().SaveData(five);
    ASSERT_TRUE(P::LoadEstimate(*f));
    EXPECT_EQ(f->flxIns->TextMatrix(4, frmCsEstimate::BcClaimNm), QStringLiteral("請求先4"));
    EXPECT_EQ(f->flxIns->TextMatrix(4, frmCsEstimate::BcInsNm), QStringLiteral("組合健保"));
    EXPECT_EQ(f->numAskPrice[3]->Value(), QStringLiteral("4000"));
    EXPECT_EQ(f->lblAskPrice->text(), QStringLiteral("10,000"));
    EXPECT_TRUE(Shown(f->lblClaim[3]));

    Conn()->Execute(QStringLiteral("DELETE FROM [顧客見積請求]"));
    f->numPartialPayment->SetValue(1234.0);
    ASSERT_TRUE(P::LoadEstimate(*f));
    EXPECT_TRUE(f->flxIns->TextMatrix(1, frmCsEstimate::BcInsNo).isEmpty());
    EXPECT_FALSE(f->numPartialPayment->isEnabled());
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("1234"));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Shown(f->lblClaim[k])) << k;
    EXPECT_EQ(f->lblAskPrice->text(), QStringLiteral("0"));

    // An estimate stored without a chart shows the customer and no chart.
    Conn()->Execute(QStringLiteral("UPDATE [顧客見積情報] SET [カルテNo] = NULL"));
    ASSERT_TRUE(P::LoadEstimate(*f));
    EXPECT_EQ(f->txtName1->Text(), QStringLiteral("見本"));
    EXPECT_TRUE(f->lblChartNo->text().isEmpty());
    EXPECT_TRUE(f->txtChartCd->Text().isEmpty());
    EXPECT_TRUE(f->cboDoctor->currentText().isEmpty());
}

// The customer shown reads back as it was; the chart's shown fields read back with 入通院開始日
// carrying its time; a customer without number reads back without one.
TEST_F(CsEstimateLoadTest, CustomerAndChartReadBack)
{
    const SampleEstimate e = Stored();
    auto f = Open(1, e.Est.EstId);
    clsCustomer expected = e.Cust;
    expected.AddDate.clear();
    expected.UpdDate.clear();
    expected.UpdUserNo = QStringLiteral("1");
    const clsCustomer read = P::ReadCustomer(*f);
    const QList<std::pair<const char *, QString clsCustomer::*>> fields = {
        {"CustId", &clsCustomer::CustId},
        {"CustSubId", &clsCustomer::CustSubId},
        {"CustNo", &clsCustomer::CustNo},
        {"CustNm1", &clsCustomer::CustNm1},
        {"CustNm2", &clsCustomer::CustNm2},
        {"CustKn1", &clsCustomer::CustKn1},
        {"CustKn2", &clsCustomer::CustKn2},
        {"Sex", &clsCustomer::Sex},
        {"Birth", &clsCustomer::Birth},
        {"Zip", &clsCustomer::Zip},
        {"Pref", &clsCustomer::Pref},
        {"City", &clsCustomer::City},
        {"Addr1", &clsCustomer::Addr1},
        {"Addr2", &clsCustomer::Addr2},
        {"Tel", &clsCustomer::Tel},
        {"Fax", &clsCustomer::Fax},
        {"mail", &clsCustomer::mail},
        {"PriceType", &clsCustomer::PriceType},
        {"Insured", &clsCustomer::Insured},
        {"FamilyType", &clsCustomer::FamilyType},
        {"AddDate", &clsCustomer::AddDate},
        {"UpdDate", &clsCustomer::UpdDate},
        {"UpdUserNo", &clsCustomer::UpdUserNo},
        {"Memo", &clsCustomer::Memo},
    };
    for (const auto &[name, field] : fields)
        EXPECT_EQ(read.*field, expected.*field) << name;

    clsChart chart;
    clsOrder order;
    clsDoctor doctor;
    P::ReadChart(*f, chart, order, doctor);
    EXPECT_EQ(chart.ChartNo, e.Chart.ChartNo);
    EXPECT_EQ(chart.ChartCd, e.Chart.ChartCd);
    EXPECT_EQ(chart.DiseaseNm, e.Chart.DiseaseNm);
    EXPECT_EQ(chart.LR, e.Chart.LR);
    EXPECT_EQ(chart.HospDate, QStringLiteral("2025/11/20 00:00:00"));
    EXPECT_EQ(chart.OrderNm, e.Chart.OrderNm);
    EXPECT_EQ(chart.DoctorNm, e.Chart.DoctorNm);
    EXPECT_EQ(chart.UpdUserNo, QStringLiteral("1"));
    EXPECT_EQ(order.OrderCd, QStringLiteral("H0042"));
    EXPECT_EQ(order.OrderNm, e.Chart.OrderNm);
    EXPECT_EQ(doctor.DoctorNm, e.Chart.DoctorNm);

    // A customer typed on a new estimate has no number yet.
    auto n = Open(0);
    EXPECT_EQ(n->lblCsNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_TRUE(P::ReadCustomer(*n).CustNo.isEmpty());
    EXPECT_TRUE(P::ReadCustomer(*n).Birth.isEmpty());
}

// What the screen shows of a stored header it gives back to the save as stored, column by column
// of the header's declared list: a stored field the screen has no box for (a new column left
// off the basic tab's table of boxes) is named. The sample fills every field the clerk sees, so
// that a field it left empty cannot pass unseen.
TEST_F(CsEstimateLoadTest, EveryStoredHeaderFieldComesBackFromTheScreen)
{
    const SampleEstimate e = Stored([](SampleEstimate &s) { s.Est.ProductCd = QStringLiteral("KA-01"); });
    auto f = Open(1, e.Est.EstId);
    clsCsEstimate stored;
    Shared<clsCsEstimateManager>().GetData(e.Est.EstId, stored);
    const clsCsEstimate shown = P::EstimateInput(*f);
    // Not the screen's to give back: the stage, the totals, the day of the last payment and the
    // editor's number are worked out by the save; the stamps are the store's. The sample leaves
    // the others empty.
    const QStringList worked{"ProcKbnNo", "Total", "EstSum", "PayInFinDate", "UpdUserNo"};
    const QStringList emptyInSample{"Claim", "ProducerNo", "Category", "Frame", "OpnPrtDate", "Memo"};
    for (size_t i = 0; i < CsEstimateHeader::kColumns.size(); ++i) {
        const CsEstimateHeader::Column &c = CsEstimateHeader::kColumns[i];
        const QString field = QString::fromUtf8(c.Field);
        if (c.Use != CsEstimateHeader::Use::Saved || worked.contains(field))
            continue;
        const QString clsCsEstimate::*member = CsEstimateHeader::kFields[i];
        if (!emptyInSample.contains(field)) {
            EXPECT_FALSE((stored.*member).isEmpty())
                << c.Field << " (" << c.Name
                << "): the sample estimate (support/app/EstimateFixture.cpp) leaves it empty";
        }
        // A date comes back with its time of day, which the store leaves off at midnight.
        const QString midnight = QStringLiteral(" 00:00:00");
        QString back = shown.*member;
        if (qstrcmp(c.Type, "DATETIME") == 0 && back.endsWith(midnight))
            back.chop(midnight.size());
        EXPECT_EQ(back, stored.*member) << c.Field << " (" << c.Name << ") does not come back from the screen";
    }
}

// Switching items on tabs 2 and 3 and back shows the same lines in the same order, ﾏｽﾀ価格
// priced again from the tables; the totals stay; a tab that is left gives its lines back.
TEST_F(CsEstimateLoadTest, ItemSwitchesKeepTheLines)
{
    const SampleEstimate e = Stored();
    auto f = Open(1, e.Est.EstId);
    const QStringList totals = Totals(*f);
    FlexGrid *g = f->flxMkElm;

    f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
    EXPECT_EQ(Entries(f->cboSelectItem[2]), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(f->lblItemIdx[2]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lblItemName[2]->text(), QStringLiteral("殻構造義足 / 大腿義足 / 大腿義足 / 差込式 / 採型 / 交付"));
    EXPECT_EQ(GridRows(g, frmCsEstimate::McMakeElmt, frmCsEstimate::McSuryo).size(), 6);
    QList<QStringList> shown;
    for (int r = 1; r <= 6; ++r)
        shown << QStringList{g->TextMatrix(r, frmCsEstimate::McMakeElmt), g->TextMatrix(r, frmCsEstimate::McMaterials),
                             g->TextMatrix(r, frmCsEstimate::McSuryo), g->TextMatrix(r, frmCsEstimate::McPrice)};
    EXPECT_EQ(shown, ShownElements(e, "1"));
    // The master price of the tables in use: 基本価格 and ソケット are in them, the others not.
    EXPECT_EQ(g->TextMatrix(1, frmCsEstimate::McMstPrice), QStringLiteral("150000"));
    EXPECT_EQ(g->TextMatrix(2, frmCsEstimate::McMstPrice), QStringLiteral("40000"));
    EXPECT_EQ(g->TextMatrix(3, frmCsEstimate::McMstPrice), QStringLiteral("0"));
    EXPECT_EQ(f->lblSumPrice[2]->text(), QStringLiteral("241,000"));
    // Item 1's lines are on view only.
    EXPECT_EQ(P::HeldMakeElmts(*f).size(), e.MkElms.size() - 6);

    g->SetTextMatrix(1, frmCsEstimate::McMstPrice, QStringLiteral("1"));
    ChooseItem(*f, 2, QStringLiteral("2"));
    EXPECT_EQ(f->lblItemIdx[2]->text(), QStringLiteral("2"));
    EXPECT_EQ(g->TextMatrix(3, frmCsEstimate::McMstPrice), QStringLiteral("20000"));
    EXPECT_EQ(f->lblSumPrice[2]->text(), QStringLiteral("132,000"));
    EXPECT_TRUE(g->TextMatrix(7, frmCsEstimate::McMakeElmt).isEmpty());
    ChooseItem(*f, 2, QStringLiteral("1"));
    QList<QStringList> again;
    for (int r = 1; r <= 6; ++r)
        again << QStringList{g->TextMatrix(r, frmCsEstimate::McMakeElmt), g->TextMatrix(r, frmCsEstimate::McMaterials),
                             g->TextMatrix(r, frmCsEstimate::McSuryo), g->TextMatrix(r, frmCsEstimate::McPrice)};
    EXPECT_EQ(again, shown);
    EXPECT_EQ(g->TextMatrix(1, frmCsEstimate::McMstPrice), QStringLiteral("150000"));
    EXPECT_EQ(Totals(*f), totals);

    // Tab 3: the same, the parts' master price from 価格部品.
    f->tabCsEst->SetTab(frmCsEstimate::TabCpElm);
    EXPECT_TRUE(f->lblItemIdx[2]->text().isEmpty());
    EXPECT_TRUE(g->TextMatrix(1, frmCsEstimate::McMakeElmt).isEmpty());
    EXPECT_EQ(ElementRows(P::HeldMakeElmts(*f)).size(), e.MkElms.size());
    FlexGrid *p = f->flxCpElm;
    const QList<QStringList> parts1 = GridRows(p, frmCsEstimate::CcPartsNm, frmCsEstimate::CcPrice);
    EXPECT_EQ(parts1, (QList<QStringList>{{"膝継手", "単軸", "K-100", "架空工業", "1", "50,000", "50,000"},
                                          {"足部", "SACH足", "F-20", "サンプル製作所", "1", "0", "20,000"}}));
    ChooseItem(*f, 3, QStringLiteral("2"));
    EXPECT_EQ(GridRows(p, frmCsEstimate::CcPartsNm, frmCsEstimate::CcPrice),
              (QList<QStringList>{{"足継手", "遊動", "A-1", "サンプル製作所", "2", "6,000", "12,000"}}));
    EXPECT_EQ(f->lblSumPrice[3]->text(), QStringLiteral("12,000"));
    ChooseItem(*f, 3, QStringLiteral("3"));
    EXPECT_TRUE(GridRows(p, frmCsEstimate::CcPartsNm, frmCsEstimate::CcPrice).isEmpty());
    ChooseItem(*f, 3, QStringLiteral("1"));
    EXPECT_EQ(GridRows(p, frmCsEstimate::CcPartsNm, frmCsEstimate::CcPrice), parts1);
    EXPECT_EQ(Totals(*f), totals);

    // Leaving and entering again: every line held in between, the same item back on view.
    f->tabCsEst->SetTab(frmCsEstimate::TabItem);
    EXPECT_EQ(PartRows(P::HeldCmpltElmts(*f)).size(), e.CpElms.size());
    f->tabCsEst->SetTab(frmCsEstimate::TabCpElm);
    EXPECT_EQ(f->lblItemIdx[3]->text(), QStringLiteral("1"));
    EXPECT_EQ(Totals(*f), totals);
    // Looking at the lines changes nothing of the estimate.
    EXPECT_FALSE(f->IsEdited());
}

// An item with more lines than the grid's 50 rows: the grid grows while it is on view, and the
// lines go back complete; an item with fewer lines brings the grid back to 50 rows.
TEST_F(CsEstimateLoadTest, ManyLinesOfOneItemAreAllKept)
{
    const SampleEstimate e = Stored([](SampleEstimate &s) {
        for (int i = 7; i <= 60; ++i)
            s.MkElms << SampleElement("1", QString::number(i), QStringLiteral("加算%1").arg(i), QString(), "1", "100");
    });
    auto f = Open(1, e.Est.EstId);
    const QStringList totals = Totals(*f);
    f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
    FlexGrid *g = f->flxMkElm;
    ASSERT_EQ(g->Rows(), 61);
    EXPECT_EQ(g->TextMatrix(60, 0), QStringLiteral("60"));
    EXPECT_EQ(g->TextMatrix(60, frmCsEstimate::McMakeElmt), QStringLiteral("加算60"));
    EXPECT_EQ(g->CellBackColor(60, frmCsEstimate::McPrice), kShadedCellColor);
    EXPECT_EQ(P::MakeElmtLines(*f).size(), e.MkElms.size());

    ChooseItem(*f, 2, QStringLiteral("2"));
    EXPECT_EQ(g->Rows(), 51);
    QList<QStringList> item1;
    for (const clsCsMakeElmt &m : std::as_const(P::HeldMakeElmts(*f)))
        if (m.EstItemNo == QStringLiteral("1"))
            item1 << QStringList{m.MakeElmt, m.Materials, m.Suryo, m.Price};
    EXPECT_EQ(item1, ShownElements(e, "1"));
    EXPECT_EQ(Totals(*f), totals);
}

// The lines of the whole estimate: the held lines, then those of the item on view from its
// grid; a shown item whose row lost its 種目 has none. Leaving the item grid drops the held lines
// of rows that are no items and recomputes the totals.
TEST_F(CsEstimateLoadTest, LineListsAndLinesOfRemovedItems)
{
    const SampleEstimate e = Stored();
    auto f = Open(1, e.Est.EstId);
    // No item on view: the held lines as they are.
    EXPECT_EQ(ElementRows(P::MakeElmtLines(*f)), ElementRows(P::HeldMakeElmts(*f)));

    // Item 2 on view, three rows of it left in its grid.
    f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
    ChooseItem(*f, 2, QStringLiteral("2"));
    FlexGrid *g = f->flxMkElm;
    for (int r = 4; r <= 6; ++r)
        g->SetTextMatrix(r, frmCsEstimate::McMakeElmt, QString());
    // Items 3 and 1 are held (1 given back when 2 was chosen), item 2 is on view only.
    QList<QStringList> expected = ElementRows(P::HeldMakeElmts(*f));
    EXPECT_EQ(expected.size(), 8);
    for (const QStringList &row : std::as_const(expected))
        EXPECT_NE(row[0], QStringLiteral("2"));
    const QList<QStringList> item2 = {{"2", "基本価格", "", "1", "60000"},
                                      {"2", "加算", "膝継手（遊動式）", "1", "12000"},
                                      {"2", "支柱", "両側金属支柱", "2", "40000"}};
    expected << item2;
    const QList<clsCsMakeElmt> lines = P::MakeElmtLines(*f);
    EXPECT_EQ(ElementRows(lines), expected);
    EXPECT_TRUE(lines.back().EstId.isEmpty());
    EXPECT_TRUE(lines.back().ElmtNo.isEmpty());

    // Its row without 種目: neither its held nor its grid lines count.
    f->flxItem->SetTextMatrix(2, frmCsEstimate::IcItem, QString());
    expected.resize(expected.size() - 3);
    EXPECT_EQ(ElementRows(P::MakeElmtLines(*f)), expected);
    f->flxItem->SetTextMatrix(2, frmCsEstimate::IcItem, QStringLiteral("下肢装具"));

    // Rows 1 and 3 emptied on the item tab: leaving the item grid drops their lines, keeps item
    // 2's (given back when the element tab was left), and the totals follow.
    f->tabCsEst->SetTab(frmCsEstimate::TabItem);
    f->flxItem->SetTextMatrix(1, frmCsEstimate::IcPickKbn, QString());
    f->flxItem->SetTextMatrix(3, frmCsEstimate::IcItem, QString());
    ScreenDriving::Visit(f->flxItem, f->imtHosoku, [] {});
    EXPECT_EQ(ElementRows(P::HeldMakeElmts(*f)), item2);
    EXPECT_EQ(PartRows(P::HeldCmpltElmts(*f)),
              (QList<QStringList>{{"2", "足継手", "遊動", "A-1", "サンプル製作所", "2", "12000"}}));
    // 112,000 at 95 % = 106,400; parts 12,000; tax 11,840.
    EXPECT_EQ(Totals(*f), Totals("106,400", "12,000", "11,840", "130,240"));

    // No item row at all: nothing is held.
    f->flxItem->SetTextMatrix(2, frmCsEstimate::IcPickKbn, QString());
    ScreenDriving::Visit(f->flxItem, f->imtHosoku, [] {});
    EXPECT_TRUE(P::HeldMakeElmts(*f).isEmpty());
    EXPECT_TRUE(P::HeldCmpltElmts(*f).isEmpty());
    EXPECT_EQ(Totals(*f), Totals("0", "0", "0", "0"));
}

// The totals as the discount and tax combos are typed: discounts 1 and 2 on the element sum,
// discount 3 on the parts, the rate on both, a running sum rounded after each line; a discount
// that is none (or no number, which no save stores) counts 100, a rate that is none 0; full-width
// digits are the digits they are.
TEST_F(CsEstimateLoadTest, TotalsFollowDiscountsAndRate)
{
    struct Case {
        const char *name;
        QStringList elements, parts;
        QString d1, d2, d3, rate;
        QStringList totals; // subtotal 1, subtotal 2, tax, total
    };
    const Case cases[] = {
        {"95 and 70 at 10 %", {"60000", "40000"}, {}, "95", "70", "100", "10", {"66,500", "0", "6,650", "73,150"}},
        {"rate 8, rounded down", {"12345"}, {}, "100", "100", "100", "8", {"12,345", "0", "987", "13,332"}},
        {"a fractional rate", {"12345"}, {}, "100", "100", "100", "8.5", {"12,345", "0", "1,049", "13,394"}},
        {"empty rate", {"12345"}, {"1000"}, "100", "100", "100", "", {"12,345", "1,000", "0", "13,345"}},
        {"rate not a number", {"12345"}, {}, "100", "100", "100", "消費税", {"12,345", "0", "0", "12,345"}},
        {"empty discounts", {"100000"}, {"10000"}, "", "", "", "10", {"100,000", "10,000", "11,000", "121,000"}},
        {"discounts not numbers",
         {"100000"},
         {"10000"},
         "abc",
         "-",
         "x",
         "10",
         {"100,000", "10,000", "11,000", "121,000"}},
        {"full-width digits",
         {"100000"},
         {"10000"},
         "100",
         "9５",
         "100",
         "１０",
         {"95,000", "10,000", "10,500", "115,500"}},
        {"parts discount", {}, {"10000", "5000"}, "100", "100", "70", "10", {"0", "10,500", "1,050", "11,550"}},
        {"running sum rounded per line", {"2.5", "2.5", "0.5"}, {}, "100", "100", "100", "0", {"4", "0", "0", "4"}},
        {"no lines", {}, {}, "95", "70", "100", "10", {"0", "0", "0", "0"}},
    };
    auto f = Open(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<clsCsMakeElmt> &mk = P::HeldMakeElmts(*f);
        QList<clsCsCmpltElmt> &cp = P::HeldCmpltElmts(*f);
        mk.clear();
        cp.clear();
        for (const QString &price : c.elements)
            mk << SampleElement("1", "1", "基本価格", "", "1", price);
        for (const QString &price : c.parts)
            cp << SamplePart("1", "1", "膝継手", "単軸", "架空工業", "K-100", "1", price);
        // Typed into the combos: each change computes the totals again.
        f->cboDiscount1->setEditText(c.d1);
        f->cboDiscount2->setEditText(c.d2);
        f->cboDiscount3->setEditText(c.d3);
        f->cboTax->setEditText(c.rate);
        EXPECT_EQ(Totals(*f), Totals(c.totals[0], c.totals[1], c.totals[2], c.totals[3]));
    }
}

// A sum beyond 32 bits: 123 "見積金額", 0 on every total label, and a false answer that stops the
// callers. A discount of "-" is no number: it counts as none, with no runtime error's words.
TEST_F(CsEstimateLoadTest, TotalsThatCannotBeComputedShowZero)
{
    auto f = Open(0);
    P::HeldMakeElmts(*f) = {SampleElement("1", "1", "基本価格", "", "1", "100000")};
    EXPECT_TRUE(P::RecalcTotals(*f));
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("110,000"));

    P::HeldMakeElmts(*f) << SampleElement("1", "2", "基本価格", "", "1", "2147400000");
    Msgs().ExpectMsg(123, QStringLiteral("見積金額がオーバーフローします。"));
    EXPECT_FALSE(P::RecalcTotals(*f));
    Msgs().Verify();
    EXPECT_EQ(Totals(*f), Totals("0", "0", "0", "0"));

    P::HeldMakeElmts(*f).removeLast();
    f->cboDiscount1->setEditText(QStringLiteral("-"));
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("110,000"));
}

// Pictures of the six tabs of the stored estimate, the line tabs showing item 1.
TEST_F(CsEstimateLoadTest, PicturesOfTheStoredEstimate)
{
    const SampleEstimate e = Stored();
    auto f = Open(1, e.Est.EstId);
    const char *names[] = {"basic", "items", "elements", "parts", "schedule", "print"};
    for (int t = 0; t < frmCsEstimate::TabCount; ++t) {
        f->tabCsEst->SetTab(t);
        QApplication::processEvents();
        EXPECT_TRUE(
            f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_loaded_tab%1_%2.png").arg(t).arg(names[t]))));
    }
}

// Every header box the clerk types shows a field the store writes (SaveData), and the screen
// has a box of its name: a box bound to a column only the ledger or the SQL builder writes
// would lose what was typed without a word.
TEST_F(CsEstimateLoadTest, EveryHeaderBoxIsBoundToAColumnTheStoreWrites)
{
    using CsEstimateHeader::Use;
    auto f = Open(0);
    for (const auto &box : frmCsEstimateBasicTab::HeaderBoxBindings()) {
        SCOPED_TRACE(box.Name.toStdString());
        std::size_t i = 0;
        while (i < CsEstimateHeader::kFields.size() && CsEstimateHeader::kFields[i] != box.Field)
            ++i;
        ASSERT_LT(i, CsEstimateHeader::kFields.size()) << "its field is no column of the header";
        const CsEstimateHeader::Column &c = CsEstimateHeader::kColumns[i];
        EXPECT_TRUE(c.Use == Use::Saved || c.Use == Use::DataOnly)
            << box.Name.toStdString() << " shows " << c.Name << ", a column SaveData does not write";
        EXPECT_NE(ScreenDriving::Named(f.get(), box.Name), nullptr);
    }
}

} // namespace
