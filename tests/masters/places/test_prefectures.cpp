// Prefecture and city pairs learned from typed addresses, over the installed database.
#include "../Masters2Fixture.h"

#include "masters/clsPrefectureManager.h"

namespace {

class PrefectureTest : public Masters2Test {
protected:
    clsPrefectureManager &prefs() { return Shared<clsPrefectureManager>(); }

    // What the editors do when they save an address.
    clsPrefecture Register(const QString &pref, const QString &city)
    {
        clsPrefecture p;
        p.Pref = pref;
        p.City = city;
        prefs().SaveData(p, 1);
        return p;
    }
    QString Row(const QString &no)
    {
        return One("SELECT [都道府県] & '/' & [市区郡] & '/' & [順番] FROM [都道府県] WHERE [管理No] = " + no);
    }
    QStringList PrefGroups(const QString &where = QString())
    {
        QList<clsPrefecture> list;
        prefs().GetPrefGrpList(list, where, "ignored");
        QStringList out;
        for (const clsPrefecture &p : list)
            out << p.Pref + "#" + p.PrefNo;
        return out;
    }
    QStringList CityGroups(const QString &where = QString())
    {
        QList<clsPrefecture> list;
        prefs().GetCityGrpList(list, where);
        QStringList out;
        for (const clsPrefecture &p : list)
            out << p.City;
        return out;
    }
};

TEST_F(PrefectureTest, PairsAreStoredOnceAndListedMostRecentFirst)
{
    EXPECT_TRUE(PrefGroups().isEmpty());

    const clsPrefecture a = Register("北海道", "札幌市");
    EXPECT_EQ(a.PrefNo, "0"); // a new pair: the record keeps "0"
    const QString noA = One("SELECT [管理No] FROM [都道府県] WHERE [市区郡] = '札幌市'");
    EXPECT_EQ(Row(noA), "北海道/札幌市/" + Stamp());
    Tick();
    Register("東京都", "千代田区");
    Tick();
    Register("北海道", "旭川市");
    Tick();
    Register("東京都", "港区");
    const QString noMinato = One("SELECT [管理No] FROM [都道府県] WHERE [市区郡] = '港区'");
    const QString noAsahi = One("SELECT [管理No] FROM [都道府県] WHERE [市区郡] = '旭川市'");
    EXPECT_EQ(PrefGroups(), QStringList({"東京都#" + noMinato, "北海道#" + noAsahi}));

    // Registering a stored pair again inserts nothing and moves it to the top.
    Tick();
    const clsPrefecture again = Register("北海道", "札幌市");
    EXPECT_EQ(again.PrefNo, noA);
    EXPECT_EQ(Count("都道府県"), 4);
    EXPECT_EQ(Row(noA), "北海道/札幌市/" + Stamp());
    EXPECT_EQ(PrefGroups().first(), "北海道#" + noAsahi); // the group keeps its highest 管理No
    EXPECT_EQ(CityGroups("[都道府県] = '北海道'"), QStringList({"札幌市", "旭川市"}));
    EXPECT_EQ(CityGroups(), QStringList({"札幌市", "港区", "旭川市", "千代田区"}));

    // The maintenance screen's lists: by 順番 both ways, or by any other order text given.
    QList<clsPrefecture> list;
    prefs().GetList(list, "", "[順番] ", 1);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.first().City, "札幌市");
    EXPECT_EQ(list.first().Seq, Stamp());
    prefs().GetList(list, "", "[順番]", 2);
    EXPECT_EQ(list.first().City, "千代田区");
    prefs().GetList(list, "[都道府県] = '東京都'  ", "[都道府県]", 2);
    EXPECT_EQ(list.size(), 2);
    const auto prefsOf = [&](const QString &order, int16_t type) {
        prefs().GetList(list, "", order, type);
        QStringList out;
        for (const clsPrefecture &p : list)
            out << p.Pref;
        return out;
    };
    EXPECT_EQ(prefsOf("[都道府県] ", 2), QStringList({"北海道", "北海道", "東京都", "東京都"}));
    EXPECT_EQ(prefsOf("[都道府県]", 1), QStringList({"東京都", "東京都", "北海道", "北海道"}));
    EXPECT_EQ(prefsOf("[都道府県]", 0).size(), 4); // another type: no ordering, no failure
}

TEST_F(PrefectureTest, EmptyNamesMatchNullAndQuotesAreLiteral)
{
    // An empty city is stored as NULL and found again; each side matches NULL separately.
    Register("大阪府", "");
    EXPECT_EQ(One("SELECT [市区郡] FROM [都道府県]"), "<null>");
    Register("大阪府", "");
    EXPECT_EQ(Count("都道府県"), 1);
    EXPECT_EQ(prefs().CheckExistData("大阪府", ""), One("SELECT [管理No] FROM [都道府県]").toInt());

    Register("", "大阪府");
    EXPECT_EQ(Count("都道府県"), 2); // a city alone matches only a NULL prefecture
    EXPECT_NE(prefs().CheckExistData("", "大阪府"), 0);
    EXPECT_EQ(prefs().CheckExistData("大阪府", "大阪府"), 0);

    // A quote inside a name is stored and found again.
    Register("O'Pref", "Ci'ty");
    const int no = prefs().CheckExistData("O'Pref", "Ci'ty");
    EXPECT_NE(no, 0);
    Register("O'Pref", "Ci'ty");
    EXPECT_EQ(Count("都道府県"), 3);
    EXPECT_EQ(CityGroups("[都道府県] = 'O''Pref'"), QStringList({"Ci'ty"}));

    // A table of NULL prefectures gives one group with an empty name.
    EXPECT_TRUE(PrefGroups("[都道府県] IS NULL") ==
                QStringList({"#" + One("SELECT [管理No] FROM [都道府県] WHERE [都道府県] IS NULL")}));
    // CheckExistData does not trim: trailing blanks are a different name.
    EXPECT_EQ(prefs().CheckExistData("大阪府 ", ""), 0);
}

TEST_F(PrefectureTest, MaintenanceModesAndDelete)
{
    Register("北海道", "札幌市");
    Tick();
    Register("青森県", "青森市");
    QList<clsPrefecture> list;
    prefs().GetList(list, "", "[順番]", 1);
    ASSERT_EQ(list.size(), 2);
    clsPrefecture top = list[0], bottom = list[1];

    // ▲/▼: the two rows exchange 順番 with mode 2; their names stay.
    std::swap(top.Seq, bottom.Seq);
    top.Pref = "changed";
    prefs().SaveData(top, 2);
    prefs().SaveData(bottom, 2);
    prefs().GetList(list, "", "[順番]", 1);
    EXPECT_EQ(list[0].Pref, "北海道");
    EXPECT_EQ(list[1].Pref, "青森県");

    // Mode 1 on a stored row rewrites the names and keeps its own Seq.
    clsPrefecture edit = list[1];
    edit.City = "弘前市";
    prefs().SaveData(edit, 1);
    EXPECT_EQ(Row(edit.PrefNo), "青森県/弘前市/" + list[1].Seq);

    // A stored row with any other mode is refused and nothing changes.
    const QString before = Snapshot("都道府県");
    EXPECT_EQ(ErrorOf([&] { prefs().SaveData(edit, 0); }), ERR_APP);
    EXPECT_EQ(Snapshot("都道府県"), before);

    // An empty or non-numeric key deletes nothing and raises the program's error.
    for (const QString &key : {QString(), QString("  "), QString("1 OR 1=1"), QString("x")})
        EXPECT_EQ(ErrorOf([&] { prefs().DeleteData(key); }), ERR_APP) << key.toStdString();
    EXPECT_EQ(Snapshot("都道府県"), before);
    prefs().DeleteData(edit.PrefNo);
    EXPECT_EQ(Count("都道府県"), 1);
}

} // namespace
