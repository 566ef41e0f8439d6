// The customer screens' world: a started application with three ordering institutions, two
// doctors, prefecture and city pairs, a few postal codes and stored customers written by hand.
#pragma once

#include "customers/store/CustomerTestBase.h"

#include "support/TempProgramFolder.h"
#include "support/app/ScreenDriving.h"

// Seeds the lookup tables by plain INSERTs before each test, after the base class has set up, so
// that screens opened by a test find known institutions, doctors, cities and postal codes. No
// customer is stored at that point. A test adds the ones it needs through StoreCustomer, whose
// defaults fit the seeded prefecture and city.
class CustomerScreenFixture : public CustomerTestBase {
protected:
    void SetUp() override
    {
        CustomerTestBase::SetUp();
        // The codes decide how a typed prefix resolves: H001 fits one institution, H00 fits two
        // and H010 stays outside both. The rising 順番 values give lists a definite order.
        Exec("INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先],[順番],[有効Flg]) VALUES "
             "(1,'H001','北斗総合病院','20250101000000',0),"
             "(2,'H002','桜ヶ丘整形外科クリニック','20250102000000',0),"
             "(3,'H010','北斗リハビリテーション病院','20250103000000',0)");
        // 受注先No ties each doctor to one institution; number 3 has none.
        Exec("INSERT INTO [主治医] ([主治医No],[主治医コード],[主治医],[順番],[受注先No],[有効Flg]) VALUES "
             "(1,'00001','佐藤 健一','20250101000000',1,0),"
             "(2,'00002','高橋 美咲','20250102000000',2,0)");
        Exec("INSERT INTO [都道府県] ([都道府県],[市区郡],[順番]) VALUES "
             "('北海道','札幌市中央区','20250101000000'),('北海道','旭川市','20250102000000'),"
             "('東京都','千代田区','20250103000000')");
        Exec("INSERT INTO [郵便番号簿] ([郵便番号],[都道府県名],[市区町村名],[町域名]) VALUES "
             "('0600001','北海道','札幌市中央区','北一条西'),('0600042','北海道','札幌市中央区','大通西'),"
             "('0700031','北海道','旭川市','一条通'),('1000001','東京都','千代田区','千代田')");
    }

    // A stored customer written by hand: key, number, names, readings, sex, prefecture, city.
    void StoreCustomer(const QString &id, int sub, const QString &no, const QString &nm1, const QString &nm2,
                       const QString &kn1, const QString &kn2, const QString &sex = QStringLiteral("男"),
                       const QString &pref = QStringLiteral("北海道"),
                       const QString &city = QStringLiteral("札幌市中央区"))
    {
        // The first two calls fill %1 and %2; the last fills %3 to %10 in one pass, so a percent
        // sign in a name is not taken for a marker. Postal code and 住所1 are fixed, even when
        // another city is passed.
        Exec(QStringLiteral(
                 "INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[フリガナ2],"
                 "[性別],[生年月日],[郵便番号],[都道府県],[市区郡],[住所1],[電話],[価格区分],[本人区分],[編集者No]) "
                 "VALUES ('%1',%2,'%3','%4','%5','%6','%7','%8',#1958/07/21#,'060-0042','%9','%10',"
                 "'大通西10丁目','011-231-4455','大人','本人',1)")
                 .arg(id)
                 .arg(sub)
                 .arg(no, nm1, nm2, kn1, kn2, sex, pref, city));
    }
};
