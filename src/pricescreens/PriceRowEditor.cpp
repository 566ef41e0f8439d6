/*
 * Provides the common frame of the price-row editors: the shared controls, the form rows, loading,
 * and saving with a check that the stored row is still as it was read. The constructor makes the
 * controls, the Add methods place rows from the top down, and FinishLayout closes the form and
 * fixes its size, so it must come last; Loaded then fills the controls. m_editMode (0 new, 1 edit,
 * 5 copy) and m_itemId decide whether a row is read and whether a save replaces it or adds one.
 * The table's own fields are handled through FillLists, ReadRow, ShowEmptyRow, KeysEmpty and
 * WriteRow.
 */
#include "pricescreens/PriceRowEditor.h"

#include "core/SharedInstances.h"
#include "core/SystemClock.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/basMessage.h"
#include "masters/clsStaff.h"
#include "masters/clsStaffManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Display text for additions and copies. The save goes by m_itemId, not by the text of the ID box.
const QString kAutoNumber = QStringLiteral("(自動採番)");
const QString kRequired = QStringLiteral("必要なデータが入力されていません。");
constexpr double kMaxPrice = 9999999;

QHBoxLayout *Row(std::initializer_list<QWidget *> controls)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(WidgetKit::TwipsToPx(90));
    for (QWidget *w : controls)
        h->addWidget(w);
    // Takes up the spare width, so the controls stay together at the left.
    h->addStretch();
    return h;
}

QLabel *BandHeading(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// Makes every shared control but lays out only the title row and an empty form grid. The ID box,
// the flag and the display boxes get their places in AddIdRow, AddUseFlgRow and FinishLayout.
PriceRowEditor::PriceRowEditor(const Setup &setup, QWidget *parent) : QueryUnloadDialog(parent), m_setup(setup)
{
    InitScreen(this, setup.Name, setup.Caption);
    QHBoxLayout *titleRow = MakeTitleRow(this, setup.Heading, Label_top, lblModeTitle);
    Label_top->setObjectName(QStringLiteral("Label_top"));

    txId = MakeImText(this, QStringLiteral("txId"), 0, ImeMode::Off, 1400);
    txId->setReadOnly(true);
    txId->setStyleSheet(QStringLiteral("background: #ececec;"));
    chkUseFlg = new QCheckBox(this); // its caption "無効：" stands left of it, as the other captions
    chkUseFlg->setObjectName(QStringLiteral("chkUseFlg"));

    // Disabled, so the user cannot edit the date, yet dtAddDate is more than display: SaveRow
    // takes the stored 登録日 back from it.
    auto makeDate = [this](const QString &name) {
        auto *d = new ImDate(this);
        d->setObjectName(name);
        d->SetWithTime(true);
        d->setEnabled(false);
        d->setFixedWidth(WidgetKit::TwipsToPx(2300));
        return d;
    };
    dtAddDate = makeDate(QStringLiteral("dtAddDate"));
    dtUpdate = makeDate(QStringLiteral("dtUpdate"));
    m_staffNo = MakeImText(this, setup.StaffNoName, 0, ImeMode::Off, 700);
    m_staffNo->setEnabled(false);
    // Hidden or not, the box exists and is filled, so ShowRowCommon needs no case for it.
    m_staffNo->setHidden(!setup.StaffNoShown);
    m_staffName = MakeImText(this, setup.StaffNameName, 0, ImeMode::Off, 2300);
    m_staffName->setEnabled(false);

    cbExec = MakeButton(this, QStringLiteral("cbExec"), WidgetKit::CaptionUpdate);
    cbEsc = MakeButton(this, QStringLiteral("cbEsc"), WidgetKit::CaptionCancel);
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);
    connect(cbExec, &QPushButton::clicked, this, [this] { cbExec_Click(); });
    connect(cbEsc, &QPushButton::clicked, this, [this] { cbEsc_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { reject(); });

    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(WidgetKit::TwipsToPx(120));
    m_form->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    m_form->setColumnStretch(1, 1);

    // Constructed with the dialog as parent, it becomes the dialog's layout, which FinishLayout
    // fetches again through layout().
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180),
                             WidgetKit::TwipsToPx(180));
    root->setSpacing(WidgetKit::TwipsToPx(180));
    root->addLayout(titleRow);
    root->addLayout(m_form);
}

// ---------------------------------------------------------------------------------------
// Building the form
// ---------------------------------------------------------------------------------------

void PriceRowEditor::AddRow(const QString &caption, std::initializer_list<QWidget *> controls)
{
    QLabel *label = MakeCaption(this, caption);
    // A label can have only one buddy, so a row with several controls gets none here.
    if (controls.size() == 1)
        label->setBuddy(*controls.begin()); // names the control in its messages
    m_form->addWidget(label, m_formRow, 0);
    m_form->addLayout(Row(controls), m_formRow, 1);
    ++m_formRow;
    for (QWidget *w : controls)
        Track(w);
}

void PriceRowEditor::AddIdRow() { AddRow(QStringLiteral("ID："), {txId}); }

void PriceRowEditor::AddUseFlgRow()
{
    QLabel *caption = MakeCaption(this, QStringLiteral("無効："));
    caption->setBuddy(chkUseFlg);
    m_form->addWidget(caption, m_formRow, 0);
    m_form->addWidget(chkUseFlg, m_formRow++, 1);
    Track(chkUseFlg);
}

void PriceRowEditor::AddPriceBands(const QList<ImNumber *> &newPrices, const QList<ImNumber *> &oldPrices)
{
    auto *bands = new QGridLayout;
    bands->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    bands->setVerticalSpacing(WidgetKit::TwipsToPx(60));
    const QString headings[] = {QStringLiteral("（15歳以上）"), QStringLiteral("（6～14歳）"),
                                QStringLiteral("（0～5歳）")};
    for (int i = 0; i < 3; ++i) {
        // Each box gets its full name, such as 新価格（6～14歳） for i = 1, because the visible captions
        // are split between the left side and the top.
        SetEntryCaption(newPrices.at(i), QStringLiteral("新価格") + headings[i]);
        SetEntryCaption(oldPrices.at(i), QStringLiteral("旧価格") + headings[i]);
        bands->addWidget(BandHeading(this, headings[i]), 0, i);
        bands->addWidget(newPrices.at(i), 1, i);
        bands->addWidget(oldPrices.at(i), 2, i);
    }
    // Closes the bracket opened before the 旧価格 caption, so it sits behind the last old price. The
    // empty column 4 then takes the spare width.
    bands->addWidget(new QLabel(QStringLiteral("）"), this), 2, 3);
    bands->setColumnStretch(4, 1);

    auto *oldCaption = new QHBoxLayout;
    oldCaption->setSpacing(0);
    oldCaption->addStretch();
    oldCaption->addWidget(new QLabel(QStringLiteral("（"), this));
    oldCaption->addWidget(MakeCaption(this, QStringLiteral("旧価格：")));

    // The block spans three form rows so that the captions at the left line up with it. Starting
    // at form row 4, the headings are level with row 4, 新価格 with 5 and 旧価格 with 6, and the next
    // row added is 7.
    m_form->addLayout(bands, m_formRow, 1, 3, 1);
    m_form->addWidget(MakeCaption(this, QStringLiteral("新価格：")), m_formRow + 1, 0);
    m_form->addLayout(oldCaption, m_formRow + 2, 0);
    m_formRow += 3;
    for (ImNumber *n : newPrices)
        Track(n);
    for (ImNumber *n : oldPrices)
        Track(n);
}

void PriceRowEditor::FinishLayout(int widthTwips)
{
    // The display boxes and their greyed captions.
    auto greyed = [this](const QString &text) {
        QLabel *l = MakeCaption(this, text);
        l->setEnabled(false);
        return l;
    };
    // An empty row that sets the display boxes apart from the entry rows above.
    m_form->setRowMinimumHeight(m_formRow++, WidgetKit::TwipsToPx(120));
    m_form->addWidget(greyed(QStringLiteral("登録日：")), m_formRow, 0);
    m_form->addLayout(Row({dtAddDate, greyed(QStringLiteral("更新日：")), dtUpdate}), m_formRow++, 1);
    m_form->addWidget(greyed(QStringLiteral("編集者：")), m_formRow, 0);
    m_form->addLayout(Row({m_staffNo, m_staffName}), m_formRow++, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbExec);
    buttons->addWidget(cbEsc);
    buttons->addStretch();
    buttons->addWidget(cbClose);
    // The cast holds because the constructor installed a QVBoxLayout; another layout type there
    // would break it.
    auto *root = static_cast<QVBoxLayout *>(layout());
    root->addStretch();
    root->addLayout(buttons);

    // Chains the controls pair by pair, the entry controls first and the display boxes and buttons
    // after them.
    QList<QWidget *> order = m_tabOrder;
    order << dtAddDate << dtUpdate << m_staffNo << m_staffName << cbExec << cbEsc << cbClose;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // The height comes from the finished layout, so a row added after this call would not be
    // counted in it.
    setFixedSize(WidgetKit::TwipsToPx(widthTwips), sizeHint().height());
}

QComboBox *PriceRowEditor::MakeKeyCombo(const QString &name, int maxBytes, int widthTwips)
{
    QComboBox *c = MakeTextCombo(this, name, maxBytes);
    c->setFixedWidth(WidgetKit::TwipsToPx(widthTwips));
    c->setMaxVisibleItems(20);
    return c;
}

QComboBox *PriceRowEditor::MakeCodedCombo(const QString &name, int widthTwips)
{
    // Not editable, which is the default of QComboBox: the user picks from the list and cannot
    // type a value.
    auto *c = new QComboBox(this);
    c->setObjectName(name);
    c->setFixedWidth(WidgetKit::TwipsToPx(widthTwips));
    return c;
}

ImText *PriceRowEditor::MakeTextBox(const QString &name, int maxChars, int widthTwips)
{
    return MakeImText(this, name, maxChars, ImeMode::NoControl, widthTwips);
}

ImNumber *PriceRowEditor::MakePriceBox(const QString &name)
{
    auto *n = new ImNumber(this);
    n->setObjectName(name);
    // Shows a zero price as "0", unlike the browser grid's "#,###", which leaves it empty.
    n->SetFormat(QStringLiteral("#,##0"));
    n->SetRange(0, kMaxPrice);
    n->SetAllowEmpty(false); // an emptied box holds 0
    n->setFixedWidth(WidgetKit::TwipsToPx(1300));
    return n;
}

// ---------------------------------------------------------------------------------------
// Loading and showing
// ---------------------------------------------------------------------------------------

bool PriceRowEditor::Loaded()
{
    // Later calls answer at once and do not read the row again, so edits in progress survive them.
    if (m_loaded)
        return true;
    m_updated = false;
    // An addition drops any ID left in the member. Editing and copying both need one, and other
    // modes are refused.
    if (m_editMode == 0)
        m_itemId.clear();
    else if (m_editMode != 1 && m_editMode != 5)
        return false;
    else if (m_itemId.isEmpty())
        return false;
    RunWithWaitCursor([this] {
        LoadFormPos(this);
        // A copy reads as an addition.
        SetModeCaption(this, m_setup.Caption, m_editMode == 1 ? 1 : 0, lblModeTitle);
        FillAndShow();
        // Set last, so an exception while filling leaves the flag false. QueryUnload and
        // Form_Unload then neither ask about changes nor store the window position.
        m_loaded = true;
    });
    return m_loaded;
}

// Loading and キャンセル: empty controls, fresh lists, 無効 cleared, then the row read again (or
// the empty form of an addition). A row that is no longer there leaves the controls empty and
// the baseline as it was.
void PriceRowEditor::FillAndShow()
{
    ClearControls(this);
    // The lists are filled before ReadRow runs, so the combos already have their entries when the
    // row is shown.
    FillLists();
    chkUseFlg->setChecked(false);
    // Drops the earlier baseline. Additions and copies take no new one, so a save from them has no
    // stored row to compare with.
    m_read.Clear();
    if (!m_itemId.isEmpty()) {
        // The row a save in edit mode replaces, taken before it is shown (a copy replaces none).
        if (m_editMode == 1)
            m_read.Take(gDbManager->Connection(), RowQuery(QStringLiteral("*")));
        ReadRow(CLng(m_itemId));
    } else {
        txId->SetText(kAutoNumber);
        ShowEmptyRow();
    }
}

void PriceRowEditor::ShowRowCommon(const QString &id, const QString &addDate, const QString &updDate,
                                   const QString &updUserNo)
{
    // A copy stops here with its dates and editor boxes still empty from ClearControls. SaveRow
    // sees the empty 登録日 and stamps the new row with the current time.
    if (m_editMode != 1) {
        txId->SetText(kAutoNumber);
        return;
    }
    txId->SetText(id);
    dtAddDate->SetValue(addDate);
    dtUpdate->SetValue(updDate);
    m_staffNo->SetText(updUserNo);
    clsStaff staff;
    // No editor number is looked up as 0, and a number without a staff record leaves the name
    // empty.
    const int32_t staffNo = updUserNo.isEmpty() ? 0 : CLng(updUserNo);
    m_staffName->SetText(Shared<clsStaffManager>().GetData(staffNo, staff) ? staff.StaffNm : QString());
}

// ---------------------------------------------------------------------------------------
// Saving, キャンセル, closing
// ---------------------------------------------------------------------------------------

QString PriceRowEditor::RowQuery(const QString &columns) const
{
    // Goes by m_itemId, so it must not be called while that is empty.
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [") + m_setup.Table +
           QStringLiteral("] WHERE [ID] = ") + DataAccess::LongText(m_itemId);
}

bool PriceRowEditor::SaveRow()
{
    // A save by its key leaves the box being typed in: its entry is taken in (or refused) first,
    // and every box is read whole.
    if (!TakeEntriesForSave(this))
        return false;
    if (KeysEmpty()) {
        ShowMsg(901, kRequired);
        return false;
    }
    if (m_editMode == 5)
        m_itemId.clear(); // a copy is written as a new row
    // Taken once, so a new row gets the same 登録日 and 更新日. An edited row keeps the 登録日 shown in its
    // box and changes only 更新日.
    const QString now = Format(SystemClock::Now(), QStringLiteral("yyyy/mm/dd hh:nn:ss"));
    Stamps stamps;
    stamps.AddDate = dtAddDate->Value().isEmpty() ? now : dtAddDate->Value();
    stamps.UpdDate = now;
    stamps.UpdUserNo = CStr(gEditorNo);
    QString id = m_itemId;
    // Stays false when the transaction body returns early, which is how a deleted row is told
    // apart from a written one below.
    bool written = false;
    Connection *conn = gDbManager->Connection();
    // The comparison with the row as read and the write belong to one transaction, in this order;
    // comparing after the write would find the editor's own changes.
    DataAccess::InTransaction(conn, [&] {
        // A stored row is written over only as the editor read it.
        if (!id.isEmpty())
            m_read.RequireRead(m_setup.Subject + QStringLiteral(" ID ") + id);
        if (!m_read.ChangedKeys(conn).isEmpty()) {
            // A row deleted since is told as before; one changed since is refused.
            if (DataAccess::Open(conn, RowQuery(QStringLiteral("[ID]"))).Eof())
                return;
            DataAccess::RaiseError(clsReadStamp::ChangedText(m_setup.Subject + QStringLiteral(" ID ") + m_itemId),
                                   m_setup.Name);
        }
        written = WriteRow(id, stamps);
    });
    if (!written) {
        // The row has left the table since it was read: nothing was written.
        ShowMsg(121, m_setup.Subject);
        return false;
    }
    // Takes over whatever ID WriteRow left in the local copy, and only after the transaction has
    // ended, so an exception on the way does not reach this line.
    m_itemId = id;
    m_updated = true;
    return true;
}

void PriceRowEditor::cbExec_Click()
{
    try {
        // Closes only after a completed write. A refused save has shown its message, an exception
        // is reported below, and both leave the editor open with its entries.
        if (SaveRow())
            CloseScreen(QDialog::Accepted);
    } catch (...) {
        ShowError();
    }
}

void PriceRowEditor::cbEsc_Click()
{
    if (ShowMsg(302, m_setup.Subject) != vbYes)
        return;
    // Reads the row again from the table and, in edit mode, takes a new baseline with it. A save
    // refused because the row had changed can therefore go ahead after this, starting from the
    // current values.
    RunWithWaitCursor([this] { FillAndShow(); });
}

// Closing with changes asks 201: Yes saves and closes only when the row was written (a refused
// or failed save keeps the editor open with its edits), No closes, Cancel stays.
bool PriceRowEditor::QueryUnload()
{
    // An editor that never finished loading holds no entries worth asking about.
    if (!m_loaded || !IsChanged())
        return true;
    return AskToSave(m_setup.Subject, [this] { return SaveRow(); });
}

void PriceRowEditor::Form_Unload()
{
    // Loaded restores the position, so it is stored only when that step was reached and completed.
    if (m_loaded)
        SaveFormPos(this);
}
