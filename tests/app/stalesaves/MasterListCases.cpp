// The master lists: a row another workstation changed or deleted since the list read it, written
// by 反映 (an edited row, a row ticked 削除) or at once by ▲ (the display order). Rows the list
// does not write may change meanwhile.
#include "app/stalesaves/StaleSaveCase.h"

#include "core/clsReadStamp.h"
#include "masterscreens/frmChargeData.h"
#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmCsEquipment.h"
#include "masterscreens/frmDoctorData.h"
#include "masterscreens/frmIns.h"
#include "masterscreens/frmInsuranceData.h"
#include "masterscreens/frmOrderData.h"
#include "masterscreens/frmPrefectureData.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "support/app/ScreenDriving.h"
#include "support/app/SecondWorkstation.h"

#include <QPushButton>
#include <QTest>

namespace {

using ListEditing = std::function<void(frmMasterList &, FlexGrid *, int row)>;

// One master list as a case drives it: the rows it shows, the clerk's change of the row of key
// 901, and that row as the refusal names it ("%1" its row number).
struct ListCase {
    std::function<std::unique_ptr<frmMasterList>()> Make;
    QStringList Seed;
    ListEditing Edit;
    QString Whose;
    bool WrittenAtOnce = false; // ▲ writes without 反映
    // A step of the clerk's after the list is shown that reads the rows again (表示順).
    std::function<void(frmMasterList &)> Reread;
};

class MasterList : public StaleSaveScreen {
public:
    explicit MasterList(ListCase c) : m_case(std::move(c)) {}

    void Open(StaleSaveFixture &fx) override
    {
        fx.Exec(m_case.Seed);
        m_form = m_case.Make();
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
        if (m_case.Reread)
            m_case.Reread(*m_form);
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        FlexGrid *g = m_form->grid;
        const int row = ScreenDriving::RowReading(g, 1, QStringLiteral("901"));
        ASSERT_GT(row, 0);
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(m_case.Whose.contains(QStringLiteral("%1"))
                                                                       ? m_case.Whose.arg(row)
                                                                       : m_case.Whose));
        else if (!m_case.WrittenAtOnce)
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        m_case.Edit(*m_form, g, row);
        if (!m_case.WrittenAtOnce)
            m_form->cbExec->click();
    }

private:
    ListCase m_case;
    std::unique_ptr<frmMasterList> m_form;
};

// The screen of a case: the list Form over the seeded rows, with the clerk's change.
template <class Form>
std::function<std::unique_ptr<StaleSaveScreen>()> List(QStringList seed, ListEditing edit, QString whose,
                                                       bool writtenAtOnce = false,
                                                       std::function<void(frmMasterList &)> reread = {})
{
    return [=] {
        return std::make_unique<MasterList>(
            ListCase{[] { return std::make_unique<Form>(); }, seed, edit, whose, writtenAtOnce, reread});
    };
}

// Types into a cell of the row and leaves it.
ListEditing Typing(int col, const QString &text)
{
    return [col, text](frmMasterList &, FlexGrid *g, int row) {
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, col, text));
    };
}

// Ticks the row's 削除 (or 無効) box with Space.
ListEditing Ticking(int col)
{
    return [col](frmMasterList &, FlexGrid *g, int row) {
        g->setFocus();
        g->SetCurrentCell(row, col);
        QTest::keyClick(g, Qt::Key_Space);
        ASSERT_EQ(g->CellCheckState(row, col), FlexGrid::CellChecked);
    };
}

const QString kClaimRow =
    QStringLiteral("INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [電話], [有効Flg]) "
                   "VALUES (901, 'C901', '札幌支払基金', '29990101000000', NULL, 0)");
const QString kPrefectureRow = QStringLiteral("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) "
                                              "VALUES (901, '北海道', '小樽市', '20250101000000')");

const auto Claims = List<frmClaimData>({kClaimRow}, Typing(3, QStringLiteral("C902")),
                                       QStringLiteral("請求先マスタの%1行目（C902　札幌支払基金）"));
// ▲ on the row of key 901 in the display order (表示順 reads the rows again before the other
// workstation writes): it changes places with 902 above it. The refusal names the row by the
// place the clerk saw it in, before the move.
const auto ClaimsMoved = List<frmClaimData>(
    {kClaimRow, "INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) "
                "VALUES (902, 'C902', '小樽支払基金', '29990101000001', 0)"},
    [](frmMasterList &f, FlexGrid *g, int) {
        const int row = ScreenDriving::RowReading(g, 1, QStringLiteral("901"));
        ASSERT_EQ(g->TextMatrix(row - 1, 1), "902");
        g->SetCurrentCell(row, 3);
        f.cmdUpDown[0]->click();
    },
    QStringLiteral("請求先マスタの2行目（C901　札幌支払基金）"), true, [](frmMasterList &f) { f.cmdSort_Click(); });
const auto Prefectures = List<frmPrefectureData>({kPrefectureRow}, Typing(4, QStringLiteral("札幌市")),
                                                 QStringLiteral("都道府県マスタの%1行目（北海道　札幌市）"));
const auto PrefectureDeleted =
    List<frmPrefectureData>({kPrefectureRow}, Ticking(5), QStringLiteral("都道府県マスタの%1行目（北海道　小樽市）"));
const auto Producers = List<frmChargeData>(
    {"INSERT INTO [製作担当者] ([製作担当者No], [製作担当者コード], [製作担当者], [順番], [有効Flg]) "
     "VALUES (901, 'P901', '佐藤 一郎', '20250101000000', 0)"},
    Typing(4, QStringLiteral("佐藤 次郎")), QStringLiteral("製作担当者マスタの%1行目（P901　佐藤 次郎）"));
const auto Institutions = List<frmOrderData>(
    {"INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [FAX], [有効flg]) "
     "VALUES (901, 'H901', '札幌中央病院', '20250101000000', NULL, 0)"},
    Typing(4, QStringLiteral("札幌中央総合病院")), QStringLiteral("受注先マスタの%1行目（H901　札幌中央総合病院）"));
const auto Doctors =
    List<frmDoctorData>({"INSERT INTO [主治医] ([主治医No], [主治医コード], [主治医], [順番], [受注先No], [有効Flg]) "
                         "VALUES (901, 'D901', '高橋 守', '20250101000000', NULL, 0)"},
                        Typing(4, QStringLiteral("高橋 誠")), QStringLiteral("主治医マスタの%1行目（D901　高橋 誠）"));
const auto Devices = List<frmCsEquipment>(
    {"INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) VALUES (901, '長下肢装具', '20250101000000', 0)"},
    Typing(3, QStringLiteral("短下肢装具")), QStringLiteral("装具の%1行目（短下肢装具）"));
const auto InsuranceLaws = List<frmIns>(
    {"INSERT INTO [法別] ([法別No], [法別], [順番], [有効Flg]) VALUES (901, '更生医療', '20250101000000', 0)"},
    Ticking(4), QStringLiteral("法別マスタの%1行目（更生医療）"));
const auto LawClaims = List<frmInsuranceData>({kClaimRow, "INSERT INTO [法別請求対応] ([法別請求先No], [法別No], "
                                                          "[請求先No], [順番]) VALUES (901, 1, 901, '20250101000000')"},
                                              Ticking(8), QStringLiteral("法別－請求先マスタの%1行目（社保　C901）"));

// 請求先: the row renamed with another 電話, deleted, or a column the grid never shows written
// from NULL to an empty text.
KELMORA_STALE_SAVE_CASE(
    {"ClaimList_RowChanged",
     Claims,
     {"UPDATE [請求先] SET [請求先] = '札幌社保', [電話] = '011-000-0000' WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ClaimList_RowDeleted", Claims, {"DELETE FROM [請求先] WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ClaimList_HiddenNullBecameEmpty",
                         Claims,
                         {"UPDATE [請求先] SET [電話] = '' WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ClaimList_MovedRowChanged",
                         ClaimsMoved,
                         {"UPDATE [請求先] SET [電話] = '011-000-0000' WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"PrefectureList_RowDeleted", Prefectures, {"DELETE FROM [都道府県] WHERE [管理No] = 901"}});
KELMORA_STALE_SAVE_CASE({"PrefectureList_TickedRowChanged",
                         PrefectureDeleted,
                         {"UPDATE [都道府県] SET [市区郡] = '余市郡' WHERE [管理No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ProducerList_RowChanged",
                         Producers,
                         {"UPDATE [製作担当者] SET [製作担当者コード] = 'P909' WHERE [製作担当者No] = 901"}});
KELMORA_STALE_SAVE_CASE({"InstitutionList_HiddenColumnChanged",
                         Institutions,
                         {"UPDATE [受注先] SET [FAX] = '011-000-0001' WHERE [受注先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"DoctorList_InstitutionChanged",
                         Doctors,
                         {"UPDATE [主治医] SET [受注先No] = 5 WHERE [主治医No] = 901"}});
KELMORA_STALE_SAVE_CASE({"DeviceList_RowDeleted", Devices, {"DELETE FROM [装具] WHERE [装具No] = 901"}});
KELMORA_STALE_SAVE_CASE({"InsuranceLawList_TickedRowChanged",
                         InsuranceLaws,
                         {"UPDATE [法別] SET [順番] = '20260101000000' WHERE [法別No] = 901"}});
KELMORA_STALE_SAVE_CASE({"LawClaimList_TickedRowChanged",
                         LawClaims,
                         {"UPDATE [法別請求対応] SET [請求先No] = 1 WHERE [法別請求先No] = 901"}});

// Rows the list does not write may change meanwhile, and rows may be added: the clerk's row is
// stored and theirs are left as they are.
TEST_F(StaleSaveFixture, MasterListLeavesTheRowsItDoesNotWrite)
{
    auto screen = Claims();
    screen->Open(*this);
    OnSecondWorkstation(
        DbPath(),
        {"INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番]) VALUES (903, 'C903', '追加', '1')"});
    screen->EditAndSave(*this, StaleSaveOutcome::Stored, 901);
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [請求先コード] & '|' & [請求先] FROM [請求先] WHERE [請求先No] = 901"), "C902|札幌支払基金");
    EXPECT_EQ(One("SELECT [請求先] FROM [請求先] WHERE [請求先No] = 903"), "追加");
}

} // namespace
