// The rows of the printed estimate list (GetCsEstimateListData) on the shared list fixture: every
// column, the amounts by print index, the 受注先 marks of a sorted list, the 法別 names and the
// exclusion, and stored texts as long as their columns.
#include "support/app/ListFixture.h"

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

namespace {

class EstListRowsTest : public ListFixture {
protected:
    // The rows for the estimates of the numbers (in 見積ID order unless an order is given).
    Recordset Rows(const QStringList &ids, const QString &exclusion = QString(), bool sortFlag = false,
                   int16_t index = 0, const QString &order = QString())
    {
        Recordset rs;
        ests.clear();
        clsReportManager().GetCsEstimateListData(ests, custs, charts, rs, exclusion, sortFlag, index, order,
                                                 WhereIds(ids));
        return rs;
    }
    static QString WhereIds(const QStringList &ids)
    {
        QStringList quoted;
        for (const QString &id : ids)
            quoted << QStringLiteral("'%1'").arg(id.toInt(), 10, 10, QLatin1Char('0'));
        return "[顧客見積情報].[見積ID] IN (" + quoted.join(",") + ")";
    }
    // A column of every row, "null" where it holds no value.
    static QStringList Column(Recordset &rs, const QString &name)
    {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << (rs.IsNull(name) ? QStringLiteral("null") : rs.Value(name));
        return out;
    }
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
};

// Column by column: an estimate with customer and chart, one without a customer row, one
// without a chart; the set's columns in order.
TEST_F(EstListRowsTest, EveryColumnOfARow)
{
    Recordset rs = Rows({"1", "24", "25"});
    QStringList names;
    for (int c = 0; c < rs.FieldCount(); ++c)
        names << rs.FieldAt(c).Name;
    EXPECT_EQ(names, (QStringList{"Order", "Addr", "CustNm", "EstName", "ProductCd", "EstSum", "Ins", "PickPtnDate",
                                  "DelvFinDate", "Sort"}));
    ASSERT_EQ(rs.RecordCount(), 3);

    const QStringList cols = names;
    const QStringList row1 = {"北斗総合病院", "世田谷区桜新町1-2-3",
                              "山田　太郎",   "短下肢装具（プラスチック）",
                              "AFO_1",        "98450",
                              "身体,自己",    "2025/04/24",
                              "2025/05/18",   "null"};
    const QStringList row24 = {"", "", "", "短下肢装具", "", "99000", "自己", "2025/10/04", "2025/10/28", "null"};
    for (int c = 0; c < cols.size(); ++c) {
        const QStringList col = Column(rs, cols[c]);
        EXPECT_EQ(col[0], row1[c]) << cols[c].toStdString();
        EXPECT_EQ(col[1], row24[c]) << cols[c].toStdString();
    }
    // 25: no chart, so no 受注先; 完成後, so not delivered yet.
    EXPECT_EQ(Column(rs, "Order")[2], "");
    EXPECT_EQ(Column(rs, "Addr")[2], "川崎市中原区新丸子東3-1100");
    EXPECT_EQ(Column(rs, "CustNm")[2], "鈴木　美咲");
    EXPECT_EQ(Column(rs, "PickPtnDate")[2], "2026/01/03");
    EXPECT_EQ(Column(rs, "DelvFinDate")[2], "");
    EXPECT_EQ(ests.size(), 3);
    EXPECT_EQ(custs.size(), 3);
    EXPECT_EQ(charts.size(), 3);
}

// Amounts by print index: the total for 0 and 1, -1 for 2 and 3; a zero total stays 0 and an
// estimate stored without a total has no amount (but -1 without amounts).
TEST_F(EstListRowsTest, AmountsByPrintIndex)
{
    const struct {
        int16_t index;
        QStringList sums; // estimates 1, 20 (total 0), 21 (no total)
    } cases[] = {
        {0, {"98450", "0", "null"}},
        {1, {"98450", "0", "null"}},
        {2, {"-1", "-1", "-1"}},
        {3, {"-1", "-1", "-1"}},
    };
    for (const auto &c : cases) {
        Recordset rs = Rows({"1", "20", "21"}, QString(), false, c.index);
        EXPECT_EQ(Column(rs, "EstSum"), c.sums) << c.index;
        EXPECT_EQ(Column(rs, "EstName")[0], "短下肢装具（プラスチック）");
    }
}

// The 受注先 marks of a list sorted by 受注先: none on the first row, "0" where it stays, "1" where
// it changes; none at all without the flag. An excluded first estimate remembers nothing, so the
// first row written is compared with an empty 受注先.
TEST_F(EstListRowsTest, SortMarksTheChangesOfOrderingInstitution)
{
    // 3 港南, 7 港南, 8 桜ヶ丘, 14 桜ヶ丘, 17 港南, as given by the order text.
    const QStringList ids = {"3", "7", "8", "14", "17"};
    const QString newestFirst = "[顧客見積情報].[受付日] DESC";
    Recordset rs = Rows(ids, QString(), true, 0, "[顧客見積情報].[受付日] ASC");
    EXPECT_EQ(Column(rs, "Order"), (QStringList{"港南中央病院", "港南中央病院", "桜ヶ丘整形外科クリニック",
                                                "桜ヶ丘整形外科クリニック", "港南中央病院"}));
    EXPECT_EQ(Column(rs, "Sort"), (QStringList{"null", "0", "1", "0", "1"}));

    rs = Rows(ids);
    EXPECT_EQ(Column(rs, "Sort"), (QStringList{"null", "null", "null", "null", "null"}));

    // 3 has a 社保 claim: without it, 7 is compared with nothing remembered.
    rs = Rows(ids, "社保", true);
    EXPECT_EQ(Column(rs, "Sort"), (QStringList{"1", "1", "0", "1"}));
    // In the other direction: 17, 14, 8, 7, 3.
    rs = Rows(ids, QString(), true, 0, newestFirst);
    EXPECT_EQ(Column(rs, "Sort"), (QStringList{"null", "1", "0", "1", "0"}));
    // ... and an empty 受注先 (10, chart without one) equals nothing remembered.
    rs = Rows({"3", "10", "17"}, "社保", true);
    EXPECT_EQ(Column(rs, "Order"), (QStringList{"", "港南中央病院"}));
    EXPECT_EQ(Column(rs, "Sort"), (QStringList{"0", "1"}));
}

// The 法別 names of the claims in 法別No order, two characters each; the exclusion compares whole
// names; an estimate without claims is never left out; left-out estimates stay in the
// collections.
TEST_F(EstListRowsTest, InsuranceNamesAndTheirExclusion)
{
    // 1: 身体障害者 and 自己負担; 3: 社保 and 自己負担; 10: no claim.
    const QStringList ids = {"1", "3", "10"};
    const struct {
        QString exclusion;
        QStringList kept;
    } cases[] = {
        {"", {"身体,自己", "社保,自己", ""}},
        {"自己", {"身体,自己", "社保,自己", ""}}, // the cut name is no 法別 name
        {"自己負担", {""}},
        {"身体", {"身体,自己", "社保,自己", ""}},
        {"身体障害者、交通事故", {"社保,自己", ""}}, // any separator
    };
    for (const auto &c : cases) {
        Recordset rs = Rows(ids, c.exclusion);
        EXPECT_EQ(Column(rs, "Ins"), c.kept) << c.exclusion.toStdString();
        EXPECT_EQ(ests.size(), 3);
    }

    // Named as the workshop names them: 労災 and 自費 in 法別No order.
    Conn()->Execute("UPDATE [法別] SET [法別] = '自費' WHERE [法別No] = 99");
    Conn()->Execute("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求先],[請求金額]) "
                    "VALUES ('0000000006',2,99,'鈴木　美咲',10000)");
    Recordset rs = Rows({"6"});
    EXPECT_EQ(Column(rs, "Ins"), QStringList{"労災,自費"});
    rs = Rows({"6", "10"}, "労災");
    EXPECT_EQ(Column(rs, "EstName"), QStringList{"膝装具（軟性）"});
    EXPECT_EQ(ests.size(), 2);
}

// Stored texts as long as their columns come whole: 市区郡 and 住所 (40 + 100 + 100), two names of
// 30, a 見積名称 of 100 and one of 255, a 受注先 of 80. 市区郡 横浜市 and 住所1 中区1-2 without
// 住所2 give 横浜市中区1-2.
TEST_F(EstListRowsTest, AddressesNamesAndLongTexts)
{
    Conn()->Execute("UPDATE [顧客情報] SET [市区郡] = '横浜市', [住所1] = '中区1-2', [住所2] = '' "
                    "WHERE [顧客ID] = '00000001' AND [顧客枝番] = 2");
    Recordset rs = Rows({"5"});
    EXPECT_EQ(Column(rs, "Addr"), QStringList{"横浜市中区1-2"});

    const QString city = QString(40, QChar(u'市')), addr1 = QString(100, QChar(u'一')),
                  addr2 = QString(100, QChar(u'二'));
    const QString name1 = QString(30, QChar(u'山')), name2 = QString(30, QChar(u'花'));
    const QString est100 = QString(100, QChar(u'装')), est255 = QString(255, QChar(u'具'));
    const QString order80 = QString(80, QChar(u'院'));
    Conn()->Execute(
        QStringLiteral("UPDATE [顧客情報] SET [市区郡] = '%1', [住所1] = '%2', [住所2] = '%3', [名前1] = '%4', "
                       "[名前2] = '%5' WHERE [顧客ID] = '00000002'")
            .arg(city, addr1, addr2, name1, name2));
    Conn()->Execute(
        QStringLiteral("UPDATE [顧客見積情報] SET [見積名称] = '%1' WHERE [見積ID] = '0000000002'").arg(est100));
    Conn()->Execute(
        QStringLiteral("UPDATE [顧客見積情報] SET [見積名称] = '%1' WHERE [見積ID] = '0000000008'").arg(est255));
    Conn()->Execute(QStringLiteral("UPDATE [顧客カルテ] SET [受注先] = '%1' WHERE [顧客ID] = '00000002'").arg(order80));
    rs = Rows({"2", "8"});
    EXPECT_EQ(Column(rs, "EstName"), (QStringList{est100, est255}));
    EXPECT_EQ(Column(rs, "Addr")[0], city + addr1 + addr2);
    EXPECT_EQ(Column(rs, "CustNm")[0], name1 + "　" + name2);
    EXPECT_EQ(Column(rs, "Order")[0], order80);
}

// A where text the database refuses fails with the member's name as the source; one that selects
// nothing gives an open, empty set.
TEST_F(EstListRowsTest, ErrorsAndEmptyResults)
{
    Recordset rs;
    try {
        clsReportManager().GetCsEstimateListData(ests, custs, charts, rs, QString(), false, 0, QString(),
                                                 "[顧客見積情報].[存在しない列] = 1");
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Source(), "GetCsEstimateListData");
        EXPECT_FALSE(e.Description().isEmpty());
    }
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 0);

    rs = Rows({"999"});
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(ests.isEmpty());
}

} // namespace
