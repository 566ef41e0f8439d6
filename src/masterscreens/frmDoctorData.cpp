#include "masterscreens/frmDoctorData.h"

#include "core/basMain.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsOrderManager.h"
#include "masterscreens/basMasterList.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"

namespace {

// Every ordering institution, valid ones first, the highest 順番 first.
QList<clsOrder> Institutions()
{
    QList<clsOrder> orders;
    Shared<clsOrderManager>().GetList(orders, QString(), QStringLiteral("[順番]"), 1);
    return orders;
}

} // namespace

frmDoctorData::frmDoctorData(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmDoctorData::Describe()
{
    using namespace MasterListColumns;
    MasterListDescription s;
    s.formName = QStringLiteral("frmDoctorData");
    s.caption = QStringLiteral("主治医一覧");
    s.title = QStringLiteral("主治医情報一覧");
    s.gridName = QStringLiteral("flxDoctor");
    s.subject = QStringLiteral("主治医マスタ");
    s.emptyText = QStringLiteral("主治医コードが入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ主治医コードが存在しています｡");
    s.table = QStringLiteral("主治医");
    s.keyColumn = QStringLiteral("主治医No");
    s.initialSortKey = QStringLiteral("[主治医コード]");
    s.passDirection = true;

    MasterListColumn orderCd{QStringLiteral("受注先コード"), 1500};
    orderCd.left = true;
    MasterListColumn orderNm{QStringLiteral("受注先"), 2400};
    orderNm.left = true;
    s.columns = Leading() << Text(QStringLiteral("主治医コード"), 1305, 20, ImeMode::Off, 10, 3, true)
                          << Text(QStringLiteral("主治医"), 1500, 30, ImeMode::Hiragana, 15, 4, false)
                          << MasterListColumn{QStringLiteral("受注先No"), 900, true} << orderCd << orderNm
                          << Trailing();
    // The institution counts as content and is coloured like the code and the name.
    s.blankCols = {3, 4, ColOrderCd, ColOrderNm};
    s.colourCols = s.blankCols;

    s.load = [](const QString &sortKey, int direction) {
        QList<clsDoctor> doctors;
        Shared<clsDoctorManager>().GetList(doctors, QString(), sortKey, direction);
        const QList<clsOrder> orders = Institutions();
        QList<QStringList> rows;
        for (const clsDoctor &d : doctors) {
            // A number that matches no institution shows no institution.
            clsOrder at;
            for (const clsOrder &o : orders)
                if (o.OrderNo == d.OrderNo) {
                    at = o;
                    break;
                }
            rows << QStringList{QString(),  d.DoctorNo, d.Seq,     d.DoctorCd, d.DoctorNm, at.OrderNo,
                                at.OrderCd, at.OrderNm, QString(), QString(),  d.Cancel};
        }
        return rows;
    };
    s.save = [](const QStringList &cells, bool ticked, int mode) {
        clsDoctor d;
        d.DoctorNo = cells[1];
        d.Seq = cells[2];
        d.DoctorCd = cells[3];
        d.DoctorNm = cells[4];
        d.OrderNo = cells[ColOrderNo];
        d.Cancel = MasterListColumns::CancelToStore(cells, ticked);
        Shared<clsDoctorManager>().SaveData(d, static_cast<int16_t>(mode));
    };
    return s;
}

// The institution code is typed or chosen from the list of every institution, read anew at
// each edit: an empty first entry, then code and name of each. The name cell is never edited.
bool frmDoctorData::TakesEntry(int row, int col) const
{
    return col == ColOrderCd ? !Ticked(row) : frmMasterList::TakesEntry(row, col);
}

bool frmDoctorData::StartOtherEdit(int, int col)
{
    if (col != ColOrderCd)
        return false;
    try {
        QString list = QStringLiteral("|#;");
        for (const clsOrder &o : Institutions())
            list += QLatin1Char('|') + o.OrderCd + QLatin1Char('\t') + o.OrderNm;
        grid->SetColComboList(ColOrderCd, list);
        grid->SetEditMaxLength(OrderCdLimit);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// The code typed or chosen is looked up as typed, or without its trailing blanks
// (GetDataTypedCd): the institution's number, stored code and name fill the three cells; an
// empty or unknown code empties them. A lookup that fails is reported and the cell keeps the
// code it had.
void frmDoctorData::EndEdit(int row, int col)
{
    if (col != ColOrderCd)
        return;
    try {
        clsOrder found;
        GetDataTypedCd(Shared<clsOrderManager>(), grid->TextMatrix(row, col), found);
        grid->SetTextMatrix(row, ColOrderNo, found.OrderNo);
        grid->SetTextMatrix(row, ColOrderCd, found.OrderCd);
        grid->SetTextMatrix(row, ColOrderNm, found.OrderNm);
    } catch (...) {
        grid->SetTextMatrix(row, col, m_entryText);
        ShowError();
    }
}

// The institution's name looks like its code when the code cell is left.
void frmDoctorData::PaintLeftCell(int row, int col)
{
    frmMasterList::PaintLeftCell(row, col);
    if (col != ColOrderCd)
        return;
    grid->SetCellBackColor(row, ColOrderNm, grid->CellBackColor(row, col));
    grid->SetCellForeColor(row, ColOrderNm, grid->CellForeColor(row, col));
    if (!CellEmpty(row, col))
        grid->SetCellFontBold(row, ColOrderNm, true);
}
