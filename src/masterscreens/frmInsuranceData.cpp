#include "masterscreens/frmInsuranceData.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "masters/clsClaimManager.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsInsManager.h"
#include "masterscreens/basMasterList.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"

#include <cmath>
#include <limits>

namespace {

const QString kClaimCdMissing = QStringLiteral("請求先ｺｰﾄﾞが入力されていません。適切なデータを入力してください。");
const QString kTickedRow = QStringLiteral("削除されるデータのため編集することができません。");

// The 法別 list: a blank entry, then each 法別 (valid or not) by number, showing its name and
// handing its number to the end of the edit.
QString InsList()
{
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, QString(), QStringLiteral("[法別No]"), 2);
    QString text = QStringLiteral("| ");
    for (const clsIns &i : list)
        text += QStringLiteral("|#") + i.InsNo + QStringLiteral("*1;") + i.InsNm;
    return text;
}

// The 請求先 list: a blank entry, then code and name of each 請求先, valid ones first, newest
// display order first; a choice puts the code into the cell.
QString ClaimList()
{
    QList<clsClaim> list;
    Shared<clsClaimManager>().GetList(list, QString(), QStringLiteral("[順番]"), 1);
    QString text = QStringLiteral("| ");
    for (const clsClaim &c : list)
        text += QStringLiteral("|") + c.ClaimCd + QStringLiteral("\t") + c.ClaimNm;
    return text;
}

} // namespace

frmInsuranceData::frmInsuranceData(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmInsuranceData::Describe()
{
    MasterListDescription s;
    s.formName = QStringLiteral("frmInsuranceData");
    s.caption = QStringLiteral("法別-請求先対応一覧");
    s.title = QStringLiteral("法別－請求先対応");
    s.gridName = QStringLiteral("flxIns");
    s.subject = QStringLiteral("法別－請求先マスタ");
    s.emptyText = QStringLiteral("法別が入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ法別、請求先が存在しています｡");
    s.table = QStringLiteral("法別請求対応");
    s.keyColumn = QStringLiteral("法別請求先No");

    using namespace MasterListColumns;
    const auto shown = [](const QString &header, int width) {
        return Text(header, width, 0, ImeMode::Off, 0, 0, false);
    };
    s.columns = Leading() << MasterListColumn{QStringLiteral("法別No"), 900, true, R::Other}
                          << shown(QStringLiteral("法別"), 1500)
                          << MasterListColumn{QStringLiteral("請求先No"), 900, true, R::Other}
                          << shown(QStringLiteral("請求先コード"), 1500);
    MasterListColumn name{QStringLiteral("請求先"), 3705, false, R::Other};
    name.left = true;
    s.columns << name << MasterListColumn{QStringLiteral("削除"), 495, false, R::Tick}
              << MasterListColumn{QStringLiteral("フラグ"), 900, true, R::State};
    s.tick = MasterListDescription::Delete;
    s.newState = QStringLiteral("4");
    s.changedState = QStringLiteral("5");
    s.duplicateCols = {kIns, kClaimCd};
    s.blankCols = {1, kIns, kClaimNm};
    s.colourCols = {kIns, kClaimCd, kClaimNm};
    s.execFromHeaderRow = true;
    s.moveKeepsBold = true;

    s.initialSortKey = QStringLiteral("[法別].[法別]");
    s.displaySortKey = QStringLiteral("[法別請求対応].[順番]");
    s.load = [](const QString &sortKey, int) {
        QList<clsInsClaim> list;
        Shared<clsInsClaimManager>().GetList(list, QString(), sortKey);
        QList<QStringList> rows;
        for (const clsInsClaim &p : list)
            rows << QStringList{QString(), p.InsClaimNo, p.Seq, p.InsNo, p.InsNm, p.ClaimNo, p.ClaimCd, p.ClaimNm};
        return rows;
    };
    s.save = [](const QStringList &cells, bool, int mode) {
        clsInsClaim p;
        p.InsClaimNo = cells[1];
        p.Seq = cells[2];
        p.InsNo = cells[kInsNo];
        p.ClaimNo = cells[kClaimNo];
        Shared<clsInsClaimManager>().SaveData(p, static_cast<int16_t>(mode));
    };
    s.remove = [](const QString &key) { Shared<clsInsClaimManager>().DeleteData(key); };
    return s;
}

bool frmInsuranceData::Empty(int row, int col) const { return CellEmpty(row, col); }

// ---------------------------------------------------------------------------------------------
// Editing

void frmInsuranceData::grid_BeforeEdit(int row, int col, bool *cancel)
{
    if (m_busy)
        return;
    m_oldText = grid->TextMatrix(row, col);
    try {
        if (col == kIns)
            grid->SetComboList(InsList());
        else if (col == kClaimCd)
            grid->SetComboList(ClaimList());
        else if (col != m_tickCol || Val(grid->TextMatrix(row, m_keyCol)) == 0)
            *cancel = true;
    } catch (...) {
        *cancel = true;
        ShowError();
    }
}

bool frmInsuranceData::TakesEntry(int row, int col) const
{
    if (col == m_tickCol)
        return Val(grid->TextMatrix(row, m_keyCol)) != 0;
    return col == kIns || col == kClaimCd;
}

// A 法別 chosen hands its number over; a typed text is read as its leading number. A number no
// 法別 has (or none at all) empties the 法別.
void frmInsuranceData::TakeIns(int row, const QString &typed)
{
    const QString chosen = grid->ComboData();
    const double n = Val(chosen.isEmpty() ? RTrim(typed) : chosen);
    clsIns ins;
    if (n != 0 && n == std::floor(n) && std::abs(n) <= std::numeric_limits<int32_t>::max())
        Shared<clsInsManager>().GetData(static_cast<int32_t>(n), ins);
    grid->SetTextMatrix(row, kInsNo, ins.InsNo);
    grid->SetTextMatrix(row, kIns, ins.InsNm);
}

// The code is looked up as typed, or without its trailing blanks (GetDataTypedCd); an unknown
// code empties the 請求先.
void frmInsuranceData::TakeClaim(int row, const QString &typed)
{
    clsClaim claim;
    GetDataTypedCd(Shared<clsClaimManager>(), typed, claim);
    grid->SetTextMatrix(row, kClaimNo, claim.ClaimNo);
    grid->SetTextMatrix(row, kClaimCd, claim.ClaimCd);
    grid->SetTextMatrix(row, kClaimNm, claim.ClaimNm);
}

void frmInsuranceData::EndEdit(int row, int col)
{
    // The 削除 tick is coloured and marked by the shared screen.
    if (col != kIns && col != kClaimCd)
        return;
    try {
        if (Ticked(row)) {
            ShowMsg(901, kTickedRow);
            grid->SetTextMatrix(row, col, m_oldText);
        } else {
            if (col == kIns)
                TakeIns(row, grid->TextMatrix(row, col));
            else
                TakeClaim(row, grid->TextMatrix(row, col));
            const QString text = grid->TextMatrix(row, col);
            if (text != m_oldText) {
                MarkChanged(row);
                if (!IsEmptyText(text)) {
                    grid->SetCellBackColor(row, col, White);
                    grid->SetCellForeColor(row, col, Blue);
                    grid->SetCellFontBold(row, col, true);
                }
            }
        }
    } catch (...) {
        // A lookup that failed leaves the cell as it was, beside the numbers it still holds.
        grid->SetTextMatrix(row, col, m_oldText);
        ShowError();
    }
    // The edit is taken in here: 反映, a sort or closing finds nothing pending in the cell.
    if (row == m_trackRow && col == m_trackCol)
        m_entryText = grid->TextMatrix(row, col);
}

void frmInsuranceData::PaintTick(int row, bool ticked)
{
    for (int c : {kIns, kClaimCd, kClaimNm, m_tickCol})
        grid->SetCellBackColor(row, c, ticked ? Grey : White);
}

// ---------------------------------------------------------------------------------------------
// Checks

// A row is checked when the cursor goes to another row, unless it is ticked 削除.
int frmInsuranceData::LeaveCell(int left, int, int, int newRow, int)
{
    if (newRow == left || left < 1 || left >= grid->Rows() || Ticked(left))
        return 0;
    return CheckLeftRow(left);
}

int frmInsuranceData::CheckLeftRow(int row)
{
    if (row == m_newRow)
        return 0;
    if (AllEmpty(row, m_blank)) {
        ResetBlankRow(row);
        return 0;
    }
    if (Empty(row, kIns))
        return 1;
    if (Empty(row, kClaimCd))
        return 2;
    for (int k = 1; k <= m_newRow; ++k)
        if (k != row && !Ticked(k) && SameCells(k, row, m_duplicate))
            return 3;
    return 0;
}

void frmInsuranceData::ShowFinding(int finding)
{
    if (finding == 1)
        ShowMsg(901, m_desc.emptyText);
    else if (finding == 2)
        ShowMsg(901, kClaimCdMissing);
    else if (finding == 3)
        ShowMsg(901, m_desc.duplicateText);
}

// Every row not ticked 削除 is checked, wherever the cursor stands (ticked rows are deleted). A
// new or changed pair must hold both numbers, so that no half pair is stored; a stored pair
// whose 法別 or 請求先 has gone from its master shows an empty name or code.
int frmInsuranceData::PreSaveCheck()
{
    const int cursor = grid->Row();
    const bool compare =
        cursor >= 1 && cursor < grid->Rows() && !Ticked(cursor) && !Empty(cursor, kIns) && !Empty(cursor, kClaimCd);
    for (int i = 1; i <= m_newRow; ++i) {
        if (i != m_newRow && AllEmpty(i, {m_keyCol, kClaimCd, kIns})) {
            ResetBlankRow(i);
            continue;
        }
        if (Ticked(i))
            continue;
        const bool changed = IsNewOrChanged(i);
        const bool claimStored = !Empty(i, kClaimNo);
        const QString state = State(i);
        int code = 0;
        if ((claimStored || changed) && (Empty(i, kIns) || Empty(i, kInsNo)))
            code = 1;
        else if ((claimStored && Empty(i, kClaimCd)) || (changed && (Empty(i, kClaimNo) || Empty(i, kClaimCd))))
            code = 2;
        else if (compare && i != cursor && SameCells(i, cursor, m_duplicate))
            code = 3;
        else if (!state.isEmpty() && !changed)
            code = state.toInt();
        if (code == 0)
            continue;
        if (code == 3 && compare)
            SelectCell(cursor, kIns);
        else
            SelectCell(i, grid->Col() >= 1 ? grid->Col() : kIns);
        return code;
    }
    return 0;
}
