// The walk of every number and date entry of the program: it opens every screen of the menu as a
// clerk does, and from each screen the editors its 追加, 編集 and 詳細 buttons open, walks the
// widgets of every tab (number boxes, text boxes that take a number, typed number combos, date
// boxes and the cells of the editable grids that refuse letters as no number or no date) and puts
// odd entries into each, each way in (a drop also onto a box while the clerk is in another). Each
// must read the entry whole and say nothing, or refuse it whole with message 101 naming the box or
// cell, the old value kept; a way a cell's editor turns away on purpose (the middle button) puts
// nothing in and says nothing. Then, on every screen that stores (its 反映), each of those boxes is
// given an unreadable text past every way a clerk puts one in, and 反映 must refuse it naming the
// box and store nothing. The boxes are not listed by hand. A walk of other ways overrides Ways,
// IntoCells, Put and Press.
#pragma once

#include "support/app/EstimateFixture.h"
#include "support/app/MenuScreens.h"
#include "support/app/PriceFixture.h"
#include "support/app/TypedNumbers.h"
#include "templates/TemplateSeed.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/ModalHost.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/TypedNumber.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basEntryRefusal.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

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
    // Texts that are no whole date (an impossible day, eight digits of one, one character too many,
    // no date at all) and dates in either width, one written 「1958年7月21日」; a year of four digits
    // for a year box.
    static QList<QString> DateEntries()
    {
        return {QStringLiteral("2026/02/30"),           QStringLiteral("2026/12/32"),  QStringLiteral("19580230"),
                QStringLiteral("１９５８年７月２１日"), QStringLiteral("2026/04/015"), QStringLiteral("1e3"),
                QStringLiteral("２０２６／０４／０１"), QStringLiteral("2026/4/1"),    QStringLiteral("２０２７")};
    }
    // Typed key by key, a key a date box cannot hold is passed over: the keys make whole texts.
    static QList<QString> DateKeyEntries(bool yearOnly)
    {
        if (yearOnly)
            return {QStringLiteral("２０２７"), QStringLiteral("0999")};
        return {QStringLiteral("2026/02/30"), QStringLiteral("２０２６０４０１")};
    }
    // What a typed date reads as, independently of the box: "yyyy/m/d", "yyyy年m月d日" or eight
    // digits of a real day (either width), or, in a year box, a year of four digits; nothing
    // otherwise.
    static std::optional<QString> DateRead(const QString &entry, bool yearOnly, bool withTime)
    {
        const QString t = NarrowTypedChars(entry).trimmed();
        if (t.isEmpty())
            return QString();
        if (yearOnly) {
            static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
            if (year.match(t).hasMatch() && t.toInt() >= 1000)
                return t;
            return std::nullopt;
        }
        QDate d = QDate::fromString(t, QStringLiteral("yyyy/M/d"));
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("yyyy年M月d日"));
        if (!d.isValid() && t.size() == 8)
            d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!d.isValid() || d.year() < 1000)
            return std::nullopt;
        return d.toString(QStringLiteral("yyyy/MM/dd")) + (withTime ? QStringLiteral(" 00:00:00") : QString());
    }
    static std::optional<QString> NumberRead(const QString &entry)
    {
        QString number;
        if (ReadTypedNumber(entry, number))
            return number;
        return std::nullopt;
    }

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
        // No insurance kind left out of the unpaid search, so that it lists the sample estimate and
        // the bulk payment's 入金日 cells and date box are walked too.
        clsProfile().SaveValue(QStringLiteral("PaySearch"), QStringLiteral("PayChkIns"), QStringLiteral("0000"));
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
        TrySave(screen);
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

    // How a box is tried: what it holds, what an entry reads as, the entries each way, and how the
    // program puts back what it held.
    struct Box {
        QWidget *box = nullptr;
        QLineEdit *edit = nullptr;
        std::function<QString()> value;
        std::function<std::optional<QString>(const QString &)> reads;
        std::function<QList<QString>(Way)> entries;
        std::function<void(const QString &)> restore;
        QString unreadable; // a text the box cannot read, for the save's check
    };
    static Box NumberBox(QWidget *box, QLineEdit *edit, std::function<QString()> value,
                         std::function<void(const QString &)> restore)
    {
        return {box, edit, std::move(value), NumberRead, EntriesFor, std::move(restore), QStringLiteral("1e3")};
    }
    static Box DateBox(ImDate *box)
    {
        const bool year = box->YearOnly(), time = box->WithTime();
        return {box,
                box,
                [box] { return box->Value(); },
                [year, time](const QString &entry) { return DateRead(entry, year, time); },
                [year](Way way) { return way == Way::Keys ? DateKeyEntries(year) : DateEntries(); },
                [box](const QString &v) { box->SetValue(v); },
                QStringLiteral("2026/13/45")};
    }
    // The number and date boxes of the screen, on every tab, that a save reads.
    static QList<Box> BoxesOf(QDialog *screen)
    {
        QList<Box> out;
        for (ImNumber *box : screen->findChildren<ImNumber *>())
            out << NumberBox(
                box, box, [box] { return box->Value(); }, [box](const QString &v) { box->SetValue(v); });
        for (ImText *box : screen->findChildren<ImText *>())
            if (box->TakesNumber() && !box->NumberCheckedOnLeaving())
                out << NumberBox(
                    box, box, [box] { return box->Text(); }, [box](const QString &v) { box->SetText(v); });
        for (QComboBox *combo : screen->findChildren<QComboBox *>())
            if (TakesNumbersOnly(combo))
                out << NumberBox(
                    combo, combo->lineEdit(), [combo] { return combo->currentText(); },
                    [combo](const QString &v) { WidgetKit::SetComboText(combo, v); });
        for (ImDate *box : screen->findChildren<ImDate *>())
            out << DateBox(box);
        return out;
    }

    // The number and date entries of the screen that show now and were not tried yet; then every
    // box gets back what it held, so that a search or a list opened next reads what the screen
    // showed (a date range whose end follows its start included).
    void TryEntries(QDialog *screen)
    {
        const QList<Box> boxes = BoxesOf(screen);
        QStringList held;
        for (const Box &b : boxes)
            held << b.value();
        for (const Box &b : boxes)
            if (Fresh(b.box))
                TryBox(screen, b);
        for (qsizetype i = 0; i < boxes.size(); ++i)
            if (boxes[i].value() != held[i])
                boxes[i].restore(held[i]);
        for (ImText *box : screen->findChildren<ImText *>())
            if (!box->TakesNumber() && (box->MaxLength() > 0 || box->MaxLengthBytes() > 0) && !TextWays().isEmpty() &&
                Fresh(box))
                TryTextBox(screen, box);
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
    virtual QList<Way> Ways() const { return {Way::Keys, Way::Paste, Way::InputMethod, Way::Drop, Way::DropUnfocused}; }
    // The ways a text longer than a text box takes is put into it at once.
    virtual QList<Way> TextWays() const
    {
        return {Way::Paste, Way::InputMethod, Way::Drop, Way::DropUnfocused, Way::MenuPaste};
    }
    // A cell's editor takes no drop.
    virtual bool IntoCells(Way way) const { return way != Way::Drop && way != Way::DropUnfocused; }
    // A cell's editor turns the middle button away on purpose (its text would pass by the key
    // check): a middle click into a cell puts nothing in and says nothing.
    static bool CellIgnores(Way way) { return way == Way::Selection; }
    // Puts the text into the box's edit the given way.
    virtual void Put(QLineEdit *edit, const QString &text, Way way) { TypedNumbers::Enter(edit, text, way); }
    // Called before a cell's editor opens (its grid's window shown).
    virtual void BeforeCellEditor(FlexGrid *) {}
    // Presses a screen's button as a clerk's click does.
    virtual void Press(QPushButton *button) { button->click(); }

    // The clerk in another entry box of the screen than the one tried (the screen itself where it
    // has none).
    static void FocusElsewhere(QDialog *screen, const Box &tried)
    {
        for (QLineEdit *other : screen->findChildren<QLineEdit *>()) {
            if (other == tried.edit || tried.box->isAncestorOf(other) || !other->isVisible() || !other->isEnabled() ||
                other->isReadOnly() || other->focusPolicy() == Qt::NoFocus)
                continue;
            other->setFocus();
            QCoreApplication::processEvents();
            if (other->hasFocus())
                return;
        }
        screen->setFocus();
        QCoreApplication::processEvents();
    }

    // Each entry each way into the box, then the clerk leaves it; the box gets back what it held.
    void TryBox(QDialog *screen, const Box &b)
    {
        QWidget *box = b.box;
        QLineEdit *edit = b.edit;
        const QString where = MenuScreens::NameOf(screen) + QStringLiteral(" ") + MenuScreens::NameOf(box);
        m_boxes << where;
        ASSERT_NE(edit, nullptr) << where.toStdString();
        // A refusal names the box: it has a caption.
        EXPECT_FALSE(EntryCaption(box).isEmpty()) << where.toStdString() << " has no caption to name it by";
        // Visited and left once first: a box that takes no empty value shows 0 from then on.
        box->setFocus();
        screen->setFocus();
        QCoreApplication::processEvents();
        for (Way way : Ways()) {
            for (const QString &entry : b.entries(way)) {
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
                const QString old = b.value();
                if (way == Way::DropUnfocused)
                    FocusElsewhere(screen, b);
                else
                    box->setFocus();
                QCoreApplication::processEvents();
                // What the box reads: the entry, or the entry beside what the box shows.
                const QString read = TypedNumbers::FallsWhereItLands(way) ? edit->text() + entry : entry;
                m_shown.clear();
                Put(edit, entry, way);
                screen->setFocus();
                QCoreApplication::processEvents();
                ExpectWholeOrRefused(b.value(), old, QStringLiteral("「") + EntryCaption(box) + QStringLiteral("」に"),
                                     b.reads(read), trace);
            }
        }
    }

    // A text box with a length limit (names, addresses, codes; a typed combo's edit) given a text one
    // character longer than it takes, of a character it takes, each way at once: it is refused whole
    // with message 101 naming the box and its limit, the box's text kept.
    void TryTextBox(QDialog *screen, ImText *box)
    {
        QWidget *named = box->parentWidget() && qobject_cast<QComboBox *>(box->parentWidget())
                             ? box->parentWidget()
                             : static_cast<QWidget *>(box);
        const QString where = MenuScreens::NameOf(screen) + QStringLiteral(" ") + MenuScreens::NameOf(named);
        m_texts << where;
        EXPECT_FALSE(EntryCaption(named).isEmpty()) << where.toStdString() << " has no caption to name it by";
        QChar taken = QLatin1Char('9');
        for (QChar c : {QChar(u'あ'), QChar(u'A'), QChar(u'a'), QChar(u'9')}) {
            if (box->IsAllowedChar(c)) {
                taken = c;
                break;
            }
        }
        const int limit = box->MaxLength() > 0 ? box->MaxLength() : box->MaxLengthBytes();
        const QString entry(limit + 1, taken);
        const QString held = box->Text();
        for (Way way : TextWays()) {
            const QString trace =
                QStringLiteral("%1: %2 characters, %3").arg(where).arg(entry.size()).arg(TypedNumbers::Describe(way));
            SCOPED_TRACE(trace.toStdString());
            if (way == Way::DropUnfocused) {
                Box tried;
                tried.box = tried.edit = box;
                FocusElsewhere(screen, tried);
            } else {
                box->setFocus();
            }
            QCoreApplication::processEvents();
            m_shown.clear();
            Put(box, entry, way);
            screen->setFocus();
            QCoreApplication::processEvents();
            QStringList said;
            for (const MsgBoxRequest &r : m_shown)
                said << r.Prompt;
            const bool refused =
                said.size() == 1 && m_shown[0].MsgCode == 101 &&
                said[0].startsWith(QStringLiteral("「") + EntryCaption(named) + QStringLiteral("」に")) &&
                said[0].contains(QStringLiteral("以内の文字列"));
            if (box->Text() != held || !refused)
                Fault(trace, box->Text(), held, said);
            if (box->Text() != held)
                box->SetText(held);
        }
    }

    // The last gate: on a screen that stores, each number and date box given a text no way a clerk
    // puts one in would let through (set past them all), then 反映: the save refuses it naming the
    // box, and stores nothing.
    void TrySave(QDialog *screen)
    {
        QPushButton *save = nullptr;
        for (QPushButton *b : screen->findChildren<QPushButton *>())
            if (b->window() == screen && b->isVisible() && b->isEnabled() &&
                b->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("反映")))
                save = b;
        if (!save)
            return;
        const bool opening = m_opening;
        m_opening = false; // a screen the save opens is answered, not walked
        for (const Box &b : BoxesOf(screen)) {
            if (!b.edit || b.edit->isReadOnly() || m_saveTried.contains(QPointer<QWidget>(b.box)))
                continue;
            m_saveTried << QPointer<QWidget>(b.box);
            const QString where = MenuScreens::NameOf(screen) + QStringLiteral(" ") + MenuScreens::NameOf(b.box);
            const QString trace = QStringLiteral("%1: \"%2\" set past the gates, then 反映").arg(where, b.unreadable);
            SCOPED_TRACE(trace.toStdString());
            m_saved << where;
            const QString before = b.edit->text();
            screen->setFocus();
            QCoreApplication::processEvents();
            b.edit->setText(b.unreadable); // no key, paste, commit or drop: no check met it
            QStringList written;
            Connection::WriteWatch outer = Connection::SetWriteWatch({});
            Connection::SetWriteWatch([&written, &outer](const Connection::Write &w) {
                written << w.Table;
                if (outer)
                    outer(w);
            });
            m_shown.clear();
            Press(save);
            QCoreApplication::processEvents();
            Connection::SetWriteWatch(std::move(outer));
            QStringList said;
            for (const MsgBoxRequest &r : m_shown)
                said << QStringLiteral("%1 %2").arg(r.MsgCode).arg(r.Prompt);
            const QString names = QStringLiteral("「") + EntryCaption(b.box) + QStringLiteral("」に");
            const bool named = m_shown.size() == 1 && m_shown[0].MsgCode == 101 && m_shown[0].Prompt.contains(names);
            if (!named || !written.isEmpty() || !screen->isVisible())
                m_faults << QStringLiteral("%1 -> said %2; wrote %3%4")
                                .arg(trace, said.join(u'/'), written.join(u','),
                                     screen->isVisible() ? QString() : QStringLiteral("; the screen closed"));
            // The box refused keeps its value; a text it kept is put back.
            if (b.edit->text() == b.unreadable)
                b.edit->setText(before);
            screen->show();
            screen->setFocus();
            QCoreApplication::processEvents();
        }
        m_opening = opening;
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
            // A number or date cell says so when it refuses letters; any other cell gets its text
            // back.
            const auto says = [this](const char16_t *takes) {
                return std::any_of(m_shown.begin(), m_shown.end(), [takes](const MsgBoxRequest &r) {
                    return r.MsgCode == 101 && r.Prompt.contains(QString::fromUtf16(takes));
                });
            };
            const bool number = says(u"整数を入力") || says(u"数値を入力");
            const bool date = says(u"に正しい日付");
            if (!number && !date) {
                // The row as it was, whatever the entry in another cell did to it.
                for (int c = 0; c < grid->Cols(); ++c)
                    grid->SetTextMatrix(row, c, before[c]);
                continue;
            }
            m_boxes << where;
            const QString held = grid->TextMatrix(row, col);
            for (Way way : Ways()) {
                if (!IntoCells(way))
                    continue;
                for (const QString &entry :
                     number ? EntriesFor(way) : (way == Way::Keys ? DateKeyEntries(false) : DateEntries())) {
                    const QString trace = QStringLiteral("%1: %2, %3").arg(where, entry, TypedNumbers::Describe(way));
                    SCOPED_TRACE(trace.toStdString());
                    // A date cell shows the date as typed ("2026/4/1"): the date is what counts.
                    const auto shown = [&] {
                        const QString text = grid->TextMatrix(row, col);
                        return number ? text : DateRead(text, false, false).value_or(text);
                    };
                    const QString old = shown();
                    m_shown.clear();
                    ASSERT_TRUE(EnterCell(grid, row, col, entry, way));
                    if (CellIgnores(way)) {
                        ExpectNothing(shown(), old, trace);
                        continue;
                    }
                    ExpectWholeOrRefused(shown(), old, QStringLiteral("%1行目の「").arg(row),
                                         number ? NumberRead(entry) : DateRead(entry, false, false), trace);
                }
            }
            grid->SetTextMatrix(row, col, held);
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

    // The entry is the value it reads as whole (read), and nothing was said; or the old value stayed
    // and message 101 named the box or cell.
    void ExpectWholeOrRefused(const QString &now, const QString &old, const QString &names,
                              const std::optional<QString> &read, const QString &trace)
    {
        QStringList said;
        for (const MsgBoxRequest &r : m_shown)
            if (r.MsgCode == 101)
                said << r.Prompt;
        if (said.isEmpty() && read && now == *read)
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
    QList<QPointer<QWidget>> m_saveTried;
    bool m_opening = true;
    int m_depth = 0;

public:
    // The screens walked, the boxes and cells tried, the boxes whose save was tried, and what
    // went wrong.
    QStringList m_screens, m_boxes, m_saved, m_faults;
    // The text boxes given a text longer than they take.
    QStringList m_texts;
};
