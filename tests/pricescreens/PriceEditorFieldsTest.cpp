// Each price-row editor's own fields: where a stored row shows and where each control is saved
// (trailing blanks kept or removed), the byte limits of the key combos, the lists, the coded
// lists of 採型採寸区分 and 交付修理区分, and the parts editor's 無効 and 使用設定.
#include "pricescreens/PriceEditorFixture.h"
#include "support/app/StoredBytes.h"

namespace {

// What a control shows, as text: a combo's text, a box's value, "1"/"0" for a check box.
QString Shown(QWidget *editor, const QString &name)
{
    QWidget *w = editor->findChild<QWidget *>(name);
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *n = qobject_cast<ImNumber *>(w))
        return n->Value();
    if (auto *t = qobject_cast<ImText *>(w))
        return t->Text();
    if (auto *b = qobject_cast<QCheckBox *>(w))
        return b->isChecked() ? "1" : "0";
    ADD_FAILURE() << "no control " << name.toStdString();
    return {};
}

const EditorKind &Kind(const QString &name)
{
    for (const EditorKind &k : EditorKinds())
        if (k.Name == name)
            return k;
    throw std::runtime_error("no editor " + name.toStdString());
}

struct FieldCase {
    const char *Control;
    const char *Column;
    const char *ShownBefore; // the fixture row's value as shown
    const char *Put;         // what the user leaves in the control
    const char *Stored;      // what the column then holds
};

// Every field of each editor on a fixture row: shown where it belongs, saved where it belongs.
// The editors hand 採型区分, 順番 and the texts over as typed and the other keys without their
// trailing blanks; the SQL builder then writes every value without trailing blanks (leading
// ones stay).
TEST_F(PriceEditorTest, EachFieldShowsAndSavesInItsColumn)
{
    const QList<std::pair<QString, QList<FieldCase>>> editors = {
        {"frmKakakuSYU",
         {{"cboItem", "種目", "下肢装具", "体幹装具 ", "体幹装具"},
          {"cboPickKbn", "採型区分", "短下肢装具", "硬性 ", "硬性"},
          {"cboName", "名称", "短下肢装具", "ジュエット型 ", "ジュエット型"},
          {"cboForm", "形式", "片側支柱", "O'Brien式 ", "O'Brien式"},
          {"chkUseFlg", "有効Flg", "0", "1", "1"}}},
        {"frmKakakuKI",
         {{"txSeqNo", "順番", "4", " 4a ", " 4a"},
          {"cboItem", "種目", "下肢装具", "装具 ", "装具"},
          {"cboPickKbn", "採型区分", "長下肢装具", "長下肢 ", "長下肢"},
          {"cboName", "名称", "長下肢装具", "KAFO ", "KAFO"},
          {"cboForm", "形式", "両側支柱", "片側 ", "片側"},
          {"txApply", "適用", "", "3", "3"},
          {"cboPickStyle", "採型採寸区分", "採型", "採寸", "2"},
          {"chkUseFlg", "有効Flg", "0", "1", "1"},
          {"numNewKakaku1", "新価格１", "60000", "61000", "61000"},
          {"numNewKakaku2", "新価格２", "58000", "59000", "59000"},
          {"numNewKakaku3", "新価格３", "55000", "56000", "56000"},
          {"numOldKakaku1", "旧価格１", "59000", "60500", "60500"},
          {"numOldKakaku2", "旧価格２", "57000", "58500", "58500"},
          {"numOldKakaku3", "旧価格３", "54000", "9999999", "9999999"}}},
        {"frmKakakuADD",
         {{"txSeqNo", "順番", "1", "01", "01"},
          {"cboItem", "種目", "下肢装具", "体幹装具 ", "体幹装具"},
          {"cboPickKbn", "採型区分", "長下肢装具", "硬性 ", "硬性"},
          {"cboAddElmt", "加算要素", "膝継手（遊動式）", "膝継手（固定式） ", "膝継手（固定式）"},
          {"cboGrantRepair", "交付修理区分", "交付", "修理", "2"},
          {"chkUseFlg", "有効Flg", "0", "1", "1"},
          {"numNewKakaku", "新価格", "12000", "12500", "12500"},
          {"numOldKakaku", "旧価格", "11800", "0", "0"}}},
        {"frmKakakuSEI",
         {{"txSeqNo", "順番", "1", "1 ", "1"},
          {"cboItem", "種目", "下肢装具", "体幹装具 ", "体幹装具"},
          {"cboPickKbn", "採型区分", "長下肢装具", "硬性 ", "硬性"},
          {"cboMakeElmt", "製作要素", "支柱", "半月 ", "半月"},
          {"cboMaterials", "原材料", "両側金属支柱", "カーボン ", "カーボン"},
          {"chkUseFlg", "有効Flg", "0", "1", "1"},
          {"numNewKakaku1", "新価格１", "20000", "21000", "21000"},
          {"numNewKakaku2", "新価格２", "19000", "19500", "19500"},
          {"numNewKakaku3", "新価格３", "18000", "18500", "18500"},
          {"numOldKakaku1", "旧価格１", "19800", "20100", "20100"},
          {"numOldKakaku2", "旧価格２", "18800", "18900", "18900"},
          {"numOldKakaku3", "旧価格３", "17800", "17900", "17900"}}},
        {"frmKakakuKAN",
         {{"cboItem", "種目", "殻構造義足", "骨格構造義足 ", "骨格構造義足"},
          {"cboName", "名称", "膝継手", "足部 ", "足部"},
          {"cboForm", "形式", "単軸", "多軸 ", "多軸"},
          {"cboMakerNm", "メーカ名", "架空工業", "見本機器 ", "見本機器"},
          {"cboPartsCd", "部品コード", "K-100", "K-100A ", "K-100A"},
          {"txUseChar", "使用設定文字", "使用", "使用中 ", "使用中"},
          {"txUseDmmy", "使用設定ダミー", "", " x ", " x"},
          {"txMemo", "備考", "標準品", " 互換品あり ", " 互換品あり"},
          {"numNewKakaku", "新価格", "50000", "51000", "51000"},
          {"numOldKakaku", "旧価格", "49000", "50000", "50000"}}},
    };
    for (const auto &[name, fields] : editors) {
        SCOPED_TRACE(name.toStdString());
        const EditorKind &kind = Kind(name);
        auto f = Open(kind, 1, kind.RowId);
        ASSERT_TRUE(f);
        for (const FieldCase &c : fields)
            EXPECT_EQ(Shown(f.get(), c.Control), QString::fromUtf8(c.ShownBefore)) << c.Control;
        EXPECT_TRUE(f->grab().save(ArtifactPath(name + ".png")));

        for (const FieldCase &c : fields)
            Put(f.get(), c.Control, QString::fromUtf8(c.Put));
        f->cbExec->click();
        ASSERT_TRUE(f->Updated());
        const auto row = RowOf(kind.Table, kind.RowId);
        for (const FieldCase &c : fields)
            EXPECT_EQ(row.value(c.Column), QString::fromUtf8(c.Stored)) << c.Column;
    }
}

// A stored price row as an older database may hold it (texts whose bytes are no UTF-8, dates with
// a time of day), opened in each editor and given one new old price (or 有効 flipped): every other
// column is stored byte for byte as it was read.
TEST_F(PriceEditorTest, OddStoredValuesAreStoredAsReadByteForByte)
{
    ExpectOneChangeStoresTheRestAsRead(
        [&](const EditorKind &kind, const QString &) {
            StoredBytes::MakeOdd(DbPath(), kind.Table, "[ID] = " + kind.RowId);
        },
        false);
}

// A stored price row without its optional values (NULL in every column but the ID and 種目: no
// code, no 有効Flg, no price) opened in each editor and given one new old price (or 有効 flipped):
// every other column stays as read, NULL as NULL, though a list shows its first entry for a NULL
// code and 無効 shows clear for a NULL 有効Flg.
TEST_F(PriceEditorTest, StoredNullsAreStoredAsRead)
{
    ExpectOneChangeStoresTheRestAsRead(
        [&](const EditorKind &kind, const QString &changedColumn) {
            StoredBytes::MakeNull(DbPath(), kind.Table, "[ID] = " + kind.RowId, {"種目", changedColumn});
        },
        true);
}

// Typed key texts stop at their limit in Shift-JIS bytes: a full-width character counts two, a
// half-width katakana one.
TEST_F(PriceEditorTest, KeyCombosTakeTheirLimitInBytes)
{
    struct Case {
        const char *Editor;
        const char *Combo;
        int Bytes;
    };
    const Case cases[] = {
        {"frmKakakuSYU", "cboItem", 36},    {"frmKakakuSYU", "cboPickKbn", 12},  {"frmKakakuSYU", "cboName", 20},
        {"frmKakakuSYU", "cboForm", 20},    {"frmKakakuKI", "cboItem", 36},      {"frmKakakuKI", "cboForm", 20},
        {"frmKakakuADD", "cboAddElmt", 48}, {"frmKakakuSEI", "cboMakeElmt", 20}, {"frmKakakuSEI", "cboMaterials", 48},
        {"frmKakakuSEI", "cboPickKbn", 12}, {"frmKakakuKAN", "cboName", 16},     {"frmKakakuKAN", "cboForm", 34},
        {"frmKakakuKAN", "cboMakerNm", 16}, {"frmKakakuKAN", "cboPartsCd", 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Editor) + " " + c.Combo);
        auto f = Open(Kind(c.Editor), 0);
        auto *combo = Ctl<QComboBox>(f.get(), c.Combo);
        const int full = c.Bytes / 2;
        Type(combo, QString(full + 1, QChar(u'義')));
        EXPECT_EQ(combo->currentText(), QString(full, QChar(u'義')));
        combo->setEditText(QString());
        Type(combo, QString(c.Bytes + 1, QChar(u'ｱ')));
        EXPECT_EQ(combo->currentText(), QString(c.Bytes, QChar(u'ｱ')));
        // One half-width character leaves room for one full-width character less.
        combo->setEditText(QString());
        Type(combo, QStringLiteral("ｱ") + QString(full, QChar(u'肢')));
        EXPECT_EQ(combo->currentText(), QStringLiteral("ｱ") + QString(full - 1, QChar(u'肢')));
    }
    // 18 full-width characters of 種目 are taken and stored whole; the 19th is refused.
    auto f = Open<frmKakakuSYU>(0);
    Type(f->cboItem, QStringLiteral("下肢装具股義足大腿義足下腿義足足部装具"));
    f->cbExec->click();
    EXPECT_EQ(RowOf("価格種目", f->ItemId()).value("種目"), QStringLiteral("下肢装具股義足大腿義足下腿義足足部装"));
}

// Price boxes take whole yen from 0 to 9,999,999 shown with separators, 適用 one digit; a box
// the user empties holds 0. A refused entry names the box and its range, and the box keeps its
// value; commas are read only where they group by three.
TEST_F(PriceEditorTest, NumberBoxesKeepTheirRange)
{
    auto f = Open<frmKakakuKI>(1, "201");
    const QString newPrice = QStringLiteral("「新価格（15歳以上）」に0～9,999,999の数値を入力して下さい。");
    struct Case {
        ImNumber *Box;
        const char *Typed;
        const char *Value;
        const char *Display;
        QString Refusal; // "" when taken
    };
    const Case cases[] = {
        {f->numNewKakaku1, "9999999", "9999999", "9,999,999", {}},
        {f->numNewKakaku1, "10000000", "60000", "60,000", newPrice}, // above the maximum
        {f->numNewKakaku1, "-5", "60000", "60,000", newPrice},
        {f->numNewKakaku1, "1,234", "1234", "1,234", {}},
        {f->numNewKakaku1, "1,23", "60000", "60,000", newPrice},
        {f->numNewKakaku1, "12,34", "60000", "60,000", newPrice},
        {f->numOldKakaku3, "5,0000", "60000", "60,000",
         QStringLiteral("「旧価格（0～5歳）」に0～9,999,999の数値を入力して下さい。")},
        {f->numNewKakaku1, "", "0", "0", {}},
        {f->txApply, "3", "3", "3", {}},
        {f->txApply, "12", "", "", QStringLiteral("「適用」に0～9の数値を入力して下さい。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        c.Box->SetValue(c.Box == f->txApply ? QString() : QStringLiteral("60000"));
        c.Box->setFocus();
        QTest::keyClick(c.Box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.Box, Qt::Key_Delete);
        Type(c.Box, QString::fromLatin1(c.Typed));
        if (!c.Refusal.isEmpty())
            Msgs().ExpectMsg(101, c.Refusal);
        f->cboItem->setFocus();
        Msgs().Verify();
        EXPECT_EQ(c.Box->Value(), c.Value);
        EXPECT_EQ(c.Box->text(), c.Display);
    }
    // 反映 by its key takes the entry being typed first: a refused one stops the save.
    const auto stored = RowOf("価格基本", "201");
    f->numNewKakaku2->setFocus();
    QTest::keyClick(f->numNewKakaku2, Qt::Key_A, Qt::ControlModifier);
    Type(f->numNewKakaku2, QStringLiteral("1,23"));
    Msgs().ExpectMsg(101, QStringLiteral("「新価格（6～14歳）」に0～9,999,999の数値を入力して下さい。"));
    f->cbExec->click();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(RowOf("価格基本", "201"), stored);
}

// Every price box of every editor names itself in its refusals: by its row's caption, or by
// 新価格/旧価格 and its age band.
TEST_F(PriceEditorTest, EveryPriceBoxSaysWhyItRefuses)
{
    const QMap<QString, QStringList> captions = {
        {"frmKakakuSYU", {}},
        {"frmKakakuKI",
         {"適用", "新価格（15歳以上）", "新価格（6～14歳）", "新価格（0～5歳）", "旧価格（15歳以上）",
          "旧価格（6～14歳）", "旧価格（0～5歳）"}},
        {"frmKakakuADD", {"新価格", "旧価格"}},
        {"frmKakakuSEI",
         {"新価格（15歳以上）", "新価格（6～14歳）", "新価格（0～5歳）", "旧価格（15歳以上）", "旧価格（6～14歳）",
          "旧価格（0～5歳）"}},
        {"frmKakakuKAN", {"新価格", "旧価格"}},
    };
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        auto f = Open(kind, 0);
        ASSERT_TRUE(f);
        EXPECT_EQ(ScreenDriving::ExpectNumberBoxesSayWhy(f.get()), captions.value(kind.Name));
    }
}

// Each key list holds every value of its column, those of withdrawn rows too, and does not
// follow the other keys; nothing is selected.
TEST_F(PriceEditorTest, KeyListsHoldTheWholeColumn)
{
    auto f = Open<frmKakakuSYU>(0);
    const QStringList forms = Entries(f->cboForm);
    for (const QString &v : QStringList{"旧式", "差込式", "リクライニング", "標準"}) // 旧式: a withdrawn row
        EXPECT_TRUE(forms.contains(v)) << v.toStdString();
    EXPECT_EQ(forms.size(), QSet<QString>(forms.begin(), forms.end()).size());
    EXPECT_EQ(f->cboForm->currentIndex(), -1);
    EXPECT_EQ(f->cboForm->currentText(), "");
    f->cboItem->setCurrentIndex(f->cboItem->findText("車椅子"));
    EXPECT_EQ(Entries(f->cboForm), forms);

    auto k = Open<frmKakakuKAN>(0);
    EXPECT_TRUE(Entries(k->cboPartsCd).contains("K-300")); // withdrawn
    EXPECT_TRUE(Entries(k->cboPartsCd).contains("A-2"));   // not in use
}

// 無効 on an item row takes it out of the estimate screens' item lists, not out of the editor's.
TEST_F(PriceEditorTest, WithdrawnItemLeavesTheEstimateListsOnly)
{
    auto f = Open<frmKakakuSYU>(1, "6");
    f->chkUseFlg->setChecked(true);
    f->cbExec->click();
    QList<clsPriceItem> forms;
    items().GetListSumForm(forms, "下肢装具", "短下肢装具", "短下肢装具");
    EXPECT_EQ(Fields(forms, &clsPriceItem::Form), QStringList{"両側支柱"});
    auto again = Open<frmKakakuSYU>(1, "6");
    EXPECT_TRUE(again->chkUseFlg->isChecked());
    EXPECT_TRUE(Entries(again->cboForm).contains("片側支柱"));
}

// The coded lists: the first 補助設定 row (by 管理No) whose code is the stored value gives the
// entry shown; the change check reads the stored code as a number against the entry's code; the
// save stores the entry's code. A stored code no row holds (a number or not) shows no entry, is no
// change and is stored again as read; NULL shows the first entry and, that entry left, stays NULL.
TEST_F(PriceEditorTest, CodedListsShowCompareAndSaveTheCode)
{
    Conn()->Execute("INSERT INTO [補助設定] ([管理No], [分類], [設定値], [表示名]) VALUES (60, 1, '5', '特殊B'), (50, "
                    "1, '5', '特殊A')");
    struct Case {
        const char *Editor;
        const char *Combo;
        const char *Column;
        const char *Id;
        const char *Stored; // nullptr: NULL
        const char *Shown;
        bool Changed;
        const char *Saved;
    };
    const Case cases[] = {
        {"frmKakakuKI", "cboPickStyle", "採型採寸区分", "201", "2", "採寸", false, "2"},
        {"frmKakakuKI", "cboPickStyle", "採型採寸区分", "201", "5", "特殊A", false, "5"},         // lower 管理No
        {"frmKakakuKI", "cboPickStyle", "採型採寸区分", "201", "7", "", false, "7"},              // no such code
        {"frmKakakuKI", "cboPickStyle", "採型採寸区分", "201", nullptr, "なし", false, "<null>"}, // NULL reads 0
        {"frmKakakuADD", "cboGrantRepair", "交付修理区分", "501", "2", "修理", false, "2"},
        {"frmKakakuADD", "cboGrantRepair", "交付修理区分", "501", "9", "", false, "9"},
        {"frmKakakuADD", "cboGrantRepair", "交付修理区分", "501", "x", "", false, "x"}, // no number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Editor) + " " + (c.Stored ? c.Stored : "NULL"));
        const EditorKind &kind = Kind(c.Editor);
        Conn()->Execute("UPDATE [" + kind.Table + "] SET [" + c.Column +
                        "] = " + (c.Stored ? "'" + QString::fromUtf8(c.Stored) + "'" : QStringLiteral("NULL")) +
                        " WHERE [ID] = " + c.Id);
        auto f = Open(kind, 1, c.Id);
        EXPECT_EQ(Ctl<QComboBox>(f.get(), c.Combo)->currentText(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(f->IsChanged(), c.Changed);
        f->cbExec->click();
        EXPECT_EQ(RowOf(kind.Table, c.Id).value(c.Column), c.Saved);
    }
}

// A new form: 採型採寸区分's empty row holds "0" and 交付修理区分's "1", so an untouched form
// asks nothing while the first entry carries that code, and asks 201 when it carries another.
TEST_F(PriceEditorTest, NewFormCodedBaseline)
{
    EXPECT_FALSE(Open<frmKakakuKI>(0)->IsChanged());
    EXPECT_FALSE(Open<frmKakakuADD>(0)->IsChanged());
    Conn()->Execute("INSERT INTO [補助設定] ([分類], [設定値], [表示名]) VALUES (2, '0', '調整')");
    auto f = Open<frmKakakuADD>(0);
    EXPECT_EQ(f->cboGrantRepair->currentText(), "調整");
    Msgs().ExpectMsg(201, "価格加算は変更されています。保存しますか？", vbNo);
    f->cbClose->click();
    EXPECT_FALSE(f->isVisible());
}

// The parts editor: the stored (使用設定, 有効Flg) pair gives the 無効 box and the 有効Flg the
// change check starts from; the save writes the box and 使用設定 as they then stand.
TEST_F(PriceEditorTest, PartsUseSettingAndWithdrawnMoveTogether)
{
    struct Case {
        const char *UseSet; // nullptr: NULL
        const char *UseFlg;
        bool Ticked;
        const char *ShownUseSet;
        bool Changed;
        const char *SavedUseSet;
        const char *SavedUseFlg;
    };
    const Case cases[] = {
        {"1", "0", false, "1", false, "1", "0"},
        {"0", "0", true, "0", false, "0", "1"},
        {"1", "1", false, "1", false, "1", "0"},
        {"0", "1", true, "0", false, "0", "1"},
        {nullptr, "0", false, "", false, "<null>", "0"},
        {nullptr, "1", false, "", false, "<null>", "1"}, // 有効Flg as stored, the box clear and left
        {"2", "0", false, "2", false, "2", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.UseSet ? c.UseSet : "NULL") + "/" + c.UseFlg);
        Conn()->Execute(QStringLiteral("UPDATE [価格部品] SET [使用設定] = %1, [有効Flg] = %2 WHERE [ID] = 702")
                            .arg(c.UseSet ? c.UseSet : "NULL", c.UseFlg));
        auto f = Open<frmKakakuKAN>(1, "702");
        EXPECT_EQ(f->chkUseFlg->isChecked(), c.Ticked);
        EXPECT_EQ(f->txUseSet->Text(), c.ShownUseSet);
        EXPECT_EQ(f->IsChanged(), c.Changed);
        f->cbExec->click();
        const auto row = RowOf("価格部品", "702");
        EXPECT_EQ(row.value("使用設定"), c.SavedUseSet);
        EXPECT_EQ(row.value("有効Flg"), c.SavedUseFlg);
    }

    // Ticking shows 使用設定 "0" at once and clearing "1", an empty one too.
    Conn()->Execute("UPDATE [価格部品] SET [使用設定] = NULL WHERE [ID] = 702");
    auto f = Open<frmKakakuKAN>(1, "702");
    f->chkUseFlg->click();
    EXPECT_EQ(f->txUseSet->Text(), "0");
    f->chkUseFlg->click();
    EXPECT_EQ(f->txUseSet->Text(), "1");
}

// A new part is in use and valid; ticked and refilled by キャンセル it is so again.
TEST_F(PriceEditorTest, NewPartIsInUse)
{
    auto f = Open<frmKakakuKAN>(0);
    EXPECT_EQ(f->txUseSet->Text(), "1");
    EXPECT_FALSE(f->chkUseFlg->isChecked());
    EXPECT_FALSE(f->IsChanged());
    f->chkUseFlg->click();
    EXPECT_EQ(f->txUseSet->Text(), "0");
    EXPECT_TRUE(f->IsChanged());
    Msgs().ExpectMsg(302, "価格部品の編集を取り消します。よろしいですか？", vbYes);
    f->cbEsc->click();
    EXPECT_FALSE(f->chkUseFlg->isChecked());
    EXPECT_EQ(f->txUseSet->Text(), "1");

    f->cboName->setEditText("ライナー");
    f->cbExec->click();
    const auto row = RowOf("価格部品", f->ItemId());
    EXPECT_EQ(row.value("使用設定"), "1");
    EXPECT_EQ(row.value("有効Flg"), "0");
    EXPECT_EQ(row.value("名称"), "ライナー");
}

} // namespace
