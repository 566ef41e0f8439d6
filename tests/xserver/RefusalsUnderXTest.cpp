// A refusal stops what the clerk asked for, under a real X server with a window manager, with the
// program's own message box shown for real and answered by a key press through the X server: an
// entry that a box (or a cell) refuses as the clerk closes the screen (Alt+F4, 閉じる, Esc),
// shows another tab (a click on it, Ctrl+Tab, Ctrl+Shift+Tab) or clicks 反映 says message 101 once,
// naming the box, and leaves the clerk where the entry was: the screen open, its tab shown, the
// focus in the box, the old value kept. The close's save question comes only after every box has
// read whole. Every command of those screens (and of the bulk payment list), run by its Alt+letter,
// reads the entry before it asks or does anything. One table names the screens with a tab strip and
// the editors that close, with the entry each refuses.
#include "estimates/editor/CsEstimateFixture.h"
#include "support/app/MenuScreens.h"
#include "templates/TemplateSeed.h"
#include "xserver/XInput.h"

#include "admin/frmSystem.h"
#include "billing/basListedEstimates.h"
#include "billing/frmCsEstimateList.h"
#include "billing/frmCsPayList.h"
#include "billing/frmCsUrikakeSystem.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerChart.h"
#include "estimates/frmCsEstimate.h"
#include "pricescreens/frmKakakuKI.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "statistics/frmStWorkPlan.h"
#include "templates/frmMsEstimate.h"
#include "ui/basEntryRefusal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr unsigned kCloseKeyF4 = 0xffc1;

// While it lasts, the program's message boxes are shown for real (no hook answers them): each is
// answered once it is the active window, by a real key press through the X server (Return, its
// default button). A modal screen of another kind is sent away with Esc. What each box said is
// kept, in order.
class RealMessageBoxes {
public:
    RealMessageBoxes() : m_msg(SetMsgBoxHook({})), m_modal(SetModalHook({}))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerShown(); });
        m_timer.start(20);
    }
    ~RealMessageBoxes()
    {
        m_timer.stop();
        SetModalHook(m_modal);
        SetMsgBoxHook(m_msg);
    }
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    QStringList TakeSaid() { return std::exchange(m_said, {}); }
    const QStringList &Said() const { return m_said; }

private:
    void AnswerShown()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_answered || !modal->isVisible() || QApplication::activeWindow() != modal)
            return;
        m_answered = modal;
        unsigned key = XInput::Escape;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_said << box->text();
            key = XInput::Return;
        }
        XInput::Key(key);
    }

    MsgBoxHook m_msg;
    ModalHook m_modal;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
    QStringList m_said;
};

// How the clerk leaves an entry for something else.
enum class Leave { AltF4, CloseButton, Escape, TabClick, CtrlTab, CtrlShiftTab, Update, AltCommand };

const char *NameOf(Leave how)
{
    switch (how) {
    case Leave::AltF4: return "Alt+F4";
    case Leave::CloseButton: return "閉じる";
    case Leave::Escape: return "Esc";
    case Leave::TabClick: return "a click on another tab";
    case Leave::CtrlTab: return "Ctrl+Tab";
    case Leave::CtrlShiftTab: return "Ctrl+Shift+Tab";
    case Leave::Update: return "反映";
    case Leave::AltCommand: return "a command's Alt+letter";
    }
    return "";
}

// A screen and the entry it refuses: the box (or the grid whose cell is typed in), the text, and
// what the box holds (its value as the save reads it).
struct RefusingScreen {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> open; // loaded, not yet shown
    std::function<QWidget *(QDialog *)> box;
    QString entry;
    QString cellCaption = QString(); // for a grid: the column of the first row's cell typed in
};

// The column of the grid headed by the caption (0 for none).
int ColumnOf(FlexGrid *grid, const QString &caption)
{
    for (int c = 1; c < grid->Cols(); ++c)
        if (grid->TextMatrix(0, c) == caption)
            return c;
    return 0;
}

// The visible, enabled push button of the screen with the caption.
QPushButton *ButtonOf(QDialog *screen, const QString &caption)
{
    for (QPushButton *b : screen->findChildren<QPushButton *>())
        if (b->text() == caption && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

// A command of the screen that stores nothing by itself, reached by Alt and its letter (価格更新,
// the template's プレビュー); null for a screen without one.
QPushButton *CommandOf(QDialog *screen)
{
    for (const char *name : {"cmdNewPrice", "cmdPrt"})
        if (auto *b = screen->findChild<QPushButton *>(QString::fromLatin1(name));
            b && b->text().contains(u'&') && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

// The tab strip with pages that holds the box (null for a box on none).
TabStrip *StripOf(QWidget *box)
{
    for (TabStrip *strip : box->window()->findChildren<TabStrip *>())
        if (!strip->documentMode() && strip->isAncestorOf(box))
            return strip;
    return nullptr;
}

// The value the box holds, as the save reads it.
QString ValueOf(QWidget *box, const RefusingScreen &s)
{
    if (auto *date = qobject_cast<ImDate *>(box))
        return date->Value();
    if (auto *number = qobject_cast<ImNumber *>(box))
        return number->Value();
    if (auto *grid = qobject_cast<FlexGrid *>(box))
        return grid->TextMatrix(1, ColumnOf(grid, s.cellCaption));
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->currentText();
    if (auto *text = qobject_cast<ImText *>(box))
        return text->Text();
    return QString();
}

// The caption message 101 names the box or cell by.
QString NamedAs(QWidget *box, const RefusingScreen &s)
{
    if (qobject_cast<FlexGrid *>(box))
        return QStringLiteral("「%1」").arg(s.cellCaption);
    return QStringLiteral("「%1」に").arg(EntryCaption(box));
}

// The letter that runs the control by Alt ("印刷(&P)" is p), or none.
QChar LetterOf(const QString &caption)
{
    const qsizetype at = caption.indexOf(u'&');
    const QChar letter = at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
    return (letter >= u'a' && letter <= u'z') || (letter >= u'0' && letter <= u'9') ? letter : QChar();
}

// The commands of the screen as it shows now, each run by a letter of its own: its visible,
// enabled push buttons whose letter no other button, label or tab of the window shares (a shared
// letter only moves the focus).
QList<QPushButton *> CommandsByLetter(QDialog *screen)
{
    QMap<QChar, int> uses;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            ++uses[LetterOf(b->text())];
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            ++uses[LetterOf(l->text())];
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            ++uses[LetterOf(group->title())];
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                ++uses[LetterOf(bar->tabText(i))];
    }
    QList<QPushButton *> out;
    for (QPushButton *b : screen->findChildren<QPushButton *>())
        if (b->window() == screen && b->isVisible() && b->isEnabled() && !LetterOf(b->text()).isNull() &&
            uses.value(LetterOf(b->text())) == 1)
            out << b;
    return out;
}

bool FocusIn(QWidget *box)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus));
}

class RefusalsUnderXTest : public CsEstimateFixture {
protected:
    template <class Screen>
    static std::function<std::unique_ptr<QDialog>()> NewEditor()
    {
        return [] {
            auto f = std::make_unique<Screen>();
            f->SetEditMode(0);
            return f->Loaded() ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
        };
    }

    // Every screen with a tab strip that has a box to refuse an entry, and every editor that asks
    // before it closes, with the entry it refuses.
    QList<RefusingScreen> Screens()
    {
        const auto named = [](const char *objectName) {
            return [objectName](QDialog *d) { return d->findChild<QWidget *>(QString::fromLatin1(objectName)); };
        };
        return {
            {"frmCsEstimate 受付日", NewEditor<frmCsEstimate>(), named("idtRecvDate"), QStringLiteral("2026/02/30")},
            {"frmCsEstimate 消費税", NewEditor<frmCsEstimate>(), named("cboTax"), QStringLiteral("101")},
            {"frmCsEstimate 数量",
             [this] {
                 // A stored estimate, whose first line has an element to count.
                 auto f = std::make_unique<frmCsEstimate>();
                 f->SetEditMode(1);
                 f->SetEstId(m_sample.Est.EstId);
                 return f->Loaded() ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
             },
             named("flxMkElm"), QStringLiteral("1e3"), QStringLiteral("数量")},
            {"frmCsEstimateList 受付日（から）",
             [] {
                 auto f = std::make_unique<frmCsEstimateList>();
                 f->SetOpenMode(1);
                 f->Load();
                 return f->Loaded() ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
             },
             [](QDialog *d) { return static_cast<frmCsEstimateList *>(d)->idtRecvDate[0]; },
             QStringLiteral("2026/12/40")},
            {"frmMsEstimate 数量",
             [] {
                 // A stored template, whose first item has an element to count.
                 auto f = std::make_unique<frmMsEstimate>();
                 f->SetEditMode(1);
                 f->SetProductId(QStringLiteral("00000001"));
                 return f->Loaded() ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
             },
             named("flxMkElm"), QStringLiteral("1e3"), QStringLiteral("数量")},
            {"frmSystem 消費税",
             [] {
                 auto f = std::make_unique<frmSystem>();
                 return f->Loaded() ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
             },
             named("numTax"), QStringLiteral("101")},
            {"frmCustomer 生年月日", NewEditor<frmCustomer>(), named("idtBirth"), QStringLiteral("1958/02/30")},
            {"frmKakakuKI 新価格", NewEditor<frmKakakuKI>(), named("numNewKakaku1"), QStringLiteral("10000000")},
            {"frmCustomerChart 入通院日",
             [this] {
                 auto f = std::make_unique<frmCustomerChart>();
                 f->SetEditMode(0);
                 f->SetChart(&m_chart);
                 f->SetOrder(&m_order);
                 f->SetDoctor(&m_doctor);
                 return f->Loaded() ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
             },
             named("idtHospDate"), QStringLiteral("2026/13/01")},
            {"frmCsUrikakeSystem 入金日（から）",
             [] {
                 auto f = std::make_unique<frmCsUrikakeSystem>();
                 f->Load();
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             [](QDialog *d) { return static_cast<frmCsUrikakeSystem *>(d)->idtDateFrom[0]; },
             QStringLiteral("2026/02/30")},
            {"frmStWorkPlan 日付範囲（から）",
             [] {
                 auto f = std::make_unique<frmStWorkPlan>();
                 f->Load();
                 return std::unique_ptr<QDialog>(std::move(f));
             },
             named("idtDateFrom"), QStringLiteral("2026/02/30")},
        };
    }

    // The bulk payment list on the sample estimate, waiting for its payment (入金待): the first
    // row's 入金日 cell takes an impossible date.
    RefusingScreen PayList()
    {
        return {"frmCsPayList 入金日",
                [this] {
                    Conn()->Execute(QStringLiteral("UPDATE [顧客見積情報] SET [処理区分] = 3, [入金完了日] = NULL"));
                    auto f = std::make_unique<frmCsPayList>();
                    Recordset rs;
                    clsReadStamp read = ReadListedEstimates(gDbManager->Connection(), rs, [&] {
                        clsReportManager builder;
                        builder.Prepare(gDbManager->Connection());
                        int32_t count = 0;
                        builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), QStringLiteral("3"),
                                                   false, false, false, false, count, rs, QString());
                    });
                    f->SetRows(rs, std::move(read));
                    f->SetProcKbn(QStringLiteral("3"));
                    f->SetProcKbnNm(QStringLiteral("入金待"));
                    f->Load();
                    return f->Loaded() && f->flxEstList->Rows() > 1 ? std::unique_ptr<QDialog>(std::move(f)) : nullptr;
                },
                [](QDialog *d) { return static_cast<QWidget *>(static_cast<frmCsPayList *>(d)->flxEstList); },
                QStringLiteral("2026/02/30"), QStringLiteral("入金日")};
    }

    // The box's tab shown; then the entry typed into the box (a cell: into its editor) with the focus
    // in it.
    static void Reveal(QWidget *box)
    {
        if (TabStrip *strip = StripOf(box))
            for (int i = 0; i < strip->Tabs(); ++i)
                if (strip->widget(i)->isAncestorOf(box))
                    strip->SetTab(i);
    }
    static bool Type(QDialog *screen, QWidget *box, const RefusingScreen &s)
    {
        if (auto *grid = qobject_cast<FlexGrid *>(box)) {
            grid->setFocus(Qt::TabFocusReason);
            const int col = ColumnOf(grid, s.cellCaption);
            if (!XInput::WaitFor([&] { return grid->hasFocus(); }) || col == 0 || !grid->EditCell(1, col))
                return false;
            auto *edit = qobject_cast<QLineEdit *>(grid->Editor());
            if (!edit)
                return false;
            // A text that came in whole: its cell reads it only as the clerk leaves.
            edit->setText(s.entry);
            return edit->text() == s.entry;
        }
        box->setFocus(Qt::TabFocusReason);
        if (!XInput::WaitFor([&] { return FocusIn(box) && screen->isActiveWindow(); }))
            return false;
        QWidget *typedInto = QApplication::focusWidget();
        if (auto *line = qobject_cast<QLineEdit *>(typedInto))
            line->selectAll();
        QTest::keyClicks(typedInto, s.entry);
        return true;
    }

    // Whether the screen offers the way to leave the box.
    static bool Offers(Leave how, QDialog *screen, QWidget *box)
    {
        switch (how) {
        case Leave::AltF4: return true;
        case Leave::Escape: return !qobject_cast<FlexGrid *>(box); // Esc in a cell's editor takes it back
        case Leave::CloseButton: return ButtonOf(screen, WidgetKit::CaptionClose);
        case Leave::Update: return ButtonOf(screen, WidgetKit::CaptionUpdate);
        case Leave::AltCommand: return CommandOf(screen);
        case Leave::TabClick:
        case Leave::CtrlTab:
        case Leave::CtrlShiftTab: return StripOf(box);
        }
        return false;
    }

    // Leaves the entry as the clerk does, by real keys and clicks.
    static void LeaveBy(Leave how, QDialog *screen, QWidget *box)
    {
        TabStrip *strip = StripOf(box);
        switch (how) {
        case Leave::AltF4: XInput::Key(kCloseKeyF4, {XInput::AltL}); break;
        case Leave::Escape: XInput::Key(XInput::Escape); break;
        case Leave::CloseButton: XInput::Click(ButtonOf(screen, WidgetKit::CaptionClose)); break;
        case Leave::Update: XInput::Click(ButtonOf(screen, WidgetKit::CaptionUpdate)); break;
        case Leave::AltCommand: {
            // The letter after & in the button's caption, pressed with Alt.
            const QString caption = CommandOf(screen)->text();
            XInput::Key(caption.at(caption.indexOf(u'&') + 1).toLower().unicode(), {XInput::AltL});
            break;
        }
        case Leave::TabClick:
            XInput::Click(strip->tabBar(), strip->tabBar()->tabRect((strip->Tab() + 1) % strip->Tabs()).center());
            break;
        case Leave::CtrlTab: XInput::Key(XInput::Tab, {XInput::ControlL}); break;
        case Leave::CtrlShiftTab: XInput::Key(XInput::Tab, {XInput::ControlL, XInput::ShiftL}); break;
        }
    }

    // The screen goes without a word, nothing changed: a cell's editor open again is closed first,
    // so that nothing is read as the screen goes.
    struct PutAway {
        QDialog *screen;
        QWidget *box;
        ~PutAway()
        {
            XInput::Settle();
            if (auto *grid = qobject_cast<FlexGrid *>(box))
                grid->FinishEdit(false);
            screen->hide();
            XInput::Settle();
        }
    };

    void SetUp() override
    {
        CsEstimateFixture::SetUp();
        m_sample = MakeSampleEstimate();
        StoreSampleEstimate(m_sample);
        TemplateSeed::ProductTemplate(Conn());
    }

    SampleEstimate m_sample;
    clsChart m_chart;
    clsOrder m_order;
    clsDoctor m_doctor;
};

// Each screen of the table, each way of leaving its refused entry: message 101 once naming the
// box, then the clerk is where the entry was.
TEST_F(RefusalsUnderXTest, ARefusalKeepsTheClerkWhereTheEntryWas)
{
    SKIP_WITHOUT_X();
    RealMessageBoxes boxes;
    int tried = 0;
    for (const RefusingScreen &s : Screens()) {
        for (Leave how : {Leave::AltF4, Leave::CloseButton, Leave::Escape, Leave::TabClick, Leave::CtrlTab,
                          Leave::CtrlShiftTab, Leave::Update, Leave::AltCommand}) {
            const std::string where = std::string(s.name) + ", " + NameOf(how);
            std::unique_ptr<QDialog> screen = s.open();
            ASSERT_NE(screen, nullptr) << where;
            ASSERT_TRUE(XInput::ShowActive(screen.get())) << where;
            QWidget *box = s.box(screen.get());
            ASSERT_NE(box, nullptr) << where;
            if (!Offers(how, screen.get(), box))
                continue;
            ++tried;
            const PutAway putAway{screen.get(), box};
            Reveal(box);
            const QString before = ValueOf(box, s);
            TabStrip *strip = StripOf(box);
            ASSERT_TRUE(Type(screen.get(), box, s)) << where;
            const int tab = strip ? strip->Tab() : -1;
            LeaveBy(how, screen.get(), box);
            const auto settled = [&] {
                return !boxes.Said().isEmpty() && !QApplication::activeModalWidget() &&
                       (!screen->isVisible() || (screen->isActiveWindow() && FocusIn(box)));
            };
            XInput::WaitFor(settled, 10000);
            XInput::Settle();
            const QStringList said = boxes.TakeSaid();
            ASSERT_EQ(said.size(), 1) << where << ": " << said.join(u'|').toStdString();
            EXPECT_TRUE(said[0].contains(NamedAs(box, s))) << where << ": " << said[0].toStdString();
            ASSERT_TRUE(screen->isVisible()) << where << ": the screen closed";
            if (strip) {
                EXPECT_EQ(strip->Tab(), tab) << where << ": the tab changed";
            }
            EXPECT_TRUE(XInput::WaitFor([&] { return FocusIn(box); }))
                << where << ": the focus is on " << MenuScreens::NameOf(QApplication::focusWidget()).toStdString()
                << " (" << XInput::FocusReport().toStdString() << ")";
            EXPECT_EQ(ValueOf(box, s), before) << where;
        }
    }
    EXPECT_GE(tried, 40);
}

// Every command of each screen, run by its Alt+letter while the clerk is still typing an entry the
// box (or cell) refuses, reads that entry before it asks or does anything: message 101 once, naming
// the box, and nothing else (no question, no screen opened, nothing printed); the screen stays, the
// focus in the box, the old value kept. The bulk payment list's プレビュー and 印刷 asked 203 before
// anything read the cell, the editors' キャンセル its question 302.
TEST_F(RefusalsUnderXTest, EveryCommandByItsLetterReadsTheEntryFirst)
{
    SKIP_WITHOUT_X();
    RealMessageBoxes boxes;
    QList<RefusingScreen> screens = Screens();
    screens << PayList();
    QStringList tried;
    for (const RefusingScreen &s : screens) {
        // The screen's commands, by their captions, as a fresh screen shows them.
        QStringList captions;
        {
            std::unique_ptr<QDialog> screen = s.open();
            ASSERT_NE(screen, nullptr) << s.name;
            ASSERT_TRUE(XInput::ShowActive(screen.get())) << s.name;
            QWidget *box = s.box(screen.get());
            ASSERT_NE(box, nullptr) << s.name;
            const PutAway putAway{screen.get(), box};
            Reveal(box);
            XInput::Settle();
            for (QPushButton *b : CommandsByLetter(screen.get()))
                captions << b->text();
        }
        for (const QString &caption : captions) {
            const std::string where = std::string(s.name) + ", Alt+" + QString(LetterOf(caption)).toStdString() + " (" +
                                      caption.toStdString() + ")";
            std::unique_ptr<QDialog> screen = s.open();
            ASSERT_NE(screen, nullptr) << where;
            ASSERT_TRUE(XInput::ShowActive(screen.get())) << where;
            QWidget *box = s.box(screen.get());
            const PutAway putAway{screen.get(), box};
            Reveal(box);
            const QString before = ValueOf(box, s);
            ASSERT_TRUE(Type(screen.get(), box, s)) << where;
            tried << QString::fromStdString(where);
            XInput::Key(LetterOf(caption).unicode(), {XInput::AltL});
            const auto settled = [&] {
                return !boxes.Said().isEmpty() && !QApplication::activeModalWidget() &&
                       (!screen->isVisible() || (screen->isActiveWindow() && FocusIn(box)));
            };
            XInput::WaitFor(settled, 10000);
            XInput::Settle();
            const QStringList said = boxes.TakeSaid();
            ASSERT_EQ(said.size(), 1) << where << ": " << said.join(u'|').toStdString();
            EXPECT_TRUE(said[0].contains(NamedAs(box, s))) << where << ": " << said[0].toStdString();
            ASSERT_TRUE(screen->isVisible()) << where << ": the screen closed";
            EXPECT_TRUE(XInput::WaitFor([&] { return FocusIn(box); }))
                << where << ": the focus is on " << MenuScreens::NameOf(QApplication::focusWidget()).toStdString()
                << " (" << XInput::FocusReport().toStdString() << ")";
            EXPECT_EQ(ValueOf(box, s), before) << where;
        }
    }
    // Each screen of the table had commands to run; among them the ones that ask first.
    for (const char *command :
         {"frmCsPayList 入金日, Alt+p", "frmCsPayList 入金日, Alt+i", "frmCustomer 生年月日, Alt+e",
          "frmCustomerChart 入通院日, Alt+e", "frmSystem 消費税, Alt+e"})
        EXPECT_TRUE(std::any_of(tried.begin(), tried.end(),
                                [&](const QString &t) { return t.startsWith(QString::fromUtf8(command)); }))
            << command << " not among: " << tried.join(u'\n').toStdString();
}

// An editor destroyed while a cell's editor is open with a typed entry, however it goes (deleted as
// it is shown, hidden first, later by the event loop, with the window it was opened over): the
// entry goes with it, nothing is read or said, and the program goes on.
TEST_F(RefusalsUnderXTest, AnEditorGoesWithACellEditorOpen)
{
    SKIP_WITHOUT_X();
    RealMessageBoxes boxes;
    enum class Goes { Deleted, HiddenThenDeleted, DeletedLater, WithItsParent };
    int tried = 0;
    for (const RefusingScreen &s : Screens()) {
        if (QString::fromUtf8(s.name).section(u' ', 1) != QStringLiteral("数量"))
            continue;
        ++tried;
        for (Goes how : {Goes::Deleted, Goes::HiddenThenDeleted, Goes::DeletedLater, Goes::WithItsParent}) {
            const std::string where = std::string(s.name) + ", way " + std::to_string(int(how));
            auto parent = std::make_unique<QWidget>();
            std::unique_ptr<QDialog> screen = s.open();
            ASSERT_NE(screen, nullptr) << where;
            if (how == Goes::WithItsParent)
                screen->setParent(parent.get(), screen->windowFlags());
            ASSERT_TRUE(XInput::ShowActive(screen.get())) << where;
            QWidget *box = s.box(screen.get());
            Reveal(box);
            RefusingScreen typed = s;
            typed.entry = QStringLiteral("7");
            ASSERT_TRUE(Type(screen.get(), box, typed)) << where;
            ASSERT_TRUE(static_cast<FlexGrid *>(box)->IsEditing()) << where;
            QPointer<QDialog> gone(screen.get());
            switch (how) {
            case Goes::Deleted: screen.reset(); break;
            case Goes::HiddenThenDeleted:
                screen->hide();
                XInput::Settle();
                screen.reset();
                break;
            case Goes::DeletedLater: screen.release()->deleteLater(); break;
            case Goes::WithItsParent:
                static_cast<void>(screen.release()); // the parent owns it
                parent.reset();
                break;
            }
            XInput::WaitFor([&] { return gone.isNull(); });
            XInput::Settle();
            EXPECT_TRUE(gone.isNull()) << where;
            EXPECT_TRUE(boxes.TakeSaid().isEmpty()) << where;
        }
    }
    EXPECT_EQ(tried, 2);
}

// Ctrl+Tab in a cell's editor with an entry the cell takes: the next tab shows, and back on the
// cell's tab (Ctrl+Shift+Tab) the cell has the entry.
TEST_F(RefusalsUnderXTest, CtrlTabInACellTakesItsEntryAndTurns)
{
    SKIP_WITHOUT_X();
    RealMessageBoxes boxes;
    for (const RefusingScreen &s : Screens()) {
        if (QString::fromUtf8(s.name).section(u' ', 1) != QStringLiteral("数量"))
            continue;
        std::unique_ptr<QDialog> screen = s.open();
        ASSERT_NE(screen, nullptr) << s.name;
        ASSERT_TRUE(XInput::ShowActive(screen.get())) << s.name;
        QWidget *box = s.box(screen.get());
        const PutAway putAway{screen.get(), box};
        Reveal(box);
        TabStrip *strip = StripOf(box);
        ASSERT_NE(strip, nullptr) << s.name;
        RefusingScreen typed = s;
        typed.entry = QStringLiteral("7");
        ASSERT_TRUE(Type(screen.get(), box, typed)) << s.name;
        const int tab = strip->Tab();
        XInput::Key(XInput::Tab, {XInput::ControlL});
        EXPECT_TRUE(XInput::WaitFor([&] { return strip->Tab() != tab; })) << s.name;
        XInput::Key(XInput::Tab, {XInput::ControlL, XInput::ShiftL});
        EXPECT_TRUE(XInput::WaitFor([&] { return strip->Tab() == tab; })) << s.name;
        EXPECT_EQ(ValueOf(box, s), QStringLiteral("7")) << s.name;
        EXPECT_FALSE(static_cast<FlexGrid *>(box)->IsEditing()) << s.name;
        EXPECT_TRUE(boxes.TakeSaid().isEmpty()) << s.name;
    }
}

} // namespace
