// The bulk payment list by control name: its rows, the pay-date and tick edits, storing the
// ticked rows, the header sorts with their order text, the current-row shading and closing.
#include "PayListFixture.h"

#include "core/ModalHost.h"
#include "masters/clsProcKbnManager.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/MonthCalendar.h"
#include "support/TempProgramFolder.h"
#include "support/app/TypedNumbers.h"
#include "ui/frmCalendar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PayListTest : public PayListFixture {};

// The rows of the search with the columns, formats and ticks of the screen.
TEST_F(PayListTest, FillsTheGridFromTheRows)
{
    auto f = Open("99");
    FlexGrid *g = f->flxEstList;
    EXPECT_EQ(f->windowTitle(), "一括入金処理");
    EXPECT_EQ(f->lblTitle->text(), "一　括　入　金　処　理");
    EXPECT_EQ(g->Cols(), 12);
    EXPECT_TRUE(g->ColHidden(P::ColEstId));
    EXPECT_EQ(Ids(g), (QStringList{"22", "23"}));
    EXPECT_EQ(Col(g, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(f->lblRecCnt->text(), "2件");
    const int r = RowOf(g, 22);
    EXPECT_EQ(g->DisplayText(r, P::ColCmpltDate), "08/06");
    EXPECT_EQ(g->TextMatrix(r, P::ColProcKbn), "未回収");
    EXPECT_EQ(g->TextMatrix(r, P::ColCustNm), "佐藤　健");
    EXPECT_EQ(g->TextMatrix(r, P::ColEstNm), "下腿義足（TSB式）");
    EXPECT_EQ(g->TextMatrix(r, P::ColOrder), "港南中央病院");
    EXPECT_EQ(g->DisplayText(r, P::ColEstPrice), "520,000");
    EXPECT_TRUE(g->Checked(r, P::ColUnpaid));
    EXPECT_FALSE(g->Checked(r, P::ColUpdate));
    EXPECT_EQ(g->TextMatrix(r, P::ColPayDate), "");
    for (int c = 1; c < 12; ++c)
        EXPECT_EQ(g->CellBackColor(r, c), c == P::ColPayDate ? QColor(192, 255, 255) : QColor(Qt::white)) << c;
    EXPECT_FALSE(f->DataChanged());

    // Any other stage: 未払 unticked.
    auto w = Open("2");
    EXPECT_EQ(Ids(w->flxEstList), (QStringList{"5", "6", "7"}));
    EXPECT_FALSE(w->flxEstList->Checked(1, P::ColUnpaid));
    EXPECT_EQ(w->lblRecCnt->text(), "3件");

    // The 入金完了日 is the row's pay date only where a claim holds it as its 入金日: one left from a
    // payment corrected since is not offered (ticking 更新 would pay the estimate again).
    Conn()->Execute(
        "UPDATE [顧客見積情報] SET [入金完了日] = #2026/04/12# WHERE [見積ID] IN ('0000000005','0000000007')");
    Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = #2026/04/12# WHERE [見積ID] = '0000000007' AND [請求No] = 2");
    auto d = Open("2");
    EXPECT_EQ(d->flxEstList->TextMatrix(RowOf(d->flxEstList, 5), P::ColPayDate), "");
    EXPECT_EQ(d->flxEstList->TextMatrix(RowOf(d->flxEstList, 7), P::ColPayDate), "2026/04/12");
}

// 更新 without any date is refused; with the bulk date it takes that date (and a 未回収 row is
// paid, no longer 未払); a row with its own date keeps it and may be unticked.
TEST_F(PayListTest, UpdateTickTakesTheBulkDate)
{
    auto f = Open("99");
    FlexGrid *g = f->flxEstList;
    Flip(g, 1, P::ColUpdate);
    EXPECT_FALSE(g->Checked(1, P::ColUpdate));
    EXPECT_FALSE(f->DataChanged());

    f->imBulkPayDate->SetValue("2026/04/15");
    Flip(g, 1, P::ColUpdate);
    EXPECT_TRUE(g->Checked(1, P::ColUpdate));
    EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), "2026/04/15");
    EXPECT_FALSE(g->Checked(1, P::ColUnpaid));
    EXPECT_TRUE(f->DataChanged());

    // Its own date stays when the bulk date changes; unticking keeps the date.
    f->imBulkPayDate->SetValue("2026/04/20");
    Flip(g, 1, P::ColUpdate);
    EXPECT_FALSE(g->Checked(1, P::ColUpdate));
    EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), "2026/04/15");
    Flip(g, 1, P::ColUpdate);
    EXPECT_TRUE(g->Checked(1, P::ColUpdate));
    EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), "2026/04/15");

    // Read-only columns open no editor.
    for (int c : {P::ColCmpltDate, P::ColProcKbn, P::ColCustNm, P::ColEstNo, P::ColEstNm, P::ColOrder, P::ColEstPrice})
        EXPECT_FALSE(g->EditCell(2, c)) << c;
}

// A typed pay date is shown as the date boxes show one (「2026/4/1」 is 2026/04/01); a valid one ticks 更新 and unticks 未払, an emptied cell unticks
// 更新 and gives a 未回収 row its 未払 back (an impossible date is refused: PayListRefusalTest).
TEST_F(PayListTest, TypedPayDates)
{
    struct Case {
        const char *typed;
        const char *shown;
        bool update, unpaid;
    };
    const Case cases[] = {
        {"20200105", "2020/01/05", true, false},
        {"2026/4/1", "2026/04/01", true, false},
        {"", "", false, true},
    };
    auto f = Open("99");
    FlexGrid *g = f->flxEstList;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, P::ColPayDate, c.typed));
        EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), c.shown);
        EXPECT_EQ(g->Checked(1, P::ColUpdate), c.update);
        EXPECT_EQ(g->Checked(1, P::ColUnpaid), c.unpaid);
        EXPECT_TRUE(f->DataChanged());
    }
    // The editor takes eleven characters at most (「2026年12月10日」) and has the calendar button at its
    // right edge.
    ASSERT_TRUE(g->EditCell(1, P::ColPayDate));
    EXPECT_EQ(g->EditMaxLength(), 11);
    EXPECT_TRUE(f->cmdDate->isVisible());
    const QRect cell = g->visualRect(g->model()->index(0, P::ColPayDate - 1));
    EXPECT_EQ(f->cmdDate->geometry().right(), g->viewport()->mapTo(f.get(), cell.topRight()).x());
    g->FinishEdit(false);
    EXPECT_FALSE(f->cmdDate->isVisible());

    // A row that never was 未回収 does not become 未払 when its date is cleared.
    auto w = Open("2");
    ASSERT_TRUE(ScreenDriving::TypeInCell(w->flxEstList, 1, P::ColPayDate, "20260410"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(w->flxEstList, 1, P::ColPayDate, ""));
    EXPECT_FALSE(w->flxEstList->Checked(1, P::ColUnpaid));
}

// The pay-date editor takes digits, "/" and 年月日 typed key by key. A paste goes in whole, as an
// input method's commit does: a text that is no date (a name, 「２０２６年４月３１日」) is refused
// whole naming the cell and the forms it reads, and so is one longer than the cell takes, whole,
// never cut (as a date box refuses it, not by its length); the date stays and the clipboard is as the clerk had it. A date in full width, or
// written 「2026年12月10日」, is the date it is.
TEST_F(PayListTest, APastedDateIsReadWholeOrRefusedWhole)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(g->EditCell(1, P::ColPayDate));
    int key = 'a';
    emit g->KeyPressEdit(1, P::ColPayDate, &key);
    EXPECT_EQ(key, 0);
    key = '/';
    emit g->KeyPressEdit(1, P::ColPayDate, &key);
    EXPECT_EQ(key, '/');
    g->FinishEdit(false);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, P::ColPayDate, "2026/04/10"));
    const struct {
        const char *pasted;
        const char *said;
    } refused[] = {
        {"山田 太郎", "1行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"},
        {"２０２６年４月３１日",
         "1行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"},
        {"2026年04月015日", "1行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"}};
    for (TypedNumbers::Way way : {TypedNumbers::Way::Paste, TypedNumbers::Way::InputMethod}) {
        for (const auto &c : refused) {
            SCOPED_TRACE(
                QStringLiteral("%1, %2").arg(QString::fromUtf8(c.pasted), TypedNumbers::Describe(way)).toStdString());
            QApplication::clipboard()->setText(QStringLiteral("clerk's"));
            Msgs().ExpectMsg(101, QString::fromUtf8(c.said));
            ASSERT_TRUE(TypedNumbers::EnterInCell(g, 1, P::ColPayDate, QString::fromUtf8(c.pasted), way));
            Msgs().Verify();
            EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), "2026/04/10");
            if (way == TypedNumbers::Way::Paste) {
                EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.pasted));
            }
        }
    }
    ASSERT_TRUE(TypedNumbers::EnterInCell(g, 1, P::ColPayDate, QStringLiteral("２０２６／０４／１５"),
                                          TypedNumbers::Way::Paste));
    EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), "2026/04/15");
    // Written as the date reading writes it, in full width too, it is the date it names.
    const struct {
        const char *written;
        const char *date;
    } kanji[] = {{"2026年12月10日", "2026/12/10"}, {"２０２６年１月５日", "2026/01/05"}};
    for (const auto &c : kanji) {
        for (TypedNumbers::Way way : {TypedNumbers::Way::Paste, TypedNumbers::Way::InputMethod}) {
            SCOPED_TRACE(c.written);
            ASSERT_TRUE(TypedNumbers::EnterInCell(g, 1, P::ColPayDate, QString::fromUtf8(c.written), way));
            EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), QString::fromUtf8(c.date));
        }
    }
}

// 未払 asks 904 naming the row; Yes ticks 更新, No takes the tick back. It is never removed
// through its own cell, and refused on a row with a pay date.
TEST_F(PayListTest, UnpaidTickAsks904)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    const QString subject =
        "顧客名称：【山田　太郎】,　見積番号：【202500005】の作業状況を未回収に変更してよろしいでしょうか。";
    Msgs().ExpectMsg(904, subject, vbNo);
    Flip(g, 1, P::ColUnpaid);
    Msgs().Verify();
    EXPECT_FALSE(g->Checked(1, P::ColUnpaid));
    EXPECT_FALSE(g->Checked(1, P::ColUpdate));
    EXPECT_FALSE(f->DataChanged());

    Msgs().ExpectMsg(904, subject, vbYes);
    Flip(g, 1, P::ColUnpaid);
    Msgs().Verify();
    EXPECT_TRUE(g->Checked(1, P::ColUnpaid));
    EXPECT_TRUE(g->Checked(1, P::ColUpdate));
    EXPECT_TRUE(f->DataChanged());

    Flip(g, 1, P::ColUnpaid); // already ticked: stays, asks nothing
    EXPECT_TRUE(g->Checked(1, P::ColUnpaid));

    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 2, P::ColPayDate, "20260410"));
    Flip(g, 2, P::ColUnpaid);
    EXPECT_FALSE(g->Checked(2, P::ColUnpaid));
}

// 反映 stores the ticked rows, shows 保存しました。 and writes the stage name of 1 or 99 into
// 状況; the rows stay, unticked. Closing afterwards asks nothing.
TEST_F(PayListTest, ExecStoresAndShowsTheNewStage)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, P::ColPayDate, "20260410"));
    Msgs().ExpectMsg(904, QString(), vbYes);
    Flip(g, 3, P::ColUnpaid);
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Col(g, P::ColProcKbn), (QStringList{"入金済", "入金待", "未回収"}));
    EXPECT_FALSE(g->Checked(1, P::ColUpdate));
    EXPECT_FALSE(g->Checked(3, P::ColUpdate));
    EXPECT_TRUE(g->Checked(3, P::ColUnpaid));
    EXPECT_EQ(EstValue(5, "処理区分"), "1");
    EXPECT_EQ(EstValue(7, "処理区分"), "99");
    EXPECT_EQ(EstValue(6, "処理区分"), "2");
    EXPECT_FALSE(f->DataChanged());
    g->SetCurrentCell(2, P::ColEstNm);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsPayList_after_exec.png")));
    f->cmdClose->click();
    EXPECT_FALSE(f->isVisible());
}

// Closing with unsaved edits asks 201 "入金情報": Cancel keeps the window and the edits, Yes
// stores them, No closes without storing.
TEST_F(PayListTest, ClosingWithEditsAsks201)
{
    const QString question = "入金情報は変更されています。保存しますか？";
    {
        auto f = Open("2");
        ASSERT_TRUE(ScreenDriving::TypeInCell(f->flxEstList, 1, P::ColPayDate, "20260410"));
        Msgs().ExpectMsg(201, question, vbCancel);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->DataChanged());
        Msgs().ExpectMsg(201, question, vbNo);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(EstValue(5, "処理区分"), "2");
    }
    {
        auto f = Open("2");
        ASSERT_TRUE(ScreenDriving::TypeInCell(f->flxEstList, 1, P::ColPayDate, "20260410"));
        Msgs().ExpectMsg(201, question, vbYes);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(EstValue(5, "処理区分"), "1");
        EXPECT_EQ(EstValue(5, "入金完了日").left(10), "2026/04/10");
    }
    {
        // A row that came with its own date (a claim holds it): ticking it is an edit too.
        Conn()->Execute("UPDATE [顧客見積情報] SET [入金完了日] = #2026/03/31# WHERE [見積ID] = '0000000006'");
        Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = #2026/03/31# WHERE [見積ID] = '0000000006'");
        auto f = Open("2");
        FlexGrid *g = f->flxEstList;
        Flip(g, RowOf(g, 6), P::ColUpdate);
        EXPECT_TRUE(g->Checked(RowOf(g, 6), P::ColUpdate));
        Msgs().ExpectMsg(201, question, vbYes);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_EQ(EstValue(6, "処理区分"), "1");
    }
}

// A pay date still being typed when 反映 (its shortcut) or the close box is used is taken in
// first: 反映 stores it, closing asks 201 for it.
TEST_F(PayListTest, PayDateStillOpenIsTakenIn)
{
    {
        auto f = Open("2");
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInOpenCell(g, RowOf(g, 5), P::ColPayDate, "20260410"));
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(EstValue(5, "処理区分"), "1");
        EXPECT_EQ(EstValue(5, "入金完了日").left(10), "2026/04/10");
        EXPECT_EQ(g->TextMatrix(RowOf(g, 5), P::ColProcKbn), "入金済");
        EXPECT_FALSE(f->DataChanged());
    }
    {
        auto f = Open("2");
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInOpenCell(g, RowOf(g, 6), P::ColPayDate, "2026/04/11"));
        Msgs().ExpectMsg(201, "入金情報は変更されています。保存しますか？", vbYes);
        f->close();
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(EstValue(6, "処理区分"), "1");
        EXPECT_EQ(EstValue(6, "入金完了日").left(10), "2026/04/11");
    }
}

// Header sorts: marks, numbers, the sort history and the order text, newest first, the name
// column followed by 名前2; 完成日 orders by the whole date across years, as the repeated query
// does; a check-box column sorts the grid but adds nothing to the order text.
TEST_F(PayListTest, HeaderSortsAndTheirOrderText)
{
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    EXPECT_EQ(Ids(g), (QStringList{"5", "6", "7", "8", "9"}));
    EXPECT_EQ(f->OrderText(), "");

    ScreenDriving::ClickHeader(g, P::ColCustNm);
    ScreenDriving::ClickHeader(g, P::ColCmpltDate);
    ScreenDriving::ClickHeader(g, P::ColCmpltDate);
    EXPECT_EQ(g->TextMatrix(0, P::ColCmpltDate), "完成日 ▼");
    EXPECT_EQ(g->TextMatrix(0, P::ColCustNm), "顧客名称");
    EXPECT_EQ(Col(g, 0), (QStringList{"1", "2", "3", "4", "5"}));
    // 2026/01/15, 2026/01/06, 2025/12/11, 2025/11/20, 2025/10/07
    EXPECT_EQ(Ids(g), (QStringList{"9", "8", "7", "6", "5"}));
    EXPECT_EQ(f->OrderText(), "[顧客見積情報].[完成実績日] DESC,[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC ");
    EXPECT_EQ(Ids(Search("3", f->OrderText())), Ids(g));

    ScreenDriving::ClickHeader(g, P::ColUnpaid);
    ScreenDriving::ClickHeader(g, P::ColCustNm);
    EXPECT_EQ(f->SortedCol(), P::ColCustNm);
    EXPECT_EQ(f->OrderText(), "[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC ,[顧客見積情報].[完成実績日] DESC");
    EXPECT_EQ(Ids(Search("3", f->OrderText())), Ids(g));

    ScreenDriving::ClickHeader(g, P::ColEstPrice);
    EXPECT_EQ(Ids(g), (QStringList{"8", "6", "5", "9", "7"}));
    EXPECT_EQ(Ids(Search("3", f->OrderText())), Ids(g));
}

// 見積番号 and 顧客番号 are numbers kept as text: the grid, the repeated query behind the printout
// and the list's own key order them by value ("99" before "100"), both ways.
TEST_F(PayListTest, NumberKeysSortAsNumbers)
{
    const char *const numbers[][2] = {{"5", "100"}, {"6", "99"}, {"7", "1000"}, {"8", "9"}, {"9", "A-1"}};
    for (const auto &n : numbers)
        Conn()->Execute(QString("UPDATE [顧客見積情報] SET [見積番号] = '%1' WHERE [見積ID] = '%2'")
                            .arg(n[1])
                            .arg(QString(n[0]).toInt(), 10, 10, QChar('0')));
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    ScreenDriving::ClickHeader(g, P::ColEstNo);
    EXPECT_EQ(Col(g, P::ColEstNo), (QStringList{"9", "99", "100", "1000", "A-1"}));
    EXPECT_EQ(Ids(Search("3", f->OrderText())), Ids(g));
    ScreenDriving::ClickHeader(g, P::ColEstNo);
    EXPECT_EQ(Col(g, P::ColEstNo), (QStringList{"A-1", "1000", "100", "99", "9"}));
    EXPECT_EQ(Ids(Search("3", f->OrderText())), Ids(g));

    // The list's own keys after its date: 顧客番号 by value too.
    Conn()->Execute(
        "UPDATE [顧客見積情報] SET [完成実績日] = #2025/12/01# WHERE [見積ID] IN ('0000000008', '0000000009')");
    Conn()->Execute("UPDATE [顧客情報] SET [顧客番号] = '10' WHERE [顧客ID] = '00000002'");
    Conn()->Execute("UPDATE [顧客情報] SET [顧客番号] = '9' WHERE [顧客ID] = '00000007'");
    EXPECT_EQ(Ids(Search("3")), (QStringList{"5", "6", "9", "8", "7"}));
}

// The current row is shaded over columns 1 to 11; leaving it gives its cells back their own
// colours; after a sort no row is shaded until the next move.
TEST_F(PayListTest, CurrentRowShading)
{
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    const QColor grey(230, 230, 230), cyan(192, 255, 255);
    g->SetCurrentCell(1, P::ColCustNm);
    g->SetCurrentCell(3, P::ColCustNm);
    EXPECT_EQ(f->HighlightedRow(), 3);
    for (int c = 1; c < 12; ++c)
        EXPECT_EQ(g->CellBackColor(3, c), grey) << c;
    g->SetCurrentCell(4, P::ColEstNm);
    EXPECT_EQ(f->HighlightedRow(), 4);
    EXPECT_EQ(g->CellBackColor(3, P::ColCustNm), QColor(Qt::white));
    EXPECT_EQ(g->CellBackColor(3, P::ColPayDate), cyan);
    EXPECT_EQ(g->CellBackColor(4, P::ColPayDate), grey);

    ScreenDriving::ClickHeader(g, P::ColEstNo);
    EXPECT_EQ(f->HighlightedRow(), 0);
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(g->CellBackColor(r, P::ColEstNm), QColor(Qt::white)) << r;
    g->SetCurrentCell(2, P::ColEstNm);
    EXPECT_EQ(f->HighlightedRow(), 2);
    EXPECT_EQ(g->CellBackColor(2, P::ColEstNm), grey);
}

// Alt+Down in a pay-date cell opens the calendar under it; a picked date goes into the cell and
// the editor opens again, so confirming it applies the date as a typed one. Elsewhere Alt+Down
// opens nothing.
TEST_F(PayListTest, CalendarFillsThePayDate)
{
    auto f = Open("99");
    FlexGrid *g = f->flxEstList;
    g->setFocus();
    g->SetCurrentCell(1, P::ColEstNm);
    QTest::keyClick(g, Qt::Key_Down, Qt::AltModifier); // nothing expected

    // Alt+Down on the row's pay date, the day picked with Enter.
    const auto pick = [&](int row, QDate day) {
        g->SetCurrentCell(row, P::ColPayDate);
        Msgs().ExpectModal("frmCalendar", [day](QDialog *d) {
            auto *c = static_cast<frmCalendar *>(d);
            c->mvCalendar->SetValue(day);
            QTest::keyClick(c->mvCalendar, Qt::Key_Return);
            return c->result();
        });
        QTest::keyClick(g, Qt::Key_Down, Qt::AltModifier);
        Msgs().Verify();
    };
    pick(1, QDate(2026, 4, 3));
    EXPECT_TRUE(g->IsEditing());
    g->FinishEdit(true);
    EXPECT_EQ(g->TextMatrix(1, P::ColPayDate), "2026/04/03");
    EXPECT_TRUE(g->Checked(1, P::ColUpdate));
    EXPECT_FALSE(g->Checked(1, P::ColUnpaid));

    // The picked date waits in the editor: Esc there leaves the cell as it was, as it does after
    // typing, rather than showing a date that 反映 would not store.
    const int other = 2;
    ASSERT_EQ(g->TextMatrix(other, P::ColPayDate), "");
    pick(other, QDate(2026, 4, 7));
    ASSERT_TRUE(g->IsEditing());
    g->FinishEdit(false);
    EXPECT_EQ(g->TextMatrix(other, P::ColPayDate), "");
    EXPECT_FALSE(g->Checked(other, P::ColUpdate));
    EXPECT_TRUE(g->Checked(other, P::ColUnpaid));
}

} // namespace

// The list destroyed while it is shown with a date being typed in its cell: the closing editor
// calls nothing of the screen that is already gone.
TEST_F(PayListTest, DestroyedWhileShownWithAnEditorOpen)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(g->EditCell(1, P::ColPayDate));
    auto *editor = qobject_cast<QLineEdit *>(g->Editor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "2026/04/10");
    ASSERT_TRUE(f->isVisible());
    f.reset();
}
