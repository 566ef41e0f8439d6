// The official price lookup over the fixture's price tables: which table and condition each
// kind of line reads, the price column of each class, the statuses and the lines that cannot be
// priced. The statements are watched through the SQL trace.
#include "../PriceTestBase.h"

#include "prices/basTessavik.h"

namespace {

// Runs GetKakakuPrice and GetPartsPrice against stored price rows and checks the returned price,
// the status and the SQL text together. SetUp turns the SQL trace on, QueriesOf cuts out the
// messages a single call added to the log, and PutElmt adds element rows where a test needs prices
// of its own. The status is an in-out argument: 0 is left when nothing is reported, 1 means no row
// matched, and 2 means the matching rows disagree. A price of 0 with status 0 can therefore also
// mean that no query was run.
class LookupTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        // Switched on after the base set-up, because QueriesOf sees statements only while the
        // trace is on.
        SetSqlTraceEnabled(true);
    }
    void TearDown() override
    {
        SetSqlTraceEnabled(false);
        PriceTest::TearDown();
    }

    // The statements a body ran.
    QStringList QueriesOf(const std::function<void()> &body)
    {
        // The log keeps growing during a test, so the size beforehand marks where the body's own
        // messages start. With 7 messages before and 8 after, mid(7) returns just the new one.
        const int before = LogMessages().size();
        body();
        return LogMessages().mid(before);
    }

    // Stores an element row whose key differs from the others only in the material, so rows given
    // the same material are found together by a lookup. The caller chooses the ID, and since
    // lookups order by ID, the lowest one becomes the first row.
    void PutElmt(int id, const QString &materials, const QString &p1, const QString &p3)
    {
        clsPriceElmt e;
        e.ID = QString::number(id);
        e.Item = "テスト装具";
        e.PickKbn = "採型";
        e.MakeElmt = "支柱";
        e.Materials = materials;
        e.NewPrice1 = p1;
        // The middle price repeats p1, so only 新価格３ can differ from the other two columns.
        e.NewPrice2 = p1;
        e.NewPrice3 = p3;
        elmts().SaveInit(e);
    }
};

// A row is filled by position, so the field order must stay in step with the table below. The
// first eight fields are the lookup's arguments in call order, the rest is what is expected.
struct KakakuCase {
    const char *item, *pickKbn, *name, *form, *pickStyle, *makeElmt, *materials, *priceClass;
    double price;
    int status;        // from 0
    const char *table; // nullptr: no query at all
    // The expected condition without WHERE and ORDER BY; nullptr leaves it unchecked, while the
    // table is still checked.
    const char *where;
};

// Neighbouring rows often differ in one argument to show what it decides. For orthosis base
// prices, name "x" and form "y" still give 50000 because neither is in the condition, yet an empty
// name or form stops the lookup before any query. An empty class is priced like 大人, and a 採型採寸区分
// of " 2" is read as the number 2.
const KakakuCase kKakakuCases[] = {
    // Orthoses: 種目, 採型区分 and 採型採寸区分 as a number; each class its column.
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "基本価格", "", "大人", 60000, 0, "価格基本",
     "[種目] = '下肢装具' AND [採型区分] = '長下肢装具' AND [採型採寸区分] = 1"},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "基本価格", "", "中人", 58000, 0, "価格基本", nullptr},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "基本価格", "", "小人", 55000, 0, "価格基本", nullptr},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "基本価格", "", "", 60000, 0, "価格基本", nullptr},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "2", "基本価格", "", "大人", 50000, 0, "価格基本",
     "[種目] = '下肢装具' AND [採型区分] = '長下肢装具' AND [採型採寸区分] = 2"},
    {"下肢装具", "長下肢装具", "x", "y", " 2", "基本価格", "", "大人", 50000, 0, "価格基本",
     "[種目] = '下肢装具' AND [採型区分] = '長下肢装具' AND [採型採寸区分] = 2"},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "0", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "採型", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    {"下肢装具", "長下肢装具", "", "両側支柱", "2", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    {"下肢装具", "長下肢装具", "長下肢装具", "", "2", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    // Prostheses: 種目, 採型区分 and 形式.
    {"殻構造義足", "大腿義足", "大腿義足", "吸着式", "", "基本価格", "", "小人", 180000, 0, "価格基本",
     "[種目] = '殻構造義足' AND [採型区分] = '大腿義足' AND [形式] = '吸着式'"},
    {"殻構造義足", "大腿義足", "大腿義足", "不明", "", "基本価格", "", "大人", 0, 1, "価格基本", nullptr},
    // Wheelchairs: 種目, 名称, 形式 and 適用 by the material.
    {"車椅子", "普通型", "普通型", "標準", "", "基本価格", "オーダーメイド", "大人", 100000, 0, "価格基本",
     "[種目] = '車椅子' AND [名称] = '普通型' AND [形式] = '標準' AND [適用] = 1 "},
    {"車椅子", "普通型", "普通型", "標準", "", "基本価格", "オーダーメイド", "小人", 90000, 0, "価格基本", nullptr},
    {"車椅子", "普通型", "普通型", "標準", "", "基本価格", "レディメイド", "大人", 80000, 0, "価格基本",
     "[種目] = '車椅子' AND [名称] = '普通型' AND [形式] = '標準' AND [適用] = 2 "},
    {"車椅子", "普通型", "普通型", "標準", "", "基本価格", "調整加算（オーダーメイド）", "大人", 0, 0, nullptr,
     nullptr},
    {"車椅子", "普通型", "普通型", "標準", "", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    {"車椅子", "普通型", "普通型", "標準", "", "加算", "調整加算（オーダーメイド）", "大人", 20000, 0, "価格基本",
     "[種目] = '車椅子' AND [名称] = '普通型' AND [形式] = '標準' AND [適用] = 3 "},
    {"車椅子", "普通型", "普通型", "標準", "", "加算", "調整加算（レディメイド）", "小人", 9000, 0, "価格基本",
     "[種目] = '車椅子' AND [名称] = '普通型' AND [形式] = '標準' AND [適用] = 4 "},
    {"車椅子", "普通型", "普通型", "標準", "", "加算", "調整加算", "大人", 0, 0, nullptr, nullptr},
    {"車椅子", "普通型", "普通型", "標準", "", "加算", "調整加算(オーダーメイド)", "大人", 0, 0, nullptr, nullptr},
    {"車椅子", "普通型", "普通型", "標準", "", "加算", "ブレーキ延長", "小人", 1500, 0, "価格加算",
     "[種目] = '車椅子' AND [加算要素] = 'ブレーキ延長' AND [採型区分] = '普通型'"},
    {"車椅子", "普通型", "", "標準", "", "加算", "ブレーキ延長", "大人", 0, 0, nullptr, nullptr},
    // Electric wheelchairs: no 適用 for the base price (so the adjustment row matches too and
    // disagrees), 適用 3 for any adjustment.
    {"電動車椅子", "普通型", "普通型(4.5km/h)", "標準", "", "基本価格", "", "大人", 314000, 2, "価格基本",
     "[種目] = '電動車椅子' AND [名称] = '普通型(4.5km/h)' AND [形式] = '標準'"},
    {"電動車椅子", "普通型", "普通型(4.5km/h)", "標準", "", "加算", "調整加算", "大人", 30000, 0, "価格基本",
     "[種目] = '電動車椅子' AND [名称] = '普通型(4.5km/h)' AND [形式] = '標準' AND [適用] = 3"},
    {"電動車椅子", "普通型", "普通型(4.5km/h)", "標準", "", "加算", "調整加算（レディメイド）", "大人", 30000, 0,
     "価格基本", "[種目] = '電動車椅子' AND [名称] = '普通型(4.5km/h)' AND [形式] = '標準' AND [適用] = 3"},
    // Any other 種目: 種目, 名称 and 形式.
    {"義眼", "普通", "既製義眼", "標準", "", "基本価格", "", "大人", 0, 1, "価格基本",
     "[種目] = '義眼' AND [名称] = '既製義眼' AND [形式] = '標準'"},
    // Additions of other kinds: 種目, 加算要素, 採型区分; one price for all classes.
    {"下肢装具", "短下肢装具", "", "", "", "加算", "足継手（遊動式）", "小人", 8000, 0, "価格加算",
     "[種目] = '下肢装具' AND [加算要素] = '足継手（遊動式）' AND [採型区分] = '短下肢装具'"},
    {"下肢装具", "長下肢装具", "", "", "", "加算", "膝継手（遊動式）", "大人", 12000, 2, "価格加算", nullptr},
    // Elements: 種目, 製作要素, 原材料, 採型区分.
    {"下肢装具", "長下肢装具", "", "", "", "支柱", "両側金属支柱", "中人", 19000, 0, "価格要素",
     "[種目] = '下肢装具' AND [製作要素] = '支柱' AND [原材料] = '両側金属支柱' AND [採型区分] = '長下肢装具'"},
    {"下肢装具", "長下肢装具", "", "", "", "支柱", "炭素繊維", "大人", 0, 1, "価格要素", nullptr},
    {"下肢装具", "長下肢装具", "", "", "", "支柱", "", "大人", 0, 0, nullptr, nullptr},
    // Required texts.
    {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "", "", "大人", 0, 0, nullptr, nullptr},
    {"", "長下肢装具", "長下肢装具", "両側支柱", "1", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
    {"下肢装具", "", "長下肢装具", "両側支柱", "1", "基本価格", "", "大人", 0, 0, nullptr, nullptr},
};

TEST_F(LookupTest, EachKindOfLineReadsItsTableWithItsCondition)
{
    for (const KakakuCase &c : kKakakuCases) {
        const QString label =
            QStringList({c.item, c.pickKbn, c.name, c.form, c.pickStyle, c.makeElmt, c.materials, c.priceClass})
                .join("|");
        // Reset for each case, since the lookup leaves an earlier status standing.
        int16_t status = 0;
        double price = -1;
        const QStringList queries = QueriesOf([&] {
            price = GetKakakuPrice(c.item, c.pickKbn, c.name, c.form, c.pickStyle, c.makeElmt, c.materials,
                                   c.priceClass, status);
        });
        EXPECT_EQ(price, c.price) << label.toStdString();
        EXPECT_EQ(status, c.status) << label.toStdString();
        // Without a table the log must show no statement at all; the continue also keeps first()
        // from being called on an empty list.
        if (!c.table) {
            EXPECT_TRUE(queries.isEmpty()) << label.toStdString();
            continue;
        }
        // GetList right-trims the condition, so the blank after some 適用 terms goes.
        ASSERT_EQ(queries.size(), 1) << label.toStdString();
        EXPECT_TRUE(queries.first().startsWith(QStringLiteral("SELECT * FROM [") + c.table + "] WHERE "))
            << queries.first().toStdString();
        if (c.where) {
            // The whole statement is compared, so an extra or missing term fails. For example
            // "[適用] = 1 " is trimmed and then followed by " ORDER BY [ID]", leaving a single blank
            // between them.
            EXPECT_EQ(queries.first().toStdString(),
                      (QStringLiteral("SELECT * FROM [") + c.table + "] WHERE " + RTrim(c.where) + " ORDER BY [ID]")
                          .toStdString());
        }
    }
}

// The price comes from the first row by ID, in the column of the class, while agreement is judged
// on 新価格１ whatever the class. D shows this: 小人 gets 4000 with status 0 although the second row has
// 3000, because both rows hold 5000 in 新価格１.
TEST_F(LookupTest, TheAgreementCheckComparesTheFirstNonZeroCheckPriceWithTheRest)
{
    struct Case {
        const char *materials;
        QList<QPair<QString, QString>> rows; // 新価格１, 新価格３ in ID order
        const char *priceClass;
        double price;
        int status;
    };
    // Leading zeros are skipped when the check price is chosen, but a later zero counts as a
    // difference. A returns 0 with status 0, as nothing follows its 5000; C returns 5000 with
    // status 2, as 0 follows 5000; E returns 0 from its first row and still reports 2 for 5000
    // against 6000.
    const QList<Case> cases = {
        {"A", {{"0", "0"}, {"5000", "5000"}}, "大人", 0, 0},
        {"B", {{"5000", "4000"}, {"5000", "4000"}, {"6000", "4000"}}, "大人", 5000, 2},
        {"C", {{"5000", "4000"}, {"0", "0"}}, "大人", 5000, 2},
        {"D", {{"5000", "4000"}, {"5000", "3000"}}, "小人", 4000, 0},
        {"E", {{"0", "0"}, {"5000", "4500"}, {"6000", "4500"}}, "小人", 0, 2},
        {"F", {{"7000", "6000"}}, "小人", 6000, 0},
    };
    // Counting up keeps the ID order equal to the order in the list: A gets 1000 and 1001, B gets
    // 1002 to 1004.
    int id = 1000;
    for (const Case &c : cases)
        for (const auto &r : c.rows)
            PutElmt(id++, c.materials, r.first, r.second);
    for (const Case &c : cases) {
        int16_t status = 0;
        const double price =
            GetKakakuPrice("テスト装具", "採型", "", "", "", "支柱", c.materials, c.priceClass, status);
        EXPECT_EQ(price, c.price) << c.materials;
        EXPECT_EQ(status, c.status) << c.materials;
    }

    // The status is never cleared: 1 stays 1 after a call that finds one row.
    int16_t status = 1;
    EXPECT_EQ(GetKakakuPrice("テスト装具", "採型", "", "", "", "支柱", "F", "大人", status), 7000);
    // A caller pricing several lines with one variable has to set it to 0 before each call, or an
    // old 1 or 2 is taken for the new result.
    EXPECT_EQ(status, 1);
}

TEST_F(LookupTest, WithdrawnRowsArePricedAndQuotesAreMatchedDoubled)
{
    // 有効Flg is not part of the element condition, so changing it on this row must leave its price
    // of 20000 reachable.
    Conn()->Execute("UPDATE [価格要素] SET [有効Flg] = 1 WHERE [ID] = 601");
    int16_t status = 0;
    EXPECT_EQ(GetKakakuPrice("下肢装具", "長下肢装具", "", "", "", "支柱", "両側金属支柱", "大人", status), 20000);
    EXPECT_EQ(status, 0);

    PutElmt(2000, "O'Neil樹脂", "3000", "2000");
    QStringList queries = QueriesOf([&] {
        EXPECT_EQ(GetKakakuPrice("テスト装具", "採型", "", "", "", "支柱", "O'Neil樹脂", "小人", status), 2000);
    });
    ASSERT_EQ(queries.size(), 1);
    // The quote inside the material is doubled in the SQL text, which keeps the literal whole and
    // still matches the stored single quote.
    EXPECT_TRUE(queries.first().contains("[原材料] = 'O''Neil樹脂'"));
    EXPECT_EQ(status, 0);
}

TEST_F(LookupTest, AMissingOrNonNumericPriceIsATypeMismatch)
{
    PutElmt(3000, "価格なし", "", "");
    PutElmt(3001, "一方だけ", "", "100");
    int16_t status = 0;
    // Gives the error number of a lookup, 0 when it ran through.
    const auto priceOf = [&](const char *materials, const char *priceClass) {
        return ErrorOf([&] { GetKakakuPrice("テスト装具", "採型", "", "", "", "支柱", materials, priceClass, status); })
            .Number;
    };
    EXPECT_EQ(priceOf("価格なし", "大人"), ERR_TYPE_MISMATCH);
    EXPECT_EQ(priceOf("一方だけ", "大人"), ERR_TYPE_MISMATCH);
    // With a single row only the column of the class is converted: 小人 reads 100 and the empty 新価格１
    // is left alone.
    EXPECT_EQ(priceOf("一方だけ", "小人"), 0);

    // With two rows every check price is converted.
    PutElmt(3002, "二行", "5000", "5000");
    PutElmt(3003, "二行", "", "5000");
    // The 小人 price of 5000 is fine in both rows, but the comparison also converts the empty 新価格１
    // of row 3003 and fails there.
    EXPECT_EQ(priceOf("二行", "小人"), ERR_TYPE_MISMATCH);
    // A type mismatch shows only as an error; the status does not change with it.
    EXPECT_EQ(status, 0);
}

TEST_F(LookupTest, PartsArePricedByNameFormAndCodeAmongThePartsInUse)
{
    struct Case {
        const char *item, *name, *form, *code;
        double price;
        int status;
    };
    // The code separates parts of equal name and form, as K-100 and K-101 do. An empty code
    // matches only a part without a code, so it finds no 単軸 knee joint. Texts that are all empty
    // give status 1 here, whereas GetKakakuPrice leaves 0 when a required text is empty.
    const Case cases[] = {
        {"殻構造義足", "膝継手", "単軸", "K-100", 50000, 0},  {"殻構造義足", "膝継手", "単軸", "K-101", 52000, 0},
        {"殻構造義足", "足部", "SACH足", "", 20000, 0},       // NULL code matched by an empty one
        {"下肢装具", "足継手", "固定", "A-2", 0, 1},          // not in use
        {"殻構造義足", "膝継手", "油圧", "K-300", 120000, 0}, // withdrawn but in use
        {"殻構造義足", "膝継手", "単軸", "", 0, 1},           {"", "", "", "", 0, 1},
    };
    for (const Case &c : cases) {
        int16_t status = 0;
        EXPECT_EQ(GetPartsPrice(c.item, c.name, c.form, c.code, status), c.price) << c.code;
        EXPECT_EQ(status, c.status) << c.code;
    }

    // Two parts in use with the same code and different prices disagree.
    clsPriceParts p;
    // Part 701 is loaded and saved again under ID 708 with another price, so the two rows share
    // every search term. The lower ID comes first and supplies the 50000; the 50500 only raises
    // the status to 2.
    ASSERT_TRUE(parts().GetData(701, p));
    p.ID = "708";
    p.NewPrice = "50500";
    parts().SaveInit(p);
    int16_t status = 0;
    const QStringList queries =
        QueriesOf([&] { EXPECT_EQ(GetPartsPrice("殻構造義足", "膝継手", "単軸", "K-100", status), 50000); });
    EXPECT_EQ(status, 2);
    ASSERT_EQ(queries.size(), 1);
    // IIF turns a NULL code into an empty text, since a plain comparison with NULL would never
    // match and parts without a code could not be found.
    EXPECT_EQ(queries.first().toStdString(),
              "SELECT * FROM [価格部品] WHERE [種目] = '殻構造義足' AND [名称] = '膝継手' AND [形式] = '単軸'"
              " AND IIF(ISNULL([部品コード]), '', [部品コード]) = 'K-100' AND [使用設定] = 1 ORDER BY [ID]");
}

} // namespace
