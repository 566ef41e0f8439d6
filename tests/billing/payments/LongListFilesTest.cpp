// The list files of more estimates than one window of claims holds, read as they are written:
// PayListCsv, the receivables ledger file and the paid export over 1,100 paid estimates whose
// list order is not their 見積ID order, each line with its own estimate's payer slots, every
// estimate once, and each file as the one written from the whole list at once. The ledger's and
// the paid list's rows over the same estimates, whose claims are read a window at a time too.
#include "support/app/ListFixture.h"

#include "billing/basPaymentFiles.h"
#include "billing/basUrikakeLedger.h"
#include "platform/db/Connection.h"
#include "reports/clsReportManager.h"
#include "reports/rows/LedgerRows.h"
#include "reports/rows/ClaimSlots.h"
#include "support/app/ListClaims.h"

#include <QDir>
#include <algorithm>
#include <functional>

namespace {

// Copies of estimate 1, the first 1001; three windows, the last one short.
constexpr int kFirst = 1001;
constexpr int kCopies = 2 * int(SlotWindow::kRows) + 100;

class LongListFilesTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Paid and delivered on days in the reverse order of their 見積ID; 1 to 3 claims each,
        // named after the estimate.
        Connection *c = Conn();
        c->BeginTrans();
        c->Execute("CREATE TEMP TABLE [copy] AS SELECT * FROM [顧客見積情報] WHERE [見積ID] = '0000000001'");
        for (int n = kFirst; n < kFirst + kCopies; ++n) {
            const int back = kFirst + kCopies - 1 - n;
            const QString day = QStringLiteral("%1/%2/%3")
                                    .arg(2020 + back / 336)
                                    .arg(1 + back / 28 % 12, 2, 10, QLatin1Char('0'))
                                    .arg(1 + back % 28, 2, 10, QLatin1Char('0'));
            c->Execute(QStringLiteral("UPDATE [copy] SET [見積ID] = '%1', [見積番号] = '2099%2', [入金完了日] = '%3', "
                                      "[納品実績日] = '%3', [完成実績日] = '%3'")
                           .arg(QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')))
                           .arg(n, 5, 10, QLatin1Char('0'))
                           .arg(day));
            c->Execute("INSERT INTO [顧客見積情報] SELECT * FROM [copy]");
            QList<ListClaim> claims{{11, Office(n), QString::number(n * 10), "2026/01/05", QString::number(n * 10)}};
            if (n % 3 != 0)
                claims.append({99, "Self", QString::number(n), "", ""});
            if (n % 3 == 2)
                claims.append({10, Welfare(n), QString::number(n + 1), "2026/01/06", "0"});
            SetListClaims(c, n, claims);
        }
        c->CommitTrans();
        QDir().mkpath(Folder().FilePath("export"));
    }
    static QString Office(int n) { return "Office" + QString::number(n); }
    static QString Welfare(int n) { return "Welfare" + QString::number(n); }
    QString Path(const QString &name) { return Folder().FilePath("export/" + name); }

    // Each copy's line holds its own claims and no other copy's (ownClaims(n, line)): the lines
    // by 見積番号, in the order written, every copy once.
    static QList<int> CheckCopies(const QByteArray &file, const std::function<void(int, const QByteArray &)> &ownClaims)
    {
        QList<int> order;
        for (const QByteArray &line : file.split('\n')) {
            const qsizetype at = line.indexOf("\"2099");
            if (at < 0)
                continue;
            const int n = line.mid(at + 5, 5).toInt();
            order << n;
            ownClaims(n, line);
        }
        QList<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QList<int> every;
        for (int n = kFirst; n < kFirst + kCopies; ++n)
            every << n;
        EXPECT_EQ(sorted, every);
        return order;
    }
    // PayListCsv names each claim's 請求先.
    static void NamesOwnClaims(int n, const QByteArray &line)
    {
        EXPECT_TRUE(line.contains(Office(n).toLatin1() + '"')) << n;
        EXPECT_EQ(line.contains(Welfare(n).toLatin1() + '"'), n % 3 == 2) << n;
        EXPECT_EQ(line.count("Office"), 1) << n;
    }
    // The ledger file writes what the claims asked for and received in all (bare).
    static void AmountsOfOwnClaims(int n, const QByteArray &line)
    {
        const int asked = n * 10 + (n % 3 != 0 ? n : 0) + (n % 3 == 2 ? n + 1 : 0);
        EXPECT_TRUE(line.contains(',' + QByteArray::number(asked) + ',')) << n;
        EXPECT_TRUE(line.contains(',' + QByteArray::number(n * 10) + ',')) << n;
    }
    // The copies in the order of the days they were paid (the reverse of their 見積ID).
    static QList<int> Reversed()
    {
        QList<int> order;
        for (int n = kFirst + kCopies - 1; n >= kFirst; --n)
            order << n;
        return order;
    }
    // What a copy's claims ask for in all.
    static int Asked(int n) { return n * 10 + (n % 3 != 0 ? n : 0) + (n % 3 == 2 ? n + 1 : 0); }
    // The copies among a record set's rows, in row order, each row checked by ownClaims(n, rs).
    static QList<int> CopiesOf(Recordset &rs, const std::function<void(int, const Recordset &)> &ownClaims)
    {
        QList<int> order;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString estNo = rs.Value("EstNo");
            if (!estNo.startsWith("2099"))
                continue;
            order << estNo.mid(4).toInt();
            ownClaims(order.last(), rs);
        }
        return order;
    }
};

TEST_F(LongListFilesTest, PayListCsvReadAsWritten)
{
    clsReportManager rm;
    rm.Prepare(Conn());
    clsReportManager::ListRows rows = rm.OpenPayList("", "");
    EXPECT_EQ(rows.Count(), kCopies + 4);
    EXPECT_EQ(WritePayListCsv(Path("read.csv"), "", "", rows), kCopies + 4);
    const QByteArray read = Folder().ReadFile("export/read.csv");
    EXPECT_EQ(CheckCopies(read, NamesOwnClaims), Reversed());

    PaymentListRecords whole;
    rm.GetPayList(whole.Ests, whole.Custs, whole.Charts, "", "");
    ASSERT_TRUE(WritePayListCsv(Path("whole.csv"), "", "", whole));
    EXPECT_EQ(read, Folder().ReadFile("export/whole.csv"));
}

TEST_F(LongListFilesTest, LedgerFileReadAsWritten)
{
    // By delivery date, and in 見積ID order by the claims' payment date.
    for (const UrikakeSearch &search : {UrikakeSearch{1, "", "", 0, 0}, UrikakeSearch{0, "", "", 0, 0}}) {
        clsReportManager rm;
        rm.Prepare(Conn());
        clsReportManager::UrikakeRows rows = OpenUrikakeListData(rm, search, "");
        const qsizetype written = WriteUrikakeListCsv(Path("ledger.csv"), search, rows);
        const QByteArray file = Folder().ReadFile("export/ledger.csv");
        const QList<int> order = CheckCopies(file, AmountsOfOwnClaims);
        // After the date line and the condition line.
        EXPECT_EQ(written, file.count("\r\n") - 2) << search.SearchDataMode;
        if (search.SearchDataMode == 1)
            EXPECT_EQ(order, Reversed());
        else
            EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
}

// Each row of the ledger and of the paid list has its own estimate's slots, in list order, also
// where the balance filter leaves rows out of a window.
TEST_F(LongListFilesTest, LedgerAndPaidRowsReadAWindowOfClaimsAtATime)
{
    clsReportManager rm;
    rm.Prepare(Conn());
    const double discount =
        Val(Conn()->OpenRecordset("SELECT [値引額] FROM [顧客見積情報] WHERE [見積ID] = '0000000001'").Value(0));
    // By delivery date (the reverse of their 見積ID): every copy, then those with a balance.
    for (const int16_t balance : {int16_t(0), int16_t(1)}) {
        int32_t count = 0;
        Recordset rs;
        rm.GetUriKakeData(1, "", "", 0, balance, count, rs);
        const QList<int> order = CopiesOf(rs, [](int n, const Recordset &r) {
            EXPECT_EQ(r.Value("AskPrice"), QString::number(Asked(n))) << n;
            EXPECT_EQ(r.Value("PayPrice1"), QString::number(n * 10)) << n;
            EXPECT_EQ(r.Value("PayDate3"), n % 3 == 2 ? "2026/01/06" : "") << n;
        });
        QList<int> kept;
        for (const int n : Reversed())
            if (LedgerRows::KeepsRow(balance, Asked(n), n * 10, discount))
                kept << n;
        EXPECT_EQ(order, kept) << balance;
        if (balance == 0)
            EXPECT_EQ(kept.size(), kCopies);
        else
            EXPECT_LT(kept.size(), kCopies) << "the filter leaves some out";
    }

    int32_t count = 0;
    Recordset paid;
    rm.GetStPaymentData("", "", count, paid);
    const QList<int> order = CopiesOf(paid, [](int n, const Recordset &r) {
        EXPECT_EQ(r.Value("Claim1"), Office(n)) << n;
        EXPECT_EQ(r.Value("AskPrice1"), QString::number(n * 10)) << n;
        EXPECT_EQ(r.Value("Claim3"), n % 3 == 2 ? Welfare(n) : QString()) << n;
        EXPECT_EQ(r.Value("AskPrice"), QString::number(Asked(n))) << n;
    });
    EXPECT_EQ(order, Reversed());
}

TEST_F(LongListFilesTest, PaidExportReadAsWritten)
{
    clsReportManager rm;
    rm.Prepare(Conn());
    const int32_t count = rm.CountPaidFileRows("", "", "", "", false, false, false, false);
    EXPECT_EQ(count, kCopies + 4);
    QString clip;
    const qsizetype written = WritePaidExportFile(
        Path("read.csv"), count,
        [&](const std::function<void(Recordset &)> &write) {
            int32_t n = 0;
            rm.ReadPaidFileRows("", "", "", "", false, false, false, false, n, write);
            EXPECT_EQ(n, count);
        },
        clip);
    EXPECT_EQ(written, count);

    int32_t rowCount = 0;
    Recordset whole;
    rm.GetStPaymentDataSearch("", "", "", "", "1", false, false, false, false, rowCount, whole, "", false);
    QString wholeClip;
    ASSERT_TRUE(WritePaidExportFile(Path("whole.csv"), whole, wholeClip));
    EXPECT_EQ(Folder().ReadFile("export/read.csv"), Folder().ReadFile("export/whole.csv"));
    EXPECT_EQ(clip, wholeClip);
    EXPECT_EQ(clip.count("\r\n"), count);
}

} // namespace
