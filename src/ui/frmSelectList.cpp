/*
 * Shows a record set in a grid and hands back the row the user confirms. Load builds the window in
 * a fixed order: SetupGrid shapes the columns from the field definitions, FillGrid writes the
 * texts and widens columns to fit them, and FitWidth sizes the window to the result. The button,
 * double click and Enter meet in cbSelect_Click, which notes the row; the ways of closing leave
 * the cancel flag set. ShowSelectList wraps all this for callers and skips the window for a single
 * record. Sizes are in twips until they are handed to a widget.
 */
#include "frmSelectList.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basConsumptionTax.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace {

// ADO type codes beyond the record set's own list, for the column alignment.
constexpr int adUnsignedSmallInt = 18;
// Kept here because IsNumberType needs these codes next to those the record set declares.
constexpr int adUnsignedInt = 19;
constexpr int adUnsignedBigInt = 21;

// Decides which columns are right-aligned; types in neither this list nor IsCentredType are
// left-aligned.
bool IsNumberType(int t)
{
    switch (t) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
    case adNumeric: return true;
    default: return false;
    }
}

bool IsCentredType(int t)
{
    return t == adDate || t == adBoolean || t == adDBDate || t == adDBTime || t == adDBTimeStamp;
}

// Compared with the opener's TblName character for character, so a changed title switches the
// special handling off.
const QString TitleMaster = QStringLiteral("製作マスタ");
const QString TitleCustomer = QStringLiteral("顧客");

// Window limits and the bands' geometry, in twips.
constexpr int MinHeight = 5000;
constexpr int MinWidth = 6500;
// Limits the width at opening only; the user may drag the window wider.
constexpr int MaxOpenWidth = 11900;
constexpr int DesignHeight = 7200;
constexpr int TopBandHeight = 600;
constexpr int BottomBandHeight = 600;
constexpr int ViewHeight = 330;
constexpr int ButtonWidth = 1500;
constexpr int ButtonHeight = 450;
// The widest a column gets from its field size or its texts; the header's own width is not cut to
// it.
constexpr int MaxColWidth = 2400;

// A static inside a function is built on first use, so the opener can be installed from other
// start-up code whatever the order of initialisation. One opener serves all pickers.
frmSelectList::EstimateDetailOpener &DetailOpener()
{
    static frmSelectList::EstimateDetailOpener opener;
    return opener;
}

} // namespace

void frmSelectList::SetEstimateDetailOpener(EstimateDetailOpener opener) { DetailOpener() = std::move(opener); }

bool frmSelectList::HasEstimateDetailOpener() { return static_cast<bool>(DetailOpener()); }

frmSelectList::frmSelectList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectList"));
    setWindowTitle(QStringLiteral("マスタ選択"));
    setFont(WidgetKit::ScreenFont());
    setMinimumSize(WidgetKit::TwipsToPx(MinWidth), WidgetKit::TwipsToPx(MinHeight));

    lblTopColor = new QLabel(this);
    lblTopColor->setObjectName(QStringLiteral("lblTopColor"));
    lblTopColor->setAutoFillBackground(true);
    lblTopColor->setStyleSheet(QStringLiteral("background-color: #1f4e79;"));

    Label_Title = new QLabel(this);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    QFont titleFont = WidgetKit::ScreenFont();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    Label_Title->setFont(titleFont);
    Label_Title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label_Title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label_Title->setContentsMargins(WidgetKit::TwipsToPx(240), 0, 0, 0);

    flxData = new FlexGrid(this);
    flxData->setObjectName(QStringLiteral("flxData"));

    lblView = new QLabel(this);
    lblView->setObjectName(QStringLiteral("lblView"));
    lblView->setFrameShape(QFrame::Panel);
    lblView->setFrameShadow(QFrame::Sunken);

    lblRecCnt = new QLabel(this);
    lblRecCnt->setObjectName(QStringLiteral("lblRecCnt"));
    lblRecCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblBottomColor = new QLabel(this);
    lblBottomColor->setObjectName(QStringLiteral("lblBottomColor"));
    lblBottomColor->setAutoFillBackground(true);
    lblBottomColor->setStyleSheet(QStringLiteral("background-color: #d6e3f0;"));

    cbSelect = new QPushButton(QStringLiteral("選択(&S)"), this);
    cbSelect->setObjectName(QStringLiteral("cbSelect"));
    cbEstDetail = new QPushButton(QStringLiteral("見積詳細(&D)"), this);
    cbEstDetail->setObjectName(QStringLiteral("cbEstDetail"));
    cbEstDetail->setVisible(false);
    cbClose = new QPushButton(QStringLiteral("閉じる(&X)"), this);
    cbClose->setObjectName(QStringLiteral("cbClose"));
    for (QPushButton *b : {cbSelect, cbEstDetail, cbClose}) {
        // Push buttons in a dialog are auto-default, and Enter would press one of them. Switched
        // off, Enter is left to the grid, where it confirms the marked row.
        b->setAutoDefault(false);
        b->resize(WidgetKit::TwipsToPx(ButtonWidth), WidgetKit::TwipsToPx(ButtonHeight));
    }

    connect(cbSelect, &QPushButton::clicked, this, &frmSelectList::cbSelect_Click);
    connect(cbClose, &QPushButton::clicked, this, &frmSelectList::cbClose_Click);
    connect(cbEstDetail, &QPushButton::clicked, this, &frmSelectList::cbEstDetail_Click);
    // Also Enter on the marked row (the grid's double click by the keyboard).
    connect(flxData, &FlexGrid::DblClick, this, &frmSelectList::flxData_DblClick);
    connect(flxData, &FlexGrid::AfterSort, this, &frmSelectList::flxData_AfterSort);

    resize(WidgetKit::TwipsToPx(MinWidth), WidgetKit::TwipsToPx(DesignHeight));
    // A window not yet shown gets no resizeEvent from the resize above, so the first layout is
    // made here.
    LayoutControls();
}

frmSelectList::~frmSelectList() = default;

void frmSelectList::Load()
{
    // Cleared first, so a reload that fails does not leave the flag from an earlier success.
    m_loaded = false;
    try {
        Label_Title->setText(m_tblName + QStringLiteral(" 選択"));
        if (m_tblName == TitleMaster) {
            // Must come before FillGrid, whose price cells are worked out with this rate.
            m_taxRate = Val(ConsumptionTaxRate());
        }
        SetupGrid();
        FillGrid();
        FitWidth();
        m_cancel = true;
        m_loaded = true;
        m_estId.clear();
        if (m_tblName == TitleCustomer) {
            cbEstDetail->setVisible(true);
            cbEstDetail->setEnabled(HasEstimateDetailOpener());
        }
    } catch (...) {
        // SetupGrid and FillGrid switch painting off while they work; an exception between would
        // leave the grid frozen.
        flxData->SetRedraw(true);
        ShowError();
    }
}

void frmSelectList::SetupGrid()
{
    FlexGrid *g = flxData;
    g->SetRedraw(false);
    const int fields = m_rs.FieldCount();
    // A record set may report a negative count when it does not know it; that is taken as no rows.
    const int records = std::max(0, m_rs.RecordCount());
    g->SetRows(0);
    g->SetCols(0);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    // One column more than fields for the running number and one row more than records for the
    // headers; field i therefore sits in column i + 1 throughout.
    g->SetCols(fields + 1);
    g->SetRows(records + 1);

    // Display: whole rows selected, read only, header clicks sort, columns resizable.
    g->SetEditable(false);
    g->SetSelectByRow(true);
    g->SetHeaderSort(true);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->setWordWrap(false);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setHighlightSections(false);
    g->setTabKeyNavigation(false);
    g->setFocusPolicy(Qt::StrongFocus);

    g->SetTextMatrix(0, 0, QStringLiteral("No"));
    const QFontMetrics fm(g->font());
    for (int i = 0; i < fields; ++i) {
        const QString header = RTrim(m_rs.FieldAt(i).Name);
        g->SetTextMatrix(0, i + 1, header);
        g->SetColWidth(i + 1, WidgetKit::PxToTwips(fm.horizontalAdvance(header)) + 400);
    }
    g->SetColWidth(0, 600);
    for (int i = 0; i < fields; ++i) {
        // A hundred twips per character of field size: size 10 asks for 1000 and only widens a
        // narrower column, while size 50 asks for 5000 and is set to 2400 even if the header is
        // wider.
        const int w = m_rs.FieldAt(i).DefinedSize * 100;
        if (w > MaxColWidth)
            g->SetColWidth(i + 1, MaxColWidth);
        else if (g->ColWidth(i + 1) < w)
            g->SetColWidth(i + 1, w);
    }
    for (int i = 0; i < fields; ++i) {
        const int t = m_rs.FieldAt(i).Type;
        if (IsNumberType(t))
            g->SetColAlignment(i + 1, Qt::AlignRight | Qt::AlignVCenter);
        else if (IsCentredType(t))
            g->SetColAlignment(i + 1, Qt::AlignCenter);
        else
            g->SetColAlignment(i + 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int c = 0; c <= fields; ++c)
        g->SetFixedAlignment(c, Qt::AlignCenter);
    // Counts from the first field; the number column stays visible. Hidden columns still get their
    // texts, so Selected can return them.
    for (int c = 1; c <= m_hideCols && c <= fields; ++c)
        g->SetColHidden(c, true);
    // Marks the first record, so that it can be confirmed at once.
    if (records > 0)
        g->SetRow(1);
    g->SetRedraw(true);
}

QString frmSelectList::PriceWithTax(const QString &price) const
{
    return CStr(PriceWithOwnTax(Val(price), CStr(m_taxRate)));
}

void frmSelectList::FillGrid()
{
    FlexGrid *g = flxData;
    g->SetRedraw(false);
    const int fields = m_rs.FieldCount();
    const int records = std::max(0, m_rs.RecordCount());
    lblRecCnt->setText(RecCountText(records));

    const bool master = m_tblName == TitleMaster;
    const QFontMetrics fm(g->font());
    // Longest text per grid column in characters; entry 0, the number column, is not used.
    QVector<int> widest(fields + 1, 0);
    // Reads on from where the cursor stands, so the set must be on its first record. The loop also
    // ends at Eof if fewer records come than were counted.
    for (int r = 1; r <= records && !m_rs.Eof(); ++r) {
        g->SetTextMatrix(r, 0, QString::number(r));
        for (int i = 0; i < fields; ++i) {
            const Field f = m_rs.Fields(i);
            QString text;
            // Only adDate gets the era form; the other date types show the field's text as it is.
            if (f.Type() == adDate) {
                text = f.IsNull() ? QString() : FormatWareki(f.Value(), QStringLiteral("ggge年m月d日"));
            } else if (master && f.Name() == QStringLiteral("大人価格")) {
                // A template without an adult price shows an empty cell rather than a made-up 0.
                text = f.IsNull() ? QString() : PriceWithTax(f.Value());
            } else {
                text = f.Value();
            }
            g->SetTextMatrix(r, i + 1, text);
            widest[i + 1] = std::max(widest[i + 1], static_cast<int>(text.size()));
        }
        m_rs.MoveNext();
    }

    // Columns too narrow for their longest text (such as dates in era form) are widened, up to
    // the widest a column gets from its field size.
    for (int c = 1; c <= fields; ++c) {
        if (widest[c] == 0 || g->ColWidth(c) >= MaxColWidth)
            continue;
        // Measuring pixels in every cell would be slow, so only near-longest texts are measured.
        // With a longest text of 11 characters those of 10 and 11 count, since a shorter one with
        // broader characters may need more room.
        int longest = 0;
        for (int r = 1; r <= records; ++r) {
            const QString &t = g->TextMatrix(r, c);
            if (t.size() >= widest[c] - 1)
                longest = std::max(longest, fm.horizontalAdvance(t));
        }
        const int want = std::min(MaxColWidth, WidgetKit::PxToTwips(longest) + 400);
        if (g->ColWidth(c) < want)
            g->SetColWidth(c, want);
    }
    // Wide enough for the highest row number, but not under 600 twips.
    g->SetColWidth(0, std::max(600, WidgetKit::PxToTwips(fm.horizontalAdvance(QString::number(records))) + 300));

    if (master) {
        // Fixed positions: the record set for this title must deliver its fields in the expected
        // order. Done after the widening above, so 4500 stands although it exceeds MaxColWidth.
        g->SetColHidden(4, true);
        g->SetColHidden(5, true);
        g->SetColWidth(3, 4500);
    }
    g->SetRedraw(true);
}

void frmSelectList::FitWidth()
{
    // Starts with 1000 twips for what surrounds the columns. Columns of 7800 give 8800; columns of
    // 2100 give 3100, raised to 6500; columns of 24600 are held at 11900, and the grid scrolls.
    int width = 1000;
    for (int c = 0; c < flxData->Cols(); ++c) {
        if (!flxData->ColHidden(c))
            width += flxData->ColWidth(c);
    }
    width = std::min(width, MaxOpenWidth);
    width = std::max(width, MinWidth);
    resize(WidgetKit::TwipsToPx(width), height());
}

void frmSelectList::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A minimised window has no useful size to lay out.
    if (!isMinimized())
        LayoutControls();
}

void frmSelectList::LayoutControls()
{
    // Inner size in twips; the minimum size keeps it at least 6500 by 5000.
    const int w = WidgetKit::PxToTwips(width());
    const int h = WidgetKit::PxToTwips(height());
    auto place = [](QWidget *c, int left, int top, int width, int height) {
        c->setGeometry(WidgetKit::TwipsToPx(left), WidgetKit::TwipsToPx(top), WidgetKit::TwipsToPx(width),
                       WidgetKit::TwipsToPx(height));
    };
    place(lblTopColor, 0, 0, w, TopBandHeight);
    place(Label_Title, 0, 0, w, TopBandHeight);
    const int bottomTop = h - BottomBandHeight;
    place(lblBottomColor, 0, bottomTop, w, BottomBandHeight);
    const int buttonTop = bottomTop + 75;
    // Placed from the right edge. At the minimum width of 6500, close starts at 4715 and select at
    // 3095, clear of the estimate button, which ends at 1740.
    const int closeLeft = w - 285 - ButtonWidth;
    place(cbClose, closeLeft, buttonTop, ButtonWidth, ButtonHeight);
    place(cbSelect, closeLeft - 120 - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    place(cbEstDetail, 240, buttonTop, ButtonWidth, ButtonHeight);
    const int viewTop = bottomTop - 60 - ViewHeight;
    place(lblView, 120, viewTop, w - 240, ViewHeight);
    place(lblRecCnt, 240, viewTop + 45, w - 480, ViewHeight - 90);
    // The 360 is made up of 120 above the grid, 180 below it and 60 under the view line. At a
    // height of 7200 the grid gets 5310, from 720 to 6030, and the view line starts at 6210.
    const int gridHeight = h - TopBandHeight - BottomBandHeight - ViewHeight - 360;
    place(flxData, 120, TopBandHeight + 120, w - 240, std::max(0, gridHeight));
    // The title has a transparent background and must lie above its colour band; the bottom band
    // must lie beneath the buttons.
    lblTopColor->lower();
    Label_Title->raise();
    lblBottomColor->lower();
}

void frmSelectList::Selected(QStringList &Values) const
{
    Values.clear();
    const int fields = flxData->Cols() - 1;
    // Starts at 1 to leave out the running number. Without a confirmed row the list still has one
    // empty text per field, so callers can index it.
    for (int i = 1; i <= fields; ++i)
        Values << (m_chosenRow >= 1 ? flxData->TextMatrix(m_chosenRow, i) : QString());
}

void frmSelectList::cbSelect_Click()
{
    try {
        // Row 0 is the header; below 1 there is nothing to confirm and the window stays open.
        const int row = flxData->Row();
        if (row < 1)
            return;
        // Row and flag are set before the window goes, because the opener reads them as soon as
        // the modal call returns.
        m_chosenRow = row;
        m_cancel = false;
        hide();
        done(QDialog::Accepted);
    } catch (...) {
        ShowError();
    }
}

void frmSelectList::flxData_DblClick(int row, int col)
{
    if (row < 1)
        return;
    // cbSelect_Click takes the grid's current row, so that must first be the row clicked.
    if (flxData->Row() != row)
        flxData->SetRow(row);
    cbSelect_Click();
}

void frmSelectList::cbClose_Click()
{
    m_cancel = true;
    QDialog::reject();
}

void frmSelectList::reject()
{
    // Esc and the window's close box: nothing confirmed.
    m_cancel = true;
    QDialog::reject();
}

void frmSelectList::flxData_AfterSort(int col, int order) { ShowGridSorted(flxData, col, order); }

void frmSelectList::cbEstDetail_Click()
{
    if (m_tblName != TitleCustomer || !DetailOpener())
        return;
    try {
        QString estId;
        // When the opener answers false, nothing changes and the picker stays open for another
        // choice.
        if (DetailOpener()(this, m_custName1, m_custName2, estId)) {
            // An estimate was picked instead of the customer: Cancel stays true.
            m_estId = estId;
            m_cancel = true;
            QDialog::reject();
        }
    } catch (...) {
        ShowError();
    }
}

bool ShowSelectList(const QString &TblName, const Recordset &rs, QStringList &Values, bool &Cancel, QString &EstId,
                    int32_t HideCols, bool AlwaysShow, const QString &CustName1, const QString &CustName2)
{
    // Set before the first return, so an empty or closed set answers as cancelled.
    Cancel = true;
    if (rs.State() == adStateClosed || rs.Eof())
        return false;

    Recordset set = rs; // the same rows and cursor
    // Going to the end makes the record count reliable; going back puts the cursor on the first
    // record, where FillGrid needs it.
    set.MoveLast();
    set.MoveFirst();
    const int count = set.RecordCount();

    if (AlwaysShow || count != 1) {
        frmSelectList picker(QApplication::activeWindow());
        picker.SetTblName(TblName);
        picker.SetRecordset(set);
        picker.SetHideCols(HideCols);
        picker.SetCustName1(CustName1);
        picker.SetCustName2(CustName2);
        picker.Load();
        if (picker.Loaded()) {
            // The caller may have a wait cursor on, which must not stay while the user chooses.
            SetWaitCursor(false);
            ShowModal(&picker);
            Cancel = picker.Cancel();
            // An estimate choice comes back as a cancel, so EstId is read on this side only.
            if (Cancel)
                EstId = picker.EstId();
            else
                picker.Selected(Values);
        }
        return true;
    }

    // The single record skips the grid, so a date keeps its stored text instead of the era form,
    // and a price comes without the tax added.
    Cancel = false;
    Values.clear();
    for (int i = 0; i < set.FieldCount(); ++i)
        Values << set.Value(i);
    return true;
}
