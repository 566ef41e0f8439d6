// The walk of every number entry of the program: it opens every screen of the menu as a clerk
// does, and from each screen the editors its 追加, 編集 and 詳細 buttons open, walks the widgets of
// every tab (number boxes, text boxes that take a number, typed number combos and the cells of the
// editable grids that refuse letters) and puts odd entries into each, each way in. Each must read
// the entry whole and say nothing, or refuse it whole with message 101 naming the box or cell, the
// old value kept; a way a cell's editor turns away on purpose (the middle button) puts nothing in
// and says nothing. The boxes are not listed by hand. A walk of other ways overrides Ways,
// IntoCells and Put.
#pragma once

#include "support/app/EstimateFixture.h"
#include "support/app/MenuScreens.h"
#include "support/app/PriceFixture.h"
#include "support/app/TypedNumbers.h"
#include "templates/TemplateSeed.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/ModalHost.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TypedNumber.h"
#include "ui/basEntryRefusal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>

class NumberEntryWalk : public PriceFixture {
public:
    using Way = TypedNumbers::Way;
    // Entries that are no number ("1e3", "15円", "-", "1,23", a blank inside), a fraction, full-width
    // digits and more digits than any box takes.
    static QList<QString> Entries()
    {
        return {QStringLiteral("1e3"), QStringLiteral("15円"), QStringLiteral("1.5"), QStringLiteral("１２"),
                QStringLiteral("-"),   QStringLiteral("1,23"), QStringLiteral("1 2"), QStringLiteral("12345678901234")};
    }
    // Typed key by key, a key that is no part of a number is passed over and a refused key leaves
    // the old value selected for the next: the keys try what goes in whole by keys, full-width
    // digits (as a keyboard in a Japanese input mode or a remote desktop sends them) and a lone
    // sign.
    static QList<QString> KeyEntries() { return {QStringLiteral("１２"), QStringLiteral("-"), QStringLiteral("７")}; }
    static QList<QString> EntriesFor(Way way) { return way == Way::Keys ? KeyEntries() : Entries(); }

    // Opens the main menu and presses every button of every page: each screen it opens is walked.
    void WalkTheMenu()
    {
        ASSERT_TRUE(OpenMainWindow());
        auto *menu = qobject_cast<frmMenu *>(MainWindow());
        ASSERT_NE(menu, nullptr);
        MenuScreens::ClickEach(menu, [](QPushButton *b) { b->click(); });
    }

protected:
    void SetUp() override
    {
        PriceFixture::SetUp();
        SampleEstimate sample = MakeSampleEstimate();
        StoreSampleEstimate(sample);
        TemplateSeed::ProductTemplate(Conn());
        // The sample estimate on ledger Ⅰ, so that the ledger's search (台帳 Ⅰ, 残高 あり) lists it
        // and its 値引額 cell is walked too.
        Conn()->Execute(QStringLiteral("UPDATE [顧客見積情報] SET [売掛区分] = 'Ⅰ'"));
        m_prevMsg = SetMsgBoxHook([this](const MsgBoxRequest &r) {
            m_shown << r;
            return r.DefaultAnswer();
        });
        m_prevModal = SetModalHook([this](QDialog *d) {
            if (m_opening && m_depth < 3)
                Walk(d);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        SetMsgBoxHook(m_prevMsg);
        SetModalHook(m_prevModal);
        PriceFixture::TearDown();
    }

    // The screen shown and active, every tab's number entries tried, then the editors its
    // buttons open.
    void Walk(QDialog *screen)
    {
        ++m_depth;
        const QString name = MenuScreens::NameOf(screen);
        m_screens << name;
        screen->show();
        const QList<TabStrip *> strips = screen->findChildren<TabStrip *>();
        TryScreen(screen);
        for (TabStrip *strip : strips) {
            for (int t = 0; t < strip->Tabs(); ++t) {
                if (!strip->isVisible() || !strip->isTabEnabled(t) || strip->Tab() == t)
                    continue;
                strip->SetTab(t);
                TryScreen(screen);
            }
        }
        screen->hide();
        --m_depth;
    }

    // The screen as it shows now: a list with nothing chosen takes its first entry (the item whose
    // lines a page shows), the number entries are tried, then the buttons that open editors and
    // lists (追加, 編集, 詳細, 検索) are pressed, each screen they open walked in turn.
    void TryScreen(QDialog *screen)
    {
        QApplication::setActiveWindow(screen);
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen)) << MenuScreens::NameOf(screen).toStdString();
        m_opening = false;
        for (QComboBox *combo : screen->findChildren<QComboBox *>()) {
            if (!combo->isVisible() || !combo->isEnabled() || combo->isEditable() || combo->currentIndex() > 0)
                continue;
            for (int i = 0; i < combo->count(); ++i) {
                if (!combo->itemText(i).trimmed().isEmpty()) {
                    combo->setCurrentIndex(i);
                    emit combo->activated(i);
                    break;
                }
            }
        }
        TryEntries(screen);
        m_opening = true;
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

    // The number entries of the screen that show now and were not tried yet.
    void TryEntries(QDialog *screen)
    {
        for (ImNumber *box : screen->findChildren<ImNumber *>())
            if (Fresh(box))
                TryBox(
                    screen, box, [box] { return box->Value(); }, box);
        for (ImText *box : screen->findChildren<ImText *>())
            if (box->TakesNumber() && !box->NumberCheckedOnLeaving() && Fresh(box))
                TryBox(
                    screen, box, [box] { return box->Text(); }, box);
        for (QComboBox *combo : screen->findChildren<QComboBox *>())
            if (TakesNumbersOnly(combo) && Fresh(combo))
                TryBox(
                    screen, combo, [combo] { return combo->currentText(); }, combo->lineEdit());
        for (FlexGrid *grid : screen->findChildren<FlexGrid *>())
            if (grid->Editable() && Fresh(grid))
                TryGrid(screen, grid);
    }
    bool Fresh(QWidget *w)
    {
        if (!w->isVisible() || !w->isEnabled() || m_tried.contains(QPointer<QWidget>(w)))
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isReadOnly())
            return false;
        m_tried << QPointer<QWidget>(w);
        return true;
    }

    // The ways tried: into a box, and (those a cell's editor takes) into a cell.
    virtual QList<Way> Ways() const { return {Way::Keys, Way::Paste, Way::InputMethod, Way::Drop}; }
    virtual bool IntoCells(Way way) const { return way != Way::Drop; } // a cell's editor takes no drop
    // A cell's editor turns the middle button away on purpose (its text would pass by the key
    // check): a middle click into a cell puts nothing in and says nothing.
    static bool CellIgnores(Way way) { return way == Way::Selection; }
    // Puts the text into the box's edit the given way.
    virtual void Put(QLineEdit *edit, const QString &text, Way way) { TypedNumbers::Enter(edit, text, way); }
    // Called before a cell's editor opens (its grid's window shown).
    virtual void BeforeCellEditor(FlexGrid *) {}

    // Each entry each way into the box, then the clerk leaves it.
    void TryBox(QDialog *screen, QWidget *box, const std::function<QString()> &value, QLineEdit *edit)
    {
        const QString where = MenuScreens::NameOf(screen) + QStringLiteral(" ") + MenuScreens::NameOf(box);
        m_boxes << where;
        ASSERT_NE(edit, nullptr) << where.toStdString();
        // Visited and left once first: a box that takes no empty value shows 0 from then on.
        box->setFocus();
        screen->setFocus();
        QCoreApplication::processEvents();
        for (Way way : Ways()) {
            for (const QString &entry : EntriesFor(way)) {
                const QString trace = QStringLiteral("%1: %2, %3").arg(where, entry, TypedNumbers::Describe(way));
                SCOPED_TRACE(trace.toStdString());
                if (TypedNumbers::FallsWhereItLands(way)) {
                    // A drop or a middle click puts its text in where it falls, at the box's end
                    // here: the clerk empties the box and leaves it first. A box that takes no
                    // empty value shows its 0 or its old value again, and the text falls beside it.
                    box->setFocus();
                    edit->selectAll();
                    edit->del();
                    screen->setFocus();
                    QCoreApplication::processEvents();
                }
                const QString old = value();
                box->setFocus();
                QCoreApplication::processEvents();
                // What the box reads: the entry, or the entry beside what the box shows.
                const QString read = TypedNumbers::FallsWhereItLands(way) ? edit->text() + entry : entry;
                m_shown.clear();
                Put(edit, entry, way);
                screen->setFocus();
                QCoreApplication::processEvents();
                ExpectWholeOrRefused(value(), old, QStringLiteral("「") + EntryCaption(box) + QStringLiteral("」に"),
                                     read, trace);
            }
        }
    }

    // The first data row's number cells (those that refuse letters as no number) take each entry
    // each way.
    void TryGrid(QDialog *screen, FlexGrid *grid)
    {
        const int row = grid->FixedRows();
        if (grid->Rows() <= row)
            return;
        for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
            if (grid->ColHidden(col) || !grid->isVisible())
                continue;
            const QString where =
                QStringLiteral("%1 %2 (%3)")
                    .arg(MenuScreens::NameOf(screen), MenuScreens::NameOf(grid), grid->TextMatrix(0, col));
            QStringList before;
            for (int c = 0; c < grid->Cols(); ++c)
                before << grid->TextMatrix(row, c);
            m_shown.clear();
            if (!EnterCell(grid, row, col, QStringLiteral("abc"), Way::InputMethod))
                continue;
            // A number cell says so when it refuses letters; any other cell gets its text back.
            const bool number = std::any_of(m_shown.begin(), m_shown.end(), [](const MsgBoxRequest &r) {
                return r.MsgCode == 101 && (r.Prompt.contains(QStringLiteral("整数を入力")) ||
                                            r.Prompt.contains(QStringLiteral("数値を入力")));
            });
            if (!number) {
                // The row as it was, whatever the entry in another cell did to it.
                for (int c = 0; c < grid->Cols(); ++c)
                    grid->SetTextMatrix(row, c, before[c]);
                continue;
            }
            m_boxes << where;
            for (Way way : Ways()) {
                if (!IntoCells(way))
                    continue;
                for (const QString &entry : EntriesFor(way)) {
                    const QString trace = QStringLiteral("%1: %2, %3").arg(where, entry, TypedNumbers::Describe(way));
                    SCOPED_TRACE(trace.toStdString());
                    const QString old = grid->TextMatrix(row, col);
                    m_shown.clear();
                    ASSERT_TRUE(EnterCell(grid, row, col, entry, way));
                    if (CellIgnores(way)) {
                        ExpectNothing(grid->TextMatrix(row, col), old, trace);
                        continue;
                    }
                    ExpectWholeOrRefused(grid->TextMatrix(row, col), old, QStringLiteral("%1行目の「").arg(row), entry,
                                         trace);
                }
            }
        }
    }
    // TypedNumbers::EnterInCell, closing an editor that takes no typed text (a list) unused.
    bool EnterCell(FlexGrid *grid, int row, int col, const QString &text, Way way)
    {
        BeforeCellEditor(grid);
        grid->setFocus();
        if (!grid->EditCell(row, col))
            return false;
        QLineEdit *edit = TypedNumbers::EditOf(grid->Editor());
        if (!edit || edit->isReadOnly()) {
            grid->FinishEdit(false);
            return false;
        }
        Put(edit, text, way);
        grid->FinishEdit(true);
        QCoreApplication::processEvents();
        return true;
    }

    // The entry is the number it reads as whole, and nothing was said; or the old value stayed and
    // message 101 named the box or cell.
    void ExpectWholeOrRefused(const QString &now, const QString &old, const QString &names, const QString &entry,
                              const QString &trace)
    {
        QStringList said;
        for (const MsgBoxRequest &r : m_shown)
            if (r.MsgCode == 101)
                said << r.Prompt;
        QString number;
        const bool isNumber = ReadTypedNumber(entry, number);
        if (said.isEmpty() && isNumber && now == number)
            return;
        const bool refused = now == old && said.size() == 1 && said[0].contains(names);
        if (!refused)
            Fault(trace, now, old, said);
    }

    // The entry put nothing in: the old value stayed and nothing was said.
    void ExpectNothing(const QString &now, const QString &old, const QString &trace)
    {
        QStringList said;
        for (const MsgBoxRequest &r : m_shown)
            said << r.Prompt;
        if (now != old || !said.isEmpty())
            Fault(trace, now, old, said);
    }

    // Notes an entry not handled as it should be, with what the box holds and what was said.
    void Fault(const QString &trace, const QString &now, const QString &old, const QStringList &said)
    {
        m_faults << QStringLiteral("%1 -> \"%2\" (was \"%3\") %4").arg(trace, now, old, said.join(u'/'));
    }

    MsgBoxHook m_prevMsg;
    ModalHook m_prevModal;
    QList<MsgBoxRequest> m_shown;
    QList<QPointer<QWidget>> m_tried; // a screen closed leaves no pointer behind
    bool m_opening = true;
    int m_depth = 0;

public:
    QStringList m_screens, m_boxes, m_faults;
};
