#include "billing/frmCsPaySearch.h"

#include "billing/basListSearch.h"
#include "billing/frmCsPayList.h"
#include "core/basMain.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using WidgetKit::TwipsToPx;

namespace {
QString Flag(const QCheckBox *c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

frmCsPaySearch::frmCsPaySearch(QWidget *parent) : QueryUnloadDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCsPaySearch"), QStringLiteral("未入金検索"));
    auto *top = new QVBoxLayout(this);
    lblTitle = MakeTitleLabel(this, QStringLiteral("未入金検索"));
    top->addWidget(lblTitle);

    auto *frame = new QGroupBox(QStringLiteral("検索条件"), this);
    frame->setObjectName(QStringLiteral("fraCondition"));
    auto *grid = new QGridLayout(frame);
    const CodeBoxes order = MakeCodeBoxes(frame, QStringLiteral("txtOrderCd"), 20, QStringLiteral("txtOrderNm"), 80,
                                          QStringLiteral("cmdOrderSelect"));
    txtOrderCd = order.Code;
    txtOrderNm = order.Name;
    cmdOrderSelect = order.Button;
    txtOrderNm->setFixedWidth(TwipsToPx(3000));
    idtDateFrom = MakeDateBox(frame, QStringLiteral("idtDateFrom"));
    idtDateTo = MakeDateBox(frame, QStringLiteral("idtDateTo"));
    cboStatus = new QComboBox(frame);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->setFixedWidth(TwipsToPx(1800));

    const auto addRow = [grid, frame](const QString &caption, std::initializer_list<QWidget *> widgets) {
        const int row = grid->rowCount();
        grid->addWidget(MakeCaption(frame, caption), row, 0);
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch();
        grid->addLayout(line, row, 1);
    };
    addRow(QStringLiteral("受注先："), {txtOrderCd, txtOrderNm, cmdOrderSelect});
    addRow(QStringLiteral("完成年月日："), {idtDateFrom, new QLabel(QStringLiteral("～"), frame), idtDateTo});
    addRow(QStringLiteral("作業状況："), {cboStatus});
    grid->addWidget(MakeInsTicks(frame, chkIns), grid->rowCount(), 0, 1, 2);
    top->addWidget(frame);

    cmdSearch = MakeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("検索(&S)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    top->addLayout(MakeButtonRow({cmdSearch, cmdClose}));

    m_orderPicker = new clsCodePicker(txtOrderCd, txtOrderNm, cmdOrderSelect, OrderSource());
    LinkDatePair(idtDateFrom, idtDateTo);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmCsPaySearch::~frmCsPaySearch() = default;

void frmCsPaySearch::Load()
{
    m_loaded = false;
    try {
        SetWaitCursor(true);
        LoadFormPos(this);
        ClearControls(this);
        FillStatusList(cboStatus, QStringLiteral("[処理区分番号] <> 1"), 2);
        LoadInsTicks(chkIns);
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
    SetWaitCursor(false);
}

void frmCsPaySearch::Form_Unload()
{
    SaveInsTicks(chkIns);
    SaveFormPos(this);
}

void frmCsPaySearch::cmdSearch_Click()
{
    const QString code = RTrim(txtOrderCd->Text());
    const QString name = RTrim(txtOrderNm->Text());
    const QString from = idtDateFrom->Value();
    const QString to = idtDateTo->Value();
    const QString status = QString::number(GetCboItemData(cboStatus));
    RunListSearch(
        [&](clsReportManager &builder, Recordset &rs) {
            int32_t count = 0;
            builder.GetStNoPaymentData(code, name, from, to, status, chkIns[0]->isChecked(), chkIns[1]->isChecked(),
                                       chkIns[2]->isChecked(), chkIns[3]->isChecked(), count, rs);
            return count;
        },
        [&](Recordset &rs) {
            frmCsPayList list(this);
            list.SetRecordset(rs);
            list.SetOrderCd(code);
            list.SetOrderNm(name);
            list.SetDateFrom(from);
            list.SetDateTo(to);
            list.SetProcKbn(status);
            list.SetInsWork(Flag(chkIns[0]));
            list.SetInsLife(Flag(chkIns[1]));
            list.SetInsAccident(Flag(chkIns[2]));
            list.SetInsDisability(Flag(chkIns[3]));
            list.SetProcKbnNm(cboStatus->currentText());
            ShowListScreen(list);
        });
}
