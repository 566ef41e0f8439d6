/*
 * Builds a SQLite database of synthetic estimates for benchmarks and keeps it on disk for later
 * runs. Ready and ReadyOrReported go through Ensure, which hands back a finished file if one of
 * the right name exists; otherwise DatabaseInstaller creates the database and Generate fills it in
 * one transaction. Generate writes the masters first, then the customers, whose Branch records
 * stay in memory for the estimates to draw from, and last the numbering counters. One Rng stream
 * feeds these steps, so the order of the draws decides the content as much as the seed does.
 */
#include "EstimateBenchDb.h"

#include "core/DatabaseInstaller.h"
#include "platform/runtime/AppError.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <utility>
#include <vector>

#ifndef KELMORA_BENCH_DATA_DIR
// A relative fallback: without a definition from the build the files land under the process's
// working directory.
#define KELMORA_BENCH_DATA_DIR "bench-data"
#endif

namespace EstimateBenchDb {
namespace {

// Bump when the generated content changes: new files are then made in place of the older ones.
constexpr int kVersion = 1;

// Reception dates run from this day to kLastDay, and the age of an estimate is counted back from
// kLastDay rather than from today, so the data does not depend on the day of the run.
const QDate kFirstDay(2019, 4, 1);
const QDate kLastDay(2026, 3, 31);

// A small deterministic generator (splitmix64), so every run makes the same data.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    // The sums and products rely on unsigned wrap-around. A call moves the state on by one step,
    // so a draw added or removed anywhere shifts the values of the draws after it; such a change
    // calls for a new kVersion.
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would turn
    // into a huge unsigned divisor.
    int Below(int n) { return int(Next() % uint64_t(n)); }
    // Both ends are included: Between(1, 2) is 1 + Below(2), so 1 or 2. hi must not be less than
    // lo.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Percent(0) is false and Percent(100) true for whatever is drawn, yet both still use up one
    // draw.
    bool Percent(int p) { return Below(100) < p; }
    template <class T>
    const T &Pick(const std::vector<T> &v)
    {
        // The vector must not be empty, and the reference is valid as long as the vector is; the
        // lists picked from here are constants of the namespace.
        return v[size_t(Below(int(v.size())))];
    }

private:
    uint64_t m_state;
};

// Takes the reason from the connection, so call it straight after the failing SQLite call, before
// another call on db replaces the message.
[[noreturn]] void Fail(sqlite3 *db, const char *what)
{
    AppError::RaiseApp(QStringLiteral("ベンチマーク用データベースを作成できません: %1 (%2)")
                           .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// A prepared INSERT whose values are bound by position: text (an empty text is NULL), whole
// numbers and numbers with a fraction.
class Insert {
public:
    // The order of columns is the order in which values must be streamed in. Table T with columns
    // a and b gives INSERT INTO [T] ([a], [b]) VALUES (?, ?).
    Insert(sqlite3 *db, const QString &table, const QStringList &columns) : m_db(db)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql =
            (QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ([") + columns.join(QStringLiteral("], [")) +
             QStringLiteral("]) VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"))
                .toUtf8();
        // When this throws, the destructor does not run; nothing leaks, because a failed prepare
        // leaves the statement null.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            Fail(db, sql.constData());
    }
    // Statements must be finalized before the connection closes, or sqlite3_close refuses with
    // SQLITE_BUSY. The objects live in inner blocks of Generate, so this also holds when an
    // exception unwinds it.
    ~Insert() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement a second time.
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    Insert &operator<<(const QString &text)
    {
        // Advanced before binding because SQLite counts parameters from 1.
        ++m_at;
        if (text.isEmpty()) {
            sqlite3_bind_null(m_stmt, m_at);
        } else {
            const QByteArray u = text.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy: u is gone at the end of this block,
            // long before Run steps the statement.
            sqlite3_bind_text(m_stmt, m_at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    // Goes through the QString overload, so an empty literal is stored as NULL too; the header row
    // uses this for orthoses, which have no 骨格殻別.
    Insert &operator<<(const char *text) { return *this << QString::fromUtf8(text); }
    Insert &operator<<(int64_t v)
    {
        sqlite3_bind_int64(m_stmt, ++m_at, v);
        return *this;
    }
    // Without this overload an int would be ambiguous, as it converts equally well to int64_t and
    // to double.
    Insert &operator<<(int v) { return *this << int64_t(v); }
    Insert &operator<<(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_at, v);
        return *this;
    }
    // An invalid date becomes an empty text and so NULL. This is how steps that an estimate has
    // not reached stay blank.
    Insert &operator<<(const QDate &d)
    {
        return *this << (d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString());
    }
    // Stores the row and makes the statement ready for the next one. Stream one value per column
    // first: a row that is short would be stored with NULL in its last columns.
    void Run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            Fail(m_db, "INSERT");
        // A reset alone keeps the old values bound, hence the clearing after it; m_at goes back to
        // 0 so that the next value lands on the first column.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_at = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_at = 0;
};

void Exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // Freed before Fail, which does not return; Fail reads the same reason from the
        // connection.
        sqlite3_free(err);
        Fail(db, sql.toUtf8().constData());
    }
}

// The width is a minimum: Padded(7, 5) is 00007, while a number with more digits is kept whole and
// not cut.
QString Padded(int64_t v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// ---- the workshop's vocabulary ----

struct Name {
    const char *kanji, *kana;
};
// Entries 1 to 20 are also used by index, as the staff names, so the list must keep at least 21
// entries.
const std::vector<Name> kFamilyNames = {
    {"佐藤", "ｻﾄｳ"},   {"鈴木", "ｽｽﾞｷ"},  {"高橋", "ﾀｶﾊｼ"},  {"田中", "ﾀﾅｶ"},   {"伊藤", "ｲﾄｳ"},  {"渡辺", "ﾜﾀﾅﾍﾞ"},
    {"山本", "ﾔﾏﾓﾄ"},  {"中村", "ﾅｶﾑﾗ"},  {"小林", "ｺﾊﾞﾔｼ"}, {"加藤", "ｶﾄｳ"},   {"吉田", "ﾖｼﾀﾞ"}, {"山田", "ﾔﾏﾀﾞ"},
    {"佐々木", "ｻｻｷ"}, {"山口", "ﾔﾏｸﾞﾁ"}, {"松本", "ﾏﾂﾓﾄ"},  {"井上", "ｲﾉｳｴ"},  {"木村", "ｷﾑﾗ"},  {"林", "ﾊﾔｼ"},
    {"斎藤", "ｻｲﾄｳ"},  {"清水", "ｼﾐｽﾞ"},  {"山崎", "ﾔﾏｻﾞｷ"}, {"森", "ﾓﾘ"},      {"池田", "ｲｹﾀﾞ"}, {"橋本", "ﾊｼﾓﾄ"},
    {"阿部", "ｱﾍﾞ"},   {"石川", "ｲｼｶﾜ"},  {"山下", "ﾔﾏｼﾀ"},  {"中島", "ﾅｶｼﾞﾏ"}, {"石井", "ｲｼｲ"},  {"小川", "ｵｶﾞﾜ"},
};
const std::vector<Name> kMaleNames = {{"太郎", "ﾀﾛｳ"},   {"一郎", "ｲﾁﾛｳ"}, {"健", "ｹﾝ"},  {"誠", "ﾏｺﾄ"},
                                      {"大輔", "ﾀﾞｲｽｹ"}, {"翔", "ｼｮｳ"},    {"浩", "ﾋﾛｼ"}, {"修", "ｵｻﾑ"}};
const std::vector<Name> kFemaleNames = {{"花子", "ﾊﾅｺ"}, {"陽子", "ﾖｳｺ"}, {"恵", "ﾒｸﾞﾐ"},  {"美咲", "ﾐｻｷ"},
                                        {"裕子", "ﾕｳｺ"}, {"直美", "ﾅｵﾐ"}, {"幸子", "ｻﾁｺ"}, {"愛", "ｱｲ"}};
struct Place {
    const char *pref, *city, *zip;
};
// Serves the customers' addresses by random pick and the names of the first 40 claim addressees by
// index.
const std::vector<Place> kPlaces = {
    {"東京都", "千代田区", "100-0001"},       {"東京都", "世田谷区", "154-0001"},
    {"東京都", "八王子市", "192-0001"},       {"神奈川県", "横浜市港北区", "222-0001"},
    {"神奈川県", "川崎市中原区", "211-0001"}, {"埼玉県", "さいたま市浦和区", "330-0001"},
    {"千葉県", "千葉市中央区", "260-0001"},   {"千葉県", "船橋市", "273-0001"},
    {"大阪府", "大阪市北区", "530-0001"},     {"愛知県", "名古屋市中区", "460-0001"},
};
// Combined with the 8 kinds below, these 25 places give 200 names; institutions beyond that repeat
// them with a number appended.
const std::vector<const char *> kInstitutionPlaces = {
    "中央", "北",   "南", "東",   "西",   "県立", "市立", "第一",   "第二", "日赤", "済生会", "桜ヶ丘", "緑ヶ丘",
    "青葉", "若葉", "港", "川崎", "横浜", "湘南", "多摩", "武蔵野", "城北", "城南", "山手",   "臨海"};
const std::vector<const char *> kInstitutionKinds = {
    "病院", "総合病院", "整形外科", "クリニック", "リハビリテーション病院", "医療センター", "市民病院", "診療所"};

struct ItemKind {
    const char *item, *pickKbn, *name, *form;
    // Decides whether 採型採寸 is drawn or 0 and, for an estimate's first item, whether the header
    // says 装具 or 義肢.
    bool orthosis;
};
const std::vector<ItemKind> kItems = {
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", true},
    {"下肢装具", "短下肢装具", "短下肢装具", "片側支柱", true},
    {"下肢装具", "短下肢装具", "短下肢装具", "プラスチック", true},
    {"靴型装具", "長靴", "長靴", "整形靴", true},
    {"靴型装具", "短靴", "短靴", "整形靴", true},
    {"体幹装具", "腰椎装具", "軟性", "ダーメンコルセット", true},
    {"体幹装具", "胸腰仙椎装具", "硬性", "モールド", true},
    {"上肢装具", "長対立装具", "長対立装具", "エンゲン型", true},
    {"殻構造義足", "下腿義足", "下腿義足", "PTB式", false},
    {"骨格構造義足", "大腿義足", "大腿義足", "吸着式", false},
    {"骨格構造義足", "下腿義足", "下腿義足", "TSB式", false},
    {"車椅子", "普通型", "普通型", "自走用", false},
    {"座位保持装置", "構造フレーム", "座位保持装置", "モールド型", true},
};
const std::vector<const char *> kElements = {"基本価格", "加算",     "採型",   "支柱",
                                             "足部",     "ソケット", "ベルト", "パッド"};
const std::vector<const char *> kMaterials = {"オーダーメイド", "金属",     "プラスチック", "皮革",
                                              "熱可塑性樹脂",   "カーボン", "シリコーン"};
const std::vector<const char *> kParts = {"足継手",   "膝継手",   "股継手",         "足部",
                                          "ソケット", "ライナー", "ターンテーブル", "キャスター"};
const std::vector<const char *> kPartForms = {"遊動", "固定", "ダブルクレンザック", "単軸", "多軸", "エネルギー蓄積型"};
const std::vector<const char *> kMakers = {"サンプル製作所", "義肢工業", "装具研究所", "メディカル工房", "日本補装具"};
const std::vector<const char *> kEquipments = {"長下肢装具", "短下肢装具", "靴型装具", "体幹装具", "義足", "車椅子"};

// Public 法別 of a branch, weighted as a workshop sees them: mostly 身体障害者, then 労災, the
// health insurances, 後期高齢, 生活保護, 児童福祉 and 交通事故.
int PublicIns(Rng &rng)
{
    // One draw is tested against cumulative limits, so a band's share is the gap between two
    // limits: r = 60 fails the tests for 45 and 55 and passes the one for 65, a share of 10 in
    // 100.
    const int r = rng.Below(100);
    if (r < 45)
        return 11;
    if (r < 55)
        return 14;
    if (r < 65)
        return 1;
    if (r < 75)
        return 2;
    if (r < 85)
        return 5;
    if (r < 90)
        return 10;
    if (r < 95)
        return 13;
    return 9;
}

// Rounds to the nearest whole number, with exact halves going to the even neighbour: 2.5 gives 2,
// 3.5 gives 4, 2.6 gives 3. Comparing the remainder with 0 rather than 1 keeps this right for
// negative odd floors, where fmod gives -1.
int64_t RoundHalfEven(double v)
{
    const double f = std::floor(v);
    const double d = v - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0))
        return int64_t(f) + 1;
    return int64_t(f);
}

// What the estimates need to know of a customer's branch, held in memory so that nothing is read
// back from the database. Chart numbers run from 1 to charts.
struct Branch {
    QString custId;
    int sub;
    int charts;
    int ins;      // the branch's public 法別
    QString name; // family and given name, for the self-pay claim
};

// Fills a freshly created database, whose tables and 採番 rows must already be there: an UPDATE that
// matches no row still succeeds. It does not roll back when it throws; the caller closes and
// deletes the file.
void Generate(sqlite3 *db, int estimates)
{
    // The seed is fixed, and the masters and customers are drawn before the number of estimates
    // matters, so databases of different sizes hold the same masters and customers.
    Rng rng(20240401);
    // Gives up durability for speed, which is acceptable as a half-written file is never renamed
    // into place. It has to come before BEGIN, since SQLite does not change this level inside a
    // transaction.
    Exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
    Exec(db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    // The indexes by customer and date take rows out of key order: keep their pages in memory.
    Exec(db, QStringLiteral("PRAGMA cache_size = -524288"));
    // One transaction for the whole load; otherwise each INSERT would commit by itself and be far
    // slower.
    Exec(db, QStringLiteral("BEGIN"));

    // Masters.
    {
        Insert staff(db, QStringLiteral("製作担当者"),
                     {"製作担当者No", "製作担当者コード", "製作担当者", "順番", "有効Flg"});
        for (int i = 1; i <= 20; ++i) {
            // The index i, not i - 1, picks the name; the producer of an estimate is named by the
            // same rule further down.
            staff << i << Padded(i, 5) << QString::fromUtf8(kFamilyNames[size_t(i)].kanji) + QStringLiteral(" 技師")
                  << QStringLiteral("2020010100%1").arg(Padded(i, 4)) << (i > 18 ? 1 : 0);
            staff.Run();
        }
        Insert claim(db, QStringLiteral("請求先"), {"請求先No", "請求先コード", "請求先", "順番", "有効Flg"});
        for (int i = 1; i <= 60; ++i) {
            const Place &p = kPlaces[size_t(i % int(kPlaces.size()))];
            // Numbers 1 to 40 are welfare offices and 41 to 60 labour standards offices. The
            // claims below draw from these same ranges, so the split at 40 must change in both
            // places.
            const QString nm = i <= 40 ? QString::fromUtf8(p.city) + QStringLiteral("役所 福祉課%1").arg(i)
                                       : QStringLiteral("労働基準監督署%1").arg(i);
            claim << i << QStringLiteral("K%1").arg(Padded(i, 3)) << nm
                  << QStringLiteral("2020010100%1").arg(Padded(i, 4)) << 0;
            claim.Run();
        }
        Insert order(db, QStringLiteral("受注先"), {"受注先No", "受注先コード", "受注先", "順番", "電話", "有効Flg"});
        Insert doctor(db, QStringLiteral("主治医"),
                      {"主治医No", "主治医コード", "主治医", "順番", "受注先No", "有効Flg"});
        for (int i = 1; i <= kOrders; ++i) {
            // Spells the number out as place, kind and repeat. i = 26 gives p = 0, k = 1, n = 0,
            // which is 中央総合病院; i = 201 gives p = 0, k = 0, n = 1, which is 中央病院2.
            const int p = (i - 1) % int(kInstitutionPlaces.size());
            const int k = (i - 1) / int(kInstitutionPlaces.size()) % int(kInstitutionKinds.size());
            const int n = (i - 1) / int(kInstitutionPlaces.size() * kInstitutionKinds.size());
            const QString nm = QString::fromUtf8(kInstitutionPlaces[size_t(p)]) +
                               QString::fromUtf8(kInstitutionKinds[size_t(k)]) +
                               (n > 0 ? QString::number(n + 1) : QString());
            order << i << QStringLiteral("H%1").arg(Padded(i, 4)) << nm
                  << QStringLiteral("2015010100%1").arg(Padded(i, 4)) << QStringLiteral("03-5555-%1").arg(Padded(i, 4))
                  << (i % 50 == 0 ? 1 : 0);
            order.Run();
            for (int d = 0; d < 3; ++d) {
                // Institution i owns the doctors 3(i - 1) + 1 to 3i, so institution 2 has 4, 5 and
                // 6. The charts rely on this to choose a doctor of the right institution.
                const int no = (i - 1) * 3 + d + 1;
                doctor << no << Padded(no, 5)
                       << QString::fromUtf8(rng.Pick(kFamilyNames).kanji) + QStringLiteral(" 医師")
                       << QStringLiteral("2015010100%1").arg(Padded(no % 10000, 4)) << i << 0;
                doctor.Run();
            }
        }
    }

    // Customers, their insurance rows and charts.
    std::vector<Branch> branches;
    std::vector<int> perYear(12, 0); // customers registered per year, 2015 to 2026
    {
        Insert cust(db, QStringLiteral("顧客情報"),
                    {"顧客ID", "顧客枝番", "顧客番号", "名前1",    "名前2",  "フリガナ1", "フリガナ2",
                     "性別",   "生年月日", "郵便番号", "都道府県", "市区郡", "住所1",     "住所2",
                     "電話",   "価格区分", "本人区分", "登録日",   "更新日", "編集者No"});
        Insert ins(db, QStringLiteral("顧客保険"), {"顧客ID", "顧客枝番", "項番", "法別No"});
        Insert chart(db, QStringLiteral("顧客カルテ"),
                     {"顧客ID", "顧客枝番", "カルテNo", "カルテ番号", "病名原因", "左右区分", "入通院開始日",
                      "受注先No", "受注先", "主治医No", "主治医", "登録日", "更新日", "編集者No"});
        for (int c = 1; c <= kCustomers; ++c) {
            const QString id = Padded(c, 8);
            // c - 1 is less than kCustomers, so the integer division gives 0 to 11 and the year
            // stays within the 12 counters of perYear.
            const int year = 2015 + (c - 1) * 12 / kCustomers; // registered 2015 to 2026
            // The count restarts with the year: the third customer of 2015 gets 201500003.
            const QString custNo = QString::number(year) + Padded(++perYear[size_t(year - 2015)], 5);
            const Name &fam = rng.Pick(kFamilyNames);
            const bool male = rng.Percent(55);
            const Name &given = male ? rng.Pick(kMaleNames) : rng.Pick(kFemaleNames);
            const Place &place = rng.Pick(kPlaces);
            const QDate birth = QDate(1930, 1, 1).addDays(rng.Below(90 * 365));
            // A plain difference of years against a fixed 2026, so the price class does not change
            // with the clock.
            const int age = 2026 - birth.year();
            const QString stamp = QStringLiteral("%1/04/01 10:00:00").arg(year);
            // Every tenth customer has a second branch, with the same ID, number, name and city
            // but its own street, telephone, insurance and charts.
            const int branchCount = c % 10 == 0 ? 2 : 1;
            for (int sub = 1; sub <= branchCount; ++sub) {
                // Several draws sit in one chain, so the same data comes out only if they run from
                // left to right; the language guarantees that for << from C++17 on.
                cust
                    << id << sub << custNo << fam.kanji << given.kanji << fam.kana << given.kana << (male ? "男" : "女")
                    << birth << place.zip << place.pref << place.city
                    << QStringLiteral("%1-%2-%3").arg(rng.Between(1, 9)).arg(rng.Between(1, 30)).arg(rng.Between(1, 20))
                    << (rng.Percent(30) ? QStringLiteral("ハイツ%1号").arg(rng.Between(101, 505)) : QString())
                    << QStringLiteral("0%1-%2-%3")
                           .arg(rng.Between(3, 99))
                           .arg(rng.Between(1000, 9999))
                           .arg(rng.Between(1000, 9999))
                    << (age >= 15  ? "大人"
                        : age >= 6 ? "中人"
                                   : "小人")
                    << (rng.Percent(80) ? "本人" : "家族") << stamp << stamp << 1;
                cust.Run();
                // Braces evaluate their contents from left to right, so the number of charts is
                // drawn before the insurance.
                Branch b{id, sub, rng.Percent(25) ? 2 : 1, PublicIns(rng),
                         QString::fromUtf8(fam.kanji) + QStringLiteral("　") + QString::fromUtf8(given.kanji)};
                // Two insurance rows per branch: the public one first, then 99, the number that
                // self-paid claims carry.
                ins << id << sub << 1 << b.ins;
                ins.Run();
                ins << id << sub << 2 << 99;
                ins.Run();
                for (int k = 1; k <= b.charts; ++k) {
                    // A few institutions send most customers.
                    const int o = rng.Percent(50) ? rng.Between(1, 50) : rng.Between(1, kOrders);
                    // The inverse of the doctors' numbering above: institution 2 gives 4 to 6.
                    const int doc = (o - 1) * 3 + rng.Between(1, 3);
                    // The chart stores the institution's name beside its number, so these formulas
                    // must stay equal to those that name the 受注先 rows.
                    const int p = (o - 1) % int(kInstitutionPlaces.size());
                    const int kk = (o - 1) / int(kInstitutionPlaces.size()) % int(kInstitutionKinds.size());
                    const int n = (o - 1) / int(kInstitutionPlaces.size() * kInstitutionKinds.size());
                    const QString oNm = QString::fromUtf8(kInstitutionPlaces[size_t(p)]) +
                                        QString::fromUtf8(kInstitutionKinds[size_t(kk)]) +
                                        (n > 0 ? QString::number(n + 1) : QString());
                    // The second draw splits the remaining half, so the causes come out at about
                    // 50, 25 and 25 percent.
                    chart << id << sub << k << QStringLiteral("K-%1").arg(rng.Between(10000, 99999))
                          << (rng.Percent(50)   ? "脳梗塞後遺症"
                              : rng.Percent(50) ? "変形性膝関節症"
                                                : "下腿切断")
                          << (rng.Percent(50) ? "左" : "右") << QDate(year, 4, 1).addDays(rng.Below(300)) << o << oNm
                          << doc << QString::fromUtf8(rng.Pick(kFamilyNames).kanji) + QStringLiteral(" 医師") << stamp
                          << stamp << 1;
                    chart.Run();
                }
                branches.push_back(b);
            }
        }
    }

    // Estimates with their items, lines and claims.
    {
        // The order must match the values streamed at the end of the loop, which come in three
        // pieces: a long chain, the discount, and a short chain.
        Insert head(db, QStringLiteral("顧客見積情報"),
                    {"見積ID",
                     "顧客ID",
                     "顧客枝番",
                     "カルテNo",
                     "交付券番号",
                     "見積番号",
                     "見積名称",
                     "処理区分",
                     "受付日",
                     "見積作成日",
                     "製品コード",
                     "製作担当者No",
                     "製作担当者",
                     "耐用年数",
                     "耐用完了日",
                     "価格設定年度",
                     "基本割引1",
                     "基本割引2",
                     "部品割引",
                     "合計加算",
                     "合計",
                     "見積総合計",
                     "部類識別",
                     "骨格殻別",
                     "券受日",
                     "採型日",
                     "仮合予定日",
                     "仮合実績日",
                     "完成予定日",
                     "完成実績日",
                     "納品予定日",
                     "納品実績日",
                     "請求予定日",
                     "請求完了日",
                     "入金予定日",
                     "入金完了日",
                     "見積書発行日",
                     "内訳書発行日",
                     "明細書発行日",
                     "登録日",
                     "更新日",
                     "編集者No",
                     "備考",
                     "品名",
                     "装具名",
                     "支払法名",
                     "値引額",
                     "売掛区分",
                     "担当義肢装具士No",
                     "担当義肢装具士名"});
        Insert item(db, QStringLiteral("顧客見積種目"),
                    {"見積ID", "見積種目No", "種目", "採型区分", "名称", "形式", "採型採寸", "交付修理", "製作要素小計",
                     "完成要素小計"});
        Insert mk(db, QStringLiteral("顧客見積基本製作要素"),
                  {"見積ID", "見積種目No", "要素No", "製作要素", "原材料等", "数量", "価格"});
        Insert cp(db, QStringLiteral("顧客見積完成要素"),
                  {"見積ID", "見積種目No", "要素No", "部品名称", "形式等", "メーカー名", "部品コード", "数量", "価格"});
        Insert ask(db, QStringLiteral("顧客見積請求"),
                   {"見積ID", "請求No", "法別No", "請求先No", "請求先", "請求日", "請求金額", "請求書発行日", "入金日",
                    "領収金額", "領収書発行日", "登録日", "更新日"});
        const int span = int(kFirstDay.daysTo(kLastDay));
        int year = 0, numberInYear = 0;
        // Lines for the first, second and third item: 13 production lines and 7 parts per
        // estimate.
        const int mkPerItem[3] = {6, 4, 3};
        const int cpPerItem[3] = {3, 2, 2};
        for (int i = 1; i <= estimates; ++i) {
            const QString estId = EstId(i);
            // Spreads the estimates evenly, the first on kFirstDay and the last on kLastDay. The
            // span is 2556 days, so three estimates fall on offsets 0, 1278 and 2556. The product
            // is taken in 64 bits to avoid overflow, and the max keeps a single estimate from
            // dividing by zero.
            const QDate recv = kFirstDay.addDays(int(int64_t(span) * (i - 1) / std::max(1, estimates - 1)));
            // Restarting the count gives unique numbers because the reception dates never go
            // backwards.
            if (recv.year() != year) {
                year = recv.year();
                numberInYear = 0;
            }
            const QString estNo = QString::number(year) + Padded(++numberInYear, 5);
            const int bIndex = rng.Below(int(branches.size()));
            const Branch &b = branches[size_t(bIndex)];
            // About one estimate in a hundred has no chart; the 0 is later stored as NULL.
            const int chartNo = rng.Percent(1) ? 0 : rng.Between(1, b.charts);

            // Stage by age: older ones are mostly settled, the last months spread over all stages.
            const int age = int(recv.daysTo(kLastDay));
            // Over 180 days old: about 90 percent get 1, 3 percent 99 and 7 percent 2. From 61 to
            // 180 days: half get 1, a quarter 2 and a quarter 3 to 5. Newer ones are spread evenly
            // over 2 to 9.
            int stage;
            if (age > 180)
                stage = rng.Percent(90) ? 1 : rng.Percent(30) ? 99 : 2;
            else if (age > 60)
                stage = rng.Percent(50) ? 1 : rng.Percent(50) ? 2 : rng.Between(3, 5);
            else
                stage = rng.Between(2, 9);
            const bool settled = stage == 1 || stage == 2 || stage == 99;
            // Tells whether an estimate has reached a step. Stages count down as the work
            // advances, and 99 is treated like 2. Stage 5 passes upTo(7), upTo(6) and upTo(5) but
            // not upTo(4). Passing a lower step implies passing the higher ones, so later dates
            // below can build on earlier ones. Stages 8 and 9 get no dates beyond the reception.
            const auto upTo = [&](int latest) { return stage == 99 ? latest >= 2 : stage <= latest; };

            QDate estDate, tick, pick, tmpPln, tmpFin, cmpPln, cmpFin, delPln, delFin, askPln, askFin, payPln, payFin;
            if (upTo(7))
                estDate = recv.addDays(rng.Between(0, 2));
            if (upTo(6))
                tick = recv.addDays(rng.Between(10, 30));
            // The planned dates hang on tick, so they exist as soon as it does, even if the work
            // itself has not started.
            if (tick.isValid()) {
                tmpPln = tick.addDays(rng.Between(8, 20));
                cmpPln = tmpPln.addDays(7);
                delPln = cmpPln.addDays(rng.Between(1, 5));
            }
            if (upTo(5))
                pick = tick.addDays(rng.Between(1, 7));
            // The actual date may be up to a day before the plan and three days after it.
            if (upTo(4))
                tmpFin = tmpPln.addDays(rng.Between(-1, 3));
            if (upTo(3))
                cmpFin = cmpPln.addDays(rng.Between(-1, 3));
            if (upTo(2)) {
                delFin = delPln.addDays(rng.Between(0, 3));
                askPln = delFin;
                askFin = delFin.addDays(rng.Between(0, 10));
                payPln = askFin.addDays(rng.Between(30, 60));
            }
            // Stage 1 alone has a payment date; 2 and 99 are billed and keep it blank. It can fall
            // before the due date as well as after.
            if (stage == 1)
                payFin = payPln.addDays(rng.Between(-10, 20));

            // Items and lines, summed as the editor sums them.
            const ItemKind &main = rng.Pick(kItems);
            // The pointers lead into kItems, which outlives them. The kinds are drawn
            // independently, so one estimate may hold the same kind twice.
            const ItemKind *kinds[3] = {&main, &rng.Pick(kItems), &rng.Pick(kItems)};
            int64_t sumMk = 0, sumCp = 0;
            for (int it = 0; it < 3; ++it) {
                const ItemKind &k = *kinds[it];
                item << estId << it + 1 << k.item << k.pickKbn << k.name << k.form
                     << (k.orthosis ? rng.Between(1, 2) : 0) << rng.Between(1, 2) << 0 << 0;
                item.Run();
                for (int e = 1; e <= mkPerItem[it]; ++e) {
                    // The first line is the basic price, 20,000 to 300,000 with quantity 1; the
                    // others cost 500 to 30,000.
                    const int64_t price = e == 1 ? rng.Between(20, 300) * 1000 : rng.Between(1, 60) * 500;
                    const int qty = e == 1 ? 1 : rng.Between(1, 2);
                    mk << estId << it + 1 << e << (e == 1 ? "基本価格" : rng.Pick(kElements)) << rng.Pick(kMaterials)
                       << qty << price;
                    mk.Run();
                    // The price is added as it stands; the quantity is not multiplied in.
                    sumMk += price;
                }
                for (int e = 1; e <= cpPerItem[it]; ++e) {
                    const int64_t price = rng.Between(2, 200) * 500;
                    cp << estId << it + 1 << e << rng.Pick(kParts) << rng.Pick(kPartForms) << rng.Pick(kMakers)
                       << QStringLiteral("C%1").arg(Padded(rng.Below(100000), 5)) << 1 << price;
                    cp.Run();
                    sumCp += price;
                }
            }
            // The second basic discount: it lowers the production lines but not the parts.
            const int d2 = rng.Percent(10) ? 95 : 100;
            const double rate = recv < QDate(2019, 10, 1) ? 8 : 10;
            // Production lines of 100,500 at 95 percent make 95,475; with parts of 20,000 the
            // total is 115,475. The 100 / 100 stands for the first discount, stored as 100 in the
            // header.
            const int64_t total = RoundHalfEven(double(sumMk) * 100 / 100 * d2 / 100) + sumCp;
            // The product is rounded before the division and the quotient is cut down: 115,475 at
            // 10 percent is 11,547.5, so the tax is 11,547 and the sum 127,022.
            const int64_t tax = int64_t(std::floor(double(RoundHalfEven(double(total) * rate)) / 100));
            const int64_t estSum = total + tax;

            // Receivables fields on settled estimates.
            QString urikake, articles, equip, payment;
            // -1 marks the absence of a discount and is stored as NULL, unlike a real discount of
            // 0.
            int64_t discount = -1;
            // About 70 percent of the settled estimates get these fields; on the others the texts
            // stay empty and are stored as NULL.
            if (settled && !rng.Percent(30)) {
                urikake = rng.Percent(70) ? QStringLiteral("Ⅰ") : QStringLiteral("Ⅱ");
                equip = QString::fromUtf8(rng.Pick(kEquipments));
                articles = QString::fromUtf8(main.name) + QStringLiteral("一式");
                payment = rng.Percent(70) ? QStringLiteral("振込") : QStringLiteral("現金");
                discount = rng.Percent(80) ? 0 : rng.Between(1, 20) * 100;
            }
            // The same number and name as in the staff master, so the copy in the header agrees
            // with it.
            const int producer = rng.Between(1, 20);
            const QString producerNm =
                QString::fromUtf8(kFamilyNames[size_t(producer)].kanji) + QStringLiteral(" 技師");
            const QString stamp = recv.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 09:30:00");
            head << estId << b.custId << b.sub << (chartNo > 0 ? QString::number(chartNo) : QString())
                 << (upTo(6) ? QStringLiteral("第%1号").arg(rng.Between(1000, 99999)) : QString()) << estNo
                 << QString::fromUtf8(kinds[0]->name) + QStringLiteral("および") + QString::fromUtf8(kinds[1]->name)
                 << stage << recv << estDate
                 << (rng.Percent(30) ? QStringLiteral("P-%1").arg(Padded(rng.Between(1, 200), 3)) : QString())
                 << producer << producerNm << rng.Between(1, 5) << (delFin.isValid() ? delFin.addYears(3) : QDate())
                 << QString::number(recv.year() < 2024 ? 2022 : 2024) << 100.0 << double(d2) << 100.0 << rate << total
                 << estSum << (main.orthosis ? "装具" : "義肢")
                 << (main.orthosis     ? ""
                     : rng.Percent(50) ? "殻"
                                       : "骨格")
                 << tick << pick << tmpPln << tmpFin << cmpPln << cmpFin << delPln << delFin << askPln << askFin
                 << payPln << payFin << estDate << estDate << estDate << stamp << stamp << 1
                 << (rng.Percent(10) ? QStringLiteral("再来") : QString()) << articles << equip << payment;
            // One conditional expression cannot yield either a number or a text, so the discount
            // is bound by a branch in the middle of the row. The values after it continue at the
            // next column.
            if (discount >= 0)
                head << discount;
            else
                head << QString();
            head << urikake << producer << producerNm;
            head.Run();

            // Claims: public and self-paid rest, or a self-paid deposit and remainder.
            const bool selfPaid = rng.Percent(12);
            // Of a sum of 127,022 a self-payer deposits 38,106 and owes 88,916 later. Otherwise
            // the customer's tenth is 12,702 and the public part 114,320; with 法別 10 the customer
            // pays nothing. Taking part1 as the difference makes the two parts add up exactly
            // despite the integer division.
            const int64_t part2 = selfPaid ? estSum - estSum * 3 / 10 : (b.ins == 10 ? 0 : estSum / 10);
            const int64_t part1 = estSum - part2;
            // Both rows are written even when the second amount is 0.
            for (int a = 1; a <= 2; ++a) {
                const bool publicClaim = a == 1 && !selfPaid;
                // 法別 14 draws a labour standards office, the others a welfare office. 0 means a
                // self-paid claim: no addressee number, and the customer's name as the addressee.
                const int claimNo = publicClaim ? (b.ins == 14 ? rng.Between(41, 60) : rng.Between(1, 40)) : 0;
                ask << estId << a << (publicClaim ? b.ins : 99) << (claimNo > 0 ? QString::number(claimNo) : QString())
                    << (publicClaim ? (claimNo > 40 ? QStringLiteral("労働基準監督署%1").arg(claimNo)
                                                    : QStringLiteral("福祉課%1").arg(claimNo))
                                    : b.name)
                    << askFin << (a == 1 ? part1 : part2) << askFin << payFin;
                // On a paid estimate the first claim carries the whole sum as received; the amount
                // of the second stays NULL.
                if (a == 1 && stage == 1)
                    ask << estSum;
                else
                    ask << QString();
                ask << payFin << stamp << stamp;
                ask.Run();
            }
        }

        // The numbering continues after the generated keys.
        Exec(db,
             QStringLiteral("UPDATE [採番] SET [最終値] = '%1' WHERE [項目名] = '見積ID'").arg(Padded(estimates, 10)));
        // After the loop, year and numberInYear still belong to the last estimate, which is also
        // the newest.
        Exec(db, QStringLiteral("UPDATE [採番] SET [最終値] = '%1', [年度] = '%2' WHERE [項目名] = '見積番号'")
                     .arg(Padded(numberInYear, 5))
                     .arg(year));
        Exec(db,
             QStringLiteral("UPDATE [採番] SET [最終値] = '%1' WHERE [項目名] = '顧客ID'").arg(Padded(kCustomers, 8)));
        // The last counter of perYear is the one for 2026, which is why the year can be written
        // out here.
        Exec(db, QStringLiteral("UPDATE [採番] SET [最終値] = '%1', [年度] = '2026' WHERE [項目名] = '顧客番号'")
                     .arg(Padded(perYear.back(), 5)));
        Exec(db, QStringLiteral("UPDATE [採番] SET [最終値] = '%1' WHERE [項目名] = '主治医コード'")
                     .arg(Padded(kOrders * 3, 5)));
        // Must follow the number of staff rows written above.
        Exec(db, QStringLiteral("UPDATE [採番] SET [最終値] = '00020' WHERE [項目名] = '製作担当者コード'"));
    }
    Exec(db, QStringLiteral("COMMIT"));
}

} // namespace

// Keys count from 1 without gaps, so a benchmark can name the i-th estimate without a query:
// EstId(42) is 0000000042.
QString EstId(int i) { return Padded(i, 10); }

// Returns the path of a database with this many estimates, making it if needed, and throws if that
// fails. An existing file is recognized by its name alone, which holds the count, kVersion and
// part of the script's hash; its content is not looked at.
QString Ensure(int estimates)
{
    const QString dir = QStringLiteral(KELMORA_BENCH_DATA_DIR);
    // A changed installed script or generator makes a file of another name.
    const QString script = QString::fromLatin1(
        QCryptographicHash::hash(DatabaseInstaller::InstalledScript().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8));
    const QString path =
        QDir(dir).filePath(QStringLiteral("estimates-%1-v%2-%3.mdb").arg(estimates).arg(kVersion).arg(script));
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(dir);
    // Made under a name of its own (this process's) and renamed into place, so that an interrupted
    // run leaves no half-filled file behind and two runs that make it at once do not meet.
    const QString temp = path + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    // A killed process that had the same id may have left such a file; if there is none, the call
    // does nothing.
    QFile::remove(temp);
    DatabaseInstaller::CreateDatabase(temp);
    sqlite3 *db = nullptr;
    // Without the CREATE flag the open fails if there is no file, instead of quietly starting an
    // empty database.
    if (sqlite3_open_v2(temp.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it has to be closed here
        // as well.
        sqlite3_close(db);
        AppError::RaiseApp(QStringLiteral("ベンチマーク用データベースを開けません: ") + temp);
    }
    try {
        Generate(db, estimates);
    } catch (...) {
        // Closed before the removal, because Windows does not delete an open file.
        sqlite3_close(db);
        QFile::remove(temp);
        throw;
    }
    sqlite3_close(db);
    // QFile::rename does not overwrite. If another process finished first, this fails and its copy
    // is used, which the fixed seed makes equivalent.
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        // Another run put its copy in place first.
        if (QFileInfo::exists(path))
            return path;
        AppError::RaiseApp(QStringLiteral("ベンチマーク用データベースを置けません: ") + path);
    }
    // The files of the same size made by an earlier generator or script are of no use now.
    const QStringList older = QDir(dir).entryList({QStringLiteral("estimates-%1-v*.mdb").arg(estimates)}, QDir::Files);
    // The pattern has -v right after the count, so size 100 does not match the files of size 1000,
    // and the .part files of other running processes do not end in .mdb.
    for (const QString &name : older)
        if (QDir(dir).filePath(name) != path)
            QFile::remove(QDir(dir).filePath(name));
    return path;
}

// The reported time covers the whole of Ensure, so it is close to zero when the file already
// exists.
QString Ready(int estimates)
{
    QElapsedTimer made;
    made.start();
    const QString path = Ensure(estimates);
    std::printf("database of %d estimates: %s (ready in %.1f s)\n", estimates, qPrintable(path),
                double(made.elapsed()) / 1000.0);
    return path;
}

// For callers that prefer a test to an exception: an empty path means failure, with the reason on
// stderr. Exceptions other than AppError still pass through.
QString ReadyOrReported(int estimates)
{
    try {
        return Ready(estimates);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return QString();
    }
}

} // namespace EstimateBenchDb
