// The keys under a real X server with a window manager, pressed as a clerk presses them: in a
// list box with nothing chosen, Alt+Down, Down and Enter take the first entry (the side list,
// 本人区分, 性別), and Alt+Down and Enter take none; Enter walks the chart editor and the company
// tab of the system dialog in reading order, passes over the ▼ button beside the ordering
// institution, moves on from the account kind's radio buttons, and keeps what was typed; Enter
// presses the focused button (反映, 閉じる); Enter walks the customer's insurance grid and leaves it
// from an empty row or its last cell; an entry refused and put back is no change to ask about;
// Enter chooses the marked row of the picker.
#include "xserver/ChartKeysFixture.h"
#include "xserver/XInput.h"

#include "admin/frmSystem.h"
#include "customers/clsChart.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerChart.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "ui/frmSelectList.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString IndexedName(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    const QVariant index = w->property("Index");
    return w->objectName() + (index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString());
}

// Takes the focus into the box as Tab would and waits until the window manager has it there.
void FocusBox(QWidget *box)
{
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return box->hasFocus(); })) << IndexedName(box).toStdString();
}

// Opens the list of an empty box with Alt+Down, presses Down the given times and Enter; answers
// the entry the box shows then. The box was left by Enter. With a file name, the window is
// saved as it looks before the Enter.
QString OpenDownEnter(QComboBox *box, int downs, const QString &shot = QString())
{
    EXPECT_EQ(box->currentIndex(), -1) << IndexedName(box).toStdString();
    FocusBox(box);
    XInput::Key(XInput::Down, {XInput::AltL});
    EXPECT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(box); })) << IndexedName(box).toStdString();
    XInput::Settle();
    // Nothing is marked in the open list of an empty box.
    EXPECT_FALSE(box->view()->currentIndex().isValid()) << IndexedName(box).toStdString();
    for (int i = 0; i < downs; ++i) {
        XInput::Key(XInput::Down);
        EXPECT_TRUE(XInput::WaitFor([&] { return box->view()->currentIndex().row() == i; }))
            << IndexedName(box).toStdString() << " after Down " << i + 1;
    }
    if (!shot.isEmpty())
        XInput::SaveWithOpenList(box, shot);
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return !XInput::ListOpen(box) && !box->hasFocus(); }))
        << IndexedName(box).toStdString();
    return box->currentText();
}

// Presses Enter in each control of the walk and checks where the focus went; the text typed into
// a box of `typing` before its Enter.
void WalkEnter(const QList<QWidget *> &walk, const QHash<QWidget *, QString> &typing = {})
{
    ASSERT_FALSE(walk.isEmpty());
    FocusBox(walk.first());
    for (qsizetype i = 0; i + 1 < walk.size(); ++i) {
        QWidget *from = walk[i];
        ASSERT_EQ(IndexedName(QApplication::focusWidget()), IndexedName(from));
        for (const QChar c : typing.value(from))
            XInput::Key(c.unicode());
        XInput::Key(XInput::Return);
        XInput::WaitFor([&] { return QApplication::focusWidget() != from; });
        EXPECT_EQ(IndexedName(QApplication::focusWidget()), IndexedName(walk[i + 1]))
            << "Enter in " << IndexedName(from).toStdString();
        if (QApplication::focusWidget() != walk[i + 1])
            return;
    }
}

class KeysUnderXTest : public ChartKeysFixture {};

TEST_F(KeysUnderXTest, AltDownDownEnterTakesTheFirstEntryOfAnEmptyList)
{
    SKIP_WITHOUT_X();
    {
        chart.ChartNo = "1";
        chart.DiseaseNm = "下腿切断";
        auto f = OpenChart();
        // Alt+Down and Enter with nothing marked choose nothing.
        EXPECT_EQ(OpenDownEnter(f->cboLR, 0, QStringLiteral("frmCustomerChart_side_list_nothing_marked.png")), "");
        EXPECT_EQ(f->txtDiseaseNm->Text(), "下腿切断");
        EXPECT_EQ(OpenDownEnter(f->cboLR, 1, QStringLiteral("frmCustomerChart_side_list_first_marked.png")), "右");
        EXPECT_EQ(QApplication::focusWidget(), f->idtHospDate);
        EXPECT_EQ(f->txtDiseaseNm->Text(), "右下腿切断");
        // With an entry chosen, Down marks the one after it.
        FocusBox(f->cboLR);
        XInput::Key(XInput::Down, {XInput::AltL});
        ASSERT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(f->cboLR); }));
        EXPECT_EQ(f->cboLR->view()->currentIndex().row(), 0);
        XInput::Key(XInput::Down);
        XInput::Key(XInput::Return);
        ASSERT_TRUE(XInput::WaitFor([&] { return !XInput::ListOpen(f->cboLR) && !f->cboLR->hasFocus(); }));
        EXPECT_EQ(f->cboLR->currentText(), "左");
        EXPECT_EQ(f->txtDiseaseNm->Text(), "左下腿切断");
    }
    {
        auto f = XInput::NewScreenShown<frmCustomer>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(OpenDownEnter(f->cboFamilyType, 1, QStringLiteral("frmCustomer_family_list_first_marked.png")),
                  "本人");
        EXPECT_EQ(OpenDownEnter(f->cboSex, 1), "男");
    }
}

// Enter from box to box in the chart editor: the ▼ button beside the ordering institution is
// passed over (Tab still reaches it), and what is typed into the doctor and the note stays.
TEST_F(KeysUnderXTest, EnterWalksTheChartEditorInReadingOrder)
{
    SKIP_WITHOUT_X();
    chart.ChartNo = "1";
    auto f = OpenChart();
    WalkEnter({f->txtChartCd, f->txtDiseaseNm, f->cboLR, f->idtHospDate, f->txtOrderCd, f->txtOrderNm, f->cboDoctor,
               f->txtMemo, f->cmdExec},
              {{f->txtChartCd, "k12"}, {f->txtOrderNm, "abc"}, {f->cboDoctor, "dr"}, {f->txtMemo, "memo"}});
    EXPECT_EQ(f->txtChartCd->Text(), "k12");
    EXPECT_EQ(f->txtOrderNm->Text(), "abc");
    EXPECT_EQ(f->cboDoctor->currentText(), "dr");
    EXPECT_EQ(f->txtMemo->Text(), "memo");
    EXPECT_TRUE(f->isVisible());
    // Tab still stops on the button.
    FocusBox(f->txtOrderCd);
    for (int i = 0; i < 3 && !f->cmdOrderSelect->hasFocus(); ++i) {
        QWidget *before = QApplication::focusWidget();
        XInput::Key(XInput::Tab);
        XInput::WaitFor([&] { return QApplication::focusWidget() != before; });
    }
    EXPECT_TRUE(f->cmdOrderSelect->hasFocus());
}

// Enter through the company tab of the system dialog: row by row, the telephone and the fax on
// one row, from the account kind's radio buttons on to the account number, which keeps what is
// typed.
TEST_F(KeysUnderXTest, EnterWalksTheCompanyTabInReadingOrder)
{
    SKIP_WITHOUT_X();
    frmSystem f;
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    QRadioButton *kind = nullptr;
    for (QRadioButton *b : f.findChildren<QRadioButton *>(QStringLiteral("optAccount")))
        if (!kind || b->isChecked())
            kind = b;
    ASSERT_NE(kind, nullptr);
    WalkEnter({f.txtZip, f.txtAddr1, f.txtAddr2, f.txtOffice, f.txtUserNm, f.txtTradeNm, f.txtTradeNo, f.txtTel,
               f.txtFax, f.txtEmail, f.txtUrl, f.txtBank, kind, f.txtChkAcnt, f.txtAcntNo, f.cmdExec},
              {{f.txtChkAcnt, "1234567"}});
    EXPECT_EQ(f.txtChkAcnt->Text(), "1234567");
    // From a radio button that was not the chosen one, Enter moves on all the same.
    for (QRadioButton *b : f.findChildren<QRadioButton *>(QStringLiteral("optAccount"))) {
        if (b == kind)
            continue;
        b->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(XInput::WaitFor([&] { return b->hasFocus(); }));
        XInput::Key(XInput::Return);
        EXPECT_TRUE(XInput::WaitFor([&] { return f.txtChkAcnt->hasFocus(); })) << IndexedName(b).toStdString();
    }
    f.txtChkAcnt->SetText(QString());
}

// Enter on a focused button presses it: 反映 reached by Enter after the last field saves what was
// typed and says so, and 閉じる closes the dialog.
TEST_F(KeysUnderXTest, EnterPressesTheFocusedButton)
{
    SKIP_WITHOUT_X();
    frmSystem f;
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    WalkEnter({f.txtChkAcnt, f.txtAcntNo, f.cmdExec}, {{f.txtChkAcnt, "1234567"}});
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); })) << "Enter pressed 反映";
    EXPECT_FALSE(f.IsEdited());
    EXPECT_TRUE(f.isVisible());
    FocusBox(f.cmdClose);
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return !f.isVisible(); })) << "Enter pressed 閉じる";
}

// A tax rate typed out of range is refused and put back as the focus leaves: nothing differs from
// what was read, so closing asks no question (an unexpected question fails the test).
TEST_F(KeysUnderXTest, ARefusedEntryPutBackIsNoChange)
{
    SKIP_WITHOUT_X();
    frmSystem f;
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    f.tabSystem->SetTab(1);
    const QString rate = f.numTax->Value();
    FocusBox(f.numTax);
    XInput::Key('a', {0xffe3}); // Control_L
    for (const QChar c : QStringLiteral("100.5"))
        XInput::Key(c.unicode());
    Msgs().ExpectMsg(101, QStringLiteral("「消費税」に0～100の数値を入力して下さい。"));
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return !f.numTax->hasFocus() && Msgs().AllMet(); }));
    EXPECT_EQ(f.numTax->Value(), rate);
    EXPECT_FALSE(f.IsEdited());
    FocusBox(f.cmdClose);
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return !f.isVisible(); }));
}

// Enter in the customer's insurance grid: from 被保険者名 into the grid and on from its empty row
// to 備考; along a filled row to the next row; from the last row of a full grid on to 備考.
TEST_F(KeysUnderXTest, EnterWalksAndLeavesTheInsuranceGrid)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCustomer>();
    ASSERT_NE(f, nullptr);
    FlexGrid *g = f->flxIns;
    const int name = 2; // 保険名; 法別No before it is hidden
    WalkEnter({f->txtInsured, g, f->txtCsMemo});

    g->SetTextMatrix(1, name, QStringLiteral("国民健康保険"));
    FocusBox(g);
    g->SetCurrentCell(1, name);
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return g->Row() == 2 && g->Col() == name; }));
    EXPECT_TRUE(g->hasFocus());
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return f->txtCsMemo->hasFocus(); })) << "an empty row is left";

    for (int r = 1; r < g->Rows(); ++r)
        g->SetTextMatrix(r, name, QStringLiteral("国民健康保険"));
    FocusBox(g);
    g->SetCurrentCell(g->Rows() - 2, name);
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return g->Row() == g->Rows() - 1; }));
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return f->txtCsMemo->hasFocus(); })) << "the last cell is left";
}

// The picker (マスタ選択): Down marks the next row and Enter chooses it, as a double click does.
TEST_F(KeysUnderXTest, EnterChoosesThePickersMarkedRow)
{
    SKIP_WITHOUT_X();
    frmSelectList f;
    f.SetTblName(QStringLiteral("受注先"));
    f.SetHideCols(1);
    f.SetRecordset(Conn()->OpenRecordset(
        QStringLiteral("SELECT [受注先No],[受注先コード],[受注先] FROM [受注先] ORDER BY [受注先No]")));
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    FocusBox(f.flxData);
    const int before = f.flxData->Row();
    XInput::Key(XInput::Down);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.flxData->Row() != before && f.flxData->Row() >= 1; }));
    const int marked = f.flxData->Row();
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return !f.isVisible(); })) << "Enter chose the row";
    EXPECT_FALSE(f.Cancel());
    EXPECT_EQ(f.ChosenRow(), marked);
    QStringList values;
    f.Selected(values);
    EXPECT_EQ(values.value(1), f.flxData->TextMatrix(marked, 2));
}

} // namespace
