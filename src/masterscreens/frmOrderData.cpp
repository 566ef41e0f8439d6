/*
 * Supplies the description that turns the shared master list into the editor of table 受注先. The
 * constructor hands the result of Describe() to frmMasterList, which runs the screen from it; no
 * step is overridden here.
 */
#include "masterscreens/frmOrderData.h"

#include "masters/clsOrderManager.h"
#include "masterscreens/basMasterList.h"

// Describe() is static, so it can run here before the base class or any member of the object
// exists.
frmOrderData::frmOrderData(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmOrderData::Describe()
{
    using MasterListColumns::Text;
    MasterListDescription s;
    s.formName = QStringLiteral("frmOrderData");
    s.caption = QStringLiteral("受注先一覧");
    s.title = QStringLiteral("受注先情報一覧");
    s.gridName = QStringLiteral("flxOrder");
    s.upDownName = QStringLiteral("cbUpDown");
    s.execTabFirst = true;
    s.subject = QStringLiteral("受注先マスタ");
    s.emptyText = QStringLiteral("受注先コードが入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ受注先コードが存在しています｡");
    s.table = QStringLiteral("受注先");
    // 受注先No identifies the row; 受注先コード is only the editable text it is first sorted by.
    s.keyColumn = QStringLiteral("受注先No");
    s.initialSortKey = QStringLiteral("[受注先コード]");
    // No length check: the editors' limits bound the texts, written whole.
    DescribeCodeNameTable<clsOrderManager>(s, Text(QStringLiteral("受注先コード"), 1995, 10, ImeMode::Off, 0, 0, false),
                                           Text(QStringLiteral("名称"), 4800, 25, ImeMode::Hiragana, 0, 0, false),
                                           &clsOrder::OrderNo, &clsOrder::OrderCd, &clsOrder::OrderNm,
                                           QStringLiteral("有効flg"));
    return s;
}
