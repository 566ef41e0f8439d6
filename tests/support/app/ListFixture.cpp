/*
 * Fills the test database with one SQL script and turns query results into plain strings for tests
 * to compare. The script begins with fixed master, customer and chart rows; two tables then supply
 * the estimates and their claims, one INSERT per entry. An estimate's entry holds just its
 * reception day and stage, and DatesOf works out the later dates from them, once for the estimate
 * and again for each of its claims, so the rows agree. EstNos and OrderSalesRows query through the
 * program's own managers, so they need the application that SetUp has started.
 */
#include "support/app/ListFixture.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/db/Connection.h"
#include "reports/clsReportManager.h"

#include <QDate>
#include <QFile>

namespace {

// Run as written, without Text(), so a quote must be doubled by hand (O''Neil), and '' stays an
// empty string beside NULL in 住所2. 有効Flg is 1 on the rows that count as 無効. In the masters 順番
// falls as the number rises (受注先 1 ends in 06, 受注先 6 in 01), so sorting by one gives the reverse
// of the other. C_01 and CX01, like AFO_1 and AFOX1, differ just at the underscore: a LIKE search
// that leaves it unescaped finds both.
const char *const kMasters = R"SQL(
INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先],[順番],[電話],[有効Flg]) VALUES
 (1,'A100','北斗総合病院','20240101000006','03-3700-0001',0),
 (2,'A110','北斗リハビリテーション病院','20240101000005','045-200-0002',0),
 (3,'B200','桜ヶ丘整形外科クリニック','20240101000004','03-3420-0003',0),
 (4,'C_01','港南中央病院','20240101000003','03-3400-0004',0),
 (5,'CX01','港北医療センター','20240101000002','044-700-0005',0),
 (6,'Z900','旧市民病院','20240101000001','03-3000-0006',1);
INSERT INTO [主治医] ([主治医No],[主治医コード],[主治医],[順番],[受注先No],[有効Flg]) VALUES
 (1,'00001','佐藤 健一','20240101000007',1,0),
 (2,'00002','高橋 美咲','20240101000006',1,0),
 (3,'00003','伊藤 誠','20240101000005',2,0),
 (4,'00004','中村 陽子','20240101000004',3,0),
 (5,'00005','小林 修','20240101000003',4,0),
 (6,'00006','渡辺 浩','20240101000002',6,0),
 (7,'00007','松本 直美','20240101000001',1,1);
INSERT INTO [請求先] ([請求先No],[請求先コード],[請求先],[順番],[有効Flg]) VALUES
 (1,'K001','世田谷区役所 障害福祉課','20240101000004',0),
 (2,'K002','横浜市中区役所 福祉保健課','20240101000003',0),
 (3,'R001','渋谷労働基準監督署','20240101000002',0),
 (4,'K900','旧福祉事務所','20240101000001',1);
INSERT INTO [製作担当者] ([製作担当者No],[製作担当者コード],[製作担当者],[順番],[有効Flg]) VALUES
 (1,'01','木村 技師','20240101000003',0),
 (2,'02','清水 技師','20240101000002',0),
 (3,'03','森 技師','20240101000001',1);
INSERT INTO [都道府県] ([都道府県],[市区郡],[順番]) VALUES
 ('東京都','世田谷区','20250101000005'),('東京都','渋谷区','20250101000004'),
 ('神奈川県','横浜市中区','20250101000003'),('神奈川県','川崎市中原区','20250101000002'),
 ('千葉県','船橋市','20250101000001');
INSERT INTO [マスタ見積情報] ([製品ID],[製品コード],[製品名称],[価格設定年度],[小人価格],[中人価格],[大人価格]) VALUES
 ('M0001','AFO_1','短下肢装具（プラスチック）','2024',89500,89500,89500),
 ('M0002','AFOX1','短下肢装具（両側支柱）','2024',130000,130000,130000),
 ('M0003','KAFO1','長下肢装具（両側支柱）','2024',320000,320000,320000),
 ('M0004','SHOE1','整形靴','2024',66000,66000,66000);
INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[フリガナ2],[性別],[生年月日],
 [郵便番号],[都道府県],[市区郡],[住所1],[住所2],[電話],[価格区分],[本人区分],[編集者No]) VALUES
 ('00000001',1,'202400001','山田','太郎','ﾔﾏﾀﾞ','ﾀﾛｳ','男','1948/05/12','154-0015','東京都','世田谷区','桜新町1-2-3',NULL,'03-3706-1234','大人','本人',1),
 ('00000001',2,'202400001','山田','太郎','ﾔﾏﾀﾞ','ﾀﾛｳ','男','1948/05/12','231-0023','神奈川県','横浜市中区','山下町1-2','メゾン[桜]101','045-201-5678','大人','本人',1),
 ('00000002',1,'202400002','山田','花子','ﾔﾏﾀﾞ','ﾊﾅｺ','女','1952/11/03','154-0015','東京都','世田谷区','桜新町1-2-3','','03-3706-1234','大人','家族',1),
 ('00000003',1,'202400003','佐藤','健','ｻﾄｳ','ｹﾝ','男','1975/02/20','150-0002','東京都','渋谷区','渋谷2-15-1','渋谷クロスタワー5F','03-3400-1111','大人','本人',1),
 ('00000004',1,'202500001','鈴木','美咲','ｽｽﾞｷ','ﾐｻｷ','女','1990/08/08','211-0004','神奈川県','川崎市中原区','新丸子東3-1100',NULL,'044-722-3333','大人','本人',1),
 ('00000005',1,'202500002','O''Neil','Mary','ｵﾆｰﾙ','ﾒｱﾘｰ','女','1960/01/15','273-0005','千葉県','船橋市','本町7-1-1','ハイツ船橋202','047-433-2222','大人','本人',1),
 ('00000006',1,'202500003','田中','一郎','ﾀﾅｶ','ｲﾁﾛｳ','男','1939/12/01','154-0024','東京都','世田谷区','三軒茶屋2-11-5',NULL,'03-3421-0000','大人','本人',1),
 ('00000007',1,'202500004','高橋','誠','ﾀｶﾊｼ','ﾏｺﾄ','男','1982/06/30','154-0017','東京都','世田谷区','世田谷4-21-27',NULL,'03-3429-5555','大人','本人',1);
INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES
 ('00000001',1,1,11),('00000001',1,2,99),('00000001',2,1,11),('00000002',1,1,5),('00000002',1,2,99),
 ('00000003',1,1,1),('00000003',1,2,9),('00000004',1,1,14),('00000004',1,2,99),('00000005',1,1,99),
 ('00000007',1,1,10),('00000007',1,2,11);
INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[病名原因],[左右区分],[入通院開始日],
 [受注先No],[受注先],[主治医No],[主治医],[編集者No]) VALUES
 ('00000001',1,1,'K-10234','脳梗塞後遺症','左','2025/03/01',1,'北斗総合病院',1,'佐藤 健一',1),
 ('00000001',1,2,'K-10892','変形性膝関節症','右','2025/12/15',NULL,NULL,NULL,NULL,1),
 ('00000001',2,1,'R-20011','脳梗塞後遺症','左','2025/08/01',2,'北斗リハビリテーション病院',3,'伊藤 誠',1),
 ('00000002',1,1,'S-30045','変形性股関節症','右','2025/04/20',3,'桜ヶ丘整形外科クリニック',4,'中村 陽子',1),
 ('00000003',1,1,'K-55021','右下腿切断','右','2025/05/10',4,'港南中央病院',5,'小林 修',1),
 ('00000004',1,1,'M-70003','右足関節骨折','右','2025/10/01',5,'港北医療センター',NULL,NULL,1),
 ('00000005',1,1,'K-10377','関節リウマチ','両','2025/06/01',1,'北斗総合病院',2,'高橋 美咲',1),
 ('00000006',1,1,'K-19001','腰部脊柱管狭窄症',NULL,'2025/01/10',1,'北斗総合病院',1,'佐藤 健一',1),
 ('00000007',1,1,'K-12088','脊髄損傷','両','2025/11/20',1,'北斗総合病院',2,'高橋 美咲',1);
)SQL";

// One estimate before its dates are worked out. The texts are UTF-8 literals and go through
// QString::fromUtf8 before they reach the SQL.
struct Estimate {
    int id;
    const char *custId;
    int sub;
    int chart; // 0: none
    const char *name;
    // Counts down as the work advances: 9 is the earliest stage and 1 the paid one. 99 stands
    // outside that scale, and DatesOf treats it apart.
    int stage;
    QDate recv;
    // An empty code is written as NULL.
    const char *product;
    // Also the index into kProducers, so it must stay within 0 to 3.
    int producer; // 0: none
    // 0 is a real total and is stored as 0, as in estimate 20; estimate 21 has the NULL.
    int total;    // -1: NULL
};

// The ids must run from 1 without a gap, in order: the claims find their estimate at position est
// - 1. Add new estimates at the end.
const Estimate kEstimates[] = {
    {1, "00000001", 1, 1, "短下肢装具（プラスチック）", 1, {2025, 4, 10}, "AFO_1", 1, 98450},
    {2, "00000002", 1, 1, "長下肢装具（両側支柱）", 1, {2025, 5, 8}, "KAFO1", 2, 352000},
    {3, "00000003", 1, 1, "下腿義足（PTB式）", 1, {2025, 6, 2}, "", 1, 640200},
    {4, "00000005", 1, 1, "整形靴", 1, {2025, 6, 20}, "SHOE1", 2, 72600},
    {5, "00000001", 2, 1, "短下肢装具（両側支柱）", 2, {2025, 9, 1}, "AFOX1", 1, 143000},
    {6, "00000004", 1, 1, "短下肢装具（プラスチック）", 2, {2025, 10, 15}, "AFO_1", 3, 98450},
    {7, "00000003", 1, 1, "下腿義足 ソケット交換", 2, {2025, 11, 5}, "", 1, 210500},
    {8, "00000002", 1, 1, "軟性コルセット（綿100%）", 3, {2025, 12, 1}, "", 2, 45800},
    {9, "00000007", 1, 1, "体幹装具（硬性）", 3, {2025, 12, 10}, "", 1, 156000},
    {10, "00000001", 1, 2, "膝装具（軟性）", 4, {2026, 1, 8}, "", 2, 68200},
    {11, "00000004", 1, 1, "短下肢装具 修理", 4, {2026, 1, 20}, "", 3, 18700},
    {12, "00000003", 1, 1, "大腿義足（吸着式）", 5, {2026, 2, 2}, "", 1, 980000},
    {13, "00000005", 1, 1, "手関節装具", 5, {2026, 2, 10}, "", 2, 35200},
    {14, "00000002", 1, 1, "靴インサート", 6, {2026, 2, 20}, "SHOE1", 2, 24200},
    {15, "00000001", 2, 1, "長下肢装具（両側支柱）", 6, {2026, 2, 25}, "KAFO1", 1, 365000},
    {16, "00000007", 1, 1, "車椅子（普通型）", 7, {2026, 3, 2}, "", 1, 120000},
    {17, "00000003", 1, 1, "義足 ライナー交換", 7, {2026, 3, 5}, "", 1, 88000},
    {18, "00000004", 1, 1, "短下肢装具（プラスチック）", 8, {2026, 3, 10}, "AFO_1", 3, 98450},
    {19, "00000001", 1, 1, "整形靴", 8, {2026, 3, 12}, "SHOE1", 2, 72600},
    {20, "00000005", 1, 1, "頸椎装具", 9, {2026, 3, 20}, "", 0, 0},
    {21, "00000002", 1, 1, "歩行器", 9, {2026, 3, 25}, "", 0, -1},
    {22, "00000003", 1, 1, "下腿義足（TSB式）", 99, {2025, 7, 1}, "", 1, 520000},
    {23, "00000001", 1, 1, "短下肢装具（金属支柱）", 99, {2025, 8, 1}, "AFOX1", 2, 110000},
    {24, "00000099", 1, 1, "短下肢装具", 2, {2025, 9, 20}, "", 1, 99000},
    {25, "00000004", 1, 0, "足底装具", 3, {2025, 12, 20}, "", 3, 30800},
};

// One claim of an estimate. Its dates and received amount are not held here; SeedListData takes
// them from the estimate's stage.
struct Claim {
    int est;
    int no;
    int ins;
    int claimNo; // 0: none
    // Written as it stands, not looked up from claimNo, so the two must be kept in step by hand.
    // An empty name becomes NULL, as for estimate 24.
    const char *claimNm;
    int amount;
};

// The claims of an estimate add up to its total: 88605 + 9845 = 98450 for estimate 1. Keep that
// when an amount changes. Estimates that have not come as far as stage 3 have no claims.
const Claim kClaims[] = {
    {1, 1, 11, 1, "世田谷区役所 障害福祉課", 88605},
    {1, 2, 99, 0, "山田　太郎", 9845},
    {2, 1, 5, 1, "世田谷区役所 障害福祉課", 316800},
    {2, 2, 99, 0, "山田　花子", 35200},
    {3, 1, 1, 0, "全国健康保険協会 東京支部", 448140},
    {3, 2, 99, 0, "佐藤　健", 192060},
    {4, 1, 99, 0, "O'Neil　Mary", 72600},
    {5, 1, 11, 2, "横浜市中区役所 福祉保健課", 128700},
    {5, 2, 99, 0, "山田　太郎", 14300},
    {6, 1, 14, 3, "渋谷労働基準監督署", 98450},
    {7, 1, 11, 2, "横浜市中区役所 福祉保健課", 189450},
    {7, 2, 5, 1, "世田谷区役所 障害福祉課", 21050},
    {8, 1, 10, 0, "世田谷区 生活福祉課", 45800},
    {9, 1, 9, 0, "東京海上日動火災保険", 156000},
    {22, 1, 11, 1, "世田谷区役所 障害福祉課", 468000},
    {22, 2, 99, 0, "佐藤　健", 52000},
    {23, 1, 11, 2, "横浜市中区役所 福祉保健課", 99000},
    {23, 2, 99, 0, "山田　太郎", 11000},
    {24, 1, 99, 0, "", 99000},
    {25, 1, 14, 3, "渋谷労働基準監督署", 30800},
};

// A quoted SQL literal with inner quotes doubled: O'Neil becomes 'O''Neil'. An empty text gives
// NULL, so this cannot write an empty string.
QString Text(const QString &s)
{
    return s.isEmpty()
               ? QStringLiteral("NULL")
               : QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
// A QDate that was never set is invalid and becomes NULL; this is how a step not yet reached
// arrives in the database.
QString Day(const QDate &d)
{
    return d.isValid() ? Text(d.toString(QStringLiteral("yyyy/MM/dd"))) : QStringLiteral("NULL");
}
// nullWhenZero is for reference numbers, where 0 means none. Amounts leave it off, so that 0 stays
// 0.
QString Num(int v, bool nullWhenZero = false)
{
    return nullWhenZero && v == 0 ? QStringLiteral("NULL") : QString::number(v);
}
// Ten digits with leading zeros, 7 giving 0000000007. The estimate and claim rows both use it,
// which is what joins them.
QString EstId(int i) { return QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')); }

// The dates a stage has reached: each step a few days after the one before; 未回収 went as far
// as a delivered and claimed estimate.
struct Dates {
    // A date left unset is invalid and means the step was not reached.
    QDate est, tick, pick, tmpPln, tmpFin, cmpPln, cmpFin, delPln, delFin, askFin, payFin, lifeEnd;
};
// Estimate 5, received 2025/09/01 at stage 2, gets its ticket on 09/11, its fitting on 09/29,
// completion on 10/07, delivery on 10/09 and its claim on 10/12; payFin stays unset. The blocks
// must keep their order, since later ones build on dates set by earlier ones. That holds because a
// stage which reaches a later block also reaches the ones before it.
Dates DatesOf(const Estimate &e)
{
    // A lower number is further along, so stage 4 has reached 7, 6, 5 and 4 but not 3. Stage 99
    // has reached whatever stage 2 has, but not payment.
    const auto reached = [&e](int stage) { return e.stage == 99 ? stage >= 2 : e.stage <= stage; };
    Dates d;
    // Stages 8 and 9 do not get even this far, so they keep the reception day alone.
    if (reached(7))
        d.est = e.recv.addDays(1);
    // The three planned dates are set together with the ticket, so an estimate at stage 6 has
    // plans but no results.
    if (reached(6)) {
        d.tick = e.recv.addDays(10);
        d.tmpPln = e.recv.addDays(28);
        d.cmpPln = e.recv.addDays(35);
        d.delPln = e.recv.addDays(38);
    }
    if (reached(5))
        d.pick = e.recv.addDays(14);
    if (reached(4))
        d.tmpFin = d.tmpPln;
    // A day later than planned, so plan and result differ here, while fitting and delivery fall on
    // their planned days.
    if (reached(3))
        d.cmpFin = d.cmpPln.addDays(1);
    // The three years must match the 耐用年数 of 3 that SeedListData writes whenever lifeEnd is set.
    if (reached(2)) {
        d.delFin = d.delPln;
        d.askFin = d.delFin.addDays(3);
        d.lifeEnd = d.delFin.addYears(3);
    }
    // Lands on the very day SeedListData writes as 入金予定日, also 45 days after the claim. Estimate
    // 1, received 2025/04/10, is claimed on 05/21 and paid on 07/05.
    if (e.stage == 1)
        d.payFin = d.askFin.addDays(45);
    return d;
}

// Indexed by Estimate::producer. The names repeat those of 製作担当者 in kMasters and must change with
// them; the empty first entry makes the name NULL when there is no producer.
const char *const kProducers[] = {"", "木村 技師", "清水 技師", "森 技師"};

} // namespace

// Read from the source tree as raw bytes, so encoding and line ends stay as they are in the file.
// If it cannot be opened the test fails but goes on, with an empty array.
QByteArray ListFixture::ShippedIniText()
{
    QFile shipped(QStringLiteral(KELMORA_SOURCE_DIR "/resources/Kelmora.ini"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    return shipped.readAll();
}

// The base set-up has to come first, because the seeding writes through Conn().
void ListFixture::SetUp()
{
    AppFixture::SetUp();
    SeedListData(Conn());
}

// It only inserts and clears nothing first, so a second call on the same database would insert the
// same numbers again.
void ListFixture::SeedListData(Connection *conn)
{
    QString sql = QString::fromUtf8(kMasters);
    for (const Estimate &e : kEstimates) {
        const Dates d = DatesOf(e);
        const QString name = QString::fromUtf8(e.name);
        // Estimates 1 and 2 alone carry 品名, 装具名, 支払法名, 値引額 and 売掛区分, with a different value each;
        // the rest hold NULL there.
        const bool first = e.id == 1, second = e.id == 2;
        // The values follow the column list by position, so a new column needs its value at the
        // same place. They are joined on rather than filled in with arg(), so a % in a name such
        // as 綿100% is plain text. 合計 is the total without 10% tax, in whole numbers: 98450 * 10 /
        // 11 = 89500, and 45800 gives 41636 with the fraction dropped. 見積番号 is the year and a
        // five-digit id, 202500001 for estimate 1. 請求予定日 is the day of delivery.
        sql +=
            QStringLiteral(
                "INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[交付券番号],[見積番号],"
                "[見積名称],[処理区分],[受付日],[見積作成日],[製品コード],[製作担当者No],[製作担当者],[耐用年数],"
                "[耐用完了日],[価格設定年度],[合計],[見積総合計],[券受日],[採型日],[仮合予定日],[仮合実績日],"
                "[完成予定日],[完成実績日],[納品予定日],[納品実績日],[請求予定日],[請求完了日],[入金予定日],"
                "[入金完了日],[登録日],[更新日],[編集者No],[品名],[装具名],[支払法名],[値引額],[売掛区分]) VALUES (") +
            QStringList{Text(EstId(e.id)),
                        Text(QString::fromUtf8(e.custId)),
                        Num(e.sub),
                        Num(e.chart, true),
                        d.tick.isValid() ? Text(QStringLiteral("第%1号").arg(24000 + e.id)) : QStringLiteral("NULL"),
                        Text(QString::number(e.recv.year()) + QStringLiteral("%1").arg(e.id, 5, 10, QLatin1Char('0'))),
                        Text(name),
                        Num(e.stage),
                        Day(e.recv),
                        Day(d.est),
                        Text(QString::fromUtf8(e.product)),
                        Num(e.producer, true),
                        Text(QString::fromUtf8(kProducers[e.producer])),
                        d.lifeEnd.isValid() ? QStringLiteral("3") : QStringLiteral("NULL"),
                        Day(d.lifeEnd),
                        Text(QStringLiteral("2024")),
                        e.total < 0 ? QStringLiteral("NULL") : Num(e.total * 10 / 11),
                        e.total < 0 ? QStringLiteral("NULL") : Num(e.total),
                        Day(d.tick),
                        Day(d.pick),
                        Day(d.tmpPln),
                        Day(d.tmpFin),
                        Day(d.cmpPln),
                        Day(d.cmpFin),
                        Day(d.delPln),
                        Day(d.delFin),
                        Day(d.delFin),
                        Day(d.askFin),
                        Day(d.askFin.isValid() ? d.askFin.addDays(45) : QDate()),
                        Day(d.payFin),
                        Text(e.recv.toString(QStringLiteral("yyyy/MM/dd 09:00:00"))),
                        Text(e.recv.toString(QStringLiteral("yyyy/MM/dd 09:00:00"))),
                        QStringLiteral("1"),
                        first    ? Text(QStringLiteral("短下肢装具一式"))
                        : second ? Text(QStringLiteral("長下肢装具一式"))
                                 : QStringLiteral("NULL"),
                        first    ? Text(QStringLiteral("短下肢装具"))
                        : second ? Text(QStringLiteral("長下肢装具"))
                                 : QStringLiteral("NULL"),
                        first    ? Text(QStringLiteral("振込"))
                        : second ? Text(QStringLiteral("現金"))
                                 : QStringLiteral("NULL"),
                        first    ? QStringLiteral("0")
                        : second ? QStringLiteral("1000")
                                 : QStringLiteral("NULL"),
                        first    ? Text(QStringLiteral("Ⅰ"))
                        : second ? Text(QStringLiteral("Ⅱ"))
                                 : QStringLiteral("NULL")}
                .join(QLatin1Char(',')) +
            QStringLiteral(");\n");
    }
    for (const Claim &c : kClaims) {
        // Works by position: est 22 reads kEstimates[21], whose id is 22.
        const Dates d = DatesOf(kEstimates[c.est - 1]);
        // Paid means paid in full, and just stage 1 has a payment day, so the claims of estimates
        // 1 to 4 get 領収金額 and the others NULL. Claims at stage 3 have no 請求日 either, as askFin
        // starts at stage 2.
        const bool paid = d.payFin.isValid();
        sql += QStringLiteral(
                   "INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求先No],[請求先],[請求日],[請求金額],"
                   "[入金日],[領収金額]) VALUES (") +
               QStringList{Text(EstId(c.est)),
                           Num(c.no),
                           Num(c.ins),
                           Num(c.claimNo, true),
                           Text(QString::fromUtf8(c.claimNm)),
                           Day(d.askFin),
                           Num(c.amount),
                           Day(d.payFin),
                           paid ? Num(c.amount) : QStringLiteral("NULL")}
                   .join(QLatin1Char(',')) +
               QStringLiteral(");\n");
    }
    // Each statement ends with its own semicolon, so the whole text goes to the database in one
    // call.
    conn->ExecuteScript(sql);
}

// The condition is SQL text put to the list's own query, so its columns may need their table name
// in front. Customers and charts are read because the call fills all three lists, then dropped.
QStringList ListFixture::EstNos(const QString &where) const
{
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    Shared<clsCsEstimateManager>().GetListWithMst(ests, custs, charts, where,
                                                  QStringLiteral("[顧客見積情報].[見積ID]"));
    QStringList out;
    // The stored ids are padded to ten digits, so they sort alike as text and as numbers, 2 before
    // 10; the conversion then strips the zeros.
    for (const clsCsEstimate &e : ests)
        out << QString::number(e.EstId.toLongLong());
    return out;
}

// Starts from the first row wherever the record set stood, so several columns can be read in turn;
// it ends past the last row. An empty string stays "" and can be told from "null".
QStringList ListFixture::Column(Recordset &rs, const QString &name)
{
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << (rs.IsNull(name) ? QStringLiteral("null") : rs.Value(name));
    return out;
}

// Uses the program's global connection, not one passed in, so the application must be running.
// With no rows the test is marked as failed, but the record set is still returned and the caller
// goes on.
Recordset ListFixture::OrderSalesRows()
{
    clsReportManager rm;
    rm.Prepare(gDbManager->Connection());
    int32_t count = 0;
    Recordset rows;
    rm.GetStOrderSalesData(QString(), QString(), QString(), QString(), count, rows);
    EXPECT_GT(count, 0) << "no sales to list";
    return rows;
}
