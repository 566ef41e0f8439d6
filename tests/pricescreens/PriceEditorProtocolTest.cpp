// What the five price-row editors share, run on each of them: adding with one key, the refusal
// of an empty key set, copying, editing, the question on closing with each answer, キャンセル,
// a row that left the table meanwhile, and the refusals of loading.
#include "pricescreens/PriceEditorFixture.h"

namespace {

// The one change the tests make: an old price, or 無効 in the item editor (which has no price).
// Answers the column and the value it is then stored with.
std::pair<QString, QString> ChangeOne(QWidget *f, const EditorKind &kind)
{
    if (kind.OldPrice.isEmpty()) {
        f->findChild<QCheckBox *>("chkUseFlg")->setChecked(true);
        return {"有効Flg", "1"};
    }
    f->findChild<ImNumber *>(kind.OldPrice)->SetValue(QStringLiteral("1234567"));
    return {kind.OldPriceColumn, "1234567"};
}

// Adding: the mode texts, then one key alone is enough; the row takes the next number of 採番
// and the save's moment, the other keys stay empty.
TEST_F(PriceEditorTest, AdditionWithOneKeyTakesTheNextNumber)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        const QString numbering = kind.Table + "ID";
        const QString last = LastValue(numbering);
        auto f = Open(kind, 0);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), kind.Caption + "（追加）");
        EXPECT_EQ(f->Label_top->text(), kind.Heading);
        EXPECT_EQ(f->lblModeTitle->text(), "（追加）");
        EXPECT_EQ(f->txId->Text(), "(自動採番)");
        EXPECT_EQ(f->dtAddDate->Value(), "");
        EXPECT_FALSE(f->chkUseFlg->isChecked());
        EXPECT_FALSE(f->IsChanged());

        Type(Ctl(f.get(), kind.OneKey), "新規 ");
        f->cbExec->click();
        EXPECT_TRUE(f->Updated());
        EXPECT_FALSE(f->isVisible());
        const QString id = QString::number(last.toInt() + 1);
        EXPECT_EQ(f->ItemId(), id);
        EXPECT_EQ(LastValue(numbering), id);
        const auto row = RowOf(kind.Table, id);
        EXPECT_EQ(row.value(kind.OneKeyColumn), "新規");
        for (const QString &key : QStringList{"種目", "採型区分", "名称", "形式"}) {
            if (row.contains(key) && key != kind.OneKeyColumn) {
                EXPECT_EQ(row.value(key), "<null>") << key.toStdString();
            }
        }
        EXPECT_EQ(row.value("登録日"), Now());
        EXPECT_EQ(row.value("更新日"), Now());
        EXPECT_EQ(row.value("編集者No"), "1");
        EXPECT_EQ(row.value("有効Flg"), "0");
        if (!kind.OldPrice.isEmpty()) {
            EXPECT_EQ(row.value(kind.OldPriceColumn), "0"); // untouched prices are 0
        }
    }
}

// All keys empty, or holding blanks only (half-width and full-width): 901 and nothing written,
// on 反映 and on closing with Yes; the editor stays. An untouched new form closes without a
// question.
TEST_F(PriceEditorTest, EmptyKeysAreRefused)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        const int rows = Rows(kind.Table);
        const QString last = LastValue(kind.Table + "ID");
        auto f = Open(kind, 0);
        ASSERT_TRUE(f);
        Msgs().ExpectMsg(901, "必要なデータが入力されていません。");
        f->cbExec->click();
        EXPECT_TRUE(f->isVisible());
        Type(Ctl(f.get(), kind.OneKey), " 　 ");
        Msgs().ExpectMsg(901, "必要なデータが入力されていません。");
        f->cbExec->click();
        EXPECT_TRUE(f->isVisible());
        Msgs().Verify();

        ChangeOne(f.get(), kind);
        Msgs().ExpectMsg(201, kind.Subject + "は変更されています。保存しますか？", vbYes);
        Msgs().ExpectMsg(901, "必要なデータが入力されていません。");
        f->cbClose->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->Updated());
        EXPECT_EQ(Rows(kind.Table), rows);
        EXPECT_EQ(LastValue(kind.Table + "ID"), last);
        Msgs().Verify();

        auto untouched = Open(kind, 0);
        untouched->cbClose->click(); // no question
        EXPECT_FALSE(untouched->isVisible());
    }
}

// A copy reads as an addition, shows no dates or staff, closes untouched without a question,
// and saved unchanged writes a second row with the same values under a new ID, registered at
// the save's moment.
TEST_F(PriceEditorTest, CopySavedUnchangedAddsARow)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        const auto original = RowOf(kind.Table, kind.RowId);
        auto untouched = Open(kind, 5, kind.RowId);
        ASSERT_TRUE(untouched);
        EXPECT_FALSE(untouched->IsChanged());
        untouched->cbClose->click();
        EXPECT_FALSE(untouched->isVisible());

        auto f = Open(kind, 5, kind.RowId);
        EXPECT_EQ(f->windowTitle(), kind.Caption + "（追加）");
        EXPECT_EQ(f->lblModeTitle->text(), "（追加）");
        EXPECT_EQ(f->txId->Text(), "(自動採番)");
        EXPECT_EQ(f->dtAddDate->Value(), "");
        EXPECT_EQ(f->dtUpdate->Value(), "");
        EXPECT_EQ(Ctl<ImText>(f.get(), kind.StaffNameName)->Text(), "");
        const int rows = Rows(kind.Table);
        f->cbExec->click();
        EXPECT_TRUE(f->Updated());
        const QString id = f->ItemId();
        EXPECT_NE(id, kind.RowId);
        EXPECT_EQ(Rows(kind.Table), rows + 1);
        auto copy = RowOf(kind.Table, id);
        EXPECT_EQ(copy.value("登録日"), Now());
        EXPECT_EQ(copy.value("更新日"), Now());
        auto expected = original;
        for (const QString &c : QStringList{"ID", "登録日", "更新日"}) {
            copy.remove(c);
            expected.remove(c);
        }
        EXPECT_EQ(copy, expected);
        EXPECT_EQ(RowOf(kind.Table, kind.RowId), original);
    }
}

// Editing shows the row with its dates and staff, and writes back its registration date.
TEST_F(PriceEditorTest, EditShowsTheRowAndKeepsItsRegistrationDate)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        const auto original = RowOf(kind.Table, kind.RowId);
        auto f = Open(kind, 1, kind.RowId);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), kind.Caption + "（編集）");
        EXPECT_EQ(f->lblModeTitle->text(), "（編集）");
        EXPECT_EQ(f->txId->Text(), kind.RowId);
        EXPECT_EQ(f->dtAddDate->text(), "2024/04/01 00:00:00");
        EXPECT_EQ(f->dtUpdate->text(), "2024/04/01 00:00:00");
        EXPECT_FALSE(f->dtAddDate->isEnabled());
        auto *staffNo = Ctl<ImText>(f.get(), kind.StaffNoName);
        EXPECT_EQ(staffNo->Text(), "1");
        EXPECT_EQ(staffNo->isVisible(), kind.StaffNoShown);
        EXPECT_EQ(Ctl<ImText>(f.get(), kind.StaffNameName)->Text(), "管理者");
        EXPECT_FALSE(f->IsChanged());

        const auto [column, value] = ChangeOne(f.get(), kind);
        EXPECT_TRUE(f->IsChanged());
        f->cbExec->click();
        EXPECT_TRUE(f->Updated());
        EXPECT_EQ(f->ItemId(), kind.RowId);
        auto row = RowOf(kind.Table, kind.RowId);
        // The same moment (the database keeps a midnight as the date alone).
        EXPECT_EQ(CDate(row.value("登録日")), CDate(original.value("登録日")));
        EXPECT_EQ(row.value("更新日"), Now());
        EXPECT_EQ(row.value(column), value);
        auto expected = original;
        for (const QString &c : QStringList{"登録日", "更新日", column}) {
            row.remove(c);
            expected.remove(c);
        }
        EXPECT_EQ(row, expected);
    }
}

// Closing after one change asks 201: Cancel stays, No closes without writing, Yes writes and
// reports the row as 反映 does.
TEST_F(PriceEditorTest, ClosingAfterAChangeAsksWithEachAnswer)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        const QString question = kind.Subject + "は変更されています。保存しますか？";
        const auto original = RowOf(kind.Table, kind.RowId);
        auto f = Open(kind, 1, kind.RowId);
        ASSERT_TRUE(f);
        const auto [column, value] = ChangeOne(f.get(), kind);
        Msgs().ExpectMsg(201, question, vbCancel);
        f->cbClose->click();
        EXPECT_TRUE(f->isVisible());
        Msgs().ExpectMsg(201, question, vbNo);
        f->close(); // the window's close box asks the same
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->Updated());
        EXPECT_EQ(RowOf(kind.Table, kind.RowId), original);
        Msgs().Verify();

        auto g = Open(kind, 1, kind.RowId);
        ChangeOne(g.get(), kind);
        Msgs().ExpectMsg(201, question, vbYes);
        g->cbClose->click();
        EXPECT_FALSE(g->isVisible());
        EXPECT_TRUE(g->Updated());
        EXPECT_EQ(g->ItemId(), kind.RowId);
        EXPECT_EQ(RowOf(kind.Table, kind.RowId).value(column), value);
    }
}

// キャンセル asks 302: No keeps the edits, Yes reads the row again, after which closing asks
// nothing.
TEST_F(PriceEditorTest, CancelYesShowsTheStoredRowAgain)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        const QString question = kind.Subject + "の編集を取り消します。よろしいですか？";
        auto f = Open(kind, 1, kind.RowId);
        ASSERT_TRUE(f);
        auto *key = Ctl<QComboBox>(f.get(), kind.OneKey);
        const QString stored = key->currentText();
        key->setEditText("書き換え");
        ChangeOne(f.get(), kind);
        Msgs().ExpectMsg(302, question, vbNo);
        f->cbEsc->click();
        EXPECT_EQ(key->currentText(), "書き換え");
        Msgs().ExpectMsg(302, question, vbYes);
        f->cbEsc->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(key->currentText(), stored);
        EXPECT_FALSE(f->chkUseFlg->isChecked());
        EXPECT_EQ(f->txId->Text(), kind.RowId);
        EXPECT_FALSE(f->IsChanged());
        f->cbClose->click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->Updated());
    }
}

// A row deleted while its editor is open: the save writes nothing and says so (121 with the
// subject), on 反映 and on closing with Yes; the editor stays open with the edits.
TEST_F(PriceEditorTest, RowThatLeftTheTableIsNotReportedAsSaved)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        auto f = Open(kind, 1, kind.RowId);
        ASSERT_TRUE(f);
        Conn()->Execute("DELETE FROM [" + kind.Table + "] WHERE [ID] = " + kind.RowId);
        const int rows = Rows(kind.Table);
        ChangeOne(f.get(), kind);
        Msgs().ExpectMsg(121, kind.Subject + "が見つかりません。");
        f->cbExec->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->Updated());
        Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(121, kind.Subject + "が見つかりません。");
        f->cbClose->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->IsChanged());
        EXPECT_EQ(Rows(kind.Table), rows);
        EXPECT_EQ(f->ItemId(), kind.RowId);
        Msgs().ExpectMsg(201, QString(), vbNo);
        f->cbClose->click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->Updated());
    }
}

// A save that fails while closing (here the numbering row is missing) is reported, and the
// editor stays open with what was typed; nothing is written.
TEST_F(PriceEditorTest, FailedSaveOnClosingKeepsTheEdits)
{
    Conn()->Execute("DELETE FROM [採番] WHERE [項目名] = '価格要素ID'");
    const int rows = Rows("価格要素");
    auto f = Open<frmKakakuSEI>(0);
    f->cboMaterials->setEditText("カーボン");
    f->numNewKakaku1->SetValue(QStringLiteral("42000"));
    Msgs().ExpectMsg(201, "価格要素は変更されています。保存しますか？", vbYes).ExpectMsg(901);
    f->cbClose->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(f->cboMaterials->currentText(), "カーボン");
    EXPECT_EQ(f->numNewKakaku1->Value(), "42000");
    EXPECT_EQ(f->ItemId(), "");
    EXPECT_EQ(Rows("価格要素"), rows);
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->cbClose->click();
    EXPECT_FALSE(f->isVisible());
}

// Edit and copy need an ID; an ID that is no number fails loading with a message; the editor
// knows no other modes.
TEST_F(PriceEditorTest, LoadingRefusals)
{
    for (const EditorKind &kind : EditorKinds()) {
        SCOPED_TRACE(kind.Name.toStdString());
        for (int mode : {1, 5, 2}) {
            auto f = kind.Make();
            f->SetEditMode(static_cast<int16_t>(mode));
            f->SetItemId(mode == 2 ? kind.RowId : QString());
            EXPECT_FALSE(f->Loaded()) << mode;
        }
        auto f = kind.Make();
        f->SetEditMode(1);
        f->SetItemId("1a");
        Msgs().ExpectMsg(901, "型が一致しません。");
        EXPECT_FALSE(f->Loaded());
        Msgs().Verify();
        // Adding ignores an ID handed in.
        auto add = kind.Make();
        add->SetItemId(kind.RowId);
        EXPECT_TRUE(add->Loaded());
        EXPECT_EQ(add->ItemId(), "");
    }
}

} // namespace
