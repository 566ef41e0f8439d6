// The basic-information side of the estimate screen: the customer and chart fields, the billing
// parties, and the stage and schedule dates.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/ModalHost.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsSysSettingManager.h"
#include "customers/basAddressLookup.h"
#include "customers/clsChart.h"
#include "customers/clsChartManager.h"
#include "customers/clsCsInsManager.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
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
#include "ui/basFocusEvents.h"
#include "ui/clsCodePicker.h"
#include "ui/clsIME.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The only 法別 the fourth billing row may take: the self-paying party.
const QString kSelfPayInsNo = QStringLiteral("99");
// The 保険名 under which the party list offers the customer's own names.
const QString kSelfPayNames[] = {QStringLiteral("自費"), QStringLiteral("自己負担")};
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

// One two-column entry of a party list: the code goes into the cell, the party's number is the
// entry's data.
QString PartyEntry(const QString &claimNo, const QString &claimCd, const QString &claimNm)
{
    return QStringLiteral("|#") + claimNo + QStringLiteral("*1;") + claimCd + QLatin1Char('\t') + claimNm;
}

// What a date box shows, "" when it holds no date.
QString Shown(const ImDate *d) { return d->IsNull() ? QString() : d->DisplayText(); }

} // namespace

void frmCsEstimate::ConnectCustomerHandlers()
{
    // Customer and chart.
    connect(cmdCustSelect, &QPushButton::clicked, this, [this] { cmdCustSelect_Click(); });
    connect(cmdChartSelect, &QPushButton::clicked, this, [this] { cmdChartSelect_Click(); });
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
    connect(cmdSetZip, &QPushButton::clicked, this, [this] { cmdSetZip_Click(); });
    OnGotFocus(cboPref, [this] { FocusText = RTrim(cboPref->currentText()); });
    OnLostFocus(cboPref, [this] { cboPref_LostFocus(); });
    OnGotFocus(txtOrderCd, [this] { FocusText = RTrim(txtOrderCd->Text()); });
    OnLostFocus(txtOrderCd, [this] { txtOrderCd_LostFocus(); });
    connect(cmdOrderSelect, &QPushButton::clicked, this, [this] { cmdOrderSelect_Click(); });
    OnGotFocus(txtProductCd, [this] { FocusText = RTrim(txtProductCd->Text()); });
    OnLostFocus(txtProductCd, [this] { txtProductCd_LostFocus(); });
    connect(numLifeYear, &ImNumber::Change, this, [this] { numLifeYear_Change(); });

    // Billing parties.
    connect(flxIns, &FlexGrid::EnterGrid, this, [this] {
        if (Ime)
            Ime->SetTarget(flxIns);
    });
    connect(flxIns, &FlexGrid::BeforeEdit, this,
            [this](int r, int c, bool *cancel) { flxIns_BeforeEdit(r, c, cancel); });
    connect(flxIns, &FlexGrid::AfterEdit, this, [this](int r, int c) { flxIns_AfterEdit(r, c); });
    connect(flxIns, &FlexGrid::LeaveGrid, this, [this] { flxIns_LostFocus(); });
    // Selecting an option, by the user or by the program, applies it.
    for (int i = 0; i < 2; ++i)
        connect(optIns[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optIns_Click(i);
        });

    // Schedule dates.
    OnLostFocus(idtPickPtnDate, [this] { idtPickPtnDate_LostFocus(); });
    connect(idtPickPtnDate, &ImDate::Change, this, [this] { idtPickPtnDate_Change(); });
    connect(idtDelvFinDate, &ImDate::Change, this, [this] { idtDelvFinDate_Change(); });
    connect(idtDelvPlnDate, &ImDate::Change, this, [this] { idtDelvPlnDate_Change(); });
}

// ---------------------------------------------------------------------------------------
// Customer and chart
// ---------------------------------------------------------------------------------------

void frmCsEstimate::cmdCustSelect_Click()
{
    RunWithWaitCursor([this] {
        const QString name1 = RTrim(txtName1->Text());
        const QString name2 = RTrim(txtName2->Text());
        // The typed names, one after the other, begin the stored names written the same way.
        QString where;
        if (!txtName1->Text().isEmpty() || !txtName2->Text().isEmpty())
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
        Shared<clsCustomerManager>().GetData(custId, subId, cust);
        ShowCustomer(cust);

        // The customer's insurance laws become the billing rows, without parties or amounts.
        QList<clsCsIns> insurance;
        Shared<clsCsInsManager>().GetList(insurance, BranchWhere(custId, subId, QStringLiteral("and")),
                                          QStringLiteral("[顧客ID],[顧客枝番],[項番]"));
        QList<clsCsEstAsk> claims;
        for (const clsCsIns &ins : insurance) {
            clsCsEstAsk claim;
            claim.InsNo = ins.InsNo;
            claim.AskPrice = QStringLiteral("0");
            claim.PayPrice = QStringLiteral("0");
            claims.append(claim);
        }
        ShowClaims(claims);
        SetPartialPaymentState();

        // Only a customer's one chart is taken without asking.
        QList<clsChart> charts;
        Shared<clsChartManager>().GetList(charts, BranchWhere(custId, subId, QStringLiteral("and")),
                                          QStringLiteral("[顧客ID],[顧客枝番],[カルテNo]"));
        if (charts.size() == 1)
            ShowChart(charts.first());
    });
}

void frmCsEstimate::cmdChartSelect_Click()
{
    if (lblCsId->text().isEmpty())
        return;
    RunWithWaitCursor([this] {
        QString where = BranchWhere(lblCsId->text(), CLng(Val(lblCsSubId->text())), QStringLiteral("AND"));
        const QString chartCd = RTrim(txtChartCd->Text());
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
        Shared<clsChartManager>().GetData(v.value(0), CInt(v.value(1)), CInt(v.value(2)), chart);
        ShowChart(chart);
    });
}

// The era box shows its hint in grey away from the focus and what is typed in the window-text
// colour.
void frmCsEstimate::txtEra_GotFocus()
{
    txtEra->SetText(QString());
    QPalette look = txtEra->palette();
    look.setColor(QPalette::Text, QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    txtEra->setPalette(look);
}

// h010203: the era's letter, then two digits each of year, month and day. A date that does not
// exist is dropped silently; any other text is refused with a message. The era's span is not
// checked.
void frmCsEstimate::txtEra_LostFocus()
{
    QPalette look = txtEra->palette();
    look.setColor(QPalette::Text, QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    txtEra->setPalette(look);
    const QString typed = txtEra->Text();
    try {
        if (!typed.isEmpty()) {
            const int offset = EraOffset(typed.at(0));
            if (typed.size() == 7 && offset >= 0 && IsNumeric(typed.mid(1, 2))) {
                const QString date = QString::number(CLng(Val(typed.mid(1, 2))) + offset) + QLatin1Char('/') +
                                     typed.mid(3, 2) + QLatin1Char('/') + typed.mid(5, 2);
                if (IsDate(date)) {
                    idtBirth->SetValue(date);
                    idtBirth_LostFocus();
                }
            } else {
                MsgBox(typed + QStringLiteral("は日付として入力できません。 h010203 のように入力してください"),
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
void frmCsEstimate::idtBirth_LostFocus()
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
void frmCsEstimate::txtName_LostFocus(ImText *box)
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
            txtInsured->SetText(joined);
    } catch (...) {
    }
    try {
        SearchCustomerByName();
    } catch (...) {
    }
}

void frmCsEstimate::SearchCustomerByName()
{
    if (RTrim(txtName1->Text()).isEmpty() || RTrim(txtName2->Text()).isEmpty())
        return;
    // A customer with a number is on the screen: it is not searched again.
    const QString no = RTrim(lblCsNo->text());
    if (!no.isEmpty() && no != AutoNumber)
        return;
    cmdCustSelect->click();
}

void frmCsEstimate::SearchProductByCode()
{
    if (!RTrim(txtProductCd->Text()).isEmpty())
        cmdProductSelect->click();
}

void frmCsEstimate::SearchOrderByCode()
{
    if (!RTrim(txtOrderCd->Text()).isEmpty())
        cmdOrderSelect->click();
}

void frmCsEstimate::txtZip_LostFocus()
{
    const QString typed = txtZip->Text();
    if (typed == FocusText || typed.isEmpty())
        return;
    RunWithWaitCursor([&] { FillAddressFromZip({txtZip, cboPref, cboCity, txtAddr1, txtAddr2}, typed); });
}

void frmCsEstimate::cmdSetZip_Click()
{
    RunWithWaitCursor([this] { FillZipFromAddress({txtZip, cboPref, cboCity, txtAddr1, txtAddr2}); });
}

// A prefecture changed by hand empties the city and both lines; one a postal-code look-up
// wrote never passes here.
void frmCsEstimate::cboPref_LostFocus()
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

void frmCsEstimate::txtOrderCd_LostFocus()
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
void frmCsEstimate::cmdOrderSelect_Click()
{
    RunWithWaitCursor([this] {
        if (clsCodePicker::Pick(OrderSource(), txtOrderCd, txtOrderNm))
            SetCboDoctorOfOrder(cboDoctor, RTrim(txtOrderCd->Text()));
    });
}

void frmCsEstimate::txtProductCd_LostFocus()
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
void frmCsEstimate::numLifeYear_Change()
{
    try {
        if (numLifeYear->IsNull() || numLifeYear->Number() == 0)
            return;
        idtLifeEnd->SetDate(DateAdd(QStringLiteral("yyyy"), numLifeYear->Number(), gSysDate));
    } catch (...) {
        // The end date stays.
    }
}

// ---------------------------------------------------------------------------------------
// Billing parties
// ---------------------------------------------------------------------------------------

QString frmCsEstimate::GetInsComboList(const QString &WhereString)
{
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, WhereString, QStringLiteral("[順番]"), 2);
    QString text = QStringLiteral("#;");
    for (const clsIns &ins : list)
        text += QStringLiteral("|#") + ins.InsNo + QLatin1Char(';') + ins.InsNm;
    return text;
}

QString frmCsEstimate::GetInsClaimComboList(const QString &InsNo)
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

QString frmCsEstimate::GetClaimComboList()
{
    QList<clsClaim> list;
    Shared<clsClaimManager>().GetList(list, QStringLiteral("[有効Flg] = 0"), QStringLiteral("[順番]"), 1);
    QString text = QStringLiteral("| ");
    for (const clsClaim &party : list)
        text += PartyEntry(party.ClaimNo, party.ClaimCd, party.ClaimNm);
    return text;
}

QString frmCsEstimate::GetSelfPayComboList()
{
    return QLatin1Char('|') + kByName + QLatin1Char('|') + kByInsured + QLatin1Char('|') + kTyped;
}

void frmCsEstimate::flxIns_BeforeEdit(int Row, int Col, bool *Cancel)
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
            if (insNm == kSelfPayNames[0] || insNm == kSelfPayNames[1])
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

void frmCsEstimate::flxIns_AfterEdit(int Row, int Col)
{
    ScreenEdited = true;
    try {
        if (Col == BcInsNm) {
            // The chosen 法別's number; the empty entry takes the row out of the billing rows.
            flxIns->SetTextMatrix(Row, BcInsNo, flxIns->ComboData());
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

void frmCsEstimate::flxIns_LostFocus()
{
    try {
        RefreshPrintTab();
        SetPartialPaymentState();
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::optIns_Click(int Index)
{
    if (Index == 1) {
        txtInsured->SetText(JoinName(txtName1->Text(), txtName2->Text()));
        txtInsured->setEnabled(false);
    } else {
        txtInsured->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------
// Stage and schedule dates
// ---------------------------------------------------------------------------------------

// The stage name follows the stage number; a number without a 処理区分 row shows no name. A
// failed read leaves the name shown.
void frmCsEstimate::SetStageNo(const QString &StageNo)
{
    lblStNo->setText(StageNo);
    const QString no = RTrim(StageNo);
    if (no.isEmpty()) {
        lblStatus->clear();
        return;
    }
    try {
        clsProcKbn stage;
        lblStatus->setText(Shared<clsProcKbnManager>().GetData(static_cast<int32_t>(Val(no)), stage) ? stage.ProcKbnNm1
                                                                                                     : QString());
    } catch (...) {
        // The name shown stays.
    }
}

// The empty planned dates from 採型日 and the day counts of settings 33 to 37; a planned date
// already set, or whose setting is missing or empty, stays as it is.
void frmCsEstimate::idtPickPtnDate_LostFocus()
{
    try {
        if (idtPickPtnDate->IsNull())
            return;
        const QDate picked = idtPickPtnDate->Date();
        const std::pair<ImDate *, int32_t> planned[] = {{idtTmpSetPlnDate, 33},
                                                        {idtCmpltPlnDate, 34},
                                                        {idtDelvPlnDate, 35},
                                                        {idtAskPlnDate, 36},
                                                        {idtPayInPlnDate, 37}};
        for (const auto &[date, settingNo] : planned) {
            if (!date->IsNull())
                continue;
            clsSysSetting setting;
            Shared<clsSysSettingManager>().GetData(settingNo, setting);
            const QString days = RTrim(setting.SetValue);
            if (!days.isEmpty())
                date->SetDate(DateAdd(QStringLiteral("d"), Val(days), picked));
        }
    } catch (...) {
        ShowError();
    }
}

// 採型日 as the certificate date of the print tab and in the simple print frame.
void frmCsEstimate::idtPickPtnDate_Change()
{
    try {
        lblOpnDate1->setText(Shown(idtPickPtnDate));
        // Only a different date: the copy back from the simple print frame must not rewrite
        // what is being typed there.
        if (idtPickPtnDate2->Value() != idtPickPtnDate->Value())
            idtPickPtnDate2->SetValue(idtPickPtnDate->Value());
    } catch (...) {
        ShowError();
    }
}

// 納品実績日 (else 納品予定日) as the fitting certificate's date; 納品実績日 in the simple print
// frame.
void frmCsEstimate::idtDelvFinDate_Change()
{
    try {
        lblOpnDate2->setText(idtDelvFinDate->IsNull() ? Shown(idtDelvPlnDate) : Shown(idtDelvFinDate));
        if (idtDelvFinDate2->Value() != idtDelvFinDate->Value())
            idtDelvFinDate2->SetValue(idtDelvFinDate->Value());
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::idtDelvPlnDate_Change()
{
    try {
        if (idtDelvFinDate->IsNull())
            lblOpnDate2->setText(Shown(idtDelvPlnDate));
    } catch (...) {
        ShowError();
    }
}
