// Every command of every screen reads the entry being typed before it asks or does anything, however
// it is run. The walk opens every screen of the menu as a clerk does (and the editors and lists its
// 追加, 編集, 詳細 and 検索 open), types into the first date or number box of each (and into a date
// or number cell of its editable grids) an entry the box refuses, the focus staying in it, and runs
// each command of the screen by its Alt+letter and by a click on its button:
// message 101 once, naming the box or cell, and nothing else said or opened; the screen stays, the
// box keeps its value and the focus. The commands are not listed by hand.
#include "support/app/NumberEntryWalk.h"

#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTabBar>
#include <algorithm>
#include <iostream>
#include <optional>

namespace {

// The letter that runs the control by Alt ("印刷(&P)" is P), or none.
QChar AltLetter(const QString &caption)
{
    const qsizetype at = caption.indexOf(u'&');
    const QChar letter = at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper() : QChar();
    return (letter >= u'A' && letter <= u'Z') || (letter >= u'0' && letter <= u'9') ? letter : QChar();
}

// How many controls of the window show each letter (a letter two share only moves the focus).
QMap<QChar, int> LetterUses(QDialog *screen)
{
    QMap<QChar, int> uses;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            ++uses[AltLetter(b->text())];
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            ++uses[AltLetter(l->text())];
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            ++uses[AltLetter(group->title())];
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                ++uses[AltLetter(bar->tabText(i))];
    }
    return uses;
}

// The cells the walk types into, by their column's header, with an entry each refuses.
struct RefusedCell {
    const char16_t *header;
    const char16_t *entry;
};
constexpr RefusedCell kCells[] = {{u"入金日", u"2026/02/30"}, {u"数量", u"1e3"}, {u"価格", u"1e3"}};

class EveryCommandTest : public PriceFixture {
protected:
    // What the clerk is typing in: a box, or a grid's cell, with the entry it refuses.
    struct Entry {
        QWidget *box = nullptr; // the box, or the grid
        QLineEdit *edit = nullptr;
        int row = 0, col = 0; // a cell
        QString text;
        QString names; // how message 101 names it
    };

    void SetUp() override
    {
        PriceFixture::SetUp();
        SampleEstimate sample = MakeSampleEstimate();
        StoreSampleEstimate(sample);
        TemplateSeed::ProductTemplate(Conn());
        // No insurance kind left out of the unpaid search: the bulk payment list shows the sample
        // estimate, with its 入金日 cell.
        clsProfile().SaveValue(QStringLiteral("PaySearch"), QStringLiteral("PayChkIns"), QStringLiteral("0000"));
        m_prevMsg = SetMsgBoxHook([this](const MsgBoxRequest &r) {
            m_shown << r;
            return r.DefaultAnswer();
        });
        m_prevModal = SetModalHook([this](QDialog *d) {
            if (m_opening && m_depth < 3)
                Walk(d);
            else if (!m_opening)
                m_opened << MenuScreens::NameOf(d);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        SetMsgBoxHook(m_prevMsg);
        SetModalHook(m_prevModal);
        PriceFixture::TearDown();
    }

    void WalkTheMenu()
    {
        ASSERT_TRUE(OpenMainWindow());
        auto *menu = qobject_cast<frmMenu *>(MainWindow());
        ASSERT_NE(menu, nullptr);
        MenuScreens::ClickEach(menu, [](QPushButton *b) { b->click(); });
    }

    static void Activate(QDialog *screen)
    {
        QApplication::setActiveWindow(screen);
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen)) << MenuScreens::NameOf(screen).toStdString();
    }

    // The screen shown: its commands run over a refused entry, then the editors and lists its
    // buttons open are walked in turn.
    void Walk(QDialog *screen)
    {
        ++m_depth;
        m_screens << MenuScreens::NameOf(screen);
        screen->show();
        Activate(screen);
        // Each tab shown in turn, until one shows an entry to type (the commands are the window's).
        bool tried = false;
        const QList<TabStrip *> strips = screen->findChildren<TabStrip *>();
        for (int round = 0; round <= int(strips.size()); ++round) {
            if (round > 0) {
                TabStrip *strip = strips[round - 1];
                for (int t = 0; t < strip->Tabs() && !tried && screen->isVisible(); ++t) {
                    if (!strip->isVisible() || !strip->isTabEnabled(t) || strip->Tab() == t)
                        continue;
                    strip->SetTab(t);
                    tried = TryScreen(screen);
                }
            } else {
                tried = TryScreen(screen);
            }
        }
        screen->hide();
        --m_depth;
    }

    // The screen as it shows now: its commands run over a refused entry (true when it had one),
    // then the editors and lists its buttons open are walked.
    bool TryScreen(QDialog *screen)
    {
        if (!screen->isVisible())
            return false;
        Activate(screen);
        m_opening = false;
        const bool tried = TryCommands(screen);
        m_opening = true;
        if (screen->isVisible()) {
            // A list with nothing chosen takes its first entry (the record 編集 opens).
            for (QComboBox *combo : screen->findChildren<QComboBox *>()) {
                if (!combo->isVisible() || !combo->isEnabled() || combo->isEditable() || combo->currentIndex() > 0)
                    continue;
                for (int i = 0; i < combo->count(); ++i)
                    if (!combo->itemText(i).trimmed().isEmpty()) {
                        combo->setCurrentIndex(i);
                        emit combo->activated(i);
                        break;
                    }
            }
            const QList<QPushButton *> buttons = screen->findChildren<QPushButton *>();
            for (const QPointer<QPushButton> b : buttons) {
                if (!b || !b->isVisible() || !b->isEnabled())
                    continue;
                const QString caption = b->text().remove(QLatin1Char('&'));
                for (const char16_t *opens : {u"追加", u"編集", u"詳細", u"検索"})
                    if (caption.startsWith(QString::fromUtf16(opens)))
                        b->click();
            }
        }
        return tried;
    }

    // The first box of the screen that takes a date or a number, with an entry it refuses; else a
    // cell of the table above.
    static std::optional<Entry> EntryOf(QDialog *screen)
    {
        for (QLineEdit *edit : screen->findChildren<QLineEdit *>()) {
            if (edit->window() != screen || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() ||
                edit->focusPolicy() == Qt::NoFocus)
                continue;
            if (auto *date = qobject_cast<ImDate *>(edit))
                return Entry{date,
                             date,
                             0,
                             0,
                             date->YearOnly() ? QStringLiteral("0999") : QStringLiteral("2026/02/30"),
                             QStringLiteral("「%1」に").arg(EntryCaption(date))};
            if (auto *number = qobject_cast<ImNumber *>(edit))
                return Entry{
                    number, number, 0, 0, QStringLiteral("1,23"), QStringLiteral("「%1」に").arg(EntryCaption(number))};
        }
        for (FlexGrid *grid : screen->findChildren<FlexGrid *>()) {
            if (!grid->isVisible() || !grid->Editable() || grid->Rows() <= grid->FixedRows())
                continue;
            for (int col = grid->FixedCols(); col < grid->Cols(); ++col)
                for (const RefusedCell &cell : kCells)
                    if (!grid->ColHidden(col) && grid->TextMatrix(0, col) == QString::fromUtf16(cell.header))
                        return Entry{grid,
                                     nullptr,
                                     grid->FixedRows(),
                                     col,
                                     QString::fromUtf16(cell.entry),
                                     QStringLiteral("「%1」に").arg(QString::fromUtf16(cell.header))};
        }
        return std::nullopt;
    }

    // The entry typed, the focus in it; false when the cell does not open.
    static bool Type(Entry &e)
    {
        if (auto *grid = qobject_cast<FlexGrid *>(e.box)) {
            grid->setFocus();
            if (!grid->EditCell(e.row, e.col))
                return false;
            e.edit = TypedNumbers::EditOf(grid->Editor());
            if (!e.edit)
                return false;
        } else {
            e.box->setFocus();
        }
        QCoreApplication::processEvents();
        // Put in whole: the box reads it as the clerk goes on.
        e.edit->setText(e.text);
        return e.edit->hasFocus();
    }

    static QString ValueOf(const Entry &e)
    {
        if (auto *grid = qobject_cast<FlexGrid *>(e.box))
            return grid->TextMatrix(e.row, e.col);
        if (auto *date = qobject_cast<ImDate *>(e.box))
            return date->Value();
        return static_cast<ImNumber *>(e.box)->Value();
    }

    // Each command of the screen with a letter of its own, by that letter and by a click, over
    // the refused entry.
    bool TryCommands(QDialog *screen)
    {
        std::optional<Entry> entry = EntryOf(screen);
        // A cell that opens no editor here (a row with nothing to count) is no entry to try.
        if (!entry || !Type(*entry)) {
            if (entry)
                if (auto *grid = qobject_cast<FlexGrid *>(entry->box))
                    grid->FinishEdit(false);
            return false;
        }
        if (auto *grid = qobject_cast<FlexGrid *>(entry->box))
            grid->FinishEdit(false);
        const QMap<QChar, int> uses = LetterUses(screen);
        QList<QPointer<QPushButton>> commands;
        for (QPushButton *b : screen->findChildren<QPushButton *>())
            if (b->window() == screen && b->isVisible() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus &&
                !AltLetter(b->text()).isNull() && uses.value(AltLetter(b->text())) == 1)
                commands << b;
        for (const QPointer<QPushButton> &b : commands) {
            for (const bool byLetter : {true, false}) {
                if (!b || !screen->isVisible())
                    return true;
                const QString where =
                    QStringLiteral("%1 %2 %3")
                        .arg(MenuScreens::NameOf(screen), b->text().remove(u'&'),
                             byLetter ? QStringLiteral("by Alt+") + AltLetter(b->text()) : QStringLiteral("clicked"));
                SCOPED_TRACE(where.toStdString());
                const QString before = ValueOf(*entry);
                if (!Type(*entry)) {
                    m_faults << where + QStringLiteral(": the entry could not be typed");
                    return true;
                }
                m_tried << where;
                m_shown.clear();
                m_opened.clear();
                if (byLetter) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key(AltLetter(b->text()).unicode()),
                                    Qt::AltModifier);
                    QTest::qWait(150); // a letter's press shows for a moment before it clicks
                } else {
                    QTest::mouseClick(b, Qt::LeftButton);
                }
                QCoreApplication::processEvents();
                QStringList said;
                for (const MsgBoxRequest &r : m_shown)
                    said << QStringLiteral("%1 %2").arg(r.MsgCode).arg(r.Prompt);
                QWidget *focus = QApplication::focusWidget();
                const bool held = m_shown.size() == 1 && m_shown[0].MsgCode == 101 &&
                                  m_shown[0].Prompt.contains(entry->names) && m_opened.isEmpty() &&
                                  screen->isVisible() && focus &&
                                  (focus == entry->box || entry->box->isAncestorOf(focus)) && ValueOf(*entry) == before;
                if (!held)
                    m_faults << QStringLiteral("%1 -> said %2; opened %3; %4; value \"%5\" (was \"%6\")")
                                    .arg(where, said.join(u'/'), m_opened.join(u','),
                                         screen->isVisible() ? QStringLiteral("focus on ") + MenuScreens::NameOf(focus)
                                                             : QStringLiteral("the screen closed"),
                                         ValueOf(*entry), before);
                if (auto *grid = qobject_cast<FlexGrid *>(entry->box))
                    grid->FinishEdit(false);
                if (!screen->isVisible())
                    return true;
                Activate(screen);
            }
        }
        return true;
    }

    MsgBoxHook m_prevMsg;
    ModalHook m_prevModal;
    QList<MsgBoxRequest> m_shown;
    QStringList m_opened; // the screens a command opened
    bool m_opening = true;
    int m_depth = 0;
    QStringList m_screens, m_tried, m_faults;
};

TEST_F(EveryCommandTest, EveryCommandReadsTheEntryBeingTypedFirst)
{
    WalkTheMenu();
    // The walk ran the commands that ask a question before they do anything: the bulk payment
    // list's 印刷 (203), the editors' キャンセル (302), the template's and the price rows' commands,
    // a master list's.
    for (const char *command : {"frmCsPayList 印刷(P) by Alt+P", "frmCsPayList プレビュー(I) by Alt+I",
                                "frmCsPayList 印刷(P) clicked", "frmCustomer キャンセル(E) by Alt+E",
                                "frmCustomerChart キャンセル(E) by Alt+E", "frmSystem キャンセル(E) by Alt+E"})
        EXPECT_TRUE(m_tried.contains(QString::fromUtf8(command))) << command;
    for (const char *screen : {"frmMsEstimate", "frmKakakuKI", "frmCsEstimate", "frmCsEstimateList"})
        EXPECT_TRUE(std::any_of(m_tried.begin(), m_tried.end(), [&](const QString &t) {
            return t.startsWith(QString::fromLatin1(screen) + u' ');
        })) << screen;
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " commands ran past a refused entry:\n"
                                    << m_faults.join(u'\n').toStdString();
    std::cerr << "screens: " << m_screens.join(u' ').toStdString()
              << "\ncommands: " << m_tried.join(u'\n').toStdString() << std::endl;
}

} // namespace
