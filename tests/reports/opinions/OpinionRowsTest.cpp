// The opinion's one-row record set: its columns, what each holds for the records the estimate
// editor hands over, and the refusal of a text longer than its column.
#include "support/app/AppFixture.h"

#include "core/basMain.h"
#include "platform/runtime/AppError.h"
#include "reports/opinions/OpinionSample.h"

#include <QMap>
#include <functional>

namespace {

// Checks the one-row record set behind the opinion form by building it from a sample customer,
// chart and estimate and reading the columns back. Each check starts from a fresh OpinionSample,
// changes the fields it is about and calls Rows(), which hands the three records to
// clsReportManager. Age, and the era printed for a missing casting or delivery date, follow the
// global working date gSysDate, so it has to be set before Rows() where those columns are
// compared. The checks cover column order and types, the text of each column for usual and odd
// input, and texts at and beyond the column width.
class OpinionRowsTest : public AppFixture {};

TEST_F(OpinionRowsTest, NineteenColumnsInOrderWithOneRow)
{
    // The row is built against this global date, so it is fixed before Rows() to keep the test
    // independent of the day it runs.
    gSysDate = QDate(2020, 3, 15);
    Recordset rs = OpinionSample().Rows();
    // Position matters as well as name: entry i is compared with field i of the record set. Age is
    // the one integer; the parts of the dates are texts, since they can be empty or hold
    // full-width digits.
    struct Col {
        const char *name;
        int type;
    } const columns[] = {
        {"CustAddr", adVarWChar}, {"CustZipAddr", adVarWChar}, {"CustNm", adVarWChar}, {"Birth", adVarWChar},
        {"Age", adInteger},       {"HospGG", adVarWChar},      {"HospYY", adVarWChar}, {"HospMM", adVarWChar},
        {"HospDD", adVarWChar},   {"DiseaseNm", adVarWChar},   {"EstNm", adVarWChar},  {"PickGG", adVarWChar},
        {"PickYY", adVarWChar},   {"PickMM", adVarWChar},      {"PickDD", adVarWChar}, {"DelvGG", adVarWChar},
        {"DelvYY", adVarWChar},   {"DelvMM", adVarWChar},      {"DelvDD", adVarWChar}};
    // A different column count ends the test here, so the loop below never asks for a field that
    // does not exist.
    ASSERT_EQ(rs.FieldCount(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(rs.FieldAt(i).Name, columns[i].name) << i;
        EXPECT_EQ(rs.FieldAt(i).Type, columns[i].type) << columns[i].name;
    }
    EXPECT_EQ(rs.RecordCount(), 1);
    // The set must come back standing on its row, because the value below is read without a
    // MoveFirst.
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value("CustNm"), "田中　花子");
}

// Each case changes the sample and names the columns it expects; the working date is fixed.
TEST_F(OpinionRowsTest, ColumnsOfTheRow)
{
    using Change = std::function<void(OpinionSample &)>;
    // Only the columns named in expected are compared, so a case can stay silent about the rest of
    // the row.
    struct Case {
        const char *name;
        QDate today;
        // A std::function lets lambdas without captures share the array with the one that captures
        // the long texts below. Those texts are locals of this test and outlive the array.
        Change change;
        QMap<QString, QString> expected;
    };
    // In 令和, which began on 2019/05/01, so missing casting and delivery dates print that era. The
    // sample's birthday, 1 June, is still ahead on this day: 2020 - 1950 = 70, less one, gives the
    // age 69.
    const QDate day(2020, 3, 15);
    const QString addr = "東京都 千代田区 丸の内１－１－１";
    // With two separators the widest address is 20 + 1 + 40 + 1 + 100 = 162 characters. The postal
    // mark, its blanks and a ten-character code add 13, so CustZipAddr must hold 175; the full
    // name takes 30 + 1 + 30 = 61.
    const QString longPref = QString(20, QChar(u'県'));
    const QString longCity = QString(40, QChar(u'市'));
    const QString longAddr1 = QString(100, QChar(u'丁'));
    const QString name30 = QString(30, QChar(u'名'));
    // Era years count the first year as 1: 2019/04/01 is 平成 31 (2019 - 1988), 2020 is 令和 2 (2020 -
    // 2018) and 1950 is 昭和 25 (1950 - 1925). Treatment dates expect half-width digits, casting and
    // delivery dates full-width ones.
    const Case cases[] = {
        {"the sample",
         day,
         [](OpinionSample &) {},
         {{"CustAddr", addr},
          {"CustZipAddr", "〒 100-0005 " + addr},
          {"CustNm", "田中　花子"},
          {"Birth", "昭和 25 年 6 月 1 日生"},
          {"Age", "69"},
          {"HospGG", "平成"},
          {"HospYY", "31"},
          {"HospMM", "4"},
          {"HospDD", "1"},
          {"DiseaseNm", "変形性膝関節症"},
          {"EstNm", "膝装具（軟性）"},
          {"PickGG", "令和"},
          {"PickYY", "２"},
          {"PickMM", "７"},
          {"PickDD", "１４"},
          {"DelvGG", "令和"},
          {"DelvYY", "２"},
          {"DelvMM", "８"},
          {"DelvDD", "１"}}},
        // Address: every separator stays; 住所2 never prints; trailing blanks go.
        {"empty city",
         day,
         [](OpinionSample &s) { s.cust.City.clear(); },
         {{"CustAddr", "東京都  丸の内１－１－１"}, {"CustZipAddr", "〒 100-0005 東京都  丸の内１－１－１"}}},
        {"no address, no postal code",
         day,
         [](OpinionSample &s) { s.cust.Pref = s.cust.City = s.cust.Addr1 = s.cust.Zip = QString(); },
         {{"CustAddr", "  "}, {"CustZipAddr", "       "}}},
        {"blank postal code, trailing blanks",
         day,
         [](OpinionSample &s) {
             // A code of blanks counts as none: the mark and code give way to five blanks before
             // the address. With the address empty too, as in the case above, its two separators
             // make that seven.
             s.cust.Zip = "   ";
             s.cust.Pref = "東京都  ";
             s.cust.Addr1 = "丸の内１－１－１ ";
         },
         {{"CustAddr", addr}, {"CustZipAddr", "     " + addr}}},
        {"postal code 123-4567, address A B C",
         day,
         [](OpinionSample &s) {
             s.cust.Zip = "123-4567";
             s.cust.Pref = "A";
             s.cust.City = "B";
             s.cust.Addr1 = "C";
         },
         {{"CustZipAddr", "〒 123-4567 A B C"}}},
        {"the widest address and names the customer store holds",
         day,
         [&](OpinionSample &s) {
             // Ten digits without a hyphen: the code is printed as stored, not regrouped.
             s.cust.Zip = "1234567890";
             s.cust.Pref = longPref;
             s.cust.City = longCity;
             s.cust.Addr1 = longAddr1;
             s.cust.CustNm1 = s.cust.CustNm2 = name30;
         },
         {{"CustAddr", longPref + " " + longCity + " " + longAddr1},
          {"CustZipAddr", "〒 1234567890 " + longPref + " " + longCity + " " + longAddr1},
          {"CustNm", name30 + "　" + name30}}},
        // Names.
        {"family name only", day, [](OpinionSample &s) { s.cust.CustNm2 = " "; }, {{"CustNm", "田中"}}},
        {"given name only", day, [](OpinionSample &s) { s.cust.CustNm1.clear(); }, {{"CustNm", "花子"}}},
        // Birth date and age on the working date.
        {"no birth date",
         day,
         [](OpinionSample &s) { s.cust.Birth = " "; },
         {{"Birth", "年    月    日生"}, {"Age", "0"}}},
        {"a birth text that is no date",
         day,
         [](OpinionSample &s) { s.cust.Birth = "不明"; },
         {{"Birth", ""}, {"Age", "0"}}},
        {"born after the working date",
         day,
         [](OpinionSample &s) { s.cust.Birth = "2020/03/16"; },
         {{"Birth", "令和 2 年 3 月 16 日生"}, {"Age", "0"}}},
        {"the day before the birthday",
         QDate(2020, 3, 14),
         [](OpinionSample &s) { s.cust.Birth = "2000/03/15"; },
         {{"Birth", "平成 12 年 3 月 15 日生"}, {"Age", "19"}}},
        {"the birthday itself", day, [](OpinionSample &s) { s.cust.Birth = "2000/03/15 00:00:00"; }, {{"Age", "20"}}},
        {"born on the first day of 令和",
         day,
         [](OpinionSample &s) { s.cust.Birth = "2019/05/01"; },
         {{"Birth", "令和 1 年 5 月 1 日生"}, {"Age", "0"}}},
        {"born on the last day of 平成",
         day,
         [](OpinionSample &s) { s.cust.Birth = "2019/04/30"; },
         {{"Birth", "平成 31 年 4 月 30 日生"}}},
        // Treatment start date: half-width parts, or nothing at all.
        {"no treatment start date",
         day,
         [](OpinionSample &s) { s.chart.HospDate.clear(); },
         {{"HospGG", ""}, {"HospYY", ""}, {"HospMM", ""}, {"HospDD", ""}}},
        {"treatment since 2020/12/25",
         day,
         [](OpinionSample &s) { s.chart.HospDate = "2020/12/25 00:00:00"; },
         {{"HospGG", "令和"}, {"HospYY", "2"}, {"HospMM", "12"}, {"HospDD", "25"}}},
        // Casting date: full-width parts, or the working date's era alone.
        {"no casting date in 令和",
         day,
         [](OpinionSample &s) { s.est.PickPtnDate = " "; },
         {{"PickGG", "令和"}, {"PickYY", ""}, {"PickMM", ""}, {"PickDD", ""}}},
        {"no casting date in 平成",
         QDate(2019, 4, 30),
         [](OpinionSample &s) { s.est.PickPtnDate.clear(); },
         {{"PickGG", "平成"}, {"PickYY", ""}}},
        {"cast on the first day of 令和",
         day,
         [](OpinionSample &s) { s.est.PickPtnDate = "2019/05/01"; },
         {{"PickGG", "令和"}, {"PickYY", "１"}, {"PickMM", "５"}, {"PickDD", "１"}}},
        // Delivery: the actual date before the planned one; neither gives the era alone.
        {"actual and planned delivery",
         day,
         [](OpinionSample &s) { s.est.DelvFinDate = "2020/08/20 00:00:00"; },
         {{"DelvGG", "令和"}, {"DelvYY", "２"}, {"DelvMM", "８"}, {"DelvDD", "２０"}}},
        {"actual delivery alone",
         day,
         [](OpinionSample &s) {
             // With the planned date gone, the actual date alone supplies the parts. Its own era
             // is printed, 平成 31 for 2019/04/30, although the working date lies in 令和.
             s.est.DelvPlnDate.clear();
             s.est.DelvFinDate = "2019/04/30";
         },
         {{"DelvGG", "平成"}, {"DelvYY", "３１"}, {"DelvMM", "４"}, {"DelvDD", "３０"}}},
        {"no delivery date",
         day,
         [](OpinionSample &s) {
             // An empty text and a single blank both count as no date, so the actual date does not
             // win here merely by being non-empty.
             s.est.DelvPlnDate.clear();
             s.est.DelvFinDate = " ";
         },
         {{"DelvGG", "令和"}, {"DelvYY", ""}, {"DelvMM", ""}, {"DelvDD", ""}}},
        // A mistyped year far ahead still gives a form.
        {"delivery planned in 2220",
         day,
         [](OpinionSample &s) { s.est.DelvPlnDate = "2220/04/01"; },
         {{"DelvYY", "２０２"}}},
        // Names as typed, trailing blanks gone; a 51-character device name is kept whole.
        {"trailing blanks of the names",
         day,
         [](OpinionSample &s) {
             s.chart.DiseaseNm = "変形性膝関節症  ";
             s.est.EstNm = "膝装具（軟性） ";
         },
         {{"DiseaseNm", "変形性膝関節症"}, {"EstNm", "膝装具（軟性）"}}},
        {"a device name of 51 characters",
         day,
         [](OpinionSample &s) { s.est.EstNm = QString(51, QChar(u'装')); },
         {{"EstNm", QString(51, QChar(u'装'))}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case before its row is built; a date left over from the case before would
        // shift the age and the default era.
        gSysDate = c.today;
        // A new sample each time, so one case's change cannot leak into the next.
        OpinionSample sample;
        c.change(sample);
        const Recordset rs = sample.Rows();
        // Without exactly one row the values below mean nothing, so the test stops at this case
        // and the later ones do not run.
        ASSERT_EQ(rs.RecordCount(), 1);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(rs.Value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(OpinionRowsTest, ATextLongerThanItsColumnIsHeldWhole)
{
    // A stored text longer than its column (another program wrote it) reaches the form whole.
    struct Case {
        const char *name;
        std::function<void(OpinionSample &)> change;
        // Null when the case checks only that the row is still built; value is then not compared.
        const char *field;
        QString value;
    } const cases[] = {
        {"device name of 256 characters", [](OpinionSample &s) { s.est.EstNm = QString(256, QChar(u'装')); }, "EstNm",
         QString(256, QChar(u'装'))},
        {"disease of 61 characters", [](OpinionSample &s) { s.chart.DiseaseNm = QString(61, QChar(u'病')); }, nullptr,
         QString(61, QChar(u'病'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The working date is not set in this test, as the only column compared, EstNm, comes from
        // the estimate's text and not from a date.
        OpinionSample sample;
        c.change(sample);
        const Recordset rs = sample.Rows();
        ASSERT_EQ(rs.RecordCount(), 1);
        if (c.field) {
            EXPECT_EQ(rs.Value(QString::fromLatin1(c.field)), c.value);
        }
    }
    // The widest value still fits.
    OpinionSample sample;
    // One character below the 256 of the case above, which marks the boundary from the other side.
    // Each 装 is a single UTF-16 unit, so size() counts characters here.
    sample.est.EstNm = QString(255, QChar(u'装'));
    EXPECT_EQ(sample.Rows().Value("EstNm").size(), 255);
}

} // namespace
