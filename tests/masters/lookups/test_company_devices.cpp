// The company record and the device names over the installed database.
#include "../Masters2Fixture.h"

#include "masters/MasterRowHelpers.h"
#include "masters/clsEquipmentManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsOfficeManager.h"

namespace {

class CompanyTest : public Masters2Test {
protected:
    clsOfficeManager &office() { return Shared<clsOfficeManager>(); }

    static clsOffice Filled()
    {
        clsOffice o;
        o.No = "1";
        o.TradeNm = "株式会社ケルモラ義肢製作所";
        o.TradeNo = "T1234567890123";
        o.Zip = "0600001";
        o.Addr1 = "北海道札幌市中央区北一条西";
        o.Addr2 = "";
        o.office = "ケルモラ義肢製作所";
        o.UserNm = "代表 太郎";
        o.Tel = "011-000-0000";
        o.Fax = "";
        o.Email = "info@example.jp";
        o.URL = "https://example.jp/";
        o.Bank = "札幌銀行 本店";
        o.AcntNo = "ｹﾙﾓﾗｷﾞｼ";
        o.ChkAcnt = "1234567";
        return o;
    }
    static QString Fields(const clsOffice &o)
    {
        return QStringList({o.No, o.TradeNm, o.TradeNo, o.Zip, o.Addr1, o.Addr2, o.office, o.UserNm, o.Tel, o.Fax,
                            o.Email, o.URL, o.Bank, o.AcntNo, o.ChkAcnt})
            .join("|");
    }
};

TEST_F(CompanyTest, RowOneIsReadAndSaved)
{
    clsOffice o;
    ASSERT_TRUE(office().GetData(1, o));
    EXPECT_EQ(o.No, "1");
    EXPECT_TRUE(o.office.isEmpty());

    clsOffice saved = Filled();
    office().SaveData(saved);
    ASSERT_TRUE(office().GetData(1, o));
    EXPECT_EQ(Fields(o), Fields(Filled()));
    // Empty fields are stored as NULL.
    EXPECT_EQ(One("SELECT [FAX] FROM [企業情報] WHERE [番号] = 1"), "<null>");

    // A text longer than its column is stored whole, never cut on the way (the screens refuse
    // what they would not store).
    saved.office = QString(60, QChar(u'工'));
    office().SaveData(saved);
    ASSERT_TRUE(office().GetData(1, o));
    EXPECT_EQ(o.office, QString(60, QChar(u'工')));

    // Only row 1 exists.
    o.office = "old";
    EXPECT_FALSE(office().GetData(2, o));
    EXPECT_TRUE(o.office.isEmpty() && o.No.isEmpty());
    QList<clsOffice> list;
    office().GetList(list, "", "[番号]");
    EXPECT_EQ(list.size(), 1);
}

TEST_F(CompanyTest, AMissingRowOneIsMadeAgainBySave)
{
    Conn()->Execute("DELETE FROM [企業情報]");
    clsOffice o;
    EXPECT_FALSE(office().GetData(1, o));

    // The settings dialog then saves the record it read (without a No): row 1 is written.
    clsOffice typed = Filled();
    typed.No = "";
    office().SaveData(typed);
    EXPECT_EQ(typed.No, "1");
    ASSERT_TRUE(office().GetData(1, o));
    EXPECT_EQ(Fields(o), Fields(Filled()));
    EXPECT_EQ(Count("企業情報"), 1);

    // A second save updates that row.
    typed.Tel = "011-111-1111";
    office().SaveData(typed);
    EXPECT_EQ(Count("企業情報"), 1);
    EXPECT_EQ(One("SELECT [電話番号] FROM [企業情報]"), "011-111-1111");

    // Another number is never added beside it.
    clsOffice other = Filled();
    other.No = "2";
    office().SaveData(other);
    EXPECT_EQ(Count("企業情報"), 1);

    // A key that is no number is refused with the program's error.
    other.No = "1 OR 1=1";
    EXPECT_EQ(ErrorOf([&] { office().SaveData(other); }), ERR_APP);
    EXPECT_EQ(One("SELECT [電話番号] FROM [企業情報]"), "011-111-1111");
}

class DeviceTest : public Masters2Test {
protected:
    clsEquipmentManager &devices() { return Shared<clsEquipmentManager>(); }

    clsEquip Save(const QString &name, int16_t mode = 1, const QString &cancel = "0")
    {
        clsEquip e;
        e.EquipNm = name;
        e.Cancel = cancel;
        devices().SaveData(e, mode);
        return e;
    }
    QStringList Names(const QString &where, const QString &order, int32_t type)
    {
        QList<clsEquip> list;
        devices().GetList(list, where, order, type);
        QStringList out;
        for (const clsEquip &e : list)
            out << e.EquipNm;
        return out;
    }
};

TEST_F(DeviceTest, NewDevicesAreNumberedFromTheHighest)
{
    ASSERT_EQ(Count("装具"), 0);
    const clsEquip first = Save("下肢装具");
    EXPECT_EQ(first.EquipNo, "1");
    EXPECT_EQ(first.Seq, ""); // the record keeps its own Seq; the row has the stamp
    EXPECT_EQ(One("SELECT [順番] FROM [装具] WHERE [装具No] = 1"), Stamp());

    // The highest number plus one, even when lower numbers are free.
    Conn()->Execute("INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) VALUES (7, '義手', '20250101000000', 0)");
    const clsEquip quoted = Save("O'Reilly 装具");
    EXPECT_EQ(quoted.EquipNo, "8");
    EXPECT_EQ(One("SELECT [装具] FROM [装具] WHERE [装具No] = 8"), "O'Reilly 装具");

    // A name the builder changes on the way (trailing blanks removed; longer than the column it
    // is kept whole) is still saved under its new number and the number comes back.
    const clsEquip longName = Save(QString(90, QChar(u'靴')) + "  ");
    EXPECT_EQ(longName.EquipNo, "9");
    EXPECT_EQ(One("SELECT [装具] FROM [装具] WHERE [装具No] = 9"), QString(90, QChar(u'靴')));

    // A new row saved with mode 2 is inserted, but the record learns no number.
    clsEquip reorderOnly;
    reorderOnly.EquipNm = "体幹装具";
    reorderOnly.Cancel = "0";
    devices().SaveData(reorderOnly, 2);
    EXPECT_TRUE(reorderOnly.EquipNo.isEmpty());
    EXPECT_EQ(One("SELECT [装具No] FROM [装具] WHERE [装具] = '体幹装具'"), "10");

    clsEquip got;
    got.Seq = "old";
    ASSERT_TRUE(devices().GetData(8, got));
    EXPECT_EQ(got.EquipNm, "O'Reilly 装具");
    EXPECT_TRUE(got.Seq.isEmpty() && got.Cancel.isEmpty());
    EXPECT_FALSE(devices().GetData(99, got));
    EXPECT_TRUE(got.EquipNo.isEmpty());
    devices().DeleteData(8);
    EXPECT_FALSE(devices().GetData(8, got));
}

TEST_F(DeviceTest, OrderValidityAndModes)
{
    const clsEquip a = Save("A");
    Tick();
    const clsEquip b = Save("B", 1, "1");
    Tick();
    clsEquip c = Save("C");

    EXPECT_EQ(Names("", "[順番]", 1), QStringList({"C", "A", "B"})); // valid first, newest first
    EXPECT_EQ(Names("", "[順番]", 2), QStringList({"A", "C", "B"})); // valid first, oldest first
    EXPECT_EQ(Names("", "[装具No]", 1), QStringList({"C", "B", "A"}));
    EXPECT_EQ(Names("[有効Flg] = 0", "[装具No]", 2), QStringList({"A", "C"}));
    EXPECT_EQ(Names("", "[装具No]", 0).size(), 3); // no order type: no sorting, every row

    // A mode-2 save writes only 順番 (the ▲/▼ exchange) and keeps the number.
    const QString seqA = One("SELECT [順番] FROM [装具] WHERE [装具No] = " + a.EquipNo);
    clsEquip swapped = c;
    swapped.EquipNm = "renamed";
    swapped.Seq = seqA;
    devices().SaveData(swapped, 2);
    EXPECT_EQ(swapped.EquipNo, c.EquipNo);
    EXPECT_EQ(One("SELECT [装具] FROM [装具] WHERE [装具No] = " + c.EquipNo), "C");
    EXPECT_EQ(One("SELECT [順番] FROM [装具] WHERE [装具No] = " + c.EquipNo), seqA);

    // Mode 1 renames and keeps a given Seq; the number stays.
    c.EquipNm = "C2";
    c.Seq = "20200101000000";
    devices().SaveData(c, 1);
    EXPECT_EQ(c.EquipNo, "3");
    EXPECT_EQ(One("SELECT [装具] & '/' & [順番] FROM [装具] WHERE [装具No] = 3"), "C2/20200101000000");

    // A stored row with another mode, and a mode-1 save of a row that is gone, are refused.
    const QString before = Snapshot("装具");
    EXPECT_EQ(ErrorOf([&] { devices().SaveData(c, 0); }), ERR_APP);
    clsEquip gone = c;
    gone.EquipNo = "42";
    EXPECT_EQ(ErrorOf([&] { devices().SaveData(gone, 1); }), ERR_APP);
    EXPECT_EQ(Snapshot("装具"), before);
    (void)b;
}

// Rows written within one second still get distinct 順番 stamps, in the order written: a new
// row takes the next stamp no row of its table holds, also when a row of another table or a
// stamp given by hand stands in the way.
TEST_F(DeviceTest, RowsSavedInOneSecondGetTheNextFreeStamps)
{
    const QString now = Stamp();
    Conn()->Execute("INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) VALUES (5, '手書き', '" +
                    MasterRows::NextSeq(now) + "', 0)");
    Save("A");
    Save("B");
    clsIns ins;
    ins.InsNm = "労災特別";
    Shared<clsInsManager>().SaveData(ins, 1); // another table: its own stamps
    EXPECT_EQ(Column("SELECT [装具] & ':' & [順番] FROM [装具] ORDER BY [順番]"),
              QStringList({"A:" + now, "手書き:20260401090001", "B:20260401090002"}));
    EXPECT_EQ(One("SELECT [順番] FROM [法別] WHERE [法別] = '労災特別'"), now);
    EXPECT_EQ(Stamp(), now); // the clock stood still

    const std::pair<QString, QString> steps[] = {
        {"20260401095959", "20260401100000"},
        {"20261231235959", "20270101000000"},
        {"20000101000099", "20000101000100"}, // no date and time: the next number
        {"0009", "0010"},
        {"5", "6"},
        {"", "1"},
        {"x", "1"},
    };
    for (const auto &[from, next] : steps)
        EXPECT_EQ(MasterRows::NextSeq(from), next) << from.toStdString();
}

} // namespace

// The 順番 values of rows in the order shown, made strictly ascending in text order with as few
// changes as keep the values' form: a tie takes the next value, or the one before where the next
// would leave the width; values that allow neither are renumbered in their width.
TEST(SeqOrder, ValuesFollowTheShownOrder)
{
    const struct {
        QStringList shown, stored;
    } cases[] = {
        {{"20250101000005", "20250101000005", "20250101000006"},
         {"20250101000005", "20250101000006", "20250101000007"}},
        {{"20250101000006", "20250101000005"}, {"20250101000006", "20250101000007"}},
        {{"20250101235959", "20250101235959"}, {"20250101235959", "20250102000000"}},
        {{"9", "9"}, {"8", "9"}},
        {{"8", "9", "9"}, {"7", "8", "9"}},
        {{"0009", "0009"}, {"0009", "0010"}},
        {{"1", "2", "3"}, {"1", "2", "3"}},
        {{"0", "0", "9", "9"}, {"1", "2", "3", "4"}}, // neither way fits in one digit
        {{"", "5"}, {"4", "5"}},
        {{"abc", "abc"}, {"001", "002"}},
        {{"0", "0"}, {"0", "1"}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MasterRows::OrderedSeqs(c.shown), c.stored) << c.shown.join(",").toStdString();
}
