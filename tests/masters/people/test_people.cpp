// Attending doctors, production staff and the staff list over a real database.
#include "../MastersTestBase.h"

namespace {

clsDoctor Doctor(const QString &nm, const QString &orderNo = QString())
{
    clsDoctor d;
    d.DoctorNm = nm;
    d.OrderNo = orderNo;
    return d;
}

class PeopleTest : public MastersTest {
protected:
    QString DoctorRow(const QString &no, const QString &column)
    {
        return One(QStringLiteral("SELECT [") + column + "] FROM [主治医] WHERE [主治医No] = " + no);
    }
    // A row written directly, as an older database or another copy of the program left it.
    void PutDoctor(int no, const QString &cd, const QString &nm, const QString &seq, int cancel, int orderNo = 0)
    {
        conn->Execute(QStringLiteral("INSERT INTO [主治医] ([主治医No], [主治医コード], [主治医], [順番], [受注先No], "
                                     "[有効Flg]) VALUES (%1, '%2', '%3', '%4', %5, %6)")
                          .arg(no)
                          .arg(EscapeSql(cd), EscapeSql(nm), seq)
                          .arg(orderNo)
                          .arg(cancel));
    }
};

TEST_F(PeopleTest, DoctorAutoSaveRegistersANewNameWithTheNextFreeCode)
{
    // An empty name changes nothing.
    clsDoctor empty = Doctor("");
    empty.DoctorNo = "keep";
    doctors().AutoSave(empty);
    EXPECT_EQ(empty.DoctorNo, "keep");
    EXPECT_EQ(Count("主治医"), 0);

    // The first allocated code is already on a row: the next one is taken.
    PutDoctor(500, "00001", "既存", "20250101000000", 0);
    clsDoctor d = Doctor("山田's", "7");
    d.Seq = "untouched";
    doctors().AutoSave(d);
    EXPECT_EQ(d.DoctorCd, "00002");
    EXPECT_EQ(d.DoctorNo, One("SELECT [主治医No] FROM [主治医] WHERE [主治医コード] = '00002'"));
    EXPECT_EQ(d.Seq, "untouched");
    EXPECT_EQ(DoctorRow(d.DoctorNo, "主治医"), "山田's");
    EXPECT_EQ(DoctorRow(d.DoctorNo, "受注先No"), "7");
    EXPECT_EQ(DoctorRow(d.DoctorNo, "順番"), Stamp());
    EXPECT_EQ(DoctorRow(d.DoctorNo, "有効Flg"), "0");
    EXPECT_EQ(One("SELECT [最終値] FROM [採番] WHERE [項目名] = '主治医コード'"), "00002");
}

TEST_F(PeopleTest, DoctorAutoSaveFindsAKnownNameAndRefreshesOnlyItsOrderAndValidity)
{
    PutDoctor(10, "D10", "佐藤", "20250101000000", 0, 3);    // in use, older
    PutDoctor(11, "D11", "佐藤", "20260101000000", 1, 4);    // withdrawn, newer
    PutDoctor(12, "D12", "O'Brien", "20250101000000", 1, 5); // only withdrawn

    clsDoctor d = Doctor("佐藤", "9");
    doctors().AutoSave(d);
    EXPECT_EQ(d.DoctorNo, "10");
    EXPECT_EQ(DoctorRow("10", "順番"), Stamp());
    EXPECT_EQ(DoctorRow("10", "受注先No"), "3"); // keeps the institution of its registration
    EXPECT_EQ(DoctorRow("10", "主治医コード"), "D10");
    EXPECT_EQ(DoctorRow("11", "順番"), "20260101000000");

    clsDoctor q = Doctor("O'Brien", "9");
    doctors().AutoSave(q);
    EXPECT_EQ(q.DoctorNo, "12");
    EXPECT_EQ(DoctorRow("12", "有効Flg"), "0");
    EXPECT_EQ(Count("主治医"), 3);
}

TEST_F(PeopleTest, DoctorAutoSaveFindsANameAsItWillBeStored)
{
    // A name typed again with a trailing blank is the stored row, not a second doctor.
    clsDoctor first = Doctor("田中 ", "1");
    doctors().AutoSave(first);
    clsDoctor again = Doctor("田中　 ", "1");
    doctors().AutoSave(again);
    clsDoctor same = Doctor("田中 ", "1");
    doctors().AutoSave(same);
    EXPECT_EQ(same.DoctorNo, first.DoctorNo);
    EXPECT_EQ(DoctorRow(first.DoctorNo, "主治医"), "田中");
    EXPECT_EQ(Count("主治医"), 2); // "田中　" with its full-width blank is another name
}

TEST_F(PeopleTest, DoctorAutoSaveWithoutACodeRegistersNothing)
{
    conn->Execute("DELETE FROM [採番] WHERE [項目名] = '主治医コード'");
    msgs->ExpectMsg(902, QStringLiteral("主治医コードを自動的に取得できませんでした。\r\n手動で設定して下さい。"));
    clsDoctor d = Doctor("新人");
    EXPECT_EQ(ErrorOf([&] { doctors().AutoSave(d); }), ERR_APP);
    EXPECT_EQ(Count("主治医"), 0);
}

TEST_F(PeopleTest, DoctorReadsListsAndSaves)
{
    PutDoctor(40000, "X'1", "高橋", "20250101000000", 1, 2);
    clsDoctor d;
    d.DoctorNm = "stale";
    ASSERT_TRUE(doctors().GetData(40000, d)); // Nos above the 16-bit range
    EXPECT_EQ(d.DoctorCd, "X'1");
    EXPECT_EQ(d.DoctorNm, "高橋");
    EXPECT_EQ(d.Seq, "20250101000000");
    EXPECT_EQ(d.OrderNo, "2");
    EXPECT_TRUE(d.Cancel.isEmpty());
    ASSERT_TRUE(doctors().GetDataCd("X'1", d));
    EXPECT_EQ(d.DoctorNo, "40000");
    EXPECT_TRUE(d.Cancel.isEmpty());
    EXPECT_EQ(doctors().CheckExistData("X'1", "高橋"), 40000);
    EXPECT_FALSE(doctors().GetData(1, d));
    EXPECT_TRUE(d.DoctorNm.isEmpty());

    // Insert in mode 0: no 順番; the No comes back.
    clsDoctor n;
    n.DoctorCd = "N1";
    n.DoctorNm = "伊藤";
    n.Cancel = "0";
    doctors().SaveData(n, 0);
    EXPECT_EQ(DoctorRow(n.DoctorNo, "主治医コード"), "N1");
    EXPECT_EQ(DoctorRow(n.DoctorNo, "順番"), "<null>");

    // Mode 2 with a 順番 writes it and nothing else.
    clsDoctor r;
    r.DoctorNo = n.DoctorNo;
    r.Seq = "20300101000000";
    doctors().SaveData(r, 2);
    EXPECT_EQ(DoctorRow(n.DoctorNo, "順番"), "20300101000000");
    EXPECT_EQ(DoctorRow(n.DoctorNo, "主治医"), "伊藤");

    QList<clsDoctor> list;
    doctors().GetList(list, "", "[順番]", 1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].DoctorNo, n.DoctorNo); // in use first
    EXPECT_EQ(list[1].Cancel, "1");

    Recordset rs = doctors().GetSelectList("[有効Flg] = 0", "[順番]");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(2), "伊藤");

    EXPECT_EQ(ErrorOf([&] { doctors().DeleteData(""); }), ERR_APP);
    EXPECT_EQ(ErrorOf([&] { doctors().SaveData(r, 0); }), ERR_APP);
    doctors().DeleteData("40000");
    EXPECT_EQ(Count("主治医"), 1);
}

TEST_F(PeopleTest, ProducerRegistersTwoNamesOfAnEstimate)
{
    // The prosthetist and the production staff member hold the same new name: one row.
    clsProducer charge, producer;
    charge.ProducerNm = "鈴木";
    producer.ProducerNm = "鈴木";
    producers().AutoSave(charge);
    producers().AutoSave(producer);
    EXPECT_EQ(charge.ProducerCd, "00001");
    EXPECT_EQ(producer.ProducerNo, charge.ProducerNo);
    EXPECT_EQ(Count("製作担当者"), 1);

    clsProducer other;
    other.ProducerNm = "田中";
    producers().AutoSave(other);
    EXPECT_EQ(other.ProducerCd, "00002");

    clsProducer read;
    ASSERT_TRUE(producers().GetData(other.ProducerNo.toInt(), read));
    EXPECT_EQ(read.ProducerNm, "田中");
    EXPECT_EQ(read.Seq, Stamp());
    EXPECT_TRUE(read.Cancel.isEmpty());
    EXPECT_EQ(producers().CheckExistData("00002", "田中"), other.ProducerNo.toInt());

    conn->Execute("INSERT INTO [製作担当者] ([製作担当者No], [製作担当者コード], [製作担当者], [有効Flg]) "
                  "VALUES (70000, 'P', '大番号', 0)");
    EXPECT_TRUE(producers().GetData(70000, read));
    EXPECT_EQ(ErrorOf([&] { producers().DeleteData("7 OR 1=1"); }), ERR_APP);
    EXPECT_EQ(Count("製作担当者"), 3);
}

TEST_F(PeopleTest, StaffListReadsAndSavesInItsOwnTransaction)
{
    clsStaff s;
    ASSERT_TRUE(staff().GetData(1, s)); // the row the database comes with
    EXPECT_EQ(s.StaffNo, "1");
    EXPECT_FALSE(s.StaffNm.isEmpty());
    EXPECT_FALSE(staff().GetData(0, s));
    EXPECT_TRUE(s.StaffNo.isEmpty());

    clsStaff n;
    n.StaffCd = "0002";
    n.StaffNm = "O'Hara";
    staff().SaveData(0, n);
    n.StaffCd = "0003";
    n.StaffNm = "";
    staff().SaveData(-1, n);
    EXPECT_TRUE(n.StaffNo.isEmpty()); // the new No is not read back
    EXPECT_EQ(One("SELECT [従業員] FROM [スタッフ] WHERE [スタッフコード] = '0002'"), "O'Hara");
    EXPECT_EQ(One("SELECT [従業員] FROM [スタッフ] WHERE [スタッフコード] = '0003'"), "");

    n.StaffCd = "0001";
    n.StaffNm = "管理's";
    staff().SaveData(1, n);
    staff().SaveData(999, n); // no such row: nothing changes
    EXPECT_EQ(One("SELECT [従業員] FROM [スタッフ] WHERE [スタッフNo] = 1"), "管理's");
    EXPECT_EQ(conn->TransLevel(), 0);

    QList<clsStaff> list;
    staff().GetList(list, "", "[スタッフコード] DESC");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].StaffCd, "0003");

    staff().DeleteData(1);
    EXPECT_EQ(Count("スタッフ"), 2);
}

} // namespace
