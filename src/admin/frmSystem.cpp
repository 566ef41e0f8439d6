#include "admin/frmSystem.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "masters/clsOfficeManager.h"
#include "masters/clsZip.h"
#include "masters/clsZipManager.h"
#include "pickers/basTableFillers.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/clsCtlTracker.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString kCaption = QStringLiteral("システムプロパティ");
const QString kCloseSubject = QStringLiteral("システム情報");
const QString kCancelSubject = QStringLiteral("システム設定");
constexpr int kCompanyRow = 1;
constexpr int kPriceStandardGroup = 8; // 補助設定 分類 of the price standards

// The settings' Nos the dialog binds.
enum : int {
    NoYearStart = 1,
    NoSuppTax = 2,
    NoTax = 3,
    NoPriceStdName = 4,
    NoPriceStd = 5,
    NoDetailLines = 13,
    NoDebug = 14,
    NoPriceYear = 20,
    NoAccount = 42,
    NoUseProductName = 44
};

// Option captions that several groups share.
const QList<std::pair<int, QString>> kYesNo = {{1, QStringLiteral("あり")}, {2, QStringLiteral("なし")}};
const QList<std::pair<int, QString>> kPaper = {{1, QStringLiteral("A4")}, {2, QStringLiteral("B5")}};
const QList<std::pair<int, QString>> kIssueDate = {
    {1, QStringLiteral("年月日")}, {2, QStringLiteral("年月")}, {3, QStringLiteral("年")}, {4, QStringLiteral("なし")}};

void SetMargins(QLayout *l)
{
    l->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(150),
                          WidgetKit::TwipsToPx(120));
}

QGridLayout *MakeGrid()
{
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    g->setVerticalSpacing(WidgetKit::TwipsToPx(75));
    return g;
}

QGroupBox *MakeGroup(QWidget *parent, const QString &title, QGridLayout *&grid)
{
    auto *box = new QGroupBox(title, parent);
    grid = MakeGrid();
    box->setLayout(grid);
    SetMargins(grid);
    return box;
}

// A box, a unit after it and nothing else on its row.
QHBoxLayout *WithUnit(QWidget *box, QWidget *parent, const QString &unit)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(WidgetKit::TwipsToPx(60));
    h->addWidget(box);
    if (!unit.isEmpty())
        h->addWidget(new QLabel(unit, parent));
    h->addStretch();
    return h;
}

// A caption with a buddy names that box in its messages too.
void AddRow(QGridLayout *grid, QWidget *parent, const QString &caption, QLayout *content, QWidget *buddy = nullptr)
{
    const int row = grid->rowCount();
    if (!caption.isEmpty()) {
        QLabel *label = MakeCaption(parent, caption);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
    }
    grid->addLayout(content, row, 1);
}

void AddRow(QGridLayout *grid, QWidget *parent, const QString &caption, QWidget *box, const QString &unit = QString())
{
    AddRow(grid, parent, caption, WithUnit(box, parent, unit), box);
}

// The button Index a stored value names: its number (an empty text counts as 0); false when that
// is no whole number.
bool OptionIndexOf(const QString &value, int32_t &index)
{
    const double v = Val(value);
    if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    index = static_cast<int32_t>(v);
    return true;
}

// Unselects every button of an option group.
void UncheckAll(const QList<QAbstractButton *> &group)
{
    for (QAbstractButton *b : group) {
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(exclusive);
    }
}

} // namespace

frmSystem::frmSystem(QWidget *parent) : QueryUnloadDialog(parent)
{
    InitScreen(this, QStringLiteral("frmSystem"), kCaption);
    BuildControls();
}

frmSystem::~frmSystem() = default;

// ---------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------

void frmSystem::BuildControls()
{
    lblTitle = MakeTitleLabel(this, QStringLiteral("シ　ス　テ　ム　情　報"));

    tabSystem = new TabStrip(this);
    tabSystem->setObjectName(QStringLiteral("tabSystem"));
    const QString captions[3] = {QStringLiteral("  自　社　情　報  "), QStringLiteral("  初 期 値 設 定  "),
                                 QStringLiteral(" 書 類 印 刷 設 定 ")};
    for (int i = 0; i < 3; ++i) {
        QWidget *page = tabSystem->AddTab(captions[i]);
        fraData[i] = new QFrame(page);
        fraData[i]->setObjectName(QStringLiteral("fraData"));
        fraData[i]->setProperty("Index", i);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(fraData[i]);
    }
    BuildCompanyTab(fraData[0]);
    BuildDefaultsTab(fraData[1]);
    BuildPrintTab(fraData[2]);
    std::sort(m_bindings.begin(), m_bindings.end(), [](const Binding &a, const Binding &b) { return a.no < b.no; });

    cmdExec = MakeButton(this, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), WidgetKit::CaptionCancel);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                             WidgetKit::TwipsToPx(150));
    root->setSpacing(WidgetKit::TwipsToPx(120));
    root->addWidget(lblTitle);
    root->addWidget(tabSystem, 1);
    root->addLayout(MakeButtonRow({cmdExec, cmdEsc, cmdClose}));

    connect(tabSystem, &TabStrip::Click, this, [this](int) { tabSystem_Click(); });
    OnGotFocus(txtZip, [this] { m_prevZip = RTrim(txtZip->Text()); });
    OnLostFocus(txtZip, [this] { txtZip_LostFocus(); });
    connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
    connect(cmdEsc, &QPushButton::clicked, this, [this] { cmdEsc_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

void frmSystem::BuildCompanyTab(QFrame *frame)
{
    txtNo = MakeImText(frame, QStringLiteral("txtNo"), 0, ImeMode::Off);
    txtNo->setVisible(false);
    txtZip = MakeImText(frame, QStringLiteral("txtZip"), 10, ImeMode::Off, 1300);
    txtAddr1 = MakeImText(frame, QStringLiteral("txtAddr1"), 48, ImeMode::Hiragana, 6600);
    txtAddr2 = MakeImText(frame, QStringLiteral("txtAddr2"), 48, ImeMode::Hiragana, 6600);
    txtOffice = MakeImText(frame, QStringLiteral("txtOffice"), 40, ImeMode::Hiragana, 5600);
    txtUserNm = MakeImText(frame, QStringLiteral("txtUserNm"), 40, ImeMode::Hiragana, 5600);
    txtTradeNm = MakeImText(frame, QStringLiteral("txtTradeNm"), 40, ImeMode::Hiragana, 5600);
    txtTradeNo = MakeImText(frame, QStringLiteral("txtTradeNo"), 40, ImeMode::Off, 3000);
    txtTel = MakeImText(frame, QStringLiteral("txtTel"), 26, ImeMode::Off, 2400);
    txtFax = MakeImText(frame, QStringLiteral("txtFax"), 26, ImeMode::Off, 2400);
    txtEmail = MakeImText(frame, QStringLiteral("txtEmail"), 128, ImeMode::Off, 6600);
    txtUrl = MakeImText(frame, QStringLiteral("txtUrl"), 128, ImeMode::Off, 6600);

    QGridLayout *grid = MakeGrid();
    AddRow(grid, frame, QStringLiteral("〒："), txtZip);
    AddRow(grid, frame, QStringLiteral("住所："), txtAddr1);
    AddRow(grid, frame, QString(), txtAddr2);
    NameAddressBoxes(nullptr, nullptr, txtAddr1, txtAddr2);
    AddRow(grid, frame, QStringLiteral("企業名："), txtOffice);
    AddRow(grid, frame, QStringLiteral("代表者名："), txtUserNm);
    AddRow(grid, frame, QStringLiteral("登録名称："), txtTradeNm);
    AddRow(grid, frame, QStringLiteral("登録番号："), txtTradeNo);
    auto *phones = WithUnit(txtTel, frame, QString());
    phones->insertWidget(1, MakeCaption(frame, QStringLiteral("FAX番号：")));
    phones->insertWidget(2, txtFax);
    AddRow(grid, frame, QStringLiteral("電話番号："), phones);
    AddRow(grid, frame, QStringLiteral("E-MAIL："), txtEmail);
    AddRow(grid, frame, QStringLiteral("HP-URL："), txtUrl);

    // The transfer details printed on the claims, with the account kind (setting No 42).
    QGridLayout *transfer = nullptr;
    QGroupBox *fraTransfer = MakeGroup(frame, QString(), transfer);
    txtBank = MakeImText(fraTransfer, QStringLiteral("txtBank"), 26, ImeMode::Hiragana, 4200);
    AddRow(transfer, fraTransfer, QStringLiteral("振込先："), txtBank);
    // The account number stands right of the account kind.
    QHBoxLayout *kindRow =
        AddOptionRow(fraTransfer, transfer, QString(), NoAccount, QStringLiteral("optAccount"),
                     {{1, QStringLiteral("当座")}, {2, QStringLiteral("普通")}, {3, QStringLiteral("なし")}});
    txtChkAcnt = MakeImText(fraTransfer, QStringLiteral("txtChkAcnt"), 30, ImeMode::Off, 2200);
    kindRow->insertWidget(1, txtChkAcnt);
    SetEntryCaption(txtChkAcnt, QStringLiteral("口座番号"));
    txtAcntNo = MakeImText(fraTransfer, QStringLiteral("txtAcntNo"), 26, ImeMode::KatakanaHalf, 4200);
    AddRow(transfer, fraTransfer, QStringLiteral("名義："), txtAcntNo);
    transfer->setColumnMinimumWidth(0, WidgetKit::TwipsToPx(1300));
    transfer->setColumnStretch(2, 1);

    grid->addWidget(fraTransfer, grid->rowCount(), 0, 1, 3);
    grid->setColumnMinimumWidth(0, WidgetKit::TwipsToPx(1300));
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    auto *outer = new QVBoxLayout(frame);
    SetMargins(outer);
    outer->addLayout(grid);
}

void frmSystem::BuildDefaultsTab(QFrame *frame)
{
    // 各種設定.
    QGridLayout *general = nullptr;
    QGroupBox *fraGeneral = MakeGroup(frame, QStringLiteral("　各種設定　"), general);
    cboYstartm = new QComboBox(fraGeneral);
    cboYstartm->setObjectName(QStringLiteral("cboYstartm"));
    cboYstartm->setFixedWidth(WidgetKit::TwipsToPx(800));
    numSupptax = new ImNumber(fraGeneral);
    numTax = new ImNumber(fraGeneral);
    numSupptax->setObjectName(QStringLiteral("numSupptax"));
    numTax->setObjectName(QStringLiteral("numTax"));
    for (ImNumber *n : {numSupptax, numTax}) {
        n->SetFormat(QStringLiteral("#0.0"));
        n->SetRange(0.0, 100.0);
        // A rate is never left out: an emptied box is refused, not taken for 0 %.
        n->SetRefuseEmpty(true);
        n->setFixedWidth(WidgetKit::TwipsToPx(800));
    }
    cboPrcBaseNo = new QComboBox(fraGeneral);
    cboPrcBaseNo->setObjectName(QStringLiteral("cboPrcBaseNo"));
    cboPrcBaseNo->setFixedWidth(WidgetKit::TwipsToPx(3000));
    txtPrcYear = MakeImText(fraGeneral, QStringLiteral("txtPrcYear"), 4, ImeMode::Off, 800);
    txtPrcYear->setReadOnly(true);
    txtPrcYear->setFocusPolicy(Qt::NoFocus);
    txtPrcYear->setStyleSheet(QStringLiteral("background: #ececec;"));
    AddRow(general, fraGeneral, QStringLiteral("年度初めの月："), cboYstartm, QStringLiteral("月"));
    AddRow(general, fraGeneral, QStringLiteral("仕入れ消費税："), numSupptax, QStringLiteral("％"));
    AddRow(general, fraGeneral, QStringLiteral("消費税："), numTax, QStringLiteral("％"));
    AddRow(general, fraGeneral, QStringLiteral("価格基準："), cboPrcBaseNo);
    AddRow(general, fraGeneral, QStringLiteral("価格年度："), txtPrcYear, QStringLiteral("年度版"));

    // 顧客見積作成設定.
    QGridLayout *mode = nullptr;
    QGroupBox *fraMode = MakeGroup(frame, QStringLiteral("顧客見積作成設定"), mode);
    AddOptionRow(fraMode, mode, QStringLiteral("作成モード："), 38, QStringLiteral("optEstMode"),
                 {{1, QStringLiteral("通常")}, {2, QStringLiteral("簡易")}});

    // 見積名称作成時設定.
    QGridLayout *naming = nullptr;
    QGroupBox *fraNaming = MakeGroup(frame, QStringLiteral("　見積名称作成時設定　"), naming);
    AddOptionRow(fraNaming, naming, QStringLiteral("左右区分反映："), 17, QStringLiteral("optLRKbn"), kYesNo);
    AddOptionRow(fraNaming, naming, QStringLiteral("修理交付反映："), 18, QStringLiteral("optRepGran"),
                 {{1, QStringLiteral("あり")}, {2, QStringLiteral("なし")}, {3, QStringLiteral("修理のみ")}});
    AddOptionRow(fraNaming, naming, QStringLiteral("採型採寸反映："), 19, QStringLiteral("optPicStyl"), kYesNo);
    AddOptionRow(fraNaming, naming, QStringLiteral("マスタ見積利用："), NoUseProductName,
                 QStringLiteral("optUseProductNm"), {{1, QStringLiteral("あり")}, {0, QStringLiteral("なし")}});

    // 作業予定日初期値設定: days after the casting date.
    QGridLayout *plan = nullptr;
    QGroupBox *fraPlan = MakeGroup(frame, QStringLiteral("　作業予定日初期値設定　"), plan);
    const struct {
        ImText **box;
        const char16_t *name;
        const char16_t *caption;
        int no;
    } days[] = {{&txtTmpSetPlnDate, u"txtTmpSetPlnDate", u"仮合予定日：", 33},
                {&txtCmpltPlnDate, u"txtCmpltPlnDate", u"完成予定日：", 34},
                {&txtDelvPlnDate, u"txtDelvPlnDate", u"納品予定日：", 35},
                {&txtAskPlnDate, u"txtAskPlnDate", u"請求予定日：", 36},
                {&txtPayInPlnDate, u"txtPayInPlnDate", u"入金予定日：", 37}};
    for (const auto &d : days) {
        ImText *box = MakeImText(fraPlan, QString::fromUtf16(d.name), 2, ImeMode::Off, 500);
        box->SetFormat(QStringLiteral("9"));
        box->SetTakesNumber(true); // "５" typed is the day count 5, not nothing
        box->setAlignment(Qt::AlignRight);
        *d.box = box;
        AddRow(plan, fraPlan, QString::fromUtf16(d.caption), box, QStringLiteral("日後"));
        Bind(
            d.no,
            [box](const QString &v) {
                box->SetText(v);
                return box->Text() == v;
            },
            [box] { return box->Text(); });
    }

    BindBoxSettings();

    auto *left = new QVBoxLayout;
    left->addWidget(fraGeneral);
    left->addWidget(fraMode);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(fraNaming);
    right->addWidget(fraPlan);
    right->addStretch();
    auto *outer = new QHBoxLayout(frame);
    SetMargins(outer);
    outer->addLayout(left, 1);
    outer->addLayout(right, 1);
}

// The settings of the boxes and lists.
void frmSystem::BindBoxSettings()
{
    Bind(
        NoYearStart,
        [this](const QString &v) {
            const int i = cboYstartm->findText(v, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                cboYstartm->setCurrentIndex(i);
            return i >= 0;
        },
        [this] { return cboYstartm->currentText(); });
    for (const auto &[no, box] : {std::pair<int, ImNumber *>{NoSuppTax, numSupptax}, {NoTax, numTax}}) {
        ImNumber *n = box;
        // A stored rate the box cannot take (no number, out of its range) leaves the box as it is.
        Bind(
            no,
            [n](const QString &v) {
                if (Trim(v).isEmpty())
                    n->Clear();
                else if (IsNumeric(v) && CDbl(v) >= n->MinValue() && CDbl(v) <= n->MaxValue())
                    n->SetValue(CDbl(v));
                else
                    return false;
                return true;
            },
            [n] { return CStr(n->Number()); });
        m_bindings.last().shown = [n] { return n->Value(); };
    }
    // The price standard's name (No 4) goes with its code (No 5), which the list shows.
    Bind(
        NoPriceStdName, {}, [this] { return cboPrcBaseNo->currentText(); }, NoPriceStd);
    Bind(
        NoPriceStd,
        [this](const QString &v) {
            SetCboAsstData(cboPrcBaseNo, v);
            return cboPrcBaseNo->currentIndex() >= 0 || Trim(v).isEmpty();
        },
        [this] { return GetCboAsstData(cboPrcBaseNo); });
    Bind(NoDetailLines, {}, {});
    Bind(NoDebug, {}, {});
    // The price year changes only through the price revision.
    Bind(NoPriceYear,
         [this](const QString &v) {
             txtPrcYear->SetText(v);
             return true;
         },
         {});
}

void frmSystem::BuildPrintTab(QFrame *frame)
{
    struct Row {
        const char16_t *caption;
        int no;
        const char16_t *name;
        QList<std::pair<int, QString>> buttons;
    };
    struct Group {
        const char16_t *title;
        QList<Row> rows;
    };
    const QList<Group> columns[3] = {
        {{u"　見積書設定　",
          {{u"用紙サイズ：", 21, u"optEstPrtSize", kPaper}, {u"書類発行日付：", 22, u"optEstPrtDay", kIssueDate}}},
         {u"　内訳書設定　",
          {{u"用紙サイズ：", 23, u"optItmPrtSize", kPaper}, {u"書類発行日付：", 24, u"optItmPrtDay", kIssueDate}}},
         {u"　明細書設定",
          {{u"用紙サイズ：", 25, u"optDtlPrtSize", kPaper}, {u"書類発行日付：", 26, u"optDtlPrtDay", kIssueDate}}},
         {u"　予定表", {{u"用紙サイズ：", 40, u"optWpnPrtSize", kPaper}}}},
        {{u"　請求書設定　",
          {{u"用紙サイズ：", 27, u"optAskPrtSize", kPaper},
           {u"書類発行日付：", 28, u"optAskPrtDay", kIssueDate},
           {u"請求書控印刷：", 39, u"optAskPrtRsv", kYesNo}}},
         {u"　領収書設定　",
          {{u"用紙サイズ：", 29, u"optPayPrtSize", kPaper},
           {u"書類発行日付：", 30, u"optPayPrtDay", kIssueDate},
           {u"領収書控印刷：", 15, u"optPayPrtRsv", kYesNo}}},
         {u"　意見書設定　",
          {{u"用紙サイズ：", 31, u"optOpnPrtSize", kPaper},
           {u"書類タイプ：",
            32,
            u"optOpnType",
            {{1, QStringLiteral("生年月日印刷")}, {2, QStringLiteral("年齢印刷")}}}}}},
        {{u"　共通設定　",
          {{u"性別印刷：", 7, u"optPrtSex", kYesNo},
           {u"生年月日印刷：",
            8,
            u"optPrtBith",
            {{1, QStringLiteral("年月日")}, {2, QStringLiteral("年のみ")}, {3, QStringLiteral("なし")}}},
           {u"被保険者名印刷：", 9, u"optPrtIns", kYesNo},
           {u"住所印刷：", 10, u"optPrtAdr", {{1, QStringLiteral("全て")}, {2, QStringLiteral("なし")}}},
           {u"電話番号印刷：", 11, u"optPrtTel", kYesNo}}},
         {u"　労災保険を選択した場合",
          {{u"",
            41,
            u"optWorkSlit",
            {{1, QStringLiteral("通常見積・内訳書")}, {2, QStringLiteral("労災見積・内訳書")}}},
           {u"", 43, u"optWorkAskSlit", {{1, QStringLiteral("通常請求書書")}, {2, QStringLiteral("労災請求書")}}}}}}};

    auto *outer = new QHBoxLayout(frame);
    SetMargins(outer);
    for (const QList<Group> &column : columns) {
        auto *col = new QVBoxLayout;
        for (const Group &g : column) {
            QGridLayout *grid = nullptr;
            QGroupBox *box = MakeGroup(frame, QString::fromUtf16(g.title), grid);
            for (const Row &r : g.rows)
                AddOptionRow(box, grid, QString::fromUtf16(r.caption), r.no, QString::fromUtf16(r.name), r.buttons);
            col->addWidget(box);
        }
        col->addStretch();
        outer->addLayout(col);
    }
}

QHBoxLayout *frmSystem::AddOptionRow(QWidget *parent, QGridLayout *grid, const QString &caption, int no,
                                     const QString &name, const QList<std::pair<int, QString>> &buttons)
{
    // The buttons of a group share a container of their own, which makes them exclusive.
    auto *holder = new QWidget(parent);
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(WidgetKit::TwipsToPx(120));
    QList<QAbstractButton *> group;
    for (const auto &[index, text] : buttons) {
        auto *b = new QRadioButton(text, holder);
        b->setObjectName(name);
        b->setProperty("Index", index);
        h->addWidget(b);
        group << b;
        connect(b, &QRadioButton::clicked, this, [this] { m_optionChanged = true; });
    }
    m_options.insert(name, group);
    auto *row = new QHBoxLayout;
    row->addWidget(holder);
    row->addStretch();
    AddRow(grid, parent, caption, row);

    // The stored value is the Index of the selected button; a value that names none leaves the
    // group as it is, and a group without a selection saves 1.
    Bind(
        no,
        [group](const QString &v) {
            int32_t index = 0;
            if (!OptionIndexOf(v, index))
                return false;
            SetOptIndex(group, index);
            return GetOptIndex(group, -1) == index;
        },
        [group] { return QString::number(GetOptIndex(group, 1)); });
    m_bindings.last().shown = [group] { return QString::number(GetOptIndex(group, -1)); };
    return row;
}

void frmSystem::Bind(int no, std::function<bool(const QString &)> load, std::function<QString()> collect, int partner)
{
    m_bindings.append(Binding{no, partner, std::move(load), std::move(collect), {}});
}

// ---------------------------------------------------------------------------------------
// Opening, loading and collecting
// ---------------------------------------------------------------------------------------

bool frmSystem::Loaded()
{
    if (m_loadTried)
        return m_loaded;
    m_loadTried = true;
    RunWithWaitCursor([this] {
        LoadFormPos(this);
        AttachCtlImText(this, m_trackers);
        AttachCtlImNumber(this, m_trackers);
        AttachCtlComboBox(this, m_trackers);
        ClearControls(this);
        SetCboList(cboYstartm, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
        SetCboAsst(cboPrcBaseNo, false, false, kPriceStandardGroup);
        if (!ShowStoredData(true))
            return;
        tabSystem->SetTab(0);
        tabSystem_Click();
        SetEdited(false);
        m_loaded = true;
    });
    return m_loaded;
}

bool frmSystem::ShowStoredData(bool atOpening)
{
    ResetToDesign();
    // What a save will verify, read before the rows are shown: a change in between refuses the
    // save rather than being taken for what the dialog shows.
    Connection *conn = gDbManager->Connection();
    m_read.Clear();
    m_read.Take(conn, QStringLiteral("SELECT * FROM [企業情報] WHERE [番号] = ") + QString::number(kCompanyRow));
    m_read.Take(conn, QStringLiteral("SELECT * FROM [システム設定]"), QStringLiteral("No"));
    clsOffice office;
    if (!Shared<clsOfficeManager>().GetData(kCompanyRow, office) && atOpening) {
        WidgetKit::SetWaitCursor(false);
        ShowMsg(121, QStringLiteral("自社情報"));
        return false;
    }
    SetOfficeData(office);
    QList<clsSysSetting> settings;
    Shared<clsSysSettingManager>().GetList(settings, QString(), QStringLiteral("[No]"));
    if (settings.isEmpty() && atOpening) {
        WidgetKit::SetWaitCursor(false);
        ShowMsg(121, QStringLiteral("システム設定"));
        return false;
    }
    SetSysSetData(settings);
    const QString unshown = UnshownSettingsText();
    if (!unshown.isEmpty()) {
        WidgetKit::SetWaitCursor(false);
        ShowMsg(902, unshown);
    }
    return true;
}

// The controls as designed: boxes empty, lists and option groups without a selection except
// the account kind, "当座". Every read starts here, so what the dialog shows is always what is
// stored, also after キャンセル.
void frmSystem::ResetToDesign()
{
    ClearControls(this);
    cboYstartm->setCurrentIndex(-1);
    cboPrcBaseNo->setCurrentIndex(-1);
    for (const QList<QAbstractButton *> &group : std::as_const(m_options))
        UncheckAll(group);
    SetOptIndex(m_options.value(QStringLiteral("optAccount")), 1);
}

void frmSystem::SetOfficeData(const clsOffice &office)
{
    m_office = office;
    txtNo->SetText(office.No);
    txtZip->SetText(office.Zip);
    txtAddr1->SetText(office.Addr1);
    txtAddr2->SetText(office.Addr2);
    txtOffice->SetText(office.office);
    txtUserNm->SetText(office.UserNm);
    txtTradeNm->SetText(office.TradeNm);
    txtTradeNo->SetText(office.TradeNo);
    txtTel->SetText(office.Tel);
    txtFax->SetText(office.Fax);
    txtEmail->SetText(office.Email);
    txtUrl->SetText(office.URL);
    txtBank->SetText(office.Bank);
    txtChkAcnt->SetText(office.ChkAcnt);
    txtAcntNo->SetText(office.AcntNo);
}

// Each setting goes to its control by its No. A value the control cannot take leaves the
// control as it is and is noted: the save keeps it as stored while the clerk leaves the control as
// it was shown.
void frmSystem::SetSysSetData(const QList<clsSysSetting> &settings)
{
    m_stored.clear();
    m_items.clear();
    m_unshown.clear();
    m_shownAs.clear();
    for (const clsSysSetting &s : settings) {
        bool ok = false;
        const int no = Trim(s.No).toInt(&ok);
        if (ok && !m_stored.contains(no)) {
            m_stored.insert(no, s.SetValue);
            m_items.insert(no, s.SetItem);
        }
    }
    for (const Binding &b : std::as_const(m_bindings)) {
        const auto it = m_stored.constFind(b.no);
        if (it == m_stored.constEnd() || !b.load)
            continue;
        bool shown = false;
        try {
            shown = b.load(*it);
        } catch (...) {
        }
        if (!shown)
            m_unshown.append(b.no);
    }
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.collect)
            m_shownAs.insert(b.no, b.Shown());
    }
}

// The settings whose stored value no control could show, one per line: its No, its item and the
// value ("" when all were shown).
QString frmSystem::UnshownSettingsText() const
{
    QStringList lines;
    for (int no : m_unshown) {
        const QString item = m_items.value(no);
        lines << QStringLiteral("No %1%2：「%3」")
                     .arg(no)
                     .arg(item.isEmpty() ? QString() : QStringLiteral("（") + item + QStringLiteral("）"),
                          m_stored.value(no));
    }
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("次のシステム設定は、保存されている値をこの画面に表示できません。画面で変更しない限り、"
                          "保存されている値のまま残します。\n") +
           lines.join(u'\n');
}

// The record to save: the boxes right-trimmed (the key as it stands), the columns the tab
// does not show as they were read.
clsOffice frmSystem::GetOfficeData() const
{
    clsOffice o = m_office;
    o.No = txtNo->Text();
    o.Zip = RTrim(txtZip->Text());
    o.Addr1 = RTrim(txtAddr1->Text());
    o.Addr2 = RTrim(txtAddr2->Text());
    o.office = RTrim(txtOffice->Text());
    o.UserNm = RTrim(txtUserNm->Text());
    o.TradeNm = RTrim(txtTradeNm->Text());
    o.TradeNo = RTrim(txtTradeNo->Text());
    o.Tel = RTrim(txtTel->Text());
    o.Fax = RTrim(txtFax->Text());
    o.Email = RTrim(txtEmail->Text());
    o.URL = RTrim(txtUrl->Text());
    o.Bank = RTrim(txtBank->Text());
    o.ChkAcnt = RTrim(txtChkAcnt->Text());
    o.AcntNo = RTrim(txtAcntNo->Text());
    return o;
}

// One record per bound setting whose row was read, in the order of the Nos.
QList<clsSysSetting> frmSystem::GetSysSetData() const
{
    QList<clsSysSetting> out;
    for (const Binding &b : m_bindings) {
        if (!m_stored.contains(b.no) || (b.partner != 0 && !m_stored.contains(b.partner)))
            continue;
        clsSysSetting s;
        s.No = QString::number(b.no);
        s.SetValue = b.collect ? b.collect() : m_stored.value(b.no);
        // A control the clerk left as it was shown stores its setting exactly as read: in its own
        // form ("10.0" shown as 10.0, "+5"), a NULL as NULL, a value the control could not show
        // (or whose partner it could not) as it is. Only the clerk's change writes the control's
        // own form.
        if (b.collect && b.Shown() == m_shownAs.value(b.no))
            s.SetValue = m_stored.value(b.no);
        out.append(s);
    }
    return out;
}

bool frmSystem::IsEdited() const { return m_optionChanged || AnyEdited(m_trackers); }

void frmSystem::SetEdited(bool value)
{
    m_optionChanged = value;
    SetEditedAll(m_trackers, value);
}

// ---------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------

// The company record and the settings in one transaction. A failure is rolled back before it
// is reported, and nothing of either is written.
bool frmSystem::SaveSystemData()
{
    // A save by its key leaves the box being typed in: its entry is taken in (or refused) first,
    // and every box is read whole.
    if (!TakeEntriesForSave(this))
        return false;
    Connection *conn = gDbManager->Connection();
    clsOffice office = GetOfficeData();
    const QList<clsSysSetting> settings = GetSysSetData();
    const clsReadStamp read = m_read; // what was read, should the commit fail after the renewal
    try {
        DataAccess::InTransaction(conn, [&] {
            VerifyUnchangedSinceRead(conn, settings);
            Shared<clsOfficeManager>().SaveData(office);
            Shared<clsSysSettingManager>().SaveDataS(settings);
            // What this save left is what the dialog shows from now on.
            m_read.Renew(conn);
        });
    } catch (...) {
        m_read = read;
        ShowError();
        return false;
    }
    m_office = office;
    txtNo->SetText(office.No);
    // What was stored is what the dialog read from now on, each control as it shows it now.
    for (const clsSysSetting &setting : settings)
        m_stored.insert(setting.No.toInt(), setting.SetValue);
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.collect)
            m_shownAs.insert(b.no, b.Shown());
    }
    return true;
}

// The company row and every setting the save writes (the price year among them, written back as
// read) must be as the dialog read them; settings it never writes may change meanwhile.
void frmSystem::VerifyUnchangedSinceRead(Connection *conn, const QList<clsSysSetting> &settings) const
{
    m_read.RequireRead(QStringLiteral("自社情報、システム設定"));
    const QStringList changed = m_read.ChangedKeys(conn);
    QStringList names;
    if (changed.contains(QString()))
        names << QStringLiteral("自社情報");
    QStringList nos;
    for (const clsSysSetting &s : settings) {
        if (!changed.contains(s.No))
            continue;
        const QString item = m_items.value(s.No.toInt());
        nos << QStringLiteral("No ") + s.No +
                   (item.isEmpty() ? QString() : QStringLiteral("（") + item + QStringLiteral("）"));
    }
    if (!nos.isEmpty())
        names << QStringLiteral("システム設定 ") + nos.join(QStringLiteral("、"));
    if (!names.isEmpty())
        DataAccess::RaiseError(clsReadStamp::ChangedText(names.join(QStringLiteral("、"))),
                               QStringLiteral("frmSystem"));
}

// ---------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------

void frmSystem::tabSystem_Click()
{
    for (int i = 0; i < 3; ++i)
        fraData[i]->setEnabled(i == tabSystem->Tab());
}

// A changed postal code found in the dictionary replaces the first address line.
void frmSystem::txtZip_LostFocus()
{
    try {
        const QString typed = RTrim(txtZip->Text());
        if (typed == m_prevZip)
            return;
        QString code = Trim(StrConvNarrow(typed));
        code.remove(QLatin1Char('-'));
        if (code.isEmpty())
            return;
        if (Shared<clsZipManager>().NoticeIfEmpty())
            return;
        clsZip zip;
        if (!Shared<clsZipManager>().GetZipData(code, QString(), QString(), QString(), zip))
            return;
        txtAddr1->SetText(zip.PrefNm + zip.CityNm + zip.TownNm);
    } catch (...) {
        ShowError();
    }
}

void frmSystem::cmdExec_Click()
{
    if (!IsEdited())
        return;
    if (SaveSystemData()) {
        ShowMsg(902, QStringLiteral("保存しました。"));
        SetEdited(false);
    }
}

void frmSystem::cmdEsc_Click()
{
    if (ShowMsg(302, kCancelSubject) != vbYes)
        return;
    RunWithWaitCursor([this] {
        ShowStoredData(false);
        SetEdited(false);
    });
}

bool frmSystem::QueryUnload()
{
    if (!m_loaded || !IsEdited())
        return true;
    return AskToSave(kCloseSubject, [this] { return SaveSystemData(); });
}

void frmSystem::Form_Unload()
{
    if (m_loaded)
        SaveFormPos(this);
    m_trackers.clear();
}
