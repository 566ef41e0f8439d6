// The printed payment lists: the unpaid list (repStNoPayment2), the unpaid list without balance
// columns (repStNoPayment) and the paid list (repStMoneyEnd). Long record sets of the builder's
// columns page over three sheets with their page sums and last-page totals; the list fixture's
// estimates through the data builder print their texts at their places; the page set-up of the
// paid list is the unpaid list's section; PDFs for people to look at, and the lists on paper.
#include "ListLayoutFixture.h"
#include "support/app/RealPrint.h"
#include "support/TempProgramFolder.h"

#include "platform/db/Connection.h"
#include "platform/report/PageCheck.h"
#include "platform/report/ReportRenderer.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStMoneyEnd.h"
#include "reports/lists/repStNoPayment.h"
#include "reports/lists/repStNoPayment2.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// "¥1,234" and "-¥1,500", as the amount format prints them.
QString PaymentYen(qint64 v)
{
    return (v < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("¥") +
           QLocale(QLocale::English).toString(std::llabs(v));
}

// One estimate of a made-up record set with the data builder's columns: a claim of the
// 身体障害者 category on line 1 and the self-paid rest on line 2, received in full (every third),
// received 1,500 above the total (the seventh) or not yet.
struct Block {
    int no;
    qint64 total, ask1, ask2, pay1, pay2;
    qint64 Ask() const { return ask1 + ask2; }
    qint64 Pay() const { return pay1 + pay2; }
    qint64 Balance() const { return total - Pay(); }
    QString EstNo() const { return QStringLiteral("2026%1").arg(no, 5, 10, QLatin1Char('0')); }
};

std::vector<Block> Blocks(int n)
{
    std::vector<Block> blocks;
    for (int i = 1; i <= n; ++i) {
        Block b{i, 10000 * i + 450, 9000 * i, 1000 * i + 450, 0, 0};
        if (i % 3 == 0) {
            b.pay1 = b.ask1;
            b.pay2 = b.ask2;
        } else if (i == 7) {
            b.pay1 = b.ask1 + 1500;
            b.pay2 = b.ask2;
        }
        blocks.push_back(b);
    }
    return blocks;
}

Recordset BlockRows(const std::vector<Block> &blocks)
{
    Recordset rs;
    for (const char *n : {"EstId", "ProcKbn", "CustNo", "CustNm", "EstNo", "EstNm", "Order", "Producer", "PayDate"})
        rs.AppendField(n, adVarWChar, 100);
    rs.AppendField("CmpltDate", adDBTimeStamp);
    rs.AppendField("EstPrice", adCurrency);
    for (int n = 1; n <= 4; ++n) {
        rs.AppendField("Ins" + QString::number(n), adVarWChar, 40);
        rs.AppendField("Claim" + QString::number(n), adVarWChar, 80);
        rs.AppendField("AskPrice" + QString::number(n), adCurrency);
        rs.AppendField("PayPrice" + QString::number(n), adCurrency);
        rs.AppendField("PayDate" + QString::number(n), adDBTimeStamp);
        rs.AppendField("Biko" + QString::number(n), adVarWChar, 10);
    }
    rs.AppendField("AskPrice", adCurrency);
    rs.AppendField("PayPrice", adCurrency);
    for (const char *n : {"Utikin", "EstBalance", "AllEstBalanceTotal", "AllEstTotal", "AllUtikinTotal"})
        rs.AppendField(n, adVarWChar, 20);
    rs.Open();
    const auto amount = [&rs](const char *field, qint64 v) {
        if (v != 0)
            rs.Fields(field).SetValue(QString::number(v));
    };
    for (const Block &b : blocks) {
        rs.AddNew();
        rs.Fields("EstId").SetValue(QStringLiteral("%1").arg(b.no, 10, 10, QLatin1Char('0')));
        rs.Fields("CmpltDate").SetValue("2026/03/02");
        rs.Fields("ProcKbn").SetValue(b.Pay() ? "入金済" : "入金待");
        rs.Fields("CustNo").SetValue("202600" + QString::number(100 + b.no));
        rs.Fields("CustNm").SetValue("山田　太郎");
        rs.Fields("EstNo").SetValue(b.EstNo());
        rs.Fields("EstNm").SetValue("短下肢装具（プラスチック）");
        rs.Fields("Order").SetValue("北斗総合病院");
        rs.Fields("Producer").SetValue("木村 技師");
        rs.Fields("EstPrice").SetValue(QString::number(b.total));
        rs.Fields("Ins1").SetValue("身体障害者");
        rs.Fields("Claim1").SetValue("世田谷区役所 障害福祉課");
        rs.Fields("Ins2").SetValue("");
        rs.Fields("Claim2").SetValue("自己負担");
        amount("AskPrice1", b.ask1);
        amount("AskPrice2", b.ask2);
        amount("PayPrice1", b.pay1);
        amount("PayPrice2", b.pay2);
        if (b.Pay()) {
            rs.Fields("PayDate1").SetValue("2026/03/10");
            rs.Fields("PayDate2").SetValue("2026/03/10");
        }
        rs.Fields("Biko1").SetValue(b.Pay() ? "" : "未入金");
        rs.Fields("Biko2").SetValue(b.Pay() ? "" : "未入金");
        rs.Fields("AskPrice").SetValue(QString::number(b.Ask()));
        rs.Fields("PayPrice").SetValue(QString::number(b.Pay()));
        rs.Fields("Utikin").SetValue(QString::number(b.Pay()));
        rs.Fields("EstBalance").SetValue(QString::number(b.Balance()));
        rs.Fields("AllEstBalanceTotal").SetValue(QString::number(b.Balance()));
        rs.Fields("AllEstTotal").SetValue(QString::number(b.total));
        rs.Fields("AllUtikinTotal").SetValue(QString::number(b.Pay()));
        rs.Update();
    }
    return rs;
}

// A summed amount of the page footer: its page-sum and report-total controls and what each
// estimate adds to it.
struct Summed {
    QString pageSum, total;
    std::function<qint64(const Block &)> value;
};

// Millimetres in twips, as the layouts are converted.
int Tw(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }

// Where a layout prints a control: its first item in the list at left and top (millimetres from the
// sheet's corner: the left margin 9.05 and the band's top added).
struct Place {
    const char *control;
    double left, top;
};

class PaymentListLayoutTest : public ListLayoutFixture {
protected:
    // A working date apart from the computer's clock (2026/04/01); the three lists' page set-up
    // as the installed settings file has it.
    QByteArray IniText() const override
    {
        return DefaultIniText("2026/03/31") + "\n[repStNoPayment2]\nOrientation=2\n[repStNoPayment]\nOrientation=2\n";
    }

    template <class Layout>
    static std::unique_ptr<Layout> Laid(const Recordset &rs, const std::function<void(Layout &)> &conditions = {})
    {
        auto r = std::make_unique<Layout>();
        r->SetRecordset(rs);
        if (conditions)
            conditions(*r);
        EXPECT_TRUE(r->Run());
        return r;
    }

    // Every page shows 小　計： with the sums of its own estimates; only the last page shows the
    // rule, 合　計： and the totals over every estimate.
    static void ExpectPageSumsAndLastPageTotals(const Report &r, const std::vector<Block> &blocks,
                                                const std::vector<Summed> &summed, int pages)
    {
        ASSERT_EQ(r.Pages().PageCount(), pages);
        std::map<QString, const Block *> byNo;
        for (const Block &b : blocks)
            byNo[b.EstNo()] = &b;
        int printed = 0;
        for (const Page &p : r.Pages().pages) {
            const bool last = p.number == pages;
            const QStringList nos = p.TextsOf("txtEstNo");
            printed += nos.size();
            EXPECT_EQ(p.TextsOf("lblFixed28"), QStringList{"小　計："}) << p.number;
            EXPECT_EQ(p.ItemsOf("linPageFooter").size(), last ? 1u : 0u) << p.number;
            EXPECT_EQ(p.TextsOf("lblTotalPrice"), last ? QStringList{"合　計："} : QStringList{}) << p.number;
            for (const Summed &s : summed) {
                qint64 page = 0, all = 0;
                for (const QString &no : nos)
                    page += s.value(*byNo.at(no));
                for (const Block &b : blocks)
                    all += s.value(b);
                EXPECT_EQ(p.TextsOf(s.pageSum), QStringList{PaymentYen(page)})
                    << s.pageSum.toStdString() << " page " << p.number;
                EXPECT_EQ(p.TextsOf(s.total), last ? QStringList{PaymentYen(all)} : QStringList{})
                    << s.total.toStdString() << " page " << p.number;
            }
        }
        EXPECT_EQ(printed, int(blocks.size()));
    }

    static void ExpectPlaces(const Report &r, const std::vector<Place> &places)
    {
        for (const Place &place : places) {
            std::vector<const PageItem *> items;
            for (const Page &p : r.Pages().pages)
                if (items.empty())
                    items = p.ItemsOf(place.control);
            ASSERT_FALSE(items.empty()) << place.control;
            EXPECT_NEAR(items[0]->rect.left(), Tw(9.05) + Tw(place.left), 1) << place.control;
            EXPECT_NEAR(items[0]->rect.top(), Tw(place.top), 2) << place.control;
        }
    }

    // The list fixture's unpaid estimates of stages 2 to 9 (17, in the list's order) and its four
    // paid ones, through the data builder. Before that, estimate 7 is paid 1,500 above its total
    // (its claims received on 2026/03/01 and 03/02), estimate 8 claims nothing, and estimate 1
    // has its self-paid claim still open.
    Recordset UnpaidRows() { return BuiltRows(false); }
    Recordset PaidRows() { return BuiltRows(true); }
    Recordset BuiltRows(bool paid)
    {
        PrepareClaims();
        int32_t count = 0;
        Recordset rs;
        clsReportManager rm;
        rm.Prepare(Conn());
        if (paid)
            rm.GetStPaymentData("", "", count, rs);
        else
            rm.GetStNoPaymentData("", "", "", "", "9", false, false, false, false, count, rs);
        EXPECT_EQ(count, paid ? 4 : 17);
        return rs;
    }
    void PrepareClaims()
    {
        if (prepared)
            return;
        prepared = true;
        Conn()->ExecuteScript("UPDATE [顧客見積請求] SET [入金日] = '2026/03/01', [領収金額] = 189450 WHERE [見積ID] = "
                              "'0000000007' AND [請求No] = 1;\n"
                              "UPDATE [顧客見積請求] SET [入金日] = '2026/03/02', [領収金額] = 22550 WHERE [見積ID] = "
                              "'0000000007' AND [請求No] = 2;\n"
                              "UPDATE [顧客見積請求] SET [請求金額] = '0' WHERE [見積ID] = '0000000008';\n"
                              "UPDATE [顧客見積請求] SET [入金日] = NULL, [領収金額] = NULL WHERE [見積ID] = "
                              "'0000000001' AND [請求No] = 2;\n");
    }

    // The texts of a control over the whole list, one a block.
    static QStringList Texts(const Report &r, const QString &control)
    {
        QStringList out;
        for (const Page &p : r.Pages().pages)
            out += p.TextsOf(control);
        return out;
    }
    // The block (0-based, over the whole list) that prints the 見積番号.
    static int BlockOf(const Report &r, const QString &estNo) { return int(Texts(r, "txtEstNo").indexOf(estNo)); }
    // The texts of the four lines of a column in one block: "Ins" gives txtIns1 to txtIns4.
    static QStringList Lines(const Report &r, const QString &column, int block)
    {
        QStringList out;
        for (int n = 1; n <= 4; ++n)
            out << Cell(r, "txt" + column + QString::number(n), block);
        return out;
    }
    static QString Cell(const Report &r, const QString &control, int block)
    {
        return Texts(r, control).value(block, "(none)");
    }

    bool prepared = false;
};

// 30 estimates over three pages: each page sums the 内金, 金額 and 残高 of its own estimates (once
// each, whatever their billing parties), the last adds the totals of all 30; the balance paid
// 1,500 above the total prints "-¥1,500" and lowers the sums. A list of one page shows both rows
// with the same values.
TEST_F(PaymentListLayoutTest, UnpaidListSumsItsPagesAndTotalsTheLastPage)
{
    const std::vector<Summed> summed{
        {"txtAllUtikinTotal", "txtAllUtikinTotalTL", [](const Block &b) { return b.Pay(); }},
        {"txtAllEstTotal", "txtAllEstTotalTL", [](const Block &b) { return b.total; }},
        {"Field5", "txtAllEstBalanceTotalTL", [](const Block &b) { return b.Balance(); }},
    };
    const std::vector<Block> blocks = Blocks(30);
    const auto r = Laid<repStNoPayment2>(BlockRows(blocks));
    ExpectPageSumsAndLastPageTotals(*r, blocks, summed, 3);
    const int seventh = BlockOf(*r, "202600007");
    ASSERT_GE(seventh, 0);
    EXPECT_EQ(Cell(*r, "txtEstBalance", seventh), "-¥1,500");
    EXPECT_EQ(Cell(*r, "txtUtikin", seventh), "¥71,950");
    EXPECT_EQ(Cell(*r, "txtEstPrice", seventh), "¥70,450");

    const std::vector<Block> few = Blocks(8);
    const auto one = Laid<repStNoPayment2>(BlockRows(few));
    ExpectPageSumsAndLastPageTotals(*one, few, summed, 1);
    const Page &p = one->Pages().pages[0];
    EXPECT_EQ(p.TextsOf("Field5"), p.TextsOf("txtAllEstBalanceTotalTL"));
    EXPECT_EQ(p.TextsOf("Label4") + p.TextsOf("Label5") + p.TextsOf("Label6"), (QStringList{"内金", "金額", "残高"}));
}

// The two lists by claimed and received amounts sum AskPrice and PayPrice per page and over the
// list, in the same page footer.
TEST_F(PaymentListLayoutTest, ClaimAmountListsSumTheirPagesAndTotalTheLastPage)
{
    const std::vector<Summed> summed{
        {"txtAskPriceSum", "txtAskPriceTL", [](const Block &b) { return b.Ask(); }},
        {"txtPayPriceSum", "txtPayPriceTL", [](const Block &b) { return b.Pay(); }},
    };
    const std::vector<Block> blocks = Blocks(30), few = Blocks(4);
    ExpectPageSumsAndLastPageTotals(*Laid<repStNoPayment>(BlockRows(blocks)), blocks, summed, 3);
    ExpectPageSumsAndLastPageTotals(*Laid<repStMoneyEnd>(BlockRows(blocks)), blocks, summed, 3);
    const auto one = Laid<repStMoneyEnd>(BlockRows(few));
    ExpectPageSumsAndLastPageTotals(*one, few, summed, 1);
    EXPECT_EQ(one->Pages().pages[0].TextsOf("txtAskPriceTL"), one->Pages().pages[0].TextsOf("txtAskPriceSum"));
}

// The unpaid list of the data builder's rows: title with its trailing 2, the condition lines and
// the creation line of the working date; an estimate with one claim prints it on line 1 and
// three empty lines, its amounts on line 1; a self-paid claim an empty 法別 and the name of 法別
// 99; payment dates in the era form, 未入金 in 備考; each text at its place.
TEST_F(PaymentListLayoutTest, UnpaidListTextsAtTheirPlaces)
{
    const auto r = Laid<repStNoPayment2>(UnpaidRows(), [](repStNoPayment2 &l) {
        l.SetOrder("北斗総合病院");
        l.SetDateFrom("2025/01/01");
        l.SetDateTo("2026/03/31");
        l.SetProcKbn("完成後");
    });
    ASSERT_EQ(r->Pages().PageCount(), 2);
    for (const Page &p : r->Pages().pages) {
        EXPECT_EQ(p.TextsOf("lblFixed1"), QStringList{"未　入　金　一　覧2"});
        EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年03月31日 作成"});
        EXPECT_EQ(p.TextsOf("lblFixed3") + p.TextsOf("Label1") + p.TextsOf("lblOrder"),
                  (QStringList{"条件", "受　注　先：", "北斗総合病院"}));
        EXPECT_EQ(p.TextsOf("lblFixed5") + p.TextsOf("lblDateFromTo"),
                  (QStringList{"完成年月日：", "2025年01月01日から2026年03月31日まで"}));
        EXPECT_EQ(p.TextsOf("lblFixed4") + p.TextsOf("lblProcKbn"), (QStringList{"作業状況：", "完成後"}));
        EXPECT_EQ(p.TextsOf("txtPage"), QStringList{QString::number(p.number)});
    }
    EXPECT_EQ(r->Pages().pages[0].TextsOf("Label2"), QStringList{"内金"});

    // Estimate 6: one claim (労災).
    const int six = BlockOf(*r, "202500006");
    ASSERT_GE(six, 0);
    EXPECT_EQ(Lines(*r, "Ins", six), (QStringList{"労災", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Claim", six), (QStringList{"渋谷労働基準監督署", "", "", ""}));
    EXPECT_EQ(Lines(*r, "PayDate", six), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Biko", six), (QStringList{"未入金", "", "", ""}));
    EXPECT_EQ(Cell(*r, "txtUtikin", six), "¥0");
    EXPECT_EQ(Cell(*r, "txtEstPrice", six), "¥98,450");
    EXPECT_EQ(Cell(*r, "txtEstBalance", six), "¥98,450");
    EXPECT_EQ(Cell(*r, "txtCustNm", six) + " " + Cell(*r, "txtCustNo", six), "鈴木　美咲 202500001");
    EXPECT_EQ(Cell(*r, "txtOrder", six) + " " + Cell(*r, "txtProducer", six), "港北医療センター 森 技師");
    // Estimate 5: the self-paid second claim.
    const int five = BlockOf(*r, "202500005");
    EXPECT_EQ(Lines(*r, "Ins", five), (QStringList{"身体障害者", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Claim", five), (QStringList{"横浜市中区役所 福祉保健課", "自己負担", "", ""}));
    // Estimate 7: received 1,500 above its total, on 2026/03/01 and 03/02 (令和8).
    const int seven = BlockOf(*r, "202500007");
    EXPECT_EQ(Lines(*r, "PayDate", seven), (QStringList{"R8.03.01", "R8.03.02", "", ""}));
    EXPECT_EQ(Lines(*r, "Biko", seven), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Cell(*r, "txtUtikin", seven), "¥212,000");
    EXPECT_EQ(Cell(*r, "txtEstBalance", seven), "-¥1,500");
    EXPECT_EQ(Cell(*r, "txtCmpltDate", seven), "2025/12/11");

    // The amounts print once per block, on its first line: every item of a block's amount lies
    // on the block's first line.
    const Page &p1 = r->Pages().pages[0];
    const auto claims = p1.ItemsOf("txtClaim1");
    for (const char *amount : {"txtUtikin", "txtEstPrice", "txtEstBalance"}) {
        const auto items = p1.ItemsOf(amount);
        ASSERT_EQ(items.size(), claims.size()) << amount;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->rect.top(), claims[i]->rect.top()) << amount;
    }

    // Block 1 starts below the page header (10 + 18.5); the page footer ends at the bottom margin.
    ExpectPlaces(*r, {{"lblFixed1", 95.5, 10.3},      {"lblFixed2", 254.3, 11.1},   {"txtPage", 265.9, 11.1},
                      {"lblDate", 231.2, 16.3},       {"lblFixed3", 1.6, 13.2},     {"lblOrder", 31.3, 13.2},
                      {"lblDateFromTo", 31.2, 16.6},  {"lblProcKbn", 31.3, 19.8},   {"Label2", 184.3, 24.0},
                      {"lblFixed15", 256.6, 24.0},    {"txtCmpltDate", 0.0, 29.3},  {"txtCustNo", 32.6, 33.2},
                      {"txtEstNm", 57.3, 31.7},       {"lblFixed26", 57.3, 34.8},   {"txtProducer", 67.9, 37.8},
                      {"txtIns1", 121.7, 28.5},       {"txtClaim2", 132.3, 31.7},   {"txtClaim3", 132.3, 34.8},
                      {"txtClaim4", 132.3, 37.8},     {"txtUtikin", 184.3, 28.5},   {"txtEstPrice", 202.0, 28.5},
                      {"txtEstBalance", 220.5, 28.5}, {"txtPayDate4", 239.0, 38.0}, {"txtBiko1", 256.6, 28.5},
                      {"lblFixed25", 256.6, 28.5},    {"lblFixed28", 167.6, 190.3}, {"Field5", 220.5, 190.3}});
}

// The unpaid list without balance columns, from the same rows: claimed and received amounts on
// the lines of their billing parties, an empty cell for an amount of 0 (estimate 8 claims
// nothing; nothing is received yet on estimate 6), the short date of completion, era payment
// dates, 未入金 in 備考.
TEST_F(PaymentListLayoutTest, UnpaidListWithoutBalancesTextsAtTheirPlaces)
{
    const auto r = Laid<repStNoPayment>(UnpaidRows(), [](repStNoPayment &l) {
        l.SetOrder("");
        l.SetDateFrom("");
        l.SetDateTo("2026/03/31");
        l.SetProcKbn("入金待");
    });
    ASSERT_EQ(r->Pages().PageCount(), 2);
    const Page &p1 = r->Pages().pages[0];
    EXPECT_EQ(p1.TextsOf("lblFixed1"), QStringList{"未　入　金　一　覧"});
    EXPECT_EQ(p1.TextsOf("Label1") + p1.TextsOf("lblOrder"), (QStringList{"受　注　先：", ""}));
    EXPECT_EQ(p1.TextsOf("lblDateFromTo"), QStringList{"2026年03月31日まで"});
    EXPECT_EQ(p1.TextsOf("lblProcKbn"), QStringList{"入金待"});
    EXPECT_EQ(p1.TextsOf("lblDate"), QStringList{"2026年03月31日 作成"});
    EXPECT_TRUE(p1.TextsOf("Label2").isEmpty());
    EXPECT_EQ(p1.TextsOf("lblFixed12") + p1.TextsOf("lblFixed13"), (QStringList{"請求金額", "領収金額"}));

    const int seven = BlockOf(*r, "202500007");
    ASSERT_GE(seven, 0);
    EXPECT_EQ(Lines(*r, "AskPrice", seven), (QStringList{"¥189,450", "¥21,050", "", ""}));
    EXPECT_EQ(Lines(*r, "PayPrice", seven), (QStringList{"¥189,450", "¥22,550", "", ""}));
    EXPECT_EQ(Lines(*r, "PayDate", seven), (QStringList{"R8.03.01", "R8.03.02", "", ""}));
    EXPECT_EQ(Cell(*r, "txtCmpltDate", seven), "2025/12/11");
    const int six = BlockOf(*r, "202500006");
    EXPECT_EQ(Lines(*r, "AskPrice", six), (QStringList{"¥98,450", "", "", ""}));
    EXPECT_EQ(Lines(*r, "PayPrice", six), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Biko", six), (QStringList{"未入金", "", "", ""}));
    const int eight = BlockOf(*r, "202500008");
    EXPECT_EQ(Lines(*r, "Ins", eight), (QStringList{"生活保護", "", "", ""}));
    EXPECT_EQ(Lines(*r, "AskPrice", eight), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Biko", eight), (QStringList{"", "", "", ""}));
    const int five = BlockOf(*r, "202500005");
    EXPECT_EQ(Lines(*r, "Ins", five), (QStringList{"身体障害者", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Claim", five), (QStringList{"横浜市中区役所 福祉保健課", "自己負担", "", ""}));

    ExpectPlaces(*r, {{"lblFixed1", 95.5, 10.3},
                      {"lblFixed8", 34.4, 24.0},
                      {"lblFixed12", 202.0, 24.0},
                      {"txtProcKbn", 18.5, 29.3},
                      {"txtCustNm", 34.4, 29.3},
                      {"txtEstNo", 60.9, 28.5},
                      {"txtOrder", 71.5, 34.8},
                      {"txtIns2", 134.1, 31.7},
                      {"txtClaim1", 144.6, 28.5},
                      {"txtAskPrice2", 202.0, 31.7},
                      {"txtPayPrice4", 220.5, 38.0},
                      {"txtPayDate3", 239.0, 34.8},
                      {"txtBiko2", 256.6, 31.7},
                      {"lblFixed28", 187.0, 191.9},
                      {"txtAskPriceSum", 200.5, 191.9},
                      {"txtPayPriceTL", 221.5, 196.5}});
}

// The paid list of the builder's paid rows: its title, the one condition line 入金年月日 (empty
// without dates, the caption still there), four-digit payment dates, 未入金 for the self-paid
// claim of estimate 1 still open.
TEST_F(PaymentListLayoutTest, PaidListTextsAtTheirPlaces)
{
    const auto r = Laid<repStMoneyEnd>(PaidRows(), [](repStMoneyEnd &l) { l.SetDateFrom("2025/07/01"); });
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(p.TextsOf("lblFixed1"), QStringList{"入　金　済　み　一　覧"});
    EXPECT_EQ(p.TextsOf("lblFixed3") + p.TextsOf("lblFixed5") + p.TextsOf("lblDateFromTo"),
              (QStringList{"条件", "入金年月日：", "2025年07月01日から"}));
    for (const char *none : {"Label1", "lblOrder", "lblFixed4", "lblProcKbn"})
        EXPECT_TRUE(p.TextsOf(none).isEmpty()) << none;
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年03月31日 作成"});
    EXPECT_EQ(p.TextsOf("txtEstNo"), (QStringList{"202500001", "202500002", "202500003", "202500004"}));
    EXPECT_EQ(Lines(*r, "PayDate", 0), (QStringList{"2025/07/05", "", "", ""}));
    EXPECT_EQ(Lines(*r, "Biko", 0), (QStringList{"", "未入金", "", ""}));
    EXPECT_EQ(Lines(*r, "Claim", 0), (QStringList{"世田谷区役所 障害福祉課", "自己負担", "", ""}));
    EXPECT_EQ(Lines(*r, "AskPrice", 0), (QStringList{"¥88,605", "¥9,845", "", ""}));
    EXPECT_EQ(Lines(*r, "PayPrice", 0), (QStringList{"¥88,605", "", "", ""}));
    EXPECT_EQ(Lines(*r, "PayDate", 3), (QStringList{"2025/09/14", "", "", ""}));
    ExpectPlaces(*r, {{"lblFixed3", 1.6, 16.6},
                      {"lblFixed5", 12.4, 16.6},
                      {"lblDateFromTo", 31.2, 16.6},
                      {"txtClaim2", 144.6, 31.7},
                      {"txtPayDate1", 239.0, 28.5}});
    EXPECT_EQ(p.ItemsOf("lblFixed5")[0]->halign, HAlign::Right);

    const auto undated = Laid<repStMoneyEnd>(PaidRows());
    EXPECT_EQ(undated->Pages().pages[0].TextsOf("lblFixed5") + undated->Pages().pages[0].TextsOf("lblDateFromTo"),
              (QStringList{"入金年月日：", ""}));
}

// Every line of a block prints the list's 8.5 pt, the first and the fourth next to the block's
// rules too (法別, 請求先, 備考, 担当 and its producer): one size down each column, the glyphs
// whole and clear of the rules (PageCheck::Clashes).
TEST_F(PaymentListLayoutTest, EveryLineOfABlockKeepsTheListsSize)
{
    const auto expectOneSize = [](const Report &r, const char *label) {
        SCOPED_TRACE(label);
        static const QRegularExpression column(
            QStringLiteral("^(txtIns|txtClaim|txtBiko)[1-4]$|^(txtProducer|lblFixed27)$"));
        int seen = 0;
        for (const Page &p : r.Pages().pages) {
            EXPECT_TRUE(PageCheck::Clashes(p).isEmpty()) << PageCheck::Clashes(p).join("; ").toStdString();
            for (const PageItem &i : p.items) {
                if (i.kind != PageItem::Text || i.text.isEmpty() || !column.match(i.name).hasMatch())
                    continue;
                ++seen;
                EXPECT_EQ(i.size, 8.5) << i.name.toStdString() << " \"" << i.text.toStdString() << "\" page "
                                       << p.number;
            }
        }
        EXPECT_GT(seen, 0);
    };
    expectOneSize(*Laid<repStNoPayment2>(UnpaidRows()), "repStNoPayment2");
    expectOneSize(*Laid<repStNoPayment>(UnpaidRows()), "repStNoPayment");
    expectOneSize(*Laid<repStMoneyEnd>(PaidRows()), "repStMoneyEnd");
}

// The paid list takes the page set-up of the unpaid list's section "repStNoPayment"; a section of
// its own name is not read. The unpaid list keeps its own section.
TEST_F(PaymentListLayoutTest, PaidListPrintsWithTheUnpaidListsPageSetUp)
{
    WriteIni(DefaultIniText("2026/03/31") + "\n[repStNoPayment]\nPageSize=12\nOrientation=2\n");
    EXPECT_EQ(repStNoPayment().Printer.PaperSize, 12);
    EXPECT_EQ(repStMoneyEnd().Printer.PaperSize, 12);
    EXPECT_EQ(repStMoneyEnd().Printer.Orientation, 2);
    EXPECT_EQ(repStNoPayment2().Printer.PaperSize, 9);

    // Without the key the layout keeps its designed landscape.
    WriteIni(DefaultIniText("2026/03/31") + "\n[repStMoneyEnd]\nPageSize=12\nOrientation=1\n");
    EXPECT_EQ(repStMoneyEnd().Printer.PaperSize, 9);
    EXPECT_EQ(repStMoneyEnd().Printer.Orientation, 2);
}

// The unpaid list handed rows without its 内金 and 残高 columns (the paid list's) shows message
// 901 at the first row and prints no block of it; nothing of the run reaches the printer.
TEST_F(PaymentListLayoutTest, RowsWithoutTheBalanceColumnsAreReported)
{
    Msgs().ExpectMsg(901);
    repStNoPayment2 r;
    r.SetRecordset(PaidRows());
    r.Run();
    Msgs().Verify();
    ASSERT_EQ(Msgs().Shown().size(), 1);
    EXPECT_TRUE(Msgs().Shown()[0].Prompt.contains("項目がコレクションで見つかりません"))
        << Msgs().Shown()[0].Prompt.toStdString();
    EXPECT_TRUE(r.EndedByReportedError());
    EXPECT_TRUE(Texts(r, "txtEstNo").isEmpty());
}

// The three lists of the fixture's estimates as PDFs for people to look at, laid out with the
// installed settings file: A4 landscape, everything on the sheet.
TEST_F(PaymentListLayoutTest, PrintoutsAsPdf)
{
    WriteIni(ShippedIniText());
    const auto conditions = [](ListLayoutBase &l) {
        l.SetDateFrom("2025/10/01");
        l.SetDateTo("2026/03/31");
        l.SetProcKbn("受付前");
    };
    const auto unpaid2 = Laid<repStNoPayment2>(UnpaidRows(), [&](repStNoPayment2 &l) { conditions(l); });
    const auto unpaid = Laid<repStNoPayment>(UnpaidRows(), [&](repStNoPayment &l) { conditions(l); });
    const auto paid = Laid<repStMoneyEnd>(PaidRows(), [](repStMoneyEnd &l) {
        l.SetDateFrom("2025/04/01");
        l.SetDateTo("2026/03/31");
    });
    for (Report *r : std::initializer_list<Report *>{unpaid2.get(), unpaid.get(), paid.get()}) {
        const Page &p = r->Pages().pages[0];
        EXPECT_GT(p.width, p.height) << r->Layout().Name.toStdString();
        ExpectAllOnPaper(*r);
        EXPECT_TRUE(r->SavePdf(ArtifactPath(r->Layout().Name + ".pdf")));
    }
}

TEST_F(PaymentListLayoutTest, ListsOnPaper)
{
    InstallReportHooks();
    ExpectPrintsOnPaper<repStNoPayment2>(UnpaidRows(), {"-¥1,500", "R8.03.01", "自己負担"}, {"Orientation=2"});
    ExpectPrintsOnPaper<repStNoPayment>(UnpaidRows(), {"¥22,550", "R8.03.02", "未入金"}, {"Orientation=2"});
    ExpectPrintsOnPaper<repStMoneyEnd>(PaidRows(), {"2025/07/05", "¥448,140"}, {"Orientation=2"});
}

} // namespace
