/*
 * Builds a small fixed-size entry box and checks its two texts before handing them back. The
 * members m_productCd and m_productNm carry data both ways: Loaded() copies them into the boxes,
 * and cmdInsert_Click overwrites them with the checked texts. Setting a proposal after Loaded()
 * therefore doesn't reach the boxes. Each refused check leaves the dialog open with the members
 * untouched.
 */
#include "templates/frmMstEstimateDialog.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"
#include "templates/clsMstEstimateManager.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmMstEstimateDialog::frmMstEstimateDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMstEstimateDialog"));
    setWindowTitle(QStringLiteral("マスタ見積登録"));
    setFont(WidgetKit::ScreenFont());
    // The help button flag is masked out after the fixed-size hint is added, so the other window
    // flags stay as QDialog set them.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    lblTitle = new QLabel(QStringLiteral("マ　ス　タ　見　積　登　録"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setFrameShape(QFrame::Panel);
    lblTitle->setFrameShadow(QFrame::Raised);
    lblTitle->setMinimumHeight(WidgetKit::TwipsToPx(480));

    txtProductCd = new ImText(this);
    txtProductCd->setObjectName(QStringLiteral("txtProductCd"));
    txtProductCd->SetMaxLength(12);
    txtProductCd->SetImeMode(ImeMode::Off);
    txtProductCd->setFixedWidth(WidgetKit::TwipsToPx(1800));

    txtProductNm = new ImText(this);
    txtProductNm->setObjectName(QStringLiteral("txtProductNm"));
    txtProductNm->SetMaxLength(50);
    txtProductNm->SetImeMode(ImeMode::Hiragana);
    txtProductNm->setMinimumWidth(WidgetKit::TwipsToPx(5400));

    auto *lblCd = new QLabel(QStringLiteral("製品コード："), this);
    lblCd->setBuddy(txtProductCd);
    auto *lblNm = new QLabel(QStringLiteral("通称："), this);
    lblNm->setBuddy(txtProductNm);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    fields->setVerticalSpacing(WidgetKit::TwipsToPx(120));
    fields->addWidget(lblCd, 0, 0, Qt::AlignRight);
    fields->addWidget(txtProductCd, 0, 1, Qt::AlignLeft);
    fields->addWidget(lblNm, 1, 0, Qt::AlignRight);
    fields->addWidget(txtProductNm, 1, 1);

    cmdInsert = new QPushButton(QStringLiteral("登録(&I)"), this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdClose = new QPushButton(WidgetKit::CaptionCancel, this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {cmdInsert, cmdClose}) {
        // QDialog makes its push buttons auto-default, so Enter in a text box could press one of
        // them. Turning this off leaves registering to a deliberate press.
        b->setAutoDefault(false);
        b->setMinimumSize(WidgetKit::TwipsToPx(1335), WidgetKit::TwipsToPx(420));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180),
                             WidgetKit::TwipsToPx(180));
    root->setSpacing(WidgetKit::TwipsToPx(180));
    root->addWidget(lblTitle);
    root->addLayout(fields);
    root->addLayout(buttons);
    // The window follows the layout's size hint and can't be resized by the user.
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Does the loading itself and always answers true. Each call refills the boxes from the members,
// so after an accepted entry a second call offers the accepted texts.
bool frmMstEstimateDialog::Loaded()
{
    WaitCursorScope wait;
    ClearControls(this);
    txtProductCd->SetText(m_productCd);
    // The estimate's name is offered as the template's name: shown as it will be stored.
    txtProductNm->SetComposedText(m_productNm);
    // Reset for a dialog used again: if the user then cancels, Updated() must not still report the
    // earlier acceptance.
    m_updated = false;
    m_loaded = true;
    return m_loaded;
}

void frmMstEstimateDialog::cmdInsert_Click()
{
    try {
        if (!TakeEntriesForSave(this))
            return;
        // Only the right side is trimmed, and the trimmed text is what gets checked and returned:
        // "A1  " becomes "A1", while a leading space stays.
        const QString code = RTrim(txtProductCd->Text());
        const QString name = RTrim(txtProductNm->Text());
        if (IsEmptyText(code)) {
            ShowMsg(101, QStringLiteral("製品コード"));
            txtProductCd->setFocus();
            return;
        }
        if (IsEmptyText(name)) {
            ShowMsg(101, QStringLiteral("通称"));
            txtProductNm->setFocus();
            return;
        }
        // No template id is passed as the one to leave out, unlike the editor when it edits,
        // because the template here is new.
        if (Shared<clsMstEstimateManager>().ProductCodeTaken(code)) {
            ShowMsg(112, QStringLiteral("製品コード"));
            txtProductCd->setFocus();
            return;
        }
        // Reached only when every check has passed. The results are set before accept() ends the
        // modal run, since the opener reads them right after it.
        m_productCd = code;
        m_productNm = name;
        m_updated = true;
        accept();
    } catch (...) {
        ShowError();
    }
}

// The members still hold the proposals after a cancel, so only Updated() tells the opener whether
// they were accepted.
void frmMstEstimateDialog::cmdClose_Click() { reject(); }
