/*
 * Turns a percentage of the unclaimed amount into a whole number of yen and keeps it for the
 * caller. The caller's figure waits in m_price while each change of the percentage puts a new
 * result in m_computed and on the label. Only 反映 moves the result into m_price, so from then on
 * AskPrice gives the accepted amount and no longer the remainder.
 */
#include "estimates/frmCalcPrice.h"

#include "core/ModalHost.h"
#include "core/basMain.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basEntryRefusal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmCalcPrice::frmCalcPrice(QWidget *parent) : EntryTakingDialog(parent)
{
    setObjectName(QStringLiteral("frmCalcPrice"));
    setWindowTitle(QStringLiteral("金額計算"));
    setFont(WidgetKit::ScreenFont());
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    numPercent = new ImNumber(this);
    numPercent->setObjectName(QStringLiteral("numPercent"));
    numPercent->SetFormat(QStringLiteral("####0"));
    numPercent->SetRange(0, 100);
    numPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numPercent->setFixedWidth(WidgetKit::TwipsToPx(600));
    SetEntryCaption(numPercent, QStringLiteral("残金の割合"));
    lblPrice = new QLabel(QStringLiteral("0"), this);
    lblPrice->setObjectName(QStringLiteral("lblPrice"));
    lblPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPrice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPrice->setMinimumWidth(WidgetKit::TwipsToPx(1400));
    cmdExec = new QPushButton(QStringLiteral("反映"), this);
    cmdExec->setObjectName(QStringLiteral("cmdExec"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without auto-default, Enter in the percentage box does not press a button and so cannot
    // accept the amount by itself.
    for (QPushButton *b : {cmdExec, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(WidgetKit::TwipsToPx(1100));
    }

    auto *line = new QHBoxLayout;
    line->setSpacing(WidgetKit::TwipsToPx(60));
    line->addWidget(new QLabel(QStringLiteral("残金の"), this));
    line->addWidget(numPercent);
    line->addWidget(new QLabel(QStringLiteral("％"), this));
    line->addWidget(new QLabel(QStringLiteral("（"), this));
    line->addWidget(lblPrice, 1);
    line->addWidget(new QLabel(QStringLiteral("）"), this));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(WidgetKit::TwipsToPx(120));
    buttons->addStretch();
    buttons->addWidget(cmdExec);
    buttons->addWidget(cmdCancel);
    auto *root = new QVBoxLayout(this);
    const int margin = WidgetKit::TwipsToPx(180);
    root->setContentsMargins(margin, margin, margin, margin);
    root->setSpacing(WidgetKit::TwipsToPx(180));
    root->addLayout(line);
    root->addLayout(buttons);
    // The layout holds the dialog at its size hint, so the clerk cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(numPercent, &ImNumber::Change, this, [this] { numPercent_Change(); });
    connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

frmCalcPrice::~frmCalcPrice() = default;

bool frmCalcPrice::Loaded()
{
    try {
        move(WidgetKit::TwipsToPx(m_xpos), WidgetKit::TwipsToPx(m_ypos));
        lblPrice->setText(QStringLiteral("0"));
        m_computed = 0;
        numPercent->SetValue(100.0);
        m_edited = false;
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
    return m_loaded;
}

// Works from the full remainder each time, not from the last result: for 10000, going from 50 to
// 25 gives 5000 and then 2500, not 1250.
void frmCalcPrice::numPercent_Change()
{
    try {
        // An empty percentage counts 0. The product of two whole numbers divided by 100 is
        // exact to the half, which goes to the even neighbour.
        const double amount = static_cast<double>(m_price) * numPercent->Number() / 100.0;
        // For example 12345 at 50 % is 6172.5 and becomes 6172, while 12347 is 6173.5 and becomes
        // 6174. A negative remainder gives a negative amount.
        m_computed = CLng(amount);
        lblPrice->setText(Format(static_cast<double>(m_computed), QStringLiteral("#,##0")));
    } catch (...) {
        ShowError();
    }
}

void frmCalcPrice::cmdExec_Click()
{
    // An entry still typed is taken in first, and every box read whole; a refused one starts
    // nothing.
    if (!TakeEntriesForSave(this))
        return;
    try {
        // The computed amount, not the label's formatted text.
        m_price = m_computed;
        m_edited = true;
        if (m_price == 0 && MsgBox(QStringLiteral("金額 [　0] が設定されますがよろしいですか？"), vbYesNo | vbQuestion,
                                   AppInfo::Title()) == vbNo)
            m_edited = false;
    } catch (...) {
        m_edited = false;
        ShowError();
    }
    // The dialog closes as accepted even after No to the zero question or an error. The caller
    // must therefore go by Edited(), not by the dialog's result.
    accept();
}
