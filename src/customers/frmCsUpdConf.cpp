/*
 * Compares a stored customer row with a typed one in a read-only grid and returns which of four
 * buttons was pressed. The constructor builds the fixed layout from the two tables below; Loaded()
 * then runs Form_Load, which fills the cells and sets m_differs, the flags by grid row that both
 * the column delegate and TypedColor read. A click stores its index before the dialog closes, and
 * done() drops the two inputs but not the answer. So the order is both setters, Loaded(), show,
 * Selected(), and a second showing needs both setters again.
 */
#include "customers/frmCsUpdConf.h"

#include "core/basMain.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kColCaption = 0;
constexpr int kColStored = 1;
constexpr int kColTyped = 2;
// Sets the grid's row height and also enters the fixed grid height in the constructor; the two
// must agree, because the scroll bars are off.
constexpr int kRowTwips = 270;
const QColor kBlue(0, 0, 255);

// The grid's rows: caption, stored column of 顧客情報, typed field of clsCustomer.
struct RowSpec {
    const char16_t *Caption;
    const char16_t *Column;
    // A pointer to member, so that one loop in Form_Load can read a different field of the typed
    // customer for each row.
    QString clsCustomer::*Field;
};
// The array length is DataRows. Raising DataRows without adding a row here would leave a null
// member pointer that Form_Load then dereferences.
const RowSpec kRows[frmCsUpdConf::DataRows] = {
    {u"顧客番号", u"顧客番号", &clsCustomer::CustNo},
    {u"名前（姓）", u"名前1", &clsCustomer::CustNm1},
    {u"名前（名）", u"名前2", &clsCustomer::CustNm2},
    {u"ﾌﾘｶﾞﾅ（姓）", u"フリガナ1", &clsCustomer::CustKn1},
    {u"ﾌﾘｶﾞﾅ（名）", u"フリガナ2", &clsCustomer::CustKn2},
    {u"生年月日", u"生年月日", &clsCustomer::Birth},
    {u"性別", u"性別", &clsCustomer::Sex},
    {u"郵便番号", u"郵便番号", &clsCustomer::Zip},
    {u"都道府県", u"都道府県", &clsCustomer::Pref},
    {u"市区郡", u"市区郡", &clsCustomer::City},
    {u"住所1", u"住所1", &clsCustomer::Addr1},
    {u"住所2", u"住所2", &clsCustomer::Addr2},
    {u"TEL", u"電話", &clsCustomer::Tel},
    {u"FAX", u"FAX", &clsCustomer::Fax},
    {u"被保険者名", u"被保険者名", &clsCustomer::Insured},
    {u"本人区分", u"本人区分", &clsCustomer::FamilyType},
    {u"備考", u"備考", &clsCustomer::Memo},
};

// The buttons in the order they stand, with their legend lines.
struct ModeSpec {
    // The answer value and the slot in cmdUpdMode, independent of the position in the table: the
    // first button shown has Index 1.
    int Index;
    const char16_t *Caption;
    const char16_t *Explanation;
};
const ModeSpec kModes[4] = {
    {frmCsUpdConf::SelUpdate, u"既存顧客更新", u"既存の顧客情報を上書きします。（過去の見積にも反映されます）"},
    {frmCsUpdConf::SelNewBranch, u"枝番管理", u"同一顧客として別管理します。（過去の見積には反映されません）"},
    {frmCsUpdConf::SelNewCustomer, u"新規顧客登録", u"別顧客として新規登録します"},
    {frmCsUpdConf::SelCancel, u"ｷｬﾝｾﾙ", u"顧客見積情報の追加／編集処理を中断します。"},
};

// Draws the typed column's text in blue on the rows whose values differ.
class TypedColumnDelegate : public QStyledItemDelegate {
public:
    // Keeps the address of the dialog's flags, not a copy, so flags set by a later load take
    // effect at the next paint.
    TypedColumnDelegate(const QVector<bool> *differs, int fixedRows, QObject *parent)
        : QStyledItemDelegate(parent), m_differs(differs), m_fixedRows(fixedRows)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the palette from the model first; called after the colours are set,
        // it could overwrite them.
        QStyledItemDelegate::initStyleOption(option, index);
        // Model rows leave out the fixed header while the flags count it: with one fixed row,
        // model row 0 reads flag 1.
        const int row = index.row() + m_fixedRows;
        if (row >= 0 && row < m_differs->size() && m_differs->at(row)) {
            option->palette.setColor(QPalette::Text, kBlue);
            option->palette.setColor(QPalette::HighlightedText, kBlue);
        }
    }

private:
    const QVector<bool> *m_differs;
    int m_fixedRows;
};

} // namespace

frmCsUpdConf::frmCsUpdConf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCsUpdConf"));
    setWindowTitle(QStringLiteral("顧客登録確認"));
    setFont(WidgetKit::ScreenFont());
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    lblFixed = new QLabel(QStringLiteral("顧客情報が変更されています。登録方法を選択してください。"), this);
    lblFixed->setObjectName(QStringLiteral("lblFixed"));

    flxCust = new FlexGrid(this);
    flxCust->setObjectName(QStringLiteral("flxCust"));
    flxCust->SetCols(3);
    flxCust->SetRows(DataRows + 1);
    flxCust->SetFixedRows(1);
    flxCust->SetFixedCols(0);
    flxCust->SetEditable(false);
    flxCust->SetRowHeightTwips(kRowTwips);
    flxCust->SetColWidth(kColCaption, 1155);
    flxCust->SetColWidth(kColStored, 3000);
    flxCust->SetColWidth(kColTyped, 3000);
    flxCust->SetTextMatrix(0, kColStored, QStringLiteral("マスタ"));
    flxCust->SetTextMatrix(0, kColTyped, QStringLiteral("入力"));
    for (int c = 0; c < 3; ++c)
        flxCust->SetColAlignment(c, Qt::AlignLeft);
    for (int r = 0; r < DataRows; ++r) {
        flxCust->SetTextMatrix(r + 1, kColCaption, QString::fromUtf16(kRows[r].Caption));
        flxCust->SetCellBackColor(r + 1, kColCaption, palette().color(QPalette::Button));
    }
    // Indexed by grid row, so element 0 stands for the header and stays false.
    m_differs = QVector<bool>(DataRows + 1, false);
    flxCust->setItemDelegateForColumn(kColTyped, new TypedColumnDelegate(&m_differs, 1, flxCust));
    flxCust->setSelectionMode(QAbstractItemView::NoSelection);
    flxCust->setFocusPolicy(Qt::NoFocus);
    flxCust->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flxCust->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * flxCust->frameWidth();
    // With no scroll bars, the box must hold the three columns, the header and all 17 data rows,
    // plus the frame on both sides.
    flxCust->setFixedSize(WidgetKit::TwipsToPx(1155 + 3000 + 3000) + frame,
                          flxCust->horizontalHeader()->height() + DataRows * WidgetKit::TwipsToPx(kRowTwips) + frame);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(WidgetKit::TwipsToPx(120));
    auto *legend = new QGridLayout;
    legend->setHorizontalSpacing(WidgetKit::TwipsToPx(60));
    legend->setVerticalSpacing(WidgetKit::TwipsToPx(30));
    for (int i = 0; i < 4; ++i) {
        const ModeSpec &m = kModes[i];
        const QString caption = QString::fromUtf16(m.Caption);
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("cmdUpdMode"));
        b->setProperty("Index", m.Index);
        // An auto-default button would become the default when it gets the focus, and Enter would
        // then press it instead of ｷｬﾝｾﾙ.
        b->setAutoDefault(false);
        b->setMinimumSize(WidgetKit::TwipsToPx(1575), WidgetKit::TwipsToPx(420));
        connect(b, &QPushButton::clicked, this, [this, idx = m.Index] { cmdUpdMode_Click(idx); });
        // Stored by Index, not by i: the last entry (i = 3) is ｷｬﾝｾﾙ and goes into slot 0, where
        // the setDefault call below looks for it.
        cmdUpdMode[m.Index] = b;
        buttons->addWidget(b);

        auto *name = new QLabel(QStringLiteral("[") + caption + QStringLiteral("]"), this);
        auto *dots = new QLabel(QStringLiteral("・・・"), this);
        auto *text = new QLabel(QString::fromUtf16(m.Explanation), this);
        name->setObjectName(QStringLiteral("lblMode"));
        name->setProperty("Index", m.Index);
        text->setObjectName(QStringLiteral("lblModeText"));
        text->setProperty("Index", m.Index);
        legend->addWidget(name, i, 0);
        legend->addWidget(dots, i, 1);
        legend->addWidget(text, i, 2);
    }
    legend->setColumnStretch(2, 1);
    // Enter must not overwrite a customer by accident: the default button is ｷｬﾝｾﾙ.
    cmdUpdMode[SelCancel]->setDefault(true);

    auto *root = new QVBoxLayout(this);
    const int margin = WidgetKit::TwipsToPx(180);
    root->setContentsMargins(margin, margin, margin, margin);
    root->setSpacing(WidgetKit::TwipsToPx(120));
    root->addWidget(lblFixed);
    root->addWidget(flxCust);
    root->addLayout(buttons);
    root->addLayout(legend);
    // Ties the dialog's size to the layout's size hint, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

frmCsUpdConf::~frmCsUpdConf() = default;

void frmCsUpdConf::SetMstInf(const Recordset &rs) { m_mstInf = rs; }

void frmCsUpdConf::SetIptInf(const clsCustomer &cust) { m_iptInf = cust; }

bool frmCsUpdConf::Loaded()
{
    try {
        Form_Load();
    } catch (...) {
        m_loaded = false;
        ShowError();
    }
    return m_loaded;
}

void frmCsUpdConf::Form_Load()
{
    m_loaded = false;
    // Raised inside the try of Loaded(), so a missing input ends as a reported error and the
    // answer false.
    if (!m_mstInf || !m_iptInf)
        AppError::RaiseApp(QStringLiteral("比較する顧客情報が指定されていません。"), QStringLiteral("frmCsUpdConf"));
    for (int r = 0; r < DataRows; ++r) {
        const int row = r + 1;
        // A stored NULL reads as the empty text.
        const QString stored = m_mstInf->Value(QString::fromUtf16(kRows[r].Column));
        const QString typed = (*m_iptInf).*kRows[r].Field;
        flxCust->SetTextMatrix(row, kColStored, stored);
        flxCust->SetTextMatrix(row, kColTyped, typed);
        // An exact text comparison: a hyphen more in a telephone number already counts as a
        // difference.
        m_differs[row] = (stored != typed);
    }
    // The flags are not part of the grid's model, so changing them repaints nothing by itself.
    flxCust->viewport()->update();
    // Preset so that closing with Escape or the title bar, where no button handler runs, reads as
    // a cancel.
    m_selected = SelCancel;
    m_loaded = true;
}

QColor frmCsUpdConf::TypedColor(int row) const
{
    return (row >= 1 && row < m_differs.size() && m_differs[row]) ? kBlue : QColor();
}

void frmCsUpdConf::cmdUpdMode_Click(int index)
{
    // Must come before accept(), which ends the modal loop and lets the caller read Selected().
    m_selected = index;
    accept();
}

// Accept, reject and closing the window all pass through here, so the inputs are released
// whichever way the dialog ends.
void frmCsUpdConf::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void frmCsUpdConf::Form_Unload()
{
    // A failure while releasing the inputs must not keep the dialog from closing, so it is
    // swallowed.
    try {
        m_mstInf.reset();
        m_iptInf.reset();
    } catch (...) {
    }
}
