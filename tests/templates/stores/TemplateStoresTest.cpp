// The template header store and the three line stores over a real database: save, read, copy
// and delete of whole templates inside one transaction, the code-based overwrite of headers,
// the numbering of new headers, and the replace-all saves of the lines.
#include "support/app/AppFixture.h"

#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"

namespace {

clsMstEstimateManager &headers() { return Shared<clsMstEstimateManager>(); }
clsMstItemManager &items() { return Shared<clsMstItemManager>(); }
clsMstMakeElmtManager &mkElms() { return Shared<clsMstMakeElmtManager>(); }
clsMstCmpltElmtManager &cpElms() { return Shared<clsMstCmpltElmtManager>(); }

clsMstEstimate Header(const QString &cd, const QString &nm, const QString &id = QString())
{
    clsMstEstimate h;
    h.ProductId = id;
    h.ProductCd = cd;
    h.ProductNm = nm;
    h.PriceSedYear = "2024";
    h.PriceSmall = "12000";
    h.PriceMiddle = "13000";
    h.PriceBig = "14000";
    h.UpdUserNo = "1";
    h.Memo = "備考";
    return h;
}

clsMstItem Item(const QString &id, int no, const QString &item = "下肢装具")
{
    clsMstItem r;
    r.ProductId = id;
    r.ProductItemNo = QString::number(no);
    r.Item = item;
    r.PickKbn = "長下肢装具";
    r.Name = "長下肢装具";
    r.Form = "両側支柱";
    r.PickStyle = "1";
    r.GrantRepair = "1";
    return r;
}

clsMstMakeElmt MkElm(const QString &id, int item, int no, const QString &price = "20000")
{
    clsMstMakeElmt r;
    r.ProductId = id;
    r.ProductItemNo = QString::number(item);
    r.ElmtNo = QString::number(no);
    r.MakeElmt = "支柱";
    r.Materials = "両側金属支柱";
    r.Suryo = "1";
    r.PriceSmall = "18000";
    r.PriceMiddle = "19000";
    r.PriceBig = price;
    return r;
}

clsMstCmpltElmt CpElm(const QString &id, int item, int no, const QString &cd = "A-1")
{
    clsMstCmpltElmt r;
    r.ProductId = id;
    r.ProductItemNo = QString::number(item);
    r.ElmtNo = QString::number(no);
    r.PartsNm = "足継手";
    r.Form = "遊動";
    r.MakerNm = "サンプル製作所";
    r.PartsCd = cd;
    r.Suryo = "2";
    r.Price = "12000";
    return r;
}

class TemplateStoresTest : public AppFixture {
protected:
    int Count(const QString &table, const QString &where = QString())
    {
        Recordset rs = Conn()->OpenRecordset("SELECT COUNT(*) AS N FROM [" + table + "]" +
                                             (where.isEmpty() ? QString() : " WHERE " + where));
        return rs.Value("N").toInt();
    }
    QString Cell(const QString &sql, const QString &col)
    {
        Recordset rs = Conn()->OpenRecordset(sql);
        return rs.Eof() ? QString("<none>") : rs.Value(col);
    }

    // A whole template written as the editor writes it: header, items, element and part lines
    // in one transaction. Returns the stored 製品ID.
    QString SaveTemplate(clsMstEstimate h, int itemCount)
    {
        Conn()->BeginTrans();
        try {
            headers().SaveData(h);
            QList<clsMstItem> its;
            QList<clsMstMakeElmt> mks;
            QList<clsMstCmpltElmt> cps;
            for (int i = 1; i <= itemCount; ++i) {
                its << Item(h.ProductId, i);
                mks << MkElm(h.ProductId, i, 1) << MkElm(h.ProductId, i, 2);
                cps << CpElm(h.ProductId, i, 1);
            }
            items().SaveData(its);
            mkElms().SaveData(mks);
            cpElms().SaveData(cps);
            Conn()->CommitTrans();
        } catch (...) {
            Conn()->RollbackTrans();
            throw;
        }
        return h.ProductId;
    }
};

TEST_F(TemplateStoresTest, NewHeaderTakesNextIdAndReadsBack)
{
    clsMstEstimate h = Header("P-001", "長下肢装具採型");
    headers().SaveData(h);
    EXPECT_EQ(h.ProductId, "00000001");
    EXPECT_EQ(Cell("SELECT [最終値] FROM [採番] WHERE [項目名] = '製品ID'", "最終値"), "00000001");

    clsMstEstimate r;
    ASSERT_TRUE(headers().GetData("00000001", r));
    EXPECT_EQ(r.ProductCd, "P-001");
    EXPECT_EQ(r.ProductNm, "長下肢装具採型");
    EXPECT_EQ(r.PriceSedYear, "2024");
    EXPECT_EQ(r.PriceSmall, "12000");
    EXPECT_EQ(r.PriceMiddle, "13000");
    EXPECT_EQ(r.PriceBig, "14000");
    EXPECT_EQ(r.UpdUserNo, "1");
    EXPECT_EQ(r.Memo, "備考");
    EXPECT_FALSE(r.AddDate.isEmpty());
    EXPECT_FALSE(r.UpdDate.isEmpty());

    r.ProductNm = "x";
    EXPECT_FALSE(headers().GetData("99999999", r));
    EXPECT_TRUE(r.ProductId.isEmpty() && r.ProductCd.isEmpty() && r.ProductNm.isEmpty());
}

// The code decides which row a save writes, whatever 製品ID the record held.
TEST_F(TemplateStoresTest, SaveFindsTheRowByCode)
{
    clsMstEstimate a = Header("A", "first");
    clsMstEstimate b = Header("B", "second");
    headers().SaveData(a);
    headers().SaveData(b);
    const QString addedA =
        Cell("SELECT [登録日] FROM [マスタ見積情報] WHERE [製品ID] = '" + a.ProductId + "'", "登録日");

    // Empty 製品ID, existing code: the row of that code is updated, not doubled.
    clsMstEstimate again = Header("A", "first again");
    again.PriceBig = "99000";
    headers().SaveData(again);
    EXPECT_EQ(again.ProductId, a.ProductId);
    EXPECT_EQ(Count("マスタ見積情報"), 2);
    EXPECT_EQ(Cell("SELECT [製品名称] FROM [マスタ見積情報] WHERE [製品ID] = '" + a.ProductId + "'", "製品名称"),
              "first again");
    EXPECT_EQ(Cell("SELECT [登録日] FROM [マスタ見積情報] WHERE [製品ID] = '" + a.ProductId + "'", "登録日"), addedA);

    // 製品ID of B, code of A: the row of A is written.
    clsMstEstimate cross = Header("A", "by code", b.ProductId);
    headers().SaveData(cross);
    EXPECT_EQ(cross.ProductId, a.ProductId);
    EXPECT_EQ(Cell("SELECT [製品名称] FROM [マスタ見積情報] WHERE [製品ID] = '" + b.ProductId + "'", "製品名称"),
              "second");

    // A changed code found nowhere: the row of the record's 製品ID takes the new code.
    clsMstEstimate renamed = Header("B2", "renamed", b.ProductId);
    headers().SaveData(renamed);
    EXPECT_EQ(renamed.ProductId, b.ProductId);
    EXPECT_EQ(Cell("SELECT [製品コード] FROM [マスタ見積情報] WHERE [製品ID] = '" + b.ProductId + "'", "製品コード"),
              "B2");
    EXPECT_EQ(Count("マスタ見積情報"), 2);
}

// The second save looks the code up as the first one stored it (escaped, without trailing
// blanks, never cut), so it finds that row instead of adding another.
TEST_F(TemplateStoresTest, CodeIsLookedUpAsItIsStored)
{
    const struct {
        const char *first, *second, *stored;
    } cases[] = {
        {"O'Neil", "O'Neil", "O'Neil"},
        {"trail ", "trail ", "trail"},
        {"trail", "trail   ", "trail"},
        // Longer than the column (12): stored whole, never cut, and found whole.
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN  ", "ABCDEFGHIJKLMN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        Conn()->Execute("DELETE FROM [マスタ見積情報]");
        clsMstEstimate h = Header(c.first, "first");
        headers().SaveData(h);
        clsMstEstimate again = Header(c.second, "again");
        headers().SaveData(again);
        EXPECT_EQ(again.ProductId, h.ProductId);
        EXPECT_EQ(Count("マスタ見積情報"), 1);
        QList<clsMstEstimate> list;
        headers().GetList(list, "[製品コード] = '" + QString(c.stored).replace("'", "''") + "'", "[製品コード]");
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].ProductNm, "again");
    }
}

// Without a number from the sequence the save fails and writes nothing.
TEST_F(TemplateStoresTest, SaveWithoutNumberFailsAndWritesNothing)
{
    Conn()->Execute("DELETE FROM [採番] WHERE [項目名] = '製品ID'");
    clsMstEstimate h = Header("N-1", "no number");
    try {
        headers().SaveData(h);
        FAIL() << "the save went through";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_TRUE(e.Source().isEmpty());
        EXPECT_EQ(e.Description(), "製品IDを採番できませんでした。");
    }
    EXPECT_TRUE(h.ProductId.isEmpty());
    EXPECT_EQ(Count("マスタ見積情報"), 0);
}

// An update of a header deleted meanwhile meets no row: the save fails naming it, and writes
// nothing.
TEST_F(TemplateStoresTest, UpdateOfADeletedHeaderFails)
{
    clsMstEstimate h = Header("G-1", "gone");
    headers().SaveData(h);
    Conn()->Execute("DELETE FROM [マスタ見積情報]");
    try {
        headers().SaveData(h);
        FAIL() << "the save went through";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(),
                  "製品コード G-1（gone）はほかの画面または端末で削除されています。何も保存していません。");
    }
    EXPECT_EQ(Count("マスタ見積情報"), 0);
}

TEST_F(TemplateStoresTest, ListsAndSelectList)
{
    for (const char *cd : {"C", "A", "B"}) {
        clsMstEstimate h = Header(cd, QString("name ") + cd);
        headers().SaveData(h);
    }
    QList<clsMstEstimate> list;
    headers().GetList(list, "  ", "[製品コード] DESC  ");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].ProductCd, "C");
    EXPECT_EQ(list[2].ProductCd, "A");

    Recordset rs = headers().GetSelectList("[製品コード] LIKE 'B%'", "[製品コード]");
    ASSERT_EQ(rs.RecordCount(), 1);
    ASSERT_EQ(rs.FieldCount(), 6);
    const QStringList cols{"製品ID", "製品コード", "製品名称", "小人価格", "中人価格", "大人価格"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rs.FieldAt(i).Name, cols[i]);
    EXPECT_EQ(rs.Value("製品名称"), "name B");

    // An empty order is the caller's error: the statement ends in ORDER BY and is refused.
    EXPECT_THROW(headers().GetList(list, QString(), QString()), AppError);
}

// Save, read, copy and delete of whole templates, each inside one transaction.
TEST_F(TemplateStoresTest, WholeTemplateSaveCopyDelete)
{
    const QString id = SaveTemplate(Header("T-1", "source"), 2);
    EXPECT_EQ(Count("マスタ見積種目", "[製品ID] = '" + id + "'"), 2);
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + id + "'"), 4);
    EXPECT_EQ(Count("マスタ見積完成要素", "[製品ID] = '" + id + "'"), 2);

    // Copy: header without its 製品ID under a new code, lines read and re-stamped.
    clsMstEstimate src;
    ASSERT_TRUE(headers().GetData(id, src));
    QList<clsMstItem> its;
    QList<clsMstMakeElmt> mks;
    QList<clsMstCmpltElmt> cps;
    const QString where = "[製品ID] = '" + id + "'";
    items().GetList(its, where, "[製品ID],[製品種目No]");
    mkElms().GetList(mks, where, "[製品ID],[製品種目No],[要素No]");
    cpElms().GetList(cps, where, "[製品ID],[製品種目No],[要素No]");
    ASSERT_EQ(mks.size(), 4);
    EXPECT_EQ(mks[1].ProductItemNo, "1");
    EXPECT_EQ(mks[1].ElmtNo, "2");
    EXPECT_EQ(cps[0].PartsCd, "A-1");
    EXPECT_EQ(cps[0].MakerNm, "サンプル製作所");

    clsMstEstimate copy = src;
    copy.ProductId.clear();
    copy.ProductCd = "T-2";
    Conn()->BeginTrans();
    headers().SaveData(copy);
    for (auto &r : its)
        r.ProductId = copy.ProductId;
    for (auto &r : mks)
        r.ProductId = copy.ProductId;
    for (auto &r : cps)
        r.ProductId = copy.ProductId;
    items().SaveData(its);
    mkElms().SaveData(mks);
    cpElms().SaveData(cps);
    Conn()->CommitTrans();
    EXPECT_NE(copy.ProductId, id);
    EXPECT_EQ(Count("マスタ見積基本製作要素"), 8);
    EXPECT_EQ(Count("マスタ見積種目", "[製品ID] = '" + id + "'"), 2);

    // Delete in the editor's order; the copy stays whole.
    Conn()->BeginTrans();
    mkElms().DeleteData(id);
    cpElms().DeleteData(id);
    items().DeleteData(id);
    headers().DeleteData(id);
    Conn()->CommitTrans();
    for (const char *t : {"マスタ見積情報", "マスタ見積種目", "マスタ見積基本製作要素", "マスタ見積完成要素"})
        EXPECT_EQ(Count(t, "[製品ID] = '" + id + "'"), 0) << t;
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + copy.ProductId + "'"), 4);
    EXPECT_EQ(Count("マスタ見積完成要素", "[製品ID] = '" + copy.ProductId + "'"), 2);
}

// Deleting a header leaves its lines for their own stores.
TEST_F(TemplateStoresTest, HeaderDeleteLeavesLines)
{
    const QString id = SaveTemplate(Header("T-1", "t"), 1);
    headers().DeleteData(id);
    EXPECT_EQ(Count("マスタ見積情報"), 0);
    EXPECT_EQ(Count("マスタ見積種目"), 1);
    EXPECT_EQ(Count("マスタ見積基本製作要素"), 2);
    // A template without rows deletes without complaint.
    EXPECT_NO_THROW(items().DeleteData("77777777"));
}

TEST_F(TemplateStoresTest, LineSavesReplaceTheTemplatesLines)
{
    const QString id = SaveTemplate(Header("T-1", "t"), 3);
    const QString other = SaveTemplate(Header("T-2", "other"), 1);

    // An empty list changes nothing.
    mkElms().SaveData({});
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + id + "'"), 6);

    // Lines for items 1 and 2 only: item 3 has none afterwards; the other template keeps its.
    mkElms().SaveData({MkElm(id, 1, 1), MkElm(id, 2, 1), MkElm(id, 2, 2)});
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + id + "'"), 3);
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + id + "' AND [製品種目No] = 3"), 0);
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + other + "'"), 2);

    // The same list twice leaves the same rows.
    mkElms().SaveData({MkElm(id, 1, 1), MkElm(id, 2, 1), MkElm(id, 2, 2)});
    EXPECT_EQ(Count("マスタ見積基本製作要素", "[製品ID] = '" + id + "'"), 3);

    // Every template's lines, in the caller's order.
    QList<clsMstMakeElmt> all;
    mkElms().GetList(all, QString(), "[製品ID] DESC,[製品種目No],[要素No]");
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[0].ProductId, other);
}

// A template saved whole: every kind of line replaced, an empty list leaving the template none of
// that kind (the other template keeps all of its); a new template never takes over the template of
// its code, a changed one never another's: nothing is written then. A line of another template
// in the lists is refused.
TEST_F(TemplateStoresTest, WholeSaveReplacesEveryKindAndNeverTakesAnothersCode)
{
    const QString id = SaveTemplate(Header("T-1", "t"), 2);
    const QString other = SaveTemplate(Header("T-2", "other"), 1);
    const auto countsOf = [&](const QString &pid) {
        const QString where = "[製品ID] = '" + pid + "'";
        return QList<int>{Count("マスタ見積種目", where), Count("マスタ見積基本製作要素", where),
                          Count("マスタ見積完成要素", where)};
    };

    clsMstEstimate h = Header("T-1", "t again", id);
    QList<clsMstItem> its{Item(QString(), 1)};
    QList<clsMstMakeElmt> mks{MkElm(QString(), 1, 1)};
    QList<clsMstCmpltElmt> cps;
    ASSERT_TRUE(headers().SaveWhole(h, its, mks, cps));
    EXPECT_EQ(h.ProductId, id);
    EXPECT_EQ(countsOf(id), (QList<int>{1, 1, 0}));
    EXPECT_EQ(countsOf(other), (QList<int>{1, 2, 1}));
    its.clear();
    mks.clear();
    ASSERT_TRUE(headers().SaveWhole(h, its, mks, cps));
    EXPECT_EQ(countsOf(id), (QList<int>{0, 0, 0}));

    const struct {
        const char *why;
        clsMstEstimate header;
    } taken[] = {
        {"a new template under a stored code", Header("T-2", "new")},
        {"a new template under a stored code, with trailing blanks", Header("T-2  ", "new")},
        {"a stored template changed to another's code", Header("T-2", "t", id)},
    };
    for (const auto &c : taken) {
        SCOPED_TRACE(c.why);
        const int headersBefore = Count("マスタ見積情報");
        const QString number = Cell("SELECT [最終値] FROM [採番] WHERE [項目名] = '製品ID'", "最終値");
        clsMstEstimate t = c.header;
        QList<clsMstItem> ti{Item(QString(), 1, "義手")};
        QList<clsMstMakeElmt> tm;
        QList<clsMstCmpltElmt> tc;
        EXPECT_FALSE(headers().SaveWhole(t, ti, tm, tc));
        EXPECT_EQ(Count("マスタ見積情報"), headersBefore);
        EXPECT_EQ(Cell("SELECT [製品名称] FROM [マスタ見積情報] WHERE [製品ID] = '" + other + "'", "製品名称"),
                  "other");
        EXPECT_EQ(countsOf(other), (QList<int>{1, 2, 1}));
        EXPECT_EQ(Cell("SELECT [最終値] FROM [採番] WHERE [項目名] = '製品ID'", "最終値"), number);
    }
    EXPECT_TRUE(headers().ProductCodeTaken("T-2"));
    EXPECT_TRUE(headers().ProductCodeTaken("T-2 ", id));
    EXPECT_FALSE(headers().ProductCodeTaken("T-2", other));
    EXPECT_FALSE(headers().ProductCodeTaken("T-3"));

    // A line of another template in the list: refused, nothing of this template is replaced.
    ASSERT_TRUE(headers().SaveWhole(h, its, mks, cps));
    QList<clsMstCmpltElmt> mixed{CpElm(id, 1, 1), CpElm(other, 1, 2)};
    EXPECT_THROW(cpElms().SaveData(id, mixed), AppError);
    EXPECT_EQ(countsOf(other), (QList<int>{1, 2, 1}));
}

// A failing third insert raises the program's error; the caller's rollback brings the old
// lines back.
TEST_F(TemplateStoresTest, FailingInsertIsUndoneByTheCallersRollback)
{
    const QString id = SaveTemplate(Header("T-1", "t"), 2);
    Conn()->BeginTrans();
    try {
        cpElms().SaveData({CpElm(id, 1, 1, "X-1"), CpElm(id, 1, 2, "X-2"), CpElm(id, 1, 2, "X-3")});
        FAIL() << "duplicate key accepted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_TRUE(e.Source().isEmpty());
        EXPECT_FALSE(e.Description().isEmpty());
        Conn()->RollbackTrans();
    }
    QList<clsMstCmpltElmt> cps;
    cpElms().GetList(cps, "[製品ID] = '" + id + "'", "[製品ID],[製品種目No],[要素No]");
    ASSERT_EQ(cps.size(), 2);
    EXPECT_EQ(cps[0].PartsCd, "A-1");
    EXPECT_EQ(cps[1].ProductItemNo, "2");
}

TEST_F(TemplateStoresTest, SaveData2RewritesOnlyThePricesOfOneLine)
{
    const QString id = SaveTemplate(Header("T-1", "t"), 1);
    clsMstMakeElmt m = MkElm(id, 1, 2, "31000");
    m.PriceSmall = "29000";
    m.PriceMiddle = "30000";
    m.MakeElmt = "changed";
    m.Suryo = "5";
    mkElms().SaveData2(m);
    clsMstMakeElmt r;
    ASSERT_TRUE(mkElms().GetData(id, 1, 2, r));
    EXPECT_EQ(r.PriceSmall, "29000");
    EXPECT_EQ(r.PriceMiddle, "30000");
    EXPECT_EQ(r.PriceBig, "31000");
    EXPECT_EQ(r.MakeElmt, "支柱");
    EXPECT_EQ(r.Suryo, "1");
    ASSERT_TRUE(mkElms().GetData(id, 1, 1, r));
    EXPECT_EQ(r.PriceBig, "20000");

    clsMstCmpltElmt c = CpElm(id, 1, 1);
    c.Price = "15000";
    c.PartsNm = "changed";
    cpElms().SaveData2(c);
    clsMstCmpltElmt rc;
    ASSERT_TRUE(cpElms().GetData(id, 1, 1, rc));
    EXPECT_EQ(rc.Price, "15000");
    EXPECT_EQ(rc.PartsNm, "足継手");

    // A key that matches nothing changes nothing and raises nothing.
    EXPECT_NO_THROW(mkElms().SaveData2(MkElm(id, 9, 9)));
    EXPECT_NO_THROW(cpElms().SaveData2(CpElm("nobody", 1, 1)));
    EXPECT_EQ(Count("マスタ見積基本製作要素"), 2);
}

TEST_F(TemplateStoresTest, GetDataAndEmptyPartCode)
{
    const QString id = SaveTemplate(Header("T-1", "t"), 1);
    cpElms().SaveData({CpElm(id, 1, 1, QString())});
    clsMstCmpltElmt c;
    ASSERT_TRUE(cpElms().GetData(id, 1, 1, c));
    EXPECT_TRUE(c.PartsCd.isEmpty());
    EXPECT_EQ(Count("マスタ見積完成要素", "[部品コード] IS NULL"), 1);

    clsMstItem it;
    ASSERT_TRUE(items().GetData(id, 1, it));
    EXPECT_EQ(it.Item, "下肢装具");
    EXPECT_EQ(it.PickStyle, "1");
    it.Item = "stale";
    EXPECT_FALSE(items().GetData(id, 2, it));
    EXPECT_TRUE(it.Item.isEmpty() && it.ProductId.isEmpty());

    clsMstMakeElmt m;
    EXPECT_FALSE(mkElms().GetData(id, 1, 3, m));
    EXPECT_TRUE(m.MakeElmt.isEmpty() && m.PriceBig.isEmpty());
}

} // namespace
