/*
 * Describes table 都道府県 to the shared master list and replaces two of its checks, because a row
 * here is a pair of cells. Describe() gives the base class the columns and the functions that
 * load, save and delete rows through the shared clsPrefectureManager. CheckLeftRow judges one row
 * as the cursor leaves it, and PreSaveCheck goes over the rows again before anything is written.
 * Both return a finding number, 0 meaning none, and both read the rows up to m_newRow, the
 * trailing entry row.
 */
#include "masterscreens/frmPrefectureData.h"

#include "core/SharedInstances.h"
#include "masters/clsPrefectureManager.h"
#include "masterscreens/basMasterList.h"
#include "platform/widgets/FlexGrid.h"

frmPrefectureData::frmPrefectureData(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmPrefectureData::Describe()
{
    MasterListDescription s;
    s.formName = QStringLiteral("frmPrefectureData");
    s.caption = QStringLiteral("都道府県一覧");
    s.title = QStringLiteral("都道府県情報一覧");
    s.gridName = QStringLiteral("flxPref");
    s.subject = QStringLiteral("都道府県マスタ");
    s.emptyText = QStringLiteral("都道府県と市区郡が入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ都道府県と市区郡が存在しています｡");
    s.table = QStringLiteral("都道府県");
    s.keyColumn = QStringLiteral("管理No");

    using namespace MasterListColumns;
    MasterListColumn tick{QStringLiteral("削除"), 495, false, R::Tick};
    tick.ime = ImeMode::Hiragana;
    // The 8 and 12 are the limits of the length check, with 3 and 4 as their findings: a typed 市区郡
    // of 13 characters gives finding 4.
    s.columns = Leading() << Text(QStringLiteral("都道府県"), 1995, 16, ImeMode::Hiragana, 8, 3, false)
                          << Text(QStringLiteral("市区郡"), 4800, 24, ImeMode::Hiragana, 12, 4, false) << tick
                          << MasterListColumn{QStringLiteral("フラグ"), 900, true, R::State}
                          << MasterListColumn{QStringLiteral("有効Flg"), 900, true, R::Other};
    s.tick = MasterListDescription::Delete;
    // PreSaveCheck reads the states "1" to "3" as findings, so the marks for new and changed rows
    // have to stay outside that range.
    s.newState = QStringLiteral("4");
    s.changedState = QStringLiteral("5");
    s.requiredCols = {3, 4};
    s.duplicateCols = {3, 4};
    s.execFromHeaderRow = true;

    s.initialSortKey = QStringLiteral("[都道府県]");
    s.passDirection = true;
    s.load = [](const QString &sortKey, int direction) {
        QList<clsPrefecture> list;
        Shared<clsPrefectureManager>().GetList(list, QString(), sortKey, static_cast<int16_t>(direction));
        QList<QStringList> rows;
        // The order of the cells is a contract with save below and with the column numbers above:
        // 都道府県 is cell 3 and 市区郡 cell 4 in all three places.
        for (const clsPrefecture &p : list)
            rows << QStringList{QString(), p.PrefNo, p.Seq, p.Pref, p.City};
        return rows;
    };
    s.save = [](const QStringList &cells, bool, int mode) {
        clsPrefecture p;
        p.PrefNo = cells[1];
        p.Seq = cells[2];
        p.Pref = cells[3];
        p.City = cells[4];
        Shared<clsPrefectureManager>().SaveData(p, static_cast<int16_t>(mode));
    };
    s.remove = [](const QString &key) { Shared<clsPrefectureManager>().DeleteData(key); };
    return s;
}

// A row left for a row ticked 削除 is not checked. Otherwise a row ticked 削除 is checked like any
// other, and a pair equals another row's whether that one is ticked or not.
int frmPrefectureData::CheckLeftRow(int row)
{
    if (Ticked(m_trackRow)) // the row the cursor goes to
        return 0;
    // A row without a key that was emptied again is reset rather than reported.
    if (!HasKey(row) && AllEmpty(row, m_blank) && row != m_newRow) {
        ResetBlankRow(row);
        return 0;
    }
    // One filled cell is enough: a saved row with 都道府県 but no 市区郡 passes, and only both empty
    // gives 1.
    if (HasKey(row) && AllEmpty(row, m_required))
        return 1;
    if (const int tooLong = LengthFinding(row))
        return tooLong;
    // Empty pairs are not compared, since two blank rows would count as duplicates.
    if (!AllEmpty(row, m_duplicate))
        for (int k = 1; k <= m_newRow; ++k)
            if (k != row && SameCells(k, row, m_duplicate))
                return 2;
    return 0;
}

// Every row not ticked 削除 is checked, wherever the cursor stands (ticked rows are deleted).
// Besides the row holding the cursor, every new or changed pair is compared with the other
// rows: a row left for a ticked one was not compared when it was left.
int frmPrefectureData::PreSaveCheck()
{
    const int tracked = m_trackRow;
    // The range test comes first, so a tracked row 0 or one past the grid never reaches the cell
    // reads.
    const auto compared = [this](int r) {
        return r >= 1 && r < grid->Rows() && IsNewOrChanged(r) && !Ticked(r) && !AllEmpty(r, m_duplicate);
    };
    // Rows ticked 削除 are passed over here, unlike in CheckLeftRow: they are about to go, so their
    // pair may be entered again in another row.
    const auto duplicated = [this](int r) {
        for (int k = 1; k <= m_newRow; ++k)
            if (k != r && !Ticked(k) && SameCells(k, r, m_duplicate))
                return true;
        return false;
    };
    for (int i = 1; i <= m_newRow; ++i) {
        if (!HasKey(i) && AllEmpty(i, m_blank) && i != m_newRow) {
            ResetBlankRow(i);
            continue;
        }
        if (Ticked(i))
            continue;
        // The first test that applies decides the row's finding, and the first row with a finding
        // ends the scan.
        int finding = 0;
        int at = i;
        if (IsNewOrChanged(i) && HasKey(i) && AllEmpty(i, m_required))
            finding = 1;
        else if (compared(tracked) && i != tracked && SameCells(i, tracked, m_duplicate)) {
            finding = 2;
            // The match is met at row i but reported at the cursor's row: if row 7 repeats row 2,
            // the loop stops at i = 2 and row 7 becomes current.
            at = tracked;
        } else if (compared(i) && duplicated(i))
            finding = 2;
        else if (const int tooLong = LengthFinding(i))
            finding = tooLong;
        else if (const QString s = State(i);
                 s == QStringLiteral("1") || s == QStringLiteral("2") || s == QStringLiteral("3"))
            finding = s.toInt();
        if (finding == 0)
            continue;
        if (finding == 2)
            SelectCell(at, m_duplicate.value(0));
        else
            SelectCell(i, grid->Col() >= 1 ? grid->Col() : m_duplicate.value(0));
        return finding;
    }
    return 0;
}
