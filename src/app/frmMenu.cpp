/*
 * Shows the program's menu and starts every screen from it. One table, Buttons, gives each button
 * its name, caption, group and action; BuildControls makes the widgets from it, and a click goes
 * through OnButton, which finds the row again by name and runs its action. OpenMainWindow creates
 * the menu, loads it and keeps it in CurrentMenu only when Load succeeded. Every way out passes
 * through Unload, which shuts the program down once, so the database must be open before the menu
 * loads and is closed when it goes.
 */
#include "app/frmMenu.h"

#include "admin/clsSearchAbnormal.h"
#include "admin/frmCsBackup.h"
#include "admin/frmCsRestore.h"
#include "admin/frmSystem.h"
#include "admin/frmZipUpdate.h"
#include "app/MainWindow.h"
#include "billing/frmCsEstimateList.h"
#include "billing/frmCsPaidSearch.h"
#include "billing/frmCsPaySearch.h"
#include "billing/frmCsUrikakeSystem.h"
#include "core/ModalHost.h"
#include "app/basStartup.h"
#include "core/DatabaseSession.h"
#include "core/basMain.h"
#include "core/basSchemaUpgrade.h"
#include "core/clsDbManager.h"
#include "customers/frmCustomerList.h"
#include "estimates/frmCsEstimate.h"
#include "masterscreens/frmChargeData.h"
#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmCsEquipment.h"
#include "masterscreens/frmDoctorData.h"
#include "masterscreens/frmIns.h"
#include "masterscreens/frmInsuranceData.h"
#include "masterscreens/frmOrderData.h"
#include "masterscreens/frmPrefectureData.h"
#include "platform/os/AppInfo.h"
#include "platform/widgets/WidgetKit.h"
#include "pricescreens/frmKakakuList.h"
#include "pricescreens/frmKakakuUpdate.h"
#include "statistics/frmStMoneyEndSearch.h"
#include "statistics/frmStOrderSales.h"
#include "statistics/frmStWorkPlan.h"
#include "templates/frmMsEstimateList.h"
#include "ui/basFormUtil.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadialGradient>

namespace {

// What a button does: opens its screen (or runs its task). nullptr while the screen is not part
// of the program yet; the button then shows disabled.
using MenuAction = void (*)(frmMenu &menu);

// One row of the menu table. The name serves as the widget's object name and as the key of
// FindButton, so it must be unique. The group is an index into fraMenu, 0 to 4; a row with -1 also
// needs its own branch in BuildControls, because the general branch uses the group as an array
// index.
struct MenuButton {
    const char16_t *name;
    const char16_t *caption;
    int group; // -1: always shown
    MenuAction action;
};

// Every button of the menu, in tab order within its group. A screen joins the menu by putting
// its opener here, for example
//     [](frmMenu &m) { OpenMenuScreen<frmCustomerList>(&m); }
// or, with properties set before loading,
//     [](frmMenu &m) { OpenMenuScreen<frmCsEstimate>(&m, [](frmCsEstimate &s) { s.SetEditMode(0); s.SetEstId(""); }); }
const MenuButton Buttons[] = {
    {u"cbCsEstimate", u"顧客見積 の 新規作成", -1,
     [](frmMenu &m) {
         // The mode and the empty estimate id are set by the function handed over here, because
         // the screen needs them before it loads.
         OpenMenuScreen<frmCsEstimate>(&m, [](frmCsEstimate &s) {
             s.SetEditMode(0);
             s.SetEstId(QString());
         });
     }},
    {u"cmdUrikake", u"売掛台帳管理", -1, [](frmMenu &m) { OpenMenuScreen<frmCsUrikakeSystem>(&m); }},
    {u"cmdEquip", u"装具登録", -1, [](frmMenu &m) { OpenMenuScreen<frmCsEquipment>(&m); }},
    {u"cbCsEstimateList", u"顧客見積管理", 0,
     [](frmMenu &m) { OpenMenuScreen<frmCsEstimateList>(&m, [](frmCsEstimateList &s) { s.SetOpenMode(1); }); }},
    {u"cbCsPayment", u"一括入金処理", 0, [](frmMenu &m) { OpenMenuScreen<frmCsPaySearch>(&m); }},
    {u"cbMsEstimateList", u"マスタ見積管理", 0, [](frmMenu &m) { OpenMenuScreen<frmMsEstimateList>(&m); }},
    {u"cbPaidSearch", u"入金ファイル出力", 0, [](frmMenu &m) { OpenMenuScreen<frmCsPaidSearch>(&m); }},
    {u"cbPrefecture", u"都道府県", 1, [](frmMenu &m) { OpenMenuScreen<frmPrefectureData>(&m); }},
    {u"cbKakaku", u"価格", 1, [](frmMenu &m) { OpenMenuScreen<frmKakakuList>(&m); }},
    {u"cbOrder", u"受注先", 1, [](frmMenu &m) { OpenMenuScreen<frmOrderData>(&m); }},
    {u"cbDoctor", u"主治医", 1, [](frmMenu &m) { OpenMenuScreen<frmDoctorData>(&m); }},
    {u"cbClaim", u"請求先", 1, [](frmMenu &m) { OpenMenuScreen<frmClaimData>(&m); }},
    {u"cbIns", u"法別", 1, [](frmMenu &m) { OpenMenuScreen<frmIns>(&m); }},
    {u"cbInsurance", u"法別－請求先", 1, [](frmMenu &m) { OpenMenuScreen<frmInsuranceData>(&m); }},
    {u"cbCharge", u"製作担当者", 1, [](frmMenu &m) { OpenMenuScreen<frmChargeData>(&m); }},
    {u"cbStWorkPlan", u"予定表作成", 2, [](frmMenu &m) { OpenMenuScreen<frmStWorkPlan>(&m); }},
    {u"cbStOrderSales", u"受注先別売上", 2, [](frmMenu &m) { OpenMenuScreen<frmStOrderSales>(&m); }},
    {u"cbStNyukin", u"入金済み一覧", 2, [](frmMenu &m) { OpenMenuScreen<frmStMoneyEndSearch>(&m); }},
    {u"cbSystem", u"システム情報", 3, [](frmMenu &m) { OpenMenuScreen<frmSystem>(&m); }},
    {u"cbMsKakaku", u"価格データ改訂", 3, [](frmMenu &m) { OpenMenuScreen<frmKakakuUpdate>(&m); }},
    {u"cbZipUpdate", u"郵便番号簿改訂", 3, [](frmMenu &m) { OpenMenuScreen<frmZipUpdate>(&m); }},
    {u"cbBackup", u"バックアップ", 3, [](frmMenu &m) { OpenMenuScreen<frmCsBackup>(&m); }},
    {u"cbRestore", u"リストア", 3, [](frmMenu &m) { OpenMenuScreen<frmCsRestore>(&m); }},
    {u"cbSearchAbnormal", u"見積金額チェック", 3,
     [](frmMenu &) {
         // Nothing runs unless the user agrees. The connection is asked for at the click and not
         // kept, because a backup or restore closes the database and opens it again while the menu
         // stays open.
         if (frmMenu::ConfirmAmountCheck())
             RunAmountCheck(gDbManager->Connection());
     }},
    {u"cbCustomerList", u"顧客管理", 4, [](frmMenu &m) { OpenMenuScreen<frmCustomerList>(&m); }},
};

// Compares name by name through the table; the first match wins. The result points into the
// constant table, so it stays valid for the whole run. An unknown name gives nullptr, which
// callers have to test.
const MenuButton *FindButton(const QString &name)
{
    for (const MenuButton &b : Buttons) {
        if (name == QString::fromUtf16(b.name))
            return &b;
    }
    return nullptr;
}

// Group buttons, top to bottom, and the frames' captions by index.
const int GroupOrder[5] = {0, 4, 1, 2, 3};
// Indexed by group number, not by position on the screen. GroupOrder puts group 4 second, and its
// caption carries &2, so Alt+1 to Alt+5 run from top to bottom: position 1 is index 4, 顧客管理(&2),
// and position 2 is index 1, 基本情報管理(&3).
const char16_t *const GroupCaptions[5] = {u"見積管理(&1)", u"基本情報管理(&3)", u"統計処理(&4)", u"システム管理(&5)",
                                          u"顧客管理(&2)"};
const char16_t *const FrameCaptions[5] = {u"見積管理", u"基本情報管理", u"統計", u"システム管理", u"顧客管理"};

const QColor Navy(0x1f, 0x3a, 0x5f);
const QColor Teal(0x1b, 0x7f, 0x8c);

// The program's logo: a round emblem with a jointed limb, the product name in large letters
// and the system's name beneath.
QPixmap DrawLogo(const QSize &size)
{
    // The pixmap has twice the pixels of the label in each direction and is marked with that
    // ratio, so the logo stays sharp on dense displays. All drawing below is still in the label's
    // own coordinates. The ratio must be set before the painter is opened.
    const qreal dpr = 2.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined contents; clearing it keeps the corners outside the rounded band
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Background band.
    QLinearGradient band(0, 0, size.width(), 0);
    band.setColorAt(0, QColor(0xe8, 0xf1, 0xf8));
    band.setColorAt(1, QColor(0xfa, 0xfc, 0xfe));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 10, 10);

    // Emblem.
    const qreal d = size.height() - 20;
    // The emblem's diameter follows the height with 10 left free above and below: a height of 110
    // gives a circle of 90 and, further down, a unit u of 9 in which the limb is measured.
    const QRectF circle(14, 10, d, d);
    // The gradient's centre lies a fifth of the diameter up and to the left of the circle's
    // centre, which makes the disc look lit from that side.
    QRadialGradient disc(circle.center() - QPointF(d / 5, d / 5), d * 0.8);
    disc.setColorAt(0, Teal.lighter(135));
    disc.setColorAt(1, Navy);
    p.setBrush(disc);
    p.drawEllipse(circle);
    // A stylised leg with its knee joint, in white.
    const QPointF c = circle.center();
    const qreal u = d / 10.0;
    QPen limb(Qt::white, u * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(limb);
    p.setBrush(Qt::NoBrush);
    const QPointF hip(c.x() - u * 0.6, c.y() - u * 3.2);
    const QPointF knee(c.x() + u * 0.9, c.y() - u * 0.1);
    const QPointF ankle(c.x() - u * 0.2, c.y() + u * 2.9);
    const QPointF toe(c.x() + u * 1.9, c.y() + u * 3.1);
    QPainterPath leg(hip);
    leg.lineTo(knee);
    leg.lineTo(ankle);
    leg.lineTo(toe);
    p.drawPath(leg);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // Drawn after the limb, so that the joint covers the bend of the line; the smaller navy dot
    // then goes on top of the white one.
    p.drawEllipse(knee, u * 0.85, u * 0.85);
    p.setBrush(Navy);
    p.drawEllipse(knee, u * 0.35, u * 0.35);
    // A thin ring around the emblem.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    p.drawEllipse(circle.adjusted(4, 4, -4, -4));

    // The product name in large decorative letters, with a soft shadow.
    QFont name(QStringLiteral("DejaVu Serif"));
    name.setPixelSize(static_cast<int>(size.height() * 0.52));
    name.setBold(true);
    name.setItalic(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const qreal textLeft = circle.right() + 18;
    const qreal baseline = size.height() * 0.62;
    QPainterPath text;
    // The name is turned into a path instead of drawn as text, because a path can be filled with a
    // gradient, outlined and shifted for the shadow. The shadow is painted first and the letters
    // over it.
    text.addText(textLeft, baseline, name, QStringLiteral("Kelmora"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(text.translated(2.5, 2.5));
    // Runs from the top of the letters to the baseline. At a height of 110 the letters are 57
    // pixels high and the baseline is at 68.2, so the colour changes between 11.2 and 68.2.
    QLinearGradient fill(0, baseline - name.pixelSize(), 0, baseline);
    fill.setColorAt(0, Teal);
    fill.setColorAt(1, Navy);
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    p.drawPath(text);

    // The system's name.
    QFont sub(QStringLiteral("IPAPGothic"));
    sub.setPixelSize(static_cast<int>(size.height() * 0.16));
    sub.setBold(true);
    p.setFont(sub);
    p.setPen(Navy);
    p.drawText(QPointF(textLeft + 4, size.height() * 0.86), QStringLiteral("義肢装具OAシステム"));
    // A rule under the name.
    p.setPen(QPen(Teal, 2));
    // Lies between the two texts: at a height of 110 the rule is at 76.2 and the system's name has
    // its baseline at 94.6 with letters 17 high.
    const qreal ruleY = baseline + 8;
    p.drawLine(QPointF(textLeft + 4, ruleY), QPointF(size.width() - 18, ruleY));
    return pm;
}

// Holds the open menu for MainWindow and CloseMainWindow. A QPointer turns null by itself when the
// menu is deleted, so no caller gets a dangling pointer. It does not own the menu.
QPointer<frmMenu> &CurrentMenu()
{
    static QPointer<frmMenu> menu;
    return menu;
}

} // namespace

// ---------------------------------------------------------------------------------------------

frmMenu::frmMenu(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Kelmora　- 義肢装具OAシステム -"));
    setFont(WidgetKit::ScreenFont());
    // The controls must exist before the first group is chosen, since the choice goes through all
    // five group buttons and frames.
    BuildControls();
    cbSelectMenu_Click(0);
}

frmMenu::~frmMenu() = default;

// Creates every control as a child of the central widget or of a frame, so Qt deletes them with
// the window. Positions are computed from a few measures in twips, each block building on the one
// before. The Buttons table decides what goes into the frames. The constructor calls this once.
void frmMenu::BuildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("picBack"));
    // A plain child widget does not paint its own background; without this the colour set below
    // would not show.
    central->setAutoFillBackground(true);
    QPalette back = central->palette();
    back.setColor(QPalette::Window, QColor(0xf3, 0xf6, 0xf9));
    central->setPalette(back);
    setCentralWidget(central);

    // Geometry in twips.
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(WidgetKit::TwipsToPx(left), WidgetKit::TwipsToPx(top), WidgetKit::TwipsToPx(width),
                       WidgetKit::TwipsToPx(height));
    };
    const int formWidth = 9900;
    const int formHeight = 8850;
    const int margin = 300;

    imgLogo = new QLabel(central);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    place(imgLogo, margin, 240, formWidth - 2 * margin, 1650);
    // The logo is drawn to the label's size, so the label has to be placed first.
    imgLogo->setPixmap(DrawLogo(imgLogo->size()));

    QFont big = WidgetKit::ScreenFont();
    big.setPointSize(13);
    big.setBold(true);

    cbCsEstimate = new QPushButton(central);
    place(cbCsEstimate, margin, 2070, formWidth - 2 * margin, 720);
    cbCsEstimate->setFont(big);

    cmdUrikake = new QPushButton(central);
    cmdEquip = new QPushButton(central);
    const int groupLeft = margin;
    const int groupWidth = 2550;
    const int frameLeft = groupLeft + groupWidth + 240;
    // What is left beside the group column: 300 + 2550 + 240 puts the frames at 3090, and 9900 -
    // 300 - 3090 makes them 6510 wide. The two buttons above share that width less a gap of 180,
    // so each is 3165 wide.
    const int frameWidth = formWidth - margin - frameLeft;
    const int topRow = 3000;
    place(cmdUrikake, frameLeft, topRow, (frameWidth - 180) / 2, 540);
    place(cmdEquip, frameLeft + (frameWidth - 180) / 2 + 180, topRow, (frameWidth - 180) / 2, 540);

    lblSubMenu = new QLabel(QStringLiteral("＜　サブメニュー　＞"), central);
    lblSubMenu->setObjectName(QStringLiteral("lblSubMenu"));
    lblSubMenu->setAlignment(Qt::AlignCenter);
    QFont head = WidgetKit::ScreenFont();
    head.setBold(true);
    lblSubMenu->setFont(head);
    lblSubMenu->setStyleSheet(QStringLiteral("color: #1f3a5f;"));
    const int areaTop = topRow + 720;
    place(lblSubMenu, groupLeft, areaTop, groupWidth, 330);

    for (int k = 0; k < 5; ++k) {
        // k is the position on the screen and index the group it stands for. The button is stored
        // under the index, so that cbSelectMenu[i] and fraMenu[i] belong together.
        const int index = GroupOrder[k];
        auto *b = new QPushButton(QString::fromUtf16(GroupCaptions[index]), central);
        b->setObjectName(QStringLiteral("cbSelectMenu"));
        // The five buttons share one object name, as do the five frames; this property tells them
        // apart.
        b->setProperty("Index", index);
        b->setAutoFillBackground(true);
        place(b, groupLeft, areaTop + 420 + k * 690, groupWidth, 600);
        // The index is captured by value, since the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, index] { cbSelectMenu_Click(index); });
        cbSelectMenu[index] = b;
    }

    // Ends the frames level with the last group button: 5 * 690 - 90 + 420 is 3780, and that
    // button's lower edge is at 420 + 4 * 690 + 600, also 3780, both counted from areaTop.
    const int frameHeight = 5 * 690 - 90 + 420;
    for (int i = 0; i < 5; ++i) {
        auto *f = new QGroupBox(QString::fromUtf16(FrameCaptions[i]), central);
        f->setObjectName(QStringLiteral("fraMenu"));
        f->setProperty("Index", i);
        f->setFont(head);
        // All frames lie on the same spot; cbSelectMenu_Click shows one and hides the others.
        place(f, frameLeft, areaTop, frameWidth, frameHeight);
        f->setVisible(i == 0);
        fraMenu[i] = f;
    }

    // The buttons: the four outside the groups, then each group's in two columns.
    int placed[5] = {0, 0, 0, 0, 0};
    const int innerLeft = 240;
    // Two columns with 240 at each side and between them: (6510 - 480 - 240) / 2 gives 2895.
    const int colWidth = (frameWidth - 2 * innerLeft - 240) / 2;
    for (const MenuButton &mb : Buttons) {
        const QString name = QString::fromUtf16(mb.name);
        QPushButton *b = nullptr;
        // The three buttons outside the frames were created and placed above; here they only get
        // their name, caption and action.
        if (name == QStringLiteral("cbCsEstimate"))
            b = cbCsEstimate;
        else if (name == QStringLiteral("cmdUrikake"))
            b = cmdUrikake;
        else if (name == QStringLiteral("cmdEquip"))
            b = cmdEquip;
        else {
            QGroupBox *f = fraMenu[mb.group];
            b = new QPushButton(f);
            b->setFont(WidgetKit::ScreenFont());
            // Counts the buttons already put in this group, so the table's order fills the frame
            // row by row. The fourth button has n = 3: column 1, row 1, at left 3375 and top 1200.
            // Four rows fit, the last ending at 3360 of 3780, so a ninth button in one group would
            // run over the frame's edge.
            const int n = placed[mb.group]++;
            place(b, innerLeft + (n % 2) * (colWidth + 240), 420 + (n / 2) * 780, colWidth, 600);
        }
        b->setObjectName(name);
        b->setText(QString::fromUtf16(mb.caption));
        b->setEnabled(mb.action != nullptr);
        if (!mb.action)
            b->setToolTip(QStringLiteral("この機能は準備中です。"));
        // Only the name is passed on; OnButton looks the row up again, so the table stays the one
        // place that ties a name to an action.
        connect(b, &QPushButton::clicked, this, [this, name] { OnButton(name); });
    }

    const int bottomTop = areaTop + frameHeight + 300;
    lblVerCaption = new QLabel(QStringLiteral("Version："), central);
    lblVerCaption->setObjectName(QStringLiteral("lblVerCaption"));
    lblVer = new QLabel(central);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVerSuffix = new QLabel(QStringLiteral(".0"), central);
    lblVerSuffix->setObjectName(QStringLiteral("lblVerSuffix"));
    for (QLabel *l : {lblVerCaption, lblVer, lblVerSuffix})
        l->setStyleSheet(QStringLiteral("color: #4a5a6a;"));
    place(lblVerCaption, margin, bottomTop + 180, 1000, 300);
    lblVerCaption->adjustSize();
    // adjustSize fits the width to the text but changes the height too. The height is set back
    // because the two labels beside it copy it, which keeps the three texts on one line.
    lblVerCaption->resize(lblVerCaption->width(), WidgetKit::TwipsToPx(300));

    cbEnd = new QPushButton(QStringLiteral("終了"), central);
    cbEnd->setObjectName(QStringLiteral("cbEnd"));
    place(cbEnd, formWidth - margin - 1800, bottomTop, 1800, 600);
    // Closing by this button takes the same way as closing the window: close leads to closeEvent
    // and so to Unload.
    connect(cbEnd, &QPushButton::clicked, this, &QWidget::close);

    // The version label and ".0" directly after it.
    lblVer->setGeometry(lblVerCaption->geometry().right() + 1, lblVerCaption->y(), WidgetKit::TwipsToPx(600),
                        lblVerCaption->height());
    // right() of a QRect is its last pixel, so the next free one is right() + 1. The widths here
    // are provisional: the version text is set in Load, which measures it and places both labels
    // again.
    lblVerSuffix->setGeometry(lblVer->geometry().right() + 1, lblVerCaption->y(), WidgetKit::TwipsToPx(400),
                              lblVerCaption->height());

    // The window cannot be resized, as all positions are fixed. The height grows when the contents
    // need more than formHeight: at present 7800 + 600 + 300 is 8700, so 8850 stands.
    setFixedSize(WidgetKit::TwipsToPx(formWidth), WidgetKit::TwipsToPx(std::max(formHeight, bottomTop + 600 + 300)));

    // Tab order: the new estimate, the group buttons, each frame's buttons, then the rest.
    QWidget *prev = cbCsEstimate;
    // Each call links the previous control to the next and moves on, so the calls below must stand
    // in the wanted tab order.
    auto chain = [&prev](QWidget *next) {
        setTabOrder(prev, next);
        prev = next;
    };
    chain(cmdUrikake);
    chain(cmdEquip);
    for (int k = 0; k < 5; ++k)
        chain(cbSelectMenu[GroupOrder[k]]);
    // Children are found in the order they were created, which is the table's order. Buttons of
    // hidden frames are linked as well; Qt passes over them while they cannot be seen.
    for (int i = 0; i < 5; ++i)
        for (QPushButton *b : fraMenu[i]->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
            chain(b);
    chain(cbEnd);
}

// Restores the position, fills in the version and brings the database schema up to date. It
// catches every exception itself and reports it, so the caller learns the outcome only from
// Loaded().
void frmMenu::Load()
{
    m_loaded = false;
    try {
        LoadFormPos(this);
        lblVer->setText(QString::number(AppInfo::Major()) + QLatin1Char('.') + QString::number(AppInfo::Minor()) +
                        QLatin1Char('.') + QString::number(AppInfo::Revision()));
        // ".0" follows the version directly.
        lblVer->adjustSize();
        lblVer->move(lblVerCaption->x() + lblVerCaption->width(), lblVerCaption->y());
        lblVer->resize(lblVer->width(), lblVerCaption->height());
        lblVerSuffix->adjustSize();
        lblVerSuffix->move(lblVer->x() + lblVer->width(), lblVerCaption->y());
        lblVerSuffix->resize(lblVerSuffix->width(), lblVerCaption->height());
        UpgradeDatabaseSchema();
        // Set last, after the schema upgrade: an exception in any step above leaves it false, and
        // OpenMainWindow then discards the menu.
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

// Makes one group current: its frame is shown, its button gets larger bold type and a different
// colour, and the other four are set back. An index outside 0 to 4 changes nothing.
void frmMenu::cbSelectMenu_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    m_selected = index;
    // The colours come from the application's palette, because each button's own palette still
    // holds what the last choice put there.
    const QPalette base = QApplication::palette();
    for (int j = 0; j < 5; ++j) {
        const bool on = j == index;
        fraMenu[j]->setVisible(on);
        QPushButton *b = cbSelectMenu[j];
        QFont f = b->font();
        f.setBold(on);
        f.setPointSize(on ? 10 : 9);
        b->setFont(f);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, on ? base.color(QPalette::Midlight) : base.color(QPalette::Base));
        b->setPalette(pal);
    }
}

// False both for a name the table does not have and for a row without an action.
bool frmMenu::HasAction(const QString &buttonName)
{
    const MenuButton *b = FindButton(buttonName);
    return b && b->action;
}

// Runs the action of the clicked button and then checks that the program still has its database. A
// name without a row or without an action is ignored.
void frmMenu::OnButton(const QString &name)
{
    const MenuButton *b = FindButton(name);
    if (!b || !b->action)
        return;
    b->action(*this);
    // A screen that had to give up the database (a backup or restore after which it could not
    // be opened again) has reported why; the program ends rather than run without it.
    if (!DatabaseSessionOpen())
        close();
}

// Asks first, with No as the default button, so that pressing Enter by accident does not start a
// check of several minutes. After a yes a second message tells the user to wait; the caller starts
// the check once that is confirmed.
bool frmMenu::ConfirmAmountCheck()
{
    if (MsgBox(QStringLiteral("顧客見積金額チェックには数分かかります。。\r\n実行しますか?"),
               vbYesNo | vbQuestion | vbDefaultButton2, AppInfo::Title()) != vbYes)
        return false;
    MsgBox(QStringLiteral("チェックを開始します。\r\nOKボタンを押して完了メッセージがでるまでお待ちください。"),
           vbOKOnly | vbExclamation, AppInfo::Title());
    return true;
}

// The single shutdown of the menu, reached from closeEvent and, when loading failed, directly from
// OpenMainWindow. The flag is set before the work starts, so a repeated call does not run EndApp
// or save the position again.
void frmMenu::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    EndApp();
    SaveFormPos(this);
}

// The event is accepted in every case, so closing the menu cannot be refused and the program has
// already been shut down when the window disappears.
void frmMenu::closeEvent(QCloseEvent *e)
{
    Unload();
    e->accept();
    // No main window is open from now on, though the object goes only later.
    if (CurrentMenu() == this)
        CurrentMenu().clear();
}

// ---------------------------------------------------------------------------------------------

bool RunMenuScreen(QDialog *screen, const std::function<void()> &prepare, const std::function<void()> &load,
                   const std::function<bool()> &loaded)
{
    // Runs a screen through its fixed steps: prepare sets properties, load fills the screen, and
    // loaded decides whether it is shown or closed. The first two may be empty; an empty loaded
    // counts as not loaded. Exceptions from any step are reported here and do not reach the
    // caller. The screen is not deleted here.
    bool shown = false;
    try {
        if (prepare)
            prepare();
        if (load)
            load();
        if (loaded && loaded()) {
            // Set before the screen is shown, so the result is true even when an error ends the
            // modal run.
            shown = true;
            ShowModal(screen);
        } else {
            screen->close();
        }
    } catch (...) {
        ShowError();
    }
    return shown;
}

// ---------------------------------------------------------------------------------------------
// The main window of the program is the menu.

bool OpenMainWindow()
{
    auto *menu = new frmMenu;
    // The menu has no parent; once open, it is deleted by Qt after it has been closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->Load();
    if (!menu->Loaded()) {
        // A menu that failed to load was never shown, so no close event will come: the shutdown is
        // run by hand and the object deleted directly.
        menu->Unload();
        delete menu;
        return false;
    }
    // Set only now, so MainWindow() gives nullptr while the menu is loading and after a failed
    // load.
    CurrentMenu() = menu;
    menu->show();
    return true;
}

QMainWindow *MainWindow() { return CurrentMenu().data(); }

void CloseMainWindow()
{
    // Does nothing when no menu is open, so it may be called at any time.
    if (frmMenu *menu = CurrentMenu().data()) {
        menu->close();
        CurrentMenu().clear();
    }
}
