/*
 * Lays out the condition screen in the constructor and gives it its contents only in Load, so Load
 * has to run before the conditions are read. A press of the search button has the entries checked
 * first and then reaches the derived screen through the pure virtual cmdSearch_Click, which can
 * take its values from ReadConditions. The insurance ticks outlive the screen: Load restores them
 * and Form_Unload writes them back.
 */
#include "billing/frmPaymentSearch.h"

#include "core/basCommon.h"
#include "core/basMain.h"
#include "pickers/CodePickerSources.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmPaymentSearch::frmPaymentSearch(const Setup &setup, QWidget *parent) : QueryUnloadDialog(parent), m_setup(setup)
{
    InitScreen(this, setup.FormName, setup.Title);
    auto *top = new QVBoxLayout(this);
    lblTitle = MakeTitleLabel(this, setup.Title);
    top->addWidget(lblTitle);

    QGridLayout *grid = nullptr;
    QGroupBox *frame = MakeConditionFrame(this, QStringLiteral("fraCondition"), QStringLiteral("検索条件"), grid);
    const CodeBoxes order = MakeCodeBoxes(frame, QStringLiteral("txtOrderCd"), 20, QStringLiteral("txtOrderNm"), 80,
                                          QStringLiteral("cmdOrderSelect"));
    txtOrderCd = order.Code;
    txtOrderNm = order.Name;
    cmdOrderSelect = order.Button;
    txtOrderNm->setFixedWidth(WidgetKit::TwipsToPx(3000));
    idtDateFrom = MakeDateBox(frame, QStringLiteral("idtDateFrom"));
    idtDateTo = MakeDateBox(frame, QStringLiteral("idtDateTo"));
    cboStatus = new QComboBox(frame);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->setFixedWidth(WidgetKit::TwipsToPx(1800));

    AddConditionRow(grid, QStringLiteral("受注先："), {txtOrderCd, txtOrderNm, cmdOrderSelect});
    AddConditionRow(grid, setup.DateCaption, {idtDateFrom, MakeTilde(frame), idtDateTo});
    AddConditionRow(grid, QStringLiteral("作業状況："), {cboStatus});
    // rowCount() is the index just past the last row, so the ticks land below the rows added so
    // far and span two columns.
    grid->addWidget(MakeInsTicks(frame, chkIns), grid->rowCount(), 0, 1, 2);
    top->addWidget(frame);

    cmdSearch = MakeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("検索(&S)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    top->addLayout(MakeButtonRow({cmdSearch, cmdClose}));

    m_orderPicker = new clsCodePicker(txtOrderCd, txtOrderNm, cmdOrderSelect, OrderSource());
    LinkDatePair(idtDateFrom, idtDateTo, setup.DateCaption);
    // A date range is read whole before the search: one that does not read is refused naming
    // its box, and nothing is searched.
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        if (TakeEntriesForSave(this))
            cmdSearch_Click();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmPaymentSearch::~frmPaymentSearch() = default;

void frmPaymentSearch::Load()
{
    m_loaded = false;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        // Clearing has to come before the two fills below; run after them, it could wipe the
        // preset stage and the restored ticks.
        ClearControls(this);
        FillStatusList(cboStatus, m_setup.StatusWhere, m_setup.StatusDefault);
        LoadInsTicks(chkIns);
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

void frmPaymentSearch::Form_Unload()
{
    SaveInsTicks(chkIns);
    SaveFormPos(this);
}

QStringList frmPaymentSearch::ConditionsInEffect() const
{
    QStringList out;
    if (!cboStatus->currentText().isEmpty())
        out << QStringLiteral("作業状況：") + cboStatus->currentText();
    QStringList left;
    // The captions are gathered in the order of chkIns and joined into one entry: two ticked boxes
    // give one line with "、" between them, and no tick gives no line.
    for (const QCheckBox *c : chkIns)
        if (c->isChecked())
            left << c->text();
    if (!left.isEmpty())
        out << QStringLiteral("検索対象外の保険種類：") + left.join(QStringLiteral("、"));
    return out;
}

frmPaymentSearch::Conditions frmPaymentSearch::ReadConditions() const
{
    // The braces fill Conditions by position, so this order has to stay that of the struct. The
    // first five members are all QString and the last four all bool, so two swapped values would
    // still compile and quietly search on the wrong condition.
    return {ConditionText(txtOrderCd->Text()),
            ConditionText(txtOrderNm->Text()),
            idtDateFrom->Value(),
            idtDateTo->Value(),
            QString::number(GetCboItemData(cboStatus)),
            chkIns[0]->isChecked(),
            chkIns[1]->isChecked(),
            chkIns[2]->isChecked(),
            chkIns[3]->isChecked()};
}
