// The receivables ledger's screens by control name: the search (its options, a typed date that
// chooses its kind, message 122) opening the ledger list, the list's grid, its five editable
// cells, 反映, the closing question and the ledger file, and the menu's 売掛台帳管理.
#include "support/app/ListFixture.h"
#include "support/app/LedgerScreen.h"
#include "support/app/ListClaims.h"
#include "support/app/ScreenDriving.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"
#include "support/app/StoredBytes.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "billing/basUrikakeLedger.h"
#include "billing/frmCsUrikakeList.h"
#include "billing/frmCsUrikakeSystem.h"
#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/basReportUtil.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <functional>
#include <memory>
#include <string>

namespace {

using L = frmCsUrikakeList;

class UrikakeListTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        Conn()->Execute(
            "INSERT INTO [装具] ([装具No],[装具],[順番],[有効Flg]) VALUES (1,'短下肢装具','20250101000001',0),"
            "(2,'旧型装具','20250101000002',1),(3,'長下肢装具','20250101000003',0)");
    }

    // The list loaded on the ledger of a search by reception date (every class and balance),
    // shown as the active window.
    std::unique_ptr<L> Open(const QString &from = "2025/04/01", const QString &to = "2025/06/30")
    {
        return OpenLedgerList(from, to);
    }
    static int RowOf(FlexGrid *g, int est)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, L::ColEstId).toInt() == est)
                return r;
        return -1;
    }
    QString EstValue(int est, const QString &column) const
    {
        Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [%1] FROM [顧客見積情報] WHERE [見積ID] = '%2'")
                                                 .arg(column)
                                                 .arg(est, 10, 10, QLatin1Char('0')));
        return rs.Value(0);
    }
    static void ClickHeader(FlexGrid *g, int col) { emit g->horizontalHeader()->sectionClicked(col - g->FixedCols()); }
};

// 34 columns with the ledger's values; 売掛額 = 請求金額 − 入金額 − 値引額 in red; the five
// editable columns light cyan; no print buttons.
TEST_F(UrikakeListTest, GridShowsTheLedger)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    EXPECT_EQ(f->windowTitle(), "売掛台帳処理");
    EXPECT_EQ(f->lblTitle->text(), "売　掛　台　帳　処　理");
    EXPECT_EQ(g->Cols(), 34);
    EXPECT_EQ(f->lblRecCnt->text(), "4件");
    EXPECT_FALSE(f->cmdPrint[0]->isVisible());
    EXPECT_FALSE(f->cmdPrint[1]->isVisible());
    EXPECT_EQ(f->cmdExec->text(), "反映(&U)");
    EXPECT_EQ(f->cmdCsv->text(), "CSV出力(&C)");
    const int row = RowOf(g, 2);
    EXPECT_EQ(ScreenDriving::RowTexts(g, row, L::ColProducer, L::ColUrikake), (QStringList{"清水 技師",
                                                                                           "202500002",
                                                                                           "山田　花子",
                                                                                           "桜ヶ丘整形外科クリニック",
                                                                                           "中村 陽子",
                                                                                           "長下肢装具（両側支柱）",
                                                                                           "長下肢装具",
                                                                                           "長下肢装具一式",
                                                                                           "2025/05/08",
                                                                                           "352000",
                                                                                           "後期高齢/自己負担",
                                                                                           "2025/06/05",
                                                                                           "2025/06/15",
                                                                                           "2025/05/18",
                                                                                           "2025/06/15",
                                                                                           "2025/06/18",
                                                                                           "352000",
                                                                                           "2025/08/02",
                                                                                           "現金",
                                                                                           "352000",
                                                                                           "1,000",
                                                                                           "-1,000",
                                                                                           "Ⅱ"}));
    // The amounts show as "#,##0".
    EXPECT_EQ(g->ColFormat(L::ColEstPrice), "#,##0");
    EXPECT_EQ(ScreenDriving::RowTexts(g, row, L::ColPayDate1, 33),
              (QStringList{"2025/08/02", "316800", "2025/08/02", "35200", "", "0", "", "0"}));
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(g->CellForeColor(r, L::ColBalance), QColor(255, 0, 0));
    for (int col : {L::ColEquipMent, L::ColArticles, L::ColPayment, L::ColDiscount, L::ColUrikake})
        EXPECT_EQ(g->CellBackColor(row, col), QColor(192, 255, 255)) << col;
    EXPECT_NE(g->CellBackColor(row, L::ColEstNm), QColor(192, 255, 255));
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsUrikakeList.png")));
}

// The cells: 1000 typed over 0 shows 1,000, lowers 売掛額 and ticks 更新; what is no whole number
// gets its text back, empty is 0; the lists store their shown texts; 装具名 offers the valid
// devices only; the other cells and the ticks cannot be edited; letters never reach 値引額 and a
// refused paste leaves the clipboard.
TEST_F(UrikakeListTest, EditableCells)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(g, 1);
    ASSERT_EQ(g->TextMatrix(row, L::ColDiscount), "0");
    const QString balance = g->TextMatrix(row, L::ColBalance);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, L::ColDiscount, "1000"));
    EXPECT_EQ(g->TextMatrix(row, L::ColDiscount), "1,000");
    EXPECT_EQ(g->TextMatrix(row, L::ColBalance), "-1,000");
    EXPECT_EQ(balance, "0");
    EXPECT_TRUE(g->Checked(row, L::ColUpdate));
    EXPECT_TRUE(f->DataChanged());

    const int other = RowOf(g, 3);
    // What is no whole number is refused at the cell with a message naming row and column.
    const QString refused = QString("%1行目の「値引額」に整数を入力して下さい。").arg(other);
    const struct {
        const char *typed, *shown;
        bool refused;
    } amounts[] = {{"1,000", "1,000", false},    {"1-2", "1,000", true},     {"", "0", false},
                   {"-2500", "-2,500", false},   {"+12,34", "-2,500", true}, {"１２，３４５", "12,345", false},
                   {" 10000 ", "10,000", false}, {"12.5", "10,000", true},   {"+1,234", "1,234", false}};
    for (const auto &a : amounts) {
        if (a.refused)
            Msgs().ExpectMsg(101, refused);
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, other, L::ColDiscount, a.typed));
        Msgs().Verify();
        EXPECT_EQ(g->TextMatrix(other, L::ColDiscount), a.shown) << a.typed;
    }
    // The cell takes 10 digits, its commas not counted; more are refused naming the largest.
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, other, L::ColDiscount, "1,000,000,000"));
    EXPECT_EQ(g->TextMatrix(other, L::ColDiscount), "1,000,000,000");
    Msgs().ExpectMsg(101, QString("%1行目の「値引額」に9,999,999,999以内の整数を入力して下さい。").arg(other));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, other, L::ColDiscount, "12,345,678,901"));
    Msgs().Verify();
    EXPECT_EQ(g->TextMatrix(other, L::ColDiscount), "1,000,000,000");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, other, L::ColDiscount, "1,234"));
    // The same amount again (1000 over 1,000 as estimate 2 came) marks nothing.
    const int four = RowOf(g, 4);
    ASSERT_EQ(g->TextMatrix(RowOf(g, 2), L::ColDiscount), "1,000");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 2), L::ColDiscount, "1000"));
    EXPECT_FALSE(g->Checked(RowOf(g, 2), L::ColUpdate));

    EXPECT_EQ(ScreenDriving::CellChoices(g, four, L::ColEquipMent), (QStringList{"", "短下肢装具", "長下肢装具"}));
    EXPECT_EQ(ScreenDriving::CellChoices(g, four, L::ColPayment), (QStringList{"", "振込", "現金"}));
    EXPECT_EQ(ScreenDriving::CellChoices(g, four, L::ColUrikake), (QStringList{"", "Ⅰ", "Ⅱ"}));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, four, L::ColPayment, "振込"));
    EXPECT_EQ(g->TextMatrix(four, L::ColPayment), "振込");
    EXPECT_TRUE(g->Checked(four, L::ColUpdate));
    ASSERT_TRUE(ScreenDriving::EditCell(g, four, L::ColEquipMent, "長下肢装具"));
    EXPECT_EQ(g->TextMatrix(four, L::ColEquipMent), "長下肢装具");
    ASSERT_TRUE(g->EditCell(four, L::ColArticles));
    EXPECT_EQ(g->EditMaxLength(), 80);
    g->FinishEdit(false);
    ASSERT_TRUE(g->EditCell(four, L::ColDiscount));
    EXPECT_EQ(g->EditMaxLength(), 0); // nothing cut: the digits are counted when the cell is left
    int key = 'a';
    emit g->KeyPressEdit(four, L::ColDiscount, &key);
    EXPECT_EQ(key, 0);
    key = '-';
    emit g->KeyPressEdit(four, L::ColDiscount, &key);
    EXPECT_EQ(key, '-');
    // A paste goes in whole, a number or not: the cell refuses "千円" with its message when left.
    QApplication::clipboard()->setText("千円");
    key = 22;
    emit g->KeyPressEdit(four, L::ColDiscount, &key);
    EXPECT_EQ(key, 22);
    EXPECT_EQ(QApplication::clipboard()->text(), "千円");
    g->FinishEdit(false);

    for (int col : {L::ColUpdate, L::ColProducer, L::ColEstPrice, L::ColBalance, L::ColPayPrice1})
        EXPECT_FALSE(g->EditCell(row, col)) << col;
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsUrikakeList_edited.png")));

    // The empty entry clears a value; the row is stored with what it shows.
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, RowOf(g, 2), L::ColUrikake, ""));
    // Estimates 1 and 3 are paid in full: each 値引額 is asked about (received above the total
    // less it).
    Msgs().ExpectMsg(905, QString(), vbYes).ExpectMsg(905, QString(), vbYes);
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(4, "支払法名"), "振込");
    EXPECT_EQ(EstValue(4, "装具名"), "長下肢装具");
    EXPECT_EQ(EstValue(4, "値引額"), ""); // no 値引額 (NULL, shown 0) and none typed: still none
    EXPECT_EQ(EstValue(3, "値引額"), "1234");
    EXPECT_EQ(EstValue(1, "値引額"), "1000");
    EXPECT_EQ(EstValue(2, "売掛区分"), "");
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_FALSE(g->Checked(r, L::ColUpdate));
    EXPECT_FALSE(f->DataChanged());
}

// An edit that brings every cell of a row back to what was read unticks the row, as the bulk
// payment list does: 反映 then says there is nothing to store and stores nothing, and closing asks
// nothing. A row with one cell still changed stays ticked. After 反映, what was stored is what
// the row is compared with.
TEST_F(UrikakeListTest, EditBackToWhatWasReadUnticksTheRow)
{
    struct CellEdit {
        int col;
        const char *text; // nullptr: the text the cell was read with
        bool ticked;      // the row's 更新 after the edit
    };
    const struct {
        const char *name;
        std::vector<CellEdit> edits;
    } cases[] = {
        {"値引額 typed and typed back", {{L::ColDiscount, "5,000", true}, {L::ColDiscount, nullptr, false}}},
        {"値引額 typed back without its comma", {{L::ColDiscount, "5000", true}, {L::ColDiscount, "000", false}}},
        {"支払方法 chosen and chosen back", {{L::ColPayment, "現金", true}, {L::ColPayment, nullptr, false}}},
        {"品名 and 装具名 changed, one back, then the other",
         {{L::ColArticles, "追記", true},
          {L::ColEquipMent, "長下肢装具", true},
          {L::ColArticles, nullptr, true},
          {L::ColEquipMent, nullptr, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open();
        FlexGrid *g = f->flxEstList;
        const int row = RowOf(g, 1);
        ASSERT_EQ(g->TextMatrix(row, L::ColDiscount), "0");
        ASSERT_EQ(g->TextMatrix(row, L::ColPayment), "振込");
        ASSERT_NE(g->TextMatrix(row, L::ColEquipMent), "長下肢装具");
        QMap<int, QString> read;
        for (int col : {L::ColDiscount, L::ColPayment, L::ColArticles, L::ColEquipMent})
            read[col] = g->TextMatrix(row, col);
        const QString before = DatabaseText(Conn());
        for (const CellEdit &e : c.edits) {
            const QString text = e.text ? QString::fromUtf8(e.text) : read[e.col];
            ASSERT_TRUE(ScreenDriving::EditCell(g, row, e.col, text)) << text.toStdString();
            EXPECT_EQ(g->Checked(row, L::ColUpdate), e.ticked) << text.toStdString();
            EXPECT_EQ(f->DataChanged(), e.ticked) << text.toStdString();
        }
        Msgs().ExpectMsg(122, L::kNothingToStore + "がありません。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), before);
        f->cmdClose->click(); // no question
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
    }

    // Stored, the row is compared with what 反映 stored.
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(g, 1);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, L::ColDiscount, "5,000"));
    // The sample's estimate 1 is paid in full: the 値引額 is asked about.
    Msgs().ExpectMsg(905, QString(), vbYes).ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    ASSERT_EQ(EstValue(1, "値引額"), "5000");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, L::ColDiscount, "0"));
    EXPECT_TRUE(g->Checked(row, L::ColUpdate));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, L::ColDiscount, "5,000"));
    EXPECT_FALSE(g->Checked(row, L::ColUpdate));
    EXPECT_FALSE(f->DataChanged());
}

// A discount stored with a fraction of a yen shows rounded, and saving the row's other fields
// stores it as it was; a discount typed over it is stored as typed.
TEST_F(UrikakeListTest, SavingOtherFieldsKeepsTheStoredDiscount)
{
    Conn()->Execute("UPDATE [顧客見積情報] SET [値引額] = 1234.5 WHERE [見積ID] IN ('0000000001', '0000000003')");
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    EXPECT_EQ(g->TextMatrix(RowOf(g, 1), L::ColDiscount), "1,235");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 1), L::ColArticles, "特注"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 3), L::ColDiscount, "2,000"));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 1), L::ColArticles, round ? "特注２" : "特注"));
        if (round == 0)
            Msgs().ExpectMsg(905, QString(), vbYes); // 3 is paid in full: its larger 値引額 is asked about
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(EstValue(1, "品名"), round ? "特注２" : "特注");
        EXPECT_EQ(EstValue(1, "値引額"), "1234.5") << round;
        EXPECT_EQ(EstValue(3, "値引額"), "2000") << round;
    }
}

// Every row with the same discount of a fraction of a yen: each row's other fields saved keep it
// as stored, whichever row comes first.
TEST_F(UrikakeListTest, EveryRowOfTheSameStoredDiscountKeepsIt)
{
    Conn()->Execute("UPDATE [顧客見積情報] SET [値引額] = 1234.5");
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    ASSERT_GT(g->Rows(), 3);
    QStringList ids;
    for (int r = 1; r < g->Rows(); ++r) {
        EXPECT_EQ(g->TextMatrix(r, L::ColDiscount), "1,235") << r;
        ids << g->TextMatrix(r, L::ColEstId);
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, r, L::ColArticles, "特注"));
    }
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    for (const QString &id : ids)
        EXPECT_EQ(EstValue(id.toInt(), "値引額"), "1234.5") << id.toStdString();
}

// 反映 that fails rolls back and keeps the ticks; closing with edits asks 201: Cancel stays, No
// drops the edits, Yes stores them.
TEST_F(UrikakeListTest, SavingAndClosing)
{
    const QString question = "売掛台帳処理は変更されています。保存しますか？";
    {
        auto f = Open();
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, RowOf(g, 1), L::ColPayment, "現金"));
        ASSERT_TRUE(ScreenDriving::ChooseInCell(g, RowOf(g, 4), L::ColPayment, "現金"));
        Conn()->Execute("CREATE TRIGGER [refuse] BEFORE UPDATE ON [顧客見積情報] WHEN NEW.[見積ID] = '0000000004' "
                        "BEGIN SELECT RAISE(ABORT, '書き込めません'); END");
        Msgs().ExpectMsg(901);
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(EstValue(1, "支払法名"), "振込");
        EXPECT_TRUE(g->Checked(RowOf(g, 1), L::ColUpdate));
        EXPECT_TRUE(f->DataChanged());
        Conn()->Execute("DROP TRIGGER [refuse]");

        Msgs().ExpectMsg(201, question, vbCancel);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_TRUE(f->isVisible());
        Msgs().ExpectMsg(201, question, vbNo);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(EstValue(1, "支払法名"), "振込");
    }
    {
        auto f = Open();
        ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxEstList, RowOf(f->flxEstList, 1), L::ColPayment, "現金"));
        Msgs().ExpectMsg(201, question, vbYes);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(EstValue(1, "支払法名"), "現金");
    }
}

// An estimate deleted since the search fails 反映 as a whole, as on the bulk payment list: message
// 901 names its 見積番号 instead of 902, nothing of the other rows is stored, the ticks stay.
TEST_F(UrikakeListTest, DeletedEstimateFailsTheSave)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, RowOf(g, 1), L::ColPayment, "現金"));
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 4), L::ColArticles, "特注"));
    Conn()->Execute("DELETE FROM [顧客見積情報] WHERE [見積ID] = '0000000004'");
    Msgs().ExpectMsg(901, "見積番号：【202500004】の見積が見つかりません。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(1, "支払法名"), "振込");
    EXPECT_EQ(Conn()->TransLevel(), 0);
    EXPECT_TRUE(g->Checked(RowOf(g, 1), L::ColUpdate));
    EXPECT_TRUE(g->Checked(RowOf(g, 4), L::ColUpdate));
    EXPECT_TRUE(f->DataChanged());
}

// A cell still being typed in when 反映 (its shortcut), the file or the close box is used is taken
// in first: stored by 反映, counted as an edit by the file and by the closing question.
TEST_F(UrikakeListTest, CellStillOpenIsTakenIn)
{
    {
        auto f = Open();
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInOpenCell(g, RowOf(g, 1), L::ColArticles, "特注インソール"));
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_FALSE(g->IsEditing());
        EXPECT_EQ(EstValue(1, "品名"), "特注インソール");
        EXPECT_FALSE(f->DataChanged());

        ASSERT_TRUE(ScreenDriving::TypeInOpenCell(g, RowOf(g, 3), L::ColDiscount, "500"));
        Msgs().ExpectBox("編集中のデータがあります。反映させてからCSV出力を実行してください。");
        f->cmdCsv->click();
        Msgs().Verify();
        EXPECT_EQ(g->TextMatrix(RowOf(g, 3), L::ColDiscount), "500");
        EXPECT_TRUE(g->Checked(RowOf(g, 3), L::ColUpdate));
        Msgs().ExpectMsg(201, "売掛台帳処理は変更されています。保存しますか？", vbNo);
        f->close();
        Msgs().Verify();
    }
    {
        auto f = Open();
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInOpenCell(g, RowOf(g, 3), L::ColDiscount, "2,500"));
        Msgs().ExpectMsg(201, "売掛台帳処理は変更されています。保存しますか？", vbYes);
        Msgs().ExpectMsg(905, QString(), vbYes); // 3 is paid in full
        f->close();
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(EstValue(3, "値引額"), "2500");
    }
}

// A 値引額 cell that refuses what is typed in it as 反映 is clicked or pressed stops the save: the
// refusal once, the cell as it was with the focus and its editor open, the database as it was;
// the next 反映 saves. Enter after a refusal leaves the cursor on the cell.
TEST_F(UrikakeListTest, RefusedDiscountStopsTheSave)
{
    int next = 100;
    for (const QString typed : {"12,34", "12,345,678,901"}) {
        for (ScreenDriving::CellLeftBy by : ScreenDriving::kEveryWayOfLeaving) {
            SCOPED_TRACE(typed.toStdString());
            auto f = Open();
            FlexGrid *g = f->flxEstList;
            const int row = RowOf(g, 3);
            const QString stored = DatabaseText(Conn());
            const QString message = QStringLiteral("%1行目の「値引額」に%2整数を入力して下さい。")
                                        .arg(row)
                                        .arg(typed.size() > 10 ? QStringLiteral("9,999,999,999以内の") : QString());
            ScreenDriving::ExpectCellKeepsRefusal(Msgs(), g, row, L::ColDiscount, typed, message, f->cmdExec, by);
            EXPECT_EQ(DatabaseText(Conn()), stored);
            EXPECT_FALSE(g->Checked(row, L::ColUpdate));

            next += 100;
            g->FinishEdit(false);
            ASSERT_TRUE(ScreenDriving::TypeInOpenCell(g, row, L::ColDiscount, QString::number(next)));
            Msgs().ExpectMsg(905, QString(), vbYes); // 3 is paid in full
            Msgs().ExpectMsg(902, "保存しました。");
            f->cmdExec->click();
            Msgs().Verify();
            EXPECT_EQ(EstValue(3, "値引額"), QString::number(next));
        }
    }

    // Closed with a change and a refused cell still open: the refusal, no question, the screen
    // stays and nothing is stored.
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 1), L::ColDiscount, "500"));
    const QString stored = DatabaseText(Conn());
    ASSERT_NE(ScreenDriving::KeyIntoOpenCell(g, RowOf(g, 3), L::ColDiscount, "12,34"), nullptr);
    Msgs().ExpectMsg(101, QStringLiteral("%1行目の「値引額」に整数を入力して下さい。").arg(RowOf(g, 3)));
    f->close();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(DatabaseText(Conn()), stored);
    g->FinishEdit(false); // the screen goes without a cell to take in
}

// The save reads the cells it stores whole, as it reads boxes: a 値引額 that reached the cell past
// the ways a clerk types ("12abc", "abc", "&H10", "1 2 3") refuses 反映 naming the cell and stores
// nothing, while 「１２」 is 12; a text cell longer than its column (品名 100 characters, the column
// stores 80; 装具名 81; 支払方法 11; 売掛区分 3) or holding half of a surrogate pair is refused, never
// cut or stored as "?"; a list's cell holding no entry of its list (「小切手」, 「Ⅲ」, a full-width
// blank) is refused naming the entries; 80 characters of 𠮷 (160 UTF-16 units) fit. Every cell
// the clerk can edit is walked: one the table leaves out is named.
TEST_F(UrikakeListTest, TheSaveReadsEveryStoredCellWhole)
{
    const QString payments = "「振込」「現金」のいずれか";
    const QString classes = "「Ⅰ」「Ⅱ」のいずれか";
    const struct {
        int col;
        QString text;
        std::string said; // "" stored
        const char *stored;
    } cases[] = {
        {L::ColDiscount, "12abc", "「値引額」に整数", nullptr},
        {L::ColDiscount, "abc", "「値引額」に整数", nullptr},
        {L::ColDiscount, "&H10", "「値引額」に整数", nullptr},
        {L::ColDiscount, "1 2 3", "「値引額」に整数", nullptr},
        {L::ColDiscount, "１２", "", "12"},
        {L::ColArticles, QString(100, QChar(u'品')), "「品名」に80文字以内の文字列", nullptr},
        {L::ColArticles, QStringLiteral("品") + QChar(0xD842), "「品名」に保存できる文字", nullptr},
        {L::ColArticles, QString(80, QChar(u'x')).replace(QLatin1Char('x'), QStringLiteral("𠮷")), "", "𠮷"},
        {L::ColEquipMent, QString(81, QChar(u'装')), "「装具名」に80文字以内の文字列", nullptr},
        {L::ColEquipMent, QStringLiteral("a") + QChar(0xD800), "「装具名」に保存できる文字", nullptr},
        {L::ColPayment, QString(11, QChar(u'振')), "「支払方法」に10文字以内の文字列", nullptr},
        {L::ColPayment, QStringLiteral("小切手"), "「支払方法」に" + payments.toStdString(), nullptr},
        {L::ColUrikake, QStringLiteral("XYZ"), "「売掛区分」に2文字以内の文字列", nullptr},
        {L::ColUrikake, QStringLiteral("Ⅲ"), "「売掛区分」に" + classes.toStdString(), nullptr},
        {L::ColUrikake, QStringLiteral("　"), "「売掛区分」に" + classes.toStdString(), nullptr},
    };
    {
        auto f = Open();
        FlexGrid *g = f->flxEstList;
        const int row = RowOf(g, 1);
        QSet<int> walked;
        for (const auto &c : cases)
            walked.insert(c.col);
        for (int col = 1; col < g->Cols(); ++col) {
            if (!g->EditCell(row, col))
                continue;
            g->FinishEdit(false);
            EXPECT_TRUE(walked.contains(col))
                << "the save's reading of 「" << g->TextMatrix(0, col).toStdString() << "」 is walked by no case";
        }
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(12).toStdString());
        auto f = Open();
        FlexGrid *g = f->flxEstList;
        const int row = RowOf(g, 1);
        const QString stored = DatabaseText(Conn());
        g->SetTextMatrix(row, c.col, c.text); // past every way a clerk types
        g->SetChecked(row, L::ColUpdate, true);
        if (!c.said.empty()) {
            Msgs().ExpectMsg(
                101, QStringLiteral("%1行目の%2を入力して下さい。").arg(row).arg(QString::fromStdString(c.said)));
        } else {
            if (c.col == L::ColDiscount)
                Msgs().ExpectMsg(905, QString(), vbYes); // 1 is paid in full
            Msgs().ExpectMsg(902, "保存しました。");
        }
        f->cmdExec->click();
        Msgs().Verify();
        if (!c.said.empty()) {
            EXPECT_EQ(DatabaseText(Conn()), stored);
            EXPECT_EQ(g->TextMatrix(row, c.col), c.text) << "the cell keeps what it shows";
        } else if (c.col == L::ColDiscount) {
            EXPECT_EQ(EstValue(1, "値引額"), QString::fromUtf8(c.stored));
        } else {
            EXPECT_EQ(EstValue(1, "品名"), c.text);
        }
        g->SetChecked(row, L::ColUpdate, false);
    }
}

// Closing with a ticked row whose cell cannot be stored (a 支払方法 its list does not hold, put
// in past the ways a clerk types, on a row whose 品名 was typed) says so first, naming the row and
// the cell, and stays with the clerk on it: the closing question comes only once every cell it
// would store reads whole.
TEST_F(UrikakeListTest, ClosingRefusesACellItCannotStoreBeforeTheQuestion)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(g, 1);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, L::ColArticles, "特注"));
    ASSERT_TRUE(g->Checked(row, L::ColUpdate));
    g->SetTextMatrix(row, L::ColPayment, "小切手");
    const QString stored = DatabaseText(Conn());
    Msgs().ExpectMsg(101,
                     QStringLiteral("%1行目の「支払方法」に「振込」「現金」のいずれかを入力して下さい。").arg(row));
    f->close();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(row, int(L::ColPayment)));
    EXPECT_EQ(g->TextMatrix(row, L::ColPayment), "小切手");
    EXPECT_EQ(DatabaseText(Conn()), stored);
    g->SetTextMatrix(row, L::ColPayment, "現金");
    Msgs().ExpectMsg(201, "売掛台帳処理は変更されています。保存しますか？", vbNo);
    f->close();
    Msgs().Verify();
}

// What a row read and the clerk did not change is stored as read: a 支払法名 and a 売掛区分 no list
// holds and a 装具名 of 80 𠮷 (160 UTF-16 units) stay as they were when 品名 is typed on the row.
// So does every stored column of the row holding what an older database may hold (texts whose
// bytes are no UTF-8, dates with a time of day, a 装具名 longer than its column), byte for byte,
// whether 品名 is typed on the row or the row is only ticked 更新 with no cell edited.
TEST_F(UrikakeListTest, CellsReadAndNotChangedAreStoredAsRead)
{
    const QString equip = QString(80, QChar(u'x')).replace(QLatin1Char('x'), QStringLiteral("𠮷"));
    Conn()->Execute(QStringLiteral("UPDATE [顧客見積情報] SET [装具名] = '%1', [支払法名] = '小切手', [売掛区分] = 'Ⅲ' "
                                   "WHERE [見積ID] = '0000000001'")
                        .arg(equip));
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(g, 1);
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, L::ColArticles, "特注３"));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(1, "品名"), "特注３");
    EXPECT_EQ(EstValue(1, "装具名"), equip);
    EXPECT_EQ(EstValue(1, "支払法名"), "小切手");
    EXPECT_EQ(EstValue(1, "売掛区分"), "Ⅲ");

    const QStringList written = {"品名", "更新日", "編集者No"};
    // The estimate's row opened (shown sees it), 品名 typed on it (with no text, the row only
    // ticked) and saved: the row is stored as read but for the written columns.
    const auto saveStoresAsRead = [&](const QString &typed, const std::function<void(int at)> &shown) {
        const QStringList before = StoredBytes::Rows(DbPath(), "顧客見積情報", written);
        f = Open();
        g = f->flxEstList;
        const int at = RowOf(g, 1);
        shown(at);
        if (!typed.isEmpty()) {
            ASSERT_TRUE(ScreenDriving::TypeInCell(g, at, L::ColArticles, typed));
        } else {
            g->SetChecked(at, L::ColUpdate, true);
        }
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        const QStringList after = StoredBytes::Rows(DbPath(), "顧客見積情報", written);
        EXPECT_EQ(StoredBytes::Changed("顧客見積情報", before, after).join('\n').toStdString(), "");
    };
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "品名 typed" : "ticked only");
        StoredBytes::MakeOdd(DbPath(), "顧客見積情報", "見積ID = '0000000001'", written);
        ASSERT_TRUE(StoredBytes::Rows(DbPath(), "顧客見積情報", written).join(' ').contains("ed b0 80"));
        saveStoresAsRead(typed ? "特注４" : "", [](int) {});
    }

    // The ledger's own columns holding no value (NULL 装具名, 支払法名, 値引額 and 売掛区分) stay
    // NULL, whether 品名 is typed on the row or the row is only ticked; 値引額 shows 0. A 値引額
    // stored as 0 (which shows alike) stays 0.
    for (const char *discount : {"NULL", "0"})
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(
                QStringLiteral("値引額 %1, %2").arg(discount, typed ? "品名 typed" : "ticked only").toStdString());
            Conn()->Execute(
                QStringLiteral("UPDATE [顧客見積情報] SET [装具名] = NULL, [支払法名] = NULL, [値引額] = %1, "
                               "[売掛区分] = NULL WHERE [見積ID] = '0000000001'")
                    .arg(discount));
            saveStoresAsRead(typed ? QString(QStringLiteral("特注") + discount) : QString(),
                             [&](int at) { EXPECT_EQ(g->TextMatrix(at, L::ColDiscount), "0"); });
        }

    // A 0 the clerk types over a stored 値引額 is stored as the 0 it is.
    Conn()->Execute("UPDATE [顧客見積情報] SET [値引額] = 500 WHERE [見積ID] = '0000000001'");
    f = Open();
    g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 1), L::ColDiscount, "0"));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(1, "値引額"), "0");
}

// The file is refused while edits wait; after 反映 it is written in the order of the header
// sorts and reports the lines written.
TEST_F(UrikakeListTest, FileRefusedUntilStored)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 1), L::ColDiscount, "500"));
    Msgs().ExpectBox("編集中のデータがあります。反映させてからCSV出力を実行してください。");
    f->cmdCsv->click();
    Msgs().Verify();
    const MsgBoxRequest &box = Msgs().Shown().last();
    EXPECT_EQ(box.Style, vbOKOnly);

    Msgs().ExpectMsg(905, QString(), vbYes); // 1 is paid in full
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    ClickHeader(g, L::ColEstNo);
    ClickHeader(g, L::ColEstNo);
    const QString path = Folder().FilePath("export/売掛台帳.csv");
    QDir().mkpath(Folder().FilePath("export"));
    Msgs().ExpectFileDialog(path);
    Msgs().ExpectMsg(902, "4件出力しました。");
    f->cmdCsv->click();
    Msgs().Verify();
    const QList<QByteArray> lines = Folder().ReadFile("export/売掛台帳.csv").split('\n');
    ASSERT_EQ(lines.size(), 6); // the condition line, four estimates, the end
    EXPECT_TRUE(lines[1].startsWith("\"\x90\xb4\x90\x85 \x8b\x5a\x8e\x74\",\"202500004\"")); // 清水 技師, 4 first
    EXPECT_TRUE(lines[4].contains(",98450,500,-500,\"\x87\x54\"")); // estimate 1 with its stored discount
}

// The search: 入金日, Ⅰ and あり at opening; a typed date chooses its kind; only the chosen kind's
// pair counts; nothing found gives 122 and no list; the list opens with the search values.
TEST_F(UrikakeListTest, SearchOpensTheList)
{
    auto s = std::make_unique<frmCsUrikakeSystem>();
    s->Load();
    ASSERT_TRUE(s->Loaded());
    ScreenDriving::Activate(s.get());
    EXPECT_EQ(s->windowTitle(), "売掛台帳検索");
    EXPECT_TRUE(s->optSearchDay[0]->isChecked());
    EXPECT_TRUE(s->optLedger[1]->isChecked());
    EXPECT_TRUE(s->optBalance[1]->isChecked());
    EXPECT_EQ(s->optBalance[1]->text(), " あり");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s->idtDateFrom[size_t(i)]->IsNull() && s->idtDateTo[size_t(i)]->IsNull());

    // Estimate 1 (Ⅰ) is paid in full: nothing by payment date with a balance. The message names
    // the preset ledger and balance choices.
    Msgs().ExpectMsg(
        122, "対象データがありません。\n\n次の条件でも絞り込んでいます。見つからないときは条件を変えてください。\n"
             "・台帳：Ⅰ\n・残高：あり");
    s->cmdSearch->click();
    Msgs().Verify();
    Msgs().SaveLastPng("frmCsUrikakeSystem_NoData.png");

    // A date typed for the claim date chooses it; a click on the delivery option then searches by
    // delivery date with that pair's own (empty) dates.
    ScreenDriving::Visit(s->idtDateFrom[2], s->cmdSearch, [&] { QTest::keyClicks(s->idtDateFrom[2], "2099/01/01"); });
    EXPECT_TRUE(s->optSearchDay[2]->isChecked());
    EXPECT_EQ(s->idtDateTo[2]->Value(), "2099/01/01");
    s->optSearchDay[1]->setChecked(true);
    s->optLedger[0]->setChecked(true);
    s->optBalance[0]->setChecked(true);
    bool shown = false;
    Msgs().ExpectModal("frmCsUrikakeList", [&](QDialog *d) {
        auto *l = static_cast<L *>(d);
        EXPECT_TRUE(l->Loaded());
        EXPECT_EQ(l->Search().SearchDataMode, 1);
        EXPECT_EQ(l->Search().DateFrom, "");
        EXPECT_EQ(l->Search().LedgerMode, 0);
        EXPECT_EQ(l->lblRecCnt->text(), "23件"); // no dates: every estimate with customer and chart
        shown = true;
        return int(QDialog::Rejected);
    });
    s->cmdSearch->click();
    Msgs().Verify();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->grab().save(ArtifactPath("frmCsUrikakeSystem.png")));
}

// Each row stores over only what the ledger read: another workstation stores a 値引額 on estimate
// 8 after this ledger was searched; typing 品名 on that row and a 支払方法 on another, 反映 leaves
// estimate 8 out, naming it, and stores the other row, saying so: of every table only that
// estimate's row changed. Estimate 8 keeps its tick and what was typed, and stays refused until
// the ledger is searched again; searched again, it shows the other workstation's 値引額 and stores
// the edit.
TEST_F(UrikakeListTest, RowChangedElsewhereIsLeftOutAndTheOthersStored)
{
    auto f = Open("1900/01/01", "2099/12/31");
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), L::ColArticles, "特注"));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(g, RowOf(g, 1), L::ColPayment, "現金"));
    OnSecondWorkstation(DbPath(), {"UPDATE [顧客見積情報] SET [値引額] = 3000 WHERE [見積ID] = '0000000008'"});
    const QString stored = DatabaseText(Conn());
    UrikakeEdit changed;
    changed.EstNo = g->TextMatrix(RowOf(g, 8), L::ColEstNo);
    changed.CustNm = g->TextMatrix(RowOf(g, 8), L::ColCustNm);
    const QString refusal = UrikakeChangedText({changed}, true);
    EXPECT_TRUE(refusal.startsWith("見積番号：【202500008】（"));
    EXPECT_TRUE(refusal.contains("ほかの行は保存しました。"));
    Msgs().ExpectMsg(901, refusal);
    f->cmdExec->click();
    Msgs().Verify();
    const QStringList lines = ChangedRowLines(stored, DatabaseText(Conn()));
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_TRUE(line.mid(1).startsWith("0000000001|")) << line.toStdString();
    EXPECT_EQ(EstValue(1, "支払法名"), "現金");
    EXPECT_TRUE(g->Checked(RowOf(g, 8), L::ColUpdate));
    EXPECT_EQ(g->TextMatrix(RowOf(g, 8), L::ColArticles), "特注");
    EXPECT_FALSE(g->Checked(RowOf(g, 1), L::ColUpdate));
    EXPECT_TRUE(f->DataChanged());
    const QString after = DatabaseText(Conn());
    Msgs().ExpectMsg(901, UrikakeChangedText({changed}, false));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(DatabaseText(Conn()), after);
    Msgs().ExpectMsg(201, "売掛台帳処理は変更されています。保存しますか？", vbNo);
    f->close();
    Msgs().Verify();

    auto again = Open("1900/01/01", "2099/12/31");
    FlexGrid *a = again->flxEstList;
    EXPECT_EQ(a->TextMatrix(RowOf(a, 8), L::ColDiscount), "3,000");
    ASSERT_TRUE(ScreenDriving::TypeInCell(a, RowOf(a, 8), L::ColArticles, "特注"));
    Msgs().ExpectMsg(902, "保存しました。");
    again->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(8, "品名"), "特注");
    EXPECT_EQ(EstValue(8, "値引額"), "3000");
    // What this ledger stored is what it read from then on: stored again without a refusal.
    ASSERT_TRUE(ScreenDriving::TypeInCell(a, RowOf(a, 8), L::ColArticles, "特注２"));
    Msgs().ExpectMsg(902, "保存しました。");
    again->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(EstValue(8, "品名"), "特注２");
}

// The ledger compares what its save depends on, not a memo or a time stamp: another workstation
// stores the 備考 and 更新日 of a listed estimate and a claim's 領収書発行日 and 更新日; the 品名
// typed on that row and two others are all stored.
TEST_F(UrikakeListTest, MemoOrTimeStampStoredElsewhereIsNoReasonToRefuse)
{
    auto f = Open("1900/01/01", "2099/12/31");
    FlexGrid *g = f->flxEstList;
    for (int est : {1, 4, 8})
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, est), L::ColArticles, "特注"));
    OnSecondWorkstation(DbPath(), {"UPDATE [顧客見積情報] SET [備考] = '電話あり', [更新日] = #2026/09/01 10:00:00# "
                                   "WHERE [見積ID] = '0000000008'",
                                   "UPDATE [顧客見積請求] SET [領収書発行日] = #2026/09/01#, [更新日] = "
                                   "#2026/09/01 10:00:00# WHERE [見積ID] = '0000000008'"});
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    Msgs().Verify();
    for (int est : {1, 4, 8})
        EXPECT_EQ(EstValue(est, "品名"), "特注") << est;
    EXPECT_EQ(EstValue(8, "備考"), "電話あり");
    EXPECT_FALSE(f->DataChanged());
}

// The balance search keeps a row by the 売掛額 the ledger shows (請求 − 入金 − 値引, each amount as
// shown, to the yen): 残高あり exactly the rows above 0, 残高なし the others, and the ledger file
// of the search writes the same estimates. A negative 値引額 counts 0: it is no surcharge.
TEST_F(UrikakeListTest, BalanceSearchKeepsRowsByTheShownBalance)
{
    const struct {
        int est;
        const char *received; // claim 1's 領収金額 (claim 2's too where given)
        const char *received2;
        const char *discount;
        bool owing;
    } cases[] = {
        {8, "40800", nullptr, "5000", false},   // paid less its 値引額 5,000: 0
        {9, "156000", nullptr, "-5000", false}, // paid in full, 値引額 -5,000 counted 0: 0
        {6, "0", nullptr, "0", true},           // nothing received
        {5, "128700", "14300", "0", false},     // paid in full
        {7, "0", "0", "210500", false},         // taken off in full
        {22, "468000", "51999.6", "0", false},  // 0.4 open: shown 0
        {23, "0", "0", "-1", true},             // nothing received, a 値引額 of -1 counted 0
    };
    QStringList owing, settled;
    for (const auto &c : cases) {
        const QString id = QString("'%1'").arg(c.est, 10, 10, QChar('0'));
        Conn()->Execute(QString("UPDATE [顧客見積請求] SET [領収金額] = %1 WHERE [請求No] = 1 AND [見積ID] = %2")
                            .arg(c.received, id));
        if (c.received2)
            Conn()->Execute(QString("UPDATE [顧客見積請求] SET [領収金額] = %1 WHERE [請求No] = 2 AND [見積ID] = %2")
                                .arg(c.received2, id));
        Conn()->Execute(QString("UPDATE [顧客見積情報] SET [値引額] = %1 WHERE [見積ID] = %2").arg(c.discount, id));
        (c.owing ? owing : settled) << QString("2025%1").arg(c.est, 5, 10, QChar('0'));
    }
    auto s = std::make_unique<frmCsUrikakeSystem>();
    s->Load();
    ASSERT_TRUE(s->Loaded());
    ScreenDriving::Activate(s.get());
    s->optSearchDay[3]->setChecked(true);
    s->optLedger[0]->setChecked(true);
    for (const int balance : {1, 2}) {
        SCOPED_TRACE(balance);
        s->optBalance[size_t(balance)]->setChecked(true);
        QStringList listed;
        Msgs().ExpectModal("frmCsUrikakeList", [&](QDialog *d) {
            FlexGrid *g = static_cast<L *>(d)->flxEstList;
            for (int r = 1; r < g->Rows(); ++r) {
                listed << g->TextMatrix(r, L::ColEstNo);
                const double shown = g->TextMatrix(r, L::ColBalance).remove(',').toDouble();
                EXPECT_EQ(shown > 0, balance == 1) << g->TextMatrix(r, L::ColEstNo).toStdString();
            }
            return int(QDialog::Rejected);
        });
        s->cmdSearch->click();
        Msgs().Verify();
        for (const QString &no : balance == 1 ? owing : settled)
            EXPECT_TRUE(listed.contains(no)) << no.toStdString();
        for (const QString &no : balance == 1 ? settled : owing)
            EXPECT_FALSE(listed.contains(no)) << no.toStdString();

        // The ledger file of the same search: the same estimates.
        clsReportManager builder;
        builder.Prepare(Conn());
        UrikakeSearch search;
        search.SearchDataMode = 3;
        search.BalanceMode = int16_t(balance);
        clsReportManager::UrikakeRows rows = OpenUrikakeListData(builder, search, QString());
        EXPECT_EQ(WriteUrikakeListCsv(Folder().FilePath("ledger.csv"), search, rows), listed.size());
        const QByteArray text = Folder().ReadFile("ledger.csv");
        for (const QString &no : listed)
            EXPECT_TRUE(text.contains(("\"" + no + "\"").toLatin1())) << no.toStdString();
    }
}

// The menu's 売掛台帳管理 opens the search.
TEST_F(UrikakeListTest, MenuOpensTheSearch)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->cmdUrikake->isEnabled());
    bool shown = false;
    Msgs().ExpectModal("frmCsUrikakeSystem", [&](QDialog *d) {
        EXPECT_TRUE(static_cast<frmCsUrikakeSystem *>(d)->Loaded());
        shown = true;
        return int(QDialog::Rejected);
    });
    menu->cmdUrikake->click();
    EXPECT_TRUE(shown);
}

} // namespace

// The list destroyed while it is shown with a cell being typed in: the closing editor calls
// nothing of the screen that is already gone.
TEST_F(UrikakeListTest, DestroyedWhileShownWithAnEditorOpen)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(g->EditCell(1, L::ColArticles));
    ASSERT_NE(g->Editor(), nullptr);
    QTest::keyClicks(g->Editor(), "AFO");
    ASSERT_TRUE(f->isVisible());
    f.reset();
}
