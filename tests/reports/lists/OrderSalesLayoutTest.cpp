// The printed sales per ordering institution (repStOrderSales) laid out from the data builder's
// record sets: the page header with its conditions, dates "yy.mm.dd" and yen amounts, empty cells
// for slots without a value, one "小　計" line per ordering institution summing its rows (also
// when it runs over a page) and one "合　計" line summing them all; the PDF of the list fixture.
#include "ListLayoutFixture.h"
#include "support/app/RealPrint.h"

#include "platform/runtime/Runtime.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStOrderSales.h"

namespace {

// An amount as the list prints it: "¥1,234", "-¥1,500".
QString Yen(long long v)
{
    return (v < 0 ? QStringLiteral("-¥") : QStringLiteral("¥")) +
           Format(CStr(double(v < 0 ? -v : v)), QStringLiteral("#,##0"));
}

const char *const kSums[] = {"MPayPrice", "PPayPrice", "DiffPrice", "SumPrice"};

class OrderSalesLayoutTest : public ListLayoutFixture {
protected:
    QByteArray IniText() const override { return ShippedIniText(); }
    Recordset Rows(const QString &name = {}, const QString &from = {}, const QString &to = {})
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        int32_t n = 0;
        Recordset rs;
        rm.GetStOrderSalesData(QString(), name, from, to, n, rs);
        return rs;
    }
    std::unique_ptr<repStOrderSales> Laid(const Recordset &rs, const QString &order = {}, const QString &from = {},
                                          const QString &to = {})
    {
        auto r = std::make_unique<repStOrderSales>();
        r->SetRecordset(rs);
        r->SetOrder(order);
        r->SetDateFrom(from);
        r->SetDateTo(to);
        EXPECT_TRUE(r->Run());
        return r;
    }
    // Every text of a control over all pages.
    static QStringList Texts(const repStOrderSales &r, const QString &name)
    {
        QStringList out;
        for (const Page &p : r.Pages().pages)
            out << p.TextsOf(name);
        return out;
    }
    // The sums per 受注先 of the record set, in its order, and over all rows.
    static std::vector<std::array<long long, 4>> GroupSums(Recordset &rs, std::array<long long, 4> &all)
    {
        std::vector<std::array<long long, 4>> out;
        QString order;
        all = {};
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (out.empty() || rs.Value("Order") != order)
                out.push_back({});
            order = rs.Value("Order");
            for (int i = 0; i < 4; ++i) {
                out.back()[i] += rs.Value(kSums[i]).toLongLong();
                all[i] += rs.Value(kSums[i]).toLongLong();
            }
        }
        return out;
    }
    // Checks one "小　計" line per group with its sums and one "合　計" line with the totals.
    static void ExpectSums(const repStOrderSales &r, Recordset &rs)
    {
        std::array<long long, 4> all{};
        const auto groups = GroupSums(rs, all);
        EXPECT_EQ(Texts(r, "lblFixed30"), QStringList(groups.size(), "小　計"));
        EXPECT_EQ(Texts(r, "lblFixed31"), QStringList{"合　計"});
        for (int i = 0; i < 4; ++i) {
            QStringList expected;
            for (const auto &g : groups)
                expected << Yen(g[i]);
            EXPECT_EQ(Texts(r, QStringLiteral("txt%1Sum").arg(kSums[i])), expected) << kSums[i];
            EXPECT_EQ(Texts(r, QStringLiteral("txt%1TL").arg(kSums[i])), QStringList{Yen(all[i])}) << kSums[i];
        }
    }
};

// The list fixture without conditions: title, creation line and empty condition lines, A4
// landscape; a row with its dates, payments and yen amounts, the empty cells of slots without a
// value, 差額 below zero; a subtotal per ordering institution and the total; the PDF.
TEST_F(OrderSalesLayoutTest, FixtureListWithSubtotalsAndTotal)
{
    Recordset rs = Rows();
    const auto r = Laid(rs);
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(QSize(p.width, p.height), QSize(16838, 11906));
    EXPECT_EQ(r->Caption, "受注先別売上一覧");
    EXPECT_EQ(p.TextsOf("lblFixed1"), QStringList{"受 注 先 別 売 上 一 覧"});
    EXPECT_TRUE(p.ItemsOf("lblFixed1")[0]->bold);
    EXPECT_EQ(p.ItemsOf("lblFixed1")[0]->size, 18);
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年04月01日 作成"});
    EXPECT_EQ(p.TextsOf("lblOrder"), QStringList{""});
    EXPECT_EQ(p.TextsOf("lblDateFromTo"), QStringList{""});

    // 5 (北斗リハ…), then 1: a public 88,605 and a self-pay 9,845 paid on 98,450.
    EXPECT_EQ(p.TextsOf("txtOrder").mid(0, 3),
              (QStringList{"北斗リハビリテーション病院", "北斗総合病院", "北斗総合病院"}));
    EXPECT_EQ(p.TextsOf("txtCmpltDate")[1], "25.05.16");
    EXPECT_EQ(p.TextsOf("txtCustNm")[1], "山田　太郎");
    EXPECT_EQ(p.TextsOf("txtEstNo")[1], "202500001");
    EXPECT_EQ(p.TextsOf("txtMPayDate1")[1], "25.07.05");
    EXPECT_EQ(p.TextsOf("txtMPayPrice1")[1], "¥9,845");
    EXPECT_EQ(p.TextsOf("txtPIns1")[1], "身体障害者");
    // Every 法別 keeps the list's 8.5 pt, the first line's next to the row's rule too.
    for (const char *ins : {"txtPIns1", "txtPIns2", "txtPIns3"})
        for (const PageItem *i : p.ItemsOf(ins))
            if (!i->text.isEmpty()) {
                EXPECT_EQ(i->size, 8.5) << ins << " " << i->text.toStdString();
            }
    EXPECT_EQ(p.TextsOf("txtPPayPrice1")[1], "¥88,605");
    EXPECT_EQ(p.TextsOf("txtMPayPrice2")[1], "");
    EXPECT_EQ(p.TextsOf("txtPPayDate2")[1], "");
    EXPECT_EQ(p.TextsOf("txtDiffPrice")[1], "¥0");
    EXPECT_EQ(p.TextsOf("txtSumPrice")[1], "¥98,450");
    // 5: not paid yet.
    EXPECT_EQ(p.TextsOf("txtPPayPrice1")[0], "");
    EXPECT_EQ(p.TextsOf("txtDiffPrice")[0], "-¥143,000");
    EXPECT_EQ(p.ItemsOf("txtDiffPrice")[0]->halign, HAlign::Right);
    // The fourth slot never shows.
    EXPECT_TRUE(p.ItemsOf("txtPPayPrice4").empty());

    ExpectSums(*r, rs);
    EXPECT_TRUE(r->SavePdf(ArtifactPath("repStOrderSales.pdf")));
}

// A fourth payment of each kind prints no line but counts in its subtotal and the total; an
// ordering institution over a page break has one subtotal line with the sums of all its rows and
// no heading of its own on the next page.
TEST_F(OrderSalesLayoutTest, GroupOverAPageBreakAndTheFourthPayment)
{
    Recordset rs = Rows(QStringLiteral("存在しない受注先")); // the columns, no rows
    ASSERT_EQ(rs.RecordCount(), 0);
    const auto add = [&rs](const QString &order, int i, long long total) {
        rs.AddNew();
        rs.Fields("Order").SetValue(order);
        rs.Fields("CmpltDate").SetValue(QStringLiteral("2025/10/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        rs.Fields("CustNo").SetValue(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
        rs.Fields("CustNm").SetValue(QStringLiteral("顧客%1").arg(i));
        rs.Fields("EstNo").SetValue(QStringLiteral("2025%1").arg(i, 5, 10, QLatin1Char('0')));
        rs.Fields("EstNm").SetValue("短下肢装具（プラスチック）");
        long long m = 0, pub = 0;
        for (int n = 1; n <= 4; ++n) {
            rs.Fields(QStringLiteral("MPayPrice%1").arg(n)).SetValue(QString::number(n * 100));
            rs.Fields(QStringLiteral("PIns%1").arg(n)).SetValue("身体障害者");
            rs.Fields(QStringLiteral("PPayPrice%1").arg(n)).SetValue(QString::number(n * 1000));
            m += n * 100;
            pub += n * 1000;
        }
        rs.Fields("MPayPrice").SetValue(QString::number(m));
        rs.Fields("PPayPrice").SetValue(QString::number(pub));
        rs.Fields("DiffPrice").SetValue(QString::number(m + pub - total));
        rs.Fields("SumPrice").SetValue(QString::number(total));
        rs.Update();
    };
    for (int i = 1; i <= 30; ++i)
        add("北斗総合病院", i, 10000 + i);
    for (int i = 31; i <= 33; ++i)
        add("港南中央病院", i, 20000);
    const auto r = Laid(rs);
    ASSERT_EQ(r->Pages().PageCount(), 3);
    const auto &pages = r->Pages().pages;
    EXPECT_TRUE(pages[0].TextsOf("lblFixed30").isEmpty());
    EXPECT_FALSE(pages[1].TextsOf("txtOrder").isEmpty());
    EXPECT_EQ(pages[1].TextsOf("txtOrder").front(), "北斗総合病院");
    for (const Page &p : pages)
        EXPECT_EQ(p.TextsOf("lblFixed6"), QStringList{"受　注　先"}); // the page header only

    EXPECT_EQ(Texts(*r, "txtMPayPrice3").front(), "¥300");
    EXPECT_TRUE(Texts(*r, "txtMPayPrice4").isEmpty());
    EXPECT_EQ(Texts(*r, "txtMPayPriceSum").front(), Yen(30 * 1000));
    EXPECT_EQ(Texts(*r, "txtPPayPriceSum").front(), Yen(30 * 10000));
    ExpectSums(*r, rs);
}

// The condition lines: a to-date alone gives a line ending in "まで" without "から"; both dates
// the whole range; the name as handed over.
TEST_F(OrderSalesLayoutTest, ConditionLines)
{
    const struct {
        QString from, to, line;
    } cases[] = {
        {"", "2025/06/30", "2025年06月30日まで"},
        {"2025/04/01", "2026/03/31", "2025年04月01日から2026年03月31日まで"},
        {"2025/04/01", "", "2025年04月01日から"},
    };
    for (const auto &c : cases) {
        const auto r = Laid(Rows(QStringLiteral("北斗"), c.from, c.to), QStringLiteral("北斗"), c.from, c.to);
        EXPECT_EQ(Texts(*r, "lblDateFromTo"), QStringList{c.line});
        EXPECT_EQ(Texts(*r, "lblOrder"), QStringList{"北斗"});
    }
}

TEST_F(OrderSalesLayoutTest, ListOnPaper)
{
    InstallReportHooks();
    ExpectPrintsOnPaper<repStOrderSales>(Rows(), {"北斗総合病院", "98,450"}, {"Orientation=2"});
}

} // namespace
