// A price the clerk typed on the sample estimate, saved by 反映, the screen closed and the estimate
// re-opened: the line's own unit price comes back with it (stored as its 単価), so a later 数量
// multiplies the clerk's price, also through 0; 価格更新 re-prices the lines the tables price and
// keeps those they do not. And the lengths of the 数量 and 価格 cells count digits, not commas.
#include "CsEstimateFixture.h"

#include "platform/widgets/TabStrip.h"

#include <QLabel>
#include <QPushButton>

namespace {

using F = frmCsEstimate;

class CsEstimateHandPriceTest : public CsEstimatePriceFixture {
protected:
    // The sample estimate stored with nothing received, so that no save asks about money; each
    // for the customer of the first.
    QString StoreUnpaid()
    {
        SampleEstimate e = MakeSampleEstimate();
        m_samples.Store(e);
        const QString estId = e.Est.EstId;
        Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = NULL, [領収金額] = 0 WHERE [見積ID] = '" + estId + "'");
        Conn()->Execute("UPDATE [顧客見積情報] SET [入金完了日] = NULL WHERE [見積ID] = '" + estId + "'");
        return estId;
    }
    // The estimate open on the line tab with item 1 on view.
    std::unique_ptr<frmCsEstimate> OpenOnTab(const QString &estId, int tab)
    {
        auto f = Open(1, estId);
        f->tabCsEst->SetTab(tab);
        ChooseItem(*f, tab, "1");
        return f;
    }
    static FlexGrid *Grid(frmCsEstimate &f, int tab) { return tab == F::TabMkElm ? f.flxMkElm : f.flxCpElm; }
    // Types into a cell key by key, as the clerk does, and leaves it; false when it did not open.
    static bool KeyInCell(FlexGrid *g, int row, int col, const QString &text)
    {
        if (!g->EditCell(row, col))
            return false;
        auto *edit = qobject_cast<QLineEdit *>(g->Editor());
        if (!edit)
            return false;
        edit->selectAll();
        Type(edit, text);
        g->FinishEdit(true);
        return true;
    }
    void Save(frmCsEstimate &f)
    {
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f.cmdExec->click();
        Msgs().Verify();
    }
    // 価格|単価 of the stored line of item 1 named name.
    QString StoredLine(const QString &estId, int tab, const QString &name)
    {
        const bool element = tab == F::TabMkElm;
        Recordset rs = Conn()->OpenRecordset(
            QString("SELECT * FROM [%1] WHERE [見積ID] = '%2' AND [見積種目No] = 1 AND [%3] = '%4'")
                .arg(element ? "顧客見積基本製作要素" : "顧客見積完成要素", estId, element ? "製作要素" : "部品名称",
                     name));
        if (rs.Eof())
            return QStringLiteral("<none>");
        const int unit = rs.FieldIndex(QStringLiteral("単価"));
        return rs.Value(QStringLiteral("価格")) + '|' + (unit < 0 ? QStringLiteral("<no column>") : rs.Value(unit));
    }
    SampleEstimatesOfOneCustomer m_samples;
    QString StoredTotal(const QString &estId)
    {
        return Conn()
            ->OpenRecordset("SELECT [見積総合計] FROM [顧客見積情報] WHERE [見積ID] = '" + estId + "'")
            .Value(0);
    }
};

// Each case types on one line of item 1: 数量 1, then 価格, then 数量 before the save; after
// re-opening, 数量 again. The stored 単価 is the clerk's unit price, and what the screen shows
// after re-opening is what the save stores, 見積総合計 included.
TEST_F(CsEstimateHandPriceTest, TypedPriceSurvivesSavingAndReopening)
{
    const struct Case {
        int tab;
        const char *name;
        const char *price;    // typed at 数量 1 ("": none typed)
        const char *qty;      // typed before the save
        const char *saved;    // 価格|単価 stored
        const char *reopened; // 数量 typed after re-opening
        const char *amount;   // 価格 then
    } cases[] = {
        {F::TabMkElm, "基本価格", "12,345", "2", "24690|12345", "3", "37035"},
        {F::TabCpElm, "膝継手", "5,000", "2", "10000|5000", "3", "15000"},
        // Saved at 数量 0: the price comes back with the line.
        {F::TabMkElm, "基本価格", "12,345", "0", "0|12345", "2", "24690"},
        {F::TabCpElm, "膝継手", "5,000", "0", "0|5000", "1", "5000"},
        // A line the tables do not price (仕上げ, 7,000) keeps its unit price through 0.
        {F::TabMkElm, "仕上げ", "", "0", "0|7000", "3", "21000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.price + " x" + c.qty);
        const QString estId = StoreUnpaid();
        const int nameCol = c.tab == F::TabMkElm ? int(F::McMakeElmt) : int(F::CcPartsNm);
        const int qtyCol = c.tab == F::TabMkElm ? int(F::McSuryo) : int(F::CcSuryo);
        const int priceCol = c.tab == F::TabMkElm ? int(F::McPrice) : int(F::CcPrice);
        {
            auto f = OpenOnTab(estId, c.tab);
            FlexGrid *g = Grid(*f, c.tab);
            const int row = ScreenDriving::RowReading(g, nameCol, c.name);
            ASSERT_GT(row, 0);
            if (*c.price) {
                ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, qtyCol, "1"));
                ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, priceCol, c.price));
            }
            ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, qtyCol, c.qty));
            Save(*f);
            EXPECT_TRUE(TryClose(*f));
        }
        EXPECT_EQ(StoredLine(estId, c.tab, c.name), c.saved);

        auto f = OpenOnTab(estId, c.tab);
        FlexGrid *g = Grid(*f, c.tab);
        const int row = ScreenDriving::RowReading(g, nameCol, c.name);
        ASSERT_GT(row, 0);
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, qtyCol, c.reopened));
        EXPECT_EQ(g->TextMatrix(row, priceCol), c.amount);
        const QString shownTotal = f->lblEstTotal[0]->text();
        Save(*f);
        EXPECT_EQ(StoredLine(estId, c.tab, c.name).section('|', 0, 0), c.amount);
        EXPECT_EQ(Format(StoredTotal(estId), "#,##0"), shownTotal);
        EXPECT_TRUE(TryClose(*f));
    }
}

// 価格更新 and 個人クリア on a re-opened estimate: a hand-priced line the tables price (基本価格,
// 150,000) takes their price again and follows them; one they do not price (仕上げ) keeps the
// clerk's price. 価格更新 then stores it so (個人クリア's screen is left unsaved: it would
// register a new customer).
TEST_F(CsEstimateHandPriceTest, NewPricesRepriceOnlyWhatTheTablesPrice)
{
    const QString estId = StoreUnpaid();
    {
        auto f = OpenOnTab(estId, F::TabMkElm);
        FlexGrid *g = f->flxMkElm;
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, ScreenDriving::RowReading(g, F::McMakeElmt, "基本価格"), F::McPrice,
                                              "12,345"));
        ASSERT_TRUE(
            ScreenDriving::TypeInCell(g, ScreenDriving::RowReading(g, F::McMakeElmt, "仕上げ"), F::McPrice, "8,000"));
        Save(*f);
        EXPECT_TRUE(TryClose(*f));
    }
    const struct {
        const char *button;
        int question;
    } buttons[] = {{"cmdPrivateClear", 204}, {"cmdNewPrice", 205}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.button);
        auto f = OpenOnTab(estId, F::TabMkElm);
        // The sample's lines the tables do not know are reported (and kept).
        Msgs()
            .ExpectMsg(b.question, QString(), vbYes)
            .ExpectMsg(902, QStringLiteral("更新処理中に該当するデータが存在しない。"
                                           "またはデータが複数存在しました。ログ内容をご確認ください。"));
        f->findChild<QPushButton *>(b.button)->click();
        Msgs().Verify();
        FlexGrid *g = f->flxMkElm;
        const int basic = ScreenDriving::RowReading(g, F::McMakeElmt, "基本価格");
        const int finish = ScreenDriving::RowReading(g, F::McMakeElmt, "仕上げ");
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, basic, F::McSuryo, "2"));
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, finish, F::McSuryo, "2"));
        EXPECT_EQ(g->TextMatrix(basic, F::McPrice), "300000");
        EXPECT_EQ(g->TextMatrix(finish, F::McPrice), "16000");
        if (b.question == 205) {
            Save(*f);
            EXPECT_EQ(StoredLine(estId, F::TabMkElm, "基本価格"), "300000|");
            EXPECT_EQ(StoredLine(estId, F::TabMkElm, "仕上げ"), "16000|8000");
        }
    }
}

// 数量 and 価格 typed with commas: the limit (2 and 8 digits) counts the digits; a number of more
// digits is refused at the cell, the message naming the largest amount, and the cell keeps what
// it had.
TEST_F(CsEstimateHandPriceTest, CellLengthsCountDigitsNotCommas)
{
    auto f = OpenOnTab(StoreUnpaid(), F::TabMkElm);
    FlexGrid *g = f->flxMkElm;
    const struct {
        int col;
        QString typed;
        QString cell;    // afterwards
        QString refused; // the message, if any
    } cases[] = {
        {F::McPrice, "1,000,000", "1000000", ""},
        {F::McPrice, "99,999,999", "99999999", ""},
        {F::McPrice, "-1,234,567", "-1234567", ""},
        {F::McPrice, "100,000,000", "-1234567", "1行目の「価格」に99,999,999以内の整数を入力して下さい。"},
        {F::McPrice, "123456789", "-1234567", "1行目の「価格」に99,999,999以内の整数を入力して下さい。"},
        {F::McSuryo, "12", "12", ""},
        {F::McSuryo, "1,00", "12", "1行目の「数量」に整数を入力して下さい。"},
        {F::McSuryo, "100", "12", "1行目の「数量」に99以内の整数を入力して下さい。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (!c.refused.isEmpty())
            Msgs().ExpectMsg(101, c.refused);
        ASSERT_TRUE(KeyInCell(g, 1, c.col, c.typed));
        Msgs().Verify();
        EXPECT_EQ(g->TextMatrix(1, c.col), c.cell);
        if (c.typed == "123456789")
            Msgs().SaveLastPng(QStringLiteral("frmCsEstimate_price_digits_refused.png"));
    }
}

// A 価格 or 数量 cell that refuses what is typed in it as 反映 is clicked or pressed stops the save,
// on either line grid: the refusal once, the cell as it was with the focus and its editor open,
// the database as it was; the next 反映 saves. Enter after a refusal leaves the cursor on the cell.
TEST_F(CsEstimateHandPriceTest, RefusedCellStopsTheSave)
{
    const QString estId = StoreUnpaid();
    const struct {
        int tab;
        int col;
        QString typed;
        QString message;
    } cases[] = {
        {F::TabMkElm, F::McPrice, "123456789", "1行目の「価格」に99,999,999以内の整数を入力して下さい。"},
        {F::TabMkElm, F::McSuryo, "1,00", "1行目の「数量」に整数を入力して下さい。"},
        {F::TabCpElm, F::CcPrice, "12,34", "1行目の「価格」に整数を入力して下さい。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        for (ScreenDriving::CellLeftBy by : ScreenDriving::kEveryWayOfLeaving) {
            auto f = OpenOnTab(estId, c.tab);
            const QString stored = DatabaseText(Conn());
            ScreenDriving::ExpectCellKeepsRefusal(Msgs(), Grid(*f, c.tab), 1, c.col, c.typed, c.message, f->cmdExec,
                                                  by);
            EXPECT_EQ(DatabaseText(Conn()), stored);
            if (c.col == F::McPrice && by == ScreenDriving::CellLeftBy::Click) {
                EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimate_refused_cell_reopened.png")));
            }
            Save(*f);
        }
    }
}

} // namespace
