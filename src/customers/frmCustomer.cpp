/*
 * Runs the customer editor: it shows a stored customer with its insurance rows and charts, or an
 * empty form for a new one, and keeps the user's changes in the controls. The constructor only
 * builds and connects the widgets; Loaded() checks the key against m_editMode and lets
 * RefreshScreen fill everything through the shared managers. m_custId and m_custSubId select the
 * rows of each read. Changes to boxes are noticed by m_trackers and changes to the grids by
 * m_rowsChanged, and IsEdited() joins the two. The chart buttons copy a grid row into records,
 * hand these to the chart editor and write them back to the grid when it reports an update.
 */
#include "customers/frmCustomer.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basSaveQuestions.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "customers/basAddressLookup.h"
#include "customers/basCustomerKeys.h"
#include "customers/clsChart.h"
#include "customers/clsChartManager.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "customers/frmCustomerChart.h"
#include "customers/frmCustomerKit.h"
#include "customers/clsCsIns.h"
#include "customers/clsCsInsManager.h"
#include "masters/clsDoctor.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrder.h"
#include "masters/clsOrderManager.h"
#include "masters/clsPrefecture.h"
#include "masters/clsPrefectureManager.h"
#include "pickers/basTableFillers.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/clsCtlTracker.h"
#include "ui/clsIME.h"
#include "ui/basEntryRefusal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

frmCustomer::frmCustomer(QWidget *parent) : QueryUnloadDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCustomer"), frmCustomer_detail::kSubject);
    // Creates the widgets that the caption calls below take, so it has to come before them.
    BuildControls();
    // A date the box refuses, and a text longer than a box takes, is named in its message: the boxes
    // on a line of their own, and the parts of the address, by what they hold.
    SetEntryCaption(idtBirth, QStringLiteral("生年月日"));
    NameAddressBoxes(cboPref, cboCity, txtAddr1, txtAddr2);
    SetEntryCaption(txtInsured, QStringLiteral("被保険者名"));
}

frmCustomer::~frmCustomer() = default;

// The title, the frame of the person with its two columns, the charts frame, the buttons, and
// the handlers of them all; widgets are made in reading order, which Tab follows.
void frmCustomer::BuildControls()
{
    QHBoxLayout *titleRow = MakeTitleRow(this, QStringLiteral("顧　客　情　報"), lblTitle, lblModeTitle);

    const QString frameCaptions[2] = {QStringLiteral("個人情報"), QStringLiteral("カルテ情報")};
    for (int i = 0; i < 2; ++i) {
        fraData[i] = new QGroupBox(frameCaptions[i], this);
        fraData[i]->setObjectName(QStringLiteral("fraData"));
        // Both frames share one objectName; the property Index tells them apart, as it does for
        // cmdExec and optIns.
        fraData[i]->setProperty("Index", i);
    }
    QGroupBox *fp = fraData[0];

    // The left column is built before the right one, and both before the charts, to keep the order
    // of creation that Tab follows.
    QGridLayout *left = BuildPersonColumn(fp);
    QGridLayout *right = BuildInsuranceColumn(fp);
    auto *personal = new QHBoxLayout(fp);
    personal->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                                 WidgetKit::TwipsToPx(150));
    personal->addLayout(left, 1);
    personal->addSpacing(WidgetKit::TwipsToPx(300));
    personal->addLayout(right);

    BuildCharts(fraData[1]);

    cmdExec[0] = MakeButton(this, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdExec[1] = MakeButton(this, QStringLiteral("cmdExec"), QStringLiteral("枝番登録(&I)"));
    for (int i = 0; i < 2; ++i)
        cmdExec[i]->setProperty("Index", i);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), WidgetKit::CaptionCancel);
    cmdDel = MakeButton(this, QStringLiteral("cmdDel"), WidgetKit::CaptionDelete);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    QHBoxLayout *buttons = MakeButtonRow({cmdExec[0], cmdExec[1], cmdCancel, cmdDel, cmdClose});

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                             WidgetKit::TwipsToPx(150));
    root->setSpacing(WidgetKit::TwipsToPx(120));
    root->addLayout(titleRow);
    root->addWidget(fraData[0]);
    // The charts frame has the stretch, so extra height goes to the chart grid and the person
    // frame keeps its size.
    root->addWidget(fraData[1], 1);
    root->addLayout(buttons);
    resize(WidgetKit::TwipsToPx(14400), WidgetKit::TwipsToPx(10200));

    // Comes last because it connects widgets from all the builders above; called earlier it would
    // use pointers not yet set.
    ConnectHandlers();
}

// The person: number, names, birth, sex, the price class, the address and how to reach them.
QGridLayout *frmCustomer::BuildPersonColumn(QGroupBox *fp)
{
    txtCsNo = MakeImText(fp, QStringLiteral("txtCsNo"), 12, ImeMode::Off, 1700);
    // The number is display only: it cannot be typed over, and without a focus policy neither Tab
    // nor a click stops at it.
    txtCsNo->setReadOnly(true);
    txtCsNo->setFocusPolicy(Qt::NoFocus);
    txtCsNo->setStyleSheet(QStringLiteral("background: #ececec;"));
    txtName1 = MakeImText(fp, QStringLiteral("txtName1"), 30, ImeMode::Hiragana, 1800);
    txtName2 = MakeImText(fp, QStringLiteral("txtName2"), 30, ImeMode::Hiragana, 1800);
    txtKana1 = MakeImText(fp, QStringLiteral("txtKana1"), 50, ImeMode::KatakanaHalf, 1800);
    txtKana2 = MakeImText(fp, QStringLiteral("txtKana2"), 50, ImeMode::KatakanaHalf, 1800);
    txtKana1->SetNarrowKana(true);
    txtKana2->SetNarrowKana(true);
    idtBirth = new ImDate(fp);
    idtBirth->setObjectName(QStringLiteral("idtBirth"));
    idtBirth->setFixedWidth(WidgetKit::TwipsToPx(1400));
    lblAge = MakeDisplayLabel(fp, QStringLiteral("lblAge"), 500, Qt::AlignRight);
    lblAge->setFixedWidth(WidgetKit::TwipsToPx(500));
    cboSex = new QComboBox(fp);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->setFixedWidth(WidgetKit::TwipsToPx(900));
    cboFamilyType = new QComboBox(fp);
    cboFamilyType->setObjectName(QStringLiteral("cboFamilyType"));
    cboFamilyType->setFixedWidth(WidgetKit::TwipsToPx(900));
    // The price class the estimates price this customer with; empty prices as an adult.
    cboPriceKbn = new QComboBox(fp);
    cboPriceKbn->setObjectName(QStringLiteral("cboPriceKbn"));
    cboPriceKbn->addItems(frmCustomer_detail::kPriceClasses);
    cboPriceKbn->setFixedWidth(WidgetKit::TwipsToPx(900));
    // Eight places hold a postal code with its hyphen, such as 123-4567.
    txtZip = MakeImText(fp, QStringLiteral("txtZip"), 8, ImeMode::Off, 1100);
    txtZip->SetFormat(QStringLiteral("9"));
    txtZip->SetAllowedChars(QStringLiteral("-"));
    cmdSetZip = new QPushButton(QStringLiteral("〒"), fp);
    cmdSetZip->setObjectName(QStringLiteral("cmdSetZip"));
    // Keeps Enter in one of the boxes from pressing this button and starting a postal code search.
    cmdSetZip->setAutoDefault(false);
    cmdSetZip->setFixedWidth(WidgetKit::TwipsToPx(450));
    cboPref = MakeTextCombo(fp, QStringLiteral("cboPref"), frmCustomer_detail::kPrefBytes);
    cboPref->setFixedWidth(WidgetKit::TwipsToPx(1300));
    cboCity = MakeTextCombo(fp, QStringLiteral("cboCity"), frmCustomer_detail::kCityBytes);
    cboCity->setFixedWidth(WidgetKit::TwipsToPx(1800));
    txtAddr1 = MakeImText(fp, QStringLiteral("txtAddr1"), 100, ImeMode::Hiragana);
    txtAddr2 = MakeImText(fp, QStringLiteral("txtAddr2"), 100, ImeMode::Hiragana);
    txtTelNo = MakeImText(fp, QStringLiteral("txtTelNo"), 30, ImeMode::Off, 1800);
    txtFax = MakeImText(fp, QStringLiteral("txtFax"), 30, ImeMode::Off, 1800);
    txtEmail = MakeImText(fp, QStringLiteral("txtEmail"), 128, ImeMode::Off);

    auto *left = new QGridLayout;
    left->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    left->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    int row = 0;
    // Adds one form line and moves row on by one. An empty caption leaves the first column blank,
    // which lines the two address lines up under 住所.
    auto line = [&](const QString &caption, std::initializer_list<QWidget *> widgets, bool stretch = true) {
        if (!caption.isEmpty())
            left->addWidget(MakeCaption(fp, caption), row, 0);
        auto *h = new QHBoxLayout;
        h->setSpacing(WidgetKit::TwipsToPx(90));
        for (QWidget *w : widgets)
            h->addWidget(w);
        // The stretch at the end keeps narrow boxes at the left; lines that pass false let their
        // box take the whole width instead.
        if (stretch)
            h->addStretch();
        left->addLayout(h, row, 1);
        ++row;
    };
    line(QStringLiteral("顧客番号："), {txtCsNo});
    line(QStringLiteral("氏名："), {txtName1, txtName2});
    line(QStringLiteral("ﾌﾘｶﾞﾅ："), {txtKana1, txtKana2});
    line(QStringLiteral("生年月日："), {idtBirth, lblAge, new QLabel(QStringLiteral("歳"), fp)});
    line(QStringLiteral("性別："), {cboSex, MakeCaption(fp, QStringLiteral("本人区分：")), cboFamilyType,
                                    MakeCaption(fp, QStringLiteral("価格区分：")), cboPriceKbn});
    line(QStringLiteral("郵便番号："), {txtZip, cmdSetZip});
    line(QStringLiteral("住所："), {cboPref, cboCity});
    line(QString(), {txtAddr1}, false);
    line(QString(), {txtAddr2}, false);
    line(QStringLiteral("電話番号："), {txtTelNo});
    line(QStringLiteral("FAX番号："), {txtFax});
    line(QStringLiteral("E-MAIL："), {txtEmail}, false);
    left->setColumnStretch(1, 1);
    return left;
}

// The insured person, the insurance laws and the remarks.
QGridLayout *frmCustomer::BuildInsuranceColumn(QGroupBox *fp)
{
    // Both radio buttons have the parent fp, which makes Qt treat them as one exclusive pair
    // without a button group.
    optIns[0] = new QRadioButton(QStringLiteral("記入"), fp);
    optIns[1] = new QRadioButton(QStringLiteral("氏名に同じ"), fp);
    for (int i = 0; i < 2; ++i) {
        optIns[i]->setObjectName(QStringLiteral("optIns"));
        optIns[i]->setProperty("Index", i);
    }
    txtInsured = MakeImText(fp, QStringLiteral("txtInsured"), 50, ImeMode::Hiragana);
    flxIns =
        frmCustomer_detail::MakeGrid(fp, QStringLiteral("flxIns"),
                                     {QString(), QStringLiteral("法別No"), QStringLiteral("保険名")}, {450, 800, 3150});
    // The hidden column holds the 法別No behind the name shown, so the number travels with its row;
    // flxIns_AfterEdit keeps the two in step.
    flxIns->SetColHidden(frmCustomer_detail::IcInsNo, true);
    flxIns->SetEditable(true);
    flxIns->horizontalHeader()->setStretchLastSection(true);
    flxIns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flxIns->setFixedWidth(WidgetKit::TwipsToPx(3600) + 2 * flxIns->frameWidth());
    // Sized for InsRows rows and the header: with four rows that is 285 * 5 = 1425 twips, plus the
    // frame. More rows from LoadInsRows do not enlarge the box.
    flxIns->setFixedHeight(WidgetKit::TwipsToPx(285 * (InsRows + 1)) + 2 * flxIns->frameWidth() + 4);
    txtCsMemo = MakeImText(fp, QStringLiteral("txtCsMemo"), 255, ImeMode::Hiragana);

    auto *right = new QGridLayout;
    right->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    right->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    right->addWidget(MakeCaption(fp, QStringLiteral("被保険者名：")), 0, 0);
    auto *opts = new QHBoxLayout;
    opts->addWidget(optIns[0]);
    opts->addWidget(optIns[1]);
    opts->addStretch();
    right->addLayout(opts, 0, 1);
    right->addWidget(txtInsured, 1, 1);
    right->addWidget(MakeCaption(fp, QStringLiteral("保険（法別）：")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    right->addWidget(flxIns, 2, 1, Qt::AlignLeft);
    right->addWidget(MakeCaption(fp, QStringLiteral("備考：")), 3, 0);
    right->addWidget(txtCsMemo, 3, 1);
    // Row 4 is empty and takes the spare height, so the lines above stay together at the top.
    right->setRowStretch(4, 1);
    right->setColumnStretch(1, 1);
    return right;
}

// The charts frame: the grid of charts and its buttons.
void frmCustomer::BuildCharts(QGroupBox *fc)
{
    flxChart = frmCustomer_detail::MakeGrid(
        fc, QStringLiteral("flxChart"),
        {QString(), QStringLiteral("カルテNo"), QStringLiteral("ｶﾙﾃ番号"), QStringLiteral("病名原因"),
         QStringLiteral("入通院開始日"), QStringLiteral("左右"), QStringLiteral("受注先ｺｰﾄﾞ"), QStringLiteral("受注先"),
         QStringLiteral("主治医"), QStringLiteral("備考")},
        {450, 800, 1200, 2900, 1300, 500, 1000, 2500, 1300, 1900});
    // The chart number and the institution code are hidden but not spare: GetChartRow reads both
    // back from these cells.
    flxChart->SetColHidden(frmCustomer_detail::CcChartNo, true);
    flxChart->SetColHidden(frmCustomer_detail::CcOrderCd, true);
    flxChart->SetColAlignment(frmCustomer_detail::CcLR, Qt::AlignCenter);
    flxChart->SetSelectByRow(true);
    flxChart->horizontalHeader()->setStretchLastSection(true);
    flxChart->setMinimumHeight(WidgetKit::TwipsToPx(285 * 6) + 2 * flxChart->frameWidth() + 4);
    cmdViewChart = MakeButton(fc, QStringLiteral("cmdViewChart"), QStringLiteral("詳細..."));
    cmdDelChart = MakeButton(fc, QStringLiteral("cmdDelChart"), QStringLiteral("削除..."));
    auto *chartButtons = new QVBoxLayout;
    chartButtons->addWidget(cmdViewChart);
    chartButtons->addWidget(cmdDelChart);
    chartButtons->addStretch();
    auto *charts = new QHBoxLayout(fc);
    charts->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                               WidgetKit::TwipsToPx(150));
    charts->addWidget(flxChart, 1);
    charts->addLayout(chartButtons);
}

// The grids' edits, the buttons and the boxes that act as they are left.
void frmCustomer::ConnectHandlers()
{
    connect(flxIns, &FlexGrid::BeforeEdit, this,
            [this](int r, int c, bool *cancel) { flxIns_BeforeEdit(r, c, cancel); });
    connect(flxIns, &FlexGrid::AfterEdit, this, [this](int r, int c) { flxIns_AfterEdit(r, c); });
    // Row 0 is the header, and a double click there must not open a chart. The handler itself
    // works on the grid's current row, not on r.
    connect(flxChart, &FlexGrid::DblClick, this, [this](int r, int) {
        if (r >= 1)
            cmdViewChart_Click();
    });
    connect(cmdViewChart, &QPushButton::clicked, this, [this] { cmdViewChart_Click(); });
    connect(cmdDelChart, &QPushButton::clicked, this, [this] { cmdDelChart_Click(); });
    connect(cmdSetZip, &QPushButton::clicked, this, [this] { cmdSetZip_Click(); });
    // Remembers the code on entry, so that txtZip_LostFocus can tell a changed code from a box
    // merely passed through.
    OnGotFocus(txtZip, [this] { m_prevZip = RTrim(txtZip->Text()); });
    OnLostFocus(txtZip, [this] { txtZip_LostFocus(); });
    // The same for the prefecture, where a false change would empty the city and the address
    // lines.
    OnGotFocus(cboPref, [this] { m_prevPref = RTrim(cboPref->currentText()); });
    OnLostFocus(cboPref, [this] { cboPref_LostFocus(); });
    connect(idtBirth, &ImDate::Change, this, [this] { idtBirth_Change(); });
    // A refused date gives the box back the date it held: the age is that date's again (none
    // without one), never the age of a date typed half way.
    connect(idtBirth, &ImDate::EditRefused, this, [this] {
        if (idtBirth->IsNull())
            lblAge->clear();
        else
            idtBirth_Change();
    });
    // clicked is sent for the user's clicks but not for setChecked, which is why RefreshScreen
    // calls optIns_Click itself.
    for (int i = 0; i < 2; ++i)
        connect(optIns[i], &QRadioButton::clicked, this, [this, i] { optIns_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(cmdExec[i], &QPushButton::clicked, this, [this, i] { cmdExec_Click(i); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    // Takes the same way out as Escape, so both ways of leaving meet the same handling.
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

// ---------------------------------------------------------------------------------------
// Loading and state
// ---------------------------------------------------------------------------------------

bool frmCustomer::Loaded()
{
    // The load runs once per dialog object; later calls repeat the first answer, and a failed load
    // is not tried again.
    if (m_loadTried)
        return m_loaded;
    m_loadTried = true;
    // Mode 0 is a new customer. A key set beforehand is dropped, because RefreshScreen decides by
    // the empty m_custId whether to read a stored row.
    if (m_editMode == 0) {
        m_custId.clear();
    } else if (RTrim(m_custId).isEmpty()) {
        // The other modes work on a stored customer, so a key that is empty or only blanks is
        // reported and nothing is loaded.
        ShowMsg(111, QStringLiteral("顧客Id"));
        return false;
    }
    RunWithWaitCursor([this] {
        LoadFormPos(this);
        SetModeCaption(this, frmCustomer_detail::kSubject, m_editMode, lblModeTitle);
        // The trackers are attached before the boxes are filled, so the edited state has to be
        // reset once RefreshScreen is done.
        AttachEditTrackers(this, m_trackers);
        m_ime = std::make_unique<clsIME>();
        m_ime->SetTarget(flxIns);
        // When the customer could not be read, m_loaded is left as it was and the caller learns of
        // the failure from the return value.
        if (RefreshScreen()) {
            SetEdited(false);
            m_updated = false;
            m_loaded = true;
        }
    });
    return m_loaded;
}

// Sets the whole screen back to empty before reading, so nothing of an earlier fill remains. It
// answers false, after a message, when the row of the key no longer exists; the charts are then
// not loaded and the buttons not set.
bool frmCustomer::RefreshScreen()
{
    SetComboMaxBytes(cboPref, frmCustomer_detail::kPrefBytes);
    SetComboMaxBytes(cboCity, frmCustomer_detail::kCityBytes);
    // What a pick or a program puts in is read whole at the save as 顧客情報 stores it.
    SetComboColumnChars(cboPref, 20);
    SetComboColumnChars(cboCity, 40);
    ClearControls(this);
    SetCboAsst(cboSex, false, false, frmCustomer_detail::kSexGroup);
    SetCboAsst(cboFamilyType, false, false, frmCustomer_detail::kFamilyGroup);
    SetCboPref(cboPref, false, false);
    SetCboCity(cboCity, false, false, QString());
    // After a fill no entry may look chosen; -1 shows the boxes empty until the user or
    // ShowCustomer picks one.
    for (QComboBox *c : {cboSex, cboFamilyType, cboPref, cboCity})
        c->setCurrentIndex(-1);
    // Rebuilt from the fixed list because ShowCustomer may have added a stored class that is not
    // in it, and that entry must not remain for the next fill.
    cboPriceKbn->clear();
    cboPriceKbn->addItems(frmCustomer_detail::kPriceClasses);
    cboPriceKbn->setCurrentIndex(0);
    cboPref->setEditText(QString());
    cboCity->setEditText(QString());
    optIns[0]->setChecked(true);
    // setChecked sends no clicked signal, so the handler is called here to enable the insured
    // person's box.
    optIns_Click(0);
    lblAge->clear();
    // Back to the standard number of rows, since LoadInsRows may have made the grid longer for a
    // customer with more insurance rows.
    flxIns->SetRows(InsRows + 1);
    flxIns->ClearCells(1, frmCustomer_detail::IcInsNo, InsRows, frmCustomer_detail::IcInsNm);
    flxIns->Renumber();

    // The rows and chart numbers remembered from an earlier read go first; otherwise they would
    // mix with those of this one.
    m_read.Clear();
    m_readChartNos.clear();
    if (!m_custId.isEmpty()) {
        // What a save over the key will verify, read before the rows are shown.
        const QString key = frmCustomer_detail::KeyCondition(m_custId, m_custSubId);
        Connection *conn = gDbManager->Connection();
        m_read.Take(conn, QStringLiteral("SELECT * FROM [顧客情報] WHERE ") + key);
        // The ORDER BY matters: without it the database promises no order, and the same rows could
        // come back in another sequence.
        m_read.Take(conn, QStringLiteral("SELECT * FROM [顧客保険] WHERE ") + key + QStringLiteral(" ORDER BY [項番]"));
        m_read.Take(conn,
                    QStringLiteral("SELECT * FROM [顧客カルテ] WHERE ") + key + QStringLiteral(" ORDER BY [カルテNo]"));
        clsCustomer c;
        // The customer may have been deleted since the caller picked the key; the message tells
        // the user and Loaded() answers false.
        if (!Shared<clsCustomerManager>().GetData(m_custId, m_custSubId, c)) {
            ShowMsg(121, QStringLiteral("顧客"));
            return false;
        }
        ShowCustomer(c);
        // Built from the record just read rather than from the name boxes, which the user can
        // change afterwards.
        m_readName = CustomerKeys::CustomerName(m_custId, QString::number(m_custSubId), c.CustNm1, c.CustNm2);
        LoadInsRows();
    } else {
        // No number is drawn for a new customer on loading; the box shows a fixed text in its
        // place.
        txtCsNo->SetText(frmCustomer_detail::kAutoNumber);
    }
    // Runs for a new customer too, because it also creates the row in which a chart can be added.
    LoadChartRows();

    SetModeControls(m_editMode, {fraData[0], fraData[1]}, {cmdExec[0], cmdCancel}, cmdDel, cmdClose);
    // Registering a branch starts from a stored customer being edited, so the button shows in mode
    // 1 alone and stays hidden when adding or deleting.
    cmdExec[1]->setVisible(m_editMode == 1);
    return true;
}

// Copies the record into the boxes. It relies on RefreshScreen having emptied them and filled the
// lists, and on the option 記入 being set, so that the stored insured name stays open to editing.
void frmCustomer::ShowCustomer(const clsCustomer &c)
{
    txtCsNo->SetText(c.CustNo);
    txtName1->SetText(c.CustNm1);
    txtName2->SetText(c.CustNm2);
    txtKana1->SetText(c.CustKn1);
    txtKana2->SetText(c.CustKn2);
    SetCboAsstData(cboSex, c.Sex);
    idtBirth->SetValue(c.Birth);
    txtZip->SetText(c.Zip);
    // The city list is filled for the stored prefecture before the city text is set below, so that
    // the refill cannot disturb that text.
    SetCboCity(cboCity, false, false, c.Pref);
    // The text is set directly instead of choosing an entry, so a prefecture or city missing from
    // the list still shows as stored.
    cboPref->setCurrentIndex(-1);
    cboPref->setEditText(c.Pref);
    cboCity->setCurrentIndex(-1);
    cboCity->setEditText(c.City);
    // The texts read, kept as read at the save whatever their length.
    KeepTextAsRead(cboPref, c.Pref);
    KeepTextAsRead(cboCity, c.City);
    txtAddr1->SetText(c.Addr1);
    txtAddr2->SetText(c.Addr2);
    txtTelNo->SetText(c.Tel);
    txtFax->SetText(c.Fax);
    txtEmail->SetText(c.mail);
    // A stored class outside the list is kept as it is.
    if (cboPriceKbn->findText(c.PriceType) < 0)
        cboPriceKbn->addItem(c.PriceType);
    // The entry exists by now, either from the fixed list or added just above, so findText gives a
    // valid index.
    cboPriceKbn->setCurrentIndex(cboPriceKbn->findText(c.PriceType));
    txtInsured->SetText(c.Insured);
    SetCboAsstData(cboFamilyType, c.FamilyType);
    txtCsMemo->SetText(c.Memo);
    // Without a birth date the age stays blank, as RefreshScreen left it.
    if (!c.Birth.isEmpty())
        lblAge->setText(QString::number(GetAge(c.Birth, frmCustomer_detail::SysDateText())));
}

// The customer's insurance rows in 項番 order. The grid offers four rows; a customer with more
// stored rows (the estimate editor adds rows without a limit) gets a row for each of them.
void frmCustomer::LoadInsRows()
{
    QList<clsCsIns> rows;
    Shared<clsCsInsManager>().GetList(rows, frmCustomer_detail::KeyCondition(m_custId, m_custSubId),
                                      QStringLiteral("[顧客ID],[顧客枝番],[項番]"));
    // Painting is held back until the rows are complete and switched on again at the end.
    flxIns->SetRedraw(false);
    // The header counts as a row: two stored rows still give InsRows + 1 grid rows, while six
    // stored rows give seven.
    flxIns->SetRows(std::max<int>(InsRows, rows.size()) + 1);
    flxIns->ClearCells(1, frmCustomer_detail::IcInsNo, flxIns->Rows() - 1, frmCustomer_detail::IcInsNm);
    flxIns->Renumber();
    for (int i = 0; i < rows.size(); ++i) {
        // A new object per row, so that a name cannot carry over from the row before.
        clsIns ins;
        Shared<clsInsManager>().GetData(static_cast<int32_t>(Val(rows[i].InsNo)), ins);
        // The number comes from the customer's own row and not from the insurance master, so it is
        // kept even where the master gives no name.
        flxIns->SetTextMatrix(i + 1, frmCustomer_detail::IcInsNo, rows[i].InsNo);
        flxIns->SetTextMatrix(i + 1, frmCustomer_detail::IcInsNm, ins.InsNm);
    }
    flxIns->SetRow(1);
    flxIns->SetRedraw(true);
}

void frmCustomer::LoadChartRows()
{
    QList<clsChart> charts;
    Shared<clsChartManager>().GetList(charts, frmCustomer_detail::KeyCondition(m_custId, m_custSubId),
                                      QStringLiteral("[顧客ID],[顧客枝番],[カルテNo]"));
    flxChart->SetRedraw(false);
    // One row for the header and one for the chart still to be added: three charts give five rows,
    // with the charts in 1 to 3 and the add row at 4.
    flxChart->SetRows(charts.size() + 2);
    for (int i = 0; i < charts.size(); ++i) {
        m_readChartNos.insert(charts[i].ChartNo);
        clsOrder order;
        const QString &orderNo = charts[i].OrderNo;
        // Empty and "0" both mean that the chart names no stored institution; no lookup is made
        // and the code cell stays empty.
        if (!orderNo.isEmpty() && orderNo != QStringLiteral("0"))
            Shared<clsOrderManager>().GetData(static_cast<int32_t>(Val(orderNo)), order);
        SetChartRow(i + 1, charts[i], order);
    }
    SetAddRow(charts.size() + 1);
    flxChart->SetRow(1);
    flxChart->SetRedraw(true);
}

// Two sources are needed: the trackers watch the controls, while m_rowsChanged records what the
// grid handlers did to rows.
bool frmCustomer::IsEdited() const { return m_rowsChanged || AnyEdited(m_trackers); }

void frmCustomer::SetEdited(bool value)
{
    // Sets both sources together; resetting just one would leave IsEdited() answering true after a
    // load.
    m_rowsChanged = value;
    SetEditedAll(m_trackers, value);
}

// ---------------------------------------------------------------------------------------
// Insurance grid
// ---------------------------------------------------------------------------------------

QString frmCustomer::GetInsComboList(int row)
{
    QString where = QStringLiteral("[有効Flg] = 0");
    // One row is reserved for self-pay, so its list is narrowed to that single 法別No; the other
    // rows offer all the valid ones.
    if (row == SelfPayRow)
        where += QStringLiteral(" AND [法別No] = ") + QString::number(frmCustomer_detail::kSelfPayInsNo);
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, where, QStringLiteral("[法別No]"), 2);
    // Builds the list as #number;name parts divided by bars, for example #;|#10;A|#20;B. The
    // leading part has neither number nor name, which lets the user empty a row again.
    QString text = QStringLiteral("#;");
    for (const clsIns &ins : list)
        text += QStringLiteral("|#") + ins.InsNo + QLatin1Char(';') + ins.InsNm;
    return text;
}

void frmCustomer::flxIns_BeforeEdit(int row, int col, bool *cancel)
{
    // Removes the list of the cell edited before, so it cannot appear in a cell that is refused
    // below.
    flxIns->SetComboList(QString());
    if (m_ime)
        m_ime->SetIMEOpen(false);
    // Only the name can be edited. The number follows from the choice made there, and typing in
    // another column would break the pair.
    if (col != frmCustomer_detail::IcInsNm) {
        *cancel = true;
        return;
    }
    try {
        // Built for each edit because the entries depend on the row. If the read fails, the edit
        // is cancelled rather than opened without a list.
        flxIns->SetComboList(GetInsComboList(row));
    } catch (...) {
        *cancel = true;
        ShowError();
    }
}

void frmCustomer::flxIns_AfterEdit(int row, int col)
{
    // Stores the number of the chosen entry beside its name. The empty entry clears the number as
    // well, so no old number stays behind an empty name.
    if (col == frmCustomer_detail::IcInsNm)
        flxIns->SetTextMatrix(row, frmCustomer_detail::IcInsNo, flxIns->ComboData());
    // Set after every finished edit, even one that chose the same entry again.
    m_rowsChanged = true;
}

// ---------------------------------------------------------------------------------------
// Chart grid
// ---------------------------------------------------------------------------------------

void frmCustomer::GetChartRow(int row, clsChart &chart, clsOrder &order, clsDoctor &doctor) const
{
    // The three records are replaced first, so that fields without a grid column do not keep
    // values from an earlier use.
    chart = clsChart();
    order = clsOrder();
    doctor = clsDoctor();
    // The customer's key comes from the screen and not from the grid; for a new customer it is
    // still empty.
    chart.CustId = m_custId;
    chart.CustSubId = QString::number(m_custSubId);
    chart.ChartNo = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcChartNo));
    chart.ChartCd = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcChartCd));
    chart.DiseaseNm = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcDisease));
    chart.HospDate = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcHospDate));
    chart.LR = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcLR));
    chart.OrderNm = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcOrderNm));
    chart.DoctorNm = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcDoctorNm));
    chart.Memo = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcMemo));
    chart.UpdUserNo = QString::number(gEditorNo);
    order.OrderCd = RTrim(flxChart->TextMatrix(row, frmCustomer_detail::CcOrderCd));
    // The institution and doctor records get the names written on the chart, since the grid holds
    // no other name for them.
    order.OrderNm = chart.OrderNm;
    doctor.DoctorNm = chart.DoctorNm;
}

void frmCustomer::SetChartRow(int row, const clsChart &chart, const clsOrder &order)
{
    // Column 0 shows the row's position, not the chart number, and so has to be written again when
    // rows move.
    flxChart->SetTextMatrix(row, 0, QString::number(row));
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcChartNo, chart.ChartNo);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcChartCd, chart.ChartCd);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcDisease, chart.DiseaseNm);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcHospDate, chart.HospDate);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcLR, chart.LR);
    // The code comes from the institution's record but the name from the chart, so the grid shows
    // the name as the chart holds it.
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcOrderCd, order.OrderCd);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcOrderNm, chart.OrderNm);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcDoctorNm, chart.DoctorNm);
    flxChart->SetTextMatrix(row, frmCustomer_detail::CcMemo, chart.Memo);
}

// The last row stands for a chart still to be created.
void frmCustomer::SetAddRow(int row)
{
    clsChart add;
    // "0" marks the row as not yet a chart; cmdViewChart_Click recognises it by this and numbers
    // the chart.
    add.ChartNo = QStringLiteral("0");
    add.ChartCd = frmCustomer_detail::kAddRowCd;
    SetChartRow(row, add, clsOrder());
    // Must keep naming the last row: cmdDelChart_Click treats this row and those beyond it as not
    // deletable.
    m_addRow = row;
}

// Opens the chart editor in mode 0 (add), 1 (edit) or 2 (delete). It is given pointers to the
// caller's records, so these carry the result back; on false the callers leave the grid as it is.
bool frmCustomer::OpenChartEditor(int32_t mode, clsChart &chart, clsOrder &order, clsDoctor &doctor)
{
    frmCustomerChart editor(this);
    editor.SetEditMode(mode);
    editor.SetChart(&chart);
    editor.SetOrder(&order);
    editor.SetDoctor(&doctor);
    // Asked before showing: an editor that could not load is not opened and counts as no change.
    if (!editor.Loaded())
        return false;
    ShowModal(&editor);
    return editor.Updated();
}

// The number of a new chart: above every number of the grid, and above every number that the
// stored charts and the estimates of the customer branch hold, so that a chart removed from the
// grid (or long deleted) never lends its number to another while an estimate names it.
int32_t frmCustomer::NextChartNo() const
{
    // The grid comes first because charts added on this screen may not be stored yet. With 3 as
    // the highest in the grid and 5 in an estimate, the new number starts from 5.
    double highest = GetGridHighestNo(flxChart, frmCustomer_detail::CcChartNo);
    if (!m_custId.isEmpty())
        highest = std::max(highest, CustomerKeys::HighestChartNo(gDbManager->Connection(), m_custId, m_custSubId));
    return CustomerKeys::NextChartNo(highest);
}

// The refusal to delete a stored chart of the customer shown that estimates name ("" when none
// does, or the customer is not stored yet).
QString frmCustomer::ChartInUse(int32_t chartNo) const
{
    // With no key there is nothing stored to ask about, so a chart of a new customer can be
    // removed freely.
    if (m_custId.isEmpty())
        return QString();
    return CustomerKeys::InUseRefusal(gDbManager->Connection(), QStringLiteral("このカルテ"), m_custId, m_custSubId,
                                      chartNo);
}

void frmCustomer::cmdViewChart_Click()
{
    try {
        const int row = flxChart->Row();
        // Without a chosen row there is nothing to open.
        if (row < 1)
            return;
        clsChart chart;
        clsOrder order;
        clsDoctor doctor;
        GetChartRow(row, chart, order, doctor);
        // The number for a new chart is set in the local record only. If the editor is cancelled,
        // the grid row still holds "0" and the next attempt works the number out again.
        const bool adding = chart.ChartNo.isEmpty() || chart.ChartNo == QStringLiteral("0");
        if (adding)
            chart.ChartNo = QString::number(NextChartNo());
        if (OpenChartEditor(adding ? 0 : 1, chart, order, doctor)) {
            // After an addition the former add row holds the chart and a fresh add row is
            // appended: if row 4 was the add row, it becomes the chart and row 5 takes its place.
            SetChartRow(row, chart, order);
            if (adding)
                SetAddRow(flxChart->AddItem());
            m_rowsChanged = true;
        }
    } catch (...) {
        ShowError();
    }
    // Outside the try, so the focus returns to the grid after a cancel or a reported error too.
    flxChart->setFocus();
}

void frmCustomer::cmdDelChart_Click()
{
    try {
        const int row = flxChart->Row();
        // Leaves out the header and the add row, which stands for no chart.
        if (row < 1 || row >= m_addRow)
            return;
        clsChart chart;
        clsOrder order;
        clsDoctor doctor;
        GetChartRow(row, chart, order, doctor);
        if (chart.ChartNo.isEmpty()) {
            flxChart->setFocus();
            return;
        }
        // A chart that estimates name stays: they would lose their disease, institution and
        // doctor.
        const QString refusal = ChartInUse(CLng(chart.ChartNo));
        // Checked before the editor opens, so the user is not asked to confirm a deletion that
        // would then be refused.
        if (!refusal.isEmpty()) {
            ShowMsg(902, refusal);
            flxChart->setFocus();
            return;
        }
        if (OpenChartEditor(2, chart, order, doctor)) {
            flxChart->RemoveItem(row);
            // The rows below moved up by one, so their position numbers are written again,
            // including that of the add row.
            for (int r = row; r < flxChart->Rows(); ++r)
                flxChart->SetTextMatrix(r, 0, QString::number(r));
            // The add row moved up as well: with four charts it stood at 5 and now stands at 4.
            // Left at 5, it would pass the check above as a deletable chart.
            --m_addRow;
            m_rowsChanged = true;
        }
    } catch (...) {
        ShowError();
    }
    flxChart->setFocus();
}

// ---------------------------------------------------------------------------------------
// Address, birth date, insured person
// ---------------------------------------------------------------------------------------

AddressFields frmCustomer::Address() const { return {txtZip, cboPref, cboCity, txtAddr1, txtAddr2}; }

void frmCustomer::cmdSetZip_Click()
{
    RunWithWaitCursor([&] {
        // The code just filled in is remembered as known, so that leaving the postal code box does
        // not take it for a typed one and fill the address from it.
        if (FillZipFromAddress(Address()))
            m_prevZip = RTrim(txtZip->Text());
    });
}

void frmCustomer::txtZip_LostFocus()
{
    const QString typed = RTrim(txtZip->Text());
    // An emptied or unchanged code leaves the address alone, which protects address lines the user
    // completed by hand.
    if (typed.isEmpty() || typed == m_prevZip)
        return;
    // Remembered before the search, so that losing the focus again with the same text does not
    // start a second one.
    m_prevZip = typed;
    RunWithWaitCursor([&] {
        // Read from the box again instead of using typed, so that the remembered code matches what
        // the box holds after the fill.
        if (FillAddressFromZip(Address(), typed))
            m_prevZip = RTrim(txtZip->Text());
    });
}

// Another prefecture empties the city and both address lines and offers its cities.
void frmCustomer::cboPref_LostFocus()
{
    const QString pref = RTrim(cboPref->currentText());
    // The reset below discards the address, so it must not run when the box was left with the same
    // prefecture.
    if (pref == m_prevPref)
        return;
    // Stored before the reset, so a failure is reported once and not repeated for the same
    // prefecture when the focus is lost again.
    m_prevPref = pref;
    try {
        ResetCityForPref(Address(), pref);
    } catch (...) {
        ShowError();
    }
}

// A date shows its age on the working date; an emptied box leaves the age shown.
void frmCustomer::idtBirth_Change()
{
    if (!idtBirth->IsNull())
        lblAge->setText(QString::number(GetAge(idtBirth->Value(), frmCustomer_detail::SysDateText())));
}

void frmCustomer::optIns_Click(int index)
{
    if (index == 1) {
        // The name is joined from the two name boxes at the moment of the click, and the box is
        // then locked against typing.
        txtInsured->SetComposedText(JoinName(txtName1->Text(), txtName2->Text()));
        txtInsured->setEnabled(false);
    } else {
        // Going back to 記入 only unlocks the box; the text in it stays as a starting point.
        txtInsured->setEnabled(true);
    }
}
