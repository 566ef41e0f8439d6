// Customer store: numbering of 顧客ID, 顧客枝番 and 顧客番号, the editor's save with its
// equal-customer question, and the estimate's automatic registration through the
// changed-customer dialog.
#include "CustomerTestBase.h"

#include "core/ModalHost.h"
#include "core/clsAutoIdsManager.h"
#include "customers/clsCustomerManager.h"
#include "customers/frmCsUpdConf.h"
#include "platform/widgets/FlexGrid.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QPushButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCustNoFailed =
    QStringLiteral("新規の顧客番号を自動的に取得できませんでした。\r\n手動で設定して下さい。");

clsCustomer Person()
{
    clsCustomer c;
    c.CustNm1 = QStringLiteral("山田");
    c.CustNm2 = QStringLiteral("太郎");
    c.CustKn1 = QStringLiteral("ﾔﾏﾀﾞ");
    c.CustKn2 = QStringLiteral("ﾀﾛｳ");
    c.Sex = QStringLiteral("1");
    c.Birth = QStringLiteral("1950/03/04");
    c.Zip = QStringLiteral("100-0001");
    c.Pref = QStringLiteral("東京都");
    c.City = QStringLiteral("千代田区");
    c.Addr1 = QStringLiteral("千代田1-1");
    c.Tel = QStringLiteral("03-1111-2222");
    c.mail = QStringLiteral("taro@example.jp");
    c.PriceType = QStringLiteral("大人");
    c.FamilyType = QStringLiteral("1");
    c.UpdUserNo = QStringLiteral("1");
    return c;
}

} // namespace

class CustomerSaveTest : public CustomerTestBase {
protected:
    clsCustomerManager &cm() { return Shared<clsCustomerManager>(); }

    // A stored customer written by hand (not through the store).
    void Store(const QString &id, int sub, const QString &no, const clsCustomer &c)
    {
        Exec(QStringLiteral(
                 "INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[フリガナ2],"
                 "[性別],[生年月日],[郵便番号],[都道府県],[市区郡],[住所1],[電話],[EMAIL],[価格区分],[本人区分],"
                 "[登録日],[更新日],[編集者No]) VALUES ('%1',%2,'%3','%4','%5','%6','%7','%8',#%9#,'%10','%11',"
                 "'%12','%13','%14','%15','%16','%17',#2025/01/01 08:00:00#,#2025/01/01 08:00:00#,1)")
                 .arg(id)
                 .arg(sub)
                 .arg(no, c.CustNm1, c.CustNm2, c.CustKn1, c.CustKn2, c.Sex, c.Birth)
                 .arg(c.Zip, c.Pref, c.City, c.Addr1, c.Tel, c.mail, c.PriceType, c.FamilyType));
    }
    void SetSequence(const QString &name, const QString &last, const QString &year)
    {
        Exec(QStringLiteral("UPDATE [採番] SET [最終値] = '%1', [年度] = %2 WHERE [項目名] = '%3'")
                 .arg(last, year.isEmpty() ? QStringLiteral("NULL") : "'" + year + "'", name));
    }
    QStringList Keys()
    {
        return Column("SELECT [顧客ID] & '-' & [顧客枝番] & ':' & Nz([顧客番号],'') FROM [顧客情報] ORDER BY "
                      "[顧客ID],[顧客枝番]");
    }
};

// ---- numbering ----

TEST_F(CustomerSaveTest, NewCustomersTakeTheNextIdBranchOneAndAYearPrefixedNumber)
{
    clsCustomer a = Person();
    a.CustNo = QStringLiteral("(自動採番)");
    ASSERT_TRUE(cm().SaveData(a));
    EXPECT_EQ(a.CustId, "00000001");
    EXPECT_EQ(a.CustSubId, "1");
    EXPECT_EQ(a.CustNo, "202600001");

    clsCustomer b;
    b.CustNm1 = QStringLiteral("鈴木");
    ASSERT_TRUE(cm().AutoSave(b));
    EXPECT_EQ(b.CustId, "00000002");
    EXPECT_EQ(b.CustNo, "202600002");
    EXPECT_EQ(Keys(), QStringList({"00000001-1:202600001", "00000002-1:202600002"}));

    // Every written column reads back as it was given; 登録日 and 更新日 are the statement's time.
    clsCustomer back;
    ASSERT_TRUE(cm().GetData("00000001", 1, back));
    EXPECT_EQ(back.Birth, "1950/03/04");
    EXPECT_EQ(back.mail, a.mail);
    EXPECT_EQ(back.PriceType, a.PriceType);
    EXPECT_EQ(back.UpdUserNo, "1");
    EXPECT_EQ(back.AddDate, "2026/04/01 10:20:30");
    EXPECT_EQ(back.UpdDate, "2026/04/01 10:20:30");
}

TEST_F(CustomerSaveTest, CustomerNumberRestartsEveryYearAndSkipsTakenNumbers)
{
    struct Case {
        QString last, year, taken, expected, lastAfter;
    } cases[] = {
        {"00041", "2026", "", "202600042", "00042"},          // same year: counts on
        {"00041", "2025", "", "202600001", "00001"},          // a new working year restarts
        {"00000", "2026", "202600001", "202600002", "00002"}, // a number held by a row is skipped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Exec("DELETE FROM [顧客情報]");
        SetSequence("顧客番号", c.last, c.year);
        if (!c.taken.isEmpty())
            Store("00009999", 1, c.taken, Person());
        clsCustomer n;
        n.CustNm1 = QStringLiteral("新規");
        ASSERT_TRUE(cm().SaveData(n));
        EXPECT_EQ(n.CustNo, c.expected);
        EXPECT_EQ(One("SELECT [最終値] FROM [採番] WHERE [項目名] = '顧客番号'"), c.lastAfter);
        EXPECT_EQ(One("SELECT [年度] FROM [採番] WHERE [項目名] = '顧客番号'"), "2026");
    }
}

// A sequence that answers no number leaves the customer without a 顧客番号: never the
// placeholder, never a number found taken before.
class FailingSecondDraw : public clsAutoIdsManager {
public:
    Connection *conn = nullptr;
    int draws = 0;

protected:
    void RowRead(const QString &name) override
    {
        if (name == QStringLiteral("顧客番号") && ++draws == 2)
            conn->Execute("UPDATE [採番] SET [最終値] = '99999' WHERE [項目名] = '顧客番号'");
    }
};

TEST_F(CustomerSaveTest, FailedNumberDrawWritesAnEmptyCustomerNumber)
{
    // No sequence row at all: the placeholder typed on the editor is not stored.
    Exec("DELETE FROM [採番] WHERE [項目名] = '顧客番号'");
    clsCustomer a = Person();
    a.CustNo = QStringLiteral("(自動採番)");
    Msgs().ExpectMsg(902, kCustNoFailed);
    ASSERT_TRUE(cm().SaveData(a));
    EXPECT_EQ(a.CustNo, "");
    EXPECT_EQ(One("SELECT [顧客番号] FROM [顧客情報]"), "<null>");

    // The first number drawn is taken by a row, the second draw fails: the taken one is dropped.
    Exec("INSERT INTO [採番] ([項目名],[最終値],[桁],[年度]) VALUES ('顧客番号','00000',5,'2026')");
    Store("00009999", 1, "202600001", Person());
    auto ids = std::make_unique<FailingSecondDraw>();
    ids->conn = Conn();
    ids->Prepare(Conn());
    shared_detail::Slot<clsAutoIdsManager>() = std::move(ids);
    clsCustomer b;
    b.CustNm1 = QStringLiteral("鈴木");
    Msgs().ExpectMsg(902, kCustNoFailed);
    ASSERT_TRUE(cm().AutoSave(b));
    EXPECT_EQ(b.CustNo, "");
    EXPECT_EQ(One("SELECT Nz([顧客番号],'<null>') FROM [顧客情報] WHERE [名前1] = '鈴木'"), "<null>");
}

TEST_F(CustomerSaveTest, MissingIdSequenceShowsMessageAndTheSaveFails)
{
    Exec("DELETE FROM [採番] WHERE [項目名] = '顧客ID'");
    clsCustomer a = Person();
    Msgs().ExpectMsg(902, QStringLiteral("新規の顧客IDを自動的に取得できませんでした。\r\n手動で設定して下さい。"));
    const AppError e = ErrorOf([&] { cm().SaveData(a); });
    EXPECT_EQ(e.Number(), ERR_APP);
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報]"), "0");
}

TEST_F(CustomerSaveTest, NewBranchIsHighestPlusOneUpTo32767)
{
    Store("00000005", 1, "202600001", Person());
    Store("00000005", 3, "202600001", Person());
    clsCustomer b = Person();
    b.CustId = "00000005";
    b.CustNo = "202600001";
    ASSERT_TRUE(cm().SaveData(b));
    EXPECT_EQ(b.CustSubId, "4");

    // Branch 32767 is the last one: the next is refused with a message naming the column, raised
    // as the program's error.
    Store("00000006", 32767, "202600002", Person());
    const QString before = Snapshot("顧客情報");
    clsCustomer c = Person();
    c.CustId = "00000006";
    const AppError e = ErrorOf([&] { cm().SaveData(c); });
    EXPECT_EQ(e.Number(), ERR_APP);
    EXPECT_EQ(e.Description(), "顧客枝番 が上限の 32767 に達しているため、新しい枝番を登録できません。");
    EXPECT_EQ(Snapshot("顧客情報"), before);
}

// A new 顧客ID longer than its column holds (12 characters) is refused with a message, and
// nothing is stored.
TEST_F(CustomerSaveTest, NewCustomerIdPastTheColumnsTopIsRefused)
{
    Exec("UPDATE [採番] SET [最終値] = '999999999999' WHERE [項目名] = '顧客ID'");
    const QString before = Snapshot("顧客情報");
    clsCustomer c = Person();
    EXPECT_EQ(ErrorOf([&] { cm().SaveData(c); }).Description(),
              "顧客ID が上限の 999999999999 に達しているため、新しい顧客を登録できません。");
    EXPECT_EQ(Snapshot("顧客情報"), before);
}

// A sequence lagging behind the stored rows, with one carried-over 顧客ID at the column's top:
// the new customer takes the next ID nothing holds, not one past the highest, and the sequence
// moves to it. Only when no free ID is left is the new customer refused.
TEST_F(CustomerSaveTest, LaggingSequenceDrawsTheNextFreeIdBelowACarriedOverTop)
{
    clsCustomer stored = Person();
    stored.CustNm1 = stored.CustKn1 = QStringLiteral("ｻﾄｳ");
    Store("00000005", 1, "202600001", stored);
    Store("00000006", 1, "202600002", stored);
    Store("999999999999", 1, "202600003", stored);
    Exec("UPDATE [採番] SET [最終値] = '00000004' WHERE [項目名] = '顧客ID'");
    clsCustomer c = Person();
    ASSERT_TRUE(cm().SaveData(c));
    EXPECT_EQ(c.CustId, "00000007");
    EXPECT_EQ(One("SELECT [最終値] FROM [採番] WHERE [項目名] = '顧客ID'"), "00000007");

    Exec("UPDATE [採番] SET [最終値] = '999999999998' WHERE [項目名] = '顧客ID'");
    const QString before = Snapshot("顧客情報");
    clsCustomer d = Person();
    d.CustNm1 = d.CustKn1 = QStringLiteral("ｽｽﾞｷ");
    EXPECT_EQ(ErrorOf([&] { cm().SaveData(d); }).Description(),
              "顧客ID が上限の 999999999999 に達しているため、新しい顧客を登録できません。");
    EXPECT_EQ(Snapshot("顧客情報"), before);
}

// A branch whose customer row was deleted keeps its number while its charts, insurance rows or
// estimates stay: a new branch (the editor's, the equal customer's or the estimate's) is drawn
// above the highest number any of the four tables holds for the 顧客ID.
TEST_F(CustomerSaveTest, NewBranchIsAboveEveryBranchTheIdStillHolds)
{
    struct Case {
        const char *table;
        const char *insert;
    } cases[] = {
        {"顧客情報", nullptr},
        {"顧客カルテ", "INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo]) VALUES ('00000005',6,1)"},
        {"顧客保険", "INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000005',6,1,1)"},
        {"顧客見積情報", "INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
                         "('E6','00000005',6,1,'202600006')"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        for (const char *t : {"顧客情報", "顧客カルテ", "顧客保険", "顧客見積情報"})
            Exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        Store("00000005", 1, "202600001", Person());
        // Another customer's higher branches do not count.
        Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo]) VALUES ('00000009',40,1)");
        const QString expected = c.insert ? "7" : "2";
        if (c.insert)
            Exec(QString::fromUtf8(c.insert));
        clsCustomer b = Person();
        b.CustId = "00000005";
        b.CustNo = "202600001";
        ASSERT_TRUE(cm().SaveData(b));
        EXPECT_EQ(b.CustSubId, expected);
    }
}

// A branch that estimates name is never deleted: the refusal names the first five 見積番号 in
// number order and counts the rest; a branch without estimates goes as before.
TEST_F(CustomerSaveTest, DeleteRefusesABranchThatEstimatesName)
{
    Store("00000005", 1, "202600001", Person());
    Store("00000005", 2, "202600001", Person());
    for (int i = 1; i <= 7; ++i)
        Exec(QStringLiteral("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
                            "('E%1','00000005',1,%2,'%3')")
                 .arg(i)
                 .arg(i % 2 + 1)
                 .arg(i == 7 ? QStringLiteral("99") : QStringLiteral("2026000%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString before = Snapshot("顧客情報");
    const AppError e = ErrorOf([&] { cm().DeleteData("00000005", 1); });
    EXPECT_EQ(e.Number(), ERR_APP);
    EXPECT_EQ(e.Description(), "この顧客は次の見積で使われているため、\r\n削除できません。\r\n\r\n"
                               "見積番号：99、202600001、202600002、202600003、202600004 ほか 2 件（全 7 件）");
    EXPECT_EQ(Snapshot("顧客情報"), before);

    cm().DeleteData("00000005", 2);
    EXPECT_EQ(Keys(), QStringList{"00000005-1:202600001"});
}

// ---- SaveData ----

TEST_F(CustomerSaveTest, EqualCustomerQuestionAnswers)
{
    const QString question = QStringLiteral("  氏    名：（山田 太郎）\r\n  生年月日：（1950/03/04）\r\n"
                                            "  住    所：（東京都 千代田区）\r\n  電話番号：（03-9999-0000）\r\n\r\n"
                                            "が同一のデータが既に登録済みです。同一顧客として枝番管理しますか？");
    struct Case {
        int answer;
        bool result;
        QString typedNo;
        QStringList keys; // rows afterwards
    } cases[] = {
        {vbYes, true, "(自動採番)", {"00000001-1:202600001", "00000001-2:202600001"}},
        {vbNo, true, "(自動採番)", {"00000001-1:202600001", "00000002-1:202600002"}},
        {vbNo, true, "X-77", {"00000001-1:202600001", "00000002-1:X-77"}},
        {vbCancel, false, "(自動採番)", {"00000001-1:202600001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Exec("DELETE FROM [顧客情報]");
        SetSequence("顧客ID", "00000001", "");
        SetSequence("顧客番号", "00001", "2026");
        Store("00000001", 1, "202600001", Person());
        clsCustomer t = Person();
        t.Tel = QStringLiteral("03-9999-0000"); // not a criterion
        t.Addr1 = QStringLiteral("別の住所");
        t.CustNo = c.typedNo;
        Msgs().ExpectMsg(909, question, c.answer);
        EXPECT_EQ(cm().SaveData(t), c.result);
        EXPECT_EQ(Keys(), c.keys);
    }
}

TEST_F(CustomerSaveTest, NoQuestionWithoutAnEqualCustomer)
{
    clsCustomer stored = Person();
    Store("00000001", 1, "202600001", stored);
    SetSequence("顧客ID", "00000001", "");
    SetSequence("顧客番号", "00001", "2026");

    // An empty 郵便番号 matches only a stored NULL.
    clsCustomer noZip = Person();
    noZip.Zip.clear();
    ASSERT_TRUE(cm().SaveData(noZip));
    EXPECT_EQ(noZip.CustId, "00000002");

    // All seven criteria empty: registered at once, even beside a row of empty criteria.
    Exec("INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[備考]) VALUES ('00000050',1,'x')");
    clsCustomer bare;
    bare.Tel = QStringLiteral("03-0000-0000");
    ASSERT_TRUE(cm().SaveData(bare));
    EXPECT_EQ(bare.CustId, "00000003");
    EXPECT_TRUE(Msgs().Shown().isEmpty());
}

TEST_F(CustomerSaveTest, UpdateKeepsKeysAndNumbersAClearedCustomerNumber)
{
    Store("00000001", 1, "202600001", Person());
    SetSequence("顧客番号", "00001", "2026");
    clsCustomer c;
    ASSERT_TRUE(cm().GetData("00000001", 1, c));
    c.CustNm1 = QStringLiteral("山田'"); // a quote goes through the builder's escaping
    c.CustNo.clear();
    ASSERT_TRUE(cm().SaveData(c));
    EXPECT_EQ(Keys(), QStringList({"00000001-1:202600002"}));
    EXPECT_EQ(One("SELECT [名前1] FROM [顧客情報]"), "山田'");
    EXPECT_EQ(One("SELECT [登録日] FROM [顧客情報]"), "2025/01/01 08:00:00");
    EXPECT_EQ(One("SELECT [更新日] FROM [顧客情報]"), "2026/04/01 10:20:30");
}

// An update of a customer deleted meanwhile meets no row: it is an error naming the customer,
// never a save.
TEST_F(CustomerSaveTest, UpdateOfADeletedCustomerIsAnError)
{
    Store("00000001", 1, "202600001", Person());
    clsCustomer c;
    ASSERT_TRUE(cm().GetData("00000001", 1, c));
    Exec("DELETE FROM [顧客情報]");
    try {
        cm().SaveData(c);
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), "顧客 00000001-1（" + JoinName(c.CustNm1, c.CustNm2) +
                                       "）はほかの画面または端末で削除されています。何も保存していません。");
    }
    EXPECT_EQ(Keys(), QStringList());
}

// ---- AutoSave ----

TEST_F(CustomerSaveTest, AutoSaveWithoutIdRegistersANewCustomerWithoutSearching)
{
    Store("00000001", 1, "202600001", Person());
    SetSequence("顧客ID", "00000001", "");
    SetSequence("顧客番号", "00001", "2026");
    clsCustomer t = Person(); // equal to the stored one: no question here
    ASSERT_TRUE(cm().AutoSave(t));
    EXPECT_EQ(Keys(), QStringList({"00000001-1:202600001", "00000002-1:202600002"}));
}

TEST_F(CustomerSaveTest, AutoSaveOfAnUnchangedOrVanishedCustomer)
{
    Store("00000001", 1, "202600001", Person());
    const QString before = Snapshot("顧客情報");

    // Read back and typed again: dates and numbers round-trip, so nothing counts as changed;
    // EMAIL and 価格区分 are not compared.
    clsCustomer picked;
    ASSERT_TRUE(cm().GetData("00000001", 1, picked));
    picked.mail = QStringLiteral("other@example.jp");
    picked.PriceType = QStringLiteral("小人");
    ASSERT_TRUE(cm().AutoSave(picked));
    EXPECT_EQ(Snapshot("顧客情報"), before);
    EXPECT_EQ(picked.CustId, "00000001");

    // A branch deleted meanwhile is written again under its own key.
    clsCustomer gone = Person();
    gone.CustId = "00000007";
    gone.CustSubId = "2";
    gone.CustNo = "202500123";
    ASSERT_TRUE(cm().AutoSave(gone));
    EXPECT_EQ(Keys(), QStringList({"00000001-1:202600001", "00000007-2:202500123"}));
}

class CustomerAutoSaveDialogTest : public CustomerSaveTest {
protected:
    void SetUp() override
    {
        CustomerSaveTest::SetUp();
        clsCustomer s = Person();
        Store("00000001", 1, "202600001", s);
        Store("00000001", 3, "202600001", s);
        SetSequence("顧客ID", "00000001", "");
        SetSequence("顧客番号", "00001", "2026");
    }
    clsCustomer Changed()
    {
        clsCustomer t;
        cm().GetData("00000001", 1, t);
        t.Addr1 = QStringLiteral("千代田2-2");
        t.Memo = QStringLiteral("転居");
        return t;
    }
    // Answers the dialog with a click on the button of that index (-1: the close box).
    void Answer(int index)
    {
        Msgs().ExpectModal("frmCsUpdConf", [index](QDialog *d) {
            auto *dlg = static_cast<frmCsUpdConf *>(d);
            if (index < 0) {
                dlg->reject();
                return int(QDialog::Rejected);
            }
            dlg->cmdUpdMode[index]->click();
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(CustomerAutoSaveDialogTest, TheThreeWaysOfStoringAChangedCustomer)
{
    // 1 既存顧客更新: the stored row takes the typed values.
    clsCustomer upd = Changed();
    Answer(frmCsUpdConf::SelUpdate);
    ASSERT_TRUE(cm().AutoSave(upd));
    EXPECT_EQ(upd.CustSubId, "1");
    EXPECT_EQ(One("SELECT [住所1] & '/' & [備考] FROM [顧客情報] WHERE [顧客枝番] = 1"), "千代田2-2/転居");
    EXPECT_EQ(Keys().size(), 2);

    // 2 枝番管理: the highest branch plus 1, same ID and number; the stored rows stay.
    clsCustomer br = Changed();
    br.Addr1 = QStringLiteral("千代田3-3");
    Answer(frmCsUpdConf::SelNewBranch);
    ASSERT_TRUE(cm().AutoSave(br));
    EXPECT_EQ(br.CustId, "00000001");
    EXPECT_EQ(br.CustSubId, "4");
    EXPECT_EQ(One("SELECT [顧客番号] & '/' & [住所1] FROM [顧客情報] WHERE [顧客枝番] = 4"), "202600001/千代田3-3");

    // 3 新規顧客登録: a new ID, branch 1 and a new number; the picked customer is untouched.
    const QString before = Snapshot("顧客情報");
    clsCustomer nw = Changed();
    nw.Addr1 = QStringLiteral("横浜");
    Answer(frmCsUpdConf::SelNewCustomer);
    ASSERT_TRUE(cm().AutoSave(nw));
    EXPECT_EQ(nw.CustId, "00000002");
    EXPECT_EQ(nw.CustSubId, "1");
    EXPECT_EQ(nw.CustNo, "202600002");
    EXPECT_TRUE(Snapshot("顧客情報").startsWith(before));
    EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報] WHERE [顧客ID] = '00000002'"), "横浜");
}

TEST_F(CustomerAutoSaveDialogTest, CancelOrCloseAbandonsAndTheCallerRollsBack)
{
    for (int answer : {int(frmCsUpdConf::SelCancel), -1}) {
        SCOPED_TRACE(answer);
        const QString customers = Snapshot("顧客情報");
        const QString numbers = Snapshot("採番");
        Conn()->BeginTrans();
        // Earlier in the same save a new customer was registered (numbers drawn).
        clsCustomer other;
        other.CustNm1 = QStringLiteral("佐藤");
        ASSERT_TRUE(cm().AutoSave(other));
        clsCustomer t = Changed();
        Answer(answer);
        EXPECT_FALSE(cm().AutoSave(t));
        EXPECT_EQ(t.CustId, "00000001");
        EXPECT_EQ(t.CustSubId, "1");
        Conn()->RollbackTrans();
        EXPECT_EQ(Snapshot("顧客情報"), customers);
        EXPECT_EQ(Snapshot("採番"), numbers);
    }
}

TEST_F(CustomerAutoSaveDialogTest, DialogShowsStoredBesideTypedAndMarksDifferences)
{
    // A stored NULL (住所2, 備考) against a typed empty text is no difference.
    clsCustomer t = Changed();
    t.CustNm2 = QStringLiteral("たろう"); // width and kana matter
    t.Sex = QStringLiteral("男");         // codes are not translated
    Msgs().ExpectModal("frmCsUpdConf", [&](QDialog *d) {
        auto *dlg = static_cast<frmCsUpdConf *>(d);
        EXPECT_EQ(dlg->windowTitle(), "顧客登録確認");
        EXPECT_EQ(dlg->lblFixed->text(), "顧客情報が変更されています。登録方法を選択してください。");
        FlexGrid *g = dlg->flxCust;
        EXPECT_EQ(g, dlg->findChild<FlexGrid *>("flxCust"));
        EXPECT_EQ(g->Rows(), 18);
        EXPECT_EQ(g->Cols(), 3);
        EXPECT_EQ(g->TextMatrix(0, 1), "マスタ");
        EXPECT_EQ(g->TextMatrix(0, 2), "入力");
        const QStringList captions = {"顧客番号", "名前（姓）", "名前（名）", "ﾌﾘｶﾞﾅ（姓）", "ﾌﾘｶﾞﾅ（名）", "生年月日",
                                      "性別",     "郵便番号",   "都道府県",   "市区郡",      "住所1",       "住所2",
                                      "TEL",      "FAX",        "被保険者名", "本人区分",    "備考"};
        QStringList marked;
        for (int r = 1; r <= 17; ++r) {
            EXPECT_EQ(g->TextMatrix(r, 0), captions[r - 1]);
            if (dlg->TypedColor(r).isValid()) {
                EXPECT_EQ(dlg->TypedColor(r), QColor(0, 0, 255));
                marked << g->TextMatrix(r, 0) + "=" + g->TextMatrix(r, 1) + ">" + g->TextMatrix(r, 2);
            }
        }
        EXPECT_EQ(marked,
                  QStringList({"名前（名）=太郎>たろう", "性別=1>男", "住所1=千代田1-1>千代田2-2", "備考=>転居"}));
        EXPECT_EQ(g->TextMatrix(6, 1), "1950/03/04");
        EXPECT_EQ(g->TextMatrix(6, 2), "1950/03/04");

        // The buttons are told by their index, not by their place.
        QStringList captionsByIndex;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dlg->cmdUpdMode[i]->objectName(), "cmdUpdMode");
            EXPECT_EQ(dlg->cmdUpdMode[i]->property("Index").toInt(), i);
            captionsByIndex << dlg->cmdUpdMode[i]->text();
        }
        EXPECT_EQ(captionsByIndex, QStringList({"ｷｬﾝｾﾙ", "既存顧客更新", "枝番管理", "新規顧客登録"}));

        dlg->show();
        QApplication::processEvents();
        EXPECT_TRUE(dlg->grab().save(ArtifactPath("frmCsUpdConf.png")));
        dlg->cmdUpdMode[frmCsUpdConf::SelNewCustomer]->click();
        EXPECT_EQ(dlg->Selected(), 3);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(cm().AutoSave(t));
    EXPECT_EQ(t.CustId, "00000002");
}

TEST_F(CustomerSaveTest, DialogThatCannotLoadAnswersCancel)
{
    // Without the stored row the dialog cannot load: its error is reported, Loaded is false.
    frmCsUpdConf dlg;
    dlg.SetIptInf(Person());
    Msgs().ExpectMsg(901);
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(dlg.Selected(), 0);
}
