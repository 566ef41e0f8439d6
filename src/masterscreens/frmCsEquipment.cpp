/*
 * Gives the 装具 list its texts, table and keys, and leaves columns, load and save to
 * DescribeOneTextTable.
 */
#include "masterscreens/frmCsEquipment.h"

#include "masters/clsEquipmentManager.h"
#include "masterscreens/basMasterList.h"

frmCsEquipment::frmCsEquipment(QWidget *parent) : frmMasterList(Describe(), parent) {}

MasterListDescription frmCsEquipment::Describe()
{
    MasterListDescription s;
    s.formName = QStringLiteral("frmCsEquipment");
    s.caption = QStringLiteral("装具名一覧");
    s.title = QStringLiteral("装具情報一覧");
    s.gridName = QStringLiteral("flxEquip");
    s.subject = QStringLiteral("装具");
    s.emptyText = QStringLiteral("装具名称が入力されていません。適切なデータを入力してください。");
    s.duplicateText = QStringLiteral("既に同じ装具名称が存在しています｡");
    s.table = QStringLiteral("装具");
    s.keyColumn = QStringLiteral("装具No");
    s.initialSortKey = QStringLiteral("[装具No]");
    // The check limit is half the editor's 80, so a newly typed name of 41 characters gives
    // finding 3 and is cut to 40 when saved.
    DescribeOneTextTable<clsEquipmentManager>(s, QStringLiteral("装具名称"), 4500, 80, &clsEquip::EquipNo,
                                              &clsEquip::EquipNm);
    return s;
}
