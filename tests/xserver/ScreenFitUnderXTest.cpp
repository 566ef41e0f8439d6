// The screens on a laptop's desktop, under a real X server with a window manager: every screen,
// opened as its opener opens it, has a frame (title bar and borders as the window manager draws
// them) that fits a 1366×768 screen with a panel of 40 px, and shows its buttons whole. The
// editors keep every control where it is when data arrives: a template chosen in the customer
// estimate, a stored estimate, template or customer opened.
#include "support/app/AppFixture.h"
#include "support/app/EstimateFixture.h"
#include "support/app/MenuScreens.h"
#include "xserver/XInput.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "billing/frmCsPayList.h"
#include "billing/frmCsUrikakeList.h"
#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "customers/clsChart.h"
#include "customers/clsCustomerManager.h"
#include "customers/frmCsUpdConf.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerChart.h"
#include "estimates/frmCalcPrice.h"
#include "estimates/frmCsEstimate.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "pricescreens/frmKakakuADD.h"
#include "pricescreens/frmKakakuKAN.h"
#include "pricescreens/frmKakakuKI.h"
#include "pricescreens/frmKakakuSEI.h"
#include "pricescreens/frmKakakuSYU.h"
#include "statistics/frmStMoneyEndList.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/frmMsEstimate.h"
#include "templates/frmMstEstimateDialog.h"
#include "ui/frmCalendar.h"
#include "ui/frmSelDirectory.h"
#include "ui/frmSelectList.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMargins>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <memory>
#include <ostream>

#ifdef KELMORA_HAVE_XTEST
#include <xcb/xcb.h>
#endif

QT_BEGIN_NAMESPACE
// Failed comparisons of places print them.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}
QT_END_NAMESPACE

namespace {

// A laptop's desktop: the screen less a panel along one edge.
constexpr int kDesktopWidth = 1366;
constexpr int kDesktopHeight = 768 - 40;

// The frame the window manager drew around a window, as it announces it on the window
// (_NET_FRAME_EXTENTS); no margins while it has not.
QMargins FrameExtents(QWidget *window)
{
    QMargins out;
#ifdef KELMORA_HAVE_XTEST
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return out;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return out;
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (p && p->format == 32 && xcb_get_property_value_length(p) == 16) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(p));
        out = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
    }
    std::free(p);
    std::free(atom);
#else
    Q_UNUSED(window);
#endif
    return out;
}

// Shows the screen as the active window under the window manager and checks its frame against the
// desktop: the frame as the window manager drew it (its title bar measured, not guessed) fits, and
// every button the screen shows lies whole inside it. The screen is saved as a PNG.
void ExpectFits(QWidget *screen)
{
    const std::string name = MenuScreens::NameOf(screen).toStdString();
    ASSERT_TRUE(XInput::ShowActive(screen)) << name;
    // A window without a title bar of its own (the calendar) gets no frame.
    QMargins frame;
    if (!(screen->windowFlags() & Qt::FramelessWindowHint)) {
        ASSERT_TRUE(XInput::WaitFor([&] { return !(frame = FrameExtents(screen)).isNull(); }))
            << name << ": the window manager gave it no frame";
    }
    XInput::Settle();
    const QSize framed = screen->size().grownBy(frame);
    EXPECT_LE(framed.width(), kDesktopWidth) << name << " is " << framed.width() << " px wide with its frame";
    EXPECT_LE(framed.height(), kDesktopHeight)
        << name << " is " << framed.height() << " px high with its frame (title bar " << frame.top() << " px)";
    for (QPushButton *b : screen->findChildren<QPushButton *>()) {
        if (!b->isVisible() || b->window() != screen)
            continue;
        bool scrolled = false;
        for (QWidget *p = b->parentWidget(); p && p != screen; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled)
            continue;
        const QRect at(b->mapTo(screen, QPoint(0, 0)), b->size());
        EXPECT_TRUE(screen->rect().contains(at)) << name << ": " << MenuScreens::NameOf(b).toStdString() << " is cut";
    }
    EXPECT_TRUE(screen->grab().save(ArtifactPath(QStringLiteral("fit-%1.png").arg(MenuScreens::NameOf(screen)))));
    // A screen with tabs: each tab as well, since each lays its fields out in the same room (a
    // strip of index tabs without pages has nothing of its own to show).
    for (TabStrip *tabs : screen->findChildren<TabStrip *>()) {
        if (tabs->currentWidget() && tabs->currentWidget()->findChildren<QWidget *>().isEmpty())
            continue;
        const int shown = tabs->Tab();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->SetTab(i);
            XInput::Settle();
            EXPECT_TRUE(
                screen->grab().save(ArtifactPath(QStringLiteral("fit-%1-%2-%3.png")
                                                     .arg(MenuScreens::NameOf(screen), MenuScreens::NameOf(tabs))
                                                     .arg(i))));
        }
        tabs->SetTab(shown);
    }
}

using ScreenFitUnderXTest = AppFixture;

// The menu and every screen its buttons open, each as the menu opens it.
TEST_F(ScreenFitUnderXTest, EveryMenuScreenFitsALaptopDesktop)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    ExpectFits(menu);

    const QStringList opened = MenuScreens::OpenEach(menu, Msgs(), [&](QDialog *d) { ExpectFits(d); });
    EXPECT_EQ(opened.size(), MenuScreens::kCount) << opened.join(u' ').toStdString();
}

// The screens the others open: the editors of a customer, a chart, a template, a price row and
// the small dialogs.
TEST_F(ScreenFitUnderXTest, EveryEditorAndDialogFitsALaptopDesktop)
{
    SKIP_WITHOUT_X();
    {
        frmCustomer f;
        f.SetEditMode(0);
        ASSERT_TRUE(f.Loaded());
        ExpectFits(&f);
    }
    {
        clsChart chart;
        clsOrder order;
        clsDoctor doctor;
        frmCustomerChart f;
        f.SetEditMode(0);
        f.SetChart(&chart);
        f.SetOrder(&order);
        f.SetDoctor(&doctor);
        ASSERT_TRUE(f.Loaded());
        ExpectFits(&f);
    }
    {
        frmMsEstimate f;
        f.SetEditMode(0);
        f.SetProductId(QString());
        ASSERT_TRUE(f.Loaded());
        ExpectFits(&f);
    }
    {
        frmCalcPrice f;
        f.SetAskDiff(70000);
        ASSERT_TRUE(f.Loaded());
        ExpectFits(&f);
    }
    {
        frmMstEstimateDialog f;
        f.SetProductCd(QStringLiteral("A001"));
        f.SetProductNm(QStringLiteral("長下肢装具"));
        ASSERT_TRUE(f.Loaded());
        ExpectFits(&f);
    }
    {
        frmCalendar f;
        f.Load();
        ExpectFits(&f);
    }
    {
        frmSelDirectory f;
        f.SetPath(Folder().Path());
        f.Load();
        ExpectFits(&f);
    }
    {
        // The widest picker: the customers, as the estimate's ▼ beside 氏名 lists them.
        SampleEstimate sample = MakeSampleEstimate();
        StoreSampleEstimate(sample);
        frmSelectList f;
        f.SetTblName(QStringLiteral("顧客"));
        f.SetRecordset(Shared<clsCustomerManager>().GetSelectList(QString(), QStringLiteral("[顧客番号]")));
        f.Load();
        ASSERT_TRUE(f.Loaded());
        ExpectFits(&f);
    }
    // The lists a search opens, laid out as they are before the rows come in.
    {
        frmCsPayList f;
        ExpectFits(&f);
    }
    {
        frmCsUrikakeList f;
        ExpectFits(&f);
    }
    {
        frmStMoneyEndList f;
        ExpectFits(&f);
    }
    {
        frmCsUpdConf f;
        ExpectFits(&f);
    }
    const std::function<std::unique_ptr<PriceRowEditor>()> editors[] = {
        [] { return std::make_unique<frmKakakuSYU>(); }, [] { return std::make_unique<frmKakakuKI>(); },
        [] { return std::make_unique<frmKakakuADD>(); }, [] { return std::make_unique<frmKakakuSEI>(); },
        [] { return std::make_unique<frmKakakuKAN>(); }};
    for (const auto &make : editors) {
        std::unique_ptr<PriceRowEditor> f = make();
        f->SetEditMode(0);
        ASSERT_TRUE(f->Loaded()) << MenuScreens::NameOf(f.get()).toStdString();
        ExpectFits(f.get());
    }
}

// Where each control of an area lies in its window, by name and count among those of its name
// (so that a control made while the screen works, such as a cell's editor, shifts no other).
QMap<QString, QRect> Places(QWidget *area, const QString &prefix = QString())
{
    QMap<QString, QRect> out;
    QMap<QString, int> seen;
    for (QWidget *w : area->findChildren<QWidget *>()) {
        const QString name = MenuScreens::NameOf(w);
        const int k = seen[name]++;
        if (w->isVisible())
            out.insert(QStringLiteral("%1%2 %3").arg(prefix, name).arg(k),
                       QRect(w->mapTo(area->window(), QPoint(0, 0)), w->size()));
    }
    return out;
}

// The places of a screen's controls on each of its tabs (a screen without tabs: as it shows).
QMap<QString, QRect> PlacesOnEveryTab(QWidget *screen, TabStrip *tabs)
{
    if (!tabs)
        return Places(screen);
    QMap<QString, QRect> out;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->SetTab(i);
        XInput::Settle();
        out.insert(Places(screen, tabs->Caption(i).simplified() + QStringLiteral(": ")));
    }
    tabs->SetTab(0);
    return out;
}

// Every control shown both times lies where it lay.
void ExpectSamePlaces(const QMap<QString, QRect> &before, const QMap<QString, QRect> &after)
{
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            continue;
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " moved";
    }
}

// Shows two loaded openings of one screen, one after the other: the second keeps the first's
// window size and every control where the first has it, on every tab.
void ExpectSameLayout(QWidget *first, TabStrip *firstTabs, QWidget *second, TabStrip *secondTabs)
{
    ASSERT_TRUE(XInput::ShowActive(first));
    const QMap<QString, QRect> before = PlacesOnEveryTab(first, firstTabs);
    first->hide();
    ASSERT_TRUE(XInput::ShowActive(second));
    XInput::Settle();
    EXPECT_EQ(second->size(), first->size());
    ExpectSamePlaces(before, PlacesOnEveryTab(second, secondTabs));
}

// A template whose name and item run longer than their boxes.
clsMstEstimate StoreLongTemplate()
{
    clsMstEstimate t;
    t.ProductCd = QStringLiteral("KA-0001");
    t.ProductNm = QStringLiteral("両側金属支柱付長下肢装具（膝継手・足継手・半月付）特注");
    Shared<clsMstEstimateManager>().SaveData(t);
    const QList<clsMstItem> rows = {{t.ProductId, QStringLiteral("1"), QStringLiteral("下肢装具"),
                                     QStringLiteral("長下肢装具"), QStringLiteral("両側金属支柱付長下肢装具（特注）"),
                                     QStringLiteral("両側支柱・膝継手・足継手・半月"), QStringLiteral("1"),
                                     QStringLiteral("1")}};
    Shared<clsMstItemManager>().SaveData(rows);
    return t;
}

// A template with a long name, chosen by its code in 製品コード, fills the estimate: the columns
// of 基本情報 and 種目 stay where they were, to the pixel, and the window keeps its size.
TEST_F(ScreenFitUnderXTest, EstimateColumnsStayWhenATemplateArrives)
{
    SKIP_WITHOUT_X();
    const clsMstEstimate t = StoreLongTemplate();

    frmCsEstimate f;
    f.SetEditMode(0);
    f.SetEstId(QString());
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    const QSize size = f.size();
    f.tabCsEst->SetTab(frmCsEstimate::TabItem);
    XInput::Settle();
    const QMap<QString, QRect> items = Places(f.fraData[frmCsEstimate::TabItem]);
    f.tabCsEst->SetTab(frmCsEstimate::TabBasic);
    XInput::Settle();
    const QMap<QString, QRect> basic = Places(f.fraData[frmCsEstimate::TabBasic]);
    EXPECT_TRUE(f.grab().save(ArtifactPath(QStringLiteral("fit-frmCsEstimate-empty.png"))));

    f.txtProductCd->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.txtProductCd->hasFocus(); }));
    f.txtProductCd->SetText(t.ProductCd);
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.lblProductNm->text() == t.ProductNm; })) << "the template came";
    XInput::Settle();
    EXPECT_TRUE(f.grab().save(ArtifactPath(QStringLiteral("fit-frmCsEstimate-template.png"))));
    EXPECT_EQ(f.size(), size);
    EXPECT_EQ(Places(f.fraData[frmCsEstimate::TabBasic]).keys(), basic.keys());
    ExpectSamePlaces(basic, Places(f.fraData[frmCsEstimate::TabBasic]));
    f.tabCsEst->SetTab(frmCsEstimate::TabItem);
    XInput::Settle();
    EXPECT_EQ(Places(f.fraData[frmCsEstimate::TabItem]).keys(), items.keys());
    ExpectSamePlaces(items, Places(f.fraData[frmCsEstimate::TabItem]));
}

// A stored estimate (names, address, chart, insurance, billing parties, items, lines, claims) and
// a template with long names open with every control where it is on a new one, tab by tab, and a
// stored customer with all of it opens as one with a name only; the windows keep their size.
TEST_F(ScreenFitUnderXTest, EditorsKeepTheirLayoutWhenAStoredRecordOpens)
{
    SKIP_WITHOUT_X();
    SampleEstimate sample = MakeSampleEstimate();
    StoreSampleEstimate(sample);
    {
        SCOPED_TRACE("frmCsEstimate");
        frmCsEstimate empty;
        empty.SetEditMode(0);
        empty.SetEstId(QString());
        frmCsEstimate stored;
        stored.SetEditMode(1);
        stored.SetEstId(sample.Est.EstId);
        ASSERT_TRUE(empty.Loaded());
        ASSERT_TRUE(stored.Loaded());
        ExpectSameLayout(&empty, empty.tabCsEst, &stored, stored.tabCsEst);
        EXPECT_TRUE(stored.grab().save(ArtifactPath(QStringLiteral("fit-frmCsEstimate-stored.png"))));
        stored.tabCsEst->SetTab(frmCsEstimate::TabPrint);
        XInput::Settle();
        EXPECT_TRUE(stored.grab().save(ArtifactPath(QStringLiteral("fit-frmCsEstimate-stored-print.png"))));
    }
    {
        SCOPED_TRACE("frmMsEstimate");
        const clsMstEstimate t = StoreLongTemplate();
        frmMsEstimate empty;
        empty.SetEditMode(0);
        empty.SetProductId(QString());
        frmMsEstimate stored;
        stored.SetEditMode(1);
        stored.SetProductId(t.ProductId);
        ASSERT_TRUE(empty.Loaded());
        ASSERT_TRUE(stored.Loaded());
        ExpectSameLayout(&empty, empty.tabMstEst, &stored, stored.tabMstEst);
    }
    {
        SCOPED_TRACE("frmCustomer");
        // A customer with a name only, opened as the stored one is.
        Conn()->Execute(
            QStringLiteral("INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[編集者No]) "
                           "VALUES ('00000099',1,'99','空','',1)"));
        frmCustomer empty;
        empty.SetEditMode(1);
        empty.SetCustId(QStringLiteral("00000099"));
        empty.SetCustSubId(1);
        frmCustomer stored;
        stored.SetEditMode(1);
        stored.SetCustId(sample.Cust.CustId);
        stored.SetCustSubId(static_cast<int16_t>(sample.Cust.CustSubId.toInt()));
        ASSERT_TRUE(empty.Loaded());
        ASSERT_TRUE(stored.Loaded());
        ExpectSameLayout(&empty, nullptr, &stored, nullptr);
        EXPECT_TRUE(stored.grab().save(ArtifactPath(QStringLiteral("fit-frmCustomer-stored.png"))));
    }
}

// A message wider than the screen (a backup refused: the database's full name, the target's and
// the cause in one line; a file's name of one long word, without a folder or a blank to break at)
// is wrapped within it: every line, the file names and the cause, shows whole inside the box,
// nothing of the text lost, and the box fits a laptop's desktop. Every message shows as written,
// never read as markup.
TEST_F(ScreenFitUnderXTest, AMessageWiderThanTheScreenIsReadWhole)
{
    SKIP_WITHOUT_X();
    QString backup;
    try {
        DatabaseFile::BackupTo(DbPath(), QStringLiteral("/proc/sys/kernel/") +
                                             QStringLiteral("バックアップ先の長いフォルダ名").repeated(4) +
                                             QStringLiteral("/Kelmora20260401090000.mdb"));
    } catch (const AppError &e) {
        backup = e.Description();
    }
    ASSERT_TRUE(backup.contains(QStringLiteral("コピーできません。"))) << backup.toStdString();
    const QString oneWord = QStringLiteral("ファイル '") +
                            QStringLiteral("Kelmora_backup_of_the_workshop").repeated(8) +
                            QStringLiteral(".mdb' を開けません。<b>許可がありません</b>");
    const struct {
        QString prompt;
        const char *png;
    } cases[] = {{backup, "message-wrapped-backup.png"},
                 {oneWord, "message-wrapped-one-word.png"},
                 // A name a clerk typed, short enough for one line, is no markup either: its line
                 // break stays and its text shows as typed.
                 {QStringLiteral("顧客 <b>北村</b> &lt;誠司&gt; を削除しますか？\n見積も削除されます。"),
                  "message-name-as-typed.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.png);
        MsgBoxRequest request;
        request.Prompt = c.prompt;
        request.Style = vbOKOnly | vbExclamation;
        request.MsgCode = 901;
        QMessageBox box;
        SetUpMessageBox(box, request);
        ASSERT_TRUE(XInput::ShowActive(&box));
        XInput::Settle();
        auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Broken into lines, nothing left out or changed, and shown as written (never as markup).
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        EXPECT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join(QString()), QString(c.prompt).remove(QLatin1Char('\n')));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        const QFontMetrics metrics(label->font());
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        EXPECT_TRUE(box.rect().contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size())));
        const QRect screen = box.screen()->availableGeometry();
        EXPECT_LE(box.frameGeometry().width(), std::min(kDesktopWidth, screen.width()));
        EXPECT_TRUE(screen.contains(box.frameGeometry()));
        EXPECT_TRUE(box.grab().save(ArtifactPath(QString::fromLatin1(c.png))));
    }
}

} // namespace
