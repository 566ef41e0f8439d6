// The chart editor: what it shows of the three objects it is handed, what 反映 puts back into
// them, the check of the institution's code, the side word of the disease name, the
// institution and doctor look-ups, delete mode and the questions on closing. It never writes
// the database.
#include "customers/CustomerScreenFixture.h"

#include "customers/clsChart.h"
#include "customers/frmCustomerChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/frmSelectList.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ChartEditorTest : public CustomerScreenFixture {
protected:
    clsChart chart;
    clsOrder order;
    clsDoctor doctor;

    // A stored chart of a customer, as the customer editor hands it over.
    void HandStoredChart()
    {
        chart.CustId = "00000007";
        chart.CustSubId = "1";
        chart.ChartNo = "2";
        chart.ChartCd = "K-118";
        chart.DiseaseNm = "左大腿骨頸部骨折";
        chart.LR = "左";
        chart.HospDate = "2026/02/03";
        chart.OrderNm = "北斗総合病院";
        chart.DoctorNm = "佐藤 健一";
        chart.Memo = "術後リハビリ中";
        order.OrderCd = "H001";
        order.OrderNm = "北斗総合病院";
        doctor.DoctorNm = "佐藤 健一";
    }
    std::unique_ptr<frmCustomerChart> Open(int mode)
    {
        auto f = std::make_unique<frmCustomerChart>();
        f->SetEditMode(mode);
        f->SetChart(&chart);
        f->SetOrder(&order);
        f->SetDoctor(&doctor);
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    QStringList Doctors(frmCustomerChart &f)
    {
        QStringList out;
        for (int i = 0; i < f.cboDoctor->count(); ++i)
            out << f.cboDoctor->itemText(i);
        return out;
    }
    QString Stored() { return Snapshot("顧客カルテ") + Snapshot("受注先") + Snapshot("主治医"); }
};

// The add row of the customer editor: an empty chart code and the number handed in; 反映 fills
// the three objects with what was typed and picked, and nothing reaches the database.
TEST_F(ChartEditorTest, AddRowAcceptFillsTheObjectsOnly)
{
    chart.ChartNo = "3";
    chart.ChartCd = "(追加)";
    const QString before = Stored();
    auto f = Open(0);
    EXPECT_EQ(f->windowTitle(), "顧客情報（カルテ）（追加）");
    EXPECT_EQ(f->lblTitle->text(), "カ　ル　テ　情　報");
    EXPECT_EQ(f->lblModeTitle->text(), "（追加）");
    EXPECT_EQ(f->txtChartNo->Text(), "3");
    EXPECT_EQ(f->txtChartCd->Text(), "");
    EXPECT_EQ(f->cboLR->currentIndex(), -1);
    EXPECT_EQ(f->cboLR->count(), 4);
    EXPECT_EQ(f->cboDoctor->count(), 0); // no list before an institution is chosen
    EXPECT_TRUE(f->cmdExec->isVisible());
    EXPECT_FALSE(f->cmdDel->isVisible());
    EXPECT_FALSE(f->IsEdited());

    f->txtChartCd->SetText("K-2026-041  ");
    f->txtDiseaseNm->SetText("左変形性膝関節症");
    f->cboLR->setCurrentIndex(f->cboLR->findText("左"));
    f->idtHospDate->SetValue("2026/3/9");
    f->cboDoctor->setEditText("佐藤 健一");
    // A code that one institution starts with is taken without the picker; the doctor list
    // then offers that institution's doctors and the typed doctor stays.
    ScreenDriving::Visit(f->txtOrderCd, f->txtMemo, [&] { f->txtOrderCd->SetText("H001"); });
    EXPECT_EQ(f->txtOrderNm->Text(), "北斗総合病院");
    EXPECT_EQ(Doctors(*f), QStringList{"佐藤 健一"});
    EXPECT_EQ(f->cboDoctor->currentText(), "佐藤 健一");
    f->txtMemo->SetText("装具外来 毎週木曜");
    EXPECT_TRUE(f->IsEdited());
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCustomerChart.png")));

    f->cmdExec->click();
    EXPECT_TRUE(f->Updated());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(chart.ChartNo, "3");
    EXPECT_EQ(chart.ChartCd, "K-2026-041");
    EXPECT_EQ(chart.DiseaseNm, "左変形性膝関節症");
    EXPECT_EQ(chart.LR, "左");
    EXPECT_EQ(chart.HospDate, "2026/03/09");
    EXPECT_EQ(chart.OrderNm, "北斗総合病院");
    EXPECT_EQ(chart.DoctorNm, "佐藤 健一");
    EXPECT_EQ(chart.Memo, "装具外来 毎週木曜");
    EXPECT_EQ(chart.OrderNo, ""); // keys stay as handed in; the customer editor registers
    EXPECT_EQ(order.OrderCd, "H001");
    EXPECT_EQ(order.OrderNm, "北斗総合病院");
    EXPECT_EQ(doctor.DoctorNm, "佐藤 健一");
    EXPECT_EQ(Stored(), before);
}

// The code check of 反映: a code registered under another name is refused and leaves all three
// objects alone; the same name, no code and an unregistered code are accepted.
TEST_F(ChartEditorTest, InstitutionCodeCheck)
{
    struct Case {
        QString code, name;
        bool accepted;
    };
    const Case cases[] = {
        {"H001", "北斗総合病院", true},
        {"", "どこでもない医院", true},
        {"H999", "新設の病院", true},
        {"H001", "北斗病院", false},
    };
    for (const Case &c : cases) {
        chart = clsChart();
        order = clsOrder();
        doctor = clsDoctor();
        HandStoredChart();
        auto f = Open(1);
        f->txtOrderCd->SetText(c.code);
        f->txtOrderNm->SetText(c.name);
        f->txtDiseaseNm->SetText("右足関節捻挫");
        if (!c.accepted)
            Msgs().ExpectMsg(902, "受注先コードは　北斗総合病院　で登録済みです。\r\n受注先コードを変更してください。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(f->Updated(), c.accepted) << c.code.toStdString();
        EXPECT_EQ(order.OrderCd, c.accepted ? c.code : "H001");
        EXPECT_EQ(order.OrderNm, c.accepted ? c.name : "北斗総合病院");
        EXPECT_EQ(chart.DiseaseNm, c.accepted ? "右足関節捻挫" : "左大腿骨頸部骨折");
        EXPECT_EQ(f->isVisible(), !c.accepted);
    }
}

// Leaving the side box writes the side into the disease name; なし and no choice take the side
// word out.
TEST_F(ChartEditorTest, SideWordFollowsTheSideBox)
{
    HandStoredChart();
    auto f = Open(1);
    EXPECT_EQ(f->cboLR->currentText(), "左");
    const struct {
        QString disease, side, result;
    } cases[] = {
        {"左大腿骨頸部骨折", "右", "右大腿骨頸部骨折"},
        {"左右下肢麻痺", "両", "両右下肢麻痺"},
        {"脳梗塞後遺症", "右", "右脳梗塞後遺症"},
        {"左下腿切断", "なし", "下腿切断"},
        {"両膝関節症", "", "膝関節症"},
        {"", "右", ""},
    };
    for (const auto &c : cases) {
        f->txtDiseaseNm->SetText(c.disease);
        ScreenDriving::Visit(f->cboLR, f->txtMemo, [&] { f->cboLR->setCurrentIndex(f->cboLR->findText(c.side)); });
        EXPECT_EQ(f->txtDiseaseNm->Text(), c.result) << c.disease.toStdString() << "/" << c.side.toStdString();
    }
}

// A code that several institutions start with opens the picker (first column hidden); the
// chosen institution fills code and name and narrows the doctors. Leaving the box unchanged,
// or emptied, opens nothing.
TEST_F(ChartEditorTest, InstitutionPickerAndDoctorList)
{
    HandStoredChart();
    auto f = Open(1);
    f->cboDoctor->setEditText("新しい先生");
    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        auto *p = static_cast<frmSelectList *>(d);
        EXPECT_EQ(p->TblName(), "受注先");
        EXPECT_EQ(p->flxData->Rows(), 3);      // H002 and H001, most recently used first
        EXPECT_TRUE(p->flxData->ColHidden(1)); // 受注先No
        EXPECT_EQ(p->flxData->TextMatrix(1, 2), "H002");
        p->flxData->SetRow(1);
        p->cbSelect->click();
        return int(QDialog::Accepted);
    });
    ScreenDriving::Visit(f->txtOrderCd, f->txtMemo, [&] { f->txtOrderCd->SetText("H00"); });
    Msgs().Verify();
    EXPECT_EQ(f->txtOrderCd->Text(), "H002");
    EXPECT_EQ(f->txtOrderNm->Text(), "桜ヶ丘整形外科クリニック");
    EXPECT_EQ(Doctors(*f), QStringList{"高橋 美咲"});
    EXPECT_EQ(f->cboDoctor->currentText(), "新しい先生");

    ScreenDriving::Visit(f->txtOrderCd, f->txtMemo, [] {});                               // unchanged
    ScreenDriving::Visit(f->txtOrderCd, f->txtMemo, [&] { f->txtOrderCd->SetText(""); }); // emptied: all doctors
    EXPECT_EQ(Doctors(*f), (QStringList{"高橋 美咲", "佐藤 健一"}));
    EXPECT_EQ(f->txtOrderNm->Text(), "桜ヶ丘整形外科クリニック");

    // ▼ with a code no institution has: nothing changes.
    f->txtOrderCd->SetText("X9");
    f->cmdOrderSelect->click();
    EXPECT_EQ(f->txtOrderNm->Text(), "桜ヶ丘整形外科クリニック");
}

// Delete mode shows the chart read-only; only a confirmed 削除 reports Updated, and closing
// never asks.
TEST_F(ChartEditorTest, DeleteModeConfirmsOnly)
{
    HandStoredChart();
    const clsChart handed = chart;
    auto f = Open(2);
    EXPECT_EQ(f->windowTitle(), "顧客情報（カルテ）（削除）");
    EXPECT_FALSE(f->fraData->isEnabled());
    EXPECT_FALSE(f->cmdExec->isVisible());
    EXPECT_FALSE(f->cmdCancel->isVisible());
    EXPECT_TRUE(f->cmdDel->isVisible());
    EXPECT_EQ(f->txtChartCd->Text(), "K-118");
    EXPECT_EQ(f->idtHospDate->Value(), "2026/02/03");

    Msgs().ExpectMsg(202, "顧客カルテを削除しますか？", vbNo);
    f->cmdDel->click();
    EXPECT_FALSE(f->Updated());
    EXPECT_TRUE(f->isVisible());
    Msgs().ExpectMsg(202, QString(), vbYes);
    f->cmdDel->click();
    EXPECT_TRUE(f->Updated());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(chart.DiseaseNm, handed.DiseaseNm);

    auto g = Open(2);
    g->txtMemo->SetText("x"); // disabled: no edit, and delete mode never asks anyway
    EXPECT_TRUE(g->close());
    EXPECT_FALSE(g->Updated());
}

// キャンセル shows the objects again; closing an edited chart asks 201: Cancel stays, Yes with a
// refused code stays with the message, No closes and leaves the objects as handed in.
TEST_F(ChartEditorTest, CancelAndCloseQuestions)
{
    HandStoredChart();
    const clsChart handed = chart;
    auto f = Open(1);
    f->txtChartCd->SetText("K-999");
    Msgs().ExpectMsg(302, "顧客カルテの編集を取り消します。よろしいですか？", vbYes);
    f->cmdCancel->click();
    EXPECT_EQ(f->txtChartCd->Text(), "K-118");
    EXPECT_FALSE(f->IsEdited());

    f->txtOrderNm->SetText("北斗病院");
    Msgs().ExpectMsg(201, "顧客カルテは変更されています。保存しますか？", vbCancel);
    EXPECT_FALSE(f->close());
    Msgs().ExpectMsg(201, QString(), vbYes);
    Msgs().ExpectMsg(902);
    EXPECT_FALSE(f->close());
    EXPECT_FALSE(f->Updated());
    Msgs().ExpectMsg(201, QString(), vbNo);
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(chart.OrderNm, handed.OrderNm);
    EXPECT_EQ(order.OrderNm, "北斗総合病院");

    // Yes with an acceptable change accepts it as 反映 would.
    auto g = Open(1);
    g->txtMemo->SetText("装具完成");
    Msgs().ExpectMsg(201, QString(), vbYes);
    EXPECT_TRUE(g->close());
    EXPECT_TRUE(g->Updated());
    EXPECT_EQ(chart.Memo, "装具完成");
}

// A stored chart as an older database may hold it (texts with bytes that are no UTF-8, read as
// the record set reads them, a 入通院開始日 with a time of day, a side word no list holds), opened
// to edit and given only a new 備考: 反映 hands back every other value exactly as it was read.
TEST_F(ChartEditorTest, OddStoredValuesComeBackAsRead)
{
    HandStoredChart();
    const QString odd = QString(QChar(0xDCFF)) + QChar(0xDCED) + QChar(0xDCB0) + QChar(0xDC80);
    chart.ChartCd += odd;
    chart.DiseaseNm += odd;
    chart.HospDate = "2026/02/03 10:30:00";
    chart.OrderNm += odd;
    order.OrderNm = chart.OrderNm;
    order.OrderCd = "";
    chart.DoctorNm += odd;
    doctor.DoctorNm = chart.DoctorNm;
    const clsChart read = chart;
    const clsOrder orderRead = order;
    for (const QString &lr : {QString("左"), QString("X") + odd}) {
        SCOPED_TRACE(lr.toStdString());
        chart = read;
        order = orderRead;
        chart.LR = lr;
        auto f = Open(1);
        EXPECT_FALSE(f->IsEdited());
        f->txtMemo->SetText("装具外来");
        f->cmdExec->click();
        EXPECT_TRUE(f->Updated());
        EXPECT_EQ(chart.ChartCd, read.ChartCd);
        EXPECT_EQ(chart.DiseaseNm, read.DiseaseNm);
        EXPECT_EQ(chart.HospDate, read.HospDate);
        EXPECT_EQ(chart.OrderNm, read.OrderNm);
        EXPECT_EQ(chart.DoctorNm, read.DoctorNm);
        EXPECT_EQ(chart.LR, lr);
        EXPECT_EQ(chart.Memo, "装具外来");
    }
}

} // namespace
