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

// The clerk's change of the row of key 901, and what shows it after a refusal: the row as the
// change left it, the grid read no more.
struct ListChange {
    ListEditing Edit;
    ListEditing Kept;
};

// A cell the clerk types into: the column, the text typed and the text the cell then shows.
struct TypedCell {
    int Col;
    QString Typed;
    QString Shown;
};

// What the clerk types besides the change and leaves unsaved: over a row the other workstation
// leaves alone (by its key) and into the new-entry row.
struct ListAside {
    QString Key;
    QList<TypedCell> OverRow;
    QList<TypedCell> NewRow;
};

// The row state column of a list.
int StateColumn(const frmMasterList &f)
{
    const auto &cols = f.Description().columns;
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].role == MasterListColumn::State)
            return c;
    return -1;
}

// One master list as a case drives it: the rows it shows, the clerk's change of the row of key
// 901, that row as the refusal names it ("%1" its row number), and the typing aside.
struct ListCase {
    std::function<std::unique_ptr<frmMasterList>()> Make;
    QStringList Seed;
    ListChange Change;
    QString Whose;
    ListAside Aside;
    bool WrittenAtOnce = false; // ▲ writes without 反映
    // A step of the clerk's after the list is shown that reads the rows again (表示順).
    std::function<void(frmMasterList &)> Reread;
};

class MasterList : public StaleSaveScreen {
public:
    explicit MasterList(ListCase c) : m_case(std::move(c)) {}

    QString Action() const override
    {
        return m_case.WrittenAtOnce ? QStringLiteral("frmMasterList::cmdUpDown_Click")
                                    : QStringLiteral("frmMasterList::WriteRows");
    }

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

    void TypeAside(StaleSaveFixture &) override
    {
        FlexGrid *g = m_form->grid;
        m_asideRow = ScreenDriving::RowReading(g, 1, m_case.Aside.Key);
        m_asideNewRow = ScreenDriving::RowReading(g, 0, QStringLiteral("*"));
        ASSERT_GT(m_asideRow, 0);
        ASSERT_GT(m_asideNewRow, 0);
        for (const TypedCell &t : m_case.Aside.OverRow)
            ASSERT_TRUE(ScreenDriving::EditCell(g, m_asideRow, t.Col, t.Typed));
        for (const TypedCell &t : m_case.Aside.NewRow)
            ASSERT_TRUE(ScreenDriving::EditCell(g, m_asideNewRow, t.Col, t.Typed));
    }

    void EditAndSave(StaleSaveFixture &fx, StaleSaveOutcome outcome, int refusal) override
    {
        FlexGrid *g = m_form->grid;
        m_row = ScreenDriving::RowReading(g, 1, QStringLiteral("901"));
        ASSERT_GT(m_row, 0);
        if (m_closing)
            ExpectSaveQuestion(fx, m_form->Description().subject);
        if (outcome == StaleSaveOutcome::Refused)
            fx.Msgs().ExpectMsg(refusal, clsReadStamp::ChangedText(m_case.Whose.contains(QStringLiteral("%1"))
                                                                       ? m_case.Whose.arg(m_row)
                                                                       : m_case.Whose));
        else if (!m_case.WrittenAtOnce && !m_closing)
            fx.Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        m_case.Change.Edit(*m_form, g, m_row);
        if (m_closing)
            CloseToSave(m_form.get(), outcome, m_form->cbClose);
        else if (!m_case.WrittenAtOnce)
            m_form->cbExec->click();
    }

    // Saved by closing the list (閉じる) with the change unsaved and answering the save question with yes.
    bool m_closing = false;

    void ExpectTypingKept(StaleSaveFixture &) override
    {
        FlexGrid *g = m_form->grid;
        const int state = StateColumn(*m_form);
        const MasterListDescription &d = m_form->Description();
        for (const TypedCell &t : m_case.Aside.OverRow)
            EXPECT_EQ(g->TextMatrix(m_asideRow, t.Col), t.Shown) << "column " << t.Col << " of the row typed over";
        EXPECT_EQ(g->TextMatrix(m_asideRow, state), d.changedState) << "the row typed over is marked as changed";
        for (const TypedCell &t : m_case.Aside.NewRow)
            EXPECT_EQ(g->TextMatrix(m_asideNewRow, t.Col), t.Shown) << "column " << t.Col << " of the new row";
        EXPECT_EQ(g->TextMatrix(m_asideNewRow, state), d.newState) << "the new row is marked as new";
        m_case.Change.Kept(*m_form, g, m_row);
    }

private:
    ListCase m_case;
    std::unique_ptr<frmMasterList> m_form;
    int m_row = 0, m_asideRow = 0, m_asideNewRow = 0;
};

// The screen of a case: the list Form over the seeded rows, with the clerk's change.
template <class Form>
std::function<std::unique_ptr<StaleSaveScreen>()> List(QStringList seed, ListChange change, QString whose,
                                                       ListAside aside, bool writtenAtOnce = false,
                                                       std::function<void(frmMasterList &)> reread = {})
{
    return [=] {
        return std::make_unique<MasterList>(
            ListCase{[] { return std::make_unique<Form>(); }, seed, change, whose, aside, writtenAtOnce, reread});
    };
}

// The same list closed to save (a change that 反映 writes).
std::function<std::unique_ptr<StaleSaveScreen>()> Closing(std::function<std::unique_ptr<StaleSaveScreen>()> make)
{
    return [make] {
        std::unique_ptr<StaleSaveScreen> s = make();
        static_cast<MasterList &>(*s).m_closing = true;
        return s;
    };
}

// Types into a cell of the row and leaves it; after a refusal the text stays, the row marked.
ListChange Typing(int col, const QString &text)
{
    return {[col, text](frmMasterList &, FlexGrid *g, int row) {
                ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, col, text));
            },
            [col, text](frmMasterList &f, FlexGrid *g, int row) {
                EXPECT_EQ(g->TextMatrix(row, col), text);
                EXPECT_EQ(g->TextMatrix(row, StateColumn(f)), f.Description().changedState);
            }};
}

// Ticks the row's 削除 (or 無効) box with Space; after a refusal it stays ticked.
ListChange Ticking(int col)
{
    return {[col](frmMasterList &, FlexGrid *g, int row) {
                g->setFocus();
                g->SetCurrentCell(row, col);
                QTest::keyClick(g, Qt::Key_Space);
                ASSERT_EQ(g->CellCheckState(row, col), FlexGrid::CellChecked);
            },
            [col](frmMasterList &, FlexGrid *g, int row) {
                EXPECT_EQ(g->CellCheckState(row, col), FlexGrid::CellChecked);
            }};
}

// ▲ on the row (▼ where no saved row stands above it), in the display order; after a refusal
// the row stands where it stood and keeps the caret.
ListChange Moving(int col)
{
    return {[col](frmMasterList &f, FlexGrid *g, int row) {
                const bool up = row > 1 && !g->TextMatrix(row - 1, 1).isEmpty();
                g->SetCurrentCell(row, col);
                f.cmdUpDown[up ? 0 : 1]->click();
            },
            [](frmMasterList &, FlexGrid *g, int row) {
                EXPECT_EQ(g->TextMatrix(row, 1), "901");
                EXPECT_EQ(g->Row(), row);
            }};
}

// 表示順: the list read again in the display order, where ▲/▼ show.
void Sorted(frmMasterList &f) { f.cmdSort_Click(); }

// A list's two ways of writing over the same rows: the clerk's change of row 901 saved by 反映
// (the refusal names the row as changed: whoseSaved), and ▲/▼ of that row from the cell of
// column moveCol (named as read: whoseRead).
struct ListScreens {
    std::function<std::unique_ptr<StaleSaveScreen>()> Saved;
    std::function<std::unique_ptr<StaleSaveScreen>()> Moved;
};

template <class Form>
ListScreens Lists(const QStringList &seed, const ListAside &aside, const ListChange &change, const QString &whoseSaved,
                  int moveCol, const QString &whoseRead)
{
    return {List<Form>(seed, change, whoseSaved, aside),
            List<Form>(seed, Moving(moveCol), whoseRead, aside, true, Sorted)};
}

const QString kClaimRow =
    QStringLiteral("INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [電話], [有効Flg]) "
                   "VALUES (901, 'C901', '札幌支払基金', '29990101000000', NULL, 0)");
const QString kClaimAside =
    QStringLiteral("INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) "
                   "VALUES (903, 'C903', '旭川支払基金', '29990101000002', 0)");
const QString kPrefectureRow = QStringLiteral("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) "
                                              "VALUES (901, '北海道', '小樽市', '20250101000000')");
const QString kPrefectureAside = QStringLiteral("INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) "
                                                "VALUES (903, '北海道', '江別市', '20250101000002')");

// A text typed as it shows.
TypedCell Cell(int col, const QString &text) { return {col, text, text}; }

// Typing aside on the code-and-name lists: C999 typed over the code of row 903, C777 and a name
// in the new-entry row.
ListAside CodeAndName(const QString &over, const QString &newCode, const QString &newName, int overCol = 3)
{
    return {QStringLiteral("903"), {Cell(overCol, over)}, {Cell(3, newCode), Cell(4, newName)}};
}

const ListAside kClaimsAside =
    CodeAndName(QStringLiteral("C999"), QStringLiteral("C777"), QStringLiteral("函館支払基金"));
const QStringList kClaimsSeed{kClaimRow, kClaimAside};

const auto Claims = List<frmClaimData>(kClaimsSeed, Typing(3, QStringLiteral("C902")),
                                       QStringLiteral("請求先マスタの%1行目（C902　札幌支払基金）"), kClaimsAside);
// ▲ on the row of key 901 in the display order (表示順 reads the rows again before the other
// workstation writes): it changes places with 902 above it. The refusal names the row by the
// place the clerk saw it in, before the move, and leaves both rows where they were.
const auto ClaimsMoved =
    List<frmClaimData>({kClaimRow, kClaimAside,
                        "INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) "
                        "VALUES (902, 'C902', '小樽支払基金', '29990101000001', 0)"},
                       {[](frmMasterList &f, FlexGrid *g, int) {
                            const int row = ScreenDriving::RowReading(g, 1, QStringLiteral("901"));
                            ASSERT_EQ(g->TextMatrix(row - 1, 1), "902");
                            g->SetCurrentCell(row, 3);
                            f.cmdUpDown[0]->click();
                        },
                        [](frmMasterList &, FlexGrid *g, int row) {
                            EXPECT_EQ(g->TextMatrix(row, 1), "901");
                            EXPECT_EQ(g->TextMatrix(row - 1, 1), "902");
                            EXPECT_EQ(g->Row(), row);
                        }},
                       QStringLiteral("請求先マスタの%1行目（C901　札幌支払基金）"), kClaimsAside, true, Sorted);
const ListAside kPrefecturesAside{QStringLiteral("903"),
                                  {Cell(4, QStringLiteral("北見市"))},
                                  {Cell(3, QStringLiteral("青森県")), Cell(4, QStringLiteral("弘前市"))}};
const QStringList kPrefecturesSeed{kPrefectureRow, kPrefectureAside};
const auto Prefectures =
    Lists<frmPrefectureData>(kPrefecturesSeed, kPrefecturesAside, Typing(4, QStringLiteral("札幌市")),
                             QStringLiteral("都道府県マスタの%1行目（北海道　札幌市）"), 4,
                             QStringLiteral("都道府県マスタの%1行目（北海道　小樽市）"));
const auto PrefectureDeleted = List<frmPrefectureData>(
    kPrefecturesSeed, Ticking(5), QStringLiteral("都道府県マスタの%1行目（北海道　小樽市）"), kPrefecturesAside);
const auto Producers = Lists<frmChargeData>(
    {"INSERT INTO [製作担当者] ([製作担当者No], [製作担当者コード], [製作担当者], [順番], [有効Flg]) "
     "VALUES (901, 'P901', '佐藤 一郎', '20250101000000', 0), (903, 'P903', '田中 三郎', '20250101000002', 0)"},
    CodeAndName(QStringLiteral("田中 四郎"), QStringLiteral("P777"), QStringLiteral("鈴木 五郎"), 4),
    Typing(4, QStringLiteral("佐藤 次郎")), QStringLiteral("製作担当者マスタの%1行目（P901　佐藤 次郎）"), 4,
    QStringLiteral("製作担当者マスタの%1行目（P901　佐藤 一郎）"));
const auto Institutions = Lists<frmOrderData>(
    {"INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [FAX], [有効flg]) VALUES "
     "(901, 'H901', '札幌中央病院', '20250101000000', NULL, 0), (903, 'H903', '旭川病院', '20250101000002', NULL, 0)"},
    CodeAndName(QStringLiteral("旭川総合病院"), QStringLiteral("H777"), QStringLiteral("函館病院"), 4),
    Typing(4, QStringLiteral("札幌中央総合病院")), QStringLiteral("受注先マスタの%1行目（H901　札幌中央総合病院）"), 4,
    QStringLiteral("受注先マスタの%1行目（H901　札幌中央病院）"));
const auto Doctors = Lists<frmDoctorData>(
    {"INSERT INTO [主治医] ([主治医No], [主治医コード], [主治医], [順番], [受注先No], [有効Flg]) VALUES "
     "(901, 'D901', '高橋 守', '20250101000000', NULL, 0), (903, 'D903', '伊藤 修', '20250101000002', NULL, 0)"},
    CodeAndName(QStringLiteral("伊藤 修一"), QStringLiteral("D777"), QStringLiteral("山本 一"), 4),
    Typing(4, QStringLiteral("高橋 誠")), QStringLiteral("主治医マスタの%1行目（D901　高橋 誠）"), 4,
    QStringLiteral("主治医マスタの%1行目（D901　高橋 守）"));
const auto Devices = Lists<frmCsEquipment>(
    {"INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) "
     "VALUES (901, '長下肢装具', '20250101000000', 0), (903, '膝装具', '20250101000002', 0)"},
    {QStringLiteral("903"), {Cell(3, QStringLiteral("靴型装具"))}, {Cell(3, QStringLiteral("体幹装具"))}},
    Typing(3, QStringLiteral("短下肢装具")), QStringLiteral("装具の%1行目（短下肢装具）"), 3,
    QStringLiteral("装具の%1行目（長下肢装具）"));
// 法別 comes with the database: 2 (国保) is typed over.
const auto InsuranceLaws = Lists<frmIns>(
    {"INSERT INTO [法別] ([法別No], [法別], [順番], [有効Flg]) VALUES (901, '更生医療', '20250101000000', 0)"},
    {QStringLiteral("2"), {Cell(3, QStringLiteral("国民健康保険"))}, {Cell(3, QStringLiteral("労災保険"))}}, Ticking(4),
    QStringLiteral("法別マスタの%1行目（更生医療）"), 3, QStringLiteral("法別マスタの%1行目（更生医療）"));
// The pairs' 法別 typed as its number shows its name.
const auto LawClaims =
    Lists<frmInsuranceData>({kClaimRow, "INSERT INTO [法別請求対応] ([法別請求先No], [法別No], [請求先No], [順番]) "
                                        "VALUES (901, 1, 901, '20250101000000'), (903, 2, 901, '20250101000002')"},
                            {QStringLiteral("903"),
                             {{frmInsuranceData::kIns, QStringLiteral("3"), QStringLiteral("共済")}},
                             {{frmInsuranceData::kIns, QStringLiteral("4"), QStringLiteral("組合健保")},
                              Cell(frmInsuranceData::kClaimCd, QStringLiteral("C901"))}},
                            Ticking(8), QStringLiteral("法別－請求先マスタの%1行目（社保　C901）"),
                            frmInsuranceData::kIns, QStringLiteral("法別－請求先マスタの%1行目（社保　C901）"));

// 請求先: the row renamed with another 電話, deleted, or a column the grid never shows written
// from NULL to an empty text.
KELMORA_STALE_SAVE_CASE(
    {"ClaimList_RowChanged",
     Claims,
     {"UPDATE [請求先] SET [請求先] = '札幌社保', [電話] = '011-000-0000' WHERE [請求先No] = 901"}});
// Closing the list with the change unsaved runs the same writing after the question.
KELMORA_STALE_SAVE_CASE({"ClaimListClosing_RowChanged",
                         Closing(Claims),
                         {"UPDATE [請求先] SET [電話] = '011-000-0000' WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ClaimList_RowDeleted", Claims, {"DELETE FROM [請求先] WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ClaimList_HiddenNullBecameEmpty",
                         Claims,
                         {"UPDATE [請求先] SET [電話] = '' WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ClaimList_MovedRowChanged",
                         ClaimsMoved,
                         {"UPDATE [請求先] SET [電話] = '011-000-0000' WHERE [請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"PrefectureList_RowDeleted",
                         Prefectures.Saved,
                         {"DELETE FROM [都道府県] WHERE [管理No] = 901"}});
KELMORA_STALE_SAVE_CASE({"PrefectureList_TickedRowChanged",
                         PrefectureDeleted,
                         {"UPDATE [都道府県] SET [市区郡] = '余市郡' WHERE [管理No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ProducerList_RowChanged",
                         Producers.Saved,
                         {"UPDATE [製作担当者] SET [製作担当者コード] = 'P909' WHERE [製作担当者No] = 901"}});
KELMORA_STALE_SAVE_CASE({"InstitutionList_HiddenColumnChanged",
                         Institutions.Saved,
                         {"UPDATE [受注先] SET [FAX] = '011-000-0001' WHERE [受注先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"DoctorList_InstitutionChanged",
                         Doctors.Saved,
                         {"UPDATE [主治医] SET [受注先No] = 5 WHERE [主治医No] = 901"}});
KELMORA_STALE_SAVE_CASE({"DeviceList_RowDeleted", Devices.Saved, {"DELETE FROM [装具] WHERE [装具No] = 901"}});
KELMORA_STALE_SAVE_CASE({"InsuranceLawList_TickedRowChanged",
                         InsuranceLaws.Saved,
                         {"UPDATE [法別] SET [順番] = '20260101000000' WHERE [法別No] = 901"}});
// ▲/▼ of every list: the row moved changed elsewhere.
KELMORA_STALE_SAVE_CASE({"PrefectureList_MovedRowChanged",
                         Prefectures.Moved,
                         {"UPDATE [都道府県] SET [順番] = '20250101000001' WHERE [管理No] = 901"}});
KELMORA_STALE_SAVE_CASE({"ProducerList_MovedRowChanged",
                         Producers.Moved,
                         {"UPDATE [製作担当者] SET [製作担当者コード] = 'P909' WHERE [製作担当者No] = 901"}});
KELMORA_STALE_SAVE_CASE({"InstitutionList_MovedRowChanged",
                         Institutions.Moved,
                         {"UPDATE [受注先] SET [FAX] = '011-000-0001' WHERE [受注先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"DoctorList_MovedRowChanged",
                         Doctors.Moved,
                         {"UPDATE [主治医] SET [受注先No] = 5 WHERE [主治医No] = 901"}});
KELMORA_STALE_SAVE_CASE({"DeviceList_MovedRowChanged",
                         Devices.Moved,
                         {"UPDATE [装具] SET [有効Flg] = 0, [装具] = '長下肢装具B' WHERE [装具No] = 901"}});
KELMORA_STALE_SAVE_CASE({"InsuranceLawList_MovedRowChanged",
                         InsuranceLaws.Moved,
                         {"UPDATE [法別] SET [法別] = '育成医療' WHERE [法別No] = 901"}});
KELMORA_STALE_SAVE_CASE({"LawClaimList_MovedRowChanged",
                         LawClaims.Moved,
                         {"UPDATE [法別請求対応] SET [請求先No] = 1 WHERE [法別請求先No] = 901"}});
KELMORA_STALE_SAVE_CASE({"LawClaimList_TickedRowChanged",
                         LawClaims.Saved,
                         {"UPDATE [法別請求対応] SET [請求先No] = 1 WHERE [法別請求先No] = 901"}});

// Rows the list does not write may change meanwhile, and rows may be added: the clerk's row is
// stored and theirs are left as they are.
TEST_F(StaleSaveFixture, MasterListLeavesTheRowsItDoesNotWrite)
{
    auto screen = Claims();
    screen->Open(*this);
    OnSecondWorkstation(
        DbPath(),
        {"INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番]) VALUES (904, 'C904', '追加', '1')"});
    screen->EditAndSave(*this, StaleSaveOutcome::Stored, 901);
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [請求先コード] & '|' & [請求先] FROM [請求先] WHERE [請求先No] = 901"), "C902|札幌支払基金");
    EXPECT_EQ(One("SELECT [請求先] FROM [請求先] WHERE [請求先No] = 904"), "追加");
}

} // namespace
