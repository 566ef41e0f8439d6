// The customer editor's save, delete and close: the customer branch written with its insurance
// rows and charts in one transaction (a new chart renumbered where a stored one took its number),
// the delete that estimates may refuse, and the question before the screen closes.
#include "customers/frmCustomer.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basSaveQuestions.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "customers/basAddressLookup.h"
#include "customers/basCustomerKeys.h"
#include "customers/clsChart.h"
#include "customers/clsChartManager.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "customers/frmCustomerChart.h"
#include "customers/frmCustomerKit.h"
#include "customers/clsCsIns.h"
#include "customers/clsCsInsManager.h"
#include "masters/clsDoctor.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrder.h"
#include "masters/clsOrderManager.h"
#include "masters/clsPrefectureManager.h"
#include "pickers/basTableFillers.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/clsCtlTracker.h"
#include "ui/clsIME.h"
#include "ui/basEntryRefusal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

// Index 0 saves the customer shown (a new one in add mode), 1 saves it as a new branch.
// The key and number of the stored row become the screen's only after the commit, so a save
// that failed half-way leaves the screen on the key it had.
bool frmCustomer::SaveCustomer(int index, QString &custNo)
{
    // The entry being typed is taken in, and every box read whole as it is stored.
    if (!TakeEntriesForSave(this))
        return false;
    if (IsEmptyText(txtName1->Text()) && IsEmptyText(txtName2->Text())) {
        ShowMsg(902, QStringLiteral("氏名を入力してください。"));
        txtName1->setFocus();
        return false;
    }
    Connection *conn = gDbManager->Connection();
    QString custId;
    int16_t custSubId = 0;
    bool cancelled = false;
    // A refusal found inside the transaction is shown only once it is rolled back, so that no
    // other workstation waits on the database while the message is up; so are the questions of
    // the customer and institution registrations (asked between attempts, SaveTransaction).
    QString refusal;
    QStringList renumbered;
    bool stored = false;
    try {
        stored = SaveTransaction(conn, [&] {
            cancelled = false;
            refusal.clear();
            // Over the key shown, nothing is stored when its rows changed since the screen
            // read them. A new branch replaces nothing of it.
            if (index == 0 && !m_custId.isEmpty())
                m_read.Verify(conn, ReadCustomerName());
            // A chart renumbered by an attempt that stopped at a question keeps its new number
            // and its line.
            if (index == 0)
                renumbered << RenumberNewCharts(m_custId, m_custSubId);
            WriteCustomer(index, custId, custSubId, custNo, cancelled, refusal);
            return !cancelled;
        });
    } catch (...) {
        ShowError();
        return false;
    }
    if (!stored) {
        if (!refusal.isEmpty())
            ShowMsg(902, refusal);
        return false;
    }
    m_custId = custId;
    m_custSubId = custSubId;
    frmCustomer_detail::WriteLog(
        (m_editMode == 0 ? QStringLiteral("顧客登録 顧客ID－枝番：") : QStringLiteral("顧客更新 顧客ID－枝番：")) +
        m_custId + QStringLiteral(" - ") + QString::number(m_custSubId));
    if (!renumbered.isEmpty())
        ShowMsg(902, renumbered.join(QStringLiteral("\r\n")));
    return true;
}

// Inside the save's transaction: a new chart of the grid whose number a stored chart or an
// estimate of the branch took since it was drawn gets the next free number (the grid row too).
// The lines that tell the clerk which, one per chart renumbered.
QStringList frmCustomer::RenumberNewCharts(const QString &custId, int16_t custSubId)
{
    QStringList told;
    if (custId.isEmpty())
        return told;
    const int32_t stored = CustomerKeys::HighestChartNo(gDbManager->Connection(), custId, custSubId);
    int32_t next = std::max(stored, GetGridNextNo(flxChart, frmCustomer_detail::CcChartNo) - 1);
    QSet<int32_t> taken;
    for (int r = 1; r < m_addRow; ++r) {
        const QString no = RTrim(flxChart->TextMatrix(r, frmCustomer_detail::CcChartNo));
        if (m_readChartNos.contains(no)) {
            taken.insert(CLng(no));
            continue;
        }
        // A drawn number stays while nothing stored holds it (an estimate carried over with a
        // higher カルテNo meanwhile takes nothing from it); one taken gets the number after the
        // highest, in the range of every other new chart.
        const int32_t drawn = CLng(no);
        if (!taken.contains(drawn) && !CustomerKeys::ChartNoInUse(gDbManager->Connection(), custId, custSubId, drawn)) {
            taken.insert(drawn);
            continue;
        }
        next = CustomerKeys::NextChartNo(next);
        taken.insert(next);
        flxChart->SetTextMatrix(r, frmCustomer_detail::CcChartNo, QString::number(next));
        told << QStringLiteral("カルテNo ") + no +
                    QStringLiteral(" はほかの画面または端末で使われたため、新しいカルテ（") +
                    RTrim(flxChart->TextMatrix(r, frmCustomer_detail::CcDisease)) + QStringLiteral("）はカルテNo ") +
                    QString::number(next) + QStringLiteral(" で登録します。");
    }
    return told;
}

// The writes of one save inside its transaction; cancelled when the user stopped it at one of
// the questions of the customer or institution registration, or when refused (the refusal to
// show once the transaction is rolled back).
void frmCustomer::WriteCustomer(int index, QString &custId, int16_t &custSubId, QString &custNo, bool &cancelled,
                                QString &refusal)
{
    clsCustomer c;
    c.CustId = m_custId;
    c.CustSubId = index == 1 ? QString() : QString::number(m_custSubId);
    c.CustNo = RTrim(txtCsNo->Text());
    c.CustNm1 = RTrim(txtName1->Text());
    c.CustNm2 = RTrim(txtName2->Text());
    c.CustKn1 = RTrim(txtKana1->Text());
    c.CustKn2 = RTrim(txtKana2->Text());
    c.Sex = GetCboAsstData(cboSex);
    c.Birth = idtBirth->Value();
    c.Zip = RTrim(txtZip->Text());
    c.Pref = RTrim(cboPref->currentText());
    c.City = RTrim(cboCity->currentText());
    c.Addr1 = RTrim(txtAddr1->Text());
    c.Addr2 = RTrim(txtAddr2->Text());
    c.Tel = RTrim(txtTelNo->Text());
    c.Fax = RTrim(txtFax->Text());
    c.mail = RTrim(txtEmail->Text());
    c.PriceType = cboPriceKbn->currentText();
    c.Insured = RTrim(txtInsured->Text());
    c.FamilyType = GetCboAsstData(cboFamilyType);
    c.Memo = RTrim(txtCsMemo->Text());
    c.UpdUserNo = QString::number(gEditorNo);
    if (!Shared<clsCustomerManager>().SaveData(c)) {
        cancelled = true;
        return;
    }
    custId = c.CustId;
    custSubId = CInt(c.CustSubId);
    custNo = c.CustNo;
    const QString subText = QString::number(custSubId);

    Shared<clsPrefectureManager>().AutoSave(c.Pref, c.City);

    // Every row of the key is written anew, so a new customer or branch takes the rows shown.
    Shared<clsCsInsManager>().DeleteData(custId, custSubId, 0);
    for (int r = 1; r < flxIns->Rows(); ++r) {
        if (IsEmptyText(flxIns->TextMatrix(r, frmCustomer_detail::IcInsNm)))
            continue;
        clsCsIns ins;
        ins.CustId = custId;
        ins.CustSubId = subText;
        ins.InsNo = RTrim(flxIns->TextMatrix(r, frmCustomer_detail::IcInsNo));
        Shared<clsCsInsManager>().SaveData(ins);
    }

    // The charts are written anew; a stored chart that left the grid goes, unless estimates
    // came to name it since it was removed.
    refusal = RemovedChartInUse(custId, custSubId);
    if (!refusal.isEmpty()) {
        cancelled = true;
        return;
    }
    Shared<clsChartManager>().DeleteData(custId, custSubId, 0);
    for (int r = 1; r < m_addRow; ++r) {
        clsChart chart;
        clsOrder order;
        clsDoctor doctor;
        GetChartRow(r, chart, order, doctor);
        chart.CustId = custId;
        chart.CustSubId = subText;
        if (!Shared<clsOrderManager>().AutoSave(order)) {
            cancelled = true;
            return;
        }
        chart.OrderNo = order.OrderNo;
        chart.OrderNm = order.OrderNm;
        doctor.OrderNo = order.OrderNo;
        Shared<clsDoctorManager>().AutoSave(doctor);
        chart.DoctorNo = doctor.DoctorNo;
        Shared<clsChartManager>().SaveData(chart);
    }
}

// Inside the save's transaction: the refusal ("" for none) when a stored chart of the key that
// the grid no longer holds is named by estimates.
QString frmCustomer::RemovedChartInUse(const QString &custId, int16_t custSubId) const
{
    QSet<QString> shown;
    for (int r = 1; r < m_addRow; ++r)
        shown.insert(RTrim(flxChart->TextMatrix(r, frmCustomer_detail::CcChartNo)));
    QList<clsChart> stored;
    Shared<clsChartManager>().GetList(stored, frmCustomer_detail::KeyCondition(custId, custSubId),
                                      QStringLiteral("[顧客ID],[顧客枝番],[カルテNo]"));
    for (const clsChart &chart : stored) {
        if (shown.contains(chart.ChartNo))
            continue;
        const QString refusal = CustomerKeys::InUseRefusal(
            gDbManager->Connection(),
            QStringLiteral("カルテNo ") + chart.ChartNo + QStringLiteral("（") + chart.DiseaseNm + QStringLiteral("）"),
            custId, custSubId, CLng(chart.ChartNo));
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

void frmCustomer::cmdExec_Click(int index)
{
    try {
        QString custNo;
        if (!SaveCustomer(index, custNo))
            return;
        if (m_editMode == 0)
            ShowMsg(902, QStringLiteral("顧客番号:") + custNo + QStringLiteral(" で新規登録しました。"));
        else
            ShowMsg(902, QStringLiteral("保存しました。"));
        if (index == 1)
            m_editMode = 0;
        m_updated = true;
        SetEdited(false);
        CloseScreen(QDialog::Accepted);
    } catch (...) {
        ShowError();
    }
}

void frmCustomer::cmdCancel_Click()
{
    if (ShowMsg(302, frmCustomer_detail::kSubject) != vbYes)
        return;
    RunWithWaitCursor([this] {
        RefreshScreen();
        SetEdited(false);
    });
}

QString frmCustomer::ReadCustomerName() const
{
    // A screen that read nothing names the key it would write over, with the names shown.
    if (m_readName.isEmpty())
        return CustomerKeys::CustomerName(m_custId, QString::number(m_custSubId), RTrim(txtName1->Text()),
                                          RTrim(txtName2->Text()));
    return m_readName;
}

void frmCustomer::cmdDel_Click()
{
    Connection *conn = gDbManager->Connection();
    try {
        // A branch that estimates name stays: they read their customer through it. (The store
        // refuses it too, should an estimate come between this question and the delete.)
        const QString refusal = CustomerKeys::InUseRefusal(conn, QStringLiteral("この顧客"), m_custId, m_custSubId);
        if (!refusal.isEmpty()) {
            ShowMsg(902, refusal);
            return;
        }
    } catch (...) {
        ShowError();
        return;
    }
    if (ShowMsg(202, QStringLiteral("顧客")) != vbYes)
        return;
    try {
        DataAccess::InTransaction(conn, [&] {
            // A delete stores over what the screen read: a customer whose row, insurance rows or
            // charts changed since (or gained a chart) is left as it is.
            m_read.VerifyBeforeDelete(conn, ReadCustomerName());
            Shared<clsCustomerManager>().DeleteData(m_custId, m_custSubId);
        });
        frmCustomer_detail::WriteLog(QStringLiteral("顧客削除 顧客ID－枝番：") + m_custId + QStringLiteral(" - ") +
                                     QString::number(m_custSubId));
        ShowMsg(902, QStringLiteral("削除しました。"));
        m_updated = true;
        CloseScreen(QDialog::Accepted);
    } catch (...) {
        ShowError();
    }
}

bool frmCustomer::QueryUnload()
{
    if (!m_loaded || m_editMode == 2 || !IsEdited())
        return true;
    return AskToSave(frmCustomer_detail::kSubject, [this] {
        QString custNo;
        if (!SaveCustomer(0, custNo))
            return false;
        m_updated = true;
        return true;
    });
}

void frmCustomer::Form_Unload()
{
    if (m_loaded)
        SaveFormPos(this);
    m_trackers.clear();
    m_ime.reset();
}
