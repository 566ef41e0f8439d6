// The estimate screen's set-up: a new estimate's defaults and fixed lists, the frames and
// buttons of each mode, the parts that system settings switch off, the byte limits of the typed
// combos, a stored estimate that is gone, and pictures of every tab.
#include "estimates/editor/CsEstimateFixture.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"
#include "ui/basControlUtil.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives the combo's entries in list order, so one comparison with a QStringList checks texts,
// order and count together. Text typed into the edit field is not an entry and does not appear; a
// combo without entries gives an empty list.
QStringList Items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Adds nothing to its base and only gives these tests a suite of their own. Each test gets its
// screen from Open, whose first argument is the mode: 0 adds, 1 edits, 2 deletes. Expected
// messages are queued on Msgs() before the action that raises them and checked with Verify
// afterwards.
class CsEstimateSetupTest : public CsEstimateFixture {};

TEST_F(CsEstimateSetupTest, NewEstimateShowsItsDefaults)
{
    // An EstId of blanks counts as a new estimate.
    for (const QString &id : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(id.toStdString());
        auto f = Open(0, id);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（追加）"));
        EXPECT_EQ(f->lblModeTitle->text(), QStringLiteral("（追加）"));
        EXPECT_EQ(f->lblTitle->text(), QStringLiteral("顧　客　見　積　作　成"));
        // Neither number exists before the first save, so the labels say that numbering is
        // automatic, while the internal id below stays empty.
        EXPECT_EQ(f->lblCsNo->text(), QStringLiteral("(自動採番)"));
        EXPECT_EQ(f->lblEstNo->text(), QStringLiteral("(自動採番)"));
        EXPECT_EQ(f->lblEstId->text(), QString());
        EXPECT_EQ(f->lblStNo->text(), QStringLiteral("9"));
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("受付前"));
        // The expected day is a literal, so this holds only while the fixture pins the program's
        // date to 2026/04/01. The reception date has no such default and stays null.
        for (ImDate *d : {f->idtEstPrtDate, f->idtItmPrtDate, f->idtDtlPrtDate})
            EXPECT_EQ(d->Value(), QStringLiteral("2026/04/01")) << d->objectName().toStdString();
        EXPECT_TRUE(f->idtRecvDate->IsNull());
        for (QComboBox *c : {f->cboDiscount1, f->cboDiscount2, f->cboDiscount3})
            EXPECT_EQ(c->currentText(), QStringLiteral("100")) << c->objectName().toStdString();
        EXPECT_EQ(f->cboTax->currentText(), QStringLiteral("10"));
        // The shown rate and the value behind it are different things: the entry "10" carries the
        // item data 2. Checking the text alone would miss an entry with the wrong data.
        EXPECT_EQ(GetCboItemData(f->cboTax), 2);
        EXPECT_EQ(f->lblPriceBase->text(), QStringLiteral("2024"));
        // Index 0 is the total over both kinds of lines, so it stands apart from the loop over 1
        // to 4. In the template tests 80,750 and 50,000, each with 10 % tax, make 143,825 here.
        EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("0"));
        for (int k = 1; k <= 4; ++k)
            for (QLabel *l : {f->lblSubtotal1[k], f->lblSubtotal2[k], f->lblTax[k], f->lblEstTotal[k]})
                EXPECT_EQ(l->text(), QStringLiteral("0")) << l->objectName().toStdString() << k;
        // The sum labels are indexed by tab: 2 is the element tab and 3 the parts tab.
        for (QLabel *l :
             {f->lblSumPrice[2], f->lblSumPrice[3], f->lblAskPrice, f->lblAskDiff, f->lblPayPrice, f->lblPayDiff})
            EXPECT_EQ(l->text(), QStringLiteral("0")) << l->objectName().toStdString();
        // The era box starts with its input example as real text, so an untouched box is not an
        // empty one. The label for the converted date must stay empty all the same.
        EXPECT_EQ(f->txtEra->Text(), QStringLiteral("和暦入力_例_h010401"));
        EXPECT_TRUE(f->lblEra->text().isEmpty());
        EXPECT_TRUE(f->lblAge->text().isEmpty());
        EXPECT_TRUE(f->optIns[0]->isChecked());
        EXPECT_TRUE(f->optRcvMark[0]->isChecked());
        // An index of -1 means nothing is chosen; a combo resting on its first entry would store a
        // sex nobody entered.
        EXPECT_EQ(f->cboSex->currentIndex(), -1);
        EXPECT_TRUE(Shown(f->numPartialPayment) && Shown(f->lblPartialPayment));
        EXPECT_EQ(f->tabCsEst->Tab(), frmCsEstimate::TabBasic);
        EXPECT_FALSE(f->Updated());
        EXPECT_EQ(f->tabCsEst->Tabs(), 6);
    }
}

// The lists every estimate offers, filled once when the screen loads.
TEST_F(CsEstimateSetupTest, FixedListsAndShading)
{
    auto f = Open(0);
    EXPECT_EQ(Items(f->cboProducer), (QStringList{"製作 一郎", "装具 花子"}));
    // Compared with the other combo and not with literals: both must offer the same people in the
    // same order.
    EXPECT_EQ(Items(f->cboCharge1), Items(f->cboProducer));
    EXPECT_EQ(Items(f->cboSex), (QStringList{"男", "女"}));
    EXPECT_EQ(Items(f->cboFamilyType), (QStringList{"本人", "家族"}));
    EXPECT_EQ(Items(f->cboLR), (QStringList{"右", "左", "両", "なし"}));
    EXPECT_EQ(Items(f->cboDiscount1), (QStringList{"100", "95", "70"}));
    EXPECT_EQ(Items(f->cboDiscount2), (QStringList{"100", "95", "70"}));
    // The third discount offers 100 alone, yet its field takes other numbers by typing, as the
    // "095" case further down shows.
    EXPECT_EQ(Items(f->cboDiscount3), QStringList{"100"});
    EXPECT_EQ(Items(f->cboTax), (QStringList{"10", "8"}));
    EXPECT_FALSE(f->cboPref->count() < 0);

    // The item grid's 種目 takes typing; 採型/採寸 and 交付/修理 show the code's name.
    EXPECT_TRUE(f->flxItem->ColComboList(frmCsEstimate::IcItem).startsWith(QStringLiteral("| ")));
    // The cells hold codes and DisplayText turns them into names. The same code 2 reads 採寸 in one
    // column and 修理 in the other, so each column needs its own list.
    f->flxItem->SetTextMatrix(1, frmCsEstimate::IcPickStyle, QStringLiteral("2"));
    f->flxItem->SetTextMatrix(1, frmCsEstimate::IcGrantRepair, QStringLiteral("2"));
    EXPECT_EQ(f->flxItem->DisplayText(1, frmCsEstimate::IcPickStyle), QStringLiteral("採寸"));
    EXPECT_EQ(f->flxItem->DisplayText(1, frmCsEstimate::IcGrantRepair), QStringLiteral("修理"));
    // The print grid shows a 法別No by its name.
    f->flxPrint->SetTextMatrix(1, frmCsEstimate::PcInsNo, QStringLiteral("14"));
    EXPECT_EQ(f->flxPrint->DisplayText(1, frmCsEstimate::PcInsNo), QStringLiteral("労災"));
    f->flxPrint->SetTextMatrix(2, frmCsEstimate::PcInsNo, QStringLiteral("99"));
    EXPECT_EQ(f->flxPrint->DisplayText(2, frmCsEstimate::PcInsNo), QStringLiteral("自己負担"));

    // Grey columns on every data row, and no other.
    const struct {
        FlexGrid *grid;
        // Column numbers expected in grey; a column missing from this list must not be grey.
        QList<int> grey;
    } shading[] = {{f->flxMkElm, {frmCsEstimate::McPrice}},
                   {f->flxCpElm, {frmCsEstimate::CcMaker, frmCsEstimate::CcPrice}},
                   {f->flxPrint, {frmCsEstimate::PcInsNo, frmCsEstimate::PcClaimNm}}};
    // Row 0 and column 0 are headings and are skipped. Comparing two truth values checks both
    // directions: in flxCpElm the maker and price columns must be grey, and a grey cell in another
    // column fails just as a white one there would.
    for (const auto &s : shading)
        for (int r = 1; r < s.grid->Rows(); ++r)
            for (int c = 1; c < s.grid->Cols(); ++c)
                EXPECT_EQ(s.grid->CellBackColor(r, c) == kShadedCellColor, s.grey.contains(c))
                    << s.grid->objectName().toStdString() << " " << r << "," << c;
    // The constants count data rows; the extra one is the heading row.
    EXPECT_EQ(f->flxMkElm->Rows(), frmCsEstimate::LineRows + 1);
    EXPECT_EQ(f->flxItem->Rows(), frmCsEstimate::ItemRows + 1);
    EXPECT_EQ(f->flxIns->Rows(), frmCsEstimate::InsRows + 1);
}

// The frames and buttons of each mode: buttons are shown or hidden, frames enabled or disabled.
// Closing after an edit asks to save in modes 0 and 1, never in delete mode.
TEST_F(CsEstimateSetupTest, ModesSetFramesAndButtons)
{
    // One stored estimate serves both the edit and the delete pass. That works because the edit
    // pass answers the save question with Cancel and the delete pass never presses cmdDel, so the
    // row is still there unchanged.
    const QString stored = StoreEstimate();
    const struct {
        int mode;
        const char *suffix;
        // editable decides the frames, the entry buttons and the question on closing; reCome
        // covers cmdReCome and cmdNewPrice together; del covers cmdDel alone.
        bool editable, reCome, del;
    } modes[] = {
        {0, "（追加）", true, false, false}, {1, "（編集）", true, true, false}, {2, "（削除）", false, false, true}};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        auto f = Open(m.mode, m.mode == 0 ? QString() : stored);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成") + QString::fromUtf8(m.suffix));
        EXPECT_EQ(f->fraHeader->isEnabled(), m.editable);
        for (QFrame *fr : f->fraData)
            EXPECT_EQ(fr->isEnabled(), m.editable) << fr->property("Index").toInt();
        EXPECT_EQ(Shown(f->cmdReCome), m.reCome);
        EXPECT_EQ(Shown(f->cmdNewPrice), m.reCome);
        EXPECT_EQ(Shown(f->cmdDel), m.del);
        for (QPushButton *b : {f->cmdAutoName, f->cmdClear, f->cmdPrivateClear, f->cmdNew, f->cmdInsEstMst, f->cmdExec,
                               f->cmdCancel, f->cmdEtcPrt[0], f->cmdEtcPrt[1], f->cmdOpnPrt[0], f->cmdOpnPrt[1]})
            EXPECT_EQ(Shown(b), m.editable) << b->objectName().toStdString();
        // Shown in every mode, and never merely disabled.
        for (QPushButton *b : {f->cmdClose, f->cmdEstList, f->cmdPayNo, f->cmdEtcPrt[2], f->cmdOpnPrt[2]})
            EXPECT_TRUE(Shown(b)) << b->objectName().toStdString();
        // This includes buttons the mode hides, such as cmdDel in mode 0: a mode hides a button
        // and must leave its own enabled state alone.
        for (QPushButton *b : {f->cmdReCome, f->cmdNewPrice, f->cmdDel, f->cmdExec, f->cmdCancel, f->cmdNew})
            EXPECT_TRUE(WidgetKit::OwnEnabled(b)) << b->objectName().toStdString();

        // Makes the screen differ from what was loaded, in delete mode too, so that closing
        // without a question there is due to the mode and not to a lack of changes.
        f->txtEstName->SetText(QStringLiteral("変更"));
        if (m.editable)
            Msgs().ExpectMsg(201, QStringLiteral("見積は変更されています。保存しますか？"), vbCancel);
        // Cancel keeps the screen open, so TryClose answers false in modes 0 and 1; in mode 2 no
        // question is expected and it answers true.
        EXPECT_EQ(TryClose(*f), !m.editable);
        Msgs().Verify();
    }
}

// Compares a screen under the installed settings with one opened after settings 38 and 27 were
// changed.
TEST_F(CsEstimateSetupTest, SettingsSwitchPartsOff)
{
    {
        // Proves first that the parts are normally shown; without this, the checks below would
        // also pass for parts that never appear. The block ends this screen before the settings
        // change.
        auto f = Open(0);
        // The list's type is spelled out because the widgets are of different classes, and a bare
        // braced list could not settle on one pointer type.
        for (QWidget *w : std::initializer_list<QWidget *>{f->lblLifeYear, f->numLifeYear, f->lblLifeEnd, f->idtLifeEnd,
                                                           f->fraPrint, f->fraRcvMark})
            EXPECT_TRUE(Shown(w)) << w->objectName().toStdString();
    }
    // Both settings are written before the second Open, so the new screen finds them while it
    // loads.
    SetSetting(38, QStringLiteral("2"));
    SetSetting(27, QStringLiteral("2"));
    auto f = Open(0);
    for (QWidget *w : std::initializer_list<QWidget *>{f->lblLifeYear, f->numLifeYear, f->lblLifeEnd, f->idtLifeEnd})
        EXPECT_FALSE(Shown(w));
    EXPECT_TRUE(Shown(f->fraPrint));
    EXPECT_FALSE(Shown(f->fraRcvMark));
    // Losing the fraRcvMark frame must not take the print buttons along, so one is checked with
    // its own tab in front.
    f->tabCsEst->SetTab(frmCsEstimate::TabPrint);
    EXPECT_TRUE(Shown(f->cmdEtcPrt[0]));
}

// Typed text of the combos is limited in bytes as counted in Shift JIS (a full-width character
// counts 2).
TEST_F(CsEstimateSetupTest, TypedCombosTakeTheirByteLimits)
{
    auto f = Open(0);
    const struct {
        QComboBox *combo;
        // The tab brought to the front before typing, so that the combo is on view.
        int tab;
        // The text typed and what must remain of it. 神奈川県 is 4 characters or 8 bytes and fits; a
        // fifth would make 10 and is dropped. Characters are kept whole: 12 full-width ones, 24
        // bytes, remain for cboProducer.
        const char *typed, *kept;
    } cases[] = {{f->cboPref, 0, "神奈川県", "神奈川県"},
                 {f->cboPref, 0, "神奈川県西", "神奈川県"},
                 {f->cboCity, 0, "足柄上郡中井町", "足柄上郡中井"},
                 {f->cboDoctor, 0, "abcdefghijklmnopq", "abcdefghijklmno"},
                 {f->cboProducer, 0, "製作担当者の名前を長く長く書くと", "製作担当者の名前を長く長"},
                 {f->cboDiscount3, 4, "095", "095"}};
    // (The discount and tax combos cut nothing: they read the number whole as they are left,
    // CsEstimateWholeNumbersTest.)
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        f->tabCsEst->SetTab(c.tab);
        // One screen serves all cases and cboPref comes twice, so leftover text, or a default such
        // as 100, would use up part of the limit.
        c.combo->setEditText(QString());
        Type(EditOf(c.combo), QString::fromUtf8(c.typed));
        EXPECT_EQ(c.combo->currentText(), QString::fromUtf8(c.kept));
    }
    f->tabCsEst->SetTab(0);
    // Single-byte digits show the limit exactly: 25 of 28 remain. Full-width text moves in steps
    // of two and could not tell 24 from 25.
    f->cboCharge1->setEditText(QString());
    Type(EditOf(f->cboCharge1), QStringLiteral("1234567890123456789012345678"));
    EXPECT_EQ(f->cboCharge1->currentText(), QStringLiteral("1234567890123456789012345"));
}

TEST_F(CsEstimateSetupTest, StoredEstimateThatIsGoneIsNotShown)
{
    // Queued before Open because the message comes while the screen loads the estimate, not after
    // a later click.
    Msgs().ExpectMsg(121, QStringLiteral("見積が見つかりません。"));
    auto f = Open(1, QStringLiteral("0000000099"), false);
    Msgs().Verify();
}

// Pictures of the six tabs of a new estimate with a customer, items and lines typed in, and of
// the screen in delete mode.
TEST_F(CsEstimateSetupTest, PicturesOfEveryTab)
{
    auto f = Open(0);
    f->txtEstName->SetText(QStringLiteral("長下肢装具(交付)左"));
    f->lblName->setText(QStringLiteral("北村　誠司"));
    f->txtName1->SetText(QStringLiteral("北村"));
    f->txtName2->SetText(QStringLiteral("誠司"));
    f->txtKana1->SetText(QStringLiteral("ｷﾀﾑﾗ"));
    f->txtKana2->SetText(QStringLiteral("ｾｲｼﾞ"));
    f->idtBirth->SetValue(QStringLiteral("1958/07/23"));
    // SetValue moves no focus, so the focus is sent into the birth date and on to the name, which
    // makes the date field go through being left as it would with a user.
    f->idtBirth->setFocus();
    f->txtName1->setFocus();
    // Written after the birth date has been left, so that nothing done on that leave can replace
    // it in the picture.
    f->lblPriceKbn->setText(QStringLiteral("大人"));
    f->txtZip->SetText(QStringLiteral("259-0151"));
    f->cboPref->setEditText(QStringLiteral("神奈川県"));
    f->cboCity->setEditText(QStringLiteral("足柄上郡中井町"));
    f->txtAddr1->SetText(QStringLiteral("井ノ口1500"));
    f->txtTelNo->SetText(QStringLiteral("0465-81-0000"));
    f->txtChartCd->SetText(QStringLiteral("K-2025-310"));
    f->txtDiseaseNm->SetText(QStringLiteral("左大腿骨頸部骨折"));
    f->txtOrderCd->SetText(QStringLiteral("H001"));
    f->txtOrderNm->SetText(QStringLiteral("北斗総合病院"));
    f->cboDoctor->setEditText(QStringLiteral("佐藤 健一"));
    f->flxIns->SetTextMatrix(1, frmCsEstimate::BcInsNo, QStringLiteral("2"));
    f->flxIns->SetTextMatrix(1, frmCsEstimate::BcInsNm, QStringLiteral("国保"));
    f->flxIns->SetTextMatrix(1, frmCsEstimate::BcClaimCd, QStringLiteral("C0012"));
    f->flxIns->SetTextMatrix(1, frmCsEstimate::BcClaimNm, QStringLiteral("中井町役場 福祉課"));
    // The customer's own share: number 99, no claim code, and the customer's own name as the one
    // billed.
    f->flxIns->SetTextMatrix(2, frmCsEstimate::BcInsNo, QStringLiteral("99"));
    f->flxIns->SetTextMatrix(2, frmCsEstimate::BcInsNm, QStringLiteral("自己負担"));
    f->flxIns->SetTextMatrix(2, frmCsEstimate::BcClaimNm, QStringLiteral("北村　誠司"));
    f->cboProducer->setEditText(QStringLiteral("製作 一郎"));
    f->cboCharge1->setEditText(QStringLiteral("製作 一郎"));
    f->txtProductCd->SetText(QStringLiteral("KA-01"));
    f->lblProductNm->setText(QStringLiteral("長下肢装具 両側支柱"));
    f->numLifeYear->SetValue(3.0);
    f->idtLifeEnd->SetValue(QStringLiteral("2029/04/01"));
    f->numPartialPayment->SetValue(30000.0);
    // The position in the list is the grid column. Position 0 only fills the place of the heading
    // column, which the loop skips; position 1 is the selection column, and the last two are the
    // codes for 採型/採寸 and 交付/修理.
    const QStringList item = {"", "", "下肢装具", "採型区分A", "長下肢装具", "両側支柱", "1", "1"};
    for (int c = 1; c < item.size(); ++c)
        f->flxItem->SetTextMatrix(1, c, item[c]);
    // The lines wait for their item; the line tabs put them on view.
    CsEstimateProbe::HeldMakeElmts(*f) << SampleElement("1", "1", "基本価格", "採型", "1", "72000");
    // The first argument ties the part to item row 1. The last is the amount of the whole line,
    // not of one piece; the template tests likewise hold 2 × 6,000 as 12000.
    CsEstimateProbe::HeldCmpltElmts(*f) << SamplePart("1", "1", "足継手", "ダブルクレンザック", "義肢装具工業",
                                                      "AJ-200", "2", "37000");
    f->flxPrint->SetTextMatrix(1, frmCsEstimate::PcInsNo, QStringLiteral("2"));
    f->flxPrint->SetTextMatrix(1, frmCsEstimate::PcClaimNm, QStringLiteral("中井町役場 福祉課"));
    f->flxPrint->SetChecked(1, frmCsEstimate::PcEst, true);
    f->numAskPrice[0]->SetValue(98900.0);
    f->idtPickPtnDate->SetValue(QStringLiteral("2026/04/03"));

    // The order must follow the tab numbers, and there must be a name for each tab up to TabCount,
    // or the loop reads past the end of the array.
    const char *names[] = {"basic", "items", "elements", "parts", "schedule", "print"};
    for (int t = 0; t < frmCsEstimate::TabCount; ++t) {
        f->tabCsEst->SetTab(t);
        // Lets pending layout and paint events run, so the picture shows the tab just chosen.
        QApplication::processEvents();
        // Tab 2 becomes frmCsEstimate_tab2_elements.png. Only a failed save fails the test; the
        // picture itself is compared with nothing.
        EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_tab%1_%2.png").arg(t).arg(names[t]))));
    }

    auto d = Open(2, StoreEstimate());
    QApplication::processEvents();
    // 内金額 greys out with its frame like every other field, though the estimate has claims.
    EXPECT_FALSE(d->numPartialPayment->isEnabled());
    // Being disabled is not enough, since the box could still be drawn like an open one; its
    // background must differ from the normal active field colour.
    EXPECT_NE(d->numPartialPayment->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Active, QPalette::Base));
    EXPECT_TRUE(d->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_delete.png"))));
}

} // namespace
