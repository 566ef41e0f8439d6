// The controls of the estimate screen: the header with the command buttons above the tabs, the
// six tabs with every field, grid and control array, and the buttons below. Behaviour is wired
// by each area (frmCsEstimate.cpp and the area files).
#include "estimates/frmCsEstimate.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <tuple>

using WidgetKit::TwipsToPx;

namespace {

// Sizes in this code are written in twips, 1/1440 inch, so 90 is 6 pixels at 96 dpi. Qt setters
// take pixels, so a value has to go through TwipsToPx before it reaches one.
constexpr int kGap = 90; // twips between fields
constexpr int kDateWidth = 1400;
constexpr int kAmountWidth = 1300;

QLabel *Caption(QWidget *parent, const QString &text) { return MakeCaption(parent, text); }

// A caption that reads on from the field before it ("年", "％", notes).
QLabel *Text(QWidget *parent, const QString &text)
{
    // A plain left-aligned label, so that the word stands directly behind the field it belongs to,
    // or heads a grid placed under it.
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// A label that holds a key of the screen: kept, never shown.
QLabel *KeyLabel(QWidget *parent, const QString &name)
{
    // The callers add these labels to no layout. Without the explicit hide, such a child would
    // appear together with its parent, in the parent's top left corner and over other controls.
    QLabel *l = MakeDisplayLabel(parent, name, 0);
    l->setVisible(false);
    return l;
}

// Callers that fill a control array pass an empty name here and let MakeIndexed give the name and
// index afterwards.
QLabel *Amount(QWidget *parent, const QString &name, int widthTwips = kAmountWidth)
{
    QLabel *l = MakeDisplayLabel(parent, name, widthTwips, Qt::AlignRight);
    // The width is pinned, so the label neither grows nor shrinks with the number of digits, and
    // the fields beside it stay where they are when a sum changes.
    l->setFixedWidth(TwipsToPx(widthTwips));
    return l;
}

ImDate *MakeDate(QWidget *parent, const QString &name)
{
    auto *d = new ImDate(parent);
    d->setObjectName(name);
    d->setFixedWidth(TwipsToPx(kDateWidth));
    return d;
}

ImNumber *MakeNumber(QWidget *parent, const QString &name, const QString &format, double maxValue, int widthTwips)
{
    auto *n = new ImNumber(parent);
    n->setObjectName(name);
    n->SetFormat(format);
    // The lower bound is 0 for every number field built here. The caller's upper bound has to suit
    // its format: 99 goes with the two places of "#0", 999999999 with the grouped "#,##0".
    n->SetRange(0, maxValue);
    n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    n->setFixedWidth(TwipsToPx(widthTwips));
    return n;
}

// A choose-only list.
QComboBox *MakeList(QWidget *parent, const QString &name, int widthTwips)
{
    // A QComboBox is not editable until it is told to be, and leaving it so is what limits the
    // user to choosing. The list is still empty when it is returned.
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setFixedWidth(TwipsToPx(widthTwips));
    return c;
}

// A typed combo; its byte limit is set with the lists when the screen loads.
QComboBox *MakeTyped(QWidget *parent, const QString &name, int widthTwips)
{
    QComboBox *c = MakeTextCombo(parent, name, 0);
    c->setFixedWidth(TwipsToPx(widthTwips));
    return c;
}

// The small "▼" / "〒" / "＊" buttons beside a field.
QPushButton *SmallButton(QWidget *parent, const QString &name, const QString &caption, int widthTwips = 360)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a QDialog push buttons are auto-default by themselves, so Enter typed in a field could
    // press one. Switching it off keeps these helpers from firing while the user is only entering
    // data.
    b->setAutoDefault(false);
    b->setFixedWidth(TwipsToPx(widthTwips));
    return b;
}

// Widgets side by side, with an optional stretch at the end.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    // The layout starts without a parent, and the caller has to pass it to addLayout, which takes
    // it over. It does not own the widgets: they belong to the box they were created in.
    auto *h = new QHBoxLayout;
    h->setSpacing(TwipsToPx(kGap));
    for (QWidget *w : widgets)
        h->addWidget(w);
    // With the stretch, the fields keep their widths and gather at the left. Passing false lets a
    // lone field take the whole line, as txtAddr1, txtAddr2 and txtCsMemo do.
    if (stretch)
        h->addStretch();
    return h;
}

// A grid for caption and field pairs. It has no parent until it is put into a box with Contain or
// added to another layout, and callers that want other spacing change it afterwards.
QGridLayout *FormGrid()
{
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(TwipsToPx(kGap));
    g->setVerticalSpacing(TwipsToPx(60));
    return g;
}

QGroupBox *MakeGroup(QWidget *parent, const QString &name, const QString &title)
{
    // An empty title leaves a bare frame, as for fraHeader and fraText. The object name is the
    // only handle on groups that are kept in a local variable and not in a member.
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(name);
    return g;
}

// Puts a frame's fields into it, inside the usual margins (twips).
void Contain(QWidget *box, QLayout *fields, int side = 120, int top = 60, int bottom = 90)
{
    // Building the layout on the box installs it there, and a widget takes only one layout. So
    // Contain is called once for a box, and that box must not have been given a layout before.
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(TwipsToPx(side), TwipsToPx(top), TwipsToPx(side), TwipsToPx(bottom));
    l->addLayout(fields);
}

// A button that keeps its place while hidden in a mode, so that nothing beside it moves.
void KeepPlaceWhenHidden(QWidget *w)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget. A Qt
    // layout otherwise gives the room of a hidden widget to its neighbours.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// A grid that shows all its rows without scrolling.
void FitRows(FlexGrid *g, int dataRows)
{
    // With both bars off, a row or column outside the grid's size could not be scrolled to. The
    // fixed height below and a width that holds the visible columns are therefore both needed.
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header, data rows at the default row height, the frame above and below, and 2 pixels to
    // spare. A 24 pixel header, 5 rows of 20 and a frame of 1 give 24 + 100 + 2 + 2 = 128. Rows
    // made higher than the default would be cut off.
    g->setFixedHeight(g->horizontalHeader()->height() + dataRows * g->verticalHeader()->defaultSectionSize() +
                      2 * g->frameWidth() + 2);
}

// Width of a grid's visible columns plus its frame.
void FitColumns(FlexGrid *g, int extraPx = 0)
{
    // Hidden columns are left out of the sum, so SetColHidden has to come before this call; a
    // column hidden later would leave an empty strip at the right.
    int w = 0;
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c))
            w += TwipsToPx(g->ColWidth(c));
    // extraPx is in pixels, unlike the column widths. The item grid's widths add up to 11205
    // twips, which is 747 pixels at 96 dpi, and the frame on both sides comes on top.
    g->setFixedWidth(w + 2 * g->frameWidth() + extraPx);
}

} // namespace

// Creates the controls and stores them in the members, so it has to run before
// ConnectItemHandlers, which connects to flxItem and cmdAutoName. It is meant for one run: a
// second would replace the pointers, and the screen already has its root layout.
void frmCsEstimate::BuildControls()
{
    // The header is built before the tabs and the tabs before the lower buttons. Qt moves the
    // focus in the order widgets are created unless told otherwise, so this order is also the
    // starting order for the Tab key.
    QWidget *header = BuildHeader();

    tabCsEst = new TabStrip(this);
    tabCsEst->setObjectName(QStringLiteral("tabCsEst"));
    // Caption i goes to the page that holds fraData[i], and the build calls below pick the frames
    // by their Tab constants. The captions must stay in the order of those constants, or a tab's
    // fields would appear under another tab's caption.
    const QString captions[TabCount] = {QStringLiteral(" 基 本 情 報 "),      QStringLiteral("  種　　目  "),
                                        QStringLiteral(" 基本・製作要素 "),   QStringLiteral(" 完 成 要 素 "),
                                        QStringLiteral("作業予定・金額計算"), QStringLiteral(" 帳 票 印 刷 ")};
    for (int i = 0; i < TabCount; ++i) {
        QWidget *page = tabCsEst->AddTab(captions[i]);
        // The frame, not the page, is the parent of a tab's fields. Each builder installs its own
        // layout on it, while the page keeps a separate layout that supplies the margin around the
        // frame.
        fraData[i] = MakeIndexed(new QFrame(page), QStringLiteral("fraData"), i);
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(TwipsToPx(90), TwipsToPx(90), TwipsToPx(90), TwipsToPx(90));
        pl->addWidget(fraData[i]);
    }
    // The frames have to exist by now. Each builder fills its own slots of the control arrays
    // shared between tabs, so arrays such as cmdEtcPrt, which has buttons on two tabs, are
    // complete only after the last of these calls.
    BuildBasicTab(fraData[TabBasic]);
    BuildItemTab(fraData[TabItem]);
    BuildLineTab(fraData[TabMkElm], TabMkElm);
    BuildLineTab(fraData[TabCpElm], TabCpElm);
    BuildScheduleTab(fraData[TabSchedule]);
    BuildPrintTab(fraData[TabPrint]);

    // Below the tabs: the title, the mode and the four buttons.
    lblTitle = MakeTitleLabel(this, QStringLiteral("顧　客　見　積　作　成"));
    lblModeTitle = MakeModeLabel(this);
    cmdExec = MakeButton(this, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), WidgetKit::CaptionCancel);
    cmdDel = MakeButton(this, QStringLiteral("cmdDel"), WidgetKit::CaptionDelete);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(TwipsToPx(kGap));
    // The title takes the spare width, which pushes the mode label and the four buttons to the
    // right edge.
    bottom->addWidget(lblTitle, 1);
    bottom->addWidget(lblModeTitle);
    bottom->addSpacing(TwipsToPx(600));
    for (QPushButton *b : {cmdExec, cmdCancel, cmdDel, cmdClose}) {
        // A minimum and not a fixed width: the buttons look alike with short captions, yet a
        // longer caption or a larger font can still widen one.
        b->setMinimumWidth(TwipsToPx(1400));
        bottom->addWidget(b);
    }

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(TwipsToPx(120), TwipsToPx(90), TwipsToPx(120), TwipsToPx(120));
    root->setSpacing(TwipsToPx(90));
    root->addWidget(header);
    // Only the tabs have a stretch, so extra height of the window goes to them, while the header
    // and the button line keep their own heights.
    root->addWidget(tabCsEst, 1);
    root->addLayout(bottom);
    // The size the screen starts with, 1080 by 760 pixels at 96 dpi. It is no fixed size: the
    // layouts above follow when the window is resized.
    resize(TwipsToPx(16200), TwipsToPx(11400));
}

// The header frame and, to its right, the six command buttons.
QWidget *frmCsEstimate::BuildHeader()
{
    // Header frame and command buttons share this holder, so the caller can place them as one
    // widget. The frame is the stretching part and the button block keeps its width.
    auto *area = new QWidget(this);
    fraHeader = MakeGroup(area, QStringLiteral("fraHeader"), QString());
    QGroupBox *h = fraHeader;
    lblEstNo = MakeDisplayLabel(h, QStringLiteral("lblEstNo"), 1300, Qt::AlignCenter);
    lblCsNo = MakeDisplayLabel(h, QStringLiteral("lblCsNo"), 1300, Qt::AlignCenter);
    lblName = MakeDisplayLabel(h, QStringLiteral("lblName"), 2800);
    lblStatus = MakeDisplayLabel(h, QStringLiteral("lblStatus"), 1000, Qt::AlignCenter);
    // The label starts with this text, so a new screen shows a status before any estimate has been
    // read into it.
    lblStatus->setText(QStringLiteral("受付前"));
    cmdPayNo = SmallButton(h, QStringLiteral("cmdPayNo"), QStringLiteral("未払"), 700);
    lblPriceBase = MakeDisplayLabel(h, QStringLiteral("lblPriceBase"), 800, Qt::AlignCenter);
    // Fields made without a width argument, like this one, are those the layouts stretch. Those
    // with a number at the end have a set width in twips.
    txtEstName = MakeImText(h, QStringLiteral("txtEstName"), 255, ImeMode::Hiragana);
    cmdAutoName = SmallButton(h, QStringLiteral("cmdAutoName"), QStringLiteral("自動"), 700);
    lblCsId = KeyLabel(h, QStringLiteral("lblCsId"));
    lblCsSubId = KeyLabel(h, QStringLiteral("lblCsSubId"));
    lblEstId = KeyLabel(h, QStringLiteral("lblEstId"));
    lblStNo = KeyLabel(h, QStringLiteral("lblStNo"));

    auto *g = FormGrid();
    g->addWidget(Caption(h, QStringLiteral("見積番号：")), 0, 0);
    g->addLayout(Row({lblEstNo, Caption(h, QStringLiteral("作業状況：")), lblStatus, cmdPayNo,
                      Caption(h, QStringLiteral("価格設定年度：")), lblPriceBase}),
                 0, 1);
    g->addWidget(Caption(h, QStringLiteral("顧客番号：")), 1, 0);
    g->addLayout(Row({lblCsNo, Caption(h, QStringLiteral("氏名：")), lblName}), 1, 1);
    g->addWidget(Caption(h, QStringLiteral("見積名称：")), 2, 0);
    // Row gives all its widgets the same treatment, so a line in which one field has to take the
    // spare width is put together by hand. The disease, order and product lines further down do
    // the same.
    auto *name = new QHBoxLayout;
    name->setSpacing(TwipsToPx(kGap));
    name->addWidget(txtEstName, 1);
    name->addWidget(cmdAutoName);
    g->addLayout(name, 2, 1);
    g->setColumnStretch(1, 1);
    Contain(h, g, 120, 90, 90);

    cmdPrivateClear = MakeButton(area, QStringLiteral("cmdPrivateClear"), QStringLiteral("個人クリア(&F)"));
    cmdNew = MakeButton(area, QStringLiteral("cmdNew"), QStringLiteral("全クリア(&Ｎ)"));
    cmdEstList = MakeButton(area, QStringLiteral("cmdEstList"), QStringLiteral("顧客見積検索(&S)"));
    cmdNewPrice = MakeButton(area, QStringLiteral("cmdNewPrice"), QStringLiteral("価格更新(&K)"));
    cmdClear = MakeButton(area, QStringLiteral("cmdClear"), QStringLiteral("見積クリア(&C)"));
    cmdReCome = MakeButton(area, QStringLiteral("cmdReCome"), QStringLiteral("再来受付(&R)"));
    auto *commands = new QGridLayout;
    commands->setSpacing(TwipsToPx(60));
    // The buttons fill the block in reading order, three to a row. The array order therefore
    // decides the place on the screen, and moving an entry moves its button.
    QPushButton *const order[6] = {cmdPrivateClear, cmdNew, cmdEstList, cmdNewPrice, cmdClear, cmdReCome};
    for (int i = 0; i < 6; ++i) {
        order[i]->setMinimumWidth(TwipsToPx(1700));
        KeepPlaceWhenHidden(order[i]);
        // Row and column come from the index: cmdClear at 4 goes to row 4 / 3 = 1 and column 4 % 3
        // = 1, the middle of the second row.
        commands->addWidget(order[i], i / 3, i % 3);
    }

    auto *al = new QHBoxLayout(area);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(TwipsToPx(120));
    al->addWidget(fraHeader, 1);
    al->addLayout(commands);
    return area;
}

// The fields of a group are created first, with the group as parent, and laid out afterwards. The
// customer group forms the left side; billing grid, product and simple printing are stacked at the
// right.
void frmCsEstimate::BuildBasicTab(QFrame *frame)
{
    // Customer and chart.
    fraCust = MakeGroup(frame, QStringLiteral("fraCust"), QStringLiteral("顧客情報"));
    QGroupBox *c = fraCust;
    txtName1 = MakeImText(c, QStringLiteral("txtName1"), 30, ImeMode::Hiragana, 1700);
    txtName2 = MakeImText(c, QStringLiteral("txtName2"), 30, ImeMode::Hiragana, 1700);
    cmdCustSelect = SmallButton(c, QStringLiteral("cmdCustSelect"), QStringLiteral("▼"));
    txtKana1 = MakeImText(c, QStringLiteral("txtKana1"), 50, ImeMode::KatakanaHalf, 1700);
    txtKana2 = MakeImText(c, QStringLiteral("txtKana2"), 50, ImeMode::KatakanaHalf, 1700);
    txtKana1->SetNarrowKana(true);
    txtKana2->SetNarrowKana(true);
    idtBirth = MakeDate(c, QStringLiteral("idtBirth"));
    txtEra = MakeImText(c, QStringLiteral("txtEra"), 0, ImeMode::Off, 2000);
    txtEra->setProperty("Tag", QStringLiteral("Attached")); // an entry aid that holds no data
    // Away from the focus it shows its hint in the grey of an inactive title.
    QPalette hint = txtEra->palette();
    // Without a colour group, setColor changes active, inactive and disabled alike, so the grey
    // holds whatever the window's state. Showing typed text in the normal colour therefore takes
    // another palette; focus alone does not switch it.
    hint.setColor(QPalette::Text, hint.color(QPalette::Disabled, QPalette::WindowText));
    txtEra->setPalette(hint);
    lblEra = MakeDisplayLabel(c, QStringLiteral("lblEra"), 2100);
    lblAge = MakeDisplayLabel(c, QStringLiteral("lblAge"), 450, Qt::AlignRight);
    // Room for the age alone, so that the unit 歳 behind it does not move between one-digit and
    // three-digit ages.
    lblAge->setFixedWidth(TwipsToPx(450));
    cboSex = MakeList(c, QStringLiteral("cboSex"), 800);
    cboFamilyType = MakeList(c, QStringLiteral("cboFamilyType"), 800);
    lblPriceKbn = MakeDisplayLabel(c, QStringLiteral("lblPriceKbn"), 700, Qt::AlignCenter);
    // The two buttons exclude each other because they share the parent c, where no other radio
    // button lives. Index 0 is 記入 and 1 is 氏名に同じ; neither is checked at this point.
    optIns[0] = MakeIndexed(new QRadioButton(QStringLiteral("記入"), c), QStringLiteral("optIns"), 0);
    optIns[1] = MakeIndexed(new QRadioButton(QStringLiteral("氏名に同じ"), c), QStringLiteral("optIns"), 1);
    txtInsured = MakeImText(c, QStringLiteral("txtInsured"), 50, ImeMode::Hiragana, 2400);
    txtZip = MakeImText(c, QStringLiteral("txtZip"), 8, ImeMode::Off, 1000);
    // Digits with the hyphen let in besides them. The limit of 8 fits a Japanese postal code
    // written with its hyphen, such as 123-4567: three digits, the hyphen and four digits.
    txtZip->SetFormat(QStringLiteral("9"));
    txtZip->SetAllowedChars(QStringLiteral("-"));
    cmdSetZip = SmallButton(c, QStringLiteral("cmdSetZip"), QStringLiteral("〒"));
    cboPref = MakeTyped(c, QStringLiteral("cboPref"), 1300);
    cboCity = MakeTyped(c, QStringLiteral("cboCity"), 1900);
    txtAddr1 = MakeImText(c, QStringLiteral("txtAddr1"), 100, ImeMode::Hiragana);
    txtAddr2 = MakeImText(c, QStringLiteral("txtAddr2"), 100, ImeMode::Hiragana);
    txtTelNo = MakeImText(c, QStringLiteral("txtTelNo"), 30, ImeMode::Off, 1700);
    txtFax = MakeImText(c, QStringLiteral("txtFax"), 30, ImeMode::Off, 1700);
    lblEmail = MakeDisplayLabel(c, QStringLiteral("lblEmail"), 2800);
    txtCsMemo = MakeImText(c, QStringLiteral("txtCsMemo"), 255, ImeMode::Hiragana);
    txtChartCd = MakeImText(c, QStringLiteral("txtChartCd"), 30, ImeMode::Off, 1700);
    cmdChartSelect = SmallButton(c, QStringLiteral("cmdChartSelect"), QStringLiteral("▼"));
    txtGrantNo = MakeImText(c, QStringLiteral("txtGrantNo"), 30, ImeMode::Off, 1900);
    txtDiseaseNm = MakeImText(c, QStringLiteral("txtDiseaseNm"), 60, ImeMode::Hiragana);
    // The text chosen here is also the side that cmdAutoName_Click puts into the estimate name
    // when system setting 17 is "1", so changing the wording of this list changes the names built
    // from it.
    cboLR = MakeList(c, QStringLiteral("cboLR"), 800);
    idtHospDate = MakeDate(c, QStringLiteral("idtHospDate"));
    txtOrderCd = MakeImText(c, QStringLiteral("txtOrderCd"), 20, ImeMode::Off, 1100);
    txtOrderNm = MakeImText(c, QStringLiteral("txtOrderNm"), 80, ImeMode::Hiragana);
    cmdOrderSelect = SmallButton(c, QStringLiteral("cmdOrderSelect"), QStringLiteral("▼"));
    cboDoctor = MakeTyped(c, QStringLiteral("cboDoctor"), 2400);
    lblChartNo = KeyLabel(c, QStringLiteral("lblChartNo"));
    lblChartMemo = MakeDisplayLabel(c, QStringLiteral("lblChartMemo"), 2000);

    auto *cg = FormGrid();
    // The lambda below holds this counter by reference, and the rule and the final stretch use it
    // too. Lines can thus be inserted or moved without renumbering the ones after them.
    int r = 0;
    auto line = [&](const QString &caption, QLayout *fields) {
        // An empty caption leaves column 0 blank but still uses up a row. The two address fields
        // rely on this to stand right under the 住所 line, in the same column.
        if (!caption.isEmpty())
            cg->addWidget(Caption(c, caption), r, 0);
        cg->addLayout(fields, r, 1);
        ++r;
    };
    line(QStringLiteral("氏名："), Row({txtName1, txtName2, cmdCustSelect}));
    line(QStringLiteral("ﾌﾘｶﾞﾅ："), Row({txtKana1, txtKana2}));
    line(QStringLiteral("生年月日："), Row({idtBirth, txtEra, lblEra, lblAge, Text(c, QStringLiteral("歳"))}));
    line(QStringLiteral("性別："), Row({cboSex, Caption(c, QStringLiteral("本人区分：")), cboFamilyType,
                                        Caption(c, QStringLiteral("価格区分：")), lblPriceKbn}));
    line(QStringLiteral("被保険者名："), Row({optIns[0], optIns[1], txtInsured}));
    line(QStringLiteral("郵便番号："), Row({txtZip, cmdSetZip}));
    line(QStringLiteral("住所："), Row({cboPref, cboCity}));
    line(QString(), Row({txtAddr1}, false));
    line(QString(), Row({txtAddr2}, false));
    line(QStringLiteral("TEL："), Row({txtTelNo, Caption(c, QStringLiteral("FAX：")), txtFax}));
    line(QStringLiteral("E-MAIL："), Row({lblEmail}));
    line(QStringLiteral("(備考)："), Row({txtCsMemo}, false));
    auto *rule = new QFrame(c);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The rule covers both columns and advances the counter itself, as it does not go through the
    // lambda. Twelve lines come before it, so it lands in row 12 and カルテ番号 in row 13.
    cg->addWidget(rule, r++, 0, 1, 2);
    line(QStringLiteral("カルテ番号："),
         Row({txtChartCd, cmdChartSelect, Caption(c, QStringLiteral("交付券番号：")), txtGrantNo}));
    // The disease name takes the spare width, and the side list keeps its place at the right end
    // of the line.
    auto *disease = new QHBoxLayout;
    disease->setSpacing(TwipsToPx(kGap));
    disease->addWidget(txtDiseaseNm, 1);
    disease->addWidget(Caption(c, QStringLiteral("(左/右)：")));
    disease->addWidget(cboLR);
    line(QStringLiteral("病名原因："), disease);
    line(QStringLiteral("入通院日："), Row({idtHospDate, Caption(c, QStringLiteral("カルテ備考：")), lblChartMemo}));
    auto *order = new QHBoxLayout;
    order->setSpacing(TwipsToPx(kGap));
    order->addWidget(txtOrderCd);
    order->addWidget(txtOrderNm, 1);
    order->addWidget(cmdOrderSelect);
    line(QStringLiteral("受注先："), order);
    line(QStringLiteral("主治医："), Row({cboDoctor}));
    cg->setColumnStretch(1, 1);
    // After the last line the counter is 18, a row with nothing in it. Giving that row the stretch
    // keeps the filled rows together at the top when the group is higher than its fields.
    cg->setRowStretch(r, 1);
    Contain(c, cg);

    // Billing parties.
    flxIns = MakeEditGrid(frame, QStringLiteral("flxIns"), InsRows,
                          {QString(), QStringLiteral("法別No"), QStringLiteral("保険名"), QStringLiteral("請求先No"),
                           QStringLiteral("請求先ｺｰﾄﾞ"), QStringLiteral("請求先")},
                          {270, 660, 1140, 1185, 1290, 2040});
    // Both number columns are hidden before FitColumns measures the grid. They remain columns of
    // the grid, so the Bc constants still address the others correctly.
    flxIns->SetColHidden(BcInsNo, true);
    flxIns->SetColHidden(BcClaimNo, true);
    for (int col : {BcInsNm, BcClaimCd, BcClaimNm})
        flxIns->SetColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    // FitRows turns the scroll bars off, so the rows of this grid have to fit on the tab as a
    // whole. InsRows sets the height directly, and a larger value pushes the groups below further
    // down.
    FitRows(flxIns, InsRows);
    FitColumns(flxIns);
    // 請求先 takes the width the column beside the customer leaves, so party names show whole.
    flxIns->setMaximumWidth(QWIDGETSIZE_MAX);
    // FitColumns has set minimum and maximum width alike. With the maximum lifted, the fitted
    // width stays as the minimum, and the last column grows into whatever the grid gains beyond
    // it.
    flxIns->horizontalHeader()->setStretchLastSection(true);

    // Product.
    fraProduct = MakeGroup(frame, QStringLiteral("fraProduct"), QStringLiteral("製品情報"));
    QGroupBox *p = fraProduct;
    cboProducer = MakeTyped(p, QStringLiteral("cboProducer"), 2400);
    txtProductCd = MakeImText(p, QStringLiteral("txtProductCd"), 12, ImeMode::Off, 1300);
    cmdProductSelect = SmallButton(p, QStringLiteral("cmdProductSelect"), QStringLiteral("▼"));
    lblProductNm = MakeDisplayLabel(p, QStringLiteral("lblProductNm"), 2400);
    lblProductNm->setWordWrap(false);
    lblLifeYear = Caption(p, QStringLiteral("耐用年数："));
    // The caption, the unit and the caption of the end date are members like the fields
    // themselves, so the whole 耐用年数 line can be reached from outside this builder, for instance to
    // show or hide it as one.
    numLifeYear = MakeNumber(p, QStringLiteral("numLifeYear"), QStringLiteral("#0"), 99, 500);
    lblLifeYearUnit = Text(p, QStringLiteral("年"));
    lblLifeEnd = Caption(p, QStringLiteral("→ 耐用完了日："));
    idtLifeEnd = MakeDate(p, QStringLiteral("idtLifeEnd"));
    lblCategory = MakeDisplayLabel(p, QStringLiteral("lblCategory"), 700, Qt::AlignCenter);
    lblFrame = MakeDisplayLabel(p, QStringLiteral("lblFrame"), 700, Qt::AlignCenter);
    lblPartialPayment = Caption(p, QStringLiteral("内金額："));
    numPartialPayment =
        MakeNumber(p, QStringLiteral("numPartialPayment"), QStringLiteral("#,##0"), 999999999, kAmountWidth);
    // This tab shows the grand total alone, so it fills slot 0 of lblEstTotal directly and does
    // not use BuildTotals. The label must then be updated together with the totals of the other
    // tabs.
    lblEstTotal[0] = MakeIndexed(Amount(p, QString()), QStringLiteral("lblEstTotal"), 0);
    auto *pg = FormGrid();
    pg->addWidget(Caption(p, QStringLiteral("製作担当者：")), 0, 0);
    pg->addLayout(Row({cboProducer}), 0, 1);
    pg->addWidget(Caption(p, QStringLiteral("製品コード：")), 1, 0);
    auto *product = new QHBoxLayout;
    product->setSpacing(TwipsToPx(kGap));
    product->addWidget(txtProductCd);
    product->addWidget(cmdProductSelect);
    product->addWidget(lblProductNm, 1);
    pg->addLayout(product, 1, 1);
    pg->addWidget(lblLifeYear, 2, 0);
    pg->addLayout(Row({numLifeYear, lblLifeYearUnit, lblLifeEnd, idtLifeEnd}), 2, 1);
    pg->addWidget(Caption(p, QStringLiteral("部類識別：")), 3, 0);
    pg->addLayout(Row({lblCategory, Caption(p, QStringLiteral("骨格殻別：")), lblFrame}), 3, 1);
    pg->addWidget(lblPartialPayment, 4, 0);
    pg->addLayout(Row({numPartialPayment, Caption(p, QStringLiteral("合計金額：")), lblEstTotal[0]}), 4, 1);
    pg->setColumnStretch(1, 1);
    Contain(p, pg);

    // Simple printing.
    fraPrint = MakeGroup(frame, QStringLiteral("fraPrint"), QStringLiteral("簡易帳票印刷"));
    QGroupBox *s = fraPrint;
    // 採型日 and 納品日 also have fields on the schedule tab. These are separate widgets, and this
    // builder ties neither pair together, so code that sets one of a pair has to consider the
    // other.
    idtPickPtnDate2 = MakeDate(s, QStringLiteral("idtPickPtnDate2"));
    idtDelvFinDate2 = MakeDate(s, QStringLiteral("idtDelvFinDate2"));
    idtPayPrtDate2 = MakeDate(s, QStringLiteral("idtPayPrtDate2"));
    cboCharge1 = MakeTyped(s, QStringLiteral("cboCharge1"), 2400);
    // Index 2 marks the buttons of this tab; BuildPrintTab puts its preview and print buttons at 0
    // and 1. The index is what tells the three buttons of an array apart.
    cmdEtcPrt[2] = MakeIndexed(MakeButton(s, QString(), QStringLiteral("領収書印刷")), QStringLiteral("cmdEtcPrt"), 2);
    cmdOpnPrt[2] = MakeIndexed(MakeButton(s, QString(), QStringLiteral("意見書印刷")), QStringLiteral("cmdOpnPrt"), 2);
    auto *sg = FormGrid();
    sg->addWidget(Caption(s, QStringLiteral("採型日：")), 0, 0);
    sg->addLayout(Row({idtPickPtnDate2, Caption(s, QStringLiteral("納品日：")), idtDelvFinDate2}), 0, 1);
    sg->addWidget(Caption(s, QStringLiteral("領収書発行日：")), 1, 0);
    sg->addLayout(Row({idtPayPrtDate2}), 1, 1);
    sg->addWidget(Caption(s, QStringLiteral("担当義肢装具士：")), 2, 0);
    sg->addLayout(Row({cboCharge1}), 2, 1);
    sg->addLayout(Row({cmdEtcPrt[2], cmdOpnPrt[2]}), 3, 1);
    sg->setColumnStretch(1, 1);
    Contain(s, sg);

    auto *right = new QVBoxLayout;
    right->setSpacing(TwipsToPx(90));
    right->addWidget(Text(frame, QStringLiteral("保険（法別）：")));
    right->addWidget(flxIns);
    right->addWidget(fraProduct);
    right->addWidget(fraPrint);
    // The spare height goes under the last group, so the grid and the groups keep their natural
    // heights instead of being pulled apart.
    right->addStretch();
    auto *all = new QHBoxLayout(frame);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(TwipsToPx(120));
    // The customer group takes the spare width, while the right column keeps the width its
    // contents ask for.
    all->addWidget(fraCust, 1);
    all->addLayout(right);
}

// Builds the line of totals for the item tab, both line tabs and the schedule tab. The basic tab
// has only its grand total and the print tab has none, so a loop over these arrays must allow for
// slots that are not filled here.
QWidget *frmCsEstimate::BuildTotals(QWidget *parent, int index)
{
    auto *box = new QWidget(parent);
    lblSubtotal1[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblSubtotal1"), index);
    lblSubtotal2[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblSubtotal2"), index);
    lblTax[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblTax"), index);
    lblEstTotal[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblEstTotal"), index);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(TwipsToPx(kGap));
    h->addStretch();
    // The table copies the label pointers, so the four labels have to be created before it. Its
    // order is the order on the screen, from the two subtotals through the tax to the grand total.
    const std::pair<const char16_t *, QLabel *> totals[] = {{u"基本製作要素小計：", lblSubtotal1[index]},
                                                            {u"完成要素小計：", lblSubtotal2[index]},
                                                            {u"消費税相当額：", lblTax[index]},
                                                            {u"総合計：", lblEstTotal[index]}};
    for (const auto &[caption, label] : totals) {
        h->addSpacing(TwipsToPx(120));
        h->addWidget(Caption(box, QString::fromUtf16(caption)));
        h->addWidget(label);
    }
    return box;
}

// Builds one set of row buttons for the item tab and each of the two line tabs. The index is the
// tab's number, so a handler can tell from it which grid the button works on; the slots of the
// other tabs stay unfilled.
QWidget *frmCsEstimate::BuildRowButtons(QWidget *parent, int index)
{
    auto *box = new QWidget(parent);
    cmdUp[index] = MakeIndexed(new QPushButton(QStringLiteral("▲"), box), QStringLiteral("cmdUp"), index);
    cmdDown[index] = MakeIndexed(new QPushButton(QStringLiteral("▼"), box), QStringLiteral("cmdDown"), index);
    cmdAdd[index] = MakeIndexed(new QPushButton(QStringLiteral("行挿入"), box), QStringLiteral("cmdAdd"), index);
    cmdCopy[index] = MakeIndexed(new QPushButton(QStringLiteral("行複写"), box), QStringLiteral("cmdCopy"), index);
    cmdLineDel[index] =
        MakeIndexed(new QPushButton(QStringLiteral("行削除"), box), QStringLiteral("cmdLineDel"), index);
    cmdAllDel[index] =
        MakeIndexed(new QPushButton(QStringLiteral("全行削除"), box), QStringLiteral("cmdAllDel"), index);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(TwipsToPx(60));
    for (QPushButton *b :
         {cmdUp[index], cmdDown[index], cmdAdd[index], cmdCopy[index], cmdLineDel[index], cmdAllDel[index]}) {
        b->setAutoDefault(false);
        // The caption length picks the width: the single arrows ▲ and ▼ get 600 twips, longer ones
        // such as 行挿入, with three characters, get 1000.
        b->setFixedWidth(TwipsToPx(b->text().size() > 1 ? 1000 : 600));
        h->addWidget(b);
    }
    return box;
}

// The headings have to keep the order of the Ic constants, by which the edit handlers address the
// columns, for example IcSel and IcItem. Headings and widths are parallel lists of eight, so a new
// column needs an entry in both.
void frmCsEstimate::BuildItemTab(QFrame *frame)
{
    flxItem = MakeEditGrid(frame, QStringLiteral("flxItem"), ItemRows,
                           {QString(), QStringLiteral("一括選択"), QStringLiteral("種目"), QStringLiteral("採型区分"),
                            QStringLiteral("名称"), QStringLiteral("型式"), QStringLiteral("採型/採寸"),
                            QStringLiteral("交付/修理")},
                           {300, 900, 1800, 1200, 2400, 2400, 1215, 990});
    FitRows(flxItem, ItemRows);
    // No room for a scroll bar is added, because FitRows has switched the bars off and shows all
    // the item rows.
    FitColumns(flxItem);
    imgItem = new QLabel(frame);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setFrameShape(QFrame::Box);
    imgItem->setAlignment(Qt::AlignCenter);
    // A QLabel asks for the size of the picture it holds. The fixed size keeps the text beside it
    // and the totals below from jumping when ShowItemImage moves to an item with another picture
    // or with none.
    imgItem->setFixedSize(TwipsToPx(3900), TwipsToPx(2900));
    fraText = MakeGroup(frame, QStringLiteral("fraText"), QString());
    imtHosoku = new ImTextArea(fraText);
    imtHosoku->setObjectName(QStringLiteral("imtHosoku"));
    imtHosoku->setReadOnly(true);
    imtHosoku->setProperty("Tag", QStringLiteral("Attached")); // shows a file; no tracker
    auto *tl = new QVBoxLayout(fraText);
    tl->setContentsMargins(TwipsToPx(60), TwipsToPx(60), TwipsToPx(60), TwipsToPx(60));
    tl->addWidget(imtHosoku);
    cmdInsEstMst = MakeButton(frame, QStringLiteral("cmdInsEstMst"), QStringLiteral("マスタ見積へ登録(&A)"));
    cmdInsEstMst->setMinimumWidth(TwipsToPx(2300));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BuildRowButtons(frame, TabItem));
    buttons->addStretch();
    buttons->addWidget(cmdInsEstMst);
    auto *info = new QHBoxLayout;
    info->setSpacing(TwipsToPx(120));
    info->addWidget(imgItem, 0, Qt::AlignTop);
    // The text group gets the width left beside the picture, so long notes gain from a wide
    // window.
    info->addWidget(fraText, 1);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(90));
    v->addWidget(flxItem);
    v->addLayout(buttons);
    // The item grid has a fixed height, so the picture and text area is the part that takes up
    // extra height.
    v->addLayout(info, 1);
    v->addWidget(BuildTotals(frame, TabItem));
}

// Builds either line tab. The index does two jobs: it picks the grid to create and is the slot in
// the control arrays, so that the same handler code can serve both tabs.
void frmCsEstimate::BuildLineTab(QFrame *frame, int index)
{
    // Any index other than TabMkElm is built as the flxCpElm grid, so the function must be called
    // with one of the two line tabs only.
    const bool mk = index == TabMkElm;
    FlexGrid *g;
    if (mk) {
        // The grid goes into its member and into g at once. The steps after the branch work on g
        // and so apply to whichever grid was made.
        g = flxMkElm =
            MakeEditGrid(frame, QStringLiteral("flxMkElm"), LineRows,
                         {QString(), QStringLiteral("一括選択"), QStringLiteral("製作要素"), QStringLiteral("原材料等"),
                          QStringLiteral("数量"), QStringLiteral("ﾏｽﾀ価格"), QStringLiteral("価格")},
                         {450, 900, 3600, 5200, 700, 1300, 1400});
        // The master price is hidden but still gets its format and alignment, so it reads like the
        // other figures should the column be shown. Hiding comes before the width is fitted below.
        g->SetColHidden(McMstPrice, true);
        for (int col : {McSuryo, McMstPrice, McPrice}) {
            g->SetColFormat(col, QStringLiteral("#,##0"));
            g->SetColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        }
    } else {
        g = flxCpElm = MakeEditGrid(frame, QStringLiteral("flxCpElm"), LineRows,
                                    {QString(), QStringLiteral("一括選択"), QStringLiteral("部品名称"),
                                     QStringLiteral("部品型式"), QStringLiteral("部品ｺｰﾄﾞ"), QStringLiteral("ﾒｰｶｰ名"),
                                     QStringLiteral("数量"), QStringLiteral("マスタ価格"), QStringLiteral("価格")},
                                    {450, 900, 2800, 2700, 1500, 2100, 700, 1300, 1400});
        g->SetColHidden(CcMstPrice, true);
        for (int col : {CcSuryo, CcMstPrice, CcPrice}) {
            g->SetColFormat(col, QStringLiteral("#,##0"));
            g->SetColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // These grids do not go through FitRows and may scroll, so the width of the vertical bar is
    // added; otherwise the bar would take its room from the last column. The size hint is used
    // because the bar has not been laid out yet.
    FitColumns(g, g->verticalScrollBar()->sizeHint().width());

    cboSelectItem[index] = MakeIndexed(MakeList(frame, QString(), 800), QStringLiteral("cboSelectItem"), index);
    // The item switch chooses what the grid shows; it is no part of the estimate.
    cboSelectItem[index]->setProperty("Tag", QStringLiteral("Attached"));
    lblItemIdx[index] =
        MakeIndexed(MakeDisplayLabel(frame, QString(), 450, Qt::AlignCenter), QStringLiteral("lblItemIdx"), index);
    lblItemIdx[index]->setFixedWidth(TwipsToPx(450));
    lblItemName[index] = MakeIndexed(MakeDisplayLabel(frame, QString(), 6000), QStringLiteral("lblItemName"), index);
    // 種目 and 採型区分 of the item on view, kept for the grid's lists (lblItemName shows them).
    lblItem[index] = MakeIndexed(KeyLabel(frame, QString()), QStringLiteral("lblItem"), index);
    lblPickKbn[index] = MakeIndexed(KeyLabel(frame, QString()), QStringLiteral("lblPickKbn"), index);
    // The sum of the item on view only, in contrast to the totals at the foot of the tab, which
    // cover the whole estimate.
    lblSumPrice[index] = MakeIndexed(Amount(frame, QString()), QStringLiteral("lblSumPrice"), index);

    auto *top = new QHBoxLayout;
    top->setSpacing(TwipsToPx(kGap));
    top->addWidget(Caption(frame, QStringLiteral("種目選択：")));
    top->addWidget(cboSelectItem[index]);
    top->addWidget(lblItemIdx[index]);
    top->addWidget(lblItemName[index], 1);
    auto *under = new QHBoxLayout;
    under->addWidget(BuildRowButtons(frame, index));
    under->addStretch();
    under->addWidget(
        Caption(frame, mk ? QStringLiteral("種目別製作要素合計：") : QStringLiteral("種目別完成要素合計：")));
    under->addWidget(lblSumPrice[index]);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(90));
    v->addLayout(top);
    // Only a horizontal alignment is given: the grid keeps its fitted width at the left, and as
    // the vertical side is left open, it still fills the height that the stretch gives it.
    v->addWidget(g, 1, Qt::AlignLeft);
    v->addLayout(under);
    v->addWidget(BuildTotals(frame, index));
}

// Dates and calculation stand side by side at the top, the memo and the totals below. The group of
// dates is kept in no member and can be found by its object name only.
void frmCsEstimate::BuildScheduleTab(QFrame *frame)
{
    auto *dates = MakeGroup(frame, QStringLiteral("fraSchedule"), QStringLiteral("作業予定"));
    idtRecvDate = MakeDate(dates, QStringLiteral("idtRecvDate"));
    idtEstDate = MakeDate(dates, QStringLiteral("idtEstDate"));
    idtTickRsvDate = MakeDate(dates, QStringLiteral("idtTickRsvDate"));
    idtPickPtnDate = MakeDate(dates, QStringLiteral("idtPickPtnDate"));
    idtTmpSetPlnDate = MakeDate(dates, QStringLiteral("idtTmpSetPlnDate"));
    idtTmpSetFinDate = MakeDate(dates, QStringLiteral("idtTmpSetFinDate"));
    idtCmpltPlnDate = MakeDate(dates, QStringLiteral("idtCmpltPlnDate"));
    idtCmpltFinDate = MakeDate(dates, QStringLiteral("idtCmpltFinDate"));
    idtDelvPlnDate = MakeDate(dates, QStringLiteral("idtDelvPlnDate"));
    idtDelvFinDate = MakeDate(dates, QStringLiteral("idtDelvFinDate"));
    idtAskPlnDate = MakeDate(dates, QStringLiteral("idtAskPlnDate"));
    idtAskFinDate = MakeDate(dates, QStringLiteral("idtAskFinDate"));
    idtPayInPlnDate = MakeDate(dates, QStringLiteral("idtPayInPlnDate"));
    idtPayInFinDate = MakeDate(dates, QStringLiteral("idtPayInFinDate"));
    auto *dg = FormGrid();
    dg->setHorizontalSpacing(TwipsToPx(150));
    const std::pair<const char16_t *, ImDate *> single[] = {{u"受付日：", idtRecvDate},
                                                            {u"見積日：", idtEstDate},
                                                            {u"券受日：", idtTickRsvDate},
                                                            {u"採型日：", idtPickPtnDate}};
    // One counter runs through the whole grid: the four single dates take rows 0 to 3, the
    // headings 予定 and 実績 row 4, and the five pairs rows 5 to 9. Adding a single date moves the
    // rest down by itself.
    int r = 0;
    for (const auto &[caption, date] : single) {
        dg->addWidget(Caption(dates, QString::fromUtf16(caption)), r, 0);
        dg->addWidget(date, r, 1);
        ++r;
    }
    auto *head = new QLabel(QStringLiteral("予定"), dates);
    head->setAlignment(Qt::AlignCenter);
    dg->addWidget(head, r, 1);
    // The variable is reused for the second heading; the first label is not lost, since its parent
    // dates owns it.
    head = new QLabel(QStringLiteral("実績"), dates);
    head->setAlignment(Qt::AlignCenter);
    dg->addWidget(head, r, 2);
    ++r;
    // Each entry names the planned date first and the actual one second, matching columns 1 and 2
    // under their headings. Swapping two pointers would put a date under the wrong heading with no
    // other sign of it.
    const std::tuple<const char16_t *, ImDate *, ImDate *> pairs[] = {{u"仮合：", idtTmpSetPlnDate, idtTmpSetFinDate},
                                                                      {u"完成：", idtCmpltPlnDate, idtCmpltFinDate},
                                                                      {u"納品：", idtDelvPlnDate, idtDelvFinDate},
                                                                      {u"請求：", idtAskPlnDate, idtAskFinDate},
                                                                      {u"入金：", idtPayInPlnDate, idtPayInFinDate}};
    for (const auto &[caption, plan, done] : pairs) {
        dg->addWidget(Caption(dates, QString::fromUtf16(caption)), r, 0);
        dg->addWidget(plan, r, 1);
        dg->addWidget(done, r, 2);
        ++r;
    }
    Contain(dates, dg, 240, 120, 120);

    fraCalc = MakeGroup(frame, QStringLiteral("fraCalc"), QStringLiteral("見積金額計算式："));
    QGroupBox *k = fraCalc;
    cboDiscount1 = MakeTyped(k, QStringLiteral("cboDiscount1"), 800);
    cboDiscount2 = MakeTyped(k, QStringLiteral("cboDiscount2"), 800);
    cboDiscount3 = MakeTyped(k, QStringLiteral("cboDiscount3"), 800);
    cboTax = MakeTyped(k, QStringLiteral("cboTax"), 800);
    auto *kg = FormGrid();
    kg->setVerticalSpacing(TwipsToPx(150));
    // The texts and combos together spell out the formula for the user, with two percentages for
    // the first part and one for the parts. Nothing is worked out here, so a change in the
    // calculation must be repeated in this wording.
    kg->addLayout(Row({Text(k, QStringLiteral("（基本価格＋製作要素）×")), cboDiscount1, Text(k, QStringLiteral("％×")),
                       cboDiscount2, Text(k, QStringLiteral("％"))}),
                  0, 0);
    kg->addLayout(Row({Text(k, QStringLiteral("完成用部品×")), cboDiscount3, Text(k, QStringLiteral("％"))}), 1, 0);
    kg->addLayout(Row({Text(k, QStringLiteral("消費税相当額")), cboTax, Text(k, QStringLiteral("％"))}), 2, 0);
    Contain(k, kg, 240, 120, 120);

    txtEstMemo = MakeImText(frame, QStringLiteral("txtEstMemo"), 255, ImeMode::Hiragana);
    auto *memo = new QHBoxLayout;
    memo->setSpacing(TwipsToPx(kGap));
    memo->addWidget(Caption(frame, QStringLiteral("備考：")));
    memo->addWidget(txtEstMemo, 1);

    auto *upper = new QHBoxLayout;
    upper->setSpacing(TwipsToPx(240));
    upper->addWidget(dates, 0, Qt::AlignTop);
    upper->addWidget(fraCalc, 0, Qt::AlignTop);
    upper->addStretch();
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(120));
    v->addLayout(upper);
    v->addLayout(memo);
    v->addStretch();
    v->addWidget(BuildTotals(frame, TabSchedule));
}

// The left side chooses what is printed and starts it; the right side holds the issue dates and
// the opinion. The claim amounts run across the full width below.
void frmCsEstimate::BuildPrintTab(QFrame *frame)
{
    flxPrint =
        MakeEditGrid(frame, QStringLiteral("flxPrint"), PrintRows,
                     {QString(), QStringLiteral("見"), QStringLiteral("内"), QStringLiteral("明"), QStringLiteral("請"),
                      QStringLiteral("領"), QStringLiteral("保険名"), QStringLiteral("請求先")},
                     {270, 495, 495, 495, 495, 495, 1395, 2040});
    // The loop needs the constants from PcEst to PcPay to follow each other without a gap, in the
    // order of the headings 見, 内, 明, 請 and 領. A column put in between would become a check box as
    // well.
    for (int col = PcEst; col <= PcPay; ++col)
        flxPrint->SetColCheckBox(col, true);
    FitRows(flxPrint, PrintRows);
    FitColumns(flxPrint);

    cmdEtcPrt[0] =
        MakeIndexed(MakeButton(frame, QString(), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&I)")), QStringLiteral("cmdEtcPrt"), 0);
    cmdEtcPrt[1] =
        MakeIndexed(MakeButton(frame, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdEtcPrt"), 1);
    fraRcvMark = MakeGroup(frame, QStringLiteral("fraRcvMark"), QStringLiteral("受領印"));
    optRcvMark[0] =
        MakeIndexed(new QRadioButton(QStringLiteral(" あ り"), fraRcvMark), QStringLiteral("optRcvMark"), 0);
    optRcvMark[1] =
        MakeIndexed(new QRadioButton(QStringLiteral(" な し"), fraRcvMark), QStringLiteral("optRcvMark"), 1);
    // あり is the starting choice. The two buttons have the group to themselves, so checking one
    // clears the other.
    optRcvMark[0]->setChecked(true);
    auto *rl = new QHBoxLayout(fraRcvMark);
    rl->setContentsMargins(TwipsToPx(120), TwipsToPx(30), TwipsToPx(120), TwipsToPx(60));
    rl->addWidget(optRcvMark[0]);
    rl->addWidget(optRcvMark[1]);

    // Claim amounts and dates, one row per billing row.
    auto *claims = MakeGroup(frame, QStringLiteral("fraClaim"), QStringLiteral("請求・入金情報："));
    auto *cg = FormGrid();
    // The headings start at column 1, as column 0 holds the row captions. The two empty ones stand
    // over the small buttons in columns 2 and 5 and keep the later headings above their fields.
    const QString heads[] = {QStringLiteral("請求金額"), QString(), QStringLiteral("請求書発行日"),
                             QStringLiteral("領収金額"), QString(), QStringLiteral("領収書発行日"),
                             QStringLiteral("入金日")};
    for (int col = 0; col < 7; ++col) {
        auto *hl = new QLabel(heads[col], claims);
        hl->setAlignment(Qt::AlignCenter);
        cg->addWidget(hl, 0, col + 1);
    }
    const QString rowCaptions[4] = {QStringLiteral("請求先1："), QStringLiteral("2："), QStringLiteral("3："),
                                    QStringLiteral("4：")};
    // Index i belongs to grid row i + 1, because row 0 has the headings. With four rows the claims
    // end in row 4, and the sums below use the fixed rows 5 and 6, which would have to move if a
    // claim row were added.
    for (int i = 0; i < 4; ++i) {
        lblClaim[i] = MakeIndexed(Caption(claims, rowCaptions[i]), QStringLiteral("lblClaim"), i);
        numAskPrice[i] = MakeIndexed(MakeNumber(claims, QString(), QStringLiteral("#,##0"), 999999999, kAmountWidth),
                                     QStringLiteral("numAskPrice"), i);
        cmdCalcPrice[i] =
            MakeIndexed(SmallButton(claims, QString(), QStringLiteral("▼")), QStringLiteral("cmdCalcPrice"), i);
        idtAskPrtDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtAskPrtDate"), i);
        numPayPrice[i] = MakeIndexed(MakeNumber(claims, QString(), QStringLiteral("#,##0"), 999999999, kAmountWidth),
                                     QStringLiteral("numPayPrice"), i);
        cmdMovePrice[i] =
            MakeIndexed(SmallButton(claims, QString(), QStringLiteral("＊")), QStringLiteral("cmdMovePrice"), i);
        idtPayPrtDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtPayPrtDate"), i);
        idtPayDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtPayDate"), i);
        // The order of this list is the order of the columns, from the caption in 0 to the payment
        // date in 7. It has to agree with the headings above.
        QWidget *const cells[] = {lblClaim[i],    numAskPrice[i],  cmdCalcPrice[i],  idtAskPrtDate[i],
                                  numPayPrice[i], cmdMovePrice[i], idtPayPrtDate[i], idtPayDate[i]};
        for (int col = 0; col < 8; ++col)
            cg->addWidget(cells[col], i + 1, col);
    }
    lblAskPrice = Amount(claims, QStringLiteral("lblAskPrice"));
    lblAskDiff = Amount(claims, QStringLiteral("lblAskDiff"));
    lblPayPrice = Amount(claims, QStringLiteral("lblPayPrice"));
    lblPayDiff = Amount(claims, QStringLiteral("lblPayDiff"));
    // The sums stand under the amounts they belong to, claims in column 1 and receipts in column
    // 4. Their captions take the columns to the left, 0 and 3, the latter being the issue date
    // column in the claim rows.
    cg->addWidget(Caption(claims, QStringLiteral("合計：")), 5, 0);
    cg->addWidget(lblAskPrice, 5, 1);
    cg->addWidget(Caption(claims, QStringLiteral("合計：")), 5, 3);
    cg->addWidget(lblPayPrice, 5, 4);
    cg->addWidget(Caption(claims, QStringLiteral("見積 - 請求：")), 6, 0);
    cg->addWidget(lblAskDiff, 6, 1);
    cg->addWidget(Caption(claims, QStringLiteral("見積 - 領収：")), 6, 3);
    cg->addWidget(lblPayDiff, 6, 4);
    // Column 8 lies beyond the last field and is empty. It takes the spare width, so the claim
    // fields stay together at the left of the group.
    cg->setColumnStretch(8, 1);
    // Claim rows hidden for want of a billing party leave their room below the sums.
    cg->setRowStretch(7, 1);
    Contain(claims, cg);

    // Issue dates and the opinion.
    idtEstPrtDate = MakeDate(frame, QStringLiteral("idtEstPrtDate"));
    idtItmPrtDate = MakeDate(frame, QStringLiteral("idtItmPrtDate"));
    idtDtlPrtDate = MakeDate(frame, QStringLiteral("idtDtlPrtDate"));
    auto *opinion = MakeGroup(frame, QStringLiteral("fraOpinion"), QString());
    cmdOpnPrt[0] =
        MakeIndexed(MakeButton(opinion, QString(), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&J)")), QStringLiteral("cmdOpnPrt"), 0);
    cmdOpnPrt[1] =
        MakeIndexed(MakeButton(opinion, QString(), QStringLiteral("印刷(&Q)")), QStringLiteral("cmdOpnPrt"), 1);
    // Both are display labels, so no date can be typed here. The texts beside them name the date
    // each stands for: 採型日 for the first, and 納品実績日, or 納品予定日 if that is not entered, for the
    // second.
    lblOpnDate1 = MakeDisplayLabel(opinion, QStringLiteral("lblOpnDate1"), 1700, Qt::AlignCenter);
    lblOpnDate2 = MakeDisplayLabel(opinion, QStringLiteral("lblOpnDate2"), 1700, Qt::AlignCenter);
    // Only the two pairs of this tab are included; the buttons at index 2 on the basic tab give up
    // their room when hidden.
    for (QPushButton *b : {cmdEtcPrt[0], cmdEtcPrt[1], cmdOpnPrt[0], cmdOpnPrt[1]})
        KeepPlaceWhenHidden(b);

    auto *left = new QVBoxLayout;
    left->setSpacing(TwipsToPx(90));
    left->addWidget(Text(frame, QStringLiteral("印刷指定：")));
    left->addWidget(flxPrint);
    auto *estPrint = new QHBoxLayout;
    estPrint->setSpacing(TwipsToPx(kGap));
    estPrint->addWidget(Text(frame, QStringLiteral("見積印刷指定：")));
    estPrint->addWidget(cmdEtcPrt[0]);
    estPrint->addWidget(cmdEtcPrt[1]);
    estPrint->addSpacing(TwipsToPx(240));
    estPrint->addWidget(fraRcvMark);
    estPrint->addStretch();
    left->addLayout(estPrint);

    auto *issue = FormGrid();
    const std::pair<const char16_t *, ImDate *> issued[] = {
        {u"見積書発行日：", idtEstPrtDate}, {u"内訳書発行日：", idtItmPrtDate}, {u"明細書発行日：", idtDtlPrtDate}};
    int r = 0;
    for (const auto &[caption, date] : issued) {
        issue->addWidget(Caption(frame, QString::fromUtf16(caption)), r, 0);
        // The date fields have a fixed width, and Qt centres such a widget in a wider cell. The
        // left alignment keeps them next to their captions.
        issue->addWidget(date, r, 1, Qt::AlignLeft);
        ++r;
    }
    auto *og = FormGrid();
    og->addWidget(Caption(opinion, QStringLiteral("意見書印刷：")), 0, 0);
    og->addLayout(Row({cmdOpnPrt[0], cmdOpnPrt[1]}), 0, 1);
    og->addWidget(Caption(opinion, QStringLiteral("証明書日付：")), 1, 0);
    og->addLayout(Row({lblOpnDate1, Text(opinion, QStringLiteral("【採型日】"))}), 1, 1);
    og->addWidget(Caption(opinion, QStringLiteral("装具装着証明書日付：")), 2, 0);
    og->addLayout(Row({lblOpnDate2, Text(opinion, QStringLiteral("【納品実績日】"))}), 2, 1);
    // The note has a line of its own in the field column, so it stands directly under the delivery
    // date it explains.
    og->addWidget(Text(opinion, QStringLiteral("※未入力の場合は納品予定日")), 3, 1);
    og->setColumnStretch(1, 1);
    Contain(opinion, og, 120, 90, 90);
    auto *right = new QVBoxLayout;
    right->setSpacing(TwipsToPx(120));
    right->addLayout(issue);
    right->addWidget(opinion);
    right->addStretch();

    auto *upper = new QHBoxLayout;
    upper->setSpacing(TwipsToPx(360));
    upper->addLayout(left);
    // The right column takes the spare width, while the print grid and its buttons keep their
    // size.
    upper->addLayout(right, 1);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(120));
    v->addLayout(upper);
    v->addWidget(claims);
    v->addStretch();
}
