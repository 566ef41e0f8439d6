// The basic-information tab of the estimate editor: its controls, the customer and chart fields,
// the billing parties and the product frame.
#include "estimates/frmCsEstimateBasicTab.h"

#include "core/SharedInstances.h"
#include "platform/widgets/TabStrip.h"
#include "estimates/clsCsEstimate.h"
#include "masters/clsIns.h"
#include "masters/clsClaim.h"
#include "masters/clsOrderManager.h"
#include "masters/clsOrder.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsDoctor.h"
#include "estimates/frmCsEstimateLayoutKit.h"
#include "core/ModalHost.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "core/clsSysSettingManager.h"
#include "customers/basAddressLookup.h"
#include "customers/clsChart.h"
#include "customers/clsChartManager.h"
#include "customers/clsCsInsManager.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "estimates/basCsEstimateDraft.h"
#include "estimates/clsCsEstAsk.h"
#include "masters/clsClaimManager.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsProcKbnManager.h"
#include "pickers/CodePickerSources.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basControlUtil.h"
#include "ui/frmSelectList.h"
#include "ui/basFocusEvents.h"
#include "ui/clsCodePicker.h"
#include "ui/clsIME.h"
#include "ui/basEntryRefusal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kSexGroup = 6;
constexpr int kFamilyGroup = 5;
constexpr int kSideGroup = 3;

// The only 法別 the fourth billing row may take: the self-paying party.
const QString kSelfPayInsNo = QStringLiteral("99");
// The 保険名 under which the party list offers the customer's own names.
const QString kSelfPayNames[] = {QStringLiteral("自費"), QStringLiteral("自己負担")};
bool IsSelfPayInsNm(const QString &InsNm) { return InsNm == kSelfPayNames[0] || InsNm == kSelfPayNames[1]; }
const QString kByName = QStringLiteral("氏名");
const QString kByInsured = QStringLiteral("被保険者名");
const QString kTyped = QStringLiteral("直接入力");

// The Western year of era year 0: 令和, 平成, 昭和, 大正, 明治 by their letters; -1 for another.
int EraOffset(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case 'r': return 2018;
    case 'h': return 1988;
    case 's': return 1925;
    case 't': return 1911;
    case 'm': return 1867;
    default: return -1;
    }
}

// The condition on a customer branch: [顧客ID] = '<id>' <and> [顧客枝番] = <branch>.
QString BranchWhere(const QString &custId, int32_t subId, const QString &conjunction)
{
    return QStringLiteral("[顧客ID] = '") + EscapeSql(custId) + QStringLiteral("' ") + conjunction +
           QStringLiteral(" [顧客枝番] = ") + QString::number(subId);
}

// The boxes of the tab that type a stored field of the estimate's header, each declared once:
// made, placed, shown from the draft and read back into it by this table, and reached by Enter
// in reading order where it stands. A field the clerk types here is one line below and its
// column in core/CsEstimateHeaderColumns.h.
enum class BoxKind {
    Text, // an ImText: RTrim of what is typed
    Date, // an ImDate: the date as stored
};
enum class BoxPlace {
    ChartLine, // on the chart's line after the chart number, its caption before it
    OwnLine,   // a line of its own at the end of the customer frame, under 主治医
};
struct HeaderBox {
    const char16_t *Name; // the box's objectName ("txtGrantNo")
    BoxKind Kind;
    const char16_t *Caption; // "交付券番号："
    QString clsCsEstimate::*Field;
    int MaxChars;   // Text: the most characters it takes
    ImeMode Ime;    // Text: the input method on entry
    int WidthTwips; // Text: 0 takes the width its line leaves
    BoxPlace Place;
};
using Box = BoxKind;
using At = BoxPlace;
const HeaderBox kHeaderBoxes[] = {
    {u"txtGrantNo", Box::Text, u"交付券番号：", &clsCsEstimate::GrantNo, 30, ImeMode::Off, 1900, At::ChartLine},
};

// One two-column entry of a party list: the code goes into the cell, the party's number is the
// entry's data.
QString PartyEntry(const QString &claimNo, const QString &claimCd, const QString &claimNm)
{
    return QStringLiteral("|#") + claimNo + QStringLiteral("*1;") + claimCd + QLatin1Char('\t') + claimNm;
}

} // namespace

// The boxes of the customer and chart group.
void frmCsEstimateBasicTab::BuildCustomerBoxes(QGroupBox *c)
{
    using namespace CsEstimateLayoutKit;
    txtName1 = MakeImText(c, QStringLiteral("txtName1"), 30, ImeMode::Hiragana, 1700);
    txtName2 = MakeImText(c, QStringLiteral("txtName2"), 30, ImeMode::Hiragana, 1700);
    cmdCustSelect = SmallButton(c, QStringLiteral("cmdCustSelect"), QStringLiteral("▼"));
    txtKana1 = MakeImText(c, QStringLiteral("txtKana1"), 50, ImeMode::KatakanaHalf, 1700);
    txtKana2 = MakeImText(c, QStringLiteral("txtKana2"), 50, ImeMode::KatakanaHalf, 1700);
    txtKana1->SetNarrowKana(true);
    txtKana2->SetNarrowKana(true);
    idtBirth = MakeDate(c, QStringLiteral("idtBirth"));
    SetEntryCaption(idtBirth, QStringLiteral("生年月日"));
    txtEra = MakeImText(c, QStringLiteral("txtEra"), 0, ImeMode::Off, 2000);
    txtEra->setProperty("Tag", QStringLiteral("Attached")); // an entry aid that holds no data
    // Away from the focus it shows its hint in the grey of an inactive title.
    QPalette hint = txtEra->palette();
    hint.setColor(QPalette::Text, hint.color(QPalette::Disabled, QPalette::WindowText));
    txtEra->setPalette(hint);
    lblEra = MakeDisplayLabel(c, QStringLiteral("lblEra"), 2100);
    lblAge = MakeDisplayLabel(c, QStringLiteral("lblAge"), 450, Qt::AlignRight);
    lblAge->setFixedWidth(TwipsToPx(450));
    cboSex = MakeList(c, QStringLiteral("cboSex"), 800);
    cboFamilyType = MakeList(c, QStringLiteral("cboFamilyType"), 800);
    lblPriceKbn = MakeDisplayLabel(c, QStringLiteral("lblPriceKbn"), 700, Qt::AlignCenter);
    optIns[0] = MakeIndexed(new QRadioButton(QStringLiteral("記入"), c), QStringLiteral("optIns"), 0);
    optIns[1] = MakeIndexed(new QRadioButton(QStringLiteral("氏名に同じ"), c), QStringLiteral("optIns"), 1);
    txtInsured = MakeImText(c, QStringLiteral("txtInsured"), 50, ImeMode::Hiragana, 2400);
    txtZip = MakeImText(c, QStringLiteral("txtZip"), 8, ImeMode::Off, 1000);
    txtZip->SetFormat(QStringLiteral("9"));
    txtZip->SetAllowedChars(QStringLiteral("-"));
    cmdSetZip = SmallButton(c, QStringLiteral("cmdSetZip"), QStringLiteral("〒"));
    cboPref = MakeTyped(c, QStringLiteral("cboPref"), 1300);
    cboCity = MakeTyped(c, QStringLiteral("cboCity"), 1900);
    txtAddr1 = MakeImText(c, QStringLiteral("txtAddr1"), 100, ImeMode::Hiragana);
    txtAddr2 = MakeImText(c, QStringLiteral("txtAddr2"), 100, ImeMode::Hiragana);
    NameAddressBoxes(cboPref, cboCity, txtAddr1, txtAddr2);
    txtTelNo = MakeImText(c, QStringLiteral("txtTelNo"), 30, ImeMode::Off, 1700);
    txtFax = MakeImText(c, QStringLiteral("txtFax"), 30, ImeMode::Off, 1700);
    lblEmail = MakeDisplayLabel(c, QStringLiteral("lblEmail"), 2800);
    txtCsMemo = MakeImText(c, QStringLiteral("txtCsMemo"), 255, ImeMode::Hiragana);
    txtChartCd = MakeImText(c, QStringLiteral("txtChartCd"), 30, ImeMode::Off, 1700);
    cmdChartSelect = SmallButton(c, QStringLiteral("cmdChartSelect"), QStringLiteral("▼"));
    for (const HeaderBox &box : kHeaderBoxes) {
        const QString name = QString::fromUtf16(box.Name);
        if (box.Kind == Box::Date)
            SetEntryCaption(MakeDate(c, name), CaptionName(QString::fromUtf16(box.Caption)));
        else
            MakeImText(c, name, box.MaxChars, box.Ime, box.WidthTwips);
    }
    txtGrantNo = c->findChild<ImText *>(QStringLiteral("txtGrantNo"));
    txtDiseaseNm = MakeImText(c, QStringLiteral("txtDiseaseNm"), 60, ImeMode::Hiragana);
    cboLR = MakeList(c, QStringLiteral("cboLR"), 800);
    idtHospDate = MakeDate(c, QStringLiteral("idtHospDate"));
    SetEntryCaption(idtHospDate, QStringLiteral("入通院日"));
    txtOrderCd = MakeImText(c, QStringLiteral("txtOrderCd"), 20, ImeMode::Off, 1100);
    txtOrderNm = MakeImText(c, QStringLiteral("txtOrderNm"), 80, ImeMode::Hiragana);
    cmdOrderSelect = SmallButton(c, QStringLiteral("cmdOrderSelect"), QStringLiteral("▼"));
    cboDoctor = MakeTyped(c, QStringLiteral("cboDoctor"), 2400);
    lblChartNo = KeyLabel(c, QStringLiteral("lblChartNo"));
    lblChartMemo = MakeDisplayLabel(c, QStringLiteral("lblChartMemo"), 2000);
}

// The customer and chart group, a caption and its boxes a line.
void frmCsEstimateBasicTab::LayOutCustomerGroup(QGroupBox *c)
{
    using namespace CsEstimateLayoutKit;
    auto *cg = FormGrid();
    int r = 0;
    auto line = [&](const QString &caption, QLayout *fields) {
        if (!caption.isEmpty())
            cg->addWidget(Caption(c, caption), r, 0);
        cg->addLayout(fields, r, 1);
        ++r;
    };
    line(QStringLiteral("氏名："), Row({txtName1, txtName2, cmdCustSelect}));
    line(QStringLiteral("ﾌﾘｶﾞﾅ："), Row({txtKana1, txtKana2}));
    line(QStringLiteral("生年月日："), Row({idtBirth, txtEra, lblEra, lblAge, Text(c, QStringLiteral("歳"))}));
    line(QStringLiteral("性別："), Row({cboSex, Caption(c, QStringLiteral("本人区分：")), cboFamilyType,
                                        Caption(c, QStringLiteral("価格区分：")), lblPriceKbn}));
    line(QStringLiteral("被保険者名："), Row({optIns[0], optIns[1], txtInsured}));
    line(QStringLiteral("郵便番号："), Row({txtZip, cmdSetZip}));
    line(QStringLiteral("住所："), Row({cboPref, cboCity}));
    line(QString(), Row({txtAddr1}, false));
    line(QString(), Row({txtAddr2}, false));
    line(QStringLiteral("TEL："), Row({txtTelNo, Caption(c, QStringLiteral("FAX：")), txtFax}));
    line(QStringLiteral("E-MAIL："), Row({lblEmail}));
    line(QStringLiteral("(備考)："), Row({txtCsMemo}, false));
    auto *rule = new QFrame(c);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    cg->addWidget(rule, r++, 0, 1, 2);
    auto headerBoxes = [&](At place, QHBoxLayout *row) {
        for (const HeaderBox &box : kHeaderBoxes) {
            if (box.Place != place)
                continue;
            QWidget *w = c->findChild<QWidget *>(QString::fromUtf16(box.Name));
            if (place == At::ChartLine) {
                row->addWidget(Caption(c, QString::fromUtf16(box.Caption)));
                row->addWidget(w);
            } else {
                line(QString::fromUtf16(box.Caption), Row({w}, box.Kind == Box::Date || box.WidthTwips != 0));
            }
        }
    };
    QHBoxLayout *chart = Row({txtChartCd, cmdChartSelect}, false);
    headerBoxes(At::ChartLine, chart);
    chart->addStretch();
    line(QStringLiteral("カルテ番号："), chart);
    auto *disease = new QHBoxLayout;
    disease->setSpacing(TwipsToPx(kGap));
    disease->addWidget(txtDiseaseNm, 1);
    disease->addWidget(Caption(c, QStringLiteral("(左/右)：")));
    disease->addWidget(cboLR);
    line(QStringLiteral("病名原因："), disease);
    line(QStringLiteral("入通院日："), Row({idtHospDate, Caption(c, QStringLiteral("カルテ備考：")), lblChartMemo}));
    auto *order = new QHBoxLayout;
    order->setSpacing(TwipsToPx(kGap));
    order->addWidget(txtOrderCd);
    order->addWidget(txtOrderNm, 1);
    order->addWidget(cmdOrderSelect);
    line(QStringLiteral("受注先："), order);
    line(QStringLiteral("主治医："), Row({cboDoctor}));
    headerBoxes(At::OwnLine, nullptr);
    cg->setColumnStretch(1, 1);
    cg->setRowStretch(r, 1);
    Contain(c, cg);
}

// Billing parties.
void frmCsEstimateBasicTab::BuildBillingGrid(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    flxIns = MakeEditGrid(frame, QStringLiteral("flxIns"), InsRows,
                          {QString(), QStringLiteral("法別No"), QStringLiteral("保険名"), QStringLiteral("請求先No"),
                           QStringLiteral("請求先ｺｰﾄﾞ"), QStringLiteral("請求先")},
                          {270, 660, 1140, 1185, 1290, 2040});
    flxIns->SetColHidden(BcInsNo, true);
    flxIns->SetColHidden(BcClaimNo, true);
    GiveRowsOwnClaimNos(1);
    for (int col : {BcInsNm, BcClaimCd, BcClaimNm})
        flxIns->SetColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    FitRows(flxIns, InsRows);
    FitColumns(flxIns);
    // 請求先 takes the width the column beside the customer leaves, so party names show whole.
    flxIns->setMaximumWidth(QWIDGETSIZE_MAX);
    flxIns->horizontalHeader()->setStretchLastSection(true);
}

// Product.
void frmCsEstimateBasicTab::BuildProductGroup(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    fraProduct = MakeGroup(frame, QStringLiteral("fraProduct"), QStringLiteral("製品情報"));
    QGroupBox *p = fraProduct;
    cboProducer = MakeTyped(p, QStringLiteral("cboProducer"), 2400);
    txtProductCd = MakeImText(p, QStringLiteral("txtProductCd"), 12, ImeMode::Off, 1300);
    cmdProductSelect = SmallButton(p, QStringLiteral("cmdProductSelect"), QStringLiteral("▼"));
    lblProductNm = MakeDisplayLabel(p, QStringLiteral("lblProductNm"), 2400);
    lblProductNm->setWordWrap(false);
    lblLifeYear = Caption(p, QStringLiteral("耐用年数："));
    numLifeYear = MakeNumber(p, QStringLiteral("numLifeYear"), QStringLiteral("#0"), 99, 500);
    lblLifeYear->setBuddy(numLifeYear); // names the box in its messages
    lblLifeYearUnit = Text(p, QStringLiteral("年"));
    lblLifeEnd = Caption(p, QStringLiteral("→ 耐用完了日："));
    idtLifeEnd = MakeDate(p, QStringLiteral("idtLifeEnd"));
    SetEntryCaption(idtLifeEnd, QStringLiteral("耐用完了日"));
    lblCategory = MakeDisplayLabel(p, QStringLiteral("lblCategory"), 700, Qt::AlignCenter);
    lblFrame = MakeDisplayLabel(p, QStringLiteral("lblFrame"), 700, Qt::AlignCenter);
    lblPartialPayment = Caption(p, QStringLiteral("内金額："));
    numPartialPayment =
        MakeNumber(p, QStringLiteral("numPartialPayment"), QStringLiteral("#,##0"), 999999999, kAmountWidth);
    lblPartialPayment->setBuddy(numPartialPayment);
    lblEstTotal[0] = MakeIndexed(Amount(p, QString()), QStringLiteral("lblEstTotal"), 0);
    auto *pg = FormGrid();
    pg->addWidget(Caption(p, QStringLiteral("製作担当者：")), 0, 0);
    pg->addLayout(Row({cboProducer}), 0, 1);
    pg->addWidget(Caption(p, QStringLiteral("製品コード：")), 1, 0);
    auto *product = new QHBoxLayout;
    product->setSpacing(TwipsToPx(kGap));
    product->addWidget(txtProductCd);
    product->addWidget(cmdProductSelect);
    product->addWidget(lblProductNm, 1);
    pg->addLayout(product, 1, 1);
    pg->addWidget(lblLifeYear, 2, 0);
    pg->addLayout(Row({numLifeYear, lblLifeYearUnit, lblLifeEnd, idtLifeEnd}), 2, 1);
    pg->addWidget(Caption(p, QStringLiteral("部類識別：")), 3, 0);
    pg->addLayout(Row({lblCategory, Caption(p, QStringLiteral("骨格殻別：")), lblFrame}), 3, 1);
    pg->addWidget(lblPartialPayment, 4, 0);
    pg->addLayout(Row({numPartialPayment, Caption(p, QStringLiteral("合計金額：")), lblEstTotal[0]}), 4, 1);
    pg->setColumnStretch(1, 1);
    Contain(p, pg);
}

// Simple printing.
void frmCsEstimateBasicTab::BuildPrintGroup(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    fraPrint = MakeGroup(frame, QStringLiteral("fraPrint"), QStringLiteral("簡易帳票印刷"));
    QGroupBox *s = fraPrint;
    idtPickPtnDate2 = MakeDate(s, QStringLiteral("idtPickPtnDate2"));
    idtDelvFinDate2 = MakeDate(s, QStringLiteral("idtDelvFinDate2"));
    idtPayPrtDate2 = MakeDate(s, QStringLiteral("idtPayPrtDate2"));
    SetEntryCaption(idtPickPtnDate2, QStringLiteral("採型日"));
    SetEntryCaption(idtDelvFinDate2, QStringLiteral("納品日"));
    SetEntryCaption(idtPayPrtDate2, QStringLiteral("領収書発行日"));
    cboCharge1 = MakeTyped(s, QStringLiteral("cboCharge1"), 2400);
    cmdEtcPrt[2] = MakeIndexed(MakeButton(s, QString(), QStringLiteral("領収書印刷")), QStringLiteral("cmdEtcPrt"), 2);
    cmdOpnPrt[2] = MakeIndexed(MakeButton(s, QString(), QStringLiteral("意見書印刷")), QStringLiteral("cmdOpnPrt"), 2);
    auto *sg = FormGrid();
    sg->addWidget(Caption(s, QStringLiteral("採型日：")), 0, 0);
    sg->addLayout(Row({idtPickPtnDate2, Caption(s, QStringLiteral("納品日：")), idtDelvFinDate2}), 0, 1);
    sg->addWidget(Caption(s, QStringLiteral("領収書発行日：")), 1, 0);
    sg->addLayout(Row({idtPayPrtDate2}), 1, 1);
    sg->addWidget(Caption(s, QStringLiteral("担当義肢装具士：")), 2, 0);
    sg->addLayout(Row({cboCharge1}), 2, 1);
    sg->addLayout(Row({cmdEtcPrt[2], cmdOpnPrt[2]}), 3, 1);
    sg->setColumnStretch(1, 1);
    Contain(s, sg);
}

void frmCsEstimateBasicTab::BuildBasicTab(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    // Customer and chart.
    fraCust = MakeGroup(frame, QStringLiteral("fraCust"), QStringLiteral("顧客情報"));
    BuildCustomerBoxes(fraCust);
    LayOutCustomerGroup(fraCust);
    BuildBillingGrid(frame);
    BuildProductGroup(frame);
    BuildPrintGroup(frame);

    auto *right = new QVBoxLayout;
    right->setSpacing(TwipsToPx(90));
    right->addWidget(Text(frame, QStringLiteral("保険（法別）：")));
    right->addWidget(flxIns);
    right->addWidget(fraProduct);
    right->addWidget(fraPrint);
    right->addStretch();
    auto *all = new QHBoxLayout(frame);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(TwipsToPx(120));
    all->addWidget(fraCust, 1);
    all->addLayout(right);
}

QList<frmCsEstimateBasicTab::HeaderBoxBinding> frmCsEstimateBasicTab::HeaderBoxBindings()
{
    QList<HeaderBoxBinding> out;
    for (const HeaderBox &box : kHeaderBoxes)
        out.append({QString::fromUtf16(box.Name), box.Field});
    return out;
}

void frmCsEstimateBasicTab::ShowHeaderBoxes(const clsCsEstimate &Header)
{
    for (const HeaderBox &box : kHeaderBoxes) {
        const QString name = QString::fromUtf16(box.Name);
        if (box.Kind == Box::Date)
            fraCust->findChild<ImDate *>(name)->SetValue(Header.*box.Field);
        else
            fraCust->findChild<ImText *>(name)->SetText(Header.*box.Field);
    }
}

void frmCsEstimateBasicTab::ReadHeaderBoxes(clsCsEstimate &Header) const
{
    for (const HeaderBox &box : kHeaderBoxes) {
        const QString name = QString::fromUtf16(box.Name);
        if (box.Kind == Box::Date)
            Header.*box.Field = StoredDateTime(fraCust->findChild<ImDate *>(name));
        else
            Header.*box.Field = RTrim(fraCust->findChild<ImText *>(name)->Text());
    }
}

bool frmCsEstimateBasicTab::SetLifeYearVisible()
{
    try {
        const bool shown = SystemSetting(38) != 2;
        for (QWidget *w :
             std::initializer_list<QWidget *>{lblLifeYear, numLifeYear, lblLifeYearUnit, lblLifeEnd, idtLifeEnd})
            w->setVisible(shown);
        fraPrint->setVisible(true);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

void frmCsEstimateBasicTab::cboLR_LostFocus()
{
    try {
        txtDiseaseNm->SetComposedText(ReplaceLR(txtDiseaseNm->Text(), cboLR->currentText()));
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateBasicTab::cboProducer_LostFocus()
{
    try {
        WidgetKit::SetComboText(cboCharge1, cboProducer->currentText());
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateBasicTab::ClearPersonalInfo()
{
    for (ImText *box : {txtName1, txtName2, txtKana1, txtKana2, txtZip, txtAddr1, txtAddr2, txtTelNo})
        box->SetText(QString());
    idtBirth->SetValue(QString());
    lblAge->clear();
    lblName->clear();
    SetCboAsst(cboSex, false, false, kSexGroup);
    SetCboAsst(cboFamilyType, false, false, kFamilyGroup);
    SetCboPref(cboPref, false, false);
    SetCboCity(cboCity, false, false, QString());
    lblCsId->clear();
    lblCsNo->setText(AutoNumber);
    lblEra->clear();
}

void frmCsEstimateBasicTab::SetupBasicLists()
{
    // Typed text is limited in bytes as counted in Shift JIS.
    const std::pair<QComboBox *, int> limits[] = {
        {cboPref, 8}, {cboCity, 12}, {cboDoctor, 15}, {cboProducer, 25}, {cboCharge1, 25}};
    for (const auto &[combo, bytes] : limits)
        SetComboMaxBytes(combo, bytes);
    // What a pick or a program puts in is read whole at the save as the columns store it.
    const std::pair<QComboBox *, int> columns[] = {
        {cboPref, 20}, {cboCity, 40}, {cboDoctor, 50}, {cboProducer, 50}, {cboCharge1, 50}};
    for (const auto &[combo, chars] : columns)
        SetComboColumnChars(combo, chars);
    SetCboProducer(cboCharge1, QStringLiteral("[有効Flg] = 0"));
    SetCboAsst(cboSex, false, false, kSexGroup);
    SetCboAsst(cboFamilyType, false, false, kFamilyGroup);
    SetCboProducer(cboProducer, QStringLiteral("[有効Flg] = 0"));
    SetCboAsst(cboLR, false, false, kSideGroup);
}

void frmCsEstimateBasicTab::ResetBasicLists()
{
    SetCboPref(cboPref, false, false);
    SetCboCity(cboCity, false, false, QString());
    SetCboDoctor(cboDoctor, QStringLiteral("[有効Flg] = 0"));
    for (QComboBox *c : {cboSex, cboFamilyType, cboLR})
        SetCboAsstData(c, QString());
    optIns[0]->setChecked(true);
}

void frmCsEstimateBasicTab::ResetBasicTab()
{
    flxIns->ClearData();
    GiveRowsOwnClaimNos(1);
    lblAge->clear();
    lblPartialPayment->setVisible(true);
    numPartialPayment->setVisible(true);
    numPartialPayment->setEnabled(true);
}

void frmCsEstimateBasicTab::ConnectCustomerHandlers()
{
    OnLostFocus(cboLR, [this] { cboLR_LostFocus(); });
    OnLostFocus(cboProducer, [this] { cboProducer_LostFocus(); });
    // Customer and chart.
    QObject::connect(cmdCustSelect, &QPushButton::clicked, Window(), [this] { cmdCustSelect_Click(); });
    QObject::connect(cmdChartSelect, &QPushButton::clicked, Window(), [this] { cmdChartSelect_Click(); });
    OnGotFocus(txtEra, [this] { txtEra_GotFocus(); });
    OnLostFocus(txtEra, [this] { txtEra_LostFocus(); });
    OnLostFocus(idtBirth, [this] { idtBirth_LostFocus(); });
    for (ImText *box : {txtName1, txtName2}) {
        OnGotFocus(box, [this, box] { FocusText = RTrim(box->Text()); });
        OnLostFocus(box, [this, box] { txtName_LostFocus(box); });
    }
    // The postal code is compared as typed, the other boxes without trailing blanks.
    OnGotFocus(txtZip, [this] { FocusText = txtZip->Text(); });
    OnLostFocus(txtZip, [this] { txtZip_LostFocus(); });
    QObject::connect(cmdSetZip, &QPushButton::clicked, Window(), [this] { cmdSetZip_Click(); });
    OnGotFocus(cboPref, [this] { FocusText = RTrim(cboPref->currentText()); });
    OnLostFocus(cboPref, [this] { cboPref_LostFocus(); });
    OnGotFocus(txtOrderCd, [this] { FocusText = RTrim(txtOrderCd->Text()); });
    OnLostFocus(txtOrderCd, [this] { txtOrderCd_LostFocus(); });
    QObject::connect(cmdOrderSelect, &QPushButton::clicked, Window(), [this] { cmdOrderSelect_Click(); });
    OnGotFocus(txtProductCd, [this] { FocusText = RTrim(txtProductCd->Text()); });
    OnLostFocus(txtProductCd, [this] { txtProductCd_LostFocus(); });
    QObject::connect(numLifeYear, &ImNumber::Change, Window(), [this] { numLifeYear_Change(); });

    // Billing parties.
    QObject::connect(flxIns, &FlexGrid::EnterGrid, Window(), [this] {
        if (Ime)
            Ime->SetTarget(flxIns);
    });
    QObject::connect(flxIns, &FlexGrid::BeforeEdit, Window(),
                     [this](int r, int c, bool *cancel) { flxIns_BeforeEdit(r, c, cancel); });
    QObject::connect(flxIns, &FlexGrid::AfterEdit, Window(), [this](int r, int c) { flxIns_AfterEdit(r, c); });
    QObject::connect(flxIns, &FlexGrid::LeaveGrid, Window(), [this] { flxIns_LostFocus(); });
    // Selecting an option, by the user or by the program, applies it.
    for (int i = 0; i < 2; ++i)
        QObject::connect(optIns[i], &QRadioButton::toggled, Window(), [this, i](bool on) {
            if (on)
                optIns_Click(i);
        });
}

void frmCsEstimateBasicTab::cmdCustSelect_Click()
{
    RunWithWaitCursor([this] {
        const QString name1 = ConditionText(txtName1->Text());
        const QString name2 = ConditionText(txtName2->Text());
        // The typed names, one after the other, begin the stored names written the same way; names
        // that show nothing are no condition.
        QString where;
        if (!name1.isEmpty() || !name2.isEmpty())
            where = QStringLiteral("[名前1] & [名前2] LIKE '") + EscapeSql(name1 + name2, true) + QStringLiteral("%'");
        const Recordset rs = Shared<clsCustomerManager>().GetSelectList(
            where, DataAccess::NumberTextOrder(QStringLiteral("[顧客番号]")));
        QStringList v;
        bool cancel = true;
        QString estId;
        if (!ShowSelectList(QStringLiteral("顧客"), rs, v, cancel, estId, 2, true, name1, name2))
            return;
        if (cancel) {
            // An estimate of the customer chosen through 見積詳細 replaces the screen's.
            if (!estId.isEmpty())
                OpenChosenEstimate(estId);
            return;
        }
        const QString custId = v.value(0);
        const int16_t subId = CInt(v.value(1));
        clsCustomer cust;
        clsReadStamp read;
        ReadShownCustomer(gDbManager->Connection(), custId, subId, cust, read);
        ShowCustomer(cust, read);

        // The customer's insurance laws become the billing rows, without parties. Each claim goes
        // to its own payer (the same 法別 and 請求先) or aside with its money, which the save
        // names before it drops it; where there were no billing rows, claim 1 takes 内金額
        // (RefreshPrintTab).
        QList<clsCsIns> insurance;
        Shared<clsCsInsManager>().GetList(insurance, BranchWhere(custId, subId, QStringLiteral("and")),
                                          QStringLiteral("[顧客ID],[顧客枝番],[項番]"));
        QList<clsCsEstAsk> claims;
        for (const clsCsIns &ins : insurance) {
            clsCsEstAsk claim;
            claim.InsNo = ins.InsNo;
            claims.append(claim);
        }
        ShowBillingRows(claims);
        RefreshPrintTab();
        SetPartialPaymentState();

        // Only a customer's one chart is taken without asking.
        QList<clsChart> charts;
        Shared<clsChartManager>().GetList(charts, BranchWhere(custId, subId, QStringLiteral("and")),
                                          QStringLiteral("[顧客ID],[顧客枝番],[カルテNo]"));
        if (charts.size() == 1) {
            clsChart chart;
            clsReadStamp read;
            ReadShownChart(gDbManager->Connection(), custId, subId, CInt(Val(charts.first().ChartNo)), chart, read);
            ShowChart(chart, read);
        }
    });
}

void frmCsEstimateBasicTab::cmdChartSelect_Click()
{
    if (lblCsId->text().isEmpty())
        return;
    RunWithWaitCursor([this] {
        QString where = BranchWhere(lblCsId->text(), CLng(Val(lblCsSubId->text())), QStringLiteral("AND"));
        const QString chartCd = ConditionText(txtChartCd->Text());
        if (!chartCd.isEmpty())
            where += QStringLiteral(" AND [カルテ番号] LIKE '") + EscapeSql(chartCd, true) + QStringLiteral("%'");
        const Recordset rs =
            Shared<clsChartManager>().GetSelectList(where, QStringLiteral("[顧客ID],[顧客枝番],[カルテNo]"));
        QStringList v;
        bool cancel = true;
        QString estId;
        if (!ShowSelectList(QStringLiteral("顧客カルテ"), rs, v, cancel, estId, 3) || cancel)
            return;
        clsChart chart;
        clsReadStamp read;
        ReadShownChart(gDbManager->Connection(), v.value(0), CInt(v.value(1)), CInt(v.value(2)), chart, read);
        ShowChart(chart, read);
    });
}

// The era box shows its hint in grey away from the focus and what is typed in the window-text
// colour.
void frmCsEstimateBasicTab::txtEra_GotFocus()
{
    txtEra->SetText(QString());
    QPalette look = txtEra->palette();
    look.setColor(QPalette::Text, QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    txtEra->setPalette(look);
}

// h010203: the era's letter, then two digits each of year, month and day, read alike in full
// width (「ｈ０１０４０１」, what the box gets with the input method on) and with blanks around
// it. A date that does not exist (s350230) is refused as every date box refuses one, with message
// 101 naming the box and the form it reads; any other text is refused with its own message. The
// era's span is not checked.
void frmCsEstimateBasicTab::txtEra_LostFocus()
{
    QPalette look = txtEra->palette();
    look.setColor(QPalette::Text, QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    txtEra->setPalette(look);
    const QString typed = StrConvNarrow(txtEra->Text()).trimmed();
    try {
        if (!typed.isEmpty()) {
            const int offset = EraOffset(typed.at(0));
            if (typed.size() == 7 && offset >= 0 && IsNumeric(typed.mid(1, 2))) {
                const QString date = QString::number(CLng(Val(typed.mid(1, 2))) + offset) + QLatin1Char('/') +
                                     typed.mid(3, 2) + QLatin1Char('/') + typed.mid(5, 2);
                if (IsDate(date)) {
                    idtBirth->SetValue(date);
                    idtBirth_LostFocus();
                } else {
                    ShowMsg(101, QStringLiteral("「%1」に正しい和暦の日付（h010203）").arg(EntryCaption(txtEra)));
                }
            } else {
                MsgBox(txtEra->Text() + QStringLiteral("は日付として入力できません。 h010203 のように入力してください"),
                       vbOKOnly);
            }
        }
    } catch (...) {
        ShowError();
    }
    txtEra->SetText(EraExample);
}

// The birth date's age on the working date and its era text; without a date both are empty.
// Errors leave the labels as they are.
void frmCsEstimateBasicTab::idtBirth_LostFocus()
{
    try {
        if (idtBirth->IsNull()) {
            lblEra->clear();
            lblAge->clear();
            return;
        }
        lblAge->setText(QString::number(GetAge(idtBirth->Value(), gSysDate.toString(QStringLiteral("yyyy/MM/dd")))));
        lblEra->setText(FormatWareki(idtBirth->Value(), QStringLiteral("ggge年mm月dd日")));
    } catch (...) {
        // The labels stay.
    }
}

// Each step goes on when an earlier one failed.
void frmCsEstimateBasicTab::txtName_LostFocus(ImText *box)
{
    if (RTrim(box->Text()) == FocusText)
        return;
    QString joined;
    try {
        joined = JoinName(txtName1->Text(), txtName2->Text());
        lblName->setText(joined);
    } catch (...) {
    }
    try {
        if (optIns[1]->isChecked())
            txtInsured->SetComposedText(joined);
    } catch (...) {
    }
    try {
        SearchCustomerByName();
    } catch (...) {
    }
}

void frmCsEstimateBasicTab::SearchCustomerByName()
{
    if (RTrim(txtName1->Text()).isEmpty() || RTrim(txtName2->Text()).isEmpty())
        return;
    // A customer with a number is on the screen: it is not searched again.
    const QString no = RTrim(lblCsNo->text());
    if (!no.isEmpty() && no != AutoNumber)
        return;
    cmdCustSelect->click();
}

void frmCsEstimateBasicTab::SearchProductByCode()
{
    if (!RTrim(txtProductCd->Text()).isEmpty())
        cmdProductSelect->click();
}

void frmCsEstimateBasicTab::SearchOrderByCode()
{
    if (!RTrim(txtOrderCd->Text()).isEmpty())
        cmdOrderSelect->click();
}

void frmCsEstimateBasicTab::txtZip_LostFocus()
{
    const QString typed = txtZip->Text();
    if (typed == FocusText || typed.isEmpty())
        return;
    RunWithWaitCursor([&] { FillAddressFromZip({txtZip, cboPref, cboCity, txtAddr1, txtAddr2}, typed); });
}

void frmCsEstimateBasicTab::cmdSetZip_Click()
{
    RunWithWaitCursor([this] { FillZipFromAddress({txtZip, cboPref, cboCity, txtAddr1, txtAddr2}); });
}

// A prefecture changed by hand empties the city and both lines; one a postal-code look-up
// wrote never passes here.
void frmCsEstimateBasicTab::cboPref_LostFocus()
{
    const QString pref = RTrim(cboPref->currentText());
    if (pref == FocusText)
        return;
    try {
        ResetCityForPref({txtZip, cboPref, cboCity, txtAddr1, txtAddr2}, pref);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateBasicTab::txtOrderCd_LostFocus()
{
    const QString code = RTrim(txtOrderCd->Text());
    if (code == FocusText)
        return;
    try {
        SetCboDoctorOfOrder(cboDoctor, code);
    } catch (...) {
        ShowError();
    }
    SearchOrderByCode();
}

// The doctor shown stays, whether or not the chosen institution has that doctor.
void frmCsEstimateBasicTab::cmdOrderSelect_Click()
{
    RunWithWaitCursor([this] {
        if (clsCodePicker::Pick(OrderSource(), txtOrderCd, txtOrderNm))
            SetCboDoctorOfOrder(cboDoctor, RTrim(txtOrderCd->Text()));
    });
}

void frmCsEstimateBasicTab::txtProductCd_LostFocus()
{
    if (RTrim(txtProductCd->Text()) == FocusText)
        return;
    try {
        SearchProductByCode();
    } catch (...) {
        ShowError();
    }
}

// The working date at the change plus the life years (a day that month lacks becomes its last
// day); 0 or nothing leaves the end date.
void frmCsEstimateBasicTab::numLifeYear_Change()
{
    try {
        if (numLifeYear->IsNull() || numLifeYear->Number() == 0)
            return;
        idtLifeEnd->SetDate(DateAdd(QStringLiteral("yyyy"), numLifeYear->Number(), gSysDate));
    } catch (...) {
        // The end date stays.
    }
}

QString frmCsEstimateBasicTab::GetInsComboList(const QString &WhereString)
{
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, WhereString, QStringLiteral("[順番]"), 2);
    QString text = QStringLiteral("#;");
    for (const clsIns &ins : list)
        text += QStringLiteral("|#") + ins.InsNo + QLatin1Char(';') + ins.InsNm;
    return text;
}

QString frmCsEstimateBasicTab::GetInsClaimComboList(const QString &InsNo)
{
    QList<clsInsClaim> list;
    Shared<clsInsClaimManager>().GetList(list,
                                         QStringLiteral("[法別請求対応].[法別No] = ") +
                                             QString::number(CLng(Val(InsNo))) +
                                             QStringLiteral(" AND [請求先].[有効Flg] = 0"),
                                         QStringLiteral("[法別請求対応].[順番]"));
    QString text = QStringLiteral("|#;");
    for (const clsInsClaim &pair : list)
        text += PartyEntry(pair.ClaimNo, pair.ClaimCd, pair.ClaimNm);
    return text;
}

QString frmCsEstimateBasicTab::GetClaimComboList()
{
    QList<clsClaim> list;
    Shared<clsClaimManager>().GetList(list, QStringLiteral("[有効Flg] = 0"), QStringLiteral("[順番]"), 1);
    QString text = QStringLiteral("| ");
    for (const clsClaim &party : list)
        text += PartyEntry(party.ClaimNo, party.ClaimCd, party.ClaimNm);
    return text;
}

QString frmCsEstimateBasicTab::GetSelfPayComboList()
{
    return QLatin1Char('|') + kByName + QLatin1Char('|') + kByInsured + QLatin1Char('|') + kTyped;
}

void frmCsEstimateBasicTab::flxIns_BeforeEdit(int Row, int Col, bool *Cancel)
{
    try {
        flxIns->SetComboList(QString());
        if (Ime)
            Ime->SetIMEOpen(false);
        switch (Col) {
        case BcInsNm: {
            // The fourth row is kept for the self-paying party.
            QString where = QStringLiteral("[有効Flg] = 0");
            if (Row == InsRows)
                where += QStringLiteral(" AND [法別No] = ") + kSelfPayInsNo;
            flxIns->SetComboList(GetInsComboList(where));
            break;
        }
        case BcClaimCd: {
            const QString insNm = RTrim(flxIns->TextMatrix(Row, BcInsNm));
            const QString insNo = RTrim(flxIns->TextMatrix(Row, BcInsNo));
            if (IsSelfPayInsNm(insNm))
                flxIns->SetComboList(GetSelfPayComboList());
            else if (Val(insNo) != 0)
                flxIns->SetComboList(GetInsClaimComboList(insNo));
            else
                flxIns->SetComboList(GetClaimComboList());
            flxIns->SetEditMaxLength(10);
            break;
        }
        case BcClaimNm:
            flxIns->SetEditMaxLength(40);
            if (Ime) {
                Ime->SetIMEOpen(true);
                Ime->SetIMEMode(1);
            }
            break;
        default: *Cancel = true; break;
        }
    } catch (...) {
        *Cancel = true;
        ShowError();
    }
}

void frmCsEstimateBasicTab::flxIns_AfterEdit(int Row, int Col)
{
    ScreenEdited = true;
    try {
        if (Col == BcInsNm) {
            // The chosen 法別's number; the empty entry takes the row out of the billing rows.
            const QString was = RTrim(flxIns->TextMatrix(Row, BcInsNo));
            flxIns->SetTextMatrix(Row, BcInsNo, flxIns->ComboData());
            if (RTrim(flxIns->ComboData()) == was)
                return;
            // Emptied or given another 法別, the row no longer stands for the claim it was read
            // with: a name typed into it from now on is a new payer (the same payer typed again,
            // in any row, is still found by its 法別 and 請求先).
            GiveRowOwnClaimNo(Row);
            // A self-paying party is a name: a party code the row held for its former 法別 means
            // nothing here, and would put that party's master name in place of the one typed.
            if (IsSelfPayInsNm(RTrim(flxIns->TextMatrix(Row, BcInsNm)))) {
                flxIns->SetTextMatrix(Row, BcClaimNo, QString());
                flxIns->SetTextMatrix(Row, BcClaimCd, QString());
            }
            return;
        }
        if (Col != BcClaimCd)
            return;
        auto setParty = [&](const QString &no, const QString &name) {
            flxIns->SetTextMatrix(Row, BcClaimNo, no);
            flxIns->SetTextMatrix(Row, BcClaimNm, name);
        };
        const QString v = RTrim(flxIns->TextMatrix(Row, BcClaimCd));
        if (v == kByName || v == kByInsured || v == kTyped) {
            flxIns->SetTextMatrix(Row, BcClaimCd, QString());
            if (v == kByName)
                setParty(QString(), JoinName(txtName1->Text(), txtName2->Text()));
            else if (v == kByInsured)
                setParty(QString(), RTrim(txtInsured->Text()));
            else
                flxIns->SetTextMatrix(Row, BcClaimNo, QString());
        } else if (v.isEmpty()) {
            setParty(QString(), QString());
        } else if (!flxIns->ComboData().isEmpty()) {
            clsClaim party;
            Shared<clsClaimManager>().GetData(CLng(Val(flxIns->ComboData())), party);
            setParty(party.ClaimNo, party.ClaimNm);
        } else {
            // A typed code names a party only when exactly one valid party has it.
            QList<clsClaim> found;
            Shared<clsClaimManager>().GetList(
                found, QStringLiteral("[請求先コード] = '") + EscapeSql(v) + QStringLiteral("' AND [有効Flg] = 0"),
                QStringLiteral("[順番]"), 1);
            if (found.size() == 1)
                setParty(found.first().ClaimNo, found.first().ClaimNm);
            else
                setParty(QString(), QString());
        }
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateBasicTab::flxIns_LostFocus()
{
    try {
        RefreshPrintTab();
        SetPartialPaymentState();
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateBasicTab::optIns_Click(int Index)
{
    if (Index == 1) {
        txtInsured->SetComposedText(JoinName(txtName1->Text(), txtName2->Text()));
        txtInsured->setEnabled(false);
    } else {
        txtInsured->setEnabled(true);
    }
}
