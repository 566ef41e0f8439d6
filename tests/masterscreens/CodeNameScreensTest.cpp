// The master list screens with a code and a name: production staff (frmChargeData), billing
// parties (frmClaimData), ordering institutions (frmOrderData) and attending doctors
// (frmDoctorData). Every case runs on all four: their controls, the limits and findings of the
// code and the name, a new row with a code only, display order read descending and a move, text
// still being typed at 反映 and at closing, and ticked rows.
#include "MasterListFixture.h"
#include "support/app/StoredBytes.h"

#include "masterscreens/frmChargeData.h"
#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmDoctorData.h"
#include "masterscreens/frmOrderData.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "ui/clsIME.h"

#include <functional>

namespace {

struct Screen {
    const char *form;
    std::function<std::unique_ptr<frmMasterList>()> make;
    QString caption, title, grid, upDown;
    QString table, key, code, name;
    QStringList headers;                          // every column's header
    int codeEdit, codeCheck, nameEdit, nameCheck; // check 0: none
    int tick;                                     // the row state and stored validity follow it
    QString subject, finding1, finding2;
    QStringList names;            // of rows 1 to 3
    bool buttonsTabFirst = false; // 反映 and the buttons come before the grid in the Tab order
    friend void PrintTo(const Screen &s, std::ostream *os) { *os << s.form; }
};

const Screen kScreens[] = {
    {"frmChargeData",
     [] { return std::make_unique<frmChargeData>(); },
     "製作担当者一覧",
     "製作担当者情報一覧",
     "flxProducer",
     "cmdUpDown",
     "製作担当者",
     "製作担当者No",
     "製作担当者コード",
     "製作担当者",
     {"", "ID", "表示順", "製作担当者コード", "製作担当者", "無効", "フラグ", "有効Flg"},
     20,
     10,
     50,
     25,
     5,
     "製作担当者マスタ",
     "製作担当者コードが入力されていません。適切なデータを入力してください。",
     "既に同じ製作担当者コードが存在しています｡",
     {"佐藤 健一", "鈴木 美咲", "高橋 誠"}},
    {"frmClaimData",
     [] { return std::make_unique<frmClaimData>(); },
     "請求先一覧",
     "請求先情報一覧",
     "flxClaim",
     "cmdUpDown",
     "請求先",
     "請求先No",
     "請求先コード",
     "請求先",
     {"", "ID", "表示順", "請求先コード", "請求先", "無効", "フラグ", "有効Flg"},
     20,
     10,
     80,
     40,
     5,
     "請求先マスタ",
     "請求先コードが入力されていません。適切なデータを入力してください。",
     "既に同じ請求先コードが存在しています｡",
     {"札幌市保健福祉局", "北海道社会保険診療報酬支払基金", "旭川市福祉保険部"}},
    {"frmOrderData",
     [] { return std::make_unique<frmOrderData>(); },
     "受注先一覧",
     "受注先情報一覧",
     "flxOrder",
     "cbUpDown",
     "受注先",
     "受注先No",
     "受注先コード",
     "受注先",
     {"", "ID", "表示順", "受注先コード", "名称", "無効", "フラグ", "有効flg"},
     10,
     0,
     25,
     0,
     5,
     "受注先マスタ",
     "受注先コードが入力されていません。適切なデータを入力してください。",
     "既に同じ受注先コードが存在しています｡",
     {"北総合病院", "南整形外科クリニック", "旧東病院"},
     true},
    {"frmDoctorData",
     [] { return std::make_unique<frmDoctorData>(); },
     "主治医一覧",
     "主治医情報一覧",
     "flxDoctor",
     "cmdUpDown",
     "主治医",
     "主治医No",
     "主治医コード",
     "主治医",
     {"", "ID", "表示順", "主治医コード", "主治医", "受注先No", "受注先コード", "受注先", "無効", "フラグ", "有効Flg"},
     20,
     10,
     30,
     15,
     8,
     "主治医マスタ",
     "主治医コードが入力されていません。適切なデータを入力してください。",
     "既に同じ主治医コードが存在しています｡",
     {"伊藤 直樹", "渡辺 由美", "中村 浩"}},
};

const QStringList kCodes = {"A01", "B02", "C03"};

class CodeNameScreensTest : public MasterListFixture, public ::testing::WithParamInterface<Screen> {
protected:
    const Screen &T() const { return GetParam(); }
    int StateCol() const { return T().tick + 1; }
    int StoredCol() const { return T().tick + 2; }

    // Rows 1 to 3 with the codes A01, B02, C03 and 順番 ascending; row 3 invalid.
    void Seed()
    {
        Exec("DELETE FROM [" + T().table + "]");
        for (int i = 0; i < 3; ++i)
            Exec(QString("INSERT INTO [%1] ([%2], [%3], [%4], [順番], [有効Flg]) VALUES (%5, '%6', '%7', "
                         "'2025010100000%5', %8)")
                     .arg(T().table, T().key, T().code, T().name)
                     .arg(i + 1)
                     .arg(kCodes[i], T().names[i])
                     .arg(i == 2 ? 1 : 0));
    }
    std::unique_ptr<frmMasterList> OpenIt() { return Opened(T().make()); }
    QPushButton *UpDownNamed(frmMasterList &f, int index) { return UpDown(f, index, T().upDown); }
    // Key, code, name, 順番 and 有効Flg by key.
    QStringList Stored()
    {
        return Rows(QString("SELECT [%1], [%2], [%3], [順番], [有効Flg] FROM [%4] ORDER BY [%1]")
                        .arg(T().key, T().code, T().name, T().table));
    }
    QString Message(int finding) const
    {
        switch (finding) {
        case 1: return T().finding1;
        case 2: return T().finding2;
        case 3: return QString("入力できる最大数(%1)を超えています。").arg(T().codeCheck);
        case 4: return QString("入力できる最大数(%1)を超えています。").arg(T().nameCheck);
        default: return QString();
        }
    }
};

// The screen's names, captions and columns; the list in code order with the invalid row greyed;
// 削除 and the reorder controls hidden; the focus on the grid, or on 反映 where it comes last.
TEST_P(CodeNameScreensTest, OpeningAndControls)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(f->objectName(), T().form);
    EXPECT_EQ(f->windowTitle(), T().caption);
    EXPECT_EQ(f->Label_top[6]->text(), T().title);
    EXPECT_EQ(g->objectName(), T().grid);
    ASSERT_EQ(g->Cols(), T().headers.size());
    for (int c = 0; c < g->Cols(); ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), T().headers[c]) << c;
        const bool hidden = c == 1 || c == 2 || c >= StateCol() || (T().tick == 8 && c == frmDoctorData::ColOrderNo);
        EXPECT_EQ(g->ColHidden(c), hidden) << c;
    }
    EXPECT_EQ(Column(g, 3), kCodes + QStringList{""});
    EXPECT_EQ(Column(g, 4), T().names + QStringList{""});
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "*"}));
    EXPECT_EQ(g->TextMatrix(4, StoredCol()), "0");
    EXPECT_TRUE(Ticked(g, 3, T().tick));
    for (int c : {3, 4, T().tick})
        EXPECT_EQ(g->CellBackColor(3, c), QColor(230, 230, 230)) << c;
    EXPECT_EQ(g->CellCheckState(4, T().tick), int(FlexGrid::NoCheckbox));
    EXPECT_FALSE(Named(*f, "cbDel")->isVisible());
    EXPECT_FALSE(UpDownNamed(*f, 0)->isVisible());
    EXPECT_FALSE(UpDownNamed(*f, 1)->isVisible());
    // The first keys type into the first text cell, also where the buttons come first by Tab.
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, 3));
}

// A row is checked when the cursor leaves it for another row; a finding shows at once, stays on
// the row and is shown again by 反映, which then writes nothing. The editors keep to their
// limits, so on the institutions' screen (no length checks) a longer text arrives cut and
// passes. Codes compare exactly and a ticked row's code is no duplicate. A code that shows nothing
// is none: blanks of any width (the no-break space of text copied from a web page, the spaces of
// U+2000 to U+200A, the full-width one), the Braille blank and the invisible characters, which the
// editor drops.
TEST_P(CodeNameScreensTest, FindingsWhenARowIsLeftAndOn反映)
{
    struct Case {
        QString code, name; // null: not typed
        int finding;
    };
    const QString code10 = "ABCDEFGHIJ";
    const int nameAt = T().nameCheck ? T().nameCheck : T().nameEdit;
    const QString longName = QString(nameAt, QChar(u'あ'));
    const Case cases[] = {
        {"", QString(), 1},
        {"\u00A0", QString(), 1},
        {"\u2003", QString(), 1},
        {"\u3000\u00A0", QString(), 1},
        {"\u200B\uFEFF", QString(), 1},
        {"\u2800", QString(), 1}, // the Braille blank, drawn as a blank
        {code10, QString(), 0},
        {code10 + "K", QString(), T().codeCheck ? 3 : 0},
        {QString(), longName, 0},
        {QString(), longName + "い", T().nameCheck ? 4 : 0},
        {"B02", QString(), 2},
        {"C03", QString(), 0}, // the code of an invalid row
        {"B02 ", QString(), 0},
        {"b02", QString(), 0},
        {"Ｂ02", QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.code + "/" + c.name).toStdString());
        Seed();
        auto f = OpenIt();
        FlexGrid *g = GridOf(*f);
        if (!c.code.isNull()) {
            ASSERT_TRUE(Type(g, 1, 3, c.code));
        }
        if (!c.name.isNull()) {
            ASSERT_TRUE(Type(g, 1, 4, c.name));
        }
        const QString code = g->TextMatrix(1, 3), name = g->TextMatrix(1, 4);
        EXPECT_EQ(code, c.code.isNull() ? kCodes[0] : DropControlChars(c.code).left(T().codeEdit));
        EXPECT_EQ(name, c.name.isNull() ? T().names[0] : c.name.left(T().nameEdit));
        if (c.finding)
            Msgs().ExpectMsg(901, Message(c.finding));
        Go(g, 2, 3);
        EXPECT_EQ(g->TextMatrix(1, StateCol()), c.finding ? QString::number(c.finding) : "6");
        if (c.finding) {
            EXPECT_EQ(g->Row(), 1);
            const QStringList before = Stored();
            Msgs().ExpectMsg(901, Message(c.finding));
            Named(*f, "cbExec")->click();
            EXPECT_EQ(Stored(), before);
            Msgs().Verify();
            Msgs().ExpectMsg(201, T().subject + "は変更されています。保存しますか？", vbNo);
            f->close();
            continue;
        }
        EXPECT_EQ(g->Row(), 2);
        Write(*f);
        // The store writes texts without trailing blanks.
        EXPECT_EQ(Stored().value(0), "1|" + RTrim(code) + "|" + name + "|20250101000001|0");
    }
}

// The editors take their limit and refuse the next character: the code's with the input method
// closed, the name's with it open in full-width hiragana.
TEST_P(CodeNameScreensTest, TheEditorsRefuseTheCharacterPastTheirLimits)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    clsIME ime;
    ime.SetTarget(g);
    auto typeKeys = [&](int col, QChar ch, int count) {
        g->setFocus();
        Go(g, 1, col);
        for (int i = 0; i < count; ++i)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        EXPECT_EQ(ime.IMEOpen(), col == 4) << col;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the view commits an Enter through the event loop
    };
    typeKeys(3, QChar(u'7'), T().codeEdit + 1);
    EXPECT_EQ(g->TextMatrix(1, 3), QString(T().codeEdit, QChar(u'7')));
    typeKeys(4, QChar(u'か'), T().nameEdit + 1);
    EXPECT_EQ(g->TextMatrix(1, 4), QString(T().nameEdit, QChar(u'か')));
    EXPECT_EQ(ime.IMEMode(), 1);
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// A new row with a code only is written with an empty name (and, for a doctor, no institution)
// and a 順番 of the moment; the list is read again in code order.
TEST_P(CodeNameScreensTest, ANewRowWithACodeOnly)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(Type(g, 4, 3, "A00"));
    Write(*f);
    EXPECT_EQ(Stored().value(3), "4|A00||" + clock.Stamp() + "|0");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM [" + T().table + "] WHERE [" + T().name + "] IS NULL"), QStringList{"1"});
    if (T().tick == 8) {
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM [主治医] WHERE [受注先No] IS NULL"), QStringList{"4"});
    }
    EXPECT_EQ(Column(g, 3), QStringList({"A00", "A01", "B02", "C03", ""}));
    EXPECT_EQ(Column(g, StateCol()), QStringList({"", "", "", "", ""}));
}

// 表示順 lists the valid rows first, the highest 順番 first; ▲/▼ exchange two rows' 順番 in the
// table at once, also where they shared one.
TEST_P(CodeNameScreensTest, DisplayOrderDescendingAndAMove)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Named(*f, "cmdSort")->text(), "表示順▼");
    EXPECT_TRUE(UpDownNamed(*f, 0)->isVisible() && UpDownNamed(*f, 1)->isVisible());
    EXPECT_TRUE(Named<QLabel>(*f, "lblUpDown")->isVisible());
    EXPECT_EQ(Column(g, 3), QStringList({"B02", "A01", "C03", ""}));
    Go(g, 1, 3);
    UpDownNamed(*f, 1)->click();
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(Column(g, 3), QStringList({"A01", "B02", "C03", ""}));
    EXPECT_EQ(Stored(),
              QStringList({"1|A01|" + T().names[0] + "|20250101000002|0", "2|B02|" + T().names[1] + "|20250101000001|0",
                           "3|C03|" + T().names[2] + "|20250101000003|1"}));
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Column(g, 3), QStringList({"A01", "B02", "C03", ""}));

    // Two rows sharing a short 順番, whose next value would be wider: the move holds in the
    // table as well.
    Exec("UPDATE [" + T().table + "] SET [順番] = '9' WHERE [有効Flg] = 0");
    Named(*f, "cmdSort")->click();
    QStringList shown = Column(g, 3);
    shown.swapItemsAt(0, 1);
    Go(g, 1, 3);
    UpDownNamed(*f, 1)->click();
    EXPECT_EQ(Column(g, 3), shown);
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Column(g, 3), shown);
}

// A name typed alone into the new-entry row, the cursor still in its cell, makes the row new
// both on 反映 and on closing: finding 1 follows instead of the name being dropped.
TEST_P(CodeNameScreensTest, ANameTypedAloneIsNeverDropped)
{
    Seed();
    const QStringList before = Stored();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(Type(g, 4, 4, T().names[0]));
    Msgs().ExpectMsg(901, T().finding1);
    Named(*f, "cbExec")->click();
    EXPECT_EQ(g->TextMatrix(4, StateCol()), "5");
    Msgs().Verify();

    auto again = OpenIt();
    g = GridOf(*again);
    ASSERT_TRUE(Type(g, 4, 4, T().names[0]));
    Msgs().ExpectMsg(201, T().subject + "は変更されています。保存しますか？", vbYes).ExpectMsg(901, T().finding1);
    Named(*again, "cbClose")->click();
    EXPECT_TRUE(again->isVisible());
    Msgs().ExpectMsg(201, QString(), vbNo);
    Named(*again, "cbClose")->click();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(Stored(), before);
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// A ticked row is held to no check but the duplicate's partner: its long code is written cut to
// the check limit (on the institutions' screen, an emptied code is written empty).
TEST_P(CodeNameScreensTest, ATickedRowIsSparedTheChecks)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    const QString code = T().codeCheck ? "ABCDEFGHIJKLMNO" : "";
    ASSERT_TRUE(Type(g, 1, 3, code));
    g->setFocus();
    Go(g, 1, T().tick);
    Space(g);
    Go(g, 2, 3);
    EXPECT_EQ(g->TextMatrix(1, StateCol()), "6");
    Write(*f);
    EXPECT_EQ(Stored().value(0), "1|" + code.left(10) + "|" + T().names[0] + "|20250101000001|1");
}

// A stored text longer than its check limit (from an older program or another workstation) that
// the clerk leaves alone is stored as read when the row is written for another cell or for its
// tick: neither cut nor refused with a length finding the clerk has no part in. Every other column
// of the rows holding what an older database may hold (texts whose bytes are no UTF-8, dates with
// a time of day, or NULL wherever a column may hold no value) is stored again byte for byte.
TEST_P(CodeNameScreensTest, AStoredTextLeftAloneIsStoredAsReadWhateverItsLength)
{
    const QString longCode = "A00000000000"; // 12, past every code's check limit; listed first
    const QString longName = QString(T().nameEdit + 3, QChar(u'長'));
    struct Case {
        const char *what;
        std::function<void(FlexGrid *)> change;
        QString code, name; // what is stored after 反映
    };
    const Case cases[] = {
        {"the tick only",
         [&](FlexGrid *g) {
             Go(g, 1, T().tick);
             Space(g);
         },
         longCode, longName},
        {"the name typed", [&](FlexGrid *g) { ASSERT_TRUE(Type(g, 1, 4, "新しい名前")); }, longCode, "新しい名前"},
        {"the code typed", [&](FlexGrid *g) { ASSERT_TRUE(Type(g, 1, 3, "Z99")); }, "Z99", longName},
    };
    for (const bool nulls : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (nulls ? ", NULL" : ", odd bytes"));
            Seed();
            Exec(QString("UPDATE [%1] SET [%2] = '%3', [%4] = '%5' WHERE [%6] = 1")
                     .arg(T().table, T().code, longCode, T().name, longName, T().key));
            // The columns the change writes (有効Flg only where the tick is flipped). A row's empty
            // 順番 is given a stamp when the row is written.
            const bool tick = c.code == longCode && c.name == longName;
            QStringList written = {T().code, T().name, "更新日", "登録日", "編集者No"};
            if (tick)
                written << "有効Flg";
            if (nulls)
                StoredBytes::MakeNull(DbPath(), T().table, QString(), written + QStringList{"順番"});
            else
                StoredBytes::MakeOdd(DbPath(), T().table, QString(), written);
            const QStringList before = StoredBytes::Rows(DbPath(), T().table, written);
            auto f = OpenIt();
            FlexGrid *g = GridOf(*f);
            ASSERT_EQ(g->TextMatrix(1, 3), longCode);
            g->setFocus();
            c.change(g);
            Go(g, 2, 3);
            Write(*f);
            const QStringList stored = Stored().value(0).split('|');
            EXPECT_EQ(stored.value(1), c.code);
            EXPECT_EQ(stored.value(2), c.name);
            EXPECT_EQ(StoredBytes::Changed(T().table, before, StoredBytes::Rows(DbPath(), T().table, written))
                          .join('\n')
                          .toStdString(),
                      "");
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, CodeNameScreensTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen> &i) { return std::string(i.param.form); });

} // namespace
