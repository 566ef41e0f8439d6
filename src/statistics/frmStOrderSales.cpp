/*
 * Collects an ordering institution and a completion-date range, then previews or prints the sales
 * list for them. The constructor lays out the controls and wires both print buttons to one
 * handler, told apart by index. That handler checks the entries, copies the conditions into locals
 * and gives RunListSearch two callbacks, one that reads the rows and one that puts them into the
 * report. Load has to succeed before done will store the window position.
 */
#include "statistics/frmStOrderSales.h"

#include "billing/basListSearch.h"
#include "billing/basSearchConditions.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "pickers/CodePickerSources.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStOrderSales.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A date box's condition text: "yyyy/mm/dd", or empty.
QString DateText(const ImDate *box)
{
    // Qt reads "MM" as the month and "mm" as minutes, so the capitals matter: 5 March 2024 becomes
    // "2024/03/05". A null box gives an empty text, which stands for no limit on that side.
    return box->IsNull() ? QString() : box->Date().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

frmStOrderSales::frmStOrderSales(QWidget *parent) : EntryTakingDialog(parent)
{
    InitScreen(this, QStringLiteral("frmStOrderSales"), QStringLiteral("受注先別売上一覧"));
    lblTitle = MakeTitleLabel(this, QStringLiteral("受注先別売上一覧"));

    fraNoUsed = new QGroupBox(QStringLiteral("抽出条件"), this);
    fraNoUsed->setObjectName(QStringLiteral("fraNoUsed"));
    QWidget *f = fraNoUsed;
    const CodeBoxes order = MakeCodeBoxes(f, QStringLiteral("txtOrderCd"), 20, QStringLiteral("txtOrderNm"), 80,
                                          QStringLiteral("cmdOrderSelect"));
    txtOrderCd = order.Code;
    txtOrderNm = order.Name;
    cmdOrderSelect = order.Button;
    txtOrderCd->setFixedWidth(WidgetKit::TwipsToPx(1500));
    txtOrderNm->setFixedWidth(WidgetKit::TwipsToPx(4200));
    idtDateFrom = MakeDateBox(f, QStringLiteral("idtDateFrom"));
    idtDateTo = MakeDateBox(f, QStringLiteral("idtDateTo"));
    Label1 = new QLabel(QStringLiteral("※完成年月日を指定しない場合には、完成後の全てが対象となります。"), f);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *grid = new QGridLayout(f);
    grid->setContentsMargins(WidgetKit::TwipsToPx(240), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(240),
                             WidgetKit::TwipsToPx(180));
    grid->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    grid->setVerticalSpacing(WidgetKit::TwipsToPx(150));
    // Puts the caption in column 0 and the widgets in a line of their own in column 1, so that
    // rows with different numbers of widgets don't share column widths. The stretch at the end
    // keeps the widgets to the left.
    const auto row = [grid, f](int r, const QString &caption, std::initializer_list<QWidget *> widgets) {
        grid->addWidget(MakeCaption(f, caption), r, 0);
        auto *line = new QHBoxLayout;
        line->setSpacing(WidgetKit::TwipsToPx(90));
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch();
        grid->addLayout(line, r, 1);
    };
    row(0, QStringLiteral("受注先："), {txtOrderCd, txtOrderNm, cmdOrderSelect});
    row(1, QStringLiteral("完成年月日："), {idtDateFrom, new QLabel(QStringLiteral("～"), f), idtDateTo});
    // Spans both columns; in one column alone the long sentence would widen that column for the
    // rows above.
    grid->addWidget(Label1, 2, 0, 1, 2);

    cmdPrint[0] =
        MakeIndexed(MakeButton(this, QString(), QStringLiteral("プレビュー(&I)")), QStringLiteral("cmdPrint"), 0);
    cmdPrint[1] = MakeIndexed(MakeButton(this, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdPrint"), 1);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180),
                             WidgetKit::TwipsToPx(180));
    root->setSpacing(WidgetKit::TwipsToPx(180));
    root->addWidget(lblTitle);
    root->addWidget(fraNoUsed);
    root->addLayout(MakeButtonRow({cmdPrint[0], cmdPrint[1], cmdClose}));
    // The dialog keeps to the size its contents ask for and the user can't resize it, so the fixed
    // widths of the boxes above help decide its width.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Needs the two boxes and the button to exist already. The defaulted destructor does not
    // delete this plain pointer.
    m_orderPicker = new clsCodePicker(txtOrderCd, txtOrderNm, cmdOrderSelect, OrderSource());
    LinkDatePair(idtDateFrom, idtDateTo, QStringLiteral("完成年月日"));
    // i is captured by value, so each button keeps its own index; a reference would point to a
    // loop variable that is gone by the time of the click.
    for (int i = 0; i < 2; ++i)
        connect(cmdPrint[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
    // reject() leads to done(), which stores the position.
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

frmStOrderSales::~frmStOrderSales() = default;

void frmStOrderSales::Load()
{
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        ClearControls(this);
        // Reached only when both calls above return normally, since an exception jumps past it to
        // ShowError.
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

void frmStOrderSales::done(int result)
{
    // Without a finished Load the window may stand anywhere, and that position should not replace
    // the stored one.
    if (m_loaded)
        SaveFormPos(this);
    QDialog::done(result);
}

void frmStOrderSales::cmdPrint_Click(int index)
{
    // The dates are read whole first: one that does not read is refused naming its box.
    if (!TakeEntriesForSave(this))
        return;
    // The index is tested first, so a preview never asks. For printing, any answer but Yes ends
    // here, before a row is read.
    if (index == 1 && ShowMsg(203) != vbYes)
        return;
    // Taken once, so the query and the report's conditions come from the same texts.
    const QString code = ConditionText(txtOrderCd->Text()), name = ConditionText(txtOrderNm->Text());
    const QString from = DateText(idtDateFrom), to = DateText(idtDateTo);
    // The first callback fills rs and returns the number of rows; the second takes the filled rs
    // and does the output. They capture locals by reference and so must run before this method
    // returns.
    RunListSearch(
        [&](clsReportManager &builder, Recordset &rs) {
            int32_t count = 0;
            builder.GetStOrderSalesData(code, name, from, to, count, rs);
            return count;
        },
        [&](Recordset &rs) {
            repStOrderSales report;
            report.SetRecordset(rs);
            // The report is given the name only; the code serves just the query.
            report.SetOrder(name);
            report.SetDateFrom(from);
            report.SetDateTo(to);
            // The report is local to this callback and is destroyed as it ends, so it is already
            // gone when processEvents runs below.
            if (index == 1)
                report.PrintReport(false);
            else
                report.Show();
        });
    // The released preview's pending window messages are let through before the screen goes on.
    QCoreApplication::processEvents();
}
