// The price-row editors in edit mode: the row as another workstation changed it (or deleted it:
// 121, as before) since the editor read it.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/ModalHost.h"
#include "core/clsReadStamp.h"
#include "pricescreens/frmKakakuADD.h"
#include "pricescreens/frmKakakuKAN.h"
#include "pricescreens/frmKakakuKI.h"
#include "pricescreens/frmKakakuSEI.h"
#include "pricescreens/frmKakakuSYU.h"
#include "support/app/ScreenDriving.h"

#include "platform/widgets/ImValueBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// One editor on row 9001 of its table; the clerk ticks 無効 and saves (with 反映, or closing the
// editor and answering 201 with yes: a refused save keeps it open). Besides, the clerk types into
// the box of that name (an old price, a 形式).
class PriceEditor : public StaleSaveScreen {
public:
    // The editor comes as a factory, not an object, so constructing a PriceEditor opens no form.
    // That matters because the suite also calls a case's Make just to ask for Action or Replaced.
    PriceEditor(std::function<std::unique_ptr<PriceRowEditor>()> make, QString row, QString subject, QString aside,
                QString asideText, bool closing = false)
        : m_make(std::move(make)), m_row(std::move(row)), m_subject(std::move(subject)), m_aside(std::move(aside)),
          m_asideText(std::move(asideText)), m_closing(closing)
    {}

    // One name serves all five editors, since the save runs in their shared base. The stored run
    // compares this text with the action the write watch reports, so it must match exactly.
    QString Action() const override { return QStringLiteral("PriceRowEditor::SaveRow"); }

    // The kind of box decides how the text goes in: an ImNumber takes it through SetValue, and any
    // other box has to be a QComboBox that can be edited, because setEditText does nothing on one
    // that cannot.
    void TypeAside(StaleSaveFixture &) override
    {
        QWidget *box = ScreenDriving::Named(m_form.get(), m_aside);
        if (auto *number = qobject_cast<ImNumber *>(box))
            ASSERT_TRUE(number->SetValue(m_asideText));
        else
            ScreenDriving::Named<QComboBox>(m_form.get(), m_aside)->setEditText(m_asideText);
    }

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        QWidget *box = ScreenDriving::Named(m_form.get(), m_aside);
        if (auto *number = qobject_cast<ImNumber *>(box))
            EXPECT_EQ(number->Value(), m_asideText);
        else
            EXPECT_EQ(ScreenDriving::Named<QComboBox>(m_form.get(), m_aside)->currentText(), m_asideText);
        // Compared with the state EditAndSave left, not with a fixed true, because the edit there
        // is a toggle.
        EXPECT_EQ(m_form->chkUseFlg->isChecked(), m_ticked);
        EXPECT_TRUE(m_form->IsChanged());
    }

    void Open(StaleSaveFixture &fx) override
    {
        // The row has to be stored before the editor is made, so that there is something to read.
        // Each seed uses ID 9001, the ID set below and the one the other workstation's statements
        // name.
        fx.Exec({m_row});
        m_form = m_make();
        m_form->SetEditMode(1);
        m_form->SetItemId(QStringLiteral("9001"));
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        // Toggling guarantees a change whatever state the seeded row gave the box.
        m_form->chkUseFlg->setChecked(!m_form->chkUseFlg->isChecked());
        m_ticked = m_form->chkUseFlg->isChecked();
        ASSERT_TRUE(m_form->IsChanged());
        // Messages are queued in the order the clerk meets them, the question before any refusal,
        // and all before the click that brings them up.
        if (m_closing)
            fx.Msgs().ExpectMsg(201, m_subject + QStringLiteral("は変更されています。保存しますか？"), vbYes);
        // With the subject 基本価格, refusal 121 expects 基本価格が見つかりません。 while the usual 901 expects the
        // changed text for "基本価格 ID 9001". A stored save queues no closing message.
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, refusal == 121
                                             ? m_subject + QStringLiteral("が見つかりません。")
                                             : clsReadStamp::ChangedText(m_subject + QStringLiteral(" ID 9001")));
        if (m_closing) {
            m_form->cbClose->click();
            EXPECT_EQ(m_form->isVisible(), outcome == StaleSaveOutcome::Refused);
        } else
            m_form->cbExec->click();
        EXPECT_EQ(m_form->Updated(), outcome == StaleSaveOutcome::Stored);
    }

private:
    std::function<std::unique_ptr<PriceRowEditor>()> m_make;
    QString m_row;
    QString m_subject;
    QString m_aside, m_asideText;
    bool m_closing = false;
    // Set by EditAndSave and read by ExpectTypingKept, so the check means something only after the
    // edit.
    bool m_ticked = false;
    std::unique_ptr<PriceRowEditor> m_form;
};

// Builds the Make of a case: every call gives a new PriceEditor with its own Form factory. Only
// the pointers are captured, so the texts must outlive the registered case, as string literals do.
template <class Form>
std::function<std::unique_ptr<StaleSaveScreen>()> Editing(const char *row, const char *subject, const char *aside,
                                                          const char *asideText, bool closing = false)
{
    return [row, subject, aside, asideText, closing] {
        return std::make_unique<PriceEditor>([] { return std::make_unique<Form>(); }, QString::fromUtf8(row),
                                             QString::fromUtf8(subject), QString::fromUtf8(aside),
                                             QString::fromUtf8(asideText), closing);
    };
}

// 形式 is seeded as NULL on purpose: the case that turns it into an empty text depends on it.
const char *const kBaseRow =
    "INSERT INTO [価格基本] ([ID], [順番], [種目], [採型区分], [名称], [形式], [適用], [採型採寸区分], [新価格１], "
    "[新価格２], [新価格３], [旧価格１], [旧価格２], [旧価格３], [有効Flg]) VALUES (9001, '1', '義足', '', "
    "'大腿義足', NULL, 0, 0, 60000, 50000, 40000, 59000, 49000, 39000, 0)";
// Has to stand above the registrations that copy it, since objects in one source file are
// initialised in the order they are defined.
const auto kBase = Editing<frmKakakuKI>(kBaseRow, "基本価格", "numOldKakaku1", "58000");

// 基本価格: a price changed, the row deleted, NULL become an empty text.
KELMORA_STALE_SAVE_CASE({"PriceBaseEditor_NewPriceChanged",
                         kBase,
                         {"UPDATE [価格基本] SET [新価格１] = 77777 WHERE [ID] = 9001"}});
// The trailing 121 replaces the default refusal of 901, because no row is left to compare.
KELMORA_STALE_SAVE_CASE({"PriceBaseEditor_RowDeleted", kBase, {"DELETE FROM [価格基本] WHERE [ID] = 9001"}, 121});
// NULL and an empty text count as different values, so even this change must refuse the save.
KELMORA_STALE_SAVE_CASE({"PriceBaseEditor_NullBecameEmpty",
                         kBase,
                         {"UPDATE [価格基本] SET [形式] = '' WHERE [ID] = 9001"}});
// Closing the editor with the change unsaved runs the same save after the question.
KELMORA_STALE_SAVE_CASE({"PriceBaseEditorClosing_NewPriceChanged",
                         Editing<frmKakakuKI>(kBaseRow, "基本価格", "numOldKakaku1", "58000", true),
                         {"UPDATE [価格基本] SET [新価格２] = 55555 WHERE [ID] = 9001"}});
KELMORA_STALE_SAVE_CASE(
    {"PriceAddEditor_PriceChanged",
     Editing<frmKakakuADD>("INSERT INTO [価格加算] ([ID], [順番], [種目], [採型区分], [加算要素], [交付修理区分], "
                           "[新価格], [旧価格], [有効Flg]) VALUES (9001, '1', '義足', '', '断端袋', 0, 3000, 2900, 0)",
                           "価格加算", "numOldKakaku", "2850"),
     {"UPDATE [価格加算] SET [旧価格] = 2800 WHERE [ID] = 9001"}});
// The column changed elsewhere is the material, 樹脂 to 皮革, so the refusal is shown for a column
// that holds no price.
KELMORA_STALE_SAVE_CASE(
    {"PriceElementEditor_PriceChanged",
     Editing<frmKakakuSEI>("INSERT INTO [価格要素] ([ID], [順番], [種目], [採型区分], [製作要素], [原材料], "
                           "[新価格１], [新価格２], [新価格３], [旧価格１], [旧価格２], [旧価格３], [有効Flg]) "
                           "VALUES (9001, '1', '義足', '', 'ソケット', '樹脂', 9000, 8000, 7000, 8900, 7900, 6900, 0)",
                           "価格要素", "numOldKakaku1", "8800"),
     {"UPDATE [価格要素] SET [原材料] = '皮革' WHERE [ID] = 9001"}});
KELMORA_STALE_SAVE_CASE(
    {"PricePartsEditor_PriceChanged",
     Editing<frmKakakuKAN>(
         "INSERT INTO [価格部品] ([ID], [種目], [名称], [形式], [メーカ名], [部品コード], [使用設定], "
         "[新価格], [旧価格], [有効Flg]) VALUES (9001, '義足', '膝継手', 'K1', '北星', 'KJ-01', '1', "
         "120000, 118000, 0)",
         "価格部品", "numOldKakaku", "117000"),
     {"UPDATE [価格部品] SET [新価格] = 125000 WHERE [ID] = 9001"}});
// This table is seeded without prices, so the text typed aside goes into a combo box and takes the
// other branch of TypeAside.
KELMORA_STALE_SAVE_CASE(
    {"PriceItemEditor_RowChanged",
     Editing<frmKakakuSYU>("INSERT INTO [価格種目] ([ID], [種目], [採型区分], [名称], [形式], [有効Flg]) "
                           "VALUES (9001, '義足', '', '大腿義足', '吸着式', 0)",
                           "価格種目", "cboForm", "吸着式ソケット"),
     {"UPDATE [価格種目] SET [形式] = '差込式' WHERE [ID] = 9001"}});

} // namespace
