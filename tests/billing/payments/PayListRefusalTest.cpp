// What the bulk payment list says when it stores nothing, and what it compares its rows with: an
// impossible pay date refused at its cell, 反映 with no row ticked, a stored payment's date
// cleared, a row changed elsewhere since the search read it (also between the search and the
// list's showing), each refusal with advice the clerk can follow.
#include "PayListFixture.h"

#include "billing/basListedEstimates.h"
#include "billing/clsPayListStore.h"
#include "core/basCommon.h"
#include "estimates/clsCsEstimateManager.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"
#include "support/app/TypedNumbers.h"

namespace {

class PayListRefusalTest : public PayListFixture {
protected:
    static QString No(int est) { return QString("2025%1").arg(est, 5, 10, QChar('0')); }
    static QString Key(int est) { return QString("'%1'").arg(est, 10, 10, QChar('0')); }
    // Another workstation's bulk payment of the estimate (one claim of 45,800: estimate 8).
    static QStringList PaidElsewhere(int est, const QString &day)
    {
        return {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #" + day + "# WHERE [見積ID] = " + Key(est),
                "UPDATE [顧客見積請求] SET [入金日] = #" + day +
                    "#, [領収金額] = [請求金額] WHERE [見積ID] = " + Key(est)};
    }
    // A payment typed for estimate 8, paid elsewhere since the list read it: 反映 refuses it
    // naming the estimate as 入金済 now, and stores nothing.
    void PaymentOfEstimate8IsRefused(frmCsPayList &f)
    {
        FlexGrid *g = f.flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, "2026/09/01"));
        const QString stored = DatabaseText(Conn());
        Msgs().ExpectMsg(901, clsPayListStore::ChangedText({RowOfList(g, 8)}, {RowOfList(g, 8).EstId}, false));
        f.cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), stored);
    }
    static clsPayListStore::Row RowOfList(FlexGrid *g, int est)
    {
        const int row = RowOf(g, est);
        return {g->TextMatrix(row, P::ColEstId),
                g->TextMatrix(row, P::ColEstNo),
                g->TextMatrix(row, P::ColCustNm),
                {},
                false};
    }
    // 反映 of a list says that it has nothing to store, and stores nothing.
    void ExpectNothingToStore(QPushButton *exec)
    {
        const QString stored = DatabaseText(Conn());
        Msgs().ExpectMsg(122, P::kNothingToStore + "がありません。");
        exec->click();
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), stored);
    }
};

// A refusal names the row of each changed key, in the order of the changes: a key on two rows
// gives its first; twenty thousand rows all changed, named in the reverse of their order, come
// back each once.
TEST(RowsOfChanged, EachChangedKeyGivesItsFirstRow)
{
    EXPECT_EQ(RowsOfChanged(QList<int>{10, 11, 12, 13}, {"a", "b", "a", "c"}, {"c", "a"}), (QList<int>{13, 10}));
    EXPECT_TRUE(RowsOfChanged(QList<int>{10}, {"a"}, {}).isEmpty());
    QList<int> rows;
    QStringList ids, changed;
    for (int i = 0; i < 20000; ++i) {
        rows << i;
        ids << QString::number(i);
        changed.prepend(QString::number(i));
    }
    QList<int> reversed(rows.rbegin(), rows.rend());
    EXPECT_EQ(RowsOfChanged(rows, ids, changed), reversed);
}

// A date that cannot be ("2026/13/45", "20261345", "2026/02/30", or one before 1753) is refused
// whole by the one refusal rule however the clerk goes on: message 101 names the row and 入金日, the cell keeps
// its date and the focus, the row keeps its ticks, and 反映 by its key or a click stores nothing.
// The date kept is then what 反映 stores.
TEST_F(PayListRefusalTest, ImpossiblePayDateIsRefusedWhole)
{
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    const int paid = RowOf(g, 8), open = RowOf(g, 9);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, paid, P::ColPayDate, "2026/04/10"));
    const QString stored = DatabaseText(Conn());
    for (const char *typed : {"2026/13/45", "20261345", "2026/02/30", "17520101"}) {
        SCOPED_TRACE(typed);
        for (const int row : {paid, open})
            for (const ScreenDriving::CellLeftBy by : ScreenDriving::kEveryWayOfLeaving) {
                ScreenDriving::ExpectCellKeepsRefusal(
                    Msgs(), g, row, P::ColPayDate, typed,
                    QString("%1行目の「入金日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。")
                        .arg(row),
                    f->cmdExec, by);
                g->FinishEdit(false);
                EXPECT_EQ(g->Checked(row, P::ColUpdate), row == paid);
                EXPECT_FALSE(g->Checked(row, P::ColUnpaid));
            }
    }
    EXPECT_EQ(DatabaseText(Conn()), stored);
    PressExec(f.get());
    EXPECT_EQ(EstValue(8, "入金完了日").left(10), "2026/04/10");
    EXPECT_EQ(EstValue(9, "入金完了日"), "");
}

// 反映 with no row ticked says that there is nothing to store, never 「保存しました。」: at
// opening, and after a typed date was cleared again (the row no longer ticked). The ledger says
// the same when nothing was edited.
TEST_F(PayListRefusalTest, NothingTickedIsNeverSaved)
{
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    ExpectNothingToStore(f->cmdExec);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, "2026/04/10"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, ""));
    ExpectNothingToStore(f->cmdExec);
    ExpectNothingToStore(OpenLedger()->cmdExec);
}

// A payment stored by the list and its date cleared again: the list says that this takes nothing
// back and what to tick; 反映 then has nothing to store. Ticked 未払 as it says, 反映 takes the
// payment back: closed, searched again and read by every list, the estimate is 未回収 with its
// claims as they were.
TEST_F(PayListRefusalTest, ClearedDateOfAStoredPaymentSaysWhatToTick)
{
    const QStringList claims = Claims(8);
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, "2026/04/10"));
    PressExec(f.get());
    ASSERT_EQ(EstValue(8, "処理区分"), "1");

    Msgs().ExpectMsg(902, P::ClearedPaidText(No(8)));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, ""));
    Msgs().Verify();
    EXPECT_FALSE(g->Checked(RowOf(g, 8), P::ColUpdate));
    ExpectNothingToStore(f->cmdExec);

    MarkUncollected(g, RowOf(g, 8));
    PressExec(f.get());
    f->close();
    EXPECT_EQ(EstValue(8, "処理区分"), "99");
    EXPECT_EQ(EstValue(8, "入金完了日"), "");
    EXPECT_EQ(Claims(8), claims);
    EXPECT_EQ(ListsDisagree({8}), "");
    auto again = Open("99");
    EXPECT_GT(RowOf(again->flxEstList, 8), 0);
    EXPECT_TRUE(again->flxEstList->Checked(RowOf(again->flxEstList, 8), P::ColUnpaid));
}

// A row changed elsewhere since the list read it is left out with advice the clerk can follow:
// an estimate 入金済 now (here paid by this list, then given a ledger 値引額 elsewhere) is no longer
// listed, so the message sends the clerk to the editor. The other ticked row is stored, so the
// clerk's typing on it is not lost, and the message says so: of every table only that estimate's
// rows changed. The row left out keeps its tick and stays refused until the list is read again.
TEST_F(PayListRefusalTest, ChangedRowIsLeftOutAndTheOthersStored)
{
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, "2026/04/10"));
    PressExec(f.get());
    OnSecondWorkstation(DbPath(), {"UPDATE [顧客見積情報] SET [値引額] = 3000 WHERE [見積ID] = " + Key(8)});
    Msgs().ExpectMsg(902, P::ClearedPaidText(No(8)));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, ""));
    MarkUncollected(g, RowOf(g, 8));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 9), P::ColPayDate, "2026/04/10"));
    const QString stored = DatabaseText(Conn());
    const QString refusal = clsPayListStore::ChangedText({RowOfList(g, 8)}, {RowOfList(g, 8).EstId}, true);
    EXPECT_TRUE(refusal.contains("見積番号：【" + No(8) + "】" + clsPayListStore::kPaidNowAdvice));
    EXPECT_TRUE(refusal.contains("ほかの行は保存しました。"));
    EXPECT_FALSE(refusal.contains(clsPayListStore::kReopenAdvice));
    Msgs().ExpectMsg(901, refusal);
    f->cmdExec->click();
    Msgs().Verify();
    const QStringList changed = ChangedRowLines(stored, DatabaseText(Conn()));
    EXPECT_FALSE(changed.isEmpty());
    for (const QString &line : changed)
        EXPECT_TRUE(line.mid(1).startsWith("0000000009|")) << line.toStdString();
    EXPECT_EQ(EstValue(9, "処理区分"), "1");
    EXPECT_EQ(EstValue(8, "処理区分"), "1");
    EXPECT_TRUE(g->Checked(RowOf(g, 8), P::ColUpdate));
    EXPECT_TRUE(g->Checked(RowOf(g, 8), P::ColUnpaid));
    EXPECT_FALSE(g->Checked(RowOf(g, 9), P::ColUpdate));
    EXPECT_TRUE(f->DataChanged());
    // 反映 again: the row left out is refused again, nothing stored.
    const QString after = DatabaseText(Conn());
    Msgs().ExpectMsg(901, clsPayListStore::ChangedText({RowOfList(g, 8)}, {RowOfList(g, 8).EstId}, false));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(DatabaseText(Conn()), after);
    // Searched again, the list no longer shows the estimate: only the editor does.
    EXPECT_EQ(RowOf(Open("3")->flxEstList, 8), 0);
}

// The list compares what its save depends on, not a memo or a time stamp: another workstation
// stores the 備考 and 更新日 of a listed estimate and a claim's 請求書発行日 and 更新日 (what an
// editor's 反映 that changes no amount leaves); the payments typed on three rows, the list read
// as its search screen reads it, are all stored.
TEST_F(PayListRefusalTest, MemoOrTimeStampStoredElsewhereIsNoReasonToRefuse)
{
    frmCsPayList f;
    f.SetProcKbn("3");
    clsReportManager builder;
    builder.Prepare(gDbManager->Connection());
    f.ReadList(builder);
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ScreenDriving::Activate(&f);
    FlexGrid *g = f.flxEstList;
    ASSERT_GE(g->Rows(), 4);
    QStringList ids;
    for (int row = 1; row <= 3; ++row) {
        ids << g->TextMatrix(row, P::ColEstId);
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, P::ColPayDate, "2026/09/01"));
    }
    const QString key = "'" + ids[1] + "'";
    OnSecondWorkstation(DbPath(), {"UPDATE [顧客見積情報] SET [備考] = '電話あり', [更新日] = #2026/09/01 10:00:00# "
                                   "WHERE [見積ID] = " +
                                       key,
                                   "UPDATE [顧客見積請求] SET [請求書発行日] = #2026/09/01#, [更新日] = "
                                   "#2026/09/01 10:00:00# WHERE [見積ID] = " +
                                       key});
    Msgs().ExpectMsg(902, "保存しました。");
    f.cmdExec->click();
    Msgs().Verify();
    for (const QString &id : ids) {
        Recordset rs =
            Conn()->OpenRecordset("SELECT [処理区分], [入金完了日] FROM [顧客見積情報] WHERE [見積ID] = '" + id + "'");
        EXPECT_EQ(rs.Value("処理区分"), "1") << id.toStdString();
        EXPECT_EQ(rs.Value("入金完了日").left(10), "2026/09/01") << id.toStdString();
    }
    EXPECT_EQ(Conn()->OpenRecordset("SELECT [備考] FROM [顧客見積情報] WHERE [見積ID] = " + key).Value("備考"),
              "電話あり");
    EXPECT_FALSE(f.DataChanged());
}

// The list compares with the rows its search read, in the same read: a payment another
// workstation stores between the search and the list's showing is not taken as read, and this
// list's payment of that estimate is refused. No other workstation can store while the search
// and its fingerprints are being read.
TEST_F(PayListRefusalTest, ChangeBetweenTheSearchAndTheShowingIsRefused)
{
    Recordset rs;
    clsReadStamp read = ReadListedEstimates(gDbManager->Connection(), rs, [&] {
        rs = Search("3");
        EXPECT_THROW(OnSecondWorkstation(DbPath(), PaidElsewhere(8, "2026/08/27")), std::exception)
            << "another workstation stored while the search was reading";
    });
    EXPECT_EQ(EstValue(8, "処理区分"), "3");
    OnSecondWorkstation(DbPath(), PaidElsewhere(8, "2026/08/27"));

    frmCsPayList f;
    f.SetRows(rs, std::move(read));
    f.SetProcKbn("3");
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ScreenDriving::Activate(&f);
    PaymentOfEstimate8IsRefused(f);
    EXPECT_EQ(EstValue(8, "入金完了日").left(10), "2026/08/27");
}

// The list as its search screen fills it, a window of rows at a time as they are read: the same
// rows and cells as from the whole record set, and what was read of each window's estimates is
// what 反映 compares: an estimate paid elsewhere since is refused, nothing stored. Its one read
// selects the list's own columns and those 反映 compares, not the estimate's row whole, which the
// database would otherwise carry through its sort for every row.
TEST_F(PayListRefusalTest, ListReadAsItIsSearchedShowsTheSameRowsAndRefusesAChange)
{
    auto whole = Open("3");
    frmCsPayList f;
    f.SetProcKbn("3");
    clsReportManager builder;
    builder.Prepare(gDbManager->Connection());
    const int logged = int(LogMessages().size());
    SetSqlTraceEnabled(true);
    EXPECT_EQ(f.ReadList(builder), whole->flxEstList->Rows() - 1);
    SetSqlTraceEnabled(false);
    QStringList selects;
    for (const QString &traced : LogMessages().mid(logged))
        if (traced.trimmed().startsWith("SELECT"))
            selects << traced;
    ASSERT_FALSE(selects.isEmpty());
    const QString &read = selects[0];
    EXPECT_FALSE(read.contains("[顧客見積情報].*")) << read.toStdString();
    // 見積ID to 入金完了日, the ledger's 値引額 (for 残高), then what 反映 compares.
    EXPECT_EQ(Conn()->OpenRecordset(read).FieldCount(), 13 + int(clsCsEstimateManager::ListedColumns().size()));
    f.Load();
    ASSERT_TRUE(f.Loaded());
    FlexGrid *g = f.flxEstList;
    ASSERT_EQ(g->Rows(), whole->flxEstList->Rows());
    for (int c = 0; c < g->Cols(); ++c)
        EXPECT_EQ(Col(g, c), Col(whole->flxEstList, c)) << c;
    EXPECT_EQ(f.lblRecCnt->text(), whole->lblRecCnt->text());
    whole.reset();

    OnSecondWorkstation(DbPath(), PaidElsewhere(8, "2026/08/27"));
    ScreenDriving::Activate(&f);
    PaymentOfEstimate8IsRefused(f);
}

} // namespace

namespace {

// The bulk pay date box and a row's 入金日 cell, on one screen, read an entry alike whichever way
// it comes in: blanks before or after the date and characters that show nothing (a zero-width
// space) count for nothing (a text of them alone is empty, and says nothing), 「2026/12/1」 and
// 「2026年12月1日」 show as 2026/12/01, and a text longer than any date is refused naming the forms a
// date is read in (the cell said 「11文字以内」), the box or cell keeping what it held.
class DateReadAlikeTest : public PayListFixture {};

TEST_F(DateReadAlikeTest, TheBulkDateBoxAndThePayDateCellReadAlike)
{
    using W = TypedNumbers::Way;
    struct Case {
        const char *entry;
        W way;
        const char *reads; // nullptr: refused
    };
    const Case cases[] = {
        {"　20261201", W::Keys, "2026/12/01"},
        {"　2026/12/01", W::InputMethod, "2026/12/01"},
        {"2026/12/01　", W::Paste, "2026/12/01"},
        {"2026/12/1", W::Keys, "2026/12/01"},
        {"2026/12/1", W::Paste, "2026/12/01"},
        {"2026年12月1日", W::Keys, "2026/12/01"},
        {"2026年12月1日", W::InputMethod, "2026/12/01"},
        {"\u200B", W::InputMethod, ""},
        {"\u200B", W::Keys, ""},
        {"2026/12/01\u200B", W::Paste, "2026/12/01"},
        {"　", W::InputMethod, ""},
        {"2026/12/01/0001", W::InputMethod, nullptr},
        {"2026/12/01/0001", W::Paste, nullptr},
        {"2026/02/30", W::Keys, nullptr},
    };
    auto f = Open("3");
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(g, 9);
    ImDate *box = f->imBulkPayDate;
    const QString forms = QStringLiteral("に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。");
    for (const Case &c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        SCOPED_TRACE(std::string(c.entry) + ", " + TypedNumbers::Describe(c.way));
        // Each from a box and a cell holding nothing.
        box->SetValue(QString());
        g->SetTextMatrix(row, P::ColPayDate, QString());
        g->SetChecked(row, P::ColUpdate, false);

        if (!c.reads)
            Msgs().ExpectMsg(101, QStringLiteral("「一括入金日」") + forms);
        box->setFocus();
        TypedNumbers::Enter(box, entry, c.way);
        g->setFocus();
        QApplication::processEvents();
        Msgs().Verify();
        EXPECT_EQ(box->Value(), c.reads ? QString::fromUtf8(c.reads) : QString()) << "the box";
        EXPECT_EQ(box->text(), box->Value()) << "the box shows";

        if (!c.reads)
            Msgs().ExpectMsg(101, QStringLiteral("%1行目の「入金日」").arg(row) + forms);
        ASSERT_TRUE(TypedNumbers::EnterInCell(g, row, P::ColPayDate, entry, c.way));
        QApplication::processEvents();
        Msgs().Verify();
        g->FinishEdit(false);
        EXPECT_EQ(g->TextMatrix(row, P::ColPayDate), c.reads ? QString::fromUtf8(c.reads) : QString()) << "the cell";
    }
}

} // namespace
